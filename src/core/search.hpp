// Searching, merging, ordering and small scalar utilities.
#pragma once

#include <utility>

#include "core/native.hpp"

namespace qw {

template <class T>
void Swap(T* a, T* b) { std::swap(*a, *b); }

inline void iSwap(Int* a, Int* b) { Swap(a, b); }
inline void fSwap(Real* a, Real* b) { Swap(a, b); }
inline void cSwap(Complex* a, Complex* b) { Swap(a, b); }

}  // namespace qw
