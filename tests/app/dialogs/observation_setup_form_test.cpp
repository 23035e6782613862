// "Observation settings" takes each typed number or refuses it, naming the
// box and its range, and then stays open with nothing applied.

#include "app/dialogs/observation_setup_form.h"

#include <gtest/gtest.h>

#include <QLineEdit>

namespace halvex {
namespace {

// One row per typed text: the box it goes into, and the exact message expected, or nullptr when
// the text should be taken.
struct TypedCase {
  const char* what;
  // A pointer to a member, so one loop can type into Edit1, Edit2 or Edit3 of each new dialog.
  QLineEdit* TFMsetup::*box;
  const char* text;
  const char* refusal;  // nullptr: taken
};

TEST(ObservationSettingsTypedNumbers, AreTakenOrRefusedNamingTheBoxAndItsRange) {
  const TypedCase cases[] = {
      {"a height below the ground", &TFMsetup::Edit2, "-5",
       "Magnetometer height, m \"-5\" was not taken: it must be a number from 0 to 2000."},
      {"a height above the range", &TFMsetup::Edit3, "2500",
       "Gravimeter height, m \"2500\" was not taken: it must be a number from 0 to 2000."},
      {"a field that is no number", &TFMsetup::Edit1, "5e4x",
       "Magnitude, nT \"5e4x\" was not taken: it must be a number from -120000 to 120000."},
      {"a pasted number with blanks", &TFMsetup::Edit1, " 48000 ", nullptr},
      {"a height of 0", &TFMsetup::Edit2, "0", nullptr},
      {"a comma for the point", &TFMsetup::Edit3, "1,5", nullptr},
  };
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.what);
    Project project;
    project.NormalField = 50000;
    project.MagHeight = 2.0;
    project.GravHeight = 1.0;
    // A copy taken before the dialog exists, so a refusal can be checked to leave all three held
    // numbers unchanged.
    const Project before = project;
    TFMsetup dialog(project);
    QString said;
    // The message goes into a string instead of onto the screen; an empty string means nothing was
    // said.
    dialog.ShowMessage = [&said](const QString& text) { said = text; };
    // The boxes are filled from the project first; the typed text then replaces one box while the
    // other two keep the held values.
    dialog.LoadFromMain(true);
    (dialog.*c.box)->setText(QString::fromLatin1(c.text));
    dialog.abcPicBtn3Click();
    if (c.refusal != nullptr) {
      EXPECT_EQ(said, QString::fromLatin1(c.refusal));
      // "Stays open" is checked as a result other than Accepted.
      EXPECT_NE(dialog.result(), QDialog::Accepted);
      EXPECT_EQ(project.NormalField, before.NormalField);
      EXPECT_EQ(project.MagHeight, before.MagHeight);
      EXPECT_EQ(project.GravHeight, before.GravHeight);
    } else {
      EXPECT_TRUE(said.isEmpty()) << said.toStdString();
      EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
  }
}

TEST(ObservationSettingsTypedNumbers, TakenValuesReachTheProject) {
  Project project;
  TFMsetup dialog(project);
  // All three texts are expected to be taken, so any message fails the test.
  dialog.ShowMessage = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
  dialog.LoadFromMain(true);
  dialog.Edit1->setText(QStringLiteral(" 48000 "));
  dialog.Edit2->setText(QStringLiteral("0"));
  dialog.Edit3->setText(QStringLiteral("1,5"));
  dialog.abcPicBtn3Click();
  // The blanks around " 48000 " are dropped, and "1,5" reads as 1.5.
  EXPECT_EQ(project.NormalField, 48000.0);
  EXPECT_EQ(project.MagHeight, 0.0);
  EXPECT_EQ(project.GravHeight, 1.5);
}

TEST(ObservationSettingsTypedNumbers, AValueTheBoxStillShowsStaysAsItWas) {
  // A field from a file outside the box's range is not forced on the user
  // who leaves it alone.
  Project project;
  project.NormalField = 150000;
  TFMsetup dialog(project);
  dialog.ShowMessage = [](const QString& text) { ADD_FAILURE() << text.toStdString(); };
  dialog.LoadFromMain(true);
  // Nothing is typed, so Edit1 still shows 150000, which lies outside -120000 to 120000; it is
  // accepted and kept all the same.
  dialog.abcPicBtn3Click();
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(project.NormalField, 150000.0);
}

}  // namespace
}  // namespace halvex
