// The filter window of the kit: a modal window in which the user gathers
// conditions (each switched on by its tick, its values typed or chosen: codes
// through their lookups with their descriptions beside them, ranges, dates,
// flags) and then runs what they decide: Filter hands them back to the list
// that asked, Compile fills a work table, OK answers the caller.
//
// A window is a FilterDefinition: its tabs, the boxes on them, the lines of
// cells in each box and the buttons below. What the conditions mean stays
// with the member, in a Qt-free editor beside the window; the definition's
// hooks tell it what the user did and `display` puts what it holds back into
// the controls. The window adds the way every filter window is worked:
//
// - an entry is checked when the focus leaves it (`leave`), except for
//   Cancel, and by Enter where the definition says; one read through a
//   picture is first checked against it, text the picture cannot read told
//   (which entry, what it takes) on the definition's port and the focus
//   kept there; gaining the focus runs
//   `enter`, F4 its `lookup`; a read-only entry runs none of them;
// - a run button, a button of a box and a list's Insert, Edit, Delete and row
//   activation first check, in the window's order, the entry being typed in and
//   every entry typed in since it last passed its check (one left for another
//   window of the frame was never checked), as leaving each would: a refusal
//   (its picture's, a `leave` that tells why and sends the focus back, or one
//   that sends it back to its own entry as the lookup it showed was left with
//   nothing chosen) stops the action with the focus there; a `leave` that sends
//   the focus back to its own entry and told nothing (no message, no window) is
//   told what the entry wants. Erase, Cancel and a box's button that only ticks
//   or clears (`checkingNothing`) check nothing, and no button is a default one
//   unless the definition makes it so. A press of the mouse on one of those
//   buttons leaves the entry's check to the button's click, so that a click
//   checks each entry once, as its key does (without a click, the entry is
//   checked as the button is let go). A condition's tick clicked with the mouse
//   checks the entry it took the focus from once its hook has run, as a button
//   that checks nothing keeps what was typed: an entry its hook closed (the
//   range it switched off) is not checked;
// - a box's button that checks nothing and an option group's choice leave
//   every entry typed in since its check as it was typed, whatever their
//   hooks show, but the entries the cell names as those it sets
//   (`setting`) and those it closes; a choice that acts on the entries
//   (`checkingFirst`) checks them first, a refusal taking the choice back;
// - a page laid into another window (`embedded`) is checked with that
//   window: each action of either checks the entries of both
//   (`checkWithWindow`);
// - every hook runs behind the procedure's barrier (a halt closes this window
//   only); an entry's hooks, the run button and Erase run one at a time, and
//   a focus they move checks nothing, while a tick's hook moves the focus as
//   the user would (the entry it gives the focus to runs its `enter`);
// - a control is active (editable, reached by Tab) or inactive (read-only or
//   disabled, skipped by Tab and painted aqua), as `setActive` says;
// - a label is the buddy of the control after it on its line;
// - the window keeps its place in the window-settings file under its
//   procedure's name and carries the focus highlight.
//
// A window may also hold lists (a batch's rows, its treatment lines): each a
// list cell over a member's table on the definition's context, with the
// member's order tabs and locators, its Insert, Edit and Delete (or its own
// form or edit in place) under it and its memos below, told to the member
// as its highlighted row moves and when a row is activated.
//
// A list kept through such a window (its conditions kept per user, in force
// as equalities with bound values or as the compile of its work table) takes
// it through a ListFilter and its filter button.
#pragma once

#include <QPointer>
#include <QString>
#include <QStyle>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/date.h"
#include "runtime/picture.h"
#include "ui/browsemodel.h"
#include "ui/procedurewindow.h"
#include "ui/workerwait.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;

namespace vlk {
class AccessControl;
class Database;
class DataContext;
class UserPort;
class WorkerProgress;
}

