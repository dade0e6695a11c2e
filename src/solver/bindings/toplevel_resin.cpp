/*
 * Exposes the resin material routine in the implicit argument order under its own names. spannung
 * is updated in place and tangente is written. The braces record that nstresscomp, read from
 * spannung's length, is 4 or 6, and that statev needs at least 22 entries.
 */
#include "python/binding.hpp"
#include "solver/resin_point.hpp"

namespace qw::py {

// Resin material point.
static const RoutineDef defs[] = {
    QW_ROUTINE("umat_resin",
               "spannung: inplace d(nstresscomp); statev: inout d(nstatv); tangente: out d(nstresscomp,nstresscomp); "
               "sse: inout d; spd: inout d; scd: inout d; rpl: d; ddsddt: d(nstresscomp); "
               "drplde: d(nstresscomp); drpldt: d; dehnung: d(nstresscomp); ddehnung: d(nstresscomp); time: d(2); "
               "dtime: d; temp: d; dtemp: d; predef: d(*); dpred: d(*); materl: s(80); nnormal: i; nshr: i; "
               "nstresscomp: i = shape(spannung, 0) {4 or 6}; nstatv: i = shape(statev, 0) {at least 22}; "
               "props: d(nprops); nprops: i = shape(props, 0); coords: d(3); drot: d(3,3); pnewdt: inout d; "
               "celent: d; dfgrd0: d(3,3); dfgrd1: d(3,3); noel: i; npt: i; kslay: i; kspt: i; jstep: i(4); kinc: i",
               umat_resin),
};

// External linkage lets other files reference this table.
extern const RoutineTable toplevel_resin{defs};

}  // namespace qw::py
