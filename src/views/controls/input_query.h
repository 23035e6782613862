#pragma once
// The one way the program asks the user for a line of text (the input
// boxes of the section menus, the cutting angle, the grid of the set-up
// dialog). Owners hold an InputQuery so tests can answer in its place.

#include <QString>

#include <functional>

class QWidget;

namespace halvex {

// Shows Caption and Prompt with Value as the text to edit; true with the
// edited text in Value on OK, false (Value unchanged) on Cancel.
using InputQuery =
    std::function<bool(QWidget* parent, const QString& caption, const QString& prompt, QString& value)>;

// The desktop's input box.
bool AskWithInputBox(QWidget* parent, const QString& caption, const QString& prompt, QString& value);

}  // namespace halvex
