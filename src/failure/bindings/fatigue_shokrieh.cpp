/*
 * Routine table of Shokrieh's fatigue model: properties at a temperature, fatigue life, the
 * allowable cycle jump and the full material update.
 */
#include "failure/shokrieh_fatigue.hpp"
#include "failure/shokrieh_properties.hpp"
#include "python/binding.hpp"

namespace qw::py {

// getshokriehproperties returns each six-component fitting parameter as its own array and sizes
// props by its length. getshokrieh reads and writes both statev and statev_backup, each with 77
// entries, so the caller keeps the state and its backup.
static const RoutineDef defs[] = {
    QW_ROUTINE("getshokriehproperties",
               "props: d(nprops); nprops: i = shape(props, 0); temp: d; eprops: out d(9); xfprops: out d(9); "
               "epsfprops: out d(9); alpha_t: out d(6); alpha_c: out d(6); beta_t: out d(6); beta_c: out d(6); "
               "lambda: out d(6); gamma: out d(6); a: out d(6); b: out d(6); u: out d(6); v: out d(6); "
               "eta: out d; degr_fac: out d",
               GetShokriehProperties),
    QW_ROUTINE("getfatiguelifeshokrieh",
               "sbottom_t: d; speak_t: d; sbottom_c: d {not used}; speak_c: d {not used}; xctratio: d; u: d; "
               "v: d; a: d; b: d; n_f: inout d",
               GetFatigueLifeShokrieh),
    QW_ROUTINE("allowablecyclejump",
               "speak: d; sbottom: inplace d {a bottom of 0 is written back as 1e-8}; ft: d; fc: d; f0: d; e0: d; "
               "eps_f: d; a: d; b: d; u: d; v: d; nm: d; cjimp: out d; alpha: d; beta: d; gamma: d; lambda: d; "
               "x_n: d; e_n: d; de: d {not used}; df: d; degr_fac: d; njimp_dtol: d",
               AllowableCycleJump),
    QW_ROUTINE("getshokrieh",
               "stress: inout d(6); ddsdde: out d(6,6); statev: inout d(77); stran: d(6); dstran: d(6); "
               "props: d(nprops); time: d(2); dtime: d; temp: d; dtemp: d; nprops: i = shape(props, 0); noel: i; "
               "kstep: i(4); kinc: i; iszflag: i; idcflag: i; statev_backup: inout d(77)",
               GetShokrieh),
};

// extern makes this table reachable from fatigue.cpp.
extern const RoutineTable fatigue_shokrieh{defs};

}  // namespace qw::py
