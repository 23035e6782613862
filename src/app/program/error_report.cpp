/*
 * Turns any exception that escapes a command into text for the user and passes it to a sink, so a
 * failing command ends and the program goes on; ShowErrorBox is how the program shows that text.
 */
#include "app/program/error_report.h"

#include <QApplication>
#include <QMessageBox>

#include <new>

namespace halvex {

QString DescribeException(const std::exception_ptr& error) {
  try {
    // Rethrowing lets the catch clauses below sort the error by type; bad_alloc must be caught
    // before std::exception because it derives from it.
    std::rethrow_exception(error);
  } catch (const std::bad_alloc&) {
    // The library's own text ("std::bad_alloc") says nothing to a user.
    return QStringLiteral("There is not enough memory for this step: use fewer stations or a coarser mesh.");
  } catch (const std::exception& e) {
    const QString text = QString::fromLocal8Bit(e.what());
    return text.isEmpty() ? QStringLiteral("Unknown error") : text;
  } catch (...) {
    return QStringLiteral("Unknown error");
  }
}

void ShowErrorBox(QWidget* parent, const QString& text) {
  if (parent == nullptr) parent = QApplication::activeWindow();
  QMessageBox::critical(parent, QStringLiteral("Halvex2D"), text);
}

bool RunGuarded(const std::function<void()>& command, const ErrorSink& sink) {
  try {
    command();
    return true;
  } catch (...) {
    const QString text = DescribeException(std::current_exception());
    if (sink) sink(text);
    return false;
  }
}

}  // namespace halvex
