#include "codes/catalogueimport.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <map>
#include <set>

#include "codes/catalogue.h"
#include "codes/txdimport.h"
#include "common/errorhandler.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/globals.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::codes {
namespace {

using namespace vlk::dict;

constexpr std::string_view ImportTablesName = "ImportTables";
constexpr std::string_view ImportFieldsName = "ImportFields";

// Names as the catalogue's keys compare them.
std::string keyName(std::string_view text)
{
    return upperAscii(clip(text));
}

struct StoredField {
    std::uint32_t number = 0;
    std::int64_t rowid = 0;
    std::string name;
    bool used = false;       // the file names it
};

struct StoredTable {
    std::uint32_t number = 0;
    std::int64_t rowid = 0;
    std::string label;
    std::string prefix;
    bool marked = false;
    bool inFile = false;     // the file declares it
    std::map<std::string, StoredField> fields;   // by name
};

struct Stored {
    std::map<std::string, StoredTable> tables;   // by label
    std::uint32_t lastTable = 0;
    std::uint32_t lastField = 0;
};

Stored readStored(DataContext& ctx, std::string_view procedure)
{
    Stored stored;
    std::map<std::uint32_t, std::string> labels;
    auto t = ctx.access<GDATA00C>();
    t->clear();
    t->setOrder(GDTAB::TABNUMBK);
    int rc = 0;
    while ((rc = t->next()) == 0) {
        StoredTable& table = stored.tables[keyName(t.rec().TABNAME)];
        table.number = t.rec().TABNUMB;
        table.rowid = t->currentRowid();
        table.label = std::string(clip(t.rec().TABNAME));
        table.prefix = std::string(clip(t.rec().TABPREFIX));
        table.marked = t.rec().TABSELECT == 1;
        labels[table.number] = keyName(table.label);
        stored.lastTable = std::max(stored.lastTable, table.number);
    }
    if (rc != ErrorCode::NoRecord) common::haltOnFailedRead(t.manager(), procedure, 2, rc, "Unable to read GDTables Table");
    auto f = ctx.access<GDATA00D>();
    f->clear();
    f->setOrder(GDFLD::FLDNUMBERK);
    while ((rc = f->next()) == 0) {
        stored.lastField = std::max(stored.lastField, f.rec().FLDNUMB);
        const auto owner = labels.find(f.rec().TABNUMB);
        if (owner == labels.end()) continue;
        StoredField& field = stored.tables[owner->second].fields[keyName(f.rec().FLDNAME)];
        field.number = f.rec().FLDNUMB;
        field.rowid = f->currentRowid();
        field.name = std::string(clip(f.rec().FLDNAME));
    }
    if (rc != ErrorCode::NoRecord) common::haltOnFailedRead(f.manager(), procedure, 4, rc, "Unable to read GDFields Table");
    return stored;
}

// The attributes a file gives a field row; what the user added (related
// fields, computed-field function) is the caller's.
void fillField(GDFLD::Record& r, const TxdField& field)
{
    r.FLDNAME = field.name;
    r.FLDTYPE = std::string(1, field.typeClass);
    r.PREFIXFIELD = field.prefixField;
    r.FIELDTYPE = field.typeWord;
    r.DESCRIPTION = field.description;
    r.HEADLINE1 = field.headline1;
    r.HEADLINE2 = field.headline2;
    r.PICTURE = field.picture;
    r.PRTWIDTH = field.width;
    r.SUMAVGFLD = std::string(1, field.sumAverage);
    r.FLDSTATUS = "I";
}

void removeRow(DataContext& ctx, const TableDecl& table, std::int64_t rowid, std::string_view procedure,
               std::uint16_t step, std::string_view message)
{
    TableManager& m = ctx.manager(table);
    int rc = m.fetchRowid(rowid);
    if (rc == ErrorCode::NoRecord) return;   // gone already
    if (rc == 0) rc = m.remove();
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, table.label, ErrorManager::lastError().text, message);
}

void addField(DataContext& ctx, std::uint32_t table, std::uint32_t number, const TxdField& field,
              std::string_view procedure, std::uint16_t step)
{
    auto f = ctx.access<GDATA00D>();
    f->clear();
    f.rec().TABNUMB = table;
    f.rec().FLDNUMB = number;
    fillField(f.rec(), field);
    if (const int rc = f->tryInsert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, "GDATA00D", ErrorManager::lastError().text,
                                   "Unable to Add Report Fields Field Definition record");
}

