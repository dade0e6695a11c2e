// A description beyond the call's fixed buffers (more procedure arguments than
// contexts a call installs, a rank above the extents an array keeps) fails the
// import with the routine's name, as a signature mismatch does; one at the
// limits is accepted.
#include <gtest/gtest.h>

#include <string>

#include "interpreter.hpp"
#include "python/binding.hpp"
#include "python/callbacks.hpp"
#include "python/fortran_object.hpp"
#include "python/routine.hpp"

namespace {

using qw::Real;
using qw::py::CallbackDef;
using qw::py::NamespaceDef;
using qw::py::Routine;
using qw::py::RoutineDef;
using qw::py::RoutineTable;

using Proc = void (*)(Real*);
void Procedures4(Proc, Proc, Proc, Proc) {}
void Procedures5(Proc, Proc, Proc, Proc, Proc) {}
void Rank7(const Real*) {}
void Rank8(const Real*) {}
void Rank8Out(Real*) {}
void Mismatch(const Real*) {}

const CallbackDef callbacks[] = {QW_CALLBACK("f", "cb_f_in_limits__user__routines", "x: d", Proc)};

// The message of the ImportError that the namespace's creation raised.
std::string import_error_of(const RoutineDef& def) {
  const RoutineDef defs[] = {def};
  const RoutineTable table{defs, callbacks};
  const RoutineTable* const tables[] = {&table};
  const NamespaceDef ns{"limits", {}, tables};
  PyObject* created = qw::py::create_namespace(ns);
  EXPECT_EQ(created, nullptr);
  Py_XDECREF(created);
  const auto [type, message] = qw::py::testing::take_exception();
  EXPECT_EQ(type, PyExc_ImportError);
  return message;
}

struct Refused {
  RoutineDef def;
  const char* message;
};

class DescriptionLimits : public testing::TestWithParam<Refused> {
 protected:
  void SetUp() override { qw::py::testing::start_interpreter(); }
};

TEST_P(DescriptionLimits, FailTheImportWithTheRoutinesName) {
  EXPECT_EQ(import_error_of(GetParam().def), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Refused, DescriptionLimits,
    testing::Values(
        Refused{QW_ROUTINE("procedures5", "a: p(f); b: p(f); c: p(f); d: p(f); e: p(f)", Procedures5),
                "_qwelta: the description of limits.procedures5 is wrong: "
                "5 procedure arguments, more than the largest, 4"},
        Refused{QW_ROUTINE("rank8", "a: d(1,1,1,1,1,1,1,1)", Rank8),
                "_qwelta: the description of limits.rank8 is wrong: a: rank 8 is above the largest, 7"},
        Refused{QW_ROUTINE("rank8free", "a: d(*,*,*,*,*,*,*,*)", Rank8),
                "_qwelta: the description of limits.rank8free is wrong: a: rank 8 is above the largest, 7"},
        Refused{QW_ROUTINE("rank8out", "a: out d(1,1,1,1,1,1,1,1)", Rank8Out),
                "_qwelta: the description of limits.rank8out is wrong: a: rank 8 is above the largest, 7"},
        // The checks the limits join: the signature, and a keyword-only
        // argument that is not an optional one the caller gives.
        Refused{QW_ROUTINE("mismatch", "a: i(3)", Mismatch),
                "_qwelta: the description of limits.mismatch is wrong: "
                "the description gives the native signature vi but the entry has vd"},
        Refused{QW_ROUTINE("required_keyword", "a: kw d(3)", Mismatch),
                "_qwelta: the description of limits.required_keyword is wrong: "
                "a: a keyword-only argument is an optional argument the caller gives"},
        Refused{QW_ROUTINE("produced_keyword", "a: kw out d(3) = 0", Rank8Out),
                "_qwelta: the description of limits.produced_keyword is wrong: "
                "a: a keyword-only argument is an optional argument the caller gives"}));

TEST(DescriptionLimitsReached, AreAccepted) {
  qw::py::testing::start_interpreter();
  const auto procedures = Routine::create(
      "limits", QW_ROUTINE("procedures4", "a: p(f); b: p(f); c: p(f); d: p(f)", Procedures4), callbacks);
  EXPECT_EQ(procedures->proc_args.size(), 4u);
  const auto rank = Routine::create("limits", QW_ROUTINE("rank7", "a: d(1,1,1,1,1,1,*)", Rank7), callbacks);
  EXPECT_EQ(rank->args[0].rank, 7);
  EXPECT_EQ(PyErr_Occurred(), nullptr);
}

}  // namespace
