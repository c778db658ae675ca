// vlk99, the backup and restore program. The main program starts it with
// the switches of its backup and restore windows (for example
// "/S /M2 /RUGSTEUN" or "/B /S /RESTORE"); started without any, every window
// offers its options.
#include "maintenance/backupprogram.h"
#include "maintenance/ui/backupmain.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Velkora Backup"));
    // QApplication has taken its own options out of argv; the rest is the tail.
    vlk::maintenance::BackupProgramOptions options;
    options.tail = vlk::maintenance::commandTailOf(argc, argv);
    return vlk::maintenance::runBackupProgram(app, options);
}
