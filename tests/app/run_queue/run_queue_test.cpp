// The run queue and the edit gate on a run that is only a flag: what goes
// on at once, what waits for the run's end and in which order, what a close
// keeps, and that errors of what waited are reported without losing the
// rest.

#include "app/run_queue/run_queue.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QObject>
#include <QStringList>

#include <functional>
#include <stdexcept>

namespace halvex {
namespace {

class RunQueueTest : public ::testing::Test {
 protected:
  RunQueueTest()
      : queue_(context_, RunQueue::Owner{
                             [this] { return running_; },
                             [this] { ++stops_; },
                             [this](const std::function<void()>& command) {
                               try {
                                 command();
                               } catch (const std::exception& error) {
                                 log_ << QStringLiteral("error: ") + QString::fromUtf8(error.what());
                               }
                             },
                             [this](const std::function<void()>& edit) {
                               edit();
                               log_ << QStringLiteral("edit shown");
                             },
                             [this] { log_ << QStringLiteral("closed"); },
                         }) {}

  // An action tied to a command of Kind that writes Name into the log.
  QAction& Action(const QString& name, DuringRun kind) {
    auto* action = new QAction(name, &context_);
    queue_.Connect(action, kind, [this, name] { log_ << name; });
    return *action;
  }

  // The run ends as its button's press does.
  void EndRun() {
    running_ = false;
    queue_.RunEnded();
  }

