#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/parallel/memory_budget.h"
#include "engine/parallel/worker_pool.h"

// The sanitizers' allocator keeps what is freed on purpose.
#if defined(__SANITIZE_ADDRESS__)
#define HALVEX_SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define HALVEX_SANITIZED_ALLOCATOR 1
#endif
#endif

namespace halvex {
namespace {

double ResidentMB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  }
  return 0.0;
}

// Many blocks below the size the allocator maps on their own, as the rows
// and work vectors of a run are, allocated and written on each thread and
// freed there.
void AllocateAndFreeOnEveryThread(WorkerPool& pool, int threads) {
  constexpr std::size_t kBlock = 96 * 1024;
  constexpr int kBlocks = 320;  // 30 MB a thread
  pool.ForRanges(static_cast<std::size_t>(threads), 1, [](std::size_t begin, std::size_t end) {
    for (std::size_t t = begin; t < end; ++t) {
      std::vector<std::unique_ptr<char[]>> blocks;
      for (int b = 0; b < kBlocks; ++b) {
        blocks.emplace_back(new char[kBlock]);
        std::memset(blocks.back().get(), 1, kBlock);
      }
    }
  });
}

// A window keeps its worker threads from run to run: what they freed must
// go back to the system when a run ends, not stay resident in heaps of
// their own.
TEST(WorkerMemory, WhatTheWorkerThreadsFreedGoesBackToTheSystem) {
#if defined(HALVEX_SANITIZED_ALLOCATOR)
  GTEST_SKIP() << "the sanitizers' allocator holds freed memory back";
#endif
  constexpr int kThreads = 6;
  ReturnFreedMemory();
  const double before = ResidentMB();
  if (before == 0.0) GTEST_SKIP() << "no resident size to read here";
  // A run's large matrices come and go first; once such a block was freed,
  // the allocator keeps blocks far larger than these rows in its heaps.
  {
    std::unique_ptr<char[]> matrix(new char[24u << 20]);
    std::memset(matrix.get(), 1, 24u << 20);
  }
  WorkerPool pool(kThreads);
  for (int run = 0; run < 3; ++run) {
    AllocateAndFreeOnEveryThread(pool, kThreads);
    ReturnFreedMemory();
  }
  // 180 MB went through the threads each time; a few MB may stay.
  EXPECT_LT(ResidentMB() - before, 40.0);
}

}  // namespace
}  // namespace halvex
