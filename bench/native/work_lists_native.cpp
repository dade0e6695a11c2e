// The appends "unless already there" (uniflag 1) of the work lists, natively:
// ns per call to a list that already holds N distinct values, for a value the
// list lacks (appended) and one it holds (refused), and for a run of 7 values
// (the array append: a new run appended, a held run refused). Each figure is
// the best of 5 rounds of up to 2000 calls, the list built anew (untimed)
// before every round, with the first flagged questions that count it. The cost should not grow with N.
// Built and run by bench/bench_native.sh.
#include <algorithm>
#include <chrono>
#include <complex>
#include <cstdio>
#include <vector>

#include "core/work_lists.hpp"

namespace {

using qw::Complex;
using qw::Int;
using qw::Real;

constexpr Int kList = 1, kFlagged = 1, kPlain = 0, kRun = 7;

template <class T>
T value(long k) {
  if constexpr (std::is_same_v<T, Complex>) return Complex(static_cast<Real>(k), -static_cast<Real>(k));
  else return static_cast<T>(k);
}

// A list of n distinct values with room for the timed appends, so that its
// storage does not grow while they are timed (the growth is linear in the
// list, and its cost is spread over all the appends that made the list).
template <class T>
void build(Int n, Int extra) {
  Int status = 0;
  const Int flag = std::is_same_v<T, Int> ? 0 : std::is_same_v<T, Real> ? 1 : 2;
  const Int room = n + extra;
  qw::DeallocateList(&kList, &flag, &status);
  qw::AllocateList(&kList, &flag, &room, &status, nullptr, nullptr, nullptr);
  std::vector<T> held(static_cast<std::size_t>(n));
  for (Int k = 0; k < n; ++k) held[static_cast<std::size_t>(k)] = value<T>(k + 1);
  qw::AppendArray2List(&kList, held.data(), &n, &kPlain, &status, nullptr, static_cast<const T*>(nullptr));
  // The first flagged questions of the list, which count its values once.
  qw::AppendScalar2List(&kList, held.data(), &kFlagged, &status, nullptr, static_cast<const T*>(nullptr));
  qw::AppendArray2List(&kList, held.data(), &kRun, &kFlagged, &status, nullptr, static_cast<const T*>(nullptr));
}

// ns per call of f(k), k = 0 .. calls-1, each appending at most `each` values,
// best of 5 rounds on a list of n values.
template <class T, class F>
double best_ns(Int n, int calls, Int each, F f) {
  double best = 1e30;
  for (int round = 0; round < 5; ++round) {
    build<T>(n, calls * each);
    const auto t0 = std::chrono::steady_clock::now();
    for (int k = 0; k < calls; ++k) f(k);
    const auto t1 = std::chrono::steady_clock::now();
    best = std::min(best, std::chrono::duration<double, std::nano>(t1 - t0).count() / calls);
  }
  return best;
}

template <class T>
void row(const char* name, Int n) {
  const int calls = static_cast<int>(std::min<long>(2000, 2e9 / n / 5));  // an old scan stays bearable
  Int iresult = 0;
  const T* free_mark = nullptr;
  const double fresh = best_ns<T>(n, calls, 1, [&](int k) {
    const T v = value<T>(n + 1 + k);
    qw::AppendScalar2List(&kList, &v, &kFlagged, &iresult, nullptr, free_mark);
  });
  const double held = best_ns<T>(n, calls, 1, [&](int k) {
    const T v = value<T>(1 + (static_cast<long>(k) * 7919) % n);
    qw::AppendScalar2List(&kList, &v, &kFlagged, &iresult, nullptr, free_mark);
  });
  T run[kRun];
  const double new_run = best_ns<T>(n, calls, kRun, [&](int k) {
    for (Int j = 0; j < kRun; ++j) run[j] = value<T>(-(static_cast<long>(k) * kRun + j + 1));
    qw::AppendArray2List(&kList, run, &kRun, &kFlagged, &iresult, nullptr, free_mark);
  });
  const double held_run = best_ns<T>(n, calls, kRun, [&](int k) {
    const long first = 1 + (static_cast<long>(k) * 7919) % (n - kRun);
    for (Int j = 0; j < kRun; ++j) run[j] = value<T>(first + j);
    qw::AppendArray2List(&kList, run, &kRun, &kFlagged, &iresult, nullptr, free_mark);
  });
  std::printf("%-8s %9d %10.0f %10.0f %10.0f %10.0f\n", name, n, fresh, held, new_run, held_run);
}

}  // namespace

int main() {
  std::printf("flagged appends to a list of N distinct values, ns per call\n");
  std::printf("%-8s %9s %10s %10s %10s %10s\n", "type", "N", "new", "held", "new run", "held run");
  for (Int n : {1000, 10000, 100000, 1000000}) {
    row<Int>("integer", n);
    row<Real>("real", n);
    row<Complex>("complex", n);
  }
}
