// What the explicit material routines share: the start of a block update
// (new stresses and energies cleared, the new state a copy of the old) and
// the size checks that keep a call from Python inside its arrays.
#pragma once

#include <algorithm>
#include <cstddef>

#include "core/array_view.hpp"
#include "core/native.hpp"
#include "core/small_matrix.hpp"

namespace qw::explicit_block {

// The state variables of one point of a block, row `point` of the
// (nblock, nstatev) state array: s(e) is entry e, s(first, i) the i-th entry
// of the block of entries that starts at `first`, both counted from 1.
template <class T>
class PointState {
 public:
  PointState(MatView<T> state, Int point) : state_(state), point_(point) {}

  T& operator()(Int entry) const { return state_(point_, entry); }
  T& operator()(Int first, Int i) const { return state_(point_, first + i - 1); }

  // The N entries from `first` on, and their replacement.
  template <int N>
  Vec<N> get(Int first) const {
    Vec<N> v;
    for (int i = 1; i <= N; ++i) v(i) = (*this)(first, i);
    return v;
  }
  template <int N>
  void set(Int first, const Vec<N>& v) const {
    for (int i = 1; i <= N; ++i) (*this)(first, i) = v(i);
  }

 private:
  MatView<T> state_;
  Int point_;
};

// stressnew(nblock, ntens), statenew(nblock, nstatev), energies (nblock).
inline void StartBlock(Int nblock, Int ntens, Int nstatev, const Real* stateold, Real* stressnew, Real* statenew,
                       Real* enerinternnew, Real* enerinelasnew) {
  const std::size_t nb = static_cast<std::size_t>(std::max(nblock, 0));
  std::fill_n(stressnew, nb * static_cast<std::size_t>(std::max(ntens, 0)), 0.0);
  std::fill_n(enerinternnew, nb, 0.0);
  std::fill_n(enerinelasnew, nb, 0.0);
  std::copy_n(stateold, nb * static_cast<std::size_t>(std::max(nstatev, 0)), statenew);
}

// Every output of a block zero: the answer to counts the routine cannot use.
inline void ZeroBlock(Int nblock, Int ntens, Int nstatev, Real* stressnew, Real* statenew, Real* enerinternnew,
                      Real* enerinelasnew) {
  const std::size_t nb = static_cast<std::size_t>(std::max(nblock, 0));
  std::fill_n(stressnew, nb * static_cast<std::size_t>(std::max(ntens, 0)), 0.0);
  std::fill_n(statenew, nb * static_cast<std::size_t>(std::max(nstatev, 0)), 0.0);
  std::fill_n(enerinternnew, nb, 0.0);
  std::fill_n(enerinelasnew, nb, 0.0);
}

// Integer part of a real flag.
inline Int Flag(Real x) { return static_cast<Int>(std::clamp(x, -2.0e9, 2.0e9)); }

}  // namespace qw::explicit_block
