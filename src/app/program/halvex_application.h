#pragma once
// The application object. Every event passes through its notify, which is
// the last place an exception thrown by an event handler (a paint, a mouse
// or key handler of a view) can be caught before it would end the program:
// there it is reported and the event counts as handled. Qt's own frames
// between here and the handler run no clean-up for an exception, so this
// is the last resort: commands catch their errors where they are connected
// (TMainForm::ConnectCommand).

#include <QApplication>

#include "app/program/error_report.h"

namespace halvex {

class HalvexApplication : public QApplication {
  Q_OBJECT

 public:
  HalvexApplication(int& argc, char** argv);

  bool notify(QObject* receiver, QEvent* event) override;

  // Where errors go; by default the error box over the active window.
  void setErrorSink(ErrorSink sink);
  const ErrorSink& errorSink() const { return sink_; }

 private:
  void showOnce(const QString& text);

  ErrorSink sink_;
  bool showingError_ = false;
};

// The body of HalvexApplication::notify: delivers Event through Deliver
// and reports an exception to Sink. Returns Deliver's result, or true when
// the handler failed (the event must not travel on to a parent).
bool NotifyGuarded(const std::function<bool()>& deliver, const ErrorSink& sink);

}  // namespace halvex
