// The cure state shared by the heat and expansion routines of a curing resin:
// the curing data sets of the point and the update of the degree of cure.
#pragma once

#include "core/native.hpp"

namespace qw::curing {

inline constexpr Int kStateLength = 510;  // svar entries the curing routines need

// The entries of svar (see curing.hpp).
namespace entry {
inline constexpr Int kDegree = 1;              // degree of cure
inline constexpr Int kRate = 2;                // cure rate of the last call
inline constexpr Int kGlassTransition = 3;     // glass transition temperature (K)
inline constexpr Int kMaxDegree = 4;           // largest maximum degree of cure met so far
inline constexpr Int kChemicalIncrement = 7;   // 7-8: chemical strain increments 11, 22 of the last call
inline constexpr Int kFirstVariable = 9;       // the Prony internal variables from here on
inline constexpr Int kTangent = 501;           // 501-502: tangent (1,1) and (2,2); ends the Prony block
inline constexpr Int kThermalStrain = 503;     // 503-505: accumulated thermal strains
inline constexpr Int kChemicalStrain = 506;    // 506-508: accumulated chemical strains
inline constexpr Int kShiftFactors = 509;      // 509-510: log10 of the two shift factors
}  // namespace entry

// The eight curing data sets of the ply and section tagged in a material name
// ("_l@n@" ply, "_s@n@" section id looked up in sectiondata.secidlist; 1 when
// missing or unknown).
struct CureSets {
  const Real* base = nullptr;
  Int c = 0;                                           // length of one set
  const Real* set(int k) const { return base + Long(k - 1) * c; }
  Real at(int k, int i) const { return set(k)[i - 1]; }  // entry i of set k
};

// Finds the sets of the point; records error -2 and returns false when
// materialdata.cuprops has no such column or sets shorter than `minimum`.
bool find_cure_sets(CureSets& sets, const char* name, TextLen name_len, Int minimum, const char* routine);

// The checks of a cure update before it changes anything: the state (nsvar
// entries), the temperatures and the time increment finite and the increment
// not negative (as a material point checks them), and the temperature t that
// the cure law reads above 0 K: "<routine>: temperature <t> K at or below
// absolute zero." Records -2 naming `routine` and returns false on a fault;
// dtemp and the total time `time` (where the routine reads it) may be null.
bool accept_cure_inputs(const char* routine, const Real* svar, Int nsvar, const Real* temp, const Real* dtemp,
                        const Real* dtime, Real t, const Real* time = nullptr);

// Glass transition temperature (K) at degree of cure alpha (DiBenedetto).
Real glass_transition(const CureSets& sets, Real alpha);

// Advances svar(1:4) (at least four entries) over dtime at temperature t;
// returns the cure rate.
Real update_cure(const CureSets& sets, Real* svar, Real t, Real dtime);

}  // namespace qw::curing
