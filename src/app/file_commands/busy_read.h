#pragma once
// A file read that may take seconds runs beside the window's event loop:
// the window keeps repainting, and after about a second it shows the wait
// cursor and a status text until the read ends. User input waits, so no
// command starts while the read is under way. A read that may take minutes
// (ReadCancellably) offers a Cancel button after a few seconds instead.

#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <utility>

namespace halvex {

// How long a read runs before the window shows that it is busy.
inline constexpr qint64 kBusyAfterMs = 1000;
// The status bar panel of the busy text (the one long steps report in).
inline constexpr int kBusyStatusPanel = 5;
// How long a cancellable read runs before it offers its Cancel button: long
// enough that an ordinary read never shows it.
inline constexpr qint64 kCancelOfferMs = 3000;

inline QString ReadingText(const QString& fileName) {
  return QStringLiteral("Reading %1 ...").arg(QFileInfo(fileName).fileName());
}

namespace busy_detail {

// Waits for Done, showing the busy state after kBusyAfterMs. Offer, when
// given, is called once after OfferAfterMs and may show a window-modal
// dialog: from then on all events are processed, so its buttons answer
// while the modality keeps every other window of the program waiting.
template <class Future, class Offer>
void WaitBusy(Future& done, const std::function<void(const QString&)>& status, const QString& text,
              qint64 offerAfterMs, Offer offer) {
  QElapsedTimer clock;
  clock.start();
  bool busyShown = false;
  bool offered = false;
  while (done.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready) {
    if (!busyShown && clock.elapsed() >= kBusyAfterMs) {
      busyShown = true;
      QApplication::setOverrideCursor(Qt::WaitCursor);
      if (status) status(text);
    }
    if (!offered && offerAfterMs >= 0 && clock.elapsed() >= offerAfterMs) {
      offered = true;
      offer();
    }
    QCoreApplication::processEvents(offered ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
  }
  if (busyShown) {
    if (status) status(QString());
    QApplication::restoreOverrideCursor();
  }
}

}  // namespace busy_detail

// Runs Read on a worker thread and returns what it returns (or raises what
// it raised). Read must touch nothing but what it owns and its own
// results. Status writes the status text; an empty text clears it.
template <class Read>
auto ReadWhileBusy(const std::function<void(const QString&)>& status, const QString& text, Read read) {
  auto done = std::async(std::launch::async, std::move(read));
  busy_detail::WaitBusy(done, status, text, -1, [] {});
  return done.get();
}

// As ReadWhileBusy, for a read that may run for minutes: Read(Stop) looks
// at Stop now and then and returns early once it is set. After
// OfferAfterMs a dialog over Parent shows Text with a Cancel button; a
// cancelled read gives nothing (whatever Read returned is dropped), so the
// caller changes nothing.
template <class Read>
auto ReadCancellably(QWidget* parent, const std::function<void(const QString&)>& status, const QString& text,
                     Read read, qint64 offerAfterMs = kCancelOfferMs)
    -> std::optional<decltype(read(std::declval<const std::atomic<bool>&>()))> {
  std::atomic<bool> stop{false};
  auto done = std::async(std::launch::async, [&stop, read = std::move(read)]() mutable { return read(stop); });
  std::unique_ptr<QProgressDialog> offer;
  busy_detail::WaitBusy(done, status, text, offerAfterMs, [&] {
    offer = std::make_unique<QProgressDialog>(text, QStringLiteral("Cancel"), 0, 0, parent);
    offer->setObjectName(QStringLiteral("CancelRead"));
    offer->setWindowTitle(QStringLiteral("Reading"));
    offer->setWindowModality(Qt::WindowModal);
    offer->setMinimumDuration(0);
    QObject::connect(offer.get(), &QProgressDialog::canceled, [&stop] { stop = true; });
    offer->show();
  });
  offer.reset();
  auto result = done.get();
  if (stop) return std::nullopt;
  return std::optional<decltype(result)>(std::move(result));
}

}  // namespace halvex
