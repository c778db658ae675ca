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
// - OK first finds the stored record as the form read it (another user's
//   save is told with message 42 and shown before any check reads it), then
//   accepts every field in turn (a check that refuses ends the pass with the
//   focus on its field, and nothing is written); a form with a write of its
//   own then runs its checks that read other records, and runs them again
//   inside the first write scope that write opens, against the records as
//   stored (FormDefinition::checks);
// - the history key (Ctrl+' or Ctrl+H) restores, in the fields that keep
//   history, the value of the record the form's procedure wrote last, in
//   this opening or an earlier one of the program's run;
// - a batch insert stays open for the next record until Cancel;
// - memos are multi-line boxes after the fields, on a tab of their own unless
//   they name one.
#pragma once

#include <QString>
#include <QStringList>

#include <any>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/datacontext.h"
#include "ui/formdefinition.h"
#include "ui/procedurewindow.h"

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

class QKeyEvent;

namespace vlk {
class AccessControl;
}

namespace vlk::ui {

class ListPane;
class RowListView;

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
    // What the form was made from.
    const FormDefinition& definition() const { return def_; }
    // The stored record the form works on (0 for an insert).
    std::int64_t rowid() const { return rowid_; }
    QLineEdit* editor(FieldId field) const;
    // The entry whose prompt is `label` (fields shown through one number are told apart so).
    QLineEdit* editor(const QString& label) const;
    QLabel* description(FieldId field) const;
    // A field's prompt as the form's rules make it read now (a transfer date
    // that reads "Sold Date"): what its messages name it by too.
    void setPrompt(FieldId field, const QString& text);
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

