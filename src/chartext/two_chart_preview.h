#pragma once
// The system's print previews: every one has a "Save" button that stores
// the page as drawn on screen as a BMP or PNG picture, and the main window
// previews its data chart above its model view on one page.

#include <QString>

#include <functional>

class QDialog;
class QImage;
class QWidget;

namespace halvex {

class TChart;
class TChartPreview;

// Adds "Save" to the preview's button bar, after "Setup..." and "Print".
void AddPreviewSaveButton(TChartPreview& preview);
// The "Save" button: asks for the name, then writes the page, as PNG or BMP
// by the extension typed (".png", ".bmp"), else by the file type chosen.
void PreviewSaveClick(TChartPreview& preview);
// The page as drawn on screen (the paper rectangle at its on-screen size).
QImage PreviewPageImage(TChartPreview& preview);
// Writes Page as a BMP picture or, with Png, as a 16-bit truecolour PNG
// picture; false with Error set when the file cannot be written.
bool SavePagePicture(const QImage& page, const QString& fileName, bool png, QString* error);

// The two-chart preview: Top in the band 5 %..40 % of the page height, Bottom
// in 60 %..95 %, both between 10 % side margins; the charts keep these
// margins afterwards. RunModal (by default exec) shows the dialog.
void PreviewTwoCharts(QWidget* owner, TChart& top, TChart& bottom,
                      const std::function<void(QDialog&)>& runModal = {});
// The preview of one chart with its own print margins.
void PreviewChart(QWidget* owner, TChart& chart, const std::function<void(QDialog&)>& runModal = {});

}  // namespace halvex
