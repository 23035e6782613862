// The section's double-click menus, their input boxes, the smooth picture
// on the widget and the right edge of the block picture.

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>

#include <algorithm>
#include <deque>
#include <optional>
#include <tuple>
#include <vector>

#include "engine/text/number_text.h"
#include "views/section_fixtures.h"
#include "views/section_widget_fixtures.h"
#include "views/framed_chart.h"
#include "views/model_section/block_section_setup_dialog.h"
#include "views/controls/color_button.h"
#include "views/rendering/section_color.h"
#include "chart/chart_preview.h"
#include "chartext/two_chart_preview.h"

namespace halvex::test {
namespace {

// Answers the section's input boxes from a script; an empty answer (or the
// end of the script) is Cancel.
struct ScriptedBoxes {
  // Each box shown takes the front answer and drops it, so answers are used one per box in order.
  // Answer replaces the whole queue at once.
  std::deque<std::optional<QString>> answers;
  // Every box shown adds one caption, prompt and default here, cancelled ones included, so
  // captions.size() is the number of boxes the section opened.
  QStringList captions;
  QStringList prompts;
  // The text the box opened with, recorded before any answer overwrites it. For the half-space box
  // this is the current value, "2".
  QStringList defaults;

  // The callback captures this. Tests reset the script with boxes = ScriptedBoxes{}, which assigns
  // into the same member, so the captured pointer still reaches the live script.
  InputQuery Query() {
    return [this](QWidget*, const QString& caption, const QString& prompt, QString& value) {
      captions << caption;
      prompts << prompt;
      defaults << value;
      // Once the script runs out, the box returns false and leaves value untouched, just as a
      // cancelled dialog would.
      if (answers.empty()) return false;
      const std::optional<QString> answer = answers.front();
      answers.pop_front();
      if (!answer) return false;
      // The answer is written back through the reference only when accepted; that written text is
      // what the section then parses.
      value = *answer;
      return true;
    };
  }
};

// Three columns of 100 m and three rows of 50 m on flat ground, half-space
// value 2 on a linear scale 0..100.
class SectionMenuTest : public ::testing::Test {
 protected:
  // Each section test starts from this state. Tests with several cases call back into it or reset
  // the scale themselves, because the cases share one section.
  void SetUp() override {
    section.resize(600, 400);
    section.InitModel(Nodes({0, 100, 200, 300}), Nodes({0, 50, 100, 150}), 2.0, arofcomplexM{});
    section.SetScale(1, 0.0, 100.0, 0.0);
    // Set before any menu runs, so every box a menu opens is answered from the script and no real
    // dialog blocks the test.
    section.InputBox = boxes.Query();
    RenderSection(section);
  }

  // Item is a position in the menu's action list. Every action counts, including the one with
  // empty text in the selection menu.
  void Click(QMenu* menu, int item) { menu->actions().at(item)->trigger(); }
  void Answer(std::initializer_list<std::optional<QString>> answers) { boxes.answers = answers; }

