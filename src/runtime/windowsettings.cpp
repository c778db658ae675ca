/*
 * Keeps a window's place as six text values in one section of a settings file. Reader and writer
 * share no state, as each call opens the file anew, but they must agree on the key names and on
 * Yes/No.
 */
#include "runtime/windowsettings.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "runtime/inifile.h"

namespace vlk {

namespace fs = std::filesystem;

namespace {

// Case is ignored; the casts matter because tolower is undefined for negative char values.
bool isYes(std::string_view text)
{
    return text.size() == 3 && std::tolower(static_cast<unsigned char>(text[0])) == 'y' &&
           std::tolower(static_cast<unsigned char>(text[1])) == 'e' &&
           std::tolower(static_cast<unsigned char>(text[2])) == 's';
}

}  // namespace

std::optional<WindowPlacement> readWindowPlacement(const fs::path& settingsFile, std::string_view section)
{
    IniFile ini(settingsFile);
    auto number = [&](std::string_view key) -> std::optional<int> {
        const auto text = ini.find(section, key);
        if (!text) return std::nullopt;
        int value = 0;
        const char* end = text->data() + text->size();
        const auto [ptr, ec] = std::from_chars(text->data(), end, value);
        // The whole text must be a number: "12px" parses as 12 but stops at "p", so it is refused,
        // as are "+5" and values beyond int.
        if (ec != std::errc() || ptr != end) return std::nullopt;
        return value;
    };
    WindowPlacement placement;
    const auto x = number("XPos"), y = number("YPos"), width = number("Width"), height = number("Height");
    // Negative positions pass, but a zero or negative size voids the whole placement.
    if (!x || !y || !width || !height || *width <= 0 || *height <= 0) return std::nullopt;
    placement.x = *x;
    placement.y = *y;
    placement.width = *width;
    placement.height = *height;
    placement.maximized = isYes(ini.read(section, "Maximize"));
    placement.minimized = isYes(ini.read(section, "Minimize"));
    return placement;
}

bool writeWindowPlacement(const fs::path& settingsFile, std::string_view section, const WindowPlacement& placement)
{
    IniFile ini(settingsFile);
    // Leaves before save(), so a file that failed to load is not written over.
    if (ini.loadFailed()) return false;
    ini.set(section, "Maximize", placement.maximized ? "Yes" : "No");
    ini.set(section, "Minimize", placement.minimized ? "Yes" : "No");
    ini.set(section, "XPos", std::to_string(placement.x));
    ini.set(section, "YPos", std::to_string(placement.y));
    ini.set(section, "Width", std::to_string(placement.width));
    ini.set(section, "Height", std::to_string(placement.height));
    // With nothing modified, this succeeds without saving.
    return !ini.isModified() || ini.save();
}

}  // namespace vlk
