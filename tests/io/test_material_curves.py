"""Calibration curves, single global values and curing data sets of the material card."""
import numpy as np
import pytest

import _qwelta

io = _qwelta.iohandling
mat = _qwelta.materialdata
LARGEST = np.finfo(np.float64).max
NONE = 2147483647


def read(job, text, matidlist=((1,),)):
    ids = np.array(matidlist, dtype=np.int32, order="F")
    mat.matidlist = ids
    (job / "MaterialCard.qwl").write_text(text)
    io.getmaterialdatafromfile(_qwelta.jobdata.jobfilepath, _qwelta.jobdata.joboutdir, *ids.shape)


def block(number, *keys):
    return f"++Begin Material, MatID={number}\n" + "".join(f"{k}\n{v}\n" for k, v in keys) + "++End Material\n"


TWO_TEMPERATURES = ("+Temperature", "293.15 353.15")


def test_two_lines_of_a_kind_fill_both_temperatures(job):
    read(job, block(1, TWO_TEMPERATURES,
                    ("+Calibration, TYPE=Normal, T=293.15", "0 0 0.01 100"),
                    ("+Calibration, TYPE=Normal, T=353.15", "0 0 0.02 80")))
    assert int(mat.nnormaldata) == 2 and mat.normalprops.shape == (2, 2, 2)
    np.testing.assert_array_equal(mat.normalprops[0], [[0, 0], [0.01, 100]])
    np.testing.assert_array_equal(mat.normalprops[1], [[0, 0], [0.02, 80]])


def test_kinds_share_the_temperature_slots(job):
    read(job, block(1, TWO_TEMPERATURES,
                    ("+Calibration, TYPE=Normal, T=293.15", "1 2"),
                    ("+Calibration, TYPE=Shear, T=293.15", "3 4")))
    np.testing.assert_array_equal(mat.normalprops[0, 0], [1, 2])
    np.testing.assert_array_equal(mat.shearprops[1, 0], [3, 4])
    # Slots no line fills hold zero.
    np.testing.assert_array_equal(mat.normalprops[1, 0], [0, 0])
    np.testing.assert_array_equal(mat.shearprops[0, 0], [0, 0])


def test_secant_points_from_pairs(job):
    read(job, block(1, ("+Calibration, TYPE=Secant, T=293", "1 2 3 4 5 6")))
    assert int(mat.nsecantdata) == 3
    np.testing.assert_array_equal(mat.secantprops[0, :, 0], [1, 3, 5])
    np.testing.assert_array_equal(mat.secantprops[0, :, 1], [2, 4, 6])


def test_flow_curve_of_seven_values_keeps_two_points(job):
    read(job, block(1, ("+Calibration, TYPE=Plasticity, T=293", "1 2 3 4 5 6 7")))
    assert int(mat.nflowdata) == 2 and mat.flowprops.shape == (1, 2, 3)
    np.testing.assert_array_equal(mat.flowprops[0], [[1, 2, 3], [4, 5, 6]])


@pytest.mark.parametrize("options", ["TYPE=Secant", "TYPE=Secant, T=1, T=2", "TYPE=Secant, t=1"])
def test_curve_lines_need_exactly_one_t_equals(job, options):
    read(job, block(1, ("+Calibration, TYPE=Secant, T=1", "7 8"), (f"+Calibration, {options}", "1 2")))
    np.testing.assert_array_equal(mat.secantprops[0, 0], [7, 8])


def test_last_block_gives_the_global_curves(job):
    read(job, block(1, ("+Calibration, TYPE=Plasticity, T=1", "1 2 3")) +
         block(5, ("+Calibration, TYPE=Plasticity, T=1", "4 5 6"), ("+Calibration, TYPE=Alpha2, T=1", "7 8")))
    np.testing.assert_array_equal(mat.flowprops[0, 0], [4, 5, 6])
    np.testing.assert_array_equal(mat.alpha2props[0, 0], [7, 8])


def test_equivalent_stress_and_ratio(job):
    read(job, block(1, ("+Calibration, TYPE=EquivalentStress", "1 10\n2 20\n3 30"),
                    ("+Calibration, TYPE=Ratio", "0.1"), ("+Calibration, TYPE=Ratio", "0.2"),
                    ("+I10", "3 4")))
    np.testing.assert_array_equal(mat.equivalentstress, [[1, 10], [2, 20], [3, 30]])
    np.testing.assert_array_equal(mat.r_crit, [0.2])
    np.testing.assert_array_equal(mat.i10, [3])


CURING = [("+GelPoint", "0.6"), ("+Enthalpie", "500"), ("+Expansion", "1e-5 4e-5"), ("+Shrinkage", "0.01 0.02"),
          ("+Curing", "0.9 0.01"), ("+Transition", "10 200 0.4"), ("+Curing, TYPE=RATE", "1 2 3 4 5 6 7 8 9"),
          ("+Curing, TYPE=MASTER", "1 2 3 4")]


def test_curing_sets_go_to_the_plies_of_the_material(job):
    read(job, block(3, *CURING), matidlist=((1, 3), (1, 1), (1, 1), (1, 3)))
    cu = mat.cuprops
    assert cu.shape == (9, 8, 4, 2)
    for p in (0, 3):
        np.testing.assert_array_equal(cu[:1, 0, p, 1], [0.6])
        np.testing.assert_array_equal(cu[:3, 5, p, 1], [10, 200, 0.4])
        np.testing.assert_array_equal(cu[:, 6, p, 1], np.arange(1, 10))
        np.testing.assert_array_equal(cu[:4, 7, p, 1], [1, 2, 3, 4])
        assert np.all(cu[4:, 7, p, 1] == LARGEST)
    assert np.all(cu[:, :, 1:3, 1] == LARGEST) and np.all(cu[:, :, :, 0] == LARGEST)


def test_seven_curing_keywords_store_nothing(job):
    read(job, block(1, *CURING[:-1]) + block(1, *CURING[1:]))
    assert np.all(mat.cuprops == LARGEST)
    read(job, block(1, *CURING[:-1]) + block(1, *CURING))
    np.testing.assert_array_equal(mat.cuprops[:1, 0, 0, 0], [0.6])


def test_curing_with_no_material_in_a_one_ply_model(job):
    later = [(k, "7") if k == "+GelPoint" else (k, v) for k, v in CURING]
    read(job, block(1, *CURING) + block(2, *later), matidlist=((NONE,),))
    np.testing.assert_array_equal(mat.cuprops[:1, 0, 0, 0], [7])


def test_curve_arrays_of_an_earlier_reading_are_written_within_their_extents(job, record):
    read(job, block(1, ("+Calibration, TYPE=Secant, T=1", "1 2")))
    # The job end keeps the curve arrays; a longer curve of a later card stays inside them.
    _qwelta.datahandling.deallocall()
    mat.matidlist = np.ones((1, 1), dtype=np.int32)
    read(job, block(1, ("+Calibration, TYPE=Secant, T=1", "5 6 7 8 9 10")))
    assert int(mat.nsecantdata) == 3
    assert mat.secantprops.shape[1] in (1, 3)
    np.testing.assert_array_equal(mat.secantprops[0, 0], [5, 6])
