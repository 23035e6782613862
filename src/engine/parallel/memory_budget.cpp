#include "engine/parallel/memory_budget.h"

#include <cmath>

#include <unistd.h>

namespace halvex {

std::uint64_t PhysicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return std::uint64_t{8} << 30;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

double ForwardBytes(double stations, double cells) { return 8.0 * stations * cells; }

double DataSpaceBytes(double stations) { return 16.0 * stations * stations; }

double InversionBytes(double stations, double cells) {
  const double solves = stations < cells ? DataSpaceBytes(stations) : 20.0 * cells * cells;
  return ForwardBytes(stations, cells) + 8.0 * stations * cells + solves;
}

long long MaxStationsFor(std::uint64_t physical) {
  return static_cast<long long>(std::sqrt(static_cast<double>(MemoryBudgetBytes(physical)) / DataSpaceBytes(1.0)));
}

std::string MegabytesText(double bytes) {
  return std::to_string(static_cast<long long>(std::ceil(bytes / (1024.0 * 1024.0)))) + " MB";
}

}  // namespace halvex
