// Calibration curves of a neat resin (materialdata: flowprops, secantprops,
// normalprops, shearprops) and the equivalent strain that indexes them.
//
// A curve is a real array (temperature slot, point, column); slots 1 and 2
// belong to the first two entries of materialdata::temperatures. A value is
// interpolated along the strain axis in both slots, then between the two
// temperatures, extending the end pieces outside the tables. A material with
// one table temperature uses slot 1 at every temperature.
//
// An array that is unallocated or smaller than its point count, or no table
// temperature, is recorded (level -2) and gives zero results; abscissas that
// are not strictly increasing (a NaN among them included) are recorded by the
// interpolation front-ends, which then give zero.
#pragma once

#include <string_view>

#include "core/native.hpp"

namespace qw {

// rvalue = GetExternalData(datafield(:,:,:), ndata, x0, temp, stype): column
// 2 of the curve at x0 and temp; cubic Hermite for stype "C"/"c", else linear.
Real GetExternalData(const Real* datafield, const Int* ndata, const Real* x0, const Real* temp,
                     const char* stype, const Int* nslots, const Int* npoints, const Int* ncolumns,
                     TextLen stype_len);

// (a0, a1) of the flow curve at the equivalent plastic strain and temperature.
void GetFlowParameters(Real* a0, Real* a1, const Real* eqplaststrain, const Real* temp);

// Secant modulus of the secant curve at the equivalent strain and temperature.
Real GetModulusFromTable(const Real* eqstrain, const Real* temp);

// Equivalent strain of a strain vector of ntens = 3, 4 or 6 components
// (engineering shear), signed as e11 + 2 e22; ndi is not used.
Real EquivalentStrain(const Real* strain, const Int* ndi, const Int* ntens);

// The library's own entry to the curves: `column` of the curve `field`
// (extents nslots x npoints x ncolumns, data nullptr when unallocated) at x0
// and temp. False, with the error recorded, when the arrays cannot serve.
// With `routine` given, an x0, a temp or a curve entry that it reads and that
// is not finite is refused in that routine's name (value 0, false).
bool curve_value(Real& value, const Real* field, Int nslots, Int npoints, Int ncolumns, Int ndata, Int column,
                 Real x0, Real temp, bool cubic, const char* routine = nullptr);

// What keeps the flow curve of the material record (flowprops, nflowdata)
// from giving a0 and a1 at every plastic strain: fewer than two points, no
// table temperature, an array smaller than its point count, or strains that
// do not rise strictly in a slot the curve reads. Empty when it can serve.
std::string_view flow_curve_fault();

// (a0, a1) of the flow curve of the material record; false, with the error
// recorded and zeros, when the record cannot serve.
bool flow_parameters(Real& a0, Real& a1, Real eqplaststrain, Real temp);

}  // namespace qw
