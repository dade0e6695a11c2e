// The first phase of reading a routine's description: its items, one per
// argument, with name, intent, kind, element type, rank and note, and the
// texts the later phases parse (routine_parse.cpp). It makes no Python call,
// so the native tests read descriptions through it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "python/routine.hpp"

namespace qw::py {

// One argument's texts as written, for the later phases.
struct ItemText {
  std::string_view inside;  // inside the type's parentheses: extents, a text length, call-backs
  std::string_view deflt;   // the default's value (empty: none, or absent when left out)
};

struct Items {
  std::vector<std::string_view> result_names;  // the `->` list, as written
  std::vector<Arg> args;
  std::vector<ItemText> texts;                 // one per argument
  int ret = -1;                                // the `ret` argument
};

// Splits a description into its items. Throws std::invalid_argument with the
// reason, also for a description beyond the limits of a call (kMaxRank,
// kMaxProcedures).
Items parse_items(std::string_view description);

// Shared by the phases.
std::string_view trim(std::string_view s);
std::vector<std::string_view> split_top(std::string_view s, char sep);  // at `sep` outside parentheses
[[noreturn]] void fail_description(const std::string& what);            // throws std::invalid_argument

}  // namespace qw::py
