// Box-beam sections at the edge of the thin-walled theory: the ones it cannot
// analyse are refused with a message naming what is wrong; the ones next to
// them are analysed and meet their closed forms; an open section tells the
// host the torque its flows leave out.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <ostream>
#include <string>

#include "boxbeam/box_data.hpp"
#include "boxbeam/box_init.hpp"
#include "boxbeam/box_input.hpp"
#include "boxbeam/box_section.hpp"
#include "core/abort.hpp"

namespace {

namespace bd = qw::boxdata;
using qw::Int;
using qw::Real;
using qw::box::add_cell;
using qw::box::add_flange;
using qw::box::add_wall;
using qw::box::set_loads;

constexpr Real kNaN = std::numeric_limits<Real>::quiet_NaN();

void fresh_records() {
  qw::Initialize(nullptr, nullptr, nullptr);
  qw::box::set_reports(false, false, 7, "", "");
}

// A 200 x 100 single-cell box, corners counter-clockwise from the origin;
// wall 3 is the top wall, from (200, 100) to (0, 100).
void box(Real bk3 = 1.5, Real gk3 = 2.0) {
  add_flange(0, 0, 3.0, 0.5);
  add_flange(200, 0, 3.0, 0.5);
  add_flange(200, 100, 3.0, 0.5);
  add_flange(0, 100, 3.0, 0.5);
  for (Int k = 1; k <= 4; ++k) add_wall(k, k % 4 + 1, k == 3 ? bk3 : 1.5, k == 3 ? gk3 : 2.0, 0.25);
  add_cell({1, 2, 3, 4});
}

// The same box with walls of no axial stiffness and only flange 1 stiff.
void stiff_corner(Real b1) {
  const Real y[4] = {0, 200, 200, 0}, z[4] = {0, 0, 100, 100};
  for (int i = 0; i < 4; ++i) add_flange(y[i], z[i], i == 0 ? b1 : 0.0, 0.5);
  for (Int k = 1; k <= 4; ++k) add_wall(k, k % 4 + 1, 0.0, 2.0, 0.25);
  add_cell({1, 2, 3, 4});
}

// Three flanges joined in a row by two walls.
void row(Real dy, Real dz) {
  for (int i = 0; i < 3; ++i) add_flange(i * dy, i * dz, 3.0, 0.5);
  add_wall(1, 2, 1.5, 2.0, 0.25);
  add_wall(2, 3, 1.5, 2.0, 0.25);
}

struct Degenerate {
  const char* name;
  void (*build)();
  const char* message;  // after "Box-beam section cannot be analysed: "
};
void PrintTo(const Degenerate& d, std::ostream* os) { *os << d.name; }

const Degenerate kDegenerate[] = {
    {"CellWallWithoutShearStiffness", [] { box(1.5, 0.0); }, "wall 3 of cell 1 has no shear stiffness (gk = 0)."},
    {"CellWallWithoutThickness", [] { box(0.0, 0.0); }, "wall 3 of cell 1 has no thickness (bk = gk = 0)."},
    {"CellOfTwoFlanges",
     [] {
       add_flange(0, 0, 3.0, 0.5);
       add_flange(200, 100, 3.0, 0.5);
       add_wall(1, 2, 1.5, 2.0, 0.25);
       add_wall(2, 1, 1.5, 2.0, 0.25);
       add_cell({1, 2});
     },
     "cell 1 has 2 flanges; a cell needs at least 3."},
    {"CellOnOneLine",  // the section around it is sound
     [] {
       row(100, 0);
       add_flange(100, 100, 3.0, 0.5);
       add_wall(3, 1, 1.5, 2.0, 0.25);
       add_wall(2, 4, 1.5, 2.0, 0.25);
       add_cell({1, 2, 3});
     },
     "cell 1 encloses no area."},
    {"NoAxialStiffness", [] { stiff_corner(0.0); },
     "no flange or wall has axial stiffness (every bi and bk is 0)."},
    {"FlangesOnALine", [] { row(100, 0); },
     "its axial stiffness lies on one line: the principal bending stiffness DYY* is 0."},
    {"FlangesOnAnUpright", [] { row(0, 100); },
     "its axial stiffness lies on one line: the principal bending stiffness DZZ* is 0."},
    {"FlangesOnASlantedLine", [] { row(70, 30); },
     "its axial stiffness lies on one line: the principal bending stiffness DYY* is 0."},
    {"StiffnessAtOnePoint", [] { stiff_corner(3.0); },
     "its axial stiffness lies at one point: both principal bending stiffnesses DYY* and DZZ* are 0."},
    {"TwoFlangesAtOnePoint",
     [] {
       const Real y[5] = {0, 200, 200, 0, 0}, z[5] = {0, 0, 100, 100, 100};  // flanges 4 and 5 at one point
       for (int i = 0; i < 5; ++i) add_flange(y[i], z[i], 3.0, 0.5);
       for (Int k = 1; k <= 5; ++k) add_wall(k, k % 5 + 1, 1.5, 2.0, 0.25);
       add_cell({1, 2, 3, 4, 5});
     },
     "wall 4 has zero length: its end points coincide (flanges 4 and 5)."},
    {"NaNFlangeCoordinate",
     [] {
       box();
       bd::gurt::zi(3) = kNaN;
     },
     "flange 3 has a non-finite position."},
    {"InfiniteWallEnd",
     [] {
       box();
       bd::wand::yklk(2) = std::numeric_limits<Real>::infinity();
     },
     "wall 2 has a non-finite end point."},
    {"NaNShearStiffness", [] { box(1.5, kNaN); }, "wall 3 has a non-finite shear stiffness (gk)."},
    {"NaNLoad",
     [] {
       box();
       set_loads(0, 0, 0, kNaN, 0, 0);
     },
     "the load MX is not finite."},
    {"NegativeWallShearStiffness", [] { box(1.5, -2.0); }, "wall 3 has a negative shear stiffness (gk)."},
    {"NegativeFlangeStiffness",
     [] {
       box();
       bd::gurt::bi(1) = -3.0;
     },
     "flange 1 has a negative axial stiffness (bi)."},
    {"NegativeWallStiffness", [] { box(-1.5); }, "wall 3 has a negative axial stiffness (bk)."},
    {"NegativeMass",
     [] {
       box();
       bd::wand::rhok(2) = -0.25;
     },
     "wall 2 has a negative mass per area (rhok)."},
};

class BoxDegenerate : public ::testing::TestWithParam<Degenerate> {};

TEST_P(BoxDegenerate, IsRefusedNamingTheFault) {
  fresh_records();
  set_loads(1e3, 2e3, -3e3, 5e5, 2e6, -1.5e6);
  GetParam().build();
  // Results the refused analysis must not reach.
  bd::quer::dt = bd::quer::ymstac = bd::kraft::t0(1) = 42.0;
  try {
    qw::GetEquivalentXSection();
    ADD_FAILURE() << "analysed: shear centre " << bd::quer::ymstac << ", " << bd::quer::zmstac << ", dt "
                  << bd::quer::dt;
  } catch (const qw::Abort& e) {
    EXPECT_EQ(std::string(e.what()), std::string("Box-beam section cannot be analysed: ") + GetParam().message);
  }
  EXPECT_EQ(bd::quer::dt, 42.0);
  EXPECT_EQ(bd::quer::ymstac, 42.0);
  EXPECT_EQ(bd::kraft::t0(1), 42.0);
}

INSTANTIATE_TEST_SUITE_P(Sections, BoxDegenerate, ::testing::ValuesIn(kDegenerate),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

class BoxNearlyDegenerate : public ::testing::Test {
 protected:
  void SetUp() override { fresh_records(); }
};

// An open channel of four equal corner flanges (b wide, h high, web at y = 0)
// and walls without axial stiffness: its shear centre is at (-b/2, h/2).
void channel(Real b, Real h, Real gk) {
  add_flange(b, 0, 1.0, 0.1);
  add_flange(0, 0, 1.0, 0.1);
  add_flange(0, h, 1.0, 0.1);
  add_flange(b, h, 1.0, 0.1);
  for (Int k = 1; k <= 3; ++k) add_wall(k, k + 1, 0.0, gk, 0.1);
}

TEST_F(BoxNearlyDegenerate, OpenWallsWithoutShearStiffnessStillCarryTheFlows) {
  // Open walls take their flows from flange equilibrium alone; gk enters only
  // their shear strain, which is 0 without it. With a web of axial stiffness
  // bk (flange walls without), the flange walls carry Qz B (h/2) / I over the
  // flange width b, I = B h^2 + bk h^3 / 12, so the shear centre lies
  // B b h^2 / (2 I) behind the web.
  const Real b = 3.0, h = 2.0, B = 1.0, qz = 4.0;
  for (Real bk : {0.0, 0.5}) {
    fresh_records();
    channel(b, h, 0.0);
    bd::wand::bk(2) = bk;  // the web
    set_loads(0, 0, qz, 0, 0, 0);
    qw::GetEquivalentXSection();
    const Real inertia = B * h * h + bk * h * h * h / 12;
    EXPECT_NEAR(bd::quer::ymstac, -B * b * h * h / (2 * inertia), 1e-12) << bk;
    EXPECT_NEAR(bd::quer::zmstac, h / 2, 1e-12) << bk;
    EXPECT_NEAR(std::abs(bd::kraft::t0(1)), qz * B * h / (2 * inertia), 1e-12) << bk;
    for (Int k = 1; k <= 3; ++k)
      for (Int j = 1; j <= 3; ++j) EXPECT_EQ(bd::epigam::gam(k, j), 0.0) << k;
  }
}

TEST_F(BoxNearlyDegenerate, CellWallLosingItsShearStiffnessTendsToTheOpenSection) {
  // A flange-only b x h box (four equal corner flanges) whose web at y = 0 has
  // shear stiffness gs, the others 1. Cut open in that web, its flows under Qz
  // are Qz/2h, Qz/h, Qz/2h round the circuit; zero twist adds the closing flow
  // q0 = -Qz (b/h + 1) / (2b + h + h/gs), which puts the shear centre at
  // y = 1.5 b - 2 b (b + h) / (2b + h + h/gs): the box centre at gs = 1, the
  // channel's b/2 beyond the other web as gs -> 0. At gs = 0 the cell's
  // compatibility equation has no value (L/gs) and the section is refused.
  const Real b = 3.0, h = 2.0;
  for (Real gs : {1.0, 1e-3, 1e-6, 1e-9}) {
    fresh_records();
    add_flange(0, 0, 1.0, 0.1);
    add_flange(b, 0, 1.0, 0.1);
    add_flange(b, h, 1.0, 0.1);
    add_flange(0, h, 1.0, 0.1);
    for (Int k = 1; k <= 4; ++k) add_wall(k, k % 4 + 1, 0.0, k == 4 ? gs : 1.0, 0.1);
    add_cell({1, 2, 3, 4});
    qw::GetEquivalentXSection();
    EXPECT_NEAR(bd::quer::ymstac, 1.5 * b - 2 * b * (b + h) / (2 * b + h + h / gs), 1e-12) << gs;
    EXPECT_NEAR(bd::quer::zmstac, h / 2, 1e-12) << gs;
  }
  bd::wand::gk(4) = 0.0;
  EXPECT_THROW(qw::GetEquivalentXSection(), qw::Abort);
}

TEST_F(BoxNearlyDegenerate, ThinBoxMeetsItsClosedForms) {
  // 200 x 0.01: the principal stiffnesses differ by eight orders, and the
  // section is still a box. The smaller one is the difference of two sums of
  // the size of the larger: it holds its closed form to that sum's rounding.
  const Real b = 200.0, h = 0.01, B = 3.0, bk = 1.5, gk = 2.0, mx = 5.0;
  add_flange(0, 0, B, 0.5);
  add_flange(b, 0, B, 0.5);
  add_flange(b, h, B, 0.5);
  add_flange(0, h, B, 0.5);
  for (Int k = 1; k <= 4; ++k) add_wall(k, k % 4 + 1, bk, gk, 0.25);
  add_cell({1, 2, 3, 4});
  set_loads(0, 0, 0, mx, 0, 0);
  qw::GetEquivalentXSection();
  const Real eiy = 4 * B * h * h / 4 + 2 * bk * b * h * h / 4 + 2 * bk * h * h * h / 12;
  const Real eiz = 4 * B * b * b / 4 + 2 * bk * h * b * b / 4 + 2 * bk * b * b * b / 12;
  EXPECT_LT(eiy, 1e-7 * eiz);
  EXPECT_NEAR(bd::quer::dyyste, eiy, 1e-14 * eiz);
  EXPECT_NEAR(bd::quer::dzzste, eiz, 1e-12 * eiz);
  const Real area2 = 2 * b * h, gj = area2 * area2 / (2 * (b + h) / gk);
  EXPECT_NEAR(bd::quer::dt, gj, 1e-12 * gj);
  for (Int k = 1; k <= 4; ++k) EXPECT_NEAR(bd::kraft::tl2(k), mx / area2, 1e-12 * mx / area2) << k;
}

// The open channel of b x h above, its shear centre at (-b/2, h/2); the flows
// carry the shear forces through it and leave the torque about it.
struct OpenLoad {
  Real qy, qz, mx;
};
void PrintTo(const OpenLoad& l, std::ostream* os) { *os << "QY " << l.qy << ", QZ " << l.qz << ", MX " << l.mx; }

class BoxOpenTorque : public ::testing::TestWithParam<OpenLoad> {};

TEST_P(BoxOpenTorque, TheTorqueLeftOutIsTheTorqueAboutTheShearCentre) {
  const Real b = 3.0, h = 2.0;
  const OpenLoad l = GetParam();
  fresh_records();
  channel(b, h, 1.0);
  bd::quer::mxrest = 99.0;
  set_loads(0, l.qy, l.qz, l.mx, 0, 0);
  qw::GetEquivalentXSection();
  const Real about_shear_centre = l.mx - (-b / 2) * l.qz + (h / 2) * l.qy;
  EXPECT_NEAR(bd::quer::mxrest, about_shear_centre, 1e-12 * (1 + std::abs(l.mx)));
  EXPECT_EQ(bd::quer::dt, 0.0);
  // The flows meet the shear forces and carry no torque about the shear centre.
  Real fy = 0.0, fz = 0.0, torque = 0.0;
  for (Int k = 1; k <= 3; ++k) {
    using namespace bd::wand;
    const Real dy = yklk(k) - yk0(k), dz = zklk(k) - zk0(k);
    const Real mean = (bd::kraft::t0(k) + 4 * bd::kraft::tl2(k) + bd::kraft::tl(k)) / 6;
    fy += mean * dy;
    fz += mean * dz;
    torque += mean * ((yk0(k) + b / 2) * dz - (zk0(k) - h / 2) * dy);
  }
  EXPECT_NEAR(fy, l.qy, 1e-12);
  EXPECT_NEAR(fz, l.qz, 1e-12);
  EXPECT_NEAR(torque, 0.0, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(Loads, BoxOpenTorque,
                         ::testing::Values(OpenLoad{0, 0, 7.0},       // torque alone: every flow 0
                                           OpenLoad{0, 4.0, -6.0},    // shear through the shear centre
                                           OpenLoad{0, 4.0, 0.0},     // the same shear at the origin
                                           OpenLoad{2.5, -1.0, 3.0},  // both shears and a torque
                                           OpenLoad{0, 0, 0}));       // no load

TEST(BoxClosedTorque, ACellCarriesTheWholeTorque) {
  fresh_records();
  bd::quer::mxrest = 99.0;
  box();
  set_loads(0, 2.0, -3.0, 7.0, 0, 0);
  qw::GetEquivalentXSection();
  EXPECT_EQ(bd::quer::mxrest, 0.0);
  EXPECT_GT(bd::quer::dt, 0.0);
}

}  // namespace
