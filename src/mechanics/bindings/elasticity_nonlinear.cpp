/*
 * Exposes the nonlinear isotropic and cubic stress laws to Python as one routine table. Each entry
 * pairs an exported name with an argument signature and the native function it calls. The
 * signature marks outputs with "out" and declares size arguments such as ntens as the first extent
 * of an array. The elasticity namespace lists this table third.
 */
#include "mechanics/nonlinear_isotropic.hpp"
#include "python/binding.hpp"

namespace qw::py {

// Shared argument prefix of the vector stress laws. It ends without a separator, so an entry that
// adds arguments must begin its literal with "; ".
#define QW_VECTOR_LAW_ARGS \
  "stress: out d(ntens); strain: d(ntens); props: d(nprops); ntens: i = shape(strain, 0); ndi: i; " \
  "nprops: i = shape(props, 0)"

static const RoutineDef defs[] = {
    QW_ROUTINE("getstressfromdevvoldecomposition",
               QW_VECTOR_LAW_ARGS "; ddsdde: out d(ntens,ntens)", GetStressFromDevVolDecomposition),
    QW_ROUTINE("getstressfromnonlinearisotropic", QW_VECTOR_LAW_ARGS, GetStressFromNonlinearIsotropic),
    QW_ROUTINE("getstressfromisotropicviscoelasticity", QW_VECTOR_LAW_ARGS, GetStressFromIsotropicViscoElasticity),
    QW_ROUTINE("getstressfromcubicelasticity",
               "stress: out d(ntens); endstran: d(ntens); props: d(nprops); ntens: i = shape(endstran, 0); ndi: i; "
               "nprops: i = shape(props, 0); c: d(ntens,ntens); noel: i",
               GetStressFromCubicElasticity),
    QW_ROUTINE("getlamestress",
               "spureps: d; endstrandev: d(ndi,ndi); g: d; komp: d; stresstens: out d(3,3); "
               "ndi: i = shape(endstrandev, 0)",
               GetLameStress),
    QW_ROUTINE("getkaestnerstress",
               "normdev: d; normvol: d; spureps: d; endstrandev: d(ndi,ndi); g: d; gammag: d; gammak: d; komp: d; "
               "stresstens: out d(3,3); ndi: i = shape(endstrandev, 0)",
               GetKaestnerStress),
    QW_ROUTINE("getkrausestress",
               "normdev: d; normvol: d; spureps: d; endstrandev: d(ndi,ndi); g: d; gammag: d; gammak: d; komp: d; "
               "stresstens: out d(3,3); ndi: i = shape(endstrandev, 0)",
               GetKrauseStress),
    QW_ROUTINE("getstressfromnonconstpoisson",
               "normdev: d; normvol: d; spureps: d; endstrandev: d(ndi,ndi); e: d; g: d; nu: d; num: d; gamma: d; "
               "stresstens: out d(3,3); ndi: i = shape(endstrandev, 0)",
               GetStressFromNonConstPoisson),
    QW_ROUTINE("getcomponentstensioncompression",
               "full_set: d(9) {(tension 1, compression 1, ..., tension 3, compression 3, three shears)}; "
               "reduced_set: out d(6); criterion: d(6)",
               GetComponentsTensionCompression),
};

#undef QW_VECTOR_LAW_ARGS

// Extern const gives the table external linkage, so the elasticity namespace's tables array can
// point to it.
extern const RoutineTable elasticity_nonlinear{defs};

}  // namespace qw::py
