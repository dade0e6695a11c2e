"""The table of the path check: every material point of `toplevel`, how a host drives it, which of its
properties carry a unit, and the exceptions it has: their reasons, where each holds and what it claims there
(rows.Excepted). One module a family of points (each with its rows, its property sets and what its rows are held
to), gathered here into POINTS in the table's order:

    lamina.py          the linear elastic ply of nine constants through each host's convention
    fibre.py           the fibre point
    plasticity.py      the Mises point
    resin.py           the resin point's laws, and the endochronic viscoplastic resin
    resin_failure.py   the resin failed by its criteria
    resin_fatigue.py   the resin in a fatigue step
    shokrieh.py        the Shokrieh ply, and a woven one
    shokrieh_fatigue.py  the Shokrieh ply in a fatigue step
    explicit.py        the explicit plies, and every explicit or Peridigm point as a block of unlike points
    curing.py          the curing thermoset
    sensor.py          the sensor points
    outputs.py         what each face answers beside the stress, and the rows that drive what the others leave
and what they share: calls.py (how a host calls a point: in 3D, in fewer components, in a solver step of a job's step
kinds), sets.py (property sets and the levels of their constants), exceptions.py (the reasons rows share and what they claim), onsets.py (where a failure mode
starts), variants.py (a row again in fewer components, transversely isotropic, orthotropic).

Property sets are scaled by `s`, the stress unit relative to the base one: moduli, strengths and
yield stresses by s, inverse stresses (as the resin's num) by 1/s, stresses squared (law 4's a0) by s^2,
energies per area (fracture toughnesses) by s with the lengths held. Temperatures, times, strains and
ratios are unchanged. Every point is driven with constants that make it isotropic where it accepts
them, so that the frames property applies in general turns; a point whose constants or criteria single out
axis 1 is driven transversely isotropic about it (E2 = E3, G12 = G13, G23 = E2 / 2(1 + nu23)) and turned
about axis 1; the exceptions name the points that cannot be either. The faces that read nine engineering
constants, and the Shokrieh ply, are driven again (or only) with constants that all differ where their law
reads them apart, so that one read in the place of another changes the stress or the onset.

Every path-dependent row names its reference (references/: the model's answer along a path from its own
equations) or, in `no_reference`, why it has none; every row its elastic level (its stiffness from the
constants times the strain, or its nonlinear law in closed form) or, in `no_level`, why it has none. A row that
fails names its failure modes (where each starts, by its criterion in closed form) and its damage (the state
entries that may never fall, and the degraded stiffness where it follows from the constants).

A row that repeats a point of the table only to drive one of the properties thickness, blocks or counts
examines only that one (`only`): its point's other properties are those of the row it repeats. Such rows come
last, built from the rows before them (`table`, by name).
"""
from . import curing, explicit, fibre, lamina, plasticity, resin, resin_failure, resin_fatigue, sensor, shokrieh
from . import outputs, shokrieh_fatigue
from .calls import recorded_refusal
from .variants import orthotropic, reduced_rows, transversely_isotropic

FAMILIES = (lamina, fibre, plasticity, resin, resin_failure, resin_fatigue, shokrieh, shokrieh_fatigue, explicit,
            curing, sensor)


def declared(name):
    """What the families declare under `name` (the rows each takes again in fewer components, and so on), as one:
    the names of rows, or what each row's name maps to."""
    out = {}
    for family in FAMILIES:
        value = getattr(family, name, {})
        out.update(value if isinstance(value, dict) else dict.fromkeys(value))
    return out


def gathered():
    rows = [*lamina.implicit_rows(), *fibre.elastic_rows(), *resin.krause_rows(), *plasticity.rows(),
            *resin.law_rows(), *resin_failure.rows(), *resin_fatigue.rows(),
            *shokrieh_fatigue.rows(), *fibre.failing_rows(), *plasticity.hardening_rows(),
            *shokrieh.rows(), *explicit.rows(), *curing.rows(), *lamina.face_rows(), *fibre.face_rows(),
            *lamina.hypela_rows(), *sensor.rows(), *resin.usermat_rows()]
    rows += (reduced_rows(rows, declared("REDUCED"), declared("PLANE_STRESS"))
             + transversely_isotropic(rows, declared("TRANSVERSELY_ISOTROPIC")))
    rows += orthotropic(rows, declared("ORTHOTROPIC"))
    # the rows that drive what the rows above leave alone: a plane-stress face's thickness strain, a woven ply,
    # plane-stress plasticity, blocks of unlike points, fatigue counted by hand
    table = {row.name: row for row in rows}
    rows += [*lamina.thickness_rows(), *fibre.thickness_rows(), *shokrieh.thickness_rows(),
             *resin.thickness_rows(table), *curing.thickness_rows(table), *shokrieh.woven_rows(),
             *plasticity.plane_stress_rows(), *explicit.block_rows(table), *resin_fatigue.counts_rows(table),
             *shokrieh_fatigue.counts_rows(table), *outputs.rows(table)]
    for row in rows:
        row.refusal = recorded_refusal
        # what the host reads beside the stress: the face's outputs, as the row's own say otherwise
        row.outputs = {**outputs.face_outputs(row), **(row.outputs or {})}
    return rows


POINTS = gathered()
