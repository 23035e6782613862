#pragma once
// Builds the kernel of the forward problem: the anomaly of every body with
// value 1 at every station, Kernel[body][station].
//
// Mesh cells share their corners and edges, so the outlines of all bodies
// are first merged into one set of nodes and one set of edges (by exact
// equality of coordinates). Per station, the transcendental parts (the
// direction angle and the log distance of each node, then the angle theta
// and the log ratio of each edge) are computed once and serve every body
// that uses that node or edge; only the orientation-dependent sign and the
// short term formula run per body edge. The work is split over stations, so
// any thread count gives bitwise the same kernel.

#include "engine/base/arrays.h"
#include "engine/forward/body.h"
#include "engine/forward/field_geometry.h"
#include "engine/parallel/keep_alive.h"
#include "engine/forward/kernel_matrix.h"

namespace halvex {

struct KernelRequest {
  const tbodies* bodies = nullptr;
  const arofdoubleM* stationX = nullptr;
  const arofdoubleM* stationDepth = nullptr;  // at least as long as stationX
  int fieldMode = kMagneticMode;
  TFieldGeometry fieldGeometry{};
  int threadCount = 1;
  KeepAlive keepAlive;  // between slices of stations; may stop the build
};

// Sizes kernel to one row per body and one column per station (a kernel of
// that shape is reused) and fills it.
// Stations on an edge take the limit from the air side (edge_side.h); at a
// station on a corner the gravity terms take their limit and the magnetic
// ones are not a number.
// False when the keep-alive stopped the build: the kernel is then unfinished.
// Between slices the caller's host may run other commands; a kernel that
// they resized meanwhile raises an IndexError instead of being written.
bool BuildKernel(const KernelRequest& request, KernelMatrix& kernel);

}  // namespace halvex
