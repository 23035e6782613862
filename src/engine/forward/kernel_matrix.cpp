/*
 * Implements the kernel's storage: a bodies-by-stations block of doubles stored row by row, with
 * checked subscripts on the read path and an overflow check on its size. Copying builds an
 * uninitialised kernel of the same shape and copies every element into it.
 */
#include "engine/forward/kernel_matrix.h"

#include <algorithm>
#include <limits>

#include "engine/base/errors.h"

namespace halvex {
namespace {

std::size_t Elements(std::size_t bodies, std::size_t stations) {
  // Dividing the maximum by sizeof(double) and by stations, instead of multiplying, checks that
  // the byte count fits in size_t without itself overflowing. Zero stations skip the check, since
  // any body count then gives zero elements.
  if (stations != 0 && bodies > std::numeric_limits<std::size_t>::max() / sizeof(double) / stations) {
    throw OverflowError("kernel too large");
  }
  return bodies * stations;
}

}  // namespace

double KernelRow::operator[](std::ptrdiff_t station) const {
  if (station < 0 || static_cast<std::size_t>(station) >= count_) {
    throw IndexError(station, static_cast<long long>(count_));
  }
  return values_[station];
}

KernelMatrix::KernelMatrix(std::size_t bodies, std::size_t stations)
    : bodies_(bodies), stations_(stations), data_(Elements(bodies, stations)) {}

KernelMatrix::KernelMatrix(std::size_t bodies, std::size_t stations, double value) : KernelMatrix(bodies, stations) {
  std::fill(data_.data(), data_.data() + data_.size(), value);
}

KernelMatrix::KernelMatrix(const KernelMatrix& other) : KernelMatrix(other.bodies_, other.stations_) {
  std::copy(other.data_.data(), other.data_.data() + other.data_.size(), data_.data());
}

KernelMatrix& KernelMatrix::operator=(const KernelMatrix& other) {
  // Building the copy first and then move-assigning it leaves this kernel unchanged if building
  // the copy throws.
  if (this != &other) *this = KernelMatrix(other);
  return *this;
}

KernelRow KernelMatrix::operator[](std::ptrdiff_t body) const {
  if (body < 0 || static_cast<std::size_t>(body) >= bodies_) throw IndexError(body, static_cast<long long>(bodies_));
  return KernelRow(RowData(static_cast<std::size_t>(body)), stations_);
}

bool operator==(const KernelMatrix& a, const KernelMatrix& b) {
  return a.bodies_ == b.bodies_ && a.stations_ == b.stations_ &&
         std::equal(a.data_.data(), a.data_.data() + a.data_.size(), b.data_.data());
}

}  // namespace halvex
