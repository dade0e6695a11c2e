// The box-beam section analysis against closed-form thin-walled results.
#include <gtest/gtest.h>

#include <cmath>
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

constexpr Real kPi = 3.14159265358979323846;

class BoxSection : public ::testing::Test {
 protected:
  void SetUp() override {
    qw::Initialize(nullptr, nullptr, nullptr);
    qw::box::set_reports(false, false, 7, "", "");
  }
  static Real length(Int k) {
    using namespace bd::wand;
    return std::hypot(yklk(k) - yk0(k), zklk(k) - zk0(k));
  }
  // Resultants of the flows of every wall (quadratic shear flow and linear
  // axial flow integrated exactly) and of the flange forces.
  struct Resultants {
    Real qx = 0, qy = 0, qz = 0, mx = 0, my = 0, mz = 0;
  };
  static Resultants resultants() {
    Resultants r;
    using namespace bd::wand;
    using namespace bd::kraft;
    for (Int i = 1; i <= bd::gurt::ig; ++i) {
      const Real n = bd::epigam::epigu(i) * bd::gurt::bi(i);
      r.qx += n;
      r.my += n * bd::gurt::zi(i);
      r.mz -= n * bd::gurt::yi(i);
    }
    for (Int k = 1; k <= kw; ++k) {
      const Real dy = yklk(k) - yk0(k), dz = zklk(k) - zk0(k), len = length(k);
      const Real shear = (t0(k) + 4.0 * tl2(k) + tl(k)) / 6.0;  // mean flow, Simpson
      r.qy += shear * dy;
      r.qz += shear * dz;
      r.mx += shear * (yk0(k) * dz - zk0(k) * dy);
      // Axial flow varies linearly: its resultant and first moments along the wall.
      const Real mean = (nx0(k) + 4.0 * nxl2(k) + nxl(k)) / 6.0;
      const Real first = (nxl2(k) * 0.5 * 4.0 + nxl(k)) / 6.0;  // int s/L * n ds / L
      r.qx += mean * len;
      r.my += (mean * zk0(k) + first * dz) * len;
      r.mz -= (mean * yk0(k) + first * dy) * len;
    }
    return r;
  }
  static void expect_equilibrium(Real qx, Real qy, Real qz, Real mx, Real my, Real mz, Real tol) {
    const Resultants r = resultants();
    EXPECT_NEAR(r.qx, qx, tol);
    EXPECT_NEAR(r.qy, qy, tol);
    EXPECT_NEAR(r.qz, qz, tol);
    EXPECT_NEAR(r.mx, mx, tol);
    EXPECT_NEAR(r.my, my, tol);
    EXPECT_NEAR(r.mz, mz, tol);
  }
};

// A b x h box with its corner at the origin: corner flanges B, mass mu,
// walls of stiffness bk, shear stiffness gk, mass rho, all along the circuit.
struct Box {
  Real b = 4.0, h = 2.0, B = 3.0, mu = 0.5, bk = 1.5, gk = 2.0, rho = 0.25;
  void build(Real gk_sides = -1.0) const {
    const Real gs = gk_sides > 0 ? gk_sides : gk;
    add_flange(0, 0, B, mu);
    add_flange(b, 0, B, mu);
    add_flange(b, h, B, mu);
    add_flange(0, h, B, mu);
    add_wall(1, 2, bk, gk, rho);
    add_wall(2, 3, bk, gs, rho);
    add_wall(3, 4, bk, gk, rho);
    add_wall(4, 1, bk, gs, rho);
    add_cell({1, 2, 3, 4});
  }
};

