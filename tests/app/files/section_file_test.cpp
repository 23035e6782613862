// Section files, the picture settings and the seven entries of "Save data".

#include <gtest/gtest.h>

#include <QAction>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtEndian>

#include <cmath>

#include "app/example_window.h"
#include "app/widgets/data_chart.h"
#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "app/dialogs/picture_settings.h"
#include "app/files/section_file.h"
#include "app/file_commands/section_saves.h"
#include "app/files/text_file.h"
#include "chart/series/custom_series.h"
#include "chartext/chart_image_tool.h"
#include "engine/base/no_value.h"
#include "views/model_section/model_section_2d.h"
#include "views/contour_section/pseudo_section_2d.h"
#include "views/contour_section/pseudo_section_widget_fixtures.h"
#include "app/commands/command_groups.h"
#include "app/file_commands/grid_export_command.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

// Checks how section files and the picture settings behave, and what the seven "Save data" entries
// write. Small helpers read and write raw bytes. Free tests cover the section file text form,
// reading it back, patching a bitmap's resolution and the checks on scales and sizes. The
// SaveDataTest fixture opens the demo project and replaces every dialog with callbacks through
// Answers, so Save can choose an entry and a file name and then call SpeedButton3Click. Each test
// then looks at the files on disk and at the messages collected along the way.
QString WriteBytes(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(bytes);
  return path;
}

// Gives an empty array when the file cannot be opened, so a later check on the bytes fails instead
// of reading a missing file.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each corner is written with fourteen decimals and a four-digit exponent, and each line ends in
// CRLF. A sign takes the place of the leading space, so 1000 becomes 1.00000000000000E+0003 and
// -250 becomes -2.50000000000000E+0002.
TEST(SectionFileTest, TextNamesThePictureAndTheCornersInFieldForm) {
  EXPECT_EQ(SectionFileText(QStringLiteral("line 7.bmp"), {0, 5, 1000, -250}),
            "line 7.bmp\r\n 0.00000000000000E+0000  5.00000000000000E+0000  1.00000000000000E+0003 "
            "-2.50000000000000E+0002\r\n");
}

TEST(SectionFileTest, ReadingFindsThePictureBesideTheFileAndNeedsFourNumbers) {
  QTemporaryDir dir;
  const QString picture = WriteBytes(dir.filePath(QStringLiteral("s.bmp")), "x");
  // The picture is looked up by its file name beside the section file, so an absolute path from
  // another place still loads. Three or five numbers, no number line, a missing picture and an
  // empty file are all refused.
  struct Case { const char* text; bool loads; } cases[] = {
      {"s.bmp\r\n0 5 1000 250\r\n", true},
      {"C:\\old\\place\\s.bmp\r\n0 5 1000 250\r\n", true},  // moved with its picture
      {"s.bmp\r\n0 0 1000\r\n", false},
      {"s.bmp\r\n0 0 1000 5 7\r\n", false},
      {"s.bmp\r\n", false},
      {"missing.bmp\r\n0 5 1000 250\r\n", false},
      {"", false},
  };
  for (const Case& c : cases) {
    // Every case overwrites the same s.sec.
    const QString name = WriteBytes(dir.filePath(QStringLiteral("s.sec")), c.text);
    const auto content = ReadSectionFile(name);
    ASSERT_EQ(content.has_value(), c.loads) << c.text;
    if (c.loads) {
      // Canonical paths are compared so that separators or relative forms in the returned path do
      // not matter.
      EXPECT_EQ(QFileInfo(content->picture).canonicalFilePath(), QFileInfo(picture).canonicalFilePath());
      EXPECT_EQ(content->corners.x2, 1000.0);
      EXPECT_EQ(content->corners.z2, 250.0);
    }
  }
}

// Offset 14 is the info header's size field, and 38 and 42 are the horizontal and vertical pixels
// per metre. 100 dpi is 100 / 0.0254 = 3937.007 per metre, which is stored as 3937.
TEST(PictureSettingsTest, BitmapResolutionIsWrittenOnlyIntoTheFortyByteHeader) {
  QTemporaryDir dir;
  const QString bmp = dir.filePath(QStringLiteral("p.bmp"));
  QImage image(4, 3, QImage::Format_RGB32);
  image.fill(Qt::red);
  ASSERT_TRUE(image.save(bmp, "BMP"));
  ASSERT_TRUE(Tprntset::SetBitmapResolution(bmp, 100.0));
  QByteArray bytes = ReadBytes(bmp);
  ASSERT_EQ(qFromLittleEndian<quint32>(bytes.constData() + 14), 40u);
  EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 38), 3937);
  EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 42), 3937);
  EXPECT_FALSE(QImage(bmp).isNull());

  // A later header version keeps its fields.
  bytes[14] = 108;
  // With the size field set to 108, the call still returns true but leaves every byte unchanged,
  // as the comparison that follows shows.
  WriteBytes(bmp, bytes);
  EXPECT_TRUE(Tprntset::SetBitmapResolution(bmp, 300.0));
  EXPECT_EQ(ReadBytes(bmp), bytes);
  // A file that does not exist gives false.
  EXPECT_FALSE(Tprntset::SetBitmapResolution(dir.filePath(QStringLiteral("none.bmp")), 100.0));
}

