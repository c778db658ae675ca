/*
 * Writes or deletes a table's current record together with the records its relations lead to, in
 * one transaction. The public calls check that there is a current record, open a WriteScope and
 * commit it only when applyUpdate() or applyDelete() has gone through whole. Those two deal with
 * the children first, through the children's own relation managers, and with their own row last.
 * The table managers come from the shared context, so a child's state is saved before its rows are
 * visited and put back afterwards.
 */
#include "runtime/relationmanager.h"

#include <string>
#include <vector>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk {
namespace {

// Relations that lead back to themselves end here rather than recurse for ever.
constexpr int kMaxDepth = 32;

// Set when a rule or a child's write refused and said so: a delete that was
// refused is said once, never offered again.
thread_local bool tRefused = false;

// Said while the transaction is open, the message waits for its end (the
// user port holds it back) and is shown after the rollback.
void refuse(ErrorManager& errors, int id, std::string_view file, std::string_view message = {},
            std::string_view errorText = {}, int code = 0)
{
    MessageArgs a;
    a.file = file;
    a.message = message;
    a.errorText = errorText;
    a.errorCode = code;
    errors.throwMessage(id, a);
    tRefused = true;
}

// The values stand in the order of r.links, which is how setChildLinks() pairs them with the
// child's fields.
std::vector<SqlValue> linkValues(const RelationDecl& r, const TableDecl& parent, const void* record)
{
    std::vector<SqlValue> values;
    for (const RelationLink& l : r.links) values.push_back(elementSqlValue(parent, record, l.parentField, 0));
    return values;
}

// Changes the child's record buffer only; the applyUpdate() that follows writes it. Null `values`
// clears the links, otherwise there must be one value for each link.
void setChildLinks(const RelationDecl& r, TableManager& child, const std::vector<SqlValue>* values)
{
    for (std::size_t i = 0; i < r.links.size(); ++i) {
        const int field = r.links[i].childField;
        if (values) {
            setElementFromSql(child.decl(), child.record(), field, 0, (*values)[i]);
        } else {
            // Clear: blank text, zero numbers.
            const FieldType t = child.decl().fields[static_cast<std::size_t>(field)].type;
            const bool text = t == FieldType::STRING || t == FieldType::CSTRING;
            setElementFromSql(child.decl(), child.record(), field, 0,
                              text ? SqlValue(std::string()) : SqlValue(std::int64_t{0}));
        }
    }
}

}  // namespace

RelationManager::RelationManager(DataContext& context, const TableDecl& decl) : context_(context), decl_(decl) {}

TableManager& RelationManager::table() const
{
    return context_.manager(decl_);
}

int RelationManager::update()
{
    return updateChecked(nullptr);
}

// `asRead` is the record as the caller first read it. After a successful commit it receives the
// record as written, so the same buffer serves the next call.
int RelationManager::updateIfUnchanged(void* asRead)
{
    return updateChecked(asRead);
}

int RelationManager::updateChecked(void* asRead)
{
    if (table().currentRowid() == 0) return ErrorCode::RecordNotAvailable;
    WriteScope scope(context_);
    if (!scope.reportUnlessStarted(context_.errors(), decl_.main().label)) return ErrorCode::IsLocked;
    // Compared inside the scope, so that the check and the write belong to one transaction.
    int rc = asRead ? table().unchangedSinceRead(asRead, true) : ErrorCode::None;
    if (rc == ErrorCode::None) rc = applyUpdate(0);
    if (rc == ErrorCode::None && scope.commit() != 0) {
        rc = ErrorCode::IsLocked;
        refuse(context_.errors(), Msg::AbortTransaction, decl_.main().label, {}, scope.errorText());
    }
    if (rc == ErrorCode::None && asRead) decl_.copyRecord(asRead, table().record());
    return rc;
}

// Needs an open WriteScope, the row current in the table manager and the new values in its buffer.
// Say a linked key goes from 5 to 8: `before` is {5} and `after` {8}, the children are found by 5,
// and under Cascade each gets 8 and goes through this same method, which carries the change on to
// its own children.
int RelationManager::applyUpdate(int depth)
{
    if (depth > kMaxDepth) return ErrorCode::DataError;
    TableManager& t = table();
    // The old links must come from the store, since the buffer already holds the new ones.
    RecordPtr old = makeRecord(decl_);
    if (const int rc = t.readStored(t.currentRowid(), old.get()); rc != ErrorCode::None) {
        if (rc == ErrorCode::NoRecord) return ErrorCode::RecordNotAvailable;
        return rc;
    }
    for (const RelationDecl& r : decl_.relations) {
        if (r.onUpdate == RelationRule::None) continue;
        const std::vector<SqlValue> before = linkValues(r, decl_, old.get());
        const std::vector<SqlValue> after = linkValues(r, decl_, t.record());
        // A relation whose links did not change is passed over, so even Restrict lets other fields
        // be edited.
        if (before == after) continue;
        TableManager& child = context_.manager(*r.child);
        // The whole list is taken before a child is written, as the writes move rows away from the
        // key value searched for. No list means the search failed; an empty one means no children.
        const auto rowids = child.rowidsWhere(r.childKey, before);
        if (!rowids) return ErrorCode::DataError;
        if (rowids->empty()) continue;
        if (r.onUpdate == RelationRule::Restrict) {
            // Only the link fields go back to their stored values; the user's other edits stay in
            // the buffer.
            for (std::size_t i = 0; i < r.links.size(); ++i)
                setElementFromSql(decl_, t.record(), r.links[i].parentField, 0, before[i]);
            refuse(context_.errors(), Msg::RestrictUpdate, r.child->main().label);
            return ErrorCode::Restricted;
        }
        RelationManager& childRelations = context_.relation(*r.child);
        const TableState saved = child.saveState();
        for (std::int64_t rowid : *rowids) {
            int rc = child.fetchRowid(rowid);
            if (rc == ErrorCode::NoRecord) continue;   // gone through another path of this change
            if (rc == ErrorCode::None) {
                setChildLinks(r, child, r.onUpdate == RelationRule::Cascade ? &after : nullptr);
                // Works on the row fetchRowid() has just made current, with the links set above as
                // its new values.
                rc = childRelations.applyUpdate(depth + 1);
            }
            if (rc != ErrorCode::None) {
                child.restoreState(saved);
                return rc;
            }
        }
        child.restoreState(saved);
    }
    const int rc = t.tryUpdate();
    // refuse() also marks the failure as said, so when this runs for a child whose links a delete
    // is clearing, remove() neither reports it again nor offers a retry.
    if (rc == ErrorCode::DuplicateKey)
        refuse(context_.errors(), Msg::DuplicateKey, decl_.main().label, ErrorManager::lastError().text);
    else if (rc != ErrorCode::None)
        refuse(context_.errors(), Msg::PutError, decl_.main().label, {}, ErrorManager::lastError().text, rc);
    return rc;
}

