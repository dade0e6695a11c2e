#!/usr/bin/env python3
"""Checks that a non-finite input never comes back as a plausible number.

The test suite is run once more with every routine of _qwelta watched. The
first valid calls the suite makes of each routine (a call that returns with
a clear error record and finite outputs, and gives the same outputs when
made twice) are
repeated, right where the suite makes them and with the shared records as
they stand, with one real input set to NaN, +inf or -inf: every real scalar
and, on the first valid call of a routine, every element of each real array
of at most 64 elements and a seeded sample of the elements of a larger one
(on the later calls the first, middle and last element and a smaller
sample). Each case ends in one of these outcomes:

    refused      an exception, or a level in the error record
    propagated   an output holds a NaN or an infinity
    unread       all outputs finite and the record clear, but two other
                 finite values in that place change nothing either: the
                 call does not read the input
    silent       all outputs finite, the record clear, and the input read

An input array keeps its injected element, which is no output; the element
of an array the routine changes in place, or hands back changed, is one: a
NaN handed back there as a finite number is silent like any other output.

A silent case is a finding. So is a routine that a run of the whole suite no
longer examines although the committed list of examined routines
(scripts/nonfinite_examined.txt) names it: a routine whose calls the suite
stopped making, or that it now makes only invalid, drops out of the check
unseen otherwise. A routine examined that the list does not name is printed;
--update-list writes the list anew after such a change.

A record that does not name the routine called is a finding too: every call
of the suite, and every case above, that leaves a record written during it
(the level went from 0 to another) must name the routine the caller called
in its message (in any case, underscores ignored), unless the message names
a place in one of the job's files (it begins with the file and its line,
"StepCard.qwl line 6, +Cycle: ...", or the file alone, or ends with the
file's path), the routine is errorhandling.xerr, whose message is the
caller's own, or the message is one of the few documented texts that fill
the record so that no name stands beside them (record_rules.DOCUMENTED_WHOLE). So is a
record whose description is cut: the module keeps a description whole, and
where one is longer than the record it ends it with "..." (record_rules.CUT_MARK); a
record that stops inside a sentence that another record of the same message
carries on past a blank is cut too, mark or not. Every call of a routine is
held to both, examined or not (those --only selects).

The shared records and the error record are put back as they were before
every case and after the last, and the suite's own call is then made as it
was, so the suite runs on; its test outcomes are not this check's concern.

Two routines keep a documented failure marker instead of a non-finite value,
and a marker counts as a non-finite output there (KEPT_MARKERS). Routines
whose state between calls makes the comparison meaningless are named in
STATEFUL and not examined; a routine that gives other outputs when a call is
repeated, and is not named there, is reported.

Run it from the repository root, with the interpreter that imports the
module to check:

    python scripts/nonfinite.py                    the whole suite, every routine
    python scripts/nonfinite.py --only delisio     routines whose name matches
    python scripts/nonfinite.py --tests tests/delamination --only delisio
    python scripts/nonfinite.py --calls 5          valid calls examined per routine (default 30)
    python scripts/nonfinite.py --update-list      the whole suite, then write the list of routines examined

The exit status is 1 when there is a finding, a record that does not name the
routine called or whose description is cut, a routine of the list is no
longer examined, or a routine repeats differently without being named in
STATEFUL.
"""
import argparse
import copy
import json
import os
import random
import re
import subprocess
import sys
import tempfile
import time
from collections import defaultdict

import numpy as np

from record_rules import OWN_MESSAGE, cut_short, description_cut, names_routine
from routine_docs import namespace_variables, parse_doc

HERE = os.path.dirname(os.path.abspath(__file__))

