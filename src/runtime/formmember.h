// What a maintenance form does without a window: a member of the form kit is
// a definition (its table, internal number, reference searches, rights
// control list, texts), and the operations here insert, change and delete
// one record of it the same way for every member.
//
// - Insert: the internal number (highest stored + 1, 1 for an empty table)
//   is taken inside the inserting write scope, so two users inserting at once
//   get different numbers; the table manager's checks (messages 18 to 20) and
//   duplicate keys (message 15) refuse a record as typed.
// - Change: inside its write scope the row as stored is compared with the
//   row as read before anything else (the record check, the member's own
//   change), so what another user saved meanwhile is refused (message 42)
//   and handed back, never overwritten.
// - The record check runs inside the write scope too, against the records
//   as stored; what the save asks (a question cannot wait inside a
//   transaction) is asked before the scope opens, and asked again inside it
//   with the user's answers (answeredbefore.h): one it had not asked before
//   refuses the write, told, for OK to ask it.
// - Delete: the reference searches first (as each shows its warning), then
//   "Confirm Delete..." with the one- or several-data-sets wording, then,
//   inside the delete's scope, the searches again against the records as
//   stored and the delete through the relation manager (or the member's own
//   delete, in the same scope).
// - Rights: each operation checks the right of its own entry of the control
//   list itself, whatever the window shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/datacontext.h"
#include "runtime/tabledecl.h"

namespace vlk {

class AccessControl;
class TableManager;
class UserPort;

// What a reference check finds: nothing (0) or a reference (3).
enum class ReferenceResult : std::uint8_t { Free = 0, Referenced = 3 };

// The tail every reference warning ends with.
inline constexpr std::string_view ReferenceTail = "...\rThe record cannot be deleted while this reference exist.";

// One search of a reference check: rows of `table` whose first component of
// `key` (or `field`, when named) equals the member's field `value` refer to
// the record.
struct ReferenceSearch {
    const TableDecl* table = nullptr;
    KeyId key{-1};
    FieldId value{-1};
    // Shown under "Warning" when a row is found; ReferenceTail is added.
    std::string message;
    // Rows that count (read on while the key's field still equals the value);
    // empty: every row.
    std::function<bool(const void* row)> counts{};
    // The field of `table` that names the record; unset: the key's first
    // component. A key declared over another field is no way to it: such a
    // field is searched by its value.
    FieldId field{-1};
};

// The names the kit gives its entries unless a window names them otherwise.
inline constexpr std::string_view AccessEntry = "Access";
inline constexpr std::string_view InsertEntry = "InsertBtn";
inline constexpr std::string_view EditEntry = "EditBtn";
inline constexpr std::string_view DeleteEntry = "DeleteBtn";
inline constexpr std::string_view OkEntry = "OkButton";

// The entries of a window's control list that govern the kit's own controls
// and their operations, named as that window's list names them ("Insert
// Button", "DidInsBtn"); an empty name leaves that control unprotected. The
// rights editor stores one character per position, so renaming an entry
// keeps what was stored for it.
struct KitEntries {
    std::string insert{InsertEntry};
    std::string edit{EditEntry};
    std::string remove{DeleteEntry};
    std::string ok{OkEntry};
};

// How a control whose right is refused is treated.
enum class RefusedControl { Hide, Disable, HideAndDisable };

// The rights of a protected window: its name and control list, and which
// entries the kit enforces. Entries are named as the control list names them.
struct RightsList {
    std::string window;          // empty: the window opens for everyone
    std::string controlList;     // "Access|InsertBtn|EditBtn|DeleteBtn", padded to 251 entries
    RefusedControl refused = RefusedControl::Hide;
    // Which entries guard Insert, Edit, Delete and OK.
    KitEntries entries{};

    bool protects() const { return !window.empty(); }
    // The position of `entry` in the control list, or nullopt.
    std::optional<std::size_t> position(std::string_view entry) const;
};

// A control list of `entries` followed by empty ones up to 251 in all.
std::string paddedControlList(const std::vector<std::string_view>& entries);

// The rights of a window whose control list is the kit's own: Access and the
// Insert, Edit and Delete buttons.
RightsList standardRights(std::string window);

// The rights string of one window as the logged-in user holds it now.
class WindowRights {
public:
    // `access` null, or a list that protects nothing: everything allowed.
    WindowRights(AccessControl* access, RightsList list);

