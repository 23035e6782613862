/*
 * Runs parallel loops on helper threads kept alive between calls. Dispatch publishes one job under
 * the mutex with a new generation number; waiting helpers run job(index), count down pending_ and
 * signal done_. Meanwhile the calling thread runs part 0, waits for pending_ to reach zero, and
 * then rethrows the first stored exception in part order. ForRanges gives each part one contiguous
 * range, and ForChunks lets parts pull chunks from a shared counter.
 */
#include "engine/parallel/worker_pool.h"

#include "engine/parallel/memory_budget.h"

#include <algorithm>
#include <atomic>

namespace halvex {

WorkerPool::WorkerPool(int threads) : threadCount_(std::max(threads, 1)) {}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so that a helper between its wait predicate and its sleep cannot miss the
    // stop.
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& helper : helpers_) helper.join();
}

void WorkerPool::ForRanges(std::size_t count, std::size_t minPerPart, const RangeFn& fn) {
  if (count == 0) return;
  const std::size_t byWork = std::max<std::size_t>(1, count / std::max<std::size_t>(1, minPerPart));
  // E.g. count 10000, minPerPart 4000 and 8 threads: byWork is 2, so parts is 2, with ranges [0,
  // 5000) and [5000, 10000).
  const int parts = static_cast<int>(std::min({static_cast<std::size_t>(threadCount_), byWork, count}));
  const auto parts64 = static_cast<std::size_t>(parts);
  Dispatch(parts, [&](int part) {
    const auto p = static_cast<std::size_t>(part);
    fn(count * p / parts64, count * (p + 1) / parts64);
  });
}

void WorkerPool::ForChunks(std::size_t count, std::size_t chunk, const RangeFn& fn) {
  if (count == 0) return;
  chunk = std::max<std::size_t>(chunk, 1);
  const std::size_t chunks = (count + chunk - 1) / chunk;
  const int parts = static_cast<int>(std::min(static_cast<std::size_t>(threadCount_), chunks));
  std::atomic<std::size_t> next{0};
  Dispatch(parts, [&](int) {
    // E.g. count 10 and chunk 3 make 4 chunks; the last one is [9, 10).
    for (std::size_t i = next.fetch_add(1); i < chunks; i = next.fetch_add(1)) {
      fn(i * chunk, std::min(count, (i + 1) * chunk));
    }
  });
}

void WorkerPool::Dispatch(int parts, const std::function<void(int)>& job) {
  if (parts <= 1) {
    job(0);
    return;
  }
  StartHelpers();
  // Each part writes only its own slot, so no lock is needed around it.
  errors_.assign(static_cast<std::size_t>(parts), nullptr);
  {
    std::lock_guard lock(mutex_);
    job_ = &job;
    parts_ = parts;
    pending_ = parts - 1;
    // A new generation is what wakes helpers, so each helper runs a job at most once.
    ++generation_;
  }
  wake_.notify_all();
  try {
    job(0);
  } catch (...) {
    errors_[0] = std::current_exception();
  }
  {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [this] { return pending_ == 0; });
    job_ = nullptr;
  }
  for (const std::exception_ptr& error : errors_) {
    if (error) std::rethrow_exception(error);
  }
}

void WorkerPool::StartHelpers() {
  if (!helpers_.empty()) return;
  KeepAllocationsInOneHeap();
  helpers_.reserve(static_cast<std::size_t>(threadCount_ - 1));
  for (int index = 1; index < threadCount_; ++index) helpers_.emplace_back(&WorkerPool::HelperLoop, this, index);
}

void WorkerPool::HelperLoop(int index) {
  std::uint64_t seen = 0;
  for (;;) {
    const std::function<void(int)>* job = nullptr;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
      if (stopping_) return;
      seen = generation_;
      // Helpers beyond the part count skip this job without touching pending_.
      if (index >= parts_) continue;
      job = job_;
    }
    try {
      (*job)(index);
    } catch (...) {
      errors_[static_cast<std::size_t>(index)] = std::current_exception();
    }
    {
      std::lock_guard lock(mutex_);
      --pending_;
    }
    done_.notify_one();
  }
}

}  // namespace halvex
