#pragma once
// A settings text that cannot be applied: a word that must be an integer
// (or the axis increment, a real) is not one. The fields before the bad word
// stay applied, the ones after it are not touched.

#include <stdexcept>
#include <string>

namespace halvex {

class SettingsTextError : public std::runtime_error {
 public:
  explicit SettingsTextError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace halvex
