// Searching and counting keyword lines, file length and stepping back on a
// unit the caller has opened.
#pragma once

#include "core/native.hpp"

namespace qw {

// True when a line beginning with the first lkey characters of `keyword`
// (leading blanks and tabs of the line and letter case ignored, a tab read as
// a blank) is found within ulimit lines, forward, or backward when dirflag is
// -1. With returnkey 1 the next read returns the line examined last.
Logical get2nextkey(const Int* fileid, const Int* dirflag, const char* keyword, const Int* lkey,
                    const Int* ulimit, const Int* returnkey, TextLen keyword_len);
// Lines from the position to the end of the file that begin with `keyword`
// (by the same rule); rewinds when rwd is absent or true.
Int getnumberofkeywords(const Int* fileid, const char* keyword, const Int* lkey, const Logical* rwd,
                        TextLen keyword_len);
// Lines from the position to the end of the file; rewinds when rwd is absent or true.
Int GetFileLength(const Int* fileid, const Logical* rwd);
// Steps back nrwd lines.
void RewindFile(const Int* fileid, const Int* nrwd);

}  // namespace qw
