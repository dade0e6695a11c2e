/*
 * Converts 6-vectors and the rows and columns of 6 x 6 matrices between Nye and cyclic order by
 * way of Voigt order, in a zeroed 6 x 6 scratch buffer. It also widens an element's stress, strain
 * and increment into 3D vectors, with the axisymmetric switch on and no transverse data.
 */
#include "solver/adapter_common.hpp"

#include "elements/element_conversion.hpp"
#include "mechanics/tensor_notation.hpp"

namespace qw::adapter {

namespace {
// Direction codes for FlipVoigtCyclicNotation: 1 goes from cyclic to Voigt, 2 from Voigt to
// cyclic.
constexpr Int kCyclicToVoigt = 1;
constexpr Int kVoigtToCyclic = 2;
}  // namespace

void NyeToCyclic(Real* cyclic, const Real* nye, Int sdim) {
  Mat<6> voigt{};
  FlipVoigtNyeNotation(voigt.data(), nye, &sdim);
  FlipVoigtCyclicNotation(cyclic, voigt.data(), &sdim, &kVoigtToCyclic);
}

void CyclicToNye(Real* nye, const Real* cyclic, Int sdim) {
  Mat<6> voigt{};
  FlipVoigtCyclicNotation(voigt.data(), cyclic, &sdim, &kCyclicToVoigt);
  FlipVoigtNyeNotation(nye, voigt.data(), &sdim);
}

void ExpandTo3D(Vec<6>& stress3d, Vec<6>& strain3d, Vec<6>& dstrain3d, const Real* stress, const Real* strain,
                const Real* dstrain, const Int* n) {
  const Vec<6> transverse{};
  Get3DInputFromElem(stress3d.data(), strain3d.data(), dstrain3d.data(), stress, strain, dstrain, n,
                     transverse.data(), &kNoFlag, &kNoFlag, &kAxial);
}

}  // namespace qw::adapter
