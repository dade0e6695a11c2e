"""Job start from damaged copies of the example job's deck and cards: every
fault is recorded naming the file (with the line and keyword where there is
one), the undamaged example starts clean, a refused start leaves nothing in
the records, and the corrected job then starts in the same process."""
import pathlib
import re
import shutil

import numpy as np
import pytest

import _qwelta as q
from error_support import message

EXAMPLE = pathlib.Path(__file__).resolve().parents[2] / "examples" / "solver_job"
top, err = q.toplevel, q.errorhandling


def reset():
    q.datahandling.deallocall()
    top.uexternaldb_iocontrol(3, 0, [0.0, 0.0], 0.0, 1, 1)
    err.rsxerr(1)


def start(where):
    q.jobdata.jobfilepath = str(where / "plate")
    q.jobdata.joboutdir = str(where)
    top.uexternaldb_iocontrol(0, 0, [0.0, 0.0], 0.0, 1, 1)


@pytest.fixture
def cards(tmp_path):
    """A copy of the example's deck and cards, records released before and after."""
    reset()
    where = tmp_path / "job"
    shutil.copytree(EXAMPLE, where)
    yield where
    reset()


# ---- the damage done to the copy -----------------------------------------------------

def replace(card, old, new):
    def damage(where):
        text = (where / card).read_text()
        assert old in text
        (where / card).write_text(text.replace(old, new))
    return damage


def remove(*names):
    def damage(where):
        for name in names:
            (where / name).unlink()
    return damage


def directory(card):
    def damage(where):
        (where / card).unlink()
        (where / card).mkdir()
    return damage


def both(*damages):
    def damage(where):
        for d in damages:
            d(where)
    return damage


def sections_in_the_deck(where):
    # the section card's block given by the deck, the card's fallback file
    with open(where / "plate.inp", "a") as deck:
        deck.write((where / "SectionCard.qwl").read_text())
    (where / "SectionCard.qwl").unlink()


def retype(names, line_change):
    """Every line of the named files typed otherwise, as line_change(line) gives it."""
    def damage(where):
        for name in names:
            lines = (where / name).read_text().split("\n")
            (where / name).write_text("\n".join(line_change(line) for line in lines))
    return damage


def rebyte(names, change):
    """The bytes of the named files as change(bytes) gives them."""
    def damage(where):
        for name in names:
            (where / name).write_bytes(change((where / name).read_bytes()))
    return damage


CARD_FILES = ["StepCard.qwl", "SectionCard.qwl", "MaterialCard.qwl", "DamageCard.qwl"]
ALL_FILES = CARD_FILES + ["plate.inp"]


def tabs_for_blanks(line):
    return re.sub(" +", "\t", line)


SECOND_SECTION = "++Begin Section, SecID=2\n+Material\n1\n+Orientation\n0 90 90 0\n+Thickness\n0.125\n"
GROUPS_1_TO_3 = "1, 0.0, 0.0, 0\n2, 0.0, 0.0, 0\n3, 0.0, 0.0, 0\n"
ELASTIC = "181000.0, 10300.0, 10300.0, 0.28, 0.28, 0.40, 7170.0, 7170.0, 3680.0"
OWN_CONSTANTS = replace("plate.inp", "constants=1", "constants=9")   # the deck's points take no record
# two fatigue steps of jump algorithm 3 and n cycles at most, each its 10 rows (fewer are refused)
CYCLES = ("+Cycle\n0 1 3 1 1 {n} 1 10 5 1000\n0 1 3 1 1 {n} 1 10 5 1000\n+Cycle, TYPE=INDIVIDUAL\n1 2 3\n4 5 6\n"
          "++End Step")
# the fatigue parameters of the deck's two steps (line 8: a static step, line 9: a fatigue step)
FATIGUE = "0, 1, 1, 2.0, 1.0, 100, 1, 10, 5, 1000"


def fatigue_column(column):
    return replace("StepCard.qwl", "++End Step", f"+Cycle\n0 0 0 0 0 0 0 0 0 0\n{column}\n++End Step")


def cycle_block(*lines):
    """A "+Cycle" block of the given lines of values (and comments) before the step block's end."""
    return replace("StepCard.qwl", "++End Step", "+Cycle\n" + "".join(f"{line}\n" for line in lines) + "++End Step")


def damage_sites(*numbers):
    """The example's damage block given once for each site number, in the order given (block k from line
    3 + 10 (k - 1)), as a card reads after blocks were deleted and the later ones not renumbered."""
    def damage(where):
        text = (where / "DamageCard.qwl").read_text()
        at = text.index("++Begin Damage")
        (where / "DamageCard.qwl").write_text(
            text[:at] + "".join(text[at:].replace("DmgID=1", f"DmgID={n}") for n in numbers))
    return damage


ZEROS_9, FATIGUE_9 = ", ".join(["0"] * 9), FATIGUE.rsplit(", ", 1)[0]   # the largest cycle number forgotten
ZEROS_10 = ", ".join(["0"] * 10)


def fatigue_row(row, times):
    """The fatigue column with row `row` (from 1) written `times` times (0: forgotten, 2: doubled)."""
    values = FATIGUE.split(", ")
    return ", ".join(values[:row - 1] + values[row - 1:row] * times + values[row:])



def third_step(where):
    """A third step at the deck's end, the step card left as it was."""
    with open(where / "plate.inp", "a") as deck:
        deck.write("*Step, name=Hold-QWL_STRUCTRESPONSE\n*Static\n 1.0, 1.0\n*End Step\n")


def with_row(row, value):
    """The fatigue column with row `row` (from 1) written as `value`."""
    values = FATIGUE.split(", ")
    values[row - 1] = value
    return ", ".join(values)


STRENGTH_LINE = "1500.0, 40.0, 40.0, 1500.0, 246.0, 246.0, 68.0, 68.0, 50.0, 80.0"

