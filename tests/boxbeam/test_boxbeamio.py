"""The two host entries of the box-beam analysis."""
import subprocess
import sys

import pytest

import _qwelta

bb = _qwelta.boxbeamio
ERROR = getattr(_qwelta, "__qwelta_error")
NO_WALLS = "Box-beam section records are not usable: no walls defined (kw < 1)."


def test_namespace_offers_the_two_entries():
    assert bb.box_initialize.__doc__.startswith("box_initialize([nw,ng,nz])")
    assert bb.box_getxsection.__doc__.startswith("box_getxsection()")
    assert "Default: 100" in bb.box_initialize.__doc__


@pytest.mark.parametrize(
    "args, kwargs",
    [((), {}), ((10, 20, 5), {}), ((), {"ng": 7}), ((300, 300, 300), {}), ((-1, 0, -5), {}), ((4,), {})],
)
def test_initialize_returns_nothing_for_any_sizes(args, kwargs):
    # Larger sizes after smaller ones and empty tables are all sound.
    assert bb.box_initialize(*args, **kwargs) is None


def test_analysis_of_an_empty_section_raises():
    bb.box_initialize()
    with pytest.raises(ERROR) as e:
        bb.box_getxsection()
    assert str(e.value) == NO_WALLS
    # The records stay usable afterwards.
    bb.box_initialize(5, 5, 1)
    with pytest.raises(ERROR):
        bb.box_getxsection()


def test_analysis_before_any_initialisation_raises():
    code = (
        "import _qwelta\n"
        "try:\n"
        "    _qwelta.boxbeamio.box_getxsection()\n"
        "except getattr(_qwelta, '__qwelta_error') as e:\n"
        "    print(e)\n"
    )
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=60)
    assert out.returncode == 0
    assert out.stdout.strip() == NO_WALLS


def test_getxsection_takes_no_arguments():
    with pytest.raises(TypeError):
        bb.box_getxsection(1)


def test_wall_capacity_past_the_flow_table_extent_is_a_memory_error():
    # The flow table holds two entries per wall: 2**31 - 1 walls cannot be had.
    with pytest.raises(MemoryError):
        bb.box_initialize(2**31 - 1, 1, 1)
    assert bb.box_initialize() is None
