// Section, nodal and element records.
#pragma once

#include "core/allocatable.hpp"

namespace qw {

namespace sectiondata {
// nsec and nplies start at 0 and are kept apart from the extents of the tables below, so nothing
// here makes a count agree with a table's size.
inline Int nsec = 0;
inline Int nplies = 0;
inline Allocatable<Int, 1> nsectionpoints;
inline Allocatable<Int, 1> secidlist;
inline Allocatable<Int, 2> seflags;
inline Allocatable<Real, 1> xcstrength;
inline Allocatable<Real, 2> plythickness;
inline Allocatable<Real, 2> plyorientation;
inline Allocatable<Real, 2> plyzcoord;
inline Allocatable<Real, 3> sehmatrix;
inline Allocatable<Real, 3> sefmatrix;
// seuser, seprops, sestress and sestrain carry four indexes, one more than the rank-3 matrices
// above.
inline Allocatable<Real, 4> seuser;
inline Allocatable<Real, 4> seprops;
inline Allocatable<Real, 4> sestress;
inline Allocatable<Real, 4> sestrain;
inline Allocatable<Real, 2> tnormalstress;
inline Allocatable<Real, 4> tshearstress;
}  // namespace sectiondata

namespace nodaldata {
// nnodes and ndof start at 0 and are not tied to the extents of the nodal tables that follow.
inline Int nnodes = 0;
inline Int ndof = 0;
inline Allocatable<Real, 4> tnodalmatrices;
inline Allocatable<Real, 3> tcurvmatrices;
inline Allocatable<Real, 3> nodalcoords;
inline Allocatable<Real, 3> nodesmotion;
}  // namespace nodaldata

namespace elementdata {
// nsens and nelem start at 0; elemlist, elemkind and elemindices are one-dimensional integer
// tables, while elemnodes and the real element tables have two indexes.
inline Int nsens = 0;
inline Int nelem = 0;
inline Allocatable<Int, 1> elemlist;
inline Allocatable<Int, 1> elemkind;
inline Allocatable<Int, 1> elemindices;
inline Allocatable<Int, 2> elemnodes;
inline Allocatable<Real, 2> elemlength;
inline Allocatable<Real, 2> elemcurvatures;
inline Allocatable<Real, 2> elemreforientation;
}  // namespace elementdata

}  // namespace qw
