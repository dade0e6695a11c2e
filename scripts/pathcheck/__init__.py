"""The path check of the material points (run as `python scripts/pathcheck`, __main__.py).

Each point is driven as a host drives it: its state (stress and state
variables) is handed back at every increment, along a few canonical strain
paths (uniaxial, biaxial, shear, a mixed one, a cycle with unloading and
reversal, a temperature or a fatigue history where the point has one, and
histories of the row's own). A call that records a refusal on these paths is
a finding. Each row is examined by twelve properties: units, frames,
increments, tangent, energy, level, onset and healing of its stress, and
thickness, blocks, counts and outputs of what it answers beside its stress or
as a block (the outputs: each one a host reads, its energies, pnewdt, keycut,
tsstif and the state it copies its stress into, against what it holds).

A path-dependent row names its reference (the stress at the ends of a path's
segments from the model's own equations, independent of the point: a closed
form, or a second integration) or why it has none; every row names its
elastic level or why it has none. A row that repeats another's point to drive
one of the last three properties examines only them (`only`).

The modules, each importing only those listed before it (and support/ at the
repository root, which the tests share):

    paths.py         the canonical paths, the closed loops, the turns of a frame
    findings.py      a finding, and the scale differences are measured on
    rows.py          the row types of the table (Point, Onset, Damage, Excepted,
                     Thickness, Block, Counts)
    drive.py         the driver that hands the state back every increment, and
                     the block driver
    references/      the model's answers from its own equations (numpy and
                     scipy only), by law family
    properties/      the properties, one module each
    examination.py   a row's outcome in each property; the points not driven
    report.py        the report
    points/          the table, by family of points
    __main__.py      the runner
"""
