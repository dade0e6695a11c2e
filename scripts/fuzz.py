#!/usr/bin/env python3
"""Calls every routine of _qwelta with type-correct but odd arguments.

The arguments are built from each routine's docstring: the right kinds and
ranks, with sizes 0, 1, small and huge, negative counts, NaN and infinities,
wrong element types, non-contiguous and read-only arrays, optional arguments
left out or given, and keyword forms. The calls run in child processes, one
after another; a child that dies (a crash or a sanitizer report), an
exception that marks a broken interface (SystemError) or a call that takes
longer than the time limit is a finding. Each finding is printed with a
one-line reproduction, and the exit status is 1 when there were findings.

    python scripts/fuzz.py --seconds 180
    python scripts/fuzz.py --replay math.bdsafe:1234    (a finding's reproduction)
    python scripts/fuzz.py --show math.bdsafe:1234      (the call it makes)

Run it under the sanitizer build (scripts/run_tests.sh --sanitize does) to
catch reads and writes past arrays that do not crash.
"""
import argparse
import os
import random
import re
import select
import signal
import subprocess
import sys
import tempfile
import time

import numpy as np

CALL_LIMIT = 10.0          # seconds one call may take
CALLS_PER_CHILD = 300      # a child is replaced after that many calls
MEMORY_LIMIT = 4 << 30     # bytes of address space of a child without the sanitizer
REQUEST_LIMIT = 256 << 20  # bytes of the largest single request of a child with the sanitizer; a larger
                           # one fails as MemoryError. Far more than a call of sane sizes needs, and the
                           # first touch of that much fresh memory (seconds per gigabyte on a busy host)
                           # stays well inside the call limit.

EXPECTED_ERRORS = (ValueError, TypeError, OverflowError, MemoryError, IndexError, UnicodeError, ZeroDivisionError,
                   KeyError, AttributeError, RuntimeError)

SMALL_SIZES = [0, 1, 1, 2, 3, 3, 4, 6, 6, 9]
# An iteration limit or a number of load increments asks for that much work:
# it gets no huge values.
WORK_COUNTS = {"maxit", "maxiter", "jmax", "nmaxcycles", "ninc"}
SMALL_LIMITS = [-1, 0, 1, 2, 10, 100]
ODD_INTS = [0, 1, -1, 2, 3, 6, 7, 40, -5, 2**31 - 1, -2**31, 2**31 - 2, 46341, 100000]
ODD_REALS = [0.0, 1.0, -1.0, 0.5, 1e-300, -1e-300, 1e300, -1e300, 1.7976931348623157e308, float("nan"),
             float("inf"), -float("inf"), 2.0**31, 293.15, 1e-10]


# ---- docstrings ------------------------------------------------------------------------------------------------

class Param:
    def __init__(self, name, desc, optional):
        self.name, self.desc, self.optional = name, desc, optional
        m = re.search(r"rank-(\d+) array\((?:(\w+),)?'(\w)'\)(?: with bounds \(([^)]*)\))?", desc)
        self.rank = int(m.group(1)) if m else None
        self.elem = m.group(3) if m else None
        self.bounds = [b.strip() for b in m.group(4).split(",")] if m and m.group(4) else []
        self.inout = desc.startswith("in/output")
        if desc.startswith("call-back function"):
            self.kind = "callback"
        elif "input tuple" in desc:
            self.kind = "extra"
        elif self.name.startswith("overwrite_"):
            self.kind = "overwrite"
        elif self.rank == 0:
            self.kind = "scalar_array"
        elif self.rank:
            self.kind = "array"
        elif "string(" in desc:
            self.kind = "text"
        elif "complex" in desc:
            self.kind = "complex"
        elif "float" in desc:
            self.kind = "real"
        else:
            self.kind = "int"


