"""Timing shared by the benchmarks."""
import time
import timeit


def interleaved(calls, rounds, before=None):
    """Best seconds of each call, the calls taking turns in every round: a burst
    of load on the machine falls on all of them alike. `before`, if given, is
    called (untimed) before every timed call, to reset what the call changes."""
    best = [float("inf")] * len(calls)
    for _ in range(rounds):
        for k, call in enumerate(calls):
            if before:
                before()
            t0 = time.perf_counter()
            call()
            best[k] = min(best[k], time.perf_counter() - t0)
    return best


def statement_ns(stmt, number, repeat=7, **names):
    """Best ns per call of a statement over `repeat` runs of `number` calls in
    timeit's own loop (no function call around the statement); `names` are the
    names the statement uses."""
    return min(timeit.Timer(stmt, globals=names).repeat(repeat=repeat, number=number)) / number * 1e9
