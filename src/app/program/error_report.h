#pragma once
// Reporting of errors that escape a command: an index outside an array, an
// integer overflow or any other failure ends the command, is shown to the
// user in a message box, and the program goes on.

#include <QString>

#include <exception>
#include <functional>

class QWidget;

namespace halvex {

// Receives the text of an error; the program shows it in a message box,
// tests record it.
using ErrorSink = std::function<void(const QString& text)>;

// The text shown for an error caught as Error.
QString DescribeException(const std::exception_ptr& error);

// The modal error box over Parent (or over the active window when none).
void ShowErrorBox(QWidget* parent, const QString& text);

// Runs Command; an exception it raises goes to Sink instead of further up.
// Returns false when the command ended with an error.
bool RunGuarded(const std::function<void()>& command, const ErrorSink& sink);

}  // namespace halvex
