/*
 * Hands out table and relation managers, made on first request and kept per declaration, and
 * decides which instance of a work table each declaration gets. Instance 0 stands for the shared
 * lists; a context that owns another instance drops it on destruction or when it takes over a
 * caller's. Switching lists destroys managers, so references obtained before the switch must not
 * be used after it.
 */
#include "runtime/datacontext.h"

#include "runtime/database.h"

#include "runtime/relationmanager.h"

namespace vlk {

DataContext::DataContext(Database& db, ErrorManager& errors, WorkTables work) : db_(db), errors_(errors)
{
    db_.contextOpened();
    if (work == WorkTables::Own) {
        workInstance_ = Database::newWorkInstance();
        ownsWorkInstance_ = true;
    }
}

DataContext::~DataContext()
{
    // Members would otherwise be destroyed only after this body, when the work instance is dropped
    // and contextClosed() has run.
    relations_.clear();
    managers_.clear();
    if (ownsWorkInstance_) db_.dropWorkInstance(workInstance_);
    db_.contextClosed();
}

void DataContext::shareWorkTablesWith(const DataContext& caller)
{
    if (ownsWorkInstance_) db_.dropWorkInstance(workInstance_);
    workInstance_ = caller.workInstance_;
    ownsWorkInstance_ = false;
    sharedWork_ = caller.sharedWork_;
    managers_.clear();   // managers made so far point at the old lists
    relations_.clear();
}

void DataContext::useSharedWorkTable(const TableDecl& decl)
{
    // Keyed by main(), so declarations with the same main() share the setting.
    sharedWork_[&decl.main()] = true;
    managers_.erase(&decl);
}

int DataContext::workInstanceFor(const TableDecl& decl) const
{
    if (decl.main().location != Location::Work) return 0;
    return sharedWork_.count(&decl.main()) ? 0 : workInstance_;
}

TableManager& DataContext::manager(const TableDecl& decl)
{
    auto& slot = managers_[&decl];
    if (!slot) slot = std::make_unique<TableManager>(*this, decl);
    return *slot;
}

RelationManager& DataContext::relation(const TableDecl& decl)
{
    auto& slot = relations_[&decl];
    if (!slot) slot = std::make_unique<RelationManager>(*this, decl);
    return *slot;
}

}  // namespace vlk
