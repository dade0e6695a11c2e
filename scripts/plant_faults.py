#!/usr/bin/env python3
"""Plants each fault of scripts/planted_faults/ in a scratch copy of the sources and tells whether the path
check and the suite catch it.

A planted fault is a small patch to the C++ under src/, a slip as a developer would make it. Its header
comment names what the slip does, the wrong value it gives and the sound one (each measured on a build),
the path check's selections that should catch it and the suite's test files that should:

    # The Shokrieh fibre criterion reads the tensile strength Xt in compression too.
    # Wrong value: fibre index 0.833333 at sigma11 = -1250 (Xt 1500, Xc 1200; ...)
    # Sound value: fibre index 1 at sigma11 = -1250 (Xt 1500, Xc 1200; ...)
    # only: umat_shokrieh; usermat_shokrieh
    # tests: tests/failure tests/solver

For each patch the runner applies it in a git worktree of HEAD under build/plants/tree (never in this
tree), builds the module there incrementally (one CMake build tree, build/plants/cmake, kept across patches
and runs, the module target only, without link-time optimisation), runs the path check once for each `only`
selection and pytest on the `tests` files, with PYTHONPATH at the scratch module, and takes the patch back
out. The check and the tests are this tree's, so rows added to the check are judged as they stand. It
prints a table: the patch, the check's failed properties (row: property) or "missed", the failed tests or
"missed" ("error" where the check or pytest could not run), and the seconds of the build and of the whole
patch.

    python scripts/plant_faults.py                         every patch
    python scripts/plant_faults.py umat_shokrieh vumat_    the patches whose file name holds one of these
    python scripts/plant_faults.py --list                  the patches, their selections and tests
    python scripts/plant_faults.py --baseline              the unplanted build first: a property or test
                                                           that fails there counts for no patch
    python scripts/plant_faults.py --check "scripts/pathcheck.py" --no-tests

The check command defaults to `scripts/pathcheck` where that package exists, else scripts/pathcheck.py;
it is run as `<python> <check> --only NAME` from this tree's root and its report read for the lines
`    <property>  failed  ...` under each row name. The exit status is 0 unless a patch fails to apply or
the module fails to build.
"""
import argparse
import os
import pathlib
import re
import subprocess
import sys
import time

ROOT = pathlib.Path(__file__).resolve().parents[1]
FAULTS = ROOT / "scripts" / "planted_faults"
PLANTS = ROOT / "build" / "plants"
TREE, BUILD = PLANTS / "tree", PLANTS / "cmake"
PYTHON = ROOT / ".venv" / "bin" / "python"


def header(path):
    """The patch's header fields: what, wrong, sound (values), only (list), tests (list)."""
    fields = {"only": [], "tests": []}
    for line in path.read_text().splitlines():
        if not line.startswith("#"):
            break
        text = line[1:].strip()
        key, _, value = text.partition(":")
        if key in ("only", "tests"):
            fields[key] = [v.strip() for v in re.split(";" if key == "only" else r"\s+", value) if v.strip()]
        elif key in ("Wrong value", "Sound value"):
            fields[key.split()[0].lower()] = value.strip()
        else:
            fields.setdefault("what", text)
    return fields


def run(cmd, cwd=ROOT, env=None, check=True):
    out = subprocess.run(cmd, cwd=cwd, env=env, capture_output=True, text=True)
    if check and out.returncode:
        sys.stderr.write(out.stdout[-4000:] + out.stderr[-4000:])
        raise RuntimeError(f"{' '.join(map(str, cmd))} ended with {out.returncode}")
    return out


def prepare():
    """The scratch worktree at this tree's HEAD, its CMake build tree configured."""
    head = run(["git", "rev-parse", "HEAD"]).stdout.strip()
    if not (TREE / ".git").exists():
        PLANTS.mkdir(parents=True, exist_ok=True)
        run(["git", "worktree", "add", "--detach", str(TREE), head])
    # a patch left in by a stopped run goes; unchanged files keep their times, so the build stays incremental
    run(["git", "reset", "-q", "--hard", head], cwd=TREE)
    if not (BUILD / "build.ninja").exists():
        tools = PYTHON.parent
        run([tools / "cmake", "-G", "Ninja", "-S", TREE, "-B", BUILD, "-DCMAKE_BUILD_TYPE=Release",
             "-DQW_LINK_TIME_OPTIMISATION=OFF", f"-DPython_EXECUTABLE={PYTHON}",
             f"-DCMAKE_MAKE_PROGRAM={tools / 'ninja'}"])


def build():
    started = time.time()
    run([PYTHON.parent / "cmake", "--build", BUILD, "--target", "_qwelta"])
    return time.time() - started


def scratch_env():
    env = dict(os.environ, PYTHONPATH=str(BUILD), OPENBLAS_NUM_THREADS="1", OMP_NUM_THREADS="1")
    return env


