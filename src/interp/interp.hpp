// Interpolation of tabulated data: linear and nearest-neighbour interpolation
// of vector-valued data at sorted abscissas, Lagrange interpolation, the
// abscissas of quadrature and interpolation point families, curve
// parameterisations, linear refinement and a printed time stamp.
//
// Data sets of data_num points in m dimensions are (m, data_num) arrays, one
// point per column. Paths that would stop a stand-alone program throw
// qw::Abort after printing what the routine prints.
#pragma once

#include <string>

#include "core/native.hpp"

namespace qw {

// ---- linear and nearest interpolation -------------------------------------------
void interp_linear(const Int* m, const Int* data_num, const Real* t_data, const Real* p_data,
                   const Int* interp_num, const Real* t_interp, Real* p_interp);
void interp_nearest(const Int* m, const Int* data_num, const Real* t_data, const Real* p_data,
                    const Int* interp_num, const Real* t_interp, Real* p_interp);
// interp_linear for abscissas already known to ascend strictly (data_num >= 2).
void interp_linear_ascending(Int m, Int data_num, const Real* t_data, const Real* p_data, Int interp_num,
                             const Real* t_interp, Real* p_interp);
void r8vec_bracket(const Int* n, const Real* x, const Real* xval, Int* left, Int* right);
Int r8vec_sorted_nearest(const Int* n, const Real* a, const Real* value);
Logical r8vec_ascends_strictly(const Int* n, const Real* x);
// Whether x(1..n) ascends strictly or descends strictly (true for n <= 1; a
// NaN breaks both).
bool r8vec_monotone_strictly(Int n, const Real* x);

// ---- Lagrange interpolation --------------------------------------------------------
void lagrange_value(const Int* data_num, const Real* t_data, const Int* interp_num, const Real* t_interp,
                    Real* l_interp);
void interp_lagrange(const Int* m, const Int* data_num, const Real* t_data, const Real* p_data,
                     const Int* interp_num, const Real* t_interp, Real* p_interp);

// ---- abscissas on [-1, 1] and on [a, b] ---------------------------------------------
void cc_abscissas(const Int* n, Real* x);
void f1_abscissas(const Int* n, Real* x);
void f2_abscissas(const Int* n, Real* x);
void ncc_abscissas(const Int* n, Real* x);
void nco_abscissas(const Int* n, Real* x);
void cc_abscissas_ab(const Real* a, const Real* b, const Int* n, Real* x);
void f1_abscissas_ab(const Real* a, const Real* b, const Int* n, Real* x);
void f2_abscissas_ab(const Real* a, const Real* b, const Int* n, Real* x);
void ncc_abscissas_ab(const Real* a, const Real* b, const Int* n, Real* x);
void nco_abscissas_ab(const Real* a, const Real* b, const Int* n, Real* x);

// ---- parameterisation and refinement ------------------------------------------------
void parameterize_arc_length(const Int* m, const Int* data_num, const Real* p_data, Real* t_data);
void parameterize_index(const Int* m, const Int* data_num, const Real* p_data, Real* t_data);
void r8vec_expand_linear(const Int* n, const Real* x, const Int* fat, Real* xfat);
void r8vec_expand_linear2(const Int* n, const Real* x, const Int* before, const Int* fat, const Int* after,
                          Real* xfat);
void r8mat_expand_linear2(const Int* m, const Int* n, const Real* a, const Int* m2, const Int* n2, Real* a2);

// ---- time stamp -------------------------------------------------------------------
void interp_timestamp();

// The time stamp record for a given local time: day, month name, year, hour,
// minute, second, millisecond and "AM", "PM" or "Noon".
std::string timestamp_text(int year, int month, int day, int hour, int minute, int second, int millisecond);
// The record for the current local time.
std::string timestamp_now();

}  // namespace qw
