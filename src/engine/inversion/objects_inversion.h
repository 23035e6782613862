#pragma once
// The inversion of the "Objects" style: fits the width, height, centre, top
// depth and value of every drawn body (objects_parameters.h) to the
// observations. Each iteration linearises the field about the current
// bodies with exact corner derivatives, solves the damped normal equations
// by singular value decomposition for fifteen dampings spread
// logarithmically, picks the damping where a spline through the smoothed
// misfits is lowest, then searches the step length the same way. The
// parameters stay within [0, 1], so the bodies stay within their bounds,
// and every trial is unpacked as rectangles below the ground.
//
// The run works on a MeshInversion as its inputs and run state: its
// Bodies, stations, observations, weights, value bounds, stop rules,
// ObjectsSection, host and the flags InversionRunning and StopRequested,
// which the shell reads and sets as for a mesh run. Cell values (Model) are
// carried along unchanged and shown again with each result.

#include <string>

#include "engine/base/arrays.h"
#include "engine/inversion/mesh_inversion.h"
#include "engine/inversion/objects_parameters.h"

namespace halvex {

class ObjectsInversion {
 public:
  static constexpr int kLambdaSamples = 15;
  static constexpr int kStepSamples = 5;
  // A solved step whose mean entry exceeds this is too wild to try: it
  // scores kRejectedMisfit, which steers the search away from its damping.
  static constexpr double kWildStepMean = 100.0;
  static constexpr double kRejectedMisfit = 1e19;

  explicit ObjectsInversion(MeshInversion& engine) : engine_(engine) {}

  // The whole run (see MeshInversion::RunObjectsInversion). Without bodies
  // it ends at once. Stations or bounds that allow no run (ObjectsRunRefusal)
  // raise std::invalid_argument with its message before anything changes.
  void RunObjectsInversion();

  // State of the run, readable afterwards.
  int ParamCount = 0;
  ObjectsParameters Parameters;        // bounds and the section's ground
  arofdoubleM ParamValues;             // normalised, five per body
  ararofdoubleM Jacobian;              // [parameter][datum], scaled by BuildObjectsNormalMatrix
  arofdoubleM ParamScale;              // s_p = (sum_j (J[p][j] w_j)^2)^(1/4)
  ararofdoubleM ObjectsNormalMatrix;   // J W^2 J^T of the scaled Jacobian
  arofdoubleM Gradient;                // J W^2 (d - c) of the scaled Jacobian

  // Steps of an iteration; the searches use the copies saved by the run.
  void BuildObjectsNormalMatrix();
  void CalcGradient();
  void PackObjectParams();
  double OptimizeObjectsSmoothingFactor(double LnLo, double LnHi, double& BestLn);
  double SolveObjectsForLambda(double LnLambda);
  double ObjectLineSearch(double AlphaLo, double AlphaHi, double& BestAlpha);
  double TryObjectStep(double Alpha);

 private:
  class LoopSteps;
  // Jacobian, normal matrix, gradient and packed parameters about the
  // current bodies; false when a stop check ended the iteration.
  bool Linearise();
  void SaveSearchStart();
  void EnsureDataWeights();
  void RunForward();
  void SetStatus(const std::string& text);
  bool Stopped() const { return engine_.StopRequested; }

  MeshInversion& engine_;
  arofdoubleM savedParams_;
  arofdoubleM savedGradient_;
  arofdoubleM step_;
  arofdoubleM field_;
};

}  // namespace halvex
