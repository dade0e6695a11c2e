/*
 * Registers the card-file primitives of the iohandling namespace with the Python binding, pairing
 * each exported name with a signature string and the routine it calls. The signatures give each
 * argument's kind and shape, mark arrays written back, give defaults, and note the meanings of
 * special values in braces.
 */
#include "python/binding.hpp"
#include "io/data_blocks.hpp"
#include "io/file_units.hpp"
#include "io/identifier_tags.hpp"
#include "io/keyword_search.hpp"

namespace qw::py {

// For both getdatapoints routines n defaults to the length of outdata, so a caller can pass just
// the array.
static const RoutineDef defs[] = {
    QW_ROUTINE("getsizeofdata", "getsizeofdata: ret i; fileid: i; skeys: s(*); ls: i", getsizeofdata),
    QW_ROUTINE("real_getdatapoints", "fileid: i; outdata: inout d(n); n: i = shape(outdata, 0)",
               real_getdatapoints),
    QW_ROUTINE("int_getdatapoints", "fileid: i; outdata: inout i(n); n: i = shape(outdata, 0)", int_getdatapoints),
    QW_ROUTINE("getddsfromfile", "fileid: i; xdds: out d(3,nplies); nplies: i", getddsfromfile),
    QW_ROUTINE("getxydatapoints", "fileid: i; xydata: out d(ndata,nrows); ndata: i; nrows: i", getxydatapoints),
    QW_ROUTINE("get2nextkey",
               "get2nextkey: ret b; fileid: i; dirflag: i {-1 backward, any other value forward}; "
               "keyword: s(*); lkey: i; ulimit: i; returnkey: i = 0 {1 steps back onto the line examined last}",
               get2nextkey),
    QW_ROUTINE("getnumberofkeywords",
               "getnumberofkeywords: ret i; fileid: i; keyword: s(*); lkey: i; rwd: b = 1", getnumberofkeywords),
    QW_ROUTINE("getfilelength", "getfilelength: ret i; fileid: i; rwd: b = 1", GetFileLength),
    QW_ROUTINE("rewindfile", "fileid: i; nrwd: i", RewindFile),
    QW_ROUTINE("getunitnumber", "getunitnumber: ret i {-1 when the file is not open}; filename: s(*)",
               getunitnumber),
    QW_ROUTINE("getfreeunitnumber", "getfreeunitnumber: ret i {-1 when none is free}; first: i; last: i",
               GetFreeUnitNumber),
    QW_ROUTINE("getxidfromstring",
               "getxidfromstring: ret i; s: s(*); ls: i; xind: s(1) {kind letter d, i, l, m or s}; notfound: i = -1",
               getxidfromstring),
};

// Exported under the name the namespace's table list refers to.
extern const RoutineTable iohandling_card_files{defs};

}  // namespace qw::py
