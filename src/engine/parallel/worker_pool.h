#pragma once
// A fixed set of threads for the loops of the mesh inversion that run many
// times per second (the matrix-vector product of every conjugate-gradient
// step): starting threads for each product would cost more than the product
// of a mid-sized matrix. Work is split by index; every index is handled by
// exactly one call, so work that is independent per index gives bitwise the
// same result for any number of threads.
//
// Not reentrant: one Run at a time, from the thread that owns the pool.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace halvex {

class WorkerPool {
 public:
  using RangeFn = std::function<void(std::size_t begin, std::size_t end)>;

  // threads below 1 count as 1 (everything on the calling thread). The
  // helper threads start at the first Run that needs them.
  explicit WorkerPool(int threads);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  int ThreadCount() const { return threadCount_; }

  // fn on contiguous ranges that cover [0, count), at most one per thread
  // and none shorter than minPerPart (small jobs stay on fewer threads).
  void ForRanges(std::size_t count, std::size_t minPerPart, const RangeFn& fn);

  // fn on the chunks [i * chunk, (i + 1) * chunk) of [0, count), each taken
  // by whichever thread is free: for loops whose indices differ in cost.
  void ForChunks(std::size_t count, std::size_t chunk, const RangeFn& fn);

 private:
  // job(part) for part = 0 .. parts - 1, part 0 on the calling thread.
  void Dispatch(int parts, const std::function<void(int)>& job);
  void StartHelpers();
  void HelperLoop(int index);

  int threadCount_;
  std::vector<std::thread> helpers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  const std::function<void(int)>* job_ = nullptr;
  int parts_ = 0;
  int pending_ = 0;
  std::uint64_t generation_ = 0;
  bool stopping_ = false;
  std::vector<std::exception_ptr> errors_;
};

}  // namespace halvex
