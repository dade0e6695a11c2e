"""Valid calls with one real input made not finite: refused, or shown in an output.

A call is silent when, with one real input set to NaN or an infinity, the
error record stays clear, every output is finite and the input is read (two
other finite values there change the outputs). A silent call hands back a
plausible number for a value that is not one.
"""
import math

import numpy as np

import _qwelta

NON_FINITE = (math.nan, math.inf, -math.inf)


def _outputs(result):
    parts = result if isinstance(result, tuple) else (result,)
    return [np.asarray(p, dtype=float).ravel() for p in parts]


def _call(func, args):
    """The outputs of func(*args) on copies of the arrays, and the record's level."""
    _qwelta.errorhandling.rsxerr(1)
    result = func(*[np.array(a, dtype=float) if isinstance(a, np.ndarray) else a for a in args])
    level = int(_qwelta.errorhandling.errstat)
    _qwelta.errorhandling.rsxerr(1)
    return _outputs(result), level


def real_inputs(args):
    """(position, index or None) of every real scalar and of up to three entries of every real array."""
    for k, a in enumerate(args):
        if isinstance(a, float):
            yield k, None
        elif isinstance(a, np.ndarray) and a.dtype == float and a.size:
            for i in sorted({0, a.size // 2, a.size - 1}):
                yield k, i


def _with(args, k, i, value):
    changed = list(args)
    if i is None:
        changed[k] = value
    else:
        changed[k] = np.array(args[k], dtype=float)
        changed[k].flat[i] = value
    return changed


def silent_cases(func, args):
    """The (position, entry, value) of every silent non-finite input of a valid call.

    Real scalars must be given as Python floats and real arrays as float numpy
    arrays; integers are left alone.
    """
    base, level = _call(func, args)
    assert level == 0, "the call itself must be valid"
    silent = []
    for k, i in real_inputs(args):
        original = args[k] if i is None else args[k].flat[i]
        for bad in NON_FINITE:
            outputs, level = _call(func, _with(args, k, i, bad))
            if level < 0 or not all(np.isfinite(o).all() for o in outputs):
                continue
            read = False
            for other in (1.37 * original + 0.5, 0.5 * original - 2.0):
                changed, _ = _call(func, _with(args, k, i, other))
                read |= any(c.shape != b.shape or not np.array_equal(c, b) for c, b in zip(changed, base))
            if read:
                silent.append((k, i, bad))
    return silent
