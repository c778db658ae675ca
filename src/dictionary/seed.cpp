#include "dictionary/seed.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <vector>

#include "dictionary/catalogue.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GDATA00E.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GDATA03B.h"
#include "dictionary/generated/GDATA05A.h"
#include "dictionary/generated/GUSER00A.h"
#include "dictionary/generated/GUSER07B.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/reportcatalogue.h"
#include "dictionary/reporttables.h"
#include "dictionary/seeddata.h"
#include "dictionary/storedcatalogue.h"
#include "runtime/csvfile.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablescan.h"
#include "runtime/textlinefile.h"
#include "runtime/writescope.h"

namespace vlk::dict {
namespace {

// Which seed file fills which table.
struct SeedTable {
    std::string_view file;
    std::string_view table;
};
constexpr SeedTable kSeedTables[] = {
    {"system-codes.csv", "GDATA02A"},
    {"breeds.csv", "GDATA01A"},
    {"species.csv", "GDATA01B"},
    {"breed-species.csv", "GDATA01C"},
};

bool fail(std::string* error, std::string text)
{
    if (error) *error = std::move(text);
    return false;
}

bool isEmpty(TableManager& t)
{
    t.setPhysicalOrder();
    return t.next() == ErrorCode::NoRecord;
}

std::string_view seedText(std::string_view name)
{
    for (const SeedFile& f : seedFiles())
        if (f.name == name) return f.text;
    return {};
}

// Loads one seed file into its table: the header names the fields.
bool loadSeedFile(DataContext& ctx, const SeedTable& seed, std::string* error)
{
    const TableDecl* decl = findTable(seed.table);
    if (!decl) return fail(error, "no table " + std::string(seed.table));
    TableManager& t = ctx.manager(*decl);
    if (!isEmpty(t)) return true;
    const std::string_view text = seedText(seed.file);
    if (text.empty()) return fail(error, "the seed file " + std::string(seed.file) + " is missing");

    CsvReader reader;
    reader.setData(text);
    std::vector<std::string> header;
    if (!reader.next(header)) return fail(error, std::string(seed.file) + ": no header");
    std::vector<int> fields;
    for (const std::string& name : header) {
        const int f = findField(*decl, name);
        if (f < 0) return fail(error, std::string(seed.file) + ": unknown column " + name);
        fields.push_back(f);
    }
    std::vector<std::string> row;
    while (reader.next(row)) {
        const std::string where = std::string(seed.file) + " line " + std::to_string(reader.lineNumber());
        if (row.size() != fields.size()) return fail(error, where + ": wrong number of columns");
        t.clear();
        for (std::size_t i = 0; i < row.size(); ++i)
            if (!setFieldValue(*decl, t.record(), fields[i], 0, FieldValue(row[i])))
                return fail(error, where + ": bad value for " + header[i]);
        if (const int rc = t.tryInsert(); rc != 0)
            return fail(error, where + ": " + ErrorManager::lastError().text);
    }
    if (reader.failed()) return fail(error, std::string(seed.file) + ": " + reader.error());
    return true;
}

int addSystemParameters(DataContext& ctx, const std::filesystem::path& programFolder)
{
    auto p = ctx.access<GDATA03A>();
    if (!isEmpty(p.manager())) return 0;
    p->clear();
    primeSystemParameters(p->record(), programFolder);
    return p->tryInsert();
}

int addCommunicationParameters(DataContext& ctx)
{
    auto c = ctx.access<GDATA03B>();
    if (!isEmpty(c.manager())) return 0;
    c->clear();
    primeCommunicationParameters(c->record());
    return c->tryInsert();
}

int addFolderPaths(DataContext& ctx, const std::filesystem::path& dataFolder)
{
    auto d = ctx.access<SDATA02A>();
    if (!isEmpty(d.manager())) return 0;
    d->clear();
    primeFolderPaths(d->record(), dataFolder, false);
    return d->tryInsert();
}

bool seeded(ParameterRecord record, int rc, std::string* error)
{
    return rc == 0 || fail(error, std::string(parameterRecordAddFailure(record)));
}

void landscapeDefaults(GDLSS::Record& r)
{
    r.PRTWIDTH = 120;
    r.UDRWIDTH = 705;
    r.UDRHEIGHT = 400;
    r.UDRXPOS = 20;
    r.UDRYPOS = 65;
    r.UDRHXPOS = 20;
    r.UDRHWIDTH = 705;
    r.HDR00WIDTH = 705;
    r.HDRL1WIDTH = 705;
    r.D2L1WIDTH = 705;
    r.D2L2WIDTH = 705;
    r.D3L1WIDTH = 705;
    r.UDRFXPOS = 20;
    r.UDRFYPOS = 465;
    r.UDRFWIDTH = 705;
    r.PNUMBXPOS = 650;
    r.FTRSTRXPOS = 300;
    r.FTRLINEWIDTH = 705;
}

// Seeded at start-up, not only by its form: a user-defined report printed
// before the form was ever opened needs the record.
bool seedLandscapeSettings(DataContext& ctx, std::string* error)
{
    auto l = ctx.access<GDATA05A>();
    if (!isEmpty(l.manager())) return true;
    l->clear();
    primeLandscapeSettings(l->record());
    if (l->tryInsert() != 0) return fail(error, "Unable to Add Landscape UDR Settings Record");
    return true;
}

// Runs `body` as one transaction: all of it is kept or none.
template <class Body>
bool inTransaction(DataContext& ctx, std::string* error, Body body)
{
    WriteScope tx(ctx.db());
    if (!tx.started()) return fail(error, tx.errorText());
    if (!body()) return false;
    if (tx.commit() != 0) return fail(error, tx.errorText());
    return true;
}

}  // namespace

void primeLandscapeSettings(void* record)
{
    landscapeDefaults(*static_cast<GDLSS::Record*>(record));
}

std::string_view parameterRecordAddFailure(ParameterRecord record)
{
    switch (record) {
    case ParameterRecord::System: return "Unable to Add System Parameter record";
    case ParameterRecord::FolderPaths: return "Unable to Add Folder Path record";
    case ParameterRecord::Communication: break;
    }
    return "Unable to Add Communication Parameter record";
}

// The backup folder is a folder of the user's, not a fixed drive.
void primeSystemParameters(void* record, const std::filesystem::path& programFolder)
{
    auto& r = *static_cast<GDSPT::Record*>(record);
    r.LINESPPP = 48;
    r.LINESPPL = 36;
    r.HRDCMPFLAG = 1;
    r.ELTTAGTYPE = "N";
    r.RFIDTAGDATE = Date::fromYmd(2009, 12, 31);
    r.RFIDHEAD = "urn:epc:tag:sgtin-96:0";
    r.BUPINTVAL = 6;
    r.BUPFOLDER = (programFolder / "backups").string();
    r.FMCINTVAL = 6;
    const char* seasons[] = {"M", "M", "A", "A", "A", "W", "W", "W", "S", "S", "S", "M"};
    std::string* months[] = {&r.JANUARY, &r.FEBRUARY, &r.MARCH,     &r.APRIL,   &r.MAY,      &r.JUNE,
                             &r.JULY,    &r.AUGUST,   &r.SEPTEMBER, &r.OCTOBER, &r.NOVEMBER, &r.DECEMBER};
    for (int m = 0; m < 12; ++m) *months[m] = seasons[m];
}

void primeCommunicationParameters(void* record)
{
    auto& r = *static_cast<GDCPA::Record*>(record);
    r.HTAGPORT = 2;
    r.HTAGBAUD = 115200;
    r.HTAGPARITY = 0;
    r.HTAGDATA = 8;
    r.HTAGSTOP = 1;
    r.LRDRTYPE = "T";
    r.LTAGPORT = 3;
    r.LTAGBAUD = 9600;
    r.LTAGPARITY = 0;
    r.LTAGDATA = 8;
    r.LTAGSTOP = 1;
    r.LTAGPART = ";";
    r.SCLTYPE = "L";
    r.SCLPORT = 1;
    r.SCLBAUD = 9600;
    r.SCLPARITY = 0;
    r.SCLDATA = 8;
    r.SCLSTOP = 1;
    r.SCLREADS = 45;
}

namespace {

// The exchange folders below a data folder, by the field of the folder paths
// that names each.
struct ExchangeFolder {
    std::string SDDIR::Record::*path;
    const char* party;
    const char* below;
};
constexpr ExchangeFolder ExchangeFolders[] = {
    {&SDDIR::Record::SOCDIRIMP, "SOC", "IMPORT"}, {&SDDIR::Record::SOCDIRARC, "SOC", "IMPORT/ARCHIVE"},
    {&SDDIR::Record::SOCDIREXP, "SOC", "EXPORT"}, {&SDDIR::Record::CONDIRIMP, "CST", "IMPORT"},
    {&SDDIR::Record::CONDIRARC, "CST", "IMPORT/ARCHIVE"}, {&SDDIR::Record::CONDIREXP, "CST", "EXPORT"},
    {&SDDIR::Record::GENDIRIMP, "GEN", "IMPORT"}, {&SDDIR::Record::GENDIRARC, "GEN", "IMPORT/ARCHIVE"},
    {&SDDIR::Record::GENDIREXP, "GEN", "EXPORT"}, {&SDDIR::Record::HHEDIRIMP, "HHE", "IMPORT"},
    {&SDDIR::Record::HHEDIRARC, "HHE", "IMPORT/ARCHIVE"}, {&SDDIR::Record::HHEDIREXP, "HHE", "EXPORT"},
};

bool handHeldFolder(const ExchangeFolder& f)
{
    return std::string_view(f.party) == "HHE";
}

}  // namespace

void primeFolderPaths(void* record, const std::filesystem::path& dataFolder, bool handHeld)
{
    auto& r = *static_cast<SDDIR::Record*>(record);
    // Every folder field holds as much as the first: a default longer than
    // that is left blank, never stored cut (which would name another folder).
    const std::size_t holds = SDATA02A::decl().fields[static_cast<std::size_t>(SDDIR::SOCDIRIMP.index)].textLength();
    for (const ExchangeFolder& f : ExchangeFolders) {
        if (!handHeld && handHeldFolder(f)) continue;
        const std::string folder = (dataFolder / f.party / f.below).string();
        if (folder.size() <= holds) r.*f.path = folder;
    }
}

std::vector<std::filesystem::path> makeExchangeFolders(const std::filesystem::path& dataFolder)
{
    std::vector<std::filesystem::path> missing;
    for (const ExchangeFolder& f : ExchangeFolders) {
        if (handHeldFolder(f)) continue;
        const std::filesystem::path folder = dataFolder / f.party / f.below;
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec) && !std::filesystem::create_directories(folder, ec))
            missing.push_back(folder);
    }
    return missing;
}