  TTModelSection2d section;
  ScriptedBoxes boxes;
};

// The stamp of the newest undo snapshot; each push raises it.
int NewestStamp(const undo& u) { return *std::max_element(u.stamps.begin(), u.stamps.end()); }

// Positions in FColorBarMenu's action list as Click takes them. Positions 4 and 6 are not used
// here.
constexpr int kSetMinimum = 0, kSetMaximum = 1, kFactor = 2, kAutomatic = 3, kLogScale = 5,
              kHalfSpace = 7, kCursorValue = 8;

TEST_F(SectionMenuTest, DoubleClickOpensTheMenuOfTheAreaWithItsTicks) {
  // Both are set before the menus are asked for, so their ticks must show mesh off and the signed
  // logarithmic scale.
  section.FShowMesh = false;
  section.FScaleMode = ScaleMode::SignedLogarithmic;
  struct Case {
    std::uint8_t area;
    QMenu* menu;
  };
  // The model picture itself opens no menu. Each of the other four areas opens its own menu.
  const Case cases[] = {{HitArea::Other, section.FViewMenu},
                        {HitArea::DepthAxis, section.FDepthMenu},
                        {HitArea::DistanceAxis, section.FDistanceMenu},
                        {HitArea::ColorBar, section.FColorBarMenu},
                        {HitArea::ModelPicture, nullptr}};
  for (const Case& c : cases) {
    section.FHitArea = c.area;
    EXPECT_EQ(section.DoubleClickMenu(), c.menu) << "area " << int(c.area);
  }
  EXPECT_FALSE(section.FViewMenu->actions().at(0)->isChecked()) << "mesh off";
  EXPECT_TRUE(section.FViewMenu->actions().at(1)->isChecked()) << "borders on";
  EXPECT_FALSE(section.FViewMenu->actions().at(4)->isChecked()) << "zoom off";
  EXPECT_TRUE(section.FColorBarMenu->actions().at(kLogScale)->isChecked());
  EXPECT_TRUE(section.FViewMenu->actions().at(5)->isEnabled()) << "print preview";
  // In a Qt menu text "&&" shows one literal ampersand instead of marking a shortcut letter.
  EXPECT_EQ(section.FViewMenu->actions().at(4)->text(), QStringLiteral("Zoom&&Scroll"));

  // Two x nodes make a single column. With one column even the Other area opens no menu.
  section.InitModel(Nodes({0, 100}), Nodes({0, 50, 100}), 2.0, arofcomplexM{});
  section.FHitArea = HitArea::Other;
  EXPECT_EQ(section.DoubleClickMenu(), nullptr) << "one column opens no menu";
}

// Item 4 switches zoom and panning together: on gives AllowZoom true with panning Both, and off
// gives false with None.
TEST_F(SectionMenuTest, ViewMenuTogglesTheLook) {
  section.FHitArea = HitArea::Other;
  QMenu* menu = section.DoubleClickMenu();
  Click(menu, 0);
  EXPECT_FALSE(section.FShowMesh);
  Click(menu, 3);
  EXPECT_FALSE(section.FShowColorBar);
  Click(menu, 4);
  EXPECT_TRUE(section.AllowZoom);
  EXPECT_EQ(section.AllowPanning, TPanningMode::Both);
  // Opening the menu again sets its ticks from the current state, so item 0 now shows the mesh as
  // off.
  menu = section.DoubleClickMenu();
  EXPECT_FALSE(menu->actions().at(0)->isChecked());
  Click(menu, 0);
  Click(menu, 4);
  EXPECT_TRUE(section.FShowMesh);
  EXPECT_FALSE(section.AllowZoom);
  EXPECT_EQ(section.AllowPanning, TPanningMode::None);
}

TEST_F(SectionMenuTest, AxisMenusThinAndThickTheMeshEachAsOneUndoStep) {
  struct Case {
    QMenu* menu;
    int item;
    int columns;
    int rows;
  };
  // The cases run in order on one section, so each thick step starts from the thin step before it.
  // Distance goes 3 → 6 → 3 columns and depth 3 → 6 → 3 rows.
  const Case cases[] = {{section.FDistanceMenu, 3, 6, 3},  // thin: a node in every column
                        {section.FDistanceMenu, 2, 3, 3},  // thick: every second node goes
                        {section.FDepthMenu, 5, 3, 6},
                        {section.FDepthMenu, 4, 3, 3}};
  for (const Case& c : cases) {
    // Read before each case because the cases chain. A higher newest stamp afterwards means the
    // click pushed an undo snapshot.
    const int before = NewestStamp(section.FUndo);
    Click(c.menu, c.item);
    EXPECT_EQ(section.FColHigh + 1, c.columns) << c.item;
    EXPECT_EQ(section.FRowHigh + 1, c.rows) << c.item;
    EXPECT_GT(NewestStamp(section.FUndo), before);
  }
}

TEST_F(SectionMenuTest, PrintPreviewShowsTheSectionThroughTheModalRunner) {
  int shown = 0;
  // ModalRunner stands in for running the dialog modally, so the count shows that view item 5
  // opened exactly one dialog.
  section.ModalRunner = [&](QDialog&) { ++shown; };
  Click(section.FViewMenu, 5);
  EXPECT_EQ(shown, 1);
}

// Runs in a line of Colour in the pixels of Line (a row or a column).
int RunsOf(const std::vector<QRgb>& line, QRgb colour) {
  int runs = 0;
  // A run starts at a pixel of the colour that is first in the line or follows a different pixel.
  // Traced: g g c g c c g with colour g gives starts at 0, 3 and 6, so 3 runs.
  for (std::size_t i = 0; i < line.size(); ++i) runs += line[i] == colour && (i == 0 || line[i - 1] != colour);
  return runs;
}

// The section's own preview draws the page with the mesh of the model, every
// line of it whole: a picture made for the screen and shrunk onto the page
// would lose most of its one-pixel lines. The saved page is the page shown.
TEST(SectionPreviewPage, EveryMeshLineIsDrawnWhole) {
  TTModelSection2d section;
  section.resize(1300, 420);
  arofdoubleM x;
  // 31 x nodes at 0, 100, ..., 3000 make 30 columns. The 7 z nodes below make 6 layers.
  for (int i = 0; i <= 30; ++i) x.push_back(100.0 * i);
  section.InitModel(x, Nodes({0, 50, 100, 150, 200, 250, 300}), 2.0, arofcomplexM{});
  section.SetScale(1, 0.0, 100.0, 0.0);
  RenderSection(section);
  // Every cell holds the half-space value 2, so all cells share this one colour on the page.
  const QRgb cell = SectionQColor(section.ValueToColor(2.0)).rgb();
  const QRgb grid = SectionQColor(section.FGridColor).rgb();
  QImage page;
  // The runner keeps the preview's page instead of showing it. A dialog that is not a
  // TChartPreview makes the reference dynamic_cast throw std::bad_cast.
  section.ModalRunner = [&page](QDialog& dialog) { page = PreviewPageImage(dynamic_cast<TChartPreview&>(dialog)); };
  section.FViewMenu->actions().at(5)->trigger();
  ASSERT_FALSE(page.isNull());
  // Converted so that each pixel() read compares as a 32-bit RGB value against cell and grid.
  page = page.convertToFormat(QImage::Format_RGB32);
  KeepPicture(page, QStringLiteral("section_preview_page.png"));

  // The model on the page: the row and the column that cross most cells.
  int bestRow = -1, bestColumn = -1, rowCells = 0, columnCells = 0;
  // The row with the most cell pixels is taken. With strict > the first such row wins a tie, and
  // the same holds for the column scan below.
  for (int y = 0; y < page.height(); ++y) {
    int n = 0;
    for (int x = 0; x < page.width(); ++x) n += page.pixel(x, y) == cell;
    if (n > rowCells) std::tie(rowCells, bestRow) = std::make_pair(n, y);
  }
  for (int x = 0; x < page.width(); ++x) {
    int n = 0;
    for (int y = 0; y < page.height(); ++y) n += page.pixel(x, y) == cell;
    if (n > columnCells) std::tie(columnCells, bestColumn) = std::make_pair(n, x);
  }
  // Still -1 here means no page pixel had the cell colour at all.
  ASSERT_GE(bestRow, 0);
  ASSERT_GE(bestColumn, 0);
  std::vector<QRgb> row, column;
  for (int x = 0; x < page.width(); ++x) row.push_back(page.pixel(x, bestRow));
  // The chosen row crosses all 30 columns, so it must meet at least 29 grid lines between them.
  for (int y = 0; y < page.height(); ++y) column.push_back(page.pixel(bestColumn, y));
  // Between the 30 columns and the 6 layers, and around them.
  EXPECT_GE(RunsOf(row, grid), 29);
  // Six layers have five lines between them. Border lines around the model can only raise the run
  // count, hence a lower bound.
  EXPECT_GE(RunsOf(column, grid), 5);
}

// SetTool(5) ticks the rectangle item, and ticks are set by SetModelMenuTicks. The cases then run
// in sequence, each expecting the tool number its item sets.
TEST_F(SectionMenuTest, ModelMenuPicksToolsWithTicksAndClearsOnlyTheModel) {
  section.SetTool(5);
  section.SetModelMenuTicks();
  EXPECT_TRUE(section.FSelectionMenu->actions().at(1)->isChecked()) << "rectangle";
  EXPECT_FALSE(section.FModelMenu->actions().at(2)->isChecked()) << "edit mode";
  struct Case {
    QMenu* menu;
    int item;
    int tool;
  };
  const Case cases[] = {{section.FSelectionMenu, 0, 2}, {section.FSelectionMenu, 2, 4},
                        {section.FSelectionMenu, 3, 3}, {section.FMeshOptionsMenu, 0, 7},
                        {section.FMeshOptionsMenu, 2, 9}, {section.FModelMenu, 2, 1}};
  for (const Case& c : cases) {
    Click(c.menu, c.item);
    EXPECT_EQ(section.FTool, c.tool);
  }
  QStringList selections;
  for (const QAction* action : section.FSelectionMenu->actions()) selections << action->text();
  EXPECT_EQ(selections, (QStringList{QStringLiteral("Free-form selection"),
                                     QStringLiteral("Rectangular selection"),
                                     QStringLiteral("Elliptical selection"),
                                     QStringLiteral("MagicWand"), QString(),
                                     QStringLiteral("Remove selection")}));

  // Model data, a fixed flag, limits and an overlay layer are set up. Model menu item 7 must reset
  // only layer 0, the flags and the limits.
  section.FLayers[0][1][1] = 7.0;
  section.FFixed[1][1] = 1;
  section.FLimits[1][1] = {1.0, 9.0};
  section.AddLayer();
  section.FLayers[1][0][0] = 5.0;
  const int before = NewestStamp(section.FUndo);
  Click(section.FModelMenu, 7);
  // The cleared cell goes back to the half-space value 2, not to zero.
  EXPECT_EQ(section.FLayers[0][1][1], 2.0);
  EXPECT_EQ(section.FFixed[1][1], 0);
  EXPECT_EQ(section.FLimits[1][1], (TComplexD{0.0, 0.0}));
  EXPECT_EQ(section.FLayers[1][0][0], 5.0) << "the overlay stays";
  EXPECT_GT(NewestStamp(section.FUndo), before);
}

TEST_F(SectionMenuTest, CellSetupOpensOnlyForTheCellUnderThePointer) {
  int shown = 0;
  section.ModalRunner = [&](QDialog&) { ++shown; };
  // -1 for both means no cursor cell, and then cell setup opens no dialog.
  section.FCursorIX = -1;
  section.FCursorIZ = -1;
  Click(section.FModelMenu, 0);
  EXPECT_EQ(shown, 0);
  section.FCursorIX = 1;
  section.FCursorIZ = 2;
  const int before = NewestStamp(section.FUndo);
  // With a cursor cell the setup dialog opens once and the action pushes one undo snapshot.
  Click(section.FModelMenu, 0);
  EXPECT_EQ(shown, 1);
  EXPECT_GT(NewestStamp(section.FUndo), before);
}

TEST_F(SectionMenuTest, ColorBarBoxesAskAgainUntilAcceptable) {
  struct Case {
    const char* name;
    int item;
    std::initializer_list<std::optional<QString>> answers;
    int asked;
    double min, max;
  };
  // Traced cases. "abc" is refused and "200000" leaves the maximum at 100000 with no third box.
  // "-5" is not above the minimum 0 and is refused. "100" as minimum equals the maximum and is
  // refused. Factors are refused at 1000 but apply at 999 and 1.5 around the half-space value 2,
  // giving 2/f and 2*f, e.g. 1.333 and 3. Factor "1" changes nothing.
  const Case cases[] = {
      {"no number, then above the limit", kSetMaximum, {"abc", "200000"}, 2, 0.0, 100000.0},
      {"maximum not above the minimum", kSetMaximum, {"-5", std::nullopt}, 2, 0.0, 100.0},
      {"minimum equal to the maximum", kSetMinimum, {"100", "-3"}, 2, -3.0, 100.0},
      {"minimum left with Cancel", kSetMinimum, {"100", std::nullopt}, 2, 0.0, 100.0},
      {"blanks around the number, as a paste brings them", kSetMinimum, {" -3 "}, 1, -3.0, 100.0},
      {"factor 1000 refused, 999 taken", kFactor, {"1000", "999"}, 2, 2.0 / 999, 2.0 * 999},
      {"factor 1.5", kFactor, {"1.5"}, 1, 2.0 / 1.5, 3.0},
      {"factor 1 is the default text: nothing", kFactor, {"1"}, 1, 0.0, 100.0},
  };
  for (const Case& c : cases) {
    // The scale is reset for each case because all cases share this section.
    section.SetScale(1, 0.0, 100.0, 0.0);
    boxes = ScriptedBoxes{};
    Answer(c.answers);
    int changes = 0;
    // Exactly one change callback is expected per accepted change, and none when the limits stay
    // at 0..100.
    section.OnAfterChangeCB = [&] { ++changes; };
    Click(section.FColorBarMenu, c.item);
    EXPECT_EQ(boxes.captions.size(), c.asked) << c.name;
    EXPECT_DOUBLE_EQ(section.FScaleMin, c.min) << c.name;
    EXPECT_DOUBLE_EQ(section.FScaleMax, c.max) << c.name;
    const bool changed = c.min != 0.0 || c.max != 100.0;
    EXPECT_EQ(changes, changed ? 1 : 0) << c.name;
  }
  // The boxes were reset for each case, so these are the last case's: the factor box.
  EXPECT_EQ(boxes.captions.front(), QStringLiteral("Set value, 1..1000"));
  EXPECT_EQ(boxes.prompts.front(), QStringLiteral("Enter incremental factor"));
}

TEST_F(SectionMenuTest, CursorAndHalfSpaceBoxes) {
  // The cursor value takes the scale minimum but not the maximum.
  Answer({"100", "0"});
  Click(section.FColorBarMenu, kCursorValue);
  EXPECT_EQ(boxes.prompts.front(), QStringLiteral("Enter value 0..100"));
  EXPECT_EQ(boxes.captions.size(), 2);
  EXPECT_DOUBLE_EQ(section.FCursorValue, 0.0);

  section.FLayers[0][1][1] = 7.0;
  const int undoBefore = NewestStamp(section.FUndo);
  boxes = ScriptedBoxes{};
  // The first answer is not kept and the second, 5, is.
  Answer({"100000", "5"});
  Click(section.FColorBarMenu, kHalfSpace);
  EXPECT_EQ(boxes.prompts.front(), QStringLiteral("Enter value -100000..100000"));
  EXPECT_EQ(boxes.defaults.front(), QStringLiteral("2"));
  EXPECT_DOUBLE_EQ(section.FHalfSpaceValue, 5.0);
  // Only cells still holding the old half-space value 2 take the new one. The 7 at [1][1] stays,
  // and the whole change is one undo snapshot.
  EXPECT_DOUBLE_EQ(section.FLayers[0][0][0], 5.0) << "cells of the old half-space value follow";
  EXPECT_DOUBLE_EQ(section.FLayers[0][1][1], 7.0);
  EXPECT_EQ(NewestStamp(section.FUndo), undoBefore + 1);

  // In preview mode neither box opens, so nothing is recorded.
  section.FPreviewMode = true;
  boxes = ScriptedBoxes{};
  Click(section.FColorBarMenu, kHalfSpace);
  Click(section.FColorBarMenu, kCursorValue);
  EXPECT_TRUE(boxes.captions.isEmpty()) << "previews ask nothing";
}

TEST_F(SectionMenuTest, AutomaticScaleAndLogSwitch) {
  for (auto& column : section.FLayers[0]) {
    for (double& v : column) v = 5.0;
  }
  // With every cell at 5 the automatic scale becomes 0.5..50, a tenth and ten times the one value.
  // Once values spread from -3 to 40, the limits become those values.
  Click(section.FColorBarMenu, kAutomatic);
  EXPECT_DOUBLE_EQ(section.FScaleMin, 0.5);
  EXPECT_DOUBLE_EQ(section.FScaleMax, 50.0);
  section.FLayers[0][2][1] = -3.0;
  section.FLayers[0][0][2] = 40.0;
  Click(section.FColorBarMenu, kAutomatic);
  EXPECT_DOUBLE_EQ(section.FScaleMin, -3.0);
  EXPECT_DOUBLE_EQ(section.FScaleMax, 40.0);

  Click(section.FColorBarMenu, kLogScale);
  EXPECT_EQ(section.FScaleMode, ScaleMode::SignedLogarithmic);
  EXPECT_DOUBLE_EQ(section.FSymLogC, 0.1) << "three decades below the larger limit";
  // A second click on the same item switches back to the linear scale.
  Click(section.FColorBarMenu, kLogScale);
  EXPECT_EQ(section.FScaleMode, ScaleMode::Linear);
}

TEST_F(SectionMenuTest, MaximumDepthBox) {
  section.SetZNodes(0, Nodes({0, 50, 100, 150}));
  // "abc" is not a number. "100" is not deeper than the node above the last, 100, which the prompt
  // shows. "100.5" is taken, making three boxes.
  Answer({"abc", "100", "100.5"});
  const int undoBefore = NewestStamp(section.FUndo);
  Click(section.FDepthMenu, 0);
  EXPECT_EQ(boxes.captions.size(), 3);
  EXPECT_EQ(boxes.captions.front(), QStringLiteral("Set max depth"));
  EXPECT_EQ(boxes.prompts.front(), QStringLiteral("Enter value >100"));
  EXPECT_EQ(boxes.defaults.front(), QStringLiteral("150"));
  EXPECT_DOUBLE_EQ(section.FZNodes.back(), 100.5);
  // The bottom follows the new last node plus FReliefMax, and the whole edit is one undo snapshot.
  EXPECT_DOUBLE_EQ(section.FZBottom, 100.5 + section.FReliefMax);
  EXPECT_EQ(NewestStamp(section.FUndo), undoBefore + 1);

  // A last row of no height: Cancel ends the box with nothing changed.
  section.SetZNodes(0, Nodes({0, 50, 100, 100}));
  boxes = ScriptedBoxes{};
  // "90" is refused, and Cancel then ends the box with the last node still at 100.
  Answer({"90", std::nullopt});
  Click(section.FDepthMenu, 0);
  EXPECT_EQ(boxes.captions.size(), 2);
  EXPECT_DOUBLE_EQ(section.FZNodes.back(), 100.0);
}

// The bound is shown exactly, a refused answer brings the box back with the
// range it must lie in, and the untouched default keeps the exact depth.
TEST_F(SectionMenuTest, MaximumDepthBoxSaysItsRangeAndKeepsAnUntouchedDepth) {
  section.SetZNodes(0, Nodes({0, 50, 409.94, 463.752}));
  Answer({"123456789", "409.945"});
  Click(section.FDepthMenu, 0);
  ASSERT_EQ(boxes.prompts.size(), 2);
  EXPECT_EQ(boxes.prompts[0], QStringLiteral("Enter value >409.94"));
  // After a refusal the prompt adds the upper bound, 10000000, that 123456789 exceeded.
  EXPECT_EQ(boxes.prompts[1], QStringLiteral("Enter value >409.94 and <=10000000"));
  EXPECT_DOUBLE_EQ(section.FZNodes.back(), 409.945);

  section.SetZNodes(0, Nodes({0, 50, 409.94, 463.752}));
  const int undoBefore = NewestStamp(section.FUndo);
  boxes = ScriptedBoxes{};
  Answer({"1e9", std::nullopt});
  Click(section.FDepthMenu, 0);
  ASSERT_EQ(boxes.defaults.size(), 2);
  // Two boxes were shown: the refused 1e9 and the cancelled one. The depth stays as it was.
  EXPECT_EQ(section.FZNodes.back(), 463.752) << "refused, then cancelled";
  boxes = ScriptedBoxes{};
  // The box shows the depth rounded by FloatToStrAuto. Accepting that text unchanged must keep
  // 463.752 exactly and push no undo snapshot.
  const QString rounded = QString::fromStdString(FloatToStrAuto(0, true, 463.752));
  ASSERT_NE(rounded, QStringLiteral("463.752")) << "the box shows the depth rounded";
  Answer({rounded});
  Click(section.FDepthMenu, 0);
  EXPECT_EQ(section.FZNodes.back(), 463.752) << "the default text taken as it stands";
  EXPECT_EQ(NewestStamp(section.FUndo), undoBefore);
}

TEST_F(SectionMenuTest, TheLeftMarginFitsTheDepthLabelsAndComesBack) {
  int fitted = 0;
  section.OnMarginsFitted = [&fitted] { ++fitted; };
  // Depth labels run out from the plot's left side into the margin.
  const auto labelsLeft = [&] {
    section.LayoutNow();
    return section.ChartRect().left() - section.LeftAxis().LabelsReach(&section);
  };
  ASSERT_GE(labelsLeft(), 0);
  EXPECT_EQ(section.MarginLeft, 25);
  const std::string settings = section.SettingsToString();
  Answer({"1234567.5"});
  Click(section.FDepthMenu, 0);
  RenderSection(section);
  // A maximum depth of 1234567.5 widens the labels, so the margin grows past 25 and
  // OnMarginsFitted fires.
  EXPECT_GT(section.MarginLeft, 25);
  EXPECT_GE(labelsLeft(), 0);
  EXPECT_GE(fitted, 1);
  // The margin the user chose is what the settings line keeps.
  EXPECT_EQ(section.SettingsToString(), settings);

  Answer({"200"});
  Click(section.FDepthMenu, 0);
  // Back at a depth of 200 the fitted margin returns to 25.
  EXPECT_EQ(section.MarginLeft, 25);
  EXPECT_GE(labelsLeft(), 0);
  // A wider margin chosen by the user stays as it is.
  section.MarginLeft = 90;
  section.ClearAndRedraw();
  // A margin wider than the labels need is left as it is by ClearAndRedraw.
  EXPECT_EQ(section.MarginLeft, 90);
}

TEST_F(SectionMenuTest, UndoOfAMaximumDepthBringsThePictureBack) {
  const double shownBottom = section.LeftAxis().IMaximum;
  ASSERT_NEAR(shownBottom, 150.0, 1.0);
  Answer({"1e6"});
  Click(section.FDepthMenu, 0);
  RenderSection(section);
  ASSERT_GT(section.LeftAxis().IMaximum, 1e5);
  // Undo must restore both the node depths and the bottom, and the rendered depth axis returns to
  // what it showed before.
  section.Undo(section.FUndo);
  RenderSection(section);
  EXPECT_DOUBLE_EQ(section.FZNodes.back(), 150.0);
  EXPECT_DOUBLE_EQ(section.FZBottom, 150.0);
  EXPECT_DOUBLE_EQ(section.LeftAxis().IMaximum, shownBottom) << "the depth axis follows the mesh";
}

TEST_F(SectionMenuTest, RedivideRespacesTheNodes) {
  section.SetZNodes(0, Nodes({0, 10, 20, 150}));
  section.SetXNodes(0, Nodes({0, 10, 20, 300}));
  // Depth item 2 and distance item 0 respace the nodes evenly. Traced: 0, 10, 20, 150 becomes 0,
  // 50, 100, 150.
  Click(section.FDepthMenu, 2);
  Click(section.FDistanceMenu, 0);
  EXPECT_EQ(section.FZNodes, Nodes({0, 50, 100, 150}));
  EXPECT_EQ(section.FXNodes, Nodes({0, 100, 200, 300}));
  // In preview mode the distance redivide leaves the nodes as they are.
  section.FPreviewMode = true;
  section.SetXNodes(0, Nodes({0, 10, 20, 300}));
  Click(section.FDistanceMenu, 0);
  EXPECT_EQ(section.FXNodes, Nodes({0, 10, 20, 300})) << "previews keep their mesh";
}

TEST_F(SectionMenuTest, SetupThroughTheViewMenuReachesTheSmoothPicture) {
  section.FSmoothRendering = true;
  section.EnableSmoothRendering();
  const QPoint inside(10, 10);
  const QRgb before = section.ModelBitmap().pixel(inside);
  // The runner plays the user: it gives all four colour buttons one colour, sets the left margin
  // to 40 and clicks abcPicBtn3. The new colour and margin must then show in the smooth picture.
  section.ModalRunner = [](QDialog& d) {
    auto& setup = static_cast<TSetupfrm&>(d);
    for (ColorButton* b : {setup.MCminColor, setup.MCcol1_3, setup.MCcol2_3, setup.MCMaxColor}) {
      b->SetColor(0x00FF00FF);
    }
    setup.PSLeftval->setValue(40);
    setup.abcPicBtn3->click();
  };
  section.FHitArea = HitArea::Other;
  Click(section.DoubleClickMenu(), 2);
  EXPECT_EQ(section.MarginLeft, 40);
  EXPECT_NE(section.ModelBitmap().pixel(inside), before);
  // With all four colour buttons alike, the pixel at (10,10) takes that one colour whatever the
  // cell value.
  EXPECT_EQ(section.ModelBitmap().pixel(inside), qRgb(0xFF, 0, 0xFF));
}

TEST_F(SectionMenuTest, EachSectionRendersIntoItsOwnPicture) {
  TTModelSection2d other;
  other.resize(300, 200);
  other.InitModel(Nodes({0, 10, 20}), Nodes({0, 10, 20}), 90.0, arofcomplexM{});
  other.SetScale(1, 0.0, 100.0, 0.0);
  RenderSection(other);
  for (TTModelSection2d* s : {&section, &other}) {
    s->FSmoothRendering = true;
    s->EnableSmoothRendering();
  }
  const QImage first = section.ModelBitmap();
  // Redrawing the other section must leave this section's picture unchanged. Each section keeps
  // its own bitmap, with its own size and colours.
  other.RedrawModel();
  EXPECT_EQ(section.ModelBitmap(), first);
  EXPECT_NE(section.ModelBitmap().size(), other.ModelBitmap().size());
  EXPECT_EQ(other.ModelBitmap().pixel(5, 5), SectionQColor(other.ValueToColor(90.0)).rgb());
}

TEST_F(SectionMenuTest, BlockPictureHasItsRightEdgeBorder) {
  const QImage& bitmap = section.ModelBitmap();
  ASSERT_FALSE(bitmap.isNull());
  const int last = bitmap.width() - 1;
  for (int y : {bitmap.height() / 4, bitmap.height() / 2}) {
    // Both the last and the first pixel column of the block picture carry the border colour,
    // checked at a quarter and at half of its height.
    EXPECT_EQ(bitmap.pixelColor(last, y), SectionQColor(section.FBorderColor)) << y;
    EXPECT_EQ(bitmap.pixelColor(0, y), SectionQColor(section.FBorderColor)) << y;
  }
}

}  // namespace
}  // namespace halvex::test
