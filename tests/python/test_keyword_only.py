"""Keyword-only arguments (`kw` in a description): optional arguments given by keyword alone, whose slots
follow every other one, so that the positions of the arguments before them stay as they were. The explicit
user elements take their state and energies so: `vuel_truss` goes the short way (all its arguments have an
exact-type path), `vuel_impact` (a rank-4 array) the general one."""
import numpy as np
import pytest

import _qwelta as q

tl = q.toplevel
E, RHO, AREA = 200.0, 2.0, 0.5
STRETCH = 0.1                                    # of the bar of length 1 along z


def truss_args(props=None):
    """The 21 required arguments of a vuel_truss call for the internal force of one bar."""
    coords = np.zeros((1, 2, 3))
    coords[0, 1, 2] = 1.0
    u, z = np.zeros((1, 6)), np.zeros((1, 6))
    u[0, 5] = STRETCH
    return [2, np.array([E, RHO, AREA]) if props is None else props, np.zeros(1, np.int32), coords, u, z, z, z, 1,
            np.ones(1, np.int32), np.zeros(2), 0.0, 1e-6, 1e-6, 1, 1, np.array([17, 0, 2], np.int32), np.ones(1),
            np.zeros((1, 2, 1)), 0, np.zeros(1)]


TRUSS_OPTIONAL = [1, 2, 6, 3, 1, 3, 1]           # nblock, nnode, ndofel, nprops, njprops, ncrd, npredef


def impact_args():
    """The 22 required arguments of a vuel_impact call outside any job (it measures its elongation only)."""
    coords = np.zeros((1, 2, 3))
    coords[0, 1, 2] = 1.0
    z = np.zeros((1, 6))
    props = np.array([210e9, 0.3, 10e9, 0.3, 0.5, 1.0, 0.008, 0.004, 0.0, 0.0, 0.0, 0.0])
    return [18, props, np.array([1, 0, 0], np.int32), coords, z, z, z, z, 1, np.ones(1, np.int32), np.zeros(2),
            0.0, 1e-6, 1e-6, 1, 1, np.array([17, 0, 2], np.int32), np.ones(1), np.zeros((1, 2, 1, 2)), 0,
            np.zeros(1), np.zeros(20)]


def truss_work(length):
    """The energy of one call from rest: half the force times the elongation (the force at constant volume)."""
    force = E * AREA / length * np.log(length)
    return 0.5 * force * (length - 1.0), force


@pytest.mark.parametrize("routine, call_form", [
    (tl.vuel_truss, "rhs,amass,dtimestable,svars,energy = vuel_truss(nsvars,props,jprops,coords,u,du,v,a,jtype,"
                    "jelem,time,period,dtimecur,dtimeprev,kstep,kinc,lflags,dmassscalefactor,predef,jdltyp,adlmag,"
                    "[nblock,nnode,ndofel,nprops,njprops,ncrd,npredef,*,svars,energy,overwrite_svars,"
                    "overwrite_energy])"),
    (tl.vuel_impact, "rhs,amass,dtimestable,svars,energy,cprops = vuel_impact(nsvars,props,jprops,coords,u,du,v,a,"
                     "jtype,jelem,time,period,dtimecur,dtimeprev,kstep,kinc,lflags,dmassscalefactor,predef,jdltyp,"
                     "adlmag,cprops,[nblock,nnode,ndofel,nprops,njprops,ncrd,npredef,overwrite_cprops,*,svars,"
                     "energy,overwrite_svars,overwrite_energy])"),
])
def test_the_call_form_shows_the_keyword_only_arguments_after_a_star(routine, call_form):
    doc = routine.__doc__
    assert doc.split("\n", 1)[0] == call_form
    assert "\nsvars : input rank-2 array('d') with bounds (nblock,nsvars), optional\n    Default: 0\n" in doc
    assert "\nenergy : input rank-2 array('d') with bounds (nblock,12), optional\n    Default: 0\n" in doc


@pytest.mark.parametrize("name, args, after", [
    ("vuel_truss", truss_args, [None] * 7),          # 21 required, 7 optional
    ("vuel_impact", impact_args, [None] * 7 + [0]),  # 22 required, 7 optional, overwrite_cprops
])
def test_no_keyword_only_argument_is_taken_by_position(clean_errors, name, args, after):
    """Every slot before them takes its argument by position as before; one argument more is refused with
    the count of those slots, as a call longer than a routine's slots always was."""
    routine = getattr(tl, name)
    given = args() + after
    positional = len(given)
    routine(*given)
    with pytest.raises(TypeError) as e:
        routine(*given, np.zeros((1, 18)))
    assert str(e.value) == f"_qwelta.toplevel.{name}() takes at most {positional} arguments ({positional + 1} given)"