# (what is done, errstat, message ({dir}: the card directory), the two integers; None: not compared)
CASES = {
    "intact": (None, 0, "", None),
    "sections given by the deck": (sections_in_the_deck, 0, "", None),
    "no card, points with their own constants": (
        both(OWN_CONSTANTS, remove("StepCard.qwl", "SectionCard.qwl", "MaterialCard.qwl", "DamageCard.qwl")),
        0, "", None),
    # a card the deck needs that is missing, empty or unreadable
    "section card missing": (remove("SectionCard.qwl"), -2, "No section card {dir}/SectionCard.qwl", [0, 0]),
    "section and material card missing": (
        remove("SectionCard.qwl", "MaterialCard.qwl"), -2, "No section card {dir}/SectionCard.qwl", [0, 0]),
    "no card, points reading the records": (
        both(replace("plate.inp", "*User Material, constants=1", "*USER MATERIAL, TYPE=MECHANICAL, CONSTANTS = 1"),
             remove("StepCard.qwl", "SectionCard.qwl", "MaterialCard.qwl", "DamageCard.qwl")),
        -2, "No section card {dir}/SectionCard.qwl", [0, 0]),
    "section card missing, damage sites on plies": (
        both(OWN_CONSTANTS, remove("SectionCard.qwl", "MaterialCard.qwl")), -2,
        "No section card {dir}/SectionCard.qwl", [0, 0]),
    "section card empty": (replace("SectionCard.qwl", (EXAMPLE / "SectionCard.qwl").read_text(), ""), -2,
                           "SectionCard.qwl: no section block; the job has no plies.", [0, 0]),
    "section card a directory": (directory("SectionCard.qwl"), -2, "Cannot read card {dir}/SectionCard.qwl", None),
    "step card a directory": (directory("StepCard.qwl"), -2, "Cannot read card {dir}/StepCard.qwl", None),
    "material card missing": (remove("MaterialCard.qwl"), -2, "No material card {dir}/MaterialCard.qwl", [0, 0]),
    "material opening misspelt": (
        replace("MaterialCard.qwl", "++Begin Material", "++Begin Materal"), -2,
        "MaterialCard.qwl line 2: '++Begin Materal' is not a keyword of this card.", [2, 0]),
    "material card of no block": (
        replace("MaterialCard.qwl", (EXAMPLE / "MaterialCard.qwl").read_text(), "** none yet\n"), -2,
        "MaterialCard.qwl: no material block; the plies have no elastic constants.", [0, 0]),
    # blocks left open at the end of their card
    "section block open": (replace("SectionCard.qwl", "++End Section", ""), -2,
                           "SectionCard.qwl line 2, ++Begin Section: not closed by ++End Section.", [2, 1]),
    "material block open": (replace("MaterialCard.qwl", "++End Material", ""), -2,
                            "MaterialCard.qwl line 2, ++Begin Material: not closed by ++End Material.", [2, 1]),
    "damage block open": (replace("DamageCard.qwl", "++End Damage", ""), -2,
                          "DamageCard.qwl line 3, ++Begin Damage: not closed by ++End Damage.", [3, 1]),
    "step block open": (replace("StepCard.qwl", "++End Step", ""), -2,
                        "StepCard.qwl line 2, ++Begin Step: not closed by ++End Step.", [2, 0]),
    # a block opened inside one whose "++End" is forgotten
    "section block inside another": (
        replace("SectionCard.qwl", "+Extension", SECOND_SECTION + "+Extension"), -2,
        "SectionCard.qwl line 9, ++Begin Section: section 1 not closed by ++End Section.", [9, 1]),
    "material block inside another": (
        replace("MaterialCard.qwl", "** Xt", "++Begin Material, MatID=2\n** Xt"), -2,
        "MaterialCard.qwl line 6, ++Begin Material: material 1 not closed.", [6, 1]),
    "step block inside another": (
        replace("StepCard.qwl", "+Update", "++Begin Step, Step=2\n+Update"), -2,
        "StepCard.qwl line 5, ++Begin Step: step block not closed by ++End Step.", [5, 0]),
    "damage block inside another": (
        replace("DamageCard.qwl", "** one group", "++Begin Damage, DmgID=2\n** one group"), -2,
        "DamageCard.qwl line 6, ++Begin Damage: site 1 not closed by ++End Damage.", [6, 1]),
    # per-ply lists of one value for all plies or one per orientation, nothing between
    **{f"{n} materials for 8 plies": (replace("SectionCard.qwl", "+Material\n1\n", f"+Material\n{' 1' * n}\n"),
                                      -2, f"SectionCard.qwl line 3, +Material: {n} values for 8 plies; 1 or 8 "
                                      "expected.", [3, n])
       for n in [0, 2, 7, 9]},
    **{f"{n} thicknesses for 8 plies": (replace("SectionCard.qwl", "0.125\n", f"{' 0.125' * n}\n"), -2,
                                        f"SectionCard.qwl line 7, +Thickness: {n} values for 8 plies; 1 or 8 "
                                        "expected.", [7, n])
       for n in [7, 9]},
    "a material for each ply": (replace("SectionCard.qwl", "+Material\n1\n", "+Material\n1 1 1 1 1 1 1 1\n"),
                                0, "", None),
    # a material of the plies without elastic constants, in a job whose points read them from the records
    "elastic keyword misspelt": (replace("MaterialCard.qwl", "+Elastic", "+Elastik"), -2,
                                 "MaterialCard.qwl line 4: '+Elastik' is not a keyword of this card.", [4, 1]),
    "elastic keyword lost": (replace("MaterialCard.qwl", "+Elastic\n", ""), -2,
                             "MaterialCard.qwl: material 1 has no +Elastic.", [1, 2]),
    "material block of another number": (replace("MaterialCard.qwl", "MatID=1", "MatID=2"), -2,
                                         "MaterialCard.qwl: no block for material 1.", [1, 0]),
    "section material keyword misspelt": (replace("SectionCard.qwl", "+Material", "+Materal"), -2,
                                          "SectionCard.qwl line 3: '+Materal' is not a keyword of this card.", [3, 1]),
    "section material list lost": (replace("SectionCard.qwl", "+Material\n1\n", ""), -2,
                                   "SectionCard.qwl: section 1 has plies but no material.", [1, 1]),
    "section material keyword misspelt, points with their own constants": (
        both(OWN_CONSTANTS, replace("SectionCard.qwl", "+Material", "+Materal")), -1,
        "SectionCard.qwl line 3: '+Materal' is not a keyword of this card.", [3, 1]),
    "elastic keyword misspelt, points with their own constants": (
        both(OWN_CONSTANTS, replace("MaterialCard.qwl", "+Elastic", "+Elastik")), -1,
        "MaterialCard.qwl line 4: '+Elastik' is not a keyword of this card.", [4, 1]),
    # damage groups stand at the ply or interface their first value names (0: none)
    "delamination group out of position": (replace("DamageCard.qwl", GROUPS_1_TO_3, ""), -2,
                                           "DamageCard.qwl line 8, +Abstraction: group 1 names interface 4.",
                                           [8, 1]),
    "delamination group of interface 2.5": (replace("DamageCard.qwl", "2, 0.0", "2.5, 0.0"), -2,
                                            "DamageCard.qwl line 9, +Abstraction: group 2 names interface 2.5.",
                                            [9, 2]),
    "fibre group out of position": (
        replace("DamageCard.qwl", "++End Damage", "+Abstraction, TYPE=Fiber\n1, 5.0, 3.0, 0\n3, 4.0, 2.0, 0\n"
                                                  "++End Damage"), -2,
        "DamageCard.qwl line 14, +Abstraction: group 2 names ply 3.", [14, 2]),
    "more groups than interfaces": (
        replace("DamageCard.qwl", "4, 8.0, 5.0, 0\n", "4, 8.0, 5.0, 0\n" + "".join(f"{j}, 1, 1, 0\n" for j in range(5, 9))),
        -2, "DamageCard.qwl line 7, +Abstraction: 8 groups for 7 interfaces.", [7, 8]),
    "delamination groups naming no interface": (replace("DamageCard.qwl", GROUPS_1_TO_3, GROUPS_1_TO_3.replace(
        "1,", "0,").replace("2,", "0,").replace("3,", "0,")), 0, "", None),
    "strength given twice": (replace("MaterialCard.qwl", "++End Material", "+Strength\n1 2\n++End Material"), -2,
                             "MaterialCard.qwl line 9, +Strength: given twice; the first is kept.", [9, 0]),
    # elastic counts that no layout expands
    **{f"{n} elastic values": (replace("MaterialCard.qwl", ELASTIC, text), -2,
                               f"MaterialCard.qwl line 4, +Elastic: {n} values; 2, 5 or 9 expected.", [4, n])
       for n, text in [(0, ""), (1, "181000.0"), (8, ELASTIC.replace(" 0.40,", "")),
                       (10, ELASTIC + ", 1.0"), (18, ELASTIC + "\n" + ELASTIC)]},
    "elastic constant not a number": (replace("MaterialCard.qwl", "181000.0,", "nan,"), -2,
                                      "MaterialCard.qwl line 5, +Elastic: 'nan' is no number.", [5, 1]),
    "negative E1": (replace("MaterialCard.qwl", "181000.0,", "-181000.0,"), -2,
                    "MaterialCard.qwl line 4, +Elastic: material 1 not positive definite.", [4, 1]),
    # ply thicknesses
    **{f"thickness {t}": (replace("SectionCard.qwl", "0.125\n", f"{t}\n"), -2,
                          f"SectionCard.qwl line 2, ++Begin Section: section 1 ply 1 thickness {t}.", [2, 1])
       for t in ["-0.125", "0"]},
    "thickness of ply 3 negative": (
        replace("SectionCard.qwl", "0.125\n", "0.125 0.125 -1e-3 0.125 0.125 0.125 0.125 0.125\n"), -2,
        "SectionCard.qwl line 2, ++Begin Section: section 1 ply 3 thickness -0.001.", [2, 1]),
    "thickness inf": (replace("SectionCard.qwl", "0.125\n", "inf\n"), -2,
                      "SectionCard.qwl line 8, +Thickness: 'inf' is no number.", [8, 1]),
    "thickness that overflows the section matrices": (
        replace("SectionCard.qwl", "0.125\n", "1e308\n"), -2,
        "SectionCard.qwl line 2, ++Begin Section: section 1 matrices overflow.", [2, 1]),
    # a cycle list length beyond the values that follow it
    **{f"cycle list of {n}": (replace("StepCard.qwl", "++End Step", CYCLES.format(n=n)), -2,
                              f"StepCard.qwl line 10, +Cycle: list length {float(n):.6g} exceeds the 6 values.",
                              [10, 6])
       for n in ["1e8", "1e9"]},
    "cycle list of 3": (replace("StepCard.qwl", "++End Step", CYCLES.format(n=3)), 0, "", None),
    # an empty value between two commas, and a comment indented among the values, are no values
    "empty value between two commas": (replace("SectionCard.qwl", "0, 45, -45,", "0, 45, ,"), -2,
                                       "SectionCard.qwl line 6, +Orientation: value 3 missing.", [6, 3]),
    "indented comment among values": (replace("SectionCard.qwl", "+Orientation\n", "+Orientation\n\t** bottom first\n"),
                                      -2, "SectionCard.qwl line 6, +Orientation: '**' is no number.", [6, 1]),
    # "*User<tab>Material,<tab>constants=1": the deck's points still read the records
    "deck typed with tabs, no cards": (
        both(retype(["plate.inp"], tabs_for_blanks), remove("SectionCard.qwl", "MaterialCard.qwl", "DamageCard.qwl")),
        -2, "No section card {dir}/SectionCard.qwl", [0, 0]),
    # more values than a keyword stores: the first are stored, and a note names the line and the count
    "eleven strengths": (replace("MaterialCard.qwl", "50.0, 80.0", "50.0, 80.0, 90.0"), -1,
                         "MaterialCard.qwl line 7, +Strength: 11 values; the first 10 are stored.", [7, 11]),
    **{f"{n} values of +{keyword}": (
        replace("MaterialCard.qwl", "++End Material", f"+{keyword}\n{' 1' * n}\n++End Material"), -1,
        f"MaterialCard.qwl line 9, +{keyword.split(',')[0]}: {n} values; the first {most} stored.", [9, n])
       for keyword, n, most in [("Fracture", 6, "5 are"), ("Hygrothermal", 9, "5 are"), ("Failure", 6, "5 are"),
                                ("Failure, TYPE=EVOLUTION", 7, "5 are"), ("Failure, TYPE=PROPERTIES", 6, "5 are"),
                                ("ModelID", 2, "is")]},
    "three section method flags": (replace("SectionCard.qwl", "1, 1\n", "1, 1, 1\n"), -1,
                                   "SectionCard.qwl line 9, +Extension: 3 values; the first 2 are stored.", [9, 3]),
    "two update intervals": (replace("StepCard.qwl", "+Update\n1\n", "+Update\n1 5\n"), -1,
                             "StepCard.qwl line 5, +Update: 2 values; the first is stored.", [5, 2]),
    "degradation limits of six values": (
        replace("MaterialCard.qwl", "++End Material", "+Failure, TYPE=DEGRADATION\n1 1 1 1 1 1\n++End Material"),
        0, "", None),
    # keyword lines, options and damage kinds a card does not know: noted, naming the card, the line and the keyword
    "strength keyword misspelt": (replace("MaterialCard.qwl", "+Strength", "+Strenght"), -1,
                                  "MaterialCard.qwl line 7: '+Strenght' is not a keyword of this card.", [7, 1]),
    "extension keyword misspelt": (replace("SectionCard.qwl", "+Extension", "+Extention"), -1,
                                   "SectionCard.qwl line 9: '+Extention' is not a keyword of this card.", [9, 1]),
    "update keyword misspelt": (replace("StepCard.qwl", "+Update", "+Updte"), -1,
                                "StepCard.qwl line 5: '+Updte' is not a keyword of this card.", [5, 0]),
    "debug option misspelt": (replace("StepCard.qwl", "TYPE=ELEMENT", "TYPE=ELEMNT"), -1,
                              "StepCard.qwl line 3, +Debug: 'TYPE=ELEMNT' passed over.", [3, 0]),
    "failure option misspelt": (replace("MaterialCard.qwl", "++End Material", "+Failure, TYPE=EVOLUTOIN\n1\n"
                                                                             "++End Material"), -1,
                                "MaterialCard.qwl line 9, +Failure: 'TYPE=EVOLUTOIN' passed over.", [9, 1]),
    "abstraction keyword misspelt": (replace("DamageCard.qwl", "+Abstraction", "+Abstracton"), -1,
                                     "DamageCard.qwl line 7: '+Abstracton' is not a keyword of this card.", [7, 1]),
    "damage kind misspelt": (replace("DamageCard.qwl", "TYPE=Delamination", "TYPE=Delamniation"), -1,
                             "DamageCard.qwl line 7, +Abstraction: 'TYPE=Delamniation' passed over.", [7, 1]),
    "damage kind in lower case": (replace("DamageCard.qwl", "TYPE=Delamination", "TYPE=delamination"), -1,
                                  "DamageCard.qwl line 7, +Abstraction: 'TYPE=delamination' passed over.", [7, 1]),
    # what nothing stands in for: refused naming the card, the block and the keyword, after any note
    "orientation keyword misspelt": (replace("SectionCard.qwl", "+Orientation", "+Orientaton"), -2,
                                     "SectionCard.qwl line 2, ++Begin Section: section 1 has no +Orientation.",
                                     [2, 1]),
    "position without z": (replace("DamageCard.qwl", "50.0, 10.0, 0.0, 0.0", "50.0, 10.0"), -2,
                           "DamageCard.qwl line 4, +Position: 2 values; x, y and z expected.", [4, 2]),
    "position keyword misspelt": (replace("DamageCard.qwl", "+Position", "+Postion"), -2,
                                  "DamageCard.qwl line 3, ++Begin Damage: site 1 has no +Position.", [3, 1]),
    "a note of the step card, then a section without ply angles": (
        both(replace("StepCard.qwl", "+Update", "+Updte"), replace("SectionCard.qwl", "+Orientation\n", "")), -2,
        "SectionCard.qwl line 2, ++Begin Section: section 1 has no +Orientation.", [2, 1]),
    "a note, then a refusal of the same card": (
        both(replace("MaterialCard.qwl", "** Xt", "+Fracture\n0 1 2 3 4 5\n** Xt"),
             replace("MaterialCard.qwl", "1500.0, 40.0", "1500.0, -40.0")), -2,
        "MaterialCard.qwl line 10, +Strength: Yt -40; strengths are 0 or positive.", [10, 2]),
    # strengths are 0 (not given) or positive
    "strength Yt -40": (replace("MaterialCard.qwl", "1500.0, 40.0", "1500.0, -40.0"), -2,
                        "MaterialCard.qwl line 8, +Strength: Yt -40; strengths are 0 or positive.", [8, 2]),
    "interlaminar shear strength -1e-300": (replace("MaterialCard.qwl", "50.0, 80.0", "50.0\n-1e-300"), -2,
                                            "MaterialCard.qwl line 9, +Strength: ILSS -1e-300; strengths are 0 or "
                                            "positive.", [9, 10]),
    "strength Yt inf": (replace("MaterialCard.qwl", "1500.0, 40.0", "1500.0, inf"), -2,
                        "MaterialCard.qwl line 8, +Strength: 'inf' is no number.", [8, 2]),
    "strength Zt 0": (replace("MaterialCard.qwl", "1500.0, 40.0, 40.0", "1500.0, 40.0, 0.0"), 0, "", None),
    "section strength negative": (replace("SectionCard.qwl", "1500.0", "-1500.0"), -2,
                                  "SectionCard.qwl line 12, +Strength: section 1 strength -1500 negative.", [12, 1]),
    # degradation limits: twelve, or six for both halves; another count is refused as the elastic counts are
    **{f"{n} degradation limits": (
        replace("MaterialCard.qwl", "++End Material", f"+Failure, TYPE=DEGRADATION\n{' 0.5' * n}\n++End Material"),
        -2, f"MaterialCard.qwl line 9, +Failure: {n} degradation limits; 6 or 12 expected.", [9, n])
       for n in [0, 1, 7, 11, 13, 24]},
    # a position of more values than x, y, z and the angle: the last turns the zones, and a note says so
    "position of five values": (replace("DamageCard.qwl", "50.0, 10.0, 0.0, 0.0", "50.0, 10.0, 0.0, 0.0, 30.0"), -1,
                                "DamageCard.qwl line 4, +Position: 5 values; the last, 30, is the angle.", [4, 5]),
    # a block line ("++") outside the blocks that opens or closes none: noted, or named by the refusal it leads to
    "damage opening misspelt": (replace("DamageCard.qwl", "++Begin Damage", "++Begin Damge"), -1,
                                "DamageCard.qwl line 3: '++Begin Damge' is not a keyword of this card.", [3, 0]),
    "damage opening without its comma": (replace("DamageCard.qwl", "Damage, DmgID", "Damage DmgID"), -1,
                                         "DamageCard.qwl line 3: '++Begin Damage D' is not a keyword of this card.",
                                         [3, 0]),
    "step opening misspelt": (replace("StepCard.qwl", "++Begin Step", "++Begin Stp"), -1,
                              "StepCard.qwl line 2: '++Begin Stp' is not a keyword of this card.", [2, 0]),
    "section opening misspelt, its end left out": (
        both(replace("SectionCard.qwl", "++Begin Section", "++Begin Sectoin"),
             replace("SectionCard.qwl", "++End Section", "")),
        -2, "SectionCard.qwl line 2: '++Begin Sectoin' is not a keyword of this card.", [2, 0]),
    "section opening misspelt": (
        replace("SectionCard.qwl", "++Begin Section", "++Begin Sektion"), -2,
        "SectionCard.qwl line 2: '++Begin Sektion' is not a keyword of this card.", [2, 0]),
    # every keyword counted and read by one rule: ply angles with an option are read, the option noted;
    # a keyword of no values is refused where nothing stands in for them, noted elsewhere
    "orientation with an option": (replace("SectionCard.qwl", "+Orientation", "+Orientation, TYPE=DEG"), -1,
                                   "SectionCard.qwl line 5, +Orientation: option 'TYPE=DEG' not used.", [5, 1]),
    "orientation of no values": (replace("SectionCard.qwl", "0, 45, -45, 90, 90, -45, 45, 0\n", ""), -2,
                                 "SectionCard.qwl line 5, +Orientation: 0 values; one angle per ply expected.",
                                 [5, 0]),
    "extension of no values": (replace("SectionCard.qwl", "1, 1\n", ""), -1,
                               "SectionCard.qwl line 9, +Extension: no values.", [9, 0]),
    "material strength of no values": (replace("MaterialCard.qwl", STRENGTH_LINE + "\n", ""), -1,
                                       "MaterialCard.qwl line 7, +Strength: no values.", [7, 0]),
    "update of no values": (replace("StepCard.qwl", "+Update\n1\n", "+Update\n"), -1,
                            "StepCard.qwl line 5, +Update: no values.", [5, 0]),
    # values where the card reads options; options a keyword does not use
    "strengths on the keyword line": (replace("MaterialCard.qwl", "+Strength\n", "+Strength, "), -2,
                                      "MaterialCard.qwl line 7, +Strength: values on the keyword line.", [7, 1]),
    "position on the keyword line": (replace("DamageCard.qwl", "+Position\n", "+Position, "), -2,
                                     "DamageCard.qwl line 4, +Position: values on the keyword line.", [4, 1]),
    "debug element on the keyword line": (replace("StepCard.qwl", "ELEMENT\n", "ELEMENT 7\n"), -2,
                                          "StepCard.qwl line 3, +Debug: values on the keyword line.", [3, 0]),
    **{f"option {option} on {keyword}": (
        replace(card, keyword, f"{keyword}, {option}"), -1,
        f"{card} line {line}, {keyword.split(',')[0]}: option '{option}' not used.", [line, number])
       for card, keyword, option, line, number in [
           ("MaterialCard.qwl", "+Strength", "TYPE=FOO", 7, 1), ("SectionCard.qwl", "+Thickness", "UNIT=mm", 7, 1),
           ("MaterialCard.qwl", "+Elastic", "TYPE=ISOTROPIC", 4, 1),
           ("SectionCard.qwl", "++Begin Section, SecID=1", "NAME=QI", 2, 1),
           ("DamageCard.qwl", "+Abstraction, TYPE=Delamination", "MODE=II", 7, 1),
           ("DamageCard.qwl", "++End Damage", "X", 12, 1), ("StepCard.qwl", "++Begin Step, Step=1", "All", 2, 0)]},
    # a comment line among the values ends them; the values after it are read by no keyword
    "comment line between orientation and its angles": (
        replace("SectionCard.qwl", "+Orientation\n", "+Orientation\n** bottom ply first\n"), -2,
        "SectionCard.qwl line 5, +Orientation: 0 values; one angle per ply expected.", [5, 0]),
    "comment line between two lines of strengths": (
        replace("MaterialCard.qwl", "246.0, 246.0, ", "246.0, 246.0,\n** shear\n"), -1,
        "MaterialCard.qwl line 10: values passed over; no keyword reads them.", [10, 1]),
    "comment line between damage groups 3 and 4": (
        replace("DamageCard.qwl", "3, 0.0, 0.0, 0\n", "3, 0.0, 0.0, 0\n** the one\n"), -1,
        "DamageCard.qwl line 12: values passed over; no keyword reads them.", [12, 1]),
    # a block number given twice: refused where a block is a section or a site, noted where a material's
    # later block replaces what the earlier gave; a keyword given twice in a block: the last kept, noted
    "two damage blocks of site 1": (
        replace("DamageCard.qwl", "++End Damage\n", "++End Damage\n++Begin Damage, DmgID=1\n+Position\n"
                                                   "70.0, 10.0, 0.0, 0.0\n++End Damage\n"), -2,
        "DamageCard.qwl line 13, ++Begin Damage: site 1 also on line 3.", [13, 1]),
    "two section blocks of section 1": (
        replace("SectionCard.qwl", "++End Section\n", "++End Section\n" + SECOND_SECTION.replace("SecID=2", "SecID=1")
                + "++End Section\n"), -2,
        "SectionCard.qwl line 14, ++Begin Section: section 1 also on line 2.", [14, 1]),
    "two material blocks of material 1": (
        replace("MaterialCard.qwl", "++End Material\n", "++End Material\n++Begin Material, MatID=1\n+Elastic\n"
                                                       "70000.0, 0.3\n++End Material\n"), -1,
        "MaterialCard.qwl line 10, ++Begin Material: replaces material 1 of line 2.", [10, 1]),
    "thickness given twice": (replace("SectionCard.qwl", "+Extension", "+Thickness\n0.25\n+Extension"), -1,
                              "SectionCard.qwl line 9, +Thickness: given twice (line 7); the last is kept.", [9, 1]),
    "position given twice": (replace("DamageCard.qwl", "** one group", "+Position\n70 10 0\n** one group"), -1,
                             "DamageCard.qwl line 6, +Position: given twice (line 4); the last is kept.", [6, 1]),
    "update given twice": (replace("StepCard.qwl", "++End Step", "+Update\n5\n++End Step"), -1,
                           "StepCard.qwl line 7, +Update: given twice (line 5); the last is kept.", [7, 0]),
    # a block without its number
    **{f"{kind} block without its number": (replace(card, opening, opening.split(",")[0]), -2,
                                             f"{card} line {line}, {opening.split(',')[0]}: no {kind} number.",
                                             [line, 0])
       for kind, card, opening, line in [("section", "SectionCard.qwl", "++Begin Section, SecID=1", 2),
                                         ("material", "MaterialCard.qwl", "++Begin Material, MatID=1", 2),
                                         ("site", "DamageCard.qwl", "++Begin Damage, DmgID=1", 3)]},
    # a card that is no 8-bit text
    **{f"section card in {name}": (rebyte(["SectionCard.qwl"], encode), -2,
                                   f"SectionCard.qwl: {name}, not 8-bit text; save it as UTF-8.", [0, 0])
       for name, encode in [("UTF-16", lambda b: b.decode().encode("utf-16")),
                            ("UTF-32", lambda b: b.decode().encode("utf-32"))]},
    "material card holding NUL bytes": (rebyte(["MaterialCard.qwl"], lambda b: b.replace(b"0.28", b"0.2\x008")), -2,
                                        "MaterialCard.qwl: NUL bytes, not 8-bit text; save it as UTF-8.", [0, 0]),
    "deck in UTF-16": (rebyte(["plate.inp"], lambda b: b.decode().encode("utf-16")), -2,
                       "plate.inp: UTF-16, not 8-bit text; save it as UTF-8.", [0, 0]),
    # cycle parameters of a fatigue step (fatigue flag 1) outside what their rows mean; the place on the line
    **{f"fatigue {what} {value}": (fatigue_column(with_row(row, value)), -2,
                                    f"StepCard.qwl line 9, +Cycle: step 2 {what} {value} {fault}", [9, row])
       for what, row, value, fault in [
           ("period", 4, "-1", "not positive."), ("period", 4, "0", "not positive."),
           ("calculation time", 5, "-10", "not positive."), ("max. cycles", 6, "0", "not positive."),
           ("smallest jump", 7, "-10", "not positive."), ("largest jump", 8, "-1", "not positive."),
           ("permitted jump", 9, "-5", "negative."), ("largest cycle", 10, "-1000", "not positive.")]},
    "fatigue smallest jump above the largest": (
        fatigue_column(with_row(7, "20")), -2, "StepCard.qwl line 9, +Cycle: step 2 smallest jump 20 above largest 10.",
        [9, 7]),
    "fatigue column over two lines, a negative jump": (
        fatigue_column("0, 1, 1, 2.0, 1.0,\n100, -1, 10, 5, 1000"), -2,
        "StepCard.qwl line 10, +Cycle: step 2 smallest jump -1 not positive.", [10, 2]),
    "fatigue column of permitted jump 0, next to a static column of zeros": (
        fatigue_column(with_row(9, "0")), 0, "", None),
    # a fatigue step whose column holds fewer than the 10 rows the fatigue laws read would run as a static
    # one: refused, naming the line of the step's values, the step and the count
    "fatigue column one row short": (cycle_block(ZEROS_9, FATIGUE_9), -2,
                                     "StepCard.qwl line 9, +Cycle: step 2 is a fatigue step; 9 rows, 10 expected.",
                                     [9, 9]),
    "fatigue column first, one row short": (
        cycle_block(FATIGUE_9, ZEROS_9), -2,
        "StepCard.qwl line 8, +Cycle: step 1 is a fatigue step; 9 rows, 10 expected.", [8, 9]),
    "fatigue step named by the deck, columns of nine zeros": (
        both(replace("plate.inp", "Tension-QWL_STRUCTRESPONSE", "Tension-QWL_FATIGUE"), cycle_block(ZEROS_9, ZEROS_9)),
        -2, "StepCard.qwl line 9, +Cycle: step 2 is a fatigue step; 9 rows, 10 expected.", [9, 9]),
    "fatigue step named by the deck, one value a step": (
        both(replace("plate.inp", "Tension-QWL_STRUCTRESPONSE", "Tension-QWL_FATIGUE"), cycle_block("0", "0")),
        -2, "StepCard.qwl line 9, +Cycle: step 2 is a fatigue step; 1 row, 10 expected.", [9, 1]),
    # a "+Cycle" list one value short or long (one forgotten or doubled in either column), or a deck given a
    # step more than the card has columns for: each step's column after the slip would be re-laid by a row,
    # its fatigue flag landing in another row and the step running static (cycle 1, life 0). Refused naming
    # the "+Cycle" line, the count and the steps, where the start went on with a note naming the last values
    **{f"cycle list: {what}": (damage, -2,
                               f"StepCard.qwl line 7, +Cycle: {count} values for {steps} steps, not a whole number "
                               "per step.", [7, count])
       for what, damage, count, steps in [
           ("fatigue column's last row forgotten", cycle_block(ZEROS_10, FATIGUE_9), 19, 2),
           ("fatigue column's row 5 forgotten", cycle_block(ZEROS_10, fatigue_row(5, 0)), 19, 2),
           ("a zero too many in the static column", cycle_block(ZEROS_10 + ", 0", FATIGUE), 21, 2),
           ("a zero forgotten in the static column", cycle_block(ZEROS_9, FATIGUE), 19, 2),
           ("fatigue column first, its row 3 doubled", cycle_block(fatigue_row(3, 2), ZEROS_10), 21, 2),
           ("fatigue column first, a zero forgotten after it", cycle_block(FATIGUE, ZEROS_9), 19, 2),
           ("a step added to the deck", both(third_step, fatigue_column(FATIGUE)), 20, 3)]},
    # "+Cycle" values after a comment line would leave the steps' columns re-laid (or one lost): refused,
    # naming the first line after the comment
    **{f"comment line between the cycle columns, {first} first": (
        cycle_block(columns[0], "** step 2", columns[1]), -2,
        "StepCard.qwl line 10, +Cycle: values cut off by a comment line.", [10, 0])
       for first, columns in [("static", (", ".join(["0"] * 10), FATIGUE)),
                              ("fatigue", (FATIGUE, ", ".join(["0"] * 10)))]},
    # a damage site outside 1 to the number of blocks (blocks deleted, the later ones not renumbered; 0, -1):
    # refused naming the block's line, the line first in the record's integers
    **{f"damage sites {', '.join(map(str, sites))}": (
        damage_sites(*sites), -2,
        f"DamageCard.qwl line {line}, ++Begin Damage: site {site} outside 1 to {len(sites)}.", [line, site])
       for sites, line, site in [((1, 2, 5), 23, 5), ((1, 2, 0), 23, 0), ((-1,), 3, -1), ((1, 3), 13, 3)]},
    # ply angles after a comment line among them would leave the section fewer plies: refused there, the
    # damage card's groups, written for the eight plies, not blamed
    "comment line among the ply angles": (
        replace("SectionCard.qwl", "0, 45, -45, 90, 90, -45, 45, 0", "0, 45, -45, 90\n** mirror\n90, -45, 45, 0"),
        -2, "SectionCard.qwl line 8, +Orientation: values cut off by a comment line.", [8, 1]),
    # a section strength of no values is none: noted, as a keyword of no values elsewhere
    "section strength of no values": (replace("SectionCard.qwl", "+Strength\n1500.0\n", "+Strength\n"), -1,
                                      "SectionCard.qwl line 11, +Strength: no values.", [11, 0]),
    # a value of more digits than any number needs: read as written unless it is too large for a real
    "strength of 401 digits, too large for a real": (
        replace("MaterialCard.qwl", "1500.0, 40.0", "1" + "0" * 400 + ".0, 40.0"), -2,
        "MaterialCard.qwl line 8, +Strength: '1000000000000000' is no number.", [8, 1]),
    "strength 1e400, too large for a real": (
        replace("MaterialCard.qwl", "1500.0, 40.0", "1500.0, 1e400"), -2,
        "MaterialCard.qwl line 8, +Strength: '1e400' is no number.", [8, 2]),
}


