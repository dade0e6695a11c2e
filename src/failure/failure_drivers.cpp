/*
 * Dispatches a selector to one failure criterion for a ply and turns the returned effort into a
 * flag. The pointer entries check the selector's range and then the ply and section indices, read
 * the ply's strengths and, for the fibre kind, its elastic constants, and pass them to the *OfPly
 * forms. Those forms warn about an out-of-range selector, zero both outputs and call the
 * criterion. Fibre selectors that repeat a general criterion are mapped to the general selector
 * and go through general_criterion. Core crushing evaluates nothing.
 */
#include "failure/failure_drivers.hpp"

#include "core/error_record.hpp"
#include "failure/fibre_criteria.hpp"
#include "failure/fibre_kinking.hpp"
#include "failure/general_criteria.hpp"
#include "failure/polynomial_criteria.hpp"

namespace qw {

namespace {

constexpr Int kNoInteractionType = 0;

// The general criterion of selector 1-8 of generalfailure.
Real general_criterion(Int which, const PlyStress& s, const PlyStrengths& x) {
  // r stays 0 for any selector outside 1-8, including the 0 that general_selector_of_fibre
  // returns.
  Real r = 0.0;
  switch (which) {
    case 1: GPMaxNominal(&r, &s.s11, &x.xt, &x.xc); break;
    case 2: GPQuadNominal(&r, &s.s11, &s.s12, &s.s13, &x.xt, &x.s12, &x.s13); break;
    case 3: GPLinInteraction(&r, &s.s11, &s.s22, &s.s12, &x.xt, &x.xc, &x.yt, &x.yc, &x.s12); break;
    case 4: GPQuadInteraction(&r, &s.s11, &s.s22, &s.s12, &x.xt, &x.xc, &x.yt, &x.yc, &x.s12); break;
    case 5: GPNorrisInteraction(&r, &s.s11, &s.s22, &s.s12, &x.xt, &x.xc, &x.yt, &x.yc, &x.s12); break;
    case 6: GPYamadaSunInteraction(&r, &s.s11, &s.s12, &s.s13, &x.xt, &x.xc, &x.s12, &x.s13); break;
    case 7:
      GPPolyCamanho(&r, &s.s11, &s.s22, &s.s33, &s.s12, &s.s13, &s.s23, &x.xt, &x.xc, &x.yt, &x.yc, &x.s12,
                    &x.s13, &x.s23, nullptr, &kNoInteractionType);
      break;
    case 8:
      GPPolynomial(&r, &s.s11, &s.s22, &s.s33, &s.s12, &s.s13, &s.s23, &x.xt, &x.xc, &x.yt, &x.yc, &x.zt, &x.zc,
                   &x.s12, &x.s13, &x.s23, nullptr, &kNoInteractionType);
      break;
    default: break;
  }
  return r;
}

// Selectors of fiberbreakage that are general criteria, by their general selector.
Int general_selector_of_fibre(Int fbflag) {
  // Example: fbflag 8 maps to general selector 3 and fbflag 6 to 7. Selectors handled directly by
  // FiberBreakageOfPly (3, 4, 5, 12, 13) map to 0, which would give effort 0 if they reached here.
  switch (fbflag) {
    case 1: return 1;
    case 2: return 2;
    case 6: return 7;
    case 7: return 8;
    case 8: return 3;
    case 9: return 4;
    case 10: return 5;
    case 11: return 6;
    default: return 0;
  }
}

constexpr Int kGeneralCriteria = 8, kFibreCriteria = 13, kCoreSelectors = 2;

}  // namespace

void GeneralFailureOfPly(Real* fgp, Real* rgp, const Real* plystress, const PlyStrengths& x, Int gpflag) {
  *fgp = 0.0;
  *rgp = 0.0;
  const CallerName caller("generalfailure");  // on the records of the criterion it calls
  // The range test comes before the 0 test, so a negative selector records a warning while 0
  // returns quietly with both outputs 0.
  if (gpflag < 0 || gpflag > kGeneralCriteria) {
    record_error(kError, "Warning: Default case in GeneralFailure subroutine.",
                 "Please check your input parameters.");
    return;
  }
  if (gpflag == 0) return;
  *rgp = general_criterion(gpflag, ReadPlyStress(plystress), x);
  *fgp = FailureFlag(*rgp);
}

void FiberBreakageOfPly(Real* ffb, Real* rfb, const Real* plystress, const PlyElastic& e, const PlyStrengths& x,
                        Int fbflag) {
  *ffb = 0.0;
  *rfb = 0.0;
  const CallerName caller("fiberbreakage");  // on the records of the criterion it calls
  const Int flag = fbflag;
  if (flag < 0 || flag > kFibreCriteria) {
    record_error(kError, "Warning: Default case in FiberBreakage subroutine.",
                 "Please check your input parameters.");
    return;
  }
  if (flag == 0) return;
  const PlyStress s = ReadPlyStress(plystress);
  Real r = 0.0;
  switch (flag) {
    case 3: {
      // The Hashin weight is fixed at 1.0 here and is not taken from input.
      const Real alpha = 1.0;
      FBHashin(&r, &s.s11, &s.s12, &s.s13, &x.xt, &x.xc, &x.s12, &x.s13, &alpha);
      break;
    }
    case 4: FBChangChang(&r, &s.s11, &s.s12, &x.xt, &x.xc, &x.s12); break;
    case 5: FBChristensen(&r, &s.s11, &s.s22, &s.s33, &x.xt, &x.xc); break;
    case 12:
      // Only LaRC04 and LaRC05 use the elastic constants, which is why this form takes PlyElastic;
      // their trailing optional arguments are passed as null.
      FBLaRC04(&r, &s.s11, &s.s22, &s.s33, &s.s12, &s.s13, &s.s23, &x.xt, &x.xc, &x.yt, &x.yc, &x.s12, &e.e1,
               &e.e2, &e.g12, &e.nu12, nullptr, nullptr, nullptr);
      break;
    case 13:
      FBLaRC05(&r, &s.s11, &s.s22, &s.s33, &s.s12, &s.s13, &s.s23, &x.xt, &x.xc, &x.yt, &x.yc, &x.s12, &e.g12,
               nullptr, nullptr, nullptr, nullptr);
      break;
    // This covers selectors 1, 2 and 6-11, each through its general counterpart.
    default: r = general_criterion(general_selector_of_fibre(flag), s, x); break;
  }
  *rfb = r;
  *ffb = FailureFlag(r);
}

void CoreCrushingOfPly(Real* fcc, Real* rcc, Int ccflag) {
  *fcc = 0.0;
  *rcc = 0.0;
  // An out-of-range selector only records the warning; for every selector both outputs stay 0.
  if (ccflag < 0 || ccflag > kCoreSelectors)
    record_error(kError, "Warning: Default case in CoreCrushing subroutine",
                 ". Please check your input parameters.");
}

// The entries below read the ply's column only for a selector that names a
// criterion: a selector outside the table is the warning of the ply's form,
// before any index is looked at.

void generalfailure(Real* fgp, Real* rgp, const Real* plystress, const Real* psprops,
                    const Real* /*plyorientation*/, const Int* layer, const Int* nlayer, const Int* isec,
                    const Int* nsec, const Int* gpflag) {
  const CallerName caller("generalfailure");
  // A selector outside 1-8 skips the index check and passes default strengths, which
  // GeneralFailureOfPly never reads. For example, gpflag 9 with a bad layer gives one warning
  // about the selector and none about the index.
  const bool criterion = *gpflag >= 1 && *gpflag <= kGeneralCriteria;
  if (criterion && !PlyIndexIsValid(*layer, *nlayer, *isec, *nsec, "GeneralFailure")) {
    *fgp = *rgp = 0.0;
    return;
  }
  GeneralFailureOfPly(fgp, rgp, plystress,
                      criterion ? ReadPlyStrengths(psprops, *layer, *nlayer, *isec, *nsec) : PlyStrengths{}, *gpflag);
}

void fiberbreakage(Real* ffb, Real* rfb, const Real* plystress, const Real* peprops, const Real* psprops,
                   const Real* /*plyorientation*/, const Int* layer, const Int* nlayer, const Int* isec,
                   const Int* nsec, const Int* fbflag) {
  const CallerName caller("fiberbreakage");
  const bool criterion = *fbflag >= 1 && *fbflag <= kFibreCriteria;
  if (criterion && !PlyIndexIsValid(*layer, *nlayer, *isec, *nsec, "FiberBreakage")) {
    *ffb = *rfb = 0.0;
    return;
  }
  // Both columns are read for every criterion selector, even when the chosen criterion needs no
  // elastic constants.
  FiberBreakageOfPly(ffb, rfb, plystress,
                     criterion ? ReadPlyElastic(peprops, *layer, *nlayer, *isec, *nsec) : PlyElastic{},
                     criterion ? ReadPlyStrengths(psprops, *layer, *nlayer, *isec, *nsec) : PlyStrengths{}, *fbflag);
}

void corecrushing(Real* fcc, Real* rcc, const Real* /*plystress*/, const Real* /*psprops*/,
                  const Real* /*plyorientation*/, const Int* /*layer*/, const Int* /*nlayer*/, const Int* /*isec*/,
                  const Int* /*nsec*/, const Int* ccflag) {
  // All arguments except the selector are ignored.
  CoreCrushingOfPly(fcc, rcc, *ccflag);
}

}  // namespace qw
