#include "app/program/error_report.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>

#include <climits>
#include <new>
#include <stdexcept>

#include "app/program/halvex_application.h"
#include "engine/base/checked_int.h"
#include "engine/base/dyn_array.h"
#include "engine/base/errors.h"

namespace halvex {
namespace {

TEST(RunGuarded, ReportsTheTextOfEveryKindOfErrorAndTellsTheCommandFailed) {
  struct Case {
    const char* name;
    std::function<void()> command;
    QString text;
  };
  const Case cases[] = {
      {"index", [] { DynArray<double> a(3); a[5] = 1.0; }, QStringLiteral("Index 5 is outside an array of length 3")},
      {"overflow", [] { CheckedAdd(INT_MAX, 1); }, QStringLiteral("Integer overflow in addition")},
      {"standard", [] { throw std::runtime_error("Disk full"); }, QStringLiteral("Disk full")},
      {"other", [] { throw 42; }, QStringLiteral("Unknown error")},
  };
  for (const Case& c : cases) {
    QStringList reported;
    EXPECT_FALSE(RunGuarded(c.command, [&](const QString& text) { reported << text; })) << c.name;
    EXPECT_EQ(reported, QStringList{c.text}) << c.name;
  }
  QStringList reported;
  EXPECT_TRUE(RunGuarded([] {}, [&](const QString& text) { reported << text; }));
  EXPECT_TRUE(reported.isEmpty());
}

// A receiver whose handler of a posted event fails. (Input events would
// do as well, but Qt gives up a little of its own bookkeeping when an
// exception passes through its input dispatch, which the leak checker of
// the sanitizer build reports.)
class FailingReceiver : public QObject {
 public:
  bool event(QEvent* e) override {
    if (e->type() != QEvent::User) {
      ++others;
      return QObject::event(e);
    }
    DynArray<int> cells(2);
    cells[2] = 0;
    return true;
  }
  int others = 0;
};

TEST(NotifyGuarded, AnErrorInAnEventHandlerIsReportedAndTheEventEndsThere) {
  FailingReceiver receiver;
  QEvent failing(QEvent::User);
  QStringList reported;
  const bool handled = NotifyGuarded([&] { return QApplication::instance()->notify(&receiver, &failing); },
                                     [&](const QString& text) { reported << text; });
  EXPECT_TRUE(handled);
  EXPECT_EQ(reported, QStringList{QStringLiteral("Index 2 is outside an array of length 2")});

  // The application keeps delivering events afterwards.
  QEvent other(static_cast<QEvent::Type>(QEvent::User + 1));  // an event it handles
  NotifyGuarded([&] { return QApplication::instance()->notify(&receiver, &other); },
                [&](const QString& text) { reported << text; });
  EXPECT_EQ(receiver.others, 1);
  EXPECT_EQ(reported.size(), 1);
}

}  // namespace
}  // namespace halvex

namespace halvex {
namespace {

// Running out of memory is said in words, not by the library's class name.
TEST(DescribeException, RunningOutOfMemoryIsSaidInWords) {
  const QString text = DescribeException(std::make_exception_ptr(std::bad_alloc()));
  EXPECT_FALSE(text.contains(QStringLiteral("bad_alloc"))) << text.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("not enough memory"))) << text.toStdString();
}

}  // namespace
}  // namespace halvex
