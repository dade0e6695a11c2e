/*
 * Binds fifteen stress, strain and hardening measures in one table, lamina_measures, which
 * lamina.cpp lists third in its namespace. Entries marked ret hand back a double named after the
 * routine. The others write their results through out parameters, either scalars or arrays.
 */
#include "python/binding.hpp"
#include "mechanics/hardening_table.hpp"
#include "mechanics/strain_measures.hpp"
#include "mechanics/stress_measures.hpp"

namespace qw::py {

// Most lengths are read from the input: any length of tvoigt sets nvoigt, and any length of stress
// sets nstress. getdeviatoricstress and getstassistress fix six entries, and getstassistress lists
// its output eq_stress after the inputs. Tresca and Rankine take three principals, the shape that
// getprincipals writes. The hardening table has two columns and ntable rows, so five points give a
// 5x2 table.
static const RoutineDef defs[] = {
    QW_ROUTINE("gettensorcomponents",
               "t11: out d; t22: out d; t33: out d; t12: out d; t13: out d; t23: out d; tvoigt: d(nvoigt); "
               "nvoigt: i = shape(tvoigt, 0); shearfactor: d = 1.0",
               GetTensorComponents),
    QW_ROUTINE("gettrace", "gettrace: ret d; stress: d(nstress); nstress: i = shape(stress, 0)", GetTrace),
    QW_ROUTINE("gethydrostaticpressure",
               "gethydrostaticpressure: ret d; stress: d(nstress); nstress: i = shape(stress, 0)",
               GetHydrostaticPressure),
    QW_ROUTINE("getmeanstress", "cm: out d(3,3); stress: d(nstress); nstress: i = shape(stress, 0)", GetMeanStress),
    QW_ROUTINE("getdeviatoricstress", "cd: out d(3,3); svoigt: d(6)", GetDeviatoricStress),
    QW_ROUTINE("getmisesstress", "getmisesstress: ret d; stress: d(nstress); nstress: i = shape(stress, 0)",
               GetMisesStress),
    QW_ROUTINE("getmisesflow", "flow: out d(nstress); stress: d(nstress); nstress: i = shape(stress, 0)",
               GetMisesFlow),
    QW_ROUTINE("getstassistress", "stress: d(6); xt: d; xc: d; eq_stress: out d", GetStassiStress),
    QW_ROUTINE("getprincipals", "ps: out d(3); svoigt: d(nvoigt); nvoigt: i = shape(svoigt, 0)", GetPrincipals),
    QW_ROUTINE("gettrescastress", "gettrescastress: ret d; principals: d(3)", GetTrescaStress),
    QW_ROUTINE("getrankinestress", "getrankinestress: ret d; principals: d(3)", GetRankineStress),
    QW_ROUTINE("getsmallstrain", "small: out d(3,3); dfgrd: d(3,3)", GetSmallStrain),
    QW_ROUTINE("getgreenstrain", "green: out d(3,3); dfgrd: d(3,3)", GetGreenStrain),
    QW_ROUTINE("getalmansistrain", "almansi: out d(3,3); dfgrd: d(3,3)", GetAlmansiStrain),
    QW_ROUTINE("gethardeningfromtable",
               "yield: out d; gradient: out d; strain: d; table: d(ntable,2); ntable: i = shape(table, 0)",
               GetHardeningFromTable),
};

extern const RoutineTable lamina_measures{defs};

}  // namespace qw::py
