#include <gtest/gtest.h>

#include <cmath>

#include "core/error_record.hpp"
#include "core/records/error.hpp"
#include "solver/truss_elements.hpp"
#include "record_support.hpp"

using qw::Int;
using qw::Real;

namespace {

using record_support::clear_errors;

// An element from (0, 0, 0) to (3, 4, 0): axis (0.6, 0.8, 0), length 5.
struct ImplicitTruss {
  Real rhs[12] = {}, amatrx[36] = {}, svars[14] = {}, energy[8] = {};
  Real props[3] = {200.0, 2.0, 0.5};  // E, rho, A: k = 20, m = 2.5
  Real coords[6] = {0, 0, 0, 3, 4, 0};
  Real u[6] = {0, 0, 0, 0.03, 0.04, 0};  // elongation 0.05
  Real du[12] = {}, v[6] = {}, a[6] = {};
  Real time[2] = {}, dtime = 0.1, params[3] = {0.0, 0.25, 0.5};
  Int jdltyp[1] = {0};
  Real adlmag[1] = {0.0}, ddlmag[1] = {0.0}, predef[4] = {}, pnewdt = 1.0, period = 0.0;
  Int jprops[1] = {0};

  void call(Int request, Int procedure, Int nrhs = 1, Int nsvars = 14) {
    const Int ndofel = 6, nprops = 3, mcrd = 3, nnode = 2, jtype = 1, kstep = 1, kinc = 1, jelem = 1;
    const Int ndload = 1, npredf = 1, mlvarx = 6, mdload = 1, njprop = 1;
    const Int lflags[5] = {procedure, 0, request, 0, 0};
    qw::uel_truss(rhs, amatrx, svars, energy, &ndofel, &nrhs, &nsvars, props, &nprops, coords, &mcrd, &nnode, u,
                  du, v, a, &jtype, time, &dtime, &kstep, &kinc, &jelem, params, &ndload, jdltyp, adlmag, predef,
                  &npredf, lflags, &mlvarx, ddlmag, &mdload, &pnewdt, jprops, &njprop, &period);
  }
};

}  // namespace

TEST(UelTruss, StaticCallGivesTheAxialForcesAndTheStrainEnergy) {
  ImplicitTruss t;
  t.call(1, 1);
  const Real F = 20.0 * 0.05;
  const Real axis[3] = {0.6, 0.8, 0.0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(t.rhs[i], F * axis[i], 1e-14);
    EXPECT_NEAR(t.rhs[3 + i], -F * axis[i], 1e-14);
  }
  EXPECT_NEAR(t.energy[1], 0.5 * F * 0.05, 1e-15);
  EXPECT_NEAR(t.amatrx[0], 20.0 * 0.36, 1e-12);        // K(1,1) = k l^2
  EXPECT_NEAR(t.amatrx[3 * 6 + 0], -20.0 * 0.36, 1e-12);  // K(1,4) = -k l^2
}

TEST(UelTruss, DynamicCallWithZeroStateGivesMinusMassTimesAccelerationMinusResidual) {
  ImplicitTruss t;
  for (Real& x : t.a) x = 1.0;
  t.call(1, 11);
  const Real F = 1.0, m = 2.5;
  EXPECT_NEAR(t.rhs[0], -m - (-F * 0.6), 1e-14);
  EXPECT_NEAR(t.rhs[4], -m - (F * 0.8), 1e-14);
  EXPECT_NEAR(t.svars[4], F * 0.8, 1e-14);   // the residual is kept for the next call
  EXPECT_NEAR(t.amatrx[0], 20.0 * 0.36 + m / (0.25 * 0.01), 1e-9);
}

TEST(UelTruss, PerturbationClearsEveryStateValue) {
  ImplicitTruss t;
  for (Real& s : t.svars) s = 7.0;
  t.du[3] = 0.03;
  t.du[4] = 0.04;
  t.call(100, 1);
  for (int i = 6; i < 14; ++i) EXPECT_EQ(t.svars[i], 0.0);
  EXPECT_NEAR(t.svars[0], 20.0 * 0.05 * 0.6, 1e-14);
}

