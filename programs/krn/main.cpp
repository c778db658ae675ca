// krn, the version upgrade program (maintenance/versionupgrade.h). The main
// program runs it after the structure upgrade, with "/N", "/S" or "/B", and
// waits for it; its exit status says whether every step ran.
#include "maintenance/backupprogram.h"
#include "maintenance/ui/versionupgrademain.h"

#include <QApplication>

#include <clocale>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // QApplication takes the user's locale for the C library too; numbers in
    // files, SQL and typed text are read and written with a point whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Velkora Upgrade"));
    vlk::maintenance::VersionUpgradeOptions options;
    options.tail = vlk::maintenance::commandTailOf(argc, argv);
    return vlk::maintenance::runVersionUpgradeProgram(app, options);
}
