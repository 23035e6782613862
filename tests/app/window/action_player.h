#pragma once
// Plays a seeded random sequence of a user's actions on the real window
// (offscreen) and checks after every step that the window still shows the
// open project whole and right. The same seed plays the same actions, so a
// failure is replayed by its seed and step count.
//
// Actions: replacing the project by every road (Open data, a Recent file,
// User model / Create survey, a restart with a file on the command line)
// with every answer to the save question; the mesh constructor; cell, fix,
// mesh and clear edits; the section's keys (S, V, X, Z, arrows, Delete),
// its selection, painting, moving and mesh tools dragged with the mouse,
// its axis and colour-bar menus and their input boxes; Save and Load
// selection, Extract and Load 1d log; the set-up dialogs (program,
// observation, cell, block section, contour, cells summarization) with one
// control changed and applied or cancelled; print preview, cutting angle,
// Display both, Extend bottom, Import model/data and Remove import,
// Carotage data; UnDo; Insert with the pointer kept still over a cell while
// the window is resized; forward runs and short inversions with up to three
// commands pressed while they run, or while their kernel is calculated
// (edits, held mesh changes and key edits after them, held clicks and
// Zoom&Scroll switched on after them, Insert with the pointer kept still
// after the run drew its next iteration, replacements, a dialog edit and a
// close, typed ahead or not, presses that change nothing, the cursor
// value, a selection, a zoom, a resize); mode and view switches; zooms, pans and
// axis menus on the data chart, and mouse drags on every chart; borehole
// logs; saves; real topo coordinates; resizes; the pointer over the data
// chart; the inversion style chosen in the program set-up, and in the
// "Objects" style bodies drawn, reshaped, moved, given a value and deleted
// on the section (during runs too), runs and mode switches with them.

#include <QPoint>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include "app/window/aimed_cell.h"
#include "app/window/project_text.h"
#include "app/window/sequence_model.h"
#include "app/window/sequence_window.h"
#include "app/window/shown_project.h"
#include "app/window/window_invariants.h"

class QDialog;

namespace halvex::test {

class SequenceWindow;

struct PlayerOptions {
  std::uint64_t seed = 1;
  int steps = 40;
  // A folder of its own for projects, saves and settings.
  QString folder;
  // The example project (100 stations a field) joins the small projects.
  bool withExample = false;
  // Rules passed over (window_invariants.h; the player's own rules too).
  QStringList skipped;
  // Called after every step with its index and the action played.
  std::function<void(int step, const QString& action)> onStep;
};

struct PlayResult {
  std::optional<Violation> violation;
  int step = -1;            // the step that broke it
  QStringList actions;      // every action played, the last one broke it
  bool withExample = false; // played with the example project
  // The text to replay it: seed, step and the actions.
  QString Report(std::uint64_t seed) const;
};

// The player's own rules, checked inside the actions that can break them:
//   unsaved-edit-dropped      a project with unsaved edits was replaced or closed without the question
//   needless-question         the save question came right after a project save
//   kept-after-answer         Cancel, or a save that failed or saved no project, kept the project whole
//   fresh-project/<part>      a project opened by any road shows what a fresh window shows for it
//   saved-reopens             a saved project reads back with the models shown
//   saved-file                a saved project, read by the test's own reader, holds what the window showed
//   opened-as-file            an opened project shows what its file holds, read by the test's own reader
//   new-profile-whole         after a new mesh or project the data chart shows the whole profile
//   save-writes               "Save data" of an open project writes the file
//   edit-during-run-lost      an edit made while a run goes on is not overwritten by it
//   view-switch-keeps-range   a switch of the view shown keeps the distances shown
//   body-below-ground         a body just drawn, reshaped or moved lies below the ground where the editor keeps it
//   bodies-follow-mode        a mode switch shows the bodies drawn in the mode shown, and keeps the other mode's
//   edit-off-aim              a key or click edit, made at once or held back by a run (after a mesh change,
//                             a resize or redraw, Zoom&Scroll switched), changed the cell under the pointer
//                             at its press, found by its place in metres, and no other
//   close-lost                a close pressed during a run neither closed the window nor asked the question
//   close-unasked             the window closed in a step that did not ask it to close
//   needless-stop             a run during which only presses that change nothing came was stopped
//   stopped-run-says-so       a run stopped by a close that was then cancelled says "Stopped" (or "Done")
class ActionPlayer {
 public:
  explicit ActionPlayer(PlayerOptions options);
  ~ActionPlayer();
  PlayResult Play();

 private:
  struct Action {
    const char* name;
    int weight;
    std::function<bool()> applies;
    std::function<std::optional<Violation>()> run;
  };
  std::vector<Action> Actions();
  void WriteProjects();
  int Pick(int count);
  double Uniform(double from, double to);
  QString PickFile(bool otherThanOpen);
  QString NewSaveName();
  SaveAnswer PickAnswer();
  void Note(const QString& text);

