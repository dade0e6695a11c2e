/*
 * Exposes the pressure-dependent plasticity law and its two derivative helpers to Python as the
 * elasticity namespace's second routine table.
 */
#include "mechanics/pressure_plasticity.hpp"
#include "python/binding.hpp"

namespace qw::py {

// Only the plasticity entry leaves nprops undeclared from a shape, so the caller passes it beside
// props.
static const RoutineDef defs[] = {
    QW_ROUTINE("getstressfromplastitcity",
               "stress: out d(ntens); neweqplasticstrain: inplace d; ddsdde: out d(ntens,ntens); stran: d(ntens); "
               "dstran: d(ntens); props: d(:) {(Et, Ec, G, nut, nuc, a0, a1, alpha)}; ntens: i = shape(stran, 0); "
               "ndi: i; nprops: i; temp: d",
               getstressfromplastitcity),
    QW_ROUTINE("getderivatef",
               "getderivatef: out d(nstress); stressvector: d(nstress); nstress: i = shape(stressvector, 0); "
               "a0: d; a1: d",
               getderivatef),
    QW_ROUTINE("getderivateg",
               "getderivateg: out d(nstress); stressvector: d(nstress); nstress: i = shape(stressvector, 0); "
               "alpha: d",
               getderivateg),
};

extern const RoutineTable elasticity_plasticity{defs};

}  // namespace qw::py
