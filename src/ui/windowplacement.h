// A window's position and size kept in the window-settings file under its
// procedure's name, so that it opens where the user left it; and never so
// small that its controls are cut off.
#pragma once

#include <filesystem>
#include <string_view>

class QWidget;

namespace vlk::ui {

// Gives the window the smallest size its controls need as its minimum, then
// moves and sizes it as saved (no smaller), keeping it on a screen that is
// there now; places nothing when nothing usable was saved or the settings
// file is empty.
void restoreWindowPlacement(QWidget& window, const std::filesystem::path& settingsFile, std::string_view section);
// False when the settings file could not be written (nobody is told).
bool saveWindowPlacement(const QWidget& window, const std::filesystem::path& settingsFile, std::string_view section);

}  // namespace vlk::ui
