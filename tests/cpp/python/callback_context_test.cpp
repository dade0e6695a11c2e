// A trampoline called outside a routine call (no context installed) fails as
// every other call-back failure does: it reports the trampoline, sets the
// module's error and throws, so that the library routine unwinds.
#include <gtest/gtest.h>

#include <string>

#include "core/abort.hpp"
#include "interpreter.hpp"
#include "python/callbacks.hpp"
#include "python/messages.hpp"
#include "python/pyutil.hpp"

namespace {

using qw::Real;
using Proc = void (*)(Real*);

const qw::py::CallbackDef callback = QW_CALLBACK("f", "cb_f_in_context__user__routines", "x: d", Proc);

// Calls the trampoline with sys.stderr caught, with an exception of class
// `pending` set just before (nullptr: none); returns what was written.
std::string call_without_context(bool& threw, PyObject* pending = nullptr) {
  qw::py::Ref io(PyImport_ImportModule("io"));
  EXPECT_TRUE(io);
  qw::py::Ref sink(PyObject_CallMethod(io.get(), "StringIO", nullptr));
  EXPECT_TRUE(sink);
  qw::py::Ref saved(Py_NewRef(PySys_GetObject("stderr")));
  PySys_SetObject("stderr", sink.get());
  Real x = 1.0;
  threw = false;
  if (pending) PyErr_SetString(pending, "earlier");
  try {
    reinterpret_cast<Proc>(callback.entry)(&x);
  } catch (const qw::HostException&) {
    threw = true;
  }
  PyObject *type, *value, *traceback;
  PyErr_Fetch(&type, &value, &traceback);
  PySys_SetObject("stderr", saved.get());
  qw::py::Ref written(PyObject_CallMethod(sink.get(), "getvalue", nullptr));
  std::string text = written ? PyUnicode_AsUTF8(written.get()) : "";
  PyErr_Restore(type, value, traceback);
  return text;
}

TEST(CallbackWithoutContext, SetsTheModuleErrorAndThrows) {
  qw::py::testing::start_interpreter();
  bool threw;
  const std::string written = call_without_context(threw);
  EXPECT_TRUE(threw);
  EXPECT_EQ(written, "Call-back cb_f_in_context__user__routines failed.\n");
  const auto [type, message] = qw::py::testing::take_exception();
  EXPECT_EQ(type, qw::py::g_error);
  EXPECT_EQ(message, qw::py::msg::kNoContext);
}

TEST(CallbackWithoutContext, KeepsAnExceptionAlreadyPending) {
  qw::py::testing::start_interpreter();
  bool threw;
  call_without_context(threw, PyExc_KeyError);
  EXPECT_TRUE(threw);
  const auto [type, message] = qw::py::testing::take_exception();
  EXPECT_EQ(type, PyExc_KeyError);
  EXPECT_EQ(message, "'earlier'");
}

}  // namespace
