#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/errors.h"
#include "engine/parallel/keep_alive.h"
#include "engine/inversion/mesh_inversion.h"
#include "engine/inversion_fixture.h"
#include "engine/recording_host.h"

namespace halvex {
namespace {

using testing::Problem;
using testing::RecordingHost;
using testing::Relief;

// Covers [0, 1000) once, in order, unless the keep-alive gives up.
TEST(InSlices, CoversTheRangeOnceAndStopsWhenTheKeepAliveGivesUp) {
  struct Case {
    int giveUpAtCall;  // 0: never
    bool finished;
  };
  for (const Case c : {Case{0, true}, Case{3, false}}) {
    std::vector<int> seen(1000, 0);
    std::size_t next = 0;
    int calls = 0;
    const KeepAlive keepAlive = [&] { return ++calls != c.giveUpAtCall; };
    const bool finished = InSlices(seen.size(), 10, keepAlive, [&](std::size_t begin, std::size_t end) {
      EXPECT_EQ(begin, next);
      for (std::size_t i = begin; i < end; ++i) ++seen[i];
      next = end;
    });
    EXPECT_EQ(finished, c.finished);
    EXPECT_GE(calls, c.finished ? 1 : c.giveUpAtCall);
    for (std::size_t i = 0; i < seen.size(); ++i) ASSERT_EQ(seen[i], i < next ? 1 : 0) << i;
    EXPECT_EQ(next == seen.size(), c.finished);
  }
}

// Slices that take longer than their budget shrink, but never below the
// least a caller asks for (the last slice takes what is left).
TEST(InSlices, SlowSlicesShrinkNoFurtherThanTheLeastAskedFor) {
  for (const std::size_t least : {std::size_t{1}, std::size_t{6}}) {
    std::vector<std::size_t> sizes;
    InSlices(
        24, 12, [] { return true; },
        [&](std::size_t begin, std::size_t end) {
          sizes.push_back(end - begin);
          std::this_thread::sleep_for(std::chrono::duration<double>(2.0 * kSliceSeconds));
        },
        least);
    ASSERT_GE(sizes.size(), 3u) << least;
    for (std::size_t i = 0; i + 1 < sizes.size(); ++i) EXPECT_GE(sizes[i], least) << least << " slice " << i;
    if (least == 1) {
      EXPECT_LT(*std::min_element(sizes.begin(), sizes.end() - 1), 6u);  // they do shrink
    }
  }
}

// A mesh inversion engine set up for the forward problem only, with many
// stations so that a kernel build takes several slices on one thread.
void SetUpWideSurvey(MeshInversion& engine) {
  testing::SetGeometry(engine, Problem{kMagneticMode, Relief::Sloping});
  engine.ThreadCount = 1;
  engine.StationX.clear();
  engine.StationDepth.clear();
  for (int s = 0; s < 200; ++s) {
    engine.StationX.push_back(5.0 * s + 2.5);
    engine.StationDepth.push_back(-1.0);
  }
  engine.Model[3][2] = 0.05;
}

TEST(KernelKeepAlive, AStoppedBuildIsRebuiltWholeByTheNextCall) {
  MeshInversion reference;
  SetUpWideSurvey(reference);
  arofdoubleM expected;
  reference.CalcForward(true, expected);

  MeshInversion engine;
  SetUpWideSurvey(engine);
  int calls = 0;
  engine.KernelKeepAlive = [&] { return ++calls < 2; };
  arofdoubleM field;
  engine.CalcForward(true, field);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(engine.KernelsDirty);
  engine.KernelKeepAlive = nullptr;
  engine.CalcForward(false, field);
  EXPECT_EQ(field, expected);
}

// Built in slices on several threads, as a run builds it, the kernel has
// the bits of the build in one piece on one thread, whatever the slices.
TEST(KernelKeepAlive, SlicesOnSeveralThreadsGiveTheKernelOfOnePiece) {
  MeshInversion reference;
  SetUpWideSurvey(reference);
  arofdoubleM expected;
  reference.CalcForward(true, expected);

  MeshInversion engine;
  SetUpWideSurvey(engine);
  engine.ThreadCount = 3;
  int calls = 0;
  engine.KernelKeepAlive = [&] { return ++calls > 0; };
  arofdoubleM field;
  engine.CalcForward(true, field);
  EXPECT_GE(calls, 1);
  EXPECT_EQ(field, expected);
  for (std::size_t b = 0; b < engine.Kernel.size(); ++b) {
    for (std::size_t s = 0; s < engine.Kernel.Stations(); ++s) {
      ASSERT_EQ(engine.Kernel.RowData(b)[s], reference.Kernel.RowData(b)[s]) << b << " " << s;
    }
  }
}

TEST(KernelKeepAlive, AKernelReplacedBetweenSlicesRaisesAnIndexError) {
  // A command run while the build lets messages through rebuilds the kernel
  // for other stations: the first build must not write into the new rows.
  MeshInversion engine;
  SetUpWideSurvey(engine);
  engine.KernelKeepAlive = [&] {
    engine.Kernel = KernelMatrix(engine.Kernel.size(), 3, 0.0);
    return true;
  };
  arofdoubleM field;
  EXPECT_THROW(engine.CalcForward(true, field), IndexError);
}

// Each phase's text is on screen before the phase runs (the host processes
// messages right after it), and a stop press seen there ends the run before
// the next phase.
TEST(MeshInversionPhases, EachPhaseTextIsShownAndAStopThereEndsTheRun) {
  for (const std::string phase : {"Constructing flatness filter", "Sensitivity matrix calculation"}) {
    RecordingHost host;
    MeshInversion engine(host);
    testing::SetUp(engine, Problem{kMagneticMode, Relief::Flat, TInversionStyle::Smoothness});
    std::string lastText;
    bool pumpedAfterPhase = false;
    host.onStatus = [&](std::string_view text) { lastText = text; };
    host.onProcessMessages = [&] {
      if (lastText != phase) return;
      pumpedAfterPhase = true;
      engine.StopRequested = true;
    };
    engine.RebuildKernelAndRunMeshInversion();
    EXPECT_TRUE(pumpedAfterPhase) << phase;
    EXPECT_FALSE(engine.InversionRunning) << phase;
    EXPECT_TRUE(host.TextsStartingWith("Iteration").empty()) << phase;
    EXPECT_EQ(host.texts.back(), "") << phase;
  }
}

TEST(MeshInversionPhases, RebuildingTheKernelInsideTheRunGivesTheSameModel) {
  ararofdoubleM models[2];
  for (const bool inside : {false, true}) {
    MeshInversion engine;
    testing::SetUp(engine, Problem{kGravityMode, Relief::Sloping, TInversionStyle::Focused});
    engine.MaxIterations = 2;
    if (inside) {
      engine.RebuildKernelAndRunMeshInversion();
    } else {
      arofdoubleM field;
      engine.CalcForward(true, field);
      engine.RunMeshInversion();
    }
    models[inside] = engine.Model;
  }
  EXPECT_EQ(models[0], models[1]);
}

}  // namespace
}  // namespace halvex