# What a job start fills: arrays, and counts with the values they hold before it.
ARRAYS = [(q.jobdata, "stepid"), (q.impactdata, "cprops"), (q.loaddata, "dprops"), (q.materialdata, "matidlist"),
          (q.materialdata, "peprops"), (q.materialdata, "temperatures"), (q.sectiondata, "plyorientation"),
          (q.sectiondata, "plythickness"), (q.sectiondata, "sehmatrix"), (q.damagedata, "delamdds"),
          (q.bukdata, "bukintdatalist"), (q.shokriehdata, "cycleprops")]
COUNTS = [(q.jobdata, "nsteps"), (q.jobdata, "solverid"), (q.loaddata, "nimp"), (q.damagedata, "ndmg"),
          (q.sectiondata, "nsec"), (q.sectiondata, "nplies"), (q.debugdata, "nupdate"), (q.materialdata, "ntempdata")]


def counts():
    return {name: int(getattr(rec, name)) for rec, name in COUNTS}


@pytest.mark.parametrize("damage, errstat, text, intv", CASES.values(), ids=CASES.keys())
def test_job_start_names_what_is_wrong_with_its_cards(cards, tmp_path, damage, errstat, text, intv):
    if damage:
        damage(cards)
    q.materialdata.temperatures = None
    for k, (rec, name) in enumerate(COUNTS):
        setattr(rec, name, -7 - k)        # values no start sets
    before = counts()
    start(cards)
    assert int(err.errstat) == errstat
    if errstat:
        want = text.format(dir=cards)
        if len(want) <= 80:
            assert message() == want
        else:   # the directory gives way at its front, the file's name stays
            head = want[:want.index(str(cards))]
            assert len(message()) == 80 and message().startswith(head + "...") and want.endswith(message()[len(head) + 3:])
        if intv is not None:
            assert err.errintv[:2].tolist() == intv
    if errstat <= -2:
        # refused: the records hold nothing of it, and the corrected job starts without a job end
        assert [name for rec, name in ARRAYS if getattr(rec, name) is not None] == []
        assert counts() == before
    else:   # started, notes and all
        assert q.jobdata.stepid.tolist() == [0, 2] and q.materialdata.peprops is not None
        reset()
    err.rsxerr(1)
    good = tmp_path / "good"
    shutil.copytree(EXAMPLE, good)
    start(good)
    assert int(err.errstat) == 0
    assert (int(q.sectiondata.nplies), int(q.sectiondata.nsec)) == (8, 1)
    np.testing.assert_array_equal(q.materialdata.peprops[:9, 0, 0], [float(v) for v in ELASTIC.split(",")])
    np.testing.assert_array_equal(q.sectiondata.plyorientation[:, 0], [0, 45, -45, 90, 90, -45, 45, 0])
    np.testing.assert_array_equal(q.damagedata.delamdds[:2, :, 0].T, [[0, 0]] * 3 + [[8, 5]] + [[0, 0]] * 3)
    assert q.jobdata.stepid.tolist() == [0, 2] and int(q.damagedata.ndmg) == 1


