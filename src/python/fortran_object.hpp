// The `fortran` object type: namespaces and routine objects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "python/binding.hpp"
#include "python/pyutil.hpp"
#include "python/routine.hpp"

namespace qw::py {

// One entry of a namespace table: a shared variable or a routine.
struct NsEntry {
  const VarDef* var = nullptr;
  Routine* routine = nullptr;
  // What the last read or assignment of an allocatable array recorded
  // (shown by the namespace docstring).
  Int recorded[AllocatableBase::kMaxRank];
  bool recorded_storage = false;

  std::string name() const { return var ? var->name : routine->name; }
};

struct NsTable {
  const NamespaceDef* def;
  std::vector<NsEntry> entries;
  std::vector<std::unique_ptr<Routine>> routines;  // the entries' routines
  int find(PyObject* name) const;   // entry index or -1
};

struct FortranObject {
  PyObject_HEAD
  PyObject* dict;
  vectorcallfunc vectorcall;
  NsTable* table;       // namespaces
  Routine* routine;     // routine objects
};

extern PyTypeObject FortranType;
// Makes the class `fortran` over FortranType (ready); false with an exception.
bool make_fortran_class();

// Creates a namespace object from its description (nullptr with an exception).
PyObject* create_namespace(const NamespaceDef& def);

// Docstrings.
std::string routine_docstring(const Routine& r);
std::string namespace_docstring(const NsTable& t);

// Shared variables.
PyObject* make_scalar_view(const VarDef& v);
PyObject* read_array(NsEntry& e);
int assign_variable(NsEntry& e, PyObject* value);

}  // namespace qw::py
