#pragma once
// The main window: tool bar, menus, the split pane with the data chart
// above the model section, the status bar, the opening of a project named
// on the command line, the close question and the settings kept between
// runs. It owns the project for the whole run.

#include <QMainWindow>
#include <QByteArray>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "app/dialogs/user_dialogs.h"
#include "app/program/error_report.h"
#include "app/files/inv_cfg_file.h"
#include "app/files/project_file.h"
#include "app/project/project.h"
#include "app/run_queue/run_queue.h"
#include "app/runs/inversion_command.h"
#include "app/view_sync/profile_range.h"
#include "chart/chart.h"
#include "app/files/settings_location.h"
#include "app/files/stored_settings.h"
#include "chart/series/map_series.h"
#include "engine/inversion/mesh_inversion.h"
#include "views/controls/input_query.h"

class QAction;
class QDialog;
class QKeyEvent;
class QLabel;
class QMenu;
class QPainter;
class QSplitter;
class QTimer;
class QToolBar;

namespace halvex {

class DataChart;
class StatusPanel;
class IniFile;
class InversionCommand;
class ObjectsEditor;
struct MeshNodes;
class TChart;
class TChartSeries;
class TMapSeries;
class TChartImageTool;
class TFMsetup;
class TFileMenuOpens;
class TModConstr;
class TPointSeries;
class TPseudoSection2d;
class Tredeskrform;
class TSetupForm;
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

  static constexpr int kStatusPanelCount = 6;
  static constexpr std::array<int, kStatusPanelCount> kStatusPanelWidths{20, 180, 90, 250, 18, 50};

  explicit TMainForm(Environment environment, QWidget* parent = nullptr);
  ~TMainForm() override;

  // Runs Command whenever Action is triggered, meeting a running
  // inversion as Kind says (app/run_queue/run_queue.h); an error it raises
  // is reported and the window goes on. Every menu item and tool button
  // of the window is tied to its command here. ChangesNothing, when
  // given, tells whether a press now would leave everything as it is: such
  // a press is carried out at once and leaves a run going.
  void ConnectCommand(QAction* action, DuringRun kind, std::function<void()> command,
                      std::function<bool()> changesNothing = {});
  // Everything the window and its commands ask the user through: errors,
  // messages, questions, file choosers, input boxes and modal dialogs. The
  // desktop's own dialogs unless another implementation was put in place.
  UserDialogs& Dialogs() const { return *dialogs_; }
  // Puts Dialogs in place of those asked now, and gives those back.
  std::unique_ptr<UserDialogs> setDialogs(std::unique_ptr<UserDialogs> dialogs);
  // Errors of commands, for RunGuarded: shown through Dialogs().
  ErrorSink Errors();
  // Dialogs() as the function objects the views and dialogs take.
  std::function<void(QDialog& dialog)> ModalRuns();
  InputQuery AsksText();

  // "Open data": asks for a file, opens it as the project.
  void SpeedButton2Click();
  // Makes FileName the current project, by ReplaceProject; the previous
  // project stays when the file holds no observations.
  void LoadProject(const QString& FileName);

  // True when a project is open; otherwise says that Command (its
  // caption) needs one.
  bool SayWhenNoProject(const QString& command);

