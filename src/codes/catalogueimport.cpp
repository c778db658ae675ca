#include "codes/catalogueimport.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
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
#include "runtime/workerprogress.h"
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

// A table of the catalogue, read where it lies (by its label, or in a walk
// along its number).
struct StoredTable {
    std::uint32_t number = 0;
    std::int64_t rowid = 0;
    std::string label;
    std::string prefix;
    bool marked = false;
};

struct StoredField {
    std::uint32_t number = 0;
    std::int64_t rowid = 0;
    std::string name;
    bool used = false;           // the file names it
    bool kept = false;           // not in the file, but in use
};

// The fields of one table, by name: what is held is one table's, whatever
// the size of the catalogue.
using TableFields = std::map<std::string, StoredField>;

StoredTable tableOf(TableManager& t, const GDTAB::Record& r)
{
    return StoredTable{r.TABNUMB, t.currentRowid(), std::string(clip(r.TABNAME)), std::string(clip(r.TABPREFIX)),
                       r.TABSELECT == 1};
}

// The stored table of the label the file gives; none when the catalogue holds none.
std::optional<StoredTable> storedTable(DataContext& ctx, std::string_view label, std::string_view procedure)
{
    auto t = ctx.access<GDATA00C>();
    t->clear();
    t.rec().TABNAME = std::string(label);
    const int rc = t->fetch(GDTAB::TABNAMEK);
    if (rc == ErrorCode::NoRecord) return std::nullopt;
    if (rc != 0) common::haltOnFailedRead(t.manager(), procedure, 2, rc, "Unable to read GDTables Table");
    return tableOf(t.manager(), t.rec());
}

TableFields storedFields(DataContext& ctx, std::uint32_t table, std::string_view procedure)
{
    TableFields fields;
    auto f = ctx.access<GDATA00D>();
    f->clear();
    f.rec().TABNUMB = table;
    f->setRange(GDFLD::TABNUMBFLDNAMEK, 1);
    int rc = 0;
    while ((rc = f->next()) == 0) {
        StoredField& field = fields[keyName(f.rec().FLDNAME)];
        field.number = f.rec().FLDNUMB;
        field.rowid = f->currentRowid();
        field.name = std::string(clip(f.rec().FLDNAME));
    }
    if (rc != ErrorCode::NoRecord) common::haltOnFailedRead(f.manager(), procedure, 4, rc, "Unable to read GDFields Table");
    return fields;
}

// Every stored table in number order, one read at a time: `each` may remove
// or change the table and its fields, the walk taking up after its number.
void eachStoredTable(DataContext& ctx, std::string_view procedure, const std::function<void(const StoredTable&)>& each)
{
    auto t = ctx.access<GDATA00C>();
    std::uint32_t from = 0;
    for (;;) {
        t->clear();
        t.rec().TABNUMB = from;
        t->setPosition(GDTAB::TABNUMBK);
        const int rc = t->next();
        if (rc == ErrorCode::NoRecord) return;
        if (rc != 0) common::haltOnFailedRead(t.manager(), procedure, 2, rc, "Unable to read GDTables Table");
        const StoredTable table = tableOf(t.manager(), t.rec());
        each(table);
        if (table.number == std::numeric_limits<std::uint32_t>::max()) return;
        from = table.number + 1;
    }
}

// The highest number stored along `key` (0 for none), `number` reading it
// from the record: new ones follow it.
std::uint32_t lastNumber(TableManager& table, KeyId key, const std::function<std::uint32_t()>& number,
                         std::string_view procedure, std::uint16_t step, std::string_view message)
{
    table.clear();
    table.setOrder(key);
    const int rc = table.previous();
    if (rc == ErrorCode::NoRecord) return 0;
    if (rc != 0) common::haltOnFailedRead(table, procedure, step, rc, message);
    return number();
}

std::uint32_t lastTableNumber(DataContext& ctx, std::string_view procedure)
{
    auto t = ctx.access<GDATA00C>();
    return lastNumber(t.manager(), GDTAB::TABNUMBK, [&t] { return t.rec().TABNUMB; }, procedure, 2,
                      "Unable to read GDTables Table");
}

std::uint32_t lastFieldNumber(DataContext& ctx, std::string_view procedure)
{
    auto f = ctx.access<GDATA00D>();
    return lastNumber(f.manager(), GDFLD::FLDNUMBERK, [&f] { return f.rec().FLDNUMB; }, procedure, 4,
                      "Unable to read GDFields Table");
}

