// The maintenance browse: a list over a member's table (tabs per order,
// locators, the header sort) with Insert, Edit, Delete, Print and Close, each
// running the member's form (procedure 1) with its request. After a form that
// completed an insert or a change the list shows the record written.
//
// A browse may hold more lists that follow the main list's highlighted
// record (each over the records whose link field equals the main record's
// key, each with its own Insert, Edit, Delete, form and rights entries),
// under the main list or on tabs, and labels under a list whose text the
// member computes from the main list's highlighted record.
//
// Protected windows take their rights from the member's control list: a
// refused Access keeps the window from opening, a refused button is hidden
// (or disabled) and its work is not done by the keys either, and the rights
// are read anew whenever the window regains the focus. With the level test,
// below the supervisor's level the list ignores Insert, Delete, double click
// and right click.
#pragma once

#include <QIcon>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "ui/listdefinition.h"
#include "ui/ticklist.h"
#include "ui/procedurewindow.h"
#include "ui/updateform.h"
#include "ui/workerwait.h"
#include "ui/workstrip.h"

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPoint;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QVBoxLayout;

namespace vlk {
class AccessControl;
class WorkerProgress;
}

namespace vlk::reports {
class ReportHost;
}

namespace vlk::ui {

class FilterWindow;
class ListPane;
class MaintenanceBrowse;
class MemoBoxes;
class ProcedureRegistry;
class ProcedureHost;
struct FollowingList;

// A label under a list: its caption, and its text for the main list's
// highlighted record (null when the main list is empty).
struct SummaryLabel {
    QString label;
    std::function<QString(DataContext&, const void* mainRecord)> text;
    // Starts a line of its own under the labels before it.
    bool newLine = false;
    // On a window with pages, stands below the sheet beside Close, seen on
    // every tab, in place of under the list (a batch's counters).
    bool belowSheet = false;
};

// Where the user stands in a browse's main list as a button is pressed: the
// order of the tab in force (1, 2...) and the highlighted record, read anew
// into its table's buffer of the window's context (null, the buffer cleared,
// when the list is empty).
struct Highlighted {
    int order = 1;
    std::int64_t rowid = 0;
    const void* record = nullptr;
};

// A list's print through the report engine, told the order of the tab in
// force and the highlighted record as Print is pressed; a report that prints
// in one order only may take the order alone, or nothing.
class ListReport {
public:
    using Run = std::function<Response(DataContext&, reports::ReportHost&, const Highlighted&)>;
    ListReport() = default;
    template <class F>
        requires std::is_invocable_r_v<Response, F&, DataContext&, reports::ReportHost&, const Highlighted&>
    ListReport(F run) : run_(std::move(run))
    {
    }
    template <class F>
        requires(!std::is_invocable_r_v<Response, F&, DataContext&, reports::ReportHost&, const Highlighted&> &&
                 std::is_invocable_r_v<Response, F&, DataContext&, reports::ReportHost&, int>)
    ListReport(F run)
        : run_([run = std::move(run)](DataContext& ctx, reports::ReportHost& host, const Highlighted& at) mutable {
              return run(ctx, host, at.order);
          })
    {
    }
    template <class F>
        requires(!std::is_invocable_r_v<Response, F&, DataContext&, reports::ReportHost&, const Highlighted&> &&
                 !std::is_invocable_r_v<Response, F&, DataContext&, reports::ReportHost&, int> &&
                 std::is_invocable_r_v<Response, F&, DataContext&, reports::ReportHost&>)
    ListReport(F run)
        : run_([run = std::move(run)](DataContext& ctx, reports::ReportHost& host, const Highlighted&) mutable {
              return run(ctx, host);
          })
    {
    }
    explicit operator bool() const { return static_cast<bool>(run_); }
    Response operator()(DataContext& ctx, reports::ReportHost& host, const Highlighted& at) const
    {
        return run_(ctx, host, at);
    }
    // Told the order alone, no record.
    Response operator()(DataContext& ctx, reports::ReportHost& host, int order) const
    {
        return run_(ctx, host, Highlighted{order, 0, nullptr});
    }

private:
    Run run_;
};

// Marks kept in a field of the main list's rows (the tables marked for a
// print): the kit's tick buttons at the left of the row of buttons and a
// double click (or Enter) turning the highlighted row's mark over; each
// writes at once, and the list is read again on the row it was on.
// A list that may hold the whole flock marks all its rows on the window's
// worker instead (`allOnWorker`, runOnWorker): the bar follows its steps and
// Close, Escape or the close box stop it at the next, its scope taking back
// what it marked, so the marks stay as they were.
struct ListMarks {
    std::function<void(DataContext&, bool marked)> all;
    std::function<void(DataContext&, std::int64_t rowid, bool marked)> one;
    std::function<void(DataContext&, std::int64_t rowid)> toggle;
    TickButtonTexts texts{};
    std::function<void(DataContext& worker, bool marked, WorkerProgress& progress)> allOnWorker{};
};

struct BrowsePage {
    QString tab;
    // The page, made once as the window is laid out, as a child of `parent`.
    std::function<QWidget*(MaintenanceBrowse& window, QWidget* parent)> make;
};

// An entry on the line above the list (the flock and breed a batch window
// works on): its prompt and tip, what it takes, a read-only name beside it
// when `describe`, F4's lookup and its check as the focus leaves it for
// another control of the window, never for Close; a check that answers false
// keeps the focus there. An entry typed in and left for another window is
// checked before any action of the window (its buttons, the list's forms and
// marks) runs. Text its picture cannot read is told, with the
// prompt, before the check runs. Gaining the focus runs `enter` (a value
// proposed for it). The hooks run behind the window's barrier, one at a
// time.
struct HeaderEntry {
    int id = 0;
    QString prompt;
    QString tip{};
    int maxLength = 0;
    std::string picture{};
    // The values the number behind the entry holds, where the picture takes
    // more: a number beyond them is refused as the entry is left.
    std::optional<NumberRange> holds{};
    bool capitals = false;
    bool describe = false;
    QString describeTip{};
    int describeChars = 30;            // the name's room
    std::function<bool(MaintenanceBrowse&)> leave{};
    std::function<void(MaintenanceBrowse&)> lookup{};
    std::function<void(MaintenanceBrowse&)> enter{};
    // An option group in place of the entry: its choices side by side in a
    // box captioned `prompt`, each with its tip from `choiceTips`, the first
    // chosen as the window opens. The window reads and sets the choice
    // (headerChoice); nothing is typed in it, so it has no check to run.
    std::vector<QString> choices{};
    std::vector<QString> choiceTips{};

