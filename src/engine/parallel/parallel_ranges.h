#pragma once
// Splits [0, count) into contiguous ranges, one per thread, and runs
// fn(begin, end) on each. Each index is handled by exactly one call, so work
// that is independent per index gives bitwise the same result for any
// number of threads.

#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace halvex {

// The thread count used when the caller does not choose: every core this
// process may run on. A process limited to some cores (a container's share,
// taskset) would otherwise start more threads than it has cores and make
// them wait on each other.
inline int HardwareThreadCount() {
#if defined(__linux__)
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0) {
    const int n = CPU_COUNT(&allowed);
    if (n > 0) return n;
  }
#endif
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int>(n);
}

// minPerThread keeps small jobs on fewer threads, where starting a thread
// would cost more than the work it takes over.
template <class Fn>
void ParallelRanges(std::size_t count, int threads, std::size_t minPerThread, Fn&& fn) {
  if (count == 0) return;
  const std::size_t byWork = std::max<std::size_t>(1, count / std::max<std::size_t>(1, minPerThread));
  const std::size_t parts =
      std::min({static_cast<std::size_t>(std::max(threads, 1)), byWork, count});
  if (parts <= 1) {
    fn(std::size_t{0}, count);
    return;
  }
  std::vector<std::exception_ptr> errors(parts);
  std::vector<std::thread> workers;
  workers.reserve(parts - 1);
  auto run = [&](std::size_t part) {
    const std::size_t begin = count * part / parts;
    const std::size_t end = count * (part + 1) / parts;
    try {
      fn(begin, end);
    } catch (...) {
      errors[part] = std::current_exception();
    }
  };
  for (std::size_t part = 1; part < parts; ++part) workers.emplace_back(run, part);
  run(0);
  for (auto& worker : workers) worker.join();
  for (auto& error : errors) {
    if (error) std::rethrow_exception(error);
  }
}

}  // namespace halvex
