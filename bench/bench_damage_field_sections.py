"""The damage field routine's point against the model: sections, damage sites and temperatures.

The example job (examples/solver_job: its deck, its four cards, its S4R strip) is written to a temporary
directory with its section copied to n sections and a printed model data file of 100 S4R elements (one
block), and driven past its start as an explicit host drives it: a set-up step (kind 0), a structural-response
step that counts the section points, then the timed steps. The material fails by the maximum nominal stress
(general), Hashin's fibre and 3D matrix criteria and Hashin's delamination criterion, so every driver has a
criterion to evaluate; the ply stresses stay below failure. A point is one ply and section point of an
element: a pass calls `vusdfld_dmg` for the block of 100 elements once per ply and section point (3 per ply),
the top points of the plies below the last with their interface; `usdfld_dmg` is called per point, for 10
elements, each with its state of the explicit pass.

    sections      n sections of 8 plies; the point's section is the first
    thick         n sections of 8 plies, the last of 32 (so the tables hold 32 plies for every section)
    all 32        n sections of 32 plies
    curved S8R    n sections of 8 plies, 100 curved 8-node shells with nodal motion: each pass is an increment
                  whose stores are cleared before it, so each element recovers its transverse stresses once
    sites         one section, a damage card of k sites (delaminations away from the points): the set-up step
                  (kind 0, the stored sites tested) and a relaxation step (kind 4, a failed point whose site
                  grows to reach it once and holds it after that)
    temperatures  one section, a material of T temperatures (a factor table per temperature)

Each case is timed in the fatigue (kind 1) and the impact (kind 3) step, each size in each round, by the best
of at least three passes (more, up to 30, while they take less than half a second in all); the table shows
the best of the rounds, in µs per point. The goal: a point at 1000 sections within 1.3 times a point at 1
section (2 for "thick"); sites and temperatures are shown with their growth.

Run: .venv/bin/python bench/bench_damage_field_sections.py [--rounds 5] [--cases sections,thick,...]

Builds side by side (give each build's module directory, where its `_qwelta` is installed, once per build):

    .venv/bin/python bench/bench_damage_field_sections.py --module <old build's site-packages> \\
        --module .venv/lib/python3.12/site-packages

Each round runs every build in a process of its own, the builds taking turns, so a burst of load on the
machine falls on all of them alike.
"""
import argparse
import json
import math
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

import numpy as np

EXAMPLE = Path(__file__).resolve().parents[1] / "examples" / "solver_job"
ELEMENT_HEADING = "                           E L E M E N T   D E F I N I T I O N S\n"
NODE_HEADING = "                              N O D E   D E F I N I T I O N S\n"
STEP_NAMES = ("Setup-QWL_INITIALIZATION", "Count-QWL_STRUCTRESPONSE", "Cycles-QWL_FATIGUE", "Hit-QWL_IMPACT",
              "Relax-QWL_RELAXATION")
SETUP, COUNT, FATIGUE, IMPACT, RELAX = 1, 2, 3, 4, 5
FATIGUE_COLUMN = "0, 1, 1, 1.0, 1e6, 100, 10, 1e9, 10, 1e12"    # the step card's +Cycle column of step 3
FAILURE = "+Failure\n1, 3, 2, 5, 0\n"      # max nominal, Hashin fibre, Hashin 3D matrix, Hashin delamination
ANGLES8 = [0, 45, -45, 90, 90, -45, 45, 0]
ANGLES32 = [0, 45, -45, 90] * 4 + [90, -45, 45, 0] * 4
SIDE = 10                                   # 10 x 10 elements: one block of 100
BLOCK = SIDE * SIDE
SECTION_POINTS = 3
IMPLICIT_ELEMENTS = 10
NSTATEV, NFIELDV = 40, 7
DT = 0.1
MIN_PASSES, MAX_PASSES, PASS_SECONDS = 3, 30, 0.5   # timed passes per step: at least, at most, while under
SIZES = {"sections": (1, 10, 100, 1000), "thick": (2, 10, 100, 1000), "all 32": (1, 10, 100),
         "curved S8R": (1, 10, 100, 1000), "sites": (1, 10, 100, 1000), "temperatures": (1, 10, 100, 1000)}


