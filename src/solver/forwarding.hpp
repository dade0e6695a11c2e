// Solver entries that run a fixed material routine under another convention:
// the USERMAT and Peridigm forms of the library's material routines.
#pragma once

#include "solver/convention_adapters.hpp"

namespace qw {

template <UmatRoutine Law>
void UsermatForward(QW_USERMAT_PARAMETERS) {
  abq_umat_to_ansys_usermat(Law, QW_USERMAT_NAMES);
}

template <UmatRoutine Law>
void UpermatForward(QW_UPERMAT_PARAMETERS) {
  abq_umat_to_peridigm_upermat(Law, QW_UPERMAT_NAMES);
}

}  // namespace qw
