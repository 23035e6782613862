// The menu paths and button names the manual gives are those of the window:
// every "File > ...", "Options > ..." and "Help > ..." of its text, the
// items its menu chapter lists under each menu, and the tool bar's buttons.
// Its clicks and keys are those of the model section: each click it names
// opens the menu that holds the entries it names, and each key it lists
// does what it says.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "app/example_window.h"
#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "chart/series/custom_series.h"
#include "chart/series/map_series.h"
#include "views/model_section/model_section_2d.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

QString Manual() {
  QFile file(QStringLiteral(HALVEX_MANUAL_SOURCE));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The caption as shown: "&&" is one ampersand, a single one marks the
// accelerator and is not shown.
QString Caption(const QAction* action) {
  QString caption = action->text();
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  caption.remove(QLatin1Char('&'));
  return caption.replace(QLatin1Char('\x01'), QLatin1Char('&'));
}

// The manual's text runs on after an item's name ("Cutting angle cuts the
// sides"): the longest caption of Menu that Text starts with is the item.
QAction* ItemAtStart(const QMenu& menu, const QString& text) {
  QAction* found = nullptr;
  for (QAction* action : menu.actions()) {
    const QString caption = Caption(action);
    if (caption.isEmpty() || !text.startsWith(caption)) continue;
    if (found == nullptr || caption.size() > Caption(found).size()) found = action;
  }
  return found;
}

// Follows "Item > Item > ..." from Menu; empty when every step is found,
// else the step that is not there.
QString FollowPath(const QMenu& menu, QString text) {
  const QMenu* current = &menu;
  for (;;) {
    QAction* item = ItemAtStart(*current, text);
    if (item == nullptr) return text.left(40);
    text = text.mid(Caption(item).size());
    if (!text.startsWith(QStringLiteral(" > "))) return {};
    if (item->menu() == nullptr) return Caption(item) + QStringLiteral(" has no submenu");
    current = item->menu();
    text = text.mid(3);
  }
}

// The text between the heading "### Name" and the next heading.
QString Chapter(const QString& manual, const QString& name) {
  const qsizetype start = manual.indexOf(QStringLiteral("\n### ") + name + QLatin1Char('\n'));
  if (start < 0) return {};
  const qsizetype end = manual.indexOf(QStringLiteral("\n#"), start + 1);
  return manual.mid(start, end < 0 ? -1 : end - start);
}

// The first bold words of each list item of Text: the item it describes.
QStringList ListedItems(const QString& text) {
  static const QRegularExpression item(QStringLiteral(R"(\n- \*\*([^*]+)\*\*)"));
  QStringList items;
  for (auto it = item.globalMatch(text); it.hasNext();) items << it.next().captured(1);
  return items;
}

class ManualMenuPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(dir_.path());
    environment.registerFileType = false;
    window_ = CreateMainForm(environment);
    for (QAction* action : window_->menuBar()->actions()) {
      if (action->menu() != nullptr) menus_[Caption(action)] = action->menu();
    }
    ASSERT_EQ(menus_.size(), 3u);
    ASSERT_FALSE(manual_.isEmpty());
  }

  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> window_;
  std::map<QString, QMenu*> menus_;
  const QString manual_ = Manual();
};

TEST_F(ManualMenuPathsTest, EveryMenuPathOfTheTextIsInTheWindow) {
  // Line breaks of the source are blanks of the text.
  QString text = manual_;
  text.replace(QRegularExpression(QStringLiteral(R"(\s*\n\s*)")), QStringLiteral(" "));
  static const QRegularExpression path(QStringLiteral(R"(\b(File|Options|Help) > )"));
  int checked = 0;
  for (auto it = path.globalMatch(text); it.hasNext();) {
    const auto match = it.next();
    const QString rest = text.mid(match.capturedEnd());
    const QString missing = FollowPath(*menus_.at(match.captured(1)), rest);
    EXPECT_TRUE(missing.isEmpty()) << match.captured(1).toStdString() << " > " << missing.toStdString();
    ++checked;
  }
  EXPECT_GE(checked, 10);
}