TEST(PictureSettingsTest, ZeroOrHugeScalesAndResolutionsAreRefused) {
  struct Case { PictureScales scales; bool sound; } cases[] = {
      {{20, 50, 100}, true},
      {{0, 50, 100}, false},
      {{20, -50, 100}, false},
      {{20, 50, 0}, false},
      {{NoValue, 50, 100}, false},
      {{20, 50, 1e12}, false},
  };
  // A scale is accepted only when it is positive, set rather than NoValue, and not huge. Zero, a
  // negative value, NoValue and 1e12 are each refused.
  for (const Case& c : cases) EXPECT_EQ(CheckPictureScales(c.scales).isEmpty(), c.sound);
  // One size is accepted. A very large first value, 15000 for both, and a tiny first value are
  // each refused.
  EXPECT_TRUE(CheckPictureSize(787.4, 300).isEmpty());
  EXPECT_FALSE(CheckPictureSize(1e6, 300).isEmpty());
  EXPECT_FALSE(CheckPictureSize(15000, 15000).isEmpty());
  EXPECT_FALSE(CheckPictureSize(0.2, 300).isEmpty());

  // ShowMessage is replaced so the test can count the messages without a real box appearing.
  Tprntset dialog;
  QStringList shown;
  dialog.ShowMessage = [&shown](const QString& text) { shown << text; };
  dialog.CheckBox1->setChecked(false);
  dialog.Edit2->setText(QStringLiteral("0"));
  dialog.open();
  // With CheckBox1 cleared, the "0" in Edit2 is checked and refused. One message is shown and the
  // dialog stays open.
  dialog.BitBtn1Click();
  EXPECT_EQ(shown.size(), 1);
  EXPECT_TRUE(dialog.isVisible());
  dialog.CheckBox1->setChecked(true);  // the scales are not used then
  dialog.BitBtn1Click();
  EXPECT_FALSE(dialog.isVisible());
}

// The demo project open in a window, its save dialog answered by the test.
class SaveDataTest : public ::testing::Test {
 protected:
  // Error and info texts are collected in messages_. Modal dialogs are rejected at once and
  // confirmations are answered no. The save dialog reports index_ and file_, and the open dialog
  // returns file_.
  void SetUp() override {
    window_ = test::CreateExampleWindow(dir_.path());
    Answers(*window_).errors = [this](const QString& text) { messages_ << text; };
    Answers(*window_).messages = [this](const QString& text) { messages_ << text; };
    Answers(*window_).modal = [](QDialog& dialog) { dialog.done(QDialog::Rejected); };
    Answers(*window_).confirmation = [](QWidget*, const QString&) { return false; };
    Answers(*window_).saveDataFile = [this](QWidget*, const QStringList&, int& index) {
      index = index_;
      return file_;
    };
    Answers(*window_).openFiles = [this](QWidget*, const QString&, const QStringList&, bool) {
      return QStringList{file_};
    };
    // The fixed size gives the chart and view known sizes before the project finishes loading in
    // Timer1Timer.
    window_->resize(1000, 700);
    window_->Timer1Timer();
    ASSERT_TRUE(window_->project.ProjectReady);
  }
  // The index picks the "Save data" entry from 1 to 7, and the name is placed in the temporary
  // directory. The result is whatever SpeedButton3Click returns.
  bool Save(int index, const QString& name) {
    index_ = index;
    file_ = dir_.filePath(name);
    return window_->SpeedButton3Click();
  }
  TTModelSection2d& view() { return *window_->TModelSection2d1; }

  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> window_;
  QStringList messages_;
  int index_ = 1;
  QString file_;
};

