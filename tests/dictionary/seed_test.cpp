// What a new installation starts with.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "dictionary/catalogue.h"
#include "dictionary/datasetdb.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GDATA03B.h"
#include "dictionary/generated/GDATA05A.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/fieldregistry.h"
#include "dictionary/reportcatalogue.h"
#include "dictionary/reporttables.h"
#include "dictionary/seeddata.h"
#include "runtime/csvfile.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/scripteduserport.h"
#include "runtime/writescope.h"
#include "support/tempdir.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;

std::vector<std::vector<std::string>> seedRows(std::string_view name)
{
    std::vector<std::vector<std::string>> rows;
    for (const SeedFile& f : seedFiles()) {
        if (f.name != name) continue;
        CsvReader reader;
        reader.setData(f.text);
        std::vector<std::string> row;
        bool header = true;
        while (reader.next(row)) {
            if (!header) rows.push_back(row);
            header = false;
        }
        EXPECT_FALSE(reader.failed()) << reader.error();
    }
    return rows;
}

class NewInstallation : public ::testing::Test {
protected:
    void SetUp() override
    {
        paths_ = {dir_.path() / "data" / "data.db", dir_.path() / "program.db", {}, false};
        std::filesystem::create_directories(paths_.data.parent_path());
        open(OpenMode::CreateData);
    }
    void open(OpenMode mode)
    {
        ctx_.reset();
        db_.reset();
        std::string error;
        db_ = openDataSet(paths_, mode, &error);
        ASSERT_TRUE(db_) << error;
        ctx_ = std::make_unique<DataContext>(*db_, errors_);
    }
    long long rows(const TableDecl& decl)
    {
        TableManager& t = ctx_->manager(decl);
        t.setPhysicalOrder();
        long long n = 0;
        while (t.next() == 0) ++n;
        return n;
    }

    TempDir dir_{"seed"};
    DatabasePaths paths_;
    ScriptedUserPort port_;
    ErrorManager errors_{port_};
    std::unique_ptr<Database> db_;
    std::unique_ptr<DataContext> ctx_;
};

TEST_F(NewInstallation, HoldsTheSeededCodesBreedsAndParameterRecords)
{
    EXPECT_EQ(rows(GDATA02A::decl()), static_cast<long long>(seedRows("system-codes.csv").size()));
    EXPECT_EQ(rows(GDATA01A::decl()), static_cast<long long>(seedRows("breeds.csv").size()));
    EXPECT_EQ(rows(GDATA03A::decl()), 1);
    EXPECT_EQ(rows(GDATA03B::decl()), 1);
    EXPECT_EQ(rows(GDATA05A::decl()), 1);
    EXPECT_EQ(rows(SDATA02A::decl()), 1);

    // The default records pass their own checks.
    auto sys = ctx_->access<GDATA03A>();
    sys->setPhysicalOrder();
    ASSERT_EQ(sys->next(), 0);
    EXPECT_EQ(sys->validateRecord(false), 0);
    EXPECT_EQ(sys.rec().BUPINTVAL, 6);
    EXPECT_EQ(sys.rec().DECEMBER, "M");
    EXPECT_EQ(sys.rec().RFIDTAGDATE, Date::fromYmd(2009, 12, 31));
    EXPECT_EQ(sys.rec().BUPFOLDER.find("C:"), std::string::npos);
    auto com = ctx_->access<GDATA03B>();
    com->setPhysicalOrder();
    ASSERT_EQ(com->next(), 0);
    EXPECT_EQ(com->validateRecord(false), 0);
    EXPECT_EQ(com.rec().SCLREADS, 45);

    // A user-defined report can find its landscape settings before their form was ever opened.
    auto land = ctx_->access<GDATA05A>();
    land->setPhysicalOrder();
    ASSERT_EQ(land->next(), 0);
    EXPECT_EQ(land.rec().PRTWIDTH, 120);
    EXPECT_EQ(land.rec().UDRFYPOS, 465);

    // The exchange folders lie below the data folder, its name kept as it is.
    auto dirs = ctx_->access<SDATA02A>();
    dirs->setPhysicalOrder();
    ASSERT_EQ(dirs->next(), 0);
    EXPECT_EQ(dirs.rec().SOCDIRARC, (paths_.data.parent_path() / "SOC" / "IMPORT" / "ARCHIVE").string());
    EXPECT_EQ(dirs.rec().HHEDIRIMP, "");
}

