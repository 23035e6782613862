#include "app/dialogs/setup_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <climits>
#include <cstdint>

#include "app/project/row_groups.h"
#include "chart/editors/limit_held_spin_box.h"
#include "engine/base/no_value.h"
#include "engine/forward/inversion_style.h"
#include "engine/text/number_text.h"
#include "views/model_section/model_section_2d.h"

namespace halvex {

namespace {

constexpr int kLayerColumn = 0;
constexpr int kWidthColumn = 1;
constexpr int kIdColumn = 2;

// The iteration counts a user types. The engine runs any count of one or
// more, so a larger one a configuration file or the stored settings gave
// is shown and kept as it is rather than cut to this.
constexpr int kMaxTypedIterations = 150;

// By the list's rows, which are the styles' numbers.
const std::array<const char*, kInversionStyleCount> kStyleHints{
    "(J^J+@F)m = J^d", "(J^J+@F)m = J^d-@Fm", "(J^J+@I)m = J^d",
    "(J^J+@F)m = J^d", "(J^J+@FR)m = J^d-@FRm", nullptr};

// The unit the bounds of a field mode's cell values are given in, shown
// beside each bound's box.
QString SusceptibilityUnit() { return QStringLiteral("10\u207B\u2074 CGS units"); }
QString DensityUnit() { return QStringLiteral("g/cm\u00B3"); }

QHBoxLayout* WithUnit(QComboBox* box, const QString& bound, const QString& unit) {
  box->setToolTip(bound + QStringLiteral(", in ") + unit + QLatin1Char('.'));
  auto* row = new QHBoxLayout;
  row->addWidget(box, 1);
  auto* label = new QLabel(unit);
  // All four bounds' boxes end at one edge, whichever unit follows them.
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance(SusceptibilityUnit()));
  row->addWidget(label);
  return row;
}

// Ids are shown counted from 1. One read from a configuration file may be
// the largest integer, so the count is taken in 64 bits.
qint64 ShownId(std::int32_t id) { return qint64{id} + 1; }

// The text as a number in Min .. Max, or NoValue. Blanks around the
// number, as a paste brings them, are not part of it. A limit of 0 is a
// limit like any other (the toolkit's range reader takes 0 for none, so
// "-3" would pass as a topo coefficient of 0 .. 5).
double Number(const QString& text, double min, double max) {
  const std::optional<double> value = ReadNumberText(text.trimmed().toStdString());
  if (!value || !(*value >= min && *value <= max)) return NoValue;
  return *value;
}

QString BoxText(const QWidget* box) {
  if (const auto* edit = qobject_cast<const QLineEdit*>(box)) return edit->text();
  if (const auto* combo = qobject_cast<const QComboBox*>(box)) return combo->currentText();
  return QString();
}

// The box comes to the front, on its page, for the user to mend.
void FocusBox(QWidget* box) {
  for (QWidget* w = box; w->parentWidget() != nullptr; w = w->parentWidget()) {
    if (auto* pages = qobject_cast<QStackedWidget*>(w->parentWidget())) pages->setCurrentWidget(w);
  }
  box->setFocus();
}

// A number a box shows must be the number it holds: Apply reads every box
// back, and 2.5e-5 shown with the dialog's usual decimals would come back
// as 3e-5, a smoothing factor of 0.0025 as 0.003. So decimals are added
// until the text reads back exactly.
QString Shown(double value) {
  for (int digits = 0; digits < 17; ++digits) {
    const std::string text = FloatToStrAutoPlain(digits, true, value);
    const std::optional<double> read = ReadNumberText(text);
    if (read && *read == value) return QString::fromStdString(text);
  }
  return QString::fromStdString(FloatToStrAutoPlain(17, true, value));
}

QString RmsUnit(std::int32_t fieldMode) {
  return fieldMode == kGravityMode ? QStringLiteral("mGal\u00B2") : QStringLiteral("nT\u00B2");
}

// kMinRmsTarget and kMaxRmsTarget as a reader writes them.
QString RmsRangeText() { return QStringLiteral("1e-8 to 10"); }

QString RmsTargetHint() {
  return QStringLiteral(
             "The run stops once the misfit, the mean of the squared weighted residuals, falls "
             "below this target, from %1, in the square of the field's unit (nT\u00B2 magnetic, "
             "mGal\u00B2 gravity). For a noise of s set s\u00B2: 0.25 for 0.5 nT, 0.000025 for "
             "0.005 mGal.")
      .arg(RmsRangeText());
}

QComboBox* DropDownEdit(std::initializer_list<const char*> items) {
  auto* box = new QComboBox;
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  // The items are suggestions: a typed number that begins like one of them
  // (-10 before -100) must stay what was typed, not be completed.
  box->setCompleter(nullptr);
  for (const char* item : items) box->addItem(QString::fromLatin1(item));
  return box;
}

QComboBox* DropDownList(std::initializer_list<const char*> items) {
  auto* box = new QComboBox;
  for (const char* item : items) box->addItem(QString::fromLatin1(item));
  return box;
}

// The iteration count as typed. A count outside 1 .. the most a run may
// be asked for stays in the box as typed, so Apply refuses it by name as
// it refuses the other boxes' texts, instead of holding it at a limit the
// user never saw; the arrows stay within the counts a run may take.
class IterationCountSpin : public QSpinBox {
 public:
  IterationCountSpin() { setRange(-kWidest, kWidest); }
  void SetMost(int most) { most_ = std::max(1, most); }
  void stepBy(int steps) override {
    const long long next = static_cast<long long>(value()) + steps;
    setValue(static_cast<int>(std::clamp<long long>(next, 1, most_)));
  }

