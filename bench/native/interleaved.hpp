// Timing of the native benchmarks: the calls take turns in every round and
// each keeps its best round (the machine may be busy), in ns per call.
#pragma once

#include <algorithm>
#include <array>
#include <chrono>

template <class F>
double once_ns(F f, int calls) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k < calls; ++k) f();
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / calls;
}

// The best of each of fs over `rounds` rounds of `calls` calls each, in the
// order given.
template <class... F>
std::array<double, sizeof...(F)> best_of_each(int calls, int rounds, F... fs) {
  std::array<double, sizeof...(F)> best;
  best.fill(1e30);
  for (int round = 0; round < rounds; ++round) {
    std::size_t k = 0;
    ((best[k] = std::min(best[k], once_ns(fs, calls)), ++k), ...);
  }
  return best;
}
