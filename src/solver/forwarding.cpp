#include "solver/forwarding.hpp"

#include "core/error_record.hpp"
#include "solver/curing.hpp"
#include "solver/lamina_points.hpp"
#include "solver/resin_point.hpp"
#include "solver/shokrieh_point.hpp"
#include "solver/usermat_face.hpp"

namespace qw {

void usermat_lamina(QW_USERMAT_PARAMETERS) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  usermat_face(umat_lamina, "usermat_lamina", nullptr, QW_USERMAT_NAMES);
}

// The Prony point updates its stress incrementally, linear in the increment,
// while its internal variables follow the total strain: its one call condensed
// through its tangent is the plane-stress answer of its update, and a search
// would hand its internal variables the increment's thickness strain as the
// total one.
void usermat_prony(QW_USERMAT_PARAMETERS) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  abq_umat_to_ansys_usermat(umat_prony, QW_USERMAT_NAMES);
}

// No criterion can be selected through the face (its material name has no
// tag) and a used-up life degrades from the next call on: no failure changes
// the stress of the call that decides it.
void usermat_resin(QW_USERMAT_PARAMETERS) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  usermat_face(umat_resin, "usermat_resin", nullptr, QW_USERMAT_NAMES);
}

void usermat_shokrieh(QW_USERMAT_PARAMETERS) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  usermat_face(umat_shokrieh, "usermat_shokrieh", shokrieh_failure_judged, QW_USERMAT_NAMES);
}

void upermat_lamina(QW_UPERMAT_PARAMETERS) {
  const HostEntry entry(__func__);  // names itself on a record its call leaves
  abq_umat_to_peridigm_upermat(umat_lamina, QW_UPERMAT_NAMES);
}

}  // namespace qw
