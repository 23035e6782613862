#include "app/file_commands/section_saves.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

#include "app/dialogs/picture_settings.h"
#include "app/files/bitmap_file.h"
#include "app/files/section_file.h"
#include "app/files/text_file.h"
#include "app/widgets/data_chart.h"
#include "app/window/main_form.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/model_section/model_section_2d.h"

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
  form.Dialogs().ShowMessage(failure);
  return false;
}

}  // namespace

bool SaveSectionFile(TMainForm& form, const QString& FileName) {
  const QString sectionName = ChangeFileExt(FileName, QStringLiteral(".sec"));
  if (TPseudoSection2d* contour = ShownContourView(form)) {
    const QString pictureName = ChangeFileExt(sectionName, QStringLiteral(".svg"));
    const SectionCorners corners{contour->FXMin, contour->FYMin, contour->FXMax, contour->FYMax};
    return Report(form, WriteFileOrReason(sectionName, SectionFileText(QFileInfo(pictureName).fileName(), corners))) &&
           Report(form, SaveSvgPicture(contour->ExportPicture(), pictureName));
  }
  const TTModelSection2d& view = *form.TModelSection2d1;
  const QString pictureName = ChangeFileExt(sectionName, QStringLiteral(".bmp"));
  const SectionCorners corners{view.FXMin, view.FZTop, view.FXMax, view.FZBottom};
  return Report(form, WriteFileOrReason(sectionName, SectionFileText(QFileInfo(pictureName).fileName(), corners))) &&
         Report(form, SaveBitmapFile(form.TModelSection2d1->WholeModelPicture(kSectionPictureMaxSide), pictureName));
}

void Sectionfile1Click(TMainForm& form) {
  const QStringList files = form.Dialogs().ChooseFilesToOpen(&form, QStringLiteral("Section file"),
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
