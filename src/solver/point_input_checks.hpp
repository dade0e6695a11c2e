// The stress-component counts a material point is called with, checked once
// for every material point and adapter: a routine indexes its vectors and
// state variables by them, so counts that do not describe the arrays would
// read or write past them. Also the checks of the values a point reads
// (finite stresses, strains, state, properties, temperatures and lengths, a
// time increment that does not run backwards, a positive density and
// length), shared by the same routines.
#pragma once

#include <string_view>
#include <vector>

#include "core/native.hpp"

namespace qw {

// ndi direct components (1 to 3) come first, then nshr shear ones (0 to 3);
// ntens = ndi + nshr of them in all.
bool stress_components_valid(Int ndi, Int nshr, Int ntens);

// Checks the counts; when they do not fit, records "Unsupported stress
// components in <routine>." (level -2) and returns false, and the routine
// returns its outputs zero.
bool check_stress_components(Int ndi, Int nshr, Int ntens, std::string_view routine);
// The same where the vectors have ndi + nshr components by definition.
bool check_stress_components(Int ndi, Int nshr, std::string_view routine);

// The count check of an implicit point: when the counts do not fit, records
// as check_stress_components does, sets stress (ntens) and tangent (ntens x
// ntens) to zero and returns false; the point then returns.
bool accept_stress_components(Int ndi, Int nshr, Int ntens, Real* stress, Real* tangent, std::string_view routine);

// Sets a rows x cols block of values to zero; nothing when a count is not
// positive.
void zero_values(Real* values, Int rows, Int cols = 1);

// The answer of a point that cannot be evaluated: stress (ntens) and tangent
// (ntens x ntens) zero.
void zero_stress_and_tangent(Real* stress, Real* tangent, Int ntens);

// Rows `first` to `last` (counted from 1) of a longer array that a point
// reads; none while last < first.
struct ReadRows {
  const Real* values = nullptr;   // the whole array, row 1 first
  Int first = 1, last = 0;
};

// The real inputs a point reads beside its stresses, strains and state; a
// null pointer (or no properties, no rows) for what it does not read.
struct PointReads {
  const Real* props = nullptr;   // the nprops properties
  Int nprops = 0;
  const Real* temp = nullptr;    // temperature at the start of the increment
  const Real* dtemp = nullptr;   // its increment
  const Real* dtime = nullptr;   // time increment, where the update integrates over it
  const Real* time = nullptr;    // the total time, where it selects the update
  ReadRows impactor;             // the rows of an impactor's column (cprops) the point copies
};

// The checks of an implicit point (stress, strain and increment of ntens
// components, nstatv state variables; a null pointer for one the point does
// not read) and of what else it reads (`reads`): stresses, strains, state,
// time increment and total time finite ("Non-finite input in <routine>."), a
// time increment that is not negative ("Negative time increment in
// <routine>."), finite properties ("Non-finite property <i> in <routine>.", i also the record's
// first integer), temperature and its increment ("Non-finite temperature in
// <routine>.", "Non-finite temperature increment in <routine>."), impactor
// rows ("Non-finite impactor value <row> in <routine>.", the row also the
// record's first integer). Only finiteness is asked of the properties: their
// signs are the laws' business.
// On a fault the point is refused: level -2 recorded, stress and tangent zero,
// the state left as it came. Returns false when refused.
bool check_point_inputs(Real* stress, Real* ddsdde, Int ntens, const Real* stran, const Real* dstran,
                        const Real* statev, Int nstatv, std::string_view routine, const PointReads& reads = {});

// The elastic constants (`count` of them) a point takes from the material
// record, which Python can set to anything: the first that is not finite
// refuses the point, "Non-finite material constant <i> in <routine>." (level
// -2, i also the record's first integer). Returns false when refused; the
// point then answers as for its other refusals.
bool check_material_constants(const Real* constants, Int count, std::string_view routine);

// The points of an explicit block that its routine refuses: all of them for a
// fault in what the block shares, or those that carry a fault of their own.
class RefusedPoints {
 public:
  explicit RefusedPoints(Int nblock) : nblock_(nblock) {}

  // Whether point k (1 to nblock) is refused.
  bool operator()(Int k) const { return all_ || (!points_.empty() && points_[static_cast<std::size_t>(k - 1)]); }
  bool any() const { return all_ || !points_.empty(); }
  bool all() const { return all_; }

  void refuse_all() { all_ = true; }
  void refuse(Int k);

 private:
  Int nblock_;
  bool all_ = false;
  std::vector<unsigned char> points_;   // empty while no single point is refused
};

// What an explicit block reads beside its per-point arrays; a null pointer
// (or no properties) for what the routine does not read.
struct BlockReads {
  const Real* props = nullptr;        // the nprops properties, shared by the block
  Int nprops = 0;
  const Real* dt = nullptr;           // the time increment, shared by the block
  const Real* totaltime = nullptr;    // the total time, where it selects the update
  const Real* charlength = nullptr;   // crack-band lengths (nblock, 3), where the update reads them
  ReadRows impactor;                  // the rows of an impactor's column (cprops) the points copy
};

// The checks of an explicit block of nblock points (old stress and strain
// increment of ntens components, nstatev old state variables, old internal
// energy and density per point; a null pointer for one the routine does not
// read) and of what else it reads (`reads`). What the block shares refuses
// every point: a time increment or a total time that is not finite
// ("Non-finite input in <routine>.") or a time increment that is negative ("Negative time increment in <routine>."), a
// property that is not finite ("Non-finite property <i> in <routine>."), an
// impactor row that is not finite ("Non-finite impactor value <row> in
// <routine>."). A fault of one point refuses that point alone: a value that
// is not finite ("Non-finite input at point <k> in <routine>."), a density
// that is not positive ("Density not positive at point <k> ..."), a
// characteristic length that is not finite ("Non-finite characteristic
// length at point <k> ...") or not positive ("Characteristic length not
// positive at point <k> ..."); k is the row of the first such point, counted
// from 1, which the record (level -2) also takes as its first integer. The
// other points are updated as if alone; `keep_refused_points` gives the
// refused their answer.
RefusedPoints check_block_inputs(Int nblock, Int ntens, const Real* stressold, const Real* straininc,
                                 const Real* stateold, Int nstatev, const Real* enerinternold, const Real* density,
                                 std::string_view routine, const BlockReads& reads = {});

// The answer of the refused points of a block, as if the routine had not
// touched them: zero new stress (nblock, ntens) and energies (null for ones
// the routine has not), the new state (nblock, nstatev) the old one.
void keep_refused_points(const RefusedPoints& refused, Int nblock, Int ntens, Int nstatev, const Real* stateold,
                         Real* stressnew, Real* statenew, Real* enerinternnew = nullptr,
                         Real* enerinelasnew = nullptr);

}  // namespace qw
