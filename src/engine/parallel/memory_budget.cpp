#include "engine/parallel/memory_budget.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/parallel/parallel_ranges.h"

namespace halvex {
namespace {

// Bytes of one cell beside its kernel row while the kernel is built: its
// body (outline and value), its share of the outline graph's nodes, edges
// and their lookup tables, and its row pointer.
constexpr double kCellBytes = 750.0;
// Bytes of one cell beside its kernel row once the kernel is built: its
// body.
constexpr double kHeldCellBytes = 200.0;
// The part of a column-major matrix's page that a triangle leaves
// untouched: a page per column at most.
constexpr double kPageBytes = 4096.0;
// Bytes of one cell in each thread's work space of the kernel build: the
// angle, log distance and offsets of its node and the terms of its two
// edges, for a block of eight stations at a time.
constexpr double kCellBytesPerThread = 520.0;
// Stations one thread of the kernel build takes at a time: fewer stations
// than eight per thread leave threads without work and without work space.
constexpr double kStationsPerThread = 8.0;
// Bytes of one parameter beside its sensitivities: its cells, its links
// to its neighbours, the model's copies of the run (saved, other mode,
// limits, fixed flags) and the parameters' values, scales and gradients.
constexpr double kParameterBytes = 1000.0;
// What each thread of the system's BLAS keeps for its blocks while it
// factors or multiplies matrices of order n: about 3 kB per row of the
// matrix, up to its largest buffer.
constexpr double kBlasBytesPerRow = 3072.0;
constexpr double kLargestBlasBuffer = 32.0 * 1024.0 * 1024.0;
// Vectors of P doubles a regularisation search holds at once: the ten
// samples' right-hand sides and steps, the saved parameters and gradient,
// the work vectors of the solves, and the best solutions the data space
// keeps while it refines.
constexpr double kSearchVectors = 58.0;

// The first number of a file's first line; 0 when it holds none (e.g.
// "max", no limit).
std::uint64_t NumberIn(const std::string& path) {
  std::ifstream in(path);
  std::string word;
  if (!(in >> word) || word.empty() || word.find_first_not_of("0123456789") != std::string::npos) return 0;
  try {
    return std::stoull(word);
  } catch (...) {
    return 0;  // beyond 64 bits: no limit either
  }
}

// The lowest non-zero limit in file name of directory and its parents up
// to root, inclusive.
std::uint64_t LowestLimitUpTo(const std::string& root, std::string directory, const std::string& name) {
  std::uint64_t lowest = 0;
  while (true) {
    const std::uint64_t limit = NumberIn(directory + "/" + name);
    if (limit > 0 && (lowest == 0 || limit < lowest)) lowest = limit;
    if (directory.size() <= root.size()) return lowest;
    const std::size_t slash = directory.find_last_of('/');
    if (slash == std::string::npos || slash < root.size()) {
      directory = root;
    } else {
      directory.resize(slash);
    }
  }
}

std::uint64_t Lower(std::uint64_t a, std::uint64_t b) {
  if (a == 0) return b;
  if (b == 0) return a;
  return std::min(a, b);
}

int ThreadsOf(int threads) { return threads > 0 ? threads : HardwareThreadCount(); }

}  // namespace

std::uint64_t ControlGroupLimitBytes(const std::string& root, const std::string& procSelfCgroup) {
  std::istringstream lines(procSelfCgroup);
  std::string line;
  std::uint64_t lowest = 0;
  while (std::getline(lines, line)) {
    // "hierarchy-id:controllers:path"
    const std::size_t first = line.find(':');
    const std::size_t second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    std::string path = line.substr(second + 1);
    if (path == "/") path.clear();
    if (controllers.empty()) {
      lowest = Lower(lowest, LowestLimitUpTo(root, root + path, "memory.max"));
    } else if (("," + controllers + ",").find(",memory,") != std::string::npos) {
      const std::string v1 = root + "/memory";
      lowest = Lower(lowest, LowestLimitUpTo(v1, v1 + path, "memory.limit_in_bytes"));
    }
  }
  return lowest;
}

std::uint64_t PhysicalMemoryBytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  const std::uint64_t physical = pages <= 0 || pageSize <= 0
                                     ? std::uint64_t{8} << 30
                                     : static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
  std::ifstream file("/proc/self/cgroup");
  const std::string groups((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  const std::uint64_t limit = ControlGroupLimitBytes("/sys/fs/cgroup", groups);
  return limit > 0 && limit < physical ? limit : physical;
}

double ForwardBytes(double stations, double cells, int threads) {
  const double working = std::min(static_cast<double>(ThreadsOf(threads)), std::ceil(stations / kStationsPerThread));
  return cells * (8.0 * stations + kCellBytes + working * kCellBytesPerThread);
}

double DataSpaceBytes(double stations) { return 16.0 * stations * stations; }

double SensitivityBytes(double stations, double parameters) {
  // A row of its own per parameter, with its allocation's header.
  return parameters * (8.0 * stations + 48.0);
}

double ConjugateGradientBytes(double parameters) { return 4.0 * parameters * parameters; }

double DirectSolveBytes(double stations, double parameters) {
  // The double normal matrix is written whole from the weighted
  // sensitivities in doubles; those are gone when the work matrix of the
  // factorisation is written, of which only the lower triangle (and the
  // rest of its pages) is touched. The larger of the two moments counts.
  const double p = parameters;
  const double whileBuilt = 8.0 * p * p + 8.0 * stations * p;
  const double whileFactored = 8.0 * p * p + 4.0 * p * p + kPageBytes * p;
  return std::max(whileBuilt, whileFactored);
}

double ParameterSpaceBytes(double stations, double parameters) {
  // The single matrix stays while the direct solves' matrices are made.
  return ConjugateGradientBytes(parameters) + DirectSolveBytes(stations, parameters);
}

namespace {

double SearchBytes(double parameters) { return kSearchVectors * 8.0 * parameters + kParameterBytes * parameters; }

double BlasBytes(double order, int threads) {
  return ThreadsOf(threads) * std::min(kLargestBlasBuffer, kBlasBytesPerRow * order);
}

// The band Cholesky factor of the regularisation in the space of the data:
// a mesh's links reach a whole column (or row) ahead.
double BandBytes(double columns, double rows) {
  return 8.0 * columns * rows * (std::min(columns, rows) + 1.0);
}

double DataSpaceRunBytes(double stations, double columns, double rows, int threads) {
  return DataSpaceBytes(stations) + BandBytes(columns, rows) + BlasBytes(stations, threads);
}

// The kernel and the bodies, as a run holds them after the kernel's build.
double HeldForwardBytes(double stations, double cells) { return cells * (8.0 * stations + kHeldCellBytes); }

// The larger of the kernel's build and the run after it, whose solves
// need so much.
double RunBytes(double stations, double cells, int threads, double solves) {
  const double run = HeldForwardBytes(stations, cells) + SensitivityBytes(stations, cells) + SearchBytes(cells) + solves;
  return std::max(ForwardBytes(stations, cells, threads), run);
}

}  // namespace

double InversionBytes(double stations, double columns, double rows, int threads) {
  const double cells = columns * rows;
  const double solves = stations < cells ? DataSpaceRunBytes(stations, columns, rows, threads)
                                         : ParameterSpaceBytes(stations, cells) + BlasBytes(cells, threads);
  return RunBytes(stations, cells, threads, solves);
}

namespace {

// The inversion when some smoothing factors also need parameterSpace bytes
// of solves in the space of the parameters (with the system's BLAS beside
// them), on top of the data space's matrices where the run uses those.
double WithParameterSpaceBytes(double stations, double columns, double rows, int threads, double parameterSpace) {
  const double cells = columns * rows;
  const double dataSpace = stations < cells ? DataSpaceRunBytes(stations, columns, rows, threads) : 0.0;
  return RunBytes(stations, cells, threads, dataSpace + parameterSpace + BlasBytes(cells, threads));
}

}  // namespace

double InversionWithConjugateGradientsBytes(double stations, double columns, double rows, int threads) {
  return WithParameterSpaceBytes(stations, columns, rows, threads, ConjugateGradientBytes(columns * rows));
}

double InversionWithFallbackBytes(double stations, double columns, double rows, int threads) {
  return WithParameterSpaceBytes(stations, columns, rows, threads, ParameterSpaceBytes(stations, columns * rows));
}

void ReturnFreedMemory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void KeepAllocationsInOneHeap() {
#if defined(__GLIBC__)
  mallopt(M_ARENA_MAX, 1);
#endif
}

namespace {

// Before main, so that no thread a library starts (the window system's, for
// one) has a heap of its own either.
const bool kOneHeapFromTheStart = [] {
  KeepAllocationsInOneHeap();
  return true;
}();

}  // namespace

long long MaxStationsFor(std::uint64_t physical) {
  return static_cast<long long>(std::sqrt(static_cast<double>(MemoryBudgetBytes(physical)) / DataSpaceBytes(1.0)));
}

std::string MegabytesText(double bytes) {
  return std::to_string(static_cast<long long>(std::ceil(bytes / (1024.0 * 1024.0)))) + " MB";
}

std::string MemoryRefusalText(const std::string& work, long long stations, long long cells, double needed,
                              std::uint64_t physical, const std::string& purpose) {
  return work + " of " + std::to_string(stations) + " stations and " + std::to_string(cells) + " cells needs " +
         MegabytesText(needed) + " of memory" + (purpose.empty() ? "" : " " + purpose) + "; this machine has " + MegabytesText(static_cast<double>(physical)) +
         ", of which the program takes at most half: use fewer stations or a coarser mesh.";
}

}  // namespace halvex
