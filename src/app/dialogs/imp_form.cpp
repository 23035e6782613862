/*
 * Shows one part of an imported model in a tool window that stays on top and is deleted when
 * closed. ShowPart loads the part's nodes, relief, scale and cells into the window's own model
 * section and redraws it in preview mode. The section's cursor moves report position and value
 * through the StatusText callback.
 */
#include "app/dialogs/imp_form.h"

#include <QVBoxLayout>

#include "app/files/import_model_file.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

TImpform::TImpform(const QString& caption, std::function<void(int, const QString&)> statusText,
                   QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), statusText_(std::move(statusText)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(caption);
  resize(578, 251);
  TModelSection2d1 = new TTModelSection2d(this);
  auto* layout = new QVBoxLayout(this);
  // Without margins the section fills the whole window.
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(TModelSection2d1);
  TModelSection2d1->FOnStatusChange = [this] { TModelSection2d1MouseMove(); };
}

void TImpform::TModelSection2d1MouseMove() {
  // Only panels 1 and 3 are written; with no callback the moves go unreported.
  if (!statusText_) return;
  const TTModelSection2d& view = *TModelSection2d1;
  statusText_(1, QString::fromStdString(view.FStatusPos));
  statusText_(3, QString::fromStdString(view.FStatusValue));
  // A preview edits nothing: its tool would only stand beside the main
  // view's own ("Editing Editing").
}

void TImpform::ShowPart(const ImportedModel& model, int part, bool smooth) {
  TTModelSection2d& view = *TModelSection2d1;
  const auto p = static_cast<std::size_t>(part);
  view.MarginTop = 30;
  view.FScaleMode = model.Logarithmic[p] ? ScaleMode::Logarithmic : ScaleMode::Linear;
  view.FColorBarCaption = model.Caption[p];
  view.FSmoothRendering = smooth;
  // Without a stretch in the file, the section keeps its own.
  if (model.ReliefStretch) view.FReliefStretch = *model.ReliefStretch;
  view.InitModel(model.XNodes, model.ZNodes, model.HalfSpace[p], model.Relief);
  view.FScaleMin = model.ScaleMin[p];
  view.FScaleMax = model.ScaleMax[p];
  view.FHalfSpaceValue = model.HalfSpace[p];
  const ararofdoubleM& values = model.Values[p];
  ararofdoubleM& cells = view.FLayers[0];
  // The reader gave one line per column and one entry per row.
  for (int c = 0; c < values.Length() && c < cells.Length(); ++c) {
    for (int r = 0; r < values[c].Length() && r < cells[c].Length(); ++r) cells[c][r] = values[c][r];
  }
  if (part == 0) {
    for (int c = 0; c < model.Fixed.Length() && c < view.FFixed.Length(); ++c) {
      // A column whose length differs from the section's is skipped whole rather than filled in
      // part.
      if (model.Fixed[c].Length() != view.FFixed[c].Length()) continue;
      for (int r = 0; r < model.Fixed[c].Length(); ++r) view.FFixed[c][r] = model.Fixed[c][r];
    }
  }
  view.ComputeSymLogC();
  view.RebuildPalette();
  view.FPreviewMode = true;
  view.ClearAndRedraw();
  show();
}

}  // namespace halvex