namespace vlk::ui {

class BrowseView;
class FilterWindow;
class HeldRowList;
class ListPane;
class MemoBoxes;
struct BrowseMember;

enum class FilterCellKind {
    Tick,       // a condition's tick box
    Entry,      // a value typed, checked when left
    Display,    // read-only text beside an entry (a code's description, a name)
    CheckBox,   // a value ticked or not (a status)
    Label,      // a prompt or a heading
    Message,    // read-only text of several lines
    Button,     // a push button inside a box (imports, prints, ticks a group of boxes); its hook is `clicked`
    Options,    // an option group: one of its choices, or none (blank); its hook is `chosen`
    List,       // a list over its member's table with its buttons and memos; its hooks `activated`, `rowChanged`
    Rows,       // a list of rows the window holds itself, laid out by its list format; its hooks as a List's
};

// One control of a filter window, in a line of its box. The hooks take the
// window; the member's editor is theirs to reach.
struct FilterCell {
    FilterCellKind kind = FilterCellKind::Label;
    int id = -1;                      // how the member names the control; -1: not named
    QString text{};                   // of a tick, check box, label or message
    QString tip{};
    QString objectName{};
    int column = -1;                  // -1: after the cell before it
    int span = 1;                     // columns taken
    // An entry: the characters it takes, letters in capitals as typed, and the
    // picture its values are shown and read through (dates, numbers). One
    // that takes letters has room for its whole length in the widest of
    // them; one of figures alone (through a number's or a date's picture, a
    // range of numbers, or `figures`) keeps the room of its figures.
    int maxLength = 0;
    bool capitals = false;
    bool figures = false;
    std::string picture{};
    // A number entry: the values its field holds (a flock number 0 to 65535
    // where 0 takes every flock), told in its refusal; none: the picture's.
    std::optional<NumberRange> held{};
    // A label, display or list whose text changes, or an entry of a long text
    // read whole (a folder's path): room for the widest it may show.
    QString widest{};
    // Rows: their list format (ui/heldrowlist.h): the columns' widths,
    // pictures and headings, the groups' headings above them.
    std::string format{};
    // A list of few rows (the tables a category offers): as high as that
    // many rows and no higher, its box too (a box of such lists alone), so
    // that the page's spare height goes to the lists beside it; 0: it takes
    // its share of the spare height.
    int rows = 0;
    std::function<void(FilterWindow&)> leave{};
    std::function<void(FilterWindow&)> enter{};
    std::function<void(FilterWindow&)> lookup{};
    // Every change the user types, before the entry is left.
    std::function<void(FilterWindow&, const QString& text)> edited{};
    // A tick or check box: clicked by the user, or changed in any way
    // (`toggled` does not run while the window puts values in its controls).
    std::function<void(FilterWindow&, bool on)> clicked{};
    std::function<void(FilterWindow&, bool on)> toggled{};
    // A button acts as the run button does: pressed, it first checks the
    // entries, and a refusal stops it. One that only ticks or clears what the
    // window's controls hold names why it checks nothing (so that a value
    // refused can still be cleared), and then writes, opens and tells nothing.
    QString checksNothing{};
    // The entries a button that checks nothing or an option's choice sets
    // (empties, proposes a value for) over what was typed in them; every
    // other entry keeps what was typed.
    std::vector<int> sets{};
    // An option group: its choices top to bottom (the caption is `text`, a
    // frame drawn only when there is one), their tips, and the choice the
    // user made.
    std::vector<QString> choices{};
    std::vector<QString> choiceTips{};
    bool across = false;              // the choices side by side, left to right
    // Choices top to bottom in columns of at most this many, the further
    // ones in columns beside them, so that a long group stays in sight
    // instead of running below the window; 0: one column.
    int perColumn = 0;
    std::function<void(FilterWindow&, int choice)> chosen{};
    // An option group whose choice acts on what the entries hold (a
    // posting, a compile): chosen, it first checks them as the run does, and
    // a refusal takes the choice back; any other choice checks nothing.
    bool checksFirst = false;
    // A list: its member (its table, orders, columns, buttons and memos), a
    // double click or Enter on a row in place of the member's Edit, and the
    // highlighted row moved or the list read again.
    std::shared_ptr<const BrowseMember> member{};
    std::function<void(FilterWindow&)> activated{};
    std::function<void(FilterWindow&)> rowChanged{};

