// Monotone piecewise cubic Hermite interpolation: derivative estimates,
// evaluation, integration, end conditions, monotonicity checks and the
// B-spline form, in double precision (the D-routines) and in single precision
// (their twins, which compute in 32-bit reals).
//
// Conventions: breakpoints x(1) < ... < x(n); values and derivatives in row 1
// of (incfd, n) arrays; `skip` is read and written (true: the breakpoint data
// are known to be valid); `ierr` is 0 normally, positive for warnings, negative
// for errors. Errors are reported through `xermsg` (pchip/message.hpp), which
// with its default control flag ends the run by throwing qw::Abort.
#pragma once

#include "core/native.hpp"

namespace qw {

using Single = float;

// ---- derivatives --------------------------------------------------------------
void dpchez(const Int* n, const Real* x, const Real* f, Real* d, const Logical* spline, Real* wk, const Int* lwk,
            Int* ierr);
// Reads n breakpoints x and values f (row 1, stride incfd) and writes only d and ierr.
void dpchim(const Int* n, const Real* x, const Real* f, Real* d, const Int* incfd, Int* ierr);
// Takes the same data arguments plus read-only ic and vc; d, the array wk of declared length nwk,
// and ierr are written.
void dpchsp(const Int* ic, const Real* vc, const Int* n, const Real* x, const Real* f, Real* d, const Int* incfd,
            Real* wk, const Int* nwk, Int* ierr);
Real dpchst(const Real* arg1, const Real* arg2);
Real dpchdf(const Int* k, const Real* x, Real* s, Int* ierr);
// Takes dpchsp's arguments with a read-only switch_ after vc, and writes d, wk and ierr.
void dpchic(const Int* ic, const Real* vc, const Real* switch_, const Int* n, const Real* x, const Real* f, Real* d,
            const Int* incfd, Real* wk, const Int* nwk, Int* ierr);
// Works from interval widths h and slopes rather than x and f, and has no ierr.
void dpchci(const Int* n, const Real* h, const Real* slope, Real* d, const Int* incfd);
// Takes dpchci's arguments plus a read-only switch_ and an ierr.
void dpchcs(const Real* switch_, const Int* n, const Real* h, const Real* slope, Real* d, const Int* incfd,
            Int* ierr);
// Reads dfmax, iextrm, h and slope for one interval and updates d1 and d2 in place.
void dpchsw(const Real* dfmax, const Int* iextrm, Real* d1, Real* d2, const Real* h, const Real* slope, Int* ierr);
// Takes both x and the h and slope arrays, with ic and vc read-only, and rewrites d.
void dpchce(const Int* ic, const Real* vc, const Int* n, const Real* x, const Real* h, const Real* slope, Real* d,
            const Int* incfd, Int* ierr);

// Each single-precision twin takes its double routine's arguments with Single in place of Real.
void pchez(const Int* n, const Single* x, const Single* f, Single* d, const Logical* spline, Single* wk,
           const Int* lwk, Int* ierr);
void pchim(const Int* n, const Single* x, const Single* f, Single* d, const Int* incfd, Int* ierr);
void pchsp(const Int* ic, const Single* vc, const Int* n, const Single* x, const Single* f, Single* d,
           const Int* incfd, Single* wk, const Int* nwk, Int* ierr);
Single pchst(const Single* arg1, const Single* arg2);
Single pchdf(const Int* k, const Single* x, Single* s, Int* ierr);
void pchic(const Int* ic, const Single* vc, const Single* switch_, const Int* n, const Single* x, const Single* f,
           Single* d, const Int* incfd, Single* wk, const Int* nwk, Int* ierr);
void pchci(const Int* n, const Single* h, const Single* slope, Single* d, const Int* incfd);
void pchcs(const Single* switch_, const Int* n, const Single* h, const Single* slope, Single* d, const Int* incfd,
           Int* ierr);
void pchsw(const Single* dfmax, const Int* iextrm, Single* d1, Single* d2, const Single* h, const Single* slope,
           Int* ierr);
void pchce(const Int* ic, const Single* vc, const Int* n, const Single* x, const Single* h, const Single* slope,
           Single* d, const Int* incfd, Int* ierr);

// ---- evaluation ---------------------------------------------------------------
void dpchfe(const Int* n, const Real* x, const Real* f, const Real* d, const Int* incfd, Logical* skip, const Int* ne,
            const Real* xe, Real* fe, Int* ierr);
// Works on one interval from its end points, values and derivatives at ne points xe, writing fe,
// next and ierr.
void dchfev(const Real* x1, const Real* x2, const Real* f1, const Real* f2, const Real* d1, const Real* d2,
            const Int* ne, const Real* xe, Real* fe, Int* next, Int* ierr);
// Takes dpchfe's arguments plus de, which is written alongside fe.
void dpchfd(const Int* n, const Real* x, const Real* f, const Real* d, const Int* incfd, Logical* skip, const Int* ne,
            const Real* xe, Real* fe, Real* de, Int* ierr);
// Takes dchfev's arguments plus de.
void dchfdv(const Real* x1, const Real* x2, const Real* f1, const Real* f2, const Real* d1, const Real* d2,
            const Int* ne, const Real* xe, Real* fe, Real* de, Int* next, Int* ierr);
// Has no stride or skip argument; reads nval points xval and writes fval, dval and ierr.
void dpchev(const Int* n, const Real* x, const Real* f, const Real* d, const Int* nval, const Real* xval, Real* fval,
            Real* dval, Int* ierr);

void pchfe(const Int* n, const Single* x, const Single* f, const Single* d, const Int* incfd, Logical* skip,
           const Int* ne, const Single* xe, Single* fe, Int* ierr);
void chfev(const Single* x1, const Single* x2, const Single* f1, const Single* f2, const Single* d1,
           const Single* d2, const Int* ne, const Single* xe, Single* fe, Int* next, Int* ierr);
void pchfd(const Int* n, const Single* x, const Single* f, const Single* d, const Int* incfd, Logical* skip,
           const Int* ne, const Single* xe, Single* fe, Single* de, Int* ierr);
void chfdv(const Single* x1, const Single* x2, const Single* f1, const Single* f2, const Single* d1,
           const Single* d2, const Int* ne, const Single* xe, Single* fe, Single* de, Int* next, Int* ierr);
void pchev(const Int* n, const Single* x, const Single* f, const Single* d, const Int* nval, const Single* xval,
           Single* fval, Single* dval, Int* ierr);

// ---- integration --------------------------------------------------------------
Real dpchqa(const Int* n, const Real* x, const Real* f, const Real* d, const Real* a, const Real* b, Int* ierr);
// Integral from a to b over the whole function, negative when a > b; a or b outside [x(1), x(n)]
// sets ierr to 1, 2 or 3 and extends the end cubics, and a failed breakpoint check returns 0.
Real dpchia(const Int* n, const Real* x, const Real* f, const Real* d, const Int* incfd, Logical* skip, const Real* a,
            const Real* b, Int* ierr);
Real dpchid(const Int* n, const Real* x, const Real* f, const Real* d, const Int* incfd, Logical* skip, const Int* ia,
            const Int* ib, Int* ierr);
// Integral from a to b of one cubic on [x1, x2] for any a and b; it returns 0 when x1 == x2 and
// reports nothing.
Real dchfie(const Real* x1, const Real* x2, const Real* f1, const Real* f2, const Real* d1, const Real* d2,
            const Real* a, const Real* b);

// The single twins compute in float through the same templates.
Single pchqa(const Int* n, const Single* x, const Single* f, const Single* d, const Single* a, const Single* b,
             Int* ierr);
Single pchia(const Int* n, const Single* x, const Single* f, const Single* d, const Int* incfd, Logical* skip,
             const Single* a, const Single* b, Int* ierr);
Single pchid(const Int* n, const Single* x, const Single* f, const Single* d, const Int* incfd, Logical* skip,
             const Int* ia, const Int* ib, Int* ierr);
Single chfie(const Single* x1, const Single* x2, const Single* f1, const Single* f2, const Single* d1,
             const Single* d2, const Single* a, const Single* b);

// ---- monotonicity -------------------------------------------------------------
void dpchcm(const Int* n, const Real* x, const Real* f, const Real* d, const Int* incfd, Logical* skip, Int* ismon,
            Int* ierr);
// Takes the end derivatives and secant slope of one cubic; the sign of the code follows delta, and
// a zero delta gives 0 or 2.
Int dchfcm(const Real* d1, const Real* d2, const Real* delta);
// ismon receives one code per interval in entries 1..n-1 and the combined code in entry n; the
// twin computes in float.
void pchcm(const Int* n, const Single* x, const Single* f, const Single* d, const Int* incfd, Logical* skip,
           Int* ismon, Int* ierr);
Int chfcm(const Single* d1, const Single* d2, const Single* delta);

// ---- B-spline form --------------------------------------------------------------
void dpchbs(const Int* n, const Real* x, const Real* f, const Real* d, const Int* incfd, const Int* knotyp,
            Int* nknots, Real* t, Real* bcoef, Int* ndim, Int* kord, Int* ierr);
// Reads the Hermite data and knotyp, and writes the knot count, t, bcoef, ndim, kord and ierr.
void dpchkt(const Int* n, const Real* x, const Int* knotyp, Real* t);
// Reads t and a with n, k, ideriv and x, returns a Real, and updates inbv and work.
Real dbvalu(const Real* t, const Real* a, const Int* n, const Int* k, const Int* ideriv, const Real* x, Int* inbv,
            Real* work);
// Reads xt of length lxt and x, updates ilo, and writes ileft and mflag.
void dintrv(const Real* xt, const Int* lxt, const Real* x, Int* ilo, Int* ileft, Int* mflag);

// Single twins of the B-spline routines, with the same argument order.
void pchbs(const Int* n, const Single* x, const Single* f, const Single* d, const Int* incfd, const Int* knotyp,
           Int* nknots, Single* t, Single* bcoef, Int* ndim, Int* kord, Int* ierr);
void pchkt(const Int* n, const Single* x, const Int* knotyp, Single* t);
Single bvalu(const Single* t, const Single* a, const Int* n, const Int* k, const Int* ideriv, const Single* x,
             Int* inbv, Single* work);
void intrv(const Single* xt, const Int* lxt, const Single* x, Int* ilo, Int* ileft, Int* mflag);

}  // namespace qw
