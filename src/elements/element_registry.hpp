// The element registry: kind codes of the solver element type names, the
// registration of one element in the element record, and the copy of nodal
// coordinates, delivered by node label, into the per-element table.
#pragma once

#include "core/native.hpp"

namespace qw {

// Kind codes of the solver element type names (case-sensitive prefixes).
inline constexpr Int kKindUnsupported = -1;  // neither "S..." nor "C..."
inline constexpr Int kKindOther = 0;         // any other "S..." or "C..."
inline constexpr Int kKindS4 = 1;
inline constexpr Int kKindS4R = 2;
inline constexpr Int kKindS4R5 = 3;
inline constexpr Int kKindS8R = 4;
inline constexpr Int kKindS8R5 = 5;
inline constexpr Int kKindS9R5 = 6;
inline constexpr Int kKindS3 = 7;
inline constexpr Int kKindSTRI = 8;
inline constexpr Int kKindSC6 = 9;
inline constexpr Int kKindSC8 = 10;
inline constexpr Int kKindC3D = 11;

Int getabqelementkind(const char* elemtype, TextLen elemtype_len);

// Registers one element in slot iele + 1 (iele comes back raised by one);
// infinite elements ("CIN...") and names beginning with neither "S" nor "C"
// are skipped. Nothing happens while the element tables are unallocated.
// A slot or node count beyond the tables records an error and registers nothing.
void getabqelementconnectivity(Int* iele, const Int* connectivity, const Int* elemid,
                               const char* elemtype, const Int* nconnect, TextLen elemtype_len);

// Copies coordnp(1:ncoord, j) into nodalcoords(:, l, e) for every searched
// element slot e whose first local node l with elemnodes(l, e) = nodeid(j)
// (a label given twice: its last row). The elements holding each label come
// from the node index (elements/node_holders.hpp), so the time is that of the
// block and its nodes' elements, whatever the model. Tables that do not cover
// nnodes, ncoord or the searched slots record an error and nothing is copied.
void GetNodalCoordinates(const Real* coordnp, const Int* nodeid, const Int* ncoord, const Int* nblock);

// A local node (slot, local node from 1) of a searched element whose label,
// not 0, the block did not give; slot 0 when there is none.
struct NodeNotGiven {
  Int slot = 0, local = 0;
};

// GetNodalCoordinates for a native caller that hands the whole model (the
// model data reader) and wants to know the first
// (in slot order, then local node order) node an element names and the block
// does not give; its coordinates keep what they held. It walks the searched
// elements' node slots once, with a hash of the block's labels. An empty
// block (nblock 0) gives every node named.
NodeNotGiven CopyNodalCoordinates(const Real* coordnp, const Int* nodeid, Int ncoord, Int nblock);

}  // namespace qw
