#pragma once
// The kernel of the forward problem: the anomaly of every body with value 1
// at every station, one row of stations per body, in one block of memory.
// A new kernel is left uninitialised, since its build writes every element:
// clearing tens of megabytes first would cost as much as much of the build.

#include <cstddef>

#include "engine/parallel/large_page_array.h"

namespace halvex {

// One body's row, read-only; subscripts are checked.
class KernelRow {
 public:
  KernelRow(const double* values, std::size_t count) : values_(values), count_(count) {}
  double operator[](std::ptrdiff_t station) const;
  const double* data() const { return values_; }
  std::size_t size() const { return count_; }
  int Length() const { return static_cast<int>(count_); }

 private:
  const double* values_;
  std::size_t count_;
};

class KernelMatrix {
 public:
  KernelMatrix() = default;
  // bodies x stations, uninitialised.
  KernelMatrix(std::size_t bodies, std::size_t stations);
  // bodies x stations, every element value.
  KernelMatrix(std::size_t bodies, std::size_t stations, double value);
  KernelMatrix(const KernelMatrix& other);
  KernelMatrix& operator=(const KernelMatrix& other);
  KernelMatrix(KernelMatrix&&) noexcept = default;
  KernelMatrix& operator=(KernelMatrix&&) noexcept = default;

  std::size_t size() const { return bodies_; }  // bodies
  bool empty() const { return bodies_ == 0; }
  std::size_t Stations() const { return stations_; }
  void clear() { *this = KernelMatrix(); }

  // Row body; IndexError past the last body.
  KernelRow operator[](std::ptrdiff_t body) const;
  // Row body for hot loops, unchecked: callers check size() once.
  double* RowData(std::size_t body) { return data_.data() + body * stations_; }
  const double* RowData(std::size_t body) const { return data_.data() + body * stations_; }

  friend bool operator==(const KernelMatrix& a, const KernelMatrix& b);

 private:
  std::size_t bodies_ = 0;
  std::size_t stations_ = 0;
  LargePageArray data_;
};

}  // namespace halvex
