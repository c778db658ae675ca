// The update form of the kit: one record of a member's table, inserted,
// changed or viewed through controls made from the member's definition. What
// it writes and how (numbering inside the write scope, the only-if-unchanged
// change, the delete path and the rights) is runtime's FormMember; the form
// adds the controls and their checks:
//
// - a code protected on a change is read-only, skipped by Tab and coloured;
// - a lookup field rewrites numeric text with three digits, looks the code
//   up, opens its lookup when the code is missing (or at once on F4), and a
//   cancelled lookup clears the code and its description;
// - OK first accepts every field in turn (a check that refuses ends the pass
//   with the focus on its field, and nothing is written);
// - the history key (Ctrl+' or Ctrl+H) restores, in the fields that keep
//   history, the value of the record the form's procedure wrote last, in
//   this opening or an earlier one of the program's run;
// - a batch insert stays open for the next record until Cancel;
// - memos are multi-line boxes after the fields, on a tab of their own unless
//   they name one.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/datacontext.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "ui/lookupdefinition.h"
#include "ui/procedurewindow.h"
#include "ui/heldrowlist.h"

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QFormLayout;
class QGroupBox;
class QHBoxLayout;
class QRadioButton;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTabWidget;
class QPushButton;
class QTableView;

namespace vlk {
class AccessControl;
}

namespace vlk::ui {

class ListPane;
class RowListView;

// Opens the access library's set-up of a window's control list (Ctrl+F8);
// the editor itself refuses everyone but a supervisor.
using RightsSetUp = std::function<void(QWidget& window, const RightsList& rights)>;

class UpdateForm;
class FormAccess;
class ListPane;
struct BrowseMember;

// A code that refers to another table, through the lookup of that table: a
// typed code is found among the records the lookup lists (its description
// shown beside it), and the lookup opens when the code is not there or at
// once on F4.
struct LookupField {
    LookupDefinition lookup;
    // What the lookup is told as the form stands (the category or breed an
    // earlier field holds); unset: nothing.
    std::function<LookupContext(UpdateForm&)> context{};
    bool required = false;
    // Left empty, the record keeps the code it holds: the field is not written.
    bool keepWhenEmpty = false;

    // The code kept from the typed text; nullopt refuses the text (the
    // function told the user why). Unset: numeric text gets three digits.
    std::function<std::optional<std::string>(UpdateForm&, const std::string& typed)> code{};
    // F4 cancelled leaves the code and its description as they were (the
    // lookup opened for a code not registered still empties them).
    bool keepOnCancel = false;
    // The field stores the internal number (the lookup's `number`) of the
    // record behind the code, 0 for none, and shows that record's code (typed
    // codes get no three digits).
    bool storesNumber = false;
    // While it holds, the code is taken as typed: nothing is looked up and F4
    // opens nothing.
    std::function<bool(UpdateForm&)> asTyped{};
};

// A code field's lookup in one line: the lookup, told `context` each time.
LookupField lookupThrough(LookupDefinition lookup, LookupContext context = {});

// A field enabled only while another field holds (or holds none of) some
// values. Disabled, it is read-only, skipped by Tab and coloured as a
// protected code, and emptied (0 for a number) where the rule says so.
struct EnabledWhile {
    FieldId field{-1};                // the field whose value decides
    std::vector<QString> values{};
    bool holds = true;                // false: enabled while it holds none of them
    bool clear = false;
};

// Whether `rule` enables its field while the deciding field holds `text`
// (compared without the spaces around it).
bool enabledBy(const EnabledWhile& rule, const QString& text);

// A value the form keeps beside its record (a code as typed, a part of a
// number, a parent's identity): shown from the form's state and stored back
// into it, never into the record. Such a field's id is one of the form's own
// (`heldField`), and it takes no lookup of the kit (`lookupKey` opens one).
struct HeldValue {
    std::function<QString(UpdateForm&)> get;
    std::function<void(UpdateForm&, const QString&)> set;
    int length = 20;                  // the characters it takes
};
// The id of the form's own value `n` (0, 1, ...): never a field of the table.
constexpr FieldId heldField(int n)
{
    return FieldId{-2 - n};
}

// A button on a field's row, after its entry (a reader filling the field).
struct FieldButton {
    QString text;
    QString tip;
    std::function<void(UpdateForm&)> press;
};

// How the form's own rules want a field now, asked after every load and
// change: locked (read-only on aqua and skipped by Tab; a check box or an
// option group disabled), required (OK refuses it empty), the buttons of an
// option group locked on their own, and the tip it shows (empty: its own).
// A value the rules colour (a count past its limit) takes its background
// and text colours, locked or not, also on a field shown only.
struct FieldLook {
    bool locked = false;
    bool required = false;
    std::vector<QString> lockedOptions{};
    QString tip{};
    // The button of the field's row disabled while the field stays open
    // (a reader the flock does not use).
    bool buttonLocked = false;
    QColor background{};
    QColor foreground{};
    // Not shown at all, its prompt neither (a value the record does not keep for this one).
    bool hidden = false;
    // Set: the button of the field's row shown and live only while true,
    // whether the field is locked or not.
    std::optional<bool> button{};
};

struct FormField {
    FieldId field;
    QString label;
    QString tip;
    bool protectedOnChange = false;   // the record's code on a change
    bool history = false;             // the history key restores the last written value
    bool displayOnly = false;
    bool threeDigits = false;         // numeric text is stored with three digits ("n03")
    std::optional<LookupField> lookup{};
    // Run when the field is left and again before OK: the warning (under
    // "Warning"; empty: the check told nothing, and unless it showed the user
    // something the form says what the field wants) that refuses the text, or nullopt.
    std::function<std::optional<std::string>(FormAccess&, const QString& text)> check{};
    // In a row edited in a list: the cell takes the focus only while this
    // holds as the row stands; a closed cell is passed over and not checked.
    std::function<bool(FormAccess&)> openWhile{};
    // In a row edited in a list: F4 in the cell, and what the cell does as the
    // focus comes to it from elsewhere (not back from a window it opened).
    std::function<void(FormAccess&)> cellLookup{};
    std::function<void(FormAccess&)> cellEnter{};
    // In a row edited in a list: run as the cell is entered from another cell
    // or first as the row opens, before the user types (a blank filled with
    // its default through FormAccess::setText); not again while a refusal
    // keeps the focus in the cell. Enter runs it for every open cell never
    // entered before the row's checks.
    std::function<void(FormAccess&)> entering{};