// Each turn of the loop is a whole new attempt in its own transaction. It ends on success, on a
// refusal already said, or when the user declines to try again.
int RelationManager::remove(bool confirm)
{
    if (table().currentRowid() == 0) return ErrorCode::RecordNotAvailable;
    if (confirm) {
        MessageArgs args;
        args.file = decl_.main().label;
        if (context_.errors().throwMessage(Msg::ConfirmDelete, args) != Level::Benign) return ErrorCode::Cancelled;
    }
    while (true) {
        // The flag outlives a call, so one left by an earlier update or delete must not pass for a
        // refusal of this attempt.
        tRefused = false;
        int rc = ErrorCode::None;
        std::string failure;
        {
            // The inner block ends the scope before the messages below, so the user is not asked
            // while the transaction is open.
            WriteScope scope(context_);
            if (!scope.reportUnlessStarted(context_.errors(), decl_.main().label)) return ErrorCode::IsLocked;
            // Cleared so that the text picked up after a failure cannot be an older error's.
            ErrorManager::setLastError(ErrorCode::None, {}, {});
            rc = applyDelete(0);
            if (rc != ErrorCode::None) {
                failure = ErrorManager::lastError().text;
                if (failure.empty()) failure = "Error " + std::to_string(rc);
            } else if (scope.commit() != 0) {
                rc = ErrorCode::IsLocked;
                failure = scope.errorText();
            }
        }
        if (rc == ErrorCode::None) return rc;
        // Refused by a rule, or by a child's own write: said once (after the
        // rollback), not retried.
        if (tRefused) return rc;
        // What went wrong is said before the user is asked to try again: a
        // read of a related table that failed names that table, not this one.
        MessageArgs args;
        args.file = decl_.main().label;
        if (const FailedRead* read = context_.db().unansweredRead()) {
            args.file = read->table->label;
            rc = read->code;
            failure = "a read failed: " + read->text;
        } else {
            failure = "a write failed: " + failure;
        }
        args.errorText = failure;
        args.errorCode = rc;
        context_.errors().throwMessage(Msg::AccessError, args);
        // Told, the read is answered: a try again reads anew.
        context_.db().answerFailedRead();
        if (context_.errors().throwMessage(Msg::DeleteError, args) != Level::Benign) return rc;
    }
}

// Needs an open WriteScope and the row current in the table manager. The links are read from the
// stored row, so unsaved edits in the buffer do not change which children are found. A Restrict
// met after an earlier relation has already cascaded still undoes everything, because the caller
// then does not commit.
int RelationManager::applyDelete(int depth)
{
    if (depth > kMaxDepth) return ErrorCode::DataError;
    TableManager& t = table();
    RecordPtr stored = makeRecord(decl_);
    if (const int rc = t.readStored(t.currentRowid(), stored.get()); rc != ErrorCode::None)
        return rc == ErrorCode::NoRecord ? ErrorCode::RecordNotAvailable : rc;
    for (const RelationDecl& r : decl_.relations) {
        if (r.onDelete == RelationRule::None) continue;
        const std::vector<SqlValue> values = linkValues(r, decl_, stored.get());
        TableManager& child = context_.manager(*r.child);
        const auto rowids = child.rowidsWhere(r.childKey, values);
        if (!rowids) return ErrorCode::DataError;
        if (rowids->empty()) continue;
        if (r.onDelete == RelationRule::Restrict) {
            refuse(context_.errors(), Msg::RestrictDelete, r.child->main().label);
            return ErrorCode::Restricted;
        }
        RelationManager& childRelations = context_.relation(*r.child);
        const TableState saved = child.saveState();
        for (std::int64_t rowid : *rowids) {
            int rc = child.fetchRowid(rowid);
            // A row can be gone already when an earlier step of this delete reached it by another
            // relation.
            if (rc == ErrorCode::NoRecord) continue;
            if (rc == ErrorCode::None) {
                if (r.onDelete == RelationRule::Cascade) {
                    rc = childRelations.applyDelete(depth + 1);
                } else {
                    setChildLinks(r, child, nullptr);
                    // A cleared child is an update, not a delete, so the child's own onUpdate
                    // rules decide what happens below it.
                    rc = childRelations.applyUpdate(depth + 1);
                }
            }
            if (rc != ErrorCode::None) {
                child.restoreState(saved);
                return rc;
            }
        }
        child.restoreState(saved);
    }
    // A failure here is returned without refuse(), which leaves remove() free to report it and
    // offer another try.
    return t.remove();
}

}  // namespace vlk
