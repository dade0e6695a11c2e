/*
 * Python namespace delcollection holding six delamination criteria. Each writes rdel from stresses
 * and strengths.
 */
#include "failure/delamination_criteria.hpp"
#include "python/binding.hpp"

namespace qw::py {

// The default gp of delpuck equals kPuckDefaults in action_plane.hpp, so the same inclinations
// apply when a caller gives none. delchoichang and delchai take stresses and strengths with l and
// u suffixes side by side.
static const RoutineDef defs[] = {
    QW_ROUTINE("dellee", "rdel: out d; s33: d; s12: d; s13: d; xt33: d; xc33: d; ilss: d", DelLee),
    QW_ROUTINE("delochoaengblom", "rdel: out d; s33: d; s13: d; s23: d; xt33: d; xc33: d; ilss: d",
               DelOchoaEngblom),
    QW_ROUTINE("delhashin", "rdel: out d; s33: d; s13: d; s23: d; xt22: d; xc22: d; ilss: d", DelHashin),
    QW_ROUTINE("delpuck",
               "rdel: out d; s33: d; s13: d; s23: d; xt22: d; xc22: d; ilss: d; gp: d(4) = (0.3, 0.2, 0.15, 0.15)",
               DelPuck),
    QW_ROUTINE("delchoichang",
               "rdel: out d; s22l: d; s13l: d; s23u: d; xt22l: d; xc22l: d; ilssl: d; ilssu: d; da: d = 1.8",
               DelChoiChang),
    QW_ROUTINE("delchai",
               "rdel: out d; s22l: d; s13l: d; s23u: d; xt22l: d; xc22l: d; x23u: d; ilssl: d; df1: d; df2: d; "
               "df3: d",
               DelChai),
};

// static, because only this file's tables list refers to it.
static const RoutineTable delcollection_criteria{defs};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {&delcollection_criteria};

// extern gives the const namespace definition external linkage, so other files can name it.
extern const NamespaceDef ns_delcollection = {"delcollection", {}, tables};

}  // namespace qw::py
