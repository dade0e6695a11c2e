/*
 * Recovers a shell element's transverse stresses from its nodal motion by equilibrium.
 * GetShellTransverseStresses cuts the section's columns out of the section tables into a
 * ShellSection and hands over to ShellTransverseStressesOfSection. That routine checks the element
 * and dimensions, takes nodes and integration points from setup_of, and builds the element's
 * displacement vector. The normal-stress profile comes from weighted derivatives of the shear
 * forces, plus a membrane term on curved elements. The shear stresses of one integration point
 * come from the B-matrix transverse strains. A store column or slot that already holds any nonzero
 * value is left untouched, so repeated calls do not overwrite it.
 */
#include "elements/shell_stress_recovery.hpp"

#include "elements/shell_shape.hpp"


#include <algorithm>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "elements/shell_bmatrix.hpp"
#include "elements/shell_kinematics.hpp"
#include "mechanics/laminate_section_fg.hpp"
#include "mechanics/laminate_shear_coefficients.hpp"
#include "mechanics/laminate_strain.hpp"
#include "mechanics/laminate_transverse_stress.hpp"

namespace qw {

namespace {

// Fixed length of the displacement vector and of each B-matrix row, used for both node counts.
constexpr Int kDofValues = 40;
constexpr Int kSlots = 4;  // integration-point slots of the stores

// Integration points in natural coordinates.
constexpr Real kG = 0.5773502691896257;
// 2x2 Gauss points at plus or minus 1/sqrt(3); with weight 0.25 each, the weights sum to 1, so
// weighted sums are averages.
constexpr Real kQuadPoints[4][2] = {{-kG, -kG}, {kG, -kG}, {kG, kG}, {-kG, kG}};
// Three-point triangle rule at 1/6 and 2/3; weight 1/3 each, again summing to 1.
constexpr Real kTa = 0.16666666667, kTb = 0.66666666667;
constexpr Real kTriaPoints[3][2] = {{kTa, kTa}, {kTa, kTb}, {kTb, kTa}};

// points == 0 signals that nothing is to be done; at points into kQuadPoints or kTriaPoints.
struct ShellSetup {
  Int nodes = 0;
  Int points = 0;
  Real weight = 0.0;
  const Real (*at)[2] = nullptr;
};

// True for n == 0 as well, since all_of on an empty range holds.
bool all_zero(const Real* first, std::ptrdiff_t n) {
  return std::all_of(first, first + n, [](Real x) { return x == 0.0; });
}

// Nodes, integration points and weight of the element, or no points when
// nothing is to be done.
ShellSetup setup_of(Int kind, const Real* coords, const Real* motion, Int nnodes, Int ndof) {
  switch (kind) {
    // Node slots 5 to 8 start at offset 3*4 in coords and ndof*4 in motion; either block all zero
    // refuses the element.
    case 1: case 2: case 3: {
      // A 4-node shell is recovered as an 8-node one once its mid-side slots carry nodes and motion.
      if (nnodes != 8 || all_zero(coords + 3 * 4, 3 * 4) || all_zero(motion + ndof * 4, ndof * 4)) return {};
      return {8, 4, 0.25, kQuadPoints};
    }
    case 4: case 5: return {8, 4, 0.25, kQuadPoints};
    case 8: return {6, 3, 1.0 / 3.0, kTriaPoints};
    default: return {};
  }
}

}  // namespace

void ShellTransverseStressesOfSection(Real* tnormalstress, Real* tshearstress, const Real* nodalcoords,
                                      const Real* nodesmotion, const Real* sestress, const ShellSection& section,
                                      const Int* elemsectionpoints, const Real* elemcurvatures, const Int* elemkind,
                                      Int elemid, Int gpid, Int itnsflag, Int itshrflag, Int nplies, Int nzcoord,
                                      Int nintpoint, Int ndof, Int nnodes, Int nelem) {
  const Int e = elemid, np = nplies, nz = nzcoord, nip = nintpoint, nd = ndof, nn = nnodes;
  // Element 0 returns silently, with no record.
  if (e == 0) return;
  // nz must be exactly 2 np + 1, e.g. 3 plies need 7 coordinates.
  if (e < 1 || e > nelem || np < 1 || nz != 2 * np + 1 || nd < 1 || nn < 1 || nip < 1) {
    record_error(kError, "Element, section or dimensions outside the tables.", {}, {e, section.id});
    return;
  }
  // Views index from 1; element e's block starts at (1, 1, e).
  const View<const Real, 3> coords_all(nodalcoords, 3, nn, nelem);
  const View<const Real, 3> motion_all(nodesmotion, nd, nn, nelem);
  const Real* coords = &coords_all(1, 1, e);
  const Real* motion = &motion_all(1, 1, e);
  const ShellSetup set = setup_of(elemkind[e - 1], coords, motion, nn, nd);
  // An unsupported kind gives no points and returns without a record.
  if (set.points != 3 && set.points != 4) return;
  // The table must hold the setup's node count, e.g. nn = 6 with an 8-node kind is refused.
  if (nn < set.nodes) {
    record_error(kError, "Element, section or dimensions outside the tables.", {}, {e, section.id});
    return;
  }

  Real u[kDofValues];
  GetDisplacementVector(u, motion, &set.nodes, &nd);
  // Zero motion stores nothing, so both stores stay zero and a later call can still fill them.
  if (all_zero(u, kDofValues)) return;

  // The element's own two curvatures: one that is not a number would make
  // the element count as flat or be lost in the ordering of the pair.
  if (!finite_inputs({{elemcurvatures + 2 * (e - 1), 2, "elemcurvatures"}}, "GetShellTransverseStresses")) return;
  const Real k1 = elemcurvatures[2 * (e - 1)], k2 = elemcurvatures[2 * (e - 1) + 1];
  const bool curved = k1 != 0.0 || k2 != 0.0;
  // GetSectionFG receives the pair ordered, larger curvature first.
  const Real kmax = std::max(k1, k2), kmin = std::min(k1, k2);
  const Real* hmat = section.hmatrix;
  const Real* zsec = section.zcoord;
  const Real* fsec = section.fmatrix;
  // Section points per ply of this element; the shear count below is np times this.
  const Int esp = elemsectionpoints[e - 1];
  // The shear-recovery matrix of the element's section for its principal curvatures.
  auto curved_fg = [&](Int csflag) {
    // The elastic constants are copied into a contiguous 9-per-ply buffer; the nz-by-4 result is
    // rebuilt on each call, with csflag 0 for normal and 1 for shear stress.
    std::vector<Real> elastic(9 * static_cast<std::size_t>(np)), fg(static_cast<std::size_t>(nz) * 4);
    section.elastic.copy(elastic.data(), 9, np);
    const Int fgflag = 1;
    GetSectionFG(fg.data(), section.plies, section.angles, section.thickness, zsec, elastic.data(), np, section.id,
                 csflag, fgflag, kmax, kmin, kIntFill);
    return fg;
  };

  Real* column = tnormalstress + static_cast<std::ptrdiff_t>(nz) * (e - 1);
  if (itnsflag != 0 && all_zero(column, nz)) {
    Real drx[2] = {0.0, 0.0}, dry[2] = {0.0, 0.0};
    // For itnsflag 2 on 8 nodes the derivatives are taken only at the centre (0, 0); otherwise
    // they are averaged over the integration points.
    if (itnsflag == 2 && set.nodes == 8) {
      const Real centre = 0.0;
      ShellxDerivShearForces(drx, u, hmat, coords, &set.nodes, &centre, &centre);
      ShellyDerivShearForces(dry, u, hmat, coords, &set.nodes, &centre, &centre);
    } else {
      for (Int p = 0; p < set.points; ++p) {
        Real dx[2], dy[2];
        ShellxDerivShearForces(dx, u, hmat, coords, &set.nodes, &set.at[p][0], &set.at[p][1]);
        ShellyDerivShearForces(dy, u, hmat, coords, &set.nodes, &set.at[p][0], &set.at[p][1]);
        for (int i = 0; i < 2; ++i) {
          drx[i] += set.weight * dx[i];
          dry[i] += set.weight * dy[i];
        }
      }
    }
    // Built apart and copied into the column only once complete.
    std::vector<Real> s33(static_cast<std::size_t>(nz), 0.0);
    if (!curved) {
      GetNormalStressFromBottom(s33.data(), drx, dry, zsec, fsec, &np);
    } else {
      const std::vector<Real> fg = curved_fg(0);
      const auto F = View<const Real, 2>(fg.data(), nz, 4);
      // The membrane stresses on the curvature, summed over the four slots:
      // sigma_11 with (kmin, kmax), sigma_22 with (kmax, kmin).
      const std::vector<Int> plysectionpoint(static_cast<std::size_t>(np), esp);
      // sbt holds six components at each ply bottom and top; j runs over those 2 np faces with
      // stride 6, and c - 1 picks sigma_11 or sigma_22. For example, np = 2, j = 3, c = 2 reads
      // index 19.
      std::vector<Real> sbt(12 * static_cast<std::size_t>(np)), one(2 * static_cast<std::size_t>(np)),
          sint(static_cast<std::size_t>(nz)), membrane(static_cast<std::size_t>(nz), 0.0);
      // Indexed (component, section point, slot, element); the loop below sums all kSlots slots.
      const View<const Real, 4> stresses(sestress, 6, nip, kSlots, nelem);
      for (Int s = 1; s <= kSlots; ++s) {
        GetPlyBottomTopStress(sbt.data(), &stresses(1, 1, s, e), plysectionpoint.data(), &nip, &np);
        for (Int c = 1; c <= 2; ++c) {
          for (Int j = 0; j < 2 * np; ++j) one[static_cast<std::size_t>(j)] = sbt[static_cast<std::size_t>(6 * j + c - 1)];
          const Real ki = c == 1 ? kmin : kmax, kj = c == 1 ? kmax : kmin;
          GetIntegralOfMembraneNormalStress(sint.data(), one.data(), zsec, plysectionpoint.data(), &ki, &kj, &nz,
                                            &np);
          for (Int k = 0; k < nz; ++k) membrane[static_cast<std::size_t>(k)] += sint[static_cast<std::size_t>(k)];
        }
      }
      // s33 = weight * summed membrane term - (F columns 1,2 against dry) - (F columns 3,4 against
      // drx).
      for (Int k = 1; k <= nz; ++k)
        s33[static_cast<std::size_t>(k - 1)] = set.weight * membrane[static_cast<std::size_t>(k - 1)] -
                                               (F(k, 1) * dry[0] + F(k, 2) * dry[1]) -
                                               (F(k, 3) * drx[0] + F(k, 4) * drx[1]);
    }
    std::copy(s33.begin(), s33.end(), column);
  }

  // Shear is skipped only after the normal stress has been written.
  if (itshrflag == 0) return;
  const Int g = gpid;
  // Long keeps np * esp from overflowing; the values must fit in the nip rows of each component.
  const Long nshear = static_cast<Long>(np) * esp;
  if (g < 1 || g > set.points || esp < 1 || nshear > nip) {
    record_error(kError, "Integration or section points outside the tables.", {}, {g, esp});
    return;
  }
  View<Real, 4> shear(tshearstress, nip, 2, kSlots, nelem);
  // Slot (g, e) holds 2 * nip values; any nonzero one leaves it as it is.
  if (!all_zero(&shear(1, 1, g, e), 2 * static_cast<std::ptrdiff_t>(nip))) return;
  Real b[8 * kDofValues];
  ShellBMatrix(b, coords, &set.nodes, &set.at[g - 1][0], &set.at[g - 1][1]);
  const auto B = mat(b, 8, kDofValues);
  Real gyz = 0.0, gxz = 0.0;
  // Rows 7 and 8 of B give the transverse shear strains gyz and gxz.
  for (Int j = 1; j <= kDofValues; ++j) {
    gyz += B(7, j) * u[j - 1];
    gxz += B(8, j) * u[j - 1];
  }
  // r = H (gyz, gxz) with H(2, 2) stored by columns.
  const Real r[2] = {hmat[0] * gyz + hmat[2] * gxz, hmat[1] * gyz + hmat[3] * gxz};
  // nshear values per component, component 1 first.
  std::vector<Real> tau(static_cast<std::size_t>(2 * nshear));
  if (!curved) {
    GetExt2DShearStress(tau.data(), r, section.angles, fsec, &esp, &np);
  } else {
    const std::vector<Real> fg = curved_fg(1);
    GetExt2DShearStress(tau.data(), r, section.angles, fg.data(), &esp, &np);
  }
  // Only the first nshear rows of each component are written; rows beyond stay as they were.
  for (Int c = 1; c <= 2; ++c)
    for (Long i = 1; i <= nshear; ++i) shear(static_cast<Int>(i), c, g, e) = tau[static_cast<std::size_t>((c - 1) * nshear + i - 1)];
}

void GetShellTransverseStresses(Real* tnormalstress, Real* tshearstress, const Real* nodalcoords,
                                const Real* nodesmotion, const Real* sestress, const Real* sehmatrix,
                                const Real* sefmatrix, const Real* plyorientation, const Real* plythickness,
                                const Real* plyzcoord, const Real* plyelastic, const Int* elemsectionpoints,
                                const Real* elemcurvatures, const Int* elemkind, const Int* sectionlist,
                                const Int* elemid, const Int* gpid, const Int* secid, const Int* itnsflag,
                                const Int* itshrflag, const Int* nplies, const Int* nsec, const Int* nzcoord,
                                const Int* nintpoint, const Int* ndof, const Int* nnodes, const Int* nelem) {
  const Int sec = *secid, np = *nplies, nz = *nzcoord;
  // Element 0 returns before the section number is checked.
  if (*elemid == 0) return;
  if (sec < 1 || sec > *nsec) {
    record_error(kError, "Element, section or dimensions outside the tables.", {}, {*elemid, sec});
    return;
  }
  // Each table is offset by the preceding sections' columns, e.g. sec = 3, np = 4, nz = 9 starts F
  // at 72, zcoord at 18, angles at 8 and the elastic block at 72.
  const std::ptrdiff_t before = sec - 1;
  const ShellSection section{sec,
                             sehmatrix + 4 * before,
                             sefmatrix + before * nz * 4,
                             plyzcoord + before * nz,
                             plyorientation + before * np,
                             plythickness + before * np,
                             sectionlist + before * np,
                             SectionBlock(plyelastic + before * 9 * np, 9, np)};
  ShellTransverseStressesOfSection(tnormalstress, tshearstress, nodalcoords, nodesmotion, sestress, section,
                                   elemsectionpoints, elemcurvatures, elemkind, *elemid, *gpid, *itnsflag,
                                   *itshrflag, np, nz, *nintpoint, *ndof, *nnodes, *nelem);
}

}  // namespace qw

