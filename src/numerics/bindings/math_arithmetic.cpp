/*
 * Registers an empty arithmetic table for the math namespace.
 */
#include "python/binding.hpp"

namespace qw::py {

extern const RoutineTable math_arithmetic{};

}  // namespace qw::py
