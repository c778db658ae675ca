// What vlk99 does once Qt is up; programs/vlk99/main.cpp stays a thin main().
#pragma once

#include <filesystem>
#include <functional>
#include <string>

class QApplication;
class QMainWindow;

namespace vlk::maintenance {

struct BackupProgramOptions {
    std::filesystem::path programFolder;   // empty: Folders::programFolder()
    std::filesystem::path machineFolder;   // empty: Folders::machineFolder()
    std::string tail;                      // the command tail
    // For tests: the frame once shown (modal dialogs meet the kit's modal driver).
    std::function<void(QMainWindow&)> frameHook;
};

// Runs the program until its frame closes; 0 after a normal end, 1 when it
// could not start.
int runBackupProgram(QApplication& app, const BackupProgramOptions& options);

}  // namespace vlk::maintenance
