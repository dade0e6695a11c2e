// Solver entries that run a fixed material routine under another convention:
// the USERMAT faces of the library's material points (usermat_face.hpp; the
// Prony point through abq_umat_to_ansys_usermat) and the Peridigm form of the
// lamina point.
#pragma once

#include "solver/convention_adapters.hpp"

namespace qw {

void usermat_lamina(QW_USERMAT_PARAMETERS);
void usermat_prony(QW_USERMAT_PARAMETERS);
void usermat_resin(QW_USERMAT_PARAMETERS);
void usermat_shokrieh(QW_USERMAT_PARAMETERS);

// The lamina point in the Peridigm form.
void upermat_lamina(QW_UPERMAT_PARAMETERS);

}  // namespace qw
