// The font dialog on a chart font: it opens on the font as it is and takes
// back only what the user changed.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLineEdit>
#include <QListView>

#include <functional>

#include "views/controls/font_dialog.h"

namespace halvex::test {
namespace {

// Debian's default family: its upright style is "Book", its slanted one
// "Oblique", so a dialog looking for "Regular" or "Italic" misses them.
const QString kBookFamily = QStringLiteral("DejaVu Sans");

bool HasBookFamily() {
  return QFontDatabase::hasFamily(kBookFamily) &&
         QFontDatabase::styles(kBookFamily).contains(QStringLiteral("Book"));
}

TChartFont FontOf(const QString& name, int size, bool bold, bool italic) {
  TChartFont font(name, size);
  font.Bold = bold;
  font.Italic = italic;
  return font;
}

// What a user does in the dialog, through its own controls.
void TypeSize(QFontDialog& dialog, int points) {
  for (QLineEdit* edit : dialog.findChildren<QLineEdit*>()) {
    if (edit->validator() != nullptr) edit->setText(QString::number(points));
  }
}

void PickStyle(QFontDialog& dialog, const QString& style) {
  const QList<QListView*> lists = dialog.findChildren<QListView*>();
  for (QListView* list : lists) {
    const QModelIndexList found =
        list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, style, 1, Qt::MatchExactly);
    if (!found.isEmpty()) list->setCurrentIndex(found.front());
  }
}

TEST(FontForDialog, OpensOnTheFamilysStyleOfTheFontsWeightAndSlant) {
  if (!HasBookFamily()) GTEST_SKIP() << "no DejaVu Sans on this machine";
  struct Case {
    bool bold, italic;
    const char* style;
  };
  for (const Case& c : {Case{false, false, "Book"}, Case{false, true, "Oblique"},
                        Case{true, false, "Bold"}, Case{true, true, "Bold Oblique"}}) {
    // fonts-dejavu-core alone has no oblique styles (fonts-dejavu-extra
    // brings them): a style the machine lacks is the next test's case.
    if (!QFontDatabase::styles(kBookFamily).contains(QString::fromLatin1(c.style))) continue;
    const QFont opening = FontForDialog(FontOf(kBookFamily, 9, c.bold, c.italic));
    EXPECT_EQ(opening.styleName(), QString::fromLatin1(c.style)) << c.bold << c.italic;
    EXPECT_EQ(opening.family(), kBookFamily);
    EXPECT_EQ(opening.pointSize(), 9);
  }
}

TEST(FontForDialog, OpensAFamilyTheMachineLacksOnTheFamilyItDrawsInstead) {
  const TChartFont font = FontOf(QStringLiteral("Nowhere Grotesk 7"), 8, false, false);
  const QFont opening = FontForDialog(font);
  EXPECT_TRUE(QFontDatabase::hasFamily(opening.family())) << opening.family().toStdString();
  EXPECT_FALSE(QFontDatabase::italic(opening.family(), opening.styleName()));
}

TEST(TakeFontChoice, TakesEachPropertyOnlyWhenTheUserChangedIt) {
  // The dialog opened on an oblique style for an upright font (a family
  // without the style it looked for): a change of size alone keeps the
  // font upright, and the name it is stored under stays.
  QFont shown(QStringLiteral("Substitute"));
  shown.setPointSize(7);
  shown.setItalic(true);
  QFont chosen = shown;
  chosen.setPointSize(12);
  TChartFont font = FontOf(QStringLiteral("Small Fonts"), 7, false, false);
  TakeFontChoice(font, shown, chosen);
  EXPECT_EQ(font.Name, QStringLiteral("Small Fonts"));
  EXPECT_EQ(font.Size(), 12);
  EXPECT_FALSE(font.Italic);
  EXPECT_FALSE(font.Bold);

  // Now the user makes it bold, upright and underlined in another family.
  QFont restyled = chosen;
  restyled.setFamilies({QStringLiteral("Other")});
  restyled.setWeight(QFont::Bold);
  restyled.setItalic(false);
  restyled.setUnderline(true);
  TakeFontChoice(font, shown, restyled);
  EXPECT_EQ(font.Name, QStringLiteral("Other"));
  EXPECT_TRUE(font.Bold);
  EXPECT_FALSE(font.Italic);
  EXPECT_TRUE(font.Underline);
  EXPECT_FALSE(font.StrikeOut);
  EXPECT_EQ(font.Size(), 12);
}

// The real dialog, driven through its controls.
struct DialogCase {
  const char* name;
  TChartFont font;
  std::function<void(QFontDialog&)> user;
  TChartFont expected;
};

TEST(RunFontDialog, ChangesOnlyWhatTheUserChangedInTheDialog) {
  if (!HasBookFamily()) GTEST_SKIP() << "no DejaVu Sans on this machine";
  const auto size12 = [](QFontDialog& d) { TypeSize(d, 12); };
  const auto bold = [](QFontDialog& d) { PickStyle(d, QStringLiteral("Bold")); };
  const DialogCase cases[] = {
      {"upright Book, new size", FontOf(kBookFamily, 7, false, false), size12,
       FontOf(kBookFamily, 12, false, false)},
      {"oblique, new size", FontOf(kBookFamily, 7, false, true), size12,
       FontOf(kBookFamily, 12, false, true)},
      {"bold, new size", FontOf(kBookFamily, 9, true, false), size12,
       FontOf(kBookFamily, 12, true, false)},
      {"upright, made bold", FontOf(kBookFamily, 7, false, false), bold,
       FontOf(kBookFamily, 7, true, false)},
      {"stored as Small Fonts, new size", FontOf(QStringLiteral("Small Fonts"), 7, false, false),
       size12, FontOf(QStringLiteral("Small Fonts"), 12, false, false)},
      {"family not on this machine, new size", FontOf(QStringLiteral("Nowhere Grotesk 7"), 8, false, false),
       size12, FontOf(QStringLiteral("Nowhere Grotesk 7"), 12, false, false)},
      {"oblique family not on this machine, new size",
       FontOf(QStringLiteral("Nowhere Grotesk 7"), 8, false, true), size12,
       FontOf(QStringLiteral("Nowhere Grotesk 7"), 12, false, true)},
  };
  for (const DialogCase& c : cases) {
    TChartFont font = c.font;
    const bool taken = RunFontDialog(nullptr, font, [&](QFontDialog& dialog) {
      c.user(dialog);
      return true;
    });
    EXPECT_TRUE(taken) << c.name;
    EXPECT_EQ(font, c.expected) << c.name << ": " << font.Name.toStdString() << " " << font.Size()
                                << (font.Bold ? " bold" : "") << (font.Italic ? " italic" : "");
  }
}

TEST(RunFontDialog, CancelLeavesTheFontAsItWas) {
  TChartFont font = FontOf(QStringLiteral("Small Fonts"), 7, false, false);
  const TChartFont before = font;
  EXPECT_FALSE(RunFontDialog(nullptr, font, [](QFontDialog& dialog) {
    TypeSize(dialog, 20);
    return false;
  }));
  EXPECT_EQ(font, before);
}

}  // namespace
}  // namespace halvex::test