TEST_F(BoxSection, SingleCellBoxMatchesThinWalledClosedForms) {
  const Box s;
  s.build(5.0);
  set_loads(0, 0, 0, 0, 0, 0);
  qw::GetEquivalentXSection();
  using namespace bd::quer;
  const Real perimeter = 2 * (s.b + s.h);
  EXPECT_NEAR(bx, 4 * s.B + s.bk * perimeter, 1e-12);
  EXPECT_NEAR(m, 4 * s.mu + s.rho * perimeter, 1e-12);
  EXPECT_NEAR(ys, s.b / 2, 1e-12);
  EXPECT_NEAR(zs, s.h / 2, 1e-12);
  EXPECT_NEAR(yt, s.b / 2, 1e-12);
  EXPECT_NEAR(zt, s.h / 2, 1e-12);
  // EI: corner flanges, the two walls at +-h/2, the two walls through the axis.
  const Real eiy = 4 * s.B * s.h * s.h / 4 + 2 * s.bk * s.b * s.h * s.h / 4 + 2 * s.bk * s.h * s.h * s.h / 12;
  const Real eiz = 4 * s.B * s.b * s.b / 4 + 2 * s.bk * s.h * s.b * s.b / 4 + 2 * s.bk * s.b * s.b * s.b / 12;
  EXPECT_NEAR(dyy, eiy, 1e-12 * eiy);
  EXPECT_NEAR(dzz, eiz, 1e-12 * eiz);
  EXPECT_NEAR(dzy, 0.0, 1e-12);
  // dzz > dyy: the principal axes are the reference axes.
  EXPECT_NEAR(alpha, 0.0, 1e-15);
  EXPECT_NEAR(dyyste, eiy, 1e-12 * eiy);
  EXPECT_NEAR(dzzste, eiz, 1e-12 * eiz);
  // Bredt-Batho: (2A)^2 / sum(L / Gt).
  const Real area2 = 2 * s.b * s.h;
  const Real gj = area2 * area2 / (2 * s.b / s.gk + 2 * s.h / 5.0);
  EXPECT_NEAR(dt, gj, 1e-12 * gj);
  // The shear centre lies on both axes of symmetry.
  EXPECT_NEAR(ymstac, s.b / 2, 1e-12);
  EXPECT_NEAR(zmstac, s.h / 2, 1e-12);
  EXPECT_NEAR(ymst, 0.0, 1e-12);
  EXPECT_NEAR(zmst, 0.0, 1e-12);
}

TEST_F(BoxSection, MassMomentsOfTheSymmetricBoxAboutItsCentres) {
  // Shear centre and mass centre coincide and the principal axes are the
  // reference axes: iyys and izzs are the mass's second moments about the
  // centre (z and y distances), itt their sum.
  const Box s;
  s.build();
  set_loads(0, 0, 0, 0, 0, 0);
  qw::GetEquivalentXSection();
  using namespace bd::quer;
  const Real iy = 4 * s.mu * s.h * s.h / 4 + 2 * s.rho * s.b * s.h * s.h / 4 + 2 * s.rho * s.h * s.h * s.h / 12;
  const Real iz = 4 * s.mu * s.b * s.b / 4 + 2 * s.rho * s.h * s.b * s.b / 4 + 2 * s.rho * s.b * s.b * s.b / 12;
  EXPECT_NEAR(iyys, iy, 1e-12 * iy);
  EXPECT_NEAR(izzs, iz, 1e-12 * iz);
  EXPECT_NEAR(izys, 0.0, 1e-12);
  EXPECT_NEAR(itt, iy + iz, 1e-12 * (iy + iz));
}

TEST_F(BoxSection, UnevenBoxProductStiffnessAndPolarMassMoment) {
  // One heavy, stiff corner: dzy is the stiffness-weighted product of the
  // distances from the stiffness centre, itt the polar mass moment about the
  // mass centre, both summed here over flanges and walls (Simpson's rule is
  // exact for the walls' quadratic integrands).
  const Real b = 4.0, h = 2.0, bk = 1.5, rho = 0.25;
  const Real fy[4] = {0, b, b, 0}, fz[4] = {0, 0, h, h}, fb[4] = {3, 3, 9, 3}, fm[4] = {0.5, 0.5, 2, 0.5};
  for (int i = 0; i < 4; ++i) add_flange(fy[i], fz[i], fb[i], fm[i]);
  for (Int k = 1; k <= 4; ++k) add_wall(k, k % 4 + 1, bk, 2.0, rho);
  add_cell({1, 2, 3, 4});
  set_loads(0, 0, 0, 0, 0, 0);
  qw::GetEquivalentXSection();
  // Integrals of f over the flanges (weights w) and the walls (weight per length wk).
  auto sum = [&](const Real w[4], Real wk, auto f) {
    Real total = 0.0;
    for (int i = 0; i < 4; ++i) {
      total += w[i] * f(fy[i], fz[i]);
      const int j = (i + 1) % 4;
      const Real len = std::hypot(fy[j] - fy[i], fz[j] - fz[i]);
      const Real ym = (fy[i] + fy[j]) / 2, zm = (fz[i] + fz[j]) / 2;
      total += wk * len * (f(fy[i], fz[i]) + 4 * f(ym, zm) + f(fy[j], fz[j])) / 6;
    }
    return total;
  };
  const Real ea = sum(fb, bk, [](Real, Real) { return 1.0; });
  const Real ys = sum(fb, bk, [](Real y, Real) { return y; }) / ea;
  const Real zs = sum(fb, bk, [](Real, Real z) { return z; }) / ea;
  const Real mass = sum(fm, rho, [](Real, Real) { return 1.0; });
  const Real yt = sum(fm, rho, [](Real y, Real) { return y; }) / mass;
  const Real zt = sum(fm, rho, [](Real, Real z) { return z; }) / mass;
  const Real dzy = sum(fb, bk, [&](Real y, Real z) { return (y - ys) * (z - zs); });
  const Real itt = sum(fm, rho, [&](Real y, Real z) { return (y - yt) * (y - yt) + (z - zt) * (z - zt); });
  EXPECT_NEAR(bd::quer::ys, ys, 1e-12);
  EXPECT_NEAR(bd::quer::zt, zt, 1e-12);
  EXPECT_GT(dzy, 1.0);
  EXPECT_NEAR(bd::quer::dzy, dzy, 1e-12 * dzy);
  EXPECT_NEAR(bd::quer::itt, itt, 1e-12 * itt);
}

