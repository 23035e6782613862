// The picture of a whole section as a user sees it.

#include <gtest/gtest.h>

#include <QDir>

#include <cstdlib>

#include "views/section_widget_fixtures.h"

namespace halvex::test {
namespace {

TEST(SectionPicture, SurveySectionRendersWithColorBar) {
  TTModelSection2d section;
  section.resize(900, 360);
  InstallSurveySection(section);
  section.Title.Text = QStringList{QStringLiteral("Susceptibility block-section")};
  RenderSection(section);
  section.ClearAndRedraw();
  const QImage picture = RenderSection(section);
  // Set HALVEX_PICTURE_DIR to look at the picture.
  if (const char* dir = std::getenv("HALVEX_PICTURE_DIR")) {
    const QDir folder(QString::fromLocal8Bit(dir));
    picture.save(folder.filePath(QStringLiteral("survey_section.png")));
    picture.copy(300, 20, 220, 180).scaled(880, 720).save(folder.filePath(QStringLiteral("survey_detail.png")));
  }
  EXPECT_FALSE(section.ModelBitmap().isNull());
}

}  // namespace
}  // namespace halvex::test
