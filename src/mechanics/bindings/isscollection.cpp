/*
 * Binds three in-situ strength routines and, unlike the lamina and laminate files, assembles its
 * own namespace from them. The static defs feed isscollection_strengths. That table is the only
 * entry of tables, which ns_isscollection exports under the name isscollection.
 */
#include "mechanics/insitu_strengths.hpp"
#include "python/binding.hpp"

namespace qw::py {

// insitularc04 and insituchanglessard write two strengths into ys, while insitupuckps writes one
// scalar, xc. gp and atod come with four-value defaults.
static const RoutineDef defs[] = {
    QW_ROUTINE("insitularc04",
               "ys: out d(2); elastic: d(4) {(E11, E22, nu12, G12)}; gxc: d(2) {(GIc, GIIc)}; xt22: d; x12: d; "
               "t: d; tlim: d = 0.0007 {accepted, not read: each strength is the larger of its thin- and thick-ply "
               "values}",
               InSituLaRC04),
    QW_ROUTINE("insitupuckps",
               "xc: out d; xc11: d; xc22: d; x12: d; theta: d; gp: d(4) = (0.3, 0.2, 0.15, 0.15)", InSituPuckPS),
    QW_ROUTINE("insituchanglessard",
               "ys: out d(2); xt22: d; ilss: d; tratio: d; dtmin_d: d; atod: d(4) = ?(1.3, 0.7, 0.0, 1.0)",
               InSituChangLessard),
};

// Static, because only the tables array of this file refers to it.
static const RoutineTable isscollection_strengths{defs};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {&isscollection_strengths};

extern const NamespaceDef ns_isscollection = {"isscollection", {}, tables};

}  // namespace qw::py
