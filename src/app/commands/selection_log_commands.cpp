#include "app/commands/selection_log_commands.h"


#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <QDir>

#include "app/dialogs/load_log_dialog.h"
#include "app/file_commands/busy_read.h"
#include "app/window/main_form.h"
#include "app/files/one_d_log.h"
#include "app/files/selection_file.h"
#include "app/files/text_file.h"
#include "engine/base/no_value.h"
#include "engine/text/number_text.h"
#include "views/model_section/model_section_2d.h"
#include "views/controls/typed_number.h"

namespace halvex {
namespace {

const QStringList kTextFilter{QStringLiteral("Text files (*.txt)")};

bool HasModel(const TMainForm& form) { return !form.TModelSection2d1->FLayers.empty(); }

ararofdoubleM& Cells(TMainForm& form) { return form.TModelSection2d1->FLayers[0]; }

QString AskTextFileToSave(TMainForm& form) {
  int index = 1;
  const QString name = form.Dialogs().ChooseSaveDataFile(&form, kTextFilter, index);
  return name.isEmpty() ? name : ChangeFileExt(name, QStringLiteral(".txt"));
}

bool WriteOrReport(TMainForm& form, const QString& fileName, const std::string& text) {
  const QString failure = WriteTextFile(fileName, text);
  if (failure.isEmpty()) return true;
  form.Dialogs().ShowMessage(QStringLiteral("Cannot write %1\n%2").arg(fileName, failure));
  return false;
}

// As a person would type it: the box offers a position the user edits.
QString Shown(double value) { return QString::fromStdString(ShortestNumberText(value)); }

// An input box whose text is read as a number, blanks around it not
// counted; nothing when the user cancels or, said with the question, when
// the text is no number.
std::optional<double> AskNumber(TMainForm& form, const QString& caption, const QString& question,
                                const QString& hint, const QString& initial) {
  QString text = initial;
  const QString prompt = hint.isEmpty() ? question : hint + QLatin1Char('\n') + question;
  if (!form.Dialogs().AskText(&form, caption, prompt, text)) return std::nullopt;
  const std::optional<double> number = TypedNumber(text);
  if (!number) {
    form.Dialogs().ShowMessage(QStringLiteral("%1 \"%2\" is not a number: nothing was written.").arg(question, text.trimmed()));
  }
  return number;
}

// The limits of a loaded cell of new value V. Auto limits lie the percent
// of |V| below and above V, so a negative value gets a lower limit below
// its upper one as a positive value does.
void SetLimits(TComplexD& limit, const LoadLogChoice& choice, const LayerMean& m, bool newData, double v) {
  if (choice.limits == LogLimits::User) {
    limit = newData ? TComplexD{m.Low, m.High}
                    : TComplexD{std::min(limit.re, m.Low), std::max(limit.im, m.High)};
  } else if (choice.limits == LogLimits::Auto) {
    const double margin = std::fabs(v) * choice.percent / 100.0;
    limit = {v - margin, v + margin};
  }
}

void LoadLogIntoColumn(TMainForm& form, const std::vector<LayerMean>& means, int column,
                       const LoadLogChoice& choice, bool newData) {
  TTModelSection2d& view = *form.TModelSection2d1;
  const int layers = std::min<int>(static_cast<int>(means.size()), view.FLayers[0][column].Length());
  for (int j = 0; j < layers; ++j) {
    const LayerMean& m = means[static_cast<std::size_t>(j)];
    // A layer the log does not reach keeps its cell and limits.
    if (!m.Defined) continue;
    double& cell = view.FLayers[0][column][j];
    double v = newData ? m.Mean : (cell + m.Mean) / 2.0;
    ModelSectionData::ClampValue(v);
    cell = v;
    if (column < view.FLimits.Length() && j < view.FLimits[column].Length()) {
      SetLimits(view.FLimits[column][j], choice, m, newData, v);
    }
  }
}

// What the reading of the log files passed over and left out, said in one
// note: the count of lines that are not four numbers and the first of
// them, then every file that gave no log.
class LogFilesNote {
 public:
  void AddPassedOver(const QString& file, const LogReading& reading) {
    if (reading.PassedOver == 0) return;
    if (passedOver_ == 0) {
      first_ = QStringLiteral("%1, line %2 \"%3\"")
                   .arg(QDir::toNativeSeparators(file))
                   .arg(reading.FirstPassedOverLine)
                   .arg(QString::fromStdString(reading.FirstPassedOverText));
    }
    passedOver_ += reading.PassedOver;
  }
  void AddLeftOut(const QString& file, const QString& unreadable) {
    leftOut_ << (unreadable.isEmpty()
                     ? QStringLiteral("No line of four numbers (mid depth, value, top and bottom) in %1: it "
                                      "was not loaded.")
                           .arg(QDir::toNativeSeparators(file))
                     : QStringLiteral("%1: %2 It was not loaded.")
                           .arg(QDir::toNativeSeparators(file), unreadable));
  }
  QString Text() const {
    QStringList parts;
    if (passedOver_ == 1) {
      parts << QStringLiteral("Passed over 1 line that is not four numbers (mid depth, value, top and bottom): %1.")
                   .arg(first_);
    } else if (passedOver_ > 1) {
      parts << QStringLiteral("Passed over %1 lines that are not four numbers (mid depth, value, top and bottom); "
                              "the first: %2.")
                   .arg(passedOver_)
                   .arg(first_);
    }
    return (parts + leftOut_).join(QStringLiteral("\n\n"));
  }

