// The elastic constants of a material point that describe no elastic body: a
// stiffness that is singular or not positive definite refuses the point. Each
// check records level -2 with a message naming the constant and the routine,
// and returns false; the point then answers zero stress and tangent and leaves
// its state as it came.
#pragma once

#include <string_view>

#include "core/native.hpp"

namespace qw {

// A Young's modulus, property `place`, that is not positive: "Modulus
// (property <place>) not positive in <routine>." (place the record's first
// integer, the value its first real).
bool check_modulus(Real e, Int place, std::string_view routine);

// An isotropic Poisson ratio, property `place`, outside -1 < nu < 0.5:
// "Poisson ratio (property <place>) outside -1 < nu < 0.5 in <routine>."
// (place the record's first integer, the value its first real).
bool check_poisson_ratio(Real nu, Int place, std::string_view routine);

// The Young's moduli E1, E2, E3 of nine elastic constants in Nye order
// (E1, E2, E3, nu12, nu13, nu23, G12, G13, G23) of which one is not positive:
// "Modulus <E1|E2|E3> not positive in <routine>." A modulus of 0 makes the
// compliance singular and the stress NaN.
bool check_young_moduli(const Real* nine, std::string_view routine);

// The n x n stiffness c that `count` properties gave (GetGeneralizedNyeOnAxisSC):
// engineering constants (2, 5, 9 or 12) with a modulus that is not positive,
// "Modulus <E1 ... G23> not positive in <routine>.", else a stiffness that is
// not finite or not positive definite, "Elastic constants give no positive
// definite stiffness in <routine>." (a packed or full matrix: "Stiffness
// matrix not positive definite in <routine>.").
bool check_stiffness(const Real* props, Int count, const Real* c, Int n, std::string_view routine);

}  // namespace qw