TEST_F(BoxSection, TorqueAloneGivesTheBredtFlowAndTwist) {
  const Box s;
  s.build();
  const Real mx = 7.0;
  set_loads(0, 0, 0, mx, 0, 0);
  qw::GetEquivalentXSection();
  const Real area2 = 2 * s.b * s.h;
  for (Int k = 1; k <= 4; ++k) {
    EXPECT_NEAR(bd::kraft::t0(k), mx / area2, 1e-12) << k;
    EXPECT_NEAR(bd::kraft::tl2(k), mx / area2, 1e-12) << k;
    EXPECT_NEAR(bd::kraft::tl(k), mx / area2, 1e-12) << k;
    EXPECT_NEAR(bd::epigam::gam(k, 2), mx / area2 / s.gk, 1e-12) << k;
  }
  EXPECT_NEAR(bd::kraft::t0(5), mx / bd::quer::dt, 1e-12);  // twist rate
}

TEST_F(BoxSection, CentredAxialForceGivesUniformStrain) {
  const Box s;
  s.build();
  const Real qx = 12.0, ys = s.b / 2, zs = s.h / 2;
  set_loads(qx, 0, 0, 0, qx * zs, -qx * ys);
  qw::GetEquivalentXSection();
  const Real strain = qx / bd::quer::bx;
  for (Int i = 1; i <= 4; ++i) EXPECT_NEAR(bd::epigam::epigu(i), strain, 1e-14);
  for (Int k = 1; k <= 4; ++k)
    for (Int j = 1; j <= 3; ++j) EXPECT_NEAR(bd::epigam::epi(k, j), strain, 1e-14);
}

TEST_F(BoxSection, FlowsBalanceEveryLoad) {
  const Box s;
  s.build(5.0);
  const Real load[6] = {3.0, -2.0, 5.0, 1.5, 4.0, -6.0};
  set_loads(load[0], load[1], load[2], load[3], load[4], load[5]);
  qw::GetEquivalentXSection();
  expect_equilibrium(load[0], load[1], load[2], load[3], load[4], load[5], 1e-11);
}

TEST_F(BoxSection, FlangeOnlyBoxWebsCarryTheShear) {
  Box s;
  s.bk = 0.0;
  s.build();
  const Real qz = 10.0;
  set_loads(0, 0, qz, qz * s.b / 2, 0, 0);  // through the shear centre: no twist
  qw::GetEquivalentXSection();
  EXPECT_NEAR(bd::kraft::t0(5), 0.0, 1e-14);
  // Webs each carry half the shear force, the flange walls nothing.
  EXPECT_NEAR(bd::kraft::t0(1), 0.0, 1e-12);
  EXPECT_NEAR(bd::kraft::t0(3), 0.0, 1e-12);
  EXPECT_NEAR(bd::kraft::t0(2), qz / (2 * s.h), 1e-12);
  EXPECT_NEAR(bd::kraft::t0(4), -qz / (2 * s.h), 1e-12);
  for (Int k = 1; k <= 3; ++k) EXPECT_EQ(bd::epigam::epi(1, k), 0.0);  // no axial stiffness
}

