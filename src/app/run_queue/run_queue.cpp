#include "app/run_queue/run_queue.h"

#include <QAction>

#include <algorithm>
#include <utility>

namespace halvex {

RunQueue::RunQueue(QObject& context, Owner owner) : context_(context), owner_(std::move(owner)) {}

void RunQueue::Connect(QAction* action, DuringRun kind, std::function<void()> command,
                       std::function<bool()> changesNothing) {
  QObject::connect(action, &QAction::triggered, &context_,
                   [this, kind, command = std::move(command), changesNothing = std::move(changesNothing)] {
                     Press(kind, command, changesNothing);
                   });
}

void RunQueue::Press(DuringRun kind, const std::function<void()>& command,
                     const std::function<bool()>& changesNothing) {
  owner_.guard([&] {
    // Stopping a run for a press that changes nothing would only cost the
    // user the run's remaining iterations.
    if (changesNothing && changesNothing()) {
      command();
      return;
    }
    switch (kind) {
      case DuringRun::GoesOn:
        command();
        return;
      case DuringRun::Waits:
      case DuringRun::ReplacesProject:
        if (!Defer(command, kind)) command();
        return;
      case DuringRun::Edits:
      case DuringRun::EditsAsking:
        if (MayEdit(HeldEdit{command, kind == DuringRun::EditsAsking})) owner_.carryOutEdit(command);
        return;
    }
  });
}

bool RunQueue::Defer(std::function<void()> command, DuringRun kind) {
  if (!Running()) return false;
  Queue(Held{std::move(command), kind});
  return true;
}

bool RunQueue::MayEdit(HeldEdit edit) {
  if (!Running()) return true;
  if (edit.Make) {
    // The user may have switched to the contour view before the run ended.
    Queue(Held{[this, make = std::move(edit.Make)] { owner_.carryOutEdit(make); },
                  edit.Asks ? DuringRun::EditsAsking : DuringRun::Edits});
  }
  return false;
}

void RunQueue::Queue(Held waiting) {
  if (waiting.kind == DuringRun::ReplacesProject) {
    // Asked again while the run winds down, the project asked for last
    // takes the place of the one before: one question and one file dialog
    // after it.
    const auto earlier = std::find_if(waiting_.begin(), waiting_.end(),
                                      [](const Held& w) { return w.kind == DuringRun::ReplacesProject; });
    if (earlier != waiting_.end()) {
      earlier->command = std::move(waiting.command);
      return;
    }
  }
  if (waiting.IsEdit()) {
    // Pressed after a command that will switch the mode, build a new mesh
    // or replace the project, the edit still belongs to the model on
    // screen: it goes before every such command, so it is made where it
    // was aimed, and a save question counts it.
    const auto command = std::find_if(waiting_.begin(), waiting_.end(), [](const Held& w) { return !w.IsEdit(); });
    waiting_.insert(command, std::move(waiting));
  } else {
    waiting_.push_back(std::move(waiting));
  }
  // The run's own end pushes the one undo snapshot of its model; asking
  // again while it winds down changes nothing.
  owner_.stop();
}

bool RunQueue::CloseAfterRun() {
  if (!Running() && !carryingOut_) return false;
  if (Running()) owner_.stop();
  closeAfterRun_ = true;
  return true;
}

void RunQueue::RunEnded() {
  // Called again from a command of the queue (its own run ended), the
  // loop below goes on with the rest, and sees a close asked for
  // meanwhile.
  if (Running() || carryingOut_) return;
  CarryOutWaiting();
}

void RunQueue::DropAllButEdits() {
  // The user is leaving: the commands that waited are not carried out,
  // nor the edits that would first ask something (no dialog comes before
  // the close's question), but the edits made on the model are, so the
  // close's one question counts them and a Cancel keeps them.
  std::erase_if(waiting_, [](const Held& waiting) { return waiting.kind != DuringRun::Edits; });
}

void RunQueue::CarryOutWaiting() {
  carryingOut_ = true;
  struct Done {
    bool& carryingOut;
    ~Done() { carryingOut = false; }
  } done{carryingOut_};
  // One at a time: a command's dialogs run their own event loops, in which
  // the next one must not start. The close is looked for before each, as
  // one may be asked for while the one before is on screen.
  while (!closed_) {
    if (Running()) return;  // its end carries on
    if (closeAfterRun_) DropAllButEdits();
    if (waiting_.empty()) break;
    std::function<void()> command = std::move(waiting_.front().command);
    waiting_.pop_front();
    owner_.guard(command);
  }
  waiting_.clear();
  // Taken once: a Cancel of its question leaves nothing to close the
  // window later.
  if (std::exchange(closeAfterRun_, false) && !closed_ && owner_.close) owner_.close();
}

}  // namespace halvex
