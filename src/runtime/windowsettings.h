// Where every window keeps its place between runs: one section per window in
// the per-machine window-settings file, named after the window's procedure.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace vlk {

// A window's place in the window-settings file: its section holds Maximize and
// Minimize ("Yes"/"No") and XPos, YPos, Width, Height.
struct WindowPlacement {
    bool maximized = false;
    bool minimized = false;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
// nullopt when the section holds no complete position and size (never saved,
// or edited by hand into nonsense).
std::optional<WindowPlacement> readWindowPlacement(const std::filesystem::path& settingsFile,
                                                   std::string_view section);
bool writeWindowPlacement(const std::filesystem::path& settingsFile, std::string_view section,
                          const WindowPlacement& placement);

}  // namespace vlk
