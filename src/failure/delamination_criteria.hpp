// Delamination onset at a ply interface from the through-thickness normal and
// interlaminar shear stresses of one ply (Lee, Ochoa-Engblom, Hashin, Puck) or
// of the lower (l) and upper (u) ply of the interface (Choi-Chang, Chai).
#pragma once

#include "core/native.hpp"

namespace qw {

void DelLee(Real* rdel, const Real* s33, const Real* s12, const Real* s13, const Real* xt33,
            const Real* xc33, const Real* ilss);

void DelOchoaEngblom(Real* rdel, const Real* s33, const Real* s13, const Real* s23, const Real* xt33,
                     const Real* xc33, const Real* ilss);

void DelHashin(Real* rdel, const Real* s33, const Real* s13, const Real* s23, const Real* xt22,
               const Real* xc22, const Real* ilss);

// gp = (p∥+, p∥−, p⊥+, p⊥−), default (0.3, 0.2, 0.15, 0.15).
void DelPuck(Real* rdel, const Real* s33, const Real* s13, const Real* s23, const Real* xt22,
             const Real* xc22, const Real* ilss, const Real* gp);

// da default 1.8.
void DelChoiChang(Real* rdel, const Real* s22l, const Real* s13l, const Real* s23u, const Real* xt22l,
                  const Real* xc22l, const Real* ilssl, const Real* ilssu, const Real* da);

void DelChai(Real* rdel, const Real* s22l, const Real* s13l, const Real* s23u, const Real* xt22l,
             const Real* xc22l, const Real* x23u, const Real* ilssl, const Real* df1, const Real* df2,
             const Real* df3);

}  // namespace qw
