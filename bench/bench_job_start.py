"""Job start with many sections and materials: time per card entry.

Writes a section card of S sections of four plies, whose plies use M
materials in turn, and a material card of M materials (nine elastic
constants and ten strengths each), then times a whole job start
(`toplevel.uexternaldb_iocontrol(0, ...)`) and, alone, the section card
reader and the material card reader on the same cards. A job start that is
linear in the cards' size keeps the time per section and per material flat
as S and M grow. A second table gives every material three temperatures of
its own, so the merged temperature list grows with the card (ten sections,
since the per-ply tables hold one block per temperature).

Run: .venv/bin/python bench/bench_job_start.py [largest count, default 24000]
"""
import sys
import tempfile
from pathlib import Path

import _qwelta as q
from timing import interleaved

top, io = q.toplevel, q.iohandling
ELASTIC = "140000 9000 9000 0.3 0.3 0.45 5000 5000 3100"
STRENGTH = "2000 1200 50 200 80 80 100 100 100 100"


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


def reset(where):
    q.datahandling.deallocall()
    top.uexternaldb_iocontrol(3, 0, [0.0, 0.0], 0.0, 1, 1)
    q.jobdata.jobfilepath = str(where / "job")
    q.jobdata.joboutdir = str(where)
    q.errorhandling.rsxerr(1)


def timed(f, where):
    """Best seconds of f, each time from a reset job."""
    return interleaved([f], 3, before=lambda: reset(where))[0]


def material_card_time(where, deck):
    reset(where)
    q.sectiondata.nsec, q.sectiondata.nplies = 1, 1
    io.getsectiondatafromfile(deck, str(where))

    def forget_materials():
        for name in ("peprops", "temperatures"):
            setattr(q.materialdata, name, None)

    def read():
        io.getmaterialdatafromfile(deck, str(where), int(q.sectiondata.nplies), int(q.sectiondata.nsec))

    return interleaved([read], 3, before=forget_materials)[0]


def main():
    top_count = int(sys.argv[1]) if len(sys.argv) > 1 else 24000
    counts = [c for c in (1000, 3000, 6000, 12000, 24000, 48000) if c <= top_count]
    print(f"{'sections':>8} {'materials':>9} {'job start s':>11} {'µs/section':>10} "
          f"{'section card s':>14} {'material card s':>15} {'µs/material':>11}")
    with tempfile.TemporaryDirectory() as tmp:
        where = Path(tmp)
        deck = str(where / "job.inp")
        for n in counts:
            write_cards(where, n, n)
            start = timed(lambda: top.uexternaldb_iocontrol(0, 0, [0.0, 0.0], 0.0, 1, 1), where)
            assert int(q.errorhandling.errstat) == 0 and int(q.sectiondata.nsec) == n
            section = timed(lambda: io.getsectiondatafromfile(deck, str(where)), where)

            mat = material_card_time(where, deck)
            print(f"{n:>8} {n:>9} {start:11.3f} {start / n * 1e6:10.1f} {section:14.3f} {mat:15.3f} "
                  f"{mat / n * 1e6:11.1f}")
        print(f"\n{'materials':>9} {'material card with own temperatures s':>38} {'µs/material':>11}")
        for n in counts[:4]:
            # ten sections only: the per-ply tables hold a block per temperature
            write_cards(where, 10, n, temperatures=True)
            mat = material_card_time(where, deck)
            assert int(q.materialdata.ntempdata) == 3 * n
            print(f"{n:>9} {mat:38.3f} {mat / n * 1e6:11.1f}")
        reset(where)


if __name__ == "__main__":
    main()
