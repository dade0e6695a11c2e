#include "core/work_lists.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>

#include "core/error_record.hpp"
#include "core/finite_input.hpp"
#include "core/records/work_lists.hpp"

namespace qw {

namespace {

namespace lh = listhandling;

// The type flag and the fill value of each element type.
template <class T>
struct ListType;
template <>
struct ListType<Int> {
  static constexpr Int flag = 0;
  static constexpr Int fill = kIntFill;
};
template <>
struct ListType<Real> {
  static constexpr Int flag = 1;
  static constexpr Real fill = kHuge;
};
template <>
struct ListType<Complex> {
  static constexpr Int flag = 2;
  static constexpr Complex fill = Complex(kHuge, kHuge);
};

template <class T>
WorkList<T>* list_of(Int listid) {
  if (listid < 1 || listid > 3) return nullptr;
  if constexpr (std::is_same_v<T, Int>) {
    WorkList<Int>* const lists[] = {&lh::dynintlist1, &lh::dynintlist2, &lh::dynintlist3};
    return lists[listid - 1];
  } else if constexpr (std::is_same_v<T, Real>) {
    WorkList<Real>* const lists[] = {&lh::dynreallist1, &lh::dynreallist2, &lh::dynreallist3};
    return lists[listid - 1];
  } else {
    WorkList<Complex>* const lists[] = {&lh::dyncmplxlist1, &lh::dyncmplxlist2, &lh::dyncmplxlist3};
    return lists[listid - 1];
  }
}

template <class T, class F>
bool visit_typed(Int listid, F& f) {
  WorkList<T>* list = list_of<T>(listid);
  if (list) f(*list);
  return list != nullptr;
}

// Calls f(list) for the list that (listid, ifflag) names; false when it names none.
template <class F>
bool visit_list(Int listid, Int ifflag, F&& f) {
  switch (ifflag) {
    case ListType<Int>::flag: return visit_typed<Int>(listid, f);
    case ListType<Real>::flag: return visit_typed<Real>(listid, f);
    case ListType<Complex>::flag: return visit_typed<Complex>(listid, f);
    default: return false;
  }
}

// The three fill values that AllocateList and GetSizeOfList take together.
struct Fills {
  Complex c;
  Real r;
  Int i;
  template <class T>
  T of() const {
    if constexpr (std::is_same_v<T, Int>) return i;
    else if constexpr (std::is_same_v<T, Real>) return r;
    else return c;
  }
};

Fills fills_of(const Complex* defcmplx, const Real* defreal, const Int* defint) {
  return {opt(defcmplx, ListType<Complex>::fill), opt(defreal, ListType<Real>::fill),
          opt(defint, ListType<Int>::fill)};
}

template <class T>
using Elem = typename std::remove_reference_t<T>::value_type;

// The number of entries before the first one equal to `fill`.
template <class T>
Int used_size(WorkList<T>& list, const T& fill) {
  const Int first = list.first_equal(fill);
  return first > 0 ? first - 1 : static_cast<Int>(list.size());
}

// Creates an absent list with `step` entries of the type's fill value.
template <class T>
bool create_if_absent(WorkList<T>& list, Int step) {
  if (list.allocated()) return true;
  try {
    list.grow(step, ListType<T>::fill);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Where the values go once a list of `length` entries has no free entry
// left: a full list grows by `step` entries of the fill value and takes the
// value in the first of them. The grown entries are free themselves when the
// fill value is the free mark; a value equal to the free mark leaves its
// entry free for the next value.
struct GrowthCursor {
  Long length;
  Int step;
  bool grown_entries_free;
  Long free = 0;  // the first free entry, 0 when the list is full

  // The position of the next value, or 0 when the list would outgrow the
  // largest 32-bit length.
  Long next() {
    if (free > 0) return free;
    if (length + step > std::numeric_limits<Int>::max()) return 0;
    length += step;
    return length - step + 1;
  }
  void took(Long pos, bool value_is_free_mark) {
    if (value_is_free_mark) {
      free = pos;
    } else {
      free = grown_entries_free && pos < length ? pos + 1 : 0;
    }
  }
};

// Appends values[0..count) one after the other, each in the first entry equal
// to `free_mark`, growing a full list by `step` entries, exactly as appends
// of single values would; returns the iresult of the last of them (0 when
// count is 0). The list grows at most once, to the length the single appends
// reach, so the run costs time linear in the list and the values.
template <class T>
Int append_run(WorkList<T>& list, const T* values, Int count, Int step, const T& free_mark) {
  Int k = 0;
  for (; k < count; ++k) {
    const Int pos = list.first_equal(free_mark);
    if (pos == 0) break;
    list.store(pos, values[k]);
  }
  if (k >= count) return count > 0 ? 1 : 0;

  // The list is full: the rest goes to grown entries. A step that adds
  // nothing leaves no place for the value, so the list is left as it is.
  const auto n = static_cast<Long>(list.size());
  if (step < 1) {
    record_error(kError, "Work list is full and its growth step is not positive.", " Check allocinc.",
                 {static_cast<Int>(n), step});
    return 0;
  }
  const T fill = ListType<T>::fill;
  const GrowthCursor start{n, step, fill == free_mark};
  GrowthCursor cursor = start;
  Int last = k;  // values[k..last) find a place
  for (; last < count; ++last) {
    const Long pos = cursor.next();
    if (pos == 0) break;
    cursor.took(pos, values[last] == free_mark);
  }
  if (last > k) {
    try {
      list.grow(static_cast<Int>(cursor.length), fill);
    } catch (const std::bad_alloc&) {
      return -kListNoMemory;
    }
    cursor = start;
    for (Int j = k; j < last; ++j) {
      const Long pos = cursor.next();
      list.store(pos, values[j]);
      cursor.took(pos, values[j] == free_mark);
    }
  }
  return last == count ? 1 : -kListNoMemory;
}

}  // namespace

void AllocateList(const Int* listid, const Int* ifflag, const Int* le, Int* ierror,
                  const Complex* defcmplx, const Real* defreal, const Int* defint) {
  const Fills fills = fills_of(defcmplx, defreal, defint);
  visit_list(*listid, *ifflag, [&](auto& list) {
    using T = Elem<decltype(list)>;
    if (list.allocated()) {
      *ierror = kListExists;
    } else {
      try {
        list.allocate(std::max<Int>(*le, 0));
      } catch (const std::bad_alloc&) {
        *ierror = kListNoMemory;
        return;
      }
      *ierror = 0;
    }
    list.fill(fills.of<T>());
  });
}

void DeallocateList(const Int* listid, const Int* ifflag, Int* ierror) {
  visit_list(*listid, *ifflag, [&](auto& list) {
    *ierror = list.allocated() ? 0 : kListAbsent;
    list.release();
  });
}

void GetAllocationStatus(Logical* checkid, const Int* listid, const Int* ifflag) {
  *checkid = 0;
  visit_list(*listid, *ifflag, [&](auto& list) { *checkid = list.allocated() ? 1 : 0; });
}

Int GetSizeOfList(const Int* listid, const Int* ifflag, const Complex* defcmplx, const Real* defreal,
                  const Int* defint) {
  const Fills fills = fills_of(defcmplx, defreal, defint);
  Int used = -1;
  visit_list(*listid, *ifflag, [&](auto& list) {
    using T = Elem<decltype(list)>;
    if (list.allocated()) used = used_size(list, fills.of<T>());
  });
  return used;
}

template <class T>
void GetCopyOfList(const Int* listid, T* copy, const Int* ncopy, Int* ierror) {
  *ierror = -1;
  const WorkList<T>* list = list_of<T>(*listid);
  if (!list || !list->allocated()) return;
  const std::size_t n = std::min(static_cast<std::size_t>(std::max<Int>(*ncopy, 0)), list->size());
  std::copy(list->data(), list->data() + n, copy);
  *ierror = 0;
}

template <class T>
void AppendScalar2List(const Int* listid, const T* scalar, const Int* uniflag, Int* iresult,
                       const Int* allocinc, const T* defval) {
  *iresult = 0;
  WorkList<T>* list = list_of<T>(*listid);
  if (!list) return;
  const Int step = opt(allocinc, kListStep);
  if (!create_if_absent(*list, step)) {
    *iresult = -kListNoMemory;
    return;
  }
  if (*uniflag == 1 && list->holds(*scalar)) return;  // a value the list holds, free entries included
  *iresult = append_run(*list, scalar, 1, step, opt(defval, ListType<T>::fill));
}

template <class T>
void AppendArray2List(const Int* listid, const T* array, const Int* narray, const Int* uniflag,
                      Int* iresult, const Int* allocinc, const T* defval) {
  *iresult = 0;
  WorkList<T>* list = list_of<T>(*listid);
  if (!list) return;
  const Int step = opt(allocinc, kListStep);
  if (!create_if_absent(*list, step)) {
    *iresult = -kListNoMemory;
    return;
  }
  if (*uniflag == 1 && list->holds_run(array, *narray, used_size(*list, ListType<T>::fill))) return;
  *iresult = append_run(*list, array, *narray, step, opt(defval, ListType<T>::fill));
}

template void GetCopyOfList<Int>(const Int*, Int*, const Int*, Int*);
template void GetCopyOfList<Real>(const Int*, Real*, const Int*, Int*);
template void GetCopyOfList<Complex>(const Int*, Complex*, const Int*, Int*);
template void AppendScalar2List<Int>(const Int*, const Int*, const Int*, Int*, const Int*, const Int*);
template void AppendScalar2List<Real>(const Int*, const Real*, const Int*, Int*, const Int*, const Real*);
template void AppendScalar2List<Complex>(const Int*, const Complex*, const Int*, Int*, const Int*,
                                         const Complex*);
template void AppendArray2List<Int>(const Int*, const Int*, const Int*, const Int*, Int*, const Int*,
                                    const Int*);
template void AppendArray2List<Real>(const Int*, const Real*, const Int*, const Int*, Int*, const Int*,
                                     const Real*);
template void AppendArray2List<Complex>(const Int*, const Complex*, const Int*, const Int*, Int*,
                                        const Int*, const Complex*);

void fAppendScalar2List(const Int* listid, const Real* scalar, const Int* uniflag, Int* iresult,
                        const Int* allocinc, const Real* defval) {
  *iresult = 0;
  if (!finite_input(scalar, "scalar", "fAppendScalar2List")) return;
  AppendScalar2List(listid, scalar, uniflag, iresult, allocinc, defval);
}

void fAppendArray2List(const Int* listid, const Real* array, const Int* narray, const Int* uniflag, Int* iresult,
                       const Int* allocinc, const Real* defval) {
  *iresult = 0;
  if (!finite_inputs({{array, *narray, "array"}}, "fAppendArray2List")) return;
  AppendArray2List(listid, array, narray, uniflag, iresult, allocinc, defval);
}

}  // namespace qw
