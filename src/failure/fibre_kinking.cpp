#include "failure/fibre_kinking.hpp"

#include <cmath>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/scalar_math.hpp"
#include "failure/larc_terms.hpp"
#include "failure/plane_search.hpp"
#include "failure/strength_check.hpp"
#include "mechanics/stress_rotation.hpp"

namespace qw {

namespace {

constexpr Real kDefaultSainc = 5.0;   // degrees

// Friction coefficients and initial fibre misalignment of the kinking model.
struct Kinking {
  Real eta_t;  // transverse friction
  Real eta_l;  // longitudinal friction
  Real phi0;   // initial misalignment (radians)
};

// sl, xc: the shear and compression strengths that fix the misalignment at
// failure under pure compression; xc0 the compression strength of the
// initial misalignment.
Kinking kinking(Real a0, Real st, Real sl, Real xc, Real xc0, Real g12) {
  Kinking k{};
  k.eta_t = -1.0 / std::tan(2.0 * a0);
  k.eta_l = sl * k.eta_t / st;
  const Real phic = GetKinkMisalignment(sl, xc, k.eta_l, g12).phic;
  k.phi0 = phic - xc0 * phic / g12;
  return k;
}

// Tractions on the kink plane, face 2 of the misaligned axes.
struct KinkTraction {
  Real sn;     // normal
  Real tau_l;  // along the fibre
  Real tau_t;  // across the fibre
};

KinkTraction kink_traction(const Vec<6>& sm) { return {sm(2), sm(4), sm(6)}; }

Real in_radians(const Real* degrees, Real fallback) { return opt(degrees, fallback) * kDeg2Rad; }

// The stepped scan of the kink plane must end within the search's points: a
// zero, negative or undefined step would never leave [0, pi], and an infinite
// one is no step.
bool search_step_fits(Real step, Int gsflag, const char* message) {
  if (gsflag == 1 || (ScanStepUsable(step) && kPi / step <= kMaxPlanePoints - 1)) return true;
  record_error(kError, message);
  return false;
}

bool larc_strengths_usable(const char* routine, Real xt11, Real xc11, Real xt22, Real xc22, Real x12) {
  return StrengthsUsable(routine, {{"xt11", xt11}, {"xc11", xc11}, {"xt22", xt22}, {"xc22", xc22}, {"x12", x12}});
}

// The in-situ strengths that are given (a zero entry falls back to the
// standard value; entries 5 and 6 are not used).
bool in_situ_strengths_usable(const Vec<9>& x_is) {
  constexpr int kUsed[] = {1, 2, 3, 4, 7, 8, 9};
  constexpr std::string_view kNames[] = {"x_is(1)", "x_is(2)", "x_is(3)", "x_is(4)", "x_is(7)", "x_is(8)", "x_is(9)"};
  for (int k = 0; k < 7; ++k) {
    const Real value = x_is(kUsed[k]);
    if (value != 0.0 && !StrengthsUsable("FBLaRC05_is", {{kNames[k], value}})) return false;
  }
  return true;
}

}  // namespace

void FBLaRC05(Real* rfb, const Real* s11, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
              const Real* s23, const Real* xt11, const Real* xc11, const Real* xt22, const Real* xc22,
              const Real* x12, const Real* g12, const Real* a0, const Real* sainc, const Int* gsflag,
              const Int* fcl) {
  *rfb = 0.0;
  if (!PlyStressUsable("FBLaRC05", rfb, s11, s22, s33, s12, s13, s23)) return;
  if (!larc_strengths_usable("FBLaRC05", *xt11, *xc11, *xt22, *xc22, *x12)) return;
  if (!finite_inputs({{g12, 1, "g12"}, {a0, 1, "a0"}, {sainc, 1, "sainc"}}, "FBLaRC05")) return;
  if (*s11 >= 0.0) {
    *rfb = *s11 / *xt11;
    return;
  }
  if (LaRCFclUnsupported(opt(fcl, 0), "Unsupported fcl in FBLaRC05: only fcl = 0 is evaluated")) return;
  const Real a0_r = FractureAngle(a0), step = in_radians(sainc, kDefaultSainc);
  const Int search = opt(gsflag, 0);
  if (!search_step_fits(step, search, "Unsupported angle step of the kink-plane search in FBLaRC05")) return;

  const Real st = GetLaRCConstants(a0_r, *xc22, *x12).st, sl = *x12;
  const Kinking k = kinking(a0_r, st, sl, *xc11, *xc11, *g12);
  const KinkLimit limit = KinkLimitOnRay(*s11, *s22, *g12);
  Vec<6> s = limit.evaluated(s11, s22, s33, s12, s13, s23);
  auto index = [&](Real psi) {
    const Vec<6> spsi = StressTurnedAboutFibre(psi, &s(1), &s(2), &s(3), &s(4), &s(5), &s(6));
    const KinkTraction t = kink_traction(Misaligned(spsi, s(1), s(2), s(4), *g12, k.phi0).sig);
    return square(t.tau_t / (st - k.eta_t * t.sn)) + square(t.tau_l / (sl - k.eta_l * t.sn)) +
           square(std::fmax(t.sn, 0.0) / *xt22);
  };
  *rfb = limit.index(SearchPlaneMaximum(0.0, kPi, step, search, kMaxPlanePoints, index).value);
}

void FBLaRC05_is(Real* rfb, const Real* s11, const Real* s22, const Real* s33, const Real* s12,
                 const Real* s13, const Real* s23, const Real* xt11_std, const Real* xc11_std,
                 const Real* xt22_std, const Real* x23_std, const Real* x12_std, const Real* g12, const Real* a0,
                 const Real* sainc, const Int* gsflag, const Int* fcl, const Real* x_is) {
  *rfb = 0.0;
  if (!PlyStressUsable("FBLaRC05_is", rfb, s11, s22, s33, s12, s13, s23)) return;
  // An absent vector gives no in-situ strength, as one of zeros does.
  const Vec<9> in_situ_given = x_is ? Vec<9>::from(x_is) : Vec<9>::zero();
  if (!StrengthsUsable("FBLaRC05_is", {{"xt11_std", *xt11_std}, {"xc11_std", *xc11_std}, {"xt22_std", *xt22_std},
                                       {"x23_std", *x23_std}, {"x12_std", *x12_std}}) ||
      !in_situ_strengths_usable(in_situ_given))
    return;
  if (!finite_inputs({{g12, 1, "g12"}, {a0, 1, "a0"}, {sainc, 1, "sainc"}}, "FBLaRC05_is")) return;
  // An in-situ entry counts when it is given and non-zero.
  auto in_situ = [&in_situ_given](int entry, Real fallback) {
    return in_situ_given(entry) != 0.0 ? in_situ_given(entry) : fallback;
  };
  const Real xt = in_situ(1, *xt11_std), yt = in_situ(2, *xt22_std), zt = in_situ(3, yt);
  const Real xc = in_situ(4, *xc11_std);
  const Real s12_strength = in_situ(7, *x12_std), s13_strength = in_situ(8, s12_strength);
  const Real s23_strength = in_situ(9, *x23_std);

  if (*s11 >= 0.0) {
    *rfb = *s11 / xt;
    return;
  }
  if (LaRCFclUnsupported(opt(fcl, 0), "Unsupported fcl in FBLaRC05_is: only fcl = 0 is evaluated")) return;
  // Compression up to half the compression strength never fails.
  if (!(std::abs(*s11) > 0.5 * std::abs(xc))) return;
  const Real a0_r = FractureAngle(a0), step = in_radians(sainc, kDefaultSainc);
  const Int search = opt(gsflag, 0);
  if (!search_step_fits(step, search, "Unsupported angle step of the kink-plane search in FBLaRC05_is")) return;

  const Kinking k = kinking(a0_r, *x23_std, *x12_std, *xc11_std, xc, *g12);
  const KinkLimit limit = KinkLimitOnRay(*s11, *s22, *g12);
  Vec<6> s = limit.evaluated(s11, s22, s33, s12, s13, s23);
  auto index = [&](Real psi) {
    const Vec<6> spsi = StressTurnedAboutFibre(psi, &s(1), &s(2), &s(3), &s(4), &s(5), &s(6));
    const auto [sm, phi] = Misaligned(spsi, s(1), s(2), s(4), *g12, k.phi0);
    const Real c2 = square(std::cos(phi)), s2 = square(std::sin(phi));
    const Real sl_phi = s13_strength * c2 + s12_strength * s2;
    const Real yt_phi = zt * c2 + yt * s2;
    const KinkTraction t = kink_traction(sm);
    return square(t.tau_t / (s23_strength - k.eta_t * t.sn)) + square(t.tau_l / (sl_phi - k.eta_l * t.sn)) +
           square(std::fmax(t.sn, 0.0) / yt_phi);
  };
  *rfb = limit.index(SearchPlaneMaximum(0.0, kPi, step, search, kMaxPlanePoints, index).value);
}

void FBLaRC04(Real* rfb, const Real* s11, const Real* s22, const Real* s33, const Real* s12, const Real* s13,
              const Real* s23, const Real* xt11, const Real* xc11, const Real* xt22, const Real* xc22,
              const Real* x12, const Real* e11, const Real* e22, const Real* g12, const Real* nu12,
              const Real* gc, const Real* a0, const Int* fcl) {
  *rfb = 0.0;
  if (!PlyStressUsable("FBLaRC04", rfb, s11, s22, s33, s12, s13, s23)) return;
  if (!larc_strengths_usable("FBLaRC04", *xt11, *xc11, *xt22, *xc22, *x12)) return;
  // 1/e22 - nu12^2/e11 would take an infinite modulus as a vanishing term,
  // gc(1)/gc(2) an infinite toughness as a ratio of 0 or a plausible one.
  if (!finite_inputs({{e11, 1, "e11"}, {e22, 1, "e22"}, {g12, 1, "g12"}, {nu12, 1, "nu12"}, {gc, 2, "gc"},
                      {a0, 1, "a0"}},
                     "FBLaRC04"))
    return;
  const Real a0_r = FractureAngle(a0);
  const Real g = LaRCToughnessRatio(gc);
  if (*s11 >= 0.0) {
    *rfb = *s11 / *xt11;
    return;
  }
  const KinkLimit limit = KinkLimitOnRay(*s11, *s22, *g12);
  Vec<6> s = limit.evaluated(s11, s22, s33, s12, s13, s23);
  const Real psi = PrincipalPlaneAngle(s(2), s(3), s(6));  // in the 2-3 plane
  const Vec<6> spsi = StressTurnedAboutFibre(psi, &s(1), &s(2), &s(3), &s(4), &s(5), &s(6));
  if (LaRCFclUnsupported(opt(fcl, 0), "Unsupported fcl in FBLaRC04: only fcl = 0 is evaluated")) return;

  const Real st = GetLaRCConstants(a0_r, *xc22, *x12).st, sl = *x12;
  const Kinking k = kinking(a0_r, st, sl, *xc11, *xc11, *g12);
  const Vec<6> sm = Misaligned(spsi, s(1), s(2), s(4), *g12, k.phi0).sig;
  const Real sm22 = sm(2), tm12 = sm(4), tm13 = sm(5);
  Real f = 0.0;
  if (sm22 < 0.0) {
    f = square(tm12 / (sl - k.eta_l * sm22));
  } else {
    const Real ratio = sm22 / *xt22;
    f = (1.0 - g) * ratio + g * square(ratio) + square(tm12 / sl) +
        LaRCTransverseShearTerm(tm13, sl, *e11, *e22, *nu12, *g12);
  }
  *rfb = limit.index(f);
}

}  // namespace qw
