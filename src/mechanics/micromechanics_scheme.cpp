// The common start of the fibre-matrix homogenisation schemes.
#include "mechanics/micromechanics_scheme.hpp"

#include "mechanics/eshelby.hpp"
#include "mechanics/phase_compliance.hpp"
#include "mechanics/volume_fractions.hpp"

namespace qw::micro {

std::optional<SchemeStart> start_scheme(const char* routine, const Real* fiberprops, const Real* matrixprops,
                                        const Real* vf, const Real* vvoid, const Real* vint,
                                        const Real* interprops, const Int* voidtype,
                                        const Real* yzratio) {
  if (!FractionsUsable(routine, {{"vf", *vf}, {"vint", opt(vint, 0.0)}, {"vvoid", opt(vvoid, 0.0)}}))
    return std::nullopt;
  SchemeStart s{};
  GetPhaseReduction(s.sf.data(), s.sm.data(), fiberprops, matrixprops, vf, vvoid, vint, interprops,
                    voidtype);
  if (all_zero(s.sf) && all_zero(s.sm)) return std::nullopt;
  s.vfi = *vf + opt(vint, 0.0);  // the fibre bundle, fibre plus interphase, is the inclusion
  s.vmi = 1.0 - s.vfi;
  s.cf = inv(s.sf);
  s.cm = inv(s.sm);
  s.num = -s.sm(1, 2) / s.sm(1, 1);
  s.ryz = opt(yzratio, 1.0);
  return s;
}

Mat<6> cylinder_eshelby(Real ryz, Real num) {
  Mat<6> e{};
  const Int shape = kEllipticCylinder;
  GetEshelbyTensor(e.data(), &shape, &ryz, &num, nullptr);
  return e;
}

Mat<6> host_cylinder_eshelby(Real ryz, const Mat<6>& host) {
  Mat<6> e{};
  const Int shape = kCylinderInTransverseHost;
  const Real no_nu = 0.0;
  GetEshelbyTensor(e.data(), &shape, &ryz, &no_nu, host.data());
  return e;
}

Mat<6> concentration(const Mat<6>& eshelby, const Mat<6>& cinc, const Mat<6>& cm, Real vinc, const Int* atype) {
  Mat<6> a{};
  GetStrainConcentrationTensor(a.data(), eshelby.data(), cinc.data(), cm.data(), &vinc, atype);
  return a;
}

void engineering_constants(Real* eng, const Mat<6>& s) { GetEngConstsFromComplianceMatrix(eng, s.data()); }

}  // namespace qw::micro
