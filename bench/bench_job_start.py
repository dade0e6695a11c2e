"""Job start with many sections and materials: time per card entry.

Writes a section card of S sections of four plies, whose plies use M
materials in turn, and a material card of M materials (nine elastic
constants and ten strengths each), then times a whole job start
(`toplevel.uexternaldb_iocontrol(0, ...)`) and, alone, the section card
reader and the material card reader on the same cards. A job start that is
linear in the cards' size keeps the time per section and per material flat
as S and M grow. A second table gives every material three temperatures of
its own, so the merged temperature list grows with the card (ten sections,
since the per-ply tables hold one block per temperature). A third times a
job start from a section card of about 6 MB, written as an analyst writes
one: eight-ply sections, each a comment line and five keywords with their
values, in MB of card per second.

Run: .venv/bin/python bench/bench_job_start.py [largest count, default 24000]

Builds side by side: give each build's module directory (where its
`_qwelta` is installed, e.g. another checkout's
.venv/lib/python3.12/site-packages) with --module, once per build:

    .venv/bin/python bench/bench_job_start.py 6000 --module ../old/.venv/lib/python3.12/site-packages \\
        --module .venv/lib/python3.12/site-packages

Every figure is then measured for every build in the same run, the builds
taking turns round after round (each in a process of its own), so that a
burst of load on the machine falls on all of them alike; the best of the
rounds is shown.
"""
import argparse
import os
import subprocess
import sys
import tempfile
from pathlib import Path

ELASTIC = "140000 9000 9000 0.3 0.3 0.45 5000 5000 3100"
STRENGTH = "2000 1200 50 200 80 80 100 100 100 100"
TYPED_SECTION = ("** section {s}: eight plies of material 1, [0/45/-45/90]s\n"
                 "++Begin Section, SecID={s}\n+Material\n1\n+Orientation\n0, 45, -45, 90, 90, -45, 45, 0\n"
                 "+Thickness\n0.125\n+Extension\n1, 1\n+Strength\n1500.0\n++End Section\n")
TYPED_BYTES = 6_000_000


def write_cards(where, nsec, nmat, temperatures=False):
    sections = []
    for s in range(1, nsec + 1):
        mats = " ".join(str((s + k) % nmat + 1) for k in range(4))
        sections.append(f"++Begin Section, SecID={s}\n+Material\n{mats}\n+Orientation\n0 45 -45 90\n"
                        f"+Thickness\n0.125\n++End Section\n")
    (where / "SectionCard.qwl").write_text("".join(sections))

    def own(m):   # three temperatures of the material's own
        return f"+Temperature\n{250 + m * 1e-3:.3f} {300 + m * 1e-3:.3f} {350 + m * 1e-3:.3f}\n" if temperatures else ""
    materials = [f"++Begin Material, MatID={m}\n+Elastic\n{ELASTIC}\n+Strength\n{STRENGTH}\n{own(m)}"
                 "++End Material\n" for m in range(1, nmat + 1)]
    (where / "MaterialCard.qwl").write_text("".join(materials))
    (where / "job.inp").write_text("*Step, name=Load\n*End Step\n")


def write_typed_cards(where):
    """About 6 MB of eight-ply sections of material 1, and that material; returns the section card's bytes."""
    text, s = [], 0
    size = 0
    while size < TYPED_BYTES:
        s += 1
        text.append(TYPED_SECTION.format(s=s))
        size += len(text[-1])
    (where / "SectionCard.qwl").write_text("".join(text))
    (where / "MaterialCard.qwl").write_text(f"++Begin Material, MatID=1\n+Elastic\n{ELASTIC}\n+Strength\n"
                                            f"{STRENGTH}\n++End Material\n")
    (where / "job.inp").write_text("*Step, name=Load\n*End Step\n")
    return size, s


# ---- what one process of one build measures ---------------------------------------------------------------

def reset(q, where):
    q.datahandling.deallocall()
    q.toplevel.uexternaldb_iocontrol(3, 0, [0.0, 0.0], 0.0, 1, 1)
    q.jobdata.jobfilepath = str(where / "job")
    q.jobdata.joboutdir = str(where)
    q.errorhandling.rsxerr(1)


def timed(q, f, where, rounds):
    """Best seconds of f, each time from a reset job."""
    from timing import interleaved
    return interleaved([f], rounds, before=lambda: reset(q, where))[0]


def material_card_time(q, where, deck, rounds):
    from timing import interleaved
    reset(q, where)
    q.sectiondata.nsec, q.sectiondata.nplies = 1, 1
    q.iohandling.getsectiondatafromfile(deck, str(where))

    def forget_materials():
        for name in ("peprops", "temperatures"):
            setattr(q.materialdata, name, None)

    def read():
        q.iohandling.getmaterialdatafromfile(deck, str(where), int(q.sectiondata.nplies), int(q.sectiondata.nsec))

    return interleaved([read], rounds, before=forget_materials)[0]