# ---- the job's files -----------------------------------------------------------------------------------

def section_card(plies):
    out = []
    for s, n in enumerate(plies, start=1):
        angles = ", ".join(map(str, ANGLES8 if n == 8 else ANGLES32))
        out.append(f"++Begin Section, SecID={s}\n+Material\n1\n+Orientation\n{angles}\n+Thickness\n0.125\n"
                   f"+Extension\n1, 1\n+Strength\n1500.0\n++End Section\n")
    return "".join(out)


def material_card(temperatures):
    card = (EXAMPLE / "MaterialCard.qwl").read_text()
    extra = FAILURE
    if temperatures > 1:
        temps = ", ".join(f"{250.0 + k:.1f}" for k in range(temperatures))
        # factor of every constant (9) and strength (10) at each temperature, column by column
        factors = "\n".join(", ".join(f"{1.0 - 0.0001 * k:.4f}" for k in range(temperatures)) for _ in range(19))
        extra += f"+Temperature\n{temps}\n+Table, TYPE=TEMPERATURE\n{factors}\n"
    return card.replace("++End Material", extra + "++End Material")


def damage_card(sites):
    """k sites on a line at y = -100, away from the strip, each with a delamination of 8 x 5 at interface 4."""
    out = []
    for k in range(1, sites + 1):
        out.append(f"++Begin Damage, DmgID={k}\n+Position\n{10.0 * k}, -100.0, 0.0, 0.0\n"
                   "+Abstraction, TYPE=Delamination\n"
                   "1, 0.0, 0.0, 0\n2, 0.0, 0.0, 0\n3, 0.0, 0.0, 0\n4, 8.0, 5.0, 0\n++End Damage\n")
    return "".join(out)


def model_data(eight_nodes):
    """Printed model data of SIDE x SIDE S4R elements, or curved S8R elements (a cylinder of radius 100 about
    the x axis, mid-side nodes included)."""
    lines = ["  PREPRINT HEADER\n", ELEMENT_HEADING, "\n    NUMBER  TYPE   PROPERTY   NODES\n\n"]
    step = 2 if eight_nodes else 1
    rows = step * SIDE + 1

    def node(i, j):
        return j * rows + i + 1
    for j in range(SIDE):
        for i in range(SIDE):
            a, b = step * i, step * j
            nodes = [node(a, b), node(a + step, b), node(a + step, b + step), node(a, b + step)]
            if eight_nodes:
                nodes += [node(a + 1, b), node(a + 2, b + 1), node(a + 1, b + 2), node(a, b + 1)]
            lines.append(f"{j * SIDE + i + 1:>11d}  {'S8R' if eight_nodes else 'S4R':<6s}{1:>6d} "
                         + " ".join(f"{n:>11d}" for n in nodes) + "\n")
    lines += ["\n  ELEMENT SETS\n", NODE_HEADING, "\n    NODE  COORDINATES\n\n"]
    h = 2.0 / step
    for j in range(rows):
        for i in range(rows):
            x, y = h * i, 3.0 / step * j
            z = 100.0 - math.sqrt(100.0 ** 2 - y * y) if eight_nodes else 0.0
            lines.append(f"{node(i, j):>11d}  {x:14.6E}  {y:14.6E}  {z:14.6E}\n")
    lines.append("\n  END OF NODES\n")
    return "".join(lines)


