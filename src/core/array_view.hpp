// Column-major, 1-based views over raw storage: the one way the algorithms
// index arrays (a(i, j) means row i, column j, both counted from 1).
#pragma once

#include <array>
#include <cstddef>

#include "core/index_check.hpp"
#include "core/native.hpp"

namespace qw {

template <class T, int R>
class View {
 public:
  static_assert(R >= 1 && R <= 7, "ranks 1 to 7");

  constexpr View() = default;
  template <class... E>
  constexpr View(T* data, E... extents) : data_(data), ext_{static_cast<std::ptrdiff_t>(extents)...} {
    static_assert(sizeof...(E) == R, "one extent per dimension");
  }
  constexpr View(T* data, const std::array<std::ptrdiff_t, R>& ext) : data_(data), ext_(ext) {}

  template <class... I>
  constexpr T& operator()(I... idx) const {
    static_assert(sizeof...(I) == R, "one index per dimension");
    const std::ptrdiff_t ix[R] = {static_cast<std::ptrdiff_t>(idx)...};
#ifdef QW_INDEX_CHECKS
    for (int k = 0; k < R; ++k) QW_CHECK_INDEX(k + 1, ix[k], ext_[k]);
#endif
    std::ptrdiff_t off = ix[R - 1] - 1;
    for (int k = R - 2; k >= 0; --k) off = off * ext_[k] + (ix[k] - 1);
    return data_[off];
  }

  constexpr T* data() const { return data_; }
  constexpr std::ptrdiff_t extent(int k) const { return ext_[k]; }  // k counted from 0
  constexpr std::ptrdiff_t size() const {
    std::ptrdiff_t n = 1;
    for (auto e : ext_) n *= (e > 0 ? e : 0);
    return n;
  }

 private:
  T* data_ = nullptr;
  std::array<std::ptrdiff_t, R> ext_{};
};

template <class T> using VecView = View<T, 1>;
template <class T> using MatView = View<T, 2>;

// Views over the arguments of a routine (const for inputs).
template <class T>
constexpr VecView<T> vec(T* p, std::ptrdiff_t n) { return VecView<T>(p, n); }
template <class T>
constexpr MatView<T> mat(T* p, std::ptrdiff_t n, std::ptrdiff_t m) { return MatView<T>(p, n, m); }

}  // namespace qw