  QObject context_;
  bool running_ = false;
  int stops_ = 0;
  QStringList log_;
  RunQueue queue_;
};

TEST_F(RunQueueTest, WithoutARunEveryCommandIsCarriedOutAtOnce) {
  Action(QStringLiteral("look"), DuringRun::GoesOn).trigger();
  Action(QStringLiteral("setup"), DuringRun::Waits).trigger();
  Action(QStringLiteral("open"), DuringRun::ReplacesProject).trigger();
  Action(QStringLiteral("undo"), DuringRun::Edits).trigger();
  Action(QStringLiteral("load"), DuringRun::EditsAsking).trigger();
  EXPECT_EQ(log_, (QStringList{"look", "setup", "open", "undo", "edit shown", "load", "edit shown"}));
  EXPECT_EQ(stops_, 0);
  EXPECT_EQ(queue_.Waiting(), 0u);
  EXPECT_TRUE(queue_.MayEdit(HeldEdit{[] {}}));
}

// Edits go before every command that waited (they belong to the model on
// screen when they were made); a project asked for again takes the place
// of the one before; what only looks goes on under the run.
TEST_F(RunQueueTest, DuringARunCommandsWaitForItsEndInTheirOrderEditsFirst) {
  QAction& look = Action(QStringLiteral("look"), DuringRun::GoesOn);
  QAction& setup = Action(QStringLiteral("setup"), DuringRun::Waits);
  QAction& open = Action(QStringLiteral("open"), DuringRun::ReplacesProject);
  QAction& survey = Action(QStringLiteral("survey"), DuringRun::ReplacesProject);
  QAction& undo = Action(QStringLiteral("undo"), DuringRun::Edits);
  QAction& load = Action(QStringLiteral("load"), DuringRun::EditsAsking);
  running_ = true;
  setup.trigger();
  open.trigger();
  undo.trigger();
  look.trigger();
  survey.trigger();
  EXPECT_TRUE(!queue_.MayEdit(HeldEdit{[this] { log_ << QStringLiteral("key"); }}));
  load.trigger();
  EXPECT_FALSE(queue_.MayEdit(HeldEdit{}));  // only asks: nothing waits for it
  EXPECT_EQ(log_, QStringList{"look"});
  EXPECT_EQ(queue_.Waiting(), 5u);
  EXPECT_GE(stops_, 1);
  queue_.RunEnded();  // a press that only stopped the run: it goes on
  EXPECT_EQ(log_, QStringList{"look"});
  log_.clear();
  EndRun();
  EXPECT_EQ(log_, (QStringList{"undo", "edit shown", "key", "edit shown", "load", "edit shown", "setup", "survey"}));
  EXPECT_EQ(queue_.Waiting(), 0u);
}

// A close during a run: its one question must come before any dialog, so
// the commands that waited and the edits that would ask something first
// are dropped; the edits already made are carried out, then the close.
TEST_F(RunQueueTest, ACloseDuringARunKeepsOnlyTheEditsMadeAndThenCloses) {
  QAction& setup = Action(QStringLiteral("setup"), DuringRun::Waits);
  QAction& undo = Action(QStringLiteral("undo"), DuringRun::Edits);
  QAction& load = Action(QStringLiteral("load"), DuringRun::EditsAsking);
  EXPECT_FALSE(queue_.CloseAfterRun());  // no run: the close goes on at once
  running_ = true;
  setup.trigger();
  load.trigger();
  undo.trigger();
  EXPECT_TRUE(queue_.MayEdit(HeldEdit{[this] { log_ << QStringLiteral("half-space"); }, true}) == false);
  EXPECT_TRUE(queue_.CloseAfterRun());
  EXPECT_TRUE(queue_.ClosingAfterRun());
  EndRun();
  EXPECT_EQ(log_, (QStringList{"undo", "edit shown", "closed"}));
  EXPECT_EQ(queue_.Waiting(), 0u);
  EXPECT_FALSE(queue_.ClosingAfterRun());
}

// A close taken while a command that waited is being carried out (its
// dialog on screen, or a run of its own going on) is carried out once,
// after that command: the commands still waiting are dropped, the edits
// made; and it is not left behind to close the window at a later run's end.
TEST_F(RunQueueTest, ACloseWhileWhatWaitedIsCarriedOutClosesOnceAfterIt) {
  struct Case {
    const char* what;
    bool ownRun;  // the command runs an inversion, during which the close comes
  };
  for (const Case c : {Case{"during the command's own run", true}, Case{"while its dialog is on screen", false}}) {
    log_.clear();
    running_ = true;
    queue_.Defer([this, c] {
      log_ << QStringLiteral("dialog");
      if (c.ownRun) running_ = true;
      EXPECT_TRUE(queue_.CloseAfterRun()) << c.what;
      if (c.ownRun) EndRun();  // its own end, below the one that carries out the queue
      log_ << QStringLiteral("dialog closed");
    });
    queue_.Defer([this] { log_ << QStringLiteral("setup"); });
    EXPECT_TRUE(queue_.MayEdit(HeldEdit{[this] { log_ << QStringLiteral("key"); }}) == false);
    EndRun();
    EXPECT_EQ(log_, (QStringList{"key", "edit shown", "dialog", "dialog closed", "closed"})) << c.what;
    EXPECT_FALSE(queue_.ClosingAfterRun()) << c.what;
    EXPECT_EQ(queue_.Waiting(), 0u) << c.what;

    // The close was answered Cancel: the next run ends as any other.
    log_.clear();
    running_ = true;
    queue_.Defer([this] { log_ << QStringLiteral("forward"); });
    EndRun();
    EXPECT_EQ(log_, QStringList{"forward"}) << c.what;
  }
}

// A command that fails is reported and the next one is carried out; once
// the window has closed, nothing more is.
TEST_F(RunQueueTest, AFailingCommandLeavesTheRestAndAClosedWindowTakesNothing) {
  running_ = true;
  queue_.Defer([] { throw std::runtime_error("broken"); });
  queue_.Defer([this] { log_ << QStringLiteral("after"); });
  EndRun();
  EXPECT_EQ(log_, (QStringList{"error: broken", "after"}));

  log_.clear();
  running_ = true;
  queue_.Defer([this] {
    log_ << QStringLiteral("first");
    queue_.WindowClosed();
  });
  queue_.Defer([this] { log_ << QStringLiteral("second"); });
  EndRun();
  EXPECT_EQ(log_, QStringList{"first"});
  EXPECT_EQ(queue_.Waiting(), 0u);
}

}  // namespace
}  // namespace halvex
