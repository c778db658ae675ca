/*
 * Runs the backup and restore program from start to exit code. The program object is started
 * first, since the data folder and user type it then holds decide which database the users are
 * read from. The access control built on that database is handed to the frame, whose windows do
 * the work inside the event loop. Once the loop ends, the placement is saved, any log-in closed
 * and the program finished.
 */
#include "maintenance/ui/backupmain.h"

#include "session/startupsettings.h"
#include "maintenance/backupprogram.h"
#include "maintenance/serverdataset.h"
#include "maintenance/ui/backupframe.h"
#include "maintenance/ui/backupwindows.h"
#include "runtime/accesscontrol.h"
#include "runtime/folders.h"
#include "runtime/userport.h"
#include "ui/qtuserport.h"
#include "ui/windowplacement.h"

#include <QApplication>
#include <QTimer>

namespace vlk::maintenance {

int runBackupProgram(QApplication& app, const BackupProgramOptions& options)
{
    const std::filesystem::path programFolder =
        options.programFolder.empty() ? Folders::programFolder() : options.programFolder;
    const std::filesystem::path machineFolder =
        options.machineFolder.empty() ? Folders::machineFolder() : options.machineFolder;

    ui::QtUserPort port;
    BackupProgram program(programFolder, port);
    const CommandTail tail = parseCommandTail(options.tail);
    if (!program.start(tail)) return 1;
    // Restoring asks for a supervisor, checked against the installation's
    // users: on the data set's server when it is kept on one, as every
    // workstation logs in there, else in the program folder's database.
    std::unique_ptr<Database> usersServer;
    std::string why;
    if (!openUsersServer(program.dataFolder(), program.userType == 'B', passwordDialog(nullptr), usersServer, &why)) {
        port.message("The users of the data set in " + program.dataFolder().string() + " cannot be read:\r" + why,
                     "Velkora", Icon::Exclamation, Button::Ok);
        // The program has started by now, so this early return finishes it as the normal end does.
        program.finish();
        return 1;
    }
    // Both possible databases are declared before access and so outlive it.
    AccessControl access(usersServer ? *usersServer : program.database(), session::readSuperUserName(programFolder));

    BackupFrame frame(program, access);
    Folders::ensureFolder(machineFolder);
    frame.setWindowSettingsFile(session::windowSettingsPath(machineFolder, session::BackupWindowSettingsName));
    ui::restoreWindowPlacement(frame, frame.windowSettingsFile(), "Main");
    frame.show();
    if (tail.openBackup)
        frame.openBackup();
    else if (tail.openRestore)
        frame.openRestore();
    if (options.frameHook) {
        auto hook = options.frameHook;
        // A zero timer fires only once exec() runs, so the hook meets a live event loop; it is
        // captured by copy.
        QTimer::singleShot(0, &frame, [&frame, hook] { hook(frame); });
    }
    const int rc = app.exec();
    ui::saveWindowPlacement(frame, frame.windowSettingsFile(), "Main");
    // A supervisor's log-in made for a restore can still be open here.
    if (access.loggedIn()) access.logOut();
    program.finish();
    return rc;
}

}  // namespace vlk::maintenance
