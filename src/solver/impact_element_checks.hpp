// The values with which an impact element cannot run: checked before the
// element touches its outputs, its state or the impactor's record, so that a
// refused call (level -2, the message naming the value and the element)
// leaves the shared records as they were.
#pragma once

#include <string_view>

#include "core/native.hpp"

namespace qw::impact_element {

// The properties the elements read (the first min(nprops, 13)): all finite
// ("Non-finite props(<i>) in <routine>."), the moduli (1, 3), the mass (6)
// and the radius (7) positive, the impact energy (5) not negative, and the
// Poisson ratios (2, 4) inside (-1, 1), where a body's contact compliance
// (1 - nu^2) / E is positive. Properties past nprops are not read.
bool properties_valid(const Real* props, Int nprops, std::string_view routine);

// values(1 .. count) of the argument `name` finite, or "Non-finite
// <name>(<i>) in <routine>." with i the first that is not.
bool values_finite(const Real* values, Long count, std::string_view name, std::string_view routine);

// A time increment `name` that is finite and does not run backwards; one that
// the call divides by (`divides`) also not 0. The increment end, which moves
// the impactors over its time increment, asks the same.
bool time_increment_valid(Real dt, bool divides, std::string_view name, std::string_view routine);

// The mass the impactor's record holds (cprops(7), `mass`) positive: an
// impact step moves the impactor by its contact force and gravity, so one
// that no initialisation call gave its mass cannot take part ("Impactor mass
// cprops(7) not positive in <routine>.").
bool impactor_mass_valid(Real mass, std::string_view routine);

// A dynamic call of the implicit element divides by Newmark's beta and needs
// the impactor's compliance over the increment, (1 + alpha) beta dt^2 / m,
// positive: params(1) (alpha) above -1, params(2) (beta) positive, and in an
// impact step the mass the impactor's record holds (`mass`) positive.
bool dynamic_parameters_valid(const Real* params, Real mass, bool impact_step, std::string_view routine);

}  // namespace qw::impact_element
