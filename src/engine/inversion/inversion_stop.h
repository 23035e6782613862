#pragma once
// An inversion that cannot go on, or cannot start, ends with this error: its
// text says why in words a user can act on, and the window shows it in a
// message box (the project runner prints it and fails). A run that ended
// so has not finished: the views keep the last completed iteration.

#include <stdexcept>
#include <string>

namespace halvex {

class InversionStopped : public std::runtime_error {
 public:
  explicit InversionStopped(const std::string& why) : std::runtime_error(why) {}
};

}  // namespace halvex