    // The tab the field is on; tabs come in the order of their first field.
    // Empty: the first tab.
    QString tab{};
    // Shown and typed through this picture ("@d6", "@n10.2"); empty: as stored.
    std::string picture{};
    // A drop-down of a fixed list (code, description); the code may be typed too.
    std::vector<std::pair<QString, QString>> choices{};
    // A description held by the form only, shown beside the field and read
    // anew whenever the field is loaded or left (nullopt: blank).
    std::function<std::optional<QString>(UpdateForm&, const QString& text)> describe{};
    // The entry of the member's control list whose right shows the field;
    // refused, the field is hidden or disabled as the member's rights say.
    std::string rightsEntry{};
    // A check box in place of the text: unticked stores the first of
    // `checkValues`, ticked the second.
    bool checkBox = false;
    std::pair<QString, QString> checkValues{QStringLiteral("0"), QStringLiteral("1")};
    // The check box's own text, after it (its prompt stays before it).
    QString boxText{};
    // An option group in place of the text: one radio button per (stored
    // value, text), the chosen one's value stored.
    std::vector<std::pair<QString, QString>> options{};
    std::optional<EnabledWhile> enabledWhile{};

    // The captioned box on the field's tab that holds the fields naming it.
    QString group{};
    // The field's group box stands beside the box before it, on one row of
    // the tab (the first field of the group says so).
    bool groupBeside = false;
    // `choices` as a drop list: one is chosen (shown by its description), never typed.
    bool dropList = false;
    // The option group's buttons side by side.
    bool optionsAcross = false;
    // Run when the field is left, after its own check with its value stored,
    // and again at OK: false refuses, the focus where the hook put it.
    std::function<bool(UpdateForm&)> leave{};
    // A field the form shows and never stores: its text, worked out from the
    // record whenever the form loads it (a heading read through an internal
    // number the record holds, the code or the description of the record
    // behind it). Display only; with a `picture` ("@s8") cut and sized by it.
    std::function<QString(UpdateForm&)> shows{};
    // F4 in the field where a lookup field does not fit; the value is stored first.
    std::function<void(UpdateForm&)> lookupKey{};
    // Run when the field's entry gains the focus (an entry filling itself);
    // the way out is `leave`.
    std::function<void(UpdateForm&)> enter{};
    // On the row of the field before it, after that field (a position and
    // its length), with its own label.
    bool sameRow = false;
    // The table's own check of the field (a range, a list) runs when the
    // field is left, before `leave`: its message is shown and the focus stays.
    bool tableCheck = false;
    // Held by the form's state instead of the record (`field` is a heldField).
    std::optional<HeldValue> held{};
    // A button after the entry on its row.
    std::optional<FieldButton> button{};
    // Below the tabs, on every page's view (who changed the record last).
    bool belowSheet = false;
};

enum class HistoryKey { Apostrophe, LetterH };

struct BrowseMember;

// A list of another table on a tab of the form, with its Insert, Edit and
// Delete running its member's form: the records the form stands on now (its
// range is asked anew whenever the form shows its values again). The form's
// values are stored before a button runs, and shown again after.
struct FormList {
    QString tab;
    QString heading{};
    std::shared_ptr<const BrowseMember> member;
    // The records the list shows now; read again after every load and run.
    std::function<std::vector<BrowseCondition>(UpdateForm&)> range{};
    // Asked, the form's fields stored, before a button's work on the
    // highlighted record (`rowid`, 0 for none); false refuses it (the hook
    // put the focus where the user goes on).
    std::function<bool(UpdateForm&, Request, std::int64_t rowid)> mayRun{};
    // Whether the list's tab is shown as the form stands; unset: always.
    std::function<bool(UpdateForm&)> shown{};
};

// A list the form keeps itself (rows that are no table's, in its state),
// on a tab with buttons under it; the cells of its editable columns are
// edited in the list. Columns of one group stand under the group's heading.
struct RowColumn {
    QString group;
    QString header;
    int chars = 6;               // its width in characters
    bool editable = false;
    bool number = false;         // right-aligned
};
struct RowButton {
    QString text;
    QString tip;
    // Pressed; unset: the button edits the highlighted row in place, from its
    // first editable cell.
    std::function<void(UpdateForm&)> press{};
};
struct RowList {
    QString tab;
    QString tip{};
    std::vector<RowColumn> columns;
    std::function<int(UpdateForm&)> count;
    std::function<QString(UpdateForm&, int row, int column)> text;
    // A cell edited and left other than by Escape: false keeps the editing
    // in the cell (the function told why), the text as typed.
    std::function<bool(UpdateForm&, int row, int column, const QString& typed)> edited;
    std::vector<RowButton> buttons;
};

// A memo of the member's table in a multi-line box: loaded from the record,
// stored (cut to the memo's size) before the write, read-only on a view.
struct MemoField {
    MemoId memo;
    QString label;
    QString tip;
    // Empty: the definition's memo tab.
    QString tab{};
    bool history = false;             // the history key restores the last written text
};

// The shapes forms repeat.
// A field whose history key restores the value last written.
FormField historyField(FieldId field, QString label, QString tip);
// A code field: typed as a code, looked up through `lookup`.
FormField codeField(FieldId field, QString label, QString tip, LookupField lookup);
// The record's remarks: "Remarks .:" on the memo tab, or on `tab`.
MemoField remarksMemo(MemoId memo, QString tip, bool history = false, QString tab = {});

// A Defaults button: after its question (Yes or No under "Question", No the
// default) the program's values are put in the record and written at once,
// the form staying open on them.
struct DefaultsButton {
    std::string question;
    QString tip{};
    // The control-list entry whose right shows the button; empty: always.
    std::string rightsEntry{};
    // Puts the default values in the form's record.
    std::function<void(UpdateForm&)> fill{};
    // Writes the defaults (the record, as read); unset: as the member writes a change.
    std::function<int(DataContext&, void* record, void* asRead)> write{};
};

// A list of rows the form keeps in its state until OK writes them with the
// record, on a tab of the form with its Insert, Edit and Delete: `rows`
// gives what the list shows whenever the form shows its record, a button
// runs `run` with its request and the highlighted row (-1 for an insert),
// and the form then shows its record and the list again. Edit and Delete are
// greyed while the list is empty; none of the three is there on a view.
struct HeldList {
    QString tab;
    std::string format;                       // the list format
    QString tip{};
    std::function<std::vector<ListRow>(UpdateForm&)> rows;
    std::function<void(UpdateForm&, Request, int row)> run;
    // The entries of the form's control list whose rights show the buttons
    // (empty: always shown).
    std::string insertEntry{}, editEntry{}, deleteEntry{};
    QString insertTip{}, editTip{}, deleteTip{};
    // Below the supervisor's level a double click (or Enter) on a row does
    // nothing; otherwise it runs Edit.
    bool levelTest = false;
    // A read-only box under the list with the highlighted row's text.
    std::function<QString(UpdateForm&, int row)> remarks{};
    QString remarksLabel{};
    QString remarksTip{};
    // The tab's title as the form stands; nullopt hides the tab. Unset: `tab`.
    std::function<std::optional<QString>(UpdateForm&)> title{};
    int rowsShown = 5;
};

// Lines of text on the form before a field, across the whole row: what the
// fields after them are and how they are kept.
struct FormNote {
    FieldId before;
    QString text;
};

struct FormDefinition {
    FormMember member;
    QString insertCaption;                    // "Add a new System Code record"
    QString changeCaption;                    // "Edit the System Code record"
    std::vector<FormField> fields;            // in tab order
    std::vector<FormNote> notes{};
    bool batchInsert = false;                 // an insert stays open for the next record
    // The level test of a single-record form: below level 3 Cancel is the
    // default button. A single-record form whose window makes no such test
    // leaves it unset.
    bool singleRecord = false;
    HistoryKey historyKey = HistoryKey::Apostrophe;
    QString okTip = QStringLiteral("Accept the Entered information and Update the table");
    QString cancelTip = QStringLiteral("Cancel the Update Process");
    // Fills a fresh record (the form's record) before an insert shows it.
    std::function<void(FormAccess&)> prime{};
    // The fields a batch insert carries into the next record: it starts
    // with their values in the record just added (after `prime`).
    std::vector<FieldId> carried{};
    RightsSetUp setUpRights{};

