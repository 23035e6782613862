/*
 * Allocates aligned storage for large arrays of doubles. Arrays of at least two large pages are
 * aligned to a large page, and on Linux they are marked with a huge-page hint; smaller ones are
 * only cache-line aligned.
 */
#include "engine/parallel/large_page_array.h"

#include <cstdint>
#include <limits>

#ifdef __linux__
#include <sys/mman.h>
#endif

#include "engine/base/errors.h"

namespace halvex {

void PreferLargePages(double* data, std::size_t elements) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr std::uintptr_t kLargePage = std::uintptr_t{2} << 20;
  const auto begin = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t end = begin + elements * sizeof(double);
  // Rounds begin up to a two-megabyte boundary. For data at 3 MiB with 5 MiB of bytes, first is 4
  // MiB and the advised length is 4 MiB.
  const std::uintptr_t first = (begin + kLargePage - 1) & ~(kLargePage - 1);
  if (first + kLargePage <= end) {
    // The length is cut down to whole large pages, so no partial page is advised.
    madvise(reinterpret_cast<void*>(first), (end - first) & ~(kLargePage - 1), MADV_HUGEPAGE);
  }
#else
  (void)data;
  (void)elements;
#endif
}

namespace {

constexpr std::size_t kLargePage = std::size_t{2} << 20;
constexpr std::size_t kCacheLine = 64;

}  // namespace

LargePageArray::LargePageArray(std::size_t count) : size_(count) {
  if (count == 0) return;
  // Keeps count * sizeof(double) within ptrdiff_t, so the byte count below cannot overflow.
  if (count > static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max()) / sizeof(double)) throw OverflowError("matrix too large");
  const std::size_t bytes = count * sizeof(double);
  // Small arrays are not worth a large page (nor the padding of one).
  const std::align_val_t alignment{bytes >= 2 * kLargePage ? kLargePage : kCacheLine};
  data_ = std::unique_ptr<double[], AlignedFree>(static_cast<double*>(::operator new[](bytes, alignment)), AlignedFree{alignment});
  // The threshold matches the alignment choice above, so only arrays that start on a large-page
  // boundary get the hint.
  if (bytes >= 2 * kLargePage) PreferLargePages(data_.get(), count);
}

}  // namespace halvex
