/*
 * Registers the Paris-law rate and onset routines and the compression and tension delamination
 * growth runs with the Python binding. Each routine gets a lower-case name and a signature string.
 * The string lists each argument as name, kind and shape. It marks outputs with out and arguments
 * updated in place with inplace. Sizes such as nplies are given by shape() of another argument.
 */
#include "python/binding.hpp"
#include "delamination/delamination_growth.hpp"
#include "delamination/paris_laws.hpp"

namespace qw::py {

// delacompgrowth results have 13 rows and totalcycles + 1 columns, for example 13 by 101 for 100
// cycles. delatensiongrowth always takes a fixed 13 by 1000 block.
static const RoutineDef defs[] = {
    QW_ROUTINE("growthrateparis", "deltag: d; dadn: out d; cf: d; nf: d", GrowthRateParis),
    QW_ROUTINE("growthinitiationparis", "deltag: inplace d; n: inplace d; c1: d; c2: d", GrowthInitiationParis),
    QW_ROUTINE("delacompgrowth",
               "layup: d(nplies); tply: d; indof: d(ndof); dela_interface: i; props: d(nprops); length: d; "
               "width: d; extensdmg: d; results: out d(13,totalcycles+1); dmgwidth: d; dmglength: d; "
               "totalcycles: i; nplies: i = shape(layup, 0); nprops: i = shape(props, 0); "
               "ndof: i = shape(indof, 0); incyclejump: i = 1; instressratio: d = 0.1 {not used}; "
               "dmgincrement_in: d = ?a/10000, b/10000 {growth step of the release rates, left out: a "
               "ten-thousandth of the half length a and of the half width b of each column, given: used as it "
               "is for both, results as before bit for bit}",
               DelaCompGrowth),
    QW_ROUTINE("delatensiongrowth",
               "layup: d(nplies); tply: d; indof: d(ndof); ncrack: i; props: d(nprops); length: d {not used}; "
               "width: d {not used}; extensdmg: d {not used}; results: out d(13,1000); indmgwidth: d; "
               "indmglength: d; l_crack: d; totalcycles: i; nplies: i = shape(layup, 0); "
               "nprops: i = shape(props, 0); ndof: i = shape(indof, 0); incyclejump: i = 1; "
               "instressratio: d = ?not used; paris_ng: d(2) = (1.0, 0.0)",
               delaTension),
};

extern const RoutineTable delisio_growth{defs};

}  // namespace qw::py