TEST_F(NewInstallation, FindsEveryCodeTheProgramUsesByValue)
{
    auto code = ctx_->access<GDSCDE99>();
    const auto named = seedRows("named-codes.csv");
    ASSERT_GT(named.size(), 100u);
    for (const auto& row : named) {
        code.rec().CATEGORY = row[0];
        code.rec().BRDCODE = row[1];
        code.rec().SYSCODE = row[2];
        EXPECT_EQ(code->fetch(GDSCDZ::CATEGORYBREEDSYSCODEK), 0) << row[0] << " " << row[1] << " " << row[2];
    }
    // Every code's breed is a breed: the system codes pass their own check.
    auto all = ctx_->access<GDATA02A>();
    all->setOrder(GDSCD::SCNUMBERK);
    int checked = 0;
    while (all->next() == 0 && checked < 50) {
        EXPECT_EQ(all->validateRecord(false), 0) << all.rec().SCNUMBER;
        ++checked;
    }
}

TEST_F(NewInstallation, StartingAgainChangesNothing)
{
    auto sys = ctx_->access<GDATA03A>();
    sys->setPhysicalOrder();
    ASSERT_EQ(sys->next(), 0);
    sys.rec().BUPINTVAL = 30;
    ASSERT_EQ(sys->update(), 0);
    auto code = ctx_->access<GDATA02A>();
    code.rec().SCNUMBER = 1;
    ASSERT_EQ(code->fetch(GDSCD::SCNUMBERK), 0);
    ASSERT_EQ(code->remove(), 0);
    const long long codes = rows(GDATA02A::decl());

    open(OpenMode::Existing);
    EXPECT_EQ(rows(GDATA02A::decl()), codes);   // a deleted code stays deleted
    EXPECT_EQ(rows(GDATA03A::decl()), 1);
    auto again = ctx_->access<GDATA03A>();
    again->setPhysicalOrder();
    ASSERT_EQ(again->next(), 0);
    EXPECT_EQ(again.rec().BUPINTVAL, 30);
}

// The reports' catalogue of tables and fields, from the declarations.
struct StoredField {
    std::uint32_t number;
    std::uint32_t table;
    std::string prefixField, typeWord, typeClass, description, picture;
    unsigned width;
    bool operator==(const StoredField&) const = default;
};

class ReportCatalogue : public NewInstallation {
protected:
    // Label -> (number, prefix).
    std::map<std::string, std::pair<std::uint32_t, std::string>> tables()
    {
        std::map<std::string, std::pair<std::uint32_t, std::string>> out;
        auto t = ctx_->access<GDATA00C>();
        t->setPhysicalOrder();
        while (t->next() == 0)
            out[std::string(clip(t.rec().TABNAME))] = {t.rec().TABNUMB, std::string(clip(t.rec().TABPREFIX))};
        return out;
    }
    // The table's prefix and the row's field name ("ADAMD:ANIMNUMB",
    // "ADAMD:GENDER.CODE") -> the row.
    std::map<std::string, StoredField> fields()
    {
        std::map<std::uint32_t, std::string> prefixes;
        for (const auto& [label, t] : tables()) prefixes[t.first] = t.second;
        std::map<std::string, StoredField> out;
        auto f = ctx_->access<GDATA00D>();
        f->setPhysicalOrder();
        while (f->next() == 0) {
            const auto& r = f.rec();
            out[prefixes[r.TABNUMB] + ":" + std::string(clip(r.FLDNAME))] = {r.FLDNUMB,
                                                     r.TABNUMB,
                                                     std::string(clip(r.PREFIXFIELD)),
                                                     std::string(clip(r.FIELDTYPE)),
                                                     std::string(clip(r.FLDTYPE)),
                                                     std::string(clip(r.DESCRIPTION)),
                                                     std::string(clip(r.PICTURE)),
                                                     r.PRTWIDTH};
        }
        return out;
    }
};

