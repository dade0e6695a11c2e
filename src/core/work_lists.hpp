// Creating, filling, measuring, copying and releasing the work lists.
//
// A list is named by its number (1, 2, 3) and a type flag: 0 integers, 1 reals,
// 2 complex values; any other pair names no list. Free entries hold a fill
// value, the largest value of the type (both parts for complex values); the
// used size is the number of entries before the first free one.
#pragma once

#include "core/native.hpp"

namespace qw {

// Status values of creation and release (those of the platform's allocation).
inline constexpr Int kListAbsent = 1;       // release of a list that does not exist
inline constexpr Int kListExists = 5014;    // creation of a list that exists
inline constexpr Int kListNoMemory = 5020;  // memory cannot be had
inline constexpr Int kListStep = 500;       // default growth step of the appends

// Creates the list with le entries (ierror 0) or finds it existing (ierror
// 5014); either way every entry is then set to the fill value of its type.
void AllocateList(const Int* listid, const Int* ifflag, const Int* le, Int* ierror,
                  const Complex* defcmplx, const Real* defreal, const Int* defint);
void DeallocateList(const Int* listid, const Int* ifflag, Int* ierror);
void GetAllocationStatus(Logical* checkid, const Int* listid, const Int* ifflag);
// The used size, measured with the fill value of the list's type; -1 when the
// list does not exist.
Int GetSizeOfList(const Int* listid, const Int* ifflag, const Complex* defcmplx,
                  const Real* defreal, const Int* defint);

// copy(1:ncopy) = the first entries of the list (no more than its length).
template <class T>
void GetCopyOfList(const Int* listid, T* copy, const Int* ncopy, Int* ierror);

// Appends `scalar` in the first entry equal to defval, growing the list by
// allocinc entries when there is none. With uniflag 1 nothing is appended when
// the value is in the list already. iresult: 1 appended, 0 not, negative the
// failed allocation's status.
template <class T>
void AppendScalar2List(const Int* listid, const T* scalar, const Int* uniflag, Int* iresult,
                       const Int* allocinc, const T* defval);

// Appends array(1:narray) value by value; with uniflag 1 nothing is appended
// when the whole run occurs within the used part of the list.
template <class T>
void AppendArray2List(const Int* listid, const T* array, const Int* narray, const Int* uniflag,
                      Int* iresult, const Int* allocinc, const T* defval);

extern template void GetCopyOfList<Int>(const Int*, Int*, const Int*, Int*);
extern template void GetCopyOfList<Real>(const Int*, Real*, const Int*, Int*);
extern template void GetCopyOfList<Complex>(const Int*, Complex*, const Int*, Int*);
extern template void AppendScalar2List<Int>(const Int*, const Int*, const Int*, Int*, const Int*, const Int*);
extern template void AppendScalar2List<Real>(const Int*, const Real*, const Int*, Int*, const Int*, const Real*);
extern template void AppendScalar2List<Complex>(const Int*, const Complex*, const Int*, Int*, const Int*,
                                                const Complex*);
extern template void AppendArray2List<Int>(const Int*, const Int*, const Int*, const Int*, Int*, const Int*,
                                           const Int*);
extern template void AppendArray2List<Real>(const Int*, const Real*, const Int*, const Int*, Int*, const Int*,
                                            const Real*);
extern template void AppendArray2List<Complex>(const Int*, const Complex*, const Int*, const Int*, Int*,
                                               const Int*, const Complex*);

// The library's names of the family members.
inline constexpr auto iGetCopyOfList = &GetCopyOfList<Int>;
inline constexpr auto fGetCopyOfList = &GetCopyOfList<Real>;
inline constexpr auto cGetCopyOfList = &GetCopyOfList<Complex>;
inline constexpr auto iAppendScalar2List = &AppendScalar2List<Int>;
inline constexpr auto cAppendScalar2List = &AppendScalar2List<Complex>;
inline constexpr auto iAppendArray2List = &AppendArray2List<Int>;
inline constexpr auto cAppendArray2List = &AppendArray2List<Complex>;

// The real appends of the Python namespace: a value that is not finite is
// refused (-2, "scalar not finite in fAppendScalar2List." or "array not
// finite in fAppendArray2List.", iresult 0, the list as it was), for a NaN
// equals no entry and would be appended again at every unique append.
void fAppendScalar2List(const Int* listid, const Real* scalar, const Int* uniflag, Int* iresult,
                        const Int* allocinc, const Real* defval);
void fAppendArray2List(const Int* listid, const Real* array, const Int* narray, const Int* uniflag, Int* iresult,
                       const Int* allocinc, const Real* defval);

}  // namespace qw
