"""The outputs property: what a host reads beside a point's stress, at every increment of the row's paths, against
what the row says each output holds (rows.Held, rows.Copied; its face's, which the table fills in): a value from the
trace and the row's constants (the increment's work by the trapezoid rule, the elastic energy of the row's level,
the shear terms of a tangent's compliance, the level's thickness strain of a zero sigma33, what the point signals
by pnewdt and keycut) or the value handed in, where the point leaves the output alone; and the state entries a
point copies its stress into, against that stress, every other entry as it was handed in.

Each call hands the point a sentinel in every output it may write (not zero, nor the last increment's value), so
that an output left alone, or an energy that drops the one handed in, shows; a row whose state copies its stress is
driven from a state of sentinels, so that an entry written in the place of another shows. A call that answers
nothing beside its stress (a face of its own, or a fault planted around the call) is n/a. An output is compared
along the row's paths at its amplitude, one that reads the row's level along the level's paths at the level's
amplitude; within the output's tolerance (the row's level tolerance, at least 1e-9, unless the row says otherwise)
of the largest its own part (its value less the one handed in) reaches on the path, so that an output left as it
came, or written 0, must be exactly that."""
import dataclasses

import numpy as np

from ..drive import drive
from ..findings import fail_if, scale_of

ROUNDING = 8 * np.finfo(float).eps      # of the value itself: a sentinel plus a small increment


def sentinel_state(make, kept=()):
    """A state of the row's length whose every entry is a sentinel of its own (-1 - k / 16 for entry k), but for the
    entries `kept` (counted from 1), as the row's state holds them."""
    def state():
        own = np.asarray(make(), float)
        out = -(1.0 + np.arange(1, len(own) + 1) / 16.0)
        at = np.asarray(kept, int) - 1
        out[at] = own[at]
        return out
    return state


def drives(point, named):
    """Each drive of the row: (amplitude, the outputs compared, those of them that read the level); one where the
    level's amplitude is the row's."""
    at_level = [n for n in named if named[n].level]
    own = [n for n in named if not named[n].level]
    level_amplitude = point.level_amplitude or point.elastic
    if at_level and level_amplitude == point.amplitude:
        return [(point.amplitude, own + at_level, at_level)]
    out = [(point.amplitude, own, [])] if own else []
    if at_level:
        out.append((level_amplitude, at_level, at_level))
    return out


def compared(point, props, trace, name, held, tol, pname):
    """The output along a driven path against what it holds: its worst distance, a share of its scale."""
    rows = []
    for i, out in enumerate(trace.outputs):
        fail_if(name not in out, f"{pname}: the call answers no {name}")
        given, got = out[name]
        want = held.value(point, props, trace, i, given)
        if want is not None:
            rows.append((i, given, got, want))
    if not rows:
        return 0.0, 0
    scale = max(abs(want - (given or 0.0)) for _, given, _, want in rows)
    worst = 0.0
    for i, given, got, want in rows:
        d = abs(got - want)
        allowed = tol * scale + ROUNDING * max(abs(want), abs(given or 0.0))
        fail_if(d > allowed, f"{pname}: increment {i + 1}: {name} {got:.9g} where it holds {held.what}: "
                             f"{want:.9g}" + (f" (handed in {given:.9g})" if given is not None else ""))
        worst = max(worst, d / scale if scale else 0.0)
    return worst, len(rows)


def copies_compared(point, trace, copies, tol, pname):
    """The state after each increment: the entries the point copies its stress into against that stress, the others
    as they were handed in."""
    scale, worst = scale_of(trace.stress), 0.0
    for i, statev in enumerate(trace.statev):
        want, before = copies.copied(point, trace, i), trace.start(i)[2]
        for j, value in enumerate(statev):
            if j + 1 in want:
                d = abs(value - want[j + 1]) / scale
                worst = max(worst, d)
                fail_if(d > tol, f"{pname}: increment {i + 1}: state entry {j + 1} {value:.9g} where it holds "
                                 f"{copies.what}: {want[j + 1]:.9g}")
            else:
                fail_if(value != before[j], f"{pname}: increment {i + 1}: state entry {j + 1} {value:.9g}, handed "
                                            f"in {before[j]:.9g}: an entry the point does not write")
    return worst


def check_outputs(point):
    held = dict(point.outputs or {})
    copies = held.pop("state", None)
    if not held and copies is None:
        return "n/a"
    row = dataclasses.replace(point, state=sentinel_state(point.state, copies.kept)) if copies is not None else point
    left = [n for n in held if held[n].level and point.level is None]
    named = {n: h for n, h in held.items() if n not in left}
    worst, counted, state_worst = {}, 0, 0.0
    base_tol = max(1e-9, point.level_tol)
    with point.context(1.0):
        props = point.props(1.0)
        plan = drives(point, named) or [(point.amplitude, [], [])]
        for k, (amplitude, names, at_level) in enumerate(plan):
            for pname, segs in row.path_set(amplitude).items():
                level_path = point.level_paths is None or pname in point.level_paths
                state_compared = copies is not None and k == 0
                if not level_path and set(names) <= set(at_level) and not state_compared:
                    continue
                trace = drive(row, props, segs, 10)
                if all(o is None for o in trace.outputs):
                    # a face of its own, or a fault planted around the call, that tells nothing beside the stress
                    return "n/a: its call answers nothing beside its stress"
                fail_if(any(o is None for o in trace.outputs), f"{pname}: the call answers its outputs at some "
                                                               f"increments only")
                counted += len(trace.stress)
                if state_compared:
                    state_worst = max(state_worst, copies_compared(point, trace, copies, base_tol, pname))
                for name in names:
                    if name in at_level and not level_path:
                        continue
                    d, n = compared(point, props, trace, name, named[name], named[name].tol or base_tol, pname)
                    if n:
                        worst[name] = max(worst.get(name, 0.0), d)
    unheld = [name for name in named if name not in worst]
    fail_if(unheld, f"{', '.join(unheld)}: compared on no increment")
    notes = [f"{name} {named[name].what} ({worst[name]:.0e})" for name in named]
    if copies is not None:
        notes.append(f"state {copies.what}, the others as handed in ({state_worst:.0e})")
    text = "; ".join(notes) + f"; over {counted} increments"
    if left:
        text += f"; not compared: {', '.join(left)} (no level to derive them from)"
    return text
