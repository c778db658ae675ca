// A window's position and size kept in the window-settings file under its
// procedure's name, so that it opens where the user left it.
#pragma once

#include <filesystem>
#include <string_view>

class QWidget;

namespace vlk::ui {

// Moves and sizes the window as saved, keeping it on a screen that is there
// now; does nothing when nothing usable was saved.
void restoreWindowPlacement(QWidget& window, const std::filesystem::path& settingsFile, std::string_view section);
// False when the settings file could not be written (nobody is told).
bool saveWindowPlacement(const QWidget& window, const std::filesystem::path& settingsFile, std::string_view section);

}  // namespace vlk::ui
