"""The drive: a point driven as a host drives it, its state (stress and state variables) handed back at every
increment and every increment kept (a Trace) with what the host reads beside the stress (an Answer's outputs), and
a block of points driven in one call."""
import collections

import numpy as np

from .findings import Finding
from .paths import COMPONENTS, T0, turn_matrix


# an output the host reads beside the stress: the value the call handed the point (None for an output only) and the
# value the point answered
Output = collections.namedtuple("Output", "given answered")


class Answer(tuple):
    """A call's answer, (stress, statev, tangent) as every property reads it, and what the host reads beside them:
    outputs, name -> Output (None where the call reads nothing more), given as the dict or as a function that makes
    it, made once where a property reads it (most read only the stress)."""

    def __new__(cls, stress, statev, tangent, outputs=None):
        answer = super().__new__(cls, (stress, statev, tangent))
        answer._outputs = outputs
        return answer

    @property
    def outputs(self):
        if callable(self._outputs):
            self._outputs = self._outputs()
        return self._outputs


class Trace:
    """Every increment of a driven path: its end, and what its start was (to run it again)."""

    def __init__(self, props, statev):
        self.props, self.statev0 = props, statev
        self.stress, self.tangent, self.statev, self.strain, self.temp = [], [], [], [], []
        self.answers = []           # per increment: the call's answer (its outputs made where they are read)
        self.times, self.dtimes = [], []
        self.segment_ends = []

    def start(self, i):
        """The arguments of increment i's call, as the driver made them."""
        n = len(self.stress[i])
        stress, statev, strain, temp = ((np.zeros(n), self.statev0, np.zeros(n), T0) if i == 0 else
                                        (self.stress[i - 1], self.statev[i - 1], self.strain[i - 1], self.temp[i - 1]))
        t = self.times[i]
        return (self.props, stress.copy(), statev.copy(), strain.copy(), self.strain[i] - strain, np.array([t, t]),
                self.dtimes[i], temp, self.temp[i] - temp, i + 1)

    @property
    def outputs(self):
        """Per increment what the host reads beside the stress (name -> Output), or None."""
        return [getattr(a, "outputs", None) for a in self.answers]

    def strained(self, i):
        """Whether increment i has a strain increment."""
        return bool((self.strain[i] != (self.strain[i - 1] if i else 0.0)).any())


def segment_steps(seg, cut, start, t_start, target):
    """The ends of the `cut` increments of a segment from (start, t_start) to (target, its temperature): (strain,
    temperature) of each, the last exactly the segment's."""
    for k in range(1, cut + 1):
        if k < cut:
            yield start + (target - start) * (k / cut), t_start + (seg.temp - t_start) * (k / cut)
        else:
            yield target.copy(), seg.temp


def drive(point, props, segments, cut, turn=None):
    """Drive `point` along `segments`, each cut into `cut` increments (or cut[k] the k-th segment); the host hands
    the state back."""
    n = point.ntens
    tr_e = turn_matrix(turn, True, n) if turn is not None else np.eye(n)
    stress, statev = np.zeros(n), point.state()
    strain, temp, t = np.zeros(n), T0, point.start_time
    trace, kinc = Trace(props, statev.copy()), 0
    cuts = [cut] * len(segments) if np.ndim(cut) == 0 else list(cut)
    for seg, cut in zip(segments, cuts):
        target = tr_e @ np.asarray(seg.strain, float)[COMPONENTS[n]]
        dtime = seg.duration / cut
        for new, new_temp in segment_steps(seg, cut, strain.copy(), temp, target):
            kinc += 1
            # a point may change its arrays in place: it receives copies of what the trace keeps
            answer = point.call(props, stress.copy(), statev.copy(), strain.copy(), new - strain, np.array([t, t]),
                                dtime, temp, new_temp - temp, kinc)
            stress, statev, tangent = answer
            refused = point.refusal() if point.refusal else None
            if refused:
                raise Finding(f"increment {kinc} refused: {refused}")
            stress, statev = np.array(stress, float), np.array(statev, float)
            trace.stress.append(stress)
            trace.tangent.append(None if tangent is None else np.array(tangent, float))
            trace.answers.append(answer)
            trace.statev.append(statev)
            trace.strain.append(new)
            trace.temp.append(new_temp)
            trace.times.append(t)
            trace.dtimes.append(dtime)
            strain, temp, t = new, new_temp, t + dtime
        trace.segment_ends.append(len(trace.stress) - 1)
    return trace


def driven_paths(point, amplitude, names=None, cut=10):
    """The row's paths at `amplitude` (those of `names`, every one where None) driven in the base unit, each cut
    into `cut` increments: (path name, the row's props, the trace), one at a time in the row's context."""
    with point.context(1.0):
        props = point.props(1.0)
        for pname, segs in point.path_set(amplitude).items():
            if names is None or pname in names:
                yield pname, props, drive(point, props, segs, cut)


def drive_block(point, props, segments, cut):
    """The block driven along the path, each point along its own strains: every increment's stresses and states."""
    block, n = point.block, point.ntens
    k = len(block.strains)
    stress, statev = np.zeros((k, n)), np.array([point.state() for _ in range(k)])
    strain, temp, t, kinc = np.zeros((k, n)), T0, point.start_time, 0
    stresses, states = [], []
    for seg in segments:
        target = np.array([(m @ np.asarray(seg.strain, float))[COMPONENTS[n]] for m in block.strains])
        dtime = seg.duration / cut
        for new, new_temp in segment_steps(seg, cut, strain.copy(), temp, target):
            kinc += 1
            stress, statev = block.call(props, stress.copy(), statev.copy(), strain.copy(), new - strain,
                                        np.array([t, t]), dtime, np.full(k, temp), np.full(k, new_temp - temp), kinc)
            stress, statev = np.array(stress, float), np.array(statev, float)
            stresses.append(stress)
            states.append(statev)
            strain, temp, t = new, new_temp, t + dtime
    return stresses, states