def parse_doc(doc):
    """The routine's parameters in signature order (required, then optional)."""
    lines = doc.split("\n")
    params, section = [], None
    for line in lines:
        if line in ("Parameters", "Other Parameters", "Returns", "Notes"):
            section = line
            continue
        m = re.match(r"^(\w+) : (.*)$", line)
        if m and section in ("Parameters", "Other Parameters"):
            params.append(Param(m.group(1), m.group(2), section == "Other Parameters"))
    return params


def all_routines(q):
    out = []
    for ns_name in sorted(dir(q)):
        ns = getattr(q, ns_name)
        if type(ns).__name__ != "fortran":
            continue
        for r in sorted(dir(ns)):
            obj = getattr(ns, r)
            if type(obj).__name__ == "fortran" and hasattr(obj, "_cpointer") and obj.__doc__:
                out.append(f"{ns_name}.{r}")
    return out


# ---- values ----------------------------------------------------------------------------------------------------

class Maker:
    """Builds one call's arguments from a seed."""

    def __init__(self, q, seed):
        self.q = q
        self.rng = random.Random(seed)
        self.sizes = {}

    def size(self, bound):
        r = self.rng
        if re.fullmatch(r"-?\d+", bound):
            n = int(bound)
            return n if r.random() < 0.9 else max(0, n + r.choice([-1, 1]))
        if bound == "*" or bound not in self.sizes and re.fullmatch(r"\w+", bound):
            n = r.choice(SMALL_SIZES) if r.random() < 0.95 else r.choice([40, 100])
            if bound != "*":
                self.sizes[bound] = n
            return n
        if bound in self.sizes:
            return self.sizes[bound]
        # an expression in other sizes: evaluate what is known, make up the rest
        names = re.findall(r"[a-z_]\w*", bound)
        env = {}
        for name in names:
            if name in ("shape", "size", "abs", "len", "ceiling", "log10", "min", "max"):
                continue
            env[name] = self.sizes.setdefault(name, r.choice(SMALL_SIZES))
        try:
            value = eval(bound.replace("/", "//"), {"__builtins__": {}, "abs": abs, "min": min, "max": max}, env)
            return max(0, int(value))
        except Exception:
            return r.choice(SMALL_SIZES)

    def real(self):
        r = self.rng
        return r.choice(ODD_REALS) if r.random() < 0.4 else r.uniform(-10.0, 10.0)

    def integer(self, name=None):
        r = self.rng
        if name in self.sizes and r.random() < 0.8:
            return self.sizes[name]
        return r.choice(ODD_INTS) if r.random() < 0.4 else r.randint(-3, 12)

    def text(self):
        r = self.rng
        return r.choice(["", "A", "QWL_IMPACT", "MAT-1_SEC-2_PLY-3", "x" * 300, "\x00abc", " ", "-1e9",
                         "QWL_FATIGUE _FATIGUE", "/nonexistent/dir/file"])

    def array(self, p):
        r = self.rng
        shape = [self.size(b) for b in p.bounds] if p.bounds else [r.choice(SMALL_SIZES) for _ in range(p.rank)]
        dtype = {"d": np.float64, "i": np.int32, "D": np.complex128, "b": np.int8, "c": "S1"}.get(p.elem, np.float64)
        count = int(np.prod(shape)) if shape else 1
        if count > 2_000_000:
            shape = [min(s, 3) for s in shape]
            count = int(np.prod(shape))
        if p.elem == "c":
            a = np.array([r.choice([b"a", b" ", b"\x00", b"Z"]) for _ in range(count)], dtype="S1").reshape(shape)
        elif p.elem in ("i", "b"):
            a = np.array([self.integer() if r.random() < 0.3 else r.randint(0, 4) for _ in range(count)],
                         dtype=np.int64).astype(dtype).reshape(shape)
        else:
            a = np.array([self.real() for _ in range(count)], dtype=np.float64).astype(dtype).reshape(shape)
        a = np.asfortranarray(a)
        roll = r.random()
        if roll < 0.05:
            a = a.astype(r.choice([np.float32, np.int64, np.complex128, np.bool_, np.int16]))
        elif roll < 0.10 and a.ndim >= 1:
            big = np.repeat(a, 2, axis=0)
            a = big[::2]                                      # not contiguous
        elif roll < 0.14:
            a = np.ascontiguousarray(a)                        # C order
        elif roll < 0.17:
            a.flags.writeable = False
        elif roll < 0.20:
            return a.tolist()
        elif roll < 0.23:
            return np.zeros([r.choice([0, 1, 5]) for _ in range(r.choice([0, 1, 2, 3]))])   # another shape
        return a

    def callback(self):
        r = self.rng
        choice = r.randrange(6)
        if choice == 0:
            return lambda *a: None
        if choice == 1:
            return lambda *a: 0.0
        if choice == 2:
            def raising(*a):
                raise ValueError("call-back raised")
            return raising
        if choice == 3:
            return lambda *a: (np.zeros(0), float("nan"), "x", None, 1e308, 7)
        if choice == 4:
            def resizing(*a):
                for x in a:
                    if isinstance(x, np.ndarray) and x.flags.writeable and x.flags.owndata:
                        x.resize(r.choice([0, 1, 64]), refcheck=False)
                        return None
            return resizing
        return r.choice([None, 3, self.q.math.bdsafe._cpointer])

    def value(self, p):
        r = self.rng
        if p.kind == "callback":
            return self.callback()
        if p.kind == "extra":
            return r.choice([(), (1,), (np.zeros(2), "x")])
        if p.kind == "overwrite":
            return r.choice([0, 1])
        if p.kind == "array":
            return self.array(p)
        if p.kind == "scalar_array":
            dtype = {"d": np.float64, "i": np.int32, "b": np.int8}.get(p.elem, np.float64)
            v = self.real() if p.elem == "d" else self.integer()
            return np.array([v]).astype(dtype) if r.random() < 0.7 else v
        if p.kind == "text":
            return self.text()
        if p.kind == "complex":
            return complex(self.real(), self.real())
        if p.kind == "real":
            return self.real() if r.random() < 0.9 else r.choice(["1.5", [2.0], None, np.float32(3)])
        v = r.choice(SMALL_LIMITS) if p.name in WORK_COUNTS else self.integer(p.name)
        return v if r.random() < 0.95 else r.choice([3.7, "12", [5, 6], True])

    def call(self, params):
        """(positional, keyword) arguments of one call."""
        r = self.rng
        # sizes first, so that dimension arguments agree with their arrays most of the time
        for p in params:
            for b in p.bounds:
                self.size(b)
        args, kwargs = [], {}
        by_keyword = r.random() < 0.3
        for p in params:
            if p.optional and r.random() < 0.5:
                continue
            v = self.value(p)
            if p.optional or by_keyword:
                kwargs[p.name] = v
            else:
                args.append(v)
        return args, kwargs


