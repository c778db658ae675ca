// What a new installation starts with.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "dictionary/catalogue.h"
#include "dictionary/datasetdb.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GDATA00E.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GDATA03B.h"
#include "dictionary/generated/GDATA05A.h"
#include "dictionary/generated/GUSER00A.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/fieldregistry.h"
#include "dictionary/reportcatalogue.h"
#include "dictionary/reporttables.h"
#include "dictionary/seeddata.h"
#include "dictionary/storedcatalogue.h"
#include "runtime/csvfile.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/reportcolumn.h"
#include "runtime/scripteduserport.h"
#include "runtime/textencoding.h"
#include "runtime/textlinefile.h"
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
    std::string headline1{}, headline2{};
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
                                                     r.PRTWIDTH,
                                                     std::string(clip(r.HEADLINE1)),
                                                     std::string(clip(r.HEADLINE2))};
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
    for (const TableDecl* decl : dict::allTables()) {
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
            // The declaration's description, but where several of a table's
            // fields share theirs for their checks' messages.
            std::size_t sharing = 0;
            for (const FieldDecl& other : decl->fields) sharing += clip(other.description) == clip(f.description);
            if (!clip(f.description).empty() && sharing == 1) {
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

bool sameLetters(std::string_view a, std::string_view b)
{
    return a.size() == b.size()
           && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return std::toupper(x) == std::toupper(y); });
}

// A report's designer picks fields by their descriptions: each says in words
// what the field holds, under a heading of its own, and no two fields of a
// table read alike.
TEST_F(ReportCatalogue, EveryOfferedFieldIsDescribedInWords)
{
    std::size_t described = 0;
    for (const CatalogueTableRow& row : offeredReportCatalogue()) {
        if (row.restricted) continue;
        std::set<std::string> seen;
        for (const CatalogueFieldRow& f : row.fields) {
            const std::string where = std::string(row.label) + " " + std::string(f.name);
            const std::string description(clip(f.description));
            EXPECT_FALSE(description.empty()) << where;
            EXPECT_FALSE(sameLetters(description, f.name)) << where;
            // A look-up row's words begin with its field's, not its field's name.
            if (!f.field.empty()) {
                EXPECT_NE(description.rfind(std::string(f.field) + " ", 0), 0u) << where << ": " << description;
            }
            EXPECT_TRUE(seen.insert(description).second) << where << ": \"" << description << "\" twice";
            EXPECT_FALSE(clip(f.headline1).empty() && clip(f.headline2).empty()) << where;
            // A field headed by its name alone is one its description does not say.
            if (sameLetters(clip(f.headline2), f.name) && clip(f.headline1).empty()) {
                EXPECT_TRUE(sameLetters(description.substr(0, f.name.size()), f.name)) << where;
            }
            ++described;
        }
    }
    EXPECT_GT(described, 1500u);
}

// The description's words in lower case, without the marks about them.
std::vector<std::string> wordsOf(std::string_view text)
{
    std::vector<std::string> words;
    std::string word;
    for (const char c : std::string(text) + " ") {
        if (c != ' ') {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        while (!word.empty() && std::string_view("{}(),;:").find(word.back()) != std::string_view::npos) word.pop_back();
        while (!word.empty() && std::string_view("{(").find(word.front()) != std::string_view::npos) word.erase(0, 1);
        if (!word.empty()) words.push_back(word);
        word.clear();
    }
    return words;
}

// A heading's word is one of the description's or a short form of one: its
// first letters and a point, its usual form (of a word or of two together),
// or at a width of 1 to 3 its first letter and others of it in their order.
bool saysAWordOf(std::string_view heading, const std::vector<std::string>& words, std::size_t width)
{
    std::string word;
    for (const char c : heading) word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const auto usualIs = [&](const std::string& of) {
        std::string usual(usualShortForm(of));
        for (char& c : usual) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return !usual.empty() && usual == word;
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == word || usualIs(w) || (i + 1 < words.size() && usualIs(w + " " + words[i + 1]))) return true;
        if (word.size() > 1 && word.back() == '.' && w.starts_with(word.substr(0, word.size() - 1))) return true;
        if (width <= 3 && !word.empty() && w.front() == word.front()) {
            std::size_t at = 0;
            for (const char c : w)
                if (at < word.size() && c == word[at]) ++at;
            if (at == word.size()) return true;
        }
    }
    return false;
}

