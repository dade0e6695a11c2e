"""The properties a row of the table is examined by, one module each, in the order of the report: eight read
the point's stress (units, frames, increments, tangent, energy, level, onset, healing), four what it answers
beside its stress or how a block of points answers (thickness, blocks, counts, and outputs: what a host reads
beside the stress, each output against what the row says it holds). Each module says what its
property asks; each property is a function of the row that returns its outcome's text ("n/a: why" where it does
not apply) or raises a Finding.

A property a row is excepted from is excepted only where the exception's reason
holds, which the table says (Excepted): the tangent on the increments it names,
the frames on the increments of a path and its turned copy it names, the cuts
of a path it names; elsewhere the property is judged as for any row, and where
the exception holds what its reason claims is checked instead where the table
gives the claim (a secant: the tangent times the total strain is the stress; a
point without a unit: the same stress in every unit; a law whose loops do work:
the work of that law).

The table names what each row is held to in the last four (Thickness, Block, Counts; its outputs, which the table
fills in from the row's face); a row without it is n/a there.
"""
from .blocks import check_blocks
from .counts import check_counts
from .energy import check_energy
from .frames import check_frames
from .healing import check_healing
from .increments import check_increments
from .level import check_level
from .onset import check_onset
from .outputs import check_outputs
from .tangent import check_tangent
from .thickness import check_thickness
from .units import check_units

# what a point answers beside its stress, or as a block
OUTPUT_PROPERTIES = ("thickness", "blocks", "counts", "outputs")
PROPERTIES = ("units", "frames", "increments", "tangent", "energy", "level", "onset", "healing", *OUTPUT_PROPERTIES)

CHECKS = {"units": check_units, "frames": check_frames, "increments": check_increments,
          "tangent": check_tangent, "energy": check_energy, "level": check_level, "onset": check_onset,
          "healing": check_healing, "thickness": check_thickness, "blocks": check_blocks, "counts": check_counts,
          "outputs": check_outputs}
