/*
 * Exposes the fatigue material routine in the implicit argument order. stress and statev are read
 * and written, and ddsdde is written. ntens comes from stress's length, and the braces note that
 * statev holds 312 entries.
 */
#include "python/binding.hpp"
#include "solver/shokrieh_point.hpp"

namespace qw::py {

// Shokrieh fatigue material.
static const RoutineDef defs[] = {
    QW_ROUTINE("umat_shokrieh",
               "stress: inout d(ntens); statev: inout d(nallstatv); ddsdde: out d(ntens,ntens); sse: inout d; "
               "spd: inout d; scd: inout d; rpl: d; ddsddt: d(ntens); drplde: d(ntens); drpldt: d; "
               "stran: d(ntens); dstran: d(ntens); time: d(2); dtime: d; temp: d; dtemp: d; predef: d(*); "
               "dpred: d(*); materl: s(80); ndi: i; nshr: i; ntens: i = shape(stress, 0); "
               "nallstatv: i = shape(statev, 0) {312}; props: d(nprops); nprops: i = shape(props, 0); "
               "coords: d(3); drot: d(3,3); pnewdt: inout d; celent: d; dfgrd0: d(3,3); dfgrd1: d(3,3); "
               "noel: i; npt: i; kslay: i; kspt: i; jstep: i(4); kinc: i",
               umat_shokrieh),
};

// Has external linkage so other files can reach it.
extern const RoutineTable toplevel_shokrieh{defs};

}  // namespace qw::py