    static HeaderEntry options(int id, QString caption, std::vector<QString> choices,
                               std::vector<QString> tips = {});
};

struct BrowseMember : ListDefinition {
    FormDefinition form;                      // procedure 1
    QString insertTip, editTip, deleteTip;
    QString closeTip = QStringLiteral("Close the browse window");
    // A window whose own button takes Alt+O (a "P&ost") names its Close without that key.
    QString closeCaption = QStringLiteral("  Cl&ose");
    bool deletes = true;                      // false: no Delete at all
    bool inserts = true;                      // false: no Insert at all
    // False: Insert, Delete, Enter and a double click on the list run
    // nothing; only the buttons run the form.
    bool keys = true;
    bool edits = true;                        // false: no Edit at all (nor its keys and double click)
    bool levelTest = false;
    // Prints the list (the current tab's order, 1 or 2); empty with
    // printButton: Print is there but not yet available.
    bool printButton = false;
    QString printTip;
    std::function<void(DataContext&, int order)> print{};
    // Prints the list through the report engine, on the window's report host.
    ListReport report{};
    // Runs the form in place of the kit's update form: the response, and the
    // record written in `written`.
    std::function<Response(DataContext&, Request, std::int64_t rowid, std::int64_t* written, QWidget* parent)>
        runForm{};
    // Double click and Enter on the list; empty: Edit (the marks' toggle
    // where the list has marks).
    std::function<void(MaintenanceBrowse&)> doubleClick{};
    std::optional<ListMarks> marks{};
    // What the member adds to the window (a Select button).
    std::function<void(MaintenanceBrowse&)> dress{};
    // Runs once as the window closes, however it is closed, while its
    // context and rows still stand (a question to print what was posted).
    std::function<void(MaintenanceBrowse&)> closing{};
    // The right-click menu of the list in place of the kit's, offered to
    // every user (the member decides what it allows), shown at `at`.
    std::function<void(ListPane&, const QPoint& at)> popup{};
    // Labels under the list.
    std::vector<SummaryLabel> summaries{};
    // The lists that follow this one's highlighted record (main list only).
    std::vector<FollowingList> following;
    // The main list's share of the window's height beside the shares of the
    // lists under it (a list of many rows over a short one takes more).
    int listShare = 1;
    // The window opens as high as its room (a frame's free height), its
    // lists taking what its other parts do not need; a place the user saved
    // still comes back.
    bool roomHigh = false;

