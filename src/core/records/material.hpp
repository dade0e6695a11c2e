// Material record: per-ply tables indexed (value, ply, section), the merged
// temperature list and the calibration curves.
#pragma once

#include "core/allocatable.hpp"

namespace qw::materialdata {

// Each count below starts at 0 and is a plain integer kept apart from the table of like name, so
// nothing in this record makes a count agree with that table's extents; whoever fills one must
// keep the other in step.
inline Int modelid = 0;
inline Int ntempdata = 0;
inline Int nflowdata = 0;
inline Int nsecantdata = 0;
inline Int nalpha1data = 0;
inline Int nalpha2data = 0;
inline Int nalpha3data = 0;
inline Int nnormaldata = 0;
inline Int nsheardata = 0;
inline Allocatable<Int, 2> matidlist;   // material number per (ply, section)
// pfflags and peflags are rank-3 integer tables, so by this record's (value, ply, section)
// indexing each holds integer flags per value, ply and section.
inline Allocatable<Int, 3> pfflags;
inline Allocatable<Int, 3> peflags;
inline Allocatable<Real, 1> regularization;
inline Allocatable<Real, 1> temperatures;
inline Allocatable<Real, 3> pelimits;
inline Allocatable<Real, 3> peprops;
inline Allocatable<Real, 3> psprops;
inline Allocatable<Real, 3> pfprops;
inline Allocatable<Real, 3> phprops;
inline Allocatable<Real, 3> pdprops;
// cuprops carries a fourth index beyond (value, ply, section), unlike the other per-ply tables
// here.
inline Allocatable<Real, 4> cuprops;
// r_crit, i10, regularization and temperatures are one-dimensional, so they are not indexed by ply
// or section.
inline Allocatable<Real, 1> r_crit;
inline Allocatable<Real, 1> i10;
inline Allocatable<Real, 2> equivalentstress;
inline Allocatable<Real, 3> flowprops;
inline Allocatable<Real, 3> secantprops;
inline Allocatable<Real, 3> normalprops;
inline Allocatable<Real, 3> shearprops;
inline Allocatable<Real, 3> alpha1props;
inline Allocatable<Real, 3> alpha2props;
inline Allocatable<Real, 3> alpha3props;

}  // namespace qw::materialdata
