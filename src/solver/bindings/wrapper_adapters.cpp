/*
 * Registers the four convention adapters together with the callback types they accept. Each
 * adapter spec opens with dfunc: p(name), which names an entry of callbacks. That entry's spec
 * describes how the adapter calls the routine it is handed. Each callback entry also carries a
 * symbol string and the C++ function-pointer type it maps to: MuesliRoutine, UsermatRoutine or
 * UmatRoutine. Both arrays end up in the wrapper_adapters table, which wrapper.cpp lists for its
 * namespace.
 */
#include "python/binding.hpp"
#include "solver/bindings/adapter_arguments.hpp"
#include "python/callbacks.hpp"
#include "solver/convention_adapters.hpp"

namespace qw::py {

// The material-routine list as a called routine sees it, after `lead` (the
// arguments before the stress); `statev`, `sse`, `dtime` and `stress_3d`,
// `ddsdde_3d` and the counts take the caller's names. The routine writes the
// 3D stress and tangent in place; read-only inputs stay copies.
#define QW_UMAT_CALLBACK_ARGS(statev, statev_intent, sse, sse_intent, strain, dtime, props, nstatv, nprops, \
                              dfgrd0, dfgrd1, noel, npt, layer, kspt, kinc)                               \
  "stress_3d: inplace d(6); " #statev ": " statev_intent " d(" #nstatv "); ddsdde_3d: inplace d(6,6); " #sse   \
  ": " sse_intent " d; spd: d; scd: d; rpl: d; ddsddt_3d: inplace d(6); drplde_3d: inplace d(6); "          \
  "drpldt: d; " #strain "_3d: d(6); d" #strain "_3d: d(6); abq_time: d(2); " #dtime ": d; temp: d; "          \
  "dtemp: d; predef: d(1); dpred: d(1); materl: s(80); ndir_3d: i = 3; nshr_3d: i = 3; ntens_3d: i = 6; " #nstatv \
  ": i = shape(" #statev ", 0); " #props ": d(" #nprops "); " #nprops ": i = shape(" #props ", 0); "            \
  "coords: d(3); drot: d(3,3); pnewdt: d; celent: d; " #dfgrd0 ": d(3,3); " #dfgrd1 ": d(3,3); " #noel     \
  ": i; " #npt ": i; " #layer ": i; " #kspt ": i; jstep: i(4); " #kinc ": i"

// Every callback is called in 3D, with ndir_3d 3, nshr_3d 3 and ntens_3d 6, so stress_3d always
// has 6 entries and ddsdde_3d is 6 by 6. The two QW_UMAT_CALLBACK_ARGS uses differ only in the
// caller's names they bind. The USERMAT-side adapter calls the state ustatev, the energy sedel,
// the increment dtime and the counter isubst. The Peridigm-side adapter uses statev, sse, dt and
// kinc, and its empty intent makes sse a plain input.
static const CallbackDef callbacks[] = {
    // A MUESLI material hands back the state, the energies and the time-step
    // factor as its result, item by item, as many as it changes.
    QW_CALLBACK("muesli_dfunc", "cb_dfunc_in_muesli_to_abq_umat__user__routines",
                "-> [statev, sse, spd, scd, pnewdt] | matid: i; stress_3d: inplace d(6); statev: inplace d(nstatv); "
                "ddsdde_3d: inplace d(6,6); sse: d; spd: d; scd: d; rpl: d; ddsddt_3d: inplace d(6); "
                "drplde_3d: inplace d(6); drpldt: d; strain_3d: d(6); dstrain_3d: d(6); time: d(2); dtime: d; "
                "temp: d; dtemp: d; predef: d(1); dpred: d(1); materl: s(80); ndir_3d: i = 3; nshr_3d: i = 3; "
                "ntens_3d: i = 6; nstatv: i = shape(statev, 0); props: d(nprops); nprops: i = shape(props, 0); "
                "coords: d(3); drot: d(3,3); pnewdt: d; celent: d; dfgrd0: d(3,3); dfgrd1: d(3,3); noel: i; "
                "npt: i; kslay: i; kspt: i; jstep: i(4); kinc: i",
                MuesliRoutine),
    QW_CALLBACK("usermat_dfunc", "cb_dfunc_in_ansys_usermat_to_abq_umat__user__routines",
                "matid: i; noel: i; npt: i; kslay: i; kspt: i; ldstep: i; kinc: i; keycut: i; ndir_3d: i = 3; "
                "nshr_3d: i = 3; ntens_3d: i = 6; nstatv: i = shape(statev, 0); nprops: i = shape(props, 0); "
                "ans_time: d; dtime: d; temp: d; dtemp: d; stress_3d: inplace d(6); statev: inplace d(nstatv); "
                "ddsdde_3d: inplace d(6,6); sse: inplace d; sedpl: d; epseq: d; strain_3d: d(6); "
                "dstrain_3d: d(6); epspl_3d: inplace d(6); props: d(nprops); coords: d(3); var0: d; "
                "dfgrd0: d(3,3); dfgrd1: d(3,3); tsstif: inplace d(2); epszz: d; var1: d; var2: d; var3: d; "
                "var4: d; var5: d; var6: d; var7: d; var8: d",
                UsermatRoutine),
    QW_CALLBACK("umat_dfunc_usermat", "cb_dfunc_in_abq_umat_to_ansys_usermat__user__routines",
                QW_UMAT_CALLBACK_ARGS(ustatev, "inplace", sedel, "inplace", strain, dtime, prop, nstatev, nprop,
                                      defgrad_t, defgrad, elemid, kdomintpt, klayer, ksectpt, isubst),
                UmatRoutine),
    QW_CALLBACK("umat_dfunc_upermat", "cb_dfunc_in_abq_umat_to_peridigm_upermat__user__routines",
                QW_UMAT_CALLBACK_ARGS(statev, "inplace", sse, "", strain, dt, props, nstatev, nprops, dfgrd0,
                                      dfgrd1, noel, npt, kslay, kspt, kinc),
                UmatRoutine),
};

