// The backup and restore program's frame: its File menu and toolbar open the
// Backup, Restore and Remove windows; it ends the program once a Backup or
// Restore window has done its work.
#pragma once

#include "ui/mainframe.h"

class QTimer;

namespace vlk {
class AccessControl;
class UserPort;
}  // namespace vlk

namespace vlk::maintenance {

class BackupProgram;

class BackupFrame : public ui::MainFrame {
public:
    BackupFrame(BackupProgram& program, AccessControl& access, QWidget* parent = nullptr);

    BackupProgram& program() { return program_; }
    AccessControl& access() { return access_; }

    QWidget* openBackup();
    QWidget* openRestore();
    QWidget* openRemove();

    // The weekday and today's date in long form: "Thursday, December 17, 2026".
    static QString statusDate();

private:
    QWidget* openWhole(QWidget* window, const QString& procedure);
    void tick();

    BackupProgram& program_;
    AccessControl& access_;
    QTimer* timer_;
};

}  // namespace vlk::maintenance
