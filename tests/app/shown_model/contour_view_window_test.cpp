// The contour section inside the main window with the example project open:
// its picture right after the window is resized, and the titles of the file
// dialogs its menu opens.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTemporaryDir>

#include <memory>

#include "app/example_window.h"
#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

// Each test gets a fresh temporary folder and a window created there by the example-window helper;
// SetUp leaves the contour section shown.
class ContourViewWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = test::CreateExampleWindow(dir_.path());
    // Errors are collected so each test can require that none were reported; modal dialogs are
    // rejected at once and confirmations answered yes, so nothing waits for a user.
    Answers(*window_).errors = [this](const QString& text) { errors_ << text; };
    Answers(*window_).messages = [](const QString&) {};
    Answers(*window_).modal = [](QDialog& dialog) { dialog.done(QDialog::Rejected); };
    Answers(*window_).confirmation = [](QWidget*, const QString&) { return true; };
    // Calls the timer handler directly so its work has run before the menu action is triggered.
    window_->Timer1Timer();
    window_->findChild<QAction*>(QStringLiteral("Contoursection1"))->trigger();
  }

  TPseudoSection2d& Contour() const { return *window_->PseudoSection2d1; }

  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> window_;
  QStringList errors_;
};

// The grab before the loop paints at the starting size, so each pass sees a real change. After
// each resize, the first grab must equal the view rendered directly at its new size, and a grab
// after more events must match it; a stale first paint that a later repaint corrects would fail.
// Both images go to RGB32 so their formats don't affect the comparison.
TEST_F(ContourViewWindowTest, TheNextPaintAfterAWindowResizeShowsThePictureAtTheNewSize) {
  window_->show();
  QApplication::processEvents();
  (void)Contour().grab();
  for (const QSize size : {QSize(900, 640), QSize(1250, 560), QSize(1000, 700)}) {
    // Tags failures with the width, which differs for each of the three sizes.
    SCOPED_TRACE(size.width());
    window_->resize(size);
    QApplication::processEvents();  // the splitter hands the pane its new size
    const QImage next = Contour().grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(next, Contour().RenderImage(Contour().size()).convertToFormat(QImage::Format_RGB32));
    QApplication::processEvents();
    EXPECT_EQ(Contour().grab().toImage().convertToFormat(QImage::Format_RGB32), next);
  }
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

// The caption hook records each title and returns an empty name. The contour menu's picture and
// XYZ saves must reach that hook with their own titles and never the data-file dialog, whose calls
// are counted.
TEST_F(ContourViewWindowTest, TheMenusSaveDialogsAreTitledByWhatTheyDo) {
  QStringList captions;
  Answers(*window_).saveFile = [&captions](QWidget*, const QString& caption, const QStringList&, int&) {
    captions << caption;
    return QString();
  };
  // Untouched, the window's own "Save data" dialog keeps its title.
  int index = 1;
  (void)window_->Dialogs().ChooseSaveDataFile(window_.get(), QStringList{QStringLiteral("Any (*)")}, index);
  EXPECT_EQ(captions, QStringList{QStringLiteral("Save data")});
  captions.clear();
  int dataDialogs = 0;
  Answers(*window_).saveDataFile = [&dataDialogs](QWidget*, const QStringList&, int&) {
    ++dataDialogs;
    return QString();
  };
  Contour().PopupItemClick(TPseudoSection2d::kSavePicture);
  Contour().PopupItemClick(TPseudoSection2d::kSaveXyzFile);
  EXPECT_EQ(captions, (QStringList{QStringLiteral("Save picture"), QStringLiteral("Save XYZ file")}));
  EXPECT_EQ(dataDialogs, 0);
  EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
}

}  // namespace
}  // namespace halvex
