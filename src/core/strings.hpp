// Text utilities.
#pragma once

#include "core/native.hpp"

namespace qw {

Logical match(const char* a, const char* b, TextLen la, TextLen lb);
void lowercase(char* result, const char* s, const Int* n, TextLen result_len, TextLen s_len);

}  // namespace qw
