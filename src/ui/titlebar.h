// The title bar a frame's child draws for itself (a window of its own has
// the window system's).
#pragma once

#include <QRect>

class QMdiSubWindow;

namespace vlk::ui {

// Where the child's title bar shows its close box, in the child's own
// coordinates; empty when it shows none.
QRect closeBoxOf(const QMdiSubWindow& child);

}  // namespace vlk::ui
