/*
 * Tests ParallelRanges: 1000 indices on 4 threads with at least 100 per range visit each index
 * exactly once, on 4 distinct threads, while 150 indices stay on 1 thread. An exception thrown
 * inside one range comes back out of the call to the caller.
 */
#include "engine/parallel/parallel_ranges.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace halvex {
namespace {

TEST(ParallelRanges, CoversEveryIndexOnceOnSeveralThreads) {
  std::vector<std::atomic<int>> visits(1000);
  std::mutex mutex;
  std::set<std::thread::id> threads;
  ParallelRanges(visits.size(), 4, 100, [&](std::size_t begin, std::size_t end) {
    for (std::size_t i = begin; i < end; ++i) ++visits[i];
    // The counters are atomic and need no lock, but std::set is not, so inserting the thread id is
    // guarded.
    std::lock_guard lock(mutex);
    threads.insert(std::this_thread::get_id());
  });
  for (const auto& v : visits) EXPECT_EQ(v.load(), 1);
  EXPECT_EQ(threads.size(), 4u);

  threads.clear();
  ParallelRanges(150, 4, 100, [&](std::size_t, std::size_t) {
    std::lock_guard lock(mutex);
    threads.insert(std::this_thread::get_id());
  });
  EXPECT_EQ(threads.size(), 1u);  // too little work to share
}

TEST(ParallelRanges, AnErrorOnAWorkerReachesTheCaller) {
  auto failLate = [](std::size_t, std::size_t end) {
    // Only the range that ends the index span throws, so the error comes from a range other than
    // the first.
    if (end == 1000) throw std::out_of_range("late range");
  };
  EXPECT_THROW(ParallelRanges(1000, 4, 1, failLate), std::out_of_range);
}

}  // namespace
}  // namespace halvex
