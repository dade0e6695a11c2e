// Where each keyword of a routine lies among its call slots, built once at
// import: the interned names in a small open-addressed table, so that a
// keyword written in a call (which the interpreter interns) is found by its
// address alone, whatever the number of arguments; a name made at run time
// is then looked for by value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "python/pyutil.hpp"

namespace qw::py {

class KeywordIndex {
 public:
  // `names`: the interned keyword of each slot, in slot order.
  void build(std::vector<PyObject*> names);

  // The slot named `key`, or -1. Raises nothing.
  int find(PyObject* key) const {
    for (std::size_t i = bucket(key);; i = (i + 1) & mask_) {
      const Entry& e = table_[i];
      if (e.key == key) return e.slot;
      if (!e.key) return find_by_value(key);
    }
  }

 private:
  struct Entry {
    PyObject* key = nullptr;
    int slot = -1;
  };
  std::size_t bucket(const PyObject* key) const {
    // Objects lie at least 16 bytes apart: the address's high bits after a
    // multiplication spread them over the table.
    const auto h = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> 40) & mask_;
  }
  int find_by_value(PyObject* key) const;

  std::vector<Entry> table_ = std::vector<Entry>(1);  // never full: a free entry ends every search
  std::size_t mask_ = 0;
  std::vector<PyObject*> names_;
};

}  // namespace qw::py