TEST_F(ReportCatalogue, ANewInstallationListsEveryDeclaredTableAndField)
{
    const auto stored = tables();
    const auto storedFields = fields();
    std::size_t declaredTables = 0;
    std::size_t declaredFields = 0;
    std::set<std::uint32_t> tableNumbers;
    for (const TableDecl* decl : allTables()) {
        // Import and export layouts describe files, not tables; aliases are
        // added by hand through the alias form, but for those the reports
        // read look-ups into and the related animals (reporttables.h).
        if (decl->location == Location::Import || decl->location == Location::Export) {
            EXPECT_FALSE(stored.contains(std::string(decl->label))) << decl->label;
            continue;
        }
        if (decl->aliasOf) continue;
        ++declaredTables;
        const auto table = stored.find(std::string(decl->label));
        ASSERT_NE(table, stored.end()) << decl->label;
        EXPECT_EQ(table->second.second, decl->prefix);
        tableNumbers.insert(table->second.first);
        for (const FieldDecl& f : decl->fields) {
            ++declaredFields;
            const std::string name = std::string(decl->prefix) + ":" + std::string(f.name);
            const auto field = storedFields.find(name);
            ASSERT_NE(field, storedFields.end()) << name;
            EXPECT_EQ(field->second.table, table->second.first) << name;
            EXPECT_EQ(field->second.prefixField, name);
            // What reports format, sort and print the value by follows the declaration.
            switch (f.type) {
            case FieldType::STRING:
            case FieldType::CSTRING:
                EXPECT_EQ(field->second.typeClass, "S") << name;
                EXPECT_EQ(field->second.picture, "@s" + std::to_string(f.textLength())) << name;
                EXPECT_EQ(field->second.width, f.textLength()) << name;
                break;
            case FieldType::DATE:
                EXPECT_EQ(field->second.typeWord, "DATE");
                EXPECT_EQ(field->second.typeClass, "D");
                EXPECT_EQ(field->second.width, 10u);
                break;
            case FieldType::TIME: EXPECT_EQ(field->second.typeClass, "T"); break;
            default:
                EXPECT_EQ(field->second.typeClass, "N") << name;
                EXPECT_GT(field->second.width, 0u) << name;
                break;
            }
            if (!clip(f.description).empty()) {
                EXPECT_EQ(field->second.description, clip(f.description).substr(0, 80)) << name;
            }
        }
    }
    // The declared tables first, then what the catalogue adds.
    std::size_t offeredFields = 0;
    for (const CatalogueTableRow& row : offeredReportCatalogue()) offeredFields += row.fields.size();
    EXPECT_EQ(stored.size(), offeredReportCatalogue().size());
    EXPECT_EQ(storedFields.size(), offeredFields);
    EXPECT_GT(offeredFields, declaredFields);
    // Numbered 1 upwards without gaps, fields over the whole catalogue.
    EXPECT_EQ(*tableNumbers.begin(), 1u);
    EXPECT_EQ(*tableNumbers.rbegin(), declaredTables);
    std::set<std::uint32_t> fieldNumbers;
    for (const auto& [name, f] : storedFields) fieldNumbers.insert(f.number);
    EXPECT_EQ(fieldNumbers.size(), offeredFields);
    EXPECT_EQ(*fieldNumbers.rbegin(), offeredFields);

    // Every stored row passes the catalogue's own checks.
    auto f = ctx_->access<GDATA00D>();
    f->setPhysicalOrder();
    while (f->next() == 0) ASSERT_EQ(f->validateRecord(false), 0) << f.rec().PREFIXFIELD;
    // The system, user and work tables are not offered to reports.
    auto t = ctx_->access<GDATA00C>();
    t->clear();
    t.rec().TABNAME = "GDATA02A";
    ASSERT_EQ(t->fetch(GDTAB::TABNAMEK), 0);
    EXPECT_EQ(t.rec().TABTYPE, 1);
    t.rec().TABNAME = "ADATA01A";
    ASSERT_EQ(t->fetch(GDTAB::TABNAMEK), 0);
    EXPECT_EQ(t.rec().TABTYPE, 0);
    EXPECT_EQ(clip(t.rec().TABDESC), "The animal master table");
}