    // Memos of the table shown read-only under the list (a following
    // list's under its own), the highlighted record's as stored now.
    std::vector<MemoField> memos{};
    // Set: the memos stand on a tab of this name, before the following
    // lists' tabs, in place of under the main list.
    QString memoTab{};
    // Set: the memos that name a tab stand on a sheet under the others, a
    // page a tab, and `memoPage` (when given) turns the sheet to the page
    // for the highlighted record.
    bool memoSheet = false;
    MemoPageChooser memoPage{};
    // False: the list only shows its records, with no Insert, Edit or Delete
    // (nor their keys), as in a view.
    bool updates = true;
    // Insert and Edit edit the row in the list itself, the form's fields each
    // over its column (ui/roweditor.h), in place of opening the form; with
    // `runForm` that runs Insert and Delete, Edit alone.
    bool editInPlace = false;
    // Further tabs beside the list, each a page the member makes on the
    // window (a filter window laid in as a page: FilterDefinition::embedded);
    // the list and its buttons stand on the first tab, named `listTab`.
    QString listTab{};
    std::vector<BrowsePage> pages{};
    // Entries on one line above the list.
    std::vector<HeaderEntry> header{};
};

// A list that follows the main list's highlighted record: the records whose
// `link` equals the main record's `key`. A new record gets that value after
// the member's priming; its buttons work only while the main list has a
// record, which is in the main table's buffer of the window's context
// whenever its form runs.
struct FollowingList {
    BrowseMember member;
    FieldId link{-1};                // of the following list's table
    FieldId key{-1};                 // of the main list's table
    QString heading{};               // shown above the list
    // Empty: under the main list. Otherwise the tab the list is on; the lists
    // of one tab stand side by side, the tabs in the order of their first list.
    QString tab{};
    // The following list (its index, an earlier one) whose highlighted record
    // this list follows instead of the main list's; `key` is then of that
    // list's table. Its record is in its table's buffer as the form runs.
    int follows = -1;
    // Beside the main list, in place of under it or on a tab.
    bool beside = false;
    // The share of the window's height the list takes under the main list,
    // whose share is its `listShare`; lists on tabs take their first list's.
    int stretch = 1;
    // Held to as many rows as this (a ewe's few treatments under a vet day's
    // many ewes), the height to spare going to the main list; 0: its share.
    int rows = 0;
};

class MaintenanceBrowse : public ProcedureDialog {
public:
    // Works on a context of its own over `ctx`'s connection; `request` is
    // what the caller asked (View: no update controls; Select: Close cancels).
    MaintenanceBrowse(DataContext& ctx, BrowseMember def, AccessControl* access, std::filesystem::path settingsFile,
                      Request request = Request::None, QWidget* parent = nullptr);
    ~MaintenanceBrowse() override;