 protected:
  StepEnabled stepEnabled() const override {
    StepEnabled enabled = StepNone;
    if (value() > 1) enabled |= StepDownEnabled;
    if (value() < most_) enabled |= StepUpEnabled;
    return enabled;
  }

 private:
  // Nine digits: any count a user types stays as typed.
  static constexpr int kWidest = 999999999;
  int most_ = kMaxTypedIterations;
};

// The cell editor of the width and id columns. A click on its arrows acts at
// once, as a typed value does when the editor commits.
// The editor then shows what the cell holds, which a refused value is not.
class GroupCellSpin : public BoundedSpinBox {
 public:
  GroupCellSpin(QWidget* parent, std::function<int(int)> stepped)
      : BoundedSpinBox(parent), stepped_(std::move(stepped)) {}
  void stepBy(int steps) override {
    BoundedSpinBox::stepBy(steps);
    setValue(stepped_(value()));
  }

 private:
  std::function<int(int)> stepped_;
};

// A spin box for the width and id cells; the value goes to the dialog's
// rules, never straight into the grid.
class GroupSpinDelegate : public QStyledItemDelegate {
 public:
  GroupSpinDelegate(TSetupForm* form, std::function<int()> idCount)
      : QStyledItemDelegate(form), form_(form), idCount_(std::move(idCount)) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&,
                        const QModelIndex& index) const override {
    const int row = index.row();
    const int column = index.column();
    auto* spin = new GroupCellSpin(
        parent, [form = form_, row, column](int value) { return form->AdvStringGrid1SpinClick(row, column, value); });
    spin->setAlignment(Qt::AlignCenter);
    if (index.column() == kWidthColumn) {
      spin->setRange(kMinGroupWidth, kMaxGroupWidth);
    } else {
      spin->setRange(1, std::max(1, idCount_()));
    }
    return spin;
  }
  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    static_cast<QSpinBox*>(editor)->setValue(index.data().toString().toInt());
  }
  void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
    auto* spin = static_cast<QSpinBox*>(editor);
    spin->interpretText();
    // The grid is refilled by the dialog; refilling while the view still
    // finishes this edit would pull the item from under it.
    const int row = index.row();
    const int column = index.column();
    const int value = spin->value();
    QMetaObject::invokeMethod(
        form_, [form = form_, row, column, value] { form->AdvStringGrid1CellValidate(row, column, value); },
        Qt::QueuedConnection);
  }

 private:
  TSetupForm* form_;
  std::function<int()> idCount_;
};

}  // namespace

