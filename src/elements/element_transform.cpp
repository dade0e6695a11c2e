#include "elements/element_transform.hpp"

#include <algorithm>

#include "core/array_view.hpp"
#include "core/records/section.hpp"
#include "elements/node_holders.hpp"
#include "numerics/arithmetic_products.hpp"

namespace qw {

namespace {

constexpr Int kThree = 3;
constexpr Int kFramesPerElement = 8;

bool all_equal(const Real* v, Int n, Real value) {
  return std::all_of(v, v + std::max<Int>(n, 0), [value](Real x) { return x == value; });
}

}  // namespace

void ShellTractionTransformation(Real* ntrac, Real* nrot, const Real* ti, const Real* tcurv, const Int* ndim) {
  const Int n = std::clamp<Int>(*ndim, 0, 3);
  Real rotation[3] = {0.0, 0.0, 0.0};
  std::copy(nrot, nrot + n, rotation);
  Real moved[3], metric[9], frame_metric[9], turned[3];
  MatrixVectorProduct(tcurv, ntrac, moved, &kThree, &kThree);
  std::copy(moved, moved + 3, ntrac);
  // ti^T ti, the identity for an orthonormal nodal frame.
  auto M = mat(metric, 3, 3);
  const auto T = mat(ti, 3, 3);
  for (Int j = 1; j <= 3; ++j)
    for (Int i = 1; i <= 3; ++i) M(i, j) = T(1, i) * T(1, j) + T(2, i) * T(2, j) + T(3, i) * T(3, j);
  MatrixProduct(tcurv, metric, frame_metric, &kThree, &kThree, &kThree);
  MatrixVectorProduct(frame_metric, rotation, turned, &kThree, &kThree);
  std::copy(turned, turned + n, nrot);
}

void GetNodesMotion(const Real* ntraction, const Real* nrotation, const Int* nodeid, const Int* ndim,
                    const Int* nblock, const Real* defreal) {
  namespace nd = nodaldata;
  namespace ed = elementdata;
  if (!ed::elemnodes.allocated() || !nd::nodesmotion.allocated() || !nd::tcurvmatrices.allocated() ||
      !nd::tnodalmatrices.allocated() || *nblock <= 0)
    return;
  const Int rdim = std::max<Int>(*ndim, 0);
  const auto translations = mat(ntraction, 3, *nblock);
  const auto rotations = mat(nrotation, rdim, *nblock);
  const auto nodes = ed::elemnodes.view();
  const auto motion = nd::nodesmotion.view();
  const auto frames = nd::tnodalmatrices.view();
  const auto curv = nd::tcurvmatrices.view();
  // Frames are 3 x 3; tables of another shape hold none.
  if (frames.extent(0) != 3 || frames.extent(1) != 3 || curv.extent(0) != 3 || curv.extent(1) != 3) return;
  // Element slots present in every table the storing reads or writes.
  const Int slots = std::min({nodes.extent(1), motion.extent(2), frames.extent(3), curv.extent(2)});
  const Int mdof = std::min<Int>({nd::ndof, 6, static_cast<Int>(motion.extent(0))});
  const Int node_slots = std::min<Int>(nodes.extent(0), motion.extent(1));
  // The elements holding each node come from an index of the registry, so a
  // block costs what its nodes' elements cost, whatever the model.
  const NodeHolders& index = CurrentNodeHolders();

  for (Int k = 1; k <= *nblock; ++k) {
    const bool has_translation = !all_equal(&translations(1, k), 3, *defreal);
    const bool has_rotation = !all_equal(rdim > 0 ? &rotations(1, k) : nullptr, rdim, *defreal);
    if (!has_translation && !has_rotation) continue;
    for (const NodeHolder& h : index.of(nodeid[k - 1])) {
      const Int e = h.slot, l = h.local;
      // The first local node of the label among those searched, when it is one of them.
      if (e > slots || l > node_slots || !index.searched(e, SlotRule::motion)) continue;
      // Frames not built yet pass the motion through unchanged.
      Real ti[9], tcurv[9];
      const bool built = l <= frames.extent(2) &&
                         !(all_equal(&frames(1, 1, 1, e), 9 * std::min<Int>(kFramesPerElement, frames.extent(2)), 0.0) &&
                           all_equal(&curv(1, 1, e), 9, 0.0));
      for (Int j = 1; j <= 3; ++j)
        for (Int i = 1; i <= 3; ++i) {
          ti[(j - 1) * 3 + i - 1] = built ? frames(i, j, l, e) : (i == j ? 1.0 : 0.0);
          tcurv[(j - 1) * 3 + i - 1] = built ? curv(i, j, e) : (i == j ? 1.0 : 0.0);
        }
      Real translation[3] = {translations(1, k), translations(2, k), translations(3, k)};
      Real rotation[3] = {0.0, 0.0, 0.0};
      for (Int i = 1; i <= std::min<Int>(rdim, 3); ++i) rotation[i - 1] = rotations(i, k);
      ShellTractionTransformation(translation, rotation, ti, tcurv, &kThree);
      if (has_translation)
        for (Int i = 1; i <= std::min<Int>(3, motion.extent(0)); ++i) motion(i, l, e) = translation[i - 1];
      if (has_rotation && nd::ndof > 3)
        for (Int i = 4; i <= mdof; ++i) motion(i, l, e) = rotation[i - 4];
    }
  }
}

}  // namespace qw