// Beyond the declared fields: the look-ups a field's relation reaches, the
// related animals, the computed fields and the related-animal statistics,
// each naming only fields the program declares.
TEST_F(ReportCatalogue, OffersLookUpsRelatedAnimalsComputedFieldsAndStatistics)
{
    struct Row {
        std::string table, prefixField, type, status, rel, exp, cff;
        std::uint32_t param;
    };
    std::map<std::uint32_t, std::pair<std::string, std::string>> labels;   // number -> (label, prefix)
    for (const auto& [label, t] : tables()) labels[t.first] = {label, t.second};
    std::map<std::string, Row> rows;   // prefix:FLDNAME
    std::set<std::string> catalogued;  // every PREFIXFIELD
    auto f = ctx_->access<GDATA00D>();
    f->setPhysicalOrder();
    while (f->next() == 0) {
        const auto& r = f.rec();
        const auto& [label, prefix] = labels[r.TABNUMB];
        rows[prefix + ":" + std::string(clip(r.FLDNAME))] = {label, std::string(clip(r.PREFIXFIELD)),
                                                             std::string(clip(r.FLDTYPE)), std::string(clip(r.FLDSTATUS)),
                                                             std::string(clip(r.RELFIELD)), std::string(clip(r.EXPRELFLD)),
                                                             std::string(clip(r.CFFNAME)), r.CFFPARAM};
        catalogued.insert(std::string(clip(r.PREFIXFIELD)));
    }

    const Row& gender = rows.at("ADAMD:GENDER.CODE");
    EXPECT_EQ(gender.prefixField, "ADAMD:GENDER");
    EXPECT_EQ(gender.rel, "GDSCDA:SCNUMBER");
    EXPECT_EQ(gender.exp, "GDSCDA:SYSCODE");
    EXPECT_EQ(gender.type, "S");
    EXPECT_EQ(rows.at("ADAMD:GENDER.DESC").exp, "GDSCDA:SCDESCRIP");
    EXPECT_EQ(rows.at("ADOES:SIRENUMB.CODE").exp, "ADAMDA:IDENNUMB");
    EXPECT_EQ(rows.at("ADAMDA:GENDER.CODE").prefixField, "ADAMDA:GENDER");
    EXPECT_EQ(rows.at("ADAMDC:IDENNUMB").table, "ADMAST03");
    EXPECT_EQ(rows.at("GDSCDA:SYSCODE").table, "GDSCDE01");

    const Row& toWean = rows.at("ADCFF:CFFDAYSTOWEAN");
    EXPECT_EQ(toWean.type, "N");
    EXPECT_EQ(toWean.cff, "CFFDAYSTOWEAN");
    EXPECT_EQ(toWean.prefixField, "");
    EXPECT_EQ(rows.at("ADCFF:CFFANIMALSAGEYEARS").status, "R");
    EXPECT_EQ(rows.at("ADCFF:CFFVWPENDDATE").type, "D");

    const Row& previous = rows.at("ADRAT:MASS1");
    EXPECT_EQ(previous.prefixField, "ADAWSZ:WEIGHT");
    EXPECT_EQ(previous.cff, "RATWEIGHTSTATISTICS");
    EXPECT_EQ(previous.param, 1u);
    EXPECT_EQ(rows.at("ADRAT:PATERNALGRANDSIRE").cff, "RATPATERNALSIREIDENTITY");

    std::set<std::string> statistics;
    std::size_t computed = 0;
    for (const auto& [name, row] : rows) {
        if (row.table == "ADATACFF") ++computed;
        if (row.table == "ADATARAT") statistics.insert(row.cff);
        if (!row.prefixField.empty()) {
            EXPECT_TRUE(resolveFieldName(row.prefixField)) << name;
        }
        // A related field names a catalogued field, as the catalogue's form asks.
        for (const std::string& related : {row.rel, row.exp}) {
            if (related.empty()) continue;
            EXPECT_TRUE(resolveFieldName(related)) << name << " " << related;
            EXPECT_TRUE(catalogued.contains(related)) << name << " " << related;
        }
    }
    EXPECT_EQ(computed, 19u);
    EXPECT_EQ(statistics.size(), 24u);   // each statistic but the traits, whose numbers are the flock's own

    auto t = ctx_->access<GDATA00C>();
    for (const auto& [label, restricted] :
         std::vector<std::pair<std::string, int>>{{"GDSCDE01", 1}, {"ADMAST01", 0}, {"ADATACFF", 0},
                                                  {"ADATARAT", 0}, {"GUSER02A", 0}, {"GUSER06A", 1}}) {
        t->clear();
        t.rec().TABNAME = label;
        ASSERT_EQ(t->fetch(GDTAB::TABNAMEK), 0) << label;
        EXPECT_EQ(t.rec().TABTYPE, restricted) << label;
    }
}

