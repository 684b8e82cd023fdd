#pragma once
// What a widget has just shown or has to say anew, told to a screen reader: a read-only part of the
// widget of its own that takes the reader's focus while the widget has the keyboard's.
#include <QAccessible>
#include <QString>

class QWidget;

namespace platform {

// The role of text read by its words alone (a question, a page, a line of an analysis): one a
// screen reader does not follow with a role word, as it follows a label with "label".
inline constexpr QAccessible::Role kReadText = QAccessible::Client;

// Tells text as news of w (when w is shown and has the focus); the news's id, 0 when none was told.
// counted: w's own interface counts the news among its children; else a part of w holds it.
unsigned TellNews(QWidget* w, const QString& text, bool counted = false);
// Ends the news of that id, if any, and sets it to 0; tell: whether to tell the accessibility
// framework it went.
void DropNews(unsigned& id, bool tell);

}  // namespace platform