    // Accepts every field in turn, then the memos; false, with the focus on
    // the field or memo, at the first that refuses.
    bool acceptAll();
    void accept() override;
    void reject() override;
    // The Defaults button's work: asks, then writes the default record.
    void restoreDefaults();
    void focusField(FieldId field);
    // The field or memo a record check refused; a refusal without a warning
    // of its own says what the field wants.
    void focusRefusal(const RecordRefusal& refused);
    // A write refused and told: the field that the member's check over the
    // record names, or else the one the table's own check of a field
    // refused, is brought into view with the focus in it.
    void focusRefusedCheck(const std::optional<RecordRefusal>& member = std::nullopt);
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
    // How the field whose check runs now was left: Tab, Shift+Tab, a click
    // on another control... (Qt::OtherFocusReason at OK's pass). A check that
    // moves the focus on as it passes leaves a click or Shift+Tab where the
    // user put it.
    Qt::FocusReason leftBy() const { return leftBy_; }
    // The description beside a field (one with a lookup or `describe`).
    void setDescription(FieldId field, const QString& text);
    // Shows the record and the held values again, after a hook changed them.
    void refresh();
    // A form's own write opened it again: what it shows now is what the user
    // was shown, and nothing is typed yet.
    void shownAnew() { keepShown(); }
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
        // The user typed or chose its value since the form showed the record
        // (what the form fills in by itself is not).
        bool touched = false;
    };
    static bool displayOnly(const FormField& field) { return field.displayOnly || field.shows; }
    // What the rules make of a control: locked or open, required, its option buttons.
    void applyLook(Control& c, bool enabled, const FieldLook& look);
    // The colours of a look alone, on a control the request or the form locked.
    void showColours(Control& c, const FieldLook& look);
    // OK's write through the definition's own `write`; `typed` names what
    // the user typed should another user's change refuse it.
    void writeOwn(const std::string& typed);
    // Whether the kit compares the stored record with the record as read:
    // a change of a stored record, by the kit's own write or by one of the
    // form's own that says how the form shows the record as stored again
    // (`reopen`).
    bool comparesStored() const;
    // Before any check of OK reads the record: false, after message 42 (the
    // form then shows the record as stored) or the record's delete was told,
    // when another user changed it since the form read it.
    bool unchangedSinceRead(const std::string& typed);
    // After the kit found the record changed (`asRead_` holds it as stored
    // now): the form shows it, for the user to decide anew over it.
    void showChanged();
    // The record as stored now is what the next OK is compared with (after
    // a write of the form's own).
    void readAgainAsRead();
    // After another user's change refused the save: the record as stored now
    // (read again into the buffer when `readAgain`, for `reopen`) is shown,
    // and the next OK is compared with it.
    void showStored(bool readAgain);
    // What the fields and memos show now, as what the user was shown of the
    // record; and each the user changed since, with what it holds now.
    void keepShown();
    // Follows what the user does to each control, for typedNote().
    void followTyping();
    std::string typedNote() const;
    QString shownValue(const Control& control) const;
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
    // A view whose definition locks it (FormDefinition::lockedView).
    bool lockedView() const { return request_ == Request::View && def_.lockedView; }
    QFormLayout& pageFor(const QString& tab);
    QFormLayout& groupFor(const FormField& f);
    // A fresh record for an insert: primed, then what the last one carries.
    void freshRecord();
    // The control the focus goes to for the field, and whether it takes it.
    static QWidget* focusTarget(const Control& control);
    // The focus back on a field that refused its value, its text selected
    // for the user to type over.
    static void refocus(const Control& control);
    static bool focusable(const Control& control);
    // A write the table refused for a duplicate of one of its keys: the
    // focus to the first field of that key the user can type, selected.
    // `rowid`: the record changed, 0 for a new one.
    void focusClashingKey(std::int64_t rowid);
    Control* controlOf(const QObject* widget);
    void applyRules();
    void focusFirst();
    void load();
    void store();
    bool acceptField(Control& control);
    // A memo holding more than its table's memo takes is refused with a warning.
    bool memosFit();
    // OK pressed from the keyboard leaves the field the focus is in first.
    bool pressesOk(const QKeyEvent& key, const QObject* watched);
    bool leaveFieldForOk();
    std::optional<QKeyCombination> takenKey_;  // OK's access key, whose press is swallowed
    // Tab (Shift+Tab when `back`) from `left` went to `reached` as the
    // fields stood before its check: on to the first field between them that
    // the check opened, or, when the check locked, disabled or hid `reached`,
    // past it to the next control that takes what is typed.
    void tabOnAfterCheck(QWidget* left, QWidget* reached, bool back);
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
    // The prompt a field of its own prompt reads now (as the form's rules
    // set it), empty for one without: what every message names it by.
    QString promptNow(const Control& control) const;
    void tellRefused(Control& control, const std::string& warning);
    // A blank field the rules want filled, left untyped by a click, Shift+Tab
    // or an access key, is not checked as it is left: OK asks for it.
    bool askedAtOk(const Control& control, Qt::FocusReason leftBy) const;
    // Brings forward the tab `widget` stands on, if it stands on one.
    void showTabOf(const QWidget* widget);
    // "A value is required for: " the field, and where the records of its
    // lookup are added when there are none.
    std::string requiredOf(const Control& control);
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
    // Empties a lookup field on the form and in the record (a numbered one
    // holds 0); the fields shown only show the record as it then stands.
    void clearLookup(Control& control);

    DataContext& ctx_;
    FormDefinition def_;
    Request request_;
    WindowRights rights_;
    // The form's own list (formRights), else the member's.
    WindowRights fieldRights_;
    TableManager& table_;
    std::int64_t rowid_ = 0;
    RecordPtr asRead_;
    // What keepShown() found in each control and memo, in their order.
    std::vector<QString> shownFields_;
    std::vector<QString> shownMemos_;
    // The rows of each held list as shown, each row's cells on one line.
    std::vector<QStringList> shownHeldRows_;
    static QStringList heldRowsOf(const HeldListControl& control);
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
    bool leftPassed_ = true;  // whether the last field left passed its check
    Qt::FocusReason leftBy_ = Qt::OtherFocusReason;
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
