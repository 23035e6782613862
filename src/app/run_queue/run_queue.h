#pragma once
// Commands and edits that meet a running inversion. The run goes on inside
// the press of its button, on the user-interface thread, and lets events
// through between its steps: every command the user starts meanwhile runs
// above it on the stack while the run writes its model, after each
// iteration, into the section's cells and its field into the records of the
// mode it started in. What each command may do then is said once, where it
// is tied to its menu item or button (`Connect`, with how it meets a run),
// so a command added later cannot miss it:
// - what only looks, draws, prints, exports what is shown or helps goes on
//   at once, and the run waits below it;
// - what reads or changes what the run works on (the engine's inputs, the
//   settings and geometry, the mode, the mesh, the project) stops the run
//   and waits in one queue for its end, then runs, one at a time, each to
//   its end (its dialogs closed) before the next;
// - every edit of the mesh or the model, the section's own included, asks
//   the edit gate (`MayEdit`): during a run it stops the run and waits, and
//   it goes before every command that waited, since it belongs to the
//   model on screen when it was made.
// A press that would change nothing (the mode button of the mode shown)
// stops nothing: it is carried out at once. A close asked for during a run
// drops the commands that waited and the edits that would first ask
// something; the other edits are made, so the close's one question counts
// them.

#include <QObject>

#include <cstddef>
#include <deque>
#include <functional>

#include "views/model_section/model_section_2d.h"

class QAction;

namespace halvex {

// How a command meets a running inversion.
enum class DuringRun {
  // Looks at, draws, prints or exports what is shown, or helps: runs at
  // once, reading the model and curve of the run's last iteration.
  GoesOn,
  // Reads or changes what a run works on: carried out after its end.
  Waits,
  // Replaces the project: as Waits; asked again while the run winds down,
  // it takes the place of the one that waited.
  ReplacesProject,
  // Edits the mesh or the model shown: through the edit gate.
  Edits,
  // An edit that opens a dialog whose answer it needs first.
  EditsAsking,
};

class RunQueue {
 public:
  // What the queue needs of the run and of the window.
  struct Owner {
    // Whether a run goes on.
    std::function<bool()> running;
    // Asks the run going on to stop at its next check.
    std::function<void()> stop;
    // Runs a command, reporting an error it raises.
    std::function<void(const std::function<void()>&)> guard;
    // Carries out an edit and shows its result in the view shown then.
    std::function<void(const std::function<void()>&)> carryOutEdit;
    // Closes the window (a close asked for during a run, once it ended).
    std::function<void()> close;
  };

  // Context owns the connections made by Connect.
  RunQueue(QObject& context, Owner owner);
  RunQueue(const RunQueue&) = delete;
  RunQueue& operator=(const RunQueue&) = delete;

  // The one way a menu item or tool button is tied to its command.
  // ChangesNothing, when given, tells whether a press now would leave
  // everything as it is (the mode button of the mode shown): such a press
  // is carried out at once, whatever Kind, and leaves a run going.
  void Connect(QAction* action, DuringRun kind, std::function<void()> command,
               std::function<bool()> changesNothing = {});
  // A press of Command by another road than an action (a double click):
  // carried out as a connected one of that kind would be, errors reported.
  void Press(DuringRun kind, const std::function<void()>& command,
             const std::function<bool()>& changesNothing = {});

  // During a run: stops it and queues Command, of kind Waits or
  // ReplacesProject, for its end; false, doing nothing, when no run goes on.
  bool Defer(std::function<void()> command, DuringRun kind = DuringRun::Waits);
  // The edit gate: true when Edit may be made now; during a run false,
  // having stopped the run and queued Edit (when it has one) for its end.
  bool MayEdit(HeldEdit edit);

  // A close asked for during a run, or while what waited for a run's end
  // is being carried out (a command's dialog on screen, or a run of its
  // own): the run is stopped and the window closes, once, when the run and
  // the command have ended. False when neither goes on: the close goes on
  // at once.
  bool CloseAfterRun();
  bool ClosingAfterRun() const { return closeAfterRun_; }
  // The end of a run, after its own error box: what waited is carried out
  // (or, for a close, the edits without questions, then the close).
  // Nothing while a run goes on or the queue is being carried out below:
  // that carrying out then sees a close asked for meanwhile.
  void RunEnded();
  // The window has closed: what is left is dropped.
  void WindowClosed() { closed_ = true; }
  // How many commands and edits wait for the run's end.
  std::size_t Waiting() const { return waiting_.size(); }

 private:
  struct Held {
    std::function<void()> command;
    DuringRun kind = DuringRun::Waits;
    bool IsEdit() const { return kind == DuringRun::Edits || kind == DuringRun::EditsAsking; }
  };
  bool Running() const { return owner_.running && owner_.running(); }
  void Queue(Held held);
  void CarryOutWaiting();
  // A close waits: what would come before its question is dropped.
  void DropAllButEdits();

  QObject& context_;
  Owner owner_;
  std::deque<Held> waiting_;
  bool closeAfterRun_ = false;
  // The queue is being carried out (a command of it runs below).
  bool carryingOut_ = false;
  bool closed_ = false;
};

}  // namespace halvex
