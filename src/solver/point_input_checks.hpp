// The stress-component counts a material point is called with, checked once
// for every material point and adapter: a routine indexes its vectors and
// state variables by them, so counts that do not describe the arrays would
// read or write past them. Also the checks of the values a point reads
// (finite stresses, strains and state, a time increment that does not run
// backwards, a positive density), shared by the same routines.
#pragma once

#include <string_view>

#include "core/native.hpp"

namespace qw {

// ndi direct components (1 to 3) come first, then nshr shear ones (0 to 3);
// ntens = ndi + nshr of them in all.
bool stress_components_valid(Int ndi, Int nshr, Int ntens);

// Checks the counts; when they do not fit, records "Unsupported stress
// components in <routine>." (level -2) and returns false, and the routine
// returns its outputs zero.
bool check_stress_components(Int ndi, Int nshr, Int ntens, std::string_view routine);
// The same where the vectors have ndi + nshr components by definition.
bool check_stress_components(Int ndi, Int nshr, std::string_view routine);

// The count check of an implicit point: when the counts do not fit, records
// as check_stress_components does, sets stress (ntens) and tangent (ntens x
// ntens) to zero and returns false; the point then returns.
bool accept_stress_components(Int ndi, Int nshr, Int ntens, Real* stress, Real* tangent, std::string_view routine);

// Sets a rows x cols block of values to zero; nothing when a count is not
// positive.
void zero_values(Real* values, Int rows, Int cols = 1);

// The answer of a point that cannot be evaluated: stress (ntens) and tangent
// (ntens x ntens) zero.
void zero_stress_and_tangent(Real* stress, Real* tangent, Int ntens);

// The checks of an implicit point (stress, strain and increment of ntens
// components, nstatv state variables; a null pointer for one the point does
// not read, and `dtime` only where the update integrates over it): every
// value finite ("Non-finite input in <routine>.") and a time increment that
// is not negative ("Negative time increment in <routine>."). On a fault the
// point is refused: level -2 recorded, stress and tangent zero, the state
// left as it came. Returns false when refused.
bool check_point_inputs(Real* stress, Real* ddsdde, Int ntens, const Real* stran, const Real* dstran,
                        const Real* statev, Int nstatv, std::string_view routine, const Real* dtime = nullptr);

// The checks of an explicit block of nblock points (old stress and strain
// increment of ntens components, nstatev old state variables, old internal
// energy, density, and `dt` where the update uses it; a null pointer for one
// the routine does not read): finite values, a positive density ("Density
// not positive in <routine>.") and a time increment that is not negative.
// Records the fault (level -2) and returns false; the caller answers as it
// answers any block it refuses.
bool check_block_inputs(Int nblock, Int ntens, const Real* stressold, const Real* straininc, const Real* stateold,
                        Int nstatev, const Real* enerinternold, const Real* density, std::string_view routine,
                        const Real* dt = nullptr);

}  // namespace qw