def build_call(q, qualname, seed):
    ns, name = qualname.split(".")
    routine = getattr(getattr(q, ns), name)
    args, kwargs = Maker(q, seed).call(parse_doc(routine.__doc__))
    return routine, args, kwargs


def short(v):
    s = repr(v)
    return s if len(s) < 120 else s[:117] + "..."


# ---- the child -------------------------------------------------------------------------------------------------

def child():
    """Runs the calls named on standard input; reports on the saved standard output."""
    proto = os.fdopen(os.dup(1), "w", buffering=1)
    devnull = os.open(os.devnull, os.O_WRONLY)
    os.dup2(devnull, 1)        # the library's traces go nowhere
    if "libasan" not in os.environ.get("LD_PRELOAD", ""):
        import resource
        resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT, MEMORY_LIMIT))
    import warnings
    warnings.simplefilter("ignore")
    import _qwelta as q
    for line in sys.stdin:
        qualname, seed = line.split()
        proto.write("S\n")
        outcome = "ok"
        try:
            routine, args, kwargs = build_call(q, qualname, int(seed))
            routine(*args, **kwargs)
        except SystemError as e:
            outcome = "systemerror " + str(e).replace("\n", " ")[:200]
        except q.__qwelta_error:
            pass
        except EXPECTED_ERRORS:
            pass
        except Exception as e:  # noqa: BLE001 - any other exception is reported, not fatal
            outcome = "exception " + type(e).__name__ + ": " + str(e).replace("\n", " ")[:200]
        proto.write("D " + outcome + "\n")


