#!/usr/bin/env python3
"""Calls every routine of _qwelta with type-correct but odd arguments, and
starts jobs from damaged copies of the example job's deck and cards.

The arguments are built from each routine's docstring: the right kinds and
ranks, with sizes 0, 1, small and huge, negative counts, NaN and infinities,
wrong element types, non-contiguous and read-only arrays, optional arguments
left out or given, and keyword forms. The calls run in child processes, one
after another; a child that dies (a crash or a sanitizer report), an
exception that marks a broken interface (SystemError) or a call that takes
longer than the time limit is a finding. Each finding is printed with a
one-line reproduction, and the exit status is 1 when there were findings.

A share of the run's time (--job-share) goes to job starts: a copy of the
deck and the four cards of examples/solver_job with a few kinds of damage
(lines truncated, deleted, duplicated or swapped, keywords misspelt or
grafted, a block's "++End" forgotten, a section's per-ply list one value
short or one long, a damage group moved to another ply or interface,
numbers huge, negative, zero, NaN or inf as text or words, binary and
non-UTF-8 bytes, long lines, other line ends, files cut, empty, missing or
made directories; the damages an analyst's typing does, each with the
outcome the card page gives it: a keyword with one letter dropped, one
value too many for a keyword, an option or the values on a keyword line, a
comment line among a keyword's values, a block given twice with its number,
a negative fatigue parameter, one value of "+Cycle" forgotten or doubled in
one step's column, a row of it forgotten in every column; and, changing
only how the cards are typed, tabs for blanks, an indented keyword line,
blanks after a keyword's "+", a list run on with a comma at a line end, CR
LF line ends, lines ended by a CR alone, a byte-order mark, blanks and tabs
at line ends, a line longer than 256 characters, a comma after a keyword, a
keyword in other letter case),
started and ended in a child process of their own under the same time
limit. Beyond a crash, a hang or an exception, a start whose error record
names none of the job's files, a refused start that leaves records filled,
a copy changed only as typed that does not start clean with the example's
records ("misread"), and a copy with one typing damage whose start does not
give the note or refusal naming the damaged line that the card page gives
("misnamed"), are findings.

    python scripts/fuzz.py --seconds 180
    python scripts/fuzz.py --replay math.bdsafe:1234    (a finding's reproduction)
    python scripts/fuzz.py --show math.bdsafe:1234      (the call it makes)
    python scripts/fuzz.py --replay job.start:1234      (a job start: its damage, then the start)

Run it under the sanitizer build (scripts/run_tests.sh --sanitize does) to
catch reads and writes past arrays that do not crash.
"""
import argparse
import os
import random
import re
import resource
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import warnings

import numpy as np

from routine_docs import parse_doc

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

JOB_START = "job.start"    # the name a job start goes by among the routines
JOB_SHARE = 0.2            # share of the run's time that job starts take
EXAMPLE_JOB = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "examples", "solver_job")
DECK = "plate.inp"
JOB_FILES = [DECK, "StepCard.qwl", "SectionCard.qwl", "MaterialCard.qwl", "DamageCard.qwl"]
# A record of a job start names one of these: the deck (by the job's name, as
# "plate.pes or .inp" when it does not open) or a card.
JOB_FILE_NAMES = ["plate."] + JOB_FILES[1:]
# Records a job start fills, which a refused one (level -2 or -3) leaves released.
REFUSED_START_RELEASES = [("jobdata", "stepid"), ("impactdata", "cprops"), ("sectiondata", "plythickness"),
                          ("materialdata", "matidlist"), ("materialdata", "peprops"), ("damagedata", "delamdds")]


# ---- the calls ---------------------------------------------------------------------------------------------------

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


class Degenerate(Maker):
    """Builds a call whose real values are all one constant (0, 1, or another), in arrays of sane sizes and
    plain layout: a zero vector, a zero axis, equal constants, a singular ply (nu12 = 1 with E1 = E2), the
    values no random draw reaches. With `zero_vectors` set, every array of three values is zero while the rest
    hold the constant (an axis or direction of nothing). Integers are small: flags, indices and counts."""

    def __init__(self, q, seed, constant, zero_vectors=False):
        super().__init__(q, seed)
        self.constant, self.zero_vectors = constant, zero_vectors

    def real(self):
        return self.constant

    def integer(self, name=None):
        if name in self.sizes:
            return self.sizes[name]
        return self.rng.choice([0, 1, 1, 2, 3])

    def array(self, p):
        shape = [self.size(b) for b in p.bounds] if p.bounds else [self.rng.choice(SMALL_SIZES) for _ in
                                                                     range(p.rank)]
        if p.elem in ("i", "b"):
            dtype = np.int32 if p.elem == "i" else np.int8
            return np.asfortranarray(np.array([self.integer() for _ in range(int(np.prod(shape)))], dtype=dtype)
                                     .reshape(shape))
        if p.elem == "c":
            return np.full(shape, b"A", dtype="S1", order="F")
        value = 0.0 if self.zero_vectors and shape in ([3], [3, 1]) else self.constant
        dtype = np.complex128 if p.elem == "D" else np.float64
        return np.full(shape, value, dtype=dtype, order="F")

    def value(self, p):
        if p.kind in ("real", "complex"):
            return self.constant
        if p.kind == "scalar_array":
            return np.array([self.constant]) if p.elem == "d" else np.array([self.integer(p.name)], np.int32)
        if p.kind == "int":
            return self.integer(p.name)
        if p.kind == "text":
            return "QWL_AMPL"
        return super().value(p)


# The degenerate calls: (constant, zero vectors) of each.
DEGENERATE = [(0.0, False), (1.0, False), (0.5, False), (1.0, True)]


def build_call(q, qualname, seed, degenerate=None):
    """The routine `qualname` and a call's arguments: drawn from the seed, or with `degenerate` (one of
    DEGENERATE) all of one constant."""
    ns, name = qualname.split(".")
    routine = getattr(getattr(q, ns), name)
    maker = Maker(q, seed) if degenerate is None else Degenerate(q, seed, *degenerate)
    args, kwargs = maker.call(parse_doc(routine.__doc__))
    return routine, args, kwargs


# ---- damaged jobs ----------------------------------------------------------------------------------------------

