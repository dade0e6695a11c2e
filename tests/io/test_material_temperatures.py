"""The material card's merged temperature list and temperature factor tables."""
import numpy as np
import pytest

import _qwelta
from error_support import message

io = _qwelta.iohandling
mat = _qwelta.materialdata
LARGEST = np.finfo(np.float64).max

E = np.array([140000, 9000, 9000, 0.3, 0.3, 0.45, 5000, 5000, 3100], float)
S = np.arange(1.0, 11.0) * 100


def read(job, text, matidlist=((1,),)):
    ids = np.array(matidlist, dtype=np.int32, order="F")
    mat.matidlist = ids
    (job / "MaterialCard.qwl").write_text(text)
    io.getmaterialdatafromfile(_qwelta.jobdata.jobfilepath, _qwelta.jobdata.joboutdir, *ids.shape)


def block(number, *keys):
    return f"++Begin Material, MatID={number}\n" + "".join(f"{k}\n{v}\n" for k, v in keys) + "++End Material\n"


def values(a):
    """Free-format values, five to a line (data lines are read 256 characters wide)."""
    a = [repr(float(x)) for x in a]
    return "\n".join(" ".join(a[i:i + 5]) for i in range(0, len(a), 5))


@pytest.mark.parametrize(
    "blocks, expect",
    [
        ([("293.15 353.15",), ("293.15",)], [293.15, 353.15]),
        ([("353.15, 233.15",), ("293.15 353.15",), ("233.15",)], [233.15, 293.15, 353.15]),
        ([("0.0 100",), ("-20",)], [-20.0, 0.0, 100.0]),
    ],
)
def test_merged_list_is_ascending_and_distinct(job, blocks, expect):
    read(job, "".join(block(i + 1, ("+Temperature", t)) for i, (t,) in enumerate(blocks)))
    np.testing.assert_array_equal(mat.temperatures, expect)
    assert int(mat.ntempdata) == len(expect)


def test_two_temperatures_give_two_elastic_blocks(job):
    read(job, block(1, ("+Temperature", "293.15 353.15"), ("+Elastic", values(E))) + block(2, ("+Temperature", "293.15")))
    assert mat.peprops.shape == (18, 1, 1)
    # Without a factor table only the first block is written.
    np.testing.assert_array_equal(mat.peprops[:9, 0, 0], E)
    assert not np.any(mat.peprops[9:, 0, 0])


def factor_table(t, ne, ns):
    """Factors column by column: value j at temperature k is 1 + k/10 + j/100."""
    return np.array([[1 + k / 10 + j / 100 for j in range(1, ne + ns + 1)] for k in range(1, t + 1)])


def test_valid_factor_table_scales_every_temperature_block(job, record):
    f = factor_table(2, 9, 10)
    read(job, block(1, ("+Temperature", "293.15 353.15"), ("+Elastic", values(E)), ("+Strength", values(S)),
                    ("+Table, TYPE=TEMPERATURE", values(f.flatten(order="F")))))
    np.testing.assert_allclose(mat.peprops[:9, 0, 0], E * f[0, :9])
    np.testing.assert_allclose(mat.peprops[9:, 0, 0], E * f[1, :9])
    np.testing.assert_allclose(mat.psprops[:10, 0, 0], S * f[0, 9:])
    np.testing.assert_allclose(mat.psprops[10:, 0, 0], S * f[1, 9:])
    assert int(record.errstat) == 0


@pytest.mark.parametrize("k, j, factor", [(1, 2, 0.0), (2, 6, 3.0), (2, 9, -1.0)])
def test_factors_that_leave_no_stiffness_are_named(job, record, k, j, factor):
    # Sound constants, scaled at temperature k by a factor that makes E2 zero, nu23 3 or G23 negative.
    f = np.ones((2, 9))
    f[k - 1, j - 1] = factor
    read(job, block(1, ("+Temperature", "293.15 353.15"), ("+Elastic", values(E)),
                    ("+Table, TYPE=TEMPERATURE", values(f.flatten(order="F")))))
    assert int(record.errstat) == -2
    assert message() == "MaterialCard.qwl line 4, +Elastic: material 1 not positive definite."
    assert record.errintv[:2].tolist() == [4, 1]
    np.testing.assert_allclose(mat.peprops[9 * (k - 1) + j - 1, 0, 0], E[j - 1] * factor)