TEST_F(ManualMenuPathsTest, TheMenuChapterListsItemsOfEachMenuAndButtonsOfTheToolBar) {
  for (const QString& menu : {QStringLiteral("File"), QStringLiteral("Options"), QStringLiteral("Help")}) {
    const QStringList items = ListedItems(Chapter(manual_, menu));
    EXPECT_GE(items.size(), 3) << menu.toStdString();
    for (const QString& item : items) {
      EXPECT_TRUE(FollowPath(*menus_.at(menu), item).isEmpty()) << menu.toStdString() << " > " << item.toStdString();
    }
  }
  QStringList buttons;
  for (const QAction* action : window_->dfsToolBar1->actions()) buttons << Caption(action);
  const QStringList listed = ListedItems(Chapter(manual_, QStringLiteral("Tool bar")));
  EXPECT_GE(listed.size(), 7);
  for (const QString& item : listed) EXPECT_TRUE(buttons.contains(item)) << item.toStdString();
}

// ---- Clicks and keys of the model section

// The text of each list item of Text, its lines joined.
QStringList ListItems(const QString& text) {
  QStringList items;
  for (QString item : text.split(QStringLiteral("\n- ")).mid(1)) {
    item = item.left(item.indexOf(QStringLiteral("\n\n")));
    items << item.replace(QRegularExpression(QStringLiteral(R"(\s*\n\s*)")), QStringLiteral(" "));
  }
  return items;
}