# Keyword lines of the four cards and the deck, grafted into any file with a line of values.
GRAFTS = ["++Begin Step, Step=2", "++End Step", "+Debug, TYPE=ELEMENT", "+Verbose", "+Update", "+Cycle",
          "+Cycle, TYPE=INDIVIDUAL", "+Cycle, TYPE=DIRECT", "++Begin Section, SecID=2", "++End Section", "+Material",
          "+Orientation", "+Thickness", "+Extension", "+Strength", "+Strength, TYPE=INSITU",
          "++Begin Material, MatID=2", "++End Material", "+Elastic", "+Hygrothermal", "+Fracture",
          "+Failure, TYPE=DEGRADATION", "+Failure, TYPE=PROPERTIES", "+Temperature", "+Table, TYPE=TEMPERATURE",
          "+Calibration, TYPE=Secant, T=1", "+Calibration, TYPE=Plasticity, T=1",
          "+Calibration, TYPE=EquivalentStress", "+Calibration, TYPE=Ratio", "+I10", "+ModelID",
          "+Regularization, TYPE=VISCOUS", "+GelPoint", "+Curing, TYPE=RATE", "++Begin Damage, DmgID=2",
          "++End Damage", "+Position", "+Abstraction, TYPE=Fiber", "+Abstraction, TYPE=Delamination",
          "+Table, LayID=1, TYPE=Matrix", "*Step, name=QWL_FATIGUE", "*Step, name=QWL_IMPACT",
          "*Instance, name=QWL_SENSORELEMENT", "*User Material, constants=1"]
GRAFT_VALUES = ["0", "1", "-1", "2", "3", "6", "0.125", "1e8", "1e308", "-1e308", "2147483648", "1e-300", "12.5"]
NUMBER = re.compile(rb"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eEdD][-+]?\d+)?")
NUMBER_TEXTS = {
    "huge": [b"1e308", b"-1e308", b"1.7976931348623157e308", b"1e300", b"2147483648", b"99999999999", b"1e9"],
    "negative": [b"-1", b"-0.125", b"-181000", b"-2147483648"],
    "zero": [b"0", b"0.0", b"-0", b"1e-320"],
    "nan": [b"NaN", b"nan", b"-nan", b"NAN"],
    "inf": [b"inf", b"-inf", b"Infinity", b"1e999", b"-1e999"],
    "word": [b"x", b"1O", b"one", b"1..2", b"--1", b"0x10", b"1e", b"/"],
}


class Expect:
    """What a start from a copy with one damage of a typing kind gives, as the card page says: a note or a
    refusal (`levels`) whose message names the damaged file and one of `lines` (counted in the damaged
    file), and ends with `says` where that is given; or, where `clean` says so, a clean start ("example":
    with the example's records, "any": with the records the damaged card states)."""

    def __init__(self, where, lines=(), levels=(-1, -2), clean=None, says=None):
        self.where, self.lines, self.levels, self.clean, self.says = where, set(lines), set(levels), clean, says

    def __str__(self):
        return self.where


KEYWORD_LINE = rb"[ \t]*\+(\+|[ \t]*[A-Za-z])"


def is_keyword_line(line):
    return re.match(KEYWORD_LINE, line) is not None


def block_opening(lines, k):
    """The line (from 1) of the "++Begin" of the block that line k (from 0) stands in; 0 for none."""
    for m in range(k, -1, -1):
        word = re.match(rb"[ \t]*\+\+[ \t]*(\w+)", lines[m])
        if word and m < k and word.group(1).lower() == b"end":
            return 0
        if word and word.group(1).lower() == b"begin":
            return m + 1
    return 0


def keyword_of(lines, k):
    """The line (from 1) of the keyword whose values line k (from 0) holds; 0 for none."""
    for m in range(k - 1, -1, -1):
        if is_keyword_line(lines[m]):
            return m + 1
        if lines[m][:1] == b"*":
            return 0
    return 0


def value_lines(lines):
    """Lines (from 0) of a keyword's values: after a keyword line or another such line, holding a number."""
    spots, in_values = [], False
    for k, l in enumerate(lines):
        if is_keyword_line(l):
            in_values = True
        elif l[:1] == b"*":
            in_values = False
        elif in_values and NUMBER.search(l):
            spots.append(k)
    return spots


# Kinds of damage to the lines of a file (a list of bytes, changed in place);
# each returns where it struck, or an Expect that says so.
def truncate_line(r, lines):
    k = r.randrange(len(lines))
    lines[k] = lines[k][:r.randrange(len(lines[k]) + 1)]
    return f"line {k + 1}"


def delete_line(r, lines):
    k = r.randrange(len(lines))
    del lines[k]
    return f"line {k + 1}"


def duplicate_line(r, lines):
    k = r.randrange(len(lines))
    lines.insert(k, lines[k])
    return f"line {k + 1}"


def swap_lines(r, lines):
    k, m = r.randrange(len(lines)), r.randrange(len(lines))
    lines[k], lines[m] = lines[m], lines[k]
    return f"lines {k + 1}, {m + 1}"


def misspell_keyword(r, lines):
    k = r.choice([k for k, l in enumerate(lines) if l[:1] in (b"+", b"*")] or range(len(lines)))
    line = bytearray(lines[k])
    at = r.randrange(len(line) + 1)
    how = r.randrange(3)
    if how == 0 and at < len(line):
        del line[at]
    elif how == 1:
        line[at:at] = bytes([r.choice(b"abcXYZ+*, =")])
    elif at < len(line):
        line[at] = r.choice(b"abcXYZ+* ")
    lines[k] = bytes(line)
    return f"line {k + 1}"


def graft_keyword(r, lines):
    k = r.randrange(len(lines) + 1)
    values = " ".join(r.choice(GRAFT_VALUES) for _ in range(r.randrange(13)))
    lines[k:k] = [r.choice(GRAFTS).encode(), values.encode()]
    return f"at line {k + 1}"


def long_line(r, lines):
    k = r.randrange(len(lines))
    lines[k] += r.choice([b",", b" ", b"x", b"1 "]) * r.choice([100, 300, 5000])
    return f"line {k + 1}"


def number_text(texts):
    def damage(r, lines):
        spots = [(k, m) for k, l in enumerate(lines) for m in NUMBER.finditer(l)]
        if not spots:
            return "no number"
        k, m = r.choice(spots)
        lines[k] = lines[k][:m.start()] + r.choice(texts) + lines[k][m.end():]
        return f"line {k + 1}"
    return damage