    // What a single-record form may add.
    std::optional<DefaultsButton> defaults{};
    // A tab (as FormField::tab names it) and the control-list entry whose
    // refusal makes every field on it read-only.
    std::vector<std::pair<QString, std::string>> tabRights{};
    // Run once a change was written; false keeps the form open on it.
    std::function<bool(UpdateForm&)> afterWrite{};

    // Memos shown after the fields; those without a tab of their own share
    // the memo tab, a tab of its own with this caption.
    std::vector<MemoField> memos{};
    QString memoTab = QStringLiteral("Remarks");

    // What a form with rules of its own adds. `read` runs once a change or a
    // view has read its stored record, before it is shown; `looks` tells each
    // field's state after every load and change (see FieldLook); `write` is
    // OK's write in place of the member's insert or change, once every field
    // was accepted and stored: 0 when written, otherwise it has told why and
    // the form stays open. `caption` replaces the caption of the request.
    std::function<void(UpdateForm&)> read{};
    std::function<FieldLook(UpdateForm&, const FormField&)> looks{};
    std::function<int(UpdateForm&)> write{};
    std::function<QString(UpdateForm&)> caption{};
    QString cancelText = QStringLiteral("Cancel");

    // Lists of rows the form's state keeps, each on its tab after the fields.
    std::vector<HeldList> heldLists{};

