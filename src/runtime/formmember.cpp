/*
 * Carries a form's record from the table manager's buffer into storage, or removes it, with the
 * rights, questions and checks around the write. An insert, change or delete tests the user's
 * rights first, settles its questions with no transaction open, then opens a WriteScope and
 * repeats inside it what may have gone stale. The callbacks of FormMember plug into fixed points
 * of that path and work on the same shared buffer, so code that moves the buffer has to copy or
 * reread the record. An early return before the commit leaves the scope uncommitted. The rest
 * builds control lists and the texts of refusals.
 */
#include "runtime/formmember.h"

#include <memory>
#include <string>

#include "runtime/accesscontrol.h"
#include "runtime/answeredbefore.h"
#include "runtime/database.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/keysetcursor.h"
#include "runtime/recordio.h"
#include "runtime/relationmanager.h"
#include "runtime/tablesql.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk {

namespace {

constexpr std::size_t kControlListEntries = 251;

// The handler lives in a function-local static, built on first use, so setNumberingFailure can
// also be called while other units are still initialising their globals.
NumberingFailure& numberingFailure()
{
    static NumberingFailure handler;
    return handler;
}

// Empty entries are kept, because an entry's index is also its place in the rights string: "A||B"
// gives "A", "" and "B", with B at 2. An empty list gives one empty entry. The views point into
// the text behind `list`, which must outlive them.
std::vector<std::string_view> entriesOf(std::string_view list)
{
    std::vector<std::string_view> entries;
    std::size_t start = 0;
    while (true) {
        const std::size_t bar = list.find('|', start);
        entries.push_back(list.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) return entries;
        start = bar + 1;
    }
}

// Whether a row of the search's table holds `value` in `field`, which no key
// of the search leads with; nullopt when that cannot be read, with the
// read's code and why.
std::optional<bool> foundByValue(DataContext& ctx, const ReferenceSearch& search, int field, const SqlValue& value,
                                 int& code, std::string& why)
{
    TableManager& table = ctx.manager(*search.table);
    TableSql& sql = ctx.db().tableSql(search.table->main(), ctx.workInstanceFor(*search.table));
    sql.ensureCreated();
    KeysetCursor rows(ctx.db(), sql);
    rows.setConditions({CursorCondition(FieldId{field}, Compare::Equal, value)});
    // The rowids are gathered before any row is fetched, as each fetch below replaces what the
    // table's buffer holds.
    const std::vector<std::int64_t> found = rows.allRowids();
    if (rows.failed()) {
        code = ErrorCode::DataError;
        why = rows.failure();
        return std::nullopt;
    }
    for (const std::int64_t rowid : found) {
        if (!search.counts) return true;
        // `counts` judges a whole row, so the row is loaded into the table's buffer first. Without
        // `counts` the mere existence of a rowid settles the search, and the buffer stays as it
        // was.
        const int rc = table.fetchRowid(rowid);
        if (rc == 0 && search.counts(table.record())) return true;
        // A row deleted since its rowid was read refers to nothing.
        if (rc != 0 && rc != ErrorCode::NoRecord && rc != ErrorCode::RecordNotAvailable) {
            code = rc;
            why = ctx.db().errorText();
            return std::nullopt;
        }
    }
    return false;
}

// The scope's commit; a failed one is told (message 27 naming the table).
int committed(DataContext& ctx, WriteScope& scope, const TableDecl& table)
{
    const int rc = scope.commit();
    if (rc == 0) return 0;
    MessageArgs args;
    args.file = table.label;
    args.errorText = scope.errorText();
    ctx.errors().throwMessage(Msg::AbortTransaction, args);
    // The commit's own code is replaced by this one. Callers test it for nonzero, and as it is not
    // Restricted, TypedRecord::restore puts the typed record back.
    return ErrorCode::IsLocked;
}

// The save's questions asked again inside its scope, each answered as the
// user answered it before: false when it came to one it had not asked
// before (what that is about changed meanwhile), told once the scope ended.
bool askedAgain(DataContext& ctx, const FormMember& member, AnsweredBefore& asked, void* record, const void* asRead)
{
    asked.replay();
    // The result of this second run is not used. With the answers replayed, what decides is
    // whether a question came up that had no answer yet.
    member.ask(ctx, record, asRead);
    return !asked.askedAnew();
}

// The member's searches for the record in `table`'s buffer: Referenced once
// one finds a reference (told). They run on a copy of the record, as a
// search of the member's own table reads its rows into that buffer.
bool referenced(DataContext& ctx, const FormMember& member, TableManager& table);

// A read of `table`'s records that failed: told with why and
// answered for, so that it is not told again as the action ends.
void tellFailedRead(DataContext& ctx, const TableDecl& table, const std::string& why, int code)
{
    // The message holds a view of its texts: they live until it is told.
    const std::string told = "a read failed: " + why;
    MessageArgs args;
    args.file = table.main().label;
    args.errorText = told;
    args.errorCode = code;
    ctx.db().answerFailedRead();
    ctx.errors().throwMessage(Msg::AccessError, args);
}

}  // namespace