def forget_end(r, lines):
    """A block's "++End" line left out: the block stays open up to the next "++Begin" or the file's end."""
    ends = [k for k, l in enumerate(lines) if l[:5].lower() == b"++end"]
    if not ends:
        return "no ++End"
    k = r.choice(ends)
    del lines[k]
    return f"line {k + 1}"


PER_PLY = (b"+material", b"+orientation", b"+thickness")


def list_length(change):
    """A per-ply list of a section (its first data line) one value short or one long."""
    def damage(r, lines):
        spots = [k + 1 for k, l in enumerate(lines[:-1]) if l.strip().lower() in PER_PLY and NUMBER.search(lines[k + 1])]
        if not spots:
            return "no per-ply list"
        k = r.choice(spots)
        values = NUMBER.findall(lines[k])
        values = values[:-1] if change < 0 else values + [r.choice(values)]
        lines[k] = b", ".join(values)
        return f"line {k + 1}"
    return damage


def matching_line(r, lines, pattern):
    """The index of a line, chosen at random, that begins with `pattern`; None when none does."""
    spots = [k for k, l in enumerate(lines) if re.match(pattern, l)]
    return r.choice(spots) if spots else None


def keyword_as_read(line):
    """The keyword of a card's keyword line as the cards read it: letter case, a run of blanks (or tabs)
    and blanks after its pluses count for nothing."""
    keyword = line.split(b",")[0].replace(b"\t", b" ").lower()
    pluses = re.match(rb" *\+*", keyword).end()
    return keyword[:pluses].strip() + b" ".join(keyword[pluses:].split())


def misspell_known_keyword(r, lines):
    """A keyword line's word written wrong (two letters swapped, one doubled or one lost), its options kept:
    as a letter dropped (drop_letter), noted or refused naming its line or its block's "++Begin"; a blank
    doubled, or two equal letters swapped, leave the keyword as it was, and the copy starts clean."""
    k = matching_line(r, lines, rb"\+{1,2}[A-Za-z]{3}")
    if k is None:
        return "no keyword"
    before = lines[k]
    line = bytearray(lines[k])
    word_end = re.match(rb"\+*[A-Za-z ]+", bytes(line)).end()
    at = r.randrange(line.count(b"+", 0, 2) + 1, word_end - 1)
    how = r.randrange(3)
    if how == 0:
        line[at], line[at + 1] = line[at + 1], line[at]
    elif how == 1:
        line[at:at] = line[at:at + 1]
    else:
        del line[at]
    lines[k] = bytes(line)
    if keyword_as_read(lines[k]) == keyword_as_read(before):
        return Expect(f"line {k + 1}", clean="example")
    return Expect(f"line {k + 1}", {k + 1, block_opening(lines, k)})


KEYWORD_WORD = rb"(\+{1,2})[A-Za-z][A-Za-z ]*(,|$)"


def keyword_typo(before, after):
    """The outcome a random damage of one line has where it only changed the letters of a card's keyword
    (a letter lost, swapped, doubled or another typed; the keyword cut short or run on), its options as they
    were: that of a misspelt keyword (misspell_known_keyword). None for any other damage."""
    if len(before) != len(after):
        return None
    changed = [k for k, (b, a) in enumerate(zip(before, after)) if b != a]
    if len(changed) != 1:
        return None
    k = changed[0]
    old, new = re.match(KEYWORD_WORD, before[k]), re.match(KEYWORD_WORD, after[k])
    if not old or not new or old.group(1) != new.group(1) or before[k][old.start(2):] != after[k][new.start(2):]:
        return None
    if keyword_as_read(after[k]) == keyword_as_read(before[k]):
        return Expect(f"line {k + 1}", clean="example")
    return Expect(f"line {k + 1}", {k + 1, block_opening(after, k)})


def drop_letter(r, lines):
    """One letter dropped from a keyword's word ("+Orientaton", "++Begn Section"), its options kept: noted or
    refused, naming its line, or, where its block is left without what nothing stands in for (a ply angle,
    a site position, its "++End"), the block's "++Begin"."""
    k = matching_line(r, lines, rb"\+{1,2}[A-Za-z]{2}")
    if k is None:
        return "no keyword"
    word = re.match(rb"(\+*)([A-Za-z ]+)", lines[k])
    letters = [m for m in range(word.start(2), word.end(2)) if lines[k][m:m + 1].isalpha()]
    at = r.choice(letters)
    lines[k] = lines[k][:at] + lines[k][at + 1:]
    return Expect(f"line {k + 1}", {k + 1, block_opening(lines, k)})


def value_too_many(r, lines):
    """One value more than a keyword gives: a copy of the last value of its block's last line, appended.
    Stored where the keyword takes a list of any length (one more ply angle: one more ply), else noted or
    refused naming the line, its keyword's line or its block's "++Begin"."""
    spots = []
    for k, l in enumerate(lines):
        if l[:1] == b"+" and k + 1 < len(lines) and lines[k + 1][:1] not in (b"+", b"*"):
            m = k + 1
            while m + 1 < len(lines) and lines[m + 1][:1] not in (b"+", b"*"):
                m += 1
            if NUMBER.search(lines[m]):
                spots.append(m)
    if not spots:
        return "no value line"
    k = r.choice(spots)
    lines[k] = lines[k].rstrip() + b", " + NUMBER.findall(lines[k])[-1]
    keyword = keyword_of(lines, k)
    any_length = keyword and lines[keyword - 1].strip().lower().startswith(b"+orientation")
    return Expect(f"line {k + 1}", {k + 1, keyword, block_opening(lines, k)}, clean="any" if any_length else None)


OPTIONS = [b"UNIT=mm", b"NAME=QI", b"TYPE=FOO", b"X=1"]


def option_on_keyword(r, lines):
    """An option that the keyword does not use on a card's keyword line: noted, naming the line."""
    k = matching_line(r, lines, rb"\+[+A-Za-z]")
    if k is None:
        return "no keyword line"
    lines[k] = lines[k].rstrip() + b", " + r.choice(OPTIONS)
    return Expect(f"line {k + 1}", {k + 1}, levels={-1})


