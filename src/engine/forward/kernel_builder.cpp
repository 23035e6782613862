#include "engine/forward/kernel_builder.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "engine/forward/edge_side.h"
#include "engine/forward/edge_terms.h"
#include "engine/base/errors.h"
#include "engine/parallel/parallel_ranges.h"
#include "engine/forward/polar_angle.h"

namespace halvex {
namespace {

struct SharedEdge {
  int from = 0;
  int to = 0;
  double nx = 0.0;  // unit normal of the orientation from -> to
  double nz = 0.0;
};

struct EdgeUse {
  int edge = 0;
  bool reversed = false;  // the body runs the edge from `to` to `from`
};

// The outlines of all bodies as shared nodes and edges.
struct OutlineGraph {
  std::vector<double> nodeX;
  std::vector<double> nodeZ;
  std::vector<SharedEdge> edges;
  std::vector<EdgeUse> uses;            // body after body, one per outline edge
  std::vector<std::size_t> firstUse;   // per body, plus one past the last
};

struct PointKey {
  std::uint64_t x;
  std::uint64_t z;
  bool operator==(const PointKey&) const = default;
};

struct PointKeyHash {
  std::size_t operator()(const PointKey& k) const {
    return std::hash<std::uint64_t>()(k.x * 0x9E3779B97F4A7C15ull ^ k.z);
  }
};

struct EdgeKey {
  int low;
  int high;
  bool operator==(const EdgeKey&) const = default;
};

struct EdgeKeyHash {
  std::size_t operator()(const EdgeKey& k) const {
    return std::hash<std::uint64_t>()(
        (static_cast<std::uint64_t>(static_cast<std::uint32_t>(k.low)) << 32) |
        static_cast<std::uint32_t>(k.high));
  }
};

class OutlineGraphBuilder {
 public:
  OutlineGraph Build(const tbodies& bodies) {
    graph_.firstUse.reserve(bodies.size() + 1);
    for (const tbody& body : bodies) AddBody(body);
    graph_.firstUse.push_back(graph_.uses.size());
    return std::move(graph_);
  }

 private:
  void AddBody(const tbody& body) {
    graph_.firstUse.push_back(graph_.uses.size());
    const int n = body.Vertices.Length();
    for (int i = 0; i < n; ++i) {
      const int a = NodeOf(body.Vertices[i]);
      const int b = NodeOf(body.Vertices[(i + 1) % n]);
      graph_.uses.push_back(UseOf(a, b));
    }
  }

  // Nodes are merged only when their coordinates are bitwise equal, so a
  // merged node gives exactly the numbers each body would compute alone.
  int NodeOf(TComplexD p) {
    const PointKey key{std::bit_cast<std::uint64_t>(p.re), std::bit_cast<std::uint64_t>(p.im)};
    auto [it, added] = nodes_.try_emplace(key, static_cast<int>(graph_.nodeX.size()));
    if (added) {
      graph_.nodeX.push_back(p.re);
      graph_.nodeZ.push_back(p.im);
    }
    return it->second;
  }

  EdgeUse UseOf(int a, int b) {
    const EdgeKey key{std::min(a, b), std::max(a, b)};
    auto [it, added] = edges_.try_emplace(key, static_cast<int>(graph_.edges.size()));
    if (added) graph_.edges.push_back(MakeEdge(a, b));
    const SharedEdge& edge = graph_.edges[static_cast<std::size_t>(it->second)];
    return EdgeUse{it->second, edge.from != a};
  }

  SharedEdge MakeEdge(int a, int b) const {
    const double dz = graph_.nodeZ[static_cast<std::size_t>(b)] - graph_.nodeZ[static_cast<std::size_t>(a)];
    const double dx = graph_.nodeX[static_cast<std::size_t>(a)] - graph_.nodeX[static_cast<std::size_t>(b)];
    const double length = std::sqrt(dz * dz + dx * dx);
    SharedEdge edge{a, b, 1.0, 1.0};
    if (length != 0.0) {
      edge.nx = dx / length;
      edge.nz = dz / length;
    }
    return edge;
  }

  OutlineGraph graph_;
  std::unordered_map<PointKey, int, PointKeyHash> nodes_;
  std::unordered_map<EdgeKey, int, EdgeKeyHash> edges_;
};

// The angle between two directions given by their polar angles, in [0, pi].
inline double AngleBetween(double phiFrom, double phiTo) {
  constexpr double kPi = std::numbers::pi;
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  double d = phiTo - phiFrom;
  if (d > kPi) {
    d -= kTwoPi;
  } else if (d < -kPi) {
    d += kTwoPi;
  }
  return std::fabs(d);
}

// Stations are handled in blocks: the body pass then writes a run of
// neighbouring kernel entries per body instead of one scattered value, and
// the inner loops over the block have a fixed length the compiler can unroll.
constexpr std::size_t kBlock = 8;

// Per-thread work space for one block of stations at a time; every array is
// laid out [node or edge][station of the block].
template <bool Gravity>
class StationBlockPass {
 public:
  StationBlockPass(const OutlineGraph& graph, const MagneticDirection& direction)
      : graph_(graph),
        direction_(direction),
        relX_(graph.nodeX.size() * kBlock),
        relZ_(graph.nodeX.size() * kBlock),
        atStation_(graph.nodeX.size() * kBlock),
        phi_(graph.nodeX.size() * kBlock),
        logR_(graph.nodeX.size() * kBlock),
        terms_(graph.edges.size() * 2 * kBlock),
        termIndex_(graph.uses.size()) {
    // Forward and reversed terms of edge e sit side by side at 2e and 2e + 1.
    for (std::size_t u = 0; u < graph.uses.size(); ++u) {
      termIndex_[u] = (2 * static_cast<std::size_t>(graph.uses[u].edge) +
                       (graph.uses[u].reversed ? 1 : 0)) * kBlock;
    }
  }