// The first match wins when an entry appears twice. An empty name never matches, although a padded
// list is full of empty entries; that is how a control with no entry name stays unprotected. In
// "Access|InsertBtn|EditBtn|DeleteBtn", "EditBtn" is at 2.
std::optional<std::size_t> RightsList::position(std::string_view entry) const
{
    const auto entries = entriesOf(controlList);
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!entry.empty() && entries[i] == entry) return i;
    return std::nullopt;
}

// The result holds 250 bars whatever is passed in: four names are followed by 247 bars, and names
// beyond the 251st are left out. Position in the result equals position in `entries`, so
// reordering the names changes which stored right applies to which control.
std::string paddedControlList(const std::vector<std::string_view>& entries)
{
    std::string list;
    for (std::size_t i = 0; i < kControlListEntries; ++i) {
        if (i > 0) list += '|';
        if (i < entries.size()) list += entries[i];
    }
    return list;
}

// With no access object, or a list that names no window, rights_ stays empty. That refuses
// nothing, since allowed() and require() return true before they look at it.
WindowRights::WindowRights(AccessControl* access, RightsList list) : access_(access), list_(std::move(list))
{
    if (access_ && list_.protects()) rights_ = access_->rightsFor(list_.window, list_.controlList);
}

void WindowRights::refresh()
{
    // fresh_ is never set again, so just the first call is skipped and each later one rereads the
    // rights.
    if (fresh_) {
        fresh_ = false;
        return;
    }
    if (access_ && list_.protects()) rights_ = access_->rightsFor(list_.window, list_.controlList);
}

bool WindowRights::allowed(std::string_view entry) const
{
    if (!access_ || !list_.protects()) return true;
    const auto at = list_.position(entry);
    // An entry the list does not name is not protected by it.
    if (!at) return true;
    // A rights string too short to reach the position refuses the entry. With "1101", Access (0),
    // InsertBtn (1) and DeleteBtn (3) are granted and EditBtn (2) is refused.
    return *at < rights_.size() && rights_[*at] == '1';
}

// Unlike allowed(), this does not consult the cached rights_: the decision, and telling the user,
// are left to AccessControl. An unprotected window or an unnamed entry passes without asking it.
bool WindowRights::require(UserPort& port, std::string_view entry) const
{
    if (!access_ || !list_.protects()) return true;
    const auto at = list_.position(entry);
    if (!at) return true;
    return access_->requireRight(port, list_.window, list_.controlList, *at);
}

bool requireEntry(AccessControl& access, UserPort& port, const RightsList& rights, std::string_view entry)
{
    // An unprotected list and a list without the entry are both turned into "no position" and
    // refused, the reverse of WindowRights::require, which lets both through.
    const auto at = rights.protects() ? rights.position(entry) : std::nullopt;
    if (!at) {
        port.message(NoRightText, "Velkora", Icon::Exclamation, Button::Ok);
        return false;
    }
    return access.requireRight(port, rights.window, rights.controlList, *at);
}

bool WindowRights::maySetUp() const
{
    return access_ && access_->isAdministrator();
}

bool WindowRights::requireSetUp(UserPort& port) const
{
    if (maySetUp()) return true;
    port.message(SetUpRefusedText, SetUpRefusedCaption, Icon::Exclamation, Button::Ok);
    return false;
}

// OkEntry is not among these names, so with this list the OK test in insertRecord and changeRecord
// passes, and the Insert or Edit entry decides.
RightsList standardRights(std::string window)
{
    return {std::move(window), paddedControlList({AccessEntry, InsertEntry, EditEntry, DeleteEntry})};
}

// One handler serves the whole process, and a later call replaces it. An empty function takes it
// away again, and nextNumber then falls back to the error manager.
void setNumberingFailure(NumberingFailure handler)
{
    numberingFailure() = std::move(handler);
}

