/*
 * Tests that a control-group memory limit is read correctly from a directory tree laid out like
 * /sys/fs/cgroup, and that the memory estimates compare as expected. The fixture makes a directory
 * for each test, writes limit files into it, and passes its root plus a /proc/self/cgroup-style
 * text to ControlGroupLimitBytes. A table of such texts then fixes which limit comes out for
 * version 2 (memory.max) and version 1 (memory.limit_in_bytes) lines, alone or together. A second
 * test checks that physical memory is positive, that the fallback adds to the inversion estimate
 * only for some sizes, and that the forward estimate scales with the cells.
 */
#include "engine/parallel/memory_budget.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace halvex {
namespace {

namespace fs = std::filesystem;

// A /sys/fs/cgroup-like tree in a directory of its own.
class ControlGroupTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // Naming the directory after the current test keeps tests from sharing a tree, and remove_all
    // first clears anything left by a run that stopped before TearDown.
    root_ = fs::temp_directory_path() /
            ("halvex_cgroup_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  void Write(const std::string& file, const std::string& text) {
    const fs::path path = root_ / file;
    fs::create_directories(path.parent_path());
    // The stream is a temporary, so the file is closed at the end of this statement, before Limit
    // reads it; parent directories are made first so nested group paths such as user.slice/session
    // can be written.
    std::ofstream(path) << text;
  }
  std::uint64_t Limit(const std::string& procSelfCgroup) const {
    return ControlGroupLimitBytes(root_.string(), procSelfCgroup);
  }

  fs::path root_;
};

// For "0::/user.slice/session" the group holds "max", its parent user.slice holds 6442450944 and
// the root holds "max", so the expected limit is 6442450944; with no number anywhere on the path
// the result is 0.
TEST_F(ControlGroupTree, TheLowestLimitOfTheGroupAndItsParentsCounts) {
  Write("memory.max", "max\n");
  Write("user.slice/memory.max", "6442450944\n");
  Write("user.slice/session/memory.max", "max\n");
  // The version 1 root holds a huge value, and the test expects it returned as it stands rather
  // than read as no limit.
  Write("memory/memory.limit_in_bytes", "9223372036854771712\n");
  Write("memory/docker/abc/memory.limit_in_bytes", "2147483648\n");
  struct Case {
    const char* name;
    std::string cgroup;
    std::uint64_t limit;
  };
  const Case cases[] = {
      {"version 2, limit on a parent", "0::/user.slice/session\n", 6442450944ull},
      {"version 2, no limit up to the root", "0::/\n", 0},
      {"version 2, a group without files", "0::/other/group\n", 0},
      {"version 1, memory among other controllers", "4:cpu,memory:/docker/abc\n", 2147483648ull},
      {"version 1, no limit (the kernel's largest)", "4:memory:/\n", 9223372036854771712ull},
      {"both, the lower", "4:memory:/docker/abc\n0::/user.slice/session\n", 2147483648ull},
      {"not memory, nor version 2", "3:cpu:/docker/abc\n", 0},
      {"no text", "", 0},
  };
  // The case name is streamed into each failure so a failing row can be identified.
  for (const Case& c : cases) EXPECT_EQ(Limit(c.cgroup), c.limit) << c.name;
}

TEST(MemoryBudget, TheFallbackComesOnTopAndTheForwardGrowsWithTheCells) {
  EXPECT_GT(PhysicalMemoryBytes(), 0u);
  // The fallback's matrices of order P come on top of the run's own path.
  EXPECT_GT(InversionWithFallbackBytes(201, 500, 200), 100.0 * InversionBytes(201, 500, 200));
  // With these sizes the two estimates are equal, so the fallback adds nothing here.
  EXPECT_EQ(InversionWithFallbackBytes(8000, 150, 40), InversionBytes(8000, 150, 40));
  // The forward problem grows in step with the cells (the window fits its
  // columns to the budget by it).
  EXPECT_DOUBLE_EQ(ForwardBytes(300, 2000, 4), 2.0 * ForwardBytes(300, 1000, 4));
}

}  // namespace
}  // namespace halvex
