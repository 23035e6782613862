#include "engine/kernel_builder.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <unordered_map>
#include <vector>

#include "engine/edge_terms.h"
#include "engine/errors.h"
#include "engine/parallel_ranges.h"
#include "engine/sign_of.h"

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

// Per-thread work space for one station at a time.
class StationPass {
 public:
  StationPass(const OutlineGraph& graph, int fieldMode, const MagneticDirection& direction)
      : graph_(graph),
        gravity_(fieldMode == kGravityMode),
        direction_(direction),
        relX_(graph.nodeX.size()),
        relZ_(graph.nodeX.size()),
        phi_(graph.nodeX.size()),
        logR_(graph.nodeX.size()),
        forward_(graph.edges.size()),
        backward_(graph.edges.size()) {}

  void Run(double sx, double sz, std::vector<double*>& rows, std::size_t station) {
    NodePass(sx, sz);
    EdgePass();
    BodyPass(rows, station);
  }

 private:
  // The polar angle and log distance of every node: each node serves up to
  // four cells and eight edge ends, so the arctangent and the logarithm are
  // taken here once rather than per edge.
  void NodePass(double sx, double sz) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const std::size_t n = graph_.nodeX.size();
    for (std::size_t i = 0; i < n; ++i) {
      const double x = graph_.nodeX[i] - sx;
      const double z = graph_.nodeZ[i] - sz;
      const double rr = x * x + z * z;
      relX_[i] = x;
      relZ_[i] = z;
      // A station on a corner has no direction to it: not-a-number, as the
      // cosine form 0/0 would give.
      phi_[i] = rr == 0.0 ? kNaN : std::atan2(z, x);
      logR_[i] = 0.5 * std::log(rr);
    }
  }

  void EdgePass() {
    const std::size_t count = graph_.edges.size();
    for (std::size_t e = 0; e < count; ++e) {
      const SharedEdge& edge = graph_.edges[e];
      const auto a = static_cast<std::size_t>(edge.from);
      const auto b = static_cast<std::size_t>(edge.to);
      const double theta = AngleBetween(phi_[a], phi_[b]);
      const double lg = 2.0 * (logR_[b] - logR_[a]);
      EdgeParts there{edge.nx, edge.nz, edge.nz * relX_[a] + edge.nx * relZ_[a], 0.0, lg};
      there.Th = -2.0 * SignOf(there.p) * theta;
      EdgeParts back{-edge.nx, -edge.nz, (-edge.nz) * relX_[b] + (-edge.nx) * relZ_[b], 0.0, -lg};
      back.Th = -2.0 * SignOf(back.p) * theta;
      forward_[e] = TermOf(there);
      // Reversing an edge negates nx, nz and Lg exactly and keeps theta.
      // When the two distances p have opposite signs, Th is negated as well
      // and the magnetic term is exactly the negative of the forward one.
      // A station on the edge's line (p = 0 on one side, or rounding that
      // gives both the same sign) breaks this: there the term is computed
      // for the reversed orientation itself. The gravity term carries p
      // itself, rounded differently per orientation, so it is always
      // computed.
      const bool mirrored = SignOf(back.p) == -SignOf(there.p);
      backward_[e] = (mirrored && !gravity_) ? -forward_[e] : TermOf(back);
    }
  }

  double TermOf(const EdgeParts& parts) const {
    return gravity_ ? GravityTermOf(parts) : MagneticTermOf(parts, direction_);
  }

  void BodyPass(std::vector<double*>& rows, std::size_t station) const {
    const std::size_t bodyCount = rows.size();
    for (std::size_t b = 0; b < bodyCount; ++b) {
      double sum = 0.0;
      for (std::size_t u = graph_.firstUse[b]; u < graph_.firstUse[b + 1]; ++u) {
        const EdgeUse use = graph_.uses[u];
        const auto e = static_cast<std::size_t>(use.edge);
        sum += use.reversed ? backward_[e] : forward_[e];
      }
      rows[b][station] = sum;
    }
  }

  const OutlineGraph& graph_;
  bool gravity_;
  MagneticDirection direction_;
  std::vector<double> relX_, relZ_, phi_, logR_;
  std::vector<double> forward_, backward_;
};

// Below this many node-station evaluations a thread costs more to start
// than it saves.
constexpr std::size_t kMinNodeStationsPerThread = 20000;

}  // namespace

void BuildKernel(const KernelRequest& request, ararofdoubleM& kernel) {
  const tbodies& bodies = *request.bodies;
  const arofdoubleM& x = *request.stationX;
  const arofdoubleM& depth = *request.stationDepth;
  const std::size_t stations = x.size();
  if (depth.size() < stations) {
    throw IndexError(static_cast<long long>(stations) - 1, static_cast<long long>(depth.size()));
  }
  kernel.resize(bodies.size());
  std::vector<double*> rows(bodies.size());
  for (std::size_t b = 0; b < bodies.size(); ++b) {
    kernel.vector()[b].resize(stations);
    rows[b] = kernel.vector()[b].data();
  }
  const OutlineGraph graph = OutlineGraphBuilder().Build(bodies);
  const MagneticDirection direction = MakeMagneticDirection(request.fieldGeometry);
  const std::size_t minStations =
      kMinNodeStationsPerThread / std::max<std::size_t>(1, graph.nodeX.size()) + 1;
  ParallelRanges(stations, request.threadCount, minStations,
                 [&](std::size_t begin, std::size_t end) {
                   StationPass pass(graph, request.fieldMode, direction);
                   for (std::size_t s = begin; s < end; ++s) {
                     pass.Run(x.data()[s], depth.data()[s], rows, s);
                   }
                 });
}

}  // namespace halvex
