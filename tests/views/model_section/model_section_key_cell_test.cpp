// The cell the keys act on: the cursor cell, which follows the pointer and
// the arrow keys. A full redraw (every iteration of a run, a resize) puts
// the cursor on the first cell without the pointer moving: a key then acts
// on the cell under the pointer, found again where the pointer is now, and
// on none while the pointer is off the cells.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>

#include <functional>
#include <tuple>
#include <vector>

#include "views/section_fixtures.h"
#include "views/section_widget_fixtures.h"

namespace halvex::test {
namespace {

constexpr std::uint16_t kInsert = 45;
constexpr std::uint16_t kDelete = 46;
constexpr std::uint16_t kRight = 39;

// Edited cells as (column, row, value).
using Cells = std::vector<std::tuple<int, int, double>>;

// Three uneven columns and rows on flat ground, every cell 10, half-space
// value 2, cursor value 40.
class SectionKeyCellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    section.resize(700, 460);
    section.InitModel(Nodes({0, 60, 200, 300}), Nodes({0, 30, 100, 150}), 2.0, arofcomplexM{});
    section.SetScale(1, 0.0, 100.0, 0.0);
    for (auto& column : section.FLayers[0]) {
      for (double& v : column) v = 10.0;
    }
    section.FCursorValue = 40.0;
    section.show();
    RenderSection(section);
  }

  QPoint At(double x, double z) const {
    return QPoint(section.FModelImageSeries->CalcXPos(x), section.FModelImageSeries->CalcYPos(z));
  }
  void MoveTo(QPoint p) {
    QMouseEvent event(QEvent::MouseMove, QPointF(p), QPointF(section.mapToGlobal(p)), Qt::NoButton,
                      Qt::NoButton, {});
    QApplication::sendEvent(&section, &event);
  }
  void Leave() {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(&section, &event);
  }
  void Key(std::uint16_t key) { section.KeyDown(&section, key, {}); }
  // The cells whose value is not 10.
  Cells Edited() const {
    Cells cells;
    for (int ix = 0; ix <= section.FColHigh; ++ix) {
      for (int iz = 0; iz <= section.FRowHigh; ++iz) {
        if (section.FLayers[0][ix][iz] != 10.0) cells.emplace_back(ix, iz, section.FLayers[0][ix][iz]);
      }
    }
    return cells;
  }

  TTModelSection2d section;
};

TEST_F(SectionKeyCellTest, AfterARedrawAKeyActsOnTheCellUnderThePointer) {
  struct Case {
    const char* what;
    std::function<void()> redraw;
  };
  const Case cases[] = {
      {"an iteration's redraw", [&] { section.RedrawModel(); }},
      {"a clear and redraw", [&] { section.ClearAndRedraw(); }},
      {"a redraw of the same size", [&] { section.SectionResize(); }},
  };
  for (const Case& c : cases) {
    SetUp();
    MoveTo(At(250, 60));
    c.redraw();
    Key(kInsert);
    EXPECT_EQ(Edited(), (Cells{{2, 1, 40.0}})) << c.what;
    EXPECT_EQ(section.FCursorIX, 2) << c.what;
    EXPECT_EQ(section.FCursorIZ, 1) << c.what;
  }
}

TEST_F(SectionKeyCellTest, AfterAResizeTheCellIsFoundAgainWhereThePointerIsNow) {
  const QPoint p = At(250, 60);
  MoveTo(p);
  section.resize(700, 300);
  RenderSection(section);
  // The pointer kept still over the shrunk picture now lies deeper.
  const double z = section.PixelToZ(p.y());
  ASSERT_GT(z, 100.0);
  ASSERT_LT(z, 150.0);
  Key(kInsert);
  EXPECT_EQ(Edited(), (Cells{{2, 2, 40.0}}));
}

TEST_F(SectionKeyCellTest, AfterARedrawWithThePointerOffTheCellsAKeyDoesNothing) {
  struct Case {
    const char* what;
    std::function<void()> away;
  };
  const Case cases[] = {
      {"left the section", [&] { Leave(); }},
      {"on the depth axis", [&] { MoveTo(At(0, 60) - QPoint(15, 0)); }},
      {"below the cells", [&] {
         section.resize(700, 300);
         RenderSection(section);
       }},
  };
  for (const Case& c : cases) {
    SetUp();
    MoveTo(At(250, 140));
    c.away();
    section.RedrawModel();
    for (const char key : {'F', 'S', 'X'}) Key(static_cast<std::uint16_t>(key));
    Key(kInsert);
    Key(kDelete);
    EXPECT_EQ(Edited(), Cells{}) << c.what;
    EXPECT_EQ(section.FFixed[0][0], 0) << c.what;
    EXPECT_EQ(section.FSelected[0][0], 0) << c.what;
  }
}

// Arrow keys move the cursor away from the pointer; later keys act there
// until the next redraw or move of the pointer.
TEST_F(SectionKeyCellTest, AnArrowKeyStartsFromTheCellUnderThePointer) {
  MoveTo(At(30, 60));
  section.RedrawModel();
  Key(kRight);
  Key(kDelete);
  EXPECT_EQ(Edited(), (Cells{{1, 1, 2.0}}));
}

}  // namespace
}  // namespace halvex::test