HUGE = float(np.finfo(np.float64).max)
# Calls with a larger array, and shared arrays larger than this, are left
# alone: the suite's tests of sizes and memory are not this check's concern.
LARGEST = 1 << 20
NON_FINITE = (float("nan"), float("inf"), -float("inf"))
# Arrays of at most this many elements have every element set on a routine's
# first valid call; of a larger one, the first, middle and last element and
# a seeded sample of SAMPLE_FIRST others. Later calls set the first, middle
# and last element and SAMPLE_LATER others.
EVERY_ELEMENT = 64
SAMPLE_FIRST = 32
SAMPLE_LATER = 2
# Routines whose one call of the suite takes a second or more (a growth
# analysis through its Newton iterations): examined on that many valid calls,
# not on --calls, every element of their arrays set on the first as for any
# routine. Each case repeats the whole call, so thirty calls of these cost
# more than the rest of the check together.
FEWER_CALLS = {
    "dg8.delaminationgrowthanalysis": 3,
    "delisio.delacompgrowth": 6,
}
# The routines that a run of the whole suite examines.
EXAMINED_LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "nonfinite_examined.txt")

# Routines that report a failure by a documented marker value in an output
# rather than by the error record: the marker counts as a non-finite output.
KEPT_MARKERS = {
    "dg8.newtonraphson8": "nrerr = the largest double",
    "math.choleskyfactorization": "a diagonal of -(the largest double)",
}

# Routines whose state between calls makes the comparison meaningless.
STATEFUL = {
    "iohandling.real_getdatapoints": "reads the next values of an open file: each call reads on",
    "elementhandling.getelementreforientation": "appends a label once to the process-wide element list",
}

ENV_REPORT = "QW_NONFINITE_REPORT"
ENV_CALLS = "QW_NONFINITE_CALLS"
ENV_ONLY = "QW_NONFINITE_ONLY"


# ---- the watch (a pytest plugin: pytest -p nonfinite) -------------------------------------------------------------

def record_message(err):
    return bytes(np.asarray(err.errstring).item()).decode(errors="replace").rstrip()


def same_value(a, b):
    if a is None or b is None:
        return a is b
    if a.shape != b.shape or a.dtype != b.dtype:
        return False
    if a.dtype.kind in "fc":
        return bool(np.array_equal(a, b, equal_nan=True))
    return bool(np.array_equal(a, b))


class SharedState:
    """The shared records of every namespace, and the error record among them."""

    def __init__(self, q, namespaces):
        self.q = q
        self.places = [(ns, name) for ns in namespaces for name in namespace_variables(ns)]

    def read(self, ns, name):
        v = getattr(ns, name)
        return None if v is None or np.size(v) > LARGEST else np.array(v, copy=True)

    def take(self):
        return [self.read(ns, name) for ns, name in self.places]

    def put_back(self, saved):
        for (ns, name), value in zip(self.places, saved):
            if value is None:
                continue  # an array that was not allocated stays as the call left it
            now = getattr(ns, name)
            if now is None or not same_value(np.asarray(now), value):
                try:
                    setattr(ns, name, value)
                except Exception:
                    pass


class Outcome:
    def __init__(self, error=None, errstat=0, outputs=()):
        self.error, self.errstat, self.outputs = error, errstat, list(outputs)


def numeric(v):
    if isinstance(v, (bool, np.bool_)):
        return None
    if isinstance(v, (int, float, complex, np.number)):
        return np.asarray(v)
    if isinstance(v, np.ndarray) and v.dtype.kind in "biufc":
        return np.array(v, copy=True)
    return None


def not_finite(o, marker):
    """Where a real output is not finite (or holds a routine's failure marker); None for other outputs."""
    if o is None or o.dtype.kind not in "fc":
        return None
    bad = np.array(~np.isfinite(o))
    if marker:
        bad |= np.abs(o) == HUGE
    return bad


def all_finite(outputs, marker):
    return not any(bad is not None and bad.any() for bad in (not_finite(o, marker) for o in outputs))


def unwrap(v):
    return v.real if isinstance(v, WatchedRoutine) else v


def copied(v):
    if isinstance(v, np.ndarray):
        return v.copy(order="K")
    if isinstance(v, (list, tuple, dict)):
        try:
            return copy.deepcopy(v)
        except Exception:
            return v
    return v


