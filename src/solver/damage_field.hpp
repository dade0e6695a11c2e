// The damage field routine: the damage state block (the last 40 state
// variables of an integration point), the failure-mode drivers run on the ply
// stress, the growth of the damage sites, the matrix degradation and the field
// variables that switch the solver's material properties; its implicit
// (USDFLD) and explicit (VUSDFLD) front ends and the state initialisation
// marker (SDVINI).
//
// Called from the host, no routine reads or writes past a shared record: an
// index (ply, section, element, section point) that a record does not hold
// skips the work that needs it. No error is recorded.
#pragma once

#include "core/native.hpp"

namespace qw {

// Block entries of the damage state (counted 1..40 from statev(nstatv - 39)).
inline constexpr Int kDamageBlock = 40;

// The entries of the block.
namespace damage_block {
inline constexpr Int kStress = 1;                // 1-6: the ply stress, Nye order
inline constexpr Int kFlags = 7;                 // 7-11: the failure flags of the five modes
inline constexpr Int kGeneralFlag = 7, kFibreFlag = 8, kMatrixFlag = 9, kDelaminationFlag = 10, kCoreFlag = 11;
inline constexpr Int kBucklingFlag = 12;
inline constexpr Int kEfforts = 13;              // 13-17: the efforts of the five modes
inline constexpr Int kRetention = 18;            // 18-20: retention factors, 18 the buckling knock-down
inline constexpr Int kPly = 21;
inline constexpr Int kSection = 22;
inline constexpr Int kElementSlot = 23;          // -1 when the element is not registered
inline constexpr Int kFractureAngle = 24;        // -1 before the matrix fails
inline constexpr Int kPlaneAngle = 25;           // the fracture plane measured from the XZ plane
inline constexpr Int kModeCode = 26;
inline constexpr Int kMatrixDegradation = 27;    // 27-30: state of the matrix degradation
inline constexpr Int kCharacteristicLength = 35;
}  // namespace damage_block

// table(16) (absent or all -1: no table) = temperature, stress (2:7) and
// strain (8:13) in Voigt order, the three characteristic lengths (14:16).
// coord(ncoord) holds the point's coordinates (missing ones count as 0).
void gen_damage(Real* field, Real* statev, const Real* tdirect, const Real* t, const Real* celent, const Real* time,
                const Real* dtime, const char* cmname, const Int* nfield, const Int* nstatv, const Int* noel,
                const Int* npt, const Int* layer, const Int* kspt, const Int* kstep, const Int* kinc,
                const Real* coord, const Real* table, const Int* ncoord, TextLen cmname_len);

// USDFLD: gen_damage without a table.
void usdfld_dmg(Real* field, Real* statev, Real* pnewdt, const Real* direct, const Real* t, const Real* celent,
                const Real* time, const Real* dtime, const char* cmname, const char* orname, const Int* nfield,
                const Int* nstatv, const Int* noel, const Int* npt, const Int* layer, const Int* kspt,
                const Int* kstep, const Int* kinc, const Int* ndi, const Int* nshr, const Real* coord,
                const Int* jmac, const Int* jmatyp, const Int* matlayo, const Int* laccfla, const Int* threadid,
                const Int* ncoord, TextLen cmname_len, TextLen orname_len);

// VUSDFLD extended by kstep, temp, stressold and strainold: statenew =
// stateold, then gen_damage per point with the point's table. coordmp and
// charlength have ncoord and nlength columns (at least 3 are read; missing
// ones count as 0).
void vusdfld_dmg(const Int* nblock, const Int* nstatev, const Int* nfieldv, const Int* nprops, const Int* ndir,
                 const Int* nshr, const Int* jelem, const Int* kintpt, const Int* klayer, const Int* ksecpt,
                 const Int* kstep, const Real* temp, const Real* steptime, const Real* totaltime, const Real* dt,
                 const char* cmname, const Real* coordmp, const Real* tdirect, const Real* t,
                 const Real* charlength, const Real* props, const Real* stateold, const Real* stressold,
                 const Real* strainold, Real* statenew, Real* field, const Int* threadid, const Int* ncoord,
                 const Int* nlength, TextLen cmname_len);

// SDVINI: an all-zero state vector gets the largest double in its last entry.
void gen_sdvini(Real* statev, const Real* coords, const Int* nstatv, const Int* ncrds, const Int* noel,
                const Int* npt, const Int* layer, const Int* kspt);

}  // namespace qw