    const RightsList& list() const { return list_; }
    // Reads the rights anew, except the first time after opening (the
    // string the window opened with is still fresh).
    void refresh();
    bool allowed(std::string_view entry) const;
    bool mayOpen() const { return allowed(AccessEntry); }
    // The operation's own check: false, after telling the user through
    // `port`, when the entry is refused.
    bool require(UserPort& port, std::string_view entry) const;
    // The rights editor is for supervisors (and the super user) only.
    bool maySetUp() const;
    // The set-up key's own check: false, after telling the user through
    // `port`, when the user may not set the rights up.
    bool requireSetUp(UserPort& port) const;
    // Whom the rights are asked of: null, nobody (everything allowed).
    AccessControl* access() const { return access_; }

private:
    AccessControl* access_;
    RightsList list_;
    std::string rights_;
    bool fresh_ = true;
};

// An operation's own check of the control that asked for it: the logged-in
// user must hold `entry` of `rights`, the list of the window whose control
// it is. A list that does not name the entry refuses too, so an operation
// never runs on a guard its caller left out. Refused: told through `port`.
bool requireEntry(AccessControl& access, UserPort& port, const RightsList& rights, std::string_view entry);

// The level test of a list: below the supervisor's level, the list's keys
// and mouse (Insert, Delete, double click, right click) do nothing.
bool listKeysAllowed(bool levelTest, int currentLevel);

// A field as a refusal names it: its prompt without the " .:" after it
// ("Flock Number .:" is "Flock Number").
std::string fieldName(std::string_view prompt);
// The refusal of text a field cannot take: `name` and what it takes, then
// the text typed ("Birth Siblings (1 of) takes a whole number from 0 to 999,
// not "abc"").
std::string entryRefusalText(std::string_view name, std::string_view takes, std::string_view typed);
// A text longer than its field holds, refused rather than stored cut
// ("Society Import Folder holds at most 115 characters, and this one has
// 130: nothing was stored").
std::string longerThanFieldText(std::string_view name, std::size_t holds, std::size_t length);
// A field left empty that must hold a value.
std::string requiredText(std::string_view name);
// What a field whose refusal told nothing wants, by what it holds: a value
// when it is blank or zero, otherwise another value than `typed`.
std::string wantedText(std::string_view name, std::string_view typed);
// A run over a ticked row whose entry is checked through a lookup: refused
// with what the entry wants while nothing was chosen for what it shows (the
// lookup cancelled), so that the run never acts on another value than the
// one in sight. Where a blank entry filters on "none" (`blankPasses`), only
// text typed and left unchosen is refused.
std::optional<std::string> unchosenEntryRefusal(bool ticked, bool chosen, std::string_view name,
                                                std::string_view shown, bool blankPasses = false);

// What a member's check over the whole record refuses: the field the form
// goes back to, and the warning naming it under its caption (empty: the
// form says what the field wants). A refusal of a memo names the memo in place of a field.
struct RecordRefusal {
    FieldId field{-1};
    std::string message{};
    std::string caption{"Warning"};
    MemoId memo{-1};
};

// The stored record the records of a member belong to (the animal a weighing
// or a treatment is of): the record of `table` whose first component of `key`
// equals the member's `field`. A new record is written only while that one is
// still stored: inside the insert's write scope it is looked for again, and
// one another station deleted meanwhile refuses the write (message 41),
// nothing written. A record whose `field` holds 0 names none.
struct ParentRecord {
    const TableDecl* table = nullptr;
    KeyId key{-1};
    FieldId field{-1};
};

struct FormMember {
    const TableDecl* table = nullptr;
    std::string procedure;                   // the form's name, as messages and failures give it

    // The internal number: the highest stored `numberField` read through
    // `numberAlias` along `numberKey`, plus one. No alias: not numbered.
    const TableDecl* numberAlias = nullptr;
    KeyId numberKey{-1};
    FieldId numberField{-1};
    std::string numberReadMessage;           // "Unable to read System Code Table"

    // Reference searches, in the order they run; none: the delete asks only.
    std::vector<ReferenceSearch> references;
    // Searches chosen by the record to delete, in place of `references`.
    std::function<std::vector<ReferenceSearch>(const void* record)> referencesOf{};
    // The searches that guard the delete of `record`.
    std::vector<ReferenceSearch> searchesFor(const void* record) const
    {
        return referencesOf ? referencesOf(record) : references;
    }
    // A reference check of the member's own after its searches (a rating in
    // use, a parameter naming the record): true once it finds one, told. It
    // runs wherever the searches run, before the question and again inside
    // the delete's scope.
    std::function<bool(DataContext&, const void* record)> referencedBy{};
    // The delete question when `dataSetTable` holds two records or more.
    const TableDecl* dataSetTable = nullptr;
    std::string severalDataSetsQuestion;

    RightsList rights;

    // The record a new record of the member belongs to; unset: none. The
    // kit's insert and the first write scope of a form's own write on an
    // insert look for it again (parentStillStored).
    std::optional<ParentRecord> parent{};