// Two cells of widths b1, b2 and height h sharing the web at y = b1.
struct TwoCells {
  Real b1 = 3.0, b2 = 5.0, h = 2.0;
  Real g[7] = {2.0, 3.0, 1.5, 4.0, 2.5, 1.0, 6.0};  // walls 1..7
  void build(bool reverse_second) const {
    add_flange(0, 0, 1.0, 0.1);
    add_flange(b1, 0, 1.0, 0.1);
    add_flange(b1 + b2, 0, 1.0, 0.1);
    add_flange(b1 + b2, h, 1.0, 0.1);
    add_flange(b1, h, 1.0, 0.1);
    add_flange(0, h, 1.0, 0.1);
    add_wall(1, 2, 1.0, g[0], 0.2);
    add_wall(2, 3, 1.0, g[1], 0.2);
    add_wall(3, 4, 1.0, g[2], 0.2);
    add_wall(4, 5, 1.0, g[3], 0.2);
    add_wall(5, 6, 1.0, g[4], 0.2);
    add_wall(6, 1, 1.0, g[5], 0.2);
    add_wall(2, 5, 1.0, g[6], 0.2);
    add_cell({1, 2, 5, 6});
    if (reverse_second)
      add_cell({5, 4, 3, 2});
    else
      add_cell({2, 3, 4, 5});
  }
  // Two-cell torsion: 2A_i theta = sum over cell i of q L/Gt, T = sum 2A_i q_i.
  Real torsional_stiffness() const {
    const Real d1 = b1 / g[0] + h / g[5] + b1 / g[4], d2 = b2 / g[1] + h / g[2] + b2 / g[3], dm = h / g[6];
    const Real a1 = 2 * b1 * h, a2 = 2 * b2 * h;
    // Unknowns q1, q2, theta for T = 1:
    //   (d1 + dm) q1 - dm q2 - a1 theta = 0
    //   -dm q1 + (d2 + dm) q2 - a2 theta = 0
    //   a1 q1 + a2 q2 = 1
    // q = theta * K^-1 a, so theta = 1 / (a . K^-1 a).
    const Real k11 = d1 + dm, k22 = d2 + dm, k12 = -dm, det = k11 * k22 - k12 * k12;
    const Real u1 = (k22 * a1 - k12 * a2) / det, u2 = (k11 * a2 - k12 * a1) / det;
    return a1 * u1 + a2 * u2;
  }
};

TEST_F(BoxSection, TwoCellTorsionMatchesTheTwoCellClosedForm) {
  const TwoCells s;
  s.build(false);
  const Real mx = 3.0;
  set_loads(0, 0, 0, mx, 0, 0);
  qw::GetEquivalentXSection();
  const Real gj = s.torsional_stiffness();
  EXPECT_NEAR(bd::quer::dt, gj, 1e-12 * gj);
  EXPECT_NEAR(bd::kraft::t0(8), mx / gj, 1e-12 * mx / gj);
  expect_equilibrium(0, 0, 0, mx, 0, 0, 1e-11);
}

TEST_F(BoxSection, CircuitSenseChangesNothing) {
  const TwoCells s;
  const Real load[6] = {1.0, 2.0, -3.0, 4.0, 0.5, -0.7};
  s.build(false);
  set_loads(load[0], load[1], load[2], load[3], load[4], load[5]);
  qw::GetEquivalentXSection();
  const Real dt = bd::quer::dt, ym = bd::quer::ymstac, zm = bd::quer::zmstac;
  Real flows[8];
  for (Int k = 1; k <= 8; ++k) flows[k - 1] = bd::kraft::t0(k);

  qw::Initialize(nullptr, nullptr, nullptr);
  s.build(true);
  set_loads(load[0], load[1], load[2], load[3], load[4], load[5]);
  qw::GetEquivalentXSection();
  EXPECT_NEAR(bd::quer::dt, dt, 1e-12 * dt);
  EXPECT_NEAR(bd::quer::ymstac, ym, 1e-12);
  EXPECT_NEAR(bd::quer::zmstac, zm, 1e-12);
  for (Int k = 1; k <= 8; ++k) EXPECT_NEAR(bd::kraft::t0(k), flows[k - 1], 1e-12) << k;
}