# ---- cards as an analyst types them: what they say is read ---------------------------------

STRENGTH = [1500.0, 40.0, 40.0, 1500.0, 246.0, 246.0, 68.0, 68.0, 50.0, 80.0]
ANGLES = [0, 45, -45, 90, 90, -45, 45, 0]
# what the example's cards state, its step switches set apart from their defaults
SWITCHES = replace("StepCard.qwl", "TYPE=ELEMENT\n0\n+Update\n1\n", "TYPE=ELEMENT\n7\n+Update\n3\n")
AS_STATED = {
    "stepid": [0, 2], "edebug": 7, "nupdate": 3, "nplies": 8, "nsec": 1, "secidlist": [1],
    "plyorientation": ANGLES, "plythickness": [0.125] * 8, "matidlist": [1] * 8, "seflags": [1, 1],
    "xcstrength": [1500.0], "peprops": [[float(v) for v in ELASTIC.split(",")]] * 8, "psprops": [STRENGTH] * 8,
    "ndmg": 1, "dmgplane": [50.0, 10.0, 0.0, 0.0], "delamdds": [[0, 0]] * 3 + [[8, 5]] + [[0, 0]] * 3,
}


def as_read():
    sd, md, dd = q.sectiondata, q.materialdata, q.damagedata
    return {
        "stepid": q.jobdata.stepid.tolist(), "edebug": int(q.debugdata.edebug), "nupdate": int(q.debugdata.nupdate),
        "nplies": int(sd.nplies), "nsec": int(sd.nsec), "secidlist": sd.secidlist.tolist(),
        "plyorientation": sd.plyorientation[:, 0].tolist(), "plythickness": sd.plythickness[:, 0].tolist(),
        "matidlist": md.matidlist[:, 0].tolist(), "seflags": sd.seflags[:, 0].tolist(),
        "xcstrength": sd.xcstrength.tolist(), "peprops": md.peprops[:9, :, 0].T.tolist(),
        "psprops": md.psprops[:10, :, 0].T.tolist(), "ndmg": int(dd.ndmg),
        "dmgplane": None if dd.dmgplane is None else dd.dmgplane[:, 0].tolist(),
        "delamdds": None if dd.delamdds is None else dd.delamdds[:2, :, 0].T.tolist(),
    }


BOM = b"\xef\xbb\xbf"


def opening_first(data):
    """A file without the comment lines at its start: a card then opens with its block."""
    lines = data.split(b"\n")
    while lines and lines[0].startswith(b"**"):
        lines.pop(0)
    return b"\n".join(lines)


def keyword_case_mixed(line):
    """The keyword of a card's keyword line in alternating case, its options as written."""
    if line[:1] != "+":
        return line
    keyword, comma, options = line.partition(",")
    return "".join(c.upper() if k % 2 else c.lower() for k, c in enumerate(keyword)) + comma + options


def indent_keyword_lines(line):
    """Card keyword lines after a tab and a blank, the deck's after two blanks; comments stay."""
    if line[:1] == "+":
        return "\t " + line
    return "  " + line if line[:1] == "*" and line[:2] != "**" else line


def value_lines_run_on(line):
    """A line of several values split in two, a comma at the end of the first."""
    items = re.split(r"\s*,\s*", line)
    if line[:1] in "+*" or len(items) < 2:
        return line
    half = len(items) // 2
    return ", ".join(items[:half]) + ",\n" + ", ".join(items[half:]) + ","


TYPED = {
    # values separated by tabs, keyword lines, options and comments too
    **{f"tabs in {name}": retype([name], tabs_for_blanks) for name in ALL_FILES},
    "tabs in every file": retype(ALL_FILES, tabs_for_blanks),
    # indented keyword lines, in the cards and the deck's step lines
    "indented strength": replace("MaterialCard.qwl", "+Strength", " +Strength"),
    "every keyword line indented": retype(ALL_FILES, indent_keyword_lines),
    # a value line may start with its sign
    "signed values": both(replace("SectionCard.qwl", "1, 1\n", "+1, +1\n"),
                          replace("SectionCard.qwl", "0, 45,", "+0, +45,"),
                          replace("SectionCard.qwl", "0.125\n", "+0.125\n"),
                          replace("DamageCard.qwl", "50.0, 10.0", "+50.0, +10.0")),
    # lists run on over lines with a comma at each line end, and a blank before a comma
    "commas at line ends": retype(CARD_FILES, value_lines_run_on),
    "blanks before commas": retype(CARD_FILES, lambda line: line.replace(", ", " , ")),
    # block lines with more than one blank, or a tab, between their words, as the keyword search reads them
    "block words spaced apart": both(replace("SectionCard.qwl", "++Begin Section", "++Begin  Section"),
                                     replace("MaterialCard.qwl", "++Begin Material", "++Begin \tMaterial"),
                                     replace("DamageCard.qwl", "++Begin Damage", "++Begin\t\tDamage"),
                                     replace("StepCard.qwl", "++End Step", "++End   Step")),
    # a slash ends the values of its line, attached to the last value or followed by a note
    "slash after the values": both(replace("SectionCard.qwl", "1, 1\n", "1, 1/\n"),
                                   replace("DamageCard.qwl", "50.0, 10.0, 0.0, 0.0", "50.0, 10.0, 0.0, 0.0 / centre")),
    # labels and options with blanks or tabs around "="
    "labels with blanks around =": both(
        replace("MaterialCard.qwl", "MatID=1", "MatID = 1"), replace("SectionCard.qwl", "SecID=1", "SecID\t=\t1"),
        # passed over: read as a strength, its missing value would be refused
        replace("SectionCard.qwl", "++End Section", "+Strength, TYPE = INSITU\n++End Section"),
        replace("DamageCard.qwl", "DmgID=1", "DmgID =1"),
        replace("DamageCard.qwl", "TYPE=Delamination", "TYPE = Delamination"),
        replace("StepCard.qwl", "TYPE=ELEMENT", "TYPE =ELEMENT")),
    # line ends as editors write them: a trailing CR reads as nothing, a CR alone ends the line
    "CR LF in every file": rebyte(ALL_FILES, lambda b: b.replace(b"\n", b"\r\n")),
    "CR LF, the last line without one": rebyte(ALL_FILES, lambda b: b.rstrip(b"\n").replace(b"\n", b"\r\n")),
    "CR CR LF in every file": rebyte(ALL_FILES, lambda b: b.replace(b"\n", b"\r\r\n")),
    "CR alone in every file": rebyte(ALL_FILES, lambda b: b.replace(b"\n", b"\r")),
    "last lines without a line end": rebyte(ALL_FILES, lambda b: b.rstrip(b"\n")),
    # a UTF-8 byte-order mark before a card's first block, or before the deck, is nothing
    "byte-order mark, cards opening with their block": rebyte(ALL_FILES, lambda b: BOM + opening_first(b)),
    "byte-order mark and CR LF": rebyte(ALL_FILES, lambda b: BOM + opening_first(b).replace(b"\n", b"\r\n")),
    # blanks and tabs after values and keywords, a comma at a keyword line's end, keywords in any case
    "blanks and tabs at line ends": retype(ALL_FILES, lambda line: line + " \t " if line else line),
    "a comma at the end of keyword lines": retype(CARD_FILES, lambda line: line + "," if line[:1] == "+" else line),
    "keywords in mixed case": retype(CARD_FILES, keyword_case_mixed),
    # blanks or a tab between a keyword's "+" and its first letter, after a comment line too
    "blanks after the plus of keyword lines": retype(CARD_FILES, lambda line: re.sub(r"^(\++)", r"\1 \t", line)),
    # lines longer than 256 characters: keyword lines after many blanks, labels and values after many
    "lines longer than 256 characters": retype(ALL_FILES, lambda line: " " * 300 + line if line[:1] == "+"
                                               else line.replace(", ", "," + " " * 300)),
    # LF and CR alone, mixed in one file
    "LF and CR alone mixed": rebyte(ALL_FILES, lambda b: b"".join(
        part + (b"\r" if k % 2 else b"\n") for k, part in enumerate(b.split(b"\n")[:-1])) + b.split(b"\n")[-1]),
    # blank lines inside the blocks, comment lines between the blocks and before keyword lines
    "blank lines after every line": retype(CARD_FILES, lambda line: line + "\n\n \t" if line else line),
    "comment lines between blocks and keywords": retype(
        CARD_FILES, lambda line: "** note, 1, 2\n" + line + ("\n** after, 3" if line[:5] == "++End" else "")
        if line[:1] == "+" else line),
}