RatioEllipse::RatioEllipse(QWidget* parent) : QWidget(parent) { setFixedSize(24, 24); }

void RatioEllipse::SetEllipseSize(QSize size) {
  size_ = size;
  update();
}

void RatioEllipse::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::black));
  painter.setBrush(QColor(Qt::yellow));
  const QRect box((width() - size_.width()) / 2, (height() - size_.height()) / 2,
                  size_.width(), size_.height());
  painter.drawEllipse(box);
}

TSetupForm::TSetupForm(Project& project, TTModelSection2d& view, SetupFormHost host, QWidget* parent)
    : QDialog(parent), project_(project), view_(view), host_(std::move(host)) {
  setWindowTitle(QStringLiteral("Program setup"));
  // Wide enough for every page tab to show.
  setMinimumWidth(520);
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);
  auto* pages = new QTabWidget;
  pages->addTab(BuildInversionPage(), QStringLiteral("Inversion"));
  pages->addTab(BuildFocusingPage(), QStringLiteral("Focusing parameters"));
  pages->addTab(BuildStopPage(), QStringLiteral("Stop criteria"));
  pages->addTab(BuildOptionsPage(), QStringLiteral("Options"));
  pages->addTab(BuildModelPage(), QStringLiteral("Model"));

  abcPicBtn1 = new QPushButton(QStringLiteral("Apply"));
  abcPicBtn2 = new QPushButton(QStringLiteral("Cancel"));
  abcPicBtn1->setDefault(true);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(abcPicBtn1);
  buttons->addWidget(abcPicBtn2);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(pages);
  layout->addLayout(buttons);
  ConnectHandlers();
}

QWidget* TSetupForm::BuildInversionPage() {
  ComboBox1 = DropDownEdit({"0.005", "0.01", "0.02", "0.05", "0.1", "0.2"});
  ComboBox1->setToolTip(QStringLiteral("Weight of the smoothness against the data misfit."));
  ComboBox10 = DropDownList({"Smoothness constrained", "Occam", "Marquardt", "Blocks", "Focused",
                             "Objects"});
  CheckBox4 = new QCheckBox(QStringLiteral("Use reference model"));
  CheckBox3 = new QCheckBox(QStringLiteral("Extended model edges"));
  CheckBox3->setToolTip(QStringLiteral("The edge cells reach far beyond the profile."));
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  form->addRow(QStringLiteral("Smoothing factor"), ComboBox1);
  form->addRow(QStringLiteral("Inversion"), ComboBox10);
  form->addRow(CheckBox4);
  form->addRow(CheckBox3);
  return page;
}

QWidget* TSetupForm::BuildFocusingPage() {
  Edit1 = new QLineEdit;
  Edit1->setToolTip(QStringLiteral("Values below the threshold count as no structure."));
  Edit2 = new QLineEdit;
  Edit2->setToolTip(QStringLiteral("0 keeps the model smooth, 1 makes it sharpest."));
  ComboBox9 = DropDownList({"Own", "Other"});
  GroupBox1 = new QGroupBox(QStringLiteral("Focusing parameters"));
  auto* form = new QFormLayout(GroupBox1);
  form->addRow(QStringLiteral("Threshold"), Edit1);
  form->addRow(QStringLiteral("Sharpness"), Edit2);
  form->addRow(QStringLiteral("Filter"), ComboBox9);
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  layout->addWidget(GroupBox1);
  layout->addStretch(1);
  return page;
}

QWidget* TSetupForm::BuildStopPage() {
  CheckBox1 = new QCheckBox(QStringLiteral("Iterations"));
  SpinEdit1 = new IterationCountSpin;
  CheckBox2 = new QCheckBox(QStringLiteral("RMS error"));
  ComboBox2 = DropDownEdit({"5", "3", "2", "1"});
  ComboBox2->setToolTip(RmsTargetHint());
  RmsUnitLabel = new QLabel;
  RmsUnitLabel->setToolTip(RmsTargetHint());
  auto* rms = new QHBoxLayout;
  rms->addWidget(ComboBox2, 1);
  rms->addWidget(RmsUnitLabel);
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  form->addRow(CheckBox1, SpinEdit1);
  form->addRow(CheckBox2, rms);
  return page;
}