TEST_F(BoxSection, RotatingTheSectionRotatesOnlyTheCentres) {
  const Box s;
  const Real load[6] = {2.0, -1.0, 3.0, 0.8, 1.2, -0.4};
  s.build(5.0);
  set_loads(load[0], load[1], load[2], load[3], load[4], load[5]);
  qw::GetEquivalentXSection();
  const Real dt = bd::quer::dt, ym = bd::quer::ymstac, zm = bd::quer::zmstac, alpha = bd::quer::alpha;
  Real t0[5], tl[4], nx[4];
  for (Int k = 1; k <= 5; ++k) t0[k - 1] = bd::kraft::t0(k);
  for (Int k = 1; k <= 4; ++k) {
    tl[k - 1] = bd::kraft::tl(k);
    nx[k - 1] = bd::kraft::nxl(k);
  }

  const Real phi = 0.5, c = std::cos(phi), sn = std::sin(phi);
  auto rot_y = [&](Real y, Real z) { return c * y - sn * z; };
  auto rot_z = [&](Real y, Real z) { return sn * y + c * z; };
  qw::Initialize(nullptr, nullptr, nullptr);
  s.build(5.0);
  using namespace bd::wand;
  for (Int k = 1; k <= 4; ++k) {
    const Real y0 = yk0(k), z0 = zk0(k), y1 = yklk(k), z1 = zklk(k);
    yk0(k) = rot_y(y0, z0);
    zk0(k) = rot_z(y0, z0);
    yklk(k) = rot_y(y1, z1);
    zklk(k) = rot_z(y1, z1);
  }
  for (Int i = 1; i <= 4; ++i) {
    const Real y = bd::gurt::yi(i), z = bd::gurt::zi(i);
    bd::gurt::yi(i) = rot_y(y, z);
    bd::gurt::zi(i) = rot_z(y, z);
  }
  set_loads(load[0], rot_y(load[1], load[2]), rot_z(load[1], load[2]), load[3], rot_y(load[4], load[5]),
            rot_z(load[4], load[5]));
  qw::GetEquivalentXSection();
  EXPECT_NEAR(bd::quer::dt, dt, 1e-11 * dt);
  EXPECT_NEAR(bd::quer::ymstac, rot_y(ym, zm), 1e-11);
  EXPECT_NEAR(bd::quer::zmstac, rot_z(ym, zm), 1e-11);
  EXPECT_NEAR(bd::quer::alpha, alpha + phi, 1e-12);
  for (Int k = 1; k <= 5; ++k) EXPECT_NEAR(bd::kraft::t0(k), t0[k - 1], 1e-11) << k;
  for (Int k = 1; k <= 4; ++k) {
    EXPECT_NEAR(bd::kraft::tl(k), tl[k - 1], 1e-11) << k;
    EXPECT_NEAR(bd::kraft::nxl(k), nx[k - 1], 1e-11) << k;
  }
}

TEST_F(BoxSection, OpenChannelShearCentreLiesHalfAFlangeBehindTheWeb) {
  const Real b = 3.0, h = 2.0;
  add_flange(b, 0, 1.0, 0.1);
  add_flange(0, 0, 1.0, 0.1);
  add_flange(0, h, 1.0, 0.1);
  add_flange(b, h, 1.0, 0.1);
  add_wall(1, 2, 0.0, 1.0, 0.1);
  add_wall(2, 3, 0.0, 1.0, 0.1);
  add_wall(3, 4, 0.0, 1.0, 0.1);
  const Real qz = 4.0;
  set_loads(0, 0, qz, -b / 2 * qz, 0, 0);
  qw::GetEquivalentXSection();
  EXPECT_NEAR(bd::quer::ymstac, -b / 2, 1e-12);
  EXPECT_NEAR(bd::quer::zmstac, h / 2, 1e-12);
  EXPECT_EQ(bd::quer::dt, 0.0);
  EXPECT_NEAR(std::abs(bd::kraft::t0(2)), qz / h, 1e-12);
  EXPECT_NEAR(std::abs(bd::kraft::t0(1)), qz / (2 * h), 1e-12);
  expect_equilibrium(0, 0, qz, -b / 2 * qz, 0, 0, 1e-12);
}

TEST_F(BoxSection, EqualStiffnessesWithAProductTermKeepPrincipalAxesConsistent) {
  // A triangle symmetric about y = z: dyy = dzz exactly, dzy = -3.
  add_flange(0, 0, 1.0, 0.1);
  add_flange(3, 0, 1.0, 0.1);
  add_flange(0, 3, 1.0, 0.1);
  add_wall(1, 2, 0.0, 1.0, 0.1);
  add_wall(2, 3, 0.0, 1.0, 0.1);
  add_wall(3, 1, 0.0, 1.0, 0.1);
  add_cell({1, 2, 3});
  const Real my = 1.0, mz = 0.5;
  set_loads(0, 0, 0, 0, my, mz);
  qw::GetEquivalentXSection();
  EXPECT_EQ(bd::quer::dyy, bd::quer::dzz);
  EXPECT_NEAR(bd::quer::dzy, -3.0, 1e-12);
  EXPECT_NEAR(bd::quer::alpha, -kPi / 4, 1e-15);
  EXPECT_NEAR(bd::quer::dyyste, 3.0, 1e-12);
  EXPECT_NEAR(bd::quer::dzzste, 9.0, 1e-12);
  expect_equilibrium(0, 0, 0, 0, my, mz, 1e-12);
}

