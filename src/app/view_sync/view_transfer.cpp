/*
 * Carries one section view's look onto the other kind of view. Each axis is copied through its
 * settings text and then made automatic. The middle colour lists are reversed on the way across.
 */
#include "app/view_sync/view_transfer.h"

#include "chartext/axis_settings_text.h"
#include "views/model_section/model_section_2d.h"
#include "views/contour_section/pseudo_section_2d.h"

namespace halvex {
namespace {

// Returns a new array in reverse order, each element cast to To. For example, {a, b, c} becomes
// {c, b, a}, and an empty array stays empty.
template <class To, class From>
DynArray<To> Reversed(const DynArray<From>& colors) {
  const int n = colors.Length();
  DynArray<To> reversed(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) reversed[i] = static_cast<To>(colors[n - 1 - i]);
  return reversed;
}

}  // namespace

void CopyAxesLook(const TChart& from, TChart& to) {
  const auto source = from.Axes();
  const auto dest = to.Axes();
  // Loops over the destination's axes and reads the source at the same index.
  for (std::size_t i = 0; i < dest.size(); ++i) {
    ApplyAxisSettingsText(*dest[i], AxisSettingsText(*source[i]), false);
    dest[i]->SetAutomatic(true);
  }
}

void Copymodeltopseudo(const TTModelSection2d& model, TPseudoSection2d& contour) {
  CopyAxesLook(model, contour);
  contour.MarginBottom = model.MarginBottom;
  contour.MarginLeft = model.MarginLeft;
  contour.MarginRight = model.MarginRight;
  contour.MarginTop = model.MarginTop;
  contour.FUseUserLimits = true;
  contour.FUserMin = model.FScaleMin;
  contour.FUserMax = model.FScaleMax;
  contour.FMinContourColor = static_cast<std::int32_t>(model.FMinColor);
  contour.FMaxContourColor = static_cast<std::int32_t>(model.FMaxColor);
  contour.FMidColors = Reversed<std::int32_t>(model.FMidColors);
  // Every scale mode except Linear turns the contour view's logarithmic scale on.
  contour.FLogScale = model.FScaleMode != ScaleMode::Linear;
}

void Copypseudotomodel(const TPseudoSection2d& contour, TTModelSection2d& model) {
  CopyAxesLook(contour, model);
  model.FMinColor = static_cast<ModelSectionData::Color>(contour.FMinContourColor);
  model.FMaxColor = static_cast<ModelSectionData::Color>(contour.FMaxContourColor);
  model.FMidColors = Reversed<std::int32_t>(contour.FMidColors);
  // A linear contour scale leaves FScaleMode untouched, so a model that was logarithmic stays
  // logarithmic.
  if (contour.FLogScale) model.FScaleMode = ScaleMode::Logarithmic;
}

}  // namespace halvex
