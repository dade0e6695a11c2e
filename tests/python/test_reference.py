"""docs/REFERENCE.md against the module it describes.

The reference has one section per namespace ("## name") and in it one entry
per routine and shared variable ("- `name`: ..."). A routine's entry starts
with its call form, which is the first line of its docstring turned round
("r1, r2 = f(a, [b])" becomes "f(a, [b]) -> r1, r2"); keeping it so means the
reference never shows a call that the module does not accept.
"""
import pathlib
import re

import _qwelta as q

ROOT = pathlib.Path(__file__).resolve().parents[2]
REFERENCE = ROOT / "docs" / "REFERENCE.md"

NAMESPACES = [name for name in vars(q) if type(getattr(q, name)).__name__ == "fortran"]


def sections():
    """Text of each "## name" section of the reference, by name."""
    text = REFERENCE.read_text(encoding="utf-8")
    parts = re.split(r"(?m)^## (.+?)[ \t]*$", text)
    return {parts[i]: parts[i + 1] for i in range(1, len(parts), 2)}


SECTIONS = sections()


def routines(ns):
    namespace = getattr(q, ns)
    return [n for n in dir(namespace) if not n.startswith("__") and type(getattr(namespace, n)).__name__ == "fortran"]


def variables(ns):
    """Shared variables as the namespace's docstring lists them ("name : 'd'-array(...)")."""
    return re.findall(r"(?m)^(\w+) : '\w'-(?:scalar|array)", getattr(q, ns).__doc__)


def summary_names():
    """Namespace -> its names in the module summary ("ns --- a,b,f(),g()")."""
    body = q.__doc__.split("\n")[3]  # the fourth line lists the namespaces
    return {ns: [n.rstrip(".").removesuffix("()") for n in names.rstrip(".").split(",")]
            for ns, names in re.findall(r"(\w+) --- (\S+)", body)}


def entry_names(section):
    return re.findall(r"(?m)^- `(\w+)`: ", section)


def call_form(first_line):
    """The reference's call form of a docstring's first line."""
    results, _, call = first_line.strip().rpartition(" = ")
    call = call.replace(",", ", ")
    return f"{call} -> {results.replace(',', ', ')}" if results else call


def test_every_namespace_has_its_section():
    assert len(NAMESPACES) == 54
    missing = [ns for ns in NAMESPACES if ns not in SECTIONS]
    assert missing == []
    # Every section is a namespace's, apart from the two of the introduction.
    assert set(SECTIONS) - set(NAMESPACES) == {"How to read an entry", "Contents"}


def test_enumeration_is_the_module_summary():
    """What the tests below look for is every name the module summary lists."""
    listed = summary_names()
    assert set(listed) == set(NAMESPACES)
    for ns in NAMESPACES:
        assert sorted(routines(ns) + variables(ns)) == sorted(listed[ns]), ns
    assert sum(len(routines(ns)) for ns in NAMESPACES) == 649
    assert sum(len(variables(ns)) for ns in NAMESPACES) == 110


def test_every_routine_and_variable_has_one_entry_in_its_section():
    missing, unknown, repeated = [], [], []
    for ns in NAMESPACES:
        entries = entry_names(SECTIONS[ns])
        names = routines(ns) + variables(ns)
        missing += [(ns, n) for n in names if n not in entries]
        unknown += [(ns, n) for n in entries if n not in names]
        repeated += [(ns, n) for n in set(entries) if entries.count(n) > 1]
    assert (missing, unknown, repeated) == ([], [], [])


def test_routine_entries_show_the_docstring_call_form():
    wrong = []
    for ns in NAMESPACES:
        namespace = getattr(q, ns)
        for name in routines(ns):
            form = call_form(getattr(namespace, name).__doc__.splitlines()[0])
            if f"- `{name}`: `{form}`. " not in SECTIONS[ns]:
                wrong.append((ns, name, form))
    assert wrong == []


def test_entries_follow_the_module_order():
    listed = summary_names()
    for ns in NAMESPACES:
        assert entry_names(SECTIONS[ns]) == listed[ns], ns