int seedParameterRecord(DataContext& ctx, ParameterRecord record, const std::filesystem::path& folder)
{
    switch (record) {
    case ParameterRecord::System: return addSystemParameters(ctx, folder);
    case ParameterRecord::FolderPaths: return addFolderPaths(ctx, folder);
    case ParameterRecord::Communication: break;
    }
    return addCommunicationParameters(ctx);
}

namespace {

// Whether any of the tables is still empty: a data set seeded before is
// opened without taking a write lock.
bool anyEmpty(DataContext& ctx, std::initializer_list<std::string_view> labels)
{
    for (const std::string_view label : labels) {
        const TableDecl* decl = findTable(label);
        if (!decl || isEmpty(ctx.manager(*decl))) return true;
    }
    return false;
}

// The level the catalogue's rows and the layouts' columns are brought up to
// once: what earlier versions gave a field (formerPresentation) becomes this
// version's. A later version that changes the catalogue's defaults again
// raises it, and what its own former texts are.
// Level 2 brings the tables' descriptions up as well, level 3 the widths of
// what a look-up shows; the layouts' columns stay at level 2, keeping the
// widths their print lines were made of.
constexpr std::uint32_t CatalogueLevel = 3;
constexpr std::uint32_t LayoutsLevel = 2;
constexpr std::string_view CatalogueUpgrade = "REPORT CATALOGUE";
constexpr std::string_view LayoutsUpgrade = "REPORT LAYOUTS";

// How far the catalogue (the program folder's) and the layouts (the user
// tables', which a data set may keep for itself) were brought.
struct UpgradeLevels {
    std::uint32_t catalogue = 0;
    std::uint32_t layouts = 0;
    bool catalogueDue() const { return catalogue < CatalogueLevel; }
    bool layoutsDue() const { return layouts < LayoutsLevel; }
};

// An upgrade's level, 0 where it never ran; false when the record cannot be read.
template <class Table>
bool readLevel(DataContext& ctx, KeyId key, std::string_view upgrade, std::uint32_t& level)
{
    auto t = ctx.access<Table>();
    t->clear();
    t.rec().UPGRADE = std::string(upgrade);
    const int rc = t->fetch(key);
    level = rc == 0 ? t.rec().LEVEL : 0;
    return rc == 0 || rc == ErrorCode::NoRecord;
}

template <class Table>
bool writeLevel(DataContext& ctx, KeyId key, std::string_view upgrade, std::uint32_t level)
{
    auto t = ctx.access<Table>();
    t->clear();
    t.rec().UPGRADE = std::string(upgrade);
    const int rc = t->fetch(key);
    if (rc != 0 && rc != ErrorCode::NoRecord) return false;
    t.rec().UPGRADE = std::string(upgrade);
    t.rec().LEVEL = level;
    return (rc == 0 ? t->tryUpdate() : t->tryInsert()) == 0;
}

bool readLevels(DataContext& ctx, UpgradeLevels& levels, std::string* error)
{
    if (readLevel<GDATA00E>(ctx, GDUPG::UPGRADEK, CatalogueUpgrade, levels.catalogue)
        && readLevel<GUSER00A>(ctx, GUUPG::UPGRADEK, LayoutsUpgrade, levels.layouts))
        return true;
    return fail(error, "cannot read the upgrades of the report catalogue and layouts: " + ErrorManager::lastError().text);
}

bool writeLevels(DataContext& ctx, const UpgradeLevels& levels, std::string* error)
{
    if ((!levels.catalogueDue() || writeLevel<GDATA00E>(ctx, GDUPG::UPGRADEK, CatalogueUpgrade, CatalogueLevel))
        && (!levels.layoutsDue() || writeLevel<GUSER00A>(ctx, GUUPG::UPGRADEK, LayoutsUpgrade, LayoutsLevel)))
        return true;
    return fail(error, "cannot record the upgrades of the report catalogue and layouts: " + ErrorManager::lastError().text);
}

// The name the report engine reads a catalogue row's value by.
std::string cataloguedName(const CatalogueTableRow& row, const CatalogueFieldRow& f)
{
    if (f.cffName.starts_with("CFF")) return {};
    if (!f.prefixField.empty()) return std::string(f.prefixField);
    return std::string(row.prefix) + ":" + std::string(f.field.empty() ? f.name : f.field);
}

// A stored row's values that are still what an earlier version gave it,
// brought up to `f`; the rest are the user's and stay. Whether any changed.
bool upToDate(StoredField& stored, const CatalogueTableRow& row, const CatalogueFieldRow& f)
{
    // A row that already shows what this version gives it has nothing to
    // bring up to date: the common case at every start, where working out
    // the former texts of each of the catalogue's fields costs most of the
    // check.
    if (stored.description == f.description && stored.headline1 == f.headline1 && stored.headline2 == f.headline2
        && stored.picture == f.picture && stored.width == f.width)
        return false;
    const FormerPresentation former = formerPresentation(row, f);
    const auto among = [](const auto& values, const auto& value) {
        return std::find(values.begin(), values.end(), value) != values.end();
    };
    bool changed = false;
    const auto take = [&](std::string& value, std::string_view now) {
        if (value == now) return;
        value = std::string(now);
        changed = true;
    };
    if (among(former.descriptions, stored.description)) take(stored.description, f.description);
    if (among(former.headings, std::make_pair(stored.headline1, stored.headline2))) {
        take(stored.headline1, f.headline1);
        take(stored.headline2, f.headline2);
    }
    if (among(former.pictures, stored.picture)) take(stored.picture, f.picture);
    if (stored.width != f.width && among(former.widths, stored.width)) {
        stored.width = f.width;
        changed = true;
    }
    return changed;
}

// The descriptions an earlier version gave a table, which this version
// words for the user; one the user wrote instead stands.
struct FormerTableDescription {
    std::string_view label;
    std::string_view description;
};
constexpr FormerTableDescription kFormerTableDescriptions[] = {
    {"GUSER02C", "The purchases of a dispensary item, newest first through the descending key for the look-ups of "
                 "the latest unit cost and price"},
};

bool formerTableDescription(std::string_view label, std::string_view description)
{
    for (const FormerTableDescription& f : kFormerTableDescriptions)
        if (f.label == label && f.description == clip(description)) return true;
    return false;
}

// Adds what the catalogue lacks and, with `upgrade`, brings up to date what
// an earlier version gave it; with `write` false only says whether it lacks
// anything. `stored` is left with what the catalogue holds.
bool completeCatalogue(DataContext& ctx, std::span<const CatalogueTableRow> rows, const std::set<std::string>& offered,
                       bool write, bool upgrade, bool& lacking, StoredCatalogue& stored, std::string* error)
{
    if (readStoredCatalogue(ctx, rows, stored) != 0)
        return fail(error, "cannot read the catalogue of tables and fields: " + ErrorManager::lastError().text);
    lacking = false;
    auto table = ctx.access<GDATA00C>();
    auto field = ctx.access<GDATA00D>();
    for (const CatalogueTableRow& row : rows) {
        const std::string label = catalogueName(row.label);
        auto known = stored.tables.find(label);
        std::uint32_t number = 0;
        if (known != stored.tables.end()) {
            number = known->second;
            const auto held = stored.descriptions.find(number);
            if (upgrade && held != stored.descriptions.end() && formerTableDescription(row.label, held->second.second)) {
                lacking = true;
                if (!write) return true;
                if (table->fetchRowid(held->second.first) != 0)
                    return fail(error, "Unable to Read Database Table record " + label);
                // Written only while the row still shows what was read.
                if (clip(table.rec().TABDESC) == clip(held->second.second)) {
                    GDTAB::Record asRead = table.rec();
                    table.rec().TABDESC = std::string(row.description);
                    if (const int rc = table->tryUpdateIfUnchanged(&asRead);
                        rc != 0 && rc != ErrorCode::ChangedByOther && rc != ErrorCode::RecordNotAvailable)
                        return fail(error, "Unable to Update Database Table record " + label + ": "
                                               + ErrorManager::lastError().text);
                }
                held->second.second = std::string(row.description);
            }
        } else {
            if (stored.prefixes.contains(catalogueName(row.prefix)) || offered.contains(label)) continue;
            lacking = true;
            if (!write) return true;
            number = ++stored.lastTable;
            table->clear();
            table.rec().TABNUMB = number;
            table.rec().TABNAME = std::string(row.label);
            table.rec().TABPREFIX = std::string(row.prefix);
            table.rec().TABDESC = std::string(row.description);
            table.rec().TABTYPE = row.restricted ? 1 : 0;
            if (table->tryInsert() != 0) return fail(error, "Unable to Add Database Table record " + label);
            stored.tables[label] = number;
            stored.prefixes.insert(catalogueName(row.prefix));
        }
        for (const CatalogueFieldRow& f : row.fields) {
            if (auto at = stored.fields.find({number, catalogueName(f.name)}); at != stored.fields.end()) {
                stored.byNumber[at->second.number] = CataloguedField{&row, &f, &at->second};
                StoredField now = at->second;
                if (!upgrade || !upToDate(now, row, f)) continue;
                lacking = true;
                if (!write) return true;
                if (field->fetchRowid(now.rowid) != 0)
                    return fail(error, "Unable to Read Report Fields Field Definition record " + label);
                auto& r = field.rec();
                // Written only while the row still shows what was read: what
                // another station saved meanwhile stands.
                if (clip(r.DESCRIPTION) != clip(at->second.description) || clip(r.HEADLINE1) != clip(at->second.headline1)
                    || clip(r.HEADLINE2) != clip(at->second.headline2) || clip(r.PICTURE) != clip(at->second.picture)
                    || r.PRTWIDTH != at->second.width)
                    continue;
                GDFLD::Record asRead = r;
                r.DESCRIPTION = now.description;
                r.HEADLINE1 = now.headline1;
                r.HEADLINE2 = now.headline2;
                r.PICTURE = now.picture;
                r.PRTWIDTH = now.width;
                if (const int rc = field->tryUpdateIfUnchanged(&asRead);
                    rc == ErrorCode::ChangedByOther || rc == ErrorCode::RecordNotAvailable)
                    continue;
                else if (rc != 0)
                    return fail(error, "Unable to Update Report Fields Field Definition record " + label + " "
                                           + std::string(f.name) + ": " + ErrorManager::lastError().text);
                at->second = std::move(now);
                continue;
            }
            if (offered.contains(label + " " + catalogueName(f.name))) continue;
            lacking = true;
            if (!write) return true;
            field->clear();
            auto& r = field.rec();
            r.TABNUMB = number;
            r.FLDNUMB = ++stored.lastField;
            r.FLDNAME = std::string(f.name);
            r.FLDTYPE = std::string(1, f.typeClass);
            r.FIELDTYPE = std::string(f.typeWord);
            r.FLDSTATUS = std::string(1, f.status);
            r.DESCRIPTION = std::string(f.description);
            r.HEADLINE1 = std::string(f.headline1);
            r.HEADLINE2 = std::string(f.headline2);
            r.PRTWIDTH = f.width;
            r.PICTURE = std::string(f.picture);
            r.SUMAVGFLD = std::string(1, f.sumAverage);
            r.PREFIXFIELD = cataloguedName(row, f);
            r.RELFIELD = std::string(f.relField);
            r.EXPRELFLD = std::string(f.expRelFld);
            r.CFFNAME = std::string(f.cffName);
            r.CFFPARAM = f.cffParam;
            if (field->tryInsert() != 0)
                return fail(error, "Unable to Add Report Fields Field Definition record " + r.PREFIXFIELD + ": "
                                       + ErrorManager::lastError().text);
            stored.fields[{number, catalogueName(f.name)}] =
                StoredField{field->currentRowid(), r.DESCRIPTION, r.HEADLINE1, r.HEADLINE2, r.PICTURE, r.FLDNUMB, r.PRTWIDTH};
        }
    }
    return true;
}

// A report layout's column takes a field's headings and picture from the
// catalogue as it is added. At the layouts' one upgrade, one that still shows
// what an earlier version gave the field (headings wider than the column or
// alike for two fields, a flock grouped with a comma) takes what the
// catalogue gives it now; what the user typed stays.
// With `write` false only says whether any column is out of date.
bool completeLayouts(DataContext& ctx, const StoredCatalogue& catalogue, bool write, bool& lacking, std::string* error)
{
    struct Column {
        std::int64_t rowid;
        std::string headline1, headline2, picture;
        std::string before1{}, before2{}, beforePicture{};
    };
    std::vector<Column> stale;
    const FieldId columnFields[] = {GUSRD::FLDNUMB, GUSRD::HEADLINE1, GUSRD::HEADLINE2, GUSRD::PICTURE};
    const int rc = scanTable(ctx, GUSER07B::decl(), columnFields, [&](const ScanRow& row) {
        const auto at = catalogue.byNumber.find(static_cast<std::uint32_t>(row.integer(0)));
        if (at == catalogue.byNumber.end()) return;
        const StoredField& now = *at->second.stored;
        Column c{row.rowid(), std::string(row.text(1)), std::string(row.text(2)), std::string(row.text(3))};
        c.before1 = c.headline1;
        c.before2 = c.headline2;
        c.beforePicture = c.picture;
        const bool headed = c.headline1 == now.headline1 && c.headline2 == now.headline2;
        if (headed && c.picture == now.picture) return;
        const FormerPresentation former = formerPresentation(*at->second.table, *at->second.field);
        bool changed = false;
        if (!headed && std::ranges::find(former.headings, std::make_pair(c.headline1, c.headline2)) != former.headings.end()) {
            c.headline1 = now.headline1;
            c.headline2 = now.headline2;
            changed = true;
        }
        if (c.picture != now.picture && std::ranges::find(former.pictures, c.picture) != former.pictures.end()) {
            c.picture = now.picture;
            changed = true;
        }
        if (changed) stale.push_back(std::move(c));
    });
    if (rc != 0) return fail(error, "cannot read the report layouts' columns");
    lacking = !stale.empty();
    if (!write) return true;
    auto column = ctx.access<GUSER07B>();
    for (const Column& c : stale) {
        if (column->fetchRowid(c.rowid) != 0) return fail(error, "Unable to Read User Report Detail record");
        auto& r = column.rec();
        // Written only while the column still shows what was read: a heading
        // another station saved meanwhile stands.
        if (clip(r.HEADLINE1) != clip(c.before1) || clip(r.HEADLINE2) != clip(c.before2)
            || clip(r.PICTURE) != clip(c.beforePicture))
            continue;
        GUSRD::Record asRead = r;
        r.HEADLINE1 = c.headline1;
        r.HEADLINE2 = c.headline2;
        r.PICTURE = c.picture;
        if (const int rc = column->tryUpdateIfUnchanged(&asRead);
            rc == ErrorCode::ChangedByOther || rc == ErrorCode::RecordNotAvailable)
            continue;
        else if (rc != 0)
            return fail(error, "Unable to Update User Report Detail record: " + ErrorManager::lastError().text);
    }
    return true;
}

}  // namespace

