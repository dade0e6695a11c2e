/*
 * Binds the contact laws of contact_laws.hpp to Python through the table interaction_contact,
 * which the interaction namespace lists; numargs and nimp are taken from the shapes of args and
 * dprops, so callers pass only the arrays.
 */
#include "elements/contact_laws.hpp"
#include "python/binding.hpp"

namespace qw::py {

// The default elemlength of -1 leaves rows 8 to 11 unwritten, because ContactArea writes the half
// lengths only when neither length is -1.
static const RoutineDef defs[] = {
    QW_ROUTINE("contactradius", "radius: ret d; args: d(numargs); cdflag: i; numargs: i = shape(args, 0)",
               ContactRadius),
    QW_ROUTINE("contactdepth", "indentation: ret d; args: d(numargs); cdflag: i; numargs: i = shape(args, 0)",
               ContactDepth),
    QW_ROUTINE("contactstiffness",
               "args: d(numargs); csflag: i; k: out d; eeff: out d; numargs: i = shape(args, 0)", ContactStiffness),
    QW_ROUTINE("contactlaw",
               "fx: out d; dfx: out d; xold: d; args: d(numargs); numargs: i = shape(args, 0); clflag: i",
               ContactLaw),
    QW_ROUTINE("contactarea",
               "dprops: inout d(12,nimp) {row 5 the nearest element (0 until one is recorded), row 6 its distance}; "
               "coord: d(3); noel: i; nimp: i = shape(dprops, 1); elemlength: d(3) = -1",
               ContactArea),
    QW_ROUTINE("gethugonoitelasticlimit", "gethugonoitelasticlimit: ret d; yc: d; nu: d", GetHugonoitElasticLimit),
};

extern const RoutineTable interaction_contact{defs};

}  // namespace qw::py
