#include "failure/delamination_driver.hpp"

#include <algorithm>
#include <cmath>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/small_matrix.hpp"
#include "failure/delamination_criteria.hpp"
#include "failure/matrix_action_plane.hpp"
#include "mechanics/delamination_factors.hpp"
#include "mechanics/lamina_stiffness.hpp"
#include "mechanics/laminate_geometry.hpp"

namespace qw {

namespace {

constexpr Real kChoiChangFactor = 1.8;
// SPC3D on planes near the ply plane: 178 to 182 degrees by 1 degree steps.
constexpr Real kPlyPlaneRange[2] = {178.0, 182.0};
constexpr Real kPlyPlaneStep = 1.0;
constexpr Int kStepwiseScan = 0;

// The effort of a one-ply criterion (delflag 3-7) for one ply.
Real one_ply_effort(Int flag, Real s33i, const PlyStress& s, const PlyStrengths& x) {
  Real r = 0.0;
  switch (flag) {
    case 3: DelPuck(&r, &s33i, &s.s13, &s.s23, &x.yt, &x.yc, &x.ilss, nullptr); break;
    case 4:
      MCrckSPC3D(&r, &s.s22, &s.s33, &s.s12, &s.s13, &s.s23, &x.xt, &x.xc, &x.yt, &x.yc, &x.zt, &x.zc, &x.s12,
                 &x.s13, &x.s23, nullptr, nullptr, nullptr, &kPlyPlaneStep, kPlyPlaneRange, &kStepwiseScan);
      break;
    case 5: DelHashin(&r, &s33i, &s.s13, &s.s23, &x.yt, &x.yc, &x.ilss); break;
    case 6: DelOchoaEngblom(&r, &s33i, &s.s13, &s.s23, &x.zt, &x.zc, &x.ilss); break;
    case 7: DelLee(&r, &s33i, &s.s12, &s.s13, &x.zt, &x.zc, &x.ilss); break;
    default: break;
  }
  return r;
}

// Whether the strengths that criterion `flag` uses are all non-zero.
bool has_strengths_for(Int flag, const PlyStrengths& x) {
  switch (flag) {
    case 3:
    case 5: return x.yt != 0.0 && x.yc != 0.0 && x.ilss != 0.0;
    case 6:
    case 7: return x.zt != 0.0 && x.zc != 0.0 && x.ilss != 0.0;
    default:
      return x.xt != 0.0 && x.yt != 0.0 && x.zt != 0.0 && x.xc != 0.0 && x.yc != 0.0 && x.zc != 0.0 &&
             x.s12 != 0.0 && x.s13 != 0.0 && x.s23 != 0.0;
  }
}

constexpr Int kDelaminationCriteria = 7;

}  // namespace

void DelaminationOfPlies(Real* fdel, Real* rdel, Real s33i, const Real* lplystress, const Real* uplystress,
                         const InterfacePly& lower, const InterfacePly& upper, Int layer, Int isec, Int delflag) {
  *fdel = 0.0;
  *rdel = 0.0;
  const CallerName caller("delamination");  // on the records of the criterion it calls
  const Int flag = delflag;
  if (flag < 0 || flag > kDelaminationCriteria) {
    record_error(kError, "Warning: Default case in Delamination subroutine",
                 ". Please check your input parameters.");
    return;
  }
  if (flag == 0) return;

  const PlyStress sl = ReadPlyStress(lplystress), su = ReadPlyStress(uplystress);
  const PlyStrengths& xl = lower.strengths;
  const PlyStrengths& xu = upper.strengths;
  Real r = 0.0;
  switch (flag) {
    case 1: {
      const PlyElastic& el = lower.elastic;
      const PlyElastic& eu = upper.elastic;
      const Vec<9> cl = ElasticValues(el), cu = ElasticValues(eu);
      // The two plies' stiffnesses enter the factors: a singular one is the caller's constants.
      if (!ply_stiffness_fits(cl.data(), layer, isec) || !ply_stiffness_fits(cu.data(), layer + 1, isec)) return;
      // The angle step across this interface: from the lower ply to the one above it.
      const Real angles[2] = {lower.angle, upper.angle};
      const Int ntens = 3, to_upper = 1, first = 1, two = 2;
      Mat<3> ql, qu;
      GetNyeStiffnessMatrix(ql.data(), cl.data(), &ntens, nullptr);
      GetNyeStiffnessMatrix(qu.data(), cu.data(), &ntens, nullptr);
      const Real dangle = GetdAngle(angles, &to_upper, &first, &two);
      Vec<3> factors;
      GetChaiDelamFactors(factors.data(), ql.data(), qu.data(), &dangle, &lower.thickness, &upper.thickness,
                          &el.g23, &eu.g23, &el.g13, &eu.g13);
      DelChai(&r, &sl.s22, &sl.s13, &su.s23, &xl.yt, &xl.yc, &xu.s23, &xl.ilss, &factors(1), &factors(2),
              &factors(3));
      break;
    }
    case 2: {
      const Real ilssu = xu.ilss == 0.0 ? xl.ilss : xu.ilss;
      DelChoiChang(&r, &sl.s22, &sl.s13, &su.s23, &xl.yt, &xl.yc, &xl.ilss, &ilssu, &kChoiChangFactor);
      break;
    }
    default: {
      const Real lower_effort = one_ply_effort(flag, s33i, sl, xl);
      const Real upper_effort = has_strengths_for(flag, xu) ? one_ply_effort(flag, s33i, su, xu) : 0.0;
      // A refused (NaN) effort of either ply stays the interface's effort.
      r = std::isnan(upper_effort) ? upper_effort : std::max(lower_effort, upper_effort);
      break;
    }
  }
  *rdel = r;
  *fdel = FailureFlag(r);
}

void delamination(Real* fdel, Real* rdel, const Real* s33i, const Real* lplystress, const Real* uplystress,
                  const Real* peprops, const Real* psprops, const Real* plyorientation, const Real* plythickness,
                  const Int* layer, const Int* nlayer, const Int* isec, const Int* nsec, const Int* delflag) {
  const CallerName caller("delamination");
  // The plies' columns only for a selector that names a criterion: a
  // selector outside the table is the warning of the plies' form. The
  // interface needs the ply above it as well.
  const Int flag = *delflag, lower = *layer, nl = *nlayer, ns = *nsec, sec = *isec;
  const bool criterion = flag >= 1 && flag <= kDelaminationCriteria;
  if (criterion && !PlyIndexIsValid(lower, nl - 1, sec, ns, "Delamination")) {
    *fdel = *rdel = 0.0;
    return;
  }
  InterfacePly plies[2] = {};
  if (criterion) {
    const auto angles = mat(plyorientation, nl, ns);
    const auto thickness = mat(plythickness, nl, ns);
    for (Int k = 0; k < 2; ++k)
      plies[k] = {ReadPlyStrengths(psprops, lower + k, nl, sec, ns), ReadPlyElastic(peprops, lower + k, nl, sec, ns),
                  angles(lower + k, sec), thickness(lower + k, sec)};
  }
  DelaminationOfPlies(fdel, rdel, *s33i, lplystress, uplystress, plies[0], plies[1], lower, sec, flag);
}

}  // namespace qw
