/*
 * Registers the lamina material point under three solver conventions. umat_lamina uses the
 * implicit QW_UMAT_ARGS list. vumat_lamina takes nblock from straininc's first extent and sizes
 * every per-point array by it, with ndir+nshr stress columns and ndir+2*nshr deformation-gradient
 * columns. coordmp, fieldold and stateold accept any column count, and nstatev and nfieldv come
 * from the old arrays. hypela_lamina takes ngens from e's length, and the idata and rdata lengths
 * from those arrays. len_cdata has no default and must be passed.
 */
#include "python/binding.hpp"
#include "solver/bindings/material_point_arguments.hpp"
#include "solver/lamina_points.hpp"

namespace qw::py {

// Lamina material points.
static const RoutineDef defs[] = {
    QW_ROUTINE("umat_lamina", QW_UMAT_ARGS("jstep: i(4); kinc: i"), umat_lamina),
    QW_ROUTINE("vumat_lamina",
               "nblock: i = shape(straininc, 0); ndir: i; nshr: i; nstatev: i = shape(stateold, 1); "
               "nfieldv: i = shape(fieldold, 1); nprops: i = shape(props, 0); lanneal: i; steptime: d; "
               "totaltime: d; dt: d; cmname: s(80); coordmp: d(nblock,*); charlength: d(nblock); "
               "props: d(nprops); density: d(nblock); straininc: inplace d(nblock,ndir+nshr); "
               "relspininc: d(nblock,nshr); tempold: d(nblock); stretchold: d(nblock,ndir+nshr); "
               "defgradold: d(nblock,ndir+2*nshr); fieldold: d(nblock,*); stressold: d(nblock,ndir+nshr); "
               "stateold: d(nblock,*); enerinternold: d(nblock); enerinelasold: d(nblock); tempnew: d(nblock); "
               "stretchnew: d(nblock,ndir+nshr); defgradnew: d(nblock,ndir+2*nshr); fieldnew: d(nblock,nfieldv); "
               "stressnew: out d(nblock,ndir+nshr); statenew: out d(nblock,nstatev); "
               "enerinternnew: out d(nblock); enerinelasnew: out d(nblock)",
               vumat_lamina),
    QW_ROUTINE("hypela_lamina",
               "d: out d(ngens,ngens); g: out d(ngens); e: d(ngens); de: d(ngens); s: out d(ngens); "
               "t: d(nstats); dt: d(nstats); ngens: i = shape(e, 0); n: i(2); nn: i; kcus: i(2); matus: i(2); "
               "ndi: i; nshear: i; disp: d(ndeg,nnode); dispt: d(ndeg,nnode); coord: d(ncrd,nnode); "
               "ffn: d(itel,3); frotn: d(itel,3); strechn: d(itel); eigvn: d(itel,3); ffn1: d(itel,3); "
               "frotn1: d(itel,3); strechn1: d(itel); eigvn1: d(itel,3); ncrd: i; itel: i = shape(ffn, 0); "
               "ndeg: i = shape(disp, 0); ndm: i; nnode: i = shape(disp, 1); jtype: i; lclass: i(2); ifr: i; "
               "ifu: i; nstats: i = shape(t, 0); isunit: i; idata: i(len_idata); rdata: d(len_rdata); "
               "cdata: s(len_cdata); len_idata: i = shape(idata, 0); len_rdata: i = shape(rdata, 0); "
               "len_cdata: i; error_code: out i",
               hypela_lamina),
};

// Declared extern so the table has external linkage.
extern const RoutineTable toplevel_lamina{defs};

}  // namespace qw::py
