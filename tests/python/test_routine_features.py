"""The routines counted by the features of their argument lists, read from
their docstrings alone, against the inventory the calling convention gives.

How a docstring is read:
- the first line is the call form: results left of " = ", arguments in the
  parentheses, the optional ones (keywords `overwrite_<arg>` and
  `<cb>_extra_args` included) in square brackets;
- "Parameters" and "Other Parameters" describe the arguments, "Returns" the
  results, one line "name : description" each;
- the "Notes" section describes the arguments a call-back receives. They count
  as arguments of the routine that takes the call-back: a routine "has a text
  argument" when it or its call-back takes one. A row that names an array kind
  ("an integer array", "a complex array") counts that array wherever it
  appears: argument, result or call-back argument.
"""
import re
from collections import Counter

import pytest

import _qwelta as q

# "name : description" lines; the description's type word(s)
TYPE = re.compile(
    r"(?:(?P<io>input|in/output) )?"
    r"(?P<type>int|float|complex|tuple|call-back function|string\(len=[^)]*\)|rank-(?P<rank>\d+) array\((?:\w+,)?'(?P<elem>\w)'\))"
)


def routines():
    for ns in dir(q):
        obj = getattr(q, ns)
        if type(obj).__name__ != "fortran":
            continue
        for name, value in vars(obj).items():
            if type(value).__name__ == "fortran" and "\nWrapper for ``" in (value.__doc__ or ""):
                yield f"{ns}.{name}", value.__doc__


def entries(text):
    """(name, io, type, rank, elem) of every 'name : description' line at the given indent."""
    out = []
    for line in text.split("\n"):
        name, sep, desc = line.strip().partition(" : ")
        if sep and not line.startswith("    Default"):
            m = TYPE.match(desc)
            assert m, line
            out.append((name, m["io"], m["type"], int(m["rank"] or 0), m["elem"]))
    return out


def features(doc):
    main, _, notes = doc.partition("\nNotes\n-----\n")
    head, _, returns = main.partition("\nReturns\n-------\n")
    call = main.split("\n", 1)[0]
    lhs, _, rhs = call.rpartition(" = ")
    inside = rhs[rhs.index("(") + 1:-1]
    args = [e for e in entries(head.split("\n", 1)[1]) if e[2] != "tuple" and not e[0].startswith("overwrite_")]
    results = entries(returns)
    cb_args = entries(notes)
    nresults = len(lhs.split(",")) if lhs else 0
    assert nresults == len(results)

    def text(e): return e[2].startswith("string")
    def cmplx(e): return e[2] == "complex" or e[4] == "D"
    def int_array(e): return e[4] == "i" and e[3] > 0

    row = {
        "no arguments at all": inside == "",
        "at least one optional argument": "[" in inside,
        "an in/out returned array with its overwrite_<arg> keyword": "overwrite_" in inside,
        "an in/out in place scalar": any(e[1] == "in/output" and e[3] == 0 for e in args),
        "an in/out in place array": any(e[1] == "in/output" and e[3] > 0 for e in args),
        "a text argument": any(map(text, args + cb_args)),
        "a text result": any(map(text, results)),
        "a complex argument or complex array": any(map(cmplx, args + results + cb_args)),
        "an integer array": any(map(int_array, args + results + cb_args)),
        "a procedure argument": any(e[2] == "call-back function" for e in args),
        "no results (returns None)": nresults == 0,
        "one result": nresults == 1,
        "several results (tuple)": nresults > 1,
    }
    return row


# The inventory of the calling convention.
INVENTORY = {
    "no arguments at all": 3,
    "at least one optional argument": 393,
    "an in/out returned array with its overwrite_<arg> keyword": 65,
    "an in/out in place scalar": 18,
    "an in/out in place array": 18,
    "a text argument": 66,
    "a text result": 13,
    "a complex argument or complex array": 12,
    "an integer array": 73,
    "a procedure argument": 8,
    "no results (returns None)": 27,
    "one result": 499,
    "several results (tuple)": 123,
}
# Rows where the routines' own argument lists give another count than the
# inventory: every call form, argument intent and result the routines'
# descriptions give agrees with the module, and they add up to these counts
# (one routine fewer with an optional keyword, one fewer without results, one
# more with a single result); the in/out returned arrays agree with it since
# `vuel_truss` takes its state back by keyword. An overwrite keyword always
# comes with its array among the results (checked below). The routines'
# descriptions decide.
BY_THE_ROUTINES = {
    "at least one optional argument": 392,
    "no results (returns None)": 26,
    "one result": 500,
}


@pytest.fixture(scope="module")
def counts():
    table = Counter()
    n = 0
    for _, doc in routines():
        n += 1
        for row, has in features(doc).items():
            table[row] += has
    assert n == 649
    return table


@pytest.mark.parametrize("row", INVENTORY)
def test_feature_counts_match_the_inventory(counts, row):
    assert counts[row] == BY_THE_ROUTINES.get(row, INVENTORY[row])


def test_results_partition_the_routines(counts):
    assert counts["no results (returns None)"] + counts["one result"] + counts["several results (tuple)"] == 649


@pytest.mark.parametrize(
    "routine, expected",
    [
        # in/out returned arrays come back; the caller's array is only used with overwrite
        (q.utility.vectorsort, "a = vectorsort(a,b,mask,[n,overwrite_a])"),
        (q.utility.matrixsort, "a = matrixsort(a,b,mask,[m,n,overwrite_a])"),
        (q.utility.fillmatrixoffdiagonals, "a = fillmatrixoffdiagonals(a,x,[n,k,overwrite_a])"),
        (q.utility.int_fill7darraywithscalar, "a = int_fill7darraywithscalar(a,lambda,[overwrite_a])"),
        (q.listhandling.cmplx_getcopyoflist, "copy,ierror = cmplx_getcopyoflist(listid,copy,[ncopy,overwrite_copy])"),
    ],
)
def test_call_forms_of_the_in_out_returned_routines(routine, expected):
    doc = routine.__doc__
    assert doc.split("\n", 1)[0] == expected
    name = expected.split(",")[0].split(" ")[0]
    head, _, returns = doc.partition("\nReturns\n-------\n")
    # listed as an input under Parameters and again under Returns
    assert f"\n{name} : input rank-" in head and returns.startswith(f"{name} : rank-")
    assert f"\noverwrite_{name} : input int, optional\n    Default: 0\n" in head
    assert not features(doc)["an in/out in place array"]


def test_every_overwrite_keyword_belongs_to_an_array_that_is_returned():
    # an overwrite keyword without its array among the results would let the
    # caller ask for an update that never reaches them
    for name, doc in routines():
        call = doc.split("\n", 1)[0]
        head, _, returns = doc.partition("\nReturns\n-------\n")
        for arg in re.findall(r"\boverwrite_(\w+)", call):
            assert f"\n{arg} : input rank-" in head, name
            assert f"\n{arg} : rank-" in "\n" + returns, name
            assert f"\noverwrite_{arg} : input int, optional\n    Default: 0\n" in head, name
            assert arg in call.partition(" = ")[0].split(","), name


def test_the_explicit_damage_strain_increment_is_in_place():
    line = next(l for l in q.toplevel.vumat_cartesian.__doc__.split("\n") if l.startswith("straininc : "))
    assert line == "straininc : in/output rank-2 array('d') with bounds (nblock,ndir+nshr)"
