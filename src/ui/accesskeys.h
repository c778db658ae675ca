// Access keys kept to the part of a window the focus stands in. A window
// may hold several lists, each with its own Insert, Edit and Delete, or
// several option boxes offering the same choices: Qt takes such a key as
// ambiguous and only moves the focus between the controls that share it.
// Kept to a part, the key pressed while the focus stands in that part
// presses that part's own control; pressed elsewhere, Qt's own handling
// stands.
#pragma once

#include <QList>

class QAbstractButton;
class QWidget;

namespace vlk::ui {

// The property a control kept to a part carries: the part's name, the same
// for every control of one part.
inline constexpr const char* AccessKeyPartProperty = "vlkAccessKeyPart";

// Keeps the access keys of `buttons` to the part made of `where` (the
// buttons themselves among them): while the focus stands on one of them,
// Alt and a button's underlined letter press that button. The keeper lives
// as long as the first button.
void keepAccessKeysToPart(const QList<QWidget*>& where, const QList<QAbstractButton*>& buttons);

}  // namespace vlk::ui
