"""Timing shared by the benchmarks."""
import time


def interleaved(calls, rounds):
    """Best seconds of each call, the calls taking turns in every round: a burst
    of load on the machine falls on all of them alike."""
    best = [float("inf")] * len(calls)
    for _ in range(rounds):
        for k, call in enumerate(calls):
            t0 = time.perf_counter()
            call()
            best[k] = min(best[k], time.perf_counter() - t0)
    return best
