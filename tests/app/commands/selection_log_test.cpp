// Selections and one-dimensional logs: the file forms, the layer means and
// the four commands driven through the window's seams.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <deque>
#include <functional>

#include "app/dialogs/load_log_dialog.h"
#include "app/start/main_form_factory.h"
#include "app/window/main_form.h"
#include "app/files/one_d_log.h"
#include "app/files/selection_file.h"
#include "app/commands/selection_log_commands.h"
#include "engine/base/no_value.h"
#include "views/model_section/model_section_2d.h"
#include "app/window_answers.h"

namespace halvex {
namespace {

TEST(SelectionFileTest, SavedColumnsPasteBackPackedAtTheSelectionsCorner) {
  ararofdoubleM values(8, arofdoubleM(6, 0.0));
  ararofboolM selected(8, arofboolM(6, 0));
  values[2][3] = 1.5;
  values[2][4] = 2.5;
  values[3][3] = 3.5;
  values[3][4] = 4.5;
  for (int i : {2, 3}) {
    for (int j : {3, 4}) selected[i][j] = 1;
  }
  const std::string text = SelectionText(values, selected);
  const std::string v15 = " 1.50000000000000E+0000 ";
  EXPECT_EQ(text.substr(0, 4 + v15.size()), "\r\n\r\n" + v15);
  TextLines lines;
  for (size_t from = 0, to; (to = text.find("\r\n", from)) != std::string::npos; from = to + 2) {
    lines.push_back(text.substr(from, to - from));
  }
  ASSERT_EQ(lines.size(), 8u);  // one line per column, empty ones included
  EXPECT_TRUE(lines[0].empty() && lines[1].empty() && lines[4].empty());

  ararofboolM target(8, arofboolM(6, 0));
  target[5][1] = 1;
  PasteColumns(ReadSelectionColumns(lines), SelectionAnchor(target), values);
  EXPECT_EQ(values[5][1], 1.5);
  EXPECT_EQ(values[5][2], 2.5);
  EXPECT_EQ(values[6][1], 3.5);
  EXPECT_EQ(values[6][2], 4.5);
  // Pasted at the right edge: what falls outside the model is dropped.
  target = ararofboolM(8, arofboolM(6, 0));
  target[7][5] = 1;
  EXPECT_NO_THROW(PasteColumns(ReadSelectionColumns(lines), SelectionAnchor(target), values));
  EXPECT_EQ(values[7][5], 1.5);
}

// Lines without numbers are passed over; a value no cell holds is named
// with its line and nothing is read, unless it lies where a paste would
// drop it.
TEST(SelectionFileTest, ValueNoCellHoldsIsNamedUnlessThePasteWouldDropIt) {
  const SelectionReading good = ReadSelection({"Values", "", "1 2", "end", "3 -100000"});
  EXPECT_EQ(good.Columns, (ararofdoubleM{arofdoubleM{1, 2}, arofdoubleM{3, -100000}}));
  EXPECT_TRUE(good.Problem.empty());

  const SelectionReading bad = ReadSelection({"1 2", "200000 -300000 5 1e300"});
  EXPECT_TRUE(bad.Columns.empty());
  EXPECT_EQ(bad.Problem,
            "line 2 \"200000 -300000 5 1e300\": the value 200000 lies outside what a cell holds (-100000 to 100000)");
  EXPECT_EQ(ReadSelection({"5 -1e300"}).Problem.find("line 1 \"5 -1e300\": the value -1E+300"), 0u);

  // Past the room of the paste (2 columns of 1 row) nothing is read.
  const SelectionReading room = ReadSelection({"1 200000", "2", "300000"}, 2, 1);
  EXPECT_EQ(room.Columns, (ararofdoubleM{arofdoubleM{1}, arofdoubleM{2}}));
  EXPECT_TRUE(room.Problem.empty());
}

TEST(SelectionFileTest, AnchorTakesTheSmallestColumnAndRowSeparately) {
  ararofboolM selected(4, arofboolM(4, 0));
  EXPECT_EQ(SelectionAnchor(selected), (CellIndex{0, 0}));
  selected[1][3] = 1;
  selected[2][1] = 1;
  EXPECT_EQ(SelectionAnchor(selected), (CellIndex{1, 1}));
}

TEST(SelectionFileTest, ValuesThatAreNoNumbersOrOutOfRangeNeverReachTheCells) {
  ararofdoubleM values(1, arofdoubleM(3, 7.0));
  PasteColumns(ararofdoubleM{arofdoubleM{NAN, 1e9, -INFINITY}}, {0, 0}, values);
  EXPECT_EQ(values[0][0], 7.0);
  EXPECT_EQ(values[0][1], ModelSectionData::kMaxValue);
  EXPECT_EQ(values[0][2], 7.0);
}

// A position on a boundary takes the column on its right, the right edge
// the last column (of any width), so every position of the model has one.
TEST(OneDLogTest, ColumnAtABoundaryIsTheOneOnItsRight) {
  const arofdoubleM x{0, 100, 200};
  const arofdoubleM closedByNoWidth{0, 100, 200, 200};
  struct Case {
    const arofdoubleM* nodes;
    double X;
    int column;
  } cases[] = {{&x, 150, 1},  {&x, 50, 0},      {&x, 0, 0},        {&x, 100, 1},
               {&x, 200, 1},  {&x, -5, -1},     {&x, 250, -1},     {&x, NoValue, -1},
               {&x, NAN, -1}, {&closedByNoWidth, 200, 1}, {&closedByNoWidth, 100, 1}};
  for (const Case& c : cases) EXPECT_EQ(LogColumnAt(*c.nodes, c.X), c.column) << c.X;
  EXPECT_EQ(MiddleColumnCentre(x), 50.0);
  EXPECT_EQ(MiddleColumnCentre(arofdoubleM{0, 25, 50, 75}), 37.5);
}

TEST(OneDLogTest, ExtractedLogHasMidDepthsTopsAndBottomsAndReadsBackLayerByLayer) {
  const ararofdoubleM values{arofdoubleM{1, 2}, arofdoubleM{0.25, 4}};
  const arofdoubleM z{0, 10, 30};
  const std::string text = LogText(values, z, 1);
  EXPECT_EQ(text,
            " 5.00000000000000E+0000  2.50000000000000E-0001  0.00000000000000E+0000  1.00000000000000E+0001\r\n"
            " 2.00000000000000E+0001  4.00000000000000E+0000  1.00000000000000E+0001  3.00000000000000E+0001\r\n");
  const size_t firstEnd = text.find("\r\n");
  const LogReading reading =
      ReadLog({text.substr(0, firstEnd), "  ", text.substr(firstEnd + 2, text.size() - firstEnd - 4)});
  const std::vector<LogInterval>& log = reading.Intervals;
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(reading.PassedOver, 0u);  // a blank line is passed over without a word
  EXPECT_EQ(log[1].Bottom, 1e19);  // the last value goes on downwards
  const std::vector<LayerMean> means = LayerMeans(log, z);
  EXPECT_DOUBLE_EQ(means[0].Mean, 0.25);
  EXPECT_DOUBLE_EQ(means[1].Mean, 4.0);
}

// Only lines of exactly four numbers are intervals: a header, a line with
// a word among its numbers or another count of numbers is passed over and
// counted, the first of them named; blank lines are not counted.
TEST(OneDLogTest, OnlyLinesOfExactlyFourNumbersAreIntervals) {
  const LogReading mixed = ReadLog({"2 1 0 4", "words", "", "7 4 4 10", "1 2 3", "1 2 3 4 5"});
  ASSERT_EQ(mixed.Intervals.size(), 2u);
  EXPECT_EQ(mixed.Intervals[1].Value, 4.0);
  EXPECT_EQ(mixed.Intervals[1].Bottom, 1e19);
  EXPECT_EQ(mixed.PassedOver, 3u);
  EXPECT_EQ(mixed.FirstPassedOverLine, 2u);
  EXPECT_EQ(mixed.FirstPassedOverText, "words");
  EXPECT_TRUE(mixed.Problem.empty());

  for (const char* line : {"15 abc 10 20", "NaN 3 40 60", "70 1e999 60 80", "15 2 10", "15 2 10 20 30",
                           "Depth Value Top Bottom", "5 20 0 10 m"}) {
    const LogReading reading = ReadLog({"5 20 0 10", "", line, "30 -5 10 40"});
    EXPECT_EQ(reading.Intervals.size(), 2u) << line;
    EXPECT_EQ(reading.PassedOver, 1u) << line;
    EXPECT_EQ(reading.FirstPassedOverLine, 3u) << line;
    EXPECT_EQ(reading.FirstPassedOverText, line);
  }
  const LogReading none = ReadLog({"Depth Value", "1 2 3"});
  EXPECT_TRUE(none.Intervals.empty());
  EXPECT_EQ(none.PassedOver, 2u);
  EXPECT_TRUE(none.Problem.empty());
}

// A line of four numbers whose value no cell holds is not cut down to the
// nearest one it holds: the line is named and nothing is read.
TEST(OneDLogTest, AValueNoCellHoldsIsNamedAndNothingIsRead) {
  const struct {
    const char* line;
    const char* says;
  } cases[] = {{"70 1e300 60 80", "the value 1E+300 lies outside what a cell holds (-100000 to 100000)"},
               {"70 -100001 60 80", "the value -100001 lies outside what a cell holds"},
               {"70 100000.5 60 80", "the value 100000.5 lies outside"}};
  for (const auto& c : cases) {
    const LogReading reading = ReadLog({"Depth Value Top Bottom", "5 20 0 10", c.line, "30 -5 20 40"});
    EXPECT_TRUE(reading.Intervals.empty()) << c.line;
    EXPECT_EQ(reading.Problem.rfind("line 3 \"" + std::string(c.line) + "\": ", 0), 0u) << reading.Problem;
    EXPECT_NE(reading.Problem.find(c.says), std::string::npos) << reading.Problem;
  }
  const LogReading bounds = ReadLog({"5 -100000 0 10", "30 100000 10 40"});
  EXPECT_EQ(bounds.Intervals.size(), 2u);
  EXPECT_TRUE(bounds.Problem.empty());
}

TEST(OneDLogTest, LayerGetsTheThicknessWeightedHarmonicMeanOfItsIntervals) {
  const std::vector<LogInterval> log{{2, 1, 0, 4}, {7, 4, 4, 10}};
  const std::vector<LayerMean> means = LayerMeans(log, arofdoubleM{0, 10});
  EXPECT_NEAR(means[0].Mean, 10.0 / (4.0 / 1.0 + 6.0 / 4.0), 1e-12);
  EXPECT_EQ(means[0].Low, 1.0);
  EXPECT_EQ(means[0].High, 4.0);
}

TEST(OneDLogTest, LayersNoIntervalReachesAreUndefinedNeverNotANumber) {
  // The log starts at 50 m: the layer 0..10 is above it.
  const std::vector<LogInterval> log{{60, 3, 50, 70}, {80, 5, 70, 90}};
  const std::vector<LayerMean> means = LayerMeans(log, arofdoubleM{0, 10, 100});
  EXPECT_FALSE(means[0].Defined);
  EXPECT_TRUE(means[1].Defined);
  // One interval covers every layer below its top.
  const std::vector<LayerMean> single = LayerMeans({{5, 2, 0, 1e19}}, arofdoubleM{0, 10, 20});
  EXPECT_EQ(single[1].Mean, 2.0);
}

// Values beyond the range's start bounds (1e19 and -1e19) are taken as
// they are, in a layer inside one interval and in a layer of no height.
TEST(OneDLogTest, ValuesBeyondTheStartBoundsReadBackThemselves) {
  for (const double value : {3e19, -3e19, 1e300}) {
    const std::vector<LogInterval> log{{5, value, 0, 10}, {15, 1, 10, 20}};
    const std::vector<LayerMean> means = LayerMeans(log, arofdoubleM{0, 10, 10});
    for (const LayerMean& m : means) {
      EXPECT_EQ(m.Mean, value);
      EXPECT_EQ(m.Low, value);
      EXPECT_EQ(m.High, value);
    }
  }
}

// The three intervals 0..2 (value 1), 2..4 (2) and 4..10 (4) lie in one
// layer 0..10: each counts once, with its own thickness.
TEST(OneDLogTest, EveryIntervalInsideALayerCountsOnce) {
  const std::vector<LogInterval> log{{1, 1, 0, 2}, {3, 2, 2, 4}, {7, 4, 4, 10}, {15, 8, 10, 20}};
  const std::vector<LayerMean> means = LayerMeans(log, arofdoubleM{0, 10});
  EXPECT_NEAR(means[0].Mean, 10.0 / (2.0 / 1 + 2.0 / 2 + 6.0 / 4), 1e-12);
  EXPECT_EQ(means[0].Low, 1.0);
  EXPECT_EQ(means[0].High, 4.0);
}

// Meshes whose nodes are not exact in the file's 15 digits, zero values
// next to other values and rows of no height: the log written by "Extract
// 1d log" reads back to the very values of the column.
TEST(OneDLogTest, ExtractedLogReadsBackExactlyOnAwkwardMeshes) {
  struct Case {
    const char* name;
    arofdoubleM z;
    arofdoubleM values;
  };
  const Case cases[] = {
      {"thirds", {0, 10.0 / 3, 20.0 / 3, 10, 40.0 / 3}, {5, 0, 7, 0}},
      {"growing", {0, 0.1, 0.1 + 0.1 * 1.1, 0.1 + 0.1 * 1.1 + 0.1 * 1.21, 1.0 / 7 + 1}, {0, 5, 0, 2.5}},
      {"row of no height", {0, 1.0 / 3, 1.0 / 3, 2.0 / 3, 1}, {3, 9, 0, 4}},
      {"deep", {0, 1000.0 / 3, 2000.0 / 3 + 1e-9, 1e5 / 3}, {1e-5, 0, 3e-3}},
  };
  for (const Case& c : cases) {
    const ararofdoubleM column{c.values};
    const std::string text = LogText(column, c.z, 0);
    TextLines lines;
    for (size_t start = 0; start < text.size();) {
      const size_t end = text.find("\r\n", start);
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    const std::vector<LayerMean> means = LayerMeans(ReadLogIntervals(lines), c.z);
    ASSERT_EQ(means.size(), c.values.size()) << c.name;
    for (size_t j = 0; j < means.size(); ++j) {
      EXPECT_TRUE(means[j].Defined) << c.name << " layer " << j;
      EXPECT_EQ(means[j].Mean, c.values[j]) << c.name << " layer " << j;
    }
  }
}

// The window with a 2-column model on x nodes 0, 100, 200 and z nodes 0,
// 10, 30; dialogs answered from queues.
class SelectionLogCommandTest : public ::testing::Test {
 protected:
  SelectionLogCommandTest() {
    TMainForm::Environment environment;
    environment.settings = SettingsLocation::InFolder(dir_.path());
    environment.registerFileType = false;
    window_ = CreateMainForm(environment);
    Answers(*window_).messages = [this](const QString& text) { messages_ << text; };
    Answers(*window_).errors = [this](const QString& text) { messages_ << text; };
    Answers(*window_).input = [this](QWidget*, const QString& caption, const QString& prompt, QString& value) {
      captions_ << caption;
      prompts_ << prompt;
      offered_ << value;
      if (inputs_.empty()) return false;
      value = inputs_.front();
      inputs_.pop_front();
      return true;
    };
    Answers(*window_).question = [this](QWidget*, const QString& text) {
      captions_ << text;
      const auto answer = answers_.empty() ? QMessageBox::Cancel : answers_.front();
      if (!answers_.empty()) answers_.pop_front();
      return answer;
    };
    Answers(*window_).modal = [this](QDialog& dialog) {
      auto* logDialog = dynamic_cast<LoadLogDialog*>(&dialog);
      ASSERT_NE(logDialog, nullptr);
      logDialog->ShowMessage = [this](const QString& text) { messages_ << text; };
      ++dialogs_;
      if (answerLogDialog_) answerLogDialog_(*logDialog);
    };
    Answers(*window_).saveDataFile = [this](QWidget*, const QStringList&, int&) { return saveName_; };
    Answers(*window_).openFiles = [this](QWidget*, const QString&, const QStringList&, bool) { return openNames_; };
    view().InitModel(arofdoubleM{0, 100, 200}, arofdoubleM{0, 10, 30}, 1.0, arofcomplexM{});
    view().FLayers[0] = ararofdoubleM{arofdoubleM{1, 2}, arofdoubleM{20, 40}};
  }
  TTModelSection2d& view() { return *window_->TModelSection2d1; }
  QString Path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
  QString WriteFile(const QString& name, const char* text) const {
    QFile file(Path(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return file.fileName();
  }

  QTemporaryDir dir_;
  std::unique_ptr<TMainForm> window_;
  QStringList messages_;
  QStringList captions_;
  QStringList prompts_;
  QStringList offered_;
  std::deque<QString> inputs_;
  std::deque<QMessageBox::StandardButton> answers_;
  QString saveName_;
  QStringList openNames_;
  // Fills and closes the "Load 1d log" dialog; unset, it stays open, which
  // counts as Cancel.
  std::function<void(LoadLogDialog&)> answerLogDialog_;
  int dialogs_ = 0;
};

// Fills the dialog as a user types, then presses OK.
void AnswerLogDialog(LoadLogDialog& dialog, LogLimits limits, const QString& percent, const QString& start,
                     const QString& end, bool newData) {
  (limits == LogLimits::User ? dialog.UserLimits : limits == LogLimits::Auto ? dialog.AutoLimits : dialog.KeepLimits)
      ->setChecked(true);
  dialog.PercentEdit->setText(percent);
  dialog.StartEdit->setText(start);
  dialog.EndEdit->setText(end);
  dialog.NewDataBox->setChecked(newData);
  dialog.OkButton->click();
}

TEST_F(SelectionLogCommandTest, ExtractedLogLoadedAsNewDataGivesTheSameValuesAndOneUndoStep) {
  saveName_ = Path(QStringLiteral("log"));
  inputs_ = {QStringLiteral("150")};
  Extract1dlog1Click(*window_);
  ASSERT_TRUE(QFile::exists(Path(QStringLiteral("log.txt"))));

  view().FLayers[0][0] = arofdoubleM{0, 0};
  view().PushUndo(view().FUndo);
  openNames_ = {Path(QStringLiteral("log.txt"))};
  answerLogDialog_ = [](LoadLogDialog& dialog) {
    AnswerLogDialog(dialog, LogLimits::Auto, QStringLiteral("10"), QStringLiteral("-50"), QStringLiteral("50"), true);
  };
  Load1dlog1Click(*window_);
  EXPECT_EQ(dialogs_, 1);
  EXPECT_EQ(captions_.size(), 1);  // only "Enter X position:" of the extraction: no further prompt
  EXPECT_EQ(view().FLayers[0][0], (arofdoubleM{20, 40}));
  EXPECT_NEAR(view().FLimits[0][0].re, 18.0, 1e-12);
  EXPECT_NEAR(view().FLimits[0][0].im, 22.0, 1e-12);
  view().Undo(view().FUndo);
  EXPECT_EQ(view().FLayers[0][0], (arofdoubleM{0, 0}));
}

// One dialog asks everything, once for every column: its texts are the
// labels of its fields, a value it cannot use is refused there (the box
// named, the dialog left open), and Cancel loads nothing.
TEST_F(SelectionLogCommandTest, LoadLogAsksInOneDialogWhoseCancelCancels) {
  view().FLayers[0] = ararofdoubleM{arofdoubleM{-10, 2}, arofdoubleM{-20, 40}};
  saveName_ = Path(QStringLiteral("log"));
  inputs_ = {QStringLiteral("150")};
  Extract1dlog1Click(*window_);
  openNames_ = {Path(QStringLiteral("log.txt"))};
  const ararofdoubleM before = view().FLayers[0];
  const ararofcomplexM limitsBefore = view().FLimits;

  answerLogDialog_ = [](LoadLogDialog& dialog) {
    QStringList labels;
    for (const QLabel* label : dialog.findChildren<QLabel*>()) labels << label->text();
    for (const QGroupBox* box : dialog.findChildren<QGroupBox*>()) labels << box->title();
    labels << dialog.NewDataBox->text();
    for (const char* text : {"User or  Auto limites?", "Enter percent:", "Start X position:", "End X position:",
                             "Use as the new data?"}) {
      EXPECT_TRUE(labels.contains(QString::fromLatin1(text))) << text;
    }
    dialog.CancelButton->click();
  };
  Load1dlog1Click(*window_);
  EXPECT_EQ(view().FLayers[0], before);
  EXPECT_EQ(view().FLimits, limitsBefore);

  const struct {
    LogLimits limits;
    const char* percent;
    const char* start;
    const char* end;
    const char* refusal;
  } refused[] = {
      {LogLimits::Auto, "abc", "0", "150", "Enter percent:"},
      {LogLimits::Auto, "-5", "0", "150", "Enter percent:"},
      {LogLimits::User, "10", "x", "150", "Start X position:"},
      {LogLimits::User, "10", "250", "150", "Start X position:"},  // right of the model
      {LogLimits::User, "10", "0", "-5", "End X position:"},
      {LogLimits::User, "10", "0", "250", "End X position:"},
      {LogLimits::User, "10", "150", "50", "End X position:"},
  };
  for (const auto& r : refused) {
    messages_.clear();
    answerLogDialog_ = [&r](LoadLogDialog& dialog) {
      AnswerLogDialog(dialog, r.limits, QString::fromLatin1(r.percent), QString::fromLatin1(r.start),
                      QString::fromLatin1(r.end), true);
      EXPECT_NE(dialog.result(), QDialog::Accepted) << r.refusal;
    };
    Load1dlog1Click(*window_);
    ASSERT_EQ(messages_.size(), 1) << r.refusal;
    EXPECT_TRUE(messages_[0].startsWith(QString::fromLatin1(r.refusal))) << messages_[0].toStdString();
    EXPECT_EQ(view().FLayers[0], before) << r.refusal;
  }

  // Both columns, the log of column 1 (-20 and 40) replacing the cells;
  // auto limits of a negative value keep the lower limit below the upper.
  messages_.clear();
  answerLogDialog_ = [](LoadLogDialog& dialog) {
    AnswerLogDialog(dialog, LogLimits::Auto, QStringLiteral(" 10 "), QStringLiteral("-1e3"), QStringLiteral("199"), true);
  };
  Load1dlog1Click(*window_);
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
  EXPECT_EQ(view().FLayers[0], (ararofdoubleM{arofdoubleM{-20, 40}, arofdoubleM{-20, 40}}));
  EXPECT_NEAR(view().FLimits[0][0].re, -22.0, 1e-12);
  EXPECT_NEAR(view().FLimits[0][0].im, -18.0, 1e-12);
  EXPECT_NEAR(view().FLimits[1][1].re, 36.0, 1e-12);
}

// The box asks inside itself (its caption is cut to its width), offers a
// position inside a column, and takes a position on a boundary as the
// column on its right; only one outside the model writes nothing.
TEST_F(SelectionLogCommandTest, ExtractionTakesEveryPositionOfTheModelAndSaysItsSpan) {
  view().FLayers[0] = ararofdoubleM{arofdoubleM{1, 2}, arofdoubleM{20, 40}};
  const struct {
    const char* typed;
    const char* firstValue;  // of the written log; nullptr: nothing written
  } cases[] = {{"0", " 1.00000000000000E+0000"},
               {"100", " 2.00000000000000E+0001"},
               {"200", " 2.00000000000000E+0001"},
               {"250", nullptr},
               {"-0.5", nullptr}};
  int written = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    messages_.clear();
    prompts_.clear();
    offered_.clear();
    saveName_ = Path(QStringLiteral("log%1.txt").arg(written++));
    inputs_ = {QString::fromLatin1(c.typed)};
    Extract1dlog1Click(*window_);
    ASSERT_EQ(prompts_.size(), 1);
    EXPECT_TRUE(prompts_[0].endsWith(QStringLiteral("Enter X position:"))) << prompts_[0].toStdString();
    EXPECT_TRUE(prompts_[0].contains(QStringLiteral("The model spans 0 to 200 m."))) << prompts_[0].toStdString();
    EXPECT_EQ(offered_, QStringList{QStringLiteral("50")});
    if (c.firstValue == nullptr) {
      EXPECT_FALSE(QFile::exists(saveName_));
      ASSERT_EQ(messages_.size(), 1);
      EXPECT_TRUE(messages_[0].contains(QStringLiteral("nothing was written")));
      EXPECT_TRUE(messages_[0].contains(QStringLiteral("The model spans 0 to 200 m."))) << messages_[0].toStdString();
      continue;
    }
    EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
    QFile file(saveName_);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_EQ(text.mid(24, 23), QByteArray(c.firstValue)) << text.toStdString();
  }
}

// A log file with a line of four numbers whose value no cell holds is
// named with its line; no dialog opens and no cell changes.
TEST_F(SelectionLogCommandTest, LogWithAValueNoCellHoldsIsNamedAndNothingLoads) {
  const struct {
    const char* rows;
    const char* says;
  } cases[] = {{"5 20 0 10\n\n30 -5 20 40\n70 1e300 60 80\n",
                "line 4 \"70 1e300 60 80\": the value 1E+300 lies outside what a cell holds (-100000 to 100000). "
                "No log was loaded."},
               {"Depth Value Top Bottom\n5 200000 0 10\n30 -5 20 40\n",
                "line 2 \"5 200000 0 10\": the value 200000 lies outside what a cell holds (-100000 to 100000). "
                "No log was loaded."}};
  const ararofdoubleM before = view().FLayers[0];
  const ararofcomplexM limitsBefore = view().FLimits;
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rows);
    const QString name = WriteFile(QStringLiteral("bad%1.txt").arg(n++), c.rows);
    // The good file before it is not loaded either.
    openNames_ = {WriteFile(QStringLiteral("good.txt"), "5 7 0 10\n20 9 10 30\n"), name};
    messages_.clear();
    answerLogDialog_ = [](LoadLogDialog& dialog) {
      AnswerLogDialog(dialog, LogLimits::User, QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("199"), true);
    };
    Load1dlog1Click(*window_);
    EXPECT_EQ(dialogs_, 0);
    EXPECT_EQ(messages_, QStringList{QStringLiteral("Error in log file %1, %2")
                                         .arg(QDir::toNativeSeparators(name), QString::fromLatin1(c.says))});
    EXPECT_EQ(view().FLayers[0], before);
    EXPECT_EQ(view().FLimits, limitsBefore);
  }
}

// A log with a header and note lines loads its lines of four numbers; one
// note counts what was passed over in every file, names the first line of
// them and every file that gave no log, which the others load without.
TEST_F(SelectionLogCommandTest, LogWithAHeaderLoadsAndOneNoteSaysWhatWasPassedOver) {
  const QString logged = WriteFile(QStringLiteral("logged.txt"),
                                   "Depth Value Top Bottom\r\n5 7 0 10\r\n\r\n(end of the sand)\r\n20 9 10 30\r\n");
  const QString words = WriteFile(QStringLiteral("words.txt"), "Depth Value\r\n1 2 3\r\n");
  const QString second = WriteFile(QStringLiteral("second.txt"), "5 7 0 10\r\n20 9 10 30 m\r\n20 9 10 30\r\n");
  const QString native = QDir::toNativeSeparators(logged);
  const struct {
    QStringList files;
    QString note;
  } cases[] = {
      {{logged},
       QStringLiteral("Passed over 2 lines that are not four numbers (mid depth, value, top and bottom); the first: "
                      "%1, line 1 \"Depth Value Top Bottom\".")
           .arg(native)},
      {{words, second},
       QStringLiteral("Passed over 1 line that is not four numbers (mid depth, value, top and bottom): %1, line 2 "
                      "\"20 9 10 30 m\".\n\nNo line of four numbers (mid depth, value, top and bottom) in %2: it was "
                      "not loaded.")
           .arg(QDir::toNativeSeparators(second), QDir::toNativeSeparators(words))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.note.toStdString());
    view().FLayers[0] = ararofdoubleM{arofdoubleM{1, 2}, arofdoubleM{20, 40}};
    openNames_ = c.files;
    messages_.clear();
    dialogs_ = 0;
    answerLogDialog_ = [](LoadLogDialog& dialog) {
      AnswerLogDialog(dialog, LogLimits::User, QStringLiteral("10"), QStringLiteral("100"), QStringLiteral("199"), true);
    };
    Load1dlog1Click(*window_);
    EXPECT_EQ(messages_, QStringList{c.note});
    EXPECT_EQ(dialogs_, 1);
    EXPECT_EQ(view().FLayers[0], (ararofdoubleM{arofdoubleM{1, 2}, arofdoubleM{7, 9}}));
  }
}

// The position offered, and the model's span, are written as a person
// types them.
TEST_F(SelectionLogCommandTest, ExtractionOffersItsPositionAsAPersonTypesIt) {
  view().InitModel(arofdoubleM{12.25, 962.75, 1000}, arofdoubleM{0, 10, 30}, 1.0, arofcomplexM{});
  saveName_ = Path(QStringLiteral("offered.txt"));
  Extract1dlog1Click(*window_);  // the box is cancelled
  EXPECT_EQ(offered_, QStringList{QStringLiteral("487.5")});
  ASSERT_EQ(prompts_.size(), 1);
  EXPECT_TRUE(prompts_[0].startsWith(QStringLiteral("The model spans 12.25 to 1000 m.\n"))) << prompts_[0].toStdString();
}

TEST_F(SelectionLogCommandTest, ExtractionPositionIsReadAsTypedOrNamedWhenNoNumber) {
  saveName_ = Path(QStringLiteral("typed.txt"));
  inputs_ = {QStringLiteral("15O")};
  Extract1dlog1Click(*window_);
  EXPECT_FALSE(QFile::exists(saveName_));
  EXPECT_EQ(messages_, QStringList{QStringLiteral("Enter X position: \"15O\" is not a number: nothing was written.")});

  // Blanks around the number, as a paste brings them, are not part of it.
  messages_.clear();
  inputs_ = {QStringLiteral(" 150 ")};
  Extract1dlog1Click(*window_);
  EXPECT_TRUE(QFile::exists(saveName_));
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
}

TEST_F(SelectionLogCommandTest, UnwritableTargetIsReported) {
  saveName_ = Path(QStringLiteral("missing/folder/sel.txt"));
  view().FSelected[0][0] = 1;
  Saveselection1Click(*window_);
  ASSERT_EQ(messages_.size(), 1);
  EXPECT_TRUE(messages_[0].startsWith(QStringLiteral("Cannot write")));
}

TEST_F(SelectionLogCommandTest, SelectionSavedAndLoadedElsewhereMovesItsValues) {
  saveName_ = Path(QStringLiteral("sel.txt"));
  view().FSelected[0][0] = 1;
  view().FSelected[0][1] = 1;
  Saveselection1Click(*window_);
  view().FSelected[0][0] = 0;
  view().FSelected[0][1] = 0;
  view().FSelected[1][0] = 1;
  openNames_ = {saveName_};
  Loadselection1Click(*window_);
  EXPECT_EQ(view().FLayers[0][1], (arofdoubleM{1, 2}));
  EXPECT_TRUE(messages_.isEmpty());
}

// A value no cell holds is named with its file and line and nothing is
// pasted, rather than cut down to the nearest value a cell holds; lines
// without numbers are passed over.
TEST_F(SelectionLogCommandTest, SelectionWithAValueNoCellHoldsIsNamedAndNothingIsPasted) {
  const ararofdoubleM before = view().FLayers[0];
  openNames_ = {WriteFile(QStringLiteral("far.txt"), "Values\r\n200000 -300000 5 1e300\r\n")};
  Loadselection1Click(*window_);
  EXPECT_EQ(messages_, QStringList{QStringLiteral("Error in selection file %1, line 2 \"200000 -300000 5 1e300\": the "
                                                  "value 200000 lies outside what a cell holds (-100000 to 100000). "
                                                  "Nothing was pasted.")
                                       .arg(QDir::toNativeSeparators(openNames_[0]))});
  EXPECT_EQ(view().FLayers[0], before);

  messages_.clear();
  openNames_ = {WriteFile(QStringLiteral("near.txt"), "Values\r\n\r\n100000 -5\r\nend\r\n-100000\r\n")};
  Loadselection1Click(*window_);
  EXPECT_TRUE(messages_.isEmpty()) << messages_.join(u'\n').toStdString();
  EXPECT_EQ(view().FLayers[0], (ararofdoubleM{arofdoubleM{100000, -5}, arofdoubleM{-100000, 40}}));
}

TEST_F(SelectionLogCommandTest, CancelledOrEmptyLogsChangeNothing) {
  QFile junk(Path(QStringLiteral("junk.txt")));
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write("no numbers here\r\n1 2 3\r\n");
  junk.close();
  openNames_ = {junk.fileName()};
  const ararofdoubleM before = view().FLayers[0];
  answerLogDialog_ = [](LoadLogDialog& dialog) {
    AnswerLogDialog(dialog, LogLimits::User, QStringLiteral("10"), QStringLiteral("50"), QStringLiteral("150"), false);
  };
  Load1dlog1Click(*window_);
  EXPECT_EQ(view().FLayers[0], before);
  // Nothing to load: nothing is asked.
  EXPECT_EQ(dialogs_, 0);
  EXPECT_EQ(messages_, QStringList{QStringLiteral("No line of four numbers (mid depth, value, top and bottom) in "
                                                  "%1: it was not loaded.")
                                       .arg(QDir::toNativeSeparators(junk.fileName()))});
}

}  // namespace
}  // namespace halvex
