// The menu paths and button names the manual gives are those of the window:
// every "File > ...", "Options > ..." and "Help > ..." of its text, the
// items its menu chapter lists under each menu, and the tool bar's buttons.

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>

#include <map>
#include <memory>

#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"

namespace halvex {
namespace {

QString Manual() {
  QFile file(QStringLiteral(HALVEX_MANUAL_SOURCE));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString Caption(const QAction* action) { return QString(action->text()).remove(QLatin1Char('&')); }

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

}  // namespace
}  // namespace halvex
