#include "app/program/halvex_application.h"

namespace halvex {

HalvexApplication::HalvexApplication(int& argc, char** argv)
    : QApplication(argc, argv), sink_([this](const QString& text) { showOnce(text); }) {}

void HalvexApplication::showOnce(const QString& text) {
  // The box runs its own event loop; a handler that fails on every repaint
  // would otherwise stack one box on another.
  if (showingError_) return;
  showingError_ = true;
  ShowErrorBox(nullptr, text);
  showingError_ = false;
}

bool HalvexApplication::notify(QObject* receiver, QEvent* event) {
  return NotifyGuarded([&] { return QApplication::notify(receiver, event); }, sink_);
}

void HalvexApplication::setErrorSink(ErrorSink sink) { sink_ = std::move(sink); }

bool NotifyGuarded(const std::function<bool()>& deliver, const ErrorSink& sink) {
  bool handled = true;
  RunGuarded([&] { handled = deliver(); }, sink);
  return handled;
}

}  // namespace halvex
