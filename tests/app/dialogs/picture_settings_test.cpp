// "Picture settings" names each box whose number no picture can be made
// with, and stays open.

#include "app/dialogs/picture_settings.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>

namespace halvex {
namespace {

TEST(PictureSettingsTypedNumbers, AreTakenOrRefusedNamingTheBox) {
  // One row per press of the button: the texts for the three boxes, and the message expected, or
  // nullptr when all three are taken.
  struct Case {
    const char* vertical;
    const char* horizontal;
    const char* resolution;
    const char* refusal;  // nullptr: taken
  };
  const Case cases[] = {
      {"20 ", " 50", "300", nullptr},
      {"0", "50", "100", "Vertical scale \"0\" was not taken: it must be a number greater than 0."},
      {"20", "abc", "100", "Horizontal scale \"abc\" was not taken: it must be a number greater than 0."},
      {"20", "50", "20000",
       "Print resolution \"20000\" was not taken: it must be a number greater than 0, up to 10000."},
  };
  for (const Case& c : cases) {
    // The trace joins the three texts, so a failure shows which row it came from.
    SCOPED_TRACE(std::string(c.vertical) + " | " + c.horizontal + " | " + c.resolution);
    // Each row uses a fresh dialog, so no earlier result or message carries over.
    Tprntset dialog;
    QString said;
    dialog.ShowMessage = [&said](const QString& text) { said = text; };
    dialog.CheckBox1->setChecked(false);
    dialog.Edit1->setText(QString::fromLatin1(c.vertical));
    dialog.Edit2->setText(QString::fromLatin1(c.horizontal));
    dialog.Edit3->setText(QString::fromLatin1(c.resolution));
    // The three boxes are read here; when a box is refused, a single message is captured.
    dialog.BitBtn1Click();
    EXPECT_EQ(said, c.refusal ? QString::fromLatin1(c.refusal) : QString());
    // A refused row leaves the result at 0, the value a fresh dialog starts with.
    EXPECT_EQ(dialog.result(), c.refusal ? 0 : int(QDialog::Accepted));
  }
}

}  // namespace
}  // namespace halvex