def write_job(where, plies, sites=1, temperatures=1, eight_nodes=False):
    (where / "SectionCard.qwl").write_text(section_card(plies))
    (where / "MaterialCard.qwl").write_text(material_card(temperatures))
    (where / "DamageCard.qwl").write_text(damage_card(sites))
    columns = "\n".join(FATIGUE_COLUMN if k == FATIGUE else ", ".join(["0"] * 10) for k in range(1, 6))
    card = (EXAMPLE / "StepCard.qwl").read_text()
    (where / "StepCard.qwl").write_text(card.replace("++End Step", f"+Cycle\n{columns}\n++End Step"))
    deck = (EXAMPLE / "plate.inp").read_text()
    steps = "".join(f"*Step, name={name}\n*Static\n*End Step\n" for name in STEP_NAMES)
    (where / "job.inp").write_text(deck[:deck.index("*Step")] + steps)
    (where / "job.dat").write_text(model_data(eight_nodes))


# ---- the host's calls ----------------------------------------------------------------------------------

class Host:
    """The explicit host over one block of BLOCK elements, its points' states kept per ply and section point."""

    def __init__(self, q, plies):
        self.q, self.plies = q, plies
        self.jelem = np.arange(1, BLOCK + 1, dtype=np.int32)
        self.eye = np.zeros((BLOCK, 3, 3))
        self.eye[:] = np.eye(3)
        self.coord = np.zeros((BLOCK, 3))
        self.coord[:, 0] = 2.0 * (np.arange(BLOCK) % SIDE) + 1.0
        self.coord[:, 1] = 3.0 * (np.arange(BLOCK) // SIDE) + 1.5
        self.length = np.full((BLOCK, 3), 0.3)
        self.temp = np.full(BLOCK, 293.0)
        # a ply stress below failure: 11, 22, 33, 12, 23, 31 (the host's order)
        self.stress = np.tile([600.0, 20.0, 5.0, 30.0, 10.0, 12.0], (BLOCK, 1))
        self.strain = np.tile([0.004, 0.001, 0.0, 0.002, 0.001, 0.001], (BLOCK, 1))
        self.field = np.zeros((BLOCK, NFIELDV))
        self.state = {(ply, k): np.zeros((BLOCK, NSTATEV)) for ply in range(1, plies + 1)
                      for k in range(1, SECTION_POINTS + 1)}

    def control(self, k, kstep, kinc=0):
        self.q.toplevel.vexternaldb_iocontrol(k, np.array([0, 0, kstep, kinc], np.int32),
                                              np.array([DT, DT * kinc, DT]))

    def explicit_pass(self, kstep, kinc, keep=False):
        top = self.q.toplevel
        t0 = time.perf_counter()
        for (ply, k), state in self.state.items():
            new, _ = top.vusdfld_dmg(3, 3, self.jelem, 1, ply, k, kstep, self.temp, DT * kinc, DT * kinc, DT,
                                     "QI_CFRP", self.coord, self.eye, self.eye, self.length, np.zeros(1), state,
                                     self.stress, self.strain, self.field)
            if keep:
                state[:] = new
        return (time.perf_counter() - t0) / (len(self.state) * BLOCK)

    def implicit_pass(self, kstep, kinc):
        top = self.q.toplevel
        field, jm, eye = np.zeros(NFIELDV), np.zeros(1, np.int32), np.eye(3)
        calls = [(e, ply, k, state[e - 1].copy()) for (ply, k), state in self.state.items()
                 for e in range(1, IMPLICIT_ELEMENTS + 1)]
        t0 = time.perf_counter()
        for e, ply, k, statev in calls:
            top.usdfld_dmg(field, statev, 1.0, eye, eye, 0.3, np.zeros(2), DT, "QI_CFRP", "", e, 1, ply, k, kstep,
                           kinc, 3, 3, self.coord[e - 1], jm, jm, 0, 0)
        return (time.perf_counter() - t0) / len(calls)

    def step(self, kstep):
        self.control(1, kstep)
        self.control(2, kstep, 1)      # the increment set-up: the stores of a fatigue or impact step


def start(q, where, plies, eight_nodes=False):
    """The job started and driven through its set-up and counting steps; the host."""
    q.errorhandling.rsxerr(1)
    q.jobdata.jobfilepath, q.jobdata.joboutdir = str(where / "job"), str(where)
    host = Host(q, plies)
    host.control(0, 0)
    assert int(q.elementdata.nelem) == BLOCK and list(q.jobdata.stepid) == [0, 2, 1, 3, 4]
    host.step(SETUP)
    host.explicit_pass(SETUP, 1, keep=True)           # ply and section of every point, reference orientations
    host.control(5, SETUP, 1)
    q.elementhandling.getnodereferencedata()           # the element frames and curvatures
    host.step(COUNT)
    host.explicit_pass(COUNT, 1, keep=True)           # the section points of every element
    host.control(5, COUNT, 1)
    assert int(q.sectiondata.nsectionpoints[0]) == SECTION_POINTS
    if eight_nodes:
        rng = np.random.default_rng(7)
        motion = q.nodaldata.nodesmotion
        motion[:5] = 1e-3 * rng.standard_normal(motion[:5].shape)
        assert np.any(q.elementdata.elemcurvatures)
    return host


def check(q):
    assert int(q.errorhandling.errstat) == 0, bytes(np.asarray(q.errorhandling.errstring).item()).decode()


def evaluated(q, host, kstep, kinc):
    """The efforts of the block's points at ply 4 (top point, at the interface with ply 5): every driver ran."""
    state = host.state[(4, SECTION_POINTS)]
    new, _ = q.toplevel.vusdfld_dmg(3, 3, host.jelem, 1, 4, SECTION_POINTS, kstep, host.temp, DT * kinc,
                                    DT * kinc, DT, "QI_CFRP", host.coord, host.eye, host.eye, host.length,
                                    np.zeros(1), state, host.stress, host.strain, host.field)
    efforts = new[:, 12:16]                  # general, fibre, matrix, delamination
    assert np.all(efforts > 0.0) and np.all(efforts < 1.0), efforts[0]


def timed_steps(q, host, eight_nodes=False):
    """µs per point: (vusdfld fatigue, vusdfld impact, usdfld fatigue, usdfld impact), the best of the passes
    after one not timed: at least MIN_PASSES, more while they take less than PASS_SECONDS in all."""
    out = []
    for kstep in (FATIGUE, IMPACT):
        host.step(kstep)
        v, u = [], []
        kinc, spent = 1, 0.0
        while len(v) <= MIN_PASSES or (spent < PASS_SECONDS and len(v) <= MAX_PASSES):
            kinc += 1
            if eight_nodes:
                host.control(4, kstep, kinc - 1)   # increment end: the stores cleared
                host.control(2, kstep, kinc)
            t0 = time.perf_counter()
            v.append(host.explicit_pass(kstep, kinc))
            u.append(host.implicit_pass(kstep, kinc))
            spent += time.perf_counter() - t0 if len(v) > 1 else 0.0
        evaluated(q, host, kstep, kinc)
        host.control(5, kstep, kinc)
        out += [min(v[1:]), min(u[1:])]
    check(q)
    if eight_nodes:
        assert np.any(q.sectiondata.tshearstress) or np.any(q.sectiondata.tnormalstress)
    return [out[0] * 1e6, out[2] * 1e6, out[1] * 1e6, out[3] * 1e6]


def repeated(one_pass):
    """The best seconds per point of passes at increments 2, 3, ...: as many as timed_steps makes."""
    best, spent, k = math.inf, 0.0, 0
    while k < MIN_PASSES or (spent < PASS_SECONDS and k < MAX_PASSES):
        t0 = time.perf_counter()
        best = min(best, one_pass(k + 2))
        spent += time.perf_counter() - t0
        k += 1
    return best


def measure(case, n):
    import _qwelta as q
    with tempfile.TemporaryDirectory() as tmp:
        where = Path(tmp)
        if case in ("sections", "thick", "all 32", "curved S8R"):
            plies = {"sections": [8] * n, "thick": [8] * (n - 1) + [32], "all 32": [32] * n,
                     "curved S8R": [8] * n}[case]
            eight = case == "curved S8R"
            write_job(where, plies, eight_nodes=eight)
            host = start(q, where, plies[0], eight_nodes=eight)
            assert int(q.sectiondata.nsec) == n
            result = timed_steps(q, host, eight_nodes=eight)
        elif case == "temperatures":
            write_job(where, [8], temperatures=n)
            host = start(q, where, 8)
            assert int(q.materialdata.ntempdata) == n
            result = timed_steps(q, host)
        else:   # sites
            write_job(where, [8], sites=n)
            host = start(q, where, 8)
            assert int(q.damagedata.ndmg) == n
            host.step(SETUP)
            setup = repeated(lambda kinc: host.explicit_pass(SETUP, kinc))
            host.control(5, SETUP, 3)
            host.step(RELAX)
            for state in host.state.values():
                state[:, 6] = 1.0                   # the general flag: failed
            host.explicit_pass(RELAX, 2)            # the nearest site grows to reach each point
            relax = repeated(lambda kinc: host.explicit_pass(RELAX, kinc + 1))
            check(q)
            result = [setup * 1e6, relax * 1e6]
        q.toplevel.vexternaldb_iocontrol(6, np.array([0, 0, 5, 1], np.int32), np.zeros(3))
    return result


# ---- builds side by side, rounds ---------------------------------------------------------------------

def run_worker(module, case, sizes):
    env = dict(os.environ)
    if module:
        env["PYTHONPATH"] = module
    out = subprocess.run([sys.executable, __file__, "--worker", case, ",".join(map(str, sizes))], env=env,
                         check=True, capture_output=True, text=True).stdout
    return json.loads(out.strip().splitlines()[-1])


def worker(case, sizes):
    import _qwelta
    print(json.dumps({"module": _qwelta.__file__, "figures": {n: measure(case, n) for n in sizes}}))


COLUMNS = {"sites": ("set-up step (kind 0)", "relaxation step (kind 4)"),
           "other": ("vusdfld fatigue", "vusdfld impact", "usdfld fatigue", "usdfld impact")}


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--module", action="append", default=[],
                        help="a build's module directory; give one per build to compare them")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--cases", default=",".join(SIZES))
    parser.add_argument("--largest", type=int, default=1000)
    parser.add_argument("--worker", nargs=2, help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.worker:
        worker(args.worker[0], [int(s) for s in args.worker[1].split(",")])
        return
    modules = [os.path.abspath(m) for m in args.module] or [None]
    for k, m in enumerate(modules, start=1):
        if m:
            print(f"build {k}: {m}")
    print(f"µs per point, best of {args.rounds} rounds" + ("; builds in the order given" if m else ""))
    for case in args.cases.split(","):
        sizes = [n for n in SIZES[case] if n <= args.largest]
        best = {}
        for _ in range(args.rounds):
            for k, module in enumerate(modules):
                figures = run_worker(module, case, sizes)["figures"]
                for n in sizes:
                    row = best.setdefault((k, n), [math.inf] * len(figures[str(n)]))
                    best[(k, n)] = [min(a, b) for a, b in zip(row, figures[str(n)])]
        names = COLUMNS["sites" if case == "sites" else "other"]
        print(f"\n{case}\n| n | " + " | ".join(names) + " |\n|---|" + "---|" * len(names))
        for n in sizes:
            cells = [" / ".join(f"{best[(k, n)][c]:.1f}" for k in range(len(modules))) for c in range(len(names))]
            print(f"| {n} | " + " | ".join(cells) + " |")
        first = sizes[0]
        for k in range(len(modules)):
            growth = [best[(k, sizes[-1])][c] / best[(k, first)][c] for c in range(len(names))]
            label = f"build {k + 1}: " if len(modules) > 1 else ""
            goal = "" if case in ("sites", "temperatures") else \
                f" (goal 1.3x: {'met' if max(growth) <= 1.3 else 'not met'})"
            print(f"  {label}{sizes[-1]} against {first}: " + ", ".join(f"{g:.2f}x" for g in growth) + goal)


if __name__ == "__main__":
    main()