@pytest.mark.parametrize("damage", TYPED.values(), ids=TYPED.keys())
def test_cards_typed_otherwise_are_read_as_they_state(cards, damage):
    SWITCHES(cards)
    damage(cards)
    start(cards)
    assert int(err.errstat) == 0, message()
    assert as_read() == AS_STATED


@pytest.mark.parametrize("line_end", [b"\n", b"\r\n", b"\r"], ids=["LF", "CR LF", "CR"])
def test_deck_step_and_impactor_lines_typed_with_tabs(cards, line_end):
    with open(cards / "plate.inp", "a") as deck:
        deck.write("\t*Step,\tname=Drop-QWL_IMPACT\n*Static\n\t*Instance,\tname = Ball-QWL_SENSORELEMENT\n"
                   "0\t0,\t12.5,\n")
    rebyte(["plate.inp"], lambda b: b.replace(b"\n", line_end))(cards)
    start(cards)
    assert int(err.errstat) == 0, message()
    assert q.jobdata.stepid.tolist() == [0, 2, 3]
    assert int(q.loaddata.nimp) == 1 and q.loaddata.dprops[1:4, 0].tolist() == [0.0, 0.0, 12.5]


def test_outline_with_blanks_around_its_labels(cards):
    # a matrix zone of ply 2 outlined by a triangle, its options written with blanks around "="
    replace("DamageCard.qwl", "++End Damage", "+Abstraction, TYPE = Matrix\n1, 0, 0, 0\n2, 6.0, 4.0, 0\n"
            "+Table, LayID = 2, TYPE = Matrix\n1, -3.0, -2.0\n2,\t3.0, -2.0\n 3, 0.0, 2.5\n++End Damage")(cards)
    start(cards)
    assert int(err.errstat) == 0, message()
    assert q.damagedata.matrixdds[:2, 1, 0].tolist() == [6.0, 4.0]
    # (entry, ply, kind, site): kind 3 is the matrix
    assert q.damagedata.dmgpoints[:9, 1, 2, 0].tolist() == [1, -3, -2, 2, 3, -2, 3, 0, 2.5]


def test_start_while_a_job_is_open_is_refused_and_changes_nothing(cards, tmp_path):
    start(cards)
    assert int(err.errstat) == 0
    kept = {name: np.copy(getattr(rec, name)) for rec, name in ARRAYS if getattr(rec, name) is not None}
    other = tmp_path / "other"
    shutil.copytree(EXAMPLE, other)
    replace("SectionCard.qwl", "0, 45, -45, 90, 90, -45, 45, 0", "90 0 0 90 90 0 0 90")(other)
    (other / "plate.inp").write_text((other / "plate.inp").read_text() + "*Step, name=Drop-QWL_IMPACT\n")
    before = counts()
    start(other)
    assert int(err.errstat) == -3
    assert message() == "Job start refused: a job is still open, called by uexternaldb_iocontrol."
    assert counts() == before
    for rec, name in ARRAYS:
        if name in kept:
            np.testing.assert_array_equal(getattr(rec, name), kept[name], err_msg=name)
        else:
            assert getattr(rec, name) is None, name
    # ended, the other job starts
    top.uexternaldb_iocontrol(3, 0, [0.0, 0.0], 0.0, 1, 1)
    err.rsxerr(1)
    start(other)
    assert int(err.errstat) == 0 and q.jobdata.stepid.tolist() == [0, 2, 3]
    np.testing.assert_array_equal(q.sectiondata.plyorientation[:, 0], [90, 0, 0, 90, 90, 0, 0, 90])


def test_groups_naming_no_interface_stay_at_their_position(cards):
    zeros = GROUPS_1_TO_3.replace("1,", "0,").replace("2,", "0,").replace("3,", "0,")
    replace("DamageCard.qwl", GROUPS_1_TO_3 + "4, 8.0", zeros + "0, 8.0")(cards)
    start(cards)
    assert int(err.errstat) == 0
    np.testing.assert_array_equal(q.damagedata.delamdds[:2, :, 0].T, [[0, 0]] * 3 + [[8, 5]] + [[0, 0]] * 3)


def test_section_opened_inside_another_keeps_both_sections(cards):
    replace("SectionCard.qwl", "+Extension", SECOND_SECTION + "+Extension")(cards)
    q.iohandling.getsectiondatafromfile(str(cards / "none.inp"), str(cards))
    assert int(err.errstat) == -2
    assert (int(q.sectiondata.nsec), int(q.sectiondata.nplies)) == (2, 8)
    angles = q.sectiondata.plyorientation
    np.testing.assert_array_equal(angles[:, 0], [0, 45, -45, 90, 90, -45, 45, 0])
    np.testing.assert_array_equal(angles[:4, 1], [0, 90, 90, 0])
    np.testing.assert_array_equal(q.sectiondata.plythickness[:4, :], np.full((4, 2), 0.125))
    np.testing.assert_array_equal(q.sectiondata.plythickness[4:, 0], np.full(4, 0.125))
    assert q.materialdata.matidlist[:4, 1].tolist() == [1] * 4


# ---- elastic constants: a positive definite 3D stiffness, or refused --------------------

def nine_constants(values):
    """(E1, E2, E3, nu12, nu13, nu23, G12, G13, G23) of 2, 5 or 9 card values."""
    if len(values) == 2:
        e, nu = values
        return [e] * 3 + [nu] * 3 + [e / (2 * (1 + nu))] * 3
    if len(values) == 5:
        e1, e2, nu12, nu23, g12 = values
        return [e1, e2, e2, nu12, nu12, nu23, g12, g12, e2 / (2 * (1 + nu23))]
    return list(values)


def positive_definite(values):
    """Whether the 6 x 6 orthotropic stiffness (Nye order) of the constants is finite and positive definite."""
    e1, e2, e3, nu12, nu13, nu23, g12, g13, g23 = np.array(nine_constants(values), dtype=float)
    with np.errstate(all="ignore"):
        s = np.zeros((6, 6))
        s[:3, :3] = [[1 / e1, -nu12 / e1, -nu13 / e1],
                     [-nu12 / e1, 1 / e2, -nu23 / e2],
                     [-nu13 / e1, -nu23 / e2, 1 / e3]]
        s[3, 3], s[4, 4], s[5, 5] = 1 / g12, 1 / g13, 1 / g23
        if not np.all(np.isfinite(s)):
            return False
        try:
            c = np.linalg.inv(s)
        except np.linalg.LinAlgError:
            return False
    return bool(np.all(np.isfinite(c)) and np.linalg.eigvalsh(c).min() > 0.0)


T300 = [181000.0, 10300.0, 10300.0, 0.28, 0.28, 0.40, 7170.0, 7170.0, 3680.0]


def with_(**changes):
    names = ["e1", "e2", "e3", "nu12", "nu13", "nu23", "g12", "g13", "g23"]
    return [changes.get(n, v) for n, v in zip(names, T300)]


CONSTANTS = [
    T300,
    with_(nu12=1.5),                 # above 1, and legitimate for E1/E2 = 17.6
    with_(nu12=4.0),                 # nu12^2 still below E1/E2, but the 3D determinant is not
    with_(nu12=5.0),
    with_(e1=-181000.0),
    with_(nu23=1.2),                 # a plane-stress check passes it
    with_(g23=-3680.0),              # so it does this
    with_(e2=0.0),
    [-1.0] * 9,
    [1e308] * 9,
    [70000.0, 0.49],                 # isotropic
    [70000.0, 0.6],                  # plane stress would take it; 3D refuses nu above 1/2
    [181000.0, 10300.0, 0.28, 0.40, 7170.0],   # transversely isotropic
    [181000.0, 10300.0, 0.28, -1.2, 7170.0],   # G23 = E2 / (2 (1 + nu23)) negative
]


@pytest.mark.parametrize("values", CONSTANTS, ids=lambda v: " ".join(f"{x:g}" for x in v))
def test_elastic_constants_need_a_positive_definite_stiffness(cards, values):
    replace("MaterialCard.qwl", ELASTIC, ", ".join(repr(v) for v in values))(cards)
    start(cards)
    if positive_definite(values):
        assert int(err.errstat) == 0
        np.testing.assert_allclose(q.materialdata.peprops[:9, 0, 0], nine_constants(values), rtol=1e-15)
    else:
        assert int(err.errstat) == -2
        assert message() == "MaterialCard.qwl line 4, +Elastic: material 1 not positive definite."
        assert err.errintv[:2].tolist() == [4, 1]


def test_table_of_constants_holds_both_kinds():
    kinds = [positive_definite(v) for v in CONSTANTS]
    assert kinds.count(True) >= 4 and kinds.count(False) >= 8


MODEL_DATA = ("                 E L E M E N T   D E F I N I T I O N S\n\n"
              "         1  S4R          1       1       2       3       4\n\n  ELEMENT SETS\n"
              "                    N O D E   D E F I N I T I O N S\n\n"
              + "".join(f"{n:>10d}  {x:14.6E}  {y:14.6E}  {0.0:14.6E}\n"
                        for n, (x, y) in enumerate([(0, 0), (100, 0), (100, 20), (0, 20)], start=1))
              + "\n  END OF NODES\n")


@pytest.mark.parametrize("damage", [None, remove("SectionCard.qwl")], ids=["started", "refused"])
def test_explicit_analysis_start_reads_the_model_data_of_a_started_job_only(cards, damage):
    (cards / "plate.dat").write_text(MODEL_DATA)
    if damage:
        damage(cards)
    q.elementdata.nelem = 0
    q.jobdata.jobfilepath = str(cards / "plate")
    q.jobdata.joboutdir = str(cards)
    top.vexternaldb_iocontrol(0, np.array([0, 0, 1, 0], dtype=np.int32), np.zeros(3))
    if damage:
        assert int(err.errstat) == -2
        assert q.elementdata.elemlist is None and int(q.elementdata.nelem) == 0 and q.jobdata.stepid is None
    else:
        assert int(err.errstat) == 0
        assert q.elementdata.elemlist.tolist() == [1] and int(q.elementdata.nelem) == 1
        np.testing.assert_array_equal(q.nodaldata.nodalcoords[:, 2, 0], [100.0, 20.0, 0.0])