bool openAllowed(DataContext& ctx, const WindowRights& rights)
{
    if (rights.mayOpen()) return true;
    ctx.errors().port().message(WindowRefusedText, "Warning", Icon::Exclamation, Button::Ok);
    ctx.GLOBALRESPONSE = Response::Cancelled;
    return false;
}

bool listKeysAllowed(bool levelTest, int currentLevel)
{
    // The level has to equal the supervisor's exactly; any other value, lower or higher, fails
    // once the test is on.
    return !levelTest || currentLevel == AccessControl::kSupervisorLevel;
}

std::function<std::optional<RecordRefusal>(DataContext&, void* record)> blankCodeRefused(const TableDecl& table,
                                                                                         FieldId code,
                                                                                         std::string warning)
{
    // The returned function keeps a reference to `table`, so the declaration must outlive every
    // member that holds the check; the warning is moved in and owned. A field that yields no text
    // pointer is refused just like a blank one.
    return [&table, code, warning = std::move(warning)](DataContext&, void* record) -> std::optional<RecordRefusal> {
        const std::string* text = fieldText(table, record, code.index);
        if (text && !clip(*text).empty()) return std::nullopt;
        return RecordRefusal{code, warning};
    };
}

// Reads backwards along numberKey from a cleared position, so the first row met carries the
// highest number: 41 stored gives 42. The key must therefore sort by numberField, and numberAlias
// must have a buffer apart from member.table's, where the record waiting to be inserted lies. Call
// it inside the inserting write scope, or two users could be given the same number.
std::optional<std::int64_t> nextNumber(DataContext& ctx, const FormMember& member)
{
    TableManager& alias = ctx.manager(*member.numberAlias);
    alias.clear();
    alias.setOrder(member.numberKey);
    const int rc = alias.previous();
    if (rc == ErrorCode::NoRecord) return 1;
    if (rc != 0) {
        // Exactly one of three reports is made: the member's handler, else the shared one, else
        // the error manager. The caller gets nullopt each way, so a handler that returns cannot
        // let the insert go on.
        if (member.numberFailure) {
            member.numberFailure(ctx, member, rc);
            return std::nullopt;
        }
        if (numberingFailure()) {
            numberingFailure()(ctx, member, rc);
            return std::nullopt;
        }
        MessageArgs args;
        args.file = member.numberAlias->label;
        args.message = member.numberReadMessage;
        ctx.errors().throwMessage(Msg::AccessError, args);
        return std::nullopt;
    }
    const SqlValue highest = elementSqlValue(*member.numberAlias, alias.record(), member.numberField.index, 0);
    // std::get throws unless the value is a 64-bit integer, so numberField must be a whole-number
    // field.
    const std::int64_t next = std::get<std::int64_t>(highest) + 1;
    // A number past the field's range would be stored as another (or as the
    // highest again): the record is refused with why instead.
    if (!fieldHolds(*member.table, member.numberField, Decimal::fromInt(next))) {
        // The text names the highest number in use, hence next - 1. For a field that ends at 32767
        // with 32767 stored, next is 32768, the field cannot hold it, and the user reads 32767.
        ctx.errors().port().message(numbersUsedUpText(member.table->label, next - 1), "Warning", Icon::Exclamation,
                                    Button::Ok);
        return std::nullopt;
    }
    return next;
}

std::string numbersUsedUpText(std::string_view table, std::int64_t highest)
{
    return "No new record can be added to " + std::string(table) + ": it holds a record numbered " +
           std::to_string(highest) + ", the highest number its records can have";
}

// The end is trimmed first and then bounds the search for the start, so a prompt made up of blanks
// and marks gives an empty name instead of a negative length. "  &Flock Number .:" becomes "Flock
// Number".
std::string fieldName(std::string_view prompt)
{
    std::size_t end = prompt.size();
    while (end > 0 && (prompt[end - 1] == ' ' || prompt[end - 1] == '.' || prompt[end - 1] == ':')) --end;
    std::size_t start = 0;
    while (start < end && prompt[start] == ' ') ++start;
    std::string name;
    for (char c : prompt.substr(start, end - start))
        if (c != '&') name.push_back(c);   // an accelerator's mark
    return name;
}

std::string entryRefusalText(std::string_view name, std::string_view takes, std::string_view typed)
{
    return std::string(name) + " takes " + std::string(takes) + ", not \"" + std::string(typed) + "\"";
}