def values_on_keyword(r, lines):
    """The first line of a keyword's values written on the keyword line, after a comma: refused, naming it."""
    spots = [k for k in value_lines(lines) if k > 0 and is_keyword_line(lines[k - 1]) and lines[k - 1][:1] == b"+"]
    if not spots:
        return "no value line"
    k = r.choice(spots)
    lines[k - 1:k + 1] = [lines[k - 1].rstrip() + b", " + lines[k].strip()]
    return Expect(f"line {k}", {k}, levels={-2})


def comment_among_values(r, lines):
    """A comment line before a line of a keyword's values, which it ends: the values after it are noted,
    naming their first line, or, the keyword left without the values it needs, refused naming its line."""
    spots = value_lines(lines)
    if not spots:
        return "no value line"
    k = r.choice(spots)
    lines.insert(k, b"** " + r.choice([b"bottom first", b"in MPa", b"1, 2"]))
    return Expect(f"line {k + 1}", {k + 2, keyword_of(lines, k), block_opening(lines, k)})


def block_given_twice(r, lines):
    """A card's block given again with its number at the card's end: a second section or damage site of
    one number is refused, a material's noted, naming the second block's opening; a step block's number is
    read by nothing."""
    begins = [k for k, l in enumerate(lines) if re.match(rb"\+\+Begin (Step|Section|Material|Damage)", l)]
    if not begins:
        return "no block"
    k = r.choice(begins)
    kind = re.match(rb"\+\+Begin (\w+)", lines[k]).group(1).lower()
    end = next((m for m in range(k + 1, len(lines)) if re.match(rb"\+\+End", lines[m])), None)
    if end is None:
        return "no block end"
    at = len(lines) - (1 if lines and lines[-1] == b"" else 0)
    lines[at:at] = lines[k:end + 1]
    if kind == b"step":
        return Expect(f"line {at + 1}", clean="example")
    return Expect(f"line {at + 1}", {at + 1}, levels={-1} if kind == b"material" else {-2})


def negative_cycle(r, lines):
    """A "+Cycle" block for the deck's two steps, one parameter (rows 4 to 10) negative: refused naming its
    line in the column of a fatigue step; in a step that is no fatigue step the column is not read."""
    ends = [k for k, l in enumerate(lines) if re.match(rb"\+\+End Step", l)]
    if not ends:
        return "no step block"
    k = r.choice(ends)
    columns = [[0, 0, 1, 2.0, 10.0, 100, 1, 10, 5, 1000], [0, 1, 1, 2.0, 10.0, 100, 1, 10, 5, 1000]]
    column = r.randrange(2)
    row = r.randrange(4, 11)
    columns[column][row - 1] = -r.choice([1, 10, 0.5, 1e6])
    lines[k:k] = [b"+Cycle"] + [", ".join(map(str, c)).encode() for c in columns]
    if column == 0:
        return Expect(f"line {k + 2}", clean="example")
    return Expect(f"line {k + 3}", {k + 3}, levels={-2})


STATIC_COLUMN = [0, 0, 0, 0, 0, 0, 0, 0, 0, 0]
FATIGUE_COLUMN = [0, 1, 1, 2.0, 10.0, 100, 1, 10, 5, 1000]


def cycle_columns(r, lines, change):
    """A "+Cycle" block for the deck's two steps, a static and a fatigue column in either order, each on a
    line of its own, put before a "++End Step"; change(columns) gives its lines and what the start does."""
    ends = [k for k, l in enumerate(lines) if re.match(rb"[ \t]*\+\+[ \t]*End[ \t]+Step", l, re.I)]
    if not ends:
        return "no step block"
    k = ends[r.randrange(len(ends))]
    fatigue = r.randrange(2)
    columns = [list(STATIC_COLUMN), list(STATIC_COLUMN)]
    columns[fatigue] = list(FATIGUE_COLUMN)
    block, expect = change(k, fatigue, columns)
    lines[k:k] = block
    return expect


def cycle_value_slip(change):
    """One value of "+Cycle" forgotten (change -1) or doubled (+1) in one column, any row: a count that is
    no whole number per step, which would re-lay every column after the slip by a row (the fatigue flag
    landing in another row, the step run as a static one); refused naming the "+Cycle" line, the count and
    the steps."""
    def damage(r, lines):
        def slip(k, fatigue, columns):
            column, row = r.randrange(2), r.randrange(10)
            c = columns[column]
            c[row:row + 1] = [] if change < 0 else [c[row]] * 2
            texts = [", ".join(map(str, c)).encode() for c in columns]
            says = f"{20 + change} values for 2 steps, not a whole number per step."
            return [b"+Cycle"] + texts, Expect(f"line {k + 1}", {k + 1}, levels={-2}, says=says)
        return cycle_columns(r, lines, slip)
    return damage


def short_cycle_row(r, lines):
    """A row of "+Cycle" forgotten (one of rows 3 to 10) in both columns: 9 values a step. The fatigue step
    would run as a static one; refused naming the line of its column."""
    row = r.randrange(3, 11)

    def change(k, fatigue, columns):
        texts = [", ".join(map(str, c[:row - 1] + c[row:])).encode() for c in columns]
        line = k + 2 + fatigue
        return [b"+Cycle"] + texts, Expect(f"line {line}", {line}, levels={-2})
    return cycle_columns(r, lines, change)


def comment_between_cycle_columns(r, lines):
    """A comment line between the two columns of "+Cycle": the second column, read by no keyword, would
    leave the steps' columns re-laid; refused naming its line."""
    def change(k, fatigue, columns):
        texts = [", ".join(map(str, c)).encode() for c in columns]
        return ([b"+Cycle", texts[0], r.choice([b"** step 2", b"** static, 1, 2"]), texts[1]],
                Expect(f"line {k + 4}", {k + 4}, levels={-2}))
    return cycle_columns(r, lines, change)