def test_explicit_analysis_start_notes_a_node_the_model_data_lack(cards):
    """Element 1 names node 3, which the node table does not give: the job starts, noted."""
    lines = MODEL_DATA.splitlines(keepends=True)
    (cards / "plate.dat").write_text("".join(line for line in lines if not line.startswith(f"{3:>10d}  ")))
    q.jobdata.jobfilepath = str(cards / "plate")
    q.jobdata.joboutdir = str(cards)
    top.vexternaldb_iocontrol(0, np.array([0, 0, 1, 0], dtype=np.int32), np.zeros(3))
    assert (int(err.errstat), message()) == (-1, "plate.dat: node 3 of element 1 is not in the node table.")
    assert err.errintv[:2].tolist() == [1, 3]
    assert q.jobdata.stepid.tolist() == [0, 2]
    np.testing.assert_array_equal(q.nodaldata.nodalcoords[:, :, 0].T, [[0, 0, 0], [100, 0, 0], [0, 0, 0], [0, 20, 0]])


# ---- what the cards store when a note is given: the data as written --------------------------------

STRENGTHS = [1500.0, 40.0, 40.0, 1500.0, 246.0, 246.0, 68.0, 68.0, 50.0, 80.0]


def started_with_note(text):
    assert int(err.errstat) == -1 and message() == text


def test_eleven_strengths_store_the_first_ten_at_every_ply(cards):
    replace("MaterialCard.qwl", "50.0, 80.0", "50.0, 80.0, 90.0")(cards)
    start(cards)
    started_with_note("MaterialCard.qwl line 7, +Strength: 11 values; the first 10 are stored.")
    ps = q.materialdata.psprops
    assert ps.shape == (10, 8, 1)
    np.testing.assert_array_equal(ps[:, :, 0].T, [STRENGTHS] * 8)


def test_eleven_strengths_scaled_by_a_table_with_a_column_for_each(cards):
    # two temperatures; the table lists every value written, the eleventh strength too: 2 x (9 + 11) factors
    factors = ["1 1"] * 9 + ["1 0.5"] * 10 + ["1 0.25"]
    replace("MaterialCard.qwl", "50.0, 80.0\n", "50.0, 80.0, 90.0\n+Temperature\n293.15 353.15\n"
            "+Table, TYPE=TEMPERATURE\n" + "\n".join(factors) + "\n")(cards)
    start(cards)
    assert int(err.errstat) == -1 and message().startswith("MaterialCard.qwl line 7, +Strength: 11 values")
    ps = q.materialdata.psprops[:, 0, 0]
    assert ps.shape == (20,)
    np.testing.assert_array_equal(ps, STRENGTHS + [0.5 * x for x in STRENGTHS])


@pytest.mark.parametrize("keyword, values, record, rows", [
    ("Fracture", [0, 0.2, 0.3, 0.4, 0.5, 0.6], "pfprops", 5),
    ("Hygrothermal", [1, 2, 3, 4, 5, 6, 7], "phprops", 5),
    ("Failure", [0, 1, 9, 3, 0, 4], "pfflags", 5),
])
def test_up_to_five_values_store_the_first_five(cards, keyword, values, record, rows):
    replace("MaterialCard.qwl", "++End Material", f"+{keyword}\n{', '.join(map(str, values))}\n++End Material")(cards)
    start(cards)
    started_with_note(f"MaterialCard.qwl line 9, +{keyword}: {len(values)} values; the first 5 are stored.")
    table = getattr(q.materialdata, record)
    assert table.shape[0] == rows
    np.testing.assert_array_equal(table[:, :, 0].T, [values[:rows]] * 8)


def test_misspelt_keywords_lose_their_data_as_before_and_the_job_starts(cards):
    replace("MaterialCard.qwl", "+Strength", "+Strenght")(cards)
    replace("SectionCard.qwl", "+Extension", "+Extention")(cards)
    replace("StepCard.qwl", "+Update\n1", "+Updte\n7")(cards)
    replace("DamageCard.qwl", "TYPE=Delamination", "TYPE=Delamniation")(cards)
    start(cards)
    # the first note is the first card's (the step card is read first)
    started_with_note("StepCard.qwl line 5: '+Updte' is not a keyword of this card.")
    assert q.jobdata.stepid.tolist() == [0, 2] and int(q.debugdata.nupdate) == 1
    assert not np.any(q.materialdata.psprops) and not np.any(q.sectiondata.seflags)
    assert q.damagedata.delamdds is None
    np.testing.assert_array_equal(q.materialdata.peprops[:9, 0, 0], [float(v) for v in ELASTIC.split(",")])


def test_the_card_of_the_example_gives_no_note(cards):
    start(cards)
    assert int(err.errstat) == 0


@pytest.mark.parametrize("given, plane", [
    ("50.0, 10.0, 0.0", [50, 10, 0, 0]),          # the angle left out: 0
    ("50.0, 10.0, 0.0, 30.0", [50, 10, 0, 30]),
    ("50.0 10.0\n2.5", [50, 10, 2.5, 0]),
])
def test_position_without_its_angle_stores_0(cards, given, plane):
    replace("DamageCard.qwl", "50.0, 10.0, 0.0, 0.0", given)(cards)
    start(cards)
    assert int(err.errstat) == 0
    np.testing.assert_array_equal(q.damagedata.dmgplane[:, 0], plane)


def delaminated_along_x_and_y():
    """Delamination flags of ply 4's points 7 along x and 7 along y of the site centre (50, 10): the
    8 x 5 zone of interface 4, turned by the site angle plus twice the 90 degrees of ply 4, takes
    the first only when the site angle is 0 (or 180), the second only when it is 90."""
    out = []
    for dx, dy in [(7.0, 0.0), (0.0, 7.0)]:
        sdv = np.zeros(12)
        q.damage.getdamagefromdds(sdv, np.array([50.0 + dx, 10.0 + dy, 0.0]), np.eye(3), 4, 1)
        out.append(int(sdv[3]))
    return out


def test_site_angle_left_out_turns_the_zones_as_angle_0(cards):
    replace("DamageCard.qwl", "50.0, 10.0, 0.0, 0.0", "50.0, 10.0, 0.0")(cards)
    start(cards)
    assert int(err.errstat) == 0
    assert delaminated_along_x_and_y() == [1, 0]


@pytest.mark.parametrize("given, angle, flags", [
    ("50.0, 10.0, 0.0, 0.0, 90.0", 90, [0, 1]),
    ("50.0, 10.0, 0.0, 90.0, 0.0", 0, [1, 0]),     # the fourth value is not the angle: the last is
    ("50.0 10.0 0.0\n0.0 0.0 90.0", 90, [0, 1]),
])
def test_position_of_more_values_turns_the_zones_by_the_last(cards, given, angle, flags):
    replace("DamageCard.qwl", "50.0, 10.0, 0.0, 0.0", given)(cards)
    start(cards)
    values = [float(v) for v in given.replace(",", " ").split()]
    started_with_note(f"DamageCard.qwl line 4, +Position: {len(values)} values; the last, {angle}, is the angle.")
    np.testing.assert_array_equal(q.damagedata.dmgplane[:, 0], values)
    assert delaminated_along_x_and_y() == flags


@pytest.mark.parametrize("given, limits", [
    ("0.1, 0.2, 0.3, 0.4, 0.5, 0.6", [0.1, 0.2, 0.3, 0.4, 0.5, 0.6] * 2),     # six: both halves
    ("1 2 3 4 5 6\n7 8 9 10 11 12", list(range(1, 13))),
])
def test_degradation_limits_of_six_or_twelve_values_at_every_ply(cards, given, limits):
    replace("MaterialCard.qwl", "++End Material", f"+Failure, TYPE=DEGRADATION\n{given}\n++End Material")(cards)
    start(cards)
    assert int(err.errstat) == 0, message()
    np.testing.assert_array_equal(q.materialdata.pelimits[:, :, 0].T, [limits] * 8)


@pytest.mark.parametrize("damage, kept", [
    (replace("DamageCard.qwl", "++Begin Damage", "++Begin Damge"), lambda: q.damagedata.ndmg == 0),
    (replace("StepCard.qwl", "++Begin Step", "++Begin Stp"), lambda: q.debugdata.edebug == 0),
], ids=["damage", "step"])
def test_misspelt_block_opening_is_noted_and_its_block_passed_over(cards, damage, kept):
    SWITCHES(cards)
    damage(cards)
    start(cards)
    assert int(err.errstat) == -1 and "is not a keyword of this card." in message()
    assert kept()
    assert q.sectiondata.plyorientation[:, 0].tolist() == ANGLES   # the other cards as written


# ---- keyword lines outside every block ------------------------------------------------------------

def before(card, opening, text):
    """`text` (keyword and values) put before the card's block opening."""
    return replace(card, opening, text + opening)


def after(card, end, text):
    """`text` put after the card's block end, the card's last line."""
    return replace(card, end + "\n", end + "\n" + text)


def all_cards_in_the_deck(where):
    """The deck holds the blocks of all four cards, whose files are gone: each reader reads the deck."""
    with open(where / "plate.inp", "a") as deck:
        for name in CARD_FILES:
            deck.write((where / name).read_text())
            (where / name).unlink()


def line_count(name):
    return len((EXAMPLE / name).read_text().splitlines())


# the line after the material block in a deck followed by the step, section and material cards
AFTER_MATERIAL_IN_DECK = sum(map(line_count, ["plate.inp", "StepCard.qwl", "SectionCard.qwl", "MaterialCard.qwl"])) + 1


@pytest.mark.parametrize("damage, note, unread", [
    # the global keywords of the material card, written before or after its block as if they stood apart
    (before("MaterialCard.qwl", "++Begin Material", "+ModelID\n1\n"),
     "MaterialCard.qwl line 2, +ModelID: outside every block; not read.", lambda: int(q.materialdata.modelid) == 0),
    (after("MaterialCard.qwl", "++End Material", "+Calibration, TYPE=Ratio\n-1.5\n"),
     "MaterialCard.qwl line 10, +Calibration: outside every block; not read.",
     lambda: q.materialdata.r_crit is None),
    (after("MaterialCard.qwl", "++End Material", "+I10\n2.5\n"),
     "MaterialCard.qwl line 10, +I10: outside every block; not read.", lambda: q.materialdata.i10 is None),
    (before("MaterialCard.qwl", "++Begin Material", "  +modelid\n1\n"),        # indented, in lower case
     "MaterialCard.qwl line 2, +modelid: outside every block; not read.", lambda: int(q.materialdata.modelid) == 0),
    # a per-ply keyword after its block's end
    (after("MaterialCard.qwl", "++End Material", "+Failure\n0, 1, 9, 3, 0\n"),
     "MaterialCard.qwl line 10, +Failure: outside every block; not read.",
     lambda: not np.any(q.materialdata.pfflags)),
    # a keyword of no card
    (before("MaterialCard.qwl", "++Begin Material", "+Density\n1.6e-9\n"),
     "MaterialCard.qwl line 2, +Density: outside every block; not read.", lambda: True),
    (after("SectionCard.qwl", "++End Section", "+Strength\n900.0\n"),
     "SectionCard.qwl line 14, +Strength: outside every block; not read.",
     lambda: q.sectiondata.xcstrength.tolist() == [1500.0]),
    (before("DamageCard.qwl", "++Begin Damage", "+Position\n1.0, 2.0, 3.0, 0.0\n"),
     "DamageCard.qwl line 3, +Position: outside every block; not read.",
     lambda: q.damagedata.dmgplane[:, 0].tolist() == [50.0, 10.0, 0.0, 0.0]),
    # the step card's keywords that count only in a block
    (before("StepCard.qwl", "++Begin Step", "+Debug, TYPE=ELEMENT\n7\n"),
     "StepCard.qwl line 2, +Debug: outside every block; not read.", lambda: int(q.debugdata.edebug) == 0),
    (after("StepCard.qwl", "++End Step", "+Update, TYPE=INC\n5\n"),
     "StepCard.qwl line 8, +Update: outside every block; not read.", lambda: int(q.debugdata.nupdate) == 1),
    (after("StepCard.qwl", "++End Step", "+Cycle, TYPE=DIRECT\n" + f"{ZEROS_10}\n{FATIGUE}\n"),
     "StepCard.qwl line 8, +Cycle: outside every block; not read.", lambda: q.shokriehdata.cycleprops is None),
    # a plain "+Update" waits for the next block's end: after the last one it is lost, and noted so
    (after("StepCard.qwl", "++End Step", "+Update\n5\n"),
     "StepCard.qwl line 8, +Update: no ++End Step after it; not read.", lambda: int(q.debugdata.nupdate) == 1),
    # the deck standing in for every card: a keyword between the blocks of the cards is read by none
    (both(all_cards_in_the_deck, replace("plate.inp", "++End Material\n", "++End Material\n+ModelID\n1\n")),
     f"plate.inp line {AFTER_MATERIAL_IN_DECK}, +ModelID: outside every block; not read.",
     lambda: int(q.materialdata.modelid) == 0),
], ids=["model before the block", "ratio after it", "i10", "model indented", "failure after the block",
        "a keyword of no card", "section strength", "damage position", "step debug", "step update of a type",
        "step cycle direct", "step update after the last block", "deck"])
