// Compressive failure of a damaged laminate from a measured distribution of
// the average compressive stress across the specimen width.
#pragma once

#include "core/native.hpp"

namespace qw {

// fresult(4): failure load, strain and stress and the position |x| of the
// governing point; fcomprstressdistribution(nstress, 2): the measured and the
// weighted stress magnitudes in ascending order of x, scaled to failure. A
// profile of no points, or a negative or non-finite ply thickness, records
// error -2 (naming the ply) with zero outputs; a profile with at
// most one maximum peak (constant and monotonic ones included) is governed by
// its smallest weighted stress.
void GetComprFailurebyDIC(Real* fresult, Real* fcomprstressdistribution, const Real* avgcomprstress,
                          const Real* coords, const Real* plythickness, const Real* alpha, const Real* comprstrength,
                          const Real* load, const Real* displacement, const Real* length, const Real* width,
                          const Int* nplies, const Int* nstress);

}  // namespace qw
