// Material points whose elastic constants are all zero: a ply that its section
// lists without a material (the material card stores nothing there) or empty
// properties. Their stiffness would divide by zero, so the point records the
// fault and returns zeros instead.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "core/native.hpp"

namespace qw {

// True when the `count` constants are all zero.
bool has_no_material(const Real* constants, Int count);

// Records `what` followed by " in <routine>." at level -2, with `intv` as the
// record's integers, and returns zero stress and tangent (ntens components).
void fail_without_material(std::string_view what, std::string_view routine, Real* stress, Real* ddsdde, Int ntens,
                           std::array<Int, 2> intv = {0, 0});

// What keeps `count` properties from giving the elastic constants that
// GetNyeProperties expands: no material (all zero), or a count other than 2, 5
// or 9, which leaves the constants undefined. Empty when they give them.
std::string_view elastic_constants_fault(const Real* props, Int count);

// "No material data for ply <ply> of section <section>": a point whose state
// names a ply or section (column of the records) that the records do not
// hold, or hold without a material.
std::string no_ply_material(Int ply, Int section);
inline constexpr std::string_view kNoPropsMaterial = "No material data in the properties";
inline constexpr std::string_view kUnsupportedPropertyCount = "Unsupported number of properties";

}  // namespace qw
