#include "core/work_lists.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>
#include <type_traits>

#include "core/error_record.hpp"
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
Int used_size(const WorkList<T>& list, const T& fill) {
  const T* first = list.data();
  return static_cast<Int>(std::find(first, first + list.size(), fill) - first);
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

// One append of the scalar algorithm to an existing list; returns iresult.
template <class T>
Int append_one(WorkList<T>& list, const T& value, bool unique, Int step, const T& free_mark) {
  T* const first = list.data();
  T* const last = first + list.size();
  if (unique && std::find(first, last, value) != last) return 0;
  if (T* slot = std::find(first, last, free_mark); slot != last) {
    *slot = value;
    return 1;
  }
  // Full: grow by `step` entries. A step that adds nothing leaves no place
  // for the value, so the list is left as it is.
  const std::int64_t n = static_cast<std::int64_t>(list.size());
  if (step < 1) {
    record_error(kError, "Work list is full and its growth step is not positive.", " Check allocinc.",
                 {static_cast<Int>(n), step});
    return 0;
  }
  if (n + step > std::numeric_limits<Int>::max()) return -kListNoMemory;
  try {
    list.grow(static_cast<Int>(n + step), ListType<T>::fill);
  } catch (const std::bad_alloc&) {
    return -kListNoMemory;
  }
  list(n + 1) = value;
  return 1;
}

// True when run(1:nrun) occurs contiguously within list(1:used); an empty
// run occurs everywhere.
template <class T>
bool contains_run(const T* list, Int used, const T* run, Int nrun) {
  if (nrun <= 0) return true;
  if (nrun > used) return false;
  return std::search(list, list + used, run, run + nrun) != list + used;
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
  *iresult = append_one(*list, *scalar, *uniflag == 1, step, opt(defval, ListType<T>::fill));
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
  if (*uniflag == 1) {
    const Int used = used_size(*list, ListType<T>::fill);
    if (contains_run(list->data(), used, array, *narray)) return;
  }
  const T free_mark = opt(defval, ListType<T>::fill);
  for (Int k = 0; k < *narray; ++k) {
    *iresult = append_one(*list, array[k], false, step, free_mark);
    if (*iresult != 1) return;  // the list could not take the value
  }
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

}  // namespace qw
