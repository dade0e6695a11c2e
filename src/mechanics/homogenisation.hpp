// Mean-field homogenisation of a unidirectional ply: from fibre and matrix
// data (optional interphase and voids) each scheme returns the engineering
// constants (E1, E2, E3, G23, G13, G12, nu23, nu13, nu12). A volume fraction
// out of [0, 1], fractions vf + vint above 1 or a porosity vvoid of the resin
// out of [0, 1) are refused (error -2 naming the scheme and the argument) with
// zero constants; so are phases that are no stiffness, incompressible phases
// whose stiffness is formed, and results that are no stiffness or lie more
// than 5 % outside the Reuss-Voigt bounds (micromechanics_scheme.hpp). Phases
// alike to rounding give their compliance average.
//
// Shared optional arguments: vvoid (0, the void share of the resin that fills
// the ply around fibre and interphase) and vint (0), interprops (0, 0: the
// matrix values), yzratio (1, the fibre's cross-section aspect ratio) and
// voidtype (0 spherical voids, 1 and above the eight void families).
#pragma once

#include "core/native.hpp"

namespace qw {

void Dilute(Real* es, const Real* fiberprops, const Real* matrixprops, const Real* vf,
            const Real* vvoid, const Real* vint, const Real* interprops, const Real* yzratio,
            const Int* voidtype);
void MoriTanaka(Real* mt, const Real* fiberprops, const Real* matrixprops, const Real* vf,
                const Real* vvoid, const Real* vint, const Real* interprops, const Real* yzratio,
                const Int* voidtype);
void Chow(Real* cw, const Real* fiberprops, const Real* matrixprops, const Real* vf,
          const Real* vvoid, const Real* vint, const Real* interprops, const Real* yzratio,
          const Int* voidtype);
void Lielens(Real* li, const Real* fiberprops, const Real* matrixprops, const Real* vf,
             const Real* vvoid, const Real* vint, const Real* interprops, const Real* yzratio,
             const Int* voidtype);
void Mura(Real* ma, const Real* fiberprops, const Real* matrixprops, const Real* vf,
          const Real* vvoid, const Real* vint, const Real* interprops, const Real* yzratio,
          const Int* voidtype);
// luflag <= 0 the lower bound (Mori-Tanaka), >= 1 the upper (inverse Mori-Tanaka,
// the matrix embedded in the fibre).
void HashinShtrikman(Real* hs, const Real* fiberprops, const Real* matrixprops, const Real* vf,
                     const Int* luflag, const Real* vvoid, const Real* vint, const Real* interprops,
                     const Real* yzratio, const Int* voidtype);
// Composite self-consistent iteration; maxit (200), threshold (1e-8) on the
// largest entry of A(host) - t, t the tensor the host is built from. The plain
// substitution is damped where it does not contract. At most 10000 rounds run;
// an iteration that ends unconverged records a note (level -1) and returns the
// last positive definite host it has reached, when that passes the checks of
// a result; maxit <= 0, or a first estimate (the dilute tensor in the matrix)
// that is not finite, records an error (level -2) and returns the matrix's
// constants.
void CSCS(Real* sc, const Real* fiberprops, const Real* matrixprops, const Real* vf,
          const Real* vvoid, const Real* vint, const Real* interprops, const Real* yzratio,
          const Int* voidtype, const Int* maxit, const Real* threshold);

void Reuss(Real* rs, const Real* fiberprops, const Real* matrixprops, const Real* vf,
           const Real* vvoid, const Real* vint, const Real* interprops, const Int* voidtype);
void Voigt(Real* vt, const Real* fiberprops, const Real* matrixprops, const Real* vf,
           const Real* vvoid, const Real* vint, const Real* interprops, const Int* voidtype);

// cmt = Mori-Tanaka stiffness of c0 with ninc inclusion phases of stiffness
// cinc(:,:,k), Eshelby tensor eshinc(:,:,k) and volume fraction vinc(k).
// Fractions out of [0, 1] or adding up to more than 1 give a zero cmt (error -2).
void GeneralizedMoriTanaka(Real* cmt, const Real* cinc, const Real* eshinc, const Real* vinc,
                           const Real* c0, const Int* ninc);

}  // namespace qw
