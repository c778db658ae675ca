// The data-set list, from which the user chooses the flock's data to work on,
// and the form that adds a data set or renames one.
#pragma once

#include <optional>
#include <string>

#include "session/datasets.h"
#include "session/programrun.h"
#include "runtime/datacontext.h"
#include "ui/procedurewindow.h"

class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabBar;

namespace vlk {
class AccessControl;
}  // namespace vlk

namespace vlk::main {

using session::DataSetControlList;

// One data-set record: insert, change (the name only) or view.
class EditDataSets : public ui::ProcedureDialog {
public:
    // Its place is kept under "EditDataSets" in `settingsFile` (empty: none).
    EditDataSets(DataContext& ctx, AccessControl& access, Request request, const session::DataSetRecord& record,
                 const std::filesystem::path& settingsFile = {}, QWidget* parent = nullptr);

    // The record as stored once accepted (an insert has its number then).
    const session::DataSetRecord& record() const { return record_; }
    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* folderEdit() const { return folder_; }
    QPushButton* okButton() const { return ok_; }

    void accept() override;

private:
    DataContext& ctx_;
    AccessControl& access_;
    Request request_;
    session::DataSetRecord record_;
    QLineEdit* name_;
    QLineEdit* folder_;
    QPushButton* ok_;
};

// The list of data sets. Accepted means a data set was chosen; the caller
// then switches to it (ProgramRun::switchDataSet). Insert and Edit follow the
// user's rights for "SelectFlockDataset"; data sets are never deleted here.
class SelectFlockDataset : public ui::ProcedureDialog {
public:
    SelectFlockDataset(DataContext& ctx, AccessControl& access, const std::filesystem::path& programFolder,
                       const std::filesystem::path& settingsFile, QWidget* parent = nullptr);

    // False when the rights refuse the list: it must not open.
    bool allowed() const { return allowed_; }
    std::optional<session::DataSetChoice> choice() const { return choice_; }

    QTableWidget* list() const { return list_; }
    QPushButton* selectButton() const { return select_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }

    void insertDataSet();
    void editDataSet();
    void selectDataSet();
    // Ctrl+F8: the rights editor for this list's control list.
    void editRights();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh(std::uint16_t current = 0);
    // Runs the form where it was last closed; true when it stored the record.
    bool runForm(EditDataSets& form);
    void fetchRights();
    void applyRights();
    bool supervisor();
    bool rightAt(std::size_t position) const;

    DataContext& ctx_;
    AccessControl& access_;
    std::filesystem::path programFolder_;
    std::vector<session::DataSetRecord> sets_;
    std::string rights_;
    bool skipNextFetch_ = false;
    bool allowed_ = false;
    std::optional<session::DataSetChoice> choice_;
    QTableWidget* list_;
    QTabBar* tabs_;
    QPushButton* select_;
    QPushButton* insert_;
    QPushButton* edit_;
    QPushButton* delete_;
    QPushButton* close_;
};

}  // namespace vlk::main