  // ---- Replacing the project (app/document)
  // What one way of replacing the project brings to ReplaceProject.
  struct ProjectRoad {
    // Asks what the new project is (a file dialog, the survey's dialogs)
    // and reads or builds it, changing nothing of the open project. None
    // when the user cancelled or it could not be read (said already).
    std::function<std::optional<Project>()> Prepare;
    // Puts the new project, already in place, into the views.
    std::function<void()> Install;
    // The new project stands as a file on disk: unmodified until edited.
    bool FromFile = true;
  };
  // The one way another project takes the place of the open one: Open
  // data, Ctrl+O, a recent file, the command line, "User model" and
  // "Create survey" all come here, and so must any later command that
  // replaces the project. It waits for a running inversion to end, asks
  // "Save changes to project?" when the open project has unsaved changes,
  // prepares the new project, resets every per-project state of the window
  // (the resets commands registered with AddProjectReset included),
  // installs the new project and runs the steps after loading: title,
  // views, real-topo offset, forward run, the state counted as saved.
  void ReplaceProject(const ProjectRoad& road);
  // The road of a project file; Choose names it (empty: cancelled).
  ProjectRoad FileRoad(std::function<QString()> choose);
  // The road of a synthetic survey ("User model", "Create survey").
  ProjectRoad SurveyRoad();
  // State a command keeps for the open project (borehole logs, ...):
  // Reset runs whenever the project is replaced, before the new one is
  // installed.
  void AddProjectReset(std::function<void()> reset);
  // What a "Project file" save would write (project and configuration)
  // differs from what was last saved or opened; a project never saved (a
  // survey) has unsaved changes. False while no model is shown.
  // Before any project came in by ReplaceProject, a computed one counts
  // as unsaved.
  bool HasUnsavedChanges();
  // The project as it stands counts as saved.
  void MarkProjectSaved();

  // "Forward problem": the anomaly of the current model at the stations of
  // the active field mode; does nothing until the section holds a model.
  // The button and the chart's double click then name magnetic stations on
  // cell corners, whose field is undefined, in a message, once.
  void SpeedButton6Click();
  // Redraws the data chart from the active field mode's records; the
  // distance range follows the profile's ends when they moved.
  void RefreshDataChart();
  // The one distance range of the data chart and the section views: every
  // action that moves it goes through it (ProfileRange).
  ProfileRange& Profile() { return profileRange_; }
  // A new project or a new mesh: both charts show the whole profile of the
  // model view's mesh and the project's stations, unzoomed. Whoever
  // replaces the project or the mesh calls it once the new mesh is in the
  // model view.
  void ShowNewProfile();

  // The close question: true when the window may close.
  bool AskSaveChanges();
  // The command-line opening, run once by Timer1 about a second after start.
  void Timer1Timer();

  // Every panel shows its text whole: a longer text widens its panel.
  void SetStatusText(int panel, const QString& text);
  QString StatusText(int panel) const;

  // The chart above and the section below; the pane stays hidden until a
  // project is open.
  void SetPaneWidgets(QWidget* dataChart, QWidget* modelView);

  // The project, owned for the whole run.
  Project project;
  // The file last chosen in the open dialog, kept between runs.
  QString LastPath;
  // Where the file dialogs start: the folder of the file used last, be it
  // the project opened or a file chosen in any of the window's dialogs;
  // before either, the folder of LastPath (empty: the desktop's choice).
  QString DialogFolder() const;
  // Remembers the folder of FileName, chosen or opened, for DialogFolder.
  void NoteUsedFile(const QString& fileName);
  // The "Save data" command, run when the close question is answered Yes;
  // true when the project was saved. Anything else keeps the window open
  // rather than lose the work.
  std::function<bool()> SaveData;
  // How long a read that may take minutes (borehole logs) runs before it
  // offers a Cancel button, in milliseconds; tests shorten it.
  qint64 CancelOfferMs = 3000;

  // ---- The model section and the project's presentation
  const Environment& environment() const { return environment_; }

