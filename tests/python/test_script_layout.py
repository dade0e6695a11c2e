"""The check scripts (scripts/, the path check's package scripts/pathcheck/ among them) and the support they share
with the tests (support/) import one another in one direction only: no module imports itself back through
others, none imports inside a function to get round that, and none imports from tests/."""
import ast
from pathlib import Path

import pytest

ROOT = Path(__file__).resolve().parents[2]
# The extension module is imported where a process starts to run the library: a fuzz child after its memory cap,
# the non-finite watch when pytest configures it.
LATE_ALLOWED = {"_qwelta"}


def module_name(path):
    """The dotted name a file under scripts/ or support/ is imported by (scripts/ and the root on the path)."""
    rel = path.relative_to(ROOT / "scripts") if path.is_relative_to(ROOT / "scripts") else path.relative_to(ROOT)
    parts = list(rel.with_suffix("").parts)
    if parts[-1] == "__init__":
        parts.pop()
    return ".".join(parts)


def modules():
    """Every module of scripts/ and support/: dotted name -> (path, parsed tree)."""
    files = [*(ROOT / "scripts").rglob("*.py"), *(ROOT / "support").rglob("*.py")]
    return {module_name(p): (p, ast.parse(p.read_text(), str(p))) for p in files}


def imported(name, path, node, known):
    """The dotted names an import statement in module `name` (file `path`) names, resolved against `known`: a
    relative import from its package; `from a import b` names a.b where that is a module."""
    if isinstance(node, ast.Import):
        return [alias.name for alias in node.names]
    if node.level:
        package = name.split(".") if path.name == "__init__.py" else name.split(".")[:-1]
        base = ".".join(package[:len(package) - node.level + 1] + ([node.module] if node.module else []))
    else:
        base = node.module
    out = [f"{base}.{alias.name}" for alias in node.names if f"{base}.{alias.name}" in known]
    return out if len(out) == len(node.names) else [base, *out]


def graph(found):
    """Module -> the modules of scripts/ and support/ it imports (anywhere in it: a late import closes a circle
    too)."""
    edges = {}
    for name, (path, tree) in found.items():
        edges[name] = set()
        for node in ast.walk(tree):
            if isinstance(node, (ast.Import, ast.ImportFrom)):
                edges[name] |= {m for m in imported(name, path, node, found) if m in found and m != name}
    return edges


def circles(edges):
    """Each circle of imports, as the modules along it (depth-first search, each circle once from its first
    module met)."""
    found, state, stack = [], {}, []

    def visit(m):
        state[m] = "open"
        stack.append(m)
        for n in sorted(edges[m]):
            if state.get(n) == "open":
                found.append(stack[stack.index(n):] + [n])
            elif n not in state:
                visit(n)
        stack.pop()
        state[m] = "done"
    for m in sorted(edges):
        if m not in state:
            visit(m)
    return found


def late_imports(found):
    """(module, line, what) of every import inside a function, but of the extension module."""
    out = []
    for name, (path, tree) in found.items():
        for func in ast.walk(tree):
            if not isinstance(func, (ast.FunctionDef, ast.AsyncFunctionDef)):
                continue
            for node in ast.walk(func):
                if isinstance(node, ast.Import):
                    names = {a.name for a in node.names}
                elif isinstance(node, ast.ImportFrom):
                    names = {("." * node.level) + (node.module or "")}
                else:
                    continue
                if names - LATE_ALLOWED:
                    out.append((name, node.lineno, ast.unparse(node)))
    return sorted(set(out))


def test_the_scripts_and_support_import_one_another_in_one_direction_only():
    found = modules()
    edges = graph(found)
    assert {"pathcheck.points", "pathcheck.properties", "pathcheck.references.elastic", "support.frames",
            "nonfinite", "record_rules"} <= set(found)
    # the graph sees the package's imports, relative ones among them
    assert "pathcheck.properties" in edges["pathcheck.examination"]
    assert "pathcheck.points.curing" in edges["pathcheck.points"]
    assert "support.frames" in edges["pathcheck.paths"] and "record_rules" in edges["nonfinite"]
    assert circles(edges) == []


def test_no_script_imports_inside_a_function():
    assert late_imports(modules()) == []


def test_no_script_or_support_module_imports_from_tests():
    found = modules()
    in_tests = {p.stem for p in (ROOT / "tests").rglob("*.py")} | {p.name for p in (ROOT / "tests").rglob("*")
                                                                     if p.is_dir()}
    wrong = []
    for name, (path, tree) in found.items():
        for node in ast.walk(tree):
            if isinstance(node, ast.Import):
                tops = {alias.name.split(".")[0] for alias in node.names}
            elif isinstance(node, ast.ImportFrom) and not node.level:
                tops = {node.module.split(".")[0]}
            else:
                tops = set()
            wrong += [(name, node.lineno, top) for top in sorted(tops) if top in in_tests and top not in found]
            # a folder of tests/ put on the path
            if isinstance(node, (ast.Call, ast.Assign, ast.AugAssign)) and "sys.path" in ast.unparse(node) \
                    and "tests" in ast.unparse(node):
                wrong.append((name, node.lineno, ast.unparse(node)))
    assert wrong == []


@pytest.mark.parametrize("source, found", [
    ("import a\n", []),
    ("def f():\n    import b\n", [("m", 2, "import b")]),
    ("def f():\n    import _qwelta\n", []),
    ("class C:\n    def g(self):\n        from .x import y\n", [("m", 3, "from .x import y")]),
])
def test_an_import_inside_a_function_is_found(source, found):
    assert late_imports({"m": (Path("m.py"), ast.parse(source))}) == found


def test_a_circle_through_a_relative_import_is_found():
    trees = {"p": ("p/__init__.py", "from . import a\n"), "p.a": ("p/a.py", "from .b import x\n"),
             "p.b": ("p/b.py", "from p import a\n"), "q": ("q.py", "import p.a\n")}
    found = {name: (Path(path), ast.parse(text)) for name, (path, text) in trees.items()}
    assert circles(graph(found)) == [["p.a", "p.b", "p.a"]]
