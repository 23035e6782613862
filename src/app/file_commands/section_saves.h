#pragma once
// The section file and the bitmap pictures as the main window saves them:
// from whichever view the lower pane shows, with failures reported through
// the window's messages.

#include <QString>

namespace halvex {

class TMainForm;

// Writes FileName's ".sec" and its picture: the whole model as the model
// view renders it (bounded in size) when that view is shown, else the
// contour view's drawing. Failures are reported through the window's
// messages; true when both files were written.
bool SaveSectionFile(TMainForm& form, const QString& FileName);
// "Section file": asks for a section file and loads its picture.
void Sectionfile1Click(TMainForm& form);

// "WorkSheet" (ModelOnly false: the data chart above the shown view) or
// "Model" (the shown view through the picture settings), as FileName's
// ".bmp"; failures are reported, true when written.
bool SaveBitmap(TMainForm& form, const QString& FileName, bool ModelOnly);

}  // namespace halvex