    // False when the rights refuse the window: it must not open.
    bool allowed() const;
    const BrowseMember& member() const { return def_; }
    DataContext& context() const { return ctx_; }
    // The session's access control the window asks its rights of (null: none).
    AccessControl* accessControl() const { return access_; }
    BrowseView& browse() const;
    BrowseModel& model() const;
    QPushButton* insertButton() const;
    QPushButton* editButton() const;
    QPushButton* deleteButton() const;
    QPushButton* printButton() const { return print_; }
    QPushButton* closeButton() const { return close_; }
    QMenu* rowMenu() const;
    // The main list, and the lists that follow it in the member's order.
    ListPane& mainList() const { return *main_; }
    std::size_t followingCount() const { return following_.size(); }
    ListPane& following(std::size_t index) const { return *following_.at(index); }
    // The tabs of the following lists, null when none is on a tab.
    QTabWidget* listTabs() const { return listTabs_; }
    // The tabs of the list and the member's pages, null without pages.
    QTabWidget* sheet() const { return sheet_; }
    // The text label of summary `index` under list `list` (0 the main list,
    // then the following lists), or null.
    QLabel* summary(std::size_t list, std::size_t index) const;
    // Reads the labels anew.
    void refreshSummaries();

    // The row of buttons, for what a member adds (at the left).
    QHBoxLayout* buttonRow() const { return buttons_; }
    // The place in the row of buttons for a button that stands just before
    // Close: Close's own, or the row's end where Close stands below the sheet.
    int closePlace() const;
    // The main list's order and highlighted record, the record read anew.
    Highlighted highlighted();
    // A button of the member's own at place `at` of the row of buttons (-1:
    // after the others), its tip also the status text: pressed, `work` is
    // told where the user stands, behind the window's barrier.
    QPushButton* addButton(int at, const QString& text, const QString& tip,
                           std::function<void(const Highlighted&)> work);
    // A button whose work needs a highlighted row (a print of the highlighted
    // record): enabled only while the main list (or list `of`) has rows, and
    // the rights it is protected by allow it.
    void needsRows(QPushButton* button, const ListPane* of = nullptr);
    // A row of the member's buttons above the row of buttons (at the left),
    // made at the first call: for windows whose buttons would not fit one row.
    QHBoxLayout* upperButtonRow();
    // A button of the member's own below the sheet, seen on every tab, just
    // before Close; on a window without pages `addButton` before Close.
    QPushButton* addBelowSheetButton(const QString& text, const QString& tip,
                                     std::function<void(const Highlighted&)> work);
    // `addButton` on the upper row.
    QPushButton* addUpperButton(int at, const QString& text, const QString& tip,
                                std::function<void(const Highlighted&)> work);
    // The entries above the list, by their ids.
    QLineEdit* headerEntry(int id) const;
    QString headerText(int id) const;
    void setHeaderText(int id, const QString& text);
    QString headerDescription(int id) const;
    void setHeaderDescription(int id, const QString& text);
    // An option group above the list: its frame (null for an entry), its
    // choice (-1 none), and a choice put in (-1: none).
    QWidget* headerOptions(int id) const;
    int headerChoice(int id) const;
    void setHeaderChoice(int id, int chosen);
    // Runs, in the window's order, the checks of the entry that has the focus
    // and of every entry typed in since its check last passed (one left for
    // another window was never checked), as leaving each would: the entries
    // above the list, then those of every page laid in (a filter window,
    // FilterDefinition::embedded), tab by tab; false at the first refusal
    // (the focus is then on that entry, its tab in front). Every action of
    // the window but Close runs it first, a page's own among them.
    bool checkEntries();
    // The row of buttons under following list `index`, likewise.
    QHBoxLayout* followingButtonRow(std::size_t index) const { return followingButtons_.at(index); }
    Response response() const { return response_; }
    // Runs the member's closing once, then closes.
    void done(int result) override;
    // The box under the main list showing `memo`, or null.
    QPlainTextEdit* memoBox(MemoId memo) const;
    // The sheet of the memos on tabs under the list (null without one).
    QTabWidget* memoSheet() const;
    // The box under following list `index` showing `memo`, or null.
    QPlainTextEdit* followingMemoBox(std::size_t index, MemoId memo) const;

