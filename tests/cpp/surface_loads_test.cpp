// Surface, edge and concentrated impact loads and their amplitudes: native-only
// routines that no entry point of the module reaches.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "core/error_record.hpp"
#include "core/records/error.hpp"
#include "core/records/job.hpp"
#include "core/records/section.hpp"
#include "elements/surface_loads.hpp"

using qw::Int;
using qw::Logical;
using qw::Real;

namespace {

constexpr Real kHuge = 1.7976931348623157e308;
constexpr Real kPi = std::numbers::pi;

class SurfaceLoads : public ::testing::Test {
 protected:
  void SetUp() override { Reset(); }
  void TearDown() override {
    Reset();
    qw::jobdata::stepid.release();
    qw::elementdata::elemlist.release();
    qw::elementdata::elemkind.release();
  }
  static void Reset() {
    Int reset = 0;
    const Logical yes = 1;
    qw::rsxerr(&reset, &yes);
  }
  static Int Level() { return qw::errorhandling::errstat; }
  static std::string Message() {
    std::string s(qw::errorhandling::errstring, 80);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  // The name recorded for the "%S" placeholder (column 1 of the code matrix).
  static std::string RecordedName() {
    std::string name;
    const auto& codes = qw::errorhandling::errasciim;
    for (Int i = 1; i <= codes.extent(0); ++i) name += static_cast<char>(codes(i, 1));
    return name.substr(0, name.find_last_not_of(' ') + 1);
  }
};

// ------------------------------------------------------------ concentrated load

Real Cload(const std::string& name, Real force, Int& ldflag) {
  Real f = -7.0;
  qw::cload(&f, &ldflag, &force, name.data(), name.size());
  return f;
}

TEST_F(SurfaceLoads, PointLoadOverItsSquareWithSymmetryFactors) {
  Int ldflag = 0;
  EXPECT_DOUBLE_EQ(Cload("IMPACT_POINT_SYMX_SYMY", 1.0, ldflag), 1.0 / 2.5e-7 / 4.0);
  EXPECT_EQ(ldflag, qw::kLoadPoint);
  ldflag = 0;
  EXPECT_DOUBLE_EQ(Cload("POINT_SYM4", 3.0, ldflag), 3.0 / 2.5e-7 / 4.0);
  ldflag = 0;
  EXPECT_DOUBLE_EQ(Cload("POINT_SYM2", 3.0, ldflag), 3.0 / 2.5e-7 / 2.0);
  EXPECT_EQ(Level(), 0);
}

TEST_F(SurfaceLoads, NegativeForceOnlyWithTheNegativePointFlag) {
  Int ldflag = -1;
  EXPECT_DOUBLE_EQ(Cload("ANY", -2.0, ldflag), -2.0 / 2.5e-7);
  ldflag = 1;
  EXPECT_EQ(Cload("ANY", -2.0, ldflag), 0.0);
  ldflag = 0;
  EXPECT_EQ(Cload("POINT", -2.0, ldflag), 0.0);
}

TEST_F(SurfaceLoads, OtherKindsCarryNoConcentratedLoad) {
  for (const char* name : {"UNIFORM", "HERTZIAN", "SURF_COSINE", "EDGE_1"}) {
    Int ldflag = 0;
    EXPECT_EQ(Cload(name, 5.0, ldflag), 0.0) << name;
    EXPECT_NE(ldflag, 0) << name;
  }
  EXPECT_EQ(Level(), 0);
}

TEST_F(SurfaceLoads, NameWithoutKeywordWarns) {
  Int ldflag = 0;
  EXPECT_EQ(Cload("SURF-1", 5.0, ldflag), 0.0);
  EXPECT_EQ(Level(), qw::kError);
  EXPECT_EQ(Message(), "Warning: No valid load state detected in %S, called by cload");
  EXPECT_EQ(RecordedName(), "LDFLAG");
}

TEST_F(SurfaceLoads, LastKeywordInSearchOrderWins) {
  const auto kind = [](const std::string& s) { return qw::GetLoadKind(s.data(), s.size()); };
  EXPECT_EQ(kind("COSINE"), qw::kLoadCosine);  // holds "SINE" too
  EXPECT_EQ(kind("EDGE_POINT"), qw::kLoadEdge);
  EXPECT_EQ(kind("UNIFORM_POINT"), qw::kLoadUniform);
  EXPECT_EQ(kind("AUTOMATIC"), qw::kLoadAutomatic);
  EXPECT_EQ(kind("point"), 0);  // keywords are upper case
}

// ------------------------------------------------------------ edge load

TEST_F(SurfaceLoads, EdgeLoadHalvesEachImpactorShareOnceOnASymmetryPlane) {
  // Impactors 1 and 2 are named by the surface, 3 is not; each edge is L = 2 cprops(18) = 1 long.
  std::array<Real, 60> cprops{};
  for (int i = 0; i < 3; ++i) {
    cprops[20 * i] = 100.0 * (i + 1);
    cprops[20 * i + 17] = 0.5;
  }
  std::array<Real, 36> dprops{};
  const Real dircos[9] = {1, 0, 0, 0, 1, 0, 1e-12, 0.6, -0.8};
  const Int nimp = 3, zero = 0;
  const Real time[2] = {0, 0};
  Real alpha = -1.0, t[3];
  const std::string symmetric = "EDGE_1_2_SYMX";
  qw::deload(&alpha, t, &zero, &zero, time, &zero, &zero, time, dircos, &zero, symmetric.data(), cprops.data(),
             dprops.data(), &nimp, symmetric.size());
  EXPECT_DOUBLE_EQ(alpha, 100.0 / 2.0 + 200.0 / 2.0);
  EXPECT_EQ(t[0], 0.0);
  EXPECT_FALSE(std::signbit(t[0]));
  EXPECT_EQ(t[1], -0.6);
  EXPECT_EQ(t[2], 0.8);

  // Three impactors on a symmetry plane: each share once, (100 + 200 + 300)/2, where a halving
  // of the running sum would give 212.5.
  const std::string all = "EDGE_123_SYMY";
  qw::deload(&alpha, t, &zero, &zero, time, &zero, &zero, time, dircos, &zero, all.data(), cprops.data(),
             dprops.data(), &nimp, all.size());
  EXPECT_DOUBLE_EQ(alpha, 300.0);

  const std::string plain = "EDGE_2";
  qw::deload(&alpha, t, &zero, &zero, time, &zero, &zero, time, dircos, &zero, plain.data(), cprops.data(),
             dprops.data(), &nimp, plain.size());
  EXPECT_DOUBLE_EQ(alpha, 200.0);
}

TEST_F(SurfaceLoads, EdgeOfZeroLengthStaysFinite) {
  std::array<Real, 20> cprops{};
  cprops[0] = 1e-300;
  std::array<Real, 12> dprops{};
  const Real dircos[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const Int nimp = 1, zero = 0;
  const Real time[2] = {0, 0};
  Real alpha = 0.0, t[3];
  const std::string name = "EDGE_1";
  qw::deload(&alpha, t, &zero, &zero, time, &zero, &zero, time, dircos, &zero, name.data(), cprops.data(),
             dprops.data(), &nimp, name.size());
  EXPECT_DOUBLE_EQ(alpha, 1e-300 / 2.2250738585072014e-308);
}

// ------------------------------------------------------------ amplitudes

TEST_F(SurfaceLoads, AmplitudeInterpolatesTheTable) {
  const Real xy[8] = {0.0, 1.0, 2.0, 4.0, 0.0, 3.0, 6.0, 12.0};  // y = 3x
  const Int n = 8;
  Real amp = -1.0;
  const Real x = 2.5;
  qw::CAMPLITUDE(&amp, xy, &x, &n, nullptr);
  EXPECT_NEAR(amp, 7.5, 1e-12);
  const Logical skip = 1;
  qw::CAMPLITUDE(&amp, xy, &x, &n, &skip);
  EXPECT_EQ(amp, 0.0);
  EXPECT_EQ(Level(), 0);
}

TEST_F(SurfaceLoads, OddTablesWarnUnderTheirNames) {
  const Real xy[5] = {0, 1, 2, 3, 4};
  const Int n = 5;
  Real amp = -1.0, passed = 0.0;
  const Real x = 0.5;
  qw::CAMPLITUDE(&amp, xy, &x, &n, nullptr);
  EXPECT_EQ(amp, 0.0);
  // The placeholder stays for the host, which fills it with the table's name; the hook follows.
  EXPECT_EQ(Message(), "Warning: Mismatch between x- and y-values in %S, called by CAMPLITUDE");
  EXPECT_EQ(RecordedName(), "QWL_AMPL");
  Reset();
  amp = -1.0;
  qw::CHYSTERESIS(&amp, &passed, xy, &x, &n, nullptr);
  EXPECT_EQ(amp, 0.0);
  EXPECT_EQ(Level(), qw::kError);
  EXPECT_EQ(RecordedName(), "QWL_HYST");
}

TEST_F(SurfaceLoads, FallingAbscissasRecordInsteadOfEndingTheProcess) {
  const Real xy[6] = {2.0, 1.0, 0.0, 0.0, 1.0, 2.0};
  const Int n = 6;
  Real amp = -1.0;
  const Real x = 0.5;
  qw::CAMPLITUDE(&amp, xy, &x, &n, nullptr);
  EXPECT_EQ(amp, 0.0);
  EXPECT_EQ(Level(), qw::kError);
  EXPECT_EQ(Message(), "Table abscissas not strictly increasing, called by CAMPLITUDE.");
}

// A table the amplitude cannot interpolate is refused, amplitude 0: a value
// that is not finite in the amplitude's own name (the cubic Hermite front-end
// it calls was named, or none), too few points or abscissas out of order in
// words short enough to stand beside the name of any routine that reaches
// them, the hook's name beside them.
TEST_F(SurfaceLoads, UnusableTablesAreRefused) {
  const Real nan = std::nan("");
  struct Case {
    std::vector<Real> xy;  // the abscissas, then the values
    bool hysteresis;
    const char* message;
  };
  const Case cases[] = {
      {{0.0, 0.0}, false, "At least two table points are needed, called by CAMPLITUDE."},
      {{0.0, nan, 2.0, 0.0, 1.0, 2.0}, false, "x not finite in CAMPLITUDE."},
      {{0.0, 1.0, 2.0, 0.0, nan, 2.0}, false, "y not finite in CAMPLITUDE."},
      {{1.0, 3.0}, true, "At least two table points are needed, called by CHYSTERESIS."},
      // Two rows rise, so the branch is the first three rows, (0, 2, 1), which fall back.
      {{0.0, 2.0, 1.0, 3.0, 0.0, 1.0, 2.0, 3.0}, true,
       "Table abscissas not strictly increasing, called by CHYSTERESIS."},
      {{0.0, 1.0, 2.0, 0.0, 1.0, -nan}, true, "y not finite in CHYSTERESIS."},
  };
  for (const Case& c : cases) {
    Reset();
    Real amp = -1.0, passed = 0.0;
    const Real x = 0.5;
    const Int n = static_cast<Int>(c.xy.size());
    if (c.hysteresis)
      qw::CHYSTERESIS(&amp, &passed, c.xy.data(), &x, &n, nullptr);
    else
      qw::CAMPLITUDE(&amp, c.xy.data(), &x, &n, nullptr);
    EXPECT_EQ(amp, 0.0) << c.message;
    EXPECT_EQ(Level(), qw::kError) << c.message;
    EXPECT_EQ(Message(), c.message);
  }
}

TEST_F(SurfaceLoads, HysteresisFollowsLoadingThenUnloadsForGood) {
  // Loading y = 2x up to x = 2, unloading y = 1.5x back from x = 2.
  const Real xy[12] = {0, 1, 2, 2, 1, 0, 0, 2, 4, 3, 1.5, 0};
  const Int n = 12;
  Real passed = 0.0, amp = 0.0;
  const auto at = [&](Real x) {
    qw::CHYSTERESIS(&amp, &passed, xy, &x, &n, nullptr);
    return amp;
  };
  EXPECT_NEAR(at(0.5), 1.0, 1e-12);
  EXPECT_NEAR(at(1.5), 3.0, 1e-12);
  EXPECT_EQ(passed, 1.5);
  EXPECT_NEAR(at(1.0), 1.5, 1e-12);  // below the largest seen: unloading
  EXPECT_EQ(passed, kHuge);
  EXPECT_NEAR(at(1.8), 2.7, 1e-12);  // rising again stays on the unloading branch
  EXPECT_NEAR(at(5.0), 3.0, 1e-12);  // clamped to the branch
  EXPECT_EQ(Level(), 0);
}

// ------------------------------------------------------------ footprints

// Midpoint-rule integral of a pressure over [-rl, rl] x [-sl, sl].
Real total_force(const std::function<Real(Real, Real)>& pressure, Real rl, Real sl) {
  const int n = 600;
  const Real hr = 2 * rl / n, hs = 2 * sl / n;
  Real sum = 0.0;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) sum += pressure(-rl + (i + 0.5) * hr, -sl + (j + 0.5) * hs);
  return sum * hr * hs;
}

TEST_F(SurfaceLoads, FootprintsCarryTheWholeForce) {
  const Real f = 250.0, rl = 1.5, sl = 0.75, r0 = 0.3, s0 = -0.2;
  const auto shifted = [&](auto law) {
    return [=](Real dr, Real ds) {
      const Real r = r0 + dr, s = s0 + ds;
      return law(&f, &r, &s, &r0, &s0, &rl, &sl);
    };
  };
  EXPECT_NEAR(total_force([&](Real, Real) { return qw::UniformSurfaceLoad(&f, &rl, &sl); }, rl, sl), f, 1e-6);
  EXPECT_NEAR(total_force(shifted(qw::PyramidalSurfaceLoad), rl, sl), f, 1e-3);
  EXPECT_NEAR(total_force(shifted(qw::ParabolicSurfaceLoad), rl, sl), f, 1e-3);
  EXPECT_NEAR(total_force(shifted(qw::HertzianSurfaceLoad), rl, sl), f, 0.05);
  EXPECT_NEAR(total_force(shifted(qw::CosineSurfaceLoad), rl, sl), f, 1e-3);
  EXPECT_NEAR(total_force(shifted(qw::SineSurfaceLoad), rl, sl), f, 1e-3);
}

TEST_F(SurfaceLoads, BumpFootprintsPushEverywhereAndVanishOnTheirEdges) {
  const Real f = 250.0, rl = 1.5, sl = 0.75, r0 = 0.3, s0 = -0.2;
  for (const auto law : {qw::CosineSurfaceLoad, qw::SineSurfaceLoad}) {
    for (int i = -20; i <= 20; ++i)
      for (int j = -20; j <= 20; ++j) {
        const Real r = r0 + rl * i / 20.0, s = s0 + sl * j / 20.0;
        EXPECT_GE(law(&f, &r, &s, &r0, &s0, &rl, &sl), 0.0);
      }
    const Real edge = r0 + rl, outside = r0 - 1.2 * rl;
    EXPECT_NEAR(law(&f, &edge, &s0, &r0, &s0, &rl, &sl), 0.0, 1e-12);
    EXPECT_EQ(law(&f, &outside, &s0, &r0, &s0, &rl, &sl), 0.0);
  }
}

TEST_F(SurfaceLoads, FootprintValuesAtChosenPoints) {
  const Real f = 8.0, rl = 2.0, sl = 4.0, r0 = 0.0, s0 = 0.0, r = 0.5, s = 1.0;
  EXPECT_DOUBLE_EQ(qw::PyramidalSurfaceLoad(&f, &r0, &s0, &r0, &s0, &rl, &sl), f / (rl * sl));
  // The half-period bumps peak at pi^2 f / (16 rl sl) in the footprint's centre.
  const Real peak = kPi * kPi * f / (16.0 * rl * sl);
  EXPECT_NEAR(qw::CosineSurfaceLoad(&f, &r, &s, &r0, &s0, &rl, &sl), peak * std::cos(kPi / 8) * std::cos(kPi / 8),
              1e-14);
  EXPECT_NEAR(qw::SineSurfaceLoad(&f, &r, &s, &r0, &s0, &rl, &sl), peak * std::cos(kPi / 8) * std::cos(kPi / 8),
              1e-14);
  EXPECT_DOUBLE_EQ(qw::CosineSurfaceLoad(&f, &r0, &s0, &r0, &s0, &rl, &sl), peak);
  EXPECT_DOUBLE_EQ(qw::HertzianSurfaceLoad(&f, &r0, &s0, &r0, &s0, &rl, &sl), 3 * f / (2 * kPi * 8.0));
}

TEST_F(SurfaceLoads, NoPressureOutsideTheContactOrWithoutArea) {
  const Real f = 8.0, a = 1.0, r = 0.9, s = 0.9, zero = 0.0;
  EXPECT_EQ(qw::HertzianSurfaceLoad(&f, &r, &s, &zero, &zero, &a, &a), 0.0);
  EXPECT_EQ(qw::UniformSurfaceLoad(&f, &zero, &a), 0.0);
  EXPECT_EQ(qw::ParabolicSurfaceLoad(&f, &zero, &zero, &zero, &zero, &a, &zero), 0.0);
  EXPECT_EQ(qw::HertzianSurfaceLoad(&f, &zero, &zero, &zero, &zero, &zero, &zero), 0.0);
}

// ------------------------------------------------------------ distributed load

// One impactor at the origin over a surface in the xy-plane; steps of kinds 0, 1, 2, 3.
class DistributedLoad : public SurfaceLoads {
 protected:
  void SetUp() override {
    SurfaceLoads::SetUp();
    qw::jobdata::stepid.reallocate(4);
    for (Int k = 1; k <= 4; ++k) qw::jobdata::stepid(k) = k - 1;
  }
  Real Call(Int kstep, Real x, Real y, Int elem) {
    const Real coords[3] = {x, y, 0.0};
    const Int nimp = 1;
    Real alpha = -1.0;
    qw::dsload(&alpha, t, &kstep, coords, dircos, cprops.data(), dprops.data(), &nimp, &elem);
    return alpha;
  }
  Real& D(int row) { return dprops[row - 1]; }
  const Real dircos[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<Real, 20> cprops{};
  std::array<Real, 12> dprops{};
  Real t[3] = {};
};

TEST_F(DistributedLoad, StepOfKindZeroTracksTheNearestElement) {
  EXPECT_EQ(Call(1, 1.0, 0.0, 5), 0.0);
  EXPECT_EQ(D(5), 5.0);
  EXPECT_EQ(D(6), 1.0);
  EXPECT_EQ(D(7), 1.0);
  EXPECT_EQ(D(10), 1.0);  // farthest point of element 5 along r
  EXPECT_EQ(D(11), 0.0);
  EXPECT_EQ(Call(1, 0.0, 0.5, 6), 0.0);
  EXPECT_EQ(D(5), 6.0);
  EXPECT_EQ(D(6), 0.5);
  EXPECT_EQ(D(7), 0.5);
  EXPECT_EQ(D(8), 0.0);
  EXPECT_EQ(D(9), 0.5);
  EXPECT_EQ(t[0], 0.0);
  EXPECT_EQ(t[1], 0.0);
  EXPECT_EQ(t[2], -1.0);  // the normal reflected in the surface
}

TEST_F(DistributedLoad, OtherStepKindsOnlyFillEmptyRows) {
  cprops[0] = 100.0;
  cprops[1] = 5.0;
  D(1) = qw::kLoadUniform;
  EXPECT_EQ(Call(2, 0.6, 0.8, 5), 0.0);
  EXPECT_EQ(D(5), 5.0);
  EXPECT_EQ(D(6), 1.0);
  EXPECT_EQ(D(7), 1.0);
  for (int row = 8; row <= 11; ++row) EXPECT_EQ(D(row), 0.0);
  EXPECT_EQ(Call(2, 0.3, 0.4, 6), 0.0);
  EXPECT_EQ(D(5), 5.0);
  EXPECT_EQ(D(6), 1.0);
}

// A recorded nearest element (99) closer than any load point of these calls.
void Footprint(std::array<Real, 12>& d, Real kind) {
  d[0] = kind;
  d[4] = 99.0;
  d[5] = 0.01;
  d[6] = 0.01;
  for (int row = 8; row <= 11; ++row) d[row - 1] = 1.0;  // rl = sl = 2
}

TEST_F(DistributedLoad, FootprintPressuresInLoadingSteps) {
  const Real f = 160.0;
  cprops[0] = f;
  cprops[1] = 1.0;  // contact radius
  Footprint(dprops, qw::kLoadUniform);
  EXPECT_DOUBLE_EQ(Call(3, 0.5, 0.5, 5), f / 16.0);
  EXPECT_EQ(Call(3, 2.5, 0.0, 5), 0.0);  // outside the footprint
  Footprint(dprops, qw::kLoadPyramidal);
  EXPECT_DOUBLE_EQ(Call(4, 1.0, 0.0, 5), f / 4.0 * 0.5);
  Footprint(dprops, qw::kLoadHertzian);
  EXPECT_DOUBLE_EQ(Call(3, 0.6, 0.0, 5), 3 * f / (2 * kPi) * 0.8);
  EXPECT_EQ(Call(3, 1.2, 0.0, 5), 0.0);  // beyond the contact radius
  Footprint(dprops, qw::kLoadAutomatic);  // radius 1 < footprint 2: parabolic
  EXPECT_DOUBLE_EQ(Call(3, 1.0, 1.0, 5), 3 * f / 32.0 * (1 - 1.0 / 8 - 1.0 / 8));
  Footprint(dprops, qw::kLoadSine);  // no distributed load of this kind
  EXPECT_EQ(Call(3, 0.5, 0.5, 5), 0.0);
  EXPECT_EQ(Level(), 0);
}

TEST_F(DistributedLoad, CosineLoadCarriesTheImpactForce) {
  const Real f = 160.0;
  cprops[0] = f;
  cprops[1] = 1.0;
  const auto pressure = [&](Real x, Real y) {
    Footprint(dprops, qw::kLoadCosine);  // rl = sl = 2 around the impactor at the origin
    D(6) = D(7) = 1e-3;                    // nearer than any grid point: the footprint stays
    return Call(3, x, y, 5);
  };
  EXPECT_NEAR(total_force(pressure, 2.0, 2.0), f, 1e-3);
  EXPECT_EQ(Level(), 0);
}

TEST_F(DistributedLoad, ContinuumElementsTurnTheTractionAround) {
  qw::elementdata::elemlist.reallocate(2);
  qw::elementdata::elemkind.reallocate(2);
  qw::elementdata::elemlist(1) = 7;
  qw::elementdata::elemlist(2) = 8;
  qw::elementdata::elemkind(1) = 10;
  qw::elementdata::elemkind(2) = 3;
  cprops[0] = 160.0;
  Footprint(dprops, qw::kLoadUniform);
  EXPECT_DOUBLE_EQ(Call(3, 0.5, 0.5, 7), -10.0);
  EXPECT_DOUBLE_EQ(Call(3, 0.5, 0.5, 8), 10.0);
  EXPECT_DOUBLE_EQ(Call(3, 0.5, 0.5, 12), 10.0);  // not listed
}

TEST_F(DistributedLoad, ElementListsOfDifferentLengthsRecord) {
  qw::elementdata::elemlist.reallocate(2);
  qw::elementdata::elemkind.reallocate(1);
  qw::elementdata::elemlist(1) = 7;
  qw::elementdata::elemlist(2) = 8;
  cprops[0] = 160.0;
  Footprint(dprops, qw::kLoadUniform);
  EXPECT_EQ(Call(3, 0.5, 0.5, 8), 0.0);
  EXPECT_EQ(Level(), qw::kError);
}

TEST_F(DistributedLoad, FootprintWithoutAreaGivesNoPressure) {
  cprops[0] = 160.0;
  D(1) = qw::kLoadUniform;
  D(5) = 99.0;
  D(6) = 0.5;  // the impactor's own point becomes the nearest, with zero distances
  const Real alpha = Call(3, 0.0, 0.0, 5);
  EXPECT_EQ(alpha, 0.0);
  EXPECT_EQ(D(8) + D(10), 0.0);
}

TEST_F(DistributedLoad, StepWithoutKindRecordsAndLeavesTheRecordAlone) {
  D(6) = 3.0;
  EXPECT_EQ(Call(9, 0.5, 0.0, 5), 0.0);
  EXPECT_EQ(Level(), qw::kError);
  EXPECT_EQ(Message(), "No step kind for the step of dsload, the step list does not hold it.");
  EXPECT_EQ(D(5), 0.0);
  EXPECT_EQ(D(6), 3.0);
  EXPECT_EQ(t[2], 0.0);
  Reset();
  qw::jobdata::stepid.release();
  EXPECT_EQ(Call(1, 0.5, 0.0, 5), 0.0);
  EXPECT_EQ(Level(), qw::kError);
}

// A load point with a NaN coordinate made rows 6 and 7 NaN: no later point
// could become the nearest, and every later loading step returned 0.
TEST_F(DistributedLoad, NonFiniteLoadPointIsRefusedWithTheRecordAsItCame) {
  for (const Real bad : {std::nan(""), std::numeric_limits<Real>::infinity()}) {
    Reset();
    dprops.fill(0.0);
    D(1) = qw::kLoadUniform;
    const auto before = dprops;
    t[2] = 5.0;
    EXPECT_EQ(Call(1, bad, 0.0, 5), 0.0);
    EXPECT_EQ(Level(), qw::kError);
    EXPECT_EQ(Message(), "coords not finite in dsload.");
    EXPECT_EQ(t[2], 0.0);
    EXPECT_EQ(dprops, before);
    // The next point is tracked as the first one: 0.6, 0.8 from the impactor at the origin.
    Reset();
    EXPECT_EQ(Call(1, 0.6, 0.8, 7), 0.0);
    EXPECT_EQ(Level(), 0);
    EXPECT_EQ(D(5), 7.0);
    EXPECT_DOUBLE_EQ(D(6), 1.0);
    EXPECT_DOUBLE_EQ(D(7), 1.0);
    EXPECT_DOUBLE_EQ(D(10), 0.6);  // the farthest point of element 7 so far
    EXPECT_DOUBLE_EQ(D(11), 0.8);
  }
}

TEST_F(DistributedLoad, NonFiniteImpactorValuesAreRefused) {
  cprops[0] = 160.0;
  Footprint(dprops, qw::kLoadUniform);
  D(2) = std::nan("");  // the impactor's position
  auto before = dprops;
  EXPECT_EQ(Call(3, 0.5, 0.5, 5), 0.0);
  EXPECT_EQ(Message(), "dprops not finite in dsload.");
  EXPECT_EQ(qw::errorhandling::errintv(1), 2);
  EXPECT_TRUE(std::isnan(D(2)));
  Reset();
  Footprint(dprops, qw::kLoadUniform);
  D(2) = 0.0;
  cprops[0] = std::numeric_limits<Real>::infinity();  // the contact force of a loading step
  before = dprops;
  EXPECT_EQ(Call(3, 0.5, 0.5, 5), 0.0);
  EXPECT_EQ(Message(), "cprops not finite in dsload.");
  EXPECT_EQ(dprops, before);
  // A tracking step reads no force.
  Reset();
  EXPECT_EQ(Call(1, 0.5, 0.5, 5), 0.0);
  EXPECT_EQ(Level(), 0);
}

}  // namespace
