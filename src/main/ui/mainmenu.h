// The frame's menus and toolbar as data: every item with its caption (with
// its access key), the procedure it starts, its status-bar text and how it
// is started. The frame builds its menu bar from this table.
#pragma once

#include <span>

namespace vlk::main {

enum MenuFlag : unsigned {
    MenuSeparator = 1,
    MenuSubmenu = 2,       // caption opens a submenu, whose items name it in their path
    MenuFrameThread = 4,   // handled by the frame itself rather than opened as a child window
    MenuClearsAnimal = 8,  // no current animal or flock when the window opens
    MenuBlankMode = 16,    // started with a blank mode: browse only, compile nothing
    MenuPrinter = 32,      // a report: shown with a printer icon
};

struct MenuEntry {
    const char* path;      // the menu, then any submenus, separated by "|"
    const char* caption;   // null for a separator
    const char* action;    // the procedure started, or the frame's own action
    const char* status;    // the status-bar text, may be empty
    unsigned flags;
};

struct ToolbarEntry {
    const char* text;
    const char* action;
    const char* tip;
};

// In menu order: the ten menus and their items.
std::span<const MenuEntry> frameMenu();
// Left to right.
std::span<const ToolbarEntry> frameToolbar();
// The status-bar text of a whole menu, where it has one.
const char* menuStatus(const char* menu);

}  // namespace vlk::main