def start_job(q):
    q.toplevel.uexternaldb_iocontrol(0, 0, [0.0, 0.0], 0.0, 1, 1)


def measure(case, n, where, rounds=3):
    """Seconds of one case ("start", "section", "material", "temperatures", "typed") for n entries."""
    import _qwelta as q
    deck = str(where / "job.inp")
    if case == "typed":
        size, sections = write_typed_cards(where)
        t = timed(q, lambda: start_job(q), where, rounds)
        assert int(q.errorhandling.errstat) == 0 and int(q.sectiondata.nsec) == sections
        return t
    write_cards(where, 10 if case == "temperatures" else n, n, temperatures=case == "temperatures")
    if case == "start":
        t = timed(q, lambda: start_job(q), where, rounds)
        assert int(q.errorhandling.errstat) == 0 and int(q.sectiondata.nsec) == n
        return t
    if case == "section":
        return timed(q, lambda: q.iohandling.getsectiondatafromfile(deck, str(where)), where, rounds)
    t = material_card_time(q, where, deck, rounds)
    if case == "temperatures":
        assert int(q.materialdata.ntempdata) == 3 * n
    return t


# ---- builds side by side -----------------------------------------------------------------------------------

class Builds:
    """Measures a case in a process of each build, the builds taking turns round after round."""

    def __init__(self, modules, rounds):
        self.modules, self.rounds = modules, rounds

    def measure(self, case, n):
        best = [float("inf")] * len(self.modules)
        for _ in range(self.rounds):
            for k, module in enumerate(self.modules):
                env = dict(os.environ, PYTHONPATH=os.pathsep.join([module, str(Path(__file__).parent)]))
                out = subprocess.run([sys.executable, __file__, "--worker", case, str(n)], env=env, check=True,
                                     capture_output=True, text=True).stdout
                best[k] = min(best[k], float(out.split()[-1]))
        return best


class InProcess:
    """Measures a case with the module this interpreter imports."""
    modules = [None]

    def measure(self, case, n):
        with tempfile.TemporaryDirectory() as tmp:
            return [measure(case, n, Path(tmp))]


def worker(case, n):
    import _qwelta
    with tempfile.TemporaryDirectory() as tmp:
        seconds = measure(case, n, Path(tmp), rounds=1)
    print(_qwelta.__file__, seconds)


def columns(values, per=None, fmt="{:.3f}"):
    cells = []
    for v in values:
        cells.append(fmt.format(v) + (f" ({v / per * 1e6:.1f})" if per else ""))
    return " | ".join(cells)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("largest", nargs="?", type=int, default=24000)
    parser.add_argument("--module", action="append", default=[],
                        help="a build's module directory; give one per build to compare them")
    parser.add_argument("--rounds", type=int, default=5, help="rounds per figure when builds are compared")
    parser.add_argument("--worker", nargs=2, help=argparse.SUPPRESS)
    args = parser.parse_args()
    if args.worker:
        worker(args.worker[0], int(args.worker[1]))
        return
    builds = Builds([os.path.abspath(m) for m in args.module], args.rounds) if args.module else InProcess()
    if args.module:
        for k, m in enumerate(builds.modules, start=1):
            print(f"build {k}: {m}")
    counts = [c for c in (1000, 3000, 6000, 12000, 24000, 48000) if c <= args.largest]
    names = " | ".join(f"build {k}" for k in range(1, len(builds.modules) + 1)) if args.module else "s"
    print(f"\nsections = materials: seconds (µs per entry), {names}")
    print("| n | job start | section card | material card |\n|---|---|---|---|")
    for n in counts:
        start, section, mat = (builds.measure(case, n) for case in ("start", "section", "material"))
        print(f"| {n} | {columns(start, n)} | {columns(section, n)} | {columns(mat, n)} |")
    print("\nmaterials with three temperatures of their own (ten sections): seconds (µs per material)")
    print("| materials | material card |\n|---|---|")
    for n in counts[:4]:
        print(f"| {n} | {columns(builds.measure('temperatures', n), n)} |")
    with tempfile.TemporaryDirectory() as tmp:
        size, sections = write_typed_cards(Path(tmp))
    seconds = builds.measure("typed", 0)
    print(f"\njob start from a section card of {size / 1e6:.2f} MB ({sections} eight-ply sections as typed): "
          "seconds (MB/s)")
    print("| " + " | ".join(f"{t:.3f} ({size / t / 1e6:.2f})" for t in seconds) + " |")


if __name__ == "__main__":
    main()