def check_failures(check, selections):
    """{'row: property', ...} the check fails on the selections (an unreadable failure as its exit status)."""
    failed = set()
    for only in selections:
        out = run([PYTHON, check, "--only", only], env=scratch_env(), check=False)
        row, found = None, False
        for line in out.stdout.splitlines():
            if line and not line[0].isspace() and not line.startswith("pathcheck:"):
                row = line.strip()
            m = re.match(r"\s+(\w+)\s+failed\b", line)
            if m:
                failed.add(f"{row}: {m.group(1)}")
                found = True
        if out.returncode and not found:   # a check that could not run caught nothing
            failed.add(f"error: --only {only}: exit {out.returncode}, "
                       + (out.stderr.strip().splitlines() or [""])[-1][:120])
    return failed


def test_failures(tests, workers):
    if not tests:
        return set()
    cmd = [PYTHON, "-m", "pytest", "-p", "no:cacheprovider", "-q", "-rf", "-n", str(workers), *tests]
    out = run(cmd, env=scratch_env(), check=False)
    failed = {m.group(1) for m in re.finditer(r"^(?:FAILED|ERROR) (\S+)", out.stdout, re.M)}
    if out.returncode not in (0, 1) and not failed:
        failed.add(f"error: pytest exit {out.returncode}")
    return failed


def cell(items, count):
    """A table cell: the errors, else the catches (count(items) says what they were), else missed."""
    errors = sorted(i for i in items if i.startswith("error: "))
    if errors:
        return "error (" + "; ".join(e[len("error: "):] for e in errors) + ")"
    return f"caught ({count(items)})" if items else "missed"


def short(items, width=70):
    text = ", ".join(sorted(items))
    return text if len(text) <= width else f"{len(items)}: {text[:width - 8]}..."


def main(argv=None):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("names", nargs="*", help="the patches whose file name holds one of these")
    ap.add_argument("--list", action="store_true", help="list the patches and stop")
    default_check = "scripts/pathcheck" if (ROOT / "scripts" / "pathcheck").is_dir() else "scripts/pathcheck.py"
    ap.add_argument("--check", default=default_check, help=f"the path check to run (default {default_check})")
    ap.add_argument("--no-tests", action="store_true", help="run the check only")
    ap.add_argument("--baseline", action="store_true", help="run the unplanted build first and discount its failures")
    ap.add_argument("--workers", type=int, default=4, help="pytest workers (default 4)")
    args = ap.parse_args(argv)

    patches = sorted(FAULTS.glob("*.patch"))
    if args.names:
        patches = [p for p in patches if any(n in p.stem for n in args.names)]
    heads = {p: header(p) for p in patches}
    if args.list:
        for p, h in heads.items():
            print(f"{p.stem}\n    {h.get('what', '')}\n    wrong value: {h.get('wrong', '?')}\n"
                  f"    sound value: {h.get('sound', '?')}\n"
                  f"    only: {'; '.join(h['only'])}\n    tests: {' '.join(h['tests'])}")
        return 0

    prepare()
    print(f"build from nothing or incremental: {build():.0f} s", flush=True)
    base_check, base_tests = set(), set()
    if args.baseline:
        selections = sorted({s for h in heads.values() for s in h["only"]})
        tests = sorted({t for h in heads.values() for t in h["tests"]})
        base_check = check_failures(args.check, selections)
        base_tests = set() if args.no_tests else test_failures(tests, args.workers)
        print(f"baseline: check {short(base_check) or 'clean'}; tests {short(base_tests) or 'clean'}", flush=True)

    rows = []
    status = 0
    for p, h in heads.items():
        started = time.time()
        applied = run(["git", "apply", str(p)], cwd=TREE, check=False)
        if applied.returncode:
            print(f"{p.stem}: does not apply: {applied.stderr.strip()}", file=sys.stderr)
            status = 1
            continue
        try:
            seconds_build = build()
            caught = check_failures(args.check, h["only"]) - base_check
            tests = set() if args.no_tests else test_failures(h["tests"], args.workers) - base_tests
        except RuntimeError as e:
            print(f"{p.stem}: {e}", file=sys.stderr)
            status = 1
            continue
        finally:
            run(["git", "apply", "-R", str(p)], cwd=TREE)
        rows.append((p.stem, caught, tests, seconds_build, time.time() - started))
        print(f"{p.stem}\n    check: {short(caught, 400) or 'missed'}\n    tests: "
              f"{'not run' if args.no_tests else short(tests, 400) or 'missed'}\n"
              f"    build {seconds_build:.0f} s, all {time.time() - started:.0f} s", flush=True)

    print("\n| patch | check | suite | build s | s |\n| --- | --- | --- | --- | --- |")
    for name, caught, tests, sb, s in rows:
        check_cell = cell(caught, lambda c: f"{', '.join(sorted({x.rsplit(': ', 1)[-1] for x in c}))}; "
                                            f"{len(c)} row properties")
        test_cell = "not run" if args.no_tests else cell(tests, lambda t: f"{len(t)} tests")
        print(f"| {name} | {check_cell} | {test_cell} | {sb:.0f} | {s:.0f} |")
    return status


if __name__ == "__main__":
    sys.exit(main())
