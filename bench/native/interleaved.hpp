// Timing of the native benchmarks: two calls take turns in every round and
// each keeps its best round (the machine may be busy), in ns per call.
#pragma once

#include <algorithm>
#include <chrono>
#include <utility>

template <class F>
double once_ns(F f, int calls) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int k = 0; k < calls; ++k) f();
  const auto t1 = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::nano>(t1 - t0).count() / calls;
}

// (best of ours, best of the hand-written call) over `rounds` rounds of `calls` calls each.
template <class F, class G>
std::pair<double, double> best_interleaved(F ours, G hand, int calls, int rounds) {
  double best_ours = 1e30, best_hand = 1e30;
  for (int round = 0; round < rounds; ++round) {
    best_ours = std::min(best_ours, once_ns(ours, calls));
    best_hand = std::min(best_hand, once_ns(hand, calls));
  }
  return {best_ours, best_hand};
}
