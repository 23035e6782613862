/*
 * Manages the storage behind every TFVector: 16-byte aligned blocks padded with zeros to a
 * multiple of four floats, with copy, move, resize and checked element access. Allocate and
 * Release are the only places that change block_, data_ and capacity_, so these three always
 * agree. SetLength discards the old contents, while Assign keeps the block when the capacities
 * match.
 */
#include "engine/vectors/f_vector.h"

#include <cstdint>
#include <cstring>
#include <utility>

#include "engine/base/checked_int.h"
#include "engine/base/errors.h"

namespace halvex {

namespace {

constexpr std::size_t kAlignment = 16;

// Adds 3 and clears the low two bits: 5 gives 8, and 8 stays 8.
int RoundUpToGroup(int n) { return CheckedAdd(n, 3) & ~3; }

}  // namespace

TFVector::TFVector(int size) {
  if (size != 0) SetLength(size);
}

TFVector::TFVector(const TFVector& other) { Assign(other); }

// The source is left empty (null data, zero sizes), so it frees nothing.
TFVector::TFVector(TFVector&& other) noexcept
    : block_(std::move(other.block_)),
      data_(std::exchange(other.data_, nullptr)),
      capacity_(std::exchange(other.capacity_, 0)),
      count_(std::exchange(other.count_, 0)) {}

TFVector& TFVector::operator=(const TFVector& other) {
  if (this != &other) Assign(other);
  return *this;
}

TFVector& TFVector::operator=(TFVector&& other) noexcept {
  if (this != &other) {
    block_ = std::move(other.block_);
    data_ = std::exchange(other.data_, nullptr);
    capacity_ = std::exchange(other.capacity_, 0);
    count_ = std::exchange(other.count_, 0);
  }
  return *this;
}

float TFVector::GetItem(int i) const {
  if (i < 0 || i >= count_) throw IndexError(i, count_);
  return data_[i];
}

void TFVector::SetItem(int i, float value) {
  if (i < 0 || i >= count_) throw IndexError(i, count_);
  data_[i] = value;
}

void TFVector::SetLength(int n) {
  if (n < 0) throw IndexError(n, 0);
  if (data_ != nullptr && n == count_) return;
  Release();
  // Set after Release, which zeroes count_.
  count_ = n;
  if (n > 0) Allocate(RoundUpToGroup(n));
}

void TFVector::Assign(const TFVector& src) {
  if (this == &src) return;
  // Counts 5 and 7 share capacity 8, so the block is reused. Copying the whole capacity also
  // brings the zero spare slots across.
  if (capacity_ != src.capacity_) {
    Release();
    if (src.capacity_ > 0) Allocate(src.capacity_);
  }
  count_ = src.count_;
  if (capacity_ > 0) std::memcpy(data_, src.data_, static_cast<std::size_t>(capacity_) * sizeof(float));
}

void TFVector::Clear() {
  if (capacity_ > 0) std::memset(data_, 0, static_cast<std::size_t>(capacity_) * sizeof(float));
}

void TFVector::RequireOperand(const TFVector& v) const {
  // Capacities are compared, not counts: a 6-element vector (capacity 8) may serve an 8-element
  // one.
  if (v.capacity_ < capacity_) throw IndexError(capacity_ - 1, v.capacity_);
}

void TFVector::Allocate(int capacity) {
  const std::size_t bytes = static_cast<std::size_t>(capacity) * sizeof(float) + kAlignment;
  // Value-initialised: the spare slots must be zero, and zeroing the rest
  // costs nothing next to filling it.
  block_ = std::make_unique<std::byte[]>(bytes);
  const auto start = reinterpret_cast<std::uintptr_t>(block_.get());
  // The first 16-byte boundary above the start; a block that starts on one
  // uses the next, which is why the block carries 16 bytes extra.
  const std::size_t offset = kAlignment - start % kAlignment;
  data_ = reinterpret_cast<float*>(block_.get() + offset);
  capacity_ = capacity;
}

void TFVector::Release() {
  block_.reset();
  data_ = nullptr;
  capacity_ = 0;
  count_ = 0;
}

}  // namespace halvex