std::string longerThanFieldText(std::string_view name, std::size_t holds, std::size_t length)
{
    return std::string(name) + " holds at most " + std::to_string(holds) + " characters, and this one has "
           + std::to_string(length) + ": nothing was stored";
}

std::string requiredText(std::string_view name)
{
    return "A value is required for: " + std::string(name);
}

std::string wantedText(std::string_view name, std::string_view typed)
{
    typed = trimmed(typed);
    const auto number = Decimal::parse(typed);
    // Zero counts as not filled in, so "0" and blank text get the "required" wording, while "abc"
    // or "17" is called not valid.
    if (typed.empty() || (number && number->isZero())) return requiredText(name);
    return "The value typed is not valid for: " + std::string(name);
}

std::optional<std::string> unchosenEntryRefusal(bool ticked, bool chosen, std::string_view name,
                                                std::string_view shown, bool blankPasses)
{
    // An unticked row or a chosen entry passes. Of the rest, blank text passes if blankPasses is
    // set, while "17" is refused either way. A shown "0" is not blank here, so it is refused even
    // with blankPasses, in the "required" wording.
    if (!ticked || chosen || (blankPasses && trimmed(shown).empty())) return std::nullopt;
    return wantedText(name, shown);
}

std::optional<RecordRefusal> checkRecord(DataContext& ctx, const FormMember& member)
{
    if (!member.recordCheck) return std::nullopt;
    // The check gets the live buffer, not a copy, so fields it sets are what the write then
    // stores. A refusal with an empty message is returned without a word; the caller still has to
    // treat it as a refusal.
    auto refusal = member.recordCheck(ctx, ctx.manager(*member.table).record());
    if (refusal && !refusal->message.empty())
        ctx.errors().port().message(refusal->message, refusal->caption, Icon::Exclamation, Button::Ok);
    return refusal;
}

// The record's type is known just to its declaration, so the copy is created and freed through the
// declaration's functions. Construct this before any step that fills in the buffer, as restore()
// brings back this moment's content. The table manager must outlive it.
TypedRecord::TypedRecord(TableManager& table)
    : table_(table), typed_(table.decl().newRecord(), table.decl().deleteRecord)
{
    table.decl().copyRecord(typed_.get(), table.record());
}

void TypedRecord::restore(int rc) const
{
    // Success is not tested here: with 0 the typed values would be copied over a record just
    // stored, so callers call this for a nonzero code.
    if (rc == ErrorCode::Restricted) return;
    table_.copyRecordFrom(typed_.get());
}

int insertRecord(DataContext& ctx, const FormMember& member, const WindowRights& rights)
{
    std::optional<RecordRefusal> refused;
    return insertRecord(ctx, member, rights, refused);
}

// Compares stored-type values field by field and asks for a right only where one differs, so
// leaving a guarded field alone needs no right. On an insert the yardstick is a fresh record: a
// guarded field still at its cleared value passes. The first refusal ends the loop, so the user
// sees one message.
bool guardedFieldsAllowed(DataContext& ctx, const FormMember& member, const WindowRights& rights, const void* asRead)
{
    if (member.guardedFields.empty()) return true;
    const TableDecl& decl = *member.table;
    const void* record = ctx.manager(decl).record();
    std::unique_ptr<void, void (*)(void*)> cleared(nullptr, decl.deleteRecord);
    if (!asRead) {
        cleared.reset(decl.newRecord());
        asRead = cleared.get();
    }
    // This list is the member's own, not that of the window in `rights`; from there comes just the
    // user's access object. If that is null, every field passes.
    const WindowRights fieldRights(rights.access(), member.fieldRights);
    for (const FormMember::GuardedField& guarded : member.guardedFields)
        if (elementSqlValue(decl, record, guarded.field.index, 0) != elementSqlValue(decl, asRead, guarded.field.index, 0)
            && !fieldRights.require(ctx.errors().port(), guarded.entry))
            return false;
    return true;
}

