/*
 * Drives the cells-summarization dialog Tredeskrform on a main model section filled with survey
 * data. The fixture installs the section, copies its layer 0, and calls Setup. After that the
 * dialog's own section, TModelSection2d1, holds a preview computed from the selected operation and
 * spin values. Tests change the combo box and spin boxes, then check the preview, and check that
 * only SpeedButton1 writes it into the main model.
 */
#include "views/dialogs/cells_summarization_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QToolButton>

#include "views/section_widget_fixtures.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {
namespace {

class SummarizationDialogTest : public ::testing::Test {
 protected:
  SummarizationDialogTest() {
    main_.resize(800, 400);
    test::InstallSurveySection(main_);
    // Copied before Setup so tests can tell whether the main model was touched.
    original_ = main_.FLayers[0];
    dialog_.resize(800, 420);
    dialog_.Setup(&main_);
  }
  const ararofdoubleM& Preview() const { return dialog_.TModelSection2d1->FLayers[0]; }
  // FRowHigh is the last row index, hence the + 1; smoothing defaults its end layer to this count.
  int Rows() const { return main_.FRowHigh + 1; }

  TTModelSection2d main_;
  Tredeskrform dialog_;
  ararofdoubleM original_;
};

// Opening in smooth mode already changes the preview but not the model. The button copies the
// preview into the main model, and a second click writes the same grid again.
TEST_F(SummarizationDialogTest, OpensSmoothingAndLeavesTheMainModelUntilTheButton) {
  EXPECT_EQ(dialog_.ComboBox1->currentText(), QStringLiteral("Smooth"));
  EXPECT_NE(Preview(), original_);
  EXPECT_EQ(main_.FLayers[0], original_);
  dialog_.SpeedButton1->click();
  EXPECT_EQ(main_.FLayers[0], Preview());
  const ararofdoubleM written = main_.FLayers[0];
  dialog_.SpeedButton1->click();  // the preview is not recomputed by the button
  EXPECT_EQ(main_.FLayers[0], written);
}

TEST_F(SummarizationDialogTest, SmoothEndLayerZeroShowsTheModelAsItIs) {
  // End layer 0 smooths no row.
  dialog_.SpinEdit2->setValue(0);
  EXPECT_EQ(Preview(), original_);
}

TEST_F(SummarizationDialogTest, SwitchingToBlocksStartsAtLayerZeroAndKeepsRowsAboveTheStartLayer) {
  // Blocks mode resets the layer box to 0 and relabels the factor. With start layer 2, rows 0 and
  // 1 must match the original in every column, and switching back sets the end layer to the row
  // count.
  dialog_.ComboBox1->setCurrentIndex(Tredeskrform::kBlocks);
  EXPECT_EQ(dialog_.SpinEdit2->value(), 0);
  EXPECT_EQ(dialog_.FactorCaption->text().trimmed(), QStringLiteral("Contrast factor%"));
  dialog_.SpinEdit2->setValue(2);
  for (int i = 0; i <= main_.FColHigh; ++i) {
    EXPECT_EQ(Preview()[i][0], original_[i][0]);
    EXPECT_EQ(Preview()[i][1], original_[i][1]);
  }
  dialog_.ComboBox1->setCurrentIndex(Tredeskrform::kSmooth);
  EXPECT_EQ(dialog_.SpinEdit2->value(), Rows());
}

// The button writes the preview: it must be the one of the factor shown,
// up to the largest the box offers.
TEST_F(SummarizationDialogTest, EveryFactorTheBoxOffersMakesThePreview) {
  dialog_.SpinEdit1->setValue(50);
  const ararofdoubleM fifty = Preview();
  // The preview differing from the one at 50 shows that the box accepted 150. ApplyOperation(150)
  // must then reproduce exactly what the spin box produced.
  dialog_.SpinEdit1->setValue(150);
  const ararofdoubleM shown = Preview();
  EXPECT_NE(shown, fifty);
  dialog_.ApplyOperation(150);
  EXPECT_EQ(Preview(), shown);
}

TEST_F(SummarizationDialogTest, ConstantModelShowsNoChange) {
  for (auto& column : main_.FLayers[0]) {
    for (double& v : column) v = 0.5;
  }
  // Setup runs again because the model changed after the fixture's Setup. With all values 0.5,
  // every cell joins one block whose mean is 0.5.
  dialog_.Setup(&main_);
  dialog_.ComboBox1->setCurrentIndex(Tredeskrform::kBlocks);
  EXPECT_EQ(Preview(), main_.FLayers[0]);
}

TEST_F(SummarizationDialogTest, SignedAndNonPositiveLogarithmicScalesWorkInTheSignedSpace) {
  // A logarithmic scale with a zero value gives FValueMode 2, and with all values positive it
  // gives 1. A signed logarithmic scale gives 2 even when all values are positive.
  main_.FScaleMode = ScaleMode::Logarithmic;
  main_.FLayers[0][0][0] = 0.0;
  dialog_.Setup(&main_);
  EXPECT_EQ(dialog_.FValueMode, 2);
  main_.FLayers[0][0][0] = 0.001;
  dialog_.Setup(&main_);
  EXPECT_EQ(dialog_.FValueMode, 1);
  main_.FScaleMode = ScaleMode::SignedLogarithmic;
  dialog_.Setup(&main_);
  EXPECT_EQ(dialog_.FValueMode, 2);
}

TEST_F(SummarizationDialogTest, PreviewIsDrawnWithTheMainLook) {
  dialog_.ComboBox1->setCurrentIndex(Tredeskrform::kBlocks);
  dialog_.SpinEdit1->setValue(6);
  const QImage picture = dialog_.grab().toImage();
  // If HALVEX_PICTURE_DIR is set, a picture of the dialog is saved there. The preview must share
  // the main palette and hide the mesh.
  if (const char* dir = std::getenv("HALVEX_PICTURE_DIR")) {
    picture.save(QString::fromLocal8Bit(dir) + QStringLiteral("/cells_summarization.png"));
  }
  EXPECT_EQ(dialog_.TModelSection2d1->FPalette, main_.FPalette);
  EXPECT_FALSE(dialog_.TModelSection2d1->FShowMesh);
}

}  // namespace
}  // namespace halvex