    // Runs procedure 1 with the request, as the buttons do; the form's
    // response (Cancelled when the rights or the request refuse it).
    Response run(Request request);
    // Positions on the record `rowid`, reading the list again.
    void showRecord(std::int64_t rowid);
    // The following lists take the highlighted record again: for a main list
    // whose rows were built anew, where the highlighted row may keep its
    // rowid and stand for another record.
    void followAnew() { follow(true); }
    // The member's marks at work on the highlighted row: `mark` is given its
    // rowid (0 when the list is empty), and the list is read again on it.
    void mark(const std::function<void(std::int64_t rowid)>& mark);
    // Reads the rights anew and applies them.
    void refreshRights();
    // The list keys and mouse pass the level test.
    bool listKeysPass() const;
    // A control the member added, shown only with the right of `entry` of
    // its control list (hidden or disabled as the member's rights say).
    void protectControl(QWidget* control, std::string entry);

    // Runs `work` on a worker thread over the window's context
    // (ui/workerwait.h) while the window waits with its events flowing: a
    // bar above the row of buttons follows the work's count and its line of
    // text, every control but Close is disabled, and Close, Escape or
    // closing the window asks the work to stop: the window closes once the
    // work has ended. True when the work ran to its end and the window
    // stays; false when it was cancelled or the window is to close. An
    // exception that ended the work is thrown again here.
    bool runOnWorker(const WorkerJob& work);
    bool working() const { return strip_ && strip_->working(); }
    // The work's bar and its line, null until work first ran.
    QProgressBar* progressBar() const { return strip_ ? strip_->bar() : nullptr; }
    QLabel* progressText() const { return strip_ ? strip_->text() : nullptr; }


protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The window is its frame's active child, in a frame.
    bool activeInItsFrame() const;
    void followTheFramesActivation();
    bool followsItsFrame_ = false;
    // The steps of opening: the lists, the buttons, their places, then the
    // window where it was left on its first record.
    void makeLists(AccessControl* access);
    void makeButtons();
    void layOut();
    // A button of the member's own, not yet placed, pressed running `work`.
    QPushButton* ownButton(const QString& text, const QString& tip, std::function<void(const Highlighted&)> work);
    QHBoxLayout* layOutHeader();
    bool leaveHeader(QLineEdit* entry, const HeaderEntry& def);
    void layOutFollowing(QVBoxLayout& layout, QHBoxLayout& top);
    void open() override;
    // The main list's highlighted record into its buffer; false (the buffer
    // cleared) when the list is empty.
    bool loadMainRecord();
    // The following lists take the main list's highlighted record (again
    // when `force`, else only when it changed).
    void follow(bool force);
    QWidget* listColumn(ListPane& pane, const QString& heading, std::vector<QLabel*>& labels,
                        const std::vector<SummaryLabel>& summaries);

    DataContext& ctx_;
    BrowseMember def_;
    AccessControl* access_;
    Request request_;
    ListPane* main_ = nullptr;
    std::vector<ListPane*> following_;
    std::vector<std::vector<QLabel*>> summaries_;   // per list, as summary() counts them
    QTabWidget* listTabs_ = nullptr;
    // The width the widest page of lists side by side takes to show each list's columns whole.
    int pagesWanted_ = 0;
    QTabWidget* sheet_ = nullptr;
    QPushButton* print_ = nullptr;
    QPushButton* close_ = nullptr;
    QHBoxLayout* buttons_ = nullptr;
    QHBoxLayout* belowSheet_ = nullptr;     // under the sheet: its counters and Close
    QBoxLayout* buttonsBox_ = nullptr;      // where the row of buttons stands
    QHBoxLayout* upperButtons_ = nullptr;   // made by upperButtonRow()
    std::vector<QHBoxLayout*> followingButtons_;   // one per following list
    std::vector<MemoBoxes*> followingMemos_;       // one per following list, null for none
    std::int64_t followed_ = -1;
    Response response_ = Response::Cancelled;
    MemoBoxes* memos_ = nullptr;
    std::map<int, std::pair<QLineEdit*, QLabel*>> header_;   // entry and name by id
    std::map<int, QWidget*> headerOptions_;                  // option groups by id
    std::set<const QLineEdit*> uncheckedHeader_;             // typed in since their check passed
    std::set<const QLineEdit*> pendingHeader_;               // left, their check still to run
    QWidget* listPage_ = nullptr;                            // the list's tab, on a window with pages
    std::vector<QPointer<FilterWindow>> pages_;              // the filter windows laid in as pages
    bool headerBusy_ = false;
    bool closingRan_ = false;
    // The strip of the work running on a worker, and the close asked for meanwhile.
    std::unique_ptr<WorkStrip> strip_;
    std::optional<int> closeAfterWork_;

