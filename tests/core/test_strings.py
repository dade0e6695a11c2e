"""Cutting, searching, comparing, case conversion, substitution, replacement
and blank reduction of texts (namespace stringhandling)."""
import pytest

import _qwelta

sh = _qwelta.stringhandling


@pytest.mark.parametrize("s, delim, n, expected", [
    ("key=value", "=", 10, (b"key", b"value")),
    ("no delimiter", "=", 20, (b"no delimiter", b"")),
    ("a=b=c", "=", 5, (b"a", b"b=c")),          # the first delimiter splits
    ("=tail", "=", 5, (b"", b"tail")),
    ("left:right", ":", 3, (b"lef", b"rig")),    # both cut to n
    ("a b", " ", 2, (b"a", b"b")),              # a blank delimiter
])
def test_split(s, delim, n, expected):
    assert sh.split(s, delim, n) == expected


@pytest.mark.parametrize("s, start, stop, n, expected", [
    ("x[12]y", "[", "]", 4, b"12"),
    ("[a][bc]", "[", "]", 5, b"bc"),             # after the last start key
    ("[  ab]", "[", "]", 6, b"ab"),              # leading blanks moved to the end
    ("[abcdef]", "[", "]", 3, b"abc"),           # cut to n
    ("x[12]y", "[", "]]", 4, b""),               # stop key missing: blank
    ("x[12345]]y", "[", "]]", 10, b"1234"),      # a 2-character stop key drops one more
    ("ab]cd", "<<", "]", 5, b"b"),               # no start key: search from its trimmed length
    ("<tag>", "<", ">", 8, b"tag"),
    ("KEY= 7 ;", "KEY=", ";", 8, b"7"),
    # a blank start key that does not occur: the search begins at the text's start
    ("ab]", "  ", "]", 5, b"ab"),
    # an empty stop key after a start key at the very end: a blank past the text
    ("ab[", "[", "", 3, b""),
])
def test_extract(s, start, stop, n, expected):
    assert sh.extract(s, start, stop, n) == expected


@pytest.mark.parametrize("a, b, expected", [
    ("Hello   ", "hELLO", 1),
    (" a", "a", 0),               # leading blanks count
    ("", "   ", 1),
    ("ab", "abc", 0),
    ("@[", "`{", 0),              # neighbours of the letters do not change case
    (b"\xc0", b"\xe0", 0),        # nor do bytes above 127
])
def test_match(a, b, expected):
    assert sh.match(a, b) == expected


@pytest.mark.parametrize("s, n, lower, upper", [
    ("AbC-xY", 6, b"abc-xy", b"ABC-XY"),
    ("AbCdEf", 3, b"abc", b"ABC"),               # cut to n
    ("Ab", 5, b"ab", b"AB"),                     # beyond the text: blanks
    ("@[`{09", 6, b"@[`{09", b"@[`{09"),
    (b"\xc0\xe0z", 3, b"\xc0\xe0z", b"\xc0\xe0Z"),
    ("", 0, b"", b""),
])
def test_case_conversion(s, n, lower, upper):
    assert sh.lowercase(s, n) == lower
    assert sh.uppercase(s, n) == upper


@pytest.mark.parametrize("s0, codes, n, expected", [
    ("abc", [[97, 65], [98, 66]], 3, b"ABc"),
    ("aab", [[97, 65], [97, 66]], 3, b"AAb"),    # the first row that matches wins
    ("abc", [[97, 65], [98, 66]], 2, b"AB"),
    ("a", [[32, 95]], 3, b"a__"),                # positions past the text are blanks
    ("a", [[97, 321]], 1, b"A"),                 # a code is taken as one byte
    ("ab", [[97, 98], [98, 97]], 2, b"ba"),      # one substitution per character
])
def test_translate(s0, codes, n, expected):
    assert sh.translate(s0, codes, n) == expected


def test_translate_without_codes_copies():
    import numpy as np
    assert sh.translate("abc", np.zeros((0, 2), dtype=np.int32), 3) == b"abc"


@pytest.mark.parametrize("s, text, rep, nout, expected", [
    ("a-b-c", "-", " ", 5, b"abc"),              # a blank replacement deletes
    ("a-b", "-", "+", 3, b"a+b"),
    ("a-b", "-  ", "+ ", 3, b"a+b"),             # both trimmed
    ("abc", "b", "xyz", 4, b"axyz"),             # cut to nout
    ("abc", "b", "xyz", 8, b"axyzc"),
    ("aabb", "ab", "", 4, b""),                  # occurrences formed by a replacement are found too
    ("a b", " ", "x", 3, b"a b"),                # a blank search text changes nothing
    ("a b", "", "x", 3, b"a b"),
    ("aXa", "a", "aa", 6, b"aaXaa"),             # a replacement holding the text: one pass
    ("aaa", "a", "ba", 8, b"bababa"),
    ("a.b", ".", "...", 9, b"a...b"),
    ("aaa", "a", "ba", 4, b"baba"),
])
def test_replacetext(s, text, rep, nout, expected):
    assert sh.replacetext(s, text, rep, nout) == expected


