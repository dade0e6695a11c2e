// Byte copies over ranges that may be empty. An empty array or text may come
// with a null pointer, which memcpy, memmove and memset must never receive,
// not even with a length of 0.
#pragma once

#include <cstddef>
#include <cstring>

namespace qw {

// Copies n bytes; the ranges may overlap.
inline void copy_bytes(void* dst, const void* src, std::size_t n) {
  if (n) std::memmove(dst, src, n);
}

inline void fill_bytes(void* dst, unsigned char value, std::size_t n) {
  if (n) std::memset(dst, value, n);
}

}  // namespace qw