namespace {

// A block of one explicit element along x from x = 0, E A0 = 100: the
// internal force and energy of operation 2 for node 2 moved by `stretch`.
struct ExplicitTruss {
  Real rhs[6] = {}, amass[36] = {}, dtst = 0.0, svars[2] = {}, energy[12] = {};
  Real props[3] = {100.0, 1.0, 1.0};
  Real coords[6] = {0, 1, 0, 0, 0, 0};  // (block, node, coordinate): nodes at x = 0 and x = 1

  void call(Real stretch) {
    const Int nblock = 1, nsvars = 2, nnode = 2, ndofel = 6, nprops = 3, njprops = 1, ncrd = 3, jtype = 1;
    const Int jelem = 1, kstep = 1, kinc = 1, npredef = 1, jdltyp = 0, jprops = 0;
    const Int lflags[3] = {17, 0, 2};
    const Real u[6] = {0, 0, 0, stretch, 0, 0};
    const Real zero6[6] = {}, time[2] = {}, scale = 1.0, predef[4] = {}, adlmag = 0.0, dt = 1e-3;
    qw::vuel_truss(&nblock, rhs, amass, &dtst, svars, &nsvars, energy, &nnode, &ndofel, props, &nprops, &jprops,
                   &njprops, coords, &ncrd, u, zero6, zero6, zero6, &jtype, &jelem, time, &dt, &dt, &dt, &kstep,
                   &kinc, lflags, &scale, predef, &npredef, &jdltyp, &adlmag);
  }
};

// E A0 L0 / L ln(L / L0) with L0 = 1: logarithmic strain at constant volume.
Real axial_force(Real length) { return 100.0 / length * std::log(length); }

}  // namespace

TEST(VuelTruss, ElementShortenedToZeroLengthIsRefused) {
  clear_errors();
  ExplicitTruss t;
  t.svars[0] = 1.5;
  t.svars[1] = 7.0;
  t.energy[2] = 3.0;
  t.call(-1.0);  // node 2 moves back onto node 1
  EXPECT_EQ(qw::errorhandling::errstat, qw::kError);
  for (Real f : t.rhs) EXPECT_EQ(f, 0.0);
  EXPECT_EQ(t.dtst, 0.0);
  EXPECT_EQ(t.svars[0], 1.5);  // state and energy as they came
  EXPECT_EQ(t.svars[1], 7.0);
  EXPECT_EQ(t.energy[2], 3.0);
  clear_errors();
}

TEST(VuelTruss, LaterCallsAddTheIncrementsOfWorkByTheTrapezoidalRule) {
  // From rest (a state of zeros) to a length of 1.02, then 1.05, then back to 1.01.
  clear_errors();
  ExplicitTruss t;
  const Real lengths[4] = {1.0, 1.02, 1.05, 1.01};
  Real work = 0.0;
  for (int step = 1; step <= 3; ++step) {
    t.call(lengths[step] - 1.0);
    work += 0.5 * (axial_force(lengths[step - 1]) + axial_force(lengths[step])) * (lengths[step] - lengths[step - 1]);
    EXPECT_NEAR(t.energy[2], work, 1e-13 * 100.0) << step;
    EXPECT_NEAR(t.svars[0], lengths[step], 1e-15);
    EXPECT_NEAR(t.svars[1], axial_force(lengths[step]), 1e-12);
  }
  EXPECT_EQ(qw::errorhandling::errstat, 0);
}

TEST(VuelTruss, RefusedElementKeepsItsStateAndEnergy) {
  // A modulus that is not a number refuses the block; a displacement that is
  // not one refuses its element. Either way the state and energy of an
  // earlier increment stay as they came (it used to write NaN into both).
  for (const bool modulus : {true, false}) {
    clear_errors();
    ExplicitTruss t;
    t.svars[0] = 1.02;
    t.svars[1] = axial_force(1.02);
    t.energy[2] = 0.5;
    if (modulus) t.props[0] = std::nan("");
    t.call(modulus ? 0.05 : std::nan(""));
    EXPECT_EQ(qw::errorhandling::errstat, qw::kError) << modulus;
    for (Real f : t.rhs) EXPECT_EQ(f, 0.0);
    EXPECT_EQ(t.dtst, 0.0);
    EXPECT_EQ(t.svars[0], 1.02);
    EXPECT_EQ(t.svars[1], axial_force(1.02));
    EXPECT_EQ(t.energy[2], 0.5);
  }
  clear_errors();
}
