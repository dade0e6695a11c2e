/*
 * Exposes the ellipse functional routines to Python. All of them act on an 8-entry vector vec:
 * strain energy, residual f, its derivative df flattened to 64 values, contact energy and
 * matrices, and overlap area. Routines marked ret return a value under their own name; the others
 * write their out arrays.
 */
#include "delamination/ellipse_contact.hpp"
#include "delamination/ellipse_residual.hpp"
#include "delamination/ellipse_strain_energy.hpp"
#include "python/binding.hpp"

namespace qw::py {

// getfdf8 gives fp and dfp in one call. It takes both the strain inputs of getf8 and the contact
// inputs kmd and nk of getkdfkf8.
static const RoutineDef defs[] = {
    QW_ROUTINE("getstrainenergy8", "getstrainenergy8: ret d; vec: d(8); eps: d(3); a: d; b: d; abd: d(6,6)",
               GetStrainEnergy8),
    QW_ROUTINE("getf8",
               "f: out d(8); vec: d(8); eps: d(3); g0: d; epsbucklin: d; a: d; b: d; abd: d(6,6); "
               "w: b {0 lowers f(5) by the perturbing energy pi a b g0 epsbucklin**2 / 10}",
               GetF8),
    QW_ROUTINE("getdf8",
               "df: out d(64); vec: d(8); eps: d(3); g0: d {not used}; a: d; b: d; abd: d(6,6); w: b {not used}",
               GetdF8),
    QW_ROUTINE("getcontactenergy8", "getcontactenergy8: ret d; vec: d(8); a: d; b: d; kmd: d; nk: i",
               GetContactEnergy8),
    QW_ROUTINE("getkdfkf8", "km: out d(4,4); kv: out d(4); vec: d(8); a: d; b: d; kmd: d; nk: i", GetKdfKf8),
    QW_ROUTINE("getfdf8",
               "fp: out d(8); dfp: out d(64); vec: d(8); eps: d(3); g0: d; epsbucklin: d; a: d; b: d; kmd: d; "
               "abd: d(6,6); nk: i; w: b",
               GetFdF8),
    QW_ROUTINE("getareaofoverlap8", "getareaofoverlap8: ret d; vec: d(8); a: d; b: d; nk: i", GetAreaOfOverlap8),
};

// ns_dg8 in dg8.cpp lists this table before dg8_growth.
extern const RoutineTable dg8_functional{defs};

}  // namespace qw::py
