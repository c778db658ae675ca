// The relation manager: changes and deletes that honour the dictionary's
// relation rules.
//
// A change or delete of the current record of its table runs, with every
// change that the Cascade and Clear rules make to children and their own
// children, as one transaction; a Restrict rule met anywhere refuses the
// whole of it and leaves every table as it was. The relations are those of
// the declaration itself, so a relation registered on an alias applies only
// through that alias.
#pragma once

#include "runtime/tabledecl.h"

namespace vlk {

class DataContext;
class TableManager;

class RelationManager {
public:
    RelationManager(DataContext& context, const TableDecl& decl);

    const TableDecl& decl() const { return decl_; }
    TableManager& table() const;

    // Writes the table's buffer over its current record. A Restrict rule
    // with children holding the old linking values refuses with message 37
    // and sets the buffer's linking fields back to their old values.
    int update();
    // The same, only while the stored record still equals `asRead` (see
    // TableManager::updateIfUnchanged): what another user saved meanwhile is
    // refused with message 42 and `asRead` gets the stored values.
    int updateIfUnchanged(void* asRead);
    // Deletes the current record; with `confirm`, asks first (message 11).
    // A failure of the delete itself offers to try again (message 39).
    int remove(bool confirm = false);

private:
    int updateChecked(void* asRead);
    int applyUpdate(int depth);
    int applyDelete(int depth);

    DataContext& context_;
    const TableDecl& decl_;
};

}  // namespace vlk
