// What the main program does once Qt is up: the log-in, the start-up, the
// frame, and the shutdown when the frame closes. programs/vlk/main.cpp stays a
// thin main().
#pragma once

#include <functional>

#include "session/programrun.h"

class QApplication;
class QMainWindow;

namespace vlk::ui {
class ProcedureRegistry;
}

namespace vlk::main {

struct ProgramOptions {
    session::RunEnvironment environment = session::RunEnvironment::standard();
    // Called with the frame once it is shown, for tests and scripted
    // demonstrations (modal dialogs meet the kit's modal driver). Empty:
    // nothing is called.
    std::function<void(QMainWindow&)> frameHook;
};

// Exit codes: 0 after a normal end, a cancelled log-in, a refusal of the
// rights or a question the user answered No to end the start; 1 when the
// program stopped because something failed.
inline constexpr int ExitFailure = 1;

// Every window library the program links registers its procedures here,
// before the frame builds its menus.
void registerProcedures(ui::ProcedureRegistry& registry);

// Runs the program until the user closes the frame; returns the exit code.
int runProgram(QApplication& app, ProgramOptions options = {});

// Shows the frame without logging in or touching any data, and closes it at
// once: a check that the installation can open its windows.
int runSmokeTest(QApplication& app);

}  // namespace vlk::main
