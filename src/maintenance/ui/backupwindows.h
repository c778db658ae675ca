// The backup and restore program's three windows: Backup, Restore and the
// removal of old backups. Each is a filter-window definition opened as a
// child of the program's frame; the work itself is done by the Qt-free
// backup, restore and removal code. Cancel, Close and Escape leave each of
// them checking nothing; every other button checks the entries first.
#pragma once

#include "maintenance/serverdataset.h"

class QWidget;

namespace vlk::ui {
class FilterWindow;
}

namespace vlk::maintenance {

class BackupFrame;

// The password of a database server's login, typed unseen; it goes straight
// into the connection's ServerPassword and is kept nowhere else.
ServerPasswordAsk passwordDialog(QWidget* parent);

// The controls of the Backup window.
enum BackupControl : int { BackupDestination = 1, BackupMethod, BackupVolumeSize, BackupUserType };
// The controls of the Restore window.
enum RestoreControl : int { RestoreMethod = 1, RestoreUserType };
// The controls of the window removing old backups.
enum RemoveControl : int { RemoveFolder = 1, RemoveDate, RemoveList, RemoveListed };

// Opened, not yet laid into the frame; null when the window may not open.
ui::FilterWindow* makeBackupWindow(BackupFrame& frame);
ui::FilterWindow* makeRestoreWindow(BackupFrame& frame);
ui::FilterWindow* makeRemoveWindow(BackupFrame& frame);

}  // namespace vlk::maintenance