  // Roads and their checks.
  std::optional<Violation> Replace(const QString& road, const std::function<void()>& press,
                                   const std::optional<QString>& file, SaveAnswer answer);
  std::optional<Violation> CheckReplacement(const ShownProject& before, bool unsavedBefore, bool justSavedBefore,
                                            SaveAnswer answer, const std::optional<QString>& file,
                                            const QString& projectSaveName);
  std::optional<Violation> Restart(SaveAnswer answer);
  // A project save wrote FileName: it reads back with Content (the
  // program's reader) and holds Shown (the test's own reader).
  std::optional<Violation> CheckSaved(const QString& fileName, const SavedContent& content, const ProjectText& shown);
  // What a fresh window shows for File (none: a survey), after a press of
  // ModeButton's button when given (a mode button pressed after it opened).
  const ShownProject& Reference(const std::optional<QString>& file, std::optional<int> modeButton = std::nullopt);
  std::function<void()> OpenData(const QString& file);
  std::function<void()> OpenRecent(const QString& file);
  std::function<void()> CreateSurvey();
  void ApplyMeshConstructor(double from, double to, bool uniform);

  // Edits.
  // The window pixel of the centre of cell (IX, IZ) in the section, and a
  // cell picked at random.
  QPoint CellCentre(int ix, int iz);
  std::pair<int, int> PickCell();
  bool HoverCell(int ix, int iz);
  // A dialog answer: one control changed at random, then applied or cancelled.
  std::function<void(QDialog&)> ChangeSomething();
  // The added commands of the section, the window's menus and its dialogs.
  void AddCommandActions(std::vector<Action>& actions);
  std::optional<Violation> EditCell(bool duringRun);
  // Insert with the pointer kept still after the window was resized: the
  // cell under the pointer now takes the value, none when it is off the cells.
  std::optional<Violation> InsertAfterResize();
  // The place under the pointer, where the test last moved it over the
  // section, as the section is laid out now.
  std::optional<ModelPlace> PlaceUnderPointer();
  // A held-back press of a cell edit: checked after the run.
  void HoldCellEdit(const QString& what, double value);
  std::optional<Violation> CheckHeldEdits();
  // During a run: a node line removed, added or moved with the mesh tools;
  // a click of the editing tool; the mode button of the mode shown.
  void PressMeshTool();
  void PressPaintClick();
  // The "Objects" style: the style chosen in the program set-up, and a drag
  // of the bodies' editor on the section (checked unless DuringRun, when the
  // editor holds the press back until the run ends).
  bool ObjectsStyle() const;
  void AddObjectsActions(std::vector<Action>& actions);
  std::optional<Violation> ChooseStyle();
  std::optional<Violation> ObjectsDrag(bool duringRun);
  std::optional<Violation> SwitchMode();
  std::optional<Violation> Run(bool inversion);
  // AfterReplacing: a command that replaces the project was pressed before.
  void PressDuringRun(const QString& what, bool afterReplacing);

  // State.
  // What the window holds now is what was last loaded or saved; a survey
  // is unsaved until it is saved.
  void TakeAsSaved(bool survey);
  // Another project (a survey when Survey) is open: nothing of the one
  // before is expected, and it is as saved.
  void ProjectOpened(bool survey);
  bool UnsavedEdit() const;
  // After a new mesh or project the charts show the whole profile.
  std::optional<Violation> CheckWholeProfile();
  // The colour scale of the mode shown, as the window shows it now.
  void RecordShownScale();
  bool DiffersFromSaved(const SavedContent& content) const;
  bool ProjectOpen() const;
  bool Computed() const;
  bool BothModes() const;
  bool Running() const;

  PlayerOptions options_;
  std::mt19937_64 random_;
  std::unique_ptr<SequenceWindow> window_;
  ExpectedWindow expected_;
  QStringList files_;      // projects the user may open
  QStringList curves_;     // curves the user may import
  QStringList log_;        // the actions played
  QString current_;        // what the step does, for the log
  int saves_ = 0;
  std::map<QString, ShownProject> references_;
  // An edit made during a run and the value it left, checked after it.
  std::function<std::optional<Violation>()> afterRun_;
  // Cell edits held back by the run, in the order pressed: the place in
  // metres each was aimed at, its value, its mode, whether a mesh change or
  // a switch of Zoom&Scroll was held before it.
  struct HeldCellEdit {
    QString what;
    ModelPlace place;
    double value = 0.0;
    int mode = 0;
    bool afterMeshChange = false;
    bool afterZoomSwitch = false;
  };
  std::vector<HeldCellEdit> heldEdits_;
  bool meshChangeHeld_ = false;
  bool zoomSwitchedInRun_ = false;
  // The window pixel (in screen terms) where the test last put the pointer
  // over the section.
  std::optional<QPoint> pointerOnScreen_;
  // The step asked the window to close (Exit during a run).
  bool closeAsked_ = false;
  // The project a command pressed during the run opens (none: a survey).
  std::optional<QString> runTarget_;
  // The model as last loaded or saved, and whether it is a survey.
  SavedContent lastSaved_;
  bool survey_ = false;
  // The step replaced the project, or saved it: its model is not an edit.
  bool replaced_ = false;
  bool saved_ = false;
  // The step built a new mesh or opened a project.
  bool newProfile_ = false;
  // The colour scale each mode showed when last shown (empty: not seen),
  // and what a save would write as the window showed it before a step.
  std::array<std::vector<double>, 2> shownScales_;
  ProjectText shownText_;
  // The opening of a file showed something else than the file holds.
  std::optional<Violation> openedFault_;
};

}  // namespace halvex::test