 private:
  std::size_t passedOver_ = 0;
  QString first_;
  QStringList leftOut_;
};

std::function<void(const QString&)> BusyStatus(TMainForm& form) {
  return [&form](const QString& text) { form.SetStatusText(kBusyStatusPanel, text); };
}

}  // namespace

void Saveselection1Click(TMainForm& form) {
  if (!HasModel(form)) return;
  const QString fileName = AskTextFileToSave(form);
  if (fileName.isEmpty()) return;
  WriteOrReport(form, fileName, SelectionText(Cells(form), form.TModelSection2d1->FSelected));
}

void Loadselection1Click(TMainForm& form) {
  if (!HasModel(form)) return;
  const QStringList files = form.Dialogs().ChooseFilesToOpen(&form, QStringLiteral("Load selection"), kTextFilter, false);
  if (files.isEmpty()) return;
  TTModelSection2d& view = *form.TModelSection2d1;
  const CellIndex anchor = SelectionAnchor(view.FSelected);
  // Columns and rows past the model's edges would be dropped: they are
  // neither read nor checked.
  const int rows = Cells(form).Length() > 0 ? Cells(form)[0].Length() : 0;
  const auto width = static_cast<std::size_t>(std::max(0, Cells(form).Length() - anchor.IX));
  const auto height = static_cast<std::size_t>(std::max(0, rows - anchor.IZ));
  const QString& file = files.first();
  const SelectionReading reading = ReadWhileBusy(BusyStatus(form), ReadingText(file), [&file, width, height] {
    return ReadSelection(ReadTextLines(file), width, height);
  });
  if (!reading.Problem.empty()) {
    form.Dialogs().ShowMessage(QStringLiteral("Error in selection file %1, %2. Nothing was pasted.")
                           .arg(QDir::toNativeSeparators(file), QString::fromStdString(reading.Problem)));
    return;
  }
  PasteColumns(reading.Columns, anchor, Cells(form));
  view.ClearAndRedraw();
}

void Extract1dlog1Click(TMainForm& form) {
  if (!HasModel(form)) return;
  const QString fileName = AskTextFileToSave(form);
  if (fileName.isEmpty()) return;
  Write1DLog(form, fileName);
}

bool Write1DLog(TMainForm& form, const QString& FileName) {
  const TTModelSection2d& view = *form.TModelSection2d1;
  const arofdoubleM& x = view.FXNodes;
  const QString span = x.Length() < 2 ? QString()
                                      : QStringLiteral("The model spans %1 to %2 m.\n")
                                            .arg(Shown(x[0]), Shown(x[x.Length() - 1]));
  // The box's caption is cut to its width: the question stands inside it.
  const std::optional<double> position =
      AskNumber(form, QStringLiteral("Extract 1d log"), QStringLiteral("Enter X position:"),
                span + QStringLiteral("A position on a column boundary takes the column on its right."),
                Shown(MiddleColumnCentre(x)));
  if (!position) return false;
  const int column = LogColumnAt(x, *position);
  if (column < 0) {
    // An empty log would read back as nothing; say why instead of writing it.
    form.Dialogs().ShowMessage(QStringLiteral("No model column at X = %1: nothing was written. %2")
                           .arg(Shown(*position), span.trimmed()));
    return false;
  }
  return WriteOrReport(form, FileName, LogText(view.FLayers[0], view.FZNodes, column));
}

void Load1dlog1Click(TMainForm& form) {
  if (!HasModel(form)) return;
  const QStringList files = form.Dialogs().ChooseFilesToOpen(&form, QStringLiteral("Load 1d log"), kTextFilter, true);
  if (files.isEmpty()) return;
  Load1DLogs(form, files);
}

void Load1DLogs(TMainForm& form, const QStringList& Files) {
  TTModelSection2d& view = *form.TModelSection2d1;
  // The logs are read first: nothing is asked when none can be loaded.
  std::vector<std::vector<LayerMean>> logs;
  LogFilesNote note;
  for (const QString& file : Files) {
    QString unreadable;
    const LogReading reading = ReadWhileBusy(BusyStatus(form), ReadingText(file), [&file, &unreadable] {
      return ReadLog(ReadTextLines(file, unreadable));
    });
    if (!reading.Problem.empty()) {
      // A value no cell holds is not cut down: no log is loaded until the
      // file is mended.
      form.Dialogs().ShowMessage(QStringLiteral("Error in log file %1, %2. No log was loaded.")
                             .arg(QDir::toNativeSeparators(file), QString::fromStdString(reading.Problem)));
      return;
    }
    if (reading.Intervals.empty()) {
      note.AddLeftOut(file, unreadable);
      continue;
    }
    note.AddPassedOver(file, reading);
    logs.push_back(LayerMeans(reading.Intervals, view.FZNodes));
  }
  if (!note.Text().isEmpty()) form.Dialogs().ShowMessage(note.Text());
  if (logs.empty()) return;

  LoadLogDialog dialog(&form, view.FXNodes, static_cast<int>(logs.size()));
  form.Dialogs().RunModal(dialog);
  if (dialog.result() != QDialog::Accepted) return;
  const LoadLogChoice& choice = dialog.Choice();
  for (int column = choice.firstColumn; column <= choice.lastColumn; ++column) {
    for (std::size_t f = 0; f < logs.size(); ++f) {
      LoadLogIntoColumn(form, logs[f], column, choice, choice.newData && f == 0);
    }
  }
  view.ClearAndRedraw();
  view.PushUndo(view.FUndo);
}

}  // namespace halvex
