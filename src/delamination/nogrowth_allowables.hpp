// Laminate strains below which a delamination does not grow: delaminations at
// ply interfaces under compression and delaminations from fibre cracks under
// tension. The strain is raised in at most 100 steps; at each step a one-cycle
// growth analysis gives the energy release rates, and the strain and force at
// which the larger one reaches the critical value props(10) are interpolated.
#pragma once

#include "core/native.hpp"

namespace qw {

// Strain steps per interface or ply.
inline constexpr Int kAllowableSteps = 100;

// eps_th_results(ninter, 6, 100): per interface and step the strain, gx, gy,
// Nx, gy_left, gy_right. Optional: inincrement (-0.001, used as -|.|),
// dmgincrement_in (left out, the steps DelaCompGrowth takes without it),
// inloadcycles (static limit). An interface whose energy release rate stays
// at or below the limit over all steps gets the last step's strain and force
// and records note -1; fewer than 12 properties record error -2 with zero
// outputs.
void Find_Allowable_nogrowth_comp(const Real* layup, const Real* tply, const Real* extensdmg, const Real* length,
                                  const Real* width, const Real* props, Real* strainallowable,
                                  Real* forceallowables_perinterface, Real* eps_th_results, const Real* dmgsizes,
                                  Real* allowables_perinterface, const Int* nplies, const Int* nprops,
                                  const Int* ninter, const Real* inincrement, const Real* dmgincrement_in,
                                  const Real* inloadcycles);

// Optional: inincrement (0.001, used as +|.|), inloadcycles (static limit).
// Steps without growth and short property vectors as for compression.
void Find_Allowable_nogrowth_tension(const Real* layup, const Real* tply, const Real* extensdmg,
                                     const Real* length, const Real* width, const Real* props,
                                     const Real* fibercrack, const Real* dmgsizes, const Int* nplies,
                                     const Int* nprops, const Int* ninter, Real* allowables_perply,
                                     Real* strainallowable, Real* forceallowables_perply, const Real* inincrement,
                                     const Real* inloadcycles);

}  // namespace qw
