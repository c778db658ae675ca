// The right-click menu a flock analysis browse offers a supervisor over its
// list: each item acts as its button does (the operation asks the user's
// right itself). For other users the right button does nothing.
#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace vlk::ui {
struct BrowseMember;
class MaintenanceBrowse;
}  // namespace vlk::ui

namespace vlk::analyses {

struct SupervisorItem {
    QString text;
    std::function<void(ui::MaintenanceBrowse&)> act;
};

// Sets `def`'s list to the level test and its right-click menu to `items`;
// the menu is made on the window as it opens (after `def.dress`, which it
// keeps).
void offerSupervisorMenu(ui::BrowseMember& def, std::vector<SupervisorItem> items);

}  // namespace vlk::analyses
