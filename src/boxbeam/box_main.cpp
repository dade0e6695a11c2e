/*
 * Host entry points that forward to the initialisation of the records and to the section analysis.
 */
#include "boxbeam/box_main.hpp"

#include "boxbeam/box_init.hpp"
#include "boxbeam/box_section.hpp"

namespace qw {

void Box_Initialize(const Int* nw, const Int* ng, const Int* nz) { Initialize(nw, ng, nz); }

void Box_GetXSection() { GetEquivalentXSection(); }

}  // namespace qw
