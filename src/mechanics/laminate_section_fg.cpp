/*
 * Builds, per section point, four transverse-shear coefficients of a curved laminate section.
 * GetSectionFG inverts the ABD matrix partly with GetABDTilde and integrates Qbar z^0..z^3 upward
 * with GetArbitraryLaminateIntegral. getpartialabwithcurvature folds each curvature pair (1 - ki
 * z)(1 - kj z) into those integrals, GetPartialCDwithCurvature can take a second integral, and
 * GetPartialFG multiplies the results by the partial inverses. Three curvature pairs give three
 * point tables; four entries are picked from them and scaled by metric factors. Every routine
 * zeroes its output before checking its input, so a refusal leaves zeros.
 */
#include "mechanics/laminate_section_fg.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/small_matrix.hpp"
#include "mechanics/laminate_geometry.hpp"
#include "mechanics/laminate_sections.hpp"
#include "mechanics/laminate_stiffness.hpp"
#include "mechanics/ply_transformation.hpp"
#include "numerics/arithmetic_products.hpp"
#include "numerics/linalg.hpp"

namespace qw {

namespace {

constexpr Int kThree = 3;

// The ply matrix of ply k: Qbar (3 x 3), or in the thermal form the 3-vector
// Qbar T(-theta) (alpha1, alpha2, 0) in its first column.
Mat<3> ply_matrix(const Real* plyprops, Int nprops, const Real* plyorientation, Int k, bool thermal) {
  // Ply k's nprops constants start nprops (k - 1) entries in: props[0..8] are elastic, props[9]
  // and props[10] the expansion coefficients that properties_fit demands for the thermal form.
  const Real* props = plyprops + static_cast<std::ptrdiff_t>(nprops) * (k - 1);
  const Int stiffness = 1;
  Mat<3> qbar;
  GetNyeOffAxisSC(qbar.data(), &plyorientation[k - 1], props, &kThree, &stiffness);
  if (!thermal) return qbar;
  const Int inverse = 1, strain_form = 1;
  // The transformation routine takes radians, while GetNyeOffAxisSC above was given the angle in
  // degrees.
  const Real theta = plyorientation[k - 1] * kDeg2Rad;
  const Vec<3> alpha{{props[9], props[10], 0.0}};
  Mat<3> t;
  GetNyeTransformationMatrix(t.data(), &theta, &kThree, &inverse, &strain_form);
  const Vec<3> expansion = t * alpha;
  Mat<3> q;
  (qbar * expansion).to(q.data());  // the first column
  return q;
}

// Enough properties for the form asked for.
bool properties_fit(Int nprops, bool thermal, const char* routine) {
  // Nine elastic constants suffice for Qbar; the thermal form also reads entries 10 and 11.
  if (nprops >= (thermal ? 11 : 9)) return true;
  record_error(kError, std::string("Unsupported ply properties in ") + routine);
  return false;
}

// Shell metric factor: 1 at z = 0 or k = 0, and 0 at z = 1/k.
Real metric(Real z, Real k) { return 1.0 - k * z; }

}  // namespace

// Order matters: B A^-1 serves both the reduced bending stiffness D - B A^-1 B and btstar, and
// btstar must exist before the A^-1 B btstar correction to atstar.
void GetABDTilde(const Real* a, const Real* b, const Real* d, Real* atstar, Real* btstar, Real* dtstar) {
  // An infinite stiffness inverts to a plausible 0.
  if (!finite_inputs({{a, 9, "a"}, {b, 9, "b"}, {d, 9, "d"}}, "GetABDTilde")) {
    for (Real* out : {atstar, btstar, dtstar}) std::fill_n(out, 9, 0.0);
    return;
  }
  Mat<3> ainv, bainv, babd, ainvb, correction;
  InvertMatrix(a, ainv.data(), kThree);
  MatrixProduct(b, ainv.data(), bainv.data(), &kThree, &kThree, &kThree);
  MatrixProduct(bainv.data(), b, babd.data(), &kThree, &kThree, &kThree);
  const Mat<3> dred = Mat<3>::from(d) - babd;
  InvertMatrix(dred.data(), dtstar, kThree);
  MatrixProduct(dtstar, bainv.data(), btstar, &kThree, &kThree, &kThree);
  MatrixProduct(ainv.data(), b, ainvb.data(), &kThree, &kThree, &kThree);
  MatrixProduct(ainvb.data(), btstar, correction.data(), &kThree, &kThree, &kThree);
  (ainv + correction).to(atstar);
}

void GetArbitraryLaminateIntegral(Real* xint, const Real* expo, const Real* plyprops, const Real* plyorientation,
                                  const Real* plyzcoord, const Int* plysectionpoint, const Int* nzcrd,
                                  const Int* nplies, const Int* nprops, const Int* thflag) {
  const Int npoints = std::max<Int>(*nzcrd, 0), n = std::max<Int>(*nplies, 0);
  // Zeroed first, so early returns leave zeros, and point 1, never written below, holds the zero
  // integral.
  std::fill_n(xint, 9 * static_cast<std::ptrdiff_t>(npoints), 0.0);
  const bool thermal = opt(thflag, 0) == 1;
  if (!properties_fit(*nprops, thermal, "GetArbitraryLaminateIntegral")) return;
  // An infinite exponent would give 0 for every point inside |z| < 1.
  if (!finite_input(expo, "expo", "GetArbitraryLaminateIntegral")) return;
  // The plies' intervals must stay within the points.
  Long intervals = 0;
  // A negative count is charged as npoints, so it always fails the check; summing in Long avoids
  // overflow. Example: three plies of 2 intervals need 6 + 1 = 7 points.
  for (Int k = 0; k < n; ++k) intervals += plysectionpoint[k] < 0 ? Long{npoints} : plysectionpoint[k];
  if (n > 0 && intervals + 1 > npoints) {
    record_error(kError, "Unsupported section points.");
    return;
  }

  const Real e = *expo;
  auto X = View<Real, 3>(xint, 3, 3, npoints);
  Mat<3> completed;  // the integral over the plies done so far
  // 1-based bottom point of ply k; a ply's top point is the next ply's bottom.
  Int cursor = 1;
  for (Int k = 1; k <= n; ++k) {
    const Mat<3> q = ply_matrix(plyprops, *nprops, plyorientation, k, thermal);
    const Real zb = std::pow(plyzcoord[cursor - 1], e);
    const Int c = plysectionpoint[k - 1];
    for (Int p = cursor + 1; p <= cursor + c; ++p) {
      const Real dz = (std::pow(plyzcoord[p - 1], e) - zb) / e;
      for (Int j = 1; j <= 3; ++j)
        for (Int i = 1; i <= 3; ++i) X(i, j, p) = completed(i, j) + q(i, j) * dz;
    }
    // A ply with no intervals adds nothing; otherwise its whole integral, taken at its top point,
    // joins the total carried to the plies above.
    if (c > 0) {
      const Real dz = (std::pow(plyzcoord[cursor + c - 1], e) - zb) / e;
      completed += q * dz;
    }
    cursor += c;
  }
}

// With p0, p1, p2 the integrals of Qbar z^0, z^1, z^2, the result is the integral of Qbar (1 - ki
// z)(1 - kj z). Example: ki = 1, kj = 2 gives p0 - 3 p1 + 2 p2.
void getpartialabwithcurvature(Real* pij, const Real* p0, const Real* p1, const Real* p2, const Real* ki,
                               const Real* kj, const Int* pdim, const Int* nzcrd) {
  const Long size = 3 * Long{std::max<Int>(*pdim, 0)} * std::max<Int>(*nzcrd, 0);
  const Real sum = *ki + *kj, product = *ki * *kj;
  for (Long i = 0; i < size; ++i) pij[i] = p0[i] - sum * p1[i] + product * p2[i];
}

void GetPartialCDwithCurvature(Real* xij, const Real* pij, const Real* plyprops, const Real* plyorientation,
                               const Real* plyzcoord, const Int* plysectionpoint, const Real* ki, const Real* kj,
                               const Int* ndim, const Int* nzcrd, const Int* nplies, const Int* nprops,
                               const Int* cdflag) {
  const Int m = std::max<Int>(*ndim, 0), npoints = std::max<Int>(*nzcrd, 0), n = std::max<Int>(*nplies, 0);
  std::fill_n(xij, 3 * static_cast<std::ptrdiff_t>(m) * npoints, 0.0);
  // ndim 1 selects the thermal ply vector and ndim 3 the full Qbar; other values are refused with
  // zeros already written.
  const bool thermal = m == 1;
  if (m != 1 && m != 3) {
    record_error(kError, "Unsupported dimension in GetPartialCDwithCurvature");
    return;
  }
  if (!properties_fit(*nprops, thermal, "GetPartialCDwithCurvature")) return;
  // An infinite curvature divides the terms down to a plausible 0.
  if (!finite_inputs({{ki, 1, "ki"}, {kj, 1, "kj"}}, "GetPartialCDwithCurvature")) return;
  // Ply k's points run from its bottom point b_k = 1 + c_1 + ... + c_(k-1) to
  // b_k + c_k, so counts may differ from ply to ply.
  Long last = 1;
  // The whole layout is checked before anything is written, so no pointer below passes point
  // npoints.
  for (Int k = 1; k <= n; ++k) {
    const Int c = plysectionpoint[k - 1];
    last += c;
    if (c < 0 || last > npoints) {
      record_error(kError, "Unsupported section points.");
      return;
    }
  }

  const Real k1 = *ki, k2 = *kj;
  const bool bending = *cdflag == 1;
  const Int entries = 3 * m;
  Int b = 0;  // bottom point of ply k
  for (Int k = 1; k <= n; ++k) {
    const Mat<3> q = ply_matrix(plyprops, *nprops, plyorientation, k, thermal);
    const Int c = plysectionpoint[k - 1];
    // Ply k's bottom is ply k - 1's bottom plus its interval count; ply 1 starts at point 1, which
    // keeps its zero.
    b = k == 1 ? 1 : b + plysectionpoint[k - 2];
    const Real zb = plyzcoord[b - 1];
    // Values at the bottom point are already final: zero for ply 1, the previous ply's top
    // otherwise.
    const Real* base = xij + static_cast<std::ptrdiff_t>(entries) * (b - 1);
    const Real* pbase = pij + static_cast<std::ptrdiff_t>(entries) * (b - 1);
    for (Int p = b + 1; p <= b + c; ++p) {
      const Real z = plyzcoord[p - 1], dz = z - zb;
      // Closed-form double integral of Qbar with the curvature factors, from zb to z; only cdflag
      // 1 gives the bending part. Worked with k1 = k2 = 0, zb = 0, z = 1: membrane dz^2 / 2 = 0.5,
      // bending dz^2 (z + 2 zb) / 6 = 1/6.
      const Real mz = bending ? dz * dz / (6.0 * metric(z, k1)) *
                                    ((z + 2.0 * zb) - (k2 / 2.0) * (z * z + 2.0 * z * zb + 3.0 * zb * zb))
                              : dz * dz / (2.0 * metric(z, k1)) * (1.0 - (k2 / 3.0) * (z + 2.0 * zb));
      // Carries the lower plies' integral pij at the bottom point across the interval, divided by
      // both metric factors at z.
      const Real pz = dz / (metric(z, k1) * metric(z, k2));
      Real* out = xij + static_cast<std::ptrdiff_t>(entries) * (p - 1);
      for (Int i = 0; i < entries; ++i) out[i] = base[i] + q.data()[i] * mz + pbase[i] * pz;
    }
  }
}

// Each point's block starts 9 entries after the last; tstar1 and tstar2 apply to every point, and
// fgflag 0 counts as negative.
void GetPartialFG(Real* fg, const Real* p1, const Real* p2, const Real* tstar1, const Real* tstar2,
                  const Int* nzcrd, const Int* fgflag) {
  const Int npoints = std::max<Int>(*nzcrd, 0);
  const Real sign = *fgflag > 0 ? 1.0 : -1.0;
  Mat<3> s1, s2;
  for (Int i = 0; i < npoints; ++i) {
    const std::ptrdiff_t at = 9 * static_cast<std::ptrdiff_t>(i);
    MatrixProduct(p1 + at, tstar1, s1.data(), &kThree, &kThree, &kThree);
    MatrixProduct(p2 + at, tstar2, s2.data(), &kThree, &kThree, &kThree);
    (sign * (s1 - s2)).to(fg + at);
  }
}

// The arrays are already offset to this section, so the ply count reads column 1; s only labels
// recorded errors.
void GetSectionFG(Real* fg, const Int* plies_of_section, const Real* plyorientation, const Real* plythickness,
                  const Real* plyzcoord, const Real* plyelastic, Int nplies, Int s, Int csflag, Int fgflag, Real k1,
                  Real k2, Int defint) {
  const Int n = std::max<Int>(nplies, 0);
  const Int rows = 2 * n + 1;
  // Rows past 2 nply + 1 stay zero.
  std::fill_n(fg, static_cast<std::ptrdiff_t>(rows) * 4, 0.0);
  const bool compliance_form = csflag == 0;
  auto table = View<Real, 2>(fg, rows, 4);

  Int nply = section_ply_count(plies_of_section, n, 1, defint);
  if (nply == 0) return;
  const SectionPlies plies(plyelastic, plyorientation, plythickness, n, 1);
  if (!plies.in_plane_usable(nply)) {
    record_error(kError, "Ply elastic constants NaN or E1, E2, G12 zero.");
    return;
  }
  if (!plies_fit(plies.orientation, plies.thickness, 1, nply, s) || !ply_stiffnesses_fit(plies.elastic, 1, nply, s))
    return;
  // Two intervals per ply, bottom to middle and middle to top, match the 2 nply + 1 points of
  // plyzcoord; nine properties and a null thflag select the non-thermal integrals.
  const Int npoints = 2 * nply + 1, nine = 9;
  const Real* z = plyzcoord;
  const std::vector<Int> intervals(nply, 2);

  Mat<3> a, b, d, astar, bstar, dstar;
  abd_matrices(a.data(), b.data(), d.data(), plies.elastic, plies.orientation, plies.thickness, &nply);
  GetABDTilde(a.data(), b.data(), d.data(), astar.data(), bstar.data(), dstar.data());

  const std::size_t size = 9 * static_cast<std::size_t>(npoints);
  std::vector<Real> zint[4];
  // zint[e - 1] integrates Qbar z^(e - 1): pab needs powers 0..2, pbb powers 1..3.
  for (int e = 1; e <= 4; ++e) {
    zint[e - 1].assign(size, 0.0);
    const Real expo = e;
    GetArbitraryLaminateIntegral(zint[e - 1].data(), &expo, plies.elastic, plies.orientation, z,
                                 intervals.data(), &npoints, &nply, &nine, nullptr);
  }
  // Bending form: with N' = 0 the mid-plane strain gradient is -A^-1 B D* M', so
  // F = Z1 (A^-1 B D*) - Z2 D*, and A^-1 B D* is B* transposed. The membrane form
  // (M' = 0) needs B* = D* B A^-1 itself.
  const Mat<3> bstar_t = transpose(bstar);
  // fgflag > 0 selects the bending form (B* transposed, D*), otherwise the membrane form (A*, B*).
  const Real* t1 = fgflag > 0 ? bstar_t.data() : astar.data();
  const Real* t2 = fgflag > 0 ? dstar.data() : bstar.data();

  // W for the curvature pairs (k2, k2), (k2, k1), (k1, k1).
  const Real pairs[3][2] = {{k2, k2}, {k2, k1}, {k1, k1}};
  std::vector<Real> w[3];
  std::vector<Real> pab(size), pbb(size), cpart(size), dpart(size);
  const Int three = 3, membrane_part = 0, bending_part = 1;
  for (int q = 0; q < 3; ++q) {
    const Real ki = pairs[q][0], kj = pairs[q][1];
    getpartialabwithcurvature(pab.data(), zint[0].data(), zint[1].data(), zint[2].data(), &ki, &kj, &three,
                              &npoints);
    getpartialabwithcurvature(pbb.data(), zint[1].data(), zint[2].data(), zint[3].data(), &ki, &kj, &three,
                              &npoints);
    w[q].assign(size, 0.0);
    // csflag 0 takes the second through-thickness integral first; any other csflag multiplies the
    // first integrals directly.
    if (compliance_form) {
      GetPartialCDwithCurvature(cpart.data(), pab.data(), plies.elastic, plies.orientation, z, intervals.data(),
                                &ki, &kj, &three, &npoints, &nply, &nine, &membrane_part);
      GetPartialCDwithCurvature(dpart.data(), pbb.data(), plies.elastic, plies.orientation, z, intervals.data(),
                                &ki, &kj, &three, &npoints, &nply, &nine, &bending_part);
      GetPartialFG(w[q].data(), cpart.data(), dpart.data(), t1, t2, &npoints, &fgflag);
    } else {
      GetPartialFG(w[q].data(), pab.data(), pbb.data(), t1, t2, &npoints, &fgflag);
    }
  }
  const auto W22 = View<const Real, 3>(w[0].data(), 3, 3, npoints);
  const auto W21 = View<const Real, 3>(w[1].data(), 3, 3, npoints);
  const auto W11 = View<const Real, 3>(w[2].data(), 3, 3, npoints);
  for (Int i = 1; i <= npoints; ++i) {
    const Real zi = z[i - 1];
    Real bfac, cfac;
    if (compliance_form) {
      bfac = cfac = 1.0 / (metric(zi, k1) * metric(zi, k2));
    } else {
      bfac = 1.0 / (metric(zi, k2) * metric(zi, k2) * metric(zi, k1));
      cfac = 1.0 / (metric(zi, k2) * metric(zi, k1) * metric(zi, k1));
    }
    // Packed by rows in the small-f order (1,1), (1,2), (2,1), (2,2), taking F22, F31, F32 and F11
    // from the pair tables, as small_f does.
    table(i, 1) = W21(2, 2, i) * cfac;
    table(i, 2) = W11(3, 1, i) * cfac;
    table(i, 3) = W22(3, 2, i) * bfac;
    table(i, 4) = W21(1, 1, i) * bfac;
  }
}

// Sections are consecutive blocks: n plies, 2n + 1 coordinates, 9 n constants and (2n + 1) x 4
// results each. A refused section leaves only its own block zero.
void GetArbitrarySectionFG(Real* fg, const Int* sectionlist, const Real* plyorientation, const Real* plythickness,
                           const Real* plyzcoord, const Real* plyelastic, const Int* nplies, const Int* nsec,
                           const Int* csflag, const Int* fgflag, const Real* xycurv, const Int* defint) {
  const Int n = std::max<Int>(*nplies, 0), ns = std::max<Int>(*nsec, 0), fill = opt(defint, kIntFill);
  const std::ptrdiff_t rows = 2 * n + 1;
  const Real k1 = xycurv ? xycurv[0] : 0.0, k2 = xycurv ? xycurv[1] : 0.0;
  for (Int s = 1; s <= ns; ++s) {
    const std::ptrdiff_t before = s - 1;
    GetSectionFG(fg + before * rows * 4, sectionlist + before * n, plyorientation + before * n,
                 plythickness + before * n, plyzcoord + before * rows, plyelastic + before * 9 * n, n, s, *csflag,
                 *fgflag, k1, k2, fill);
  }
}

}  // namespace qw