    // Fields only a user holding their entry of `fieldRights` (the form's own
    // control list) may set: an insert or change that gives one a value
    // other than the record's as read (a new record's: as cleared) is
    // refused, told, for anyone else, whoever calls it.
    struct GuardedField {
        FieldId field;
        std::string entry;
    };
    std::vector<GuardedField> guardedFields{};
    RightsList fieldRights{};

    // The member's own writes in place of the kit's, for a table with rules
    // of its own; 0 on success, as the table manager answers. Both run inside
    // the kit's write scope: a change only once the kit found the row as
    // stored unchanged since `asRead`.
    std::function<int(DataContext&, void* record)> insert{};
    std::function<int(DataContext&, void* record, void* asRead)> change{};
    // The member's own delete in place of the relation manager's, for a
    // record whose going changes other records: inside the kit's delete
    // scope, once the searches passed again, with the record as stored in the
    // table manager's buffer; 0 on success, else the scope is rolled back.
    std::function<int(DataContext&, const void* record)> remove{};

    // Asked under the table manager's delete caption after the first question was answered
    // Yes; empty: one question.
    std::string secondDeleteQuestion{};
    // Told when the highest number cannot be read (the code of the read);
    // unset: the area's handler (setNumberingFailure), else the error manager.
    std::function<void(DataContext&, const FormMember&, int code)> numberFailure{};
    // What the save asks before its write scope opens, after every field's
    // own check (a question whose answer the write follows): false leaves
    // the record unwritten. It may read what it needs to ask, but what it
    // decides is checked again by `recordCheck`. It runs once more inside the
    // scope, each question answered as before: a question it had not asked
    // (what it is about changed meanwhile) refuses the write.
    // `asRead` is the record as the form read it, null for an insert.
    std::function<bool(DataContext&, void* record, const void* asRead)> ask{};
    // The check over the whole record at OK, after every field's own check
    // and before the table's, inside the write scope (against the records as
    // stored; it asks nothing): the refusal, or nullopt to write. It may set
    // what follows from the other fields (a count that must be 0).
    std::function<std::optional<RecordRefusal>(DataContext&, void* record)> recordCheck{};

