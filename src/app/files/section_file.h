#pragma once
// Section files: a picture of the model and, in a small text file beside
// it, the axis values of two opposite corners of the picture, so that it
// can be laid under a section later. The model view's picture is a bitmap
// (".bmp"), the contour view's drawing a vector picture (".svg").

#include <QPicture>
#include <QString>

#include <optional>
#include <string>

namespace halvex {

class TTModelSection2d;

struct SectionCorners {
  double x1 = 0.0, z1 = 0.0, x2 = 0.0, z2 = 0.0;
};

// Line 1 the picture's file name, line 2 the four corner values.
std::string SectionFileText(const QString& PictureName, const SectionCorners& Corners);

struct SectionFileContent {
  QString picture;  // a file that exists
  SectionCorners corners;
};
// The picture and corners of a section file; nothing when the picture is
// found neither as named nor in the section file's folder, or when the
// second line does not hold exactly four numbers.
std::optional<SectionFileContent> ReadSectionFile(const QString& FileName);

// A recorded drawing as an SVG file, its frame the drawing's bounding box;
// empty on success, else the reason.
QString SaveSvgPicture(const QPicture& drawing, const QString& fileName);
// Stretches the picture between the corners as the model view's background.
bool LoadSectionPicture(TTModelSection2d& view, const SectionFileContent& content);

}  // namespace halvex
