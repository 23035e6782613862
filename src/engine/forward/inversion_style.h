#pragma once
// The six inversion styles and what the engine asks of each. The forward
// problem reads the style (only the "Objects" style hands it bodies of its
// own), so the type lives here, below the inversions that mostly use it.
//
// The ordinals are the numbers stored in configuration files and settings
// and the rows of the set-up dialog's list: a number from outside becomes a
// style only through InversionStyleFromNumber, which refuses the others.

#include <optional>

namespace halvex {

enum class TInversionStyle {
  Smoothness = 0,  // "Smoothness constrained"
  Occam = 1,       // "Occam"
  Marquardt = 2,   // "Marquardt"
  Blocks = 3,      // "Blocks"
  Focused = 4,     // "Focused"
  Objects = 5,     // "Objects"
};

inline constexpr int kInversionStyleCount = 6;

constexpr int StyleNumber(TInversionStyle style) { return static_cast<int>(style); }

// The style a stored number names; nothing for a number outside 0 .. 5.
constexpr std::optional<TInversionStyle> InversionStyleFromNumber(long long number) {
  if (number < 0 || number >= kInversionStyleCount) return std::nullopt;
  return static_cast<TInversionStyle>(number);
}

// Fits drawn bodies instead of the cells of the mesh.
constexpr bool FitsObjects(TInversionStyle style) { return style == TInversionStyle::Objects; }

// Parameters are blocks of touching cells of equal value, not row groups.
constexpr bool FitsBlocks(TInversionStyle style) { return style == TInversionStyle::Blocks; }

// The regularisation is the flatness filter weighted by focusing terms.
constexpr bool IsFocused(TInversionStyle style) { return style == TInversionStyle::Focused; }

// A mesh style whose regularisation is the flatness filter (with its model
// term in the objective); the others damp with the identity.
constexpr bool UsesModelTerm(TInversionStyle style) {
  return style == TInversionStyle::Smoothness || style == TInversionStyle::Occam ||
         style == TInversionStyle::Focused;
}

// The step is pulled towards the reference model: the right-hand side and
// the misfit a trial scores carry SmoothingFactor times the model term.
constexpr bool WeighsModelTerm(TInversionStyle style) {
  return style == TInversionStyle::Occam || style == TInversionStyle::Focused;
}

}  // namespace halvex
