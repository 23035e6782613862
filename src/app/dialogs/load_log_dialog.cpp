/*
 * Builds the "Load 1d log" dialog and turns its typed texts into a LoadLogChoice. OkClick reads
 * the boxes through Texts and hands them, with the model's column boundaries, to ReadLoadLogTexts.
 * It then either shows the problem through ShowMessage and keeps the dialog open, or stores the
 * choice and accepts. ReadLoadLogTexts works on plain texts and node positions, without any
 * widget.
 */
#include "app/dialogs/load_log_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

#include "app/files/one_d_log.h"
#include "engine/base/no_value.h"
#include "engine/text/number_text.h"

namespace halvex {

namespace {

QString Number(double value) { return QString::fromStdString(ShortestNumberText(value)); }

// The number a box holds; blanks around it do not count.
bool ReadNumber(const QString& text, double& value) {
  value = StrToFloatRange(text.trimmed().toStdString(), true, 0.0, 0.0);
  // A value read as the no-value marker, an infinity or NaN counts as no number.
  return !IsNoValue(value) && std::isfinite(value);
}

// Reads the first and last node, so it is only called once the model is known to have at least
// two.
QString Span(const arofdoubleM& x) {
  return QStringLiteral("(the model spans %1 to %2 m; a position on a column boundary takes the column on its right)")
      .arg(Number(x[0]), Number(x[x.Length() - 1]));
}

}  // namespace

LoadLogChoice ReadLoadLogTexts(const LoadLogTexts& texts, const arofdoubleM& xNodes, QString& problem) {
  LoadLogChoice choice;
  // Problem starts empty. The caller tells a usable choice by an empty Problem, not by the choice,
  // which carries Limits and NewData even when refused.
  problem.clear();
  choice.limits = texts.limits;
  choice.newData = texts.newData;
  if (xNodes.Length() < 2) {
    problem = QStringLiteral("There is no model to load the logs into.");
    return choice;
  }
  // The percent is checked only for Auto limits; otherwise its text is ignored and Percent stays
  // 10. Both 0 and kMaxLimitPercent are accepted.
  if (texts.limits == LogLimits::Auto &&
      (!ReadNumber(texts.percent, choice.percent) || choice.percent < 0.0 || choice.percent > kMaxLimitPercent)) {
    problem = QStringLiteral("Enter percent: \"%1\" is not a number from 0 to %2.")
                  .arg(texts.percent.trimmed(), Number(kMaxLimitPercent));
    return choice;
  }
  double start = 0.0;
  double end = 0.0;
  if (!ReadNumber(texts.startX, start)) {
    problem = QStringLiteral("Start X position: \"%1\" is not a number.").arg(texts.startX.trimmed());
    return choice;
  }
  if (!ReadNumber(texts.endX, end)) {
    problem = QStringLiteral("End X position: \"%1\" is not a number.").arg(texts.endX.trimmed());
    return choice;
  }
  // At or left of the model's left edge the range starts at its first
  // column; elsewhere the start must lie in a column.
  choice.firstColumn = start <= xNodes[0] ? 0 : LogColumnAt(xNodes, start);
  if (choice.firstColumn < 0) {
    problem = QStringLiteral("Start X position: no column of the model lies at X = %1 %2.")
                  .arg(Number(start), Span(xNodes));
    return choice;
  }
  choice.lastColumn = LogColumnAt(xNodes, end);
  if (choice.lastColumn < 0) {
    problem = QStringLiteral("End X position: no column of the model lies at X = %1 %2.").arg(Number(end), Span(xNodes));
    return choice;
  }
  // For example, a start of 15 in column 1 and an end of 5 in column 0. Unlike the other checks
  // this one falls through, returning both columns with the problem set.
  if (choice.lastColumn < choice.firstColumn) {
    problem = QStringLiteral("End X position: X = %1 lies left of the start (X = %2): no column would be loaded.")
                  .arg(Number(end), Number(start));
  }
  return choice;
}

LoadLogDialog::LoadLogDialog(QWidget* parent, arofdoubleM xNodes, int fileCount)
    : QDialog(parent),
      ShowMessage([this](const QString& text) {
        QMessageBox::warning(this, QGuiApplication::applicationDisplayName(), text);
      }),
      xNodes_(std::move(xNodes)) {
  setObjectName(QStringLiteral("LoadLogDialog"));
  setWindowTitle(QStringLiteral("Load 1d log"));
  auto* layout = new QVBoxLayout(this);

  auto* limits = new QGroupBox(QStringLiteral("User or  Auto limites?"), this);
  auto* limitsLayout = new QVBoxLayout(limits);
  UserLimits = new QRadioButton(QStringLiteral("User: the range of the log values in the layer"), limits);
  AutoLimits = new QRadioButton(QStringLiteral("Auto: the new value plus and minus a percent of it"), limits);
  KeepLimits = new QRadioButton(QStringLiteral("None: the limits stay as they are"), limits);
  // The group makes the three buttons exclusive, so Texts sees exactly one of them checked.
  auto* group = new QButtonGroup(limits);
  for (QRadioButton* button : {UserLimits, AutoLimits, KeepLimits}) {
    group->addButton(button);
    limitsLayout->addWidget(button);
  }
  UserLimits->setChecked(true);
  auto* percentRow = new QHBoxLayout;
  percentRow->setContentsMargins(24, 0, 0, 0);
  auto* percentLabel = new QLabel(QStringLiteral("Enter percent:"), limits);
  PercentEdit = new QLineEdit(QStringLiteral("10"), limits);
  percentLabel->setBuddy(PercentEdit);
  percentRow->addWidget(percentLabel);
  percentRow->addWidget(PercentEdit);
  percentRow->addStretch(1);
  // Index 2 puts the percent row between the Auto and None buttons, under the option it belongs
  // to.
  limitsLayout->insertLayout(2, percentRow);
  // User starts checked, so the percent box starts disabled and from then on follows the Auto
  // button's toggles.
  PercentEdit->setEnabled(false);
  connect(AutoLimits, &QRadioButton::toggled, PercentEdit, &QLineEdit::setEnabled);
  layout->addWidget(limits);

  auto* range = new QFormLayout;
  StartEdit = new QLineEdit(QStringLiteral("0"), this);
  EndEdit = new QLineEdit(QStringLiteral("0"), this);
  range->addRow(QStringLiteral("Start X position:"), StartEdit);
  range->addRow(QStringLiteral("End X position:"), EndEdit);
  // Without two nodes there is no span to show, and ReadLoadLogTexts then refuses OK.
  if (xNodes_.Length() >= 2) {
    auto* span = new QLabel(QStringLiteral("The model spans %1 to %2 m.")
                                .arg(Number(xNodes_[0]), Number(xNodes_[xNodes_.Length() - 1])),
                            this);
    range->addRow(QString(), span);
  }
  layout->addLayout(range);

  NewDataBox = new QCheckBox(QStringLiteral("Use as the new data?"), this);
  layout->addWidget(NewDataBox);
  // The explanation depends on how many logs are loaded, matching how NewData combines them.
  auto* how = new QLabel(fileCount > 1 ? QStringLiteral("Checked, the first log replaces the cells and the "
                                                        "others are averaged in; else every log is averaged in.")
                                       : QStringLiteral("Checked, the log replaces the cells; else it is "
                                                        "averaged into them."),
                         this);
  how->setWordWrap(true);
  layout->addWidget(how);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  OkButton = buttons->button(QDialogButtonBox::Ok);
  CancelButton = buttons->button(QDialogButtonBox::Cancel);
  // OK goes to OkClick instead of accept, so a refused value leaves the dialog open.
  connect(OkButton, &QPushButton::clicked, this, &LoadLogDialog::OkClick);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
  layout->addWidget(buttons);
}

LoadLogTexts LoadLogDialog::Texts() const {
  LoadLogTexts texts;
  // Anything but Auto or None reads as User.
  texts.limits = AutoLimits->isChecked() ? LogLimits::Auto : KeepLimits->isChecked() ? LogLimits::Keep : LogLimits::User;
  texts.percent = PercentEdit->text();
  texts.startX = StartEdit->text();
  texts.endX = EndEdit->text();
  texts.newData = NewDataBox->isChecked();
  return texts;
}

void LoadLogDialog::OkClick() {
  QString problem;
  const LoadLogChoice choice = ReadLoadLogTexts(Texts(), xNodes_, problem);
  if (!problem.isEmpty()) {
    ShowMessage(problem);
    return;
  }
  // Choice changes only on an accepted OK; a refused one keeps the previous choice.
  choice_ = choice;
  accept();
}

}  // namespace halvex
