// Popup menus made for one right-click and thrown away once closed.
//
// An action chosen from such a menu often starts a window, and a window may
// wait as it opens (its list read under a progress bar, a question) in an
// event loop of its own. Run inside the menu's own mouse event, that wait
// would delete the menu, closed by then and due for deletion, under the very
// event Qt is still handling in it. So an action chosen from such a menu runs
// once the menu's event has returned.
#pragma once

#include <functional>

class QAction;
class QMenu;
class QPoint;

namespace vlk::ui {

// `handler` runs when `action` is chosen, after the event that chose it has
// returned; not at all when the widget the menu belongs to is gone by then.
void onChosen(QAction* action, std::function<void()> handler);

// Shows `menu` at the global point `at`; it deletes itself once closed.
void popUpOnce(QMenu* menu, const QPoint& at);

}  // namespace vlk::ui
