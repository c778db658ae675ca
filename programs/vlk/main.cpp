// vlk, the main program. Start-up belongs in vlk::main::runProgram; this file
// only reads the options that need no window.
#include "dictionary/library.h"
#include "main/ui/program.h"

#include <QApplication>

#include <clocale>
#include <cstring>
#include <iostream>

namespace {

constexpr const char* kUsage =
    "usage: vlk [--version] [--smoke-test] [Qt options]\n"
    "  --version     print the version and exit\n"
    "  --smoke-test  open the main window without logging in and close it at once\n";

}  // namespace

int main(int argc, char* argv[])
{
    // Before QApplication, so that these work without a display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::cout << vlk::dict::FCVERSION() << '\n';
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0) {
            std::cout << kUsage;
            return 0;
        }
    }

    QApplication app(argc, argv);
    // QApplication takes the user's locale for the C library too; numbers in
    // files, SQL and typed text are read and written with a point whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Velkora"));

    // QApplication has taken its own options out of argv; what is left is ours.
    bool smokeTest = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--smoke-test") == 0) {
            smokeTest = true;
        } else {
            std::cerr << "vlk: unknown option " << argv[i] << '\n' << kUsage;
            return 2;
        }
    }
    if (smokeTest) return vlk::main::runSmokeTest(app);
    return vlk::main::runProgram(app);
}
