// Phase compliances: transversely isotropic compliance, engineering
// constants, fibre bundle, porous resin and the phase reduction.
#include "mechanics/phase_compliance.hpp"

#include <algorithm>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "mechanics/eshelby.hpp"
#include "mechanics/micromechanics_matrix.hpp"
#include "mechanics/volume_fractions.hpp"

namespace qw {

using namespace micro;

namespace {

// The void families of the porous resin: Eshelby shape, shape ratio and
// share of the void volume (the shares add up to 1).
constexpr Int kVoidFamilies = 8;
// The three tables are read side by side by the index k: the shape type, shape ratio and void
// share of each family.
constexpr Int kChruTypes[kVoidFamilies] = {1, 1, 2, 2, 2, 3, 3, 3};
constexpr Real kChruShapes[kVoidFamilies] = {1.5, 2.5, 3.73, 3.69, 4.05, 0.245, 0.13, 0.07};
constexpr Real kChruAverages[kVoidFamilies] = {0.07, 0.12, 0.15, 0.27, 0.15, 0.10, 0.09, 0.05};

// Entry 9 of the engineering constants: -S12/S11.
Real poisson_ratio(const Mat<6>& s) { return -s(1, 2) / s(1, 1); }

}  // namespace

// The normal block holds 1/E on the diagonal and -nu/E off it, and the shear diagonal holds 1/G
// with G = E/(2(1+nu)). For example E 3 and nu 0.5 give G 1.
Mat<6> micro::isotropic_compliance(Real e, Real nu) {
  Mat<6> m{};
  const Real g = e / (2.0 * (1.0 + nu));
  for (int i = 1; i <= 3; ++i) {
    for (int j = 1; j <= 3; ++j) m(i, j) = (i == j) ? 1.0 / e : -nu / e;
    m(i + 3, i + 3) = 1.0 / g;
  }
  return m;
}

// Refuses non-finite constants, then delegates to micro::voigt_compliance, the unchecked form the
// library's own steps call.
void GetVoigtComplianceMatrix(Real* s, const Real* props) {
  // An infinite constant gives a compliance of 0, an infinitely stiff fibre.
  if (!finite_inputs({{props, 5, "props"}}, "GetVoigtComplianceMatrix")) {
    Mat<6>{}.to(s);
    return;
  }
  voigt_compliance(s, props);
}

void micro::voigt_compliance(Real* s, const Real* props) {
  const Real e1 = props[0], e2 = props[1], g12 = props[2], g23 = props[3], nu12 = props[4];
  Mat<6> m{};
  m(1, 1) = 1.0 / e1;
  m(2, 2) = m(3, 3) = 1.0 / e2;
  m(1, 2) = m(1, 3) = m(2, 1) = m(3, 1) = -nu12 / e1;
  // S23 = -nu23/E2, with nu23 = E2/(2 G23) - 1 taken from the isotropic transverse plane.
  m(2, 3) = m(3, 2) = -(e2 / (2.0 * g23) - 1.0) / e2;
  // Shear order is (23, 13, 12): position 4 takes G23, and positions 5 and 6 take G12. This
  // matches eng(4..6) = (G23, G13, G12) of engineering_constants.
  m(4, 4) = 1.0 / g23;
  m(5, 5) = m(6, 6) = 1.0 / g12;
  m.to(s);
}

void GetEngConstsFromComplianceMatrix(Real* eng, const Real* s) {
  // An infinite compliance gives a modulus of 0.
  if (!finite_inputs({{s, 36, "s"}}, "GetEngConstsFromComplianceMatrix")) {
    std::fill_n(eng, 9, 0.0);
    return;
  }
  engineering_constants(eng, Mat<6>::from(s));
}

// Each modulus is the reciprocal of a diagonal compliance and each Poisson ratio is -Sij/Sii. Only
// the diagonal and the entries (2,3), (1,3) and (1,2) are read.
void micro::engineering_constants(Real* eng, const Mat<6>& S) {
  eng[0] = 1.0 / S(1, 1);
  eng[1] = 1.0 / S(2, 2);
  eng[2] = 1.0 / S(3, 3);
  eng[3] = 1.0 / S(4, 4);
  eng[4] = 1.0 / S(5, 5);
  eng[5] = 1.0 / S(6, 6);
  eng[6] = -S(2, 3) / S(2, 2);
  eng[7] = -S(1, 3) / S(1, 1);
  eng[8] = -S(1, 2) / S(1, 1);
}

void GetFiberBundleComplianceMatrix(Real* sfb, const Real* sf, const Real* sinter, const Real* vf,
                                    const Real* vinter) {
  // Infinite compliances invert to plausible zero stiffnesses.
  if (!finite_inputs({{sf, 36, "sf"}, {sinter, 36, "sinter"}}, "GetFiberBundleComplianceMatrix")) {
    Mat<6>{}.to(sfb);
    return;
  }
  fiber_bundle_compliance(sfb, sf, sinter, vf, vinter);
}

void micro::fiber_bundle_compliance(Real* sfb, const Real* sf, const Real* sinter, const Real* vf,
                                    const Real* vinter) {
  // Fractions are checked before the zero-sum test, so a fraction outside [0, 1] records its own
  // error first.
  if (!FractionsUsable("GetFiberBundleComplianceMatrix", {{"vf", *vf}, {"vinter", *vinter}})) {
    Mat<6>{}.to(sfb);
    return;
  }
  if (*vf + *vinter == 0.0) {  // no bundle: the fibre's share of it is 0/0
    record_error(kError, "Volume fractions vf + vinter zero.");
    Mat<6>{}.to(sfb);
    return;
  }
  const Mat<6> Sinter = Mat<6>::from(sinter);
  const Real nu_inter = poisson_ratio(Sinter);
  // c = vf/(vf + vinter). For example vf 0.6 and vinter 0.2 give 0.75.
  const Real c = 1.0 - *vinter / (*vf + *vinter);  // the fibre's share of the bundle
  const Mat<6> Cf = inv(Mat<6>::from(sf)), Cinter = inv(Sinter);
  Mat<6> ecyl{}, a{}, cfb{};
  const Int shape = kEllipticCylinder, mori_tanaka = 3;
  const Real circular = 1.0;
  // The interphase acts as the matrix of the bundle. Its Poisson ratio shapes the circular
  // elliptic-cylinder Eshelby tensor. The Mori-Tanaka concentration (mode 3) and the dual-equation
  // average combine the fibre and interphase stiffnesses at share c, and the result is inverted
  // back to a compliance.
  GetEshelbyTensor(ecyl.data(), &shape, &circular, &nu_inter, nullptr);
  strain_concentration(a.data(), ecyl.data(), Cf.data(), Cinter.data(), &c, &mori_tanaka);
  GetAverageSCFromDualEquation(cfb.data(), a.data(), Cf.data(), Cinter.data(), &c);
  inv(cfb).to(sfb);
}

void GetPorousResinComplianceMatrix(Real* spm, const Real* sm, const Real* vv, const Int* voidtype) {
  // Cleared first, so a refused porosity leaves a zero compliance.
  Mat<6>{}.to(spm);
  if (!PorosityUsable("GetPorousResinComplianceMatrix", "vv", *vv)) return;
  const Mat<6> Sm = Mat<6>::from(sm);
  const Real nu_m = poisson_ratio(Sm);
  const Mat<6> Cm = inv(Sm);
  const Mat<6> I = Mat<6>::identity();
  const Real v = *vv;
  // Any voidtype other than 1 takes a single family of spherical voids.
  if (*voidtype != 1) {
    Mat<6> es{};
    const Int shape = kSphere;
    const Real ratio = 1.0;
    GetEshelbyTensor(es.data(), &shape, &ratio, &nu_m, nullptr);
    // Cm (I - v (I - (1-v) E)^-1) is the porous stiffness, inverted to a compliance.
    inv(Cm * (I - v * inv(I - (1.0 - v) * es))).to(spm);
    return;
  }
  Mat<6> sum{};
  for (Int k = 0; k < kVoidFamilies; ++k) {
    Mat<6> ek{};
    GetEshelbyTensor(ek.data(), &kChruTypes[k], &kChruShapes[k], &nu_m, nullptr);
    // Each family adds its share of v times (I - E_k)^-1. Since the shares add up to 1, the
    // families together hold the whole porosity v.
    sum = sum + (kChruAverages[k] * v) * inv(I - ek);
  }
  const Mat<6> S = inv(Cm * (I - sum * inv((1.0 - v) * I + sum)));
  // Isotropic projection of the porous compliance.
  const Real e = 3.0 / (S(1, 1) + S(2, 2) + S(3, 3));
  const Real nu =
      -(S(1, 2) + S(1, 3) + S(2, 1) + S(2, 3) + S(3, 1) + S(3, 2)) * e / 6.0;
  const Real g = 3.0 / (S(4, 4) + S(5, 5) + S(6, 6));
  const Vec<5> props{{e, e, g, g, nu}};
  voigt_compliance(spm, props.data());
}

void GetPhaseReduction(Real* sf, Real* sm, const Real* fiberprops, const Real* matrixprops,
                       const Real* vf, const Real* vvoid, const Real* vint, const Real* interprops,
                       const Int* voidtype) {
  Mat<6>{}.to(sf);
  Mat<6>{}.to(sm);
  const Real em = matrixprops[0], num = matrixprops[1];
  // The interphase takes the matrix values when interprops is absent or its two entries sum to
  // zero or less.
  const bool own = own_interphase(interprops);
  const Real ei = own ? interprops[0] : em;
  const Real nui = own ? interprops[1] : num;
  // An absent vint or vvoid counts as 0.
  const Real cf = *vf, ci = opt(vint, 0.0), cv = opt(vvoid, 0.0);
  if (!PhaseFractionsUsable("GetPhaseReduction", cf, ci, cv)) return;
  // An infinite modulus gives a compliance of 0, and a NaN in interprops would
  // put the matrix values in its place.
  if (!finite_inputs({{fiberprops, 5, "fiberprops"}, {matrixprops, 2, "matrixprops"}, {interprops, 2, "interprops"}},
                     "GetPhaseReduction"))
    return;
  // Values above 1 become 1. Zero and negative values pass through and select spherical voids.
  const Int void_model = std::min(opt(voidtype, 0), Int{1});

  Mat<6> sf0{};
  voigt_compliance(sf0.data(), fiberprops);
  const Mat<6> sm0 = isotropic_compliance(em, num);
  // The bundle step runs only with an interphase share, using the unchecked form since the inputs
  // were just checked.
  if (ci != 0.0) {
    const Mat<6> si = isotropic_compliance(ei, nui);
    fiber_bundle_compliance(sf, sf0.data(), si.data(), &cf, &ci);
  } else {
    sf0.to(sf);
  }
  // Porosity is added only for a nonzero vvoid; otherwise the bare matrix compliance is the
  // result.
  if (cv != 0.0) {
    GetPorousResinComplianceMatrix(sm, sm0.data(), &cv, &void_model);
  } else {
    sm0.to(sm);
  }
}

}  // namespace qw
