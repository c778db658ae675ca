// What the main program does once Qt is up: today it opens the main window;
// the log-in, the choice of data set and the start-up checks belong here too,
// so that programs/vlk/main.cpp stays a thin main().
#pragma once

class QApplication;

namespace vlk::main {

// Runs the program's windows until the user closes them; returns the exit
// code.
int runProgram(QApplication& app);

}  // namespace vlk::main
