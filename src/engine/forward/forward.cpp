#include "engine/forward/forward.h"

#include <algorithm>
#include <cmath>

#include "engine/base/checked_int.h"
#include "engine/forward/edge_terms.h"
#include "engine/base/errors.h"
#include "engine/forward/kernel_builder.h"
#include "engine/forward/mesh_drape.h"

namespace halvex {
namespace {

// Below this many multiply-adds a thread costs more to start than it saves
// (the sum streams the kernel from memory at a few pairs per nanosecond).
constexpr std::size_t kMinSumPairsPerThread = 250000;
// Each thread reads its own slice of every kernel row; slices shorter than a
// few pages defeat the hardware prefetcher and make threads slower than one.
constexpr std::size_t kMinSumStationsPerThread = 512;

double LargestOf(const arofdoubleM& values) {
  if (values.empty()) return 0.0;
  double largest = values[0];
  for (double v : values) {
    if (v > largest) largest = v;
  }
  return largest;
}

void RequireDepthPerStation(const arofdoubleM& X, const arofdoubleM& Depth) {
  if (Depth.size() < X.size()) {
    throw IndexError(static_cast<long long>(X.size()) - 1, static_cast<long long>(Depth.size()));
  }
}

}  // namespace

void Forward::CalcForward(bool Rebuild, arofdoubleM& Field) {
  if (!FitsObjects(InversionStyle)) {
    if (Rebuild) {
      BuildBodiesFromMesh();
    } else {
      UpdateBodyValues();
    }
  }
  CalcField(StationX, StationDepth, CalcData);
  Field = CalcData;
}

void Forward::BuildBodiesFromMesh() {
  MaxReliefShift = LargestOf(ReliefShift);
  KernelsDirty = true;
  const int columns = std::max(XNodes.Length() - 1, 0);
  const int rows = std::max(ZNodes.Length() - 1, 0);
  tbodies bodies(static_cast<std::size_t>(CheckedMul(columns, rows)));
  for (int c = 0; c < columns; ++c) {
    for (int r = 0; r < rows; ++r) {
      tbody& body = bodies[c * rows + r];
      body.Vertices = arofcomplexM{{XNodes[c], MeshNodeDepth(c, r)},
                                   {XNodes[c + 1], MeshNodeDepth(c + 1, r)},
                                   {XNodes[c + 1], MeshNodeDepth(c + 1, r + 1)},
                                   {XNodes[c], MeshNodeDepth(c, r + 1)}};
      body.Col = c;
      body.Row = r;
    }
  }
  Bodies = std::move(bodies);
  if (ExtEdge && columns > 0 && rows > 0) ExtendOuterCells(columns, rows);
  UpdateBodyValues();
}

// Widening the outer cells by half the model's size each way makes the mesh
// behave as if it went on beyond its edges. The moved corners keep the
// depths of their nodes; the relief is not draped anew under them.
void Forward::ExtendOuterCells(int columns, int rows) {
  const double halfWidth = (XNodes[columns] - XNodes[0]) / 2.0;
  const double halfHeight = (ZNodes[rows] - ZNodes[0]) / 2.0;
  for (tbody& body : Bodies) {
    arofcomplexM& v = body.Vertices;
    if (body.Col == 0) {
      v[0].re -= halfWidth;
      v[3].re -= halfWidth;
    }
    if (body.Col == columns - 1) {
      v[1].re += halfWidth;
      v[2].re += halfWidth;
    }
    if (body.Row == rows - 1) {
      v[2].im += halfHeight;
      v[3].im += halfHeight;
    }
  }
}

void Forward::UpdateBodyValues() {
  const int columns = std::max(XNodes.Length() - 1, 0);
  const int rows = std::max(ZNodes.Length() - 1, 0);
  for (int c = 0; c < columns; ++c) {
    const arofdoubleM& column = Model[c];
    for (int r = 0; r < rows; ++r) {
      Bodies[CheckedAdd(CheckedMul(c, rows), r)].Value = column[r];
    }
  }
}

double Forward::MeshNodeDepth(int I, int J) const {
  return DrapedNodeDepth(ReliefShift[I], ZNodes[J], ZNodes.back(), MaxReliefShift,
                         ReliefStretch);
}

void Forward::CalcField(const arofdoubleM& X, const arofdoubleM& Depth, arofdoubleM& Result) {
  RequireDepthPerStation(X, Depth);
  if (Result.size() != X.size()) Result.resize(X.size());
  std::fill(Result.begin(), Result.end(), 0.0);
  if (KernelsDirty || FitsObjects(InversionStyle) || !KernelFits(X, Depth)) {
    if (!RebuildKernel(X, Depth)) {
      KernelsDirty = true;
      kernelX_.clear();  // an unfinished kernel never fits
      return;
    }
  }
  SumField(Result);
  KernelsDirty = false;
}

// A kernel built for other stations or another number of bodies would give
// the field of the wrong places (or read past its rows), so it is rebuilt
// even when the caller did not ask for it. So is one built for the other
// field mode or, in the magnetic mode, another field direction: the two
// modes' stations often lie at the same places, and switching modes would
// otherwise apply gravity terms to susceptibilities.
bool Forward::KernelFits(const arofdoubleM& X, const arofdoubleM& Depth) const {
  if (Kernel.size() != Bodies.size() || kernelX_.size() != X.size()) return false;
  if (kernelFieldMode_ != FieldMode) return false;
  if (FieldMode != kGravityMode && kernelGeometry_ != FieldGeometry) return false;
  return std::equal(X.begin(), X.end(), kernelX_.begin()) &&
         std::equal(kernelDepth_.begin(), kernelDepth_.end(), Depth.begin());
}

bool Forward::RebuildKernel(const arofdoubleM& X, const arofdoubleM& Depth) {
  KernelRequest request;
  request.bodies = &Bodies;
  request.stationX = &X;
  request.stationDepth = &Depth;
  request.fieldMode = FieldMode;
  request.fieldGeometry = FieldGeometry;
  request.threadCount = ThreadCount;
  request.keepAlive = KernelKeepAlive;
  if (!BuildKernel(request, Kernel)) return false;
  kernelX_ = X;
  kernelFieldMode_ = FieldMode;
  kernelGeometry_ = FieldGeometry;
  kernelDepth_ = arofdoubleM(std::vector<double>(Depth.begin(), Depth.begin() + static_cast<std::ptrdiff_t>(X.size())));
  return true;
}

// Bodies with value 0 (or not a number) cost nothing. The stations are
// split over threads; each station sums its bodies in the same order
// whatever the split.
void Forward::SumField(arofdoubleM& Result) const {
  const std::size_t stations = Result.size();
  if (Kernel.size() < Bodies.size()) {
    throw IndexError(static_cast<long long>(Bodies.size()) - 1, static_cast<long long>(Kernel.size()));
  }
  if (Kernel.Stations() < stations) {
    throw IndexError(static_cast<long long>(stations) - 1, static_cast<long long>(Kernel.Stations()));
  }
  double* out = Result.data();
  const std::size_t minStations =
      std::max(kMinSumPairsPerThread / std::max<std::size_t>(1, Bodies.size()) + 1,
               kMinSumStationsPerThread);
  ParallelRanges(stations, ThreadCount, minStations, [&](std::size_t begin, std::size_t end) {
    for (std::size_t b = 0; b < Bodies.size(); ++b) {
      const double value = Bodies.data()[b].Value;
      if (value == 0.0 || std::isnan(value)) continue;
      const double* kernel = Kernel.RowData(b);
      for (std::size_t s = begin; s < end; ++s) out[s] += value * kernel[s];
    }
  });
}

void Forward::CalcBodyField(const arofdoubleM& X, const arofdoubleM& Depth, int BodyIndex,
                            arofdoubleM& Result) const {
  RequireDepthPerStation(X, Depth);
  const tbody& body = Bodies[BodyIndex];
  const MagneticDirection direction = MakeMagneticDirection(FieldGeometry);
  Result.resize(X.size());
  for (std::size_t s = 0; s < X.size(); ++s) {
    const TComplexD station{X.data()[s], Depth.data()[s]};
    Result.data()[s] = PolygonTerm(FieldMode, body.Vertices, station, direction,
                                   EdgeSignRule::ZeroNegative);
  }
}

}  // namespace halvex
