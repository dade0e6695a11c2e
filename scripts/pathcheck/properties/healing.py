"""The healing property: each damage mode loaded to 1.3 times where it failed, unloaded to 5 % and reloaded: the
damage entries never fall, every stress from the peak down is the peak's times the strain's share of the peak
(the degraded secant, 1e-9), and the unloaded stress is the degraded stiffness's where the table gives it; where
the table names probes, the mode unloaded to 5 % again and each probe strain added and taken off: the damage
entries never fall, and every stress from the peak on is that of the damage the state holds (1e-9 of the path's)."""
import numpy as np

from ..drive import drive
from ..findings import fail_if, scale_of
from ..paths import T0, Segment
from .level import level_at
from .onset import COARSE, coarse_onset


def check_healing(point):
    """Each damage mode loaded past its failure, unloaded to 5 % and reloaded: the damage entries never fall; the
    stress of every increment after the peak with the peak's damage is the peak's scaled by the strain (a secant
    through the origin: the stiffness stays the degraded one); and where the row gives it, the unloaded stress is
    the degraded stiffness's."""
    if point.damage is None:
        return "n/a"
    dmg, notes = point.damage, []
    with point.context(1.0):
        props = point.props(1.0)
        for onset in dmg.modes:
            direction, hit = coarse_onset(point, props, onset)
            peak = dmg.past * onset.reach * (hit + 1) / COARSE * direction
            trace = drive(point, props, [Segment(peak), Segment(0.05 * peak), Segment(peak)], 20)
            entries = [np.asarray(dmg.entries(sv), float) for sv in trace.statev]
            held = [np.append(e, dmg.records(sv) if dmg.records else []) for e, sv in zip(entries, trace.statev)]
            for i in range(1, len(held)):
                fell = held[i - 1] - held[i] > 1e-12 * np.maximum(np.abs(held[i - 1]), 1.0)
                fail_if(fell.any(), f"{onset.name}: increment {i + 1}: damage entries {list(np.flatnonzero(fell))} "
                                    f"fall (the damage heals)")
            top = trace.segment_ends[0]
            fail_if(not onset.failed(trace.statev[top]), f"{onset.name}: not failed at the path's peak")
            s_peak, e_peak = trace.stress[top], trace.strain[top]
            k = int(np.argmax(np.abs(e_peak)))
            scale, worst = scale_of([s_peak]), 0.0
            for i in range(top + 1, len(trace.stress)):
                grew = np.max(np.abs(entries[i] - entries[top]) / np.maximum(np.abs(entries[top]), 1.0))
                fail_if(grew > 1e-12, f"{onset.name}: increment {i + 1}: the damage grows below the peak")
                d = np.max(np.abs(trace.stress[i] - trace.strain[i][k] / e_peak[k] * s_peak)) / scale
                worst = max(worst, d)
                fail_if(d > 1e-9, f"{onset.name}: increment {i + 1}: the stress below the peak is off the peak's "
                                  f"secant by {d:.1e} of the stress (the stiffness heals)")
            unloaded = trace.segment_ends[1]
            intact = level_at(point, props, e_peak, T0)[k] if point.level else np.nan
            text = (f"{onset.name}: the secant {s_peak[k] / intact:.3g} of the intact one from the peak down "
                    f"({worst:.0e})")
            c = dmg.degraded(props, onset.name) if dmg.degraded else None
            if c is not None:
                want = level_at(point, props, trace.strain[unloaded], T0, level=lambda p, e, t: c @ e)
                d = np.max(np.abs(trace.stress[unloaded] - want)) / scale_of([want])
                fail_if(d > 1e-9, f"{onset.name}: the unloaded stress is off the degraded stiffness's by {d:.1e}")
                text += f", the degraded stiffness's ({d:.0e})"
            if dmg.probes is not None:
                text += probed(point, props, onset, peak)
            notes.append(text)
    return "; ".join(notes)


PROBE_CUT = 4           # increments of a probe's segments


def probed(point, props, onset, peak):
    """The mode loaded to its peak and unloaded to 5 %, then each probe strain added and taken off again: the damage
    entries never fall (and stay the peak's where the row compares its degraded stiffness, which does not follow
    them), and every increment's stress from the peak on is the stress of the damage the state holds (the row's held
    stress, or its degraded stiffness times the strain)."""
    dmg = point.damage
    base = 0.05 * peak
    probes = [np.asarray(p, float) for p in dmg.probes(props, onset.name)]
    segs = [Segment(peak), Segment(base)] + [Segment(s) for p in probes for s in (base + p, base)]
    trace = drive(point, props, segs, [20, 20] + [PROBE_CUT] * (2 * len(probes)))
    top = trace.segment_ends[0]
    entries = [np.asarray(dmg.entries(sv), float) for sv in trace.statev]
    scale, worst = scale_of(trace.stress), 0.0
    for i in range(top + 1, len(trace.stress)):
        # the damage never falls; where the stiffness compared is the constants' degraded one, it stays the peak's
        fell = entries[i - 1] - entries[i] > 1e-12 * np.maximum(np.abs(entries[i - 1]), 1.0)
        fail_if(fell.any(), f"{onset.name}: probe increment {i + 1}: damage entries {list(np.flatnonzero(fell))} "
                            f"fall (the damage heals)")
        moved = np.abs(entries[i] - entries[top]) > 1e-12 * np.maximum(np.abs(entries[top]), 1.0)
        fail_if(dmg.held is None and moved.any(), f"{onset.name}: probe increment {i + 1}: damage entries "
                                                  f"{list(np.flatnonzero(moved))} grow below the peak")
        if dmg.held is not None:
            def level(p, e, t, statev=trace.statev[i]):
                return dmg.held(p, onset.name, statev, e)
        else:
            c = dmg.degraded(props, onset.name)
            level = (lambda p, e, t: c @ e)         # noqa: E731
        want = level_at(point, props, trace.strain[i], T0, level=level)
        d = np.max(np.abs(trace.stress[i] - want)) / scale
        worst = max(worst, d)
        fail_if(d > 1e-9, f"{onset.name}: increment {i + 1} of the probes: the stress {np.round(trace.stress[i], 6)} "
                          f"is off that of the damage held, {np.round(want, 6)}, by {d:.1e} of the path's")
    return f", {len(probes)} probes at the damage held ({worst:.0e})"
