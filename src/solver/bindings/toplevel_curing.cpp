/*
 * Gives the Python argument lists of the three curing routines: the material point, the thermal
 * expansion and the heat generation. All three take the state array svar.
 */
#include "python/binding.hpp"
#include "solver/curing.hpp"

namespace qw::py {

// Curing thermosets; hetval_prony closes the namespace.
static const RoutineDef defs[] = {
    QW_ROUTINE("umat_prony",
               "stress: inout d(ntens); svar: inout d(nstatv); ddsdde: out d(ntens,ntens); sse: inout d; "
               "spd: inout d; scd: inout d; rpl: d; ddsddt: d(ntens); drplde: d(ntens); drpldt: d; "
               "stran: d(ntens); dstran: d(ntens); time: d(2); dtime: d; temp: d; dtemp: d; predef: d(*); "
               "dpred: d(*); cmname: s(80); ndi: i; nshr: i; ntens: i = shape(stress, 0) {6}; "
               "nstatv: i = shape(svar, 0) {at least 510}; props: d(nprops); nprops: i = shape(props, 0); "
               "coords: d(3); drot: d(3,3); pnewdt: inout d; celent: d; dfgrd0: d(3,3); dfgrd1: d(3,3); "
               "noel: i; npt: i; kslay: i; kspt: i; jstep: i(4); kinc: i",
               umat_prony),
    QW_ROUTINE("uexpan_prony",
               "expan: out d(6); dexpandt: out d(6); temp: d(2); time: d(2); dtime: d; predef: d(*); "
               "dpred: d(*); svar: inout d(nstatv); cmname: s(80); nstatv: i = shape(svar, 0) {at least 510}; "
               "noel: i {not used}",
               uexpan_prony),
    QW_ROUTINE("hetval_prony",
               "cmname: s(80); temp: d(2); time: d(2); dtime: d; svar: inout d(:) {at least 4}; "
               "flux: out d(2); predef: d(*); dpred: d(*)",
               hetval_prony),
};

// The toplevel namespace's table list places this table last, after toplevel_shokrieh.
extern const RoutineTable toplevel_curing{defs};

}  // namespace qw::py
