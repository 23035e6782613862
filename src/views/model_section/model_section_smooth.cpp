// The smooth picture of the model section: its renderer draws into the
// model bitmap, so the picture tool, the colour bar and the after-draw
// marks work on it as on the block picture.

#include <cstdlib>

#include "views/model_section/model_section_2d.h"

namespace halvex {

namespace {

QSize PictureSize(const TImageRect& r) {
  return QSize(std::abs(r.Right - r.Left), std::abs(r.Bottom - r.Top));
}

}  // namespace

void TTModelSection2d::EnableSmoothRendering() {
  FSmoothRenderer.CreateContext(PictureSize(FModelImageTool->ImageRect));
  BuildPaletteTexture();
  RenderSmooth();
}

void TTModelSection2d::BuildPaletteTexture() { FSmoothRenderer.BuildPaletteTexture(FPalette); }

void TTModelSection2d::RenderSmooth() {
  if (!FSmoothRenderer.HasTexels()) BuildPaletteTexture();
  const SmoothPixelMapping map{[this](double x) { return FModelImageTool->ValueToImageX(x); },
                               [this](double z) { return FModelImageTool->ValueToImageY(z); }};
  FSmoothRenderer.Render(*this, map, FModelImageTool->Picture.EditBitmap());
  FModelImageTool->Picture.Changed();
}

void TTModelSection2d::ShowEditsInSmoothPicture() {
  if (!FSmoothRendering || FLayers.empty()) return;
  RenderSmooth();
  update();
}

void TTModelSection2d::RebuildSmooth() {
  FSmoothRenderer.FreeTexels();
  FSmoothRenderer.CreateContext(PictureSize(FModelImageTool->ImageRect));
  RenderSmooth();
}

}  // namespace halvex
