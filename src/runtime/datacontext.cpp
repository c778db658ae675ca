#include "runtime/datacontext.h"

#include "runtime/relationmanager.h"

namespace vlk {

DataContext::DataContext(Database& db, ErrorManager& errors) : db_(db), errors_(errors) {}

DataContext::~DataContext()
{
    relations_.clear();
    managers_.clear();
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