QWidget* TSetupForm::BuildOptionsPage() {
  Edit6 = new QLineEdit;
  Edit6->setToolTip(QStringLiteral("Stretch of the mesh under the relief, 0 .. 5."));
  CheckBox15 = new QCheckBox(QStringLiteral("Cell summarization"));
  AdvStringGrid1 = new QTableWidget(0, 3);
  AdvStringGrid1->setHorizontalHeaderLabels(
      {QStringLiteral("Layer"), QStringLiteral("Width"), QStringLiteral("ID")});
  AdvStringGrid1->verticalHeader()->setVisible(false);
  AdvStringGrid1->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  AdvStringGrid1->setToolTip(
      QStringLiteral("Use double-click and right-click to turn-on inversion mesh editors."));
  AdvStringGrid1->setEditTriggers(QAbstractItemView::DoubleClicked |
                                  QAbstractItemView::EditKeyPressed);
  AdvStringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
  AdvStringGrid1->setItemDelegate(
      new GroupSpinDelegate(this, [this] { return project_.RowGroups.Length(); }));
  AdvStringGrid1->setMinimumHeight(180);
  auto* page = new QWidget;
  auto* layout = new QVBoxLayout(page);
  auto* topo = new QFormLayout;
  topo->addRow(QStringLiteral("Topo coefficient"), Edit6);
  layout->addLayout(topo);
  layout->addWidget(CheckBox15);
  layout->addWidget(AdvStringGrid1, 1);
  return page;
}

QWidget* TSetupForm::BuildModelPage() {
  ComboBox5 = DropDownEdit({"-500", "-200", "-100", "-50", "-10", "0", "1"});
  ComboBox6 = DropDownEdit({"500", "200", "100", "50", "10", "1", "0"});
  ComboBox7 = DropDownEdit({"-500", "-200", "-100", "-50", "-10", "0", "1"});
  ComboBox8 = DropDownEdit({"500", "200", "100", "50", "10", "1", "0"});
  ComboBox4 = DropDownEdit({"1", "0.5", "0.1", "2", "10"});
  ComboBox4->setToolTip(QStringLiteral("Ratio of horizontal to vertical smoothness."));
  Shape1 = new RatioEllipse;
  auto* ratio = new QHBoxLayout;
  ratio->addWidget(ComboBox4, 1);
  ratio->addWidget(Shape1);
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  form->addRow(QStringLiteral("Min susceptibility"),
               WithUnit(ComboBox5, QStringLiteral("Least susceptibility of a cell"), SusceptibilityUnit()));
  form->addRow(QStringLiteral("Max susceptibility"),
               WithUnit(ComboBox6, QStringLiteral("Greatest susceptibility of a cell"), SusceptibilityUnit()));
  form->addRow(QStringLiteral("Smoothness ratio"), ratio);
  form->addRow(QStringLiteral("Min density"),
               WithUnit(ComboBox7, QStringLiteral("Least density of a cell"), DensityUnit()));
  form->addRow(QStringLiteral("Max density"),
               WithUnit(ComboBox8, QStringLiteral("Greatest density of a cell"), DensityUnit()));
  return page;
}

void TSetupForm::ConnectHandlers() {
  connect(abcPicBtn1, &QPushButton::clicked, this, [this] { abcPicBtn1Click(); });
  connect(abcPicBtn2, &QPushButton::clicked, this, [this] { abcPicBtn2Click(); });
  connect(CheckBox1, &QCheckBox::toggled, this, [this] { CheckBox1Click(); });
  connect(CheckBox2, &QCheckBox::toggled, this, [this] { CheckBox2Click(); });
  // Only a click by the user counts, not the state LoadFromMain sets.
  connect(CheckBox3, &QCheckBox::clicked, this, [this] { CheckBox3Click(); });
  connect(CheckBox15, &QCheckBox::clicked, this, [this] { CheckBox15Click(); });
  connect(ComboBox4, &QComboBox::currentTextChanged, this, [this] { ComboBox4Change(); });
  connect(ComboBox10, &QComboBox::currentIndexChanged, this, [this] { ComboBox10Change(); });
  // Typed text only: the coefficient the window sets is already in force.
  connect(Edit6, &QLineEdit::textEdited, this, [this] { Edit6Change(); });
  connect(AdvStringGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
    const QModelIndex index = AdvStringGrid1->indexAt(pos);
    if (index.isValid()) AdvStringGrid1MouseDown(index.row(), index.column());
  });
}

