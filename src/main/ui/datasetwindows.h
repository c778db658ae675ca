// The data-set list, from which the user chooses the flock's data to work on,
// and the form that adds a data set or renames one: both members of the
// form kit.
#pragma once

#include <optional>
#include <string>

#include "session/datasets.h"
#include "session/programrun.h"
#include "runtime/datacontext.h"
#include "ui/maintenancebrowse.h"
#include "ui/updateform.h"

class QLineEdit;
class QPushButton;

namespace vlk {
class AccessControl;
}  // namespace vlk

namespace vlk::main {

using session::DataSetControlList;

// One data-set record: insert, change (the name only) or view.
class EditDataSets : public ui::UpdateForm {
public:
    // Its place is kept under "EditDataSets" in `settingsFile` (empty: none).
    // An insert offers the record's name and folder; a change or a view shows
    // the data set of the record's number as stored.
    EditDataSets(DataContext& ctx, AccessControl& access, Request request, const session::DataSetRecord& record,
                 const std::filesystem::path& settingsFile = {}, QWidget* parent = nullptr);

    // The record as stored once accepted (an insert has its number then).
    const session::DataSetRecord& record() const { return record_; }
    QLineEdit* nameEdit() const;
    QLineEdit* folderEdit() const;

    void accept() override;

private:
    // The data set in the form's buffer now.
    session::DataSetRecord buffered() const;

    DataContext& ctx_;
    session::DataSetRecord record_;
};

// The list of data sets. Accepted means a data set was chosen; the caller
// then switches to it (ProgramRun::switchDataSet). Insert and Edit follow the
// user's rights for "SelectFlockDataset"; data sets are never deleted here.
class SelectFlockDataset : public ui::MaintenanceBrowse {
public:
    SelectFlockDataset(DataContext& ctx, AccessControl& access, const std::filesystem::path& programFolder,
                       const std::filesystem::path& settingsFile, QWidget* parent = nullptr);

    std::optional<session::DataSetChoice> choice() const { return choice_; }
    QPushButton* selectButton() const { return select_; }

    void insertDataSet() { run(Request::Insert); }
    void editDataSet() { run(Request::Change); }
    void selectDataSet();

private:
    std::optional<session::DataSetChoice> choice_;
    QPushButton* select_ = nullptr;
};

}  // namespace vlk::main
