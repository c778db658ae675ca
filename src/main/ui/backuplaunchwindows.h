// The backup and restore windows of the File menu: the user picks the backup
// method (and for a backup the volume size); the button hands the choice to
// BackupLaunch, which checks, starts the backup program and has the frame
// close this program. The window closes after the button whatever came of it.
//
// Both are plain widgets for the frame to show as MDI children; their object
// name is the procedure name, under which the frame keeps their placement.
#pragma once

#include <QWidget>

#include "main/backuplaunch.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vlk::ui {
class ProcedureWindow;
}

namespace vlk {
class UserPort;
}

namespace vlk::session {
class ProgramRun;
}

namespace vlk::main {


class CreateVLKSBackup : public QWidget {
public:
    // nullptr when the window may not open (a work station); the reason has
    // been shown.
    static CreateVLKSBackup* open(BackupLaunch launch, QWidget* parent = nullptr);
    static CreateVLKSBackup* open(session::ProgramRun& run, UserPort& port, QWidget* parent = nullptr);

    QRadioButton* singleFileButton() const { return singleFile_; }
    QRadioButton* multipleVolumesButton() const { return multipleVolumes_; }
    QGroupBox* volumeSizeBox() const { return volumeSize_; }
    QRadioButton* oneMegabyteButton() const { return oneMegabyte_; }
    QRadioButton* twoMegabyteButton() const { return twoMegabyte_; }
    QLabel* explanationLabel() const { return explanation_; }
    QPushButton* backupButton() const { return backup_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    CreateVLKSBackup(BackupLaunch launch, QWidget* parent);
    void methodChosen();
    void start();

    ui::ProcedureWindow* procedure_;
    BackupLaunch launch_;
    QRadioButton* singleFile_;
    QRadioButton* multipleVolumes_;
    QGroupBox* volumeSize_;
    QRadioButton* oneMegabyte_;
    QRadioButton* twoMegabyte_;
    QLabel* explanation_;
    QPushButton* backup_;
    QPushButton* cancel_;
};

class RestoreVLKSTables : public QWidget {
public:
    // nullptr when the window may not open (a work station, a user below the
    // supervisor level); the reason has been shown.
    static RestoreVLKSTables* open(BackupLaunch launch, QWidget* parent = nullptr);
    static RestoreVLKSTables* open(session::ProgramRun& run, UserPort& port, QWidget* parent = nullptr);

    QRadioButton* singleFileButton() const { return singleFile_; }
    QRadioButton* multipleVolumesButton() const { return multipleVolumes_; }
    QLabel* explanationLabel() const { return explanation_; }
    QPushButton* restoreButton() const { return restore_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    RestoreVLKSTables(BackupLaunch launch, QWidget* parent);
    void start();

    ui::ProcedureWindow* procedure_;
    BackupLaunch launch_;
    QRadioButton* singleFile_;
    QRadioButton* multipleVolumes_;
    QLabel* explanation_;
    QPushButton* restore_;
    QPushButton* cancel_;
};

}  // namespace vlk::main