// Whether a key may have been met before, in the same memory however many
// keys come: two bits of a fixed table a key. A yes may be wrong (the caller
// checks those keys exactly), a no never is.
class SeenFilter {
public:
    bool add(std::string_view key)
    {
        const std::size_t hash = std::hash<std::string_view>{}(key);
        const std::size_t first = hash & (Bits - 1);
        const std::size_t second = (hash * 0x9E3779B97F4A7C15ULL) >> (64 - BitsLog2);
        const bool seen = bits_[first] && bits_[second];
        bits_[first] = true;
        bits_[second] = true;
        return seen;
    }

private:
    static constexpr unsigned BitsLog2 = 23;
    static constexpr std::size_t Bits = std::size_t{1} << BitsLog2;
    std::vector<bool> bits_ = std::vector<bool>(Bits);
};

// The entries of a table that can be written: of two entries of one
// prefix-and-field name the first counts. A name two different entries give
// (no name counting as one) is a file the catalogue cannot hold.
std::vector<const TxdField*> usableFields(const TxdTable& table, CatalogueImport& outcome)
{
    std::vector<const TxdField*> usable;
    std::set<std::string> prefixFields;
    std::map<std::string, int> names;
    for (const TxdField& f : table.fields) {
        if (!prefixFields.insert(f.prefixField).second) continue;
        if (const auto [at, added] = names.emplace(keyName(f.name), f.line); !added) {
            if (outcome.refusal.empty())
                outcome.refusal = "The table " + table.label
                                  + (f.name.empty() ? " has two fields without a name" : " names the field " + f.name + " twice")
                                  + " (lines " + std::to_string(at->second) + " and " + std::to_string(f.line) + ").";
            continue;
        }
        usable.push_back(&f);
    }
    return usable;
}

// A field without a name is matched by nothing: it is always added anew,
// unless its table still holds one (in use, so kept), whose place it cannot take.
bool namelessBlocked(const StoredTable& table, const TxdField& entry)
{
    if (!entry.name.empty()) return false;
    const auto kept = table.fields.find(std::string());
    return kept != table.fields.end() && kept->second.rowid != 0;
}

// What a refused import tells; the open scope rolls back whatever was done.
CatalogueImport refused(std::string reason)
{
    CatalogueImport outcome;
    outcome.refusal = std::move(reason);
    return outcome;
}

}  // namespace