@pytest.mark.parametrize("s, nout, expected", [
    ("  a   b  ", 6, b" a b"),
    ("", 3, b""),
    ("    ", 3, b""),
    ("a  b  c", 3, b"a b"),                      # cut to nout
    ("abc", 2, b"ab"),
    ("x y", 10, b"x y"),
])
def test_reduceblanks(s, nout, expected):
    assert sh.reduceblanks(s, nout) == expected


@pytest.mark.parametrize("s, text, csflag, expected", [
    ("aaa", "aa", 1, 2),                         # overlapping occurrences count
    ("ABab", "ab", 1, 1),
    ("ABab", "ab", 0, 2),
    ("ABab", "ab", 2, 2),                        # any flag but 1 ignores case
    ("  Ab", "AB", 0, 1),
    ("a b", " b", 1, 1),                         # leading blanks of the text count
    ("ab", "abc", 1, 0),
    ("abc", "c  ", 1, 1),                        # the text is trimmed
    ("abc  ", "", 1, 6),                         # a blank text: length of s + 1
    (" abc ", " ", 0, 4),                        # ... of the adjusted, trimmed s
])
def test_tally(s, text, csflag, expected):
    assert sh.tally(s, text, csflag) == expected


def test_tally_is_case_sensitive_by_default():
    assert sh.tally("ABab", "ab") == 1


@pytest.mark.parametrize("a, b, expected", [
    ("Value", "VAL", 1),
    ("Value", "x", 0),
    ("  Value", "lue", 1),
])
def test_occurs(a, b, expected):
    assert sh.occurs(a, b) == expected


@pytest.mark.parametrize("s, expected", [
    ("1, 2, 3", 3),
    ("1 2 3", 3),
    ("", 0),
    ("x", 1),
    ("1 , 2", 3),                                # a blank before a comma is one more
    ("  a  b  ", 2),
    ("a,,b", 3),
    ("1\t2", 1),                                 # tabs are removed, not separators
    ("1\t 2", 2),
])
def test_countitems(s, expected):
    assert sh.countitems(s) == expected


@pytest.mark.parametrize("s, n, clen, clen_trim, ctrim", [
    ("abc  ", 5, 5, 3, b"abc"),
    ("abcdef", 3, 6, 6, b"abc"),
    ("", 2, 0, 0, b""),
    (" a ", 3, 3, 2, b" a"),
])
def test_clen_family(s, n, clen, clen_trim, ctrim):
    assert sh.clen(s) == clen
    assert sh.clen_trim(s) == clen_trim
    assert sh.ctrim(s, n) == ctrim


@pytest.mark.parametrize("s, ex, ns, nx, expected", [
    ("a1b2c3", "123", 6, 3, b"123"),
    ("a1b2c3", "123", 6, 2, b"12"),
    ("a1b2c3", "123", 2, 3, b"12"),              # cut to ns
    ("a 1", "1", 3, 2, b" 1"),                   # ex past its end: blanks
    ("abc", "abc", 3, 0, b""),
    ("a b1", "1", 4, 2147483647, b" 1"),         # a huge nx reads ex once
    ("a b1", "b", 4, 2147483647, b" b"),
])
def test_spack(s, ex, ns, nx, expected):
    assert sh.spack(s, ex, ns, nx) == expected


@pytest.mark.parametrize("ch, n, expected", [
    ("*", 4, b"****"),
    ("ab", 2, b"aa"),
    (" ", 3, b""),
    ("x", 0, b""),
])
def test_inistringwithcharacter(ch, n, expected):
    assert sh.inistringwithcharacter(ch, n) == expected


def replace_model(s, text, rep, nout):
    """Replacement as first described: after every replacement the search
    starts again at the beginning; each occurrence once, left to right, when
    the replacement holds the search text."""
    key, by = text.rstrip(" "), rep.rstrip(" ")
    out = s[:nout].ljust(nout)
    if not key:
        return out
    single_pass, start = key in by, 0
    while (i := out.find(key, start)) >= 0:
        out = (out[:i] + by + out[i + len(key):])[:nout].ljust(nout)
        start = i + len(by) if single_pass else 0
    return out


def test_replacetext_agrees_with_the_plain_procedure():
    import random
    rng = random.Random(5)
    word = lambda k: "".join(rng.choice("ab ") for _ in range(rng.randint(0, k)))
    for _ in range(3000):
        s, text, rep, nout = word(12), word(3), word(4), rng.randint(0, 14)
        expected = replace_model(s, text, rep, nout).rstrip(" ").encode()
        assert sh.replacetext(s, text, rep, nout) == expected, (s, text, rep, nout)

