/*
 * Keeps a process-wide registry that links procedures to the tables they add records to and to
 * their menu items, so that an empty choice can name the menu item where its records are added.
 * Notes may come in any order, since tables and menu items are joined by procedure only when a
 * lookup asks. One mutex guards it all, and lookups that need a table list fill it in on first
 * use.
 */
#include "ui/recordsadded.h"

#include "ui/listdefinition.h"

#include "runtime/tabledecl.h"

#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace vlk::ui {

namespace {

struct Noted {
    std::function<std::vector<const TableDecl*>()> tables;
    // Empty until the first lookup; an empty list inside means it was asked and gave no tables.
    std::optional<std::vector<const TableDecl*>> known{};
};

struct RecordsAdded {
    std::mutex lock;
    std::map<QString, Noted> procedures;
    std::vector<std::pair<QString, QString>> menuItems;   // procedure, item; in menu order
    std::map<QString, const TableDecl*> choiceLists;
};

RecordsAdded& recordsAdded()
{
    // Built on the first call, so a note made during static initialisation finds it ready.
    static RecordsAdded held;
    return held;
}

// Held under the lock.
const std::vector<const TableDecl*>& tablesOf(RecordsAdded& r, const QString& procedure)
{
    static const std::vector<const TableDecl*> none;
    const auto noted = r.procedures.find(procedure);
    if (noted == r.procedures.end()) return none;
    Noted& n = noted->second;
    // Runs the callback with the lock held: one that called back into these functions would
    // deadlock, as the mutex is not recursive.
    if (!n.known) n.known = n.tables ? n.tables() : std::vector<const TableDecl*>{};
    return *n.known;
}

}  // namespace

void noteRecordsAddedBy(const QString& procedure, std::function<std::vector<const TableDecl*>()> tables)
{
    RecordsAdded& r = recordsAdded();
    std::lock_guard guard(r.lock);
    // Noting a procedure again also drops its known list, so the next lookup asks the new
    // callback.
    r.procedures[procedure] = Noted{std::move(tables)};
}


void setMenuItemOf(const QString& procedure, const QString& item)
{
    RecordsAdded& r = recordsAdded();
    std::lock_guard guard(r.lock);
    for (auto& [p, i] : r.menuItems)
        if (p == procedure) {
            // Renamed in place, so the item keeps its rank in menuItemAdding's search.
            i = item;
            return;
        }
    r.menuItems.emplace_back(procedure, item);
}

const TableDecl* tableAddedBy(const QString& procedure)
{
    RecordsAdded& r = recordsAdded();
    std::lock_guard guard(r.lock);
    const auto& tables = tablesOf(r, procedure);
    return tables.empty() ? nullptr : tables.front();
}

QString menuItemAdding(const TableDecl& table)
{
    RecordsAdded& r = recordsAdded();
    std::lock_guard guard(r.lock);
    // The item over the table itself, else one over another view of its records.
    for (const auto& [procedure, item] : r.menuItems)
        for (const TableDecl* added : tablesOf(r, procedure))
            if (added == &table) return item;
    // A second full pass, so an exact match late in the menu still beats a shared main() early in
    // it.
    for (const auto& [procedure, item] : r.menuItems)
        for (const TableDecl* added : tablesOf(r, procedure))
            if (added && &added->main() == &table.main()) return item;
    return {};
}

QString nothingToChooseText(const TableDecl* table)
{
    const QString nothing = nothingToChooseText();
    // No lock is taken here, because menuItemAdding takes it.
    const QString item = table ? menuItemAdding(*table) : QString();
    if (item.isEmpty()) return nothing;
    return nothing + QStringLiteral("\nThey are added in %1.").arg(item);
}

void noteChoiceList(const QString& procedure, const TableDecl* offers)
{
    RecordsAdded& r = recordsAdded();
    std::lock_guard guard(r.lock);
    r.choiceLists[procedure] = offers;
}

std::vector<std::pair<QString, const TableDecl*>> choiceLists()
{
    RecordsAdded& r = recordsAdded();
    std::lock_guard guard(r.lock);
    // A copy ordered by procedure, usable after the lock is released.
    return {r.choiceLists.begin(), r.choiceLists.end()};
}

}  // namespace vlk::ui
