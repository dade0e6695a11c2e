// The package's routines by working precision, for the self-checks that
// exist once as templates.
#pragma once

#include "pchip/machine.hpp"
#include "pchip/pchip.hpp"
#include "pchip/selfcheck.hpp"

namespace qw::selfcheck {

// The primary template is declared but never defined, so only Real and Single, the two
// specializations below, can instantiate a check; any other type fails to compile.
template <class T>
struct Api;

template <>
struct Api<Real> {
  // Each member is a constant pointer to the double-precision routine whose name adds a D in
  // front, except fdtru, which points at dfdtru.
  static constexpr auto chfdv = &dchfdv;
  static constexpr auto chfev = &dchfev;
  static constexpr auto pchfd = &dpchfd;
  static constexpr auto pchfe = &dpchfe;
  static constexpr auto pchia = &dpchia;
  static constexpr auto pchim = &dpchim;
  static constexpr auto pchic = &dpchic;
  static constexpr auto pchsp = &dpchsp;
  static constexpr auto pchcm = &dpchcm;
  static constexpr auto pchbs = &dpchbs;
  static constexpr auto bvalu = &dbvalu;
  static constexpr auto fdtru = &dfdtru;
  // The machine-constant routine takes its index by address, so the constant 4 is put in a local
  // first.
  static Real machep() {
    const Int four = 4;
    return d1mach(&four);
  }
};

template <>
struct Api<Single> {
  // Qualified with qw:: because, inside the struct, an unqualified name in the initializer would
  // find the member being declared.
  static constexpr auto chfdv = &qw::chfdv;
  static constexpr auto chfev = &qw::chfev;
  static constexpr auto pchfd = &qw::pchfd;
  static constexpr auto pchfe = &qw::pchfe;
  static constexpr auto pchia = &qw::pchia;
  static constexpr auto pchim = &qw::pchim;
  static constexpr auto pchic = &qw::pchic;
  static constexpr auto pchsp = &qw::pchsp;
  static constexpr auto pchcm = &qw::pchcm;
  static constexpr auto pchbs = &qw::pchbs;
  static constexpr auto bvalu = &qw::bvalu;
  static constexpr auto fdtru = &fdtrue;
  static Single machep() {
    const Int four = 4;
    return r1mach(&four);
  }
};

}  // namespace qw::selfcheck
