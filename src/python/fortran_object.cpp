// Namespaces and routine objects: attribute lookup, assignment, deletion,
// representation and calling.
//
// The objects are instances of `fortran`, a class made at import over the
// native type below. Its attributes are looked up as CPython looks up those of
// a Python class with `__getattr__`: first the object's own dictionary (kept
// by the interpreter, so that it can cache where a routine or a scalar view
// lies), then `__getattr__` for what is computed: allocatable arrays,
// `__dict__` and `_cpointer`. `__doc__` is a descriptor that looks in the
// dictionary before it builds the text.
#include "python/fortran_object.hpp"

#include <cstring>
#include <new>

#include "python/engine.hpp"

namespace qw::py {

int NsTable::find(PyObject* name) const {
  const char* s = PyUnicode_AsUTF8(name);
  if (!s) {
    PyErr_Clear();
    return -1;
  }
  for (std::size_t k = 0; k < entries.size(); ++k) {
    const NsEntry& e = entries[k];
    const char* n = e.var ? e.var->name : e.routine->name.c_str();
    if (std::strcmp(n, s) == 0) return static_cast<int>(k);
  }
  return -1;
}

namespace {

PyTypeObject* g_class = nullptr;  // `fortran`

// The call path (this, run_plain, run_native) is marked hot: the linker keeps
// it together, so the code of unrelated routines does not move it about.
[[gnu::hot]] PyObject* routine_vectorcall(PyObject* self, PyObject* const* args, std::size_t nargsf,
                                          PyObject* kwnames) {
  // The call's own memory for a long argument list, or for many keywords,
  // may be refused: no C++ exception may reach the interpreter.
  try {
    return call_routine(*reinterpret_cast<FortranObject*>(self)->routine, args, nargsf, kwnames);
  } catch (const std::bad_alloc&) {
    return PyErr_NoMemory();
  }
}

void fortran_dealloc(PyObject* self) {
  auto* f = reinterpret_cast<FortranObject*>(self);
  Py_XDECREF(f->dict);
  Py_TYPE(self)->tp_free(self);
}

PyObject* fortran_repr(PyObject* self) {
  auto* f = reinterpret_cast<FortranObject*>(self);
  if (f->routine) {
    PyObject* name = PyDict_GetItemString(f->dict, "__name__");
    if (name) return PyUnicode_FromFormat("<fortran %U>", name);
  }
  return PyUnicode_FromString("<fortran object>");
}

PyObject* fortran_call(PyObject* self, PyObject* args, PyObject* kw) {
  auto* f = reinterpret_cast<FortranObject*>(self);
  if (!f->routine) {
    PyErr_SetString(PyExc_TypeError, "this fortran object is not callable");
    return nullptr;
  }
  return PyVectorcall_Call(self, args, kw);
}

PyObject* make_cpointer(const Routine& r) {
  PyObject* cap = PyCapsule_New(r.entry, nullptr, nullptr);
  if (!cap) return nullptr;
  // The tag lets a procedure argument refuse a routine of another argument list.
  if (PyCapsule_SetContext(cap, const_cast<char*>(r.signature)) != 0) {
    Py_DECREF(cap);
    return nullptr;
  }
  return cap;
}

// What the object's dictionary does not hold (the interpreter looked there
// first): an allocatable array, `__dict__`, `_cpointer`, else the standard
// AttributeError.
PyObject* fortran_getattr(PyObject* self, PyObject* name) {
  auto* f = reinterpret_cast<FortranObject*>(self);
  if (f->table) {
    int k = f->table->find(name);
    if (k >= 0 && f->table->entries[k].var && f->table->entries[k].var->array)
      return read_array(f->table->entries[k]);
  }
  const char* s = PyUnicode_AsUTF8(name);
  if (!s) return nullptr;
  if (std::strcmp(s, "__dict__") == 0) return Py_NewRef(f->dict);
  if (f->routine && std::strcmp(s, "_cpointer") == 0) {
    Ref cap(make_cpointer(*f->routine));
    if (!cap || PyDict_SetItem(f->dict, name, cap.get()) < 0) return nullptr;
    return cap.release();
  }
  PyErr_Format(PyExc_AttributeError, "'%.100s' object has no attribute '%U'", Py_TYPE(self)->tp_name, name);
  return nullptr;
}

// `__doc__`: what the dictionary holds, else the text, built once and kept there.
PyObject* fortran_doc(PyObject* self, void*) {
  auto* f = reinterpret_cast<FortranObject*>(self);
  PyObject* name = PyUnicode_InternFromString("__doc__");
  if (!name) return nullptr;
  Ref key(name);
  PyObject* found = PyDict_GetItemWithError(f->dict, name);
  if (found) return Py_NewRef(found);
  if (PyErr_Occurred()) return nullptr;
  std::string doc = f->routine ? routine_docstring(*f->routine) + "\n" : namespace_docstring(*f->table);
  Ref text(PyUnicode_FromStringAndSize(doc.data(), static_cast<Py_ssize_t>(doc.size())));
  if (!text || PyDict_SetItem(f->dict, name, text.get()) < 0) return nullptr;
  return text.release();
}

PyMethodDef fortran_methods[] = {
    {"__getattr__", fortran_getattr, METH_O, nullptr},
    {nullptr, nullptr, 0, nullptr},
};

PyGetSetDef fortran_getset[] = {
    {"__doc__", fortran_doc, nullptr, nullptr, nullptr},
    {nullptr, nullptr, nullptr, nullptr, nullptr},
};

int fortran_setattro(PyObject* self, PyObject* name, PyObject* value) {
  auto* f = reinterpret_cast<FortranObject*>(self);
  int k = f->table ? f->table->find(name) : -1;
  if (k >= 0) {
    NsEntry& e = f->table->entries[k];
    if (e.routine) {
      PyErr_SetString(PyExc_AttributeError, "over-writing fortran routine");
      return -1;
    }
    if (!value) {
      PyErr_Format(PyExc_AttributeError, "cannot delete the shared variable '%s'", e.var->name);
      return -1;
    }
    return assign_variable(e, value);
  }
  if (!value) {
    int has = PyDict_Contains(f->dict, name);
    if (has < 0) return -1;
    if (!has) {
      PyErr_SetString(PyExc_AttributeError, "delete non-existing fortran attribute");
      return -1;
    }
    return PyDict_DelItem(f->dict, name);
  }
  return PyDict_SetItem(f->dict, name, value);
}

FortranObject* new_fortran() {
  auto* f = reinterpret_cast<FortranObject*>(g_class->tp_alloc(g_class, 0));  // zero-filled
  if (!f) return nullptr;
  // The dictionary the interpreter keeps for the object; held here too.
  f->dict = PyObject_GenericGetDict(reinterpret_cast<PyObject*>(f), nullptr);
  if (!f->dict) {
    Py_DECREF(f);
    return nullptr;
  }
  return f;
}

}  // namespace

PyTypeObject FortranType = [] {
  PyTypeObject t;
  std::memset(&t, 0, sizeof t);
  Py_SET_REFCNT(reinterpret_cast<PyObject*>(&t), 1);
  t.tp_name = "fortran";
  t.tp_basicsize = sizeof(FortranObject);
  t.tp_dealloc = fortran_dealloc;
  t.tp_vectorcall_offset = offsetof(FortranObject, vectorcall);
  t.tp_repr = fortran_repr;
  t.tp_str = fortran_repr;
  t.tp_call = fortran_call;
  t.tp_setattro = fortran_setattro;  // reads: the generic lookup, then __getattr__
  t.tp_methods = fortran_methods;
  t.tp_getset = fortran_getset;
  t.tp_flags = Py_TPFLAGS_DEFAULT | Py_TPFLAGS_BASETYPE | Py_TPFLAGS_HAVE_VECTORCALL;
  return t;
}();

bool make_fortran_class() {
  // class fortran(<the native type>): __slots__ = ("__dict__",), with the
  // native type's `__doc__` descriptor; then the names that only served its
  // creation are taken out, so that a lookup of them fails as before.
  PyObject* base_dict = FortranType.tp_dict;
  Ref body(Py_BuildValue("{s:(s),s:O}", "__slots__", "__dict__", "__doc__",
                         PyDict_GetItemString(base_dict, "__doc__")));
  if (!body) return false;
  Ref cls(PyObject_CallFunction(reinterpret_cast<PyObject*>(&PyType_Type), "s(O)O", "fortran", &FortranType,
                                body.get()));
  if (!cls) return false;
  auto* type = reinterpret_cast<PyTypeObject*>(cls.get());
  for (const char* name : {"__slots__", "__dict__", "__module__"})
    if (PyDict_DelItemString(type->tp_dict, name) < 0) PyErr_Clear();
  // Routine objects are called through vectorcall, and the class stays as made.
  type->tp_vectorcall_offset = offsetof(FortranObject, vectorcall);
  type->tp_flags |= Py_TPFLAGS_HAVE_VECTORCALL | Py_TPFLAGS_IMMUTABLETYPE;
  PyType_Modified(type);
  g_class = type;
  cls.release();  // lives as long as the process
  return true;
}

PyObject* create_namespace(const NamespaceDef& def) {
  // Owned here until the namespace object holds it: a wrong description
  // leaves nothing behind.
  auto table = std::make_unique<NsTable>(NsTable{&def, {}, {}});
  for (const VarDef& v : def.variables) {
    NsEntry e;
    e.var = &v;
    for (Int& x : e.recorded) x = -1;
    table->entries.push_back(e);
  }
  for (const RoutineTable* rt : def.tables) {
    for (const RoutineDef& rd : rt->routines) {
      NsEntry e;
      try {
        table->routines.push_back(Routine::create(def.name, rd, rt->callbacks));
      } catch (const std::exception& ex) {
        PyErr_Format(PyExc_ImportError, "_qwelta: the description of %s.%s is wrong: %s", def.name, rd.name,
                     ex.what());
        return nullptr;
      }
      e.routine = table->routines.back().get();
      table->entries.push_back(e);
    }
  }
  FortranObject* ns = new_fortran();
  if (!ns) return nullptr;
  ns->table = table.release();  // lives as long as the process, as its routines
  for (NsEntry& e : ns->table->entries) {
    if (e.routine) {
      FortranObject* r = new_fortran();
      if (!r) {
        Py_DECREF(ns);
        return nullptr;
      }
      r->routine = e.routine;
      r->vectorcall = routine_vectorcall;
      Ref rname(PyUnicode_FromFormat("function %s", e.routine->name.c_str()));
      if (!rname || PyDict_SetItemString(r->dict, "__name__", rname.get()) < 0 ||
          PyDict_SetItemString(ns->dict, e.routine->name.c_str(), reinterpret_cast<PyObject*>(r)) < 0) {
        Py_DECREF(r);
        Py_DECREF(ns);
        return nullptr;
      }
      Py_DECREF(r);
    } else if (!e.var->array) {
      Ref view(make_scalar_view(*e.var));
      if (!view || PyDict_SetItemString(ns->dict, e.var->name, view.get()) < 0) {
        Py_DECREF(ns);
        return nullptr;
      }
    }
  }
  return reinterpret_cast<PyObject*>(ns);
}

}  // namespace qw::py
