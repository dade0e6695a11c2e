/*
 * Declares the Python argument lists of the damage-field routine gen_damage, its implicit and
 * explicit field front ends, and the state initialiser gen_sdvini.
 */
#include "python/binding.hpp"
#include "solver/damage_field.hpp"

namespace qw::py {

// Damage field routine and its front ends.
static const RoutineDef defs[] = {
    QW_ROUTINE("gen_damage",
               "field: inout d(nfield); statev: inout d(nstatv); tdirect: d(3,3); t: d(3,3); celent: d; "
               "time: d(2); dtime: d; cmname: s(80); nfield: i = shape(field, 0); nstatv: i = shape(statev, 0); "
               "noel: i; npt: i; layer: i; kspt: i; kstep: i; kinc: i; coord: d(:); table: d(16) = -1",
               gen_damage),
    QW_ROUTINE("usdfld_dmg",
               "field: inout d(nfield); statev: inout d(nstatv); pnewdt: inout d; tdirect: d(3,3); t: d(3,3); "
               "celent: d; time: d(2); dtime: d; cmname: s(80); orname: s(80); nfield: i = shape(field, 0); "
               "nstatv: i = shape(statev, 0); noel: i; npt: i; layer: i; kspt: i; kstep: i; kinc: i; ndi: i; "
               "nshr: i; coord: d(:); jmac: i(*); jmatyp: i(*); matlayo: i; laccfla: i; threadid: i = 0",
               usdfld_dmg),
    QW_ROUTINE("vusdfld_dmg",
               "nblock: i = shape(jelem, 0); nstatev: i = shape(stateold, 1); nfieldv: i = shape(field, 1); "
               "nprops: i = shape(props, 0); ndir: i; nshr: i; jelem: i(nblock); kintpt: i; klayer: i; "
               "ksecpt: i; kstep: i; temp: d(nblock); steptime: d; totaltime: d; dt: d; cmname: s(80); "
               "coordmp: d(nblock,:); tdirect: d(nblock,3,3); t: d(nblock,3,3); charlength: d(nblock,:); "
               "props: d(nprops); stateold: d(nblock,nstatev); stressold: d(nblock,ndir+nshr); "
               "strainold: d(nblock,ndir+nshr); statenew: out d(nblock,nstatev); field: inout d(nblock,nfieldv); "
               "threadid: i = 0",
               vusdfld_dmg),
    QW_ROUTINE("gen_sdvini",
               "statev: inout d(nstatv); coords: d(ncrds); nstatv: i = shape(statev, 0); "
               "ncrds: i = shape(coords, 0); noel: i; npt: i; layer: i; kspt: i",
               gen_sdvini),
};
extern const RoutineTable toplevel_field{defs};

}  // namespace qw::py