QStringList Quoted(const QString& text) {
  static const QRegularExpression quoted(QStringLiteral(R"q("([^"]+)")q"));
  QStringList found;
  for (auto it = quoted.globalMatch(text); it.hasNext();) found << it.next().captured(1);
  return found;
}

// The example project open with a model of distinct values: a
// checkerboard of 10 and 60, so no two neighbours are alike for the magic
// wand, on the colour scale -100..100.
class ManualClicksAndKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = test::CreateExampleWindow(dir_.path());
    Answers(*window_).errors = [this](const QString& text) { errors_ << text; };
    Answers(*window_).messages = [](const QString&) {};
    Answers(*window_).modal = [](QDialog& dialog) { dialog.done(QDialog::Rejected); };
    Answers(*window_).confirmation = [](QWidget*, const QString&) { return true; };
    Answers(*window_).input = [](QWidget*, const QString&, const QString&, QString&) { return false; };
    window_->Timer1Timer();
    window_->resize(1000, 800);
    window_->show();
    QApplication::processEvents();
    TTModelSection2d& section = Section();
    ASSERT_GE(section.FColHigh, 6);
    ASSERT_GE(section.FRowHigh, 6);
    for (int i = 0; i <= section.FColHigh; ++i) {
      for (int j = 0; j <= section.FRowHigh; ++j) section.FLayers[0][i][j] = (i + j) % 2 == 0 ? 10.0 : 60.0;
    }
    section.ClearAndRedraw();
    // As an edit would leave it: the model UnDo goes back to.
    section.PushUndo(section.FUndo);
    section.grab();
  }

  void TearDown() override {
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join(QLatin1Char('\n')).toStdString();
  }

  TTModelSection2d& Section() const { return *window_->TModelSection2d1; }

  QPoint CellCentre(int ix, int iz) const {
    const TTModelSection2d& s = Section();
    const double x = (s.FXNodes[ix] + s.FXNodes[ix + 1]) / 2;
    const double z = (s.NodeDepth(ix, iz) + s.NodeDepth(ix + 1, iz) + s.NodeDepth(ix, iz + 1) +
                      s.NodeDepth(ix + 1, iz + 1)) / 4;
    return {s.FModelImageSeries->CalcXPos(x), s.FModelImageSeries->CalcYPos(z)};
  }

  QPoint OnColourBar(double fromTop) const {
    const QRect plot = Section().ChartRect();
    const int y = plot.top() + static_cast<int>(fromTop * plot.height());
    return {plot.right() + Section().FColorBarGap + Section().FColorBarWidth / 2, y};
  }

  // Where the manual's places lie on the section; nothing for a place the
  // test does not know.
  std::optional<QPoint> Place(const QString& place) const {
    const QRect plot = Section().ChartRect();
    if (place == QStringLiteral("on the section")) return CellCentre(3, 2);
    if (place == QStringLiteral("on the colour bar")) return OnColourBar(0.5);
    if (place == QStringLiteral("on the depth scale")) return QPoint(plot.left() - 10, plot.center().y());
    if (place == QStringLiteral("on the distance scale")) return QPoint(plot.center().x(), plot.bottom() + 10);
    if (place == QStringLiteral("above the section")) return QPoint(plot.center().x(), plot.top() / 2);
    return std::nullopt;
  }

  void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    TTModelSection2d& section = Section();
    QMouseEvent event(type, QPointF(at), section.mapToGlobal(QPointF(at)), button, held, modifiers);
    QApplication::sendEvent(&section, &event);
  }

  // A drag from From to To with Button held, Modifiers pressed throughout.
  void Drag(QPoint from, QPoint to, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    Mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton, modifiers);
    Mouse(QEvent::MouseButtonPress, from, button, button, modifiers);
    if (to != from) Mouse(QEvent::MouseMove, to, Qt::NoButton, button, modifiers);
    Mouse(QEvent::MouseButtonRelease, to, button, Qt::NoButton, modifiers);
  }

  void MoveTo(QPoint at) { Mouse(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }

  // "Right click" or "Double click" at At, as a user's button makes them;
  // the menu that opened, closed again, or none.
  QMenu* Click(const QString& how, QPoint at) {
    MoveTo(at);
    const Qt::MouseButton button = how == QStringLiteral("Right click") ? Qt::RightButton : Qt::LeftButton;
    Mouse(QEvent::MouseButtonPress, at, button, button);
    Mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    if (how == QStringLiteral("Double click")) {
      Mouse(QEvent::MouseButtonDblClick, at, button, button);
      Mouse(QEvent::MouseButtonRelease, at, button, Qt::NoButton);
    }
    QApplication::processEvents();
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu != nullptr) menu->close();
    return menu;
  }

  void Key(int key) {
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&Section(), &event);
  }

  // The click the manual names opens a menu holding each entry it names,
  // or none when it says so.
  void ExpectClick(const QString& how, const QString& place, const QStringList& entries, bool noMenu) {
    const std::string what = (how + QLatin1Char(' ') + place).toStdString();
    const std::optional<QPoint> at = Place(place);
    ASSERT_TRUE(at.has_value()) << "a place the test does not know: " << what;
    QMenu* menu = Click(how, *at);
    if (noMenu) {
      EXPECT_EQ(menu, nullptr) << what << " opens a menu";
      return;
    }
    ASSERT_NE(menu, nullptr) << what << " opens no menu";
    for (const QString& entry : entries) {
      EXPECT_TRUE(FollowPath(*menu, entry).isEmpty()) << what << ": no " << entry.toStdString();
    }
  }

  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> window_;
  QStringList errors_;
  const QString manual_ = Manual();
};

TEST_F(ManualClicksAndKeysTest, EveryClickTheManualListsOpensTheMenuWithTheEntriesItNames) {
  static const QRegularExpression click(
      QStringLiteral(R"(^\*\*(Right click|Double click) ((?:on|above) the [a-z ]+)\*\*(.*)$)"));
  const QStringList items = ListItems(Chapter(manual_, QStringLiteral("Clicks on the section")));
  int checked = 0;
  for (const QString& item : items) {
    const auto match = click.match(item);
    if (!match.hasMatch()) continue;
    const QString rest = match.captured(3);
    ExpectClick(match.captured(1), match.captured(2), Quoted(rest), rest.contains(QStringLiteral("no menu")));
    ++checked;
  }
  EXPECT_GE(checked, 6);
}

