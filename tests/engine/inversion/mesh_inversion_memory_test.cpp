#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/inversion/mesh_inversion.h"
#include "engine/parallel/memory_budget.h"
#include "engine/inversion_fixture.h"

namespace halvex {
namespace {

using testing::Problem;

// Every sample to the solves in the space of the parameters, as when the
// data space refuses them.
void SetUpParameterSpaceRun(MeshInversion& engine, TInversionStyle style) {
  Problem problem;
  problem.style = style;
  testing::SetUp(engine, problem);
  engine.SolveInDataSpace = false;
}

// A machine too small for the matrices of order P: the run ends with the
// message the window shows, before any of them is allocated, and is over
// (the button works again).
TEST(MeshInversionMemory, ParameterSpaceSolvesThatWouldNotFitAreRefusedWithTheReason) {
  for (const TInversionStyle style : {TInversionStyle::Smoothness, TInversionStyle::Focused}) {
    MeshInversion engine;
    SetUpParameterSpaceRun(engine, style);
    engine.MachineMemory = 256 * 1024;
    try {
      engine.RunMeshInversion();
      ADD_FAILURE() << "not refused, style " << StyleNumber(style);
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("The inversion of 20 stations and 50 cells needs"), std::string::npos) << message;
      EXPECT_NE(message.find("cannot solve in the space of the data"), std::string::npos) << message;
      EXPECT_NE(message.find("this machine has 1 MB"), std::string::npos) << message;
    }
    EXPECT_FALSE(engine.InversionRunning);
    EXPECT_TRUE(engine.NormalRows.empty());
  }
}

// Memory for the conjugate gradients' matrix but not for the direct
// solves' beside it: a run whose conjugate gradients converge goes on; one
// whose samples need the direct solves is refused when it first needs them.
TEST(MeshInversionMemory, TheDirectSolvesAreRefusedOnlyWhenNeeded) {
  for (const bool conjugateGradientsGiveUp : {false, true}) {
    MeshInversion engine;
    SetUpParameterSpaceRun(engine, TInversionStyle::Smoothness);
    if (conjugateGradientsGiveUp) engine.SearchStallWindow = 1;
    const double withGradients = InversionWithConjugateGradientsBytes(20, testing::kColumns, testing::kRows, engine.ThreadCount);
    const double withDirect = InversionWithFallbackBytes(20, testing::kColumns, testing::kRows, engine.ThreadCount);
    ASSERT_LT(withGradients, withDirect);
    // The budget is half the machine: room for the first, not the second.
    engine.MachineMemory = static_cast<std::uint64_t>(withGradients + withDirect);
    try {
      engine.RunMeshInversion();
      EXPECT_FALSE(conjugateGradientsGiveUp) << "not refused";
      EXPECT_EQ(engine.Iteration, engine.MaxIterations);
    } catch (const std::runtime_error& e) {
      EXPECT_TRUE(conjugateGradientsGiveUp) << e.what();
      EXPECT_NE(std::string(e.what()).find("cannot solve by conjugate gradients"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(engine.InversionRunning);
  }
}

// What only the run needed is given back when it ends, however it ends;
// the forward kernel stays for the next run of the same mesh.
TEST(MeshInversionMemory, ARunGivesBackItsMatricesWhenItEnds) {
  for (const bool dataSpace : {true, false}) {
    MeshInversion engine;
    SetUpParameterSpaceRun(engine, TInversionStyle::Smoothness);
    engine.SolveInDataSpace = dataSpace;
    engine.RunMeshInversion();
    EXPECT_TRUE(engine.Jacobian.empty()) << dataSpace;
    EXPECT_TRUE(engine.NormalRows.empty()) << dataSpace;
    EXPECT_FALSE(engine.Kernel.empty()) << dataSpace;
    // A second run from the same start, on what the first left, gives the
    // same model.
    const ararofdoubleM first = engine.Model;
    engine.Model = testing::Cells(0.0);
    arofdoubleM field;
    engine.CalcForward(true, field);
    engine.RunMeshInversion();
    EXPECT_EQ(engine.Model, first) << dataSpace;
  }
}

// A kernel large against the machine's memory goes too; the next forward
// run builds it again.
TEST(MeshInversionMemory, AKernelLargeAgainstTheMemoryIsGivenBackAfterTheRun) {
  MeshInversion engine;
  SetUpParameterSpaceRun(engine, TInversionStyle::Smoothness);
  engine.SolveInDataSpace = true;
  const arofdoubleM before = engine.CalcData;
  engine.MachineMemory = 16 * 8 * 20 * 50 - 1;  // a sixteenth just below the 20 x 50 kernel
  engine.RunMeshInversion();
  EXPECT_TRUE(engine.Kernel.empty());
  engine.Model = testing::Cells(0.0);
  arofdoubleM field;
  engine.CalcForward(false, field);
  EXPECT_EQ(field, before);
}

}  // namespace
}  // namespace halvex
