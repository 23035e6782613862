// A long read shows the wait cursor and a status text and keeps the window
// painting; a short one shows nothing; an error comes through.

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/file_commands/busy_read.h"

namespace halvex {
namespace {

TEST(BusyRead, ALongReadShowsItsStateAndAShortOneDoesNot) {
  QStringList texts;
  bool waitCursor = false;
  const auto status = [&](const QString& text) {
    texts << text;
    if (!text.isEmpty()) waitCursor = QApplication::overrideCursor() != nullptr;
  };
  EXPECT_EQ(ReadWhileBusy(status, QStringLiteral("Reading quick ..."), [] { return 1; }), 1);
  EXPECT_TRUE(texts.isEmpty());

  const int value = ReadWhileBusy(status, ReadingText(QStringLiteral("/data/big.igm")), [] {
    std::this_thread::sleep_for(std::chrono::milliseconds(kBusyAfterMs + 300));
    return 7;
  });
  EXPECT_EQ(value, 7);
  EXPECT_EQ(texts, (QStringList{QStringLiteral("Reading big.igm ..."), QString()}));
  EXPECT_TRUE(waitCursor);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  EXPECT_THROW(ReadWhileBusy(status, QString(), []() -> int { throw std::runtime_error("refused"); }),
               std::runtime_error);
}

// A read that would run on for minutes offers Cancel; pressing it ends
// the read and gives nothing back. A read that ends by itself gives its
// result and never shows the offer.
TEST(BusyRead, ALongReadCanBeCancelledAndThenGivesNothing) {
  QWidget window;
  window.show();
  const auto untilStopped = [](const std::atomic<bool>& stop) {
    const auto start = std::chrono::steady_clock::now();
    // Never hangs the suite: gives up after a minute.
    while (!stop && std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return 5;
  };
  bool offered = false;
  QTimer press;
  QObject::connect(&press, &QTimer::timeout, [&] {
    if (auto* offer = window.findChild<QProgressDialog*>(QStringLiteral("CancelRead"))) {
      offered = offer->isVisible() && offer->isModal();
      // The user's press: the button, not the dialog's own reset slot.
      if (auto* button = offer->findChild<QPushButton*>()) button->click();
      press.stop();
    }
  });
  press.start(20);
  const std::optional<int> cancelled = ReadCancellably(&window, {}, QStringLiteral("Reading big.crt ..."), untilStopped, 50);
  EXPECT_TRUE(offered);
  EXPECT_FALSE(cancelled.has_value());

  const std::optional<int> quick =
      ReadCancellably(&window, {}, QString(), [](const std::atomic<bool>&) { return 3; }, 60000);
  EXPECT_EQ(quick, 3);
  EXPECT_EQ(window.findChild<QProgressDialog*>(), nullptr);
}

}  // namespace
}  // namespace halvex
