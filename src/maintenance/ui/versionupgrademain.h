// What krn does once Qt is up: its frame "VLK Utility - [...]" and the
// progress window "Upgrade Statistics..." over the version upgrade's steps
// (maintenance/versionupgrade.h); programs/krn/main.cpp stays a thin main().
#pragma once

#include <filesystem>
#include <functional>
#include <string>

class QApplication;

namespace vlk::ui {
class StatusProgressWindow;
}

namespace vlk::maintenance {

// The file krn keeps its frame's place in, beside the main program's, so
// that neither moves the other's frame.
inline constexpr std::string_view UpgradeWindowSettingsName = "TWB_VLK_KRN.INI";

struct VersionUpgradeOptions {
    std::filesystem::path programFolder;   // empty: Folders::programFolder()
    std::filesystem::path machineFolder;   // empty: Folders::machineFolder()
    std::string tail;                      // the command tail
    // For tests and screenshots: called with the progress window at each
    // step's text.
    std::function<void(ui::StatusProgressWindow&)> progressHook;
};

// Runs the upgrade with its windows; 0 after all steps, 1 after a stop.
// Where nobody can see a window, messages go to stderr and questions are
// answered No.
int runVersionUpgradeProgram(QApplication& app, const VersionUpgradeOptions& options);

}  // namespace vlk::maintenance
