// Bridging-matrix micromechanics and the strengths of a bridging matrix.
#include "mechanics/bridging.hpp"

#include <algorithm>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "mechanics/homogenisation.hpp"
#include "mechanics/micromechanics_closed_form.hpp"
#include "mechanics/micromechanics_scheme.hpp"
#include "mechanics/volume_fractions.hpp"

namespace qw {

using namespace micro;

namespace {

constexpr Real kInvSqrt3 = 0.5773502691896258;

// The strengths of GetUDStrengthFromBridgingMatrix, without its refusal of
// input that is not finite: a scheme hands in its own bridging matrix, whose
// failures it reports itself.
void ud_strengths(Real* ud, const Real* bridging, const Real* fiberprops, const Real* matrixprops, const Real* vf) {
  std::fill(ud, ud + 3, 0.0);
  if (!FractionsUsable("GetUDStrengthFromBridgingMatrix", {{"vf", *vf}})) return;
  const auto bridge = Mat<6>::from(bridging);
  const Real ef1 = fiberprops[0], ef2 = fiberprops[1], gf12 = fiberprops[2], su_f = fiberprops[3];
  const Real emt = matrixprops[2], sy_m = matrixprops[3], su_m = matrixprops[4];
  const Real cf = *vf, cm = 1.0 - cf;
  const Vec<3> entries{{bridge(1, 1), bridge(2, 2), bridge(6, 6)}};
  for (int j = 1; j <= 3; ++j) {
    const Real b = entries(j);
    const Real bf = 1.0 / (cf + cm * b), bm = b / (cf + cm * b);
    Real afp = 0.0, amp = 0.0, yield = sy_m;
    if (j == 1) {
      const Real d1 = cf * ef1 + cm * emt;
      afp = ef1 / d1;
      amp = emt / d1;
    } else if (j == 2) {
      const Real d2 = cf * ef2 + 0.5 * cm * (ef2 + emt);
      afp = ef2 / d2;
      amp = 0.5 * (ef2 + emt) / d2;
    } else {
      const Real d3 = 3.0 * cf * gf12 + 0.5 * cm * (emt + 3.0 * gf12);
      afp = 3.0 * gf12 / d3;
      amp = 0.5 * (emt + 3.0 * gf12) / d3;
      yield = sy_m * kInvSqrt3;
    }
    const Real sigma1 = std::min(su_f / bf, yield / bm);  // end of the elastic stage
    ud[j - 1] = std::min((su_f - (bf - afp) * sigma1) / afp, (su_m - (bm - amp) * sigma1) / amp);
  }
}

bool has_strengths(const Real* strengthprops) {
  if (strengthprops == nullptr) return false;
  for (int k = 0; k < 4; ++k)
    if (strengthprops[k] != 0.0) return true;
  return false;
}

// Engineering constants of the fibre and matrix compliances and the
// strengths (entries 10 to 12) of the bridging matrix b.
struct PhaseConstants {
  Vec<9> f, m;
};

PhaseConstants phase_constants(const SchemeStart& s) {
  PhaseConstants p{};
  engineering_constants(p.f.data(), s.sf);
  engineering_constants(p.m.data(), s.sm);
  return p;
}

void strengths(Real* out, const Mat<6>& b, const PhaseConstants& p, const Real* strengthprops, Real vfi) {
  const Vec<4> fibre{{p.f(1), p.f(2), p.f(6), strengthprops[0]}};
  const Vec<5> matrix{{p.m(1), p.m(6), strengthprops[1], strengthprops[2], strengthprops[3]}};
  ud_strengths(out, b.data(), fibre.data(), matrix.data(), &vfi);
}

// S = (vfi Sf + vmi Sm B)(vfi I + vmi B)^-1; without fibre the matrix's Sm,
// whatever B (a fibre on a pole of the bridging formulas gives a B of 0/0).
Mat<6> bridged_compliance(const SchemeStart& s, const Mat<6>& b) {
  if (s.vfi == 0.0) return s.sm;
  return (s.vfi * s.sf + s.vmi * (s.sm * b)) * inv(s.vfi * Mat<6>::identity() + s.vmi * b);
}

// Phases alike to within rounding: one material, whose phases carry equal
// stresses (the identity as bridging matrix).
bool one_material_with_strengths(Real* eng, const SchemeStart& s, const PhaseConstants& p,
                                 const Real* strengthprops) {
  if (!one_material(eng, s)) return false;
  if (has_strengths(strengthprops)) strengths(eng + 9, Mat<6>::identity(), p, strengthprops, s.vfi);
  return true;
}

}  // namespace

void Huang(Real* hg, const Real* fiberprops, const Real* matrixprops, const Real* vf,
           const Real* vvoid, const Real* vint, const Real* interprops, const Real* strengthprops,
           const Real* cp, const Int* voidtype) {
  std::fill(hg, hg + 12, 0.0);
  // The strengths pass comparisons, which a NaN passes in silence; the
  // bridging parameters are clamped to [0, 1].
  if (!finite_inputs({{strengthprops, 4, "strengthprops"}, {cp, 2, "cp"}}, "Huang")) return;
  const auto s = start_scheme("Huang", fiberprops, matrixprops, vf, vvoid, vint, interprops, voidtype, nullptr);
  if (!s) return;
  const PhaseConstants p = phase_constants(*s);
  if (one_material_with_strengths(hg, *s, p, strengthprops)) return;
  const Real em = p.m(1), gm = p.m(6), ef1 = p.f(1), ef2 = p.f(2), gf12 = p.f(6);
  const Real beta = clamp01(cp ? cp[0] : 0.5), alpha = clamp01(cp ? cp[1] : 0.5);
  Mat<6> b{};
  b(1, 1) = em / ef1;
  b(2, 2) = b(3, 3) = b(4, 4) = beta + (1.0 - beta) * em / ef2;
  b(5, 5) = b(6, 6) = alpha + (1.0 - alpha) * gm / gf12;
  // B12 = (Sf12 - Sm12)(B11 - B22)/(Sf11 - Sm11), with B11 - B22 =
  // E_m (Sf11 - Sm11) + (1 - beta)(1 - E_m/E_f2) (E_m = 1/Sm11, E_f1 =
  // 1/Sf11): the first part divides out. The second is infinite where the
  // fibre's E1 is the matrix's E (Sf11 = Sm11), unless beta is 1, and 0/0
  // where its E2 is that modulus as well, with a limit that depends on how
  // the moduli approach it (the phases then differ in their Poisson ratios
  // or shear moduli, else they are one material): refused there. Without
  // fibre B plays no part.
  const Real d11 = s->sf(1, 1) - s->sm(1, 1);
  const Real transverse = (1.0 - beta) * (1.0 - em / ef2);
  if (d11 == 0.0 && beta != 1.0 && s->vfi > 0.0) {
    record_error(kError, ef2 == em ? "Fibre's E1 and E2 equal the matrix's E in Huang: no bridging matrix."
                                   : "Fibre's E1 equals the matrix's E in Huang: no bridging matrix.");
    return;
  }
  b(1, 2) = b(1, 3) = (s->sf(1, 2) - s->sm(1, 2)) * (em + (transverse == 0.0 ? 0.0 : transverse / d11));
  if (has_strengths(strengthprops)) strengths(hg + 9, b, p, strengthprops, s->vfi);
  finish_scheme("Huang", hg, 12, *s, compute_quietly([&] { return bridged_compliance(*s, b); }));
}

void Cumulative(Real* ch, const Real* fiberprops, const Real* matrixprops, const Real* vf,
                const Real* vvoid, const Real* vint, const Real* interprops,
                const Real* strengthprops, const Real* yzratio, const Int* voidtype,
                const Int* rvetype) {
  std::fill(ch, ch + 12, 0.0);
  if (!finite_inputs({{strengthprops, 4, "strengthprops"}}, "Cumulative")) return;
  const auto s =
      start_scheme("Cumulative", fiberprops, matrixprops, vf, vvoid, vint, interprops, voidtype, yzratio);
  if (!s) return;
  const Int fmflag = opt(rvetype, 1);
  const PhaseConstants p = phase_constants(*s);
  if (one_material_with_strengths(ch, *s, p, strengthprops)) return;
  const Real nuf = p.f(9), num = p.m(9), em = p.m(1);
  const Vec<5> bundle{{p.f(1), p.f(2), p.f(6), p.f(4), p.f(9)}};
  const Vec<2> resin{{em, num}};
  const Real vfi = s->vfi, vmi = s->vmi;
  // The axial coupling of the corrected bridging matrix carries the factor
  // (Sf12 - Sm12)/(Sf11 - Sm11). Where the phases' S11 agree (the fibre's E1
  // is the matrix's E) it is 0/0 if their S12 agree too (equal Poisson
  // ratios nu12): then Sf12 - Sm12 = (Sf12/Sf11)(Sf11 - Sm11) at any E1 near
  // there, and the factor is its limit Sf12/Sf11. Otherwise it is infinite,
  // the two sides of the pole apart: refused. Without fibre it plays no part.
  const Real d12 = s->sf(1, 2) - s->sm(1, 2), d11 = s->sf(1, 1) - s->sm(1, 1);
  if (d11 == 0.0 && d12 != 0.0 && vfi > 0.0) {
    record_error(kError, "Fibre's E1 equals the matrix's E, its nu12 not the matrix's nu, in Cumulative.");
    return;
  }
  const Real coupling = d11 == 0.0 ? s->sf(1, 2) / s->sf(1, 1) : d12 / d11;
  Mat<6> tc{};  // the circular fibre's bridging matrix, corrected
  SchemeResult r = compute_quietly([&] {
    // Bridging matrices of the circular and of the elliptic fibre from dilute tensors.
    const Mat<6> acyl = concentration(cylinder_eshelby(1.0, num), s->cf, s->cm, vfi, nullptr);
    const Mat<6> aryz = concentration(cylinder_eshelby(s->ryz, num), s->cf, s->cm, vfi, nullptr);
    const Mat<6> bcyl = s->cf * acyl * s->sm;
    const Mat<6> bryz = s->cf * aryz * s->sm;
    const Mat<6> t = inv(bcyl);

    // Mori-Tanaka and cell-model estimates of the bundle in the resin.
    Vec<9> lmt;
    Vec<5> lkrim;
    MoriTanaka(lmt.data(), bundle.data(), resin.data(), &vfi, nullptr, nullptr, nullptr, nullptr, nullptr);
    const Int two = 2, krimmer = 1;
    LTH(lkrim.data(), bundle.data(), resin.data(), &vfi, &two, &fmflag, &krimmer);
    const Real elmt = lmt(1), etmt = lmt(2), glmt = lmt(6), numt = lmt(9);
    const Real elkrim = lkrim(1), etkrim = lkrim(2), glkrim = lkrim(3), nukrim = lkrim(5);
    // Foye's effective matrix Poisson ratio of either estimate.
    const Vec<2> ply_mt{{elmt, numt}}, ply_krim{{elkrim, nukrim}};
    const Real nmt = Foye(ply_mt.data(), resin.data()), nkrim = Foye(ply_krim.data(), resin.data());

    // The circular fibre's bridging matrix corrected entry by entry.
    tc = t;
    tc(1, 1) = t(1, 1) * elmt / elkrim;
    tc(2, 2) = tc(3, 3) = t(2, 2) * etmt / etkrim;
    tc(4, 4) = t(4, 4) * etmt / etkrim;
    tc(5, 5) = tc(6, 6) = t(5, 5) * glmt / glkrim;
    tc(2, 3) = tc(3, 2) = t(2, 3) * (nmt * vmi + nuf * vfi) / (nkrim * vmi + nuf * vfi);
    const Real u = tc(1, 1), pp = tc(2, 2), ss = tc(2, 3);
    tc(1, 2) = tc(1, 3) =
        coupling * ((pp * vmi + vfi) * (u - pp) - (u * vmi + vfi) * ss + vmi * ss * ss) /
        ((pp * vmi + vfi) - vmi * ss);
    tc(2, 1) = tc(3, 1) =
        (elmt / etmt) * t(1, 2) * t(2, 1) / ((elkrim / etkrim) * tc(1, 2));
    return bridged_compliance(*s, inv(bryz) * tc * bcyl);
  });
  if (has_strengths(strengthprops)) strengths(ch + 9, tc, p, strengthprops, vfi);
  // Without fibre the composite is the matrix, which bridged_compliance gave,
  // whatever the corrections met on the way (a pole of their formulas);
  // strengths it cannot give are still refused.
  if (vfi == 0.0 && (!has_strengths(strengthprops) || all_finite(ch + 9, 3))) r.failed = false;
  finish_scheme("Cumulative", ch, 12, *s, r);
}

void GetUDStrengthFromBridgingMatrix(Real* ud, const Real* bridging, const Real* fiberprops,
                                     const Real* matrixprops, const Real* vf) {
  // The elastic stage ends at the smaller of two stresses, a comparison that a
  // NaN strength passes in silence.
  if (!finite_inputs({{bridging, 36, "bridging"}, {fiberprops, 4, "fiberprops"}, {matrixprops, 5, "matrixprops"}},
                     "GetUDStrengthFromBridgingMatrix")) {
    std::fill(ud, ud + 3, 0.0);
    return;
  }
  ud_strengths(ud, bridging, fiberprops, matrixprops, vf);
}

}  // namespace qw