  // Stores the view's cells as the active mode's model and makes NewMode
  // the active field mode with its own cells, limits, colour scale and looks.
  void SwitchFieldMode(int NewMode);
  // The mesh, the model's shape or the field mode changed: the engine's
  // kernel of the old one (one double per station-cell pair, gigabytes for
  // a large survey) is given back now instead of staying resident until
  // the next run replaces it. Kept while a run uses it.
  void ReleaseForwardKernel();
  // Redraws the visible presentation of the model from the view's data.
  void RefreshModelView();
  // "Block-section": the model drawn as coloured cells.
  void Block1Click();
  // "Smooth-section" and "Contour-section": the other two presentations.
  void Smoothsection1Click();
  void Contoursection1Click();
  // Check marks of the three presentations, set as the "Model" menu opens.
  void Model1Click();
  // The other field mode's isolines over the contour section while
  // "Display both" is checked.
  void UpdateBothDisplay();
  // Look carried between the model view and the contour view on a switch.
  void Copymodeltopseudo();
  // Empties the position and value read-outs of the status bar.
  void ClearReadout();
  void Copypseudotomodel();
  // Toggles of the "Advanced" menu, run after the item changed its check.
  void Displayboth1Click();
  void Extendbottom1Click();
  void Realtopocoordinates1Click();
  // "Isoline setup": the set-up dialog of the overlay's isolines.
  void Isolinesetup1Click();
  // "UnDo": the last model edit taken back.
  void SpeedButton8Click();
  // UnDo would take nothing back: no computed project, the "Objects"
  // style, or the contour view shown.
  bool UndoChangesNothing() const;
  // "Cutting angle": asks for the angle and repaints both views.
  void Cuttingangle1Click();
  // After-draw of the two visible views: their own, then the cut wedges.
  void TModelSection2d1AfterDraw(QPainter& Canvas);
  void PseudoSection2d1AfterDraw(QPainter& Canvas);
  // Size changes of the visible views: borehole logs follow.
  void TModelSection2d1Resize();
  void PseudoSection2d1Resize();
  // "Magnetic mode" and "Gravity mode".
  void SpeedButton5Click();
  void SpeedButton7Click();
  // A press of the button of Mode would switch nothing: the mode shown,
  // no computed project, or a project without both fields.
  bool ModeButtonChangesNothing(int mode) const;
  // "Save data": true when a file was written.
  bool SpeedButton3Click();
  // Handlers that keep the window's parts in step with the model view.
  void ModelSectionStatus();
  // Panel 5 names the model view's tool; empty over the contour view,
  // where nothing is edited.
  void ShowSectionTool();
  // The contour view under the pointer: its two axis values.
  void PseudoSectionStatus(const TPseudoSection2d& Sender);
  void changechartmargin();
  void setbotaxis(TChart* Sender);
  // Key is a desktop key code; every key of the window reaches the view.
  void FormKeyDown(std::uint16_t& Key, Qt::KeyboardModifiers Shift);
  void ForwardKeyToView(QKeyEvent* event);

  // The mesh constructor, created on first use.
  TModConstr* ModConstrForm = nullptr;
  // "Cells summarization", created on first use and kept with its options.
  Tredeskrform* SummarizationForm = nullptr;
  // "Program setup" and "Observation settings", created with the window and
  // kept for the whole run; the recent files of the File menu.
  TSetupForm* SetupForm = nullptr;
  TFMsetup* FMsetup = nullptr;
  TFileMenuOpens* FileMenuOpens1 = nullptr;
  // Routes the section's mouse by the inversion method (cells or objects);
  // run whenever the method may have changed. Empty until the objects
  // editor fills it.
  std::function<void()> SectionMouseRouting;
  void RouteSectionMouse();
  // The inversion blocks of the current row groups drawn on the section.
  void ShowInversionBlocks();
  // The dialog that showed the blocks has closed: their count goes.
  void EndInversionBlocks();
  // "Observation setup": the field geometry and sensor heights.
  void Observationsetup1Click();
  // "User model" / "Create survey": a profile of stations without
  // observations under a new mesh; the open project stays unless both
  // dialogs are applied.
  void SpeedButton1Click();
  // "Mesh constructor": a new mesh for the current project.
  void Newmodel2Click();
  // The buttons "Magnetic mode" and "Gravity mode" show the active mode.
  void ShowActiveModeButton();
  // Removes the imported curve, its look kept; empty while imports are not
  // part of the window.
  std::function<void()> RemoveImportCurve;
  // The imported curve on the data chart; none without an import.
  std::function<TChartSeries*()> ImportSeries;
  // The name the save dialog offers: the current project's.
  QString SaveDialogName() const;
  // The engine's values kept in the inversion configuration file.
  InvCfgEngineValues EngineConfig;
  // The save dialog's entry, 1-based: "Project file" first.
  int SaveFilterIndex = 1;
  // Every file "Save data" writes for FileName with the entry FilterIndex.
  QStringList FilesSavedAs(const QString& fileName, int filterIndex) const;

