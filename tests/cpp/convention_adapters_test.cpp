// Native material routines through the convention adapters: a material
// routine run as a USERMAT and back must give what it gives when called
// directly.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "core/error_record.hpp"
#include "core/records/error.hpp"
#include "solver/convention_adapters.hpp"
#include "solver/usermat_face.hpp"

using qw::Int;
using qw::Real;
using qw::TextLen;

namespace {

constexpr Real kE = 1000.0, kNu = 0.25;

// Isotropic stiffness in Nye order (shear terms alike in every order).
std::array<Real, 36> Isotropic(Real e = kE, Real nu = kNu) {
  const Real lam = e * nu / ((1 + nu) * (1 - 2 * nu)), g = e / (2 * (1 + nu));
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

// ---- the USERMAT faces in plane stress ----------------------------------------------------

namespace {

constexpr Real kCubic = 1e9;  // the normal stress of CubicUmat stiffens as kCubic e33^3

Real& Entry(std::array<Real, 36>& c, int i, int j) { return c[i + 6 * j]; }

// A point whose normal stress grows with the cube of its thickness strain. It
// counts its calls in statev(1) and keeps its last thickness strain in
// statev(2); a call with no thickness strain records an error, the others a
// note.
void CubicUmat(QW_UMAT_PARAMETERS, TextLen) {
  auto c = Isotropic();
  std::array<Real, 6> e{};
  for (int i = 0; i < 6; ++i) e[i] = stran[i] + dstran[i];
  for (int i = 0; i < 6; ++i) {
    stress[i] = 0.0;
    for (int j = 0; j < 6; ++j) stress[i] += c[i + 6 * j] * e[j];
  }
  stress[2] += kCubic * e[2] * e[2] * e[2];
  Entry(c, 2, 2) += 3.0 * kCubic * e[2] * e[2];
  std::memcpy(ddsdde, c.data(), sizeof(Real) * 36);
  statev[0] += 1.0;
  statev[1] = e[2];
  *sse += 1.0;
  if (e[2] == 0.0)
    qw::record_error(qw::kError, "no thickness strain");
  else
    qw::record_error(qw::kNote, "a thickness strain");
}

// A point whose normal stress jumps by 200 where its thickness strain changes
// sign: no thickness strain gives sigma33 = 0.
void JumpUmat(QW_UMAT_PARAMETERS, TextLen len) {
  IsotropicUmat(stress, statev, ddsdde, sse, spd, scd, rpl, ddsddt, drplde, drpldt, stran, dstran, time, dtime, temp,
                dtemp, predef, dpred, materl, ndi, nshr, ntens, nstatv, props, nprops, coords, drot, pnewdt, celent,
                dfgrd0, dfgrd1, noel, npt, kslay, kspt, jstep, kinc, len);
  stress[2] += stran[2] + dstran[2] >= 0.0 ? 100.0 : -100.0;
}

// A point that fails within a call: its intact stress (E, nu 0.2) is judged,
// and where sigma11 exceeds kStrength the point fails for good (statev(2) 1)
// and answers in the same call with its failed stiffness (0.1 E, nu 0.45).
// At the plane-stress call's strain the intact plane-stress state fails it
// (sigma11 18.75), while the failed point's plane-stress thickness strain lies
// where the intact stress fails nothing (17.17): sigma33 jumps over zero in
// between. It counts its calls in statev(1); with failed_jump its failed
// branch jumps by 200 where the thickness strain changes sign.
constexpr Real kStrength = 18.0, kNuIntact = 0.2, kFailedE = 0.1 * kE, kNuFailed = 0.45;
bool failed_jump = false;

void FailingUmat(QW_UMAT_PARAMETERS, TextLen) {
  const auto stress_of = [&](const std::array<Real, 36>& c) {
    for (int i = 0; i < 6; ++i) {
      stress[i] = 0.0;
      for (int j = 0; j < 6; ++j) stress[i] += c[i + 6 * j] * (stran[j] + dstran[j]);
    }
    std::memcpy(ddsdde, c.data(), sizeof(Real) * 36);
  };
  if (statev[1] != 1.0) {
    stress_of(Isotropic(kE, kNuIntact));
    if (stress[0] > kStrength) statev[1] = 1.0;
  }
  if (statev[1] == 1.0) {
    stress_of(Isotropic(kFailedE, kNuFailed));
    if (failed_jump) stress[2] += stran[2] + dstran[2] >= 0.0 ? 100.0 : -100.0;
  }
  statev[0] += 1.0;
}

// Its failure judgement: a call that set the flag failed it; the start with
// the flag set answers on the failed branch.
bool FailingJudgement(const Real* start, const Real* trial, Real* judged, Int nstatev) {
  if (!(trial[1] == 1.0 && start[1] != 1.0)) return false;
  std::copy_n(start, nstatev, judged);
  judged[1] = 1.0;
  return true;
}

// A linear point that asks for an increment half as long.
void ShorterIncrementUmat(QW_UMAT_PARAMETERS, TextLen len) {
  IsotropicUmat(stress, statev, ddsdde, sse, spd, scd, rpl, ddsddt, drplde, drpldt, stran, dstran, time, dtime, temp,
                dtemp, predef, dpred, materl, ndi, nshr, ntens, nstatv, props, nprops, coords, drot, pnewdt, celent,
                dfgrd0, dfgrd1, noel, npt, kslay, kspt, jstep, kinc, len);
  *pnewdt = 0.5;
}

// A plane-stress USERMAT call (ndirect 2, nshear 1, ncomp 3).
struct PlaneStressCall {
  Int matid = 1, elemid = 1, kdomintpt = 1, klayer = 1, ksectpt = 1, ldstep = 1, isubst = 1, keycut = -1;
  Int ndirect = 2, nshear = 1, ncomp = 3, nstatev = 2, nprop = 2;
  Real time = 0, dtime = 1, temp = 0, dtemp = 0;
  std::array<Real, 3> stress{}, strain{0.01, -0.005, 0.004}, dstran{0.01, -0.005, 0.0}, epspl{};
  std::array<Real, 2> ustatev{5.0, 0.0}, prop{kE, kNu}, tsstif{-7.0, -7.0};
  std::array<Real, 9> dsdepl{}, defgrad{1, 0, 0, 0, 1, 0, 0, 0, 1};
  std::array<Real, 3> coords{};
  Real sedel = 2.0, sedpl = 0, epseq = 0, var0 = 0, epszz = -1, var[8] = {};

  void run(qw::UmatRoutine law, qw::FailureJudgement failure = nullptr) {
    qw::rsxerr(&reset_, &clear_);
    qw::usermat_face(law, "usermat_test", failure, &matid, &elemid, &kdomintpt, &klayer, &ksectpt, &ldstep, &isubst, &keycut,
                     &ndirect, &nshear, &ncomp, &nstatev, &nprop, &time, &dtime, &temp, &dtemp, stress.data(),
                     ustatev.data(), dsdepl.data(), &sedel, &sedpl, &epseq, strain.data(), dstran.data(),
                     epspl.data(), prop.data(), coords.data(), &var0, defgrad.data(), defgrad.data(), tsstif.data(),
                     &epszz, &var[0], &var[1], &var[2], &var[3], &var[4], &var[5], &var[6], &var[7]);
  }
  // The recorded message without its trailing blanks.
  std::string message() const {
    std::string m(qw::errorhandling::errstring, 80);
    return m.substr(0, m.find_last_not_of(' ') + 1);
  }

 private:
  Int reset_ = 0;
  qw::Logical clear_ = 1;
};

}  // namespace

TEST(UsermatFace, FindsThePlaneStressOfANonlinearPointAndKeepsWhatThatCallLeft) {
  PlaneStressCall u;
  u.run(CubicUmat);
  // sigma33 = C31 e1 + C32 e2 + C33 z + k z^3 = 0, one real root (Cardano)
  const auto c = Isotropic();
  const Real e1 = u.strain[0] + u.dstran[0], e2 = u.strain[1] + u.dstran[1], g12 = u.strain[2] + u.dstran[2];
  const Real p = c[2 + 6 * 2] / kCubic, q = (c[2 + 6 * 0] * e1 + c[2 + 6 * 1] * e2) / kCubic;
  const Real d = std::sqrt(q * q / 4 + p * p * p / 27);
  const Real z = std::cbrt(-q / 2 + d) + std::cbrt(-q / 2 - d);
  EXPECT_NEAR(u.epszz, z, 1e-9 * std::fabs(z));
  EXPECT_NEAR(u.stress[0], c[0] * e1 + c[6] * e2 + c[12] * z, 1e-7);
  EXPECT_NEAR(u.stress[1], c[1] * e1 + c[7] * e2 + c[13] * z, 1e-7);
  EXPECT_NEAR(u.stress[2], c[21] * g12, 1e-9);
  // the tangent condensed by the stiffness of the normal stress at z
  const Real c33 = c[14] + 3 * kCubic * z * z;
  const int pl[3] = {0, 1, 3};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      EXPECT_NEAR(u.dsdepl[i + 3 * j], c[pl[i] + 6 * pl[j]] - c[pl[i] + 12] * c[2 + 6 * pl[j]] / c33, 1e-9 * kE);
  // each trial starts from the increment's state and energy; the kept one is the converged call's
  EXPECT_EQ(u.ustatev[0], 6.0);
  EXPECT_EQ(u.ustatev[1], u.epszz);
  EXPECT_EQ(u.sedel, 3.0);
  EXPECT_EQ(u.keycut, 0);
  // the record as that call leaves it: its note, not the first trial's error
  EXPECT_EQ(qw::errorhandling::errstat, qw::kNote);
  EXPECT_EQ(u.message(), "a thickness strain");
  EXPECT_NEAR(u.tsstif[0], kE / (2 * (1 + kNu)), 1e-9 * kE);
}

// A call cut back for want of a plane-stress state: keycut 1 with its note, finite answers, and the
// kept trial from the increment's state.
static void expect_cut_back(const PlaneStressCall& u) {
  EXPECT_EQ(u.keycut, 1);
  EXPECT_EQ(qw::errorhandling::errstat, qw::kNote);
  EXPECT_EQ(u.message(), "No thickness strain gives plane stress: keycut 1 in usermat_test.");
  for (Real s : u.stress) EXPECT_TRUE(std::isfinite(s));
  EXPECT_TRUE(std::isfinite(u.epszz));
  EXPECT_EQ(u.ustatev[0], 6.0);  // the kept trial from the increment's state
}

TEST(UsermatFace, AJumpInTheNormalStressCutsTheIncrementBack) {
  PlaneStressCall u;
  u.run(JumpUmat);
  expect_cut_back(u);
}

TEST(UsermatFace, AnswersTheFailedBranchWhereNoThicknessStrainIsConsistent) {
  failed_jump = false;
  PlaneStressCall alone;  // without the point's judgement: no consistent thickness strain
  alone.run(FailingUmat);
  EXPECT_EQ(alone.keycut, 1);
  EXPECT_EQ(alone.message(), "No thickness strain gives plane stress: keycut 1 in usermat_test.");

  PlaneStressCall u;
  u.run(FailingUmat, FailingJudgement);
  EXPECT_EQ(u.keycut, 0);
  EXPECT_EQ(qw::errorhandling::errstat, 0);
  // the failed point's plane stress: Ef/(1 - nu^2) (e1 + nu e2), (e2 + nu e1), G gamma12; its thickness strain
  const Real e1 = u.strain[0] + u.dstran[0], e2 = u.strain[1] + u.dstran[1], g12 = u.strain[2] + u.dstran[2];
  const Real q = kFailedE / (1 - kNuFailed * kNuFailed);
  EXPECT_NEAR(u.stress[0], q * (e1 + kNuFailed * e2), 1e-9);
  EXPECT_NEAR(u.stress[1], q * (e2 + kNuFailed * e1), 1e-9);
  EXPECT_NEAR(u.stress[2], kFailedE / (2 * (1 + kNuFailed)) * g12, 1e-9);
  EXPECT_NEAR(u.epszz, -kNuFailed / (1 - kNuFailed) * (e1 + e2), 1e-12);
  // failed for good, by one call from the increment's state
  EXPECT_EQ(u.ustatev[1], 1.0);
  EXPECT_EQ(u.ustatev[0], 6.0);
}

TEST(UsermatFace, CutsBackWhereNeitherBranchHasAPlaneStressState) {
  failed_jump = true;
  PlaneStressCall u;
  u.run(FailingUmat, FailingJudgement);
  failed_jump = false;
  expect_cut_back(u);
}

TEST(UsermatFace, PassesTheRequestForAShorterIncrementOn) {
  PlaneStressCall u;
  u.run(ShorterIncrementUmat);
  EXPECT_EQ(u.keycut, 1);
  EXPECT_EQ(qw::errorhandling::errstat, 0);
  // a linear point: the plane-stress answer E/(1 - nu^2) (e1 + nu e2)
  const Real e1 = u.strain[0] + u.dstran[0], e2 = u.strain[1] + u.dstran[1];
  EXPECT_NEAR(u.stress[0], kE / (1 - kNu * kNu) * (e1 + kNu * e2), 1e-9);
  EXPECT_NEAR(u.epszz, -kNu / (1 - kNu) * (e1 + e2), 1e-12);
}
