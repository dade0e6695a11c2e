/*
 * Python namespace gpcollection with the general ply criteria. The nominal, interaction and
 * polynomial forms take stress components and strengths and write rgp. The last four take the
 * stress vector with xt and xc and write d, and gpha writes further invariants, critical values
 * and a life as well.
 */
#include "failure/general_criteria.hpp"
#include "failure/polynomial_criteria.hpp"
#include "failure/resin_criteria.hpp"
#include "python/binding.hpp"

namespace qw::py {

// Both polynomial criteria leave interaction out by default. gppolycamanho's default xint 1.5 lies
// outside |xint| <= 1, and gppolynomial's default 0 drops every interaction term. gpdruckerprager
// and gpbauwens read and write d in place, whereas gpraghava and gpha only write it.
static const RoutineDef general_defs[] = {
    QW_ROUTINE("gpmaxnominal", "rgp: out d; s11: d; xt11: d; xc11: d", GPMaxNominal),
    QW_ROUTINE("gpquadnominal", "rgp: out d; s11: d; s12: d; s13: d; xt11: d; x12: d; x13: d", GPQuadNominal),
    QW_ROUTINE("gplininteraction",
               "rgp: out d; s11: d; s22: d; s12: d; xt11: d; xc11: d; xt22: d; xc22: d; x12: d", GPLinInteraction),
    QW_ROUTINE("gpquadinteraction",
               "rgp: out d; s11: d; s22: d; s12: d; xt11: d; xc11: d; xt22: d; xc22: d; x12: d", GPQuadInteraction),
    QW_ROUTINE("gpnorrisinteraction",
               "rgp: out d; s11: d; s22: d; s12: d; xt11: d; xc11: d; xt22: d; xc22: d; x12: d",
               GPNorrisInteraction),
    QW_ROUTINE("gpyamadasuninteraction",
               "rgp: out d; s11: d; s12: d; s13: d; xt11: d; xc11: d; x12: d; x13: d", GPYamadaSunInteraction),
    QW_ROUTINE("gppolycamanho",
               "rgp: out d; s11: d; s22: d; s33: d; s12: d; s13: d; s23: d; xt11: d; xc11: d; xt22: d; xc22: d; "
               "x12: d; x13: d; x23: d; "
               "xint: d = 1.5 {interaction counts only for |xint| <= 1}; "
               "ptype: i = 0 {0 Tsai-Wu coefficients, 1 and 2 quadratic forms, other values without F33}",
               GPPolyCamanho),
    QW_ROUTINE("gppolynomial",
               "rgp: out d; s11: d; s22: d; s33: d; s12: d; s13: d; s23: d; xt11: d; xc11: d; xt22: d; xc22: d; "
               "xt33: d; xc33: d; x12: d; x13: d; x23: d; "
               "xint: d = 0.0 {interaction factor: the default 0 leaves every interaction term out, "
               "give -0.5 for the usual Tsai-Wu F12 = -0.5 sqrt(F11 F22)}; "
               "ptype: i = 0 {0 Tsai-Wu, 1 quadratic with sign-dependent strengths (Tsai-Hill for xint -0.5; "
               "a zero s22 or s33 takes the side of its transverse partner), "
               "2 Tsai-Wu with Hill interaction, other values without interaction}",
               GPPolynomial),
    QW_ROUTINE("gpdruckerprager", "stress: d(6); xt: d; xc: d; d: inplace d; di1: inplace d", GPDruckerPrager),
    QW_ROUTINE("gpbauwens", "stress: d(6); xt: d; xc: d; d: inplace d", GPBauwens),
    QW_ROUTINE("gpraghava", "stress: d(6); xt: d; xc: d; d: out d", GPRaghava),
    QW_ROUTINE("gpha",
               "stress: d(6); xt: d; xc: d; np: d; d: out d; di1: out d; dmises: out d; i1cr: out d; "
               "misescr: out d; life: out d",
               GPHa),
};

// static, because only this file's tables list refers to it.
static const RoutineTable gpcollection_criteria{general_defs};

// Routine tables of this namespace, in the order the namespace lists them.
static const RoutineTable* const tables[] = {&gpcollection_criteria};

// extern gives the const namespace definition external linkage, so other files can name it.
extern const NamespaceDef ns_gpcollection = {"gpcollection", {}, tables};

}  // namespace qw::py
