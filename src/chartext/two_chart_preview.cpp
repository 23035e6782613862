// The print previews with their "Save" button, and the two-chart preview.
#include "chartext/two_chart_preview.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QScreen>
#include <QToolBar>

#include <algorithm>
#include <utility>
#include <vector>

#include "chart/chart.h"
#include "chart/chart_preview.h"
#include "chartext/chart_image_tool.h"

namespace halvex {

namespace {

// Percent of the page around a chart previewed alone, as around the pair.
constexpr QMarginsF kSingleChartMargins(10, 5, 10, 5);

const QString kPictureFilters = QStringLiteral("Bitmap files (*.bmp);;PNG files (*.png)");

struct PictureName {
  QString fileName;
  bool png = false;
};

// A name typed with ".png" or ".bmp" is written in that format under that
// name, whichever file type the dialog showed: the user said what they want.
// Any other name takes the chosen filter's format and extension.
PictureName ChoosePictureName(const QString& name, bool pngFilter) {
  const QFileInfo info(name);
  const QString suffix = info.suffix().toLower();
  if (suffix == QStringLiteral("png") || suffix == QStringLiteral("bmp")) {
    return {name, suffix == QStringLiteral("png")};
  }
  const QString base = info.suffix().isEmpty() ? name : name.left(name.size() - info.suffix().size() - 1);
  return {base + (pngFilter ? QStringLiteral(".png") : QStringLiteral(".bmp")), pngFilter};
}

// Placed as the program's dialogs are: centred over the window it belongs
// to (the owner may be a view inside it), and whole on that window's screen.
void PlaceOverOwnerWindow(QDialog& preview) {
  const QWidget* owner = preview.parentWidget();
  if (owner == nullptr) return;
  const QWidget* window = owner->window();
  QSize size = preview.size();
  QRect area;
  if (const QScreen* screen = window->screen()) {
    area = screen->availableGeometry();
    size = size.boundedTo(area.size());
    preview.resize(size);
  }
  QRect placed(QPoint(0, 0), size);
  placed.moveCenter(window->frameGeometry().center());
  if (!area.isEmpty()) {
    placed.moveLeft(std::clamp(placed.left(), area.left(), area.right() - size.width() + 1));
    placed.moveTop(std::clamp(placed.top(), area.top(), area.bottom() - size.height() + 1));
  }
  preview.move(placed.topLeft());
}

void RunPreview(TChartPreview& preview, const std::function<void(QDialog&)>& runModal) {
  PlaceOverOwnerWindow(preview);
  // Shown once and laid out before it goes modal, so the page has its
  // on-screen size from the start.
  preview.show();
  QApplication::processEvents();
  preview.hide();
  if (runModal) {
    runModal(preview);
  } else {
    preview.exec();
  }
}

// Draws Chart on the page with its pictures stretched as they are: a view
// that renders its picture for the size on screen must not re-render (and
// re-lay itself out) for the page in the middle of the drawing. A picture
// whose tool renders one for the page gets it for this drawing only. The
// pictures and their rectangles are those of the screen again afterwards.
void DrawChartOnPage(TChart& chart, QPainter& painter, const QRect& page) {
  struct Kept {
    TChartImageTool* tool;
    std::function<void(TChartImageTool*)> onResize;
    TImageRect rect;
    QRect picture;
    QImage screenBitmap;
    bool swapped = false;
  };
  std::vector<Kept> kept;
  kept.reserve(static_cast<std::size_t>(std::max(0, chart.ToolCount())));  // the handlers below hold on to elements
  // The handlers installed below hold the address of an element of Kept:
  // whether the drawing ends or throws, the screen's own come back before
  // Kept goes.
  struct RestoreScreen {
    std::vector<Kept>& kept;
    ~RestoreScreen() {
      for (Kept& k : kept) {
        k.tool->OnResize = std::move(k.onResize);
        k.tool->ImageRect = k.rect;
        k.tool->PictureRect = k.picture;
        if (k.swapped) k.tool->Picture.EditBitmap() = std::move(k.screenBitmap);
      }
    }
  } restoreScreen{kept};
  for (int i = 0; i < chart.ToolCount(); ++i) {
    auto* tool = dynamic_cast<TChartImageTool*>(chart.Tool(i));
    if (tool == nullptr) continue;
    Kept& k = kept.emplace_back(Kept{tool, std::move(tool->OnResize), tool->ImageRect, tool->PictureRect, QImage()});
    tool->OnResize = nullptr;
    if (!tool->RenderForPage) continue;
    // Told, before it draws, that its rectangles on the page differ from
    // those on the screen.
    tool->OnResize = [&k](TChartImageTool* t) {
      QImage forPage = t->RenderForPage(*t);
      if (forPage.isNull()) return;
      QImage& bitmap = t->Picture.EditBitmap();
      if (!k.swapped) k.screenBitmap = std::exchange(bitmap, std::move(forPage));
      else bitmap = std::move(forPage);
      k.swapped = true;
    };
  }
  chart.Print(painter, page);
}

}  // namespace

void AddPreviewSaveButton(TChartPreview& preview) {
  QToolBar* bar = preview.ButtonBar();
  const QList<QAction*> actions = bar->actions();
  auto* save = new QAction(QStringLiteral("Save"), bar);
  // Beside "Setup..." and "Print", before "Close".
  bar->insertAction(actions.size() > 2 ? actions[2] : nullptr, save);
  QObject::connect(save, &QAction::triggered, &preview, [&preview] { PreviewSaveClick(preview); });
}

QImage PreviewPageImage(TChartPreview& preview) {
  // The page on screen must be complete before it is copied.
  QApplication::processEvents();
  preview.PreviewPanel()->repaint();
  return preview.PreviewPanel()->grab(preview.PaperRect()).toImage();
}

bool SavePagePicture(const QImage& page, const QString& fileName, bool png, QString* error) {
  // PNG is written directly as 16-bit red, green and blue without alpha;
  // the bitmap as plain 24-bit colour.
  const QImage image = page.convertToFormat(png ? QImage::Format_RGBX64 : QImage::Format_RGB888);
  QImageWriter writer(fileName, png ? "png" : "bmp");
  if (writer.write(image)) return true;
  if (error) *error = writer.errorString();
  return false;
}

void PreviewSaveClick(TChartPreview& preview) {
  int filterIndex = 1;
  const QString chosen = preview.AskSaveName(&preview, kPictureFilters, filterIndex);
  if (chosen.isEmpty()) return;
  const PictureName picture = ChoosePictureName(chosen, filterIndex == 2);
  // The file dialog asked about the name typed; a file under the name the
  // picture type gave it is the user's too, and is not written over unasked.
  if (picture.fileName != chosen && QFileInfo::exists(picture.fileName) &&
      !preview.AskYesNo(&preview, QStringLiteral("%1 already exists.\nDo you want to replace it?")
                                      .arg(QDir::toNativeSeparators(picture.fileName)))) {
    return;
  }
  QString error;
  if (!SavePagePicture(PreviewPageImage(preview), picture.fileName, picture.png, &error)) {
    preview.ReportError(&preview, QStringLiteral("Cannot write the file %1: %2")
                                      .arg(QDir::toNativeSeparators(picture.fileName), error));
  }
}

void PreviewTwoCharts(QWidget* owner, TChart& top, TChart& bottom, const std::function<void(QDialog&)>& runModal) {
  top.PrintProportional = false;
  bottom.PrintProportional = false;
  TChartPreview preview(owner);
  preview.setWindowTitle(QStringLiteral("Print preview"));
  preview.DrawChart = DrawChartOnPage;
  AddPreviewSaveButton(preview);
  top.PrintMargins = QMarginsF(10, 5, 10, 60);
  preview.AddChart(top);
  bottom.PrintMargins = QMarginsF(10, 60, 10, 5);
  preview.AddChart(bottom);
  top.update();
  bottom.update();
  RunPreview(preview, runModal);
}

void PreviewChart(QWidget* owner, TChart& chart, const std::function<void(QDialog&)>& runModal) {
  // A view previewed alone fills the page: the margins the two-chart
  // preview gave it (the page's lower half) are its own again afterwards.
  struct KeptMargins {
    TChart& chart;
    QMarginsF margins;
    bool proportional;
    ~KeptMargins() {
      chart.PrintMargins = margins;
      chart.PrintProportional = proportional;
    }
  } kept{chart, chart.PrintMargins, chart.PrintProportional};
  chart.PrintMargins = kSingleChartMargins;
  chart.PrintProportional = true;
  TChartPreview preview(owner);
  preview.setWindowTitle(QStringLiteral("Print preview"));
  preview.DrawChart = DrawChartOnPage;
  AddPreviewSaveButton(preview);
  preview.AddChart(chart);
  RunPreview(preview, runModal);
}

}  // namespace halvex
