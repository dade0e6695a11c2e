// The state and energies of the explicit user elements (vuel_truss,
// vuel_impact) as a host hands them back from call to call: given by
// keyword, the element reads them and returns them updated; left out, zeros,
// a block whose elements start from rest. Keyword-only, so that the
// positions of the optional arguments before them stay as they were.
#pragma once

#define QW_EXPLICIT_ELEMENT_STATE "svars: kw inout d(nblock,nsvars) = 0"
#define QW_EXPLICIT_ELEMENT_ENERGY "energy: kw inout d(nblock,12) = 0"
