#pragma once
// A run of the window's inversion during which the user presses something,
// as a click arrives: from inside the run's message pump, once its first
// iteration has begun.

#include <QCoreApplication>
#include <QTimer>

#include <functional>

#include "app/runs/inversion_command.h"
#include "app/window/main_form.h"

namespace halvex::test {

// Runs 30 iterations without the misfit stop and calls Press once during
// the run, once its iteration Iteration has begun (the first: before any
// iteration ended); lets the events queued at its end through. False when
// the run ended before Press could be called.
inline bool RunAndPress(TMainForm& window, const std::function<void()>& press, int iteration = 1) {
  window.project.IterNumb = 30;
  window.project.UseRMS = false;
  bool pressed = false;
  QTimer during;
  during.setInterval(0);
  QObject::connect(&during, &QTimer::timeout, [&] {
    if (pressed || !window.Inversion->InversionRunning() || window.ForwardEngine.Iteration < iteration) return;
    pressed = true;
    press();
  });
  during.start();
  window.abcToolbarButton1->trigger();
  during.stop();
  QCoreApplication::processEvents();
  return pressed;
}

}  // namespace halvex::test