    // The form's own control list, where its window has one beside the
    // list of the browse whose entries guard the member's writes: its
    // Access lets the form open (for a delete too), its entries are the
    // ones the fields' `rightsEntry` name, and Ctrl+F8 sets it up.
    std::optional<RightsList> formRights{};

    // Tabs shown as the form stands, asked after every load and change
    // (unset: every tab); a tab not shown keeps its fields' values.
    std::function<bool(UpdateForm&, const QString& tab)> tabShown{};
    // Lists on the form's tabs, after their fields (see FormList).
    std::vector<FormList> lists{};
    // A list of the form's own, after the fields of its tab.
    std::optional<RowList> rows{};
};

// The numeric text as "n03" writes it: digits only gets three digits with
// leading zeros ("7" -> "007"); anything else stays as typed.
std::string threeDigitCode(std::string_view text);

// What a form keeps besides its record: the values that span its fields
// (what an earlier answer decided, what the rules last ran on). One object
// of the form's own type, made on first use and kept while the form is open;
// every hook reaches it through the form.
class FormState {
public:
    template <class T>
    T& as()
    {
        if (!value_.has_value()) value_ = T{};
        return std::any_cast<T&>(value_);
    }

private:
    std::any value_;
};

// What the hooks a form and the row edited in a list share (`prime`, a
// field's `check`) are handed: the form's context, its record, the text of
// its fields and its state. The update form is one, and hands itself to the
// rest of its hooks too.
class FormAccess {
public:
    virtual ~FormAccess() = default;
    DataContext& context() const { return formContext(); }
    void* record() const { return formRecord(); }
    // The text a field's entry holds now.
    QString text(FieldId field) const { return formText(field); }
    // The entry of `field` shows `text` (what a hook worked out for it).
    void setText(FieldId field, const QString& text) { formSetText(field, text); }
    // Once the hook returns the focus goes to the entry of `field`: on to a
    // field the user must type next, or back to one that wants a value first.
    void moveTo(FieldId field) { formMoveTo(field); }
    // The field being checked is left backwards (Shift+Tab in a row edited
    // in a list), not on.
    bool leavingBack() const { return formLeavingBack(); }
    // The form's state, of the form's own type.
    template <class T>
    T& state()
    {
        return state_.as<T>();
    }

protected:
    virtual DataContext& formContext() const = 0;
    virtual void* formRecord() const = 0;
    virtual QString formText(FieldId field) const = 0;
    virtual void formSetText(FieldId field, const QString& text) = 0;
    virtual void formMoveTo(FieldId field) = 0;
    virtual bool formLeavingBack() const { return false; }

private:
    FormState state_;
};

class UpdateForm : public ProcedureDialog, public FormAccess {
public:
    // Works on `ctx`'s buffer of the member's table; for a change or a view
    // the stored record `rowid` is read into it.
    UpdateForm(DataContext& ctx, FormDefinition def, Request request, std::int64_t rowid, AccessControl* access,
               const std::filesystem::path& settingsFile = {}, QWidget* parent = nullptr);
    ~UpdateForm() override;

