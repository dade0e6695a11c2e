// The layout of the impact elements' properties and state, and the working
// values of one call of the implicit element, shared by its steps.
#pragma once

#include "core/array_view.hpp"
#include "core/native.hpp"
#include "core/small_matrix.hpp"

namespace qw::impact_element {

// The real properties. Entries 12 and 13 mean one thing or another by the
// element and its flags, and have a name for each.
namespace prop {
inline constexpr Int kImpactorModulus = 1;
inline constexpr Int kImpactorPoisson = 2;
inline constexpr Int kTargetModulus = 3;      // through-thickness modulus of the top ply
inline constexpr Int kTargetPoisson = 4;
inline constexpr Int kEnergy = 5;             // impact energy
inline constexpr Int kMass = 6;               // of the impactor
inline constexpr Int kRadius = 7;             // R1
inline constexpr Int kSecondDimension = 8;    // R2, a cylinder's length
inline constexpr Int kCurvature = 9;          // 9-10: target surface curvatures in x and y
inline constexpr Int kStart = 11;             // positive: the start time of the impact; negative: the initial gap
inline constexpr Int kCriticalDepth = 12;     // acr of the permanent indentation
inline constexpr Int kLawStiffness = 12;      // the stiffness of contact law 2
inline constexpr Int kLawExponent = 13;       // implicit: the force exponent of contact law 2
inline constexpr Int kVelocityWeight = 13;    // explicit: the weight of the new acceleration (weighted scheme)
}  // namespace prop

// The integer properties.
namespace iprop {
inline constexpr Int kRootFinding = 1;        // how the force is found: 0 given, 1 cubic, 2 bracketed root
inline constexpr Int kStiffnessFlag = 2;      // flag of ContactStiffness and ContactRadius
inline constexpr Int kLawFlag = 3;            // selector of ContactLaw (implicit element)
inline constexpr Int kScheme = 4;             // explicit element, when given: 1 central differences
}  // namespace iprop

// The state: svars of the implicit element, svars(i, :) of entry i of a block
// of the explicit element (its entries 13 to 18).
namespace state {
inline constexpr Int kTruss = 1;                    // 1-12: the truss's
inline constexpr Int kGravityTerm = 13;             // the impactor's acceleration at initialisation
inline constexpr Int kTargetCompliance = 14;        // wpun, the target's displacement per unit force
inline constexpr Int kStoredElongation = 15;        // the elongation when a contact was last stored
inline constexpr Int kElongation = 16;              // of this call (its increment in perturbation calls)
inline constexpr Int kPeakForce = 17;               // of the element
inline constexpr Int kReserved = 18;
inline constexpr Int kInterpolatedCompliance = 19;  // wpun at the call's time increment, from the table
inline constexpr Int kImpactorColumn = 20;          // the impactor's column of impactdata.csvars
inline constexpr Int kTable = 21;                   // n time increments, then the n target responses
// Entries the implicit element needs; a longer state of even length holds the
// table of a structural-response step.
inline constexpr Int kImplicitLength = 20;
inline constexpr Int kExplicitLength = 18;
}  // namespace state

// The rows of impactdata.csvars, one column per impactor, which only the
// implicit element writes: in a structural-response step with a table the n
// time increments of the table, then the n responses recorded at them; in an
// impact step one row, the impactor's compliance (0 when none).
namespace csvars_row {
inline constexpr Int kIncrements = 1;
inline constexpr Int kCompliance = 1;
}  // namespace csvars_row

// The rows of a table held after the first kImplicitLength entries, or 0.
constexpr Int table_rows(Int nsvars) {
  return nsvars > state::kImplicitLength && nsvars % 2 == 0 ? (nsvars - state::kImplicitLength) / 2 : 0;
}

// The argument vector of ContactStiffness (contact_law_args.hpp).
inline constexpr int kStiffnessArgs = 14;
using StiffnessArgs = Vec<kStiffnessArgs>;

// One call of the implicit element.
struct Call {
  VecView<Real> svars;
  VecView<Real> cprops;             // the impactor's column (core/records/impactor_column.hpp)
  VecView<const Real> props;
  Int nsvars = 0, nprops = 0;
  Int kind = 0;                     // of the step
  Int kinc = 0;
  const Real* time = nullptr;
  Real dt = 0.0;
  Real* pnewdt = nullptr;
  Int irfflag = 0, icsflag = 0, iclflag = 0;
  Real alpha = 0.0, beta = 0.0, gamma = 0.0;   // time integration of the impactor, from params
  StiffnessArgs csprops{};

  // The element's motion.
  Real de = 0.0;                    // elongation increment of the call
  bool dynamic = false;             // a call of a dynamic analysis

  // The impactor at the start of the increment, and the compliances.
  Real t0 = 0.0, u0 = 0.0;          // start time and initial gap
  Real u = 0.0, v = 0.0, m = 0.0;   // displacement, velocity and mass
  Real wiun = 0.0;                  // impactor displacement per unit force over the increment
  Real wpun = 0.0;                  // target displacement per unit force
  Real wpn = 0.0;                   // target displacement reference of the increment

  // The contact of the increment.
  Real force = 0.0, radius = 0.0, depth = 0.0;
};

}  // namespace qw::impact_element
