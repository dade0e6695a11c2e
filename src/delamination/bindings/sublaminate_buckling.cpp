/*
 * Exposes the sublaminate buckling routines to Python. These are the constant 6 by 6 Ritz tables
 * keyed by a type code, the matrices of one sublaminate, its buckling strain, and the buckling
 * analysis over the interfaces of a ply stack. Ply arguments enter the signature strings through
 * the two macros, by string literal concatenation.
 */
#include "python/binding.hpp"
#include "delamination/buckling_tables.hpp"
#include "delamination/delamination_search.hpp"
#include "delamination/sublaminate_buckling.hpp"

// A ply stack: plyelastic(9, nplies), plyorientation(nplies), plythickness(nplies).
#define QW_PLIES "plyelastic: d(9,nplies); plyorientation: d(nplies); plythickness: d(nplies); "
// This macro has no trailing separator, so it must close a signature string, as both of its uses
// do.
#define QW_NPLIES "nplies: i = shape(plyelastic, 1)"

namespace qw::py {

// The six table routines take no sizes, because each writes a fixed 6 by 6 block.
static const RoutineDef defs[] = {
    QW_ROUTINE("getkgellipse", "kg: out d(6,6); kgtype: i", GetKGEllipse),
    QW_ROUTINE("getkgrectangle", "kg: out d(6,6); kgtype: i", GetKGRectangle),
    QW_ROUTINE("getkgrecttang", "kg: out d(6,6); kgtype: i", GetKGRectTang),
    QW_ROUTINE("getkkellipse", "kk: out d(6,6); kktype: i", GetKKEllipse),
    QW_ROUTINE("getkkrectangle", "kk: out d(6,6); kktype: i", GetKKRectangle),
    QW_ROUTINE("getkkrecttang", "kk: out d(6,6); kktype: i", GetKKRectTang),
    QW_ROUTINE("getsubkg",
               "subkg: out d(6,6); nglob: d(3); abd: d(6,6); abdinv: d(6,6); a: d; b: d; dangle: d; dshape: i",
               GetSubKG),
    QW_ROUTINE("getsubkk", "subkk: out d(6,6); dred: d(3,3); a: d; b: d; dshape: i", GetSubKK),
    QW_ROUTINE("getsublambucklingstrain",
               "eps: out d; nx: out d; eigvec: out d(6); dsize: d(3); nglob: d(3); " QW_PLIES "dshape: i; " QW_NPLIES,
               GetSubLamBucklingStrain),
    QW_ROUTINE("delaminatedbucklinganalysis",
               "epsbuck: out d; bukrealdatalist: out d(12,nplies-1); bukintdatalist: out i(4,nplies-1); "
               "comprstrength: d; " QW_PLIES "plydelamination: d(3,nplies-1); plydshape: i(nplies-1); " QW_NPLIES,
               DelaminatedBucklingAnalysis),
};

extern const RoutineTable sublaminate_buckling{defs};

}  // namespace qw::py