  // ---- What the exports read of the view switching, which sets these
  // hooks: the contour view (none while unset), whether it is the view
  // shown in the lower pane, and the cutting angle in degrees (0 = no cut).
  std::function<TPseudoSection2d*()> ContourViewHook;
  std::function<bool()> ContourViewShownHook;
  std::function<double()> CuttingAngleHook;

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
  void GrowPanelFor(int panel, const QString& text);
  void setupSplitPane();
  void setupMenus();
  // Keys after a menu closed (main_form_keys.cpp): the view's keys reach
  // the view again, not the menu bar's mnemonics.
  void RouteKeysAfterMenus();
  void TakeFocusFromIdleMenuBar();
  bool MenuBarKeyForView(QEvent* event);
  QPointer<QWidget> focusBeforeMenu_;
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
  // Steps of ReplaceProject: the window's per-project state back to what
  // a new window has, and the steps after any project was installed.
  void ResetProjectState();
  void AfterProjectReplaced(bool fromFile);
  // "Halvex2D - [file]", or the synthetic survey's caption.
  void ShowProjectTitle();
  // The depth axes of both views read elevations when "Real topo
  // coordinates" is ticked and the project has relief, depths otherwise.
  void ApplyRealTopoOffset();
  // The "Display both" picture and its corner points go.
  void RemoveBothOverlay();
  // Hash of what a "Project file" save writes now.
  QByteArray ProjectFingerprint();
  // The view's arrays a save writes.
  SectionModelArrays SavedSection() const;
  // The part of a project load after the file was read.
  void InstallLoadedProject();
  void InstallSurvey(const MeshNodes& mesh);
  void InstallFileModel();
  void InstallDefaultMesh();
  // The mesh constructor, created on first use; its station mode always
  // follows the project's stations, not the mesh it was opened with.
  TModConstr& MeshConstructor();
  // A mesh constructor with nothing of an earlier use, owned by the window.
  TModConstr* NewMeshConstructor();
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
  // Which of the two views fills the pane; the station series goes with it.
  void ShowModelView();
  void ShowContourView();
  // The shown view's plot and bottom-axis columns, in the data chart's
  // pixels: the data chart's plot takes them.
  std::optional<TPinnedColumns> ShownViewColumns() const;
  void ReportError(const QString& text);

  Environment environment_;
  std::unique_ptr<UserDialogs> dialogs_;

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
  // The contour section, shown in place of the model view; and a hidden
  // one that draws the other field mode's isolines for "Display both".
  TPseudoSection2d* PseudoSection2d1 = nullptr;
  TPseudoSection2d* PseudoSection2dn1 = nullptr;
  // The overlay on PseudoSection2d1 and the two corner points that place
  // it; none while "Display both" has not been drawn.
  TChartImageTool* BothImage = nullptr;
  TPointSeries* BothImageSeries = nullptr;
  // Degrees from the vertical at which both views are cut back at their
  // sides; 0 is no cut. Not kept between runs.
  double CuttingAngle = 0.0;
  // The borehole logs drawn over Section for the x range X1..X2 of the
  // active data set; filled by the borehole-log drawing, unset until then.
  std::function<void(TChart* Section, double X1, double X2)> DrawCarotage;
  // DrawCarotage on the view now visible, over the active data set's
  // stations; nothing when that set is empty.
  void DrawCarotageOn(TChart* section);
  // Refills the objects drawn on the model view from the engine's bodies;
  // filled by the objects overlay, called after each iteration of an
  // "Objects" inversion.
  std::function<void()> RefreshObjectsOverlay;
  // The engine keeps its kernel between runs; the forward runs and the
  // inversion share it.
  MeshInversion ForwardEngine;
  // "Start inversion"; reports to this window while a run goes on.
  std::unique_ptr<InversionCommand> Inversion;
  // What the inversion command sees of this window (its status panel 5, the
  // model view, the data chart and the run button's pictures).
  InversionCommand::Window InversionWindow();
  // ---- Commands meeting a running inversion (app/run_queue) and the run as
  // the window shows it (app/run_window)
  // The queue of what waits for a run's end and the gate of every edit of
  // the mesh or the model (the section's menus, keys and tools included).
  RunQueue& Runs() { return *runQueue_; }
  // How many commands and edits wait for the run's end (none once it has
  // ended and they ran).
  std::size_t CommandsAfterInversion() const { return runQueue_->Waiting(); }
  // The end of a press of "Start inversion": Failed when the run ended in
  // an error, whose box was shown and closed. Then the commands and edits
  // that waited are carried out, or a close asked for meanwhile.
  void InversionPressEnded(bool failed);
  // Carries out Edit, a change of the mesh or the model, and shows its
  // result (or what a failing edit left) in the view now shown, whichever
  // view it was chosen in: the edits that waited for a run and the
  // window's edit commands come through here.
  void CarryOutEdit(const std::function<void()>& edit);
  // The end of an edit: the block view redraws itself as it edits, the
  // contour view is drawn by the window from the cells and is drawn anew.
  void ShowEditedModel();
  // Panel 5 while a run goes on; when it ends, its last "Done..." text
  // stays there until the next run or an edit; a run stopped by the user
  // says so and which iteration's model is kept, one that ended in an
  // error leaves it empty (the error box said why).
  void ShowInversionStatus(const QString& text);
  // An edit, another project or the other mode: the kept result of the
  // last run no longer describes what is shown, and gives way; but a run
  // stopped for what waited says so once that has been carried out.
  void ReleaseInversionResult();
  // Whether the user may replace the open project now: no run holds it
  // (one going on is stopped and Command, which replaces the project, is
  // carried out after it) and a computed project was offered for saving,
  // as at close.
  bool MayReplaceProject(std::function<void()> command);
  // A file of the "Recent" submenu.
  void OpenRecentFile(const QString& fileName);
  QTimer* Timer1 = nullptr;

