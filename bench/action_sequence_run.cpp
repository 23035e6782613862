// Plays a long seeded sequence of a user's actions on the real window
// (offscreen) and checks the window after every step, as the CI test
// tests/app/window/action_sequence_test.cpp does for a few short seeds.
//
// Usage: action_sequence_run [--seed S] [--steps N] [--seeds K] [--example]
//                            [--skip RULE,RULE...] [--quiet] [--verbose]
//
// --seeds K plays the seeds S, S+1, ... S+K-1 in turn, each N steps.
// --example adds the example project (100 stations a field) to the small
// projects. --skip passes over the named rules (a group such as
// "fresh-project" passes over all its parts) while a fault is mended.
// A broken rule prints the seed, the step and every action before it, and
// the tool exits with 1; otherwise it prints the steps played and the time
// a step took. --verbose prints every action as it is played.

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/window/action_player.h"

namespace {

struct Arguments {
  std::uint64_t seed = 1;
  int steps = 10000;
  int seeds = 1;
  bool example = false;
  bool quiet = false;
  bool verbose = false;
  QStringList skipped;
};

bool Parse(int argc, char** argv, Arguments& arguments) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    const bool hasValue = i + 1 < argc;
    if (name == "--example") {
      arguments.example = true;
    } else if (name == "--verbose") {
      arguments.verbose = true;
    } else if (name == "--quiet") {
      arguments.quiet = true;
    } else if (name == "--seed" && hasValue) {
      arguments.seed = std::strtoull(argv[++i], nullptr, 10);
    } else if (name == "--steps" && hasValue) {
      arguments.steps = std::atoi(argv[++i]);
    } else if (name == "--seeds" && hasValue) {
      arguments.seeds = std::atoi(argv[++i]);
    } else if (name == "--skip" && hasValue) {
      arguments.skipped = QString::fromLocal8Bit(argv[++i]).split(QLatin1Char(','), Qt::SkipEmptyParts);
    } else {
      return false;
    }
  }
  return arguments.steps > 0 && arguments.seeds > 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication application(argc, argv);
  Arguments arguments;
  if (!Parse(argc, argv, arguments)) {
    std::fprintf(stderr,
                 "usage: action_sequence_run [--seed S] [--steps N] [--seeds K] [--example] "
                 "[--skip RULE,RULE...] [--quiet] [--verbose]\n");
    return 2;
  }
  int failures = 0;
  for (int k = 0; k < arguments.seeds; ++k) {
    const std::uint64_t seed = arguments.seed + static_cast<std::uint64_t>(k);
    QTemporaryDir folder;
    halvex::test::PlayerOptions options;
    options.seed = seed;
    options.steps = arguments.steps;
    options.folder = folder.path();
    options.withExample = arguments.example;
    options.skipped = arguments.skipped;
    if (!arguments.quiet) {
      options.onStep = [verbose = arguments.verbose](int step, const QString& action) {
        if (verbose || (step + 1) % 500 == 0) std::fprintf(stderr, "step %d: %s\n", step + 1, qPrintable(action));
      };
    }
    const auto start = std::chrono::steady_clock::now();
    const halvex::test::PlayResult result = halvex::test::ActionPlayer(options).Play();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int played = result.violation ? result.step + 1 : arguments.steps;
    if (result.violation) {
      ++failures;
      std::printf("%s", qPrintable(result.Report(seed)));
    }
    std::printf("seed %llu: %d steps in %.1f s (%.1f ms a step)%s\n", static_cast<unsigned long long>(seed), played,
                seconds, 1000.0 * seconds / played, result.violation ? ", broke a rule" : ", nothing found");
    std::fflush(stdout);
  }
  return failures == 0 ? 0 : 1;
}
