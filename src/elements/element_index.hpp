// The slot of an element label in the element record: a hash index of
// elementdata::elemlist, built once per element list, so that a routine
// called per integration point finds its element in constant time instead of
// scanning a list that holds every element of the model.
#pragma once

#include "core/native.hpp"

namespace qw {

// The slot (from 1) of the first entry of elementdata::elemlist equal to
// `label`, 0 when the list does not hold it or is not allocated. The index
// is built at the first lookup after the list is allocated, assigned,
// released or registered into. The host may also write the list in place
// (through its array in Python): a slot the index gives is checked against
// the list, and a label the index does not hold is looked for in the list
// itself (which rebuilds the index when it is found there), so an answer
// never rests on an old list. (A label written in place before its first
// slot is not seen until the index is rebuilt: a list holding a label twice
// is no model.)
Int ElementSlotOfLabel(Int label);

// Releases the index and the list it holds on to: the registry has written
// the list, or the job has ended.
void ReleaseElementIndex();

}  // namespace qw