void TSetupForm::LoadFromMain() {
  const Project& p = project_;
  opened_ = LiveSettings{p.InversionStyle, p.ReliefStretch, p.RowGroups, p.GeometryChanged};
  ComboBox1->setEditText(Shown(p.DampingFac));
  ComboBox10->setCurrentIndex(StyleNumber(p.InversionStyle));
  // A filter outside the list (a hand-edited configuration file) selects
  // nothing rather than a wrong entry.
  CheckBox4->setChecked(p.UseReference);
  CheckBox3->setChecked(p.ExtEdge);
  Edit1->setText(Shown(p.Ex[static_cast<std::size_t>(p.FieldMode == kGravityMode ? 1 : 0)]));
  Edit2->setText(Shown(p.Alfa));
  ComboBox9->setCurrentIndex(p.FilterKind >= 0 && p.FilterKind < ComboBox9->count() ? p.FilterKind
                                                                                    : -1);
  CheckBox1->setChecked(p.UseIterNumb);
  static_cast<IterationCountSpin*>(SpinEdit1)->SetMost(std::max(kMaxTypedIterations, p.IterNumb));
  SpinEdit1->setValue(p.IterNumb);
  CheckBox2->setChecked(p.UseRMS);
  ComboBox2->setEditText(Shown(p.MinRMS));
  RmsUnitLabel->setText(RmsUnit(p.FieldMode));
  Edit6->setText(Shown(p.ReliefStretch));
  CheckBox15->setChecked(!p.RowGroups.empty());
  ComboBox5->setEditText(Shown(p.MinRes));
  ComboBox6->setEditText(Shown(p.MaxRes));
  ComboBox4->setEditText(Shown(p.FlatnessRatio));
  ComboBox7->setEditText(Shown(p.EMinRes));
  ComboBox8->setEditText(Shown(p.EMaxRes));
  CheckBox1Click();
  CheckBox2Click();
  ComboBox4Change();
  ComboBox10Change();
}

std::vector<TSetupForm::NumberBox> TSetupForm::NumberBoxes() {
  Project& p = project_;
  const QString susceptibility = QStringLiteral(" (") + SusceptibilityUnit() + QLatin1Char(')');
  const QString density = QStringLiteral(" (") + DensityUnit() + QLatin1Char(')');
  const QString rms = QStringLiteral(", in %1 (the square of the field's unit: the misfit is the "
                                     "mean of the squared residuals)")
                          .arg(RmsUnit(p.FieldMode));
  return {
      {ComboBox1, QStringLiteral("Smoothing factor"), 0.0001, 500.0, QStringLiteral("0.0001 to 500"), {},
       &p.DampingFac},
      {Edit1, QStringLiteral("Threshold"), 1e-10, 5000.0, QStringLiteral("1e-10 to 5000"), {},
       &p.Ex[static_cast<std::size_t>(p.FieldMode == kGravityMode ? 1 : 0)]},
      {Edit2, QStringLiteral("Sharpness"), 0.0, 1.0, QStringLiteral("0 to 1"), {}, &p.Alfa},
      {ComboBox2, QStringLiteral("RMS error"), kMinRmsTarget, kMaxRmsTarget, RmsRangeText(), rms,
       &p.MinRMS},
      {Edit6, QStringLiteral("Topo coefficient"), 0.0, 5.0, QStringLiteral("0 to 5"), {},
       &p.ReliefStretch},
      {ComboBox5, QStringLiteral("Min susceptibility"), -20000.0, 0.0, QStringLiteral("-20000 to 0"),
       susceptibility, &p.MinRes},
      {ComboBox6, QStringLiteral("Max susceptibility"), 0.0, 20000.0, QStringLiteral("0 to 20000"),
       susceptibility, &p.MaxRes},
      {ComboBox4, QStringLiteral("Smoothness ratio"), 0.1, 10.0, QStringLiteral("0.1 to 10"), {},
       &p.FlatnessRatio},
      {ComboBox7, QStringLiteral("Min density"), -100.0, 0.0, QStringLiteral("-100 to 0"), density,
       &p.EMinRes},
      {ComboBox8, QStringLiteral("Max density"), 0.0, 100.0, QStringLiteral("0 to 100"), density,
       &p.EMaxRes},
  };
}