TEST_F(SaveDataTest, EveryEntryWritesItsFiles) {
  // Entries 1–3 write .igm files and entries 4 and 5 write bitmaps starting "BM". Entry 6 also
  // writes a levels file named from the base name plus "lin.lvl". Entry 7 also writes a bitmap
  // beside the section file, and the section file's first line names it.
  struct Case { int index; const char* name; QStringList files; const char* head; } cases[] = {
      {1, "p.igm", {"p.igm"}, nullptr},
      {2, "c.igm", {"c.igm"}, nullptr},
      {3, "m.igm", {"m.igm"}, nullptr},
      {4, "sheet.bmp", {"sheet.bmp"}, "BM"},
      {5, "model.bmp", {"model.bmp"}, "BM"},
      {6, "grid.dat", {"grid.dat", "gridlin.lvl"}, "X   Z   "},
      {7, "section.sec", {"section.sec", "section.bmp"}, "section.bmp\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Save(c.index, QLatin1String(c.name))) << c.index;
    for (const QString& file : c.files) EXPECT_TRUE(QFileInfo::exists(dir_.filePath(file))) << c.index << file.toStdString();
    if (c.head) {
      EXPECT_TRUE(ReadBytes(dir_.filePath(c.files[0])).startsWith(c.head)) << c.index;
    }
  }
  // All seven saves must finish without a single message.
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('\n')).toStdString();
  // The worksheet stacks the data chart over the model view.
  const QImage sheet(dir_.filePath(QStringLiteral("sheet.bmp")));
  // The worksheet picture is exactly as tall as the chart plus the view.
  EXPECT_EQ(sheet.height(), window_->Chart1->height() + view().height());
}

TEST_F(SaveDataTest, SavedAndPrintedPicturesLeaveTheCursorFrameOut) {
  view().resize(800, 400);
  // The clean references are taken before any cursor frame is drawn.
  const QImage cleanView = view().RenderImage(view().size());
  const QImage cleanModel = view().ModelBitmap().convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(cleanModel.isNull());
  view().FCursorIX = 2;
  view().FCursorIZ = 1;
  view().DrawCursorCell(2, 1);
  const QImage framed = view().ModelBitmap().convertToFormat(QImage::Format_RGB32);
  // If drawing the cell did not change the bitmap, the comparisons below would prove nothing.
  ASSERT_NE(framed, cleanModel) << "the frame is on the screen";

  ASSERT_TRUE(Save(7, QStringLiteral("section.sec")));
  EXPECT_EQ(QImage(dir_.filePath(QStringLiteral("section.bmp"))).convertToFormat(QImage::Format_RGB32),
            cleanModel);
  ASSERT_TRUE(Save(4, QStringLiteral("sheet.bmp")));
  const QImage sheet(dir_.filePath(QStringLiteral("sheet.bmp")));
  // The part of the worksheet below the chart, cut to the view's size, must match the clean view.
  EXPECT_EQ(sheet.copy(0, window_->Chart1->height(), view().width(), view().height())
                .convertToFormat(QImage::Format_RGB32),
            cleanView.convertToFormat(QImage::Format_RGB32));
  ASSERT_TRUE(Save(5, QStringLiteral("model.bmp")));
  EXPECT_EQ(QImage(dir_.filePath(QStringLiteral("model.bmp"))).convertToFormat(QImage::Format_RGB32),
            cleanView.convertToFormat(QImage::Format_RGB32));
  QImage previewed;
  // The modal callback grabs the model bitmap while the preview dialog is up, which is when
  // printing draws.
  Answers(*window_).modal = [&](QDialog&) { previewed = view().ModelBitmap().convertToFormat(QImage::Format_RGB32); };
  FindAction(*window_, QStringLiteral("Printpreview1"))->trigger();
  EXPECT_EQ(previewed, cleanModel);

  // The view itself keeps its frame where the pointer left it.
  EXPECT_EQ(view().ModelBitmap().convertToFormat(QImage::Format_RGB32), framed);
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SaveDataTest, ASectionFileLoadsBackAsTheBackgroundPicture) {
  ASSERT_TRUE(Save(7, QStringLiteral("section.sec")));
  // The open dialog callback returns file_, which is still section.sec.
  Sectionfile1Click(*window_);
  EXPECT_FALSE(view().FBackImageTool->Picture.Bitmap().isNull());
  ASSERT_EQ(view().FBackImageSeries->Count(), 2);
  // The two series points carry the corners: the first x is at FXMin and the second y is at
  // FZBottom.
  EXPECT_NEAR(view().FBackImageSeries->XValue(0), view().FXMin, 1e-9 * (1 + std::abs(view().FXMin)));
  EXPECT_NEAR(view().FBackImageSeries->YValue(1), view().FZBottom, 1e-9 * (1 + std::abs(view().FZBottom)));
}