// A column prints each heading line cut to its width: the catalogue's lines
// fit it, in whole words broken between them or short forms of its words.
TEST_F(ReportCatalogue, EveryHeadingLineFitsItsFieldsPrintWidth)
{
    const auto lineWidth = [](unsigned width) { return width == 0 || width > 20 ? 20u : width; };
    for (const CatalogueTableRow& row : offeredReportCatalogue())
        for (const CatalogueFieldRow& f : row.fields) {
            const std::string where = std::string(row.prefix) + ":" + std::string(f.name);
            EXPECT_LE(utf8Length(f.headline1), lineWidth(f.width)) << where << " \"" << f.headline1 << "\"";
            EXPECT_LE(utf8Length(f.headline2), lineWidth(f.width)) << where << " \"" << f.headline2 << "\"";
            EXPECT_FALSE(clip(f.headline2).empty()) << where;
            // The computed fields and statistics are headed by hand.
            if (!f.cffName.empty()) continue;
            const std::vector<std::string> words = wordsOf(f.description);
            for (const std::string_view line : {f.headline1, f.headline2})
                for (const std::string& word : wordsOf(line))
                    EXPECT_TRUE(saysAWordOf(word, words, f.width)) << where << ": \"" << word << "\" of \"" << line
                                                                   << "\" for \"" << f.description << "\"";
        }
    // As the catalogue stores them.
    const auto stored = fields();
    for (const auto& [name, f] : stored) {
        EXPECT_LE(utf8Length(f.headline1), lineWidth(f.width)) << name;
        EXPECT_LE(utf8Length(f.headline2), lineWidth(f.width)) << name;
    }
    const std::pair<const char*, std::pair<std::string, std::string>> examples[] = {
        {"ADAMD:IDENNUMB", {"Identity", "Number"}},      {"ADAMD:HRDNUMB", {"Flock", "No"}},
        {"ADAMDA:IDENNUMB", {"Identity", "Number"}},     {"ADREP:BRTHHOPRNUMB", {"Meas.", "Prog."}},
        {"ADCFF:CFFDAYSLACTATING", {"Days", "Lact."}},   {"ADAMD:GENDER.CODE", {"Gnd", "Cd"}},
    };
    for (const auto& [name, heading] : examples) {
        ASSERT_TRUE(stored.contains(name)) << name;
        EXPECT_EQ(std::make_pair(stored.at(name).headline1, stored.at(name).headline2), heading) << name;
    }
}

