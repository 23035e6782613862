// Seeded random sequences of a user's actions on the real window: after
// every step the window shows the open project whole and right, no edit is
// lost without the question, and the data chart stands over the section.
// bench/action_sequence_run plays longer sequences from the command line.
//
// HALVEX_SEQUENCE_SKIP="alignment,fresh-project" passes over the rules it
// names (window_invariants.h, action_player.h) while a fault is mended.

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdlib>

#include "app/window/action_player.h"

namespace halvex::test {
namespace {

QStringList SkippedRules() {
  const char* named = std::getenv("HALVEX_SEQUENCE_SKIP");
  if (named == nullptr) return {};
  return QString::fromLocal8Bit(named).split(QLatin1Char(','), Qt::SkipEmptyParts);
}

PlayResult PlaySeed(std::uint64_t seed, int steps) {
  QTemporaryDir folder;
  PlayerOptions options;
  options.seed = seed;
  options.steps = steps;
  options.folder = folder.path();
  options.skipped = SkippedRules();
  return ActionPlayer(options).Play();
}

class ActionSequenceTest : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(ActionSequenceTest, EveryStepLeavesTheWindowShowingTheOpenProjectWhole) {
  const PlayResult result = PlaySeed(GetParam(), 40);
  EXPECT_FALSE(result.violation) << result.Report(GetParam()).toStdString();
}

INSTANTIATE_TEST_SUITE_P(FixedSeeds, ActionSequenceTest, ::testing::Values(1, 2, 3, 4, 5, 6));

// One longer sequence, in which pans and zooms come before a new mesh and
// a new project: a fault in carrying the distance range across them shows
// only after hundreds of steps.
constexpr std::uint64_t kLongSeed = 21;
constexpr int kLongSteps = 700;

TEST(ActionSequenceLong, ASeedOfHundredsOfStepsLeavesTheWindowShowingTheOpenProjectWhole) {
  const PlayResult result = PlaySeed(kLongSeed, kLongSteps);
  EXPECT_FALSE(result.violation) << result.Report(kLongSeed).toStdString();
}

// A failure is replayed from its seed: the same seed plays the same actions.
TEST(ActionSequence, ASeedPlaysTheSameActionsAgain) {
  const PlayResult first = PlaySeed(11, 5);
  const PlayResult second = PlaySeed(11, 5);
  // The folders differ; the actions name files by their place in them.
  auto strip = [](QStringList actions) {
    actions.replaceInStrings(QRegularExpression(QStringLiteral("/[^ ,]*/")), QStringLiteral("/"));
    return actions;
  };
  EXPECT_EQ(strip(first.actions), strip(second.actions));
  EXPECT_GE(first.actions.size(), 2);
}

}  // namespace
}  // namespace halvex::test