CatalogueImport importCatalogueTables(DataContext& ctx, const std::filesystem::path& file)
{
    CatalogueImport outcome;
    const std::string_view procedure = ImportTablesName;
    TxdFile txd(file);
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, procedure, 1, "GDATA00C,GDATA00D");
    Stored stored = readStored(ctx, procedure);

    // A first read checks the whole file before anything is written (two
    // tables of one label or prefix, two fields of one name) and marks what
    // of the catalogue it names; the second writes, a table at a time.
    if (!txd.open()) return refused(txd.error());
    SeenFilter labelsSeen;
    SeenFilter prefixesSeen;
    std::set<std::string> labels;     // that may stand twice
    std::set<std::string> prefixes;
    CatalogueImport check;
    TxdTable t;
    while (txd.next(t)) {
        if (labelsSeen.add(keyName(t.label))) labels.insert(keyName(t.label));
        if (prefixesSeen.add(keyName(t.prefix))) prefixes.insert(keyName(t.prefix));
        const std::vector<const TxdField*> fields = usableFields(t, check);
        const auto table = stored.tables.find(keyName(t.label));
        if (table == stored.tables.end()) continue;
        table->second.inFile = true;
        for (const TxdField* f : fields) {
            if (f->name.empty()) continue;
            if (auto field = table->second.fields.find(keyName(f->name)); field != table->second.fields.end())
                field->second.used = true;
        }
    }
    if (!txd.error().empty()) return refused(txd.error());
    if (!labels.empty() || !prefixes.empty()) {
        // Told in the file's order, as the first read would have found them
        // had it held every label.
        if (!txd.open()) return refused(txd.error());
        check = CatalogueImport{};
        std::map<std::string, int> labelLines;
        std::map<std::string, int> prefixLines;
        while (check.refusal.empty() && txd.next(t)) {
            if (labels.contains(keyName(t.label)))
                if (const auto [at, added] = labelLines.emplace(keyName(t.label), t.line); !added)
                    check.refusal = "The file declares the table " + t.label + " twice (lines "
                                    + std::to_string(at->second) + " and " + std::to_string(t.line) + ").";
            if (prefixes.contains(keyName(t.prefix)) && check.refusal.empty())
                if (const auto [at, added] = prefixLines.emplace(keyName(t.prefix), t.line); !added)
                    check.refusal = "The tables of lines " + std::to_string(at->second) + " and "
                                    + std::to_string(t.line) + " have the same prefix \"" + t.prefix + "\".";
            usableFields(t, check);
        }
        if (!txd.error().empty()) return refused(txd.error());
    }
    if (!check.refusal.empty()) return check;

    // What the file lacks goes, unless something uses it.
    std::set<std::string> keptTables;
    for (auto& [label, table] : stored.tables) {
        const bool inFile = table.inFile;
        bool kept = false;
        for (auto& [name, field] : table.fields) {
            if (field.used) continue;
            if (fieldInUse(ctx, field.number)) {
                outcome.keptInUse.push_back(table.label + " " + field.name);
                kept = true;
                continue;
            }
            outcome.removed.push_back(table.label + " " + field.name);
            removeRow(ctx, GDATA00D::decl(), field.rowid, procedure, 2,
                      "Unable to Delete Reports Fields Field Definition record");
            field.rowid = 0;
        }
        for (auto& [name, field] : table.fields)
            if (field.used) removeRow(ctx, GDATA00D::decl(), field.rowid, procedure, 2,
                                      "Unable to Delete Reports Fields Field Definition record");
        if (!inFile && kept) {
            keptTables.insert(keyName(table.prefix));
            continue;
        }
        if (!inFile) outcome.removed.push_back(table.label);
        removeRow(ctx, GDATA00C::decl(), table.rowid, procedure, 3, "Unable to Delete Database Table record");
    }
    if (!txd.open()) return refused(txd.error());
    auto row = ctx.access<GDATA00C>();
    check = CatalogueImport{};
    while (txd.next(t)) {
        if (keptTables.contains(keyName(t.prefix)))
            return refused("The table " + t.label + " of the file has the prefix \"" + t.prefix
                           + "\" of a table that the file lacks but whose fields are in use.");
        // Read again: the file must still be what the first read checked.
        const std::vector<const TxdField*> fields = usableFields(t, check);
        if (!check.refusal.empty()) return check;
        const auto known = stored.tables.find(keyName(t.label));
        const bool matched = known != stored.tables.end();
        const std::uint32_t number = matched ? known->second.number : ++stored.lastTable;
        row->clear();
        row.rec().TABNUMB = number;
        row.rec().TABNAME = t.label;
        row.rec().TABPREFIX = t.prefix;
        row.rec().TABDESC = t.description;
        row.rec().TABTYPE = t.restricted;
        row.rec().TABSELECT = 0;
        if (const int rc = row->tryInsert(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, procedure, 3, 1, rc, "GDATA00C", ErrorManager::lastError().text,
                                       "Unable to Add Database Table record");
        ++(matched ? outcome.tablesMatched : outcome.tablesAdded);
        for (const TxdField* f : fields) {
            if (matched && namelessBlocked(known->second, *f)) {
                outcome.skipped.push_back("line " + std::to_string(f->line));
                continue;
            }
            const StoredField* was = nullptr;
            if (matched && !f->name.empty())
                if (auto found = known->second.fields.find(keyName(f->name)); found != known->second.fields.end())
                    was = &found->second;
            addField(ctx, number, was ? was->number : ++stored.lastField, *f, procedure, 5);
            ++(was ? outcome.fieldsMatched : outcome.fieldsAdded);
        }
    }
    if (!txd.error().empty()) return refused(txd.error());
    common::commitOrHalt(scope, ctx, procedure, 1, "GDATA00C,GDATA00D");
    outcome.written = true;
    return outcome;
}