def delete_damage_blocks(r, lines):
    """Blocks of sites 2 to n (3 to 5) added after the card's first site, copies of it, and some of those
    before the last deleted, the later ones not renumbered ("DmgID=1, 2, 5"): the first block numbered past
    the blocks is refused, naming its line."""
    begin = next((k for k, l in enumerate(lines) if re.match(rb"[ \t]*\+\+[ \t]*Begin[ \t]+Damage", l, re.I)), None)
    if begin is None or not re.search(rb"DmgID[ \t]*=[ \t]*1\b", lines[begin]):
        return "no site 1"
    end = next((m for m in range(begin + 1, len(lines)) if re.match(rb"[ \t]*\+\+[ \t]*End[ \t]+Damage", lines[m],
                                                                     re.I)), None)
    if end is None:
        return "no end of site 1"
    block = [l.replace(b"\xef\xbb\xbf", b"") for l in lines[begin:end + 1]]
    n = r.randrange(3, 6)
    middle = list(range(2, n))
    deleted = set(r.sample(middle, r.randrange(1, len(middle) + 1)))
    kept = [1] + [j for j in middle if j not in deleted] + [n]
    at = len(lines) - (1 if lines and lines[-1] == b"" else 0)
    added, line = [], None
    for j in kept[1:]:
        if line is None and j > len(kept):
            line = at + len(added) + 1
        added += [re.sub(rb"(DmgID[ \t]*=[ \t]*)1\b", rb"\g<1>" + str(j).encode(), block[0])] + block[1:]
    lines[at:at] = added
    return Expect(f"line {line}", {line}, levels={-2})


def move_group(r, lines):
    """A damage group whose first value (its ply or interface) names another place."""
    spots = []
    for k, l in enumerate(lines):
        if l[:1] == b"+" and l.lower().startswith(b"+abstraction"):
            m = k + 1
            while m < len(lines) and lines[m][:1] not in (b"+", b"*"):
                if NUMBER.match(lines[m].lstrip()):
                    spots.append(m)
                m += 1
    if not spots:
        return "no damage group"
    k = r.choice(spots)
    first = NUMBER.match(lines[k].lstrip())
    start = len(lines[k]) - len(lines[k].lstrip()) + first.start()
    lines[k] = lines[k][:start] + str(r.choice([1, 2, 3, 5, 7, 8, 9, -1])).encode() + lines[k][start + first.end():]
    return f"line {k + 1}"


def tabs_for_blanks(r, lines):
    """Blanks typed as tabs: each run of blanks of one line, or of every line, one tab."""
    spots = [k for k, l in enumerate(lines) if b" " in l]
    if not spots:
        return "no blank"
    which = spots if r.random() < 0.5 else [r.choice(spots)]
    for k in which:
        lines[k] = re.sub(rb" +", b"\t", lines[k])
    return "every line" if len(which) > 1 else f"line {which[0] + 1}"


def indent_keyword(r, lines):
    """A keyword line of a card or the deck typed with blanks or tabs before it."""
    k = matching_line(r, lines, rb"\+[+A-Za-z]|\*[A-Za-z]")
    if k is None:
        return "no keyword line"
    lines[k] = r.choice([b" ", b"   ", b"\t", b" \t"]) + lines[k]
    return f"line {k + 1}"


def comma_at_line_end(r, lines):
    """A line of values run on over two lines, with a comma at the end of the first."""
    def values(line):
        return re.split(rb"[ \t]*,[ \t]*|[ \t]+", line.strip())
    # (not a line that holds a line end of its own, a CR: its values end there)
    spots = [k for k, l in enumerate(lines)
             if re.match(rb"[ \t]*[-+]?\.?\d", l) and b"\r" not in l and len(values(l)) >= 2]
    if not spots:
        return "no line of values"
    k = r.choice(spots)
    values = values(lines[k])
    cut = r.randrange(1, len(values))
    lines[k:k + 1] = [b", ".join(values[:cut]) + b",", b", ".join(values[cut:])]
    return f"line {k + 1}"


def crlf(r, lines):
    """Lines ended as a Windows editor ends them (CR LF), the last line with or without its end."""
    for k in range(len(lines) - 1):
        lines[k] += b"\r"
    if lines and lines[-1] and r.random() < 0.5:
        lines[-1] += b"\r"
    return "every line"


def byte_order_mark(r, lines):
    """A UTF-8 byte-order mark before the first line, the comment lines before it left out or not
    (once: a second mark is a character of the text)."""
    if lines[0].startswith(b"\xef\xbb\xbf"):
        return "marked already"
    if r.random() < 0.5:
        while len(lines) > 1 and lines[0].startswith(b"**"):
            del lines[0]
    lines[0] = b"\xef\xbb\xbf" + lines[0]
    return "line 1"


def blanks_at_line_end(r, lines):
    """Blanks and tabs after the values or the keyword of one line, or of every line."""
    spots = [k for k, l in enumerate(lines) if l.strip()]
    if not spots:
        return "no line"
    which = spots if r.random() < 0.5 else [r.choice(spots)]
    for k in which:
        # before the line's own end, a CR of CR LF: after it they would stand on a line of their own
        line = lines[k].rstrip(b"\r")
        lines[k] = line + r.choice([b" ", b"\t", b"  \t ", b"\t\t"]) + lines[k][len(line):]
    return "every line" if len(which) > 1 else f"line {which[0] + 1}"


def comma_after_keyword(r, lines):
    """A card's keyword line ended with a comma, after its keyword or its options."""
    k = matching_line(r, lines, rb"\+[+A-Za-z]")
    if k is None:
        return "no keyword line"
    lines[k] = lines[k].rstrip() + r.choice([b",", b", ", b" ,"])
    return f"line {k + 1}"


def blank_after_plus(r, lines):
    """Blanks or a tab between a card keyword's "+" (or "++") and its first letter ("+ Strength")."""
    k = matching_line(r, lines, rb"[ \t]*\+\+?[A-Za-z]")
    if k is None:
        return "no keyword line"
    plus = re.match(rb"[ \t]*\+\+?", lines[k]).end()
    lines[k] = lines[k][:plus] + r.choice([b" ", b"  ", b"\t"]) + lines[k][plus:]
    return f"line {k + 1}"


def cr_alone(r, lines):
    """A line ended by a CR alone (as old Macintosh editors end lines) in a file of LF line ends."""
    if len(lines) < 2:
        return "one line"
    k = r.randrange(len(lines) - 1)
    lines[k:k + 2] = [lines[k] + b"\r" + lines[k + 1]]
    return f"line {k + 1}"


