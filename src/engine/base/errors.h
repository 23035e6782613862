#pragma once
// Errors that replace memory faults and wrap-around: indexing outside an
// array and integer overflow raise these, and the application reports them
// in a message box.

#include <stdexcept>
#include <string>

namespace halvex {

class IndexError : public std::out_of_range {
 public:
  IndexError(long long index, long long length)
      : std::out_of_range("Index " + std::to_string(index) +
                          " is outside an array of length " +
                          std::to_string(length)) {}
};

class OverflowError : public std::overflow_error {
 public:
  explicit OverflowError(const std::string& what) : std::overflow_error(what) {}
};

}  // namespace halvex
