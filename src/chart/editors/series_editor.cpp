/*
 * Builds a dialog that edits one series in place. The constructor checks whether the series is a
 * TCustomSeries; only then is the Pointer group shown and connected, and the line controls edit
 * LinePen and DrawLine instead of the series' Pen. FillFromSeries copies values into the controls
 * under filling_. Each handler writes one field and then calls Changed to repaint the owning
 * chart, if there is one.
 */
#include "chart/editors/series_editor.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "chart/chart.h"
#include "chart/series/custom_series.h"
#include "chart/editors/limit_held_spin_box.h"

namespace halvex {

TFormSeriesEditor::TFormSeriesEditor(TChartSeries& series, QWidget* parent)
    : QDialog(parent), series_(series), custom_(qobject_cast<TCustomSeries*>(&series)) {
  setWindowTitle(tr("Series edit"));
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  TitleEdit = new QLineEdit;
  ColorButton = new QPushButton;
  form->addRow(tr("Title"), TitleEdit);
  form->addRow(tr("Color"), ColorButton);
  layout->addLayout(form);
  auto* line = new QGroupBox(tr("Line"));
  auto* lineForm = new QFormLayout(line);
  LineVisible = new QCheckBox(tr("Visible"));
  LineWidth = new BoundedSpinBox;
  LineWidth->setRange(1, 20);
  LineStyle = new QComboBox;
  // The item order must follow TPenStyle's numbering, because the index is cast to that enum.
  LineStyle->addItems({tr("Solid"), tr("Dash"), tr("Dot"), tr("Dash dot"), tr("Dash dot dot"), tr("Clear")});
  lineForm->addRow(LineVisible);
  lineForm->addRow(tr("Width"), LineWidth);
  lineForm->addRow(tr("Style"), LineStyle);
  layout->addWidget(line);
  auto* pointer = new QGroupBox(tr("Pointer"));
  auto* pointerForm = new QFormLayout(pointer);
  PointerVisible = new QCheckBox(tr("Visible"));
  PointerStyle = new QComboBox;
  // The item order must follow TSeriesPointerStyle's numbering, because the index is cast to that
  // enum.
  PointerStyle->addItems({tr("Rectangle"), tr("Circle"), tr("Triangle"), tr("Down triangle"), tr("Cross"),
                          tr("Diagonal cross"), tr("Star"), tr("Diamond"), tr("Small dot"), tr("Nothing"),
                          tr("Left triangle"), tr("Right triangle"), tr("Hexagon")});
  PointerSize = new BoundedSpinBox;
  PointerSize->setRange(1, 50);
  pointerForm->addRow(PointerVisible);
  pointerForm->addRow(tr("Style"), PointerStyle);
  pointerForm->addRow(tr("Size"), PointerSize);
  layout->addWidget(pointer);
  // For other series the group is only hidden; its widgets exist but Connect gives them no
  // handlers.
  pointer->setVisible(custom_ != nullptr);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::accept);
  layout->addWidget(buttons);
  FillFromSeries();
  Connect();
}

void TFormSeriesEditor::FillFromSeries() {
  filling_ = true;
  TitleEdit->setText(series_.Title);
  ShowColor();
  const TChartPen& pen = custom_ ? custom_->LinePen : series_.Pen;
  // For a custom series the line shows as visible only when DrawLine and the pen's Visible are
  // both true.
  LineVisible->setChecked(custom_ ? custom_->DrawLine && pen.Visible : pen.Visible);
  LineWidth->setValue(pen.Width);
  // The index is capped at the last item, "Clear" at 5, so a style numbered beyond the list still
  // selects an item; style 7 becomes 5.
  LineStyle->setCurrentIndex(qMin(static_cast<int>(pen.Style), LineStyle->count() - 1));
  if (custom_) {
    PointerVisible->setChecked(custom_->Pointer.Visible);
    PointerStyle->setCurrentIndex(static_cast<int>(custom_->Pointer.Style));
    // Only the horizontal size is shown; the size handler writes both sizes.
    PointerSize->setValue(custom_->Pointer.HorizSize);
  }
  filling_ = false;
}

void TFormSeriesEditor::ShowColor() {
  ColorButton->setStyleSheet(QStringLiteral("background-color: %1").arg(ToQColor(series_.SeriesColor).name()));
}

void TFormSeriesEditor::SetSeriesColor(const QColor& color) {
  // QColorDialog::getColor returns an invalid colour on cancel, so cancelling leaves the series
  // colour unchanged.
  if (!color.isValid()) return;
  series_.SeriesColor = FromQColor(color);
  ShowColor();
  Changed();
}

void TFormSeriesEditor::Changed() {
  if (series_.ParentChart()) series_.ParentChart()->update();
}

void TFormSeriesEditor::Connect() {
  connect(TitleEdit, &QLineEdit::textChanged, this, [this](const QString& t) { series_.Title = t; Changed(); });
  connect(ColorButton, &QPushButton::clicked, this, [this] {
    SetSeriesColor(QColorDialog::getColor(ToQColor(series_.SeriesColor), this));
  });
  // The pen is chosen at each call, by the same rule FillFromSeries uses.
  auto pen = [this]() -> TChartPen& { return custom_ ? custom_->LinePen : series_.Pen; };
  connect(LineVisible, &QCheckBox::toggled, this, [this, pen](bool on) {
    if (filling_) return;
    pen().Visible = on;
    // Turning the line on also sets DrawLine, since the line counts as visible only with both
    // flags true. Turning it off leaves DrawLine as it is.
    if (custom_ && on) custom_->DrawLine = true;
    Changed();
  });
  connect(LineWidth, &QSpinBox::valueChanged, this, [this, pen](int v) { if (!filling_) { pen().Width = v; Changed(); } });
  connect(LineStyle, &QComboBox::currentIndexChanged, this, [this, pen](int i) {
    if (!filling_) { pen().Style = static_cast<TPenStyle>(i); Changed(); }
  });
  // A series that is not a custom series gets no pointer handlers.
  if (custom_ == nullptr) return;
  connect(PointerVisible, &QCheckBox::toggled, this, [this](bool on) { if (!filling_) { custom_->Pointer.Visible = on; Changed(); } });
  connect(PointerStyle, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (!filling_) { custom_->Pointer.Style = static_cast<TSeriesPointerStyle>(i); Changed(); }
  });
  connect(PointerSize, &QSpinBox::valueChanged, this, [this](int v) {
    // One value is written to both sizes.
    if (!filling_) { custom_->Pointer.HorizSize = custom_->Pointer.VertSize = v; Changed(); }
  });
}

}  // namespace halvex
