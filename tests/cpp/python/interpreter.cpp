#include "interpreter.hpp"

#include <gtest/gtest.h>


// What the module's own frame provides: its error class, and numpy's function
// table (these tests call no numpy function).
PyObject* qw::py::g_error = nullptr;
void** qwelta_ARRAY_API = nullptr;

namespace qw::py::testing {

void start_interpreter() {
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

Raised take_exception() {
  PyObject *type, *value, *traceback;
  PyErr_Fetch(&type, &value, &traceback);
  Ref text(value ? PyObject_Str(value) : nullptr);
  Raised raised{type, text ? PyUnicode_AsUTF8(text.get()) : ""};
  Py_XDECREF(type);
  Py_XDECREF(value);
  Py_XDECREF(traceback);
  return raised;
}

}  // namespace qw::py::testing
