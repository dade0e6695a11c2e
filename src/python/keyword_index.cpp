/*
 * Builds the address-hashed keyword table, and keeps the names in slot order for a linear search
 * by value when the address is not found.
 */
#include "python/keyword_index.hpp"

#include <utility>

namespace qw::py {

void KeywordIndex::build(std::vector<PyObject*> names) {
  // Eight entries, doubled until there are at least twice as many as names: five names give
  // sixteen.
  std::size_t size = 8;
  while (size < 2 * names.size()) size *= 2;  // at most half full
  table_.assign(size, Entry{});
  mask_ = size - 1;
  for (std::size_t j = 0; j < names.size(); ++j) {
    std::size_t i = bucket(names[j]);
    while (table_[i].key) i = (i + 1) & mask_;
    table_[i] = {names[j], static_cast<int>(j)};
  }
  names_ = std::move(names);
}

int KeywordIndex::find_by_value(PyObject* key) const {
  // Non-str keys are turned away first, so the comparison below never raises.
  if (!PyUnicode_Check(key)) return -1;
  for (std::size_t j = 0; j < names_.size(); ++j)
    if (PyUnicode_Compare(names_[j], key) == 0) return static_cast<int>(j);
  return -1;
}

}  // namespace qw::py
