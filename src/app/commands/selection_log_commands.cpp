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

QString Shown(double value) { return QString::fromStdString(FloatToStrAuto(6, true, value)); }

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
  // Columns and rows past the model's edges would be dropped: they are not
  // read.
  const auto width = static_cast<std::size_t>(Cells(form).Length());
  const auto height = static_cast<std::size_t>(Cells(form).Length() > 0 ? Cells(form)[0].Length() : 0);
  const QString& file = files.first();
  PasteColumns(ReadWhileBusy(BusyStatus(form), ReadingText(file),
                             [&file, width, height] { return ReadSelectionColumns(ReadTextLines(file), width, height); }),
               SelectionAnchor(view.FSelected), Cells(form));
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
  for (const QString& file : Files) {
    std::string problem;
    const std::vector<LogInterval> log = ReadWhileBusy(BusyStatus(form), ReadingText(file), [&file, &problem] {
      return ReadLogIntervals(ReadTextLines(file), &problem);
    });
    if (!problem.empty()) {
      // A line read past would leave a gap the next interval silently
      // fills: no log is loaded until the file is mended.
      form.Dialogs().ShowMessage(QStringLiteral("Error in log file %1, %2. No log was loaded.")
                             .arg(QDir::toNativeSeparators(file), QString::fromStdString(problem)));
      return;
    }
    if (log.empty()) {
      form.Dialogs().ShowMessage(QStringLiteral("No log intervals (lines of four numbers) in %1").arg(file));
      continue;
    }
    logs.push_back(LayerMeans(log, view.FZNodes));
  }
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
