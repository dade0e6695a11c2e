// Cure kinetics of a resin: a two-term autocatalytic Arrhenius rate from a
// piecewise curve-fit table, and the degree of cure at the end of a step.
//
// curvefit(nc) holds rows of eight values (A1, E1, A2, E2, k1, k2, k3, T_up),
// ascending in T_up; a row serves temperatures below its T_up. Temperatures in
// kelvin, activation energies in J/mol.
#pragma once

#include "core/native.hpp"

namespace qw {

inline constexpr Real kGasConstant = 8.314462618;  // J/(mol K)

// d(alpha)/dt at temperature t and degree of cure `degree` (limited to degmax).
// A temperature at or above the last T_up uses the last row; a table shorter
// than one row is recorded (level -2) and gives 0.
Real CureRate(const Real* curvefit, const Real* t, const Real* degree, const Real* degmax, const Int* nc);

// alpha1 = degree0 + timestep * rate(t1, alpha1), the implicit step, solved by
// a bracketed root search on [degree0, degmax] (the root nearest degree0 when
// the step has several). The result always lies there: degmax when the rate
// would carry the step past it, degree0 when degree0 is at or above degmax. A
// rate that is not a number, or a step that would go backwards, cannot
// advance: degree0 is returned and a note (level -1) recorded.
Real FuncDegree(const Real* curvefit, const Real* t1, const Real* degree0, const Real* timestep,
                const Real* degmax, const Int* nc);

}  // namespace qw