def test_factors_follow_the_merged_list_not_the_block(job):
    # Material 1 lists two of the three temperatures; its table still has three rows.
    f = factor_table(3, 2, 1)
    read(job, block(2, ("+Temperature", "400")) +
         block(1, ("+Temperature", "300 350"), ("+Elastic", "70000 0.25"), ("+Strength", "500"),
               ("+Table, TYPE=TEMPERATURE", values(f.flatten(order="F")))))
    assert mat.peprops.shape == (27, 1, 1) and mat.psprops.shape == (30, 1, 1)
    for k in range(3):
        e, nu = 70000 * f[k, 0], 0.25 * f[k, 1]
        np.testing.assert_allclose(mat.peprops[9 * k:9 * k + 9, 0, 0], [e] * 3 + [nu] * 3 + [e / (2 + 2 * nu)] * 3)
        assert mat.psprops[k, 0, 0] == pytest.approx(500 * f[k, 2])
    assert not np.any(mat.psprops[3:, 0, 0])


def test_table_of_the_wrong_length_writes_only_the_first_blocks(job, record):
    f = factor_table(2, 9, 10).flatten(order="F")[:37]
    read(job, block(1, ("+Temperature", "293.15 353.15"), ("+Elastic", values(E)), ("+Strength", values(S)),
                    ("+Table, TYPE=TEMPERATURE", values(f))))
    np.testing.assert_array_equal(mat.peprops[:9, 0, 0], E)
    np.testing.assert_array_equal(mat.psprops[:10, 0, 0], S)
    assert not np.any(mat.peprops[9:, 0, 0]) and not np.any(mat.psprops[10:, 0, 0])
    assert int(record.errstat) == 0


def test_six_strengths_lie_closer_together(job):
    f = factor_table(2, 9, 6)
    read(job, block(1, ("+Temperature", "293.15 353.15"), ("+Elastic", values(E)), ("+Strength", values(S[:6])),
                    ("+Table, TYPE=TEMPERATURE", values(f.flatten(order="F")))))
    np.testing.assert_allclose(mat.psprops[:6, 0, 0], S[:6] * f[0, 9:])
    np.testing.assert_allclose(mat.psprops[6:12, 0, 0], S[:6] * f[1, 9:])
    assert not np.any(mat.psprops[12:, 0, 0])


def test_table_without_temperatures_in_the_block_does_not_scale(job):
    f = factor_table(2, 9, 0)
    read(job, block(2, ("+Temperature", "1 2")) +
         block(1, ("+Elastic", values(E)), ("+Table, TYPE=TEMPERATURE", values(f.flatten(order="F")))))
    np.testing.assert_array_equal(mat.peprops[:9, 0, 0], E)
    assert not np.any(mat.peprops[9:, 0, 0])


def test_a_later_card_replaces_the_list(job):
    read(job, block(1, ("+Temperature", "300 350 400")))
    np.testing.assert_array_equal(mat.temperatures, [300, 350, 400])
    read(job, block(1, ("+Temperature", "250")))
    np.testing.assert_array_equal(mat.temperatures, [250])
    read(job, block(1, ("+Elastic", values(E))))
    np.testing.assert_array_equal(mat.temperatures, [LARGEST])
    assert int(mat.ntempdata) == 1


def test_repeated_values_within_a_block_count_once(job):
    read(job, block(1, ("+Temperature", "300 300 350")))
    np.testing.assert_array_equal(mat.temperatures, [300, 350])


def test_list_of_many_blocks_is_the_ascending_union(job):
    # Blocks with shared and own temperatures, a signed zero, the largest
    # double (never a temperature), a block without its end line: the list is
    # the ascending union of the closed blocks' values below the largest double.
    rng = np.random.default_rng(3)
    shared = [233.15, 293.15, 353.15]
    blocks, closed = [], []
    for m in range(1, 301):
        own = list(rng.choice(shared, size=2)) + list(np.round(rng.uniform(200, 400, size=2), 2))
        if m == 7:
            own += [-0.0, 0.0]
        if m == 11:
            own += [LARGEST]
        blocks.append(block(m, ("+Temperature", values(own))))
        closed += own
    blocks.append(f"++Begin Material, MatID=999\n+Temperature\n1.5\n")   # no end line: not merged
    read(job, "".join(blocks))
    expect = sorted({0.0 if v == 0 else float(v) for v in closed if v < LARGEST})
    np.testing.assert_array_equal(mat.temperatures, expect)
    assert not np.signbit(mat.temperatures[expect.index(0.0)])
    assert int(mat.ntempdata) == len(expect)



@pytest.mark.parametrize("count", [1, 3])
def test_the_largest_double_alone_gives_no_temperature(job, count):
    # The only value of the card is the list's fill value: the list keeps that value alone, as for a card
    # without temperatures, never a zero-length list nor one the size of an earlier list.
    mat.temperatures = np.arange(1.0, 6.0)        # left by an earlier card
    read(job, block(1, ("+Temperature", ", ".join([repr(LARGEST)] * count))) + block(2, ("+Elastic", values(E))))
    assert mat.temperatures.tolist() == [LARGEST] and int(mat.ntempdata) == 1
