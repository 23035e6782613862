/*
 * Drives a preview section for the summarization operations. Setup copies the main section's mesh,
 * relief, first layer and colour look into the embedded preview, records the layer's value range
 * and picks a value space. ApplyOperation then recomputes the preview's first layer from the
 * source with the chosen operation, factor and layer bound. Each change of the operation list or
 * of either spin box reruns it. The tool button copies the preview's layer back into the source
 * and redraws it.
 */
#include "views/dialogs/cells_summarization_dialog.h"

#include <QComboBox>
#include <QLabel>
#include <QShowEvent>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "chart/editors/limit_held_spin_box.h"
#include "engine/base/array_utils.h"
#include "views/rendering/color_ramp.h"
#include "engine/base/no_value.h"
#include "engine/text/number_text.h"
#include "views/controls/typed_number.h"
#include "views/dialogs/cell_summarization.h"
#include "views/model_section/model_section_2d.h"
#include "views/section_data/section_types.h"

namespace halvex {
namespace {

// Pairs FReliefX and FReliefZ as (x, z) points and stops at the shorter of the two arrays.
arofcomplexM ReliefPoints(const ModelSectionData& source) {
  arofcomplexM points;
  for (int i = 0; i < source.FReliefX.Length() && i < source.FReliefZ.Length(); ++i) {
    points.push_back({source.FReliefX[i], source.FReliefZ[i]});
  }
  return points;
}

// The logarithm needs positive values, so a logarithmic scale whose minimum is 0 or below, like
// any other non-linear scale mode, falls back to the signed logarithm.
int ValueModeOf(const ModelSectionData& source, double valueMin) {
  if (source.FScaleMode == ScaleMode::Linear) return ValueSpace::Linear;
  if (source.FScaleMode == ScaleMode::Logarithmic && valueMin > 0.0) return ValueSpace::Logarithmic;
  return ValueSpace::SignedLogarithmic;
}

}  // namespace

Tredeskrform::Tredeskrform(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("redeskrform"));
  setWindowTitle(QStringLiteral("Cells summarization"));
  resize(760, 420);
  ToolBar1 = new QToolBar(this);
  SpeedButton1 = new QToolButton(ToolBar1);
  SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
  SpeedButton1->setToolTip(QStringLiteral("Apply to the model"));
  ToolBar1->addWidget(SpeedButton1);
  ToolBar1->addSeparator();
  ToolBar1->addWidget(new QLabel(QStringLiteral(" Operation "), ToolBar1));
  ComboBox1 = new QComboBox(ToolBar1);
  ComboBox1->addItems({QStringLiteral("Blocks"), QStringLiteral("Smooth")});
  ToolBar1->addWidget(ComboBox1);
  FactorCaption = new QLabel(ToolBar1);
  ToolBar1->addWidget(FactorCaption);
  // The factor box: the number of smoothing passes, or the number of value classes for blocks.
  SpinEdit1 = new BoundedSpinBox(ToolBar1);
  SpinEdit1->setRange(3, 200);
  SpinEdit1->setValue(20);
  ToolBar1->addWidget(SpinEdit1);
  LayerCaption = new QLabel(ToolBar1);
  ToolBar1->addWidget(LayerCaption);
  SpinEdit2 = new BoundedSpinBox(ToolBar1);
  // This maximum lasts only until Setup and every showing replace it with the preview's row count.
  SpinEdit2->setRange(0, 20);
  SpinEdit2->setValue(20);
  ToolBar1->addWidget(SpinEdit2);

  TModelSection2d1 = new TTModelSection2d(this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(ToolBar1);
  layout->addWidget(TModelSection2d1, 1);
  // FormCreate runs before the handlers are connected, and it blocks signals as well.
  FormCreate();

  connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this] { ComboBox1Change(); });
  connect(SpinEdit1, &QSpinBox::textChanged, this, [this] { SpinEdit1Change(); });
  connect(SpinEdit2, &QSpinBox::textChanged, this, [this] { SpinEdit2Change(); });
  connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
}

Tredeskrform::~Tredeskrform() = default;

void Tredeskrform::FormCreate() {
  const QSignalBlocker blocker(ComboBox1);
  // The dialog opens on Smooth; the blocker keeps ComboBox1Change from also resetting the layer
  // box.
  ComboBox1->setCurrentIndex(kSmooth);
  FactorCaption->setText(QStringLiteral(" Smooth factor "));
  LayerCaption->setText(QStringLiteral(" End layer "));
}

void Tredeskrform::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void Tredeskrform::FormShow() {
  const QSignalBlocker blocker(SpinEdit2);
  // Lowering the maximum may clamp the value; the blocker keeps that clamp from rerunning the
  // operation.
  SpinEdit2->setMaximum(RowCount());
}

// One more than the preview's FRowHigh, e.g. 16 for an FRowHigh of 15.
int Tredeskrform::RowCount() const { return TModelSection2d1->FRowHigh + 1; }

