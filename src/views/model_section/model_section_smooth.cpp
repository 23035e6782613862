// The smooth picture of the model section: its renderer draws into the
// model bitmap, so the picture tool, the colour bar and the after-draw
// marks work on it as on the block picture.

#include "views/model_section/model_section_2d.h"

namespace halvex {

void TTModelSection2d::EnableSmoothRendering() {
  FSmoothRenderer.CreateContext(FModelImageTool->PictureRect.size());
  BuildPaletteTexture();
  RenderSmooth();
}

void TTModelSection2d::BuildPaletteTexture() { FSmoothRenderer.BuildPaletteTexture(FPalette); }

SmoothPixelMapping TTModelSection2d::SmoothMapping() const {
  const TPointSeries* series = FModelImageSeries;
  const QPoint whole = FModelImageTool->WholeRect().topLeft();
  return SmoothPixelMapping{
      [series, whole](double x) { return static_cast<double>(series->CalcXPos(x) - whole.x()); },
      [series, whole](double z) { return static_cast<double>(series->CalcYPos(z) - whole.y()); },
      FModelImageTool->PicturePart().topLeft()};
}

void TTModelSection2d::RenderSmooth() {
  if (!FSmoothRenderer.HasTexels()) BuildPaletteTexture();
  FSmoothRenderer.Render(*this, SmoothMapping(), FModelImageTool->Picture.EditBitmap());
  FModelImageTool->Picture.Changed();
}

void TTModelSection2d::ShowEditsInSmoothPicture() {
  if (!FSmoothRendering || FLayers.empty()) return;
  RenderSmooth();
  update();
}

void TTModelSection2d::RebuildSmooth() {
  FSmoothRenderer.FreeTexels();
  FSmoothRenderer.CreateContext(FModelImageTool->PictureRect.size());
  RenderSmooth();
}

}  // namespace halvex
