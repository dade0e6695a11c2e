// Work arrays of the linear-algebra routines: on the stack up to N elements,
// on the heap beyond, so that the small matrices of the mechanics (3 x 3,
// 6 x 6) never allocate.
#pragma once

#include <cstddef>
#include <memory>

namespace qw {

template <class T, std::size_t N = 256>
class WorkArray {
 public:
  explicit WorkArray(std::ptrdiff_t n) {
    const std::size_t size = n > 0 ? static_cast<std::size_t>(n) : 0;
    if (size > N) {
      heap_ = std::make_unique_for_overwrite<T[]>(size);
      data_ = heap_.get();
    }
  }
  WorkArray(const WorkArray&) = delete;
  WorkArray& operator=(const WorkArray&) = delete;

  T* data() { return data_; }
  T& operator[](std::ptrdiff_t i) { return data_[i]; }

 private:
  T local_[N];
  std::unique_ptr<T[]> heap_;
  T* data_ = local_;
};

}  // namespace qw
