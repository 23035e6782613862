#pragma once
// An array of doubles for the large dense matrices of the engine, left
// uninitialised (the threads that fill it touch its pages first). On Linux
// one of some megabytes is placed on two-megabyte boundaries with a request
// for large pages: one page fault per two megabytes instead of one per four
// kilobytes. The request is only a hint; nothing changes where the system
// refuses it.

#include <cstddef>
#include <memory>
#include <new>

namespace halvex {

// Asks for large pages under the whole two-megabyte pages of [data, data + elements).
void PreferLargePages(double* data, std::size_t elements);

// Frees an array allocated with this alignment.
struct AlignedFree {
  std::align_val_t alignment{alignof(double)};
  void operator()(double* p) const { ::operator delete[](p, alignment); }
};

class LargePageArray {
 public:
  LargePageArray() = default;
  // count uninitialised doubles.
  explicit LargePageArray(std::size_t count);

  double* data() { return data_.get(); }
  const double* data() const { return data_.get(); }
  std::size_t size() const { return size_; }

 private:
  std::unique_ptr<double[], AlignedFree> data_;
  std::size_t size_ = 0;
};

}  // namespace halvex
