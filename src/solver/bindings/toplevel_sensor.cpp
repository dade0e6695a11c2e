/*
 * Registers the sensor material under the implicit and explicit conventions. Both lists end with
 * the same extra arguments: a step number stepid, a 20-entry cprops input, and a 12-entry dprops
 * that the routine reads and writes. The explicit block takes nblock from straininc, which it may
 * also rewrite (inout), and sizes every per-point array by that count.
 */
#include "python/binding.hpp"
#include "solver/bindings/material_point_arguments.hpp"
#include "solver/sensor_materials.hpp"

namespace qw::py {

// Sensor materials.
static const RoutineDef defs[] = {
    QW_ROUTINE("umat_sensor",
               QW_UMAT_ARGS("kinc: i; stepid: i; cprops: d(20); dprops: inout d(12)"),
               umat_sensor),
    QW_ROUTINE("vumat_sensor",
               "nblock: i = shape(straininc, 0); ndir: i; nshr: i; nstatev: i = shape(stateold, 1); "
               "nfieldv: i = shape(fieldold, 1); nprops: i = shape(props, 0); lanneal: i; steptime: d; "
               "totaltime: d; dt: d; cmname: s(80); coordmp: d(nblock,*); charlength: d(nblock); "
               "props: d(nprops); density: d(nblock); straininc: inout d(nblock,ndir+nshr); "
               "relspininc: d(nblock,nshr); tempold: d(nblock); stretchold: d(nblock,ndir+nshr); "
               "defgradold: d(nblock,ndir+2*nshr); fieldold: d(nblock,*); stressold: d(nblock,ndir+nshr); "
               "stateold: d(nblock,*); enerinternold: d(nblock); enerinelasold: d(nblock); tempnew: d(nblock); "
               "stretchnew: d(nblock,ndir+nshr); defgradnew: d(nblock,ndir+2*nshr); fieldnew: d(nblock,nfieldv); "
               "stressnew: out d(nblock,ndir+nshr); statenew: out d(nblock,nstatev); "
               "enerinternnew: out d(nblock); enerinelasnew: out d(nblock); stepid: i; cprops: d(20); "
               "dprops: inout d(12)",
               vumat_sensor),
};

// extern gives the table external linkage.
extern const RoutineTable toplevel_sensor{defs};

}  // namespace qw::py