namespace {

// The names of the tables ("LABEL") and fields ("LABEL FIELD") the catalogue
// was given before; none without a record.
std::set<std::string> readOffered(const std::filesystem::path& record)
{
    std::set<std::string> names;
    if (record.empty()) return names;
    TextLineReader reader;
    if (!reader.open(record)) return names;
    std::string line;
    // Written in order, so each name goes at the end.
    while (reader.next(line))
        if (!line.empty()) names.insert(names.end(), line);
    return names;
}

// Adds `rows`' names to the record, written whole or not at all. A record
// that cannot be written is only a loss of memory: the next start adds
// again what the user removed meanwhile.
void recordOffered(const std::filesystem::path& record, const std::set<std::string>& offered,
                   std::span<const CatalogueTableRow> rows)
{
    if (record.empty()) return;
    // Looked up first: at most starts the record names them all already, and
    // nothing is copied or written.
    std::vector<std::string> missing;
    for (const CatalogueTableRow& row : rows) {
        const std::string label = catalogueName(row.label);
        if (!offered.contains(label)) missing.push_back(label);
        for (const CatalogueFieldRow& f : row.fields)
            if (std::string name = label + " " + catalogueName(f.name); !offered.contains(name))
                missing.push_back(std::move(name));
    }
    if (missing.empty() && std::filesystem::exists(record)) return;
    std::set<std::string> names = offered;
    names.insert(missing.begin(), missing.end());
    TextLineWriter writer(TextLineWriteOptions{FileEncoding::Utf8, "\n"});
    if (!writer.open(record)) return;
    for (const std::string& name : names)
        if (!writer.writeLine(name)) return;
    writer.commit();
}

}  // namespace

