#pragma once
// Every enumeration of the chart layer in one place. The ordinals are the
// numbers that settings texts store, so they must never be renumbered;
// new members go at the end.

namespace halvex {

// Line style of a pen.
enum class TPenStyle : int {
  Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4, Clear = 5,
  InsideFrame = 6
};

// How a pen combines with the pixels below it. Copy is the ordinary mode;
// NotXor inverts, which is what rubber bands and cursor frames use.
enum class TPenMode : int {
  Black = 0, White = 1, Nop = 2, Not = 3, Copy = 4, NotCopy = 5,
  MergePenNot = 6, MaskPenNot = 7, MergeNotPen = 8, MaskNotPen = 9,
  Merge = 10, NotMerge = 11, Mask = 12, NotMask = 13, Xor = 14, NotXor = 15
};

// Cap of a wide pen.
enum class TPenEndStyle : int { Round = 0, Square = 1, Flat = 2 };

// Fill style of a brush; 0..7 are also the hatch codes of borehole logs.
enum class TBrushStyle : int {
  Solid = 0, Clear = 1, Horizontal = 2, Vertical = 3, FDiagonal = 4,
  BDiagonal = 5, Cross = 6, DiagCross = 7
};

enum class TGradientDirection : int {
  TopBottom = 0, BottomTop = 1, LeftRight = 2, RightLeft = 3, FromCenter = 4,
  FromTopLeft = 5, FromBottomLeft = 6, Radial = 7, DiagonalUp = 8,
  DiagonalDown = 9
};

enum class TFontPitch : int { Default = 0, Variable = 1, Fixed = 2 };

// Shape of the symbol drawn at each point of a line or point series.
enum class TSeriesPointerStyle : int {
  Rectangle = 0, Circle = 1, Triangle = 2, DownTriangle = 3, Cross = 4,
  DiagCross = 5, Star = 6, Diamond = 7, SmallDot = 8, Nothing = 9,
  LeftTriangle = 10, RightTriangle = 11, Hexagon = 12
};

// What the labels of an axis show.
enum class TAxisLabelStyle : int {
  Auto = 0, None = 1, Value = 2, Mark = 3, Text = 4, PointValue = 5
};

// Alignment of axis labels against the axis line.
enum class TAxisLabelAlign : int { Default = 0, Opposite = 1 };

// Whether an axis position offset is in percent of the plot or in pixels.
enum class TPositionUnits : int { Percent = 0, Pixels = 1 };

// Which horizontal and vertical axes a series is drawn against.
enum class THorizAxis : int { Top = 0, Bottom = 1, Both = 2 };
enum class TVertAxis : int { Left = 0, Right = 1, Both = 2 };

// Order in which a series keeps its values as points are added.
enum class TValueOrder : int { None = 0, Ascending = 1, Descending = 2 };

// What the marks (point labels) of a series show.
enum class TSeriesMarksStyle : int {
  Value = 0, Percent = 1, Label = 2, LabelPercent = 3, LabelValue = 4,
  Legend = 5, PercentTotal = 6, LabelPercentTotal = 7, XValue = 8, XY = 9
};

// Outline of a mark's frame.
enum class TMarksShapeStyle : int { Rectangle = 0, RoundRectangle = 1 };

// Head of a callout arrow.
enum class TArrowHeadStyle : int { None = 0, Line = 1, Solid = 2 };

// Bevel of a mark's frame.
enum class TBevelStyle : int { None = 0, Lowered = 1, Raised = 2 };

// Directions in which the user may pan a chart by dragging.
enum class TPanningMode : int { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

// Unit of the chart margins.
enum class TMarginUnits : int { Percent = 0, Pixels = 1 };

// Where the legend stands beside the plot.
enum class TLegendAlignment : int { Left = 0, Right = 1, Top = 2, Bottom = 3 };

// What the legend's check boxes show and toggle.
enum class TLegendCheckMode : int { Visible = 0, XAuto = 1, YAuto = 2 };

}  // namespace halvex
