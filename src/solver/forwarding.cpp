#include "solver/forwarding.hpp"

#include "solver/curing.hpp"
#include "solver/lamina_points.hpp"
#include "solver/resin_point.hpp"
#include "solver/shokrieh_point.hpp"
#include "solver/usermat_face.hpp"

namespace qw {

void usermat_lamina(QW_USERMAT_PARAMETERS) { usermat_face(umat_lamina, "usermat_lamina", QW_USERMAT_NAMES); }

void usermat_prony(QW_USERMAT_PARAMETERS) { usermat_face(umat_prony, "usermat_prony", QW_USERMAT_NAMES); }

void usermat_resin(QW_USERMAT_PARAMETERS) { usermat_face(umat_resin, "usermat_resin", QW_USERMAT_NAMES); }

void usermat_shokrieh(QW_USERMAT_PARAMETERS) { usermat_face(umat_shokrieh, "usermat_shokrieh", QW_USERMAT_NAMES); }

}  // namespace qw