def test_the_optional_arguments_before_them_keep_their_positions(clean_errors):
    """nblock ... npredef by position, overwrite_cprops by position: the same call as by keyword."""
    by_keyword = tl.vuel_truss(*truss_args(), **dict(zip(["nblock", "nnode", "ndofel", "nprops", "njprops", "ncrd",
                                                         "npredef"], TRUSS_OPTIONAL)))
    by_position = tl.vuel_truss(*truss_args(), *TRUSS_OPTIONAL)
    for a, b in zip(by_keyword, by_position):
        np.testing.assert_array_equal(a, b)
    cprops = np.full(20, 0.5)                    # read by nothing outside a job: the caller's array back
    out = tl.vuel_impact(*impact_args()[:-1], cprops, *[None] * 7, 1)
    assert out[5] is cprops


@pytest.mark.parametrize("form", ["left out", "None", "zeros", "left out, general rules", "zeros, general rules"])
def test_a_keyword_only_array_left_out_is_zeros(clean_errors, form):
    """Left out (or None) the state is a zero-filled array of its declared extents, on the short way and on
    the general rules' (a property vector given as a list takes them): the bar starts from rest, its state
    its length and force, its energy the work of one call from rest."""
    general = form.endswith("general rules")
    args = truss_args(props=[E, RHO, AREA] if general else None)
    kw = {"None": {"svars": None, "energy": None}}.get(form, {})
    if form.startswith("zeros"):
        kw = {"svars": np.zeros((1, 2)), "energy": np.zeros((1, 12))}
    rhs, amass, dtimestable, svars, energy = tl.vuel_truss(*args, **kw)
    work, force = truss_work(1.0 + STRETCH)
    assert svars.shape == (1, 2) and energy.shape == (1, 12)
    assert svars[0].tolist() == pytest.approx([1.0 + STRETCH, force], rel=1e-14)
    assert energy[0, 2] == pytest.approx(work, rel=1e-14)
    assert not np.delete(energy, 2, axis=1).any()
    assert rhs[0, 5] == pytest.approx(force, rel=1e-14)


@pytest.mark.parametrize("overwrite", [0, 1])
def test_a_keyword_only_in_out_array_is_read_and_returned(clean_errors, overwrite):
    """The state given is what the element reads (its last length and force, here those of the bar at rest
    stretched to 1.05), and the energies given are added to; the caller's arrays are worked in only with
    `overwrite_<name>`."""
    svars = np.asfortranarray([[1.05, E * AREA / 1.05 * np.log(1.05)]])
    energy = np.asfortranarray(np.full((1, 12), 0.5))
    given_svars, given_energy = svars.copy(), energy.copy()
    out = tl.vuel_truss(*truss_args(), svars=svars, energy=energy, overwrite_svars=overwrite,
                        overwrite_energy=overwrite)
    work_to, force = truss_work(1.0 + STRETCH)
    step = 0.5 * (given_svars[0, 1] + force) * (1.0 + STRETCH - 1.05)    # one trapezoid from 1.05
    assert out[4][0, 2] == pytest.approx(0.5 + step, rel=1e-14)
    assert out[4][0, 2] != pytest.approx(0.5 + work_to, rel=1e-3)
    assert out[3][0].tolist() == pytest.approx([1.0 + STRETCH, force], rel=1e-14)
    assert (out[3] is svars) == bool(overwrite) and (out[4] is energy) == bool(overwrite)
    if not overwrite:
        np.testing.assert_array_equal(svars, given_svars)
        np.testing.assert_array_equal(energy, given_energy)


@pytest.mark.parametrize("shape, message", [
    ((1, 3), "1-th dimension must be fixed to 2 but got 3"),
    ((2, 2), "0-th dimension must be fixed to 1 but got 2"),
])
def test_a_keyword_only_array_of_another_shape_is_refused(clean_errors, shape, message):
    with pytest.raises(ValueError) as e:
        tl.vuel_truss(*truss_args(), svars=np.zeros(shape))
    assert str(e.value) == ("_qwelta._qwelta.toplevel.vuel_truss: failed to create array from the 8th keyword "
                            f"`svars` -- {message}")
