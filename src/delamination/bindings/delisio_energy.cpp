/*
 * Registers nine energy routines of the delamination code under lower-case Python names, each
 * paired with a text that describes its arguments in order. The resulting table is the first of
 * the three that the delisio namespace lists.
 */
#include "python/binding.hpp"
#include "delamination/crack_release_rates.hpp"
#include "delamination/energy_release_rate.hpp"
#include "delamination/strip_energy.hpp"
#include "delamination/strip_forces.hpp"

namespace qw::py {

// Each argument reads name: type, with d a real and i an integer, and shapes in brackets. out
// marks a result. = shape(x, 0) fills a size from the first extent of array x, and = value gives a
// default for a left-out argument. A default starting with ? is derived from other arguments:
// energyreleaserate with a of 2.0 and da_in left out steps by 0.0002. Braces hold notes shown with
// the argument, such as which arguments the routine ignores.
static const RoutineDef defs[] = {
    QW_ROUTINE("linearelasticenergy",
               "strain: d(ncomp); abdmatrix: d(ncomp,ncomp); area: d; energy: out d; ncomp: i = shape(strain, 0)",
               LinearElasticEnergy),
    QW_ROUTINE("reducedelasticenergy",
               "strain: d(ncomp); abdin: d(ncomp,ncomp); area: d {not used: the result is per unit area}; "
               "energy: out d; stresszero: i {row released, 0 none}; strainzero: i {column released, 0 none}; "
               "ncomp: i = shape(strain, 0)",
               reducedElasticEnergy),
    QW_ROUTINE("momentumbalance",
               "n11: d; nsub: d; b: d; wr: d; wl: d; w: d; e: d; n_left: out d; n_right: out d", MomentumBalance),
    QW_ROUTINE("forcetransfer",
               "abd: d(6,6); abdsub: d(2,6,6); forces: d(3,6); nsub1in: d; nsub2in: d; width: d {not used}; "
               "leftwidth: d; rightwidth: d; damagewidth: d; w: d; e: d; nleft_m: out d; nright_m: out d; "
               "nsub1: out d; nsub2: out d; deltadof: out d; ie1_delta: out d; ie2_delta: out d; r_in: d = 0.0",
               ForceTransfer),
    QW_ROUTINE("equivdisp",
               "abd: d(6,6); a: d; b: d; width: d; dof: d(6); deltadof: d {not used}; nleft: d; nright: d; l: d; "
               "r: d; deltax: out d",
               EquivDisp),
    QW_ROUTINE("energysublaminat",
               "abd_in: d(6,6); dof_in: d(6); a_el: d; b_el: d; forces: d(6); energy: out d; nsub: out d; "
               "bstatus: out b; buckfactor_in: d = 1.0; r_in: d = 0.0",
               EnergySublaminat),
    QW_ROUTINE("energyreleaserate",
               "dof: d(6); abd: d(6,6); abdsub: d(2,6,6); a: d; b: d; width: d; length: d; "
               "areaclean: d {not used}; forcecases: d(3,6); gx: out d; gy: out d; gy_left: out d; "
               "gy_right: out d; e_in: d = 0.0; "
               "da_in: d = ?a/10000 {length step, left out: a ten-thousandth of a, the same share in any "
               "length unit, given: used as it is, results as before bit for bit}; "
               "db_in: d = ?b/10000 {width step, left out: a ten-thousandth of b, given: used as it is, "
               "results as before bit for bit}; "
               "buckfactor_in: d = 1.0; r_in: d = 0.0",
               EnergyReleaseRate),
    QW_ROUTINE("fibertension_lefm",
               "sigma11_ply: d; b_crack: d; gic: d {not used}; nprops: i = shape(props, 0); props: d(nprops); "
               "serr_f_t: out d",
               fiber_tension_lefm),
    QW_ROUTINE("serr_delatension",
               "dof_r: d(6); a_r: d(3,3); a_dmg: d {not used}; b_dmg: d {not used}; l_crack_proj: d; "
               "delta_angle: d {not used}; serr_d_t: out d; dir: i {1 along, 2 across the principal direction}; "
               "outer: i = 0 {1: outer ply, one front}",
               sERR_delaTension),
};

// The table is built from defs, and delisio.cpp finds it through its extern declaration, so the
// name delisio_energy must not change.
extern const RoutineTable delisio_energy{defs};

}  // namespace qw::py