#undef QW_UMAT_CALLBACK_ARGS

// The material-routine list of the caller; `intent` marks what the adapter
// returns (MUESLI) or changes in place (USERMAT).
#define QW_UMAT_LIST(io)                                                                                    \
  "stress: " io " d(ntens); statev: " io " d(nstatv); ddsdde: out d(ntens,ntens); sse: " io " d; spd: " io \
  " d; scd: " io " d; rpl: d; ddsddt: d(ntens); drplde: d(ntens); drpldt: d; stran: d(ntens); "             \
  "dstran: d(ntens); time: d(2); dtime: d; temp: d; dtemp: d; predef: d(1); dpred: d(1); materl: s(80); "   \
  "ndi: i; nshr: i; ntens: i = shape(stress, 0); nstatv: i = shape(statev, 0); props: d(nprops); "          \
  "nprops: i = shape(props, 0); coords: d(3); drot: d(3,3); pnewdt: " io " d; celent: d; dfgrd0: d(3,3); " \
  "dfgrd1: d(3,3); noel: i; npt: i; kslay: i; kspt: i; jstep: i(4); kinc: i"

// These are the adapters' own argument lists. The MUESLI adapter takes the material-routine list
// with the routine's changes returned (inout), plus matid last, matching its C++ signature where
// matid follows the list. The USERMAT-caller adapter takes the same list updated in place. The
// other two take the USERMAT and Peridigm lists through the shared QW_USERMAT_ARGS and
// QW_UPERMAT_ARGS fragments.
static const RoutineDef defs[] = {
    QW_ROUTINE("muesli_to_abq_umat", "dfunc: p(muesli_dfunc); " QW_UMAT_LIST("inout") "; matid: i",
               muesli_to_abq_umat),
    QW_ROUTINE("ansys_usermat_to_abq_umat", "dfunc: p(usermat_dfunc); " QW_UMAT_LIST("inplace"),
               ansys_usermat_to_abq_umat),
    QW_ROUTINE("abq_umat_to_ansys_usermat", "dfunc: p(umat_dfunc_usermat); " QW_USERMAT_ARGS, abq_umat_to_ansys_usermat),
    QW_ROUTINE("abq_umat_to_peridigm_upermat", "dfunc: p(umat_dfunc_upermat); " QW_UPERMAT_ARGS,
               abq_umat_to_peridigm_upermat),
};

#undef QW_UMAT_LIST

// Holds both the routines and the callbacks. extern lets wrapper.cpp's tables array point to it.
extern const RoutineTable wrapper_adapters{defs, callbacks};

}  // namespace qw::py
