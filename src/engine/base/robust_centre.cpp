// The robust centre of a set of values: passes that each drop the value
// farthest from the mean of those still in use.
//
// The value farthest from any mean is always the smallest or the largest
// still in use (|v - M| is convex in v), so after one sort every pass
// compares two candidates and updates a running sum: O(N log N) in all,
// where rescanning the values each pass costs O(N^2) (two hours for two
// million samples of a borehole log).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/base/array_utils.h"
#include "engine/base/no_value.h"

namespace halvex {
namespace {

struct Entry {
  double value;
  std::size_t index;  // position in the input: ties go to the first one
};

// Equal values form one group; a group gives up its entries in input order,
// from either end of the sorted values, as a rescan would find them.
struct Groups {
  std::vector<Entry> entries;      // ascending by value, then by position
  std::vector<std::size_t> next;   // per group: its first entry still in use
  std::vector<std::size_t> end;    // per group: one past its last entry
};

Groups GroupedValues(const arofdoubleM& values) {
  Groups g;
  g.entries.reserve(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    const double v = values.data()[i];
    if (!IsNoValue(v)) g.entries.push_back({v, i});
  }
  std::sort(g.entries.begin(), g.entries.end(), [](const Entry& a, const Entry& b) {
    return a.value < b.value || (a.value == b.value && a.index < b.index);
  });
  for (std::size_t i = 0; i < g.entries.size(); ++i) {
    if (i == 0 || g.entries[i].value != g.entries[i - 1].value) {
      if (i > 0) g.end.push_back(i);
      g.next.push_back(i);
    }
  }
  if (!g.entries.empty()) g.end.push_back(g.entries.size());
  return g;
}

// A sum from which values are taken away one by one, with the rounding
// error carried (Neumaier), so the mean stays that of a fresh sum.
class RunningSum {
 public:
  void Add(double v) {
    const double t = sum_ + v;
    carry_ += std::fabs(sum_) >= std::fabs(v) ? (sum_ - t) + v : (v - t) + sum_;
    sum_ = t;
  }
  double Value() const { return sum_ + carry_; }

 private:
  double sum_ = 0.0;
  double carry_ = 0.0;
};

}  // namespace

double RobustCentre(const arofdoubleM& values) {
  Groups g = GroupedValues(values);
  if (g.entries.empty()) return NoValue;
  RunningSum sum;
  for (const Entry& e : g.entries) sum.Add(e.value);
  std::size_t count = g.entries.size();
  std::size_t low = 0;                // group of the smallest value in use
  std::size_t high = g.next.size() - 1;  // group of the largest
  std::size_t dropsLeft = (count - 1) / 2;
  while (true) {
    const double mean = sum.Value() / static_cast<double>(count);
    if (count < 2 || dropsLeft == 0) return mean;
    const Entry& lowest = g.entries[g.next[low]];
    const Entry& highest = g.entries[g.next[high]];
    const double toLowest = std::fabs(lowest.value - mean);
    const double toHighest = std::fabs(highest.value - mean);
    // A value at distance 0 is never dropped: all remaining values equal.
    const double farthest = std::max(toLowest, toHighest);
    if (!(farthest > 0.0)) return mean;
    bool dropLowest = toLowest > toHighest;
    if (toLowest == toHighest) dropLowest = lowest.index < highest.index;
    const std::size_t group = dropLowest ? low : high;
    sum.Add(-g.entries[g.next[group]].value);
    if (++g.next[group] == g.end[group]) {
      if (group == low) ++low;
      if (group == high) --high;
    }
    --count;
    --dropsLeft;
  }
}

}  // namespace halvex
