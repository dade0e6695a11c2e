/*
 * Fills solver interface entry points so that they gather data or switch a feature off. Element
 * characteristic lengths come from the shell and brick length routines. The Gauss-point report is
 * appended only in the first increment of a step announced as kind 0. Nodal coordinates are taken
 * in the first increment of step 1, and nodal motions in later increments of steps whose kind is
 * not 0, 2, 4 or 5. Constraints are zeroed. AnnouncedStepKind reads the job's step table for the
 * report and motion hooks.
 */
#include "solver/solver_hooks.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/array_view.hpp"
#include "core/error_record.hpp"
#include "core/records/job.hpp"
#include "elements/element_lengths.hpp"
#include "elements/element_registry.hpp"
#include "elements/element_transform.hpp"
#include "io/gauss_point_report.hpp"
#include "numerics/limits.hpp"

namespace qw {

namespace {

// The kind of solver step kstep, or `none` when the job has not announced it.
Int AnnouncedStepKind(Int kstep, Int none) {
  const auto& id = jobdata::stepid;
  // Allocation and the 1..extent range are checked before indexing, so a step the table does not
  // cover gives `none` instead of a read outside it.
  return id.allocated() && kstep >= 1 && kstep <= id.extent(0) ? id(kstep) : none;
}

}  // namespace

void vucharlength_cel(const Int* nblock, const Int*, const Int*, const Int* ncomp, const Int* ndim,
                      const Int* nnode, const Int*, const Int*, const Int*, const Int*, const Int* jeltype,
                      const Int*, const Real*, const Real*, const Real*, const char*, const Real*,
                      const Real* coordnode, const Real* tdirect, const Real*, const Real*, const Real*, const Real*,
                      Real* charlength, TextLen) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  const Int nb = std::max<Int>(*nblock, 0), nc = std::max<Int>(*ncomp, 0);
  // Every entry is zeroed first, so other element types, too few nodes and columns past the third
  // all end as 0.
  std::fill(charlength, charlength + static_cast<std::ptrdiff_t>(nb) * nc, 0.0);
  const Int type = jeltype[0];
  // Type 3 uses its first 4 nodes and type 6 its first 8; any other type gives 0 and returns with
  // the zeros.
  const Int corners = type == 3 ? 4 : (type == 6 ? 8 : 0);
  if (corners == 0 || *nnode < corners) return;
  const View<const Real, 3> nodes(coordnode, nb, *nnode, *ndim), dir(tdirect, nb, 3, 3);
  View<Real, 2> lengths(charlength, nb, nc);
  for (Int k = 1; k <= nb; ++k) {
    Real xyz[3 * 8] = {}, cosines[9], len[3] = {};
    for (Int node = 1; node <= corners; ++node)
      for (Int i = 1; i <= std::min<Int>(*ndim, 3); ++i) xyz[3 * (node - 1) + (i - 1)] = nodes(k, node, i);
    for (Int j = 1; j <= 3; ++j)
      for (Int i = 1; i <= 3; ++i) cosines[(i - 1) + 3 * (j - 1)] = dir(k, i, j);
    if (type == 3)
      GetQuad4ElemLength(len, cosines, xyz);
    else
      GetHex8ElemLength(len, cosines, xyz);
    for (Int i = 1; i <= std::min<Int>(nc, 3); ++i) lengths(k, i) = len[i - 1];
  }
}

void uvarm_report(Real*, const Real*, const Real*, const Real*, const Real*, const char*, const char*, const Int*,
                  const Int* noel, const Int* npt, const Int*, const Int*, const Int* kstep, const Int* kinc,
                  const Int*, const Int*, const Real* coord_in, const Int*, const Int*, const Int*, const Int*,
                  const Int* ncoord, TextLen, TextLen) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  // Only increment 1 of a kind-0 step reports; an unannounced step maps to -1 and never reports.
  if (AnnouncedStepKind(*kstep, -1) != 0 || *kinc != 1) return;
  Real coord[3] = {};
  std::copy(coord_in, coord_in + std::clamp<Int>(*ncoord, 0, 3), coord);
  // The fixed-size path buffer need not end in a null, so strnlen bounds the read; trailing blanks
  // are then dropped, e.g. "job   " becomes "job.rst".
  std::string path(jobdata::jobfilepath, strnlen(jobdata::jobfilepath, sizeof jobdata::jobfilepath));
  while (!path.empty() && path.back() == ' ') path.pop_back();
  path += ".rst";
  getgausspointreport(path.data(), coord, noel, npt, path.size());
}

void vdisp_nullify(const Int* nblock, const Int* mdof, const Int* ncoord, const Int* kstep, const Int* kinc,
                   const Real*, const Real*, const Real*, const Real*, const char*, const Int*, const Int*,
                   const Int* jnodeuid, const Real*, const Real* coordnp, const Real* u, const Real*, const Real*,
                   const Real*, const Real*, const Real*, const Real*, TextLen) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  if (!jobdata::stepid.allocated() || *kstep == 0) return;
  if (*kinc == 1) {
    // Coordinates are taken once, in the first increment of step 1 when that step is kind 0; every
    // other first increment returns.
    if (*kstep == 1 && AnnouncedStepKind(1, -1) == 0) GetNodalCoordinates(coordnp, jnodeuid, ncoord, nblock);
    return;
  }
  const Int kind = AnnouncedStepKind(*kstep, 0);
  // An unannounced step defaults to kind 0 here, so it is skipped along with kinds 2, 4 and 5.
  if (*kinc < 2 || *kstep < 2 || kind == 0 || kind == 2 || kind == 4 || kind == 5) return;
  const Int nupdate = debugdata::nupdate, next = *kinc + 1;
  // With nupdate 0 every remaining increment passes; otherwise mLimit of kinc + 1 and nupdate must
  // return nupdate.
  if (nupdate != 0 && mLimit(&next, &nupdate) != nupdate) return;

  // Translations u(1:3, :) and rotations u(4:mdof, :), with at least two
  // rotation rows; rows that u does not have are 0.
  const Int nb = std::max<Int>(*nblock, 0), nd = std::max<Int>(*mdof, 0), nrot = std::max<Int>(2, nd - 3);
  const View<const Real, 2> motion(u, nd, nb);
  std::vector<Real> trans(3 * static_cast<std::size_t>(nb), 0.0),
      rot(static_cast<std::size_t>(nrot) * static_cast<std::size_t>(nb), 0.0);
  View<Real, 2> tv(trans.data(), 3, nb), rv(rot.data(), nrot, nb);
  for (Int j = 1; j <= nb; ++j) {
    for (Int i = 1; i <= std::min<Int>(nd, 3); ++i) tv(i, j) = motion(i, j);
    for (Int i = 4; i <= nd; ++i) rv(i - 3, j) = motion(i, j);
  }
  const Real fill = 0.0;
  GetNodesMotion(trans.data(), rot.data(), jnodeuid, &nrot, &nb, &fill);
}

void mpc_nullify(Real*, Real* a, Int* jdof, const Int* mdof, const Int* n, const Int*, const Real*, const Real*,
                 const Real*, const Int*, Int* lmpc, const Int*, const Int*, const Real*, const Int*, const Int*,
                 const Real*, const Real*, const Int*, const Real*) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  const std::ptrdiff_t md = std::max<Int>(*mdof, 0), nn = std::max<Int>(*n, 0);
  // The products are taken in ptrdiff_t, and negative counts clamp to 0 so nothing is written.
  std::fill(a, a + md * md * nn, 0.0);
  std::fill(jdof, jdof + md * nn, 0);
  *lmpc = 0;
}

}  // namespace qw