int insertRecord(DataContext& ctx, const FormMember& member, const WindowRights& rights,
                 std::optional<RecordRefusal>& refused)
{
    UserPort& port = ctx.errors().port();
    const KitEntries& entries = rights.list().entries;
    if (!rights.require(port, entries.ok) || !rights.require(port, entries.insert)) return ErrorCode::Cancelled;
    if (!guardedFieldsAllowed(ctx, member, rights, nullptr)) return ErrorCode::Cancelled;
    TableManager& table = ctx.manager(*member.table);
    // The pointer is kept for the whole insert: the questions, the number and the member's insert
    // all work on this one buffer.
    void* record = table.record();
    std::optional<AnsweredBefore> asked;
    if (member.ask) {
        asked.emplace(ctx.errors());
        if (!member.ask(ctx, record, nullptr)) return ErrorCode::Cancelled;
    }
    // Taken after the first round of questions, so what `ask` put into the record survives a
    // failed write, while the number and changes made by the record check are undone.
    const TypedRecord typed(table);
    // The lambda bounds the scope's life. Each return inside it ends the transaction before the
    // code below shows a message or restores the buffer, so no dialog waits while the write scope
    // is open.
    const int rc = [&] {
        WriteScope scope(ctx);
        if (!scope.reportUnlessStarted(ctx.errors(), member.table->label)) return ErrorCode::DataError;
        // Checked against the records as stored, before the number is taken.
        if (asked && !askedAgain(ctx, member, *asked, record, nullptr)) return ErrorCode::Cancelled;
        // A record of an animal another station deleted meanwhile is not written.
        if (const int gone = parentStillStored(ctx, member, record); gone != 0) return gone;
        refused = checkRecord(ctx, member);
        if (refused) return ErrorCode::Cancelled;
        // The number is set after the record check, which therefore sees the number field as
        // typed, and before validateRecord, which sees it filled.
        if (member.numberAlias) {
            const auto number = nextNumber(ctx, member);
            if (!number) return ErrorCode::DataError;
            setElementFromSql(*member.table, record, member.numberField.index, 0, SqlValue(*number));
        }
        // The table's field checks (messages 18 to 20), then the write with its duplicate keys.
        int written = table.validateRecord(true);
        // A member's insert replaces the table write alone; validation before it and the commit
        // after it remain here, so it must not commit for itself.
        if (written == 0) written = member.insert ? member.insert(ctx, record) : table.insert();
        return written == 0 ? committed(ctx, scope, *member.table) : written;
    }();
    if (asked) asked->tellAskedAnew();
    if (rc != 0) typed.restore(rc);
    return rc;
}

int parentStillStored(DataContext& ctx, const ParentRecord& parent, std::int64_t number)
{
    if (!parent.table || number == 0) return 0;
    TableManager& table = ctx.manager(*parent.table);
    // No value means the read failed, an empty list means the record is gone, and at least one
    // rowid means it is stored. Asking for rowids avoids loading the parent.
    const auto found = table.rowidsWhere(parent.key.index, {SqlValue(number)});
    if (!found) {
        tellFailedRead(ctx, *parent.table, ctx.db().errorText(), ErrorCode::DataError);
        return ErrorCode::DataError;
    }
    if (found->empty()) return ctx.errors().recordDeleted(parent.table->main().label);
    return 0;
}

int parentStillStored(DataContext& ctx, const FormMember& member, const void* record)
{
    if (!member.parent || !member.parent->table || !record) return 0;
    const SqlValue value = elementSqlValue(*member.table, record, member.parent->field.index, 0);
    const std::int64_t* number = std::get_if<std::int64_t>(&value);
    // A field holding anything but a whole number is treated like 0: it names no parent and the
    // insert goes on.
    return number ? parentStillStored(ctx, *member.parent, *number) : 0;
}

int changeRecord(DataContext& ctx, const FormMember& member, const WindowRights& rights, void* asRead)
{
    std::optional<RecordRefusal> refused;
    return changeRecord(ctx, member, rights, asRead, refused);
}

int changeUnlessChanged(DataContext& ctx, const FormMember& member, void* asRead, const std::function<int()>& write)
{
    TableManager& table = ctx.manager(*member.table);
    // Rowid 0 means the buffer came from no stored row, so there is nothing to compare with or
    // write over.
    if (table.currentRowid() == 0) return ErrorCode::RecordNotAvailable;
    WriteScope scope(ctx);
    if (!scope.reportUnlessStarted(ctx.errors(), member.table->label)) return ErrorCode::IsLocked;
    // The compare comes first: a row another user saved since it was read is
    // refused as changed before anything reads it to check or write it.
    if (const int rc = table.unchangedSinceRead(asRead, true); rc != 0) return rc;
    // A `write` passed in takes the place of the member's change too, so it has to call that
    // itself, as changeRecord's does.
    int rc = write                ? write()
             : member.change      ? member.change(ctx, table.record(), asRead)
                                  : ctx.relation(*member.table).update();
    if (rc == 0) rc = committed(ctx, scope, *member.table);
    // Refreshed only after the commit. The next save from the same form then compares against what
    // this one stored; without the copy it would take the user's own change for someone else's.
    if (rc == 0) member.table->copyRecord(asRead, table.record());
    return rc;
}

