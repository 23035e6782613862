#pragma once
// Long phases of the engine run in slices and call a KeepAlive between
// them, on the calling thread while no worker runs: the host lets the
// window repaint and sees a stop press there. It returns false when the
// phase should be abandoned (a stop request).

#include <functional>

namespace halvex {

using KeepAlive = std::function<bool()>;

// Wall-time budget of one slice: short enough that the window stays alive
// and a stop press ends the phase within a fraction of a second.
inline constexpr double kSliceSeconds = 0.05;

inline bool GoOn(const KeepAlive& keepAlive) { return !keepAlive || keepAlive(); }

namespace detail {
inline thread_local double sliceProgress = 0.0;
}  // namespace detail

// How far the slice loop that last called its keep-alive on this thread
// had come, from 0 to 1, so the host can say how far a long phase is; 0
// again after ResetSliceProgress until the next slice ends.
inline double SliceProgress() { return detail::sliceProgress; }
inline void ResetSliceProgress() { detail::sliceProgress = 0.0; }

}  // namespace halvex

#include <algorithm>
#include <chrono>
#include <cstddef>

namespace halvex {

// work(begin, end) over [0, count) in slices that each take about
// kSliceSeconds (the first has firstSlice indices, the next are sized from
// the time it took, none fewer than minSlice: work whose threads each need
// a share of a slice to keep busy), with keepAlive between slices. Without
// a keepAlive the whole range is one slice. False when keepAlive abandoned
// the work.
template <class Work>
bool InSlices(std::size_t count, std::size_t firstSlice, const KeepAlive& keepAlive, Work&& work,
              std::size_t minSlice = 1) {
  if (!keepAlive) {
    if (count > 0) work(std::size_t{0}, count);
    return true;
  }
  using Clock = std::chrono::steady_clock;
  const std::size_t least = std::max<std::size_t>(1, minSlice);
  std::size_t slice = std::max(least, firstSlice);
  for (std::size_t begin = 0; begin < count;) {
    const std::size_t end = std::min(count, begin + slice);
    const Clock::time_point start = Clock::now();
    work(begin, end);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    begin = end;
    detail::sliceProgress = static_cast<double>(begin) / static_cast<double>(count);
    if (begin < count && !keepAlive()) return false;
    const double wanted = seconds > 0.0 ? static_cast<double>(slice) * kSliceSeconds / seconds : 4.0 * slice;
    slice = std::clamp<std::size_t>(static_cast<std::size_t>(wanted), std::max(least, slice / 4), 4 * slice);
  }
  return true;
}

}  // namespace halvex
