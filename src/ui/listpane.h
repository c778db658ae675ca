// One list of a maintenance browse with its Insert, Edit and Delete: the
// list over its member's table, the member's form run with the request, the
// rights of its own entries of the window's control list, the level test and
// the list's keys and mouse. A browse has one for its main list and one for
// each list that follows the main list's highlighted record.
#pragma once

#include <QObject>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/formmember.h"

class QIcon;
class QLabel;
class QMenu;
class QPushButton;
class QString;
class QWidget;

namespace vlk {
class AccessControl;
class DataContext;
}  // namespace vlk

namespace vlk::ui {

class BrowseModel;
class BrowseView;
class ProcedureWindow;
struct BrowseMember;
struct SummaryLabel;

// A button of a browse's button row, with its tip also the status text.
QPushButton* browseButton(const QIcon& icon, const QString& text, const QString& tip, QWidget* parent);

// The labels of `summaries` in one row, their text labels appended to
// `texts`; null when there are none.
QWidget* summaryRow(std::vector<QLabel*>& texts, const std::vector<SummaryLabel>& summaries, QWidget* parent);

class ListPane : public QObject {
public:
    // The list and its buttons are made as children of `window`; the
    // owner places them. `def` must outlive the pane. With `holdReading`
    // the list reads nothing until its owner calls model().releaseReading().
    ListPane(DataContext& ctx, const BrowseMember& def, AccessControl* access, Request request,
             ProcedureWindow& procedure, QWidget& window, bool holdReading = false);
    ~ListPane() override;

    const BrowseMember& member() const { return def_; }
    BrowseView& browse() const { return *view_; }
    BrowseModel& model() const { return *model_; }
    QPushButton* insertButton() const { return insert_; }
    QPushButton* editButton() const { return edit_; }
    QPushButton* deleteButton() const { return delete_; }
    QMenu* rowMenu() const { return rowMenu_; }
    const WindowRights& rights() const { return rights_; }

    // Runs the member's form with the request, as the buttons do; Cancelled
    // when the rights, the request or `mayRun` refuse it.
    Response run(Request request);
    void showRecord(std::int64_t rowid);
    void refreshRights();
    void applyRights();
    void updateButtons();
    bool listKeysPass() const;
    void protectControl(QWidget* control, std::string entry);

    // The check of the entries of the window the list stands in, which that
    // window sets: run before every form and row activation of the list,
    // ahead of the member's own `mayRun` and `activate`, so that no member
    // leaves it out; false refuses the action.
    void checkFirst(std::function<bool()> check) { checkFirst_ = std::move(check); }

    // Asked before every run (a following list: the main list has a record);
    // false refuses it.
    std::function<bool(Request)> mayRun{};
    // Told after every run with its response (the window refreshes what
    // depends on the list).
    std::function<void(Response)> ran{};
    // A double click or Enter on a row runs this in place of the member's
    // own (its doubleClick in a browse, else Edit).
    std::function<void()> activate{};
    // A following list whose main list has no record takes no insert either:
    // its Insert is greyed until the main list has one.
    void setParentPresent(bool present);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Insert or Edit in the row editor, on to further rows while the user goes on (ui/roweditor.h).
    Response editInPlace(Request request, std::int64_t rowid, std::int64_t& written);
    void activateRow();
    void showRowMenu(const QPoint& at);   // at a place of the screen

    DataContext& ctx_;
    const BrowseMember& def_;
    AccessControl* access_;
    Request request_;
    ProcedureWindow& procedure_;
    QWidget& window_;
    WindowRights rights_;
    BrowseModel* model_ = nullptr;
    BrowseView* view_ = nullptr;
    QPushButton* insert_ = nullptr;
    QPushButton* edit_ = nullptr;
    QPushButton* delete_ = nullptr;
    QMenu* rowMenu_ = nullptr;
    bool parentPresent_ = true;
    std::function<bool()> checkFirst_;
    std::vector<std::pair<QWidget*, std::string>> protected_;
};

// While one lives, each record a batch insert writes is handed to it at once,
// so the list behind the form shows the record while the form stays open for
// the next. Forms run one inside another: the scope made last hears.
class BatchWrittenScope {
public:
    explicit BatchWrittenScope(std::function<void(std::int64_t rowid)> shown);
    ~BatchWrittenScope();
    BatchWrittenScope(const BatchWrittenScope&) = delete;
    BatchWrittenScope& operator=(const BatchWrittenScope&) = delete;
    // Hands `rowid` to the innermost scope, if any.
    static void tell(std::int64_t rowid);

private:
    std::function<void(std::int64_t)> shown_;
};

}  // namespace vlk::ui