std::optional<double> TSetupForm::TypedNumber(const NumberBox& box) const {
  const QString text = BoxText(box.box).trimmed();
  // A value a configuration file gave, outside what the box offers, stays
  // as long as the user leaves it.
  if (text == Shown(*box.field)) return *box.field;
  const double value = Number(text, box.min, box.max);
  if (IsNoValue(value)) return std::nullopt;
  return value;
}

void TSetupForm::ApplyToMain() {
  Project& p = project_;
  for (const NumberBox& box : NumberBoxes()) {
    if (const std::optional<double> value = TypedNumber(box)) *box.field = *value;
  }
  p.UseReference = CheckBox4->isChecked();
  p.UseIterNumb = CheckBox1->isChecked();
  p.IterNumb = SpinEdit1->value();
  p.UseRMS = CheckBox2->isChecked();
  if (ComboBox9->currentIndex() >= 0) p.FilterKind = ComboBox9->currentIndex();
  if (CheckBox3->isChecked() != p.ExtEdge) {
    p.ExtEdge = CheckBox3->isChecked();
    p.GeometryChanged = true;
  }
  if (host_.SetSectionMouseHandlers) host_.SetSectionMouseHandlers();
}

void TSetupForm::ShowModal(const std::function<void(QDialog&)>& runner) {
  FormShow();
  // The section gets its lines back however the dialog ends.
  struct Restore {
    TSetupForm* form;
    ~Restore() { form->FormClose(); }
  } restore{this};
  runner(*this);
}

void TSetupForm::FormShow() {
  savedShowMesh_ = view_.FShowMesh;
  savedShowObjectBorders_ = view_.FShowObjectBorders;
  if (CheckBox15->isChecked()) SwitchSectionLinesOff();
  InitInversionMesh();
  FillMeshGrid();
}

void TSetupForm::FormClose() {
  RestoreSectionLines();
  view_.ClearAndRedraw();
}

void TSetupForm::SwitchSectionLinesOff() {
  view_.FShowMesh = false;
  view_.FShowObjectBorders = false;
}

void TSetupForm::RestoreSectionLines() {
  view_.FShowMesh = savedShowMesh_;
  view_.FShowObjectBorders = savedShowObjectBorders_;
}

void TSetupForm::abcPicBtn1Click() {
  // A refused number would be silently lost: the dialog stays open with
  // the texts as typed, and nothing is applied.
  if (!TypedNumbersTaken()) return;
  ApplyToMain();
  LoadFromMain();
  project_.GeometryChanged = true;
  accept();
}

void TSetupForm::abcPicBtn2Click() { reject(); }

void TSetupForm::done(int result) {
  if (result != QDialog::Accepted) RestoreLiveSettings();
  QDialog::done(result);
}

void TSetupForm::RestoreLiveSettings() {
  Project& p = project_;
  const bool styleChanged = p.InversionStyle != opened_.InversionStyle;
  const bool stretchChanged = p.ReliefStretch != opened_.ReliefStretch;
  p.InversionStyle = opened_.InversionStyle;
  p.ReliefStretch = opened_.ReliefStretch;
  p.RowGroups = opened_.RowGroups;
  p.GeometryChanged = opened_.GeometryChanged;
  if (styleChanged && host_.SetSectionMouseHandlers) host_.SetSectionMouseHandlers();
  if (stretchChanged && host_.RefreshModelView) host_.RefreshModelView();
}

