/*
 * Defines the globals the module would otherwise supply, the error class and numpy's function
 * table, and the helpers the native tests share. start_interpreter must run before start_calls.
 * take_exception takes the pending Python error and returns its class and message.
 */
#include "interpreter.hpp"

#include <gtest/gtest.h>

#include "python/fortran_object.hpp"


// What the module's own frame provides: its error class, and numpy's function
// table (loaded by the tests that convert arrays).
PyObject* qw::py::g_error = nullptr;
void** qwelta_ARRAY_API = nullptr;

namespace qw::py::testing {

void start_interpreter() {
  // Returning early keeps the same interpreter and the same g_error for every test in the process.
  if (Py_IsInitialized()) return;
  PyConfig config;
  PyConfig_InitPythonConfig(&config);
  // The build's interpreter: its standard library and environment.
  PyStatus status = PyConfig_SetBytesString(&config, &config.program_name, QW_TEST_PYTHON);
  if (!PyStatus_Exception(status)) status = Py_InitializeFromConfig(&config);
  PyConfig_Clear(&config);
  ASSERT_FALSE(PyStatus_Exception(status)) << (status.err_msg ? status.err_msg : "");
  g_error = PyErr_NewException("_qwelta.error", nullptr, nullptr);
  ASSERT_NE(g_error, nullptr);
}

bool start_calls() {
  if (qwelta_ARRAY_API) return true;
  // The type's metatype is set before PyType_Ready so that the class can be made ready.
  Py_SET_TYPE(&FortranType, &PyType_Type);
  if (PyType_Ready(&FortranType) < 0 || !make_fortran_class()) {
    PyErr_Clear();
    return false;
  }
  Ref core(PyImport_ImportModule("numpy.core._multiarray_umath"));
  Ref table(core ? PyObject_GetAttrString(core.get(), "_ARRAY_API") : nullptr);
  if (table && PyCapsule_CheckExact(table.get()))
    qwelta_ARRAY_API = static_cast<void**>(PyCapsule_GetPointer(table.get(), nullptr));
  // Any import or lookup error is cleared, so failure shows only as the false result.
  PyErr_Clear();
  return qwelta_ARRAY_API != nullptr;
}

Raised take_exception() {
  PyObject *type, *value, *traceback;
  PyErr_Fetch(&type, &value, &traceback);
  Ref text(value ? PyObject_Str(value) : nullptr);
  Raised raised{type, text ? PyUnicode_AsUTF8(text.get()) : ""};
  // The class reference is released here, so the returned type is borrowed.
  Py_XDECREF(type);
  Py_XDECREF(value);
  Py_XDECREF(traceback);
  return raised;
}

}  // namespace qw::py::testing
