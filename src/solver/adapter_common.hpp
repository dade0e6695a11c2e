// What the convention adapters share: the fixed values they give a routine
// whose list has arguments the caller's lacks, the change between Nye and
// cyclic order, and the element's vectors in 3D.
#pragma once

#include <cstring>

#include "core/native.hpp"
#include "core/small_matrix.hpp"

namespace qw::adapter {

inline constexpr Int kVector = 1;   // sdim of a 6-vector
inline constexpr Int kMatrix = 6;   // sdim of a 6 x 6 matrix
inline constexpr Int kNdi3D = 3, kNshr3D = 3, kNtens3D = 6;
inline constexpr Logical kAxial = 1;
inline constexpr Int kNoFlag = 0;
inline constexpr Mat<3> kUnit3 = Mat<3>::identity();

// The name a material routine sees under an adapter that has none to give.
inline constexpr TextLen kNameLen = 80;
struct WrapperName {
  char text[kNameLen];
  WrapperName() {
    std::memset(text, ' ', kNameLen);
    std::memcpy(text, "ABQ_WRAPPER", 11);
  }
};

// Nye <-> cyclic order through Voigt order, on a 6-vector (sdim kVector) or
// the rows and columns of a 6 x 6 matrix (sdim kMatrix).
void NyeToCyclic(Real* cyclic, const Real* nye, Int sdim);
void CyclicToNye(Real* nye, const Real* cyclic, Int sdim);

// The element's stress, strain and increment of n components as 3D vectors
// (axisymmetric switch on, no transverse data).
void ExpandTo3D(Vec<6>& stress3d, Vec<6>& strain3d, Vec<6>& dstrain3d, const Real* stress, const Real* strain,
                const Real* dstrain, const Int* n);

}  // namespace qw::adapter
