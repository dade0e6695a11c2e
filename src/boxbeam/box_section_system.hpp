// Solving the shear-flow systems of the box-beam section analysis and their
// control blocks in the cross-section report.
#pragma once

#include "boxbeam/box_section_call.hpp"
#include "core/native.hpp"

namespace qw::box {

// With the extended report: the first `equations` rows of the matrix, columns
// 1..last_column, under a heading that counts `columns` columns.
void write_system(const SectionCall& call, Int equations, Int columns, Int last_column);

// Solves rows 1..n+1 of the system for n unknowns, the negative right-hand
// side taken from column `rhs`; with the extended report writes the solution
// and residual blocks. A failed elimination writes its failure block and
// throws Abort ("Box-beam section cannot be analysed: its shear-flow
// equations are singular (elimination stopped in step n)").
void solve_system(const SectionCall& call, Int n, Int rhs, Real* x);

}  // namespace qw::box
