// The sequential search of a laminate for the sublaminates that buckle first
// over their delaminations, and its run over every damage site and section.
//
// A buckling record is one column of bukrealdatalist(12, .) (strain, stress
// over the compressive strength, stress, a, b, angle, mode 1..6) and of
// bukintdatalist(4, .) (interface, first ply, last ply, side).
#pragma once

#include "core/native.hpp"

namespace qw {

// The search over the laminate of nplies plies with nplies - 1 record
// columns. epsbuck is the lowest buckling strain of the first pass (0 when
// nothing buckles). A negative or non-finite ply thickness is refused (-2
// naming the ply): strain 0 and cleared records.
void DelaminatedBucklingAnalysis(Real* epsbuck, Real* bukrealdatalist, Int* bukintdatalist, const Real* comprstrength,
                                 const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                                 const Real* plydelamination, const Int* plydshape, const Int* nplies);

// The same search writing into lists of ncols columns: a record that falls
// past the last column is not stored.
void DelaminatedBucklingSearch(Real* epsbuck, Real* bukrealdatalist, Int* bukintdatalist, Real comprstrength,
                               const Real* plyelastic, const Real* plyorientation, const Real* plythickness,
                               const Real* plydelamination, const Int* plydshape, Int nplies, Int ncols);

// The search for every damage site and section, with the lists in the
// layout (entry, interface, site, section) of the buckling record. A
// section's ply count is the position of its first defint entry in
// sectionlist minus one (default 2147483647); a section holding only defint
// is skipped, and a section with a negative or non-finite ply thickness is
// refused (-2 naming the ply and section; the other sections are searched).
// Entries that no search writes hold -1 (integers) and 0 (reals).
void GetBukDataFromDDS(Real* bukrealdatalist, Int* bukintdatalist, const Real* delamdds, const Int* plydshape,
                       const Real* comprstrength, const Real* plyelastic, const Real* plyorientation,
                       const Real* plythickness, const Int* sectionlist, const Int* ndmg, const Int* nplies,
                       const Int* nsec, const Int* defint);

// The same search with the delaminations of every site oriented, in each
// section, along the lower ply of their interface in that section (row 3 of
// delamdds is not read): a site's lists then depend on its own zones and the
// section alone, not on the other sites or sections.
void GetBukDataAlongLowerPlies(Real* bukrealdatalist, Int* bukintdatalist, const Real* delamdds,
                               const Int* plydshape, const Real* comprstrength, const Real* plyelastic,
                               const Real* plyorientation, const Real* plythickness, const Int* sectionlist,
                               const Int* ndmg, const Int* nplies, const Int* nsec, const Int* defint);

}  // namespace qw