    Request request() const { return request_; }
    QLineEdit* editor(FieldId field) const;
    // The entry whose prompt is `label` (fields shown through one number are told apart so).
    QLineEdit* editor(const QString& label) const;
    QLabel* description(FieldId field) const;
    // The drop-down of a field with a fixed list, or null.
    QComboBox* comboBox(FieldId field) const;
    // The check box of a field shown as one, or null.
    QCheckBox* checkBox(FieldId field) const;
    // The radio button of `value` in a field's option group, or null.
    QRadioButton* optionButton(FieldId field, const QString& value) const;
    QTabWidget* tabs() const { return tabs_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    // The Defaults button, or null when the definition has none.
    QPushButton* defaultsButton() const { return defaults_; }
    // The box of a memo on the form, or null.
    QPlainTextEdit* memoEditor(MemoId memo) const;
    DataContext& context() const { return ctx_; }
    void* record() const { return table_.record(); }
    // The text a field's entry holds now.
    QString text(FieldId field) const;
    using FormAccess::state;

    Response response() const { return response_; }
    // The rights of the form's own control list (else the member's), as last
    // read: again each time the user comes back to the form.
    const WindowRights& formRights() const { return fieldRights_; }
    // The last record written, 0 when none was.
    std::int64_t writtenRowid() const { return written_; }
    int added() const { return added_; }

    // Accepts every field in turn; false, with the focus on the field, at the
    // first that refuses.
    bool acceptAll();
    void accept() override;
    void reject() override;
    // The Defaults button's work: asks, then writes the default record.
    void restoreDefaults();
    void focusField(FieldId field);
    // The field or memo a record check refused; a refusal without a warning
    // of its own says what the field wants.
    void focusRefusal(const RecordRefusal& refused);
    // What the user was shown so far, messages and windows (a lookup, a
    // question), to tell by refuseAt whether a refusal said anything.
    std::uint64_t told() const;
    // The focus on `field` after rules of the form's own refused: unless the
    // user was shown something since told() was `toldBefore`, says what the
    // field wants first, so that no refusal goes without a word.
    void refuseAt(FieldId field, std::uint64_t toldBefore);
    // For a hook that sets other fields (defaults, parts cleared): what the
    // fields hold is stored, `change` works on the record, and the form
    // shows the record again.
    void apply(const std::function<void(DataContext&, void* record)>& change);
    // True while OK accepts every field once more before it writes: a hook
    // that applies defaults as a field is accepted leaves them alone then.
    bool completing() const { return completing_; }
    // The description beside a field (one with a lookup or `describe`).
    void setDescription(FieldId field, const QString& text);
    // Shows the record and the held values again, after a hook changed them.
    void refresh();
    // The button of a field's row, or null.
    QPushButton* fieldButton(FieldId field) const;
    // Whether the form's rules want the field filled (FieldLook::required).
    bool required(FieldId field) const;
    // The held list `index` of the definition's heldLists, and its buttons
    // (by the request each runs), or null.
    HeldRowList* heldList(std::size_t index) const;
    QPushButton* heldListButton(std::size_t index, Request request) const;
    QPlainTextEdit* heldListRemarks(std::size_t index) const;
    // Runs a held list's button as the user presses it; false when it is not
    // there or greyed.
    bool runHeldList(std::size_t index, Request request);
    // The form's list `index` of FormDefinition::lists.
    ListPane& list(std::size_t index) const { return *lists_.at(index).pane; }
    // The list of the form's own rows, or null.
    QTableView* rowList() const;
    // Ranges the lists as the form stands now (a list whose range is as it
    // was keeps its highlighted record).
    void rangeLists();
    // Brings forward the tab `widget` stands on and gives it the focus.
    void giveFocus(QWidget* widget);

protected:
    DataContext& formContext() const override { return ctx_; }
    void* formRecord() const override { return table_.record(); }
    QString formText(FieldId field) const override { return text(field); }
    void formSetText(FieldId field, const QString& text) override;
    void formMoveTo(FieldId field) override { focusField(field); }
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Rights an administrator changed meanwhile apply when the user comes back.
    void changeEvent(QEvent* event) override;

private:
    struct Control {
        const FormField* def;
        QLineEdit* edit;
        QLabel* description;
        QLabel* label = nullptr;
        QComboBox* combo = nullptr;
        std::optional<Picture> picture{};
        QCheckBox* check = nullptr;
        QButtonGroup* options = nullptr;
        QWidget* shown = nullptr;        // what the user sees of the field
        bool locked = false;             // by the request or as display only, whatever the rules say
        QPalette normal{};
        QPushButton* button = nullptr;
        bool required = false;           // as the form's rules last said
    };
    static bool displayOnly(const FormField& field) { return field.displayOnly || field.shows; }
    // What the rules make of a control: locked or open, required, its option buttons.
    void applyLook(Control& c, bool enabled, const FieldLook& look);
    // The colours of a look alone, on a control the request or the form locked.
    void showColours(Control& c, const FieldLook& look);
    // OK's write through the definition's own `write`.
    void writeOwn();
    // The steps of opening: the record, the pages and their fields, the memos, the buttons.
    void readRecord(std::int64_t rowid);
    void buildFields();
    // A field's control: its entry made, locked where the request says, placed on its page.
    // `rowGoesOn`: the next field shares the control's row.
    Control makeControl(const FormField& f, QFormLayout& form, bool rowGoesOn);
    QGroupBox* makeEntry(Control& c, QWidget& page);
    static void lockEntry(Control& c, QGroupBox* group);
    void placeControl(Control& c, QFormLayout& form, bool rowGoesOn);
    void buildMemos();
    void showListTabs();
    void buildButtons(AccessControl* access);
    QFormLayout& pageFor(const QString& tab);
    QFormLayout& groupFor(const FormField& f);
    // A fresh record for an insert: primed, then what the last one carries.
    void freshRecord();
    // The control the focus goes to for the field, and whether it takes it.
    static QWidget* focusTarget(const Control& control);
    static bool focusable(const Control& control);
    Control* controlOf(const QObject* widget);
    void applyRules();
    void focusFirst();
    void load();
    void store();
    bool acceptField(Control& control);
    // The code as the field keeps it (a lookup's own way, or three digits); false: refused.
    bool keepCode(Control& control);
    // A lookup field's code found, chosen or taken as typed: the field's
    // answer when it ends here (empty, or the lookup cancelled), else nullopt.
    std::optional<bool> acceptLookup(Control& control, bool asTyped);
    bool pick(Control& control, bool byKey = false);
    void restoreHistory(Control& control);
    void applyRights();
    QPushButton* makeDefaultsButton();
    void applyTabRights();
    bool storeField(Control& control);
    // The warning for text the field cannot take (its picture's or its
    // type's), or nullopt; nothing is stored.
    std::optional<std::string> entryRefusal(const Control& control) const;
    // What a refusal that told nothing says of the field: that it wants a
    // value, what it takes, or that what it holds is not taken.
    std::string wanted(const Control& control) const;
    // The field's name in a warning: its prompt, or its row's.
    std::string nameOf(const Control& control) const;
    void tellRefused(Control& control, const std::string& warning);
    void reapplyRights();

    struct MemoControl {
        const MemoField* def;
        QPlainTextEdit* edit;
    };
    struct HeldListControl {
        const HeldList* def;
        HeldRowList* list;
        QPushButton* insert;
        QPushButton* edit;
        QPushButton* remove;
        QPlainTextEdit* remarks;
        QWidget* page;
    };
    void buildHeldLists();
    void loadHeldLists();
    void showHeldListRemarks(HeldListControl& control);
    std::vector<HeldListControl> heldLists_;
    AccessControl* access_ = nullptr;
    void loadMemos();
    void storeMemos();
    void restoreHistory(MemoControl& control);
    // A field shown only: its text from the record as it stands.
    void showField(Control& control);
    // A lookup field storing a number: shows the code of the number in the
    // record, and takes the number of the code now in the field.
    void showNumbered(Control& control);
    static bool numbered(const FormField& field);
    // The lookup's context as the form stands, and what it finds and chooses.
    LookupContext lookupContext(const LookupField& lookup);
    RecordPtr findCode(const LookupField& lookup, const std::string& code);
    // Shows `found` (a record of the lookup's table, typed or `chosen`) in the
    // field and takes it into the record.
    void takeFound(Control& control, const void* found, bool chosen);
    QString descriptionOf(const LookupField& lookup, const void* found) const;
    // Empties a lookup field on the form and in the record (a numbered one holds 0).
    void clearLookup(Control& control);

    DataContext& ctx_;
    FormDefinition def_;
    Request request_;
    WindowRights rights_;
    // The form's own list (formRights), else the member's.
    WindowRights fieldRights_;
    TableManager& table_;
    RecordPtr asRead_;
    // The record the procedure's form wrote last (null before the first),
    // and keeping the one just written as such.
    void* lastWritten() const;
    void keepWritten();
    std::vector<Control> controls_;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    QPushButton* defaults_ = nullptr;
    QWidget* below_ = nullptr;
    QFormLayout* belowForm_ = nullptr;
    Response response_ = Response::Cancelled;
    std::int64_t written_ = 0;
    int added_ = 0;
    bool accepting_ = false;
    bool completing_ = false;
    bool applyingRules_ = false;
    std::vector<MemoControl> memos_;
    struct ListControl {
        ListPane* pane;
        std::vector<BrowseCondition> range;
        bool ranged = false;
    };
    std::vector<ListControl> lists_;
    RowListView* rows_ = nullptr;
    void buildLists(AccessControl* access);
    void showTabs();
    void showControl(Control& c, bool shown);
    std::map<QString, QFormLayout*> pages_;
    std::map<std::pair<QString, QString>, QFormLayout*> groups_;
    // The row of group boxes a box beside the last one joins, and its page.
    QHBoxLayout* groupRow_ = nullptr;
    QFormLayout* groupRowPage_ = nullptr;
    // While the fields are placed: whether any shares a row, the row a field
    // of `sameRow` joins, and the labels within rows.
    bool sharesRows_ = false;
    QHBoxLayout* lastRow_ = nullptr;
    std::vector<QLabel*> rowLabels_;
};

// Forgets what every form wrote last: the records of another data set are no
// history of this one's.
void forgetFormHistory();

// Runs the member's form with the request its caller left in the context
// (GLOBALREQUEST, cleared here) on the record `rowid`, and leaves the
// response in GLOBALRESPONSE. A delete never shows the form: the reference
// searches, the question and the delete. `written` gets the record written.
Response runUpdateForm(DataContext& ctx, const FormDefinition& def, std::int64_t rowid, AccessControl* access,
                       const std::filesystem::path& settingsFile, QWidget* parent, std::int64_t* written = nullptr);

// The field's value as the form shows it, and storing text into it.
QString fieldText(const TableDecl& decl, const void* record, FieldId field);
bool setFieldText(const TableDecl& decl, void* record, FieldId field, const QString& text);
// Through a picture (null: as above); false for text the picture cannot read.
QString fieldText(const TableDecl& decl, const void* record, FieldId field, const Picture* picture);
bool setFieldText(const TableDecl& decl, void* record, FieldId field, const QString& text, const Picture* picture);

}  // namespace vlk::ui