// A stored table the file declares is set aside while the import runs: its
// prefix gives way to one no file gives, so that the tables written in the
// file's order meet no prefix of a table still to be written, and the walk
// over what the file lacks passes it over. Writing it again removes it.
constexpr char AsideMark = '\x01';

bool setAside(const StoredTable& table)
{
    return !table.prefix.empty() && table.prefix.front() == AsideMark;
}

void putAside(DataContext& ctx, const StoredTable& table, std::string_view procedure)
{
    auto t = ctx.access<GDATA00C>();
    int rc = t->fetchRowid(table.rowid);
    if (rc == 0) {
        t.rec().TABPREFIX = std::string(1, AsideMark) + std::to_string(table.number);
        rc = t->tryUpdate();
    }
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, 3, 1, rc, "GDATA00C", ErrorManager::lastError().text,
                                   "Unable to Delete Database Table record");
}

// The bar of an import follows the bytes read over the passes it makes
// through the file; a cancel met there throws out of the import, and its
// write scope takes back whatever was written.
class ImportBar {
public:
    ImportBar(WorkerProgress* progress, int passes, std::string_view title) : progress_(progress), passes_(passes)
    {
        if (progress_) progress_->setText(title);
    }
    // A pass begins (one more than was reckoned with widens the bar).
    void pass(const TxdFile& file)
    {
        if (++pass_ >= passes_) passes_ = pass_ + 1;
        at(file);
    }
    void at(const TxdFile& file)
    {
        if (!progress_) return;
        const long long span = static_cast<long long>(file.size() >> 10) + 1;
        const long long read = std::min(static_cast<long long>(file.bytesRead() >> 10), span);
        progress_->blocksDone(pass_ * span + read, passes_ * span);
    }
    // Work between two reads: the bar stands, a cancel is met.
    void still()
    {
        if (progress_) progress_->moveTo(progress_->value());
    }

private:
    WorkerProgress* progress_;
    int passes_;
    int pass_ = -1;
};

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
bool namelessBlocked(const TableFields& fields, const TxdField& entry)
{
    if (!entry.name.empty()) return false;
    const auto held = fields.find(std::string());
    return held != fields.end() && held->second.kept;
}

// What a refused import tells; the open scope rolls back whatever was done.
CatalogueImport refused(std::string reason)
{
    CatalogueImport outcome;
    outcome.refusal = std::move(reason);
    return outcome;
}

}  // namespace

