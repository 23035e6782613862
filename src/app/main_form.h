#pragma once
// The main window: tool bar, menus, the split pane with the data chart
// above the model section, the status bar, the opening of a project named
// on the command line, the close question and the settings kept between
// runs. It owns the project for the whole run.

#include <QMainWindow>
#include <QMessageBox>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/error_report.h"
#include "app/inv_cfg_file.h"
#include "app/project.h"
#include "app/settings_location.h"
#include "app/stored_settings.h"
#include "engine/mesh_inversion.h"
#include "views/input_query.h"

class QAction;
class QDialog;
class QKeyEvent;
class QLabel;
class QMenu;
class QSplitter;
class QTimer;
class QToolBar;

namespace halvex {

class DataChart;
class IniFile;
class InversionCommand;
struct MeshNodes;
class TChart;
class TChartSeries;
class TModConstr;
class TTModelSection2d;

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // What the window takes from the program around it.
  struct Environment {
    SettingsLocation settings;
    // Command-line arguments after the program name.
    QStringList arguments;
    // The program file, opened by the desktop for project files.
    QString programPath;
    bool registerFileType = true;
  };

  // Asks Text with the buttons Yes, No and Cancel; returns the answer.
  using Question = std::function<QMessageBox::StandardButton(QWidget* parent, const QString& text)>;
  // Asks for a data file to open, starting at InitialPath; empty when the
  // user cancels.
  using FileChooser = std::function<QString(QWidget* parent, const QString& initialPath)>;

  static constexpr int kStatusPanelCount = 6;
  static constexpr std::array<int, kStatusPanelCount> kStatusPanelWidths{20, 180, 90, 250, 18, 50};

  explicit TMainForm(Environment environment, QWidget* parent = nullptr);
  ~TMainForm() override;

  // Runs Command whenever Action is triggered; an error it raises is
  // reported and the window goes on.
  void ConnectCommand(QAction* action, std::function<void()> command);
  // Where errors of commands go; by default the error box over this window.
  void setErrorSink(ErrorSink sink);
  // The close question; by default a message box.
  void setQuestion(Question question);
  // Messages such as "Error in data file..."; by default a message box.
  void setMessageSink(ErrorSink sink);
  // The open dialog of "Open data"; by default the file dialog.
  void setFileChooser(FileChooser chooser);

  // "Open data": asks for a file, opens it as the project.
  void SpeedButton2Click();
  // Makes FileName the current project; the previous project stays when
  // the file holds no observations.
  void LoadProject(const QString& FileName);

  // "Forward problem": the anomaly of the current model at the stations of
  // the active field mode; does nothing until the section holds a model.
  void SpeedButton6Click();
  // Redraws the data chart from the active field mode's records.
  void RefreshDataChart();

  // The close question: true when the window may close.
  bool AskSaveChanges();
  // The command-line opening, run once by Timer1 about a second after start.
  void Timer1Timer();

  void SetStatusText(int panel, const QString& text);
  QString StatusText(int panel) const;

  // The chart above and the section below; the pane stays hidden until a
  // project is open.
  void SetPaneWidgets(QWidget* dataChart, QWidget* modelView);

  // The project, owned for the whole run.
  Project project;
  // The file last chosen in the open dialog; its folder is where the
  // dialog starts.
  QString LastPath;
  // The "Save data" command, run when the close question is answered Yes;
  // true when the project was saved. Anything else keeps the window open
  // rather than lose the work.
  std::function<bool()> SaveData;

  // ---- The model section and the project's presentation
  // Runs a modal dialog; by default QDialog::exec.
  using ModalRunner = std::function<void(QDialog& dialog)>;
  // Asks Text with OK and Cancel; true for OK.
  using Confirmation = std::function<bool(QWidget* parent, const QString& text)>;
  // Asks for the name to save under; FilterIndex (1-based) is the entry
  // shown first and receives the one chosen. Empty when cancelled.
  using SaveChooser =
      std::function<QString(QWidget* parent, const QStringList& filters, int& filterIndex)>;
  void setModalRunner(ModalRunner runner);
  void setConfirmation(Confirmation confirmation);
  void setSaveChooser(SaveChooser chooser);
  // The input boxes of the window and of its model section; by default the
  // desktop's input box.
  void setInputQuery(InputQuery query);

  // The seams as they stand, for the command groups (app/command_groups.h).
  const ErrorSink& errorSink() const { return errorSink_; }
  const ErrorSink& messageSink() const { return messageSink_; }
  const Question& question() const { return question_; }
  const FileChooser& fileChooser() const { return fileChooser_; }
  const ModalRunner& modalRunner() const { return modalRunner_; }
  const Confirmation& confirmation() const { return confirmation_; }
  const SaveChooser& saveChooser() const { return saveChooser_; }
  const InputQuery& inputQuery() const { return inputQuery_; }
  const Environment& environment() const { return environment_; }

