// krn, the version upgrade program (maintenance/versionupgrade.h). The main
// program runs it after the structure upgrade, with "/N", "/S" or "/B", and
// waits for it; its exit status says whether every step ran.
#include "maintenance/backupprogram.h"
#include "maintenance/ui/versionupgrademain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkora Upgrade"));
    vlk::maintenance::VersionUpgradeOptions options;
    options.tail = vlk::maintenance::commandTailOf(argc, argv);
    return vlk::maintenance::runVersionUpgradeProgram(app, options);
}