def test_keyword_line_outside_every_block_is_noted(cards, damage, note, unread):
    """A keyword line before its card's block or after it is read by no block: its values were lost unsaid
    and the job started (a "+ModelID 1" written before "++Begin Material", the card page calling it global,
    left the resin law 0, whose first call was refused far from the card). The job starts with a note naming
    the card, the line and the keyword, the rest of the cards read as written."""
    damage(cards)
    start(cards)
    started_with_note(note)
    assert err.errintv[:2].tolist() == [int(note.split(" line ")[1].split(",")[0]), 0]
    assert unread()
    assert q.jobdata.stepid.tolist() == [0, 2] and q.sectiondata.plyorientation[:, 0].tolist() == ANGLES
    np.testing.assert_array_equal(q.materialdata.peprops[:9, 0, 0], [float(v) for v in ELASTIC.split(",")])


@pytest.mark.parametrize("damage, check", [
    # a plain "+Update" outside the blocks is held for the next block's end, as it always was
    (both(replace("StepCard.qwl", "+Update\n1\n", ""), before("StepCard.qwl", "++Begin Step", "+Update\n5\n")),
     lambda: int(q.debugdata.nupdate) == 5),
    # so is a plain "+Cycle", read where it stands
    (before("StepCard.qwl", "++Begin Step", f"+Cycle\n{ZEROS_10}\n{FATIGUE}\n"),
     lambda: q.shokriehdata.cycleprops[1, :].tolist() == [0.0, 1.0]),
    # the deck holding the blocks of every card, each between its own deck lines: a reader passes over the
    # blocks of the others and the deck's "*" lines without a word
    (all_cards_in_the_deck, lambda: as_read() == dict(AS_STATED, edebug=0, nupdate=1)),
    # ... and a plain "+Update" there, the step card's wherever it stands
    (both(all_cards_in_the_deck, replace("plate.inp", "++Begin Step", "+Update\n4\n++Begin Step"),
          replace("plate.inp", "+Update\n1\n", "")),
     lambda: int(q.debugdata.nupdate) == 4),
    # comments and blank lines outside the blocks say nothing
    (after("MaterialCard.qwl", "++End Material", "** end of the card\n\n  \n"), lambda: True),
], ids=["update before the block", "cycle before the block", "deck", "deck update", "comments"])
def test_lines_outside_the_blocks_that_are_read_or_say_nothing_start_clean(cards, damage, check):
    damage(cards)
    start(cards)
    assert int(err.errstat) == 0, message()
    assert check()


@pytest.mark.parametrize("damage, refusal", [
    # the note in the material card, the refusal in the damage card read after it
    (both(before("MaterialCard.qwl", "++Begin Material", "+ModelID\n1\n"),
          replace("DamageCard.qwl", "50.0, 10.0, 0.0, 0.0", "50.0, 10.0")),
     "DamageCard.qwl line 4, +Position: 2 values; x, y and z expected."),
    # both in the material card, the refusal after the note
    (both(before("MaterialCard.qwl", "++Begin Material", "+ModelID\n1\n"),
          replace("MaterialCard.qwl", "+Strength\n", "+Strength, ")),
     "MaterialCard.qwl line 9, +Strength: values on the keyword line."),
    # the note in the step card, read first; the section card refused
    (both(after("StepCard.qwl", "++End Step", "+Debug, TYPE=ELEMENT\n7\n"),
          replace("SectionCard.qwl", "+Orientation", "+Orientaton")),
     "SectionCard.qwl line 2, ++Begin Section: section 1 has no +Orientation."),
], ids=["material note, damage refusal", "material note, material refusal", "step note, section refusal"])
def test_keyword_outside_every_block_hides_no_later_refusal(cards, damage, refusal):
    damage(cards)
    start(cards)
    assert (int(err.errstat), message()) == (-2, refusal)
    assert q.jobdata.stepid is None and q.materialdata.peprops is None


# ---- every value a card holds is stored, or its line is named ------------------------------------

PLIES_96 = ", ".join(["45, -45, 0, 90"] * 24)


@pytest.mark.parametrize("damage, check", [
    # 96 ply angles on one line of 382 characters
    (replace("SectionCard.qwl", "0, 45, -45, 90, 90, -45, 45, 0", PLIES_96),
     lambda: (int(q.sectiondata.nplies), q.sectiondata.plyorientation[:, 0].tolist())
     == (96, [45.0, -45.0, 0.0, 90.0] * 24)),
    # strengths exported with 20 digits each, a line of 268 characters
    (replace("MaterialCard.qwl", STRENGTH_LINE, ", ".join(f"{v:.19E}" for v in STRENGTHS)),
     lambda: q.materialdata.psprops[:, 0, 0].tolist() == STRENGTHS),
    # a block line whose label stands after column 80
    (replace("MaterialCard.qwl", "++Begin Material, MatID=1", "++Begin Material," + " " * 70 + "MatID=1"),
     lambda: q.materialdata.peprops[:9, 7, 0].tolist() == [float(v) for v in ELASTIC.split(",")]),
    # a deck step line whose step word stands after column 80
    (replace("plate.inp", "*Step, name=Tension-QWL_STRUCTRESPONSE",
             "*Step, " + " " * 90 + "name=Tension-QWL_STRUCTRESPONSE"),
     lambda: q.jobdata.stepid.tolist() == [0, 2]),
], ids=["96 plies on one line", "20-digit strengths", "block label after column 80", "deck step word after column 80"])
def test_lines_longer_than_256_characters_are_read_whole(cards, damage, check):
    damage(cards)
    start(cards)
    assert int(err.errstat) == 0, message()
    assert check()


def test_orientation_with_an_option_keeps_its_plies_and_delaminations(cards):
    replace("SectionCard.qwl", "+Orientation", "+Orientation, TYPE=DEG")(cards)
    start(cards)
    started_with_note("SectionCard.qwl line 5, +Orientation: option 'TYPE=DEG' not used.")
    assert int(q.sectiondata.nplies) == 8 and q.sectiondata.plyorientation[:, 0].tolist() == ANGLES
    np.testing.assert_array_equal(q.damagedata.delamdds[:2, :, 0].T, [[0, 0]] * 3 + [[8, 5]] + [[0, 0]] * 3)


@pytest.mark.parametrize("damage, note, check", [
    # six strengths before the comment line are stored, the four after it are noted
    (replace("MaterialCard.qwl", "246.0, 246.0, ", "246.0, 246.0,\n** shear\n"),
     "MaterialCard.qwl line 10: values passed over; no keyword reads them.",
     lambda: q.materialdata.psprops[:, 0, 0].tolist() == STRENGTHS[:6] + [0.0] * 4),
    # interface 4, after the comment line, has no zone
    (replace("DamageCard.qwl", "3, 0.0, 0.0, 0\n", "3, 0.0, 0.0, 0\n** the one\n"),
     "DamageCard.qwl line 12: values passed over; no keyword reads them.",
     lambda: not np.any(q.damagedata.delamdds[:2, :, 0])),
], ids=["strengths", "damage groups"])
def test_values_after_a_comment_line_are_noted_not_read(cards, damage, note, check):
    damage(cards)
    start(cards)
    started_with_note(note)
    assert check()


def test_later_material_block_of_one_number_replaces_what_it_gives(cards):
    replace("MaterialCard.qwl", "++End Material\n", "++End Material\n++Begin Material, MatID=1\n+Elastic\n"
                                                   "70000.0, 0.25\n++End Material\n")(cards)
    start(cards)
    started_with_note("MaterialCard.qwl line 10, ++Begin Material: replaces material 1 of line 2.")
    g = 70000.0 / (2 * 1.25)
    np.testing.assert_allclose(q.materialdata.peprops[:9, :, 0].T, [[70000.0] * 3 + [0.25] * 3 + [g] * 3] * 8,
                               rtol=1e-15)
    assert q.materialdata.psprops[:, :, 0].T.tolist() == [STRENGTHS] * 8     # given by the first block only


@pytest.mark.parametrize("damage, note, check", [
    (replace("SectionCard.qwl", "+Extension", "+Thickness\n0.25\n+Extension"),
     "SectionCard.qwl line 9, +Thickness: given twice (line 7); the last is kept.",
     lambda: q.sectiondata.plythickness[:, 0].tolist() == [0.25] * 8),
    # five position values, the last the angle 90 (noted first); then four: the angle is the last list's, 0
    (both(replace("DamageCard.qwl", "50.0, 10.0, 0.0, 0.0", "50.0, 10.0, 0.0, 0.0, 90.0"),
          replace("DamageCard.qwl", "** one group", "+Position\n50.0, 10.0, 0.0, 0.0\n** one group")),
     "DamageCard.qwl line 4, +Position: 5 values; the last, 90, is the angle.",
     lambda: (q.damagedata.dmgplane[:4, 0].tolist() == [50, 10, 0, 0] and q.damagedata.dmgplane[4, 0] < -1e308
              and delaminated_along_x_and_y() == [1, 0])),
    # the first list of delamination groups names interfaces 1 to 4, the second only interface 2
    (replace("DamageCard.qwl", "++End Damage", "+Abstraction, TYPE=Delamination\n0, 0, 0, 0\n2, 3.0, 2.0, 0\n"
                                              "++End Damage"),
     "DamageCard.qwl line 12, +Abstraction: given twice (line 7); the last is kept.",
     lambda: q.damagedata.delamdds[:2, :, 0].T.tolist() == [[0, 0], [3, 2]] + [[0, 0]] * 5),
], ids=["thickness", "position", "delamination groups"])
def test_keyword_given_twice_keeps_the_last_whole(cards, damage, note, check):
    damage(cards)
    start(cards)
    started_with_note(note)
    assert check()


def test_cycle_parameters_of_a_static_and_a_fatigue_step(cards):
    fatigue_column(FATIGUE)(cards)
    start(cards)
    assert int(err.errstat) == 0, message()
    np.testing.assert_array_equal(q.shokriehdata.cycleprops.T, [[0] * 10, [float(v) for v in FATIGUE.split(", ")]])


# ---- a fatigue step reads the 10 rows of its "+Cycle" column -----------------------------------------------

@pytest.mark.parametrize("deck, columns, kinds, note", [
    # no fatigue step: nine rows a step are read as written
    (None, [ZEROS_9, ZEROS_9], [0, 2], None),
    # a step of kind 1 only because its name has no step word is no fatigue step by its name
    (replace("plate.inp", "Setup-QWL_INITIALIZATION", "Setup"), [ZEROS_9, ZEROS_9], [1, 2], None),
    # named by the deck, a column of ten zeros: its flag and its rows are there, and read as written; its
    # flag 0 runs the step static, noted as a step without "+Cycle" is (it said nothing)
    (replace("plate.inp", "Tension-QWL_STRUCTRESPONSE", "Tension-QWL_FATIGUE"),
     [", ".join(["0"] * 10)] * 2, [0, 1],
     "StepCard.qwl: step 2 named QWL_FATIGUE has fatigue flag 0; it runs static."),
    # eleven rows, the tolerance of jump algorithm 4 after the ten
    (None, [", ".join(["0"] * 11), FATIGUE + ", 0.5"], [0, 2], None),
], ids=["no fatigue step", "a step without a step word", "named, ten zeros", "eleven rows"])
def test_cycle_columns_that_no_fatigue_step_finds_short_start(cards, deck, columns, kinds, note):
    if deck:
        deck(cards)
    cycle_block(*columns)(cards)
    start(cards)
    assert (int(err.errstat), message()) == ((-1, note) if note else (0, message()))
    assert q.jobdata.stepid.tolist() == kinds
    written = [[float(v) for v in c.split(", ")] for c in columns]
    np.testing.assert_array_equal(q.shokriehdata.cycleprops.T, written)


