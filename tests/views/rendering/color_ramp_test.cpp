/*
 * Tests for building a colour ramp from key colours and for resolving system colours.
 * BuildColorRamp(steps, keys, out) fills out with steps + 1 entries and spreads the keys evenly
 * over them, blending each pair of neighbouring keys channel by channel. ColorToRGB turns the
 * high-bit system values into plain colours before any blending.
 */
#include "views/rendering/color_ramp.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace halvex {
namespace {

// Packs red into the low byte and blue into the third byte, so Rgb(255, 0, 0) is 0xFF and Rgb(0,
// 0, 255) is 0xFF0000.
constexpr std::int32_t Rgb(int red, int green, int blue) { return red | (green << 8) | (blue << 16); }

// Four steps give five entries. A quarter of the way from red to blue, red is 255 * 0.75 = 191.25,
// giving 191, and blue is 63.75, giving 64. At the midpoint both channels are 127.5, which rounds
// to the even 128.
TEST(BuildColorRamp, BlendsNeighbouringKeysWithTiesToEven) {
  arofintM colors;
  BuildColorRamp(4, arofintM{Rgb(255, 0, 0), Rgb(0, 0, 255)}, colors);
  EXPECT_EQ(colors, (arofintM{Rgb(255, 0, 0), Rgb(191, 0, 64), Rgb(128, 0, 128), Rgb(64, 0, 191),
                              Rgb(0, 0, 255)}));
}

TEST(BuildColorRamp, EveryKeyColourLandsOnItsShareOfTheRamp) {
  const arofintM keys{Rgb(0, 0, 255), Rgb(0, 128, 0), Rgb(255, 255, 0), Rgb(255, 0, 0)};
  arofintM colors;
  BuildColorRamp(250, keys, colors);
  ASSERT_EQ(colors.size(), 251u);
  EXPECT_EQ(colors[0], keys[0]);
  EXPECT_EQ(colors[83], keys[1]);   // floor(250 / 3)
  EXPECT_EQ(colors[166], keys[2]);  // floor(500 / 3)
  EXPECT_EQ(colors[250], keys[3]);
  // Green is 128 * 42 / 83 = 64.8, giving 65, and blue is 255 * 41 / 83 = 125.96, giving 126.
  EXPECT_EQ(colors[42], Rgb(0, 65, 126));  // 42 of 83 steps from blue to green
}

// With fewer steps than key gaps the keys are copied unblended. A negative step count gives an
// empty ramp.
TEST(BuildColorRamp, FewStepsCopyTheLeadingKeys) {
  const arofintM keys{Rgb(1, 2, 3), Rgb(4, 5, 6), Rgb(7, 8, 9), Rgb(10, 11, 12)};
  arofintM colors;
  BuildColorRamp(2, keys, colors);
  EXPECT_EQ(colors, (arofintM{keys[0], keys[1], keys[2]}));
  BuildColorRamp(-1, keys, colors);
  EXPECT_TRUE(colors.empty());
}

TEST(ColorToRGB, ResolvesSystemColoursAndKeepsPlainOnes) {
  EXPECT_EQ(ColorToRGB(Rgb(10, 20, 30)), Rgb(10, 20, 30));
  EXPECT_EQ(ColorToRGB(static_cast<std::int32_t>(0x80000005u)), Rgb(255, 255, 255));  // window
  EXPECT_EQ(ColorToRGB(static_cast<std::int32_t>(0x80000008u)), 0);                   // window text
  arofintM colors;
  // The system value resolves to white before blending, so the midpoint to black is 127.5, which
  // rounds to grey 128.
  BuildColorRamp(2, arofintM{static_cast<std::int32_t>(0x80000005u), 0}, colors);
  EXPECT_EQ(colors[1], Rgb(128, 128, 128));
}

}  // namespace
}  // namespace halvex