    static FilterCell tick(int id, QString text);
    static FilterCell entry(int id, int maxLength);
    static FilterCell display(int id);
    static FilterCell checkBox(int id, QString text = {});
    static FilterCell label(QString text, int id = -1);
    static FilterCell message(int id, QString text);
    static FilterCell button(int id, QString text);
    static FilterCell options(int id, QString caption, std::vector<QString> choices);
    static FilterCell list(int id, std::shared_ptr<const BrowseMember> member);
    static FilterCell heldRows(int id, std::string format);
    // A count of rows beside a list (a batch's animals, selected, posted):
    // shown by setNumber with its thousands grouped, as every count of the
    // program is ("101,000"), in room for the largest a work table holds.
    static FilterCell count(int id);

    FilterCell at(int column, int span = 1) const;
    FilterCell spanning(int span) const;
    FilterCell named(QString name) const;
    FilterCell tipped(QString tip) const;
    FilterCell inCapitals() const;
    FilterCell inFigures() const;
    // The letters the entry takes at its longest: none for one of figures
    // alone (a number, a date) or of a long text, which scrolls beyond its room.
    int lettersTaken() const;
    FilterCell through(std::string picture) const;
    FilterCell holding(std::int64_t low, std::int64_t high) const;
    FilterCell roomFor(QString widest) const;
    FilterCell showingRows(int count) const
    {
        FilterCell c = *this;
        c.rows = count;
        return c;
    }
    FilterCell onLeave(std::function<void(FilterWindow&)> f) const;
    FilterCell onEnter(std::function<void(FilterWindow&)> f) const;
    FilterCell onLookup(std::function<void(FilterWindow&)> f) const;
    FilterCell onEdit(std::function<void(FilterWindow&, const QString&)> f) const;
    FilterCell onClick(std::function<void(FilterWindow&, bool)> f) const;
    FilterCell onToggle(std::function<void(FilterWindow&, bool)> f) const;
    FilterCell checkingNothing(QString why) const;
    FilterCell setting(std::vector<int> entries) const;
    FilterCell choiceTipped(std::vector<QString> tips) const;
    FilterCell sideBySide() const;
    FilterCell inColumnsOf(int choices) const;
    FilterCell onChoose(std::function<void(FilterWindow&, int)> f) const;
    FilterCell checkingFirst() const;
    FilterCell onActivate(std::function<void(FilterWindow&)> f) const;
    FilterCell onRowChange(std::function<void(FilterWindow&)> f) const;
};

using FilterLine = std::vector<FilterCell>;

// A code field: the code's entry, checked when left and looked up by F4, and
// the description shown beside it.
FilterLine codeField(int entry, int description, int maxLength, std::function<void(FilterWindow&)> leave,
                     std::function<void(FilterWindow&)> lookup);
// A range: "from" and "to" entries, each after its prompt.
FilterLine rangeField(QString fromPrompt, int from, QString toPrompt, int to, int maxLength);

// The lines of a box, on a grid: a captioned box is framed and placed on its
// page's grid; the lines of a box without a caption lie on the page itself,
// from the box's row and column on.
struct FilterBox {
    QString caption{};
    int tab = 0;
    int row = 0;
    int column = 0;
    // The page's grid cells the box takes, from its row and column on (a
    // heading box across the boxes below it, a list beside two boxes).
    int rowSpan = 1;
    int columnSpan = 1;
    std::vector<FilterLine> lines{};
    int stretchColumn = -1;           // the column of the lines that takes the spare width
    bool widens = false;              // the box's column of the page takes the spare width
    bool keepAtTop = false;           // the lines stay at the top, the spare height below them
};

struct FilterButton {
    QString text;
    QString tip{};
    QString objectName{};
    // The icon: the theme's of that name, else the style's; none when both are unset.
    QString themeIcon{};
    std::optional<QStyle::StandardPixmap> icon{};
    bool autoDefault = false;         // Enter in the window may press it
};

// A filter's Erase button, with its tip.
FilterButton eraseFilterSettings(QString tip = {});

struct FilterDefinition {
    std::string procedure;            // its place in the window-settings file
    std::filesystem::path settingsFile;
    QString caption;
    QString objectName{};
    std::vector<QString> tabs{};      // empty: the boxes lie on the window
    std::vector<FilterBox> boxes{};
    // The buttons: Erase at the left when there is one, the run button and
    // Cancel at the right; a filter's own unless the member names others.
    std::optional<FilterButton> eraseButton{};
    FilterButton runButton{QStringLiteral("&Filter"), {}, {}, QStringLiteral("view-filter"),
                           QStyle::SP_DialogApplyButton};
    FilterButton cancelButton{QStringLiteral("Cancel"), {}, {}, {}, QStyle::SP_DialogCancelButton};
    // A second run button beside the first (a compile that exports beside the
    // one that prints), pressed as the run button is with `secondRun`.
    std::optional<FilterButton> secondRunButton{};
    bool cancelTakesFocus = false;    // Cancel is reached by Tab
    bool progress = false;            // a progress bar above the buttons, for a compile
    // The run button pressed as the window opens (an import that starts at
    // once), once the window stands on the screen with its bar to show.
    bool runsOnOpening = false;
    // Enter in an entry checks it as leaving does (the key then goes on to a
    // default button, when the definition made one).
    bool enterChecks = false;
    int firstFocus = -1;              // the control that has the focus as the window opens
    // Where the window tells what an entry's picture cannot read; a
    // definition with an entry through a picture names it.
    UserPort* port = nullptr;
    // A page of another window (a tab of a browse), laid into its parent:
    // no Cancel and no place of its own, the run button leaves it open, and
    // Escape or a halt leaves the window it stands in (the frame's child,
    // or the dialog of its own), never the frame around it.
    bool embedded = false;
    // Where the lists read and write, and whose rights guard their buttons; a
    // definition with a list names the context.
    DataContext* context = nullptr;
    AccessControl* access = nullptr;

