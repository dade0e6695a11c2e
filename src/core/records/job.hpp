// Kind constants, job and step data, diagnostics switches.
#pragma once

#include "core/allocatable.hpp"

namespace qw {

// Byte widths of the value kinds; read-only.
namespace types {
inline const Int cb = 1;
inline const Int i2 = 2;
inline const Int i4 = 4;
inline const Int i8 = 8;
inline const Int qp = 16;
// sp and dp are the same widths as i4 and i8 and share their storage.
inline const Int& sp = i4;
inline const Int& dp = i8;
}  // namespace types

namespace jobdata {
inline Int stepcount = 0;            // highest step announced by the explicit side
inline Int nsteps = 0;               // "*Step" lines of the input deck
inline Int solverid = 0;
inline Allocatable<Int, 1> stepid;   // step kind per solver step
inline Allocatable<Int, 1> processid;  // arrival table
inline char jobname[256] = {};
inline char joboutdir[256] = {};     // directory of the card files
inline char jobfilepath[256] = {};   // job path without extension
}  // namespace jobdata

namespace debugdata {
inline Int nupdate = 0;
inline Int edebug = 0;   // element whose material points trace
inline Int ndebug = 0;
inline Int fdebug = 0;
inline Int verbose = 0;
inline Int unitid = 0;
}  // namespace debugdata

}  // namespace qw