# ---- the parent ------------------------------------------------------------------------------------------------

class Child:
    def __init__(self, workdir, env):
        self.errpath = tempfile.mktemp(prefix="stderr-", dir=workdir)
        self.err = open(self.errpath, "w")
        self.proc = subprocess.Popen([sys.executable, os.path.abspath(__file__), "--child"], cwd=workdir,
                                     stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=self.err, env=env,
                                     text=True, bufsize=1)
        self.fd = self.proc.stdout.fileno()
        self.pending = b""
        self.calls = 0
        self.history = []          # (qualname, seed) of the calls made so far

    def readline(self, timeout):
        """The next line from the child; '' when it has ended, None after the timeout."""
        deadline = time.time() + timeout
        while b"\n" not in self.pending:
            left = deadline - time.time()
            if left <= 0:
                return None
            ready, _, _ = select.select([self.fd], [], [], left)
            if not ready:
                return None
            chunk = os.read(self.fd, 4096)
            if not chunk:
                return ""
            self.pending += chunk
        line, _, self.pending = self.pending.partition(b"\n")
        return line.decode(errors="replace") + "\n"

    def run(self, qualname, seed):
        """(kind, text): kind 'ok', 'hang', 'died', 'memory', 'systemerror' or 'exception'."""
        self.calls += 1
        self.history.append((qualname, seed))
        try:
            self.proc.stdin.write(f"{qualname} {seed}\n")
            self.proc.stdin.flush()
        except BrokenPipeError:
            return "died", self.report()
        ack = self.readline(max(30.0, CALL_LIMIT * 3))   # the first waits for the child to start
        if not ack:
            return self.dead_or_hung()
        done = self.readline(CALL_LIMIT)
        if done is None:
            return self.dead_or_hung()
        if not done:
            report = self.report()
            return ("memory" if self.out_of_memory(report) else "died"), report
        status = done[2:].strip()
        if status == "ok":
            return "ok", ""
        kind, _, text = status.partition(" ")
        return kind, text

    def dead_or_hung(self):
        if self.proc.poll() is None:
            self.close()
            return "hang", f"longer than {CALL_LIMIT:g} s"
        report = self.report()
        return ("memory" if self.out_of_memory(report) else "died"), report

    def report(self):
        try:
            self.proc.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
        code = self.proc.returncode
        self.err.flush()
        with open(self.errpath, errors="replace") as f:
            text = f.read()
        lines = [l for l in text.splitlines() if "ERROR: AddressSanitizer" in l or "runtime error" in l
                 or "LeakSanitizer" in l or "SUMMARY" in l]
        why = f"signal {-code}" if code is not None and code < 0 else f"exit status {code}"
        return why + ("; " + " | ".join(lines[:3]) if lines else "")

    @staticmethod
    def out_of_memory(report):
        # The sanitizer's operator new stops the process where the plain
        # build throws std::bad_alloc (MemoryError): a request beyond the
        # child's memory, not a fault.
        return any(k in report for k in ("allocator is out of memory", "allocation-size-too-big",
                                         "requested allocation size"))

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.err.close()
        try:
            os.unlink(self.errpath)
        except OSError:
            pass


def child_env(workdir):
    env = dict(os.environ)
    if "libasan" in env.get("LD_PRELOAD", ""):
        # reports into the child's standard error, huge requests fail as MemoryError
        opts = [o for o in env.get("ASAN_OPTIONS", "").split(":") if o and not o.startswith("log_path")]
        env["ASAN_OPTIONS"] = ":".join(opts + ["allocator_may_return_null=1", "detect_leaks=0",
                                               f"max_allocation_size_mb={REQUEST_LIMIT >> 20}"])
        opts = [o for o in env.get("UBSAN_OPTIONS", "").split(":") if o and not o.startswith("log_path")]
        env["UBSAN_OPTIONS"] = ":".join(opts + ["halt_on_error=1", "print_stacktrace=1"])
    return env


