// An entry whose value was refused, as its field was left or as the window's
// OK or Enter checked it, takes the focus back with its text selected, so
// that what the user types next replaces the refused value instead of
// running on after it.
#pragma once

class QLineEdit;

namespace vlk::ui {

// Focuses `line` and selects its text (a read-only line is only focused).
// Selected again once the event at hand is done: a check run as the line
// was left runs before the line lets go of its selection, and the window
// may not have its turn back yet from the message that told the refusal.
void focusRefused(QLineEdit* line);

}  // namespace vlk::ui
