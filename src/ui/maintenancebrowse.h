// The maintenance browse: a list over a member's table (tabs per order,
// locators, the header sort) with Insert, Edit, Delete, Print and Close, each
// running the member's form (procedure 1) with its request. After a form that
// completed an insert or a change the list shows the record written.
//
// Protected windows take their rights from the member's control list: a
// refused Access keeps the window from opening, a refused button is hidden
// (or disabled) and its work is not done by the keys either, and the rights
// are read anew whenever the window regains the focus. With the level test,
// below the supervisor's level the list ignores Insert, Delete, double click
// and right click.
#pragma once

#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/formmember.h"
#include "ui/listdefinition.h"
#include "ui/procedurewindow.h"
#include "ui/updateform.h"

class QHBoxLayout;
class QMenu;
class QPushButton;

namespace vlk {
class AccessControl;
}

namespace vlk::reports {
class ReportHost;
}

namespace vlk::ui {

class MaintenanceBrowse;
class ProcedureRegistry;

struct BrowseMember : ListDefinition {
    FormDefinition form;                      // procedure 1
    QString insertTip, editTip, deleteTip;
    QString closeTip = QStringLiteral("Close the browse window");
    bool deletes = true;                      // false: no Delete at all
    bool levelTest = false;
    // Prints the list (the current tab's order, 1 or 2); empty with
    // printButton: Print is there but not yet available.
    bool printButton = false;
    QString printTip;
    std::function<void(DataContext&, int order)> print{};
    // Prints the list through the report engine, on the window's report host.
    std::function<Response(DataContext&, reports::ReportHost&)> report{};
    // Runs the form in place of the kit's update form: the response, and the
    // record written in `written`.
    std::function<Response(DataContext&, Request, std::int64_t rowid, std::int64_t* written, QWidget* parent)>
        runForm{};
    // Double click and Enter on the list; empty: Edit.
    std::function<void(MaintenanceBrowse&)> doubleClick{};
    // What the member adds to the window (a Select button).
    std::function<void(MaintenanceBrowse&)> dress{};
};

class MaintenanceBrowse : public ProcedureDialog {
public:
    // Works on a context of its own over `ctx`'s connection; `request` is
    // what the caller asked (View: no update controls; Select: Close cancels).
    MaintenanceBrowse(DataContext& ctx, BrowseMember def, AccessControl* access, std::filesystem::path settingsFile,
                      Request request = Request::None, QWidget* parent = nullptr);
    ~MaintenanceBrowse() override;

    // False when the rights refuse the window: it must not open.
    bool allowed() const { return rights_.mayOpen(); }
    const BrowseMember& member() const { return def_; }
    DataContext& context() const { return ctx_; }
    BrowseView& browse() const { return *view_; }
    BrowseModel& model() const { return *model_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }
    QPushButton* printButton() const { return print_; }
    QPushButton* closeButton() const { return close_; }
    QMenu* rowMenu() const { return rowMenu_; }
    // The row of buttons, for what a member adds (at the left).
    QHBoxLayout* buttonRow() const { return buttons_; }
    Response response() const { return response_; }

    // Runs procedure 1 with the request, as the buttons do; the form's
    // response (Cancelled when the rights or the request refuse it).
    Response run(Request request);
    // Positions on the record `rowid`, reading the list again.
    void showRecord(std::int64_t rowid);
    // Reads the rights anew and applies them.
    void refreshRights();
    // The list keys and mouse pass the level test.
    bool listKeysPass() const;
    // A control the member added, shown only with the right of `entry` of
    // its control list (hidden or disabled as the member's rights say).
    void protectControl(QWidget* control, std::string entry);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyRights();
    void updateButtons();
    void activateRow();

    DataContext& ctx_;
    BrowseMember def_;
    AccessControl* access_;
    Request request_;
    WindowRights rights_;
    BrowseModel* model_ = nullptr;
    BrowseView* view_ = nullptr;
    QPushButton* insert_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* close_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    QMenu* rowMenu_ = nullptr;
    std::vector<std::pair<QWidget*, std::string>> protected_;
    Response response_ = Response::Cancelled;
};

// The browse of `def`, or nullptr when the rights refuse the window: the
// refusal is told and GLOBALRESPONSE of `ctx` is Cancelled.
MaintenanceBrowse* openMaintenanceBrowse(DataContext& ctx, BrowseMember def, AccessControl* access,
                                         const std::filesystem::path& settingsFile, Request request = Request::None,
                                         QWidget* parent = nullptr);

// The member made anew each time its window opens.
using BrowseMemberFactory = std::function<BrowseMember(AccessControl* access, const std::filesystem::path& settingsFile)>;

// Registers the member's browse as the frame procedure `procedure`: the
// frame's context, access control and window-settings file go to it.
void registerBrowse(ProcedureRegistry& registry, const QString& procedure, BrowseMemberFactory make);

}  // namespace vlk::ui
