#pragma once
// The process's resident memory for the benchmarks that report it (Linux;
// 0 elsewhere).

#include <fstream>
#include <string>

namespace halvex {

// Starts a new resident peak from the memory resident now.
inline void ResetPeakMemory() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
}

// A "Vm...:" line of /proc/self/status in MB.
inline double StatusMemoryMB(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;
  }
  return 0.0;
}

// The resident peak since the last ResetPeakMemory, in MB.
inline double PeakMemoryMB() { return StatusMemoryMB("VmHWM"); }
// The memory resident now, in MB.
inline double ResidentMemoryMB() { return StatusMemoryMB("VmRSS"); }

}  // namespace halvex