bool TSetupForm::TypedNumbersTaken() {
  QStringList refusals;
  QWidget* first = nullptr;
  for (const NumberBox& box : NumberBoxes()) {
    if (TypedNumber(box)) continue;
    refusals << QStringLiteral("%1 \"%2\" was not taken: it must be a number from %3%4.")
                    .arg(box.name, BoxText(box.box).trimmed(), box.range, box.more);
    if (first == nullptr) first = box.box;
  }
  // A count a configuration file gave stays as long as the user leaves it.
  const int count = SpinEdit1->value();
  if (count != project_.IterNumb && (count < 1 || count > kMaxTypedIterations)) {
    refusals << QStringLiteral("Iterations \"%1\" was not taken: it must be a whole number from 1 to %2.")
                    .arg(SpinEdit1->text().trimmed())
                    .arg(kMaxTypedIterations);
    if (first == nullptr) first = SpinEdit1;
  }
  if (refusals.isEmpty()) return true;
  if (host_.Message) host_.Message(refusals.join(QLatin1Char('\n')));
  FocusBox(first);
  return false;
}

void TSetupForm::CheckBox1Click() { SpinEdit1->setEnabled(CheckBox1->isChecked()); }

void TSetupForm::CheckBox2Click() { ComboBox2->setEnabled(CheckBox2->isChecked()); }

void TSetupForm::CheckBox3Click() { project_.GeometryChanged = true; }

void TSetupForm::CheckBox15Click() {
  if (!project_.HasObserved) CheckBox15->setChecked(false);
  if (CheckBox15->isChecked()) {
    SwitchSectionLinesOff();
  } else {
    project_.RowGroups.clear();
    RestoreSectionLines();
  }
  InitInversionMesh();
  FillMeshGrid();
}

void TSetupForm::ComboBox4Change() {
  const double ratio = Number(ComboBox4->currentText(), 0.001, 100.0);
  if (IsNoValue(ratio)) return;
  if (const auto size = SmoothnessEllipseSize(ratio)) Shape1->SetEllipseSize(*size);
}

void TSetupForm::ComboBox10Change() {
  const std::optional<TInversionStyle> chosen = InversionStyleFromNumber(ComboBox10->currentIndex());
  if (!chosen) return;
  const TInversionStyle style = *chosen;
  GroupBox1->setEnabled(IsFocused(style));
  ComboBox1->setEnabled(WeighsModelTerm(style));
  if (const char* hint = kStyleHints[static_cast<std::size_t>(StyleNumber(style))]) {
    ComboBox10->setToolTip(QString::fromLatin1(hint));
  }
  if (style == project_.InversionStyle) return;
  project_.InversionStyle = style;
  // The section's mouse edits cells or objects by the method, from now on
  // and not only after Apply.
  if (host_.SetSectionMouseHandlers) host_.SetSectionMouseHandlers();
  FillMeshGrid();
}

void TSetupForm::Edit6Change() {
  const double stretch = Number(Edit6->text(), 0.0, 5.0);
  if (IsNoValue(stretch)) return;
  project_.ReliefStretch = stretch;
  // The mesh the next forward run computes has changed, whether or not the
  // dialog is applied.
  project_.GeometryChanged = true;
  if (host_.RefreshModelView) host_.RefreshModelView();
  FillMeshGrid();
}

void TSetupForm::InitInversionMesh() {
  if (project_.HasObserved && CheckBox15->isChecked()) {
    AdvStringGrid1->setEnabled(true);
    InitRowGroups(project_.RowGroups, view_.FZNodes.Length() - 1);
    return;
  }
  AdvStringGrid1->setEnabled(false);
  // Without observations there is nothing to invert and the grid is off;
  // row groups a configuration file brought stay for the inversion after
  // the next observations.
  if (project_.HasObserved) project_.RowGroups.clear();
}