  // Stations [first, first + count) with count <= kBlock.
  void Run(const double* x, const double* depth, std::size_t first, std::size_t count,
           std::vector<double*>& rows) {
    double sx[kBlock], sz[kBlock];
    for (std::size_t k = 0; k < kBlock; ++k) {
      // A short last block repeats its last station; those lanes are not written.
      const std::size_t s = first + std::min(k, count - 1);
      sx[k] = x[s];
      sz[k] = depth[s];
    }
    NodePass(sx, sz);
    EdgePass();
    BodyPass(rows, first, count);
  }

 private:
  // The polar angle and log distance of every node: each node serves up to
  // four cells and eight edge ends, so the arctangent and the logarithm are
  // taken here once rather than per edge.
  void NodePass(const double* sx, const double* sz) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const std::size_t n = graph_.nodeX.size();
    for (std::size_t i = 0; i < n; ++i) {
      double* relX = &relX_[i * kBlock];
      double* relZ = &relZ_[i * kBlock];
      for (std::size_t k = 0; k < kBlock; ++k) {
        relX[k] = graph_.nodeX[i] - sx[k];
        relZ[k] = graph_.nodeZ[i] - sz[k];
      }
      for (std::size_t k = 0; k < kBlock; ++k) {
        const double rr = relX[k] * relX[k] + relZ[k] * relZ[k];
        // A station on a corner has no direction to it: not-a-number, as
        // the cosine form 0/0 would give.
        phi_[i * kBlock + k] = rr == 0.0 ? kNaN : PolarAngle(relZ[k], relX[k]);
        atStation_[i * kBlock + k] = rr == 0.0;
        logR_[i * kBlock + k] = 0.5 * std::log(rr);
      }
    }
  }

  // Reversing an edge negates nx, nz and Lg exactly and keeps theta. When
  // the two distances p have opposite signs, Th is negated too, and the
  // magnetic term of the reversed edge is exactly the negative of the
  // forward one. A station on the edge's line (p = 0 on one side, or
  // rounding that gives both the same sign) breaks this, so the reversed
  // term is computed in full wherever the signs do not oppose. The gravity
  // term carries p itself, rounded differently per orientation, so it is
  // always computed in full.
  //
  // A station on the edge sees it from the air side (ViewOfEdge), in both
  // orientations, so the two terms stay each other's negatives there. At
  // a station on one of its ends the gravity term is its limit, 0
  // (edge_terms.h); the magnetic one stays not a number.
  void EdgePass() {
    const std::size_t count = graph_.edges.size();
    for (std::size_t e = 0; e < count; ++e) {
      const SharedEdge& edge = graph_.edges[e];
      const std::size_t a = static_cast<std::size_t>(edge.from) * kBlock;
      const std::size_t b = static_cast<std::size_t>(edge.to) * kBlock;
      double* there = &terms_[2 * e * kBlock];
      double* back = there + kBlock;
      for (std::size_t k = 0; k < kBlock; ++k) {
        const double theta = AngleBetween(phi_[a + k], phi_[b + k]);
        const double lg = 2.0 * (logR_[b + k] - logR_[a + k]);
        const double pThere = edge.nz * relX_[a + k] + edge.nx * relZ_[a + k];
        const double pBack = (-edge.nz) * relX_[b + k] + (-edge.nx) * relZ_[b + k];
        const double reach = std::fabs(relX_[a + k]) + std::fabs(relZ_[a + k]) + std::fabs(relX_[b + k]) +
                             std::fabs(relZ_[b + k]);
        const EdgeView viewThere = ViewOfEdge(pThere, edge.nx, edge.nz, theta, reach);
        const EdgeView viewBack = ViewOfEdge(pBack, -edge.nx, -edge.nz, theta, reach);
        const double thThere = -2.0 * viewThere.side * viewThere.theta;
        const double thBack = -2.0 * viewBack.side * viewBack.theta;
        if (Gravity && (atStation_[a + k] || atStation_[b + k])) {
          there[k] = 0.0;
          back[k] = 0.0;
          continue;
        }
        there[k] = Term({edge.nx, edge.nz, pThere, thThere, lg, false});
        if (!Gravity && thBack == -thThere) {
          back[k] = -there[k];
        } else {
          back[k] = Term({-edge.nx, -edge.nz, pBack, thBack, -lg, false});
        }
      }
    }
  }