  // Stores the view's cells as the active mode's model and makes NewMode
  // the active field mode with its own cells, limits, colour scale and looks.
  void SwitchFieldMode(int NewMode);
  // Redraws the visible presentation of the model from the view's data.
  void RefreshModelView();
  // "Block-section": the model drawn as coloured cells.
  void Block1Click();
  // "Magnetic mode" and "Gravity mode".
  void SpeedButton5Click();
  void SpeedButton7Click();
  // "Save data": true when a file was written.
  bool SpeedButton3Click();
  // Handlers that keep the window's parts in step with the model view.
  void ModelSectionStatus();
  void changechartmargin();
  void setbotaxis(TChart* Sender);
  // Key is a desktop key code; every key of the window reaches the view.
  void FormKeyDown(std::uint16_t& Key, Qt::KeyboardModifiers Shift);
  void ForwardKeyToView(QKeyEvent* event);

  // The mesh constructor, created on first use.
  TModConstr* ModConstrForm = nullptr;
  // The engine's values kept in the inversion configuration file.
  InvCfgEngineValues EngineConfig;
  // The save dialog's entry, 1-based: "Project file" first.
  int SaveFilterIndex = 1;

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FormCreate();
  bool FormCloseQuery();
  void FormClose();
  void ReadSettings();
  // Stored looks that cannot be applied give way to the starting looks.
  void DropDamagedLooks();
  void ShowModeButtons();
  void WriteSettings();

  void setupToolBar();
  void setupStatusBar();
  void setupSplitPane();
  void setupMenus();
  void setupFileMenu(QMenu* menu);
  void setupOptionsMenu(QMenu* menu);
  void setupHelpMenu(QMenu* menu);
  QAction* addToolButton(const QIcon& icon, const QString& caption);

  // The model view: created with the stored settings line and the looks
  // the window starts from, then wired and given the stored axis looks.
  void CreateModelSection();
  void ConnectModelSection();
  // Close steps of the views: the model kept, settings line and looks saved.
  void CloseModelSection();
  void SaveViewLooks();
  IniFile LooksIni() const;
  // The part of a project load after the file was read.
  void InstallLoadedProject();
  void InstallFileModel();
  void InstallDefaultMesh();
  void FitMeshToKernelBound(MeshNodes& mesh);
  void FillProfileSeries();
  void OfferProjectConfiguration();
  void PressModeButton(int mode);
  bool SaveProjectAs(const QString& fileName, int filterIndex);
  // The data chart's pieces the window's looks and margins reach; none
  // until the chart is in the upper pane.
  TChart* UpperChart() const;
  TChartSeries* ObservedCurve() const;
  TChartSeries* CalculatedCurve() const;
  void RefreshUpperChart();

  // Re-applies the split position as a share of the pane's height.
  void abcBiSplit1Resize();
  void ReportError(const QString& text);

  Environment environment_;
  ErrorSink errorSink_;
  ErrorSink messageSink_;
  Question question_;
  FileChooser fileChooser_;
  ModalRunner modalRunner_;
  Confirmation confirmation_;
  SaveChooser saveChooser_;
  InputQuery inputQuery_;

 public:
  // Tool bar and its buttons.
  QToolBar* dfsToolBar1 = nullptr;
  QAction* SpeedButton1 = nullptr;        // "User model"
  QAction* SpeedButton2 = nullptr;        // "Open data"
  QAction* SpeedButton3 = nullptr;        // "Save data"
  QAction* SpeedButton4 = nullptr;        // "Program setup"
  QAction* SpeedButton6 = nullptr;        // "Forward problem"
  QAction* abcToolbarButton1 = nullptr;   // "Start inversion"
  QAction* SpeedButton8 = nullptr;        // "UnDo"
  QAction* SpeedButton5 = nullptr;        // "Magnetic mode"
  QAction* SpeedButton7 = nullptr;        // "Gravity mode"

  // Menu items other parts of the program read or extend.
  QAction* Openfile1 = nullptr;
  QMenu* Recent1 = nullptr;
  QAction* Openinmodelingmode1 = nullptr;
  QAction* Extendbottom1 = nullptr;
  QAction* Displayboth1 = nullptr;
  QAction* Realtopocoordinates1 = nullptr;

  QSplitter* abcBiSplit1 = nullptr;
  DataChart* Chart1 = nullptr;
  TTModelSection2d* TModelSection2d1 = nullptr;
  // The engine keeps its kernel between runs; the forward runs and the
  // inversion share it.
  MeshInversion ForwardEngine;
  // "Start inversion"; reports to this window while a run goes on.
  std::unique_ptr<InversionCommand> Inversion;
  // A close asked for while an inversion runs: the run is stopped first and
  // the window closes once it has ended.
  bool CloseAfterInversion = false;
  QTimer* Timer1 = nullptr;

 private:
  std::array<QLabel*, kStatusPanelCount> statusPanels_{};
  QAction* modeSeparator_ = nullptr;
  // Share of the pane's height given to the data chart, in percent.
  double splitPercent_ = 50.0;
};

}  // namespace halvex