# a fatigue step of the step card: flag 1, jump algorithm 1, period 1, calculation time 1e6, 100 cycles at
# most, jumps of 10 to 1e9, permitted jump 10, largest cycle number 1e12; the deck's other step static
FATIGUE_STEP_1 = "0, 1, 1, 1.0, 1e6, 100, 10, 1e9, 10, 1e12"
# a resin of law 1: E, nu, num, Xt, np, gamma, Xc/Xt, Woehler A and exponent, at two temperatures, degradation 0.5
RESIN_E, RESIN_NU, RESIN_XT, WOEHLER_A, WOEHLER_EXP, R_CRIT = 3000.0, 0.35, 80.0, 1.0, -0.1, -1.5
RESIN = [RESIN_E, RESIN_NU, 0.0, RESIN_XT, 1.0, 0.0, 1.5, WOEHLER_A, WOEHLER_EXP]


def resin_cycles(levels, period=1.0, step=1):
    """The resin point of element 1 in solver step `step`, driven uniaxially through the stress levels (over
    Xt) given, one increment of half a period each from step time 0, as a host drives it; the last state."""
    from support.umat_arguments import umat_args
    props = np.array([*RESIN, 293.15, *RESIN, 353.15, 0.5])
    stress, strain, state = np.zeros(6), np.zeros(6), np.zeros(22)
    for kinc, level in enumerate(levels, 1):
        t = 0.5 * period * (kinc - 1)
        target = level * RESIN_XT / RESIN_E * np.array([1.0, -RESIN_NU, -RESIN_NU, 0.0, 0.0, 0.0])
        args = umat_args(stress, state, strain, target - strain, props, time=(t, t), dtime=0.5 * period,
                         kinc=kinc, name="RESIN", jstep=(step, 1, 0, 0))
        state = q.toplevel.umat_resin(*args)[0]
        assert int(err.errstat) == 0, message()
        stress, strain = args[0], target
    return state


@pytest.mark.parametrize("rows, step", [(10, 1), (10, 2), (9, 1)])
def test_fatigue_step_of_the_cards_counts_cycles_in_the_resin_point_or_is_refused(cards, rows, step):
    """Two load cycles of 0.1 to 0.5 Xt in a fatigue step of the step card, its column first or after the
    static step's: with its ten rows the point counts them (cycle 1, then a jump of 10 after each) and uses
    the life of the Woehler law with its mean-stress correction; with the largest cycle number forgotten the
    start is refused, where the point used to run the step as a static one (cycle number 1, life 0)."""
    columns = [", ".join(["0"] * rows)] * 2
    columns[step - 1] = ", ".join(FATIGUE_STEP_1.split(", ")[:rows])
    cycle_block(*columns)(cards)
    replace("MaterialCard.qwl", "++End Material", f"+ModelID\n1\n+Calibration, TYPE=Ratio\n{R_CRIT}\n"
                                                  "++End Material")(cards)
    start(cards)
    if rows < 10:
        assert int(err.errstat) == -2
        assert message() == "StepCard.qwl line 8, +Cycle: step 1 is a fatigue step; 9 rows, 10 expected."
        assert err.errintv[:2].tolist() == [8, 9] and q.shokriehdata.cycleprops is None
        return
    assert int(err.errstat) == 0, message()
    state = resin_cycles([0.1, 0.5, 0.1, 0.5, 0.1], step=step)
    # Woehler life of a cycle of 0.1 to 0.5 Xt (mean 0.3, amplitude 0.2), tension-governed:
    # m = (1 - R)/(1 + R) = -5, N = (0.2 / ((1 - 0.3) + 0.2/m) / A)^(1/exponent)
    m = (1 - R_CRIT) / (1 + R_CRIT)
    nf = (0.2 / ((1 - 0.3) + 0.2 / m) / WOEHLER_A) ** (1 / WOEHLER_EXP)
    assert state[0] == pytest.approx(21.0, rel=1e-12)             # cycle 1, then jumps of 10 after each period
    assert state[12] == pytest.approx(nf, rel=1e-10)
    assert state[5] == pytest.approx(11.0 / nf, rel=1e-10)         # 1 cycle, then 10, at this amplitude
    assert state[5] == pytest.approx(7.1821304065e-5, rel=1e-10)


@pytest.mark.parametrize("damage", [None, remove("StepCard.qwl")], ids=["no +Cycle", "no step card"])
def test_fatigue_step_named_by_the_deck_without_cycle_parameters_is_noted(cards, damage):
    """The deck names step 2 a fatigue step while no step card gives "+Cycle": its points find no fatigue
    flag and run it as a static step. The job starts, with a note naming the step (it said nothing)."""
    replace("plate.inp", "Tension-QWL_STRUCTRESPONSE", "Tension-QWL_FATIGUE")(cards)
    replace("MaterialCard.qwl", "++End Material", f"+ModelID\n1\n+Calibration, TYPE=Ratio\n{R_CRIT}\n"
                                                  "++End Material")(cards)
    if damage:
        damage(cards)
    start(cards)
    assert (int(err.errstat), message()) == (
        -1, "StepCard.qwl: step 2 named QWL_FATIGUE has no +Cycle values; it runs static.")
    assert err.errintv[:2].tolist() == [2, 0]
    assert q.jobdata.stepid.tolist() == [0, 1] and q.shokriehdata.cycleprops is None
    err.rsxerr(1)
    state = resin_cycles([0.1, 0.5, 0.1, 0.5, 0.1], step=2)   # the two load cycles counted none
    assert (state[0], state[5]) == (1.0, 0.0)


NAMED_STEP_2 = replace("plate.inp", "Tension-QWL_STRUCTRESPONSE", "Tension-QWL_FATIGUE")
NAMED_STEPS_1_2 = both(NAMED_STEP_2, replace("plate.inp", "Setup-QWL_INITIALIZATION", "Setup-QWL_FATIGUE"))


def ten_more_named_steps(where):
    """Steps 3 to 12, each named a fatigue step."""
    with open(where / "plate.inp", "a") as deck:
        deck.writelines(f"*Step, name=Load{k}-QWL_FATIGUE\n*Static\n 1.0, 1.0\n*End Step\n" for k in range(3, 13))


def step_card_in_the_deck(where):
    with open(where / "plate.inp", "a") as deck:
        deck.write((where / "StepCard.qwl").read_text())
    (where / "StepCard.qwl").unlink()


@pytest.mark.parametrize("damage, note, intv", [
    # the step named in the deck, its "+Cycle" column with another fatigue flag than 1
    (both(NAMED_STEP_2, cycle_block(ZEROS_10, ZEROS_10)),
     "StepCard.qwl: step 2 named QWL_FATIGUE has fatigue flag 0; it runs static.", [2, 0]),
    (both(NAMED_STEP_2, cycle_block(ZEROS_10, with_row(2, "2"))),
     "StepCard.qwl: step 2 named QWL_FATIGUE has fatigue flag 2; it runs static.", [2, 0]),
    (both(NAMED_STEP_2, cycle_block(ZEROS_10, with_row(2, "0.5"))),
     "StepCard.qwl: step 2 named QWL_FATIGUE has fatigue flag 0.5; it runs static.", [2, 0]),
    # two steps named, each named in the note (only the first was)
    (NAMED_STEPS_1_2, "StepCard.qwl: steps 1, 2 named QWL_FATIGUE have no +Cycle; they run static.", [1, 2]),
    (both(NAMED_STEPS_1_2, remove("StepCard.qwl")),
     "StepCard.qwl: steps 1, 2 named QWL_FATIGUE have no +Cycle; they run static.", [1, 2]),
    (both(NAMED_STEPS_1_2, cycle_block(ZEROS_10, ZEROS_10)),
     "StepCard.qwl: steps 1, 2 named QWL_FATIGUE have flag 0; they run static.", [1, 2]),
    (both(NAMED_STEPS_1_2, cycle_block(ZEROS_10, with_row(2, "2"))),
     "StepCard.qwl: steps 1, 2 named QWL_FATIGUE have no flag 1; they run static.", [1, 2]),
    # of two named steps the one flagged 1 runs its fatigue: the other alone is named
    (both(NAMED_STEPS_1_2, cycle_block(ZEROS_10, FATIGUE)),
     "StepCard.qwl: step 1 named QWL_FATIGUE has fatigue flag 0; it runs static.", [1, 0]),
    # ten named steps: as many as the record holds, the rest left as "..."
    (ten_more_named_steps, "StepCard.qwl: steps 3, 4, ... named QWL_FATIGUE have no +Cycle; they run static.",
     [3, 4]),
    # the deck standing in for the step card: its "+Cycle" named by the deck
    (both(NAMED_STEP_2, cycle_block(ZEROS_10, ZEROS_10), step_card_in_the_deck),
     "plate.inp: step 2 named QWL_FATIGUE has fatigue flag 0; it runs static.", [2, 0]),
], ids=["flag 0", "flag 2", "flag 0.5", "two without cycle", "two without step card", "two of flag 0",
        "two of flags 0 and 2", "one of two flagged", "ten", "in the deck"])
def test_fatigue_steps_named_by_the_deck_that_run_static_are_each_noted(cards, damage, note, intv):
    """A step the deck names QWL_FATIGUE runs static where its "+Cycle" column's fatigue flag (row 2) is not
    1, as one without "+Cycle" does; that said nothing. Noted alike, naming every such step (the first two in
    the record's integers); the job starts."""
    damage(cards)
    start(cards)
    started_with_note(note)
    assert len(note) <= 80
    assert err.errintv[:2].tolist() == intv


def test_fatigue_step_named_by_the_deck_with_flag_0_counts_no_cycle_in_the_resin_point(cards):
    """What the note says: the resin point runs the step of flag 0 static, its two load cycles counting none;
    with flag 1 the same cycles count (cycle 21, test above)."""
    both(NAMED_STEP_2, cycle_block(ZEROS_10, with_row(2, "0")))(cards)
    replace("MaterialCard.qwl", "++End Material", f"+ModelID\n1\n+Calibration, TYPE=Ratio\n{R_CRIT}\n"
                                                  "++End Material")(cards)
    start(cards)
    started_with_note("StepCard.qwl: step 2 named QWL_FATIGUE has fatigue flag 0; it runs static.")
    err.rsxerr(1)
    state = resin_cycles([0.1, 0.5, 0.1, 0.5, 0.1], step=2)
    assert (state[0], state[5]) == (1.0, 0.0)


@pytest.mark.parametrize("written", [
    "1000." + "0" * 60,                      # 65 characters
    "1234.5678" + "0" * 300 + "9",           # a digit past all a real holds
    "0." + "0" * 100 + "15e103",
    "1500" + "0" * 70 + "e-70",
    "1e-400",                                # below every double: 0
    "1e-320",                                # below the normal doubles: the nearest value there
], ids=["65 characters", "310 digits", "100 zeros after the point", "an exponent after 74 digits", "1e-400",
        "1e-320"])
def test_values_of_many_digits_are_read_as_written(cards, written):
    replace("MaterialCard.qwl", "1500.0, 40.0", f"{written}, 40.0")(cards)
    replace("SectionCard.qwl", "+Strength\n1500.0", f"+Strength\n{written}")(cards)
    start(cards)
    assert int(err.errstat) == 0, message()
    assert q.materialdata.psprops[0, :, 0].tolist() == pytest.approx([float(written)] * 8, rel=1e-15)
    assert q.sectiondata.xcstrength.tolist() == pytest.approx([float(written)], rel=1e-15)