TEST_F(ManualClicksAndKeysTest, EveryClickAndChooseOfTheTextOpensAMenuWithThatEntry) {
  QString text = manual_;
  text.replace(QRegularExpression(QStringLiteral(R"(\s*\n\s*)")), QStringLiteral(" "));
  static const QRegularExpression choose(
      QStringLiteral(R"(\b([Rr]ight|[Dd]ouble)-click the ([a-z ]+?) and choose \*\*([^*]+)\*\*)"));
  int checked = 0;
  for (auto it = choose.globalMatch(text); it.hasNext();) {
    const auto match = it.next();
    const QString how = match.captured(1).toLower() == QStringLiteral("right") ? QStringLiteral("Right click")
                                                                              : QStringLiteral("Double click");
    ExpectClick(how, QStringLiteral("on the ") + match.captured(2), {match.captured(3)}, false);
    ++checked;
  }
  EXPECT_GE(checked, 2);
}

TEST_F(ManualClicksAndKeysTest, ARightClickOnTheColourBarPicksTheCursorValueAndTheEditingTool) {
  TTModelSection2d& section = Section();
  section.SetTool(2);
  section.FCursorValue = 5;
  const QRect plot = section.ChartRect();
  const QPoint top = OnColourBar(0.0);
  ASSERT_EQ(Click(QStringLiteral("Right click"), QPoint(top.x(), plot.top())), nullptr);
  EXPECT_NEAR(section.FCursorValue, section.FScaleMax, 1e-9);
  EXPECT_EQ(section.FTool, 1);
}

