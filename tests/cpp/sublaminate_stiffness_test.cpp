// A, B and D of sublaminates from running sums over their plies, and their
// turn into a delamination's axes, against abd_matrices of the same plies;
// the buckling analysis of such a sublaminate telling its own failure.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/error_record.hpp"
#include "core/records/error.hpp"
#include "core/small_matrix.hpp"
#include "delamination/sublaminate_buckling.hpp"
#include "delamination/sublaminate_stiffness.hpp"
#include "mechanics/laminate_stiffness.hpp"
#include "mechanics/orthotropic_stiffness.hpp"

using qw::Int;
using qw::LaminateAbd;
using qw::Mat;
using qw::PlyMoments;
using qw::Real;

namespace {

constexpr std::array<Real, 9> kCarbon = {140e9, 10e9, 10e9, 0.3, 0.3, 0.45, 5e9, 5e9, 3.5e9};
constexpr std::array<Real, 9> kGlass = {45e9, 12e9, 12e9, 0.28, 0.28, 0.4, 5.5e9, 5.5e9, 4e9};

// Plies k = 0..n-1 of a stack with unequal thicknesses, angles and materials.
struct Stack {
  std::vector<Real> elastic, angles, thickness;
  explicit Stack(int n) {
    for (int k = 0; k < n; ++k) {
      const auto& props = k % 3 == 1 ? kGlass : kCarbon;
      elastic.insert(elastic.end(), props.begin(), props.end());
      angles.push_back(std::fmod(37.0 * k, 180.0) - 90.0);
      thickness.push_back(0.1e-3 * (1.0 + 0.37 * (k % 5)));
    }
  }
  Mat<3> qbar(int k) const {
    Mat<3> q;
    qw::put_offaxis_plane_stress_stiffness(q.data(), &elastic[9 * k], angles[k]);
    return q;
  }
  // A, B and D of plies first..last (from 0) summed ply by ply about their mid-plane.
  LaminateAbd reference(int first, int last, Real turn = 0.0) const {
    std::vector<Real> turned(angles.begin() + first, angles.begin() + last + 1);
    for (Real& a : turned) a -= turn;
    const Int n = last - first + 1;
    LaminateAbd x;
    qw::abd_matrices(x.a.data(), x.b.data(), x.d.data(), &elastic[9 * first], turned.data(), &thickness[first], &n);
    return x;
  }
};

Real largest(const Mat<3>& x) {
  Real m = 0.0;
  for (Real v : x.a) m = std::max(m, std::abs(v));
  return m;
}

// Every entry within rtol of the matrix's natural size: |A| for A, |A| h for
// B (zero for a symmetric stack), |A| h^2 for D.
void expect_close(const LaminateAbd& x, const LaminateAbd& ref, Real h, Real rtol) {
  const Real scale[3] = {largest(ref.a), largest(ref.a) * h, largest(ref.a) * h * h};
  const Mat<3>* got[3] = {&x.a, &x.b, &x.d};
  const Mat<3>* want[3] = {&ref.a, &ref.b, &ref.d};
  for (int m = 0; m < 3; ++m)
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR((*got[m])(i, j), (*want[m])(i, j), rtol * scale[m]) << "ABD"[m] << i << j;
}

constexpr int kPlies = 23;
constexpr Real kRounding = 1e-13;  // a few digits lost to the shift to the mid-plane, over 23 plies

TEST(SublaminateStiffness, GrowingUpwardFromTheBottomPly) {
  const Stack s(kPlies);
  for (int first : {0, 6}) {
    PlyMoments sums(true);
    Real h = 0.0;
    for (int last = first; last < kPlies; ++last) {
      sums.add(s.qbar(last), s.thickness[last]);
      h += s.thickness[last];
      expect_close(sums.stiffness(), s.reference(first, last), h, kRounding);
      EXPECT_NEAR(sums.thickness(), h, 1e-15 * h);
    }
  }
}

TEST(SublaminateStiffness, GrowingDownwardFromTheTopPly) {
  const Stack s(kPlies);
  for (int last : {kPlies - 1, 15}) {
    PlyMoments sums(false);
    for (int first = last; first >= 0; --first) {
      sums.add(s.qbar(first), s.thickness[first]);
      expect_close(sums.stiffness(), s.reference(first, last), sums.thickness(), kRounding);
    }
  }
}

TEST(SublaminateStiffness, ASingleOffAxisPlyHasNoCoupling) {
  const Stack s(2);
  PlyMoments sums(true);
  sums.add(s.qbar(1), s.thickness[1]);
  const Real t = s.thickness[1];
  const LaminateAbd closed_form{t * s.qbar(1), Mat<3>::zero(), (t * t * t / 12.0) * s.qbar(1)};
  expect_close(sums.stiffness(), closed_form, t, 1e-15);
}

TEST(SublaminateStiffness, TurnedIntoADelaminationsAxesAsPliesTurnedBack) {
  const Stack s(9);
  const LaminateAbd plain = s.reference(0, 8);
  Real h = 0.0;
  for (Real t : s.thickness) h += t;
  for (Real turn : {0.0, 30.0, -45.0, 90.0, 117.5})
    expect_close(qw::rotated(plain, turn), s.reference(0, 8, turn), h, 1e-14);
}

// The buckling analysis of the sublaminate of the given plies from their
// running sums, over an elliptic delamination under compression along x.
struct Buckling {
  bool ok = false;
  std::array<Real, 8> out{};  // eps, nx, mode
};

Buckling analyse(const std::vector<Mat<3>>& qbar, Real t, bool record) {
  PlyMoments sums(true);
  for (const Mat<3>& q : qbar) sums.add(q, t);
  const std::array<Real, 3> dsize = {0.02, 0.015, 30.0}, compression = {-1.0, 0.0, 0.0};
  const LaminateAbd global = sums.stiffness();
  const Int ellipse = 1;
  Buckling b;
  b.ok = qw::sublaminate_buckling_strain(&b.out[0], &b.out[1], &b.out[2], dsize.data(), compression.data(), global,
                                         qw::rotated(global, dsize[2]), sums.thickness(), &ellipse, record);
  return b;
}

void clear_record() {
  Int reset = 0;
  qw::rsxerr(&reset, &qw::kTrue);
}

std::string recorded() { return std::string(qw::errorhandling::errstring, 12); }

TEST(SublaminateBuckling, ASoundSublaminateReportsSuccess) {
  clear_record();
  const Stack s(5);
  std::vector<Mat<3>> plies;
  for (int k = 0; k < 5; ++k) plies.push_back(s.qbar(k));
  for (bool record : {true, false}) {
    const Buckling b = analyse(plies, 0.2e-3, record);
    EXPECT_TRUE(b.ok);
    EXPECT_GT(b.out[0], 0.0);
    EXPECT_EQ(qw::errorhandling::errstat, 0);
  }
}

TEST(SublaminateBuckling, ASingularSublaminateReportsFailureWhateverTheRecordHeld) {
  // A 90 degree ply stiff along its fibres alone: no stiffness along x, a singular A.
  std::array<Real, 9> fibres_only = kCarbon;
  for (int k : {1, 2, 6, 7, 8}) fibres_only[static_cast<std::size_t>(k)] = 0.0;
  Mat<3> q;
  qw::put_offaxis_plane_stress_stiffness(q.data(), fibres_only.data(), 90.0);
  const std::vector<Mat<3>> ply = {q};

  clear_record();
  const Buckling loud = analyse(ply, 0.2e-3, true);
  EXPECT_FALSE(loud.ok);
  EXPECT_EQ(qw::errorhandling::errstat, qw::kError);

  // Not recording: a clear record stays clear, an earlier note stays the first error.
  clear_record();
  const Buckling quiet = analyse(ply, 0.2e-3, false);
  EXPECT_FALSE(quiet.ok);
  EXPECT_EQ(qw::errorhandling::errstat, 0);
  EXPECT_EQ(std::memcmp(quiet.out.data(), loud.out.data(), sizeof loud.out), 0);  // the same outputs
  qw::record_error(qw::kNote, "Earlier note");
  EXPECT_FALSE(analyse(ply, 0.2e-3, false).ok);
  EXPECT_FALSE(analyse(ply, 0.2e-3, true).ok);
  EXPECT_EQ(qw::errorhandling::errstat, qw::kNote);
  EXPECT_EQ(recorded(), "Earlier note");
  clear_record();
}

}  // namespace
