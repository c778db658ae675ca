#include "runtime/relationmanager.h"

#include <sqlite3.h>

#include <string>
#include <vector>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"

namespace vlk {
namespace {

// Relations that lead back to themselves end here rather than recurse for ever.
constexpr int kMaxDepth = 32;

// A message that has to wait until the transaction is over: nothing is
// asked or shown while the tables are locked.
struct Pending {
    int messageId = 0;
    std::string file;
    std::string message;
    std::string errorText;
    int errorCode = 0;

    void set(int id, std::string_view f, std::string_view m = {}, std::string_view e = {}, int code = 0)
    {
        messageId = id;
        file = f;
        message = m;
        errorText = e;
        errorCode = code;
    }
    void show(ErrorManager& errors)
    {
        if (messageId == 0) return;
        MessageArgs a;
        a.file = file;
        a.message = message;
        a.errorText = errorText;
        a.errorCode = errorCode;
        errors.throwMessage(messageId, a);
        messageId = 0;
    }
};

thread_local Pending* tPending = nullptr;

std::vector<SqlValue> linkValues(const RelationDecl& r, const TableDecl& parent, const void* record)
{
    std::vector<SqlValue> values;
    for (const RelationLink& l : r.links) values.push_back(elementSqlValue(parent, record, l.parentField, 0));
    return values;
}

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

int RelationManager::begin()
{
    const int rc = context_.db().begin();
    if (rc == SQLITE_OK) return ErrorCode::None;
    MessageArgs args;
    args.file = decl_.label;
    const std::string text = context_.db().errorText();
    args.errorText = text;
    context_.errors().throwMessage(Msg::AbortTransaction, args);
    return ErrorCode::IsLocked;
}

int RelationManager::update()
{
    if (table().currentRowid() == 0) return ErrorCode::RecordNotAvailable;
    Pending pending;
    tPending = &pending;
    if (begin() != ErrorCode::None) {
        tPending = nullptr;
        return ErrorCode::IsLocked;
    }
    int rc = applyUpdate(0);
    if (rc == ErrorCode::None && context_.db().commit() != SQLITE_OK) {
        rc = ErrorCode::IsLocked;
        pending.set(Msg::AbortTransaction, decl_.label, {}, context_.db().errorText());
    }
    if (rc != ErrorCode::None) context_.db().rollback();
    tPending = nullptr;
    pending.show(context_.errors());
    return rc;
}

int RelationManager::applyUpdate(int depth)
{
    if (depth > kMaxDepth) return ErrorCode::DataError;
    TableManager& t = table();
    RecordPtr old = makeRecord(decl_);
    if (const int rc = t.readStored(t.currentRowid(), old.get()); rc != ErrorCode::None) {
        if (rc == ErrorCode::NoRecord) return ErrorCode::RecordNotAvailable;
        return rc;
    }
    for (const RelationDecl& r : decl_.relations) {
        if (r.onUpdate == RelationRule::None) continue;
        const std::vector<SqlValue> before = linkValues(r, decl_, old.get());
        const std::vector<SqlValue> after = linkValues(r, decl_, t.record());
        if (before == after) continue;
        TableManager& child = context_.manager(*r.child);
        const auto rowids = child.rowidsWhere(r.childKey, before);
        if (!rowids) return ErrorCode::DataError;
        if (rowids->empty()) continue;
        if (r.onUpdate == RelationRule::Restrict) {
            for (std::size_t i = 0; i < r.links.size(); ++i)
                setElementFromSql(decl_, t.record(), r.links[i].parentField, 0, before[i]);
            if (tPending) tPending->set(Msg::RestrictUpdate, r.child->label);
            return ErrorCode::Restricted;
        }
        RelationManager& childRelations = context_.relation(*r.child);
        const TableState saved = child.saveState();
        for (std::int64_t rowid : *rowids) {
            int rc = child.fetchRowid(rowid);
            if (rc == ErrorCode::NoRecord) continue;   // gone through another path of this change
            if (rc == ErrorCode::None) {
                setChildLinks(r, child, r.onUpdate == RelationRule::Cascade ? &after : nullptr);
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
    if (rc == ErrorCode::DuplicateKey && tPending)
        tPending->set(Msg::DuplicateKey, decl_.label, ErrorManager::lastError().text);
    else if (rc != ErrorCode::None && tPending)
        tPending->set(Msg::PutError, decl_.label, {}, ErrorManager::lastError().text, rc);
    return rc;
}

int RelationManager::remove(bool confirm)
{
    if (table().currentRowid() == 0) return ErrorCode::RecordNotAvailable;
    if (confirm) {
        MessageArgs args;
        args.file = decl_.label;
        if (context_.errors().throwMessage(Msg::ConfirmDelete, args) != Level::Benign) return ErrorCode::Cancelled;
    }
    while (true) {
        Pending pending;
        tPending = &pending;
        if (begin() != ErrorCode::None) {
            tPending = nullptr;
            return ErrorCode::IsLocked;
        }
        int rc = applyDelete(0);
        if (rc == ErrorCode::None && context_.db().commit() != SQLITE_OK) rc = ErrorCode::IsLocked;
        if (rc != ErrorCode::None) context_.db().rollback();
        tPending = nullptr;
        if (rc == ErrorCode::None) return rc;
        if (pending.messageId != 0) {
            // Refused by a rule, or by a child's own write: said once, not retried.
            pending.show(context_.errors());
            return rc;
        }
        MessageArgs args;
        args.file = decl_.label;
        if (context_.errors().throwMessage(Msg::DeleteError, args) != Level::Benign) return rc;
    }
}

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
            if (tPending) tPending->set(Msg::RestrictDelete, r.child->label);
            return ErrorCode::Restricted;
        }
        RelationManager& childRelations = context_.relation(*r.child);
        const TableState saved = child.saveState();
        for (std::int64_t rowid : *rowids) {
            int rc = child.fetchRowid(rowid);
            if (rc == ErrorCode::NoRecord) continue;
            if (rc == ErrorCode::None) {
                if (r.onDelete == RelationRule::Cascade) {
                    rc = childRelations.applyDelete(depth + 1);
                } else {
                    setChildLinks(r, child, nullptr);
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
    return t.remove();
}

}  // namespace vlk