// Each key of the manual's table pressed on the section, with the pointer
// over cell (3, 2), does what the table says.
TEST_F(ManualClicksAndKeysTest, EveryKeyOfTheTableDoesWhatTheManualSays) {
  // The window is made anew for every key, and S with it.
  TTModelSection2d* s = &Section();
  const auto cursorAt = [&s](int ix, int iz) { return s->FCursorIX == ix && s->FCursorIZ == iz; };
  const auto undo = [this]() -> QAction* {
    for (QAction* action : window_->findChildren<QAction*>()) {
      if (action->shortcuts().contains(QKeySequence(QStringLiteral("Ctrl+Z")))) return action;
    }
    return nullptr;
  };
  const std::map<QString, std::function<void()>> effects = {
      {QStringLiteral("Left"), [&] { Key(Qt::Key_Left); EXPECT_TRUE(cursorAt(2, 2)); }},
      {QStringLiteral("Right"), [&] { Key(Qt::Key_Right); EXPECT_TRUE(cursorAt(4, 2)); }},
      {QStringLiteral("Up"),
       [&] {
         Key(Qt::Key_Up);
         EXPECT_TRUE(cursorAt(3, 1));
         MoveTo(OnColourBar(0.5));
         s->FCursorValue = 10;
         Key(Qt::Key_Up);
         EXPECT_NEAR(s->FCursorValue, 11, 1e-9);
       }},
      {QStringLiteral("Down"),
       [&] {
         Key(Qt::Key_Down);
         EXPECT_TRUE(cursorAt(3, 3));
         MoveTo(OnColourBar(0.5));
         s->FCursorValue = 11;
         Key(Qt::Key_Down);
         EXPECT_NEAR(s->FCursorValue, 10, 1e-9);
       }},
      {QStringLiteral("Insert"),
       [&] {
         s->FCursorValue = 7.5;
         Key(Qt::Key_Insert);
         EXPECT_EQ(s->FLayers[0][3][2], 7.5);
         // On a selected cell: every selected cell.
         s->FSelected[3][2] = s->FSelected[6][5] = 1;
         s->FCursorValue = 2.5;
         Key(Qt::Key_Insert);
         EXPECT_EQ(s->FLayers[0][3][2], 2.5);
         EXPECT_EQ(s->FLayers[0][6][5], 2.5);
       }},
      {QStringLiteral("Delete"),
       [&] {
         s->FCursorValue = 7.5;
         Key(Qt::Key_Delete);
         EXPECT_EQ(s->FLayers[0][3][2], s->FHalfSpaceValue);
         EXPECT_EQ(s->FCursorValue, 60.0) << "the cell's old value";
         Key(Qt::Key_Insert);
         EXPECT_EQ(s->FLayers[0][3][2], 60.0) << "Insert puts it back";
       }},
      {QStringLiteral("F"),
       [&] {
         Key(Qt::Key_F);
         EXPECT_TRUE(s->FFixed[3][2]);
         Key(Qt::Key_F);
         EXPECT_FALSE(s->FFixed[3][2]);
       }},
      {QStringLiteral("S"),
       [&] {
         Key(Qt::Key_S);
         EXPECT_TRUE(s->FSelected[3][2]);
         Key(Qt::Key_S);
         EXPECT_FALSE(s->FSelected[3][2]);
       }},
      {QStringLiteral("V"),
       [&] {
         s->FSelected[1][1] = s->FSelected[3][2] = 1;
         Key(Qt::Key_V);
         EXPECT_FALSE(s->FSelected[1][1] || s->FSelected[3][2]);
       }},
      {QStringLiteral("X"),
       [&] {
         s->FSelected[0][0] = 1;
         // Two neighbours of one value, far from the 10 and 60 around them.
         s->FLayers[0][3][2] = s->FLayers[0][4][2] = 35;
         Key(Qt::Key_X);
         EXPECT_TRUE(s->FSelected[3][2] && s->FSelected[4][2]) << "the connected cell of its value";
         EXPECT_TRUE(s->FSelected[0][0]) << "added to the selection";
         EXPECT_FALSE(s->FSelected[2][2] || s->FSelected[5][2] || s->FSelected[3][3]);
       }},
      {QStringLiteral("Z"),
       [&] {
         s->FCursorValue = 1;
         Key(Qt::Key_Z);
         EXPECT_EQ(s->FCursorValue, 60.0);
       }},
      {QStringLiteral("Ctrl+Z"),
       [&] {
         QAction* action = undo();
         ASSERT_NE(action, nullptr) << "no command on Ctrl+Z";
         const double calculated = window_->project.MagData.front().Calculated;
         s->FCursorValue = 7.5;
         Key(Qt::Key_Insert);
         action->trigger();
         EXPECT_EQ(s->FLayers[0][3][2], 60.0) << "the model restored";
         EXPECT_EQ(window_->project.MagData.front().Calculated, calculated) << "the curve as it was";
       }},
  };

  std::set<QString> listed;
  for (const QString& line : Chapter(manual_, QStringLiteral("Keys")).split(QLatin1Char('\n'))) {
    if (!line.startsWith(QStringLiteral("| ")) || line.startsWith(QStringLiteral("| key "))) continue;
    for (const QString& key : line.section(QLatin1Char('|'), 1, 1).trimmed().split(QStringLiteral(", "))) {
      listed.insert(key);
    }
  }
  ASSERT_FALSE(listed.empty()) << "the manual has no table of keys";
  for (const auto& [key, check] : effects) {
    EXPECT_TRUE(listed.count(key) == 1) << "the manual's table lacks " << key.toStdString();
  }
  for (const QString& key : listed) {
    const auto effect = effects.find(key);
    if (effect == effects.end()) {
      ADD_FAILURE() << "a key the section does not know: " << key.toStdString();
      continue;
    }
    SCOPED_TRACE(key.toStdString());
    SetUp();
    s = &Section();
    MoveTo(CellCentre(3, 2));
    ASSERT_TRUE(cursorAt(3, 2));
    effect->second();
  }
}

