#pragma once
// The application object that widgets need, on the offscreen platform, for
// the benchmarks that draw widgets.

#include <QApplication>

namespace halvex {

inline void EnsureApplication() {
  if (QApplication::instance()) return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "halvex_bench";
  static char* argv[] = {name, nullptr};
  // Lives until the process ends.
  new QApplication(argc, argv);
}

// A member declared before a widget, so the application exists first.
struct ApplicationFirst {
  ApplicationFirst() { EnsureApplication(); }
};

}  // namespace halvex
