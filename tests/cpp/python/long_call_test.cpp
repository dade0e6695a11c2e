// A call whose arrays have more extents than a call keeps on its stack (they
// then lie on the heap) converts every array and passes each where the
// routine reads it, whether the arguments come by position or by keyword.
#include <gtest/gtest.h>

#include "interpreter.hpp"
#include "python/binding.hpp"
#include "python/fortran_object.hpp"

namespace {

using qw::Real;
using qw::py::NamespaceDef;
using qw::py::Ref;
using qw::py::RoutineDef;
using qw::py::RoutineTable;

// The last element of each of nine arrays, weighted by its position in the call.
void WeighLast(const Real* a1, const Real* a2, const Real* a3, const Real* a4, const Real* a5, const Real* a6,
               const Real* a7, const Real* a8, const Real* a9, Real* total) {
  const Real* a[] = {a1, a2, a3, a4, a5, a6, a7, a8, a9};
  *total = 0.0;
  for (int k = 0; k < 9; ++k) *total += (k + 1) * a[k][5];  // each array holds 6 elements
}

#define QW_RANK6(name) #name ": d(*,*,*,*,*,*); "
const RoutineDef defs[] = {QW_ROUTINE("weighlast",
                                      QW_RANK6(a1) QW_RANK6(a2) QW_RANK6(a3) QW_RANK6(a4) QW_RANK6(a5) QW_RANK6(a6)
                                          QW_RANK6(a7) QW_RANK6(a8) QW_RANK6(a9) "total: out d",
                                      WeighLast)};
#undef QW_RANK6

TEST(LongCall, ArraysBeyondTheInlineExtentsArePassedInFull) {
  qw::py::testing::start_interpreter();
  ASSERT_TRUE(qw::py::testing::start_calls()) << "numpy not importable";
  const RoutineTable table{defs};
  const RoutineTable* const tables[] = {&table};
  const NamespaceDef def{"long", {}, tables};
  Ref ns(qw::py::create_namespace(def));
  ASSERT_TRUE(ns);
  Ref globals(PyDict_New());
  PyDict_SetItemString(globals.get(), "__builtins__", PyEval_GetBuiltins());
  PyDict_SetItemString(globals.get(), "ns", ns.get());
  // Array k holds 10 k + its flat index in column order, in shapes that
  // spread its six elements over different axes; the routine reads element 6.
  Ref done(PyRun_String(
      "import numpy as np\n"
      "shapes = [(6, 1, 1, 1, 1, 1), (1, 6, 1, 1, 1, 1), (2, 3, 1, 1, 1, 1), (1, 1, 3, 2, 1, 1),\n"
      "          (1, 1, 1, 1, 1, 6), (3, 1, 1, 2, 1, 1), (1, 2, 1, 1, 3, 1), (1, 1, 1, 6, 1, 1), (2, 1, 1, 1, 1, 3)]\n"
      "a = [np.reshape(10.0 * k + np.arange(6.0), s, order='F') for k, s in enumerate(shapes, 1)]\n"
      "by_position = ns.weighlast(*a)\n"
      "by_keyword = ns.weighlast(**{f'a{k}': v for k, v in enumerate(a, 1)})\n"
      "expected = sum(k * (10.0 * k + 5.0) for k in range(1, 10))\n",
      Py_file_input, globals.get(), globals.get()));
  ASSERT_TRUE(done) << qw::py::testing::take_exception().message;
  const double expected = PyFloat_AsDouble(PyDict_GetItemString(globals.get(), "expected"));
  // Sums of whole numbers: exact, whatever the order.
  EXPECT_DOUBLE_EQ(PyFloat_AsDouble(PyDict_GetItemString(globals.get(), "by_position")), expected);
  EXPECT_DOUBLE_EQ(PyFloat_AsDouble(PyDict_GetItemString(globals.get(), "by_keyword")), expected);
}

}  // namespace
