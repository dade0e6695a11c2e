// The module frame: import-time checks of numpy, the module attributes, the
// error class and the namespaces.
#define QW_IMPORT_NUMPY
#include "python/pyutil.hpp"

#include <string>

#include "python/fortran_object.hpp"
#include "python/namespaces.hpp"

namespace qw::py {

PyObject* g_error = nullptr;

namespace {

PyModuleDef module_def = {PyModuleDef_HEAD_INIT, "_qwelta", nullptr, -1, nullptr, nullptr, nullptr, nullptr, nullptr};

constexpr const char* kVersion = "1.26.4";

// The summary: the namespaces in source order, each with its variables and
// routines. Its first line points to the reference, where every routine is
// explained; the summary keeps the length and lines of the calling
// convention.
std::string module_summary(PyObject* const* namespaces) {
  std::string doc = "Module '_qwelta', version ";
  doc += kVersion;
  doc += ". Its reference is docs/REFERENCE.md.\nFunctions:\nThe namespaces hold:\n";
  for (int k = 0; k < kNamespaceCount; ++k) {
    const auto* ns = reinterpret_cast<const FortranObject*>(namespaces[k]);
    doc += "  ";
    doc += kNamespaces[k]->name;
    doc += " --- ";
    bool first = true;
    for (const NsEntry& e : ns->table->entries) {
      if (!first) doc += ",";
      first = false;
      doc += e.name();
      if (e.routine) doc += "()";
    }
  }
  doc += ".";
  return doc;
}

bool set_text(PyObject* dict, const char* key, const std::string& value) {
  Ref text(PyUnicode_FromStringAndSize(value.data(), static_cast<Py_ssize_t>(value.size())));
  return text && PyDict_SetItemString(dict, key, text.get()) == 0;
}

}  // namespace

}  // namespace qw::py

PyMODINIT_FUNC PyInit__qwelta(void) {
  using namespace qw::py;
  PyObject* m = PyModule_Create2(&module_def, 1013);
  if (!m) return nullptr;
  Py_SET_TYPE(&FortranType, &PyType_Type);
  if (PyType_Ready(&FortranType) < 0 || !make_fortran_class()) {
    Py_DECREF(m);
    return nullptr;
  }
  if (_import_array() < 0) {
    PyErr_Print();
    PyErr_SetString(PyExc_ImportError, "numpy.core.multiarray failed to import");
    Py_DECREF(m);
    return nullptr;
  }
  if (PyErr_Occurred()) {
    PyErr_SetString(PyExc_ImportError, "can't initialize module _qwelta (failed to import numpy)");
    Py_DECREF(m);
    return nullptr;
  }

  // The namespaces first (their tables feed the summary); stored last.
  PyObject* namespaces[kNamespaceCount] = {};
  auto fail = [&]() -> PyObject* {
    for (PyObject* ns : namespaces) Py_XDECREF(ns);
    Py_DECREF(m);
    return nullptr;
  };
  for (int k = 0; k < kNamespaceCount; ++k) {
    namespaces[k] = create_namespace(*kNamespaces[k]);
    if (!namespaces[k]) return fail();
  }

  PyObject* dict = PyModule_GetDict(m);
  if (!set_text(dict, "__version__", kVersion) || !set_text(dict, "__doc__", module_summary(namespaces)) ||
      !set_text(dict, "__f2py_numpy_version__", kVersion))
    return fail();
  PyObject* err = PyErr_NewException("_qwelta.error", nullptr, nullptr);
  if (!err || PyDict_SetItemString(dict, "__qwelta_error", err) < 0) {
    Py_XDECREF(err);
    return fail();
  }
  g_error = err;
  Py_DECREF(err);  // the module dictionary keeps it alive
  for (int k = kNamespaceCount - 1; k >= 0; --k) {
    if (PyDict_SetItemString(dict, kNamespaces[k]->name, namespaces[k]) < 0) return fail();
  }
  for (PyObject*& ns : namespaces) Py_CLEAR(ns);
  return m;
}
