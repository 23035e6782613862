#pragma once
// A file read that may take seconds runs beside the window's event loop:
// the window keeps repainting, and after about a second it shows the wait
// cursor and a status text until the read ends. User input waits, so no
// command starts while the read is under way.

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QString>

#include <chrono>
#include <functional>
#include <future>
#include <utility>

namespace halvex {

// How long a read runs before the window shows that it is busy.
inline constexpr qint64 kBusyAfterMs = 1000;
// The status bar panel of the busy text (the one long steps report in).
inline constexpr int kBusyStatusPanel = 5;

inline QString ReadingText(const QString& fileName) {
  return QStringLiteral("Reading %1 ...").arg(QFileInfo(fileName).fileName());
}

// Runs Read on a worker thread and returns what it returns (or raises what
// it raised). Read must touch nothing but what it owns and its own
// results. Status writes the status text; an empty text clears it.
template <class Read>
auto ReadWhileBusy(const std::function<void(const QString&)>& status, const QString& text, Read read) {
  auto done = std::async(std::launch::async, std::move(read));
  QElapsedTimer clock;
  clock.start();
  bool busyShown = false;
  while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
    if (!busyShown && clock.elapsed() >= kBusyAfterMs) {
      busyShown = true;
      QApplication::setOverrideCursor(Qt::WaitCursor);
      if (status) status(text);
    }
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  }
  if (busyShown) {
    if (status) status(QString());
    QApplication::restoreOverrideCursor();
  }
  return done.get();
}

}  // namespace halvex
