// Fixed-width number forms of the package's printed reports.
#pragma once

#include <string>

namespace qw::pchip_format {

// An integer right-aligned in `width` columns; asterisks when it does not fit.
std::string int_field(long long value, int width);

// A fixed-point number with `decimals` digits after the point, right-aligned
// in `width` columns; asterisks when it does not fit.
std::string fixed_field(double value, int width, int decimals);

// Exponent form: one digit before the point, `decimals` after it, then the
// exponent letter `letter` and a signed two-digit exponent (a three-digit
// exponent drops the letter), right-aligned in `width` columns.
std::string exp_field(double value, int width, int decimals, char letter);

}  // namespace qw::pchip_format
