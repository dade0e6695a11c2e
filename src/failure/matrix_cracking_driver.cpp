#include "failure/matrix_cracking_driver.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/small_matrix.hpp"
#include "failure/matrix_action_plane.hpp"
#include "failure/matrix_cuntze.hpp"
#include "failure/matrix_larc.hpp"
#include "failure/matrix_quadratic.hpp"
#include "failure/plane_search.hpp"

namespace qw {

namespace {

// The working parameters of the criteria, before the ply's list changes them.
struct MatrixParameters {
  Real a0 = 53.0;      // fracture angle under pure transverse compression (degrees)
  Real sainc = 5.0;    // search step or final bracket width (degrees)
  Int gsflag = 1;      // golden-section search
  Vec<4> puck{{0.3, 0.2, 0.15, 0.15}};
  Vec<3> spc_shear;  // compression shear strengths, the ply's S12, S13, S23
  Vec<2> spc{{0.3, -0.3}};
  Vec<4> vdi{{0.3, 0.3, 0.25, 0.25}};
  Vec<2> weakening{{0.5, 0.5}};
  Real angle = -1.0;   // the fracture-angle slot handed to the searching criteria
};

// A list value read as a search flag: truncated toward zero; a value beyond
// the integer range (or not a number) asks for no golden-section search.
Int search_flag(Real value) {
  if (!(std::abs(value) < 2147483648.0)) return 0;
  return static_cast<Int>(value);
}

// Sets the parameters that the ply's list d(1..n) gives for the selector.
void take_from_list(MatrixParameters& p, Int mcflag, const std::vector<Real>& d) {
  const auto n = static_cast<Int>(d.size());
  const auto take_controls = [&] {
    p.sainc = d[n - 2];
    p.gsflag = search_flag(d[n - 1]);
  };
  switch (mcflag) {
    case 9:
      if (n == 4) p.puck = Vec<4>::from(d.data());
      else if (n == 2 || n == 6) take_controls();
      break;
    case 10:
    case 11:
      if (n == 1) p.a0 = d[0];
      else if (n == 2 || n == 3) take_controls();
      break;
    case 12:
      if (n == 5) {
        p.spc_shear = Vec<3>::from(d.data());
        p.spc = Vec<2>::from(d.data() + 3);
      } else if (n == 2 || n == 7) {
        take_controls();
      }
      break;
    case 13:
      if (n == 6) {
        p.vdi = Vec<4>::from(d.data());
        p.weakening = Vec<2>::from(d.data() + 4);
      } else if (n == 2 || n == 8) {
        take_controls();
      }
      break;
    default:
      p.a0 = d[0];
      p.angle = d[0] * kDeg2Rad;
      break;
  }
}

// The ply's parameter list: the entries of its pdprops column before the
// first one equal to defreal. Empty when none is given or when any is -1.
std::vector<Real> parameter_list(const Real* column, Int nprops, Real defreal) {
  const auto c = vec(column, nprops);
  std::vector<Real> d;
  for (Int i = 1; i <= nprops && c(i) != defreal; ++i) d.push_back(c(i));
  if (std::find(d.begin(), d.end(), -1.0) != d.end()) d.clear();
  return d;
}

constexpr Int kMatrixCriteria = 15;

}  // namespace

void MatrixCrackingOfPly(Real* fmc, Real* rmc, const Real* plystress, const PlyElastic& e, const PlyStrengths& x,
                         const PlyParameters& list, Int mcflag, Real* outtheta, Real defreal) {
  *fmc = 0.0;
  *rmc = 0.0;
  const CallerName caller("matrixcracking");  // on the records of the criterion it calls
  const Int flag = mcflag;
  if (flag < 0 || flag > kMatrixCriteria) {
    record_error(kError, "Warning: Default case in MatrixCracking subroutine",
                 ". Please check your input parameters.");
    return;
  }
  if (flag == 0) return;

  const PlyStress s = ReadPlyStress(plystress);
  MatrixParameters p;
  p.spc_shear = {{x.s12, x.s13, x.s23}};
  const std::vector<Real> d = parameter_list(list.values, std::max<Int>(list.n, 0), defreal);
  if (!d.empty()) take_from_list(p, flag, d);
  Real r = 0.0;
  Real* angle = &p.angle;
  switch (flag) {
    case 1: MCrckHashinPS(&r, &s.s22, &s.s12, &x.yt, &x.yc, &x.s12, &x.s23); break;
    case 2: MCrckHashin3D(&r, &s.s22, &s.s12, &s.s13, &s.s23, &x.yt, &x.yc, &x.s12, &x.s23); break;
    case 3: MCrckHashinComplete(&r, &s.s22, &s.s33, &s.s12, &s.s13, &s.s23, &x.yt, &x.yc, &x.s12, &x.s23); break;
    case 4:
      MCrckHashin1989(&r, &s.s22, &s.s33, &s.s12, &s.s13, &s.s23, &x.yt, &x.yc, &x.zt, &x.zc, &x.s12, &x.s13,
                      &x.s23);
      break;
    case 5: MCrckChai(&r, &s.s22, &s.s12, &s.s23, &x.yt, &x.yc, &x.s12, &x.s23, nullptr); break;
    case 6: MCrckChangChang(&r, &s.s22, &s.s12, &x.yt, &x.yc, &x.s12); break;
    case 7:
      MCrckCuntze2004(&r, &s.s22, &s.s33, &s.s12, &s.s13, &s.s23, &x.yt, &x.yc, &x.s12, &x.s13, nullptr, nullptr);
      break;
    case 8: MCrckCuntze2012(&r, &s.s22, &s.s33, &s.s12, &s.s13, &s.s23, &x.yt, &x.yc, &x.s12, nullptr, nullptr); break;
    case 9:
      MCrckPuck(&r, &s.s22, &s.s33, &s.s12, &s.s13, &s.s23, &x.yt, &x.yc, &x.s12, angle, p.puck.data(), &p.sainc,
                &p.gsflag, nullptr);
      break;
    case 10:
      MCrckWiegand(&r, &s.s22, &s.s33, &s.s12, &s.s13, &s.s23, &x.yt, &x.yc, &x.s12, angle, &p.a0, &p.sainc,
                   &p.gsflag);
      break;
    case 11:
      MCrckCamanho(&r, &s.s22, &s.s33, &s.s12, &s.s13, &s.s23, &x.yt, &x.yc, &x.s12, &x.s23, angle, &p.a0,
                   &p.sainc, &p.gsflag);
      break;
    case 12:
      MCrckSPC3D(&r, &s.s22, &s.s33, &s.s12, &s.s13, &s.s23, &x.xt, &x.xc, &x.yt, &x.yc, &x.zt, &x.zc, &x.s12,
                 &x.s13, &x.s23, p.spc_shear.data(), angle, p.spc.data(), &p.sainc, nullptr, &p.gsflag);
      break;
    case 13:
      MCrckVDI2014(&r, &s.s11, &s.s22, &s.s33, &s.s12, &s.s13, &s.s23, &x.xt, &x.xc, &x.yt, &x.yc, &x.s12, angle,
                   p.vdi.data(), p.weakening.data(), &p.sainc, &p.gsflag);
      break;
    case 14:
      MCrckLaRC04(&r, &s.s11, &s.s22, &s.s33, &s.s12, &s.s13, &s.s23, &x.xt, &x.xc, &x.yt, &x.yc, &x.s12, &e.e1,
                  &e.e2, &e.g12, &e.nu12, nullptr, nullptr, nullptr, &p.sainc, nullptr, &p.gsflag);
      break;
    case 15:
      MCrckLaRC05(&r, &s.s22, &s.s33, &s.s12, &s.s13, &s.s23, &x.yt, &x.yc, &x.s12, nullptr, angle, &p.sainc,
                  &p.gsflag);
      break;
    default: break;
  }
  *rmc = r;
  *fmc = FailureFlag(r);
  ReportFractureAngle(outtheta, r, p.angle);
}

void MatrixCracking(Real* fmc, Real* rmc, const Real* plystress, const Real* peprops, const Real* psprops,
                    const Real* pdprops, const Real* /*plyorientation*/, const Int* layer, const Int* nlayer,
                    const Int* isec, const Int* nsec, const Int* nprops, const Int* mcflag, Real* outtheta,
                    const Real* defreal) {
  const CallerName caller("matrixcracking");
  // The ply's column only for a selector that names a criterion: a selector
  // outside the table is the warning of the ply's form.
  const bool criterion = *mcflag >= 1 && *mcflag <= kMatrixCriteria;
  if (criterion && !PlyIndexIsValid(*layer, *nlayer, *isec, *nsec, "MatrixCracking")) {
    *fmc = *rmc = 0.0;
    return;
  }
  PlyParameters list;
  if (criterion) {
    const Int np = std::max<Int>(*nprops, 0);
    const auto lists = View<const Real, 3>(pdprops, np, *nlayer, *nsec);
    list = {np > 0 ? &lists(1, *layer, *isec) : pdprops, np};
  }
  MatrixCrackingOfPly(fmc, rmc, plystress,
                      criterion ? ReadPlyElastic(peprops, *layer, *nlayer, *isec, *nsec) : PlyElastic{},
                      criterion ? ReadPlyStrengths(psprops, *layer, *nlayer, *isec, *nsec) : PlyStrengths{}, list,
                      *mcflag, outtheta, opt(defreal, kHuge));
}

}  // namespace qw
