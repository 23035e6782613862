#pragma once
// The contour section widget: a chart on which the node grid of a model is
// shown as coloured bands between contour levels, with smoothed isolines,
// the grid points and a colour bar right of the plot. The picture is
// recorded once per redraw (a vector drawing FMetaWidth x FMetaHeight pixels
// in working coordinates) and stretched by a picture tool over the mesh's
// extent, so a logarithmic axis bends the bands as it bends the axis.

#include <QPicture>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "chart/chart.h"
#include "chart/look/chart_font.h"
#include "chart/series/custom_series.h"
#include "chartext/chart_image_tool.h"
#include "chartext/vector_drawing.h"
#include "views/contour_section/pseudo_section_data.h"

class QAction;
class QDialog;
class QMenu;

namespace halvex {

class IniFile;

class TPseudoSection2d : public TChart, public PseudoSectionData {
  Q_OBJECT

 public:
  // Positions of the entries of the view's menu.
  enum MenuEntry {
    kLogDataScale = 0,
    kDisplayGridPoint = 1,
    kDisplayColorBar = 2,
    kSetup = 3,
    kPrintPreview = 4,
    kSavePicture = 5,
    kSaveXyzFile = 6,
  };

  explicit TPseudoSection2d(QWidget* parent = nullptr);
  ~TPseudoSection2d() override;

  // Working coordinates, bounds and the recorded picture from the mesh.
  void Redraw();
  // Records the bands and isolines into FMetafile.
  void RenderMetafile();
  // The picture as a recorded drawing for files that other programs show
  // (SVG): they smooth the edges of shapes, so each band polygon carries an
  // outline of its own colour that closes the hairlines between neighbours.
  QPicture ExportPicture() const;
  // The settings-change event of the chart menus calls this: a changed
  // axis (logarithmic, limits) needs new working coordinates.
  void ChartSettingsChanged() { Redraw(); }

  // The colour bar: after every chart drawing, right of the plot.
  void PaintColorBar(QPainter& Canvas);
  void DrawColorBar(int Left, int Top, int Width, int Height, const QString& Caption,
                    QPainter& Canvas) const;

  // Mouse and menu.
  void ChartDblClick();
  void PopupItemClick(int position);
  void ChartMouseMove(int X, int Y);
  // The pointer left the view: the cursor text names no point any more.
  void ChartMouseLeave();
  void ChartResize();
  void HitTestRegion(int X, int Y);
  QAction* MenuAction(int position) const;
  // Check marks of the first three entries from the view's state.
  void UpdateMenuChecks();

  // The grid-point look stored in the initialisation file.
  void LoadGridLook(const IniFile& ini);

  // ---- Seams: file names, messages and modal dialogs, replaced by tests.
  // Asks for a file name in a dialog titled Caption; empty when cancelled.
  using SaveChooser = std::function<QString(QWidget* parent, const QString& caption,
                                            const QStringList& filters, int& filterIndex)>;
  SaveChooser FSaveChooser;
  std::function<void(const QString& text)> FShowError;
  std::function<void(QDialog& dialog)> FModalRunner;
  // Set by the owner once the two-chart print preview exists; while it is
  // unset the menu entry "Print preview" stays disabled.
  std::function<void(TPseudoSection2d* target)> FOnPrintPreview;

  // ---- Fields
  QMenu* FPopupMenu = nullptr;
  // The rendered picture: bands and isolines in picture pixels, shared with
  // the picture tool that stretches it over the mesh.
  std::shared_ptr<const TVectorDrawing> FMetafile;
  std::function<void(TPseudoSection2d* sender)> FOnCursorInfo;
  QString FCursorText;
  std::uint8_t FMouseRegion = 0;
  double FCursorX = 0.0, FCursorY = 0.0;
  TChartImageTool* FImageTool = nullptr;
  TPointSeries* FImageExtentSeries = nullptr;
  TPointSeries* FGridSeries = nullptr;
  QPointer<TPseudoSection2d> FPopupTarget;
  TChartFont FLabelFont{QStringLiteral("Small fonts"), 7};

 protected:
  void leaveEvent(QEvent* event) override;
  void MeshPrepared(bool Rebuild) override;
  // Room right of the plot for the colour bar and its labels, above it for
  // the caption, measured in the label font.
  QMargins RoomAroundPlot(const QRect& plot, QPaintDevice* device) override;

 private:
  // What the colour bar's texts take for a bar from Top, Height high.
  struct ColorBarTexts {
    double LabelHeight = 0.0;
    double CaptionHeight = 0.0;
    int WidestLabel = 0;
    // Rows the first and the last label reach past the ends of the bar.
    int Overhang = 0;
    std::vector<ColorBarLabel> Labels;
  };
  ColorBarTexts MeasureColorBarTexts(int Top, int Height, QPaintDevice* device) const;
  bool ColorBarShown() const;
  void SetUpLook();
  void SetUpSeries();
  void BuildPopupMenu();
  void ComputeWorkingCoordinates();
  void ToggleLogScale();
  void OpenSetup();
  void SavePicture();
  void SaveXyzFile();
  QString AskFileName(const QString& caption, const QString& filter, const QString& extension);
  void ReportError(const QString& text);

  bool redrawing_ = false;
};

}  // namespace halvex
