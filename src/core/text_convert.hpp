// Conversions between texts, arrays of single characters, character codes
// and integers.
#pragma once

#include "core/native.hpp"

namespace qw {

// Status values of int2str and str2int. Negative: the text ran out, as an
// end-of-record or end-of-file condition; positive: the text is wrong.
inline constexpr Int kTextOk = 0;
inline constexpr Int kTextTooShort = -2;    // int2str: the digits do not fit in ca
inline constexpr Int kTextNoValue = -1;     // str2int: no value before the text ends
inline constexpr Int kTextNotInteger = 1;   // str2int: the value is not an integer
inline constexpr Int kTextOutOfRange = 2;   // str2int: the integer is outside 32 bits

// ca(i) = s(i), i = 1..n.
void copys2a(const char* s, char* ca, const Int* n, TextLen s_len);

// s(1:n) = the first n characters of the ext0 x ext1 character array ca, in
// storage order; characters the array does not hold read as blanks.
void copya2s(const char* ca, char* s, const Int* n, const Int* ext0, const Int* ext1, TextLen s_len);

// ia(i) = the code (0-255) of ca(i), i = 1..n.
void str2ascii(Int* ia, const char* ca, const Int* n, TextLen ca_len);

// ca = integ in the shortest integer form (sign and digits, left-adjusted,
// blanks after them). istat 0, or kTextTooShort when ca is too short, ca then
// holding asterisks. n is the declared length of ca; the text is written into
// the ca_len characters of ca.
void int2str(const Int* integ, char* ca, Int* istat, const Int* n, TextLen ca_len);

// integ = the first value of ca read as a free-format integer: leading blanks
// skipped, an optional sign and digits, ended by a blank, a comma, a slash or
// the end of the text. istat 0, kTextNoValue when ca holds no value (blank, or
// a comma or slash first), kTextNotInteger when the value is not an integer,
// kTextOutOfRange when it does not fit in 32 bits; integ is 0 on failure.
void str2int(const char* ca, Int* integ, Int* istat, TextLen ca_len);

}  // namespace qw
