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
// released or registered into, and after the host wrote it in place through
// its array in Python (a `StorageWatch` tells, core/storage_watch.hpp), so a
// label the list does not hold costs what one it holds costs, and no answer
// rests on an old list.
Int ElementSlotOfLabel(Int label);

// Releases the element record's indexes (this one and the node index,
// elements/node_holders.hpp) and the arrays they hold on to: the library has
// written the records in place, or the job has ended.
void ReleaseElementIndex();

}  // namespace qw