// The view keeps only the part in view, but a section file's picture spans
// its corners, the whole model: written deep in a zoom, it reads back with
// the model's corners and shows every cell where the unzoomed one does.
TEST_F(SaveDataTest, ASectionFileWrittenInADeepZoomHoldsTheWholeModel) {
  view().resize(800, 400);
  view().RenderImage(view().size());
  ASSERT_TRUE(Save(7, QStringLiteral("plain.sec")));
  const QImage plain = QImage(dir_.filePath(QStringLiteral("plain.bmp"))).convertToFormat(QImage::Format_RGB32);
  const QRect plot = view().ChartRect();
  // This zooms into a rectangle 1/35 of the plot's size around its centre.
  view().ZoomRect(QRect(plot.center(), QSize(plot.width() / 35, plot.height() / 35)));
  view().RenderImage(view().size());
  // After the zoom the view's bitmap holds at most the visible part, so the saved picture has to
  // be drawn afresh.
  ASSERT_LE(view().ModelBitmap().width(), view().SeriesClipRect().width());

  ASSERT_TRUE(Save(7, QStringLiteral("zoomed.sec")));
  const std::optional<SectionFileContent> content = ReadSectionFile(dir_.filePath(QStringLiteral("zoomed.sec")));
  ASSERT_TRUE(content.has_value());
  // This uses a relative tolerance, so values read back from the fourteen-decimal text count as
  // equal.
  const auto same = [](double read, double value) { return std::abs(read - value) <= 1e-12 * (1 + std::abs(value)); };
  EXPECT_TRUE(same(content->corners.x1, view().FXMin));
  EXPECT_TRUE(same(content->corners.z1, view().FZTop));
  EXPECT_TRUE(same(content->corners.x2, view().FXMax));
  EXPECT_TRUE(same(content->corners.z2, view().FZBottom));
  const QImage zoomed = QImage(content->picture).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(zoomed.isNull());
  // The zoomed picture is bounded at 4096 pixels on its longer side, yet it is wider than the
  // unzoomed one.
  EXPECT_LE(std::max(zoomed.width(), zoomed.height()), 4096);
  EXPECT_GT(zoomed.width(), plain.width());
  const QRect whole = view().FModelImageTool->WholeRect();
  // The picture keeps the whole model's aspect ratio to within 0.01.
  EXPECT_NEAR(static_cast<double>(zoomed.width()) / zoomed.height(),
              static_cast<double>(whole.width()) / whole.height(), 0.01);
  // Each cell's centre, placed by the corners, has one colour in both.
  const TTModelSection2d& v = view();
  // Maps a model point to a pixel linearly between the corners. For example, x halfway between
  // FXMin and FXMax on an 800-wide image gives column 400.
  const auto at = [&v](const QImage& image, double x, double z) {
    return image.pixel(static_cast<int>((x - v.FXMin) / (v.FXMax - v.FXMin) * image.width()),
                       static_cast<int>((z - v.FZTop) / (v.FZBottom - v.FZTop) * image.height()));
  };
  int compared = 0;
  for (int i = 0; i <= v.FColHigh; ++i) {
    for (int j = 0; j <= v.FRowHigh; ++j) {
      // A cell's centre x is the midpoint of its two nodes, and its depth is the mean of its four
      // node depths.
      const double x = (v.FXNodes[i] + v.FXNodes[i + 1]) / 2;
      const double z = (v.NodeDepth(i, j) + v.NodeDepth(i + 1, j) + v.NodeDepth(i, j + 1) + v.NodeDepth(i + 1, j + 1)) / 4;
      // Cells too small to keep a centre pixel off their lines are skipped.
      const double w = (v.FXNodes[i + 1] - v.FXNodes[i]) / (v.FXMax - v.FXMin) * plain.width();
      const double h = (v.NodeDepth(i, j + 1) - v.NodeDepth(i, j)) / (v.FZBottom - v.FZTop) * plain.height();
      // Cells are measured on the plain picture, for instance a cell 10 m wide in a 1000 m range
      // on 800 pixels spans 8 pixels. Selected and fixed cells are skipped as well.
      if (w < 6 || h < 6 || v.FSelected[i][j] || v.FFixed[i][j]) continue;
      ++compared;
      EXPECT_EQ(at(zoomed, x, z), at(plain, x, z)) << i << "," << j;
    }
  }
  // More than ten compared cells keep the test from passing with nothing checked.
  EXPECT_GT(compared, 10);
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(QLatin1Char('\n')).toStdString();
}