    // What the member's editor holds, into the controls.
    std::function<void(FilterWindow&)> display{};
    // The run button, after the entry being typed in was checked: true closes
    // the window accepted.
    std::function<bool(FilterWindow&)> run{};
    std::function<bool(FilterWindow&)> secondRun{};
    // Erase: the member empties its conditions; the window then shows them.
    std::function<void(FilterWindow&)> erase{};
    // The window closes (accepted or not), once.
    std::function<void(FilterWindow&, int result)> closing{};
};

class FilterWindow : public ProcedureDialog {
    // Its own meta-object, so that a search for filter windows among a
    // window's children (a page laid into a browse) finds only them, never
    // another dialog standing over it.
    Q_OBJECT

public:
    // Refuses (std::invalid_argument) a definition naming a control twice,
    // laying two controls (or a box and another box's lines) in one cell of a
    // grid, where one would be drawn over the other, or a box on a tab it
    // does not have. The member's editor is ready before
    // open() runs, so the window shows nothing until then.
    explicit FilterWindow(FilterDefinition definition, QWidget* parent = nullptr);
    ~FilterWindow() override;

    const FilterDefinition& definition() const { return def_; }

    // Shows the editor's values, puts the window in its place and the focus
    // on the first control: called by the member once its editor stands.
    void open() override;

    // The control named `id`, null when the window has none.
    QWidget* control(int id) const;
    // The first control of the first page that the keys can reach; null when none.
    QWidget* firstPageControl() const;
    QCheckBox* tick(int id) const;          // ticks and check boxes
    QLineEdit* entry(int id) const;         // entries and displays
    // The name entry `id` goes by in a refusal (its prompt's, else its tip's).
    std::string entryName(int id) const;
    QLabel* label(int id) const;
    QPlainTextEdit* message(int id) const;
    QPushButton* button(int id) const;
    ListPane* list(int id) const;
    HeldRowList* heldRows(int id) const;
    // Reads the list again where it stands, and its memos.
    void refreshList(int id);
    QPushButton* runButton() const { return run_; }
    QPushButton* secondRunButton() const { return secondRun_; }
    QPushButton* eraseButton() const { return erase_; }
    QPushButton* cancelButton() const { return cancel_; }
    QProgressBar* progressBar() const { return progress_; }
    QTabWidget* tabs() const { return tabs_; }
    // The named control `widget` is (or is inside), -1 for none.
    int idOf(const QObject* widget) const;

    QString text(int id) const;
    void setText(int id, const QString& text);
    bool ticked(int id) const;
    void setTicked(int id, bool on);
    // An option group's choice, -1 when none is chosen; -1 clears it.
    int choice(int id) const;
    void setChoice(int id, int choice);
    // One choice of an active option group offered or not (a condition's
    // operators that its field's type admits): inactive, it is disabled and
    // skipped by Tab.
    void setChoiceActive(int id, int choice, bool active);
    // An entry's value through its picture; nullopt when the text does not read as one.
    std::optional<std::int64_t> number(int id) const;
    std::optional<Date> date(int id) const;
    void setNumber(int id, std::int64_t value);
    void setDate(int id, Date value);