// A number that names an operator or a group shows that record's code and
// name: the lambing's five operators and four groups, each in a buffer of
// its own, and every score's operator.
TEST_F(ReportCatalogue, EveryOperatorAndGroupNumberHasItsLookUpRows)
{
    std::map<std::string, std::pair<std::string, std::string>> related;   // prefix:FLDNAME -> (RELFIELD, EXPRELFLD)
    std::map<std::uint32_t, std::string> prefixes;
    for (const auto& [label, t] : tables()) prefixes[t.first] = t.second;
    auto f = ctx_->access<GDATA00D>();
    f->setPhysicalOrder();
    while (f->next() == 0)
        related[prefixes[f.rec().TABNUMB] + ":" + std::string(clip(f.rec().FLDNAME))] = {
            std::string(clip(f.rec().RELFIELD)), std::string(clip(f.rec().EXPRELFLD))};
    const auto expect = [&](const std::string& field, const std::string& lookUp, const std::string& key,
                            const std::string& code, const std::string& name) {
        ASSERT_TRUE(related.contains(field + ".CODE")) << field;
        ASSERT_TRUE(related.contains(field + ".DESC")) << field;
        EXPECT_EQ(related.at(field + ".CODE"), std::make_pair(lookUp + ":" + key, lookUp + ":" + code)) << field;
        EXPECT_EQ(related.at(field + ".DESC"), std::make_pair(lookUp + ":" + key, lookUp + ":" + name)) << field;
    };
    const std::pair<const char*, const char*> operators[] = {{"BRTMHOPRNUMB", "GUHOPA"}, {"BRTHHOPRNUMB", "GUHOPB"},
                                                             {"DAMMHOPRNUMB", "GUHOPC"}, {"DAMHHOPRNUMB", "GUHOPD"},
                                                             {"DAMCSHOPRNUMB", "GUHOPE"}};
    for (const auto& [field, lookUp] : operators)
        expect(std::string("ADREP:") + field, lookUp, "HOPRNUMB", "HOPRIDEN", "HOPRNAME");
    const std::pair<const char*, const char*> groups[] = {
        {"PROGPGNUMB", "HDPGT"}, {"DAMPGNUMB", "HDPGTA"}, {"PROGFGNUMB", "HDFGT"}, {"DAMFGNUMB", "HDFGTA"}};
    for (const auto& [field, lookUp] : groups)
        expect(std::string("ADREP:") + field, lookUp, "GROUPNUMB", "GROUPCODE", "GROUPDESC");
    for (const char* score : {"ADAWS", "ADAHS", "ADACS", "ADARF", "ADAFC", "ADAFD", "ADAFS", "ADDAG", "ADNDS", "ADJSS",
                              "ADMAS"})
        expect(std::string(score) + ":HOPRNUMB", "GUHOPA", "HOPRNUMB", "HOPRIDEN", "HOPRNAME");
    // A relation of the declarations keeps the buffer it names; a group
    // without one takes the first its name gives.
    expect("ADOES:MATHOPRNUMB", "GUHOPB", "HOPRNUMB", "HOPRIDEN", "HOPRNAME");
    expect("ADOES:PGNUMB", "HDPGT", "GROUPNUMB", "GROUPCODE", "GROUPDESC");

    // And so every operator's and group's number of the flock's records.
    for (const CatalogueTableRow& row : offeredReportCatalogue()) {
        if (row.restricted) continue;
        for (const CatalogueFieldRow& f : row.fields) {
            if (!f.field.empty()) continue;
            const bool names = (f.typeWord == "USHORT" && f.name.ends_with("HOPRNUMB")) ||
                               (f.typeWord == "ULONG" && (f.name.ends_with("PGNUMB") || f.name.ends_with("FGNUMB")));
            if (!names) continue;
            const std::string name = std::string(row.prefix) + ":" + std::string(f.name);
            EXPECT_TRUE(related.contains(name + ".CODE") && related.contains(name + ".DESC")) << name;
        }
    }
}

