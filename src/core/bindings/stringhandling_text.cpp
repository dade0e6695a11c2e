/*
 * Exports the string routines with texts that give each argument's direction and type, marking a
 * returned value "ret" and text outputs with a length such as s(n). The one derived argument is
 * int2str's n, which is hidden and computed from integ by QW_INT2STR_LEN. The istat outputs of
 * int2str and str2int list their codes in braces.
 */
#include "python/binding.hpp"
#include "core/int_format.hpp"
#include "core/strings.hpp"
#include "core/text_convert.hpp"

namespace qw::py {

// The length of int2str's text: the digits of integ (one for zero) and a minus sign.
#define QW_INT2STR_LEN "max(1, ceiling(log10(abs(integ) + 0.1))) + min(1, abs(integ) - integ)"

// QW_INT2STR_LEN worked through: integ -305 gives ceiling(log10(305.1)) = 3 digits plus min(1,
// 610) = 1 sign, so 4. Zero gives max(1, -1) = 1 and no sign. For 100, the added 0.1 lifts log10
// above 2, so the ceiling is 3 digits.
static const RoutineDef defs[] = {
    QW_ROUTINE("split", "a: out s(n); b: out s(n); s: s(*); sdelim: s(1); n: i", split),
    QW_ROUTINE("extract", "extract: ret s(n); s: s(*); startkey: s(*); stopkey: s(*); n: i", extract),
    QW_ROUTINE("match", "flag: ret b; a: s(*); b: s(*)", match),
    QW_ROUTINE("lowercase", "lowercase: ret s(n); s: s(*); n: i", lowercase),
    QW_ROUTINE("uppercase", "uppercase: ret s(n); s: s(*); n: i", uppercase),
    QW_ROUTINE("translate", "s0: s(*); sout: out s(n); codes: i(nc,2); n: i; nc: i = shape(codes, 0)", translate),
    QW_ROUTINE("replacetext", "s: s(*); text: s(*); rep: s(*); sout: out s(nout); nout: i", replacetext),
    QW_ROUTINE("reduceblanks", "s: s(*); sout: out s(nout); nout: i", reduceblanks),
    QW_ROUTINE("int2aformat",
               "j2s: out s(sout); jrray: i(:,:); aw: s(8); jmax: i; sout: i; n: i = shape(jrray, 0); m: i",
               int2aformat),
    QW_ROUTINE("tally", "tally: ret i; s: s(*); text: s(*); csflag: i = 1", tally),
    QW_ROUTINE("occurs", "flag: ret b; a: s(*); b: s(*)", occurs),
    QW_ROUTINE("countitems", "countitems: ret i; s0: s(*)", countitems),
    QW_ROUTINE("ctrim", "ctrim: ret s(n); s: s(*); n: i", ctrim),
    QW_ROUTINE("clen_trim", "clen_trim: ret i; s: s(*)", clen_trim),
    QW_ROUTINE("clen", "clen: ret i; s: s(*)", clen),
    QW_ROUTINE("spack", "s: s(*); ex: s(*); sout: out s(ns); ns: i; nx: i", spack),
    QW_ROUTINE("copys2a", "s: s(*); ca: out c(n); n: i", copys2a),
    QW_ROUTINE("copya2s", "ca: c(:,:); s: out s(n); n: i", copya2s),
    QW_ROUTINE("str2ascii", "ia: out i(n); ca: s(*); n: i", str2ascii),
    QW_ROUTINE("int2str",
               "integ: i; ca: out s(n); istat: out i {0 done, -2 the text is too short (asterisks)}; "
               "n: hide i = " QW_INT2STR_LEN,
               int2str),
    QW_ROUTINE("str2int",
               "ca: s(*); integ: out i; "
               "istat: out i {0 done, -1 no value, 1 not an integer, 2 outside 32 bits (integ 0 unless 0)}",
               str2int),
    QW_ROUTINE("inistringwithcharacter", "inistringwithcharacter: ret s(n); ch: s(1); n: i",
               inistringwithcharacter),
};

#undef QW_INT2STR_LEN

// Declared extern to give the const external linkage, since stringhandling.cpp lists this table.
extern const RoutineTable stringhandling_text{defs};

}  // namespace qw::py
