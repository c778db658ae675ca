// vlk99, the backup and restore program. The main program starts it with
// the switches of its backup and restore windows (for example
// "/S /M2 /RUGSTEUN" or "/B /S /RESTORE"); started without any, every window
// offers its options.
#include "maintenance/backupprogram.h"
#include "maintenance/ui/backupmain.h"

#include <QApplication>

#include <clocale>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // QApplication takes the user's locale for the C library too; numbers in
    // files, SQL and typed text are read and written with a point whatever it is.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Velkora Backup"));
    // QApplication has taken its own options out of argv; the rest is the tail.
    vlk::maintenance::BackupProgramOptions options;
    options.tail = vlk::maintenance::commandTailOf(argc, argv);
    return vlk::maintenance::runBackupProgram(app, options);
}
