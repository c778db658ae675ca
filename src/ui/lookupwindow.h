// The lookup: a modal list from which the caller picks one record.
//
// Opened with the select request, it keeps a copy of the table's buffer; Select
// (the button, Enter, a double-click, the list's right-click menu) re-reads the highlighted row's whole
// record into the table's buffer and completes; Cancel, or any other close,
// puts the copy back and reports cancelled. A browse-or-select window opened
// without the request is a plain browse that Close completes.
#pragma once


#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/datacontext.h"
#include "ui/browsemodel.h"
#include "ui/listdefinition.h"
#include "ui/procedurewindow.h"

class QAction;
class QMenu;
class QPushButton;

namespace vlk {
struct TableState;
}

namespace vlk::ui {

class BrowseView;

// What the window adds to its list.
struct LookupSetup {
    std::filesystem::path settingsFile;      // the per-machine window-settings file
    // Also a plain browse: without the select request Select is hidden, and
    // the Close button (in place of Cancel) reports completed.
    bool browseOrSelect = false;
    std::vector<FieldId> carried;            // read besides the list's queue (a detail's links)
};

// A second list beside the first whose rows follow the first list's
// highlighted row. It has no Select of its own; a completed Select also puts
// its highlighted row into its table's buffer (cleared when it is empty), and
// a cancel restores that buffer.
struct LookupDetailSetup {
    // The detail's conditions for the first list's row (-1: none highlighted).
    std::function<std::vector<BrowseCondition>(int masterRow)> follow;
    bool focusMaster = false;  // the focus goes back to the first list after each change
};

class LookupWindow : public ProcedureDialog {
    Q_OBJECT
public:
    // Reads the request from the table's context and clears the request and
    // response there; a select request saves the table's buffer. The list's
    // conditions are taken from `context` and the table's buffer.
    LookupWindow(TableManager& table, ListDefinition list, LookupSetup setup, LookupContext context = {},
                 QWidget* parent = nullptr);
    ~LookupWindow() override;

    BrowseView& browse() const { return *view_; }
    BrowseModel& model() const { return *model_; }
    const LookupContext& context() const { return context_; }
    Request request() const { return request_; }
    QPushButton* selectButton() const { return select_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The list's right-click menu, whose Select counts as pressing the button.
    QMenu* rowMenu() const { return rowMenu_; }
    QAction* selectAction() const { return selectAction_; }

    BrowseView& addDetail(TableManager& table, const ListDefinition& list, LookupDetailSetup setup);
    BrowseView* detail() const { return detailView_; }

    // After the window closed: whether a row was chosen, and which.
    bool completed() const { return completed_; }
    std::int64_t chosenRowid() const { return chosen_; }

    // Selects the highlighted row, as the Select button does.
    void selectHighlighted();

    void done(int result) override;

private:
    void updateSelect();
    void followMaster(int row);
    void closeClicked();
    void showRowMenu(const QPoint& at);

    TableManager& table_;
    ListDefinition list_;
    LookupSetup setup_;
    LookupContext context_;
    Request request_ = Request::None;
    std::unique_ptr<TableState> saved_;
    BrowseModel* model_ = nullptr;
    BrowseView* view_ = nullptr;
    QPushButton* select_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QMenu* rowMenu_ = nullptr;
    QAction* selectAction_ = nullptr;
    bool completed_ = false;
    std::int64_t chosen_ = 0;
    bool closed_ = false;
    TableManager* detailTable_ = nullptr;
    std::unique_ptr<TableState> detailSaved_;
    LookupDetailSetup detailSetup_;
    BrowseModel* detailModel_ = nullptr;
    BrowseView* detailView_ = nullptr;
};

}  // namespace vlk::ui
