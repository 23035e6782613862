/*
 * Builds a palette of n + 1 entries by blending red, green and blue linearly between neighbouring
 * key colours, with each key landing on an exact entry. Colours are numbers with red in the low
 * byte. A negative colour is first resolved through ColorToRGB to a default system colour chosen
 * by its low byte, and only then split into channels.
 */
#include "views/rendering/color_ramp.h"

#include <array>

#include "engine/base/checked_int.h"
#include "engine/base/round_half_even.h"

namespace halvex {
namespace {

// The classic desktop defaults of the system colour slots 0 .. 30
// (scroll bar, background, captions, window, text, button faces, ...),
// as red | green << 8 | blue << 16.
constexpr std::array<std::int32_t, 31> kSystemColorDefaults = {
    0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
    0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
    0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
    0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xD77800, 0xF0F0F0};

struct Rgb {
  int red;
  int green;
  int blue;
};

Rgb SplitColor(std::int32_t color) {
  const std::int32_t rgb = ColorToRGB(color);
  return Rgb{rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF};
}

// Rounds half to even: blending 0 and 255 at s = 0.5 gives 127.5, which becomes 128.
int BlendChannel(int first, int second, double s) {
  return RoundHalfEvenInt(first + (second - first) * s);
}

void BlendPair(std::int32_t firstColor, std::int32_t secondColor, int p, int q, arofintM& colors) {
  const Rgb first = SplitColor(firstColor);
  const Rgb second = SplitColor(secondColor);
  for (int i = p; i <= q; ++i) {
    // s runs from 0 at p to 1 at q, so the end entries are the key colours themselves.
    const double s = static_cast<double>(i - p) / (q - p);
    const int red = BlendChannel(first.red, second.red, s);
    const int green = BlendChannel(first.green, second.green, s);
    const int blue = BlendChannel(first.blue, second.blue, s);
    colors[i] = red | (green << 8) | (blue << 16);
  }
}

}  // namespace

std::int32_t ColorToRGB(std::int32_t color) {
  if (color >= 0) return color;
  const std::size_t slot = static_cast<std::uint32_t>(color) & 0xFFu;
  // Slots beyond the table give 0, which is black.
  return slot < kSystemColorDefaults.size() ? kSystemColorDefaults[slot] : 0;
}

void BuildColorRamp(int n, const arofintM& keyColors, arofintM& colors) {
  const int count = CheckedAdd(n, 1);
  colors = arofintM(count > 0 ? static_cast<std::size_t>(count) : 0);
  const int keys = keyColors.Length();
  // With no more entries than keys, the first n + 1 keys are copied without blending.
  if (n <= keys - 1) {
    for (int i = 0; i <= n; ++i) colors[i] = keyColors[i];
    return;
  }
  for (int j = 0; j + 1 < keys; ++j) {
    // Positions in integers, so the pairs meet at exact shared entries.
    const int p = CheckedMul(j, n) / (keys - 1);
    // Example: 4 keys and n = 255 give the spans 0..85, 85..170 and 170..255. Each shared entry is
    // written twice with the same key colour.
    const int q = CheckedMul(j + 1, n) / (keys - 1);
    BlendPair(keyColors[j], keyColors[j + 1], p, q, colors);
  }
}

}  // namespace halvex
