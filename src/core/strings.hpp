// Text utilities: cutting, searching, comparing, case conversion,
// substitution, replacement and blank reduction of blank-padded texts.
//
// Every text comes with its length (the trailing `TextLen` arguments); no
// routine reads past it: positions beyond a text's length read as blanks.
// Output texts are written no further than their own length.
#pragma once

#include "core/native.hpp"

namespace qw {

// a = text before the first `sdelim` of s, b = text after it (all of s and
// blanks when it does not occur), each blank-padded or cut to n characters.
void split(char* a, char* b, const char* s, const char* sdelim, const Int* n, TextLen a_len,
           TextLen b_len, TextLen s_len, TextLen sdelim_len);

// The text between the last `startkey` and the next `stopkey` of s,
// left-adjusted, in a text of n characters.
void extract(char* result, const char* s, const char* startkey, const char* stopkey, const Int* n,
             TextLen result_len, TextLen s_len, TextLen startkey_len, TextLen stopkey_len);

// Whether a and b agree, letter case and trailing blanks ignored.
Logical match(const char* a, const char* b, TextLen la, TextLen lb);

// The first n characters of s with letters A-Z / a-z converted.
void lowercase(char* result, const char* s, const Int* n, TextLen result_len, TextLen s_len);
void uppercase(char* result, const char* s, const Int* n, TextLen result_len, TextLen s_len);

// sout(1:n) = s0(1:n) with each character found in the column codes(:,1) of
// the nc x 2 code table replaced by its partner in codes(:,2).
void translate(const char* s0, char* sout, const Int* codes, const Int* n, const Int* nc,
               TextLen s0_len, TextLen sout_len);

// sout = s with every occurrence of the trimmed `text` replaced by the trimmed
// `rep`, in a text of nout characters.
void replacetext(const char* s, const char* text, const char* rep, char* sout, const Int* nout,
                 TextLen s_len, TextLen text_len, TextLen rep_len, TextLen sout_len);

// sout = s with every run of blanks reduced to one and trailing blanks dropped.
void reduceblanks(const char* s, char* sout, const Int* nout, TextLen s_len, TextLen sout_len);

// Number of (overlapping) occurrences of the trimmed `text` in s; csflag
// absent or 1 compares case-sensitively, any other value ignores case.
Int tally(const char* s, const char* text, const Int* csflag, TextLen s_len, TextLen text_len);

// Whether b occurs in a, letter case ignored.
Logical occurs(const char* a, const char* b, TextLen a_len, TextLen b_len);

// Number of items of a list separated by blanks or commas.
Int countitems(const char* s0, TextLen s0_len);

// Texts handed over with a closing NUL: s up to `clen_trim`, in n characters.
void ctrim(char* result, const char* s, const Int* n, TextLen result_len, TextLen s_len);
// Trimmed length of s, without a closing NUL.
Int clen_trim(const char* s, TextLen s_len);
// Length of s, or the position before its closing NUL.
Int clen(const char* s, TextLen s_len);

// sout(1:ns) = the characters of s that occur in ex(1:nx), in order, then blanks.
void spack(const char* s, const char* ex, char* sout, const Int* ns, const Int* nx, TextLen s_len,
           TextLen ex_len, TextLen sout_len);

// n copies of the character ch.
void inistringwithcharacter(char* result, const char* ch, const Int* n, TextLen result_len,
                            TextLen ch_len);

}  // namespace qw
