/*
 * Binds the nonlinear reduction laws in one static table and, like isscollection, builds its own
 * namespace, nlcollection, whose only table it is.
 */
#include "mechanics/nonlinear_laws.hpp"
#include "python/binding.hpp"

namespace qw::py {

// nlmahieux and nlgibson derive ntrans from props, which holds P0 followed by ntrans (T, P) pairs.
// Five entries give ntrans = (5 - 1) / 2 = 2, so m or xi must then have 2 entries. recu_nlhahntsai
// takes na from the length of args, and ns defaults to 0.
static const RoutineDef defs[] = {
    QW_ROUTINE("nlkrause", "dnl: out d; beta: d; eps: d", NLKrause),
    QW_ROUTINE("nlkaestner", "dnl: out d; beta: d; eps: d", NLKaestner),
    QW_ROUTINE("pure_nlhahntsai", "dnl: out d; tg: d; beta: d; sig: d; eps: d", NLHahnTsai),
    QW_ROUTINE("recu_nlhahntsai",
               "dout: out d; args: d(na) {(stress, strain, G, beta)}; na: i = shape(args, 0); "
               "ns: i = 0 {1 the reduction at the stress solved by fixed-point iteration, 2 the secant stress, "
               "else the reduction at args(1)}",
               FPHahnTsai),
    QW_ROUTINE("nladam",
               "dnl: out d; l: d; x: d; n: d; nf: d; alpha: d; beta: d; lg: d(2) = (0.25, 0.25)", NLAdam),
    QW_ROUTINE("nlmahieux",
               "nlmahieux: ret d; t: d; props: d(1 + 2 * ntrans) {(P0, T1, P1, ..., Tn, Pn)}; m: d(ntrans); "
               "ntrans: i = (shape(props, 0) - 1) / 2",
               NLMahieux),
    QW_ROUTINE("nlgibson",
               "nlgibson: ret d; t: d; props: d(1 + 2 * ntrans) {(P0, T1, P1, ..., Tn, Pn)}; xi: d(ntrans); "
               "ntrans: i = (shape(props, 0) - 1) / 2",
               NLGibson),
};

// Static, because only the tables array below refers to it.
static const RoutineTable nlcollection_laws{defs};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {&nlcollection_laws};

extern const NamespaceDef ns_nlcollection = {"nlcollection", {}, tables};

}  // namespace qw::py