CatalogueImport importCatalogueTables(DataContext& ctx, const std::filesystem::path& file, WorkerProgress* progress)
{
    CatalogueImport outcome;
    const std::string_view procedure = ImportTablesName;
    TxdFile txd(file);
    ImportBar bar(progress, 2, ImportTablesTitle);
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, procedure, 1, "GDATA00C,GDATA00D");
    std::uint32_t lastTable = lastTableNumber(ctx, procedure);
    std::uint32_t lastField = lastFieldNumber(ctx, procedure);

    // A first read checks the whole file before anything is written (two
    // tables of one label or prefix, two fields of one name) and sets aside
    // the stored tables it declares; the second writes, a table at a time.
    if (!txd.open()) return refused(txd.error());
    bar.pass(txd);
    SeenFilter labelsSeen;
    SeenFilter prefixesSeen;
    std::set<std::string> labels;     // that may stand twice
    std::set<std::string> prefixes;
    CatalogueImport check;
    TxdTable t;
    while (txd.next(t)) {
        bar.at(txd);
        if (labelsSeen.add(keyName(t.label))) labels.insert(keyName(t.label));
        if (prefixesSeen.add(keyName(t.prefix))) prefixes.insert(keyName(t.prefix));
        usableFields(t, check);
        if (const auto known = storedTable(ctx, t.label, procedure); known && !setAside(*known))
            putAside(ctx, *known, procedure);
    }
    if (!txd.error().empty()) return refused(txd.error());
    if (!labels.empty() || !prefixes.empty()) {
        // Told in the file's order, as the first read would have found them
        // had it held every label.
        if (!txd.open()) return refused(txd.error());
        bar.pass(txd);
        check = CatalogueImport{};
        std::map<std::string, int> labelLines;
        std::map<std::string, int> prefixLines;
        while (check.refusal.empty() && txd.next(t)) {
            bar.at(txd);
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

    // A table the file lacks goes with its fields, unless something uses
    // one of them: that table stays with the fields in use.
    eachStoredTable(ctx, procedure, [&](const StoredTable& table) {
        bar.still();
        if (setAside(table)) return;
        bool kept = false;
        for (const auto& [name, field] : storedFields(ctx, table.number, procedure)) {
            if (fieldInUse(ctx, field.number)) {
                outcome.keptInUse.add(table.label + " " + field.name);
                kept = true;
                continue;
            }
            outcome.removed.add(table.label + " " + field.name);
            removeRow(ctx, GDATA00D::decl(), field.rowid, procedure, 2,
                      "Unable to Delete Reports Fields Field Definition record");
        }
        if (kept) return;
        outcome.removed.add(table.label);
        removeRow(ctx, GDATA00C::decl(), table.rowid, procedure, 3, "Unable to Delete Database Table record");
    });

    if (!txd.open()) return refused(txd.error());
    bar.pass(txd);
    auto row = ctx.access<GDATA00C>();
    check = CatalogueImport{};
    while (txd.next(t)) {
        bar.at(txd);
        // Read again: the file must still be what the first read checked.
        const std::vector<const TxdField*> fields = usableFields(t, check);
        if (!check.refusal.empty()) return check;
        // A table the file declares keeps its number and the numbers of the
        // fields the file names; of the others, those in use stay.
        const std::optional<StoredTable> known = storedTable(ctx, t.label, procedure);
        TableFields stored;
        if (known) {
            stored = storedFields(ctx, known->number, procedure);
            for (const TxdField* f : fields)
                if (!f->name.empty())
                    if (auto field = stored.find(keyName(f->name)); field != stored.end()) field->second.used = true;
            bool kept = false;
            for (auto& [name, field] : stored) {
                if (field.used) continue;
                if (fieldInUse(ctx, field.number)) {
                    outcome.keptInUse.add(known->label + " " + field.name);
                    kept = field.kept = true;
                    continue;
                }
                outcome.removed.add(known->label + " " + field.name);
            }
            // The fields go to be written again, but for those kept; when
            // none is kept, all of them at once.
            if (!kept) {
                if (const int rc = ctx.manager(GDATA00D::decl()).removeWhere(GDFLD::TABNUMBFLDNAMEK.index,
                                                                             {std::int64_t{known->number}});
                    rc != 0)
                    common::GLOBALERRORHANDLER(ctx, procedure, 2, 1, rc, "GDATA00D", ErrorManager::lastError().text,
                                               "Unable to Delete Reports Fields Field Definition record");
            } else {
                for (auto& [name, field] : stored)
                    if (!field.kept)
                        removeRow(ctx, GDATA00D::decl(), field.rowid, procedure, 2,
                                  "Unable to Delete Reports Fields Field Definition record");
            }
            removeRow(ctx, GDATA00C::decl(), known->rowid, procedure, 3, "Unable to Delete Database Table record");
        }
        // Every table the file declares is set aside or written by now: a
        // prefix still stored is that of a table the file lacks, kept for
        // its fields in use.
        row->clear();
        row.rec().TABPREFIX = t.prefix;
        if (const int rc = row->fetch(GDTAB::TABPREFIXK); rc == 0)
            return refused("The table " + t.label + " of the file has the prefix \"" + t.prefix
                           + "\" of a table that the file lacks but whose fields are in use.");
        else if (rc != ErrorCode::NoRecord)
            common::haltOnFailedRead(row.manager(), procedure, 2, rc, "Unable to read GDTables Table");
        const std::uint32_t number = known ? known->number : ++lastTable;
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
        ++(known ? outcome.tablesMatched : outcome.tablesAdded);
        for (const TxdField* f : fields) {
            if (known && namelessBlocked(stored, *f)) {
                outcome.skipped.add("line " + std::to_string(f->line));
                continue;
            }
            const StoredField* was = nullptr;
            if (known && !f->name.empty())
                if (auto found = stored.find(keyName(f->name)); found != stored.end()) was = &found->second;
            addField(ctx, number, was ? was->number : ++lastField, *f, procedure, 5);
            ++(was ? outcome.fieldsMatched : outcome.fieldsAdded);
        }
    }
    if (!txd.error().empty()) return refused(txd.error());
    common::commitOrHalt(scope, ctx, procedure, 1, "GDATA00C,GDATA00D");
    outcome.written = true;
    return outcome;
}

CatalogueImport importCatalogueFields(DataContext& ctx, const std::filesystem::path& file, bool renumber,
                                      WorkerProgress* progress)
{
    CatalogueImport outcome;
    const std::string_view procedure = ImportFieldsName;
    TxdFile txd(file);
    ImportBar bar(progress, 1, ImportFieldsTitle);
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, procedure, 1, "GDATA00C,GDATA00D");
    std::uint32_t lastField = lastFieldNumber(ctx, procedure);
    // The marked tables, read by the prefix the catalogue holds for them.
    if (!txd.open([&ctx, procedure](const TxdTable& t) -> std::optional<std::string> {
            const auto known = storedTable(ctx, t.label, procedure);
            if (!known || !known->marked) return std::nullopt;
            return known->prefix;
        }))
        return refused(txd.error());
    if (renumber)
        eachStoredTable(ctx, procedure, [&](const StoredTable& table) {
            bar.still();
            if (!table.marked) return;
            for (const auto& [name, field] : storedFields(ctx, table.number, procedure))
                if (!fieldInUse(ctx, field.number))
                    removeRow(ctx, GDATA00D::decl(), field.rowid, procedure, 12,
                              "Unable to Delete Report Fields Field Definition record");
        });

    bar.pass(txd);
    auto f = ctx.access<GDATA00D>();
    std::set<std::string> seen;
    TxdTable t;
    while (txd.next(t)) {
        bar.at(txd);
        const std::optional<StoredTable> table = storedTable(ctx, t.label, procedure);
        if (!table) continue;
        TableFields fields = storedFields(ctx, table->number, procedure);
        seen.insert(keyName(t.label));
        std::set<std::string> prefixFields;
        for (const TxdField& entry : t.fields) {
            if (!prefixFields.insert(entry.prefixField).second) continue;
            if (entry.name.empty()) {
                // A stored field without a name matches nothing: it goes (or, in
                // use, stays and keeps the entry out) before the entry is added.
                if (auto held = fields.find(std::string()); held != fields.end() && !held->second.used) {
                    if (fieldInUse(ctx, held->second.number)) {
                        outcome.skipped.add("line " + std::to_string(entry.line));
                        continue;
                    }
                    outcome.removed.add(table->label + " " + held->second.name);
                    removeRow(ctx, GDATA00D::decl(), held->second.rowid, procedure, 12,
                              "Unable to Delete Report Fields Field Definition record");
                    fields.erase(held);
                }
            }
            StoredField& field = fields[keyName(entry.name)];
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
                field.number = ++lastField;
                field.name = entry.name;
                addField(ctx, table->number, field.number, entry, procedure, 10);
                field.rowid = f->currentRowid() != 0 ? f->currentRowid() : -1;
                ++outcome.fieldsAdded;
            }
            field.used = true;
        }
        for (auto& [name, field] : fields) {
            if (field.used) continue;
            if (fieldInUse(ctx, field.number)) {
                outcome.keptInUse.add(table->label + " " + field.name);
                continue;
            }
            outcome.removed.add(table->label + " " + field.name);
            f->clear();
            f.rec().FLDNUMB = field.number;
            if (f->fetch(GDFLD::FLDNUMBERK) == 0)
                removeRow(ctx, GDATA00D::decl(), f->currentRowid(), procedure, 12,
                          "Unable to Delete Report Fields Field Definition record");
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
    const auto list = [&text](const char* title, const NamedRows& rows) {
        if (rows.count == 0) return;
        text += "\r\r" + std::string(title) + " (" + std::to_string(rows.count) + "):";
        for (const std::string& name : rows.names) text += "\r  " + name;
        if (rows.count > rows.names.size()) text += "\r  ...";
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

bool runImpTables(DataContext& ctx, const std::filesystem::path& programFolder, const WorkRunner& run)
{
    UserPort& port = ctx.errors().port();
    auto tables = ctx.access<GDATA00C>();
    if (tables->recordCount() > 0 && !port.askYesNo(RemoveAllQuestion, "Warning/Question", false)) return true;
    const auto chosen = port.chooseFile(TxdDialogCaption, programFolder, TxdDialogFilter, false);
    if (!chosen) return true;
    CatalogueImport outcome;
    if (!runWork(ctx, run, [&](DataContext& work, WorkerProgress& progress) {
            outcome = importCatalogueTables(work, *chosen, &progress);
        }))
        return false;
    tell(port, outcome);
    return true;
}

bool runImpFields(DataContext& ctx, const std::filesystem::path& programFolder, const WorkRunner& run)
{
    UserPort& port = ctx.errors().port();
    const bool renumber = port.askYesNo(RemoveFieldsQuestion, "Warning/Question", false);
    const auto chosen = port.chooseFile(TxdDialogCaption, programFolder, TxdDialogFilter, false);
    if (!chosen) return true;
    CatalogueImport outcome;
    if (!runWork(ctx, run, [&](DataContext& work, WorkerProgress& progress) {
            outcome = importCatalogueFields(work, *chosen, renumber, &progress);
        }))
        return false;
    tell(port, outcome);
    return true;
}

}  // namespace vlk::codes
