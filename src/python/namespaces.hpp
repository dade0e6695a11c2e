// The namespaces of the module, in source order (types first, toplevel last).
#pragma once

#include "python/binding.hpp"

namespace qw::py {

inline constexpr int kNamespaceCount = 54;
extern const NamespaceDef* const kNamespaces[kNamespaceCount];

}  // namespace qw::py