TEST_F(SaveDataTest, ScaledModelPictureHasThePlotAtScaleAndKeepsTheFonts) {
  Tprntset& settings = PictureSettings(*window_);
  // Clearing CheckBox1 makes the save use the scales, and SpinEdit1 is set to 3.
  settings.CheckBox1->setChecked(false);
  settings.SpinEdit1->setValue(3);
  const int labelSize = view().LeftAxis().LabelsFont.Size();
  const int barSize = view().FColorBarFont.Size();
  ASSERT_TRUE(Save(5, QStringLiteral("scaled.bmp")));
  // The view's label and colour bar fonts are unchanged after the save.
  EXPECT_EQ(view().LeftAxis().LabelsFont.Size(), labelSize);
  EXPECT_EQ(view().FColorBarFont.Size(), barSize);
  const QByteArray bytes = ReadBytes(dir_.filePath(QStringLiteral("scaled.bmp")));
  ASSERT_GT(bytes.size(), 46);
  EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + 38), 3937);
  // The plot area takes range / 50 m per cm at 100 dpi; the margins keep
  // their size at the enlarged fonts, so compare with a picture of the
  // same fonts at the screen's plot width.
  const TChartAxis& bottom = view().BottomAxis();
  // For example, a 1000 m range is 20 cm, and 20 × 100 / 2.54 is about 787.4 pixels. The width
  // must exceed that and stay below that plus the view's width.
  const double plotCm = (bottom.IMaximum - bottom.IMinimum) / 50.0;
  const QImage picture(dir_.filePath(QStringLiteral("scaled.bmp")));
  EXPECT_GT(picture.width(), plotCm * 100.0 / 2.54);
  EXPECT_LT(picture.width(), plotCm * 100.0 / 2.54 + view().width());

  // Refused values are reported and nothing is written.
  settings.Edit3->setText(QStringLiteral("1e9"));
  EXPECT_FALSE(Save(5, QStringLiteral("huge.bmp")));
  EXPECT_EQ(messages_.size(), 1);
  EXPECT_FALSE(QFileInfo::exists(dir_.filePath(QStringLiteral("huge.bmp"))));
}

TEST_F(SaveDataTest, TheShownContourViewGivesAnSvgSectionFileAndTheLevels) {
  TPseudoSection2d contour;
  contour.resize(800, 300);
  test::InstallDemoGrid(contour);
  // The hooks make the window treat this local contour view as the one shown.
  window_->ContourViewHook = [&contour] { return &contour; };
  window_->ContourViewShownHook = [] { return true; };
  ASSERT_TRUE(Save(7, QStringLiteral("contour.sec")));
  const TextLines lines = ReadTextLines(dir_.filePath(QStringLiteral("contour.sec")));
  // The section file holds the picture name and one line of corners, and the picture is SVG.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], "contour.svg");
  const QByteArray svg = ReadBytes(dir_.filePath(QStringLiteral("contour.svg")));
  EXPECT_TRUE(svg.contains("<svg"));
  const auto content = ReadSectionFile(dir_.filePath(QStringLiteral("contour.sec")));
  ASSERT_TRUE(content.has_value());
  EXPECT_NEAR(content->corners.x2, contour.FXMax, 1e-9 * (1 + std::abs(contour.FXMax)));
  // An SVG picture loads into the background as a Drawing rather than a Bitmap.
  ASSERT_TRUE(LoadSectionPicture(view(), *content));
  EXPECT_FALSE(view().FBackImageTool->Picture.Drawing().isNull());

  ASSERT_TRUE(SaveModelasGrid(*window_, dir_.filePath(QStringLiteral("g.dat"))));
  // The levels file has two lines plus one for each contour level.
  EXPECT_EQ(ReadTextLines(dir_.filePath(QStringLiteral("glin.lvl"))).size(),
            2u + static_cast<size_t>(contour.FLevels.Length()));
  EXPECT_GT(contour.FLevels.Length(), 0);
  // The hook captures the local contour by reference, so it is cleared before contour goes out of
  // scope.
  window_->ContourViewHook = nullptr;
}

TEST_F(SaveDataTest, APictureOrSectionFileThatCannotBeWrittenIsReported) {
  // Directories with the target names stop both files from being written.
  for (const char* blocked : {"w.bmp", "s.sec"}) QDir(dir_.path()).mkdir(QLatin1String(blocked));
  EXPECT_FALSE(Save(4, QStringLiteral("w.bmp")));
  EXPECT_FALSE(Save(7, QStringLiteral("s.sec")));
  // Each failed save gives one message, and that message names its file.
  ASSERT_EQ(messages_.size(), 2);
  EXPECT_TRUE(messages_[0].contains(QStringLiteral("w.bmp")));
  EXPECT_TRUE(messages_[1].contains(QStringLiteral("s.sec")));
}

}  // namespace
}  // namespace halvex
