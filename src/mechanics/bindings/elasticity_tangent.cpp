/*
 * Declares the Python-facing signatures of a numerical tangent routine and of three stress laws: a
 * real and a complex anisotropic hyperelastic law and an orthotropic law. getnumericaltangent
 * takes a stress-law call-back. The two entries in callbacks describe that one call-back name with
 * complex (D) or real (d) vectors. The routine's spec picks tangent_real when nmflag != 1 and
 * tangent_complex otherwise, so with the default nmflag 0 a real law is expected. Both arrays are
 * joined in the one RoutineTable named elasticity_tangent.
 */
#include "mechanics/linear_stress_laws.hpp"
#include "mechanics/numerical_tangent.hpp"
#include "python/binding.hpp"
#include "python/callbacks.hpp"

namespace qw::py {

// The stress law as the callable sees it: complex vectors for the complex
// step (nmflag 1), real ones for central differences; it writes the stress in
// place.
#define QW_STRESS_LAW_ARGS(type)                                                              \
  "stresspercmplx: inplace " type "(ntens); dstrainpercmplx: " type "(ntens); props: d(nprops); " \
  "ntens: i = shape(stresspercmplx, 0); ndi: i; nprops: i = shape(props, 0)"

// Both entries register the same call-back name and differ only in the type handed to
// QW_STRESS_LAW_ARGS, which splices it into the stress and strain-increment vectors; props stays
// real in either case. ntens and nprops are read from shapes, so the call-back receives ndi as its
// only free count.
static const CallbackDef callbacks[] = {
    QW_CALLBACK("tangent_complex", "cb_getstressfromelasticity_in_getnumericaltangent__user__routines",
                QW_STRESS_LAW_ARGS("D"), ComplexStressLaw),
    QW_CALLBACK("tangent_real", "cb_getstressfromelasticity_in_getnumericaltangent__user__routines",
                QW_STRESS_LAW_ARGS("d"), StressLaw),
};

#undef QW_STRESS_LAW_ARGS

// getnumericaltangent reads ntens from stress1, so stress0, dstrain and the call-back vectors must
// share that length and ddsdde comes back ntens by ntens; for example, ntens 6 gives a 6x6 ddsdde.
// The real and complex hyperelastic entries take identical shapes and differ only in the type of
// strain and stress. Each stress law takes ntens from its strain.
static const RoutineDef defs[] = {
    QW_ROUTINE("getnumericaltangent",
               "ddsdde: out d(ntens,ntens); "
               "getstressfromelasticity: p(tangent_complex | tangent_real if nmflag != 1); props: d(nprops); "
               "stress1: d(ntens); stress0: d(ntens); dstrain: d(ntens); ntens: i = shape(stress1, 0); ndi: i; "
               "nprops: i = shape(props, 0); istensor: b; tgref: d(ntens,ntens) = ; "
               "h: d = ?2**-26 * max(dstrain), 1e-8 when that is 0 (the library's rule; for any nmflag); "
               "nmflag: i = 0 {1 the complex step (the call-back gets complex vectors), "
               "else central differences (real vectors)}",
               getnumericaltangent),
    QW_ROUTINE("real_getstressfromanisotropichyperelasticity",
               "stress: out d(ntens); strain: d(ntens); props: d(nprops); ntens: i = shape(strain, 0); ndi: i; "
               "nprops: i = shape(props, 0)",
               fGetStressFromAnisotropicHyperelasticity),
    QW_ROUTINE("cmplx_getstressfromanisotropichyperelasticity",
               "stress: out D(ntens); strain: D(ntens); props: d(nprops); ntens: i = shape(strain, 0); ndi: i; "
               "nprops: i = shape(props, 0)",
               cGetStressFromAnisotropicHyperelasticity),
    QW_ROUTINE("getstressfromorthotropicelasticity",
               "stress: out d(ntens); strain: d(ntens); props: d(nprops); ntens: i = shape(strain, 0); ndi: i; "
               "nprops: i = shape(props, 0)",
               GetStressFromOrthotropicElasticity),
};

// extern gives this namespace-scope const external linkage, which a const object at namespace
// scope otherwise lacks in C++, so other translation units can name the table.
extern const RoutineTable elasticity_tangent{defs, callbacks};

}  // namespace qw::py