bool seedReportCatalogue(DataContext& ctx, std::span<const CatalogueTableRow> rows, std::string* error,
                         const std::filesystem::path& offeredRecord)
{
    const std::set<std::string> offered = readOffered(offeredRecord);
    UpgradeLevels levels;
    if (!readLevels(ctx, levels, error)) return false;
    bool lacking = false;
    bool stale = false;
    {
        StoredCatalogue stored;
        if (!completeCatalogue(ctx, rows, offered, false, levels.catalogueDue(), lacking, stored, error)) return false;
        if (!lacking && levels.layoutsDue() && !completeLayouts(ctx, stored, false, stale, error)) return false;
    }
    // Read again inside the write: another start may have added rows or run
    // the upgrades meanwhile. The upgrades run once: their levels are stored
    // with what they wrote.
    if ((lacking || stale || levels.catalogueDue() || levels.layoutsDue()) && !inTransaction(ctx, error, [&] {
            UpgradeLevels now;
            StoredCatalogue stored;
            return readLevels(ctx, now, error)
                   && completeCatalogue(ctx, rows, offered, true, now.catalogueDue(), lacking, stored, error)
                   && (!now.layoutsDue() || completeLayouts(ctx, stored, true, stale, error))
                   && writeLevels(ctx, now, error);
        }))
        return false;
    recordOffered(offeredRecord, offered, rows);
    return true;
}