int changeRecord(DataContext& ctx, const FormMember& member, const WindowRights& rights, void* asRead,
                 std::optional<RecordRefusal>& refused)
{
    UserPort& port = ctx.errors().port();
    const KitEntries& entries = rights.list().entries;
    if (!rights.require(port, entries.ok) || !rights.require(port, entries.edit)) return ErrorCode::Cancelled;
    if (!guardedFieldsAllowed(ctx, member, rights, asRead)) return ErrorCode::Cancelled;
    TableManager& table = ctx.manager(*member.table);
    std::optional<AnsweredBefore> asked;
    if (member.ask) {
        asked.emplace(ctx.errors());
        if (!member.ask(ctx, table.record(), asRead)) return ErrorCode::Cancelled;
    }
    const TypedRecord typed(table);
    // The callback runs between the compare and the commit. Any nonzero code it returns skips the
    // commit, and `refused` is filled from inside it for the caller.
    const int rc = changeUnlessChanged(ctx, member, asRead, [&] {
        if (asked && !askedAgain(ctx, member, *asked, table.record(), asRead)) return ErrorCode::Cancelled;
        refused = checkRecord(ctx, member);
        if (refused) return ErrorCode::Cancelled;
        const int valid = table.validateRecord(true);
        if (valid != 0) return valid;
        return member.change ? member.change(ctx, table.record(), asRead) : ctx.relation(*member.table).update();
    });
    if (asked) asked->tellAskedAnew();
    // The user's values go back into the buffer, while asRead is left as the compare left it.
    if (rc != 0) typed.restore(rc);
    return rc;
}

// Searches run in order and stop at the first reference or failed read, so at most one message is
// shown; an empty list answers Free. Each search clears and moves its table's buffer, so `record`
// must not be the buffer of a table searched, which is why referenced() passes a copy.
ReferenceResult checkReferences(DataContext& ctx, const TableDecl& decl, const std::vector<ReferenceSearch>& searches,
                                const void* record)
{
    for (const ReferenceSearch& search : searches) {
        const SqlValue value = elementSqlValue(decl, record, search.value.index, 0);
        TableManager& table = ctx.manager(*search.table);
        table.clear();
        // The key is looked up before the route is chosen, so `key` must be a valid index even for
        // a search that names its own field.
        const int keyField = search.table->keys[static_cast<std::size_t>(search.key.index)].components[0].field;
        bool found = false;
        int failed = 0;
        std::string why;
        // With a key led by field 3, a search naming field 7 goes by value, while one naming 3 or
        // none (-1) walks the key's range.
        if (search.field.index >= 0 && search.field.index != keyField) {
            const std::optional<bool> byValue = foundByValue(ctx, search, search.field.index, value, failed, why);
            found = byValue.value_or(false);
        } else {
            // The value has to be in the buffer before setRange, which limits the walk to rows
            // sharing the key's first component with it.
            setElementFromSql(*search.table, table.record(), keyField, 0, value);
            table.setRange(search.key, 1);
            int rc = 0;
            while (!found && (rc = table.next()) == 0) found = !search.counts || search.counts(table.record());
            // NoRecord is the normal end of the range and means nothing refers to the record; any
            // other code means the walk broke off with rows possibly unread.
            if (!found && rc != ErrorCode::NoRecord) {
                failed = rc;
                why = ctx.db().errorText();
            }
        }
        // A search that cannot read cannot tell the record free: the delete
        // is refused as for a reference, with why; told, the read is
        // answered for.
        if (failed != 0) {
            tellFailedRead(ctx, *search.table, why, failed);
            return ReferenceResult::Referenced;
        }
        if (found) {
            ctx.errors().port().message(search.message + std::string(ReferenceTail), "Warning", Icon::Exclamation,
                                        Button::Ok);
            return ReferenceResult::Referenced;
        }
    }
    return ReferenceResult::Free;
}

