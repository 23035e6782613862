/*
 * Checks the numerical core of MeshInversion against references computed independently in double
 * precision: the model term and the objective, the conjugate gradients as a run calls them, the
 * single-precision normal matrix, the sensitivities, and the batch of shifted solves over a range
 * of lambdas. Helpers build a mesh of unit cells and synthetic sensitivities, then give the
 * references: exact sums with a rounding bound, elimination without pivoting, and normwise
 * backward error. Each test builds its own engine, and the solver helpers route message pumps and
 * stop requests through that engine's host, so a RecordingHost can count pumps or trigger a stop.
 * Several tests run with one thread and with eight and require identical bits.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

#include "engine/inversion/mesh_inversion.h"
#include "engine/parallel/worker_pool.h"
#include "engine/solvers/conjugate_gradients.h"
#include "engine/inversion_fixture.h"
#include "engine/recording_host.h"
#include "engine/single_rows.h"

namespace halvex {
namespace {

using testing::Problem;
using testing::RecordingHost;
using testing::Relief;
using testing::MatrixRows;
using testing::VectorOf;

// Parameters and links of a mesh of unit cells, every value 0, scale 1.
void BuildUnitParameters(MeshInversion& engine, int columns, int rows, Points rowGroups = {},
                         double flatnessRatio = 1.0) {
  // Nodes at the integers 0..columns and 0..rows make every cell 1 x 1, so link weights depend
  // only on the row groups and the flatness ratio.
  ParameterMesh& mesh = engine.Parameters;
  mesh.Model = ararofdoubleM(columns, arofdoubleM(rows, 0.0));
  mesh.FixedCells = ararofboolM(columns, arofboolM(rows, 0));
  mesh.XNodes.clear();
  mesh.ZNodes.clear();
  for (int c = 0; c <= columns; ++c) mesh.XNodes.push_back(c);
  for (int r = 0; r <= rows; ++r) mesh.ZNodes.push_back(r);
  mesh.RowGroups = std::move(rowGroups);
  // Model, FixedCells, nodes and RowGroups must all be set first, because ParamCount is read from
  // the mesh only after this call.
  mesh.BuildParameterMesh();
  engine.Flatness.FlatnessRatio = flatnessRatio;
  // The filter's links are derived from the built mesh, so this step has to follow
  // BuildParameterMesh.
  engine.Flatness.BuildFlatnessFilter(mesh);
  const auto P = static_cast<std::size_t>(mesh.ParamCount);
  // A scale of 1 for every parameter keeps the model term in the raw parameter units that the
  // expected values are written in.
  engine.ParamScale = arofdoubleM(P, 1.0);
  mesh.ParamValues = arofdoubleM(P, 0.0);
  mesh.RefParamValues = arofdoubleM(P, 0.0);
  mesh.OtherParamValues = arofdoubleM(P, 0.0);
}

// L e_q: the model term of a unit step of parameter q, with the focusing
// values F left as they are (the reference absorbs the step).
arofdoubleM ModelTermOfUnitStep(MeshInversion& engine, int q) {
  // Setting the reference to the values minus e_q makes values minus reference exactly e_q, so the
  // gradient is column q of L. The focusing weights are still taken from the unchanged
  // ParamValues.
  arofdoubleM& values = engine.Parameters.ParamValues;
  arofdoubleM& reference = engine.Parameters.RefParamValues;
  reference = values;
  // q indexes the parameters, so it must lie in 0..ParamCount-1.
  reference[q] -= 1.0;
  engine.CalcModelTermGradient();
  return engine.ModelTermGradient;
}

// A graph Laplacian of the links is symmetric, has rows that sum to zero and has each diagonal
// entry equal to the sum of its links' weights. Each property is checked for every parameter.
TEST(MeshInversionModelTerm, IsASymmetricLaplacianOfTheLinks) {
  MeshInversion engine;
  engine.InversionStyle = TInversionStyle::Occam;
  // Merged top row and an uneven flatness ratio give links of several weights.
  BuildUnitParameters(engine, 4, 3, Points{{2, 0}, {1, 1}, {1, 2}}, 2.0);
  const int P = engine.ParamCount();
  // The top row merged in pairs gives 2 parameters and the other two rows give 4 each, 2 + 4 + 4 =
  // 10.
  ASSERT_EQ(P, 10);
  std::vector<arofdoubleM> columns;
  for (int q = 0; q < P; ++q) columns.push_back(ModelTermOfUnitStep(engine, q));
  for (int p = 0; p < P; ++p) {
    double rowSum = 0.0;
    double linkSum = 0.0;
    for (const TFlatLink& link : engine.Flatness.FlatnessLinks[p]) linkSum += link.W;
    for (int q = 0; q < P; ++q) {
      // columns[q][p] is entry (p, q) of L, so comparing it with columns[p][q] tests symmetry
      // exactly.
      EXPECT_DOUBLE_EQ(columns[q][p], columns[p][q]) << p << "," << q;
      rowSum += columns[q][p];
    }
    // A zero row sum means L maps a constant vector to zero, which the constant model below checks
    // directly.
    EXPECT_NEAR(rowSum, 0.0, 1e-12) << p;
    EXPECT_DOUBLE_EQ(columns[p][p], linkSum) << p;
  }

  // A constant model has no roughness.
  engine.Parameters.ParamValues = arofdoubleM(P, 3.5);
  engine.Parameters.RefParamValues = arofdoubleM(P, 0.0);
  engine.CalcModelTermGradient();
  for (double v : engine.ModelTermGradient) EXPECT_NEAR(v, 0.0, 1e-12);
}

// Every case reads one threshold set to 0.1 and leaves the other at 7.0. Reading the wrong
// threshold or the wrong values would move the result away from f.
TEST(MeshInversionModelTerm, FocusingWeights) {
  // Centre parameter 4 of a 3 x 3 mesh of unit cells has four links of
  // weight 1 (above, left, right, below).
  constexpr int kCentre = 4;
  constexpr int kAbove = 1;
  struct Case {
    const char* what;
    int filterKind, fieldMode;
    double magThreshold, gravThreshold, sharpness;
    double ownCentre, otherCentre;  // F at the centre; 0 elsewhere
    double diagonal, linkToAbove;
  };
  // f is the weight the cases expect where the threshold read is 0.1 and the centre's F is 1.
  // Where F is 0 everywhere the weight is 1, so the diagonal is 1 + 4 links = 5.
  const double f = 0.1 / 1.1;
  // Fields are, in order: filterKind (0 own values, 1 the other's), fieldMode (0 magnetic, 1
  // gravity), the two thresholds, sharpness, F at the centre, then the expected diagonal and link
  // to the parameter above.
  const Case cases[] = {
      {"own filter, F = 0 everywhere", 0, 0, 0.1, 7.0, 0.0, 0.0, 0.0, 1.0 + 4.0, -1.0},
      {"own filter, F = 1 at the centre", 0, 0, 0.1, 7.0, 0.0, 1.0, 0.0, f + 4.0 * f, -f},
      {"sharpness 1 drops the own weight", 0, 0, 0.1, 7.0, 1.0, 1.0, 0.0, 4.0 * f, -f},
      {"own filter in gravity mode", 0, 1, 7.0, 0.1, 0.0, 1.0, 0.0, f + 4.0 * f, -f},
      {"other filter in gravity mode: magnetic threshold and values", 1, 1, 0.1, 7.0, 0.0, 0.0, 1.0,
       f + 4.0 * f, -f},
      {"other filter in magnetic mode: gravity threshold", 1, 0, 7.0, 0.1, 0.0, 0.0, 1.0, f + 4.0 * f, -f},
  };
  // A fresh engine per case keeps one case's thresholds and values from leaking into the next.
  for (const Case& c : cases) {
    MeshInversion engine;
    engine.InversionStyle = TInversionStyle::Focused;
    BuildUnitParameters(engine, 3, 3);
    engine.FilterKind = c.filterKind;
    engine.FieldMode = c.fieldMode;
    engine.FocusThreshold = {c.magThreshold, c.gravThreshold};
    engine.Sharpness = c.sharpness;
    // Only the centre carries F, and its four neighbours keep 0. The expected link -f therefore
    // shows the weight being taken at the centre.
    engine.Parameters.ParamValues[kCentre] = c.ownCentre;
    engine.Parameters.OtherParamValues[kCentre] = c.otherCentre;
    const arofdoubleM column = ModelTermOfUnitStep(engine, kCentre);
    EXPECT_NEAR(column[kCentre], c.diagonal, 1e-12) << c.what;
    EXPECT_NEAR(column[kAbove], c.linkToAbove, 1e-12) << c.what;
  }
}

// Data 1 and 3 against 0 and 0 give squared residuals 1 + 9 = 10, and their mean over 2 data is 5.
TEST(MeshInversionObjective, MeanSquaredResidualPlusModelTerm) {
  MeshInversion engine;
  engine.InversionStyle = TInversionStyle::Occam;
  BuildUnitParameters(engine, 3, 3);
  engine.ObsData = {1.0, 3.0};
  engine.CalcData = {0.0, 0.0};
  engine.DataWeights = {1.0, 1.0};
  // false leaves out the model term, so only the data term counts.
  EXPECT_DOUBLE_EQ(engine.CalcObjective(false), 5.0);
  engine.SmoothingFactor = 2.0;
  // Every value is 0 and so is the reference, so L x is zero and the smoothing factor multiplies
  // nothing.
  EXPECT_DOUBLE_EQ(engine.CalcObjective(true), 5.0);  // a flat model adds nothing
  // A unit spike at the centre: (L x) = 4 there and -1 at its four neighbours.
  engine.Parameters.ParamValues[4] = 1.0;
  // The squares 16 + 4 x 1 = 20 are averaged over the 9 parameters and scaled by the smoothing
  // factor 2, which adds 40/9.
  EXPECT_DOUBLE_EQ(engine.CalcObjective(true), 5.0 + 2.0 * (16.0 + 4.0) / 9.0);
  // Weights scale the residuals; a datum of weight 0 does not count.
  engine.DataWeights = {2.0, 0.0};
  // A weight of 0 removes the residual of 3. The remaining residual of 1 with weight 2 must give
  // 2.
  EXPECT_DOUBLE_EQ(engine.CalcObjective(false), 2.0);
}

// No mesh is built, so there are no parameters. The data term alone is 1, while asking for the
// model term as well yields NaN rather than 0.
TEST(MeshInversionObjective, WithoutParametersTheModelTermIsNotANumber) {
  MeshInversion engine;
  engine.ObsData = {1.0};
  engine.CalcData = {0.0};
  engine.DataWeights = {1.0};
  EXPECT_DOUBLE_EQ(engine.CalcObjective(false), 1.0);
  EXPECT_TRUE(std::isnan(engine.CalcObjective(true)));
}

// The conjugate gradients as a run of this engine calls them: with its
// host's message pump, its stop flag and its thread count.
CGOptions EngineOptions(MeshInversion& engine, double tolerance, int maxIterations) {
  // Both lambdas capture the engine by reference, so the engine must outlive the options. The stop
  // flag is read afresh on each poll, so a flag set during a pump is seen by the same solve.
  CGOptions options;
  options.Tolerance = tolerance;
  options.MaxIterations = maxIterations;
  options.ProcessMessages = [&engine] { engine.Host().ProcessMessages(); };
  options.StopRequested = [&engine] { return engine.StopRequested; };
  return options;
}

CGSummary EngineSolveCG(MeshInversion& engine, const DynArray<TSSEVector>& rows, int lastRow, const TSSEVector& b,
                        double tolerance, int maxIterations, arofdoubleM& x) {
  // A fresh pool sized to the engine's thread count and a fresh workspace on each call, so nothing
  // carries over from one solve to the next.
  WorkerPool pool(engine.ThreadCount);
  CGWorkspace work;
  return SolveCG(rows, lastRow, b, EngineOptions(engine, tolerance, maxIterations), work, pool, x);
}

std::vector<CGSummary> EngineSolveCGBatch(MeshInversion& engine, const DynArray<TSSEVector>& rows,
                                          const RegularisationRows& S, const arofdoubleM& lambdas,
                                          const DynArray<TSSEVector>& b, double tolerance, int maxIterations,
                                          ararofdoubleM& x, int stallWindow = 0, int budget = 0) {
  // The tests' unlimited runs leave stallWindow and budget at 0. The budget test compares such a
  // run with one whose budget is 20.
  CGOptions options = EngineOptions(engine, tolerance, maxIterations);
  options.StallWindow = stallWindow;
  options.Budget = budget;
  WorkerPool pool(engine.ThreadCount);
  CGBatchWorkspace work;
  return SolveCGBatch(rows, S, lambdas, b, options, work, pool, x);
}

std::vector<std::vector<float>> Identity(int n) {
  std::vector<std::vector<float>> a(n, std::vector<float>(n, 0.0f));
  for (int i = 0; i < n; ++i) a[i][i] = 1.0f;
  return a;
}

// From x = 0 the first step on the identity lands exactly on b, so the solve converges after one
// iteration, matches bit for bit and pumps messages once. lastRow 4 is the last of the 5 rows.
TEST(MeshInversionSolveCG, IdentityConvergesInOneStepAndPumpsMessages) {
  RecordingHost host;
  MeshInversion engine(host);
  DynArray<TSSEVector> rows = MatrixRows(Identity(5));
  arofdoubleM x;
  const CGSummary summary =
      EngineSolveCG(engine, rows, 4, VectorOf({1, -2, 3, 0.5f, 7}), MeshInversion::kSolveTolerance, 10, x);
  EXPECT_EQ(summary.End, CGEnd::Converged);
  EXPECT_EQ(summary.Iterations, 1);
  EXPECT_EQ(x, (arofdoubleM{1, -2, 3, 0.5, 7}));
  EXPECT_EQ(host.messagePumps, 1);
}

// A zero right-hand side ends the solve before any iteration. x keeps both its contents and its
// length of 2, although the system has 3 rows, and no messages are pumped.
TEST(MeshInversionSolveCG, ZeroRightHandSideLeavesXAndPumpsNothing) {
  RecordingHost host;
  MeshInversion engine(host);
  DynArray<TSSEVector> rows = MatrixRows(Identity(3));
  arofdoubleM x = {7, 7};
  EXPECT_EQ(EngineSolveCG(engine, rows, 2, VectorOf({0, 0, 0}), 1e-13, 6, x).End, CGEnd::ZeroRightHandSide);
  EXPECT_EQ(x, (arofdoubleM{7, 7}));
  EXPECT_EQ(host.messagePumps, 0);
}

// A NaN in the matrix shows up only in the residual after a step, while a NaN in b is caught
// before one. Only the second case zeroes x, and both pump once.
TEST(MeshInversionSolveCG, NotANumberEndsTheSolve) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  std::vector<std::vector<float>> broken = Identity(3);
  broken[1][1] = nan;
  struct Case {
    const char* what;
    std::vector<std::vector<float>> a;
    std::vector<float> b;
    CGEnd end;
    bool zeroX;
  };
  const Case cases[] = {
      {"a matrix entry", broken, {1, 1, 1}, CGEnd::NotANumberResidual, false},
      {"the right-hand side", Identity(3), {1, nan, 1}, CGEnd::NotANumberStart, true},
  };
  for (const Case& c : cases) {
    RecordingHost host;
    MeshInversion engine(host);
    DynArray<TSSEVector> rows = MatrixRows(c.a);
    arofdoubleM x;
    const CGSummary summary = EngineSolveCG(engine, rows, 2, VectorOf(c.b), 1e-13, 6, x);
    EXPECT_EQ(summary.End, c.end) << c.what;
    // Both ends leave x sized to the 3 rows, even when the iterate is not checked.
    ASSERT_EQ(x.size(), 3u) << c.what;
    if (c.zeroX) {
      EXPECT_EQ(x, (arofdoubleM{0, 0, 0})) << c.what;
    }
    EXPECT_EQ(host.messagePumps, 1) << c.what;
  }
}

// A symmetric positive definite matrix of size n with a spread of diagonal.
std::vector<std::vector<float>> SpdMatrix(int n) {
  // Entries cos(0.37 (i+1)(k+1)) / (1 + |i - k|) have off-diagonal row sums below twice the
  // harmonic sum, about 8.6 for n = 40. The added 2n (1 + i % 3), which is 80, 160 or 240, makes
  // the matrix strictly diagonally dominant and therefore positive definite.
  std::vector<std::vector<float>> a(n, std::vector<float>(n, 0.0f));
  for (int i = 0; i < n; ++i) {
    for (int k = 0; k < n; ++k) {
      a[i][k] = static_cast<float>(std::cos(0.37 * (i + 1) * (k + 1)) / (1.0 + std::abs(i - k)));
    }
    a[i][i] = static_cast<float>(a[i][i] + 2.0 * n * (1.0 + i % 3));
  }
  // Mirroring the upper triangle makes the float matrix exactly symmetric whatever rounding the
  // formula met.
  for (int i = 0; i < n; ++i)
    for (int k = 0; k < i; ++k) a[i][k] = a[k][i];
  return a;
}

TEST(MeshInversionSolveCG, SolvesASymmetricPositiveDefiniteSystem) {
  const int n = 40;
  const auto a = SpdMatrix(n);
  std::vector<float> b(n);
  for (int i = 0; i < n; ++i) b[i] = static_cast<float>(std::sin(i + 1.0));
  MeshInversion engine;
  DynArray<TSSEVector> rows = MatrixRows(a);
  arofdoubleM x;
  // 2n iterations allow for loss of orthogonality in single precision. The result is judged by the
  // residual it leaves.
  EngineSolveCG(engine, rows, n - 1, VectorOf(b), 1e-13, 2 * n, x);
  double residual = 0.0, norm = 0.0;
  for (int i = 0; i < n; ++i) {
    double ax = 0.0;
    // The residual is formed in double from the same float entries the solver used, so only the
    // solver's error is measured.
    for (int k = 0; k < n; ++k) ax += double{a[i][k]} * x[k];
    residual += (ax - b[i]) * (ax - b[i]);
    norm += double{b[i]} * b[i];
  }
  EXPECT_LT(std::sqrt(residual / norm), 1e-5);
}

// The exact sums of the normal matrix and the bound of single-precision
// rounding on each: the weighted sensitivities rounded once, then one
// rounding per datum added, relative to the sum of the absolute products.
struct ExactNormalMatrix {
  // sum holds the exact entries of the weighted normal matrix, and bound holds the largest
  // single-precision error each entry may carry.
  std::vector<std::vector<double>> sum, bound;
};

// j is indexed [parameter][datum] and w [datum]. Each term is the product of the two weighted
// sensitivities, summed in double.
ExactNormalMatrix ExactSums(const ararofdoubleM& j, const arofdoubleM& w) {
  const std::size_t P = j.size(), N = w.size();
  ExactNormalMatrix e{std::vector<std::vector<double>>(P, std::vector<double>(P)),
                      std::vector<std::vector<double>>(P, std::vector<double>(P))};
  const double eps = std::numeric_limits<float>::epsilon();
  for (std::size_t i = 0; i < P; ++i) {
    for (std::size_t k = 0; k < P; ++k) {
      double sum = 0.0, magnitude = 0.0;
      for (std::size_t d = 0; d < N; ++d) {
        const auto dd = static_cast<std::ptrdiff_t>(d);
        const double t = (j[static_cast<std::ptrdiff_t>(i)][dd] * w[dd]) * (j[static_cast<std::ptrdiff_t>(k)][dd] * w[dd]);
        sum += t;
        magnitude += std::fabs(t);
      }
      e.sum[i][k] = sum;
      // With N = 7 the bound is 9 float epsilons times the sum of the absolute terms: two for
      // rounding the weighted sensitivities and one for each datum added.
      e.bound[i][k] = (static_cast<double>(N) + 2.0) * eps * magnitude;
    }
  }
  return e;
}

// P parameters of N data with sensitivities of many magnitudes.
void SetSensitivities(MeshInversion& engine, int P, int N) {
  // ParamCount is set directly, without a mesh, which is all BuildNormalMatrix needs here.
  engine.Parameters.ParamCount = P;
  engine.Jacobian = ararofdoubleM(P, arofdoubleM(N));
  for (int p = 0; p < P; ++p)
    for (int d = 0; d < N; ++d) engine.Jacobian[p][d] = std::sin(0.1 * p + 0.7 * d) * std::exp(-0.01 * p) + 0.01 * d;
  engine.DataWeights = arofdoubleM(N);
  // Weights cycle through 0.5, 0.75 and 1.0, so they vary across data and cannot cancel out.
  for (int d = 0; d < N; ++d) engine.DataWeights[d] = 0.5 + 0.25 * (d % 3);
}

bool SameBits(const TSSEVector& a, const TSSEVector& b) {
  // memcmp compares bit patterns, so 0 against -0 or NaNs with different bits count as different.
  // The counts are compared first so the length read is valid.
  return a.Count() == b.Count() && std::memcmp(a.Data(), b.Data(), sizeof(float) * static_cast<std::size_t>(a.Count())) == 0;
}

// The engine scales each sensitivity row by (sum of squares)^(-1/4) and keeps the scaled rows. For
// example, a sum of 16 gives a scale of 0.5, and the normal matrix is then summed in single
// precision.
TEST(MeshInversionNormalMatrix, ScalesColumnsAndSumsInSinglePrecision) {
  // 600 rows cross the column blocks and the row chunks unevenly.
  const int P = 600, N = 7;
  MeshInversion engine;
  SetSensitivities(engine, P, N);
  const ararofdoubleM raw = engine.Jacobian;
  engine.BuildNormalMatrix();
  for (int p = 0; p < P; p += 37) {
    double sum = 0.0;
    for (double v : raw[p]) sum += v * v;
    // Every 37th parameter is checked, which reaches rows in different blocks without comparing
    // all 600.
    EXPECT_DOUBLE_EQ(engine.ParamScale[p], std::pow(sum, -0.25)) << p;
    EXPECT_DOUBLE_EQ(engine.Jacobian[p][3], raw[p][3] * engine.ParamScale[p]) << p;
  }
  // The references use the scaled Jacobian the engine left behind, so they test the summation and
  // not the scaling.
  const ExactNormalMatrix exact = ExactSums(engine.Jacobian, engine.DataWeights);
  for (int i = 0; i < P; ++i) {
    for (int k = 0; k < P; ++k) {
      const float a = engine.NormalRows[i].Data()[k];
      // ASSERT stops at the first bad entry rather than reporting up to 360,000 failures.
      ASSERT_EQ(a, engine.NormalRows[k].Data()[i]) << i << " " << k;  // exactly symmetric
      ASSERT_LE(std::fabs(a - exact.sum[i][k]), exact.bound[i][k]) << i << " " << k;
    }
  }
  EXPECT_EQ(engine.NormalRHS.Count(), P);
}

// Both the normal rows and the solution from them must match bit for bit between one and eight
// threads. The assertion fails if the split changes the order of any sum.
TEST(MeshInversionNormalMatrix, OneThreadAndManyGiveTheSameBits) {
  const int P = 600, N = 30;
  MeshInversion one, many;
  one.ThreadCount = 1;
  many.ThreadCount = 8;
  arofdoubleM xOne, xMany;
  for (MeshInversion* engine : {&one, &many}) {
    SetSensitivities(*engine, P, N);
    engine->BuildNormalMatrix();
    // With 30 data the normal matrix has rank at most 30 of 600. Adding 1 to the diagonal makes it
    // positive definite so the solve is defined.
    for (int p = 0; p < P; ++p) engine->NormalRows[p].Data()[p] += 1.0f;  // well-posed
    TSSEVector b(P);
    for (int p = 0; p < P; ++p) b.SetItem(p, static_cast<float>(std::cos(p)));
    EngineSolveCG(*engine, engine->NormalRows, P - 1, b, 1e-13, 50, engine == &one ? xOne : xMany);
  }
  for (int p = 0; p < P; ++p) ASSERT_TRUE(SameBits(one.NormalRows[p], many.NormalRows[p])) << p;
  EXPECT_EQ(xOne, xMany);
}

// The parameters of the inversion fixture with merged columns in the upper
// rows, so that most parameters have several cells.
void BuildFixtureParameters(MeshInversion& engine) {
  // Model, fixed cells and nodes are copied from the engine, so any change made to engine.Model
  // must come before this call.
  ParameterMesh& mesh = engine.Parameters;
  mesh.Model = engine.Model;
  mesh.FixedCells = engine.FixedCells;
  mesh.XNodes = engine.XNodes;
  mesh.ZNodes = engine.ZNodes;
  // These row groups merge columns in the upper rows, so a parameter spans several cells and its
  // sensitivity sums them.
  mesh.RowGroups = Points{{2, 0}, {2, 0}, {3, 1}, {1, 2}, {1, 3}};
  mesh.InversionStyle = engine.InversionStyle;
  mesh.BuildParameterMesh();
}

TEST(MeshInversionSensitivities, MatchFiniteDifferencesOfTheForwardProblem) {
  for (const int mode : {kMagneticMode, kGravityMode}) {
    MeshInversion engine;
    testing::SetUp(engine, Problem{mode, Relief::Sloping});
    for (int c = 0; c < testing::kColumns; ++c)
      for (int r = 0; r < testing::kRows; ++r) engine.Model[c][r] = 0.01 * ((c * 7 + r * 3) % 5);
    BuildFixtureParameters(engine);
    engine.CalcSensitivityMatrix();
    const int P = engine.ParamCount();
    ASSERT_GT(P, 20);
    const ararofdoubleM start = engine.Model;
    // The central difference (plus - minus) / 2h with h = 0.01 is compared within 1e-7 of the
    // parameter's largest sensitivity.
    const double h = 0.01;
    arofdoubleM plus, minus;
    for (int k = 0; k < P; ++k) {
      // Jacobian row k belongs to the active parameter ActiveParams[k]. All of its cells move
      // together by plus or minus h.
      const Points& cells = engine.Parameters.ParamCells[engine.Parameters.ActiveParams[k]];
      for (double sign : {1.0, -1.0}) {
        // Restoring the start before each sign keeps the two perturbations from adding up.
        engine.Model = start;
        for (const TIntPair& cell : cells) engine.Model[cell.A][cell.B] += sign * h;
        engine.CalcForward(false, sign > 0 ? plus : minus);
      }
      double largest = 0.0;
      for (double v : engine.Jacobian[k]) largest = std::max(largest, std::abs(v));
      // A parameter with no sensitivity at all would make the tolerance zero and the check empty.
      ASSERT_GT(largest, 0.0);
      for (std::size_t s = 0; s < plus.size(); ++s) {
        const auto j = static_cast<std::ptrdiff_t>(s);
        EXPECT_NEAR((plus[j] - minus[j]) / (2 * h), engine.Jacobian[k][j], 1e-7 * largest)
            << "mode " << mode << " parameter " << k << " station " << s;
      }
    }
  }
}

// The sensitivities come from the forward run's kernel where it holds them,
// and afresh where a station lies on a cell's outline (the limit from
// outside the cell, where the kernel has the one from inside): either way
// they must be the fields computed afresh for every cell.
TEST(MeshInversionSensitivities, TakenFromTheKernelAsComputedAfresh) {
  for (const int mode : {kMagneticMode, kGravityMode}) {
    MeshInversion engine;
    testing::SetUp(engine, Problem{mode, Relief::Flat});
    // On the ground over a top edge, at a mesh node, on a vertical edge.
    for (const auto& [x, depth] : {std::pair{150.0, 0.0}, {200.0, 40.0}, {300.0, 100.0}}) {
      engine.StationX.push_back(x);
      engine.StationDepth.push_back(depth);
    }
    arofdoubleM field;
    engine.CalcForward(true, field);
    BuildFixtureParameters(engine);
    engine.CalcSensitivityMatrix();
    const ararofdoubleM fromKernel = engine.Jacobian;
    // Once the kernel is marked dirty, the second CalcSensitivityMatrix computes every field
    // afresh, which gives the reference for the first.
    engine.KernelsDirty = true;  // no kernel to take: every field afresh
    engine.CalcSensitivityMatrix();
    const int P = engine.ParamCount();
    for (int k = 0; k < P; ++k) {
      double largest = 0.0;
      for (double v : engine.Jacobian[k]) largest = std::max(largest, std::abs(v));
      for (int s = 0; s < engine.StationX.Length(); ++s) {
        // A station on a corner has no direction to it: not a number both ways.
        if (std::isnan(engine.Jacobian[k][s]) && std::isnan(fromKernel[k][s])) continue;
        // The tolerance is 1e-12 of the parameter's largest sensitivity, so the two paths must
        // agree to rounding.
        EXPECT_NEAR(fromKernel[k][s], engine.Jacobian[k][s], 1e-12 * largest) << "mode " << mode << " parameter " << k
                                                                              << " station " << s;
      }
    }
  }
}

// The normal matrix of a mesh of unit cells with their links, from 30 data,
// and ten regularised systems over four decades of lambda.
struct BatchProblem {
  arofdoubleM lambdas;
  DynArray<TSSEVector> b;
};

// Marquardt runs without the model term, and the other styles run with it. The lambdas are 10^(-3
// + 4k/9), from 1e-3 at k = 0 to 10 at k = 9.
BatchProblem SetUpBatch(MeshInversion& engine, TInversionStyle style, int columns = 30, int rows = 20) {
  engine.InversionStyle = style;
  engine.UseModelTerm = style != TInversionStyle::Marquardt;
  BuildUnitParameters(engine, columns, rows);
  // Only 30 data against the mesh's parameters leave the normal matrix singular in exact
  // arithmetic, so lambda S carries the conditioning.
  SetSensitivities(engine, engine.ParamCount(), 30);
  engine.BuildNormalMatrix();
  BatchProblem problem;
  const int P = engine.ParamCount();
  for (int k = 0; k < 10; ++k) {
    problem.lambdas.push_back(std::pow(10.0, -3.0 + 4.0 * k / 9.0));
    TSSEVector b(P);
    // The offset k makes each system's right-hand side different from the others.
    for (int p = 0; p < P; ++p) b.SetItem(p, static_cast<float>(std::cos(0.05 * p + k)));
    problem.b.push_back(b);
  }
  return problem;
}

// A + lambda S with the shift added in double precision, then stored in
// single precision (a solve of its own) or kept in double (the exact
// system, solved by elimination as the reference).
std::vector<std::vector<double>> ShiftedMatrix(const DynArray<TSSEVector>& a, const RegularisationRows& s, double lambda) {
  // Identity rows add lambda to the diagonal only. Otherwise row i adds lambda times its diagonal
  // and lambda times its entries RowStart[i]..RowStart[i+1]-1 in the listed columns, all in
  // double.
  const int P = a.Length();
  std::vector<std::vector<double>> m(P, std::vector<double>(P));
  for (int i = 0; i < P; ++i) {
    for (int k = 0; k < P; ++k) m[i][k] = a[i].Data()[k];
    if (s.Identity) {
      m[i][i] += lambda;
      continue;
    }
    m[i][i] += lambda * s.Diagonal[i];
    for (int e = s.RowStart[i]; e < s.RowStart[i + 1]; ++e) m[i][s.Column[e]] += lambda * s.Entry[e];
  }
  return m;
}

// Each double entry is rounded to float once, as the engine would store a matrix of its own.
DynArray<TSSEVector> SingleRows(const std::vector<std::vector<double>>& m) {
  std::vector<std::vector<float>> f(m.size());
  for (std::size_t i = 0; i < m.size(); ++i) f[i].assign(m[i].begin(), m[i].end());
  return MatrixRows(f);
}

// The distance is measured relative to y, so y must be the reference. A zero y gives a division by
// zero.
double RelativeDistance(const arofdoubleM& x, const arofdoubleM& y) {
  double d = 0.0, n = 0.0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    const auto j = static_cast<std::ptrdiff_t>(i);
    d += (x[j] - y[j]) * (x[j] - y[j]);
    n += y[j] * y[j];
  }
  return std::sqrt(d / n);
}

// m is taken by value, so the caller's matrix survives the elimination. b enters from its float
// values, which are the ones the solvers see.
arofdoubleM SolveExactly(std::vector<std::vector<double>> m, const TSSEVector& b) {
  const int n = b.Count();
  arofdoubleM x(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) x[i] = b.Data()[i];
  for (int c = 0; c < n; ++c) {  // symmetric positive definite: no pivoting needed
    for (int r = c + 1; r < n; ++r) {
      const double f = m[r][c] / m[c][c];
      for (int k = c; k < n; ++k) m[r][k] -= f * m[c][k];
      x[r] -= f * x[c];
    }
  }
  for (int r = n - 1; r >= 0; --r) {
    for (int k = r + 1; k < n; ++k) x[r] -= m[r][k] * x[k];
    x[r] /= m[r][r];
  }
  return x;
}

// Each system in a batch must give the same bits, end and iteration count as it gives alone. Its
// accuracy against the exact solution must match a solve of its own on the shifted matrix rounded
// to float.
TEST(MeshInversionSolveCGBatch, EachSystemAsIfSolvedAloneOnTheShiftedMatrix) {
  for (const TInversionStyle style : {TInversionStyle::Marquardt, TInversionStyle::Occam}) {
    MeshInversion engine;
    const BatchProblem problem = SetUpBatch(engine, style, 20, 15);
    const RegularisationRows S = engine.BuildRegularisationRows();
    // Only Marquardt regularises with the identity, and Occam's rows carry the links.
    ASSERT_EQ(S.Identity, style == TInversionStyle::Marquardt);
    const int limit = 2 * engine.ParamCount();
    ararofdoubleM x;
    const std::vector<CGSummary> batch =
        EngineSolveCGBatch(engine, engine.NormalRows, S, problem.lambdas, problem.b, MeshInversion::kSolveTolerance, limit, x);
    ASSERT_EQ(batch.size(), 10u);
    for (int k = 0; k < 10; ++k) {
      // Alone in a batch of one: the same bits and the same end.
      ararofdoubleM alone;
      DynArray<TSSEVector> b(1);
      b[0] = problem.b[k];
      const CGSummary single = EngineSolveCGBatch(engine, engine.NormalRows, S, arofdoubleM{problem.lambdas[k]}, b,
                                                   MeshInversion::kSolveTolerance, limit, alone)[0];
      EXPECT_EQ(alone[0], x[k]) << StyleNumber(style) << " " << k;
      EXPECT_EQ(single.End, batch[k].End) << StyleNumber(style) << " " << k;
      EXPECT_EQ(single.Iterations, batch[k].Iterations) << StyleNumber(style) << " " << k;
      // Against the exact solution, the batch does as well as a solve of
      // its own on the shifted matrix rounded to single precision, within
      // the scatter of single-precision solves of a system this ill-posed.
      const std::vector<std::vector<double>> shifted = ShiftedMatrix(engine.NormalRows, S, problem.lambdas[k]);
      DynArray<TSSEVector> rows = SingleRows(shifted);
      arofdoubleM own;
      EngineSolveCG(engine, rows, engine.ParamCount() - 1, problem.b[k], MeshInversion::kSolveTolerance, limit, own);
      const arofdoubleM exact = SolveExactly(shifted, problem.b[k]);
      // The floor of 1e-5 covers systems where the solve of its own is already very close. The
      // factor of 3 allows for scatter between single-precision solves.
      EXPECT_LT(RelativeDistance(x[k], exact), std::max(1e-5, 3.0 * RelativeDistance(own, exact))) << StyleNumber(style) << " " << k;
    }
  }
}

// Normwise backward error of x as a solution of m x = b: how far the system
// must move for x to solve it exactly.
double BackwardError(const std::vector<std::vector<double>>& m, const arofdoubleM& x, const arofdoubleM& b) {
  // The formula is max |m x - b| / (max row sum of |m| x max |x| + max |b|). For example, a
  // residual of 1e-6 with a row sum of 10, |x| of 1 and |b| of 1 gives about 9.1e-8.
  double residual = 0.0, matrix = 0.0, xs = 0.0, bs = 0.0;
  for (std::size_t i = 0; i < m.size(); ++i) {
    double r = -b[static_cast<std::ptrdiff_t>(i)], row = 0.0;
    for (std::size_t k = 0; k < m.size(); ++k) {
      r += m[i][k] * x[static_cast<std::ptrdiff_t>(k)];
      row += std::fabs(m[i][k]);
    }
    residual = std::max(residual, std::fabs(r));
    matrix = std::max(matrix, row);
    xs = std::max(xs, std::fabs(x[static_cast<std::ptrdiff_t>(i)]));
    bs = std::max(bs, std::fabs(b[static_cast<std::ptrdiff_t>(i)]));
  }
  return residual / (matrix * xs + bs);
}

// The smallest lambdas of a search leave the shifted matrix too
// ill-conditioned for single precision: with a stall window the batch gives
// those systems up early, and the direct solve then returns a solution of
// the double-precision system, which the stalled iterate is not.
TEST(MeshInversionSolveCGBatch, StalledSystemsAreSolvedDirectly) {
  // Lambdas run from 1e-9 to 1e-3, and a stall window of 50 lets the batch give up on the systems
  // that stop improving.
  for (const TInversionStyle style : {TInversionStyle::Marquardt, TInversionStyle::Smoothness}) {
    MeshInversion engine;
    BatchProblem problem = SetUpBatch(engine, style, 20, 15);
    for (int k = 0; k < 10; ++k) problem.lambdas[k] = std::pow(10.0, -9.0 + 6.0 * k / 9.0);
    const int P = engine.ParamCount();
    const RegularisationRows S = engine.BuildRegularisationRows();
    ararofdoubleM x;
    const std::vector<CGSummary> solves = EngineSolveCGBatch(engine, engine.NormalRows, S, problem.lambdas, problem.b,
                                                              MeshInversion::kSolveTolerance, 2 * P, x, 50);
    const ExactNormalMatrix exact = ExactSums(engine.Jacobian, engine.DataWeights);
    int stalled = 0;
    for (int k = 0; k < 10; ++k) {
      const double lambda = problem.lambdas[k];
      // The reference system starts from the double-precision sums, not the float rows. A backward
      // error under 1e-14 against it is far below what the rows' single-precision rounding allows.
      std::vector<std::vector<double>> system = exact.sum;
      for (int i = 0; i < P; ++i) {
        if (S.Identity) {
          system[i][i] += lambda;
          continue;
        }
        system[i][i] += lambda * S.Diagonal[i];
        for (int e = S.RowStart[i]; e < S.RowStart[i + 1]; ++e) system[i][S.Column[e]] += lambda * S.Entry[e];
      }
      arofdoubleM b(static_cast<std::size_t>(P));
      for (int i = 0; i < P; ++i) b[i] = problem.b[k].Data()[i];
      arofdoubleM direct;
      // Every lambda must have a direct solution, whether or not its iterative solve stalled.
      ASSERT_TRUE(engine.SolveDirectly(S, lambda, b, direct)) << StyleNumber(style) << " " << k;
      EXPECT_LT(BackwardError(system, direct, b), 1e-14) << StyleNumber(style) << " " << k;
      if (solves[k].End != CGEnd::Stalled) continue;
      ++stalled;
      EXPECT_TRUE(NeedsDirectSolve(solves[k]));
      EXPECT_LT(solves[k].Iterations, 2 * P);
      // A stalled iterate must be well short of solving the double-precision system, which is why
      // the direct solve is needed.
      EXPECT_GT(BackwardError(system, x[k], b), 1e-10) << StyleNumber(style) << " " << k;
    }
    // At least one system per style must stall, or the checks above would test nothing.
    EXPECT_GT(stalled, 0) << StyleNumber(style);
  }
}

// Systems that finish within 20 iterations must be bit for bit the same as without a budget. Those
// still running at 20 end as OverBudget after exactly 20 and need the direct solve.
TEST(MeshInversionSolveCGBatch, ABudgetEndsTheSystemsStillRunning) {
  MeshInversion engine;
  const BatchProblem problem = SetUpBatch(engine, TInversionStyle::Occam);
  const RegularisationRows S = engine.BuildRegularisationRows();
  const int P = engine.ParamCount();
  ararofdoubleM free, budgeted;
  const std::vector<CGSummary> whole =
      EngineSolveCGBatch(engine, engine.NormalRows, S, problem.lambdas, problem.b, MeshInversion::kSolveTolerance, 2 * P, free);
  const std::vector<CGSummary> cut = EngineSolveCGBatch(engine, engine.NormalRows, S, problem.lambdas, problem.b,
                                                         MeshInversion::kSolveTolerance, 2 * P, budgeted, 0, 20);
  for (int k = 0; k < 10; ++k) {
    if (whole[k].Iterations <= 20) {
      EXPECT_EQ(cut[k].End, whole[k].End) << k;  // done within the budget: untouched
      EXPECT_EQ(budgeted[k], free[k]) << k;
    } else {
      EXPECT_EQ(cut[k].End, CGEnd::OverBudget) << k;
      EXPECT_EQ(cut[k].Iterations, 20) << k;
      EXPECT_TRUE(NeedsDirectSolve(cut[k])) << k;
    }
  }
}

TEST(MeshInversionSolveCGBatch, OneThreadAndManyGiveTheSameBits) {
  ararofdoubleM x[2];
  std::vector<CGSummary> summaries[2];
  for (const int i : {0, 1}) {
    MeshInversion engine;
    engine.ThreadCount = i == 0 ? 1 : 8;
    const BatchProblem problem = SetUpBatch(engine, TInversionStyle::Focused);
    // Threshold and value are set after SetUpBatch but before BuildRegularisationRows, so S
    // carries focusing weights that differ from parameter to parameter.
    engine.FocusThreshold = {0.1, 0.1};
    engine.Parameters.ParamValues[17] = 0.3;  // uneven focusing weights
    summaries[i] = EngineSolveCGBatch(engine, engine.NormalRows, engine.BuildRegularisationRows(), problem.lambdas,
                                       problem.b, MeshInversion::kSolveTolerance, 1200, x[i]);
  }
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(x[0][k], x[1][k]) << k;
    EXPECT_EQ(summaries[0][k].Iterations, summaries[1][k].Iterations) << k;
  }
}

// With a zero matrix and lambda 2 the system is 2x = b, so x = {1, -2, 3} in one step. The zero
// right-hand side keeps {7, 7}, the NaN one is zeroed to length 3, and the whole batch pumps once.
TEST(MeshInversionSolveCGBatch, EarlyExitsArePerSystem) {
  // A zero matrix: only lambda times the identity is left.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  RecordingHost host;
  MeshInversion engine(host);
  DynArray<TSSEVector> rows = MatrixRows(std::vector<std::vector<float>>(3, std::vector<float>(3, 0.0f)));
  DynArray<TSSEVector> b;
  for (const std::vector<float>& v : {std::vector<float>{2, -4, 6}, {0, 0, 0}, {1, nan, 1}}) b.push_back(VectorOf(v));
  ararofdoubleM x = {{}, {7, 7}, {}};
  const std::vector<CGSummary> s = EngineSolveCGBatch(engine, rows, RegularisationRows{}, arofdoubleM{2, 1, 1}, b, 1e-13, 6, x);
  EXPECT_EQ(s[0].End, CGEnd::Converged);
  EXPECT_EQ(s[0].Iterations, 1);
  EXPECT_EQ(x[0], (arofdoubleM{1, -2, 3}));
  EXPECT_EQ(s[1].End, CGEnd::ZeroRightHandSide);
  EXPECT_EQ(x[1], (arofdoubleM{7, 7}));
  EXPECT_EQ(s[2].End, CGEnd::NotANumberStart);
  EXPECT_EQ(x[2], (arofdoubleM{0, 0, 0}));
  EXPECT_EQ(host.messagePumps, 1);

  // Nothing to solve: no pump. A not-a-number entry ends the solve.
  EngineSolveCGBatch(engine, rows, RegularisationRows{}, arofdoubleM{1}, DynArray<TSSEVector>{b[1]}, 1e-13, 6, x);
  EXPECT_EQ(host.messagePumps, 1);
  // A NaN on the diagonal of row 1 spoils the residual after a step, not the start.
  rows[1].SetItem(1, nan);
  EXPECT_EQ(EngineSolveCGBatch(engine, rows, RegularisationRows{}, arofdoubleM{1}, DynArray<TSSEVector>{b[0]}, 1e-13, 6, x)[0].End,
            CGEnd::NotANumberResidual);
}

// The first run learns the longest iteration count and that a long batch pumps more than once. The
// second sets the stop flag in its first pump.
TEST(MeshInversionSolveCGBatch, AStopRequestEndsTheBatchPromptly) {
  RecordingHost host;
  MeshInversion engine(host);
  const BatchProblem problem = SetUpBatch(engine, TInversionStyle::Occam);
  const RegularisationRows S = engine.BuildRegularisationRows();
  ararofdoubleM x;
  const std::vector<CGSummary> whole =
      EngineSolveCGBatch(engine, engine.NormalRows, S, problem.lambdas, problem.b, MeshInversion::kSolveTolerance, 1200, x);
  int longest = 0;
  for (const CGSummary& s : whole) longest = std::max(longest, s.Iterations);
  ASSERT_GT(host.messagePumps, 1);  // a long batch lets messages run before its end

  host.messagePumps = 0;
  host.onProcessMessages = [&] { engine.StopRequested = true; };
  const std::vector<CGSummary> stopped =
      EngineSolveCGBatch(engine, engine.NormalRows, S, problem.lambdas, problem.b, MeshInversion::kSolveTolerance, 1200, x);
  EXPECT_EQ(host.messagePumps, 1);  // no pump after the stop
  // Every system must end before the longest count. Systems still running at the stop share system
  // 0's count and must end as Stopped.
  for (const CGSummary& s : stopped) {
    EXPECT_LT(s.Iterations, longest);
    if (s.Iterations == stopped[0].Iterations) {
      EXPECT_EQ(s.End, CGEnd::Stopped);
    }
  }
  EXPECT_EQ(stopped[0].End, CGEnd::Stopped);
}

// Each call throws IndexError for a different mismatch: a regularisation column of 3 in a 3 x 3
// system, a right-hand side of length 2, and two lambdas against one right-hand side.
TEST(MeshInversionSolveCGBatch, MismatchedOperandsRaiseAnIndexError) {
  MeshInversion engine;
  DynArray<TSSEVector> rows = MatrixRows(Identity(3));
  ararofdoubleM x;
  RegularisationRows outOfRange;
  outOfRange.Identity = false;
  outOfRange.Diagonal = {1, 1, 1};
  outOfRange.RowStart = {0, 1, 1, 1};
  outOfRange.Column = {3};
  outOfRange.Entry = {-1};
  const DynArray<TSSEVector> three{VectorOf({1, 2, 3})};
  EXPECT_THROW(EngineSolveCGBatch(engine, rows, outOfRange, arofdoubleM{1}, three, 1e-13, 6, x), IndexError);
  EXPECT_THROW(EngineSolveCGBatch(engine, rows, RegularisationRows{}, arofdoubleM{1}, DynArray<TSSEVector>{VectorOf({1, 2})}, 1e-13, 6, x),
               IndexError);
  EXPECT_THROW(EngineSolveCGBatch(engine, rows, RegularisationRows{}, arofdoubleM{1, 2}, three, 1e-13, 6, x), IndexError);
}

}  // namespace
}  // namespace halvex
