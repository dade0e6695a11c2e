// Secant stress laws of isotropic materials (resins) whose moduli fall with
// the strain. The vector laws work on 3D vectors (ntens 6, ndi 3, Nye order,
// engineering shear strains); the tensor laws fill the ndi x ndi block of a
// 3 x 3 stress tensor from a deviatoric strain tensor and its trace.
#pragma once

#include "core/native.hpp"

namespace qw {

// reduced_set(k) = tension value full_set(2k-1) when criterion(k) > 0, else
// the compression value full_set(2k), for k = 1..3; the shears pass.
void GetComponentsTensionCompression(const Real* full_set, Real* reduced_set, const Real* criterion);

// stresstens(i,j) = 2 G* endstrandev(i,j) + delta_ij K* spureps.
void GetLameStress(const Real* spureps, const Real* endstrandev, const Real* g, const Real* komp, Real* stresstens,
                   const Int* ndi);
// The same with G* and K* reduced by the hyperbolic law over |normdev| and |normvol|.
void GetKaestnerStress(const Real* normdev, const Real* normvol, const Real* spureps, const Real* endstrandev,
                       const Real* g, const Real* gammag, const Real* gammak, const Real* komp, Real* stresstens,
                       const Int* ndi);
// ... and by the exponential law.
void GetKrauseStress(const Real* normdev, const Real* normvol, const Real* spureps, const Real* endstrandev,
                     const Real* g, const Real* gammag, const Real* gammak, const Real* komp, Real* stresstens,
                     const Int* ndi);
// Reduced shear modulus and a strain-dependent Poisson ratio (capped at 0.47);
// normvol is not used.
void GetStressFromNonConstPoisson(const Real* normdev, const Real* normvol, const Real* spureps,
                                  const Real* endstrandev, const Real* e, const Real* g, const Real* nu,
                                  const Real* num, const Real* gamma, Real* stresstens, const Int* ndi);

// props = (E, gamma, nu, num, law): 0 linear, 1 hyperbolic, 2 exponential,
// 3 variable Poisson ratio; any other law gives a zero stress and records -2.
void GetStressFromIsotropicViscoElasticity(Real* stress, const Real* strain, const Real* props, const Int* ntens,
                                           const Int* ndi, const Int* nprops);

// Stress from the volumetric, normal deviatoric and shear parts of the strain,
// each scaled by its modulus from the calibration curves alpha1props,
// alpha2props and alpha3props of the material record at the temperature
// props(1), times the factor props(2). c and noel are accepted and not used.
void GetStressFromCubicElasticity(Real* stress, const Real* endstran, const Real* props, const Int* ntens,
                                  const Int* ndi, const Int* nprops, const Real* c, const Int* noel);
// props = (Eini, gamma_n, Gini, nu_ini, gamma_s): secant modulus and Poisson
// ratio iterated to agreement; traces each extra iteration.
void GetStressFromNonlinearIsotropic(Real* stress, const Real* strain, const Real* props, const Int* ntens,
                                     const Int* ndi, const Int* nprops);
// Resin moduli split into deviatoric, volumetric and shear parts with an
// exponential and a creep branch; the stress is formed when props(5) is 1,
// otherwise it is zero and -2 is recorded (the tangent is formed either way).
void GetStressFromDevVolDecomposition(Real* stress, const Real* strain, const Real* props, const Int* ntens,
                                      const Int* ndi, const Int* nprops, Real* ddsdde);

}  // namespace qw
