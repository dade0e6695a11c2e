"""Timing shared by the benchmarks."""
import time
import timeit
from functools import partial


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


def rounds_best(cases, rounds, target_s=0.004):
    """Best ns per call of every case, timed in turn in each round.

    A case is a callable or a (statement, names) pair; statements are timed
    without a function call around them, as the per-call figures need.
    """
    samples, calls = [], []
    for case in cases:
        t = timeit.Timer(case[0], globals=case[1]) if isinstance(case, tuple) else timeit.Timer(case)
        n = 1
        while t.timeit(n) < target_s / 4 and n < 1 << 22:  # calls per sample for about target_s
            n *= 2
        samples.append(partial(t.timeit, n * 4))
        calls.append(n * 4)
    return [seconds / n * 1e9 for seconds, n in zip(interleaved(samples, rounds), calls)]
