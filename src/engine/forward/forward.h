#pragma once
// The forward problem: the magnetic (nT) or gravity (mGal) anomaly of a
// two-dimensional model at the stations of one profile. The model is a set
// of bodies, either the cells of the mesh draped under the relief or the
// quadrilaterals of the "Objects" style. Because cell values change far more
// often than the geometry, the unit-value anomaly of every body at every
// station (the kernel) is kept between calls, and a forward computation after
// a change of values costs one multiply-add per body and station.
//
// The caller sets the inputs before every call; everything keeps its value
// between calls. Several objects can be used at once.

#include "engine/base/arrays.h"
#include "engine/forward/body.h"
#include "engine/forward/field_geometry.h"
#include "engine/forward/inversion_style.h"
#include "engine/parallel/keep_alive.h"
#include "engine/forward/kernel_matrix.h"
#include "engine/base/mean_of.h"
#include "engine/parallel/parallel_ranges.h"
#include "engine/forward/sign_of.h"

namespace halvex {

class Forward {
 public:
  // Inputs.
  TInversionStyle InversionStyle = TInversionStyle::Smoothness;  // only whether it fits objects matters here
  int FieldMode = kMagneticMode;   // 0 magnetic, 1 gravity
  TFieldGeometry FieldGeometry{};  // inclination, declination, azimuth (degrees), field (nT)
  double ReliefStretch = 1.0;      // drape factor of the mesh under the relief
  bool ExtEdge = false;            // widen the outer cells to imitate an unbounded model
  arofdoubleM XNodes;              // column boundaries, ascending
  arofdoubleM ZNodes;              // row boundaries below the relief, ascending
  arofdoubleM ReliefShift;         // depth of the ground at each x node
  ararofdoubleM Model;             // cell values [column][row]
  arofdoubleM StationX;
  arofdoubleM StationDepth;
  tbodies Bodies;                  // built from the mesh, or set by the caller in style 5

  // Working state.
  double MaxReliefShift = 0.0;
  KernelMatrix Kernel;             // [body][station], anomaly of the body with value 1
  bool KernelsDirty = false;
  arofdoubleM CalcData;            // anomaly of the last CalcForward, per station

  // Threads used to build the kernel and to sum the field; any count gives
  // bitwise the same numbers.
  int ThreadCount = HardwareThreadCount();
  // Runs between slices of a kernel build, when set (a run keeps its window
  // alive through it). When it returns false the build stops: the kernel
  // stays marked dirty and the field is left at 0.
  KeepAlive KernelKeepAlive;

  // Builds or updates the bodies (except in style 5), computes CalcData and
  // hands an independent copy of it out in Field.
  void CalcForward(bool Rebuild, arofdoubleM& Field);
  // One body per cell, draped under the relief; marks the kernel dirty.
  void BuildBodiesFromMesh();
  // Copies the cell values into the bodies of the current geometry.
  void UpdateBodyValues();
  // Depth of mesh node (x node I, z node J) under the relief.
  double MeshNodeDepth(int I, int J) const;
  // Anomaly of all bodies at the stations (X[s], Depth[s]), by way of the
  // kernel; a station on an edge sees the limit from inside the body.
  void CalcField(const arofdoubleM& X, const arofdoubleM& Depth, arofdoubleM& Result);
  // Anomaly of the one body with value 1, computed afresh without touching
  // the kernel; a station on an edge sees the limit from outside the body.
  void CalcBodyField(const arofdoubleM& X, const arofdoubleM& Depth, int BodyIndex,
                     arofdoubleM& Result) const;

 protected:
  // Whether the kernel was built for these stations, the current bodies,
  // field mode and field direction.
  bool KernelFits(const arofdoubleM& X, const arofdoubleM& Depth) const;

 private:
  // False when the keep-alive stopped the build.
  bool RebuildKernel(const arofdoubleM& X, const arofdoubleM& Depth);
  void SumField(arofdoubleM& Result) const;
  void ExtendOuterCells(int columns, int rows);

  // The stations, field mode and field direction the kernel was built for.
  arofdoubleM kernelX_;
  arofdoubleM kernelDepth_;
  int kernelFieldMode_ = kMagneticMode;
  TFieldGeometry kernelGeometry_{};
};

}  // namespace halvex
