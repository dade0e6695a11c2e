// Absent optional arguments of the micromechanics, as library callers pass
// them (the Python face always passes a value).
#include <gtest/gtest.h>

#include <array>

#include "core/error_record.hpp"
#include "core/records/error.hpp"
#include "mechanics/bridging.hpp"
#include "mechanics/eshelby.hpp"
#include "mechanics/homogenisation.hpp"
#include "mechanics/micromechanics_closed_form.hpp"
#include "mechanics/phase_compliance.hpp"
#include "record_support.hpp"

using qw::Int;
using qw::Real;

namespace {

using record_support::clear_errors;

// Fibre and resin constants shared by every scheme; the tests compare paired calls, so no expected
// stiffness is written out.
constexpr std::array<Real, 5> kFibre = {230e3, 15e3, 24e3, 5.03e3, 0.2};
constexpr std::array<Real, 2> kResin = {3.5e3, 0.35};

}  // namespace

// Each scheme runs once with every optional null and once with the explicit values those nulls
// stand for: zero interphase, 1.0, flag 0, and for CSCS 200 iterations and a 1e-8 threshold.
TEST(MicromechanicsAbsent, SchemesTakeTheDocumentedDefaults) {
  const Real vf = 0.55, none = 0.0, round = 1.0, threshold = 1e-08;
  const std::array<Real, 2> no_interphase = {0.0, 0.0}, cp = {0.5, 0.5};
  const std::array<Real, 4> no_strengths = {};
  const Int spheres = 0, maxit = 200, hexagonal = 1;
  std::array<Real, 9> absent{}, given{};
  qw::MoriTanaka(absent.data(), kFibre.data(), kResin.data(), &vf, nullptr, nullptr, nullptr, nullptr,
                 nullptr);
  qw::MoriTanaka(given.data(), kFibre.data(), kResin.data(), &vf, &none, &none, no_interphase.data(),
                 &round, &spheres);
  EXPECT_EQ(absent, given);
  // A positive first entry shows the null call wrote a result rather than leaving zeros.
  EXPECT_GT(absent[0], 0.0);

  qw::CSCS(absent.data(), kFibre.data(), kResin.data(), &vf, nullptr, nullptr, nullptr, nullptr, nullptr,
           nullptr, nullptr);
  qw::CSCS(given.data(), kFibre.data(), kResin.data(), &vf, &none, &none, no_interphase.data(), &round,
           &spheres, &maxit, &threshold);
  EXPECT_EQ(absent, given);

  // Huang and Cumulative fill twelve outputs, so they need larger arrays than the nine-entry
  // schemes.
  std::array<Real, 12> b_absent{}, b_given{};
  qw::Huang(b_absent.data(), kFibre.data(), kResin.data(), &vf, nullptr, nullptr, nullptr, nullptr,
            nullptr, nullptr);
  qw::Huang(b_given.data(), kFibre.data(), kResin.data(), &vf, &none, &none, no_interphase.data(),
            no_strengths.data(), cp.data(), &spheres);
  EXPECT_EQ(b_absent, b_given);
  qw::Cumulative(b_absent.data(), kFibre.data(), kResin.data(), &vf, nullptr, nullptr, nullptr, nullptr,
                 nullptr, nullptr, nullptr);
  qw::Cumulative(b_given.data(), kFibre.data(), kResin.data(), &vf, &none, &none, no_interphase.data(),
                 no_strengths.data(), &round, &spheres, &hexagonal);
  EXPECT_EQ(b_absent, b_given);
}

TEST(MicromechanicsAbsent, ToolkitDefaults) {
  const Int sphere = 0, dilute = 0, host_cylinder = 11;
  const Real ratio = 1.0, nu = 0.3, vinc = 0.4;
  std::array<Real, 36> et{}, cm{}, ci{}, a_absent{}, a_given{};
  qw::GetEshelbyTensor(et.data(), &sphere, &ratio, &nu, nullptr);
  for (int k = 0; k < 6; ++k) {
    // Steps of 7 reach the 6x6 diagonal (0, 7, ..., 35), making cm and ci diagonal with 3 and 40.
    cm[k * 7] = 3.0;
    ci[k * 7] = 40.0;
  }
  // A null last flag must match flag 0.
  qw::GetStrainConcentrationTensor(a_absent.data(), et.data(), ci.data(), cm.data(), &vinc, nullptr);
  qw::GetStrainConcentrationTensor(a_given.data(), et.data(), ci.data(), cm.data(), &vinc, &dilute);
  EXPECT_EQ(a_absent, a_given);

  // a cylinder in a host needs the host's stiffness
  clear_errors();
  qw::GetEshelbyTensor(et.data(), &host_cylinder, &ratio, &nu, nullptr);
  // Without the fifth argument the call records a severe error and overwrites the earlier tensor
  // with zeros.
  EXPECT_EQ(qw::errorhandling::errstat, qw::kSevere);
  EXPECT_EQ(et, (std::array<Real, 36>{}));
  // Clearing here keeps the severe record from reaching later tests.
  clear_errors();
}

TEST(MicromechanicsAbsent, HalpinTsaiShapeFactors) {
  const std::array<Real, 4> fibre = {230e3, 15e3, 24e3, 0.2};
  const Real vf = 0.6;
  // Minus one in both shape-factor slots is the unset value a null pointer stands for.
  const std::array<Real, 2> unset = {-1.0, -1.0};
  std::array<Real, 4> absent{}, given{};
  qw::HalpinTsai(absent.data(), fibre.data(), kResin.data(), &vf, nullptr);
  qw::HalpinTsai(given.data(), fibre.data(), kResin.data(), &vf, unset.data());
  EXPECT_EQ(absent, given);
}