// A data set whose catalogue an earlier version made: its fields described
// by their bare names, its flock numbers grouped with a comma, no look-up for
// the lambing's operators. The start brings what that version gave up to
// date, keeps every number, and leaves what the user changed or added.
TEST_F(ReportCatalogue, AStartBringsACatalogueAnEarlierVersionMadeUpToDate)
{
    const auto record = dir_.path() / std::string(ReportCatalogueRecord);
    const auto newLookUp = [](std::string_view name) {
        return name.starts_with("BRTMHOPRNUMB.") || name.starts_with("DAMCSHOPRNUMB.") || name.starts_with("PROGPGNUMB.");
    };
    {
        WriteScope scope(*db_);
        ASSERT_TRUE(scope.started());
        // Its start-up's one-time upgrades never ran.
        for (const TableDecl* marks : {&GDATA00E::decl(), &GUSER00A::decl()}) {
            TableManager& m = ctx_->manager(*marks);
            m.setPhysicalOrder();
            while (m.next() == 0) ASSERT_EQ(m.remove(), 0);
        }
        auto f = ctx_->access<GDATA00D>();
        f->setPhysicalOrder();
        std::vector<std::int64_t> rowids;
        while (f->next() == 0) rowids.push_back(f->currentRowid());
        for (const std::int64_t rowid : rowids) {
            ASSERT_EQ(f->fetchRowid(rowid), 0);
            auto& r = f.rec();
            const std::string name(clip(r.FLDNAME));
            // Computed fields and statistics were described from the start,
            // but headed wider than their columns.
            if (name == "CFFDAYSLACTATING" || name == "MASS1") {
                r.HEADLINE1 = name == "MASS1" ? "Previous" : "Days";
                r.HEADLINE2 = name == "MASS1" ? "Mass" : "Lactating";
                ASSERT_EQ(f->tryUpdate(), 0) << name;
            }
            if (!clip(r.CFFNAME).empty()) continue;
            if (clip(r.PREFIXFIELD).starts_with("ADREP:") && newLookUp(name)) {
                ASSERT_EQ(f->remove(), 0);
                continue;
            }
            const auto dot = name.find('.');
            const std::string described(clip(r.DESCRIPTION));
            const std::string prefixField(clip(r.PREFIXFIELD));
            if (prefixField == "ADAMD:IDENNUMB" || prefixField == "ADAMDA:IDENNUMB" || prefixField == "ADAMD:HDM") {
                // The version before: the description's words on lines of 20.
                r.HEADLINE1 = name == "HDM" ? "Flock designation" : "";
                r.HEADLINE2 = name == "HDM" ? "mark part of a" : "Identity number";
            } else if (dot == std::string::npos) {
                r.DESCRIPTION = name;
                r.HEADLINE1 = "";
                r.HEADLINE2 = name;
                if (clip(r.PICTURE) == "@n_5") r.PICTURE = "@n5";
            } else {
                const std::string word = described.substr(described.rfind(" - ") + 3);
                r.DESCRIPTION = name.substr(0, dot) + " - " + word;
                r.HEADLINE1 = name.substr(0, dot);
                r.HEADLINE2 = word;
            }
            ASSERT_EQ(f->tryUpdate(), 0) << name;
        }
        // What the user made of it: a description and a heading of their own,
        // a flock picture with leading zeros, a field of their own.
        const auto change = [&](const char* prefixField, auto edit) {
            f->clear();
            f.rec().PREFIXFIELD = prefixField;
            ASSERT_EQ(f->fetch(GDFLD::PREFIXFIELDK), 0) << prefixField;
            edit(f.rec());
            ASSERT_EQ(f->tryUpdate(), 0) << prefixField;
        };
        change("ADAMD:NAME", [](GDFLD::Record& r) { r.DESCRIPTION = "The ewe's or ram's name"; });
        change("ADAMD:BRTDATE", [](GDFLD::Record& r) {
            r.HEADLINE1 = "Born";
            r.HEADLINE2 = "on";
        });
        change("ADREP:PROGHRDNUMB", [](GDFLD::Record& r) { r.PICTURE = "@n05"; });
        // The version before headed the lambing's operators alike.
        change("ADREP:BRTHHOPRNUMB", [](GDFLD::Record& r) {
            r.HEADLINE1 = "Flock";
            r.HEADLINE2 = "Oper.";
        });
        f->clear();
        f.rec().TABNUMB = tables().at("ADATA01A").first;
        f.rec().FLDNUMB = 999999;
        f.rec().FLDNAME = "MYNOTE";
        f.rec().FLDTYPE = "S";
        f.rec().FIELDTYPE = "STRING";
        f.rec().FLDSTATUS = "I";
        f.rec().SUMAVGFLD = "N";
        f.rec().DESCRIPTION = "MYNOTE";
        f.rec().PREFIXFIELD = "ADAMD:MYNOTE";
        ASSERT_EQ(f->tryInsert(), 0);
        ASSERT_EQ(scope.commit(), 0);
    }
    // The earlier version never offered the rows it lacked.
    {
        std::vector<std::string> kept;
        TextLineReader reader;
        ASSERT_TRUE(reader.open(record));
        std::string line;
        while (reader.next(line))
            if (!(line.starts_with("ADREP01A ") && newLookUp(line.substr(9)))) kept.push_back(line);
        TextLineWriter writer(TextLineWriteOptions{FileEncoding::Utf8, "\n"});
        ASSERT_TRUE(writer.open(record));
        for (const std::string& l : kept) ASSERT_TRUE(writer.writeLine(l));
        ASSERT_TRUE(writer.commit());
    }
    const auto before = fields();
    ASSERT_EQ(before.at("ADAMD:ACTSTATUS").description, "ACTSTATUS");
    ASSERT_FALSE(before.contains("ADREP:BRTMHOPRNUMB.CODE"));

    open(OpenMode::Existing);
    const auto after = fields();
    for (const auto& [name, f] : before) {
        ASSERT_TRUE(after.contains(name)) << name;
        EXPECT_EQ(after.at(name).number, f.number) << name;
    }
    EXPECT_EQ(after.at("ADAMD:ACTSTATUS").description, "Sire breeding status");
    EXPECT_EQ(after.at("ADAMD:GENDER.CODE").description, "Gender of the animal - Code");
    EXPECT_EQ(after.at("ADAMD:HRDNUMB").picture, "@n_5");
    EXPECT_EQ(after.at("ADREP:BRTMHOPRNUMB.CODE").description, "Flock operator who weighed the progeny - Operator");
    EXPECT_GT(after.at("ADREP:BRTMHOPRNUMB.CODE").number, after.at("ADAMD:MYNOTE").number);
    // What the user made stays theirs.
    EXPECT_EQ(after.at("ADAMD:NAME").description, "The ewe's or ram's name");
    EXPECT_EQ(after.at("ADREP:PROGHRDNUMB").picture, "@n05");
    EXPECT_EQ(after.at("ADAMD:MYNOTE").description, "MYNOTE");
    auto f = ctx_->access<GDATA00D>();
    f->clear();
    f.rec().PREFIXFIELD = "ADAMD:BRTDATE";
    ASSERT_EQ(f->fetch(GDFLD::PREFIXFIELDK), 0);
    EXPECT_EQ(clip(f.rec().HEADLINE1), "Born");
    EXPECT_EQ(clip(f.rec().HEADLINE2), "on");
    // Every other heading is this version's, fitting its column.
    std::map<std::string, std::pair<std::string, std::string>> offered;
    for (const CatalogueTableRow& row : offeredReportCatalogue())
        for (const CatalogueFieldRow& field : row.fields)
            offered[std::string(row.prefix) + ":" + std::string(field.name)] = {std::string(field.headline1),
                                                                                 std::string(field.headline2)};
    for (const auto& [name, field] : after) {
        if (name == "ADAMD:BRTDATE" || name == "ADAMD:MYNOTE") continue;
        ASSERT_TRUE(offered.contains(name)) << name;
        EXPECT_EQ(std::make_pair(field.headline1, field.headline2), offered.at(name)) << name;
    }
    EXPECT_EQ(std::make_pair(after.at("ADAMD:IDENNUMB").headline1, after.at("ADAMD:IDENNUMB").headline2),
              std::make_pair(std::string("Identity"), std::string("Number")));
    EXPECT_EQ(std::make_pair(after.at("ADREP:BRTHHOPRNUMB").headline1, after.at("ADREP:BRTHHOPRNUMB").headline2),
              std::make_pair(std::string("Meas."), std::string("Prog.")));

    // Up to date, a further start reads and writes nothing new.
    open(OpenMode::Existing);
    EXPECT_EQ(fields(), after);
}

