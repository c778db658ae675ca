// Tab goes through a window's controls as they stand in its layouts: a
// column top to bottom, a row left to right (right to left for a row laid
// so), a grid or a form row by row, each box, page and list part whole in
// its place, and the pages of tabs each in turn after their tab bar. Every
// window of the kit takes the order as its controls stand and again each
// time it shows (ui/procedurewindow.h), so that a button a window adds once
// it stands comes in where it stands, not last as Qt puts it.
#pragma once

#include <QList>

class QWidget;

namespace vlk::ui {

// The controls of `window` in the order its layouts stand them: each
// control once (a list, a drop list or a spin box as one, its inner parts
// its own), the containers gone into; a child no layout holds is left out.
QList<QWidget*> controlsInLayoutOrder(QWidget& window);

// Sets the window's focus chain in that order, a control that takes no
// focus now placed too, so that once it does (a field unlocked) Tab finds
// it where it stands.
void followLayoutInTabOrder(QWidget& window);

}  // namespace vlk::ui
