"""Material points of a ply without material, or with empty properties: a recorded
error and zero stress and tangent, never non-finite values."""
import numpy as np
import pytest

import _qwelta
from error_support import message
from support.umat_arguments import umat_args

tl = _qwelta.toplevel
io = _qwelta.iohandling
ELASTIC9 = [140e3, 10e3, 9e3, 0.3, 0.28, 0.45, 5e3, 4.5e3, 3.5e3]

SECTIONS = """++Begin Section, SecID=1
+Material
1
+Orientation
0 45 -45 90 45 0
+Thickness
0.125
++End Section
++Begin Section, SecID=2
+Material
1
+Orientation
0 90 0
+Thickness
0.25
++End Section
"""
MATERIAL = f"++Begin Material, MatID=1\n+Elastic\n{' '.join(map(str, ELASTIC9))}\n++End Material\n"


@pytest.fixture
def two_sections(tmp_path, record):
    """Sections of six and three plies read from their cards: ply 6 of section 2 has no material."""
    _qwelta.datahandling.deallocall()
    sec = _qwelta.sectiondata
    sec.nsec, sec.nplies = 1, 1
    (tmp_path / "SectionCard.qwl").write_text(SECTIONS)
    (tmp_path / "MaterialCard.qwl").write_text(MATERIAL)
    deck = str(tmp_path / "none.inp")
    io.getsectiondatafromfile(deck, str(tmp_path))
    io.getmaterialdatafromfile(deck, str(tmp_path), int(sec.nplies), int(sec.nsec))
    assert (int(sec.nsec), int(sec.nplies)) == (2, 6) and record.errstat == 0
    yield record
    _qwelta.datahandling.deallocall()


def call(name, props, statev, ndi=3, ntens=6):
    routine = getattr(tl, name)
    dstran = np.linspace(1e-3, 2e-3, ntens)
    args = umat_args(np.zeros(ntens), statev, np.zeros(ntens), dstran, props, ndi=ndi)
    if name == "umat_porosity":
        args = args[:-2] + args[-1:]                       # no jstep
    return routine(*args)


def ply_state(ply, section, nstatv=40):
    statev = np.zeros(nstatv)
    statev[20:22] = ply, section
    return statev


@pytest.mark.parametrize("routine", ["umat_lamina", "umat_hyper"])
@pytest.mark.parametrize("ply, section", [(6, 2), (4, 2), (7, 1), (1, 3)])
def test_ply_without_material_records_and_returns_zeros(two_sections, routine, ply, section):
    stress, statev, ddsdde, *_ = call(routine, [1.0], ply_state(ply, section))
    assert two_sections.errstat == -2
    assert message() == f"No material data for ply {ply} of section {section} in {routine}."
    assert not stress.any() and not ddsdde.any()
    assert two_sections.errintv[:2].tolist() == [ply, section]        # the ply and section asked for


@pytest.mark.parametrize("routine", ["umat_lamina", "umat_hyper"])
def test_ply_with_material_reads_its_constants(two_sections, routine):
    stress, statev, ddsdde, *_ = call(routine, [1.0], ply_state(3, 2))
    reference, *_ = call(routine, ELASTIC9, ply_state(3, 2))
    assert two_sections.errstat == 0
    np.testing.assert_allclose(stress, reference, rtol=1e-12)
    assert np.isfinite(ddsdde).all() and ddsdde[0, 0] > ELASTIC9[0]


@pytest.mark.parametrize("routine", ["umat_lamina", "umat_hyper"])
@pytest.mark.parametrize("ply, section, what", [
    # the record holds them to an Int, and so does the message
    (1e30, 2, "No material data for ply 2147483647 of section 2"),               # far past any Int
    (-1e30, 2, "No material data for ply -2147483648 of section 2"),
    (2.0**31, 2, "No material data for ply 2147483647 of section 2"),            # just past the largest Int
    (3, 2.0**32 + 2, "No material data for ply 3 of section 2147483647"),        # wraps to 2 if cast through 64 bits
    (np.nan, 2, "Non-finite input"),
    (3, -np.inf, "Non-finite input"),
])
def test_ply_entry_that_no_int_holds_is_refused(two_sections, routine, ply, section, what):
    statev = ply_state(ply, section)
    stress, statev_new, ddsdde, *_ = call(routine, [1.0], statev.copy())
    assert two_sections.errstat == -2
    assert message() == f"{what} in {routine}."
    assert not stress.any() and not ddsdde.any()
    np.testing.assert_array_equal(statev_new[20:22], statev[20:22])
    if what.startswith("No material"):                               # the record holds them to an Int
        held = [int(np.clip(v, -2**31, 2**31 - 1)) for v in (ply, section)]
        assert two_sections.errintv[:2].tolist() == held


@pytest.mark.parametrize("routine", ["umat_lamina", "umat_hyper"])
def test_ply_entries_are_truncated_to_whole_numbers(two_sections, routine):
    stress, _, ddsdde, *_ = call(routine, [1.0], ply_state(3.9, 2.7))
    reference, _, reference_tangent, *_ = call(routine, ELASTIC9, ply_state(3, 2))
    assert two_sections.errstat == 0
    np.testing.assert_allclose(stress, reference, rtol=1e-12)
    np.testing.assert_allclose(ddsdde, reference_tangent, rtol=1e-12)


@pytest.mark.parametrize("routine, props, nstatv", [
    ("umat_lamina", np.zeros(9), 6),
    ("umat_lamina", np.zeros(2), 6),
    ("umat_hyper", np.zeros(9), 6),
    ("umat_hyper", np.zeros(21), 6),          # a packed stiffness without entries
    ("umat_porosity", np.zeros(9), 1),
    ("umat_hail", np.zeros(2), 13),
    ("umat_hail", [0.0, 0.0, 1.0, 10.0, 0.0], 13),
    ("umat_fiber", np.zeros(11), 12),
    ("umat_fiber", np.zeros(25), 12),         # two temperature sets, both empty
])
@pytest.mark.parametrize("ntens, ndi", [(6, 3), (3, 2)])
def test_empty_properties_record_and_return_zeros(record, routine, props, nstatv, ntens, ndi):
    stress, statev, ddsdde, *_ = call(routine, np.asarray(props, float), np.zeros(nstatv), ndi=ndi, ntens=ntens)
    assert record.errstat == -2
    assert message() == f"No material data in the properties in {routine}."
    assert not stress.any() and not ddsdde.any()


@pytest.mark.parametrize("ncomp, ndirect", [(6, 3), (3, 2)])
def test_usermat_without_properties_records_and_returns_zeros(record, ncomp, ndirect):
    stress = np.ones(ncomp)
    keycut, dsdepl, epszz = tl.usermat_fiber(
        1, 1, 1, 1, 1, 1, 1, ndirect, ncomp - ndirect, 0.0, 1.0, 293.0, 0.0, stress, np.zeros(1), np.zeros(1),
        np.zeros(1), np.zeros(1), np.zeros(ncomp), np.full(ncomp, 1e-3), np.zeros(ncomp), np.zeros(9), np.zeros(3),
        np.zeros(1), np.eye(3), np.eye(3), np.zeros(2), *[np.zeros(1) for _ in range(8)])
    assert record.errstat == -2
    assert message() == "No material data in the properties in usermat_fiber."
    assert not stress.any() and not dsdepl.any() and keycut == 0