    // Active: an entry editable, any other control enabled, reached by Tab,
    // in its own colours; `required` marks it for the focus highlight.
    // Inactive: read-only or disabled, skipped by Tab, aqua.
    void setActive(int id, bool active, bool required = false);
    // The colour alone (a disabled tick box shaded, a display in its own colours).
    void setShaded(int id, bool shaded);
    // The focus to the control, on its tab; checks nothing.
    void focus(int id);
    // How the entry last left was left (Tab, Shift+Tab, a click...), so that
    // a leave rule may send Tab on to a control the value has just opened.
    Qt::FocusReason leftBy() const { return leftBy_; }

    // The editor's values into the controls (the definition's display).
    void redisplay();
    // The run button as the user presses it: the entries are checked as
    // above, then the definition's run; true when the window closed accepted.
    bool runPressed();
    bool secondRunPressed();
    void erasePressed();
    void setProgress(int value);

    // Runs `work` on a worker thread, on a connection of its own whose
    // context shares the work tables of `ctx` (the window's), while the
    // window waits with its events flowing: the progress bar shows the work's
    // count (and the display `textCell`, when given, its line of text), every
    // control but Cancel is disabled, and Cancel, Escape or closing the window
    // asks the work to stop: the window closes once the hook that ran the
    // work has ended (at once when no hook runs), never under what the hook
    // does next. True when the work ran to its end and the window stays,
    // false when it was cancelled or the window is to close (the work may
    // have ended whole all the same); a halt or any other
    // exception that ended it is thrown again here, on the window's thread,
    // and a read of the work that failed unanswered is the window's
    // connection's from then on (Database::unansweredRead).
    using WorkerJob = ui::WorkerJob;
    bool runOnWorker(DataContext& ctx, const WorkerJob& work, int textCell = -1);
    bool working() const { return working_ != nullptr; }
    // Runs `work` once the window stands on the screen, after what its
    // opening queued, so that a bar it shows is seen and Cancel can stop
    // it; never once the window has gone.
    void whenShown(std::function<void()> work);

    // Runs `work` as the window runs its hooks: one at a time, behind the
    // barrier, a focus it moves checking nothing. False when a hook runs
    // already, the window closed, or the procedure halted.
    template <class F>
    bool quietly(F&& work)
    {
        if (busy_ || procedure().closing()) return false;
        busy_ = true;
        const bool ran = procedure().guard(std::forward<F>(work));
        busy_ = false;
        closeAsAskedMeanwhile();
        return ran;
    }
    bool busy() const { return busy_; }

    void done(int result) override;

    // Laid into another window as its page: every action of this window
    // checks the entries through `windowCheck`, that window's check, which
    // checks this window's own entries with checkOwnEntries() among its own.
    void checkWithWindow(std::function<bool()> windowCheck) { windowCheck_ = std::move(windowCheck); }
    // This window's own entries checked before an action, as its own
    // actions check them; false at the first refusal (the focus then there,
    // its tabs in front).
    bool checkOwnEntries();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Placed {
        const FilterCell* cell = nullptr;
        QWidget* widget = nullptr;
        int tab = 0;
    };
    void build();
    QWidget* makeCell(const FilterCell& cell, QWidget* parent);
    const Placed& placed(int id) const;
    const FilterCell* editableEntry(const QObject* widget) const;
    // The entry's check as it is left: its picture's, then its `leave`;
    // false when its picture refused the text (told, the focus kept there)
    // or the `leave` refused it: it told why on the window's port and sent
    // the focus back (to the entry or the one at fault), sent it back to the
    // entry as the lookup it showed was left with nothing chosen (the user
    // stopped there: nothing more is said), or sent it back to the entry
    // without a word, which the window then says (what the entry wants).
    // Passed, the entry is checked until it is typed in again.
    bool leaveEntry(QWidget* entry, const FilterCell& cell);
    // The name an entry goes by in a refusal: its prompt's, else its tip's.
    std::string entryName(const QWidget* entry, const FilterCell& cell) const;
    // Before an action: the entry holding the focus and every entry typed in
    // since its check passed, in the window's order (with the window's this
    // one is laid into); false at the first refusal.
    bool checkEntries();
    bool checkOrdered();
    // The check of an entry left for a button pressed, once the button is
    // let go without its action having checked it.
    void checkDeferred();
    // Runs the hook of a cell that checks nothing, or an entry's own check or
    // lookup, the entries typed in since their check kept as typed but those
    // the cell sets and the entry `itself` whose hook it is.
    template <class F>
    void keepingTyped(const FilterCell& cell, F&& hook, const QWidget* itself = nullptr);
    // A page's tabs, and the tabs of the window it stands in, showing it.
    void bringForward();
    // Gives `target` the focus, and again once the focus change under way ends
    // where no window of this one is active.
    void giveFocus(QWidget* target);
    // The entries checked before a list's or a box's button acts: true
    // inside a hook already running (its action checked them).
    bool entriesCheckedToAct();
    bool inUse(const QLineEdit& entry, const QWidget& page) const;
    bool pressed(const std::function<bool(FilterWindow&)>& run);
    void focusMoved(QWidget* old, QWidget* now);
    // The close asked while a hook's work ran, once the hook has ended.
    void closeAsAskedMeanwhile();

