#include "app/files/section_file.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPicture>
#include <QSvgGenerator>
#include <QSvgRenderer>

#include "app/window/data_chart.h"
#include "app/window/main_form.h"
#include "app/dialogs/picture_settings.h"
#include "app/files/text_file.h"
#include "chart/series/custom_series.h"
#include "chartext/chart_image_tool.h"
#include "engine/text/line_parsers.h"
#include "engine/text/real_text.h"
#include "views/model_section/model_section_2d.h"
#include "views/contour_section/pseudo_section_2d.h"

namespace halvex {
namespace {

// The contour view when it is the view shown in the lower pane.
TPseudoSection2d* ShownContourView(TMainForm& form) {
  if (!form.ContourViewShownHook || !form.ContourViewShownHook()) return nullptr;
  return form.ContourViewHook ? form.ContourViewHook() : nullptr;
}

// The model's picture spans the whole model, as its corners say, while a
// zoomed view shows only part of it: deep zooms would make it the size of
// many screens, so it is drawn shrunk beyond this many pixels a side.
constexpr int kSectionPictureMaxSide = 4096;

bool Report(TMainForm& form, const QString& failure) {
  if (failure.isEmpty()) return true;
  form.messageSink()(failure);
  return false;
}

QString WriteOrReason(const QString& fileName, const std::string& bytes) {
  const QString failure = WriteTextFile(fileName, bytes);
  return failure.isEmpty() ? failure : QStringLiteral("Cannot write %1\n%2").arg(fileName, failure);
}

// A recorded drawing as an SVG file, its frame the drawing's bounding box.
QString SaveSvgPicture(const QPicture& drawing, const QString& fileName) {
  const QRect frame = drawing.boundingRect();
  if (frame.isEmpty()) return QStringLiteral("The contour view has no picture to save.");
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  // At the drawing's own resolution it replays unscaled and fills the frame.
  generator.setResolution(drawing.logicalDpiX());
  generator.setSize(frame.size());
  generator.setViewBox(frame);
  generator.setTitle(QFileInfo(fileName).fileName());
  QPainter painter(&generator);
  painter.drawPicture(0, 0, drawing);
  painter.end();
  return WriteOrReason(fileName, bytes.toStdString());
}

// The drawing of an SVG file, recorded at its own size.
QPicture LoadSvgPicture(const QString& fileName) {
  QSvgRenderer renderer(fileName);
  QPicture picture;
  if (!renderer.isValid()) return picture;
  const QSize size = renderer.defaultSize().isEmpty() ? QSize(1000, 1000) : renderer.defaultSize();
  QPainter painter(&picture);
  renderer.render(&painter, QRectF(QPointF(0, 0), size));
  painter.end();
  picture.setBoundingRect(QRect(QPoint(0, 0), size));
  return picture;
}

}  // namespace

std::string SectionFileText(const QString& PictureName, const SectionCorners& Corners) {
  return PictureName.toStdString() + kLineEnd + FormatReal23(Corners.x1) + ' ' +
         FormatReal23(Corners.z1) + ' ' + FormatReal23(Corners.x2) + ' ' + FormatReal23(Corners.z2) +
         kLineEnd;
}

std::optional<SectionFileContent> ReadSectionFile(const QString& FileName) {
  const TextLines lines = ReadTextLines(FileName);
  if (lines.empty()) return std::nullopt;
  QString picture = QString::fromStdString(std::string(lines[0])).trimmed();
  if (picture.isEmpty()) return std::nullopt;
  if (!QFileInfo(picture).isFile()) {
    // Moved together with its section file: look beside it.
    picture = QFileInfo(FileName).absoluteDir().filePath(
        QFileInfo(QString(picture).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName());
    if (!QFileInfo(picture).isFile()) return std::nullopt;
  }
  if (lines.size() < 2) return std::nullopt;
  const arofdoubleM numbers = ParseFloatLine(lines[1], 0);
  if (numbers.Length() != 4) return std::nullopt;
  return SectionFileContent{picture, {numbers[0], numbers[1], numbers[2], numbers[3]}};
}

bool SaveSectionFile(TMainForm& form, const QString& FileName) {
  const QString sectionName = ChangeFileExt(FileName, QStringLiteral(".sec"));
  if (TPseudoSection2d* contour = ShownContourView(form)) {
    const QString pictureName = ChangeFileExt(sectionName, QStringLiteral(".svg"));
    const SectionCorners corners{contour->FXMin, contour->FYMin, contour->FXMax, contour->FYMax};
    return Report(form, WriteOrReason(sectionName, SectionFileText(QFileInfo(pictureName).fileName(), corners))) &&
           Report(form, SaveSvgPicture(contour->ExportPicture(), pictureName));
  }
  const TTModelSection2d& view = *form.TModelSection2d1;
  const QString pictureName = ChangeFileExt(sectionName, QStringLiteral(".bmp"));
  const SectionCorners corners{view.FXMin, view.FZTop, view.FXMax, view.FZBottom};
  return Report(form, WriteOrReason(sectionName, SectionFileText(QFileInfo(pictureName).fileName(), corners))) &&
         Report(form, SaveBitmapFile(form.TModelSection2d1->WholeModelPicture(kSectionPictureMaxSide), pictureName));
}

bool LoadSectionPicture(TTModelSection2d& view, const SectionFileContent& content) {
  TChartImageTool& tool = *view.FBackImageTool;
  if (QFileInfo(content.picture).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0) {
    const QPicture drawing = LoadSvgPicture(content.picture);
    if (drawing.isNull()) return false;
    tool.Picture.SetDrawing(drawing);
  } else {
    QImageReader reader(content.picture);
    reader.setDecideFormatFromContent(true);
    const QImage image = reader.read();
    if (image.isNull()) return false;
    tool.Picture.SetBitmap(image);
  }
  tool.ReverseVertical = true;
  view.FBackImageSeries->Clear();
  view.FBackImageSeries->AddXY(content.corners.x1, content.corners.z1);
  view.FBackImageSeries->AddXY(content.corners.x2, content.corners.z2);
  tool.SetSeries(view.FBackImageSeries);
  tool.Active = true;
  view.ImageToolChanged();
  return true;
}

void Sectionfile1Click(TMainForm& form) {
  const QStringList files = form.openChooser()(&form, QStringLiteral("Section file"),
                                               QStringList{QStringLiteral("Section file (*.sec)")}, false);
  if (files.isEmpty()) return;
  // A section file that names no picture or no corners is passed over.
  if (const std::optional<SectionFileContent> content = ReadSectionFile(files.first())) {
    LoadSectionPicture(*form.TModelSection2d1, *content);
  }
}

bool SaveBitmap(TMainForm& form, const QString& FileName, bool ModelOnly) {
  const QString fileName = ChangeFileExt(FileName, QStringLiteral(".bmp"));
  TPseudoSection2d* contour = ShownContourView(form);
  TChart& shown = contour ? static_cast<TChart&>(*contour) : *form.TModelSection2d1;
  // The pictures show the model, not where the pointer last was.
  const CursorFrameHidden noCursor(contour ? nullptr : form.TModelSection2d1);
  if (ModelOnly) {
    TChartFont* colorBarFont = contour ? &contour->FLabelFont : &form.TModelSection2d1->FColorBarFont;
    return Report(form, PictureSettings(form).SavePicture(fileName, shown, colorBarFont));
  }
  // The closed save dialog is painted away before the window is drawn.
  QApplication::processEvents();
  const QImage chartImage = form.Chart1 ? form.Chart1->RenderImage(form.Chart1->size()) : QImage();
  const QImage viewImage = shown.RenderImage(shown.size());
  QImage sheet(viewImage.width(), chartImage.height() + viewImage.height(), QImage::Format_RGB32);
  sheet.fill(Qt::white);
  QPainter painter(&sheet);
  painter.drawImage(0, 0, chartImage);
  painter.drawImage(0, chartImage.height(), viewImage);
  painter.end();
  return Report(form, SaveBitmapFile(sheet, fileName));
}

}  // namespace halvex