bool seedProgramTables(DataContext& ctx, const std::filesystem::path& programFolder, std::string* error,
                       ParameterRecords parameters)
{
    bool seedsLeft = anyEmpty(ctx, {"GDATA05A"})
                     || (parameters == ParameterRecords::Seeded && anyEmpty(ctx, {"GDATA03A", "GDATA03B"}));
    for (const SeedTable& seed : kSeedTables) seedsLeft = seedsLeft || anyEmpty(ctx, {seed.table});
    if (!seedReportCatalogue(ctx, offeredReportCatalogue(), error, programFolder / ReportCatalogueRecord))
        return false;
    if (!seedsLeft) return true;
    return inTransaction(ctx, error, [&] {
        for (const SeedTable& seed : kSeedTables)
            if (!loadSeedFile(ctx, seed, error)) return false;
        if (parameters == ParameterRecords::Seeded
            && (!seeded(ParameterRecord::System, addSystemParameters(ctx, programFolder), error)
                || !seeded(ParameterRecord::Communication, addCommunicationParameters(ctx), error)))
            return false;
        return seedLandscapeSettings(ctx, error);
    });
}

bool seedDataSetTables(DataContext& ctx, const std::filesystem::path& dataFolder, std::string* error)
{
    if (!anyEmpty(ctx, {"SDATA02A"})) return true;
    return inTransaction(ctx, error, [&] {
        return seeded(ParameterRecord::FolderPaths, addFolderPaths(ctx, dataFolder), error);
    });
}

}  // namespace vlk::dict
