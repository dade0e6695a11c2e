#include "python/callbacks.hpp"

namespace qw::py {

namespace {
const CallbackDef kCallbacks[] = {
    {"", "", nullptr},
};
}  // namespace

const CallbackDef* find_callback(std::string_view name) {
  for (const CallbackDef& c : kCallbacks)
    if (!name.empty() && name == c.name) return &c;
  return nullptr;
}

}  // namespace qw::py