// A table an earlier version described in its developer's words is
// described as this version does once a start has run; one the user
// described in words of their own keeps them.
TEST_F(ReportCatalogue, AStartRewordsATableAnEarlierVersionDescribedAndKeepsTheUsersWords)
{
    const std::string former = "The purchases of a dispensary item, newest first through the descending key for the "
                               "look-ups of the latest unit cost and price";
    const auto describe = [&](const char* label, const std::string& text) {
        auto t = ctx_->access<GDATA00C>();
        t->clear();
        t.rec().TABNUMB = tables().at(label).first;
        ASSERT_EQ(t->fetch(GDTAB::TABNUMBK), 0) << label;
        t.rec().TABDESC = text;
        ASSERT_EQ(t->tryUpdate(), 0) << label;
    };
    const auto described = [&](const char* label) {
        auto t = ctx_->access<GDATA00C>();
        t->clear();
        t.rec().TABNUMB = tables().at(label).first;
        EXPECT_EQ(t->fetch(GDTAB::TABNUMBK), 0) << label;
        return std::string(clip(t.rec().TABDESC));
    };
    {
        WriteScope scope(*db_);
        ASSERT_TRUE(scope.started());
        describe("GUSER02C", former);
        describe("GUSER02B", "Our medicine chest");
        // The catalogue was last brought up by the version before.
        auto mark = ctx_->access<GDATA00E>();
        mark->setPhysicalOrder();
        ASSERT_EQ(mark->next(), 0);
        mark.rec().LEVEL = 1;
        ASSERT_EQ(mark->tryUpdate(), 0);
        ASSERT_EQ(scope.commit(), 0);
    }
    const auto fieldsBefore = fields();

    open(OpenMode::Existing);
    EXPECT_EQ(described("GUSER02C"), "The purchases of a dispensary item");
    EXPECT_EQ(described("GUSER02B"), "Our medicine chest");
    EXPECT_EQ(fields(), fieldsBefore);

    // A user who words it the old way again keeps it: the upgrade ran once.
    {
        WriteScope scope(*db_);
        ASSERT_TRUE(scope.started());
        describe("GUSER02C", former);
        ASSERT_EQ(scope.commit(), 0);
    }
    open(OpenMode::Existing);
    EXPECT_EQ(described("GUSER02C"), former);
}

