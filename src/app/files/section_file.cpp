/*
 * Saves and loads the pictures that lie under a model section, together with their corner text.
 * SaveSvgPicture replays a recorded drawing into an SVG held in memory and hands the bytes to
 * WriteFileOrReason in one piece. SectionFileText writes the picture's name and its two corners,
 * and ReadSectionFile reads them back. LoadSectionPicture puts the picture into the view's
 * background image tool, stretched between the two corners through a series of two points.
 */
#include "app/files/section_file.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPicture>
#include <QSvgGenerator>
#include <QSvgRenderer>

#include "app/files/text_file.h"
#include "chartext/chart_image_tool.h"
#include "engine/text/line_parsers.h"
#include "engine/text/real_text.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {
namespace {

// The drawing of an SVG file, recorded at its own size.
QPicture LoadSvgPicture(const QString& fileName) {
  QSvgRenderer renderer(fileName);
  QPicture picture;
  // An unreadable file gives an empty picture, which LoadSectionPicture refuses through isNull.
  if (!renderer.isValid()) return picture;
  // A file without a usable size of its own is drawn into a 1000 by 1000 frame, and that frame
  // becomes the bounding box below.
  const QSize size = renderer.defaultSize().isEmpty() ? QSize(1000, 1000) : renderer.defaultSize();
  QPainter painter(&picture);
  renderer.render(&painter, QRectF(QPointF(0, 0), size));
  painter.end();
  picture.setBoundingRect(QRect(QPoint(0, 0), size));
  return picture;
}

}  // namespace

QString SaveSvgPicture(const QPicture& drawing, const QString& fileName) {
  const QRect frame = drawing.boundingRect();
  // An empty string means success, so a missing drawing needs a reason of its own.
  if (frame.isEmpty()) return QStringLiteral("The contour view has no picture to save.");
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QSvgGenerator generator;
  generator.setOutputDevice(&buffer);
  // At the drawing's own resolution it replays unscaled and fills the frame.
  generator.setResolution(drawing.logicalDpiX());
  generator.setSize(frame.size());
  // The view box is the frame itself, so a drawing whose box does not start at the origin still
  // lands inside the image.
  generator.setViewBox(frame);
  generator.setTitle(QFileInfo(fileName).fileName());
  QPainter painter(&generator);
  painter.drawPicture(0, 0, drawing);
  painter.end();
  return WriteFileOrReason(fileName, bytes.toStdString());
}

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
  // A path such as "C:\maps\a.bmp" is cut to "a.bmp" only after its backslashes become slashes, so
  // it splits even where a backslash is no separator, and then it is looked for in the section
  // file's folder.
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

bool LoadSectionPicture(TTModelSection2d& view, const SectionFileContent& content) {
  TChartImageTool& tool = *view.FBackImageTool;
  // Only the suffix picks the vector path, in any letter case. Every other file is decoded as an
  // image by its content, so a bitmap with the wrong suffix still loads.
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
  // The series holds exactly the two corners, first corner first, and the tool is given the series
  // only after both are added.
  view.FBackImageSeries->AddXY(content.corners.x1, content.corners.z1);
  view.FBackImageSeries->AddXY(content.corners.x2, content.corners.z2);
  tool.SetSeries(view.FBackImageSeries);
  tool.Active = true;
  view.ImageToolChanged();
  return true;
}

}  // namespace halvex
