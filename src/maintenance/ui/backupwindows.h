// The backup and restore program's three windows: Backup, Restore and the
// removal of old backups. Each opens as a child of the program's frame; the
// work itself is done by the Qt-free backup, restore and removal code.
#pragma once

#include <QWidget>

#include <filesystem>
#include <vector>

#include "maintenance/backupremoval.h"
#include "maintenance/serverdataset.h"

class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace vlk::ui {
class ProcedureWindow;
}

namespace vlk::maintenance {

class BackupFrame;
class BackupProgram;

// The password of a database server's login, typed unseen; it goes straight
// into the connection's ServerPassword and is kept nowhere else.
ServerPasswordAsk passwordDialog(QWidget* parent);

// Null when the window may not open.
QWidget* makeBackupWindow(BackupFrame& frame);
QWidget* makeRestoreWindow(BackupFrame& frame);
QWidget* makeRemoveWindow(BackupFrame& frame);

class BackupWindow : public QWidget {
public:
    explicit BackupWindow(BackupFrame& frame, QWidget* parent = nullptr);

    QLineEdit* destinationEdit() const { return destination_; }
    QRadioButton* singleFileButton() const { return singleFile_; }
    QRadioButton* multipleVolumesButton() const { return multipleVolumes_; }
    QGroupBox* volumeSizeBox() const { return volumeSize_; }
    QRadioButton* twoMegabyteButton() const { return twoMegabyte_; }
    QRadioButton* buroUserButton() const { return buroUser_; }
    QPushButton* backupButton() const { return backup_; }

    void startBackup();
    void acceptDestination();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void methodChosen();

    ui::ProcedureWindow* procedure_;
    BackupProgram& program_;
    bool saved_ = false;
    QLineEdit* destination_;
    QGroupBox* method_;
    QRadioButton* singleFile_;
    QRadioButton* multipleVolumes_;
    QGroupBox* volumeSize_;
    QRadioButton* oneMegabyte_;
    QRadioButton* twoMegabyte_;
    QGroupBox* userType_;
    QRadioButton* singleUser_;
    QRadioButton* buroUser_;
    QPushButton* backup_;
};

class RestoreWindow : public QWidget {
public:
    explicit RestoreWindow(BackupFrame& frame, QWidget* parent = nullptr);

    QRadioButton* multipleVolumesButton() const { return multipleVolumes_; }
    QRadioButton* buroUserButton() const { return buroUser_; }
    QPushButton* restoreButton() const { return restore_; }

    void startRestore();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool supervisorPresent();

    ui::ProcedureWindow* procedure_;
    BackupFrame& frame_;
    BackupProgram& program_;
    bool restored_ = false;
    QGroupBox* method_;
    QRadioButton* singleFile_;
    QRadioButton* multipleVolumes_;
    QGroupBox* userType_;
    QRadioButton* singleUser_;
    QRadioButton* buroUser_;
    QPushButton* restore_;
};

class RemoveBackupFilesWindow : public QWidget {
public:
    explicit RemoveBackupFilesWindow(BackupFrame& frame, QWidget* parent = nullptr);

    QLineEdit* folderEdit() const { return folder_; }
    QDateEdit* dateEdit() const { return date_; }
    QTableWidget* list() const { return list_; }
    QLabel* countLabel() const { return count_; }
    QPushButton* compileButton() const { return compile_; }
    QPushButton* removeButton() const { return remove_; }

    void compileList();
    void removeListed();

private:
    bool folderAccepted();

    ui::ProcedureWindow* procedure_;
    BackupFrame& frame_;
    QLineEdit* folder_;
    QDateEdit* date_;
    QTableWidget* list_;
    QLabel* count_;
    QPushButton* compile_;
    QPushButton* remove_;
    std::filesystem::path listedFolder_;
    std::vector<OldBackup> listed_;
};

}  // namespace vlk::maintenance
