#pragma once
// Small plain records and codes of the model section.

#include <cstdint>

namespace halvex {

// A rectangle of pixels; Right and Bottom are inclusive coordinates.
struct PixelRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
};

struct ChartMargins {
  int Left = 25;
  int Right = 70;
  int Top = 1;
  int Bottom = 20;
  friend bool operator==(const ChartMargins&, const ChartMargins&) = default;
};

// A cell (column, row), or a point of a free-form outline in cells.
struct CellIndex {
  std::int32_t IX = 0;
  std::int32_t IZ = 0;
  friend bool operator==(const CellIndex&, const CellIndex&) = default;
};

// A cell lifted by a selection move.
struct MoveBufferEntry {
  std::int32_t IX = 0;
  std::int32_t IZ = 0;
  double Value = 0.0;
};

enum class MouseButton : std::uint8_t { Left, Right, Middle };

// The modifier keys and mouse buttons held during a mouse event, tested as
// a set: Has asks for one flag among any others, Is for exactly these.
struct ShiftState {
  enum Flag : std::uint8_t { Shift = 1, Alt = 2, Ctrl = 4, Left = 8, Right = 16, Middle = 32 };
  std::uint8_t Flags = 0;
  bool Has(Flag flag) const { return (Flags & flag) != 0; }
  bool Is(unsigned flags) const { return Flags == flags; }
  friend bool operator==(const ShiftState&, const ShiftState&) = default;
};

// Areas under the pointer (FHitArea).
namespace HitArea {
inline constexpr std::uint8_t Other = 0;
inline constexpr std::uint8_t ModelPicture = 1;
inline constexpr std::uint8_t DepthAxis = 2;
inline constexpr std::uint8_t DistanceAxis = 3;
inline constexpr std::uint8_t ColorBar = 4;
}  // namespace HitArea

// Colour-scale modes (FScaleMode).
namespace ScaleMode {
inline constexpr std::uint8_t Linear = 0;
inline constexpr std::uint8_t Logarithmic = 1;
inline constexpr std::uint8_t SignedLogarithmic = 2;
}  // namespace ScaleMode

// Editing tools (FTool).
namespace Tool {
inline constexpr std::uint8_t Editing = 1;
inline constexpr std::uint8_t FreeFormSelection = 2;
inline constexpr std::uint8_t MagicWand = 3;
inline constexpr std::uint8_t EllipticSelection = 4;
inline constexpr std::uint8_t RectSelection = 5;
inline constexpr std::uint8_t MovingSelection = 6;
inline constexpr std::uint8_t AddColRow = 7;
inline constexpr std::uint8_t RemoveColRow = 8;
inline constexpr std::uint8_t ResizeColRow = 9;
}  // namespace Tool

// Pointer shapes: those the node tools ask for over a mesh line, then the
// hand of the selection tools and the four-way arrows of a selection move.
enum class PointerShape : std::uint8_t { Arrow, SplitHorizontal, SplitVertical, SizeWestEast,
                                         SizeNorthSouth, Cross, Hand, SizeAll };

}  // namespace halvex