def elements(qual, name, size, first):
    """The elements of a real array of `size` elements that a call sets, in order.

    Every element of a small array on a routine's first valid call; otherwise
    the first, middle and last element and a sample of the others, drawn
    from a generator seeded by the routine, the argument and the size, so
    that every run sets the same elements.
    """
    if first and size <= EVERY_ELEMENT:
        return list(range(size))
    ends = {0, size // 2, size - 1}
    rest = [i for i in range(size) if i not in ends] if size <= 4096 else None
    count = SAMPLE_FIRST if first else SAMPLE_LATER
    rng = random.Random(f"{qual}:{name}:{size}")
    if rest is not None:
        drawn = rng.sample(rest, min(count, len(rest)))
    else:
        drawn = set()
        while len(drawn) < count:
            i = rng.randrange(size)
            if i not in ends:
                drawn.add(i)
    return sorted(ends | set(drawn))


class Slot:
    """A real input of a call: an argument, and an element of it for an array."""

    def __init__(self, where, param, index=None):
        self.where, self.param, self.index = where, param, index

    def name(self):
        return self.param.name if self.index is None else f"{self.param.name}[{self.index}]"

    def put(self, args, kw, value):
        key, k = self.where
        holder = args if key == "a" else kw
        if self.index is None:
            old = holder[k]
            if isinstance(old, np.ndarray):
                a = old.copy()
                a[()] = value
                holder[k] = a
            else:
                holder[k] = value
        else:
            a = holder[k]
            a[np.unravel_index(self.index, a.shape)] = value


class Watch:
    def __init__(self, q, calls, only):
        self.q = q
        self.calls = calls
        self.only = re.compile(only) if only else None
        self.depth = 0
        self.namespaces = {}
        for name in sorted(dir(q)):
            ns = getattr(q, name)
            if type(ns).__name__ == "fortran":
                self.namespaces[name] = ns
        self.state = SharedState(q, list(self.namespaces.values()))
        self.err = self.namespaces["errorhandling"]
        self.params = {}
        self.report = defaultdict(lambda: defaultdict(int))
        self.findings = defaultdict(list)
        self.stateful = defaultdict(list)
        self.failures = defaultdict(list)
        self.anonymous = {}  # a routine whose call left a record that does not name it: [count, first message]
        self.cut = {}  # a routine whose call left a record whose description is cut: [count, first message]
        self.records = set()  # (routine, message) of every record a call wrote

    def routines(self):
        out = []
        for ns_name, ns in self.namespaces.items():
            for r in dir(ns):
                obj = getattr(ns, r)
                if type(obj).__name__ == "fortran" and hasattr(obj, "_cpointer"):
                    out.append(f"{ns_name}.{r}")
        return out

    def wants(self, qual):
        if qual in STATEFUL or self.report[qual]["valid"] >= min(self.calls, FEWER_CALLS.get(qual, self.calls)):
            return False
        return not self.only or bool(self.only.search(qual))

    # -- one call -------------------------------------------------------------------------------------------------
    def named(self, qual, before):
        """Notes a record written during a call of `qual` (the level was `before` at its start) whose message
        does not name the routine called, or whose description is cut."""
        if before != 0 or qual in OWN_MESSAGE or (self.only and not self.only.search(qual)):
            return
        if int(self.err.errstat) == 0:
            return
        message = record_message(self.err)
        self.records.add((qual, message))
        if not names_routine(message, qual):
            self.anonymous.setdefault(qual, [0, message])[0] += 1
        if description_cut(message):
            self.cut.setdefault(qual, [0, message])[0] += 1

    def run(self, qual, routine, args, kw, saved):
        """One call with the shared records as `saved` holds them (examine puts them back at its end)."""
        err = self.err
        self.state.put_back(saved)
        err.rsxerr(1)
        try:
            result = routine(*args, **kw)
        except Exception as e:  # a refusal by exception
            self.named(qual, 0)
            return Outcome(error=f"{type(e).__name__}: {e}")
        self.named(qual, 0)
        errstat = int(err.errstat)
        outputs = list(result) if isinstance(result, tuple) else [result]
        outputs = [numeric(v) for v in outputs]
        outputs += [numeric(v) for v in list(args) + list(kw.values()) if isinstance(v, np.ndarray)]
        return Outcome(errstat=errstat, outputs=outputs)

    def call_args(self, args, kw):
        return [copied(unwrap(a)) for a in args], {k: copied(unwrap(v)) for k, v in kw.items()}

    def slots(self, qual, params, args, kw, first):
        """The real inputs of a call: each real scalar, and the elements of each real array it sets."""
        by_name = {p.name: p for p in params}
        places = [(("a", i), params[i]) for i in range(min(len(args), len(params)))]
        places += [(("k", k), by_name[k]) for k in kw if k in by_name]
        out = []
        for where, p in places:
            v = args[where[1]] if where[0] == "a" else kw[where[1]]
            if p.kind in ("callback", "extra", "overwrite", "text"):
                continue
            if isinstance(v, np.ndarray):
                if v.dtype.kind != "f" or v.size == 0:
                    continue
                if v.ndim == 0:
                    out.append(Slot(where, p))
                else:
                    out += [Slot(where, p, i) for i in elements(qual, p.name, v.size, first)]
            elif isinstance(v, (float, np.floating)) and p.kind in ("real", "scalar_array"):
                out.append(Slot(where, p))
            elif isinstance(v, (list, tuple)) and p.kind == "array" and p.elem in ("d", "f"):
                a = np.asarray(v, dtype=float)
                if a.size:
                    (args if where[0] == "a" else kw)[where[1]] = a
                    out += [Slot(where, p, i) for i in elements(qual, p.name, a.size, first)]
        return out

    def flagged(self, qual, out, skip):
        if out.error is not None or out.errstat != 0:
            return "refused"
        for k, o in enumerate(out.outputs):
            bad = not_finite(o, qual in KEPT_MARKERS)
            if bad is None:
                continue
            if k in skip and o.shape == skip[k][0]:
                bad[skip[k][1]] = False
            if bad.any():
                return "propagated"
        return None

    def same_outputs(self, a, b, skip):
        if a.error or b.error or a.errstat != b.errstat or len(a.outputs) != len(b.outputs):
            return False
        for k, (x, y) in enumerate(zip(a.outputs, b.outputs)):
            if x is None or y is None:
                if x is not y:
                    return False
                continue
            if k in skip and x.shape == y.shape == skip[k][0]:
                x, y = x.copy(), y.copy()
                x[skip[k][1]] = 0
                y[skip[k][1]] = 0
            if not same_value(x, y):
                return False
        return True

    def examine(self, qual, routine, args, kw):
        if qual not in self.params:
            self.params[qual] = parse_doc(routine.__doc__ or "")
        params = self.params[qual]
        if any(isinstance(v, np.ndarray) and v.size > LARGEST for v in list(args) + list(kw.values())):
            return
        saved = self.state.take()
        try:
            self.examine_cases(qual, routine, params, args, kw, saved)
        finally:
            self.state.put_back(saved)  # the suite's own call finds the records as it left them

    def examine_cases(self, qual, routine, params, args, kw, saved):
        a0, k0 = self.call_args(args, kw)
        slots = self.slots(qual, params, a0, k0, first=not self.report[qual]["valid"])
        base = self.run(qual, routine, *self.call_args(a0, k0), saved)
        if base.error or base.errstat != 0 or not all_finite(base.outputs, qual in KEPT_MARKERS):
            return
        again = self.run(qual, routine, *self.call_args(a0, k0), saved)
        if not self.same_outputs(base, again, {}):
            self.stateful[qual].append(len(slots))
            return
        self.report[qual]["valid"] += 1
        n_out = len(base.outputs) - sum(isinstance(v, np.ndarray) for v in list(a0) + list(k0.values()))
        array_args = [("a", i) for i, v in enumerate(a0) if isinstance(v, np.ndarray)]
        array_args += [("k", k) for k, v in k0.items() if isinstance(v, np.ndarray)]
        for slot in slots:
            # The injected element of an input array is no output; that of an
            # array changed in place is judged like any other, and a routine
            # that overwrites it unread gives the same element for any value.
            skip = {}
            if slot.where in array_args and not slot.param.inout:
                holder = a0 if slot.where[0] == "a" else k0
                shape = holder[slot.where[1]].shape
                skip[n_out + array_args.index(slot.where)] = (
                    shape, np.unravel_index(slot.index, shape) if slot.index is not None else ())
            unread = None
            for value in NON_FINITE:
                a, k = self.call_args(a0, k0)
                slot.put(a, k, value)
                out = self.run(qual, routine, a, k, saved)
                kind = self.flagged(qual, out, skip)
                if kind is None:
                    if unread is None:
                        unread = self.unread(qual, routine, a0, k0, slot, base, saved, skip)
                    kind = "unread" if unread else "silent"
                    if kind == "silent":
                        self.findings[qual].append(f"{slot.name()} = {value}")
                self.report[qual][kind] += 1

    def unread(self, qual, routine, a0, k0, slot, base, saved, skip):
        holder = a0 if slot.where[0] == "a" else k0
        v = holder[slot.where[1]]
        x = float(v if slot.index is None and not isinstance(v, np.ndarray)
                  else np.asarray(v)[np.unravel_index(slot.index, v.shape)] if slot.index is not None else v[()])
        for other in (x + 0.37 * (abs(x) + 1.0), -1.9 * x - 0.7, x * (1 + 1e-6) + 1e-9):
            a, k = self.call_args(a0, k0)
            slot.put(a, k, other)
            if not self.same_outputs(base, self.run(qual, routine, a, k, saved), skip):
                return False
        return True

    # -- the suite's call -----------------------------------------------------------------------------------------
    def call(self, qual, routine, args, kw):
        if self.depth == 0 and self.wants(qual):
            self.depth += 1
            try:
                self.examine(qual, routine, args, kw)
            except Exception as e:  # a fault of this check, not of the routine
                self.failures[qual].append(f"{type(e).__name__}: {e}")
            finally:
                self.depth -= 1
        self.depth += 1
        before = int(self.err.errstat)
        try:
            return routine(*[unwrap(a) for a in args], **{k: unwrap(v) for k, v in kw.items()})
        finally:
            self.depth -= 1
            self.named(qual, before)

    def result(self):
        return {"routines": self.routines(), "report": {k: dict(v) for k, v in self.report.items()},
                "findings": dict(self.findings), "stateful": dict(self.stateful), "failures": dict(self.failures),
                "anonymous": self.anonymous, "cut": self.cut, "records": sorted(self.records)}


class WatchedRoutine:
    def __init__(self, watch, qual, real):
        self._watch, self._qual, self.real = watch, qual, real

    def __call__(self, *args, **kw):
        return self._watch.call(self._qual, self.real, args, kw)

    def __getattr__(self, name):
        return getattr(self.real, name)

    @property
    def __doc__(self):
        return self.real.__doc__


class WatchedNamespace:
    def __init__(self, watch, name, real):
        object.__setattr__(self, "_watch", watch)
        object.__setattr__(self, "_name", name)
        object.__setattr__(self, "_real", real)
        object.__setattr__(self, "_routines", {})

    def __getattr__(self, name):
        cache = self._routines
        if name in cache:
            return cache[name]
        v = getattr(self._real, name)
        if type(v).__name__ == "fortran" and hasattr(v, "_cpointer"):
            cache[name] = WatchedRoutine(self._watch, f"{self._name}.{name}", v)
            return cache[name]
        return v

    def __setattr__(self, name, value):
        setattr(self._real, name, value)

    def __delattr__(self, name):
        delattr(self._real, name)

    def __dir__(self):
        return dir(self._real)

    @property
    def __doc__(self):
        return self._real.__doc__


_watch = None


def pytest_configure(config):
    global _watch
    import _qwelta
    _watch = Watch(_qwelta, int(os.environ.get(ENV_CALLS, "30")), os.environ.get(ENV_ONLY) or None)
    for name, ns in _watch.namespaces.items():
        setattr(_qwelta, name, WatchedNamespace(_watch, name, ns))


def pytest_unconfigure(config):
    path = os.environ.get(ENV_REPORT)
    if _watch is not None and path:
        with open(path, "w") as f:
            json.dump(_watch.result(), f)


# ---- the driver -------------------------------------------------------------------------------------------------

def real_inputs(q, qual):
    ns, r = qual.split(".")
    return any(p.kind == "real" or p.elem in ("d", "f") for p in parse_doc(getattr(getattr(q, ns), r).__doc__))


def read_list(path=None):
    with open(path or EXAMINED_LIST) as f:
        return [line.strip() for line in f if line.strip() and not line.startswith("#")]


def compare_with_list(examined, only, update):
    """1 when a routine of the committed list (those matching `only`) was not examined."""
    pattern = re.compile(only) if only else None
    listed = read_list() if os.path.exists(EXAMINED_LIST) else []
    missing = [r for r in listed if r not in examined and (not pattern or pattern.search(r))]
    added = [r for r in examined if r not in listed]
    if update:
        if only:
            print("nonfinite: the list is written only after a run of every routine (no --only)", file=sys.stderr)
            return 1
        with open(EXAMINED_LIST, "w") as f:
            f.write("# The routines that scripts/nonfinite.py examines in a run of the whole suite\n"
                    "# (written by its --update-list; a routine named here and no longer examined fails the check).\n")
            f.writelines(r + "\n" for r in examined)
        print(f"nonfinite: wrote {len(examined)} routines to {os.path.relpath(EXAMINED_LIST)}")
        return 0
    for qual in missing:
        print(f"  {qual} is no longer examined (named in {os.path.relpath(EXAMINED_LIST)})")
    if added:
        print(f"  examined and not in the list yet ({len(added)}; add them with --update-list): "
              f"{', '.join(added[:8])}{' ...' if len(added) > 8 else ''}")
    return 1 if missing else 0


def report_anonymous(anonymous):
    """Prints the routines whose calls left a record that does not name them; 1 when there is one."""
    for qual in sorted(anonymous):
        count, message = anonymous[qual]
        print(f"  {qual} leaves a record that does not name it ({count} calls): {message!r}")
    if anonymous:
        print(f"nonfinite: {len(anonymous)} routines leave records that do not name them")
    return 1 if anonymous else 0


def report_cut(cut, records=()):
    """Prints the routines whose calls left a record whose description is cut, marked, and the records that
    stop inside a sentence another record of the same message carries on; 1 when there is one."""
    for qual in sorted(cut):
        count, message = cut[qual]
        print(f"  {qual} leaves a record whose description is cut ({count} calls): {message!r}")
    short = cut_short([tuple(r) for r in records])
    for text, longer in short:
        print(f"  a record stops inside a sentence that another carries on: {text!r}, {longer!r}")
    if cut or short:
        print(f"nonfinite: {len(cut)} routines leave records whose description is cut; {len(short)} records stop "
              f"inside a sentence")
    return 1 if cut or short else 0


# The suite's files are dealt in turn into this many shards, each run by a pytest process of its own, all at
# once: the same shards, so the same calls examined, on a machine of any size.
SHARDS = 4


def shards_of(tests):
    """The test files under `tests` dealt in turn into SHARDS groups; a path that is no folder is one group."""
    if not os.path.isdir(tests):
        return [[tests]]
    files = sorted(os.path.relpath(os.path.join(d, f)) for d, _, names in os.walk(tests)
                   for f in names if f.startswith("test_") and f.endswith(".py"))
    return [group for group in (files[k::SHARDS] for k in range(SHARDS)) if group]


def run_shards(a, root, tmp):
    """Runs the shards of the suite under the watch at once; (finished process, its log, its report) each."""
    started = []
    for k, group in enumerate(shards_of(a.tests)):
        path, log = os.path.join(tmp, f"report{k}.json"), os.path.join(tmp, f"pytest{k}.log")
        env = dict(os.environ, PYTHONPATH=HERE + os.pathsep + os.environ.get("PYTHONPATH", ""),
                   **{ENV_REPORT: path, ENV_CALLS: str(a.calls), ENV_ONLY: a.only})
        out = open(log, "w")
        started.append((subprocess.Popen([sys.executable, "-m", "pytest", "-q", "-p", "no:cacheprovider", "-p",
                                          "nonfinite", *group], cwd=root, env=env, stdout=out,
                                         stderr=subprocess.STDOUT), out, log, path))
    for proc, out, log, path in started:
        proc.wait()
        out.close()
    return [(proc, log, path) for proc, _, log, path in started]


def merged(results):
    """The shards' reports as one: counts added, cases, failures and records gathered."""
    report = defaultdict(lambda: defaultdict(int))
    lists = {key: defaultdict(list) for key in ("findings", "stateful", "failures")}
    counted = {"anonymous": {}, "cut": {}}
    records = set()
    for res in results:
        for qual, counts in res["report"].items():
            for kind, n in counts.items():
                report[qual][kind] += n
        for key, gathered in lists.items():
            for qual, cases in res[key].items():
                gathered[qual].extend(cases)
        for key, gathered in counted.items():
            for qual, (count, message) in res[key].items():
                gathered.setdefault(qual, [0, message])[0] += count
        records.update(tuple(r) for r in res["records"])
    return {"routines": results[0]["routines"], "report": {k: dict(v) for k, v in report.items()},
            **{key: dict(v) for key, v in lists.items()}, **counted, "records": sorted(records)}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--tests", default="tests", help="the tests to run (default: the whole suite)")
    ap.add_argument("--only", default="", help="regular expression on namespace.routine")
    ap.add_argument("--calls", type=int, default=30, help="valid calls examined per routine (default 30)")
    ap.add_argument("--keep", help="write the whole report (JSON) there")
    ap.add_argument("--unchecked", action="store_true", help="list the routines with real inputs not examined")
    ap.add_argument("--update-list", action="store_true",
                    help="after a run of the whole suite, write the routines examined to " + EXAMINED_LIST)
    a = ap.parse_args()
    root = os.getcwd()
    with tempfile.TemporaryDirectory() as tmp:
        start = time.time()
        results = []
        for shard, (run, log, path) in enumerate(run_shards(a, root, tmp)):
            # Tests may fail under the watch (a test that counts its call-backs sees the repeated calls);
            # a run that was interrupted or collected nothing examined too little.
            if run.returncode not in (0, 1) or not os.path.exists(path):
                sys.stdout.write(open(log).read()[-5000:])
                print(f"nonfinite: shard {shard + 1} of the suite did not run through (pytest exit status "
                      f"{run.returncode})", file=sys.stderr)
                return 1
            with open(path) as f:
                results.append(json.load(f))
        res = merged(results)
        if a.keep:
            with open(a.keep, "w") as f:
                json.dump(res, f)
    report, findings = res["report"], res["findings"]
    totals = defaultdict(int)
    for counts in report.values():
        for k, v in counts.items():
            totals[k] += v
    examined = sorted(r for r, c in report.items() if c.get("valid"))
    print(f"nonfinite: {len(examined)} routines examined over {totals['valid']} valid calls in "
          f"{time.time() - start:.0f} s; cases: {totals['refused']} refused, {totals['propagated']} propagated, "
          f"{totals['unread']} unread, {totals['silent']} silent")
    rc = 0
    for qual in sorted(findings):
        cases = findings[qual]
        print(f"  silent {qual}: {len(cases)} cases: {', '.join(cases[:8])}{' ...' if len(cases) > 8 else ''}")
        rc = 1
    for qual in sorted(res["stateful"]):
        if report.get(qual, {}).get("valid"):
            continue
        print(f"  {qual} gives other outputs when a call is repeated (not named in STATEFUL)")
        rc = 1
    rc = max(rc, report_anonymous(res["anonymous"]), report_cut(res["cut"], res["records"]))
    for qual in sorted(res["failures"]):
        print(f"  check failed on {qual}: {res['failures'][qual][0]}")
    if os.path.normpath(a.tests) == "tests":
        rc = max(rc, compare_with_list(examined, a.only, a.update_list))
    elif a.update_list:
        print("nonfinite: the list is written only after a run of the whole suite", file=sys.stderr)
        rc = 1
    if a.unchecked:
        import _qwelta
        pattern = re.compile(a.only) if a.only else None
        for qual in res["routines"]:
            if qual not in examined and qual not in STATEFUL and (not pattern or pattern.search(qual)) \
                    and real_inputs(_qwelta, qual):
                print(f"  not examined: {qual}")
    return rc


if __name__ == "__main__":
    sys.exit(main())