def line_over_256(r, lines):
    """A line made longer than 256 characters as typed: blanks after its separators or keyword, or a long
    comment."""
    # (the line's own end, a CR of CR LF, stays at its end; a line that holds a CR within is two lines)
    spots = [k for k, l in enumerate(lines) if l.strip() and b"\r" not in l.rstrip(b"\r")]
    if not spots:
        return "no line"
    k = r.choice(spots)
    line = lines[k].rstrip(b"\r")
    end = lines[k][len(line):]
    # a byte-order mark stays first in the file
    mark = b"\xef\xbb\xbf" if line.startswith(b"\xef\xbb\xbf") else b""
    line = line[len(mark):]
    if line.lstrip()[:2] == b"**":
        line += b" " + b"long comment " * 25
    elif b"," in line and r.random() < 0.5:
        line = line.replace(b",", b"," + b" " * (300 // line.count(b",") + 1))
    else:
        line = r.choice([b" " * 300 + line, line + b" \t" * 150])
    lines[k] = mark + line + end
    return f"line {k + 1}"


def long_number(r, lines):
    """A real value written with many more digits: zeros after its last decimal (a value of 70 or 300
    characters is the value it writes)."""
    spots = [(k, m) for k, l in enumerate(lines) if l.lstrip()[:1] not in (b"*", b"+")
             for m in re.finditer(rb"\d\.\d*", l)]
    if not spots:
        return "no real value"
    k, m = r.choice(spots)
    lines[k] = lines[k][:m.end()] + b"0" * r.choice([10, 60, 300]) + lines[k][m.end():]
    return f"line {k + 1}"


def keyword_case(r, lines):
    """A card's keyword (not its options) in other letter case."""
    k = matching_line(r, lines, rb"\+[+A-Za-z]")
    if k is None:
        return "no keyword line"
    keyword, comma, options = lines[k].partition(b",")
    lines[k] = r.choice([keyword.upper(), keyword.lower(), keyword.swapcase()]) + comma + options
    return f"line {k + 1}"


# Damages that change how a card is typed, not what it says: a start from
# such a copy is clean and reads what the example's cards say.
AS_TYPED = {"tabs": tabs_for_blanks, "indent": indent_keyword, "comma-at-end": comma_at_line_end, "crlf": crlf,
            "bom": byte_order_mark, "blanks-at-end": blanks_at_line_end, "keyword-comma": comma_after_keyword,
            "keyword-case": keyword_case, "blank-after-plus": blank_after_plus, "cr-alone": cr_alone,
            "line-over-256": line_over_256, "long-number": long_number}
# Of these, the ones that leave every line where it was, so that a damage beside them names the same lines.
LINES_KEPT = {"tabs", "indent", "crlf", "blanks-at-end", "keyword-comma", "keyword-case", "blank-after-plus",
              "line-over-256", "long-number"}
# Damages of an analyst's typing whose outcome the card page gives (Expect).
TYPED_FAULTS = {"letter-dropped": drop_letter, "value-too-many": value_too_many, "keyword-option": option_on_keyword,
                "keyword-values": values_on_keyword, "comment-among-values": comment_among_values,
                "block-twice": block_given_twice, "negative-cycle": negative_cycle,
                "misspelt-keyword": misspell_known_keyword, "cycle-short": cycle_value_slip(-1),
                "cycle-long": cycle_value_slip(+1), "cycle-row-short": short_cycle_row,
                "cycle-comment": comment_between_cycle_columns, "damage-block-deleted": delete_damage_blocks}

LINE_DAMAGES = {"truncate": truncate_line, "delete": delete_line, "duplicate": duplicate_line, "swap": swap_lines,
                "misspell": misspell_keyword, "graft": graft_keyword, "long": long_line,
                "forgotten-end": forget_end, "list-short": list_length(-1), "list-long": list_length(+1),
                "group-moved": move_group,
                **{kind: number_text(texts) for kind, texts in NUMBER_TEXTS.items()}}
LINE_DAMAGES.update(TYPED_FAULTS)
# Random damages that may leave a keyword misspelt and nothing else (keyword_typo).
KEYWORD_TYPOS = {"truncate", "misspell", "long"}
LINE_DAMAGES.update(AS_TYPED)


# Kinds of damage to the bytes of a file: (new bytes, where).
def insert_bytes(pick):
    def damage(r, data):
        k = r.randrange(len(data) + 1)
        return data[:k] + pick(r) + data[k:], f"byte {k}"
    return damage


def cut_file(r, data):
    k = r.randrange(len(data) + 1)
    return data[:k], f"byte {k}"


BYTE_DAMAGES = {
    "binary": insert_bytes(lambda r: bytes(r.randrange(256) for _ in range(r.randrange(1, 40)))),
    "non-utf8": insert_bytes(lambda r: r.choice([b"\xff\xfe", b"\xc3\x28", b"\xe9", b"\x80\x80", b"\xed\xa0\x80"])),
    "line-ends": lambda r, data: (data.replace(b"\n", r.choice([b"\r\n", b"\r", b"\n\n", b"\t\n"])), ""),
    "cut": cut_file,
}
DIRECTORY = "directory"
FILE_DAMAGES = {"empty": b"", "missing": None, "directory": DIRECTORY}   # what the file becomes


class JobMaker:
    """The damage of one job start, drawn from a seed."""

    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.done = []    # (file, kind, where)

    def damage(self, files, name):
        """One kind of damage to file `name` of `files` (its bytes, None when missing, or DIRECTORY)."""
        r = self.rng
        data = files[name]
        kind = r.choice(list(LINE_DAMAGES) + list(BYTE_DAMAGES) + list(FILE_DAMAGES))
        if not isinstance(data, bytes) or (not data and kind in LINE_DAMAGES):
            kind = r.choice(list(FILE_DAMAGES))
        where = ""
        if kind in LINE_DAMAGES:
            lines = data.split(b"\n")
            before = list(lines)
            where = LINE_DAMAGES[kind](r, lines)
            # a random damage that only misspelt a keyword has the outcome of a misspelt keyword
            if kind in KEYWORD_TYPOS:
                where = keyword_typo(before, lines) or where
            files[name] = b"\n".join(lines)
        elif kind in BYTE_DAMAGES:
            files[name], where = BYTE_DAMAGES[kind](r, data)
        else:
            files[name] = FILE_DAMAGES[kind]
        self.done.append((name, kind, where))

    def build(self, where):
        """The damaged copy in directory `where`; returns the damage done."""
        files = {}
        for name in JOB_FILES:
            with open(os.path.join(EXAMPLE_JOB, name), "rb") as f:
                files[name] = f.read()
        for _ in range(self.rng.choice([1, 1, 1, 2, 2, 3])):
            self.damage(files, self.rng.choice(JOB_FILES))
        for name, data in files.items():
            path = os.path.join(where, name)
            if data == DIRECTORY:
                os.mkdir(path)
            elif data is not None:
                with open(path, "wb") as f:
                    f.write(data)
        return self.done


# Records a start fills from what the cards and the deck say.
READ_RECORDS = [("jobdata", "stepid"), ("loaddata", "nimp"), ("debugdata", "edebug"), ("debugdata", "nupdate"),
                ("sectiondata", "secidlist"), ("sectiondata", "plyorientation"), ("sectiondata", "plythickness"),
                ("sectiondata", "seflags"), ("sectiondata", "xcstrength"), ("materialdata", "matidlist"),
                ("materialdata", "peprops"), ("materialdata", "psprops"), ("damagedata", "dmgplane"),
                ("damagedata", "delamdds")]
INTACT = {}    # the records of the example's own start, once taken


def start_job(q, where):
    """Starts the job in `where` afresh; (errstat, record text, the records it read)."""
    q.datahandling.deallocall()
    q.toplevel.uexternaldb_iocontrol(3, 0, np.zeros(2), 0.0, 1, 1)
    q.errorhandling.rsxerr(1)
    q.jobdata.jobfilepath = os.path.join(where, "plate")
    q.jobdata.joboutdir = where
    q.toplevel.uexternaldb_iocontrol(0, 0, np.zeros(2), 0.0, 1, 1)
    errstat = int(q.errorhandling.errstat)
    text = bytes(np.asarray(q.errorhandling.errstring).item()).decode(errors="replace").rstrip()
    records = {f"{rec}.{name}": (None if getattr(getattr(q, rec), name) is None
                                 else np.array(getattr(getattr(q, rec), name), copy=True))
               for rec, name in READ_RECORDS}
    return errstat, text, records


def differing(records):
    """The records that differ from those of the example's own start."""
    return [name for name, value in INTACT["records"].items()
            if (value is None) != (records[name] is None)
            or (value is not None and not np.array_equal(value, records[name], equal_nan=True))]


def misnamed(done, errstat, text, records):
    """'' when a start from a copy with one typing damage (Expect) gives what the card page says it gives,
    else what it gave instead."""
    name, kind, expect = done
    said = f"errstat {errstat}" + (f": {text!r}" if errstat else "") + f" for {name} {kind} {expect}"
    if errstat == 0:
        if expect.clean == "any" or (expect.clean == "example" and not differing(records)):
            return ""
        return f"misnamed {said}; " + ("records " + ", ".join(differing(records)) + " other than the example's"
                                       if expect.clean else "a note or refusal naming the line expected")
    named = re.match(r"(\S+) line (\d+)[,:]", text)
    if (errstat in expect.levels and named and named.group(1) == name and int(named.group(2)) in expect.lines
            and (expect.says is None or text.endswith(expect.says))):
        return ""
    lines = ", ".join(str(n) for n in sorted(expect.lines - {0}))
    says = f" saying {expect.says!r}" if expect.says else ""
    return f"misnamed {said}; level {'/'.join(map(str, sorted(expect.levels)))} naming line {lines}{says} expected"


def start_damaged_job(q, seed, report=None, under=None):
    """Starts and ends a job from a damaged copy (made in a new directory
    under `under`); '' when its record, if any, names a file (a copy damaged
    only as typed starts clean with the example's records, and one with a
    single typing damage gives the outcome the card page gives it), else the
    kind of finding ("unnamed", "misread", "misnamed") and what it holds."""
    if not INTACT:
        intact = tempfile.mkdtemp(prefix="job-", dir=under)
        try:
            shutil.copytree(EXAMPLE_JOB, intact, dirs_exist_ok=True)
            errstat, text, INTACT["records"] = start_job(q, intact)
        finally:
            shutil.rmtree(intact, ignore_errors=True)
        assert errstat == 0, f"the example job starts with errstat {errstat}: {text}"
    where = tempfile.mkdtemp(prefix="job-", dir=under)
    try:
        done = JobMaker(seed).build(where)
        if report:
            report(done)
        errstat, text, records = start_job(q, where)
        # a refused start keeps nothing it filled
        kept = [name for rec, name in REFUSED_START_RELEASES
                if errstat <= -2 and getattr(getattr(q, rec), name) is not None]
        q.toplevel.uexternaldb_iocontrol(3, 0, np.zeros(2), 0.0, 1, 1)
        if report:
            report(f"errstat {errstat}" + (f": {text}" if errstat else ""))
        if kept:
            return f"unnamed errstat {errstat}: {text!r}, yet the records keep {', '.join(kept)}"
        if all(kind in AS_TYPED for _, kind, _ in done):
            if errstat != 0:
                return f"misread errstat {errstat}: {text!r} for a copy only typed otherwise"
            differ = differing(records)
            if differ:
                return f"misread {', '.join(differ)} other than the example's, for a copy only typed otherwise"
        faults = [d for d in done if isinstance(d[2], Expect)]
        if len(faults) == 1 and all(kind in LINES_KEPT for _, kind, where in done if where is not faults[0][2]):
            finding = misnamed(faults[0], errstat, text, records)
            if finding:
                return finding
        if errstat == 0 or any(name in text for name in JOB_FILE_NAMES):
            return ""
        return f"unnamed errstat {errstat}: {text!r} names no file"
    finally:
        shutil.rmtree(where, ignore_errors=True)


def short(v):
    s = repr(v)
    return s if len(s) < 120 else s[:117] + "..."


# ---- the child -------------------------------------------------------------------------------------------------

def limit_memory():
    """Caps the address space of a child that makes odd calls, so that a huge request fails as MemoryError.
    Not under AddressSanitizer, whose shadow memory alone is larger than any cap."""
    if "libasan" not in os.environ.get("LD_PRELOAD", ""):
        resource.setrlimit(resource.RLIMIT_AS, (MEMORY_LIMIT, MEMORY_LIMIT))


def child():
    """Runs the calls named on standard input; reports on the saved standard output."""
    proto = os.fdopen(os.dup(1), "w", buffering=1)
    devnull = os.open(os.devnull, os.O_WRONLY)
    os.dup2(devnull, 1)        # the library's traces go nowhere
    limit_memory()
    warnings.simplefilter("ignore")
    import _qwelta as q
    for line in sys.stdin:
        qualname, seed = line.split()
        proto.write("S\n")
        outcome = job_outcome(q, int(seed)) if qualname == JOB_START else call_outcome(q, qualname, int(seed))
        proto.write("D " + outcome + "\n")


def one_line(e):
    return type(e).__name__ + ": " + str(e).replace("\n", " ")[:200]


def call_outcome(q, qualname, seed):
    """'ok', or the kind and text of what the call did wrong."""
    try:
        routine, args, kwargs = build_call(q, qualname, seed)
        routine(*args, **kwargs)
    except SystemError as e:
        return "systemerror " + str(e).replace("\n", " ")[:200]
    except q.__qwelta_error:
        pass
    except EXPECTED_ERRORS:
        pass
    except Exception as e:  # noqa: BLE001 - any other exception is reported, not fatal
        return "exception " + one_line(e)
    return "ok"


def job_outcome(q, seed):
    """'ok', or what the job start did wrong: an exception (a start records
    what is wrong with its files, it raises nothing) or a record that names
    none of them."""
    try:
        finding = start_damaged_job(q, seed, under=os.getcwd())
    except Exception as e:  # noqa: BLE001
        return "exception " + one_line(e)
    return finding or "ok"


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


def limited_env(env=None):
    """The environment of a child that makes odd calls: under AddressSanitizer (preloaded) a request above
    REQUEST_LIMIT fails as MemoryError instead of being granted, as the address-space cap of limit_memory
    makes it fail without the sanitizer. The sanitizer reads its options when the child starts, so they go
    into the environment the child is started with. Other options, where the reports go included, stay."""
    env = dict(os.environ if env is None else env)
    if "libasan" in env.get("LD_PRELOAD", ""):
        opts = [o for o in env.get("ASAN_OPTIONS", "").split(":") if o]
        env["ASAN_OPTIONS"] = ":".join(opts + ["allocator_may_return_null=1",
                                               f"max_allocation_size_mb={REQUEST_LIMIT >> 20}"])
    return env


def child_env(workdir):
    env = limited_env()
    if "libasan" in env.get("LD_PRELOAD", ""):
        # reports into the child's standard error
        opts = [o for o in env.get("ASAN_OPTIONS", "").split(":") if o and not o.startswith("log_path")]
        env["ASAN_OPTIONS"] = ":".join(opts + ["detect_leaks=0"])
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


def fuzz(seconds, seed, only, job_share):
    import _qwelta as q
    names = [n for n in all_routines(q) if not only or any(re.search(o, n) for o in only)]
    jobs = job_share > 0 and (not only or any(re.search(o, JOB_START) for o in only))
    rng = random.Random(seed)
    findings = {}
    calls = starts = 0
    spent = {"calls": 0.0, "jobs": 0.0}   # seconds taken by routine calls and by job starts
    start = time.time()
    with tempfile.TemporaryDirectory(prefix="qwelta-fuzz-") as workdir:
        env = child_env(workdir)
        children = {"calls": None, "jobs": None}   # job starts get a child of their own
        order = []
        while time.time() - start < seconds and (names or jobs):
            # job starts take their share of the time, routine calls the rest
            if jobs and (not names or spent["jobs"] <= job_share * (spent["jobs"] + spent["calls"])):
                slot, qualname = "jobs", JOB_START
                starts += 1
            else:
                if not order:
                    order = names[:]
                    rng.shuffle(order)
                slot, qualname = "calls", order.pop()
                calls += 1
            ch = children[slot]
            if ch is None or ch.calls >= CALLS_PER_CHILD:
                if ch:
                    ch.close()
                ch = children[slot] = Child(workdir, env)
            call_seed = rng.randrange(2**31)
            began = time.time()
            kind, text = ch.run(qualname, call_seed)
            spent[slot] += time.time() - began
            if kind == "ok":
                continue
            history = ch.history
            if kind in ("died", "hang", "memory"):
                ch.close()
                children[slot] = None
            # one finding per routine (per kind for job starts) is enough to go on
            key = f"{qualname} {kind}" if qualname == JOB_START else qualname
            if (kind == "memory" and qualname != JOB_START) or key in findings:
                continue
            findings[key] = (kind, text, call_seed)
            calls_needed = isolate(workdir, env, history, kind)
            print(f"FINDING {qualname}: {kind}: {text}\n    {reproduction(calls_needed)}", flush=True)
        for ch in children.values():
            if ch:
                ch.close()
    elapsed = time.time() - start
    print(f"fuzz: {calls} calls of {len(names)} routines and {starts} job starts in {elapsed:.0f} s "
          f"({spent['jobs']:.0f} s in job starts), {len(findings)} finding(s)")
    return 1 if findings else 0


def replay(calls, show_only):
    import _qwelta as q
    for item in calls.split(","):
        qualname, seed = item.rsplit(":", 1)
        if qualname == JOB_START:
            replay_job(q, int(seed), show_only)
            continue
        routine, args, kwargs = build_call(q, qualname, int(seed))
        print(f"{qualname}(" + ", ".join([short(a) for a in args] + [f"{k}={short(v)}" for k, v in kwargs.items()])
              + ")", flush=True)
        if not show_only:
            try:
                print("->", short(routine(*args, **kwargs)), flush=True)
            except Exception as e:  # noqa: BLE001
                print("raised", type(e).__name__, str(e)[:300], flush=True)


def replay_job(q, seed, show_only):
    """The damage of a job start (file, kind, where), then unless `show_only` the start's record."""
    def report(what):
        if isinstance(what, list):
            print(f"{JOB_START}:{seed}: " + "; ".join(f"{name} {kind} {detail}".rstrip() for name, kind, detail in what),
                  flush=True)
        else:
            print("->", what, flush=True)
    if show_only:
        where = tempfile.mkdtemp(prefix="job-")
        try:
            report(JobMaker(seed).build(where))
        finally:
            shutil.rmtree(where, ignore_errors=True)
        return
    try:
        finding = start_damaged_job(q, seed, report)
        if finding:
            print("->", finding, flush=True)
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
    ap.add_argument("--job-share", type=float, default=JOB_SHARE,
                    help=f"share of the time spent starting damaged jobs (default {JOB_SHARE:g}; 0: none)")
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
    return fuzz(a.seconds, seed, a.only, min(max(a.job_share, 0.0), 1.0))


if __name__ == "__main__":
    sys.exit(main())