CatalogueImport importCatalogueFields(DataContext& ctx, const std::filesystem::path& file, bool renumber)
{
    CatalogueImport outcome;
    const std::string_view procedure = ImportFieldsName;
    TxdFile txd(file);
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, procedure, 1, "GDATA00C,GDATA00D");
    Stored stored = readStored(ctx, procedure);
    // The marked tables, read by the prefix the catalogue holds for them.
    if (!txd.open([&stored](const TxdTable& t) -> std::optional<std::string> {
            const auto known = stored.tables.find(keyName(t.label));
            if (known == stored.tables.end() || !known->second.marked) return std::nullopt;
            return known->second.prefix;
        }))
        return refused(txd.error());
    if (renumber)
        for (auto& [label, table] : stored.tables) {
            if (!table.marked) continue;
            for (auto it = table.fields.begin(); it != table.fields.end();) {
                if (fieldInUse(ctx, it->second.number)) {
                    ++it;
                    continue;
                }
                removeRow(ctx, GDATA00D::decl(), it->second.rowid, procedure, 12,
                          "Unable to Delete Report Fields Field Definition record");
                it = table.fields.erase(it);
            }
        }

    auto f = ctx.access<GDATA00D>();
    std::set<std::string> seen;
    TxdTable t;
    while (txd.next(t)) {
        StoredTable& table = stored.tables[keyName(t.label)];
        seen.insert(keyName(t.label));
        for (auto& [name, field] : table.fields) field.used = false;
        std::set<std::string> prefixFields;
        for (const TxdField& entry : t.fields) {
            if (!prefixFields.insert(entry.prefixField).second) continue;
            if (entry.name.empty()) {
                // A stored field without a name matches nothing: it goes (or, in
                // use, stays and keeps the entry out) before the entry is added.
                if (auto held = table.fields.find(std::string()); held != table.fields.end() && !held->second.used) {
                    if (fieldInUse(ctx, held->second.number)) {
                        outcome.skipped.push_back("line " + std::to_string(entry.line));
                        continue;
                    }
                    outcome.removed.push_back(table.label + " " + held->second.name);
                    removeRow(ctx, GDATA00D::decl(), held->second.rowid, procedure, 12,
                              "Unable to Delete Report Fields Field Definition record");
                    table.fields.erase(held);
                }
            }
            StoredField& field = table.fields[keyName(entry.name)];
            if (field.rowid != 0) {
                // Read again by its number: the row as it stands in this write.
                f->clear();
                f.rec().FLDNUMB = field.number;
                common::fetchOrHalt(f.manager(), GDFLD::FLDNUMBERK, procedure, 6,
                                    "Unable to Read Field record for: " + entry.prefixField);
                fillField(f.rec(), entry);
                if (const int rc = f->tryUpdate(); rc != 0)
                    common::GLOBALERRORHANDLER(ctx, procedure, 7, 1, rc, "GDATA00D", ErrorManager::lastError().text,
                                               "Unable to Update Report Fields Field Definition record");
                if (!field.used) ++outcome.fieldsMatched;
            } else {
                field.number = ++stored.lastField;
                field.name = entry.name;
                addField(ctx, table.number, field.number, entry, procedure, 10);
                field.rowid = f->currentRowid() != 0 ? f->currentRowid() : -1;
                ++outcome.fieldsAdded;
            }
            field.used = true;
        }
        for (auto it = table.fields.begin(); it != table.fields.end();) {
            StoredField& field = it->second;
            if (field.used) {
                ++it;
                continue;
            }
            if (fieldInUse(ctx, field.number)) {
                outcome.keptInUse.push_back(table.label + " " + field.name);
                ++it;
                continue;
            }
            outcome.removed.push_back(table.label + " " + field.name);
            f->clear();
            f.rec().FLDNUMB = field.number;
            if (f->fetch(GDFLD::FLDNUMBERK) == 0)
                removeRow(ctx, GDATA00D::decl(), f->currentRowid(), procedure, 12,
                          "Unable to Delete Report Fields Field Definition record");
            it = table.fields.erase(it);
        }
    }
    if (!txd.error().empty()) return refused(txd.error());
    common::commitOrHalt(scope, ctx, procedure, 1, "GDATA00C,GDATA00D");
    outcome.written = true;
    outcome.tablesMatched = static_cast<int>(seen.size());
    return outcome;
}

std::string importSummary(const CatalogueImport& outcome)
{
    if (!outcome.written) return "Nothing was imported: " + outcome.refusal;
    std::string text = "Tables: " + std::to_string(outcome.tablesMatched) + " kept their numbers, "
                       + std::to_string(outcome.tablesAdded) + " added.\rFields: "
                       + std::to_string(outcome.fieldsMatched) + " kept their numbers, "
                       + std::to_string(outcome.fieldsAdded) + " added.";
    const auto list = [&text](const char* title, const std::vector<std::string>& names) {
        if (names.empty()) return;
        text += "\r\r" + std::string(title) + " (" + std::to_string(names.size()) + "):";
        constexpr std::size_t shown = 20;
        for (std::size_t i = 0; i < names.size() && i < shown; ++i) text += "\r  " + names[i];
        if (names.size() > shown) text += "\r  ...";
    };
    list("Not in the file, removed", outcome.removed);
    list("Not in the file but in use, kept", outcome.keptInUse);
    list("Field entries without a name, passed over: their table keeps one in use", outcome.skipped);
    return text;
}

namespace {

void tell(UserPort& port, const CatalogueImport& outcome)
{
    port.message(importSummary(outcome), outcome.written ? "Information..." : "Warning", Icon::Exclamation, Button::Ok);
}

}  // namespace

void runImpTables(DataContext& ctx, const std::filesystem::path& programFolder)
{
    UserPort& port = ctx.errors().port();
    auto tables = ctx.access<GDATA00C>();
    if (tables->recordCount() > 0 && !port.askYesNo(RemoveAllQuestion, "Warning/Question", false)) return;
    const auto chosen = port.chooseFile(TxdDialogCaption, programFolder, TxdDialogFilter, false);
    if (!chosen) return;
    tell(port, importCatalogueTables(ctx, *chosen));
}

void runImpFields(DataContext& ctx, const std::filesystem::path& programFolder)
{
    UserPort& port = ctx.errors().port();
    const bool renumber = port.askYesNo(RemoveFieldsQuestion, "Warning/Question", false);
    const auto chosen = port.chooseFile(TxdDialogCaption, programFolder, TxdDialogFilter, false);
    if (!chosen) return;
    tell(port, importCatalogueFields(ctx, *chosen, renumber));
}

}  // namespace vlk::codes
