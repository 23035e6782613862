// The recent files: their order, the limit, the stored list and the menu.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QTemporaryDir>

#include "app/document/file_menu_opens.h"

namespace halvex {
namespace {

class FileMenuOpensTest : public ::testing::Test {
 protected:
  // The component as the main window sets it up: five slots.
  std::unique_ptr<TFileMenuOpens> Recent() {
    // Each call builds a new component over the same ini_ file, so a later call reads what an
    // earlier one stored, as after a restart.
    auto recent = std::make_unique<TFileMenuOpens>(ini_);
    recent->SetRegPath(QStringLiteral("\\Software\\Halvex2d\\Files"));
    recent->SetNumbers(5);
    recent->SetMenus(&menu_);
    return recent;
  }

  // The menu's item texts in menu order, which the tests compare with the expected newest-first
  // list.
  QStringList Captions() const {
    QStringList captions;
    for (const QAction* action : menu_.actions()) captions << action->text();
    return captions;
  }

  QTemporaryDir dir_;
  // The file sits inside dir_, which is declared first and so exists before this path is made;
  // each test starts without the file.
  QString ini_ = QDir(dir_.path()).filePath(QStringLiteral("halvex2d.in"));
  QMenu menu_;
};

TEST_F(FileMenuOpensTest, NewestFirstAndAListedFileStaysWhereItIs) {
  auto recent = Recent();
  for (const char* file : {"A", "B", "C"}) recent->AddFile(QString::fromLatin1(file));
  EXPECT_EQ(Captions(), (QStringList{"C", "B", "A"}));
  // B is already listed, so the order stays C, B, A.
  recent->AddFile(QStringLiteral("B"));
  EXPECT_EQ(Captions(), (QStringList{"C", "B", "A"}));
  EXPECT_EQ(IniFile(ini_).ReadString(QStringLiteral("FileOpen"), QStringLiteral("1")), QStringLiteral("C"));
}

TEST_F(FileMenuOpensTest, KeepsTheFiveNewestAlsoAfterARestart) {
  // Each pass builds and drops its own component; six files into five slots leave "1" out.
  for (const char* file : {"1", "2", "3", "4", "5", "6"}) Recent()->AddFile(QString::fromLatin1(file));
  const auto restarted = Recent();
  EXPECT_EQ(Captions(), (QStringList{"6", "5", "4", "3", "2"}));
  EXPECT_EQ(restarted->Slots().size(), 5);
}

TEST_F(FileMenuOpensTest, FreeSlotsLeaveNoItemAndChoosingOneRunsTheAction) {
  IniFile(ini_).WriteStrings(QStringLiteral("FileOpen"),
                             {{"1", ""}, {"2", "a&b.igm"}, {"3", ""}, {"4", "c.igm"}});
  auto recent = Recent();
  // A menu text doubles "&" to show it literally; the empty slots 1 and 3 give no item.
  EXPECT_EQ(Captions(), (QStringList{"a&&b.igm", "c.igm"}));
  QString chosen;
  recent->OnAction = [&chosen](const QString& file) { chosen = file; };
  // The first item is slot 2, the first slot with a file.
  menu_.actions().constFirst()->trigger();
  EXPECT_EQ(chosen, QStringLiteral("a&b.igm"));
  // A rebuild replaces the items instead of adding to them.
  recent->AddFile(QStringLiteral("d.igm"));
  EXPECT_EQ(Captions(), (QStringList{"d.igm", "a&&b.igm", "c.igm"}));
}

TEST_F(FileMenuOpensTest, ShrinkingDropsTheLastSlots) {
  auto recent = Recent();
  for (const char* file : {"A", "B", "C"}) recent->AddFile(QString::fromLatin1(file));
  // Going from five slots to two keeps C and B and removes key "3" from the file.
  recent->SetNumbers(2);
  EXPECT_EQ(Captions(), (QStringList{"C", "B"}));
  EXPECT_FALSE(IniFile(ini_).KeyExists(QStringLiteral("FileOpen"), QStringLiteral("3")));
}

}  // namespace
}  // namespace halvex