// Each mouse move of the manual's table for the bodies of the "Objects"
// style, made on the section with that style chosen, does what it says.
TEST_F(ManualClicksAndKeysTest, EveryMouseMoveOfTheObjectsTableDoesWhatTheManualSays) {
  TMapSeries* objects = nullptr;
  // The centre of a body between cells (2, 4) and (4, 6), deep enough that
  // the ground does not push it down.
  const auto drawBody = [this, &objects] {
    Drag(CellCentre(2, 4), CellCentre(4, 6), Qt::LeftButton);
    ASSERT_EQ(objects->ShapeCount(), 1);
  };
  const auto value = [&objects](QPoint at, bool horizontal) {
    return horizontal ? objects->XScreenToValue(at.x()) : objects->YScreenToValue(at.y());
  };
  const std::map<QString, std::function<void()>> effects = {
      {QStringLiteral("left drag on an empty place"),
       [&] {
         Section().FCursorValue = 12.5;
         drawBody();
         const std::vector<QPointF>& p = objects->Shape(0).Points;
         EXPECT_NEAR(p[0].x(), value(CellCentre(2, 4), true), 1e-6);
         EXPECT_NEAR(p[2].x(), value(CellCentre(4, 6), true), 1e-6);
         EXPECT_NEAR(p[2].y(), value(CellCentre(4, 6), false), 1e-6);
         EXPECT_EQ(objects->Shape(0).Value, 12.5);
       }},
      {QStringLiteral("left drag on a body"),
       [&] {
         drawBody();
         Drag(CellCentre(3, 5), CellCentre(6, 7), Qt::LeftButton);
         const std::vector<QPointF>& p = objects->Shape(0).Points;
         EXPECT_NEAR(p[2].x(), value(CellCentre(6, 7), true), 1e-6);
         EXPECT_NEAR(p[2].y(), value(CellCentre(6, 7), false), 1e-6);
         EXPECT_NEAR(p[0].x(), value(CellCentre(2, 4), true), 1e-6) << "the opposite corner stays";
       }},
      {QStringLiteral("right drag on a body"),
       [&] {
         drawBody();
         const std::vector<QPointF> before = objects->Shape(0).Points;
         Drag(CellCentre(3, 5), CellCentre(5, 6), Qt::RightButton);
         const std::vector<QPointF>& p = objects->Shape(0).Points;
         EXPECT_NEAR(p[2].x() - p[0].x(), before[2].x() - before[0].x(), 1e-6) << "its size kept";
         EXPECT_NEAR((p[0].x() + p[2].x()) / 2, value(CellCentre(5, 6), true), 1e-6);
       }},
      {QStringLiteral("Shift+left click on a body"),
       [&] {
         drawBody();
         Section().FCursorValue = 33;
         Drag(CellCentre(3, 5), CellCentre(3, 5), Qt::LeftButton, Qt::ShiftModifier);
         EXPECT_EQ(objects->Shape(0).Value, 33.0);
       }},
      {QStringLiteral("Shift+right click on a body"),
       [&] {
         drawBody();
         Drag(CellCentre(3, 5), CellCentre(3, 5), Qt::RightButton, Qt::ShiftModifier);
         EXPECT_EQ(objects->ShapeCount(), 0);
       }},
  };

  std::set<QString> listed;
  const QString chapter = Chapter(manual_, QStringLiteral("Bodies of the \"Objects\" style"));
  for (const QString& line : chapter.split(QLatin1Char('\n'))) {
    if (!line.startsWith(QStringLiteral("| ")) || line.startsWith(QStringLiteral("| mouse "))) continue;
    listed.insert(line.section(QLatin1Char('|'), 1, 1).trimmed());
  }
  ASSERT_FALSE(listed.empty()) << "the manual has no table of the bodies' mouse moves";
  for (const auto& [move, check] : effects) {
    EXPECT_TRUE(listed.count(move) == 1) << "the manual's table lacks " << move.toStdString();
  }
  for (const QString& move : listed) {
    const auto effect = effects.find(move);
    if (effect == effects.end()) {
      ADD_FAILURE() << "a mouse move the test does not know: " << move.toStdString();
      continue;
    }
    SCOPED_TRACE(move.toStdString());
    SetUp();
    window_->project.InversionStyle = TInversionStyle::Objects;
    window_->RouteSectionMouse();
    objects = window_->ObjectsSeries;
    ASSERT_NE(objects, nullptr);
    objects->ClearShapes();
    effect->second();
  }
  // The manual says the section has no model menu in this style.
  EXPECT_EQ(Click(QStringLiteral("Right click"), CellCentre(3, 5)), nullptr);
}

}  // namespace
}  // namespace halvex