    // The caption of the first delete question; empty: ConfirmDeleteCaption.
    // A member whose delete asks only the table manager's question names
    // that question's caption (ErrorManager::title(Msg::ConfirmDelete)).
    std::string deleteCaption{};
};

// How the areas report a failed read of the highest number through their own
// failure path (the common error handler); it may end the procedure by
// throwing. Unset: the context's error manager is told.
using NumberingFailure = std::function<void(DataContext&, const FormMember&, int code)>;
void setNumberingFailure(NumberingFailure handler);

// What a window the rights refuse tells before it does not open.
// What the set-up key tells a user below the supervisor's level.
inline constexpr std::string_view SetUpRefusedText = "Only the super user or a level-3 user may set up the rights.";
inline constexpr std::string_view SetUpRefusedCaption = "Access Restricted!";

inline constexpr std::string_view WindowRefusedText = "AccessRestricted\r\rYou have no right to use this window.";

// Opening a protected window: true when the rights let it open; otherwise
// the refusal is told once, here, and GLOBALRESPONSE is Cancelled.
bool openAllowed(DataContext& ctx, const WindowRights& rights);

inline constexpr std::string_view ShortDeleteQuestion = "Are you sure you want to delete the highlighted record?";
inline constexpr std::string_view ConfirmDeleteCaption = "Confirm Delete...";

// A record check that refuses the record while its text field `code` is
// blank, with `warning` at that field: a record a code names is never saved
// without one.
std::function<std::optional<RecordRefusal>(DataContext&, void* record)> blankCodeRefused(const TableDecl& table,
                                                                                         FieldId code,
                                                                                         std::string warning);

// The highest stored number + 1, 1 for an empty table; nullopt (the failure
// reported through the context's error manager) when the table cannot be read,
// or (told under "Warning", numbersUsedUpText) when the number field cannot
// hold the next number.
std::optional<std::int64_t> nextNumber(DataContext& ctx, const FormMember& member);
std::string numbersUsedUpText(std::string_view table, std::int64_t highest);

// The member's guarded fields as the record in its table's buffer of `ctx`
// gives them: each that differs from `asRead` (null: a cleared record) needs
// its entry of `fieldRights` for the user of `rights`; the first refused is
// told and false comes back. A form with a write of its own asks it too.
bool guardedFieldsAllowed(DataContext& ctx, const FormMember& member, const WindowRights& rights, const void* asRead);

// 0 while the record `number` of `parent.table` is stored (or `number` is 0);
// otherwise the record was deleted (told with message 41, its code returned)
// or could not be read (told, the read answered for, and DataError). Run
// inside the write scope, so that it finds the records as stored; the
// table's buffer is left alone.
int parentStillStored(DataContext& ctx, const ParentRecord& parent, std::int64_t number);
// The same for the parent `member` names of `record`, a record of its
// table; 0 for a member that names none.
int parentStillStored(DataContext& ctx, const FormMember& member, const void* record);

// The member's record check on the record in its table's buffer of `ctx`;
// a refusal is told (held back while the write scope is open) and returned.
std::optional<RecordRefusal> checkRecord(DataContext& ctx, const FormMember& member);

// Writes the buffer of `member.table` over the stored record it holds (its
// current record, read as `asRead`) in one write scope: the row as stored is
// compared with `asRead` first (ChangedByOther, told with message 42, and
// `asRead` then holds the stored values; a record deleted meanwhile is told
// too), then `write` runs (unset: the member's change, else the relation
// manager's update). After a write `asRead` holds what was written.
int changeUnlessChanged(DataContext& ctx, const FormMember& member, void* asRead,
                        const std::function<int()>& write = {});

// The record in a table's buffer as the user typed it, which a write that
// was not stored hands back whole (its number, a stamp of the user, whatever
// the member's or the form's own write put in), so that OK can be pressed
// again and the form shows nothing as stored that was not. A Restrict
// rule's refusal is the exception: its linking fields were reset to what is
// stored, and the message says so.
class TypedRecord {
public:
    explicit TypedRecord(TableManager& table);
    void restore(int rc) const;

private:
    TableManager& table_;
    std::unique_ptr<void, void (*)(void*)> typed_;
};

// Inserts the record in `member.table`'s buffer of `ctx` with its number
// taken in the same write scope. 0, or the failure's code (told to the user
// once the scope ended); on failure the number field is as it was. The
// member's questions come first, then, inside the scope, its record check,
// whose refusal answers Cancelled.
int insertRecord(DataContext& ctx, const FormMember& member, const WindowRights& rights);

// Writes the buffer over the record the form read (`asRead`, a record of
// the table; the buffer's current record is that one), as
// changeUnlessChanged does, the record check and the table's checks between
// the compare and the write. ChangedByOther: the user was told, and `asRead`
// holds the stored values.
int changeRecord(DataContext& ctx, const FormMember& member, const WindowRights& rights, void* asRead);

// As above, the record check's refusal handed back in `refused` (a window
// goes to the field it names); the check runs here only, once per write,
// inside the write scope.
int insertRecord(DataContext& ctx, const FormMember& member, const WindowRights& rights,
                 std::optional<RecordRefusal>& refused);
int changeRecord(DataContext& ctx, const FormMember& member, const WindowRights& rights, void* asRead,
                 std::optional<RecordRefusal>& refused);

// Runs `searches` for `record`, a record of `table`; the first reference
// found is told under "Warning". A search whose read fails answers
// Referenced too, its failure told: a record is free only once every search
// has read that nothing refers to it.
ReferenceResult checkReferences(DataContext& ctx, const TableDecl& table, const std::vector<ReferenceSearch>& searches,
                                const void* record);

// The question "Confirm Delete..." asks for this member now.
std::string deleteQuestion(DataContext& ctx, const FormMember& member);

// The stored record `rowid` read into the member's buffer, as a form or a
// delete about to act on it needs it; one another station deleted since the
// list showed it is told so (a rowid of 0 is no record at all).
bool readStillStored(DataContext& ctx, const FormMember& member, std::int64_t rowid);

// The delete path for the stored record `rowid`: rights, reference check,
// question, then in one write scope the reference check again and the
// delete through the relation manager.
Response deleteRecord(DataContext& ctx, const FormMember& member, const WindowRights& rights, std::int64_t rowid);

}  // namespace vlk

// These vectors are made once, beside the header's own code, rather than
// again in every unit that builds or copies a definition. Only clang is
// told so: g++ 12 leaves some of their constexpr members out of the one
// explicit instantiation, so under it each unit still makes its own.
#if defined(__clang__)
extern template class std::vector<vlk::ReferenceSearch>;
extern template class std::vector<vlk::FormMember::GuardedField>;

// So are the function types the definitions hold most often.
extern template class std::function<void(vlk::DataContext&, const vlk::FormMember&, int)>;
extern template class std::function<std::vector<vlk::ReferenceSearch>(const void*)>;
extern template class std::function<std::optional<vlk::RecordRefusal>(vlk::DataContext&, void*)>;
extern template class std::function<int(vlk::DataContext&, void*, void*)>;
extern template class std::function<int(vlk::DataContext&, void*)>;
extern template class std::function<int(vlk::DataContext&, const void*)>;
extern template class std::function<bool(vlk::DataContext&, void*, const void*)>;
#endif