TEST_F(ReportCatalogue, ASecondStartChangesNothingAndKeepsWhatTheUserChanged)
{
    auto f = ctx_->access<GDATA00D>();
    f->clear();
    f.rec().PREFIXFIELD = "ADAMD:ANIMNUMB";
    ASSERT_EQ(f->fetch(GDFLD::PREFIXFIELDK), 0);
    f.rec().DESCRIPTION = "Internal animal number";
    ASSERT_EQ(f->tryUpdate(), 0);
    const auto before = fields();
    const auto tablesBefore = tables();

    open(OpenMode::Existing);
    EXPECT_EQ(tables(), tablesBefore);
    const auto after = fields();
    EXPECT_EQ(after, before);
    EXPECT_EQ(after.at("ADAMD:ANIMNUMB").description, "Internal animal number");
}

TEST_F(ReportCatalogue, AnUpgradeNumbersNewTablesAndFieldsAfterTheOldOnes)
{
    const auto before = fields();
    const auto tablesBefore = tables();
    std::uint32_t lastField = 0;
    for (const auto& [name, f] : before) lastField = std::max(lastField, f.number);

    // The declarations of a later version: a new table, a new field of an
    // old one, and a table whose prefix a user's alias already took.
    const CatalogueFieldRow newFields[] = {
        {"WEIGHT", "ULONG", 'N', 'I', 'S', "Weight", "", "Weight", "@n10", 10},
        {"NOTE", "STRING", 'S', 'I', 'N', "Note", "", "Note", "@s20", 20},
    };
    std::vector<CatalogueFieldRow> animalFields(reportCatalogue()[0].fields.begin(), reportCatalogue()[0].fields.end());
    ASSERT_EQ(reportCatalogue()[0].label, "ADATA01A");
    animalFields.push_back({"LATEFIELD", "DATE", 'D', 'I', 'N', "Late field", "Late", "field", "@d6", 10});
    std::vector<CatalogueTableRow> rows(reportCatalogue().begin(), reportCatalogue().end());
    rows[0].fields = animalFields;
    rows.push_back({"ZDATA99A", "ZDNEW", "A later table", false, newFields});
    rows.push_back({"ZDATA99B", "ADAMD", "A table whose prefix is taken", false, newFields});

    std::string error;
    ASSERT_TRUE(seedReportCatalogue(*ctx_, rows, &error)) << error;
    const auto after = fields();
    const auto tablesAfter = tables();
    for (const auto& [name, f] : before) EXPECT_EQ(after.at(name), f) << name;
    for (const auto& [label, t] : tablesBefore) EXPECT_EQ(tablesAfter.at(label), t) << label;
    EXPECT_EQ(tablesAfter.at("ZDATA99A").first, tablesBefore.size() + 1);
    EXPECT_FALSE(tablesAfter.contains("ZDATA99B"));
    EXPECT_EQ(after.at("ADAMD:LATEFIELD").number, lastField + 1);
    EXPECT_EQ(after.at("ADAMD:LATEFIELD").table, tablesAfter.at("ADATA01A").first);
    EXPECT_EQ(after.at("ZDNEW:WEIGHT").number, lastField + 2);
    EXPECT_EQ(after.at("ZDNEW:NOTE").number, lastField + 3);
    EXPECT_EQ(after.size(), before.size() + 3);

    // Run again, nothing more.
    ASSERT_TRUE(seedReportCatalogue(*ctx_, rows, &error)) << error;
    EXPECT_EQ(fields(), after);
}

