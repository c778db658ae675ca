// What every window of the kit shows alike once its controls stand: each
// label is the buddy of the field beside it (its access key goes there and a
// screen reader names the field by it), and a field that is disabled stays
// readable, its text as dark as an enabled one's; a field shown through a
// picture says which; a stored text shows on one line.
#pragma once

#include <QColor>
#include <QString>

#include <string>

class QLineEdit;
class QPalette;
class QWidget;

namespace vlk::ui {

// Makes each label of a form row the buddy of its row's field (the first
// control of the row that takes the focus, a box's first option button, else
// the first control), and each label of a grid the buddy of the field in the
// cell right of it; a label whose buddy takes the focus keeps it.
void labelFields(QWidget& window);

// The palette with the disabled texts in the colours of the enabled ones.
QPalette readableWhenDisabled(QPalette palette);
// The palette with the disabled texts greyed, each set on it: what a push or
// tool button shows, so that a button that cannot be pressed looks so.
QPalette greyedWhenDisabled(QPalette palette);
// The widget's palette with its disabled texts greyed from the style's own
// greyed colours, whatever its window's readable palette made of them: a
// choice of an open option group that the rules withhold looks withheld, as
// a button that cannot be pressed does, or a user clicks it for nothing.
QPalette greyedFromStyle(const QWidget& widget);
bool isCommandButton(const QWidget& w);
// Gives the window the readable palette and each of its push and tool
// buttons the greyed one.
void keepReadableWhenDisabled(QWidget& window);

// A stored text as a label or a field of a window shows it: on one line,
// each line break (CR LF, a lone CR or a lone LF) one blank, as the lists and
// prints show it. Every text the kit puts beside or into a field from the
// records (a description, a shown field, a value loaded) goes through it.
QString onOneLine(const QString& text);

// The picture a field's value is shown and typed through, kept on the field
// so that what reads the window (the test that every flock number shows
// whole) knows it; empty for a field of none.
void showThrough(QWidget& field, const std::string& picture);
std::string pictureOf(const QWidget& field);

// Aqua: the colour of a field no user types into, shown only or locked by
// the rules.
inline QColor shownOnlyColour() { return QColor(0x00, 0xFF, 0xFF); }

// A field that only shows a value (one no user types into): read-only,
// passed over by Tab and on aqua, as every field shown only is.
void showOnly(QLineEdit& field);

// What an entry lets the user type: a text no more than its length (the
// characters its field stores); a number through its picture whatever is
// typed, so that a value its field cannot hold reaches the entry's check and
// is refused with what it takes, never cut to another value unseen.
void limitTyping(QLineEdit& entry, int length, const std::string& picture);

}  // namespace vlk::ui
