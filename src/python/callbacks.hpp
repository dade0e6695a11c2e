// Call-back adapters: what the engine knows of each procedure argument.
#pragma once

#include <string_view>

namespace qw::py {

struct CallbackDef {
  const char* name;        // e.g. "bdsafe_dfunc"
  const char* signature;   // native signature codes of the procedure
  void* trampoline;        // native entry that calls the Python callable
};

const CallbackDef* find_callback(std::string_view name);

}  // namespace qw::py