void TSetupForm::FillMeshGrid() {
  if (!project_.HasObserved) return;
  const Points& groups = project_.RowGroups;
  AdvStringGrid1->setRowCount(std::max(1, groups.Length()));
  AdvStringGrid1->clearContents();
  auto cell = [this](int row, int column, const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    if (column == kLayerColumn) item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    AdvStringGrid1->setItem(row, column, item);
  };
  for (int k = 0; k < groups.Length(); ++k) {
    cell(k, kLayerColumn, QString::number(k + 1));
    cell(k, kWidthColumn, QString());
    cell(k, kIdColumn, QString());
  }
  ShowGroupTexts();
}

// The grid's texts follow the groups in place, so a spin editor that is
// open stays open (and shows the stored value) while its arrows are used.
void TSetupForm::ShowGroupTexts() {
  const Points& groups = project_.RowGroups;
  for (int k = 0; k < groups.Length() && k < AdvStringGrid1->rowCount(); ++k) {
    if (QTableWidgetItem* width = AdvStringGrid1->item(k, kWidthColumn)) {
      width->setText(QString::number(groups[k].A));
    }
    if (QTableWidgetItem* id = AdvStringGrid1->item(k, kIdColumn)) {
      id->setText(QString::number(ShownId(groups[k].B)));
    }
  }
  if (host_.ShowInversionBlocks) host_.ShowInversionBlocks();
}

int TSetupForm::AdvStringGrid1SpinClick(int row, int column, int value) {
  if (!ApplyGroupCell(row, column, value)) return value;
  ShowGroupTexts();
  const TIntPair& group = project_.RowGroups[row];
  // The editor's range holds the grid's own ids; one read from a file may
  // lie beyond it and is shown as near as the editor can.
  return column == kWidthColumn ? group.A
                                : static_cast<int>(std::min<qint64>(ShownId(group.B), INT_MAX));
}

bool TSetupForm::ApplyGroupCell(int row, int column, int value) {
  if (row < 0 || row >= project_.RowGroups.Length()) return false;
  // An editor confirmed without typing gives the value the cell shows:
  // nothing to change, not even the widths a file gave the rows of a group.
  const TIntPair& shown = project_.RowGroups[row];
  if ((column == kWidthColumn && value == shown.A) || (column == kIdColumn && value == ShownId(shown.B))) {
    return false;
  }
  if (column == kWidthColumn) {
    SetGroupWidth(project_.RowGroups, row, value);
  } else if (column == kIdColumn) {
    SetLayerId(project_.RowGroups, row, value - 1);
  } else {
    return false;
  }
  return true;
}

void TSetupForm::AdvStringGrid1CellValidate(int row, int column, int value) {
  if (ApplyGroupCell(row, column, value)) FillMeshGrid();
}

std::optional<int> TSetupForm::AskInteger(const QString& caption, const QString& fallback, int min,
                                          int max) {
  QString text = fallback;
  for (;;) {
    const InputQuery ask = host_.InputBox ? host_.InputBox() : InputQuery(AskWithInputBox);
    if (!ask(this, caption, caption, text)) return std::nullopt;
    bool isInteger = false;
    const int value = text.trimmed().toInt(&isInteger);
    if (isInteger && value >= min && value <= max) return value;
  }
}

void TSetupForm::AdvStringGrid1MouseDown(int row, int column) {
  Points& groups = project_.RowGroups;
  if (row < 0 || row >= groups.Length()) return;
  if (column == kWidthColumn) {
    const auto width = AskInteger(QStringLiteral("Set widths"), QString::number(groups[row].A),
                                  kMinGroupWidth, kMaxGroupWidth);
    if (!width) return;
    SetWidthsFrom(groups, row, *width);
  } else if (column == kIdColumn) {
    const auto height = AskInteger(QStringLiteral("Set heights"), QStringLiteral("1"),
                                   kMinGroupHeight, kMaxGroupHeight);
    if (!height) return;
    if (!SetHeightsFrom(groups, row, *height) && host_.Message) {
      host_.Message(QStringLiteral("Set heights was not applied: the ids of the rows lie too far "
                                   "apart to be counted on."));
    }
  } else {
    return;
  }
  FillMeshGrid();
}

}  // namespace halvex
