// The look carried between the model view and the contour view when the
// lower pane switches between them.

#include <gtest/gtest.h>

#include "app/view_sync/view_transfer.h"
#include "views/model_section/model_section_2d.h"
#include "views/contour_section/pseudo_section_2d.h"

namespace halvex {
namespace {

// Fixture whose model view holds distinct limits, end colours, mid colours and margins, so each
// value a transfer copies can be told apart in the contour view.
class ViewTransferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    model_.FScaleMin = -20.0;
    model_.FScaleMax = 80.0;
    model_.FMinColor = 0x000011;
    model_.FMaxColor = 0x000022;
    // Three distinct mid colours, so a change in their order shows in either direction of
    // transfer.
    model_.FMidColors = arofintM{1, 2, 3};
    model_.MarginLeft = 41;
    model_.MarginBottom = 17;
  }

  TTModelSection2d model_;
  TPseudoSection2d contour_;
};

TEST_F(ViewTransferTest, TheContourViewStartsWithTheModelsLimitsAndColours) {
  model_.LeftAxis().Title.Caption = QStringLiteral("Depth, m");
  Copymodeltopseudo(model_, contour_);
  EXPECT_TRUE(contour_.FUseUserLimits);
  EXPECT_EQ(contour_.FUserMin, -20.0);
  EXPECT_EQ(contour_.FUserMax, 80.0);
  EXPECT_EQ(contour_.FMinContourColor, 0x000011);
  EXPECT_EQ(contour_.FMaxContourColor, 0x000022);
  // Mid colours arrive in reverse order: {1, 2, 3} in the model reads {3, 2, 1} in the contour
  // view.
  EXPECT_EQ(contour_.FMidColors, (arofintM{3, 2, 1}));
  EXPECT_EQ(contour_.MarginLeft, 41);
  EXPECT_EQ(contour_.MarginBottom, 17);
  EXPECT_EQ(contour_.LeftAxis().Title.Caption, QStringLiteral("Depth, m"));
}

TEST_F(ViewTransferTest, EitherLogarithmicModelScaleGivesLogarithmicLevels) {
  const struct {
    std::uint8_t mode;
    bool logLevels;
  } cases[] = {{ScaleMode::Linear, false},
               {ScaleMode::Logarithmic, true},
               {ScaleMode::SignedLogarithmic, true}};
  // Both logarithmic modes give the same single true flag, so the contour view cannot tell a
  // signed scale from a plain one.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    model_.FScaleMode = c.mode;
    Copymodeltopseudo(model_, contour_);
    EXPECT_EQ(contour_.FLogScale, c.logLevels);
  }
}

TEST_F(ViewTransferTest, ColoursComeBackButTheModelKeepsItsLimitsAndMargins) {
  Copymodeltopseudo(model_, contour_);
  contour_.FMidColors = arofintM{7, 8};
  contour_.FMaxContourColor = 0x0000FF;
  contour_.FUserMin = -1.0;
  contour_.MarginLeft = 5;
  Copypseudotomodel(contour_, model_);
  // Mid colours reverse again ({7, 8} becomes {8, 7}) and the top colour comes back, while the
  // changed user minimum and left margin leave the model's -20 and 41 from SetUp.
  EXPECT_EQ(model_.FMidColors, (arofintM{8, 7}));
  EXPECT_EQ(model_.FMaxColor, 0x0000FFu);
  EXPECT_EQ(model_.FScaleMin, -20.0);
  EXPECT_EQ(model_.MarginLeft, 41);
}

TEST_F(ViewTransferTest, OnlyALogarithmicContourScaleChangesTheModelsScaleMode) {
  const struct {
    std::uint8_t before;
    bool contourLog;
    std::uint8_t after;
  } cases[] = {{ScaleMode::Linear, true, ScaleMode::Logarithmic},
               {ScaleMode::Linear, false, ScaleMode::Linear},
               {ScaleMode::SignedLogarithmic, false, ScaleMode::SignedLogarithmic},
               {ScaleMode::SignedLogarithmic, true, ScaleMode::Logarithmic}};
  // A true flag always gives plain Logarithmic, even over SignedLogarithmic; a false flag leaves
  // the model's mode as it was, so a linear contour view never turns a signed model linear.
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.before));
    model_.FScaleMode = c.before;
    contour_.FLogScale = c.contourLog;
    Copypseudotomodel(contour_, model_);
    EXPECT_EQ(model_.FScaleMode, c.after);
  }
}

}  // namespace
}  // namespace halvex
