#pragma once
// The dynamic array under every model, mesh, flag and word list: indexed
// from 0, owning its elements, and checked on every subscript so that a
// bad index raises IndexError instead of touching memory.
// Hot loops may check the size once and then work on data() directly.

#include <cstddef>
#include <initializer_list>
#include <vector>

#include "engine/base/checked_int.h"
#include "engine/base/errors.h"

namespace halvex {

template <class T>
class DynArray {
 public:
  using value_type = T;
  using iterator = typename std::vector<T>::iterator;
  using const_iterator = typename std::vector<T>::const_iterator;

  DynArray() = default;
  explicit DynArray(std::size_t n) : items_(n) {}
  DynArray(std::size_t n, const T& value) : items_(n, value) {}
  DynArray(std::initializer_list<T> init) : items_(init) {}
  explicit DynArray(std::vector<T> items) : items_(std::move(items)) {}

  T& operator[](std::ptrdiff_t i) { return items_[Checked(i)]; }
  const T& operator[](std::ptrdiff_t i) const { return items_[Checked(i)]; }

  std::size_t size() const { return items_.size(); }
  // The length as the 32-bit Integer the rest of the system counts in.
  int Length() const { return CheckedLength(items_.size()); }
  bool empty() const { return items_.empty(); }

  // Keeps the leading elements; new ones are value-initialised (zero).
  void resize(std::size_t n) { items_.resize(n); }
  void clear() { items_.clear(); }
  void push_back(const T& value) { items_.push_back(value); }
  void push_back(T&& value) { items_.push_back(std::move(value)); }
  void reserve(std::size_t n) { items_.reserve(n); }

  T& front() { return (*this)[0]; }
  const T& front() const { return (*this)[0]; }
  T& back() { return (*this)[static_cast<std::ptrdiff_t>(items_.size()) - 1]; }
  const T& back() const { return (*this)[static_cast<std::ptrdiff_t>(items_.size()) - 1]; }

  T* data() { return items_.data(); }
  const T* data() const { return items_.data(); }
  iterator begin() { return items_.begin(); }
  iterator end() { return items_.end(); }
  const_iterator begin() const { return items_.begin(); }
  const_iterator end() const { return items_.end(); }

  std::vector<T>& vector() { return items_; }
  const std::vector<T>& vector() const { return items_; }

  friend bool operator==(const DynArray& a, const DynArray& b) = default;

 private:
  std::size_t Checked(std::ptrdiff_t i) const {
    if (i < 0 || static_cast<std::size_t>(i) >= items_.size()) {
      throw IndexError(i, static_cast<long long>(items_.size()));
    }
    return static_cast<std::size_t>(i);
  }

  std::vector<T> items_;
};

}  // namespace halvex