  // ---- The "Objects" style (objects_commands.cpp)
  // The bodies drawn on the model view, and their editor; both live as
  // long as the view.
  TMapSeries* ObjectsSeries = nullptr;
  ObjectsEditor* ObjectsEditor1 = nullptr;
  void CreateObjectsSeries();
  // In the "Objects" style the model view's mouse goes to the objects
  // editor; otherwise it goes back to the view's own tools and the drawn
  // objects are dropped. Call it whenever InversionStyle may have changed
  // (program set-up, configuration file).
  void SetSectionMouseHandlers();
  // The bodies of a running objects inversion in place of the drawn ones.
  void ShowObjectsOfRun(const tbodies& bodies);
  // The bodies are a model of one field mode, in its units, as the cells
  // are: ObjectsSeries holds the active mode's, OtherModeObjects the
  // inactive mode's, and a mode switch exchanges them.
  std::vector<TMapShape> OtherModeObjects;
  void ExchangeModeObjects();
  // Gives the shown bodies the colours of the active mode's scale.
  void RecolourObjects();
  // The bodies of Mode, as the engine takes them.
  tbodies ObjectsOfMode(int mode) const;
  // Drops the bodies of both modes: another project, or another style.
  void ClearDrawnObjects();

 private:
  std::array<StatusPanel*, kStatusPanelCount> statusPanels_{};
  QString usedFolder_;
  QAction* modeSeparator_ = nullptr;
  // The note on stations on cell corners last said, so forward commands on
  // the same stations and mesh say it once; empty when there was none.
  QString cornerNoteSaid_;
  void SayCornerStationsOnce();
  // Share of the pane's height given to the data chart, in percent.
  double splitPercent_ = 50.0;
  std::unique_ptr<RunQueue> runQueue_;
  // ProjectFingerprint when the project was last opened or saved; empty
  // for a project never saved (a survey); none while no project came in by
  // ReplaceProject, when a computed project counts as unsaved.
  std::optional<QByteArray> savedFingerprint_;
  std::vector<std::function<void()>> projectResets_;
  // The current run's last "Done..." text, and the one a finished run
  // left on panel 5 (empty once it gave way).
  QString runDoneText_;
  QString keptRunResult_;
  // The text of a run stopped for what waited, while that is carried out:
  // said again after it; forgotten when another project comes in.
  QString stoppedRunNote_;
  ProfileRange profileRange_;
};

}  // namespace halvex