    // Lists that follow a following list.
    const TableDecl& followedTable(const FollowingList& f) const;
    // The list's highlighted record into its buffer; false (cleared) when empty.
    bool loadRecord(ListPane& pane);
    // Whether the highlighted row's record is stored still as the list
    // shows it; one another station changed or deleted meanwhile (a list
    // compiled again gives its rowids to other records) is said, message 42
    // or 41, and nothing is to be written on it.
    bool highlightedAsListed();
    // The record of list `list` (-1 the main list) and of every list it follows.
    bool loadChain(int list);
    // List `index` ranged on the record in `parent`'s buffer.
    void range(std::size_t index, const void* parent, bool present);
    // The lists following list `list` take its highlighted record (again when
    // `force`, else only when it changed).
    void followFrom(std::size_t list, bool force);
    bool followed(std::size_t list) const;
    std::vector<std::int64_t> chainFollowed_;
};

// Where a record keeps its address.
struct AddressFields {
    FieldId telephone, cell, fax, email;
    MemoId postal, remarks;
};
// The address block of a record: its telephone, cell and fax numbers and
// e-mail address after the form's fields, each with its history; the postal
// address and remarks on the form's "Address && Remarks" tab and under the
// browse's list (there with `listRemarksTip`, when given, as the remarks' tip;
// the address in five lines).
void addressBlock(BrowseMember& def, const AddressFields& fields, QString remarksTip, bool memoHistory,
                  QString listRemarksTip = {});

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
// The same for a member that opens other procedures from its window: it is
// made with the host it was started from.
using HostBrowseMemberFactory = std::function<BrowseMember(ProcedureHost& host)>;
void registerHostBrowse(ProcedureRegistry& registry, const QString& procedure, HostBrowseMemberFactory make);

// A member whose form is a class of its own: `make` builds it for an insert,
// a change or a view, and the browse runs it; a delete goes through `remove`,
// unset: the kit's delete of `def.form` (searches, question, delete).
using OwnFormMaker = std::function<std::unique_ptr<UpdateForm>(DataContext&, Request, std::int64_t rowid,
                                                               const std::filesystem::path& settings, QWidget*)>;
using OwnFormRemover =
    std::function<Response(DataContext&, std::int64_t rowid, const std::filesystem::path& settings, QWidget*)>;
void runOwnForm(BrowseMember& def, AccessControl* access, OwnFormMaker make, OwnFormRemover remove = {});
// The common case: a form class made from (ctx, request, rowid, access, settings, parent).
template <class Form>
void runOwnForm(BrowseMember& def, AccessControl* access)
{
    runOwnForm(def, access,
               [access](DataContext& ctx, Request request, std::int64_t rowid, const std::filesystem::path& settings,
                        QWidget* parent) {
                   return std::make_unique<Form>(ctx, request, rowid, access, settings, parent);
               });
}

}  // namespace vlk::ui

// These vectors are made once, beside the header's own code, rather than
// again in every unit that builds or copies a definition. Only clang is
// told so: g++ 12 leaves some of their constexpr members out of the one
// explicit instantiation, so under it each unit still makes its own.
#if defined(__clang__)
extern template class std::vector<vlk::ui::SummaryLabel>;
extern template class std::vector<vlk::ui::BrowsePage>;
extern template class std::vector<vlk::ui::HeaderEntry>;
extern template class std::vector<vlk::ui::FollowingList>;
#endif