namespace {

// Takes the record from the buffer at the moment of the call, so the caller must have just read
// it. The member's own check runs only if the searches found nothing, which keeps the user to one
// warning.
bool referenced(DataContext& ctx, const FormMember& member, TableManager& table)
{
    const RecordPtr record = makeRecord(*member.table);
    member.table->copyRecord(record.get(), table.record());
    return checkReferences(ctx, *member.table, member.searchesFor(record.get()), record.get())
               == ReferenceResult::Referenced ||
           (member.referencedBy && member.referencedBy(ctx, record.get()));
}

}  // namespace

std::string deleteQuestion(DataContext& ctx, const FormMember& member)
{
    if (member.dataSetTable && !member.severalDataSetsQuestion.empty() &&
        ctx.manager(*member.dataSetTable).recordCount() >= 2)
        return member.severalDataSetsQuestion;
    return std::string(ShortDeleteQuestion);
}

bool readStillStored(DataContext& ctx, const FormMember& member, std::int64_t rowid)
{
    const int rc = ctx.manager(*member.table).fetchRowid(rowid);
    // A missing row with a real rowid is told here. Any other failed read simply gives false, and
    // callers must not use the buffer then.
    if (rc == ErrorCode::NoRecord && rowid > 0) ctx.errors().recordDeleted(member.table->label);
    return rc == 0;
}

Response deleteRecord(DataContext& ctx, const FormMember& member, const WindowRights& rights, std::int64_t rowid)
{
    UserPort& port = ctx.errors().port();
    if (!rights.require(port, rights.list().entries.remove)) return Response::Cancelled;
    TableManager& table = ctx.manager(*member.table);
    if (!readStillStored(ctx, member, rowid)) return Response::Cancelled;
    // The record the question is asked about: the delete goes through only
    // while it is stored so (a search of the member's own table moves the
    // buffer, so it is kept before the search).
    const RecordPtr asAsked = makeRecord(*member.table);
    member.table->copyRecord(asAsked.get(), table.record());
    if (referenced(ctx, member, table)) return Response::Cancelled;
    const std::string_view caption =
        member.deleteCaption.empty() ? ConfirmDeleteCaption : std::string_view(member.deleteCaption);
    if (port.message(deleteQuestion(ctx, member), caption, Icon::Question, Button::Yes | Button::No,
                     Button::No) != Button::Yes)
        return Response::Cancelled;
    if (!member.secondDeleteQuestion.empty() &&
        port.message(member.secondDeleteQuestion, ErrorManager::title(Msg::ConfirmDelete), Icon::Question, Button::Yes | Button::No,
                     Button::No) != Button::Yes)
        return Response::Cancelled;
    // Opened after both questions are answered, so no lock is held while the user thinks.
    WriteScope scope(ctx);
    if (!scope.reportUnlessStarted(ctx.errors(), member.table->label)) return Response::Cancelled;
    // Searched again inside the scope, for a reference another station added
    // since the question; a record another station changed since then stays
    // as stored ("Record Changed", told once the scope has ended), else it
    // goes (read once more, as a search of the member's own table moves its
    // buffer).
    if (!readStillStored(ctx, member, rowid) || referenced(ctx, member, table) ||
        table.unchangedSince(rowid, asAsked.get(), true) != 0 || table.fetchRowid(rowid) != 0)
        return Response::Cancelled;
    const int removed = member.remove ? member.remove(ctx, table.record()) : ctx.relation(*member.table).remove();
    // Returning without a commit also undoes what a member's remove had already changed in other
    // records.
    if (removed != 0) return Response::Cancelled;
    return scope.commit() == 0 ? Response::Completed : Response::Cancelled;
}

}  // namespace vlk

// These definitions match the header's `extern template` lines, which clang sees. A type added
// there needs its line here too, or clang builds fail to link. They stand outside vlk because a
// std template cannot be instantiated from within another namespace.
template class std::vector<vlk::ReferenceSearch>;
template class std::vector<vlk::FormMember::GuardedField>;
template class std::function<void(vlk::DataContext&, const vlk::FormMember&, int)>;
template class std::function<std::vector<vlk::ReferenceSearch>(const void*)>;
template class std::function<std::optional<vlk::RecordRefusal>(vlk::DataContext&, void*)>;
template class std::function<int(vlk::DataContext&, void*, void*)>;
template class std::function<int(vlk::DataContext&, void*)>;
template class std::function<int(vlk::DataContext&, const void*)>;
template class std::function<bool(vlk::DataContext&, void*, const void*)>;
