// What a window of the update form is made from: the member's FormDefinition
// with its fields (code fields and their lookups, check boxes, option groups,
// held values, buttons and looks), memos, the lists on its tabs and the rows
// of its own, the Defaults button and the builders of the shapes forms repeat.
// The form itself is ui/updateform.h.
#pragma once

#include <QColor>
#include <QPalette>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/datacontext.h"
#include "runtime/formmember.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "ui/heldrowlist.h"
#include "ui/lookupdefinition.h"

class QWidget;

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
    // Run once a record chosen in the lookup is in the field (and in the
    // record), `byKey` when F4 opened the lookup rather than a code not found:
    // what a choice sets beyond the field (a default it brings).
    std::function<void(UpdateForm&, const void* chosen, bool byKey)> chosen{};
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
    bool figures = false;             // a number: as wide as its figures, not its letters
    // A number: what the value it is kept in holds, where that is less than
    // its picture shows. Text beyond it is refused, and the refusal says the
    // narrower of the two.
    std::optional<NumberRange> holds{};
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
    bool capitals = false;            // what the user types is kept in capitals
    bool wordCapitals = false;        // each word the user types begins with a capital
    // A text longer than the field holds (a folder typed or pasted) is
    // refused with its message, never stored cut short.
    bool refusedWhenLonger = false;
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
    // behind it). Display only; with a `picture` ("@s8") cut and sized by it;
    // with `describe`, its description beside it.
    std::function<QString(UpdateForm&)> shows{};
    // F4 in the field where a lookup field does not fit; the value is stored first.
    std::function<void(UpdateForm&)> lookupKey{};
    // The table whose records that F4 offers: a field wanted blank while the
    // table has none is told where they are added.
    const TableDecl* offers = nullptr;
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
    // A text longer than its width (a description, remarks): the characters
    // of it the column widens to as its rows show it; 0: none.
    int whole = 0;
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
    int lines = 2;                    // the lines its box under a list shows whole, two at the least
};

// The page of a list's sheet of memos to show for its highlighted record (its
// buffer), by the page's tab; an empty name leaves the sheet where it is.
using MemoPageChooser = std::function<QString(const void* record)>;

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

// Where the kit runs a form's `checks` (FormDefinition::checks).
enum class ChecksPass {
    // At OK, once every field was accepted: their questions asked, a
    // refusal shown with the focus where it points.
    BeforeScope,
    // Inside the first write scope of the data set that the form's `write`
    // opens, against the records as stored: reads and the form's state only,
    // no window, no focus.
    InScope,
    // Once that scope has ended on their refusal: the form shows what they
    // left (the records as stored) and goes where they point.
    Refused,
};

struct FormDefinition {
    FormMember member;
    QString insertCaption;                    // "Add a new System Code record"
    QString changeCaption;                    // "Edit the System Code record"
    std::vector<FormField> fields;            // in tab order
    std::vector<FormNote> notes{};
    bool batchInsert = false;                 // an insert stays open for the next record
    // Asked after each record a batch insert wrote: true closes the form
    // (its parent holds every record it may); unset, the batch goes on.
    std::function<bool(UpdateForm&)> batchFull{};
    // The level test of a single-record form: below level 3 Cancel is the
    // default button. A single-record form whose window makes no such test
    // leaves it unset.
    bool singleRecord = false;
    // The window's own view of the record, with nothing to accept: Ok
    // disabled and hidden, Cancel the default button, and every field and
    // memo locked as the form's rules lock one (an entry on aqua, a check
    // box or option disabled on aqua). Unset, a view shows its fields
    // read-only in their own colours and Ok closes it as Cancel does.
    bool lockedView = false;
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
    // OK's checks that read other records (the animal the form is about, a
    // sire, the animal's other rows), for a form with a `write` of its own:
    // the kit runs them before `write`, with their questions, and again
    // inside the first write scope of the data set that `write` opens,
    // against the records as stored, each question answered as the user
    // answered it before (runtime/answeredbefore.h). There a refusal (told
    // once the scope has ended) or a question not asked before ends the
    // write, and the next OK asks again. true: they passed.
    std::function<bool(UpdateForm&, ChecksPass)> checks{};
    // A change another user saved meanwhile (the kit's compare found it,
    // `write` answered ChangedByOther, or the member's change did): the form
    // shows the record as stored now. `reopen` makes the form's state anew
    // from that record, which the kit has read into the buffer, as the form's
    // opening made it; with it, the kit compares the record of a `write` of
    // the form's own too (before OK's checks, and inside the first write
    // scope that write opens). Unset, the kit's own change runs `read` on it
    // again, and a `write` of the form's own compares and has left the state
    // and the buffer as stored itself.
    std::function<void(UpdateForm&)> reopen{};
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

}  // namespace vlk::ui

// These vectors are made once, beside the header's own code, rather than
// again in every unit that builds or copies a definition. Only clang is
// told so: g++ 12 leaves some of their constexpr members out of the one
// explicit instantiation, so under it each unit still makes its own.
#if defined(__clang__)
extern template class std::vector<vlk::ui::FormField>;
extern template class std::vector<vlk::ui::FormNote>;
extern template class std::vector<vlk::ui::MemoField>;
extern template class std::vector<vlk::ui::HeldList>;
extern template class std::vector<vlk::ui::FormList>;
extern template class std::vector<vlk::ui::RowColumn>;
extern template class std::vector<vlk::ui::RowButton>;
extern template class std::vector<std::pair<QString, QString>>;
extern template class std::vector<std::pair<QString, std::string>>;
extern template class std::vector<QString>;

// So are the function types the definitions hold most often.
extern template class std::function<void(vlk::ui::UpdateForm&)>;
extern template class std::function<void(vlk::ui::FormAccess&)>;
extern template class std::function<void(QWidget&, const vlk::RightsList&)>;
extern template class std::function<vlk::ui::FieldLook(vlk::ui::UpdateForm&, const vlk::ui::FormField&)>;
extern template class std::function<int(vlk::ui::UpdateForm&)>;
extern template class std::function<bool(vlk::ui::UpdateForm&, const QString&)>;
extern template class std::function<bool(vlk::ui::UpdateForm&)>;
extern template class std::function<bool(vlk::ui::FormAccess&)>;
extern template class std::function<QString(vlk::ui::UpdateForm&)>;
extern template class std::function<bool(vlk::ui::UpdateForm&, int, int, const QString&)>;
extern template class std::function<QString(vlk::ui::UpdateForm&, int, int)>;
extern template class std::function<std::optional<QString>(vlk::ui::UpdateForm&, const QString&)>;
extern template class std::function<std::optional<std::string>(vlk::ui::FormAccess&, const QString&)>;
#endif
