#pragma once
// Section files: a picture of the model and, in a small text file beside
// it, the axis values of two opposite corners of the picture, so that it
// can be laid under a section later. The model view's picture is a bitmap
// (".bmp"), the contour view's drawing a vector picture (".svg").

#include <QString>

#include <optional>
#include <string>

namespace halvex {

class TMainForm;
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

// Writes FileName's ".sec" and its picture: the whole model as the model
// view renders it (bounded in size) when that view is shown, else the
// contour view's drawing. Failures are reported through the window's
// messages; true when both files were written.
bool SaveSectionFile(TMainForm& form, const QString& FileName);
// Stretches the picture between the corners as the model view's background.
bool LoadSectionPicture(TTModelSection2d& view, const SectionFileContent& content);
// "Section file": asks for a section file and loads its picture.
void Sectionfile1Click(TMainForm& form);

// "WorkSheet" (ModelOnly false: the data chart above the shown view) or
// "Model" (the shown view through the picture settings), as FileName's
// ".bmp"; failures are reported, true when written.
bool SaveBitmap(TMainForm& form, const QString& FileName, bool ModelOnly);

}  // namespace halvex