TEST_F(BoxSection, SquareBoxTakesAnyPrincipalAngle) {
  Box s;
  s.b = s.h = 2.0;
  s.build();
  set_loads(1.0, 2.0, 3.0, 4.0, 5.0, 6.0);
  qw::GetEquivalentXSection();
  EXPECT_EQ(bd::quer::dyyste, bd::quer::dzzste);
  EXPECT_NEAR(bd::quer::alpha, kPi / 8, 1e-15);
  EXPECT_NEAR(bd::quer::ymstac, 1.0, 1e-12);
  EXPECT_NEAR(bd::quer::zmstac, 1.0, 1e-12);
  expect_equilibrium(1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 1e-11);
}

TEST_F(BoxSection, WeakFlangesAndWallsHaveZeroStrain) {
  Box s;
  s.build();
  bd::gurt::bi(1) = 0.0;
  bd::wand::bk(1) = 5e-10;
  set_loads(1.0, 0.5, 0.5, 0, 2.0, 1.0);
  qw::GetEquivalentXSection();
  EXPECT_EQ(bd::epigam::epigu(1), 0.0);
  for (Int j = 1; j <= 3; ++j) EXPECT_EQ(bd::epigam::epi(1, j), 0.0);
  EXPECT_NE(bd::kraft::nx0(1), 0.0);
  EXPECT_NE(bd::epigam::epigu(2), 0.0);
}

TEST_F(BoxSection, MissingCellWallAborts) {
  const Box s;
  s.build();
  bd::zelle::ia(2, 1) = 3;  // circuit 1, 3, 3, 4: no wall along the diagonal 1 -> 3
  try {
    qw::GetEquivalentXSection();
    FAIL() << "no abort";
  } catch (const qw::Abort& e) {
    EXPECT_EQ(std::string(e.what()), "IN ZELLE 1 WURDE DIE WAND ZWISCHEN DEN GURTEN 1 UND 3 NICHT DEFINIERT !!");
  }
}

TEST_F(BoxSection, RecordsThatDescribeNoSectionAbort) {
  EXPECT_THROW(qw::GetEquivalentXSection(), qw::Abort);  // no walls
  const Box s;
  s.build();
  bd::wand::ig2(4) = 9;  // a flange beyond ig
  EXPECT_THROW(qw::GetEquivalentXSection(), qw::Abort);
  bd::wand::ig2(4) = 1;
  bd::zelle::az = 0;  // walls no longer flanges + cells - 1
  EXPECT_THROW(qw::GetEquivalentXSection(), qw::Abort);
  bd::zelle::az = 1;
  bd::wand::kw = 101;  // past the tables
  bd::gurt::ig = 101;
  bd::zelle::az = 1;
  EXPECT_THROW(qw::GetEquivalentXSection(), qw::Abort);
}

TEST_F(BoxSection, FailedShearCentreSolveThrowsAndKeepsEarlierResults) {
  // Two walls side by side between flanges 1 and 2 leave flange 3 unjoined:
  // its unit shear equation cannot be met.
  add_flange(0, 0, 1.0, 0.1);
  add_flange(1, 0, 1.0, 0.1);
  add_flange(0, 1, 1.0, 0.1);
  add_wall(1, 2, 0.0, 1.0, 0.1);
  add_wall(1, 2, 0.0, 1.0, 0.1);
  set_loads(1, 1, 1, 1, 1, 1);
  bd::quer::ymstac = 42.0;
  bd::quer::dt = 7.0;
  try {
    qw::GetEquivalentXSection();
    ADD_FAILURE() << "a section whose flows cannot be found must throw";
  } catch (const qw::Abort& e) {
    EXPECT_STREQ(e.what(),
                 "Box-beam section cannot be analysed: its shear-flow equations are singular (elimination "
                 "stopped in step 2).");
  }
  EXPECT_NEAR(bd::quer::bx, 3.0, 1e-12);
  EXPECT_NEAR(bd::quer::ys, 1.0 / 3, 1e-12);
  EXPECT_EQ(bd::quer::ymstac, 42.0);
  EXPECT_EQ(bd::quer::dt, 7.0);
}

}  // namespace
