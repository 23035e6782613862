// A long read shows the wait cursor and a status text and keeps the window
// painting; a short one shows nothing; an error comes through.

#include <gtest/gtest.h>

#include <QApplication>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "app/window/busy_read.h"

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

}  // namespace
}  // namespace halvex