// What the user deleted stays deleted: a start adds only what the catalogue
// was never given, as a newer version's declarations bring.
TEST_F(ReportCatalogue, ADeletedRowDoesNotComeBackAtTheNextStart)
{
    const auto record = dir_.path() / std::string(ReportCatalogueRecord);
    ASSERT_TRUE(std::filesystem::exists(record));
    {
        WriteScope scope(*db_);
        ASSERT_TRUE(scope.started());
        auto t = ctx_->access<GDATA00C>();
        t->clear();
        t.rec().TABNAME = "ADATA01B";
        ASSERT_EQ(t->fetch(GDTAB::TABNAMEK), 0);
        const std::uint32_t number = t.rec().TABNUMB;
        ASSERT_EQ(t->remove(), 0);
        auto f = ctx_->access<GDATA00D>();
        f->clear();
        f.rec().TABNUMB = number;
        f->setRange(GDFLD::TABNUMBFLDNAMEK, 1);
        while (f->next() == 0) ASSERT_EQ(f->remove(), 0);
        f->clear();
        f.rec().PREFIXFIELD = "ADAMD:NAME";
        ASSERT_EQ(f->fetch(GDFLD::PREFIXFIELDK), 0);
        ASSERT_EQ(f->remove(), 0);
        ASSERT_EQ(scope.commit(), 0);
    }
    const auto before = fields();
    const auto tablesBefore = tables();
    open(OpenMode::Existing);
    EXPECT_EQ(fields(), before);
    EXPECT_EQ(tables(), tablesBefore);
    EXPECT_FALSE(tables().contains("ADATA01B"));

    // A later version's new field of a table still there comes; a new field
    // of the deleted table does not.
    std::vector<CatalogueTableRow> rows(reportCatalogue().begin(), reportCatalogue().end());
    std::vector<std::vector<CatalogueFieldRow>> keep;
    for (CatalogueTableRow& row : rows) {
        if (row.label != "ADATA01A" && row.label != "ADATA01B") continue;
        keep.emplace_back(row.fields.begin(), row.fields.end());
        keep.back().push_back({"LATEFIELD", "DATE", 'D', 'I', 'N', "Late field", "Late", "field", "@d6", 10});
        row.fields = keep.back();
    }
    std::string error;
    ASSERT_TRUE(seedReportCatalogue(*ctx_, rows, &error, record)) << error;
    const auto after = fields();
    EXPECT_TRUE(after.contains("ADAMD:LATEFIELD"));
    EXPECT_FALSE(after.contains("ADAMD:NAME"));
    EXPECT_FALSE(after.contains("ADPED:LATEFIELD"));
    EXPECT_EQ(after.size(), before.size() + 1);
}

}  // namespace
}  // namespace vlk::test
