// The main window's part of the program set-up: the block preview on the
// section and the routing of the section's mouse by inversion method.

#include <QPainter>

#include "app/dialogs/block_preview.h"
#include "app/window/main_form.h"
#include "engine/inversion/parameter_mesh.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {
namespace {

constexpr int kBlockPreviewPanel = 3;

}  // namespace

void TMainForm::RouteSectionMouse() {
  if (SectionMouseRouting) SectionMouseRouting();
}

void TMainForm::ShowInversionBlocks() {
  TTModelSection2d& view = *TModelSection2d1;
  if (view.FLayers[0].empty()) return;
  ParameterMesh mesh;
  const BlockPreview preview = halvex::ShowInversionBlocks(project, view, mesh);
  view.ClearAndRedraw();
  QImage& bitmap = view.FModelImageTool->Picture.EditBitmap();
  if (!bitmap.isNull()) {
    QPainter painter(&bitmap);
    DrawBlockBorders(
        painter, view, preview.Borders, [&view](double x) { return view.XToPixel(x); },
        [&view](double z) { return view.ZToPixel(z); });
  }
  view.FModelImageTool->Picture.Changed();
  // The value read-out's panel: while the dialog is open no pointer moves
  // over the section, and the run's panel keeps its phase or result.
  SetStatusText(kBlockPreviewPanel, preview.StatusText);
}

void TMainForm::EndInversionBlocks() { SetStatusText(kBlockPreviewPanel, QString()); }

}  // namespace halvex