// What a look-up shows prints in its field's whole width: a catalogue the
// version before made, which printed such a description in 30 characters
// however long, takes the whole width at the next start; a width the user
// gave a row stays theirs.
TEST_F(ReportCatalogue, ALookUpsDescriptionTakesItsWholeWidthAndAStartBringsTheFormerWidthUp)
{
    // The catalogue as offered: a code's, a group's and an animal's
    // description as wide as the field each shows.
    const std::pair<const char*, unsigned> whole[] = {
        {"ADAMD:GENDER.DESC", 68}, {"ADAMD:PRODNUMB.DESC", 68}, {"ADRAT:HISTORYREASON", 68},
        {"ADRAT:HEALTHACTIVITY", 68}, {"ADAMD:GENDER.CODE", 3}};
    auto stored = fields();
    for (const auto& [name, width] : whole) {
        ASSERT_TRUE(stored.contains(name)) << name;
        EXPECT_EQ(stored.at(name).width, width) << name;
    }
    // None narrower than the text it shows (a code may be headed wider).
    for (const CatalogueTableRow& row : offeredReportCatalogue())
        for (const CatalogueFieldRow& f : row.fields) {
            if (f.expRelFld.empty() || f.typeClass != 'S') continue;
            EXPECT_GE(f.width, pictureWidth(f.picture)) << row.prefix << ":" << f.name;
        }

    const auto setWidth = [&](const char* name, std::uint16_t width) {
        auto f = ctx_->access<GDATA00D>();
        f->clear();
        f.rec().FLDNUMB = stored.at(name).number;
        ASSERT_EQ(f->fetch(GDFLD::FLDNUMBERK), 0) << name;
        f.rec().PRTWIDTH = width;
        ASSERT_EQ(f->tryUpdate(), 0) << name;
    };
    {
        WriteScope scope(*db_);
        ASSERT_TRUE(scope.started());
        setWidth("ADAMD:GENDER.DESC", 30);
        setWidth("ADRAT:HISTORYREASON", 30);
        setWidth("ADAMD:COUNTRY.DESC", 40);   // the user's
        // The catalogue was last brought up by the version before.
        auto mark = ctx_->access<GDATA00E>();
        mark->setPhysicalOrder();
        ASSERT_EQ(mark->next(), 0);
        mark.rec().LEVEL = 2;
        ASSERT_EQ(mark->tryUpdate(), 0);
        ASSERT_EQ(scope.commit(), 0);
    }
    open(OpenMode::Existing);
    stored = fields();
    EXPECT_EQ(stored.at("ADAMD:GENDER.DESC").width, 68u);
    EXPECT_EQ(stored.at("ADRAT:HISTORYREASON").width, 68u);
    EXPECT_EQ(stored.at("ADAMD:COUNTRY.DESC").width, 40u);

    // Once: a user who sets 30 again keeps it.
    {
        WriteScope scope(*db_);
        ASSERT_TRUE(scope.started());
        setWidth("ADAMD:GENDER.DESC", 30);
        ASSERT_EQ(scope.commit(), 0);
    }
    open(OpenMode::Existing);
    EXPECT_EQ(fields().at("ADAMD:GENDER.DESC").width, 30u);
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

// A catalogue that an imported dictionary filled beside the program's own
// tables: each start reads of it only the tables the program declares and
// their fields, whatever else it holds, yet numbers what it adds after the
// highest numbers stored.
TEST_F(ReportCatalogue, AStartReadsOnlyTheDeclaredTablesOfALargerCatalogue)
{
    const auto before = fields();
    const auto tablesBefore = tables();
    std::uint32_t lastTable = 0, lastField = 0;
    for (const auto& [label, t] : tablesBefore) lastTable = std::max(lastTable, t.first);
    for (const auto& [name, f] : before) lastField = std::max(lastField, f.number);
    constexpr int kImported = 30, kFieldsEach = 40;
    {
        WriteScope scope(*db_);
        ASSERT_TRUE(scope.started());
        auto t = ctx_->access<GDATA00C>();
        auto f = ctx_->access<GDATA00D>();
        for (int i = 1; i <= kImported; ++i) {
            t->clear();
            t.rec().TABNUMB = lastTable + 10 * i;
            t.rec().TABNAME = "IMP" + std::to_string(i);
            // The last one takes the prefix a later version declares.
            t.rec().TABPREFIX = i == kImported ? "zdnew" : "IM" + std::to_string(i);
            ASSERT_EQ(t->tryInsert(), 0);
            for (int k = 1; k <= kFieldsEach; ++k) {
                f->clear();
                f.rec().TABNUMB = t.rec().TABNUMB;
                f.rec().FLDNUMB = lastField + 100 * i + k;
                f.rec().FLDNAME = "F" + std::to_string(k);
                f.rec().FLDTYPE = "N";
                f.rec().FLDSTATUS = "I";
                f.rec().SUMAVGFLD = "N";
                ASSERT_EQ(f->tryInsert(), 0);
            }
        }
        ASSERT_EQ(scope.commit(), 0);
    }
    const std::uint32_t importedTable = lastTable + 10 * kImported;
    const std::uint32_t importedField = lastField + 100 * kImported + kFieldsEach;

    const CatalogueFieldRow newFields[] = {{"WEIGHT", "ULONG", 'N', 'I', 'S', "Weight", "", "Weight", "@n10", 10}};
    std::vector<CatalogueTableRow> rows(offeredReportCatalogue().begin(), offeredReportCatalogue().end());
    std::vector<CatalogueFieldRow> animalFields(rows[0].fields.begin(), rows[0].fields.end());
    ASSERT_EQ(rows[0].label, "ADATA01A");
    animalFields.push_back({"LATEFIELD", "DATE", 'D', 'I', 'N', "Late field", "Late", "field", "@d6", 10});
    rows[0].fields = animalFields;
    rows.push_back({"ZDATA99A", "ZDNEW", "A table whose prefix an import took", false, newFields});
    rows.push_back({"ZDATA99C", "ZDLATE", "A later table", false, newFields});

    // Asked for two tables, the reader holds those two and their fields.
    const std::uint32_t animal = tablesBefore.at("ADATA01A").first;
    const std::uint32_t pedigree = tablesBefore.at("ADATA01B").first;
    const std::span<const CatalogueTableRow> asked(rows.data(), 2);
    ASSERT_EQ(asked[1].label, "ADATA01B");
    StoredCatalogue stored;
    ASSERT_EQ(readStoredCatalogue(*ctx_, asked, stored), 0);
    EXPECT_EQ(stored.tables, (std::map<std::string, std::uint32_t>{{"ADATA01A", animal}, {"ADATA01B", pedigree}}));
    EXPECT_EQ(stored.prefixes, (std::set<std::string>{"ADAMD", "ADPED"}));
    std::size_t declared = 0;
    for (const auto& [name, f] : before) declared += f.table == animal || f.table == pedigree;
    EXPECT_EQ(stored.fields.size(), declared);
    for (const auto& [key, f] : stored.fields) EXPECT_TRUE(key.first == animal || key.first == pedigree) << key.second;
    EXPECT_EQ(stored.lastTable, importedTable);
    EXPECT_EQ(stored.lastField, importedField);

    // Of the whole catalogue it reads the declared tables and none imported.
    StoredCatalogue all;
    ASSERT_EQ(readStoredCatalogue(*ctx_, rows, all), 0);
    EXPECT_EQ(all.fields.size(), before.size());
    EXPECT_EQ(all.tables.size(), tablesBefore.size());
    EXPECT_TRUE(all.prefixes.contains("ZDNEW"));

    // What a start adds follows the imported numbers; the table whose prefix
    // an imported one took is left out.
    std::string error;
    ASSERT_TRUE(seedReportCatalogue(*ctx_, rows, &error)) << error;
    const auto after = fields();
    const auto tablesAfter = tables();
    EXPECT_FALSE(tablesAfter.contains("ZDATA99A"));
    EXPECT_EQ(tablesAfter.at("ZDATA99C").first, importedTable + 1);
    EXPECT_EQ(after.at("ADAMD:LATEFIELD").number, importedField + 1);
    EXPECT_EQ(after.at("ZDLATE:WEIGHT").number, importedField + 2);
    EXPECT_EQ(after.size(), before.size() + kImported * kFieldsEach + 2);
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