def reproduction(calls):
    return "python scripts/fuzz.py --replay " + ",".join(f"{q}:{s}" for q, s in calls)


def isolate(workdir, env, history, kind):
    """The shortest reproduction: the failing call alone when a fresh child
    fails the same way with it, else the child's whole sequence of calls."""
    if kind not in ("died", "hang"):
        return history[-1:]
    ch = Child(workdir, env)
    again, _ = ch.run(*history[-1])
    ch.close()
    return history[-1:] if again == kind else history


def fuzz(seconds, seed, only):
    import _qwelta as q
    names = [n for n in all_routines(q) if not only or any(re.search(o, n) for o in only)]
    rng = random.Random(seed)
    findings = {}
    calls = 0
    start = time.time()
    with tempfile.TemporaryDirectory(prefix="qwelta-fuzz-") as workdir:
        env = child_env(workdir)
        ch = None
        while time.time() - start < seconds:
            order = names[:]
            rng.shuffle(order)
            for qualname in order:
                if time.time() - start >= seconds:
                    break
                if ch is None or ch.calls >= CALLS_PER_CHILD:
                    if ch:
                        ch.close()
                    ch = Child(workdir, env)
                call_seed = rng.randrange(2**31)
                kind, text = ch.run(qualname, call_seed)
                calls += 1
                if kind == "ok":
                    continue
                history = ch.history
                if kind in ("died", "hang", "memory"):
                    ch.close()
                    ch = None
                if kind == "memory" or qualname in findings:   # one finding per routine is enough to go on
                    continue
                findings[qualname] = (kind, text, call_seed)
                calls_needed = isolate(workdir, env, history, kind)
                print(f"FINDING {qualname}: {kind}: {text}\n    {reproduction(calls_needed)}", flush=True)
        if ch:
            ch.close()
    elapsed = time.time() - start
    print(f"fuzz: {calls} calls of {len(names)} routines in {elapsed:.0f} s, {len(findings)} finding(s)")
    return 1 if findings else 0


def replay(calls, show_only):
    import _qwelta as q
    for item in calls.split(","):
        qualname, seed = item.rsplit(":", 1)
        routine, args, kwargs = build_call(q, qualname, int(seed))
        print(f"{qualname}(" + ", ".join([short(a) for a in args] + [f"{k}={short(v)}" for k, v in kwargs.items()])
              + ")", flush=True)
        if not show_only:
            try:
                print("->", short(routine(*args, **kwargs)), flush=True)
            except Exception as e:  # noqa: BLE001
                print("raised", type(e).__name__, str(e)[:300], flush=True)


def main():
    global CALL_LIMIT
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--seconds", type=float, default=60.0, help="how long to fuzz")
    ap.add_argument("--seed", type=int, default=None, help="seed of the call sequence (default: from the time)")
    ap.add_argument("--only", action="append", default=[], help="regular expression on namespace.routine")
    ap.add_argument("--call-limit", type=float, default=CALL_LIMIT,
                    help=f"seconds one call may take (default {CALL_LIMIT:g})")
    ap.add_argument("--replay", help="namespace.routine:seed[,...]: make those calls here")
    ap.add_argument("--show", help="namespace.routine:seed[,...]: print those calls without making them")
    ap.add_argument("--child", action="store_true", help=argparse.SUPPRESS)
    a = ap.parse_args()
    if a.child:
        return child()
    if a.replay or a.show:
        return replay(a.replay or a.show, bool(a.show))
    CALL_LIMIT = a.call_limit
    seed = a.seed if a.seed is not None else int(time.time())
    print(f"fuzz: seed {seed}", flush=True)
    signal.signal(signal.SIGINT, signal.default_int_handler)
    return fuzz(a.seconds, seed, a.only)


if __name__ == "__main__":
    sys.exit(main())
