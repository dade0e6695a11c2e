// Native material routines through the convention adapters: a material
// routine run as a USERMAT and back must give what it gives when called
// directly.
#include <gtest/gtest.h>

#include <array>
#include <cstring>

#include "solver/convention_adapters.hpp"

using qw::Int;
using qw::Real;
using qw::TextLen;

namespace {

constexpr Real kE = 1000.0, kNu = 0.25;

// Isotropic stiffness in Nye order (shear terms alike in every order).
std::array<Real, 36> Isotropic() {
  const Real lam = kE * kNu / ((1 + kNu) * (1 - 2 * kNu)), g = kE / (2 * (1 + kNu));
  std::array<Real, 36> c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) c[i + 6 * j] = lam + (i == j ? 2 * g : 0.0);
  for (int i = 3; i < 6; ++i) c[i + 6 * i] = g;
  return c;
}

// A 3D material routine: stress = C (stran + dstran); it counts its calls in statev(1).
void IsotropicUmat(QW_UMAT_PARAMETERS, TextLen) {
  const auto c = Isotropic();
  for (int i = 0; i < 6; ++i) {
    stress[i] = 0.0;
    for (int j = 0; j < 6; ++j) stress[i] += c[i + 6 * j] * (stran[j] + dstran[j]);
  }
  std::memcpy(ddsdde, c.data(), sizeof(Real) * 36);
  statev[0] += 1.0;
}

// The same routine seen as a USERMAT through the opposite adapter.
void IsotropicUsermat(const Int* matid, const Int* elemid, const Int* kdomintpt, const Int* klayer,
                      const Int* ksectpt, const Int* ldstep, const Int* isubst, Int* keycut, const Int* ndirect,
                      const Int* nshear, const Int* ncomp, const Int* nstatev, const Int* nprop, const Real* time,
                      const Real* dtime, const Real* temp, const Real* dtemp, Real* stress, Real* ustatev,
                      Real* dsdepl, Real* sedel, Real* sedpl, Real* epseq, const Real* strain, const Real* dstrain,
                      Real* epspl, const Real* prop, const Real* coords, Real* var0, const Real* defgrad_t,
                      const Real* defgrad, Real* tsstif, Real* epszz, Real* var1, Real* var2, Real* var3,
                      Real* var4, Real* var5, Real* var6, Real* var7, Real* var8) {
  qw::abq_umat_to_ansys_usermat(IsotropicUmat, matid, elemid, kdomintpt, klayer, ksectpt, ldstep, isubst, keycut,
                                ndirect, nshear, ncomp, nstatev, nprop, time, dtime, temp, dtemp, stress, ustatev,
                                dsdepl, sedel, sedpl, epseq, strain, dstrain, epspl, prop, coords, var0, defgrad_t,
                                defgrad, tsstif, epszz, var1, var2, var3, var4, var5, var6, var7, var8);
}

struct UmatCall {
  std::array<Real, 6> stress{}, stran{1e-3, -2e-3, 5e-4, 3e-4, -1e-4, 2e-4}, dstran{1e-4, 1e-4, 0, 0, 1e-4, 0};
  std::array<Real, 36> ddsdde{};
  std::array<Real, 2> statev{}, time{0, 1}, props{kE, kNu};
  std::array<Real, 6> ddsddt{}, drplde{};
  std::array<Real, 3> coords{};
  std::array<Real, 9> drot{1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<Int, 4> jstep{1, 0, 0, 0};
  Real sse = 0, spd = 0, scd = 0, rpl = 0, drpldt = 0, dtime = 1, temp = 0, dtemp = 0, predef = 0, dpred = 0;
  Real pnewdt = 0.5, celent = 1;
  Int ndi = 3, nshr = 3, ntens = 6, nstatv = 2, nprops = 2, noel = 1, npt = 1, layer = 1, kspt = 1, kinc = 1;
  char name[80];
  UmatCall() { std::memset(name, ' ', sizeof name); }
};

}  // namespace

TEST(ConventionAdapters, UmatThroughUsermatAndBackGivesTheUmatResult) {
  for (Int ntens : {6, 4}) {
    UmatCall u;
    u.ntens = ntens;
    u.nshr = ntens - 3;
    qw::ansys_usermat_to_abq_umat(IsotropicUsermat, u.stress.data(), u.statev.data(), u.ddsdde.data(), &u.sse,
                                  &u.spd, &u.scd, &u.rpl, u.ddsddt.data(), u.drplde.data(), &u.drpldt,
                                  u.stran.data(), u.dstran.data(), u.time.data(), &u.dtime, &u.temp, &u.dtemp,
                                  &u.predef, &u.dpred, u.name, &u.ndi, &u.nshr, &u.ntens, &u.nstatv,
                                  u.props.data(), &u.nprops, u.coords.data(), u.drot.data(), &u.pnewdt, &u.celent,
                                  u.drot.data(), u.drot.data(), &u.noel, &u.npt, &u.layer, &u.kspt, u.jstep.data(),
                                  &u.kinc, sizeof u.name);
    const auto c = Isotropic();
    for (int i = 0; i < ntens; ++i) {
      Real expect = 0.0;
      for (int j = 0; j < ntens; ++j) expect += c[i + 6 * j] * (u.stran[j] + u.dstran[j]);
      EXPECT_NEAR(u.stress[i], expect, 1e-12) << "ntens " << ntens << " component " << i;
      for (int j = 0; j < ntens; ++j) EXPECT_DOUBLE_EQ(u.ddsdde[i + ntens * j], c[i + 6 * j]);
    }
    EXPECT_EQ(u.statev[0], 1.0);
    EXPECT_EQ(u.pnewdt, 1.0);
  }
}

TEST(ConventionAdapters, PeridigmBlockOfANativeUmatAddsTheIncrement) {
  const Int npoint = 2, ndir = 3, nshr = 3, nstatev = 2, nprops = 2, matid = 1;
  std::array<Real, 12> stressold{}, straininc{}, stressnew{};
  std::array<Real, 4> stateold{5, 6, 7, 8}, statenew{};
  for (int k = 0; k < 12; ++k) {
    stressold[k] = k;
    straininc[k] = 1e-4 * (k % 5);
  }
  const std::array<Real, 2> props{kE, kNu};
  const Real steptime = 0, totaltime = 1, dt = 0.1;
  qw::abq_umat_to_peridigm_upermat(IsotropicUmat, stressnew.data(), statenew.data(), stressold.data(),
                                   stateold.data(), straininc.data(), props.data(), &steptime, &totaltime, &dt,
                                   &matid, &npoint, &ndir, &nshr, &nstatev, &nprops);
  const auto c = Isotropic();
  for (int p = 0; p < npoint; ++p) {
    for (int i = 0; i < 6; ++i) {
      Real expect = stressold[p + npoint * i];
      for (int j = 0; j < 6; ++j) expect += c[i + 6 * j] * straininc[p + npoint * j];
      EXPECT_NEAR(stressnew[p + npoint * i], expect, 1e-12);
    }
  }
  // statev(1) of each point counts one call; statev(2) is kept
  EXPECT_EQ(statenew[0], 6.0);
  EXPECT_EQ(statenew[1], 7.0);
  EXPECT_EQ(statenew[2], 7.0);
  EXPECT_EQ(statenew[3], 8.0);
}