  double Term(const EdgeParts& parts) const {
    return Gravity ? GravityTermOf(parts) : MagneticTermOf(parts, direction_);
  }

  void BodyPass(std::vector<double*>& rows, std::size_t first, std::size_t count) const {
    const std::size_t bodyCount = rows.size();
    for (std::size_t b = 0; b < bodyCount; ++b) {
      double sum[kBlock] = {};
      for (std::size_t u = graph_.firstUse[b]; u < graph_.firstUse[b + 1]; ++u) {
        const double* term = &terms_[termIndex_[u]];
        for (std::size_t k = 0; k < kBlock; ++k) sum[k] += term[k];
      }
      double* out = rows[b] + first;
      if (count == kBlock) {
        for (std::size_t k = 0; k < kBlock; ++k) out[k] = sum[k];  // unrolled full block
      } else {
        for (std::size_t k = 0; k < count; ++k) out[k] = sum[k];
      }
    }
  }

  const OutlineGraph& graph_;
  MagneticDirection direction_;
  std::vector<double> relX_, relZ_;
  std::vector<char> atStation_;  // the node is the station itself
  std::vector<double> phi_, logR_;
  std::vector<double> terms_;
  std::vector<std::size_t> termIndex_;
};

template <bool Gravity>
void FillStations(const OutlineGraph& graph, const MagneticDirection& direction,
                  const double* x, const double* depth, std::size_t begin, std::size_t end,
                  std::vector<double*>& rows) {
  StationBlockPass<Gravity> pass(graph, direction);
  for (std::size_t s = begin; s < end; s += kBlock) {
    pass.Run(x, depth, s, std::min(kBlock, end - s), rows);
  }
}

// Below this many node-station evaluations a thread costs more to start
// than it saves.
constexpr std::size_t kMinNodeStationsPerThread = 20000;

// Between slices a command may have replaced the kernel: its rows are then
// not those being written.
void RequireRowsUnchanged(const KernelMatrix& kernel, const double* first, std::size_t bodies, std::size_t stations) {
  if (kernel.size() != bodies) {
    throw IndexError(static_cast<long long>(bodies) - 1, static_cast<long long>(kernel.size()));
  }
  if (kernel.Stations() != stations || (bodies > 0 && kernel.RowData(0) != first)) {
    throw IndexError(static_cast<long long>(stations) - 1, static_cast<long long>(kernel.Stations()));
  }
}

}  // namespace

bool BuildKernel(const KernelRequest& request, KernelMatrix& kernel) {
  const tbodies& bodies = *request.bodies;
  // The stations are copied: the keep-alive may let a command replace the
  // caller's arrays between two slices.
  const arofdoubleM x = *request.stationX;
  const arofdoubleM depth = *request.stationDepth;
  const std::size_t stations = x.size();
  if (depth.size() < stations) {
    throw IndexError(static_cast<long long>(stations) - 1, static_cast<long long>(depth.size()));
  }
  // A kernel of the right shape is kept; a new one is left uninitialised
  // (every element is written below) and its pages are first touched by the
  // threads that fill them.
  if (kernel.size() != bodies.size() || kernel.Stations() != stations) kernel = KernelMatrix(bodies.size(), stations);
  std::vector<double*> rows(bodies.size());
  for (std::size_t b = 0; b < bodies.size(); ++b) rows[b] = kernel.RowData(b);
  const OutlineGraph graph = OutlineGraphBuilder().Build(bodies);
  const MagneticDirection direction = MakeMagneticDirection(request.fieldGeometry);
  const std::size_t minStations =
      kMinNodeStationsPerThread / std::max<std::size_t>(1, graph.nodeX.size()) + 1;
  const std::size_t minBlocks = (minStations + kBlock - 1) / kBlock;
  const auto threads = static_cast<std::size_t>(std::max(request.threadCount, 1));
  // A block costs a pass over the whole outline however few of its stations
  // are used. Slices and the threads' shares of them hold whole blocks, and
  // a slice at least one block per thread: the short slices that keep the
  // window alive would otherwise run on one thread and on part-filled
  // blocks, several times slower than the build in one piece.
  const std::size_t blocks = (stations + kBlock - 1) / kBlock;
  const auto stationOf = [stations](std::size_t block) { return std::min(stations, block * kBlock); };
  return InSlices(
      blocks, threads, request.keepAlive,
      [&](std::size_t firstBlock, std::size_t lastBlock) {
        RequireRowsUnchanged(kernel, rows.empty() ? nullptr : rows[0], rows.size(), stations);
        ParallelRanges(lastBlock - firstBlock, request.threadCount, minBlocks, [&](std::size_t begin, std::size_t end) {
          const std::size_t first = stationOf(firstBlock + begin);
          const std::size_t last = stationOf(firstBlock + end);
          if (request.fieldMode == kGravityMode) {
            FillStations<true>(graph, direction, x.data(), depth.data(), first, last, rows);
          } else {
            FillStations<false>(graph, direction, x.data(), depth.data(), first, last, rows);
          }
        });
      },
      threads);
}

}  // namespace halvex