void Tredeskrform::Setup(TTModelSection2d* Source) {
  FSource = Source;
  TTModelSection2d& preview = *TModelSection2d1;
  preview.FScaleMode = Source->FScaleMode;
  preview.FSymLogC = Source->FSymLogC;
  preview.FScaleMin = Source->FScaleMin;
  preview.FScaleMax = Source->FScaleMax;
  // The preview drapes its mesh as the main section does.
  preview.FReliefStretch = Source->FReliefStretch;
  preview.InitModel(Source->FXNodes, Source->FZNodes, Source->FHalfSpaceValue, ReliefPoints(*Source));
  preview.FLayers[0] = Source->FLayers[0];
  preview.FHasRelief = Source->FHasRelief;
  // The whole layer's extremes serve as the class range and as the test for logarithmic space;
  // equal extremes make ApplyOperation do nothing.
  FValueMin = MinOfArray2D(Source->FLayers[0]);
  FValueMax = MaxOfArray2D(Source->FLayers[0]);
  CopyLook(*Source);
  // ValueModeOf reads FValueMin, so it must follow the range computed just above.
  FValueMode = ValueModeOf(*Source, FValueMin);
  {
    const QSignalBlocker blocker(SpinEdit2);
    SpinEdit2->setMaximum(RowCount());
  }
  ApplyOperation(SpinEdit1->value());
}

void Tredeskrform::CopyLook(const TTModelSection2d& source) {
  TTModelSection2d& preview = *TModelSection2d1;
  preview.ComputeSymLogC();
  // The source's threshold is what ApplyOperation later passes as C.
  preview.FSymLogC = source.FSymLogC;
  preview.Title.Text = source.Title.Text;
  preview.FScaleMin = source.FScaleMin;
  preview.FScaleMax = source.FScaleMax;
  preview.FColorBarCaption = source.FColorBarCaption;
  preview.FScaleMode = source.FScaleMode;
  preview.FMaxColor = source.FMaxColor;
  preview.FMidColors = source.FMidColors;
  preview.FMinColor = source.FMinColor;
  preview.RebuildPalette();
  // Every change of value between neighbours draws a border: the blocks
  // read as outlined regions.
  preview.FShowMesh = false;
  preview.FShowObjectBorders = true;
  preview.FObjectDiffPercent = 1;
}

void Tredeskrform::ApplyOperation(int Factor) {
  // Nothing happens before Setup, or when the layer holds one value throughout, because the class
  // step would then be zero.
  if (FSource == nullptr || FValueMin == FValueMax) return;
  const double c = TModelSection2d1->FSymLogC;
  ararofdoubleM result;
  if (ComboBox1->currentIndex() == kBlocks) {
    SummarizeCells(FValueMode, *FSource, Factor, FValueMin, FValueMax, c, SpinEdit2->value(), result);
  } else {
    // Smoothing always starts again from the source's layer, so passes never pile up across calls;
    // Factor 20 runs 20 passes, each feeding the next.
    result = FSource->FLayers[0];
    for (int pass = 0; pass < Factor; ++pass) {
      SmoothCells(SpinEdit2->value(), FValueMode, c, result, result);
    }
  }
  TModelSection2d1->FLayers[0] = std::move(result);
  TModelSection2d1->ClearAndRedraw();
}

void Tredeskrform::ComboBox1Change() {
  // The operation is applied before the layer box is reset; the setValue below then reruns it with
  // the new bound whenever the value actually changes.
  ApplyOperation(SpinEdit1->value());
  if (ComboBox1->currentIndex() == kBlocks) {
    FactorCaption->setText(QStringLiteral(" Contrast factor% "));
    LayerCaption->setText(QStringLiteral(" Start layer "));
    SpinEdit2->setValue(0);
  } else {
    FactorCaption->setText(QStringLiteral(" Smooth factor "));
    LayerCaption->setText(QStringLiteral(" End layer "));
    // The box clamps this to its maximum, the preview's row count.
    SpinEdit2->setValue(TModelSection2d1->FZNodes.Length() - 1);
  }
}

void Tredeskrform::SpinEdit1Change() {
  // Every factor the box offers is computed: a factor shown beside a
  // preview of another would be written into the model by the button.
  if (!TypedNumber(SpinEdit1->text())) return;
  ApplyOperation(SpinEdit1->value());
}

void Tredeskrform::SpinEdit2Change() {
  // Likewise, layer-box text that does not read as a number leaves the preview as it is.
  if (IsNoValue(StrToFloatRange(SpinEdit2->text().toStdString(), false, 0.0, 0.0))) return;
  ApplyOperation(SpinEdit1->value());
}

void Tredeskrform::SpeedButton1Click() {
  if (FSource == nullptr) return;
  // The source takes exactly what the preview shows; no recomputation happens here.
  FSource->FLayers[0] = TModelSection2d1->FLayers[0];
  FSource->ClearAndRedraw();
}

}  // namespace halvex