    FilterDefinition def_;
    std::map<int, Placed> cells_;
    std::map<const QObject*, const FilterCell*> entries_;
    // The entries in the window's order (tab by tab, as the definition lays
    // them out), each with the page it stands on.
    struct OrderedEntry {
        QLineEdit* entry;
        const FilterCell* cell;
        QWidget* page;
        int tab;
    };
    std::vector<OrderedEntry> order_;
    // Typed in since their check last passed.
    std::set<const QObject*> unchecked_;
    // Left for a button pressed with the mouse, its check left to the click;
    // how the focus left the last entry it left.
    QPointer<QLineEdit> deferred_;
    Qt::FocusReason leftBy_ = Qt::OtherFocusReason;
    // The check of the window this one is laid into, and whether it runs.
    std::function<bool()> windowCheck_;
    bool windowChecking_ = false;
    // Each option group's choice as it last stood, for a refused one.
    std::map<int, int> lastChoice_;
    // A `leave` running (its entry's id), whether it sent the focus to a
    // control, and whether back to its own entry.
    bool leaving_ = false;
    int leavingId_ = -1;
    bool refocused_ = false;
    bool refocusedItself_ = false;
    struct ListCell {
        ListPane* pane = nullptr;
        MemoBoxes* memos = nullptr;
    };
    std::map<int, ListCell> lists_;
    QTabWidget* tabs_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* erase_ = nullptr;
    QPushButton* run_ = nullptr;
    QPushButton* secondRun_ = nullptr;
    QPushButton* cancel_ = nullptr;
    bool busy_ = false;
    bool closed_ = false;
    // The work running on a worker, and a close asked meanwhile (kept
    // until the hook that ran the work has ended).
    WorkerProgress* working_ = nullptr;
    std::optional<int> closeAfterWork_;
    // Following the focus; cut before the controls go, whose going moves it.
    QMetaObject::Connection focusWatch_;
};

// What a list shows of its filter on its button: "Filtered" in red and
// underlined while a condition is on, else "Set Filter" as any button.
void showFilterState(QPushButton& button, bool on);

// The filter of a list, its conditions kept per user by the member: the
// filter window is opened on them by `edit` (true when the user confirmed
// new ones, which the member then keeps); while `on`, the list holds only
// the rows that pass, by the equalities (`conditions`: each a field and the
// value bound to it) or by the compile that fills its work table anew.
struct ListFilter {
    std::function<bool(QWidget* parent)> edit;
    std::function<bool()> on;
    std::function<std::vector<BrowseCondition>()> conditions{};
    std::function<void()> compile{};
};

// The conditions in force on `list` (or its work table compiled) and the
// button showing it.
void applyListFilter(const ListFilter& filter, BrowseView& list, QPushButton& button);
// The list's filter button ("Set Filter"): the filter window, and after a
// confirmed one the filter applied and the list read from its top; the filter
// is applied once as the button is made.
QPushButton* filterButton(ProcedureWindow& window, BrowseView& list, ListFilter filter);

}  // namespace vlk::ui
