// A user-defined selection of six criteria run over 20,000 animals, each with
// its pedigree and three weighings: the gender's code (a look-up), the birth
// date and the name of the master record, the pedigree's sire, the age in
// days (a computed field) and the newest mass (a related-animal statistic).
// The twin walks the same animals with plain prepared SQLite statements and
// makes the same reads in the same order, each test stopping at the first
// that fails: the gender code, the pedigree, the master record the age is
// computed from, and the newest weighing.
//
// The master animal report (member 001) over 100,000 animals with a layout
// of ten columns (one a look-up, one a computed field, two sort columns):
// its rows built and sorted, against a twin making the same reads with plain
// prepared statements, formatting the same texts through the same pictures
// and sorting them; and the whole print up to its preview (every page laid
// out), against the build alone; and its export (member 001's lines in
// their comma-separated file, replaced whole), against a twin making the
// same reads and writing the same bytes.
//
// The mass report (member 018) over 20,000 animals with ten weighings each
// (200,000 rows), and the ovary report (member 010, three levels) over 5,000
// ewes with four activities, two ovary examinations each and three
// follicles each (120,000 rows), each against a twin making the same reads
// with plain prepared statements and formatting the same cells.
#include <benchmark/benchmark.h>

#include <algorithm>

#include <optional>
#include <span>
#include <string>

#include "plaindataset.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01E.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER08A.h"
#include "dictionary/generated/GUSER08B.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER07B.h"
#include "dictionary/generated/GUSER09A.h"
#include "plaincolumns.h"
#include "reportengine/headlesshost.h"
#include "runtime/picture.h"
#include "udr/buildreport.h"
#include "udr/exportreport.h"
#include "runtime/fixedstring.h"
#include "runtime/textlinefile.h"
#include "udr/printreport.h"
#include "ratioreporter.h"
#include "runtime/bulkinsert.h"
#include "runtime/readscope.h"
#include "udr/definitions.h"
#include "udr/selection.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

constexpr std::uint32_t kAnimals = 20000;
const Date kToday = Date::fromYmd(2024, 6, 1);
const Date kBornFrom = Date::fromYmd(2021, 1, 1);

class SilentPort : public QuietUserPort {};

// The catalogue's number of field `name` of the table labelled `table`.
std::uint32_t catalogued(DataContext& ctx, std::string_view table, std::string_view name)
{
    auto t = ctx.access<GDATA00C>();
    t->clear();
    t.rec().TABNAME = std::string(table);
    t->fetch(GDTAB::TABNAMEK);
    auto f = ctx.access<GDATA00D>();
    f->clear();
    f.rec().TABNUMB = t.rec().TABNUMB;
    f.rec().FLDNAME = std::string(name);
    if (f->fetch(GDFLD::TABNUMBFLDNAMEK) != 0) std::abort();
    return f.rec().FLDNUMB;
}

// A text column's value as the record holds it, trailing blanks aside.
std::string_view clipped(sqlite3_stmt* st, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    std::string_view s(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, column)));
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The twin's text cell as the column service stores it.
std::string textCell(sqlite3_stmt* st, int column, std::size_t width)
{
    std::string_view s = clipped(st, column);
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return std::string(s.substr(0, width));
}

// One row of a statement bound to `key`, read as a record buffer.
bool plainOne(sqlite3_stmt* st, std::int64_t key, bench::TypedRow& row)
{
    sqlite3_reset(st);
    sqlite3_bind_int64(st, 1, key);
    if (sqlite3_step(st) != SQLITE_ROW) return false;
    row.read(st);
    return true;
}

// A layout's column and a selection's criterion as the design windows store them.
struct ColumnShape {
    const char* table;
    const char* name;
    const char* picture;
    std::uint16_t width;
    const char* sortPicture = "";
    std::uint16_t sortWidth = 0;
};
struct CriterionShape {
    const char* table;
    const char* name;
    std::uint8_t op;
    const char* text;
};

// Standard report 1 of category `code`: selection 1 of `criteria`, layout 1
// of `columns`.
void storeReport(DataContext& ctx, const char* code, std::initializer_list<CriterionShape> criteria,
                 std::span<const ColumnShape> columns)
{
    WriteScope tx(ctx);
    const std::uint16_t category = common::GetIntSystemCodeData(ctx, "UDRC", "000", code);
    auto h = ctx.access<GUSER08A>();
    h->clear();
    h.rec().SELNUMB = 1;
    h.rec().SELIDEN = "ALL";
    h.rec().SELCATEG = category;
    h->insert();
    auto c = ctx.access<GUSER08B>();
    std::uint8_t at = 0;
    for (const CriterionShape& s : criteria) {
        c->clear();
        c.rec().SELNUMB = 1;
        c.rec().SEQNUMB = ++at;
        c.rec().FLDNUMB = catalogued(ctx, s.table, s.name);
        c.rec().CONDOPER = s.op;
        c.rec().STRVALUE = s.text;
        c->insert();
    }
    auto l = ctx.access<GUSER07A>();
    l->clear();
    l.rec().REPNUMB = 1;
    l.rec().REPIDEN = "REPORT";
    l.rec().REPCATEG = category;
    l.rec().REPSORTSEQ = "A";
    l->insert();
    auto d = ctx.access<GUSER07B>();
    std::int16_t seq = 0;
    for (const ColumnShape& s : columns) {
        d->clear();
        d.rec().REPNUMB = 1;
        d.rec().SEQNUMB = ++seq;
        d.rec().FLDNUMB = catalogued(ctx, s.table, s.name);
        d.rec().HEADLINE1 = s.name;
        d.rec().PICTURE = s.picture;
        d.rec().PRTWIDTH = s.width;
        d.rec().SUMAVGFLD = "N";
        d.rec().SORTFIELD = s.sortWidth > 0;
        d.rec().SORTPICTURE = s.sortPicture;
        d.rec().SORTWIDTH = s.sortWidth;
        d->insert();
    }
    auto r = ctx.access<GUSER09A>();
    r->clear();
    r.rec().RPTNUMB = 1;
    r.rec().RPTIDEN = "REPORT";
    r.rec().REPHEAD1 = "Every animal";
    r.rec().SELNUMB = 1;
    r.rec().REPNUMB = 1;
    r->insert();
    tx.commit();
}

GUSRP::Record standardReport()
{
    GUSRP::Record r;
    r.RPTNUMB = 1;
    r.SELNUMB = 1;
    r.REPNUMB = 1;
    return r;
}

// The rows of standard report 1 built by its member and sorted.
std::size_t builtAndSorted(DataContext& run)
{
    auto plan = udr::printPlan(run, standardReport());
    udr::Selection selection(run, std::move(plan->criteria), kToday);
    udr::ReportBuild build(run, *plan->member, std::move(plan->columns), selection, kToday);
    udr::BuiltRows built = build.run();
    std::stable_sort(built.rows.begin(), built.rows.end(),
                     [](const udr::ReportRow& a, const udr::ReportRow& b) { return a.key < b.key; });
    benchmark::DoNotOptimize(built.rows.data());
    return built.rows.size();
}

// A twin's row: its cells and, without sort columns, its number as its key.
struct PlainRow {
    std::string key;
    std::vector<std::string> cells;
};
void numberAndSort(std::vector<PlainRow>& rows)
{
    char digits[24];
    for (std::size_t i = 0; i < rows.size(); ++i) {
        std::snprintf(digits, sizeof digits, "%013u", static_cast<unsigned>(i + 1));
        rows[i].key = digits;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const PlainRow& a, const PlainRow& b) { return a.key < b.key; });
    benchmark::DoNotOptimize(rows.data());
}

// A bench data set with a plain connection of its own to the same files.
using UdrFlock = bench::PlainDataSet<SilentPort>;

// Standard report 1 of `f` built and sorted, the rows counted.
void measureBuild(benchmark::State& state, UdrFlock& f)
{
    DataContext run(*f.db, f.errors);
    std::size_t rows = 0;
    for (auto _ : state) rows = builtAndSorted(run);
    state.counters["rows"] = static_cast<double>(rows);
}

struct SelectionFlock : UdrFlock {
    GURSH::Record header;
    std::int64_t massUnits = 0;   // 30 Kg as WEIGHT stores it

    SelectionFlock() : UdrFlock("udr")
    {
        fill();
        select();
        openTwin();
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(plain, "SELECT WEIGHT FROM ADGRW01A WHERE ANIMNUMB = 1 AND MEASDATE = ?", -1, &st, nullptr);
        sqlite3_bind_int64(st, 1, kToday.addDays(-10).count());
        if (sqlite3_step(st) == SQLITE_ROW) massUnits = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }

    // Animals 1..20,000, every other one a ewe, born over four years; each
    // with its pedigree (every tenth without a sire) and three weighings,
    // the newest of animal 1 exactly 30 Kg.
    void fill()
    {
        bench::addFlockAndBreed(*ctx);
        const std::uint16_t female = common::GetIntSystemCodeData(*ctx, "GENC", "000", "001");
        const std::uint16_t male = common::GetIntSystemCodeData(*ctx, "GENC", "000", "002");
        const std::uint16_t active = common::GetIntSystemCodeData(*ctx, "CANC", "000", "001");
        WriteScope tx(*ctx);
        auto a = ctx->access<ADATA01A>();
        BulkInsert animals(a.manager());
        auto p = ctx->access<ADATA01B>();
        BulkInsert pedigrees(p.manager());
        auto w = ctx->access<ADGRW01A>();
        BulkInsert weighings(w.manager());
        for (std::uint32_t n = 1; n <= kAnimals; ++n) {
            const bool ewe = n % 2 == 1;
            a->clear();
            bench::fillAnimal(a.rec(), n, (ewe ? "EWE" : "RAM") + std::to_string(n), ewe ? female : male, active);
            a.rec().NAME = (ewe ? "Ewe " : "Ram ") + std::to_string(n);
            a.rec().BRTDATE = Date::fromYmd(2020, 1, 1).addDays(static_cast<std::int32_t>(n % 1460));
            animals.add();
            p->clear();
            p.rec().ANIMNUMB = n;
            p.rec().SIRENUMB = n % 10 == 0 ? 0 : kAnimals + 1 + n % 50;
            p.rec().GDAMNUMB = kAnimals + 100 + n % 300;
            pedigrees.add();
            for (std::int32_t k = 0; k < 3; ++k) {
                w->clear();
                w.rec().ANIMNUMB = n;
                w.rec().MEASDATE = kToday.addDays(-10 - 60 * k);
                w.rec().WEIGHT = Decimal::fromUnits(n == 1 ? 300 : 150 + (n * 7 + static_cast<std::uint32_t>(k)) % 300, 1);
                weighings.add();
            }
        }
        for (BulkInsert* b : {&animals, &pedigrees, &weighings}) b->finish();
        tx.commit();
    }

    std::uint32_t field(std::string_view table, std::string_view name) { return catalogued(*ctx, table, name); }

    // Selection 1: the six criteria as the condition form stores them.
    void select()
    {
        WriteScope tx(*ctx);
        auto h = ctx->access<GUSER08A>();
        h->clear();
        h.rec().SELNUMB = 1;
        h.rec().SELIDEN = "HEAVY";
        h.rec().SELDESC = "Heavy young ewes with a sire";
        h.rec().SELCATEG = common::GetIntSystemCodeData(*ctx, "UDRC", "000", "001");
        h->insert();
        header = h.rec();
        auto c = ctx->access<GUSER08B>();
        std::uint8_t at = 0;
        const auto add = [&](std::string_view table, std::string_view name, std::uint8_t op, auto&& value) {
            c->clear();
            c.rec().SELNUMB = 1;
            c.rec().SEQNUMB = ++at;
            c.rec().FLDNUMB = field(table, name);
            c.rec().CONDOPER = op;
            c.rec().BOOLOPER = 1;
            value(c.rec());
            c->insert();
        };
        add("ADATA01A", "GENDER.CODE", 1, [](GURSD::Record& r) { r.STRVALUE = "001"; });
        add("ADATA01A", "BRTDATE", 6, [](GURSD::Record& r) { r.DATVALUE = kBornFrom; });
        add("ADATA01A", "NAME", 7, [](GURSD::Record& r) { r.STRVALUE = "Ewe"; });
        add("ADATA01B", "SIRENUMB", 4, [](GURSD::Record& r) { r.NUMVALUE = Decimal::fromInt(0); });
        add("ADATACFF", "CFFANIMALSAGEDAYS", 3, [](GURSD::Record& r) { r.NUMVALUE = Decimal::fromInt(200); });
        add("ADATARAT", "MASS0", 6, [](GURSD::Record& r) { r.NUMVALUE = Decimal::fromInt(30); });
        tx.commit();
    }
};

SelectionFlock& flock()
{
    return bench::shared<SelectionFlock>();
}

void BM_UserDefinedSelection(benchmark::State& state)
{
    SelectionFlock& f = flock();
    DataContext run(*f.db, f.errors);
    udr::Selection selection(run, udr::LoadUserDefSelections(run, f.header), kToday);
    std::int64_t passed = 0;
    for (auto _ : state) {
        passed = 0;
        auto a = run.access<ADATA01A>();
        auto p = run.access<ADATA01B>();
        a->clear();
        a->setOrder(ADAMD::ANIMNUMBK);
        // The walk reads under one read lock for a block of animals at a time,
        // as a report's walk does, so that a writer elsewhere waits only briefly.
        std::optional<ReadScope> reading;
        for (std::uint32_t walked = 0;; ++walked) {
            if (walked % 256 == 0) {
                reading.reset();
                reading.emplace(*f.db);
            }
            if (a->next() != 0) break;
            if (!selection.ValidateCurrentRecord("ADAMD")) continue;
            p->clear();
            p.rec().ANIMNUMB = a.rec().ANIMNUMB;
            if (p->fetch(ADPED::ANIMNUMBK) != 0) p->clear();
            if (!selection.ValidateCurrentRecord("ADPED")) continue;
            if (!selection.ValidateCalcFieldRecord()) continue;
            if (!selection.ValidateRelaTableRecord()) continue;
            ++passed;
        }
    }
    state.counters["passed"] = static_cast<double>(passed);
}
BENCHMARK(BM_UserDefinedSelection)->Unit(benchmark::kMillisecond);

void BM_UserDefinedSelectionPlain(benchmark::State& state)
{
    SelectionFlock& f = flock();
    Database& db = *f.db;
    const auto kindsOf = [&db](const TableDecl& decl) { return bench::rowidAndKinds(db, decl); };
    sqlite3_stmt* animals = bench::preparePlain(state, f.plain, "SELECT rowid, * FROM ADATA01A ORDER BY ANIMNUMB");
    sqlite3_stmt* code = bench::preparePlain(state, f.plain, "SELECT rowid, * FROM prg.GDATA02A WHERE SCNUMBER = ?");
    sqlite3_stmt* pedigree = bench::preparePlain(state, f.plain, "SELECT rowid, * FROM ADATA01B WHERE ANIMNUMB = ?");
    sqlite3_stmt* master = bench::preparePlain(state, f.plain, "SELECT rowid, * FROM ADATA01A WHERE ANIMNUMB = ?");
    sqlite3_stmt* newest = bench::preparePlain(
        state, f.plain, "SELECT rowid, * FROM ADGRW01A WHERE ANIMNUMB = ? ORDER BY MEASDATE DESC LIMIT 1");
    bench::TypedRow animalRow(kindsOf(ADATA01A_decl)), codeRow(kindsOf(GDATA02A_decl)),
        pedigreeRow(kindsOf(ADATA01B_decl)), masterRow(kindsOf(ADATA01A_decl)), weighingRow(kindsOf(ADGRW01A_decl));
    const int number = bench::columnAfterRowid(db, ADATA01A_decl, "ANIMNUMB");
    const int gender = bench::columnAfterRowid(db, ADATA01A_decl, "GENDER");
    const int born = bench::columnAfterRowid(db, ADATA01A_decl, "BRTDATE");
    const int name = bench::columnAfterRowid(db, ADATA01A_decl, "NAME");
    const int syscode = bench::columnAfterRowid(db, GDATA02A_decl, "SYSCODE");
    const int sire = bench::columnAfterRowid(db, ADATA01B_decl, "SIRENUMB");
    const int weight = bench::columnAfterRowid(db, ADGRW01A_decl, "WEIGHT");
    std::int64_t passed = 0;
    for (auto _ : state) {
        passed = 0;
        sqlite3_reset(animals);
        while (sqlite3_step(animals) == SQLITE_ROW) {
            animalRow.read(animals);
            const std::int64_t animal = sqlite3_column_int64(animals, number);
            if (!plainOne(code, sqlite3_column_int64(animals, gender), codeRow) || clipped(code, syscode) != "001")
                continue;
            if (sqlite3_column_int64(animals, born) < kBornFrom.count()) continue;
            if (clipped(animals, name).find("Ewe") == std::string_view::npos) continue;
            if (!plainOne(pedigree, animal, pedigreeRow) || sqlite3_column_int64(pedigree, sire) == 0) continue;
            if (!plainOne(master, animal, masterRow) || kToday.count() - sqlite3_column_int64(master, born) <= 200)
                continue;
            if (!plainOne(newest, animal, weighingRow) || sqlite3_column_int64(newest, weight) < f.massUnits) continue;
            ++passed;
        }
    }
    state.counters["passed"] = static_cast<double>(passed);
    for (sqlite3_stmt* st : {animals, code, pedigree, master, newest}) sqlite3_finalize(st);
}
BENCHMARK(BM_UserDefinedSelectionPlain)->Unit(benchmark::kMillisecond);

// The master report's flock: 100,000 animals (or VLK_BENCH_ANIMALS) with
// their pedigrees, a selection every animal passes and the layout of ten
// columns, sorted by birth date and identity.
struct MasterFlock : UdrFlock {
    std::uint32_t animals = 100000;

    MasterFlock() : UdrFlock("udrmaster")
    {
        if (const char* n = std::getenv("VLK_BENCH_ANIMALS")) animals = static_cast<std::uint32_t>(std::atoi(n));
        fill();
        define();
        openTwin();
    }

    void fill()
    {
        bench::addFlockAndBreed(*ctx);
        const std::uint16_t female = common::GetIntSystemCodeData(*ctx, "GENC", "000", "001");
        const std::uint16_t male = common::GetIntSystemCodeData(*ctx, "GENC", "000", "002");
        const std::uint16_t active = common::GetIntSystemCodeData(*ctx, "CANC", "000", "001");
        WriteScope tx(*ctx);
        auto a = ctx->access<ADATA01A>();
        BulkInsert master(a.manager());
        auto p = ctx->access<ADATA01B>();
        BulkInsert pedigrees(p.manager());
        for (std::uint32_t n = 1; n <= animals; ++n) {
            const bool ewe = n % 2 == 1;
            a->clear();
            bench::fillAnimal(a.rec(), n, (ewe ? "EWE" : "RAM") + std::to_string((n * 7919) % 1000003), ewe ? female : male,
                              active);
            a.rec().NAME = (ewe ? "Ewe " : "Ram ") + std::to_string(n);
            a.rec().BRTDATE = Date::fromYmd(2018, 1, 1).addDays(static_cast<std::int32_t>(n % 2190));
            master.add();
            p->clear();
            p.rec().ANIMNUMB = n;
            p.rec().SIRENUMB = n % 10 == 0 ? 0 : n % 50 + 1;
            p.rec().GDAMNUMB = n % 300 + 1;
            pedigrees.add();
        }
        for (BulkInsert* b : {&master, &pedigrees}) b->finish();
        tx.commit();
    }

    static constexpr ColumnShape kColumns[10] = {
        {"ADATA01A", "IDENNUMB", "@s14", 14, "@s14", 14},   {"ADATA01A", "NAME", "@s30", 30, "", 0},
        {"ADATA01A", "BRTDATE", "@d06B", 10, "@d012", 8},   {"ADATA01A", "GENDER.CODE", "@s3", 3, "", 0},
        {"ADATACFF", "CFFANIMALSAGEDAYS", "@n6", 6, "", 0}, {"ADATA01A", "HRDNUMB", "@n5", 5, "", 0},
        {"ADATA01A", "BRDCODE", "@s4", 4, "", 0},           {"ADATA01A", "ANIMNUMB", "@n8", 8, "", 0},
        {"ADATA01B", "SIRENUMB", "@n8", 8, "", 0},          {"ADATA01B", "GDAMNUMB", "@n8", 8, "", 0},
    };

    void define() { storeReport(*ctx, "001", {{"ADATA01A", "IDENNUMB", 4, "NONE"}}, kColumns); }
};

MasterFlock& masterFlock()
{
    return bench::shared<MasterFlock>();
}

void BM_MasterReportBuild(benchmark::State& state)
{
    measureBuild(state, masterFlock());
}
BENCHMARK(BM_MasterReportBuild)->Unit(benchmark::kMillisecond);

// The statements and columns both master report twins read: the animals in
// identity order, each one's pedigree, its gender's code and its master
// record for the age.
struct MasterTwin {
    Database& db;
    sqlite3_stmt* animals;
    sqlite3_stmt* pedigree;
    sqlite3_stmt* code;
    sqlite3_stmt* master;
    bench::TypedRow animalRow{bench::rowidAndKinds(db, ADATA01A_decl)},
        pedigreeRow{bench::rowidAndKinds(db, ADATA01B_decl)}, codeRow{bench::rowidAndKinds(db, GDATA02A_decl)},
        masterRow{bench::rowidAndKinds(db, ADATA01A_decl)};
    const int iden = at(ADATA01A_decl, "IDENNUMB"), name = at(ADATA01A_decl, "NAME"), born = at(ADATA01A_decl, "BRTDATE"),
              gender = at(ADATA01A_decl, "GENDER"), flockNo = at(ADATA01A_decl, "HRDNUMB"),
              breed = at(ADATA01A_decl, "BRDCODE"), number = at(ADATA01A_decl, "ANIMNUMB"),
              sire = at(ADATA01B_decl, "SIRENUMB"), dam = at(ADATA01B_decl, "GDAMNUMB"),
              syscode = at(GDATA02A_decl, "SYSCODE");

    MasterTwin(benchmark::State& state, MasterFlock& f)
        : db(*f.db),
          animals(bench::preparePlain(state, f.plain, "SELECT rowid, * FROM ADATA01A ORDER BY IDENNUMB")),
          pedigree(bench::preparePlain(state, f.plain, "SELECT rowid, * FROM ADATA01B WHERE ANIMNUMB = ?")),
          code(bench::preparePlain(state, f.plain, "SELECT rowid, * FROM prg.GDATA02A WHERE SCNUMBER = ?")),
          master(bench::preparePlain(state, f.plain, "SELECT rowid, * FROM ADATA01A WHERE ANIMNUMB = ?"))
    {
    }
    MasterTwin(const MasterTwin&) = delete;
    MasterTwin& operator=(const MasterTwin&) = delete;
    ~MasterTwin()
    {
        for (sqlite3_stmt* st : {animals, pedigree, code, master}) sqlite3_finalize(st);
    }

private:
    int at(const TableDecl& decl, const char* column) const { return bench::columnAfterRowid(db, decl, column); }
};

void BM_MasterReportBuildPlain(benchmark::State& state)
{
    MasterFlock& f = masterFlock();
    MasterTwin t(state, f);
    const Picture date = *Picture::parse("@d06B"), sortDate = *Picture::parse("@d012"), n5 = *Picture::parse("@n5"),
                  n6 = *Picture::parse("@n6"), n8 = *Picture::parse("@n8");
    struct Row {
        std::string key;
        std::vector<std::string> cells;
    };
    std::size_t count = 0;
    for (auto _ : state) {
        std::vector<Row> rows;
        sqlite3_reset(t.animals);
        while (sqlite3_step(t.animals) == SQLITE_ROW) {
            t.animalRow.read(t.animals);
            if (clipped(t.animals, t.iden) == "NONE") continue;
            const std::int64_t animal = sqlite3_column_int64(t.animals, t.number);
            if (!plainOne(t.pedigree, animal, t.pedigreeRow)) continue;
            Row r;
            r.cells.reserve(10);
            r.cells.push_back(textCell(t.animals, t.iden, 14));
            r.cells.push_back(textCell(t.animals, t.name, 30));
            r.cells.push_back(date.format(static_cast<std::int64_t>(sqlite3_column_int64(t.animals, t.born))));
            const bool coded = plainOne(t.code, sqlite3_column_int64(t.animals, t.gender), t.codeRow);
            r.cells.push_back(coded ? textCell(t.code, t.syscode, 3) : "");
            std::int64_t age = 0;
            if (plainOne(t.master, animal, t.masterRow)) age = kToday.count() - sqlite3_column_int64(t.master, t.born);
            r.cells.push_back(n6.format(age));
            r.cells.push_back(n5.format(static_cast<std::int64_t>(sqlite3_column_int64(t.animals, t.flockNo))));
            r.cells.push_back(textCell(t.animals, t.breed, 4));
            r.cells.push_back(n8.format(animal));
            r.cells.push_back(n8.format(static_cast<std::int64_t>(sqlite3_column_int64(t.pedigree, t.sire))));
            r.cells.push_back(n8.format(static_cast<std::int64_t>(sqlite3_column_int64(t.pedigree, t.dam))));
            r.key = std::string(255, ' ');
            std::string slice = textCell(t.animals, t.iden, 14);
            slice.resize(14, ' ');
            r.key.replace(0, 14, slice);
            r.key.replace(14, 8, sortDate.format(static_cast<std::int64_t>(sqlite3_column_int64(t.animals, t.born))));
            rows.push_back(std::move(r));
        }
        std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.key < b.key; });
        count = rows.size();
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["rows"] = static_cast<double>(count);
}
BENCHMARK(BM_MasterReportBuildPlain)->Unit(benchmark::kMillisecond);

// The flock of the mass and ovary reports: 20,000 animals with ten
// weighings each, and the first 5,000 ewes' health activities (four each,
// two lactations), two ovary examinations of each and three follicles of
// each examination.
struct RecordsFlock : UdrFlock {
    static constexpr std::uint32_t kEwes = 5000;

    explicit RecordsFlock(const char* name) : UdrFlock(name)
    {
        fill();
        openTwin();
    }
    void fill()
    {
        bench::addFlockAndBreed(*ctx);
        const std::uint16_t female = common::GetIntSystemCodeData(*ctx, "GENC", "000", "001");
        const std::uint16_t active = common::GetIntSystemCodeData(*ctx, "CANC", "000", "001");
        WriteScope tx(*ctx);
        auto a = ctx->access<ADATA01A>();
        BulkInsert animals(a.manager());
        auto p = ctx->access<ADATA01B>();
        BulkInsert pedigrees(p.manager());
        auto w = ctx->access<ADGRW01A>();
        BulkInsert weighings(w.manager());
        auto m = ctx->access<ADMED01A>();
        BulkInsert activities(m.manager());
        auto o = ctx->access<ADMED01D>();
        BulkInsert examinations(o.manager());
        auto f = ctx->access<ADMED01E>();
        BulkInsert follicles(f.manager());
        std::uint32_t activity = 0, examination = 0, follicle = 0;
        for (std::uint32_t n = 1; n <= kAnimals; ++n) {
            a->clear();
            bench::fillAnimal(a.rec(), n, "EWE" + std::to_string((n * 7919) % 1000003), female, active);
            animals.add();
            p->clear();
            p.rec().ANIMNUMB = n;
            pedigrees.add();
            for (std::int32_t k = 0; k < 10; ++k) {
                w->clear();
                w.rec().ANIMNUMB = n;
                w.rec().MEASDATE = kToday.addDays(-30 * k);
                w.rec().WEIGHT = Decimal::fromUnits(300 + (n + static_cast<std::uint32_t>(k)) % 400, 1);
                weighings.add();
            }
            for (std::int32_t k = 0; n <= kEwes && k < 4; ++k) {
                m->clear();
                m.rec().AILNUMB = ++activity;
                m.rec().ANIMNUMB = n;
                m.rec().LACTNUMB = static_cast<std::uint16_t>(1 + k / 2);
                m.rec().AILDATE = kToday.addDays(-100 * k);
                activities.add();
                for (std::int32_t e = 0; e < 2; ++e) {
                    o->clear();
                    o.rec().OVANUMB = ++examination;
                    o.rec().AILNUMB = activity;
                    o.rec().EXAMDATE = kToday.addDays(-100 * k + 10 * e);
                    o.rec().EXAMTYPE = "O";
                    examinations.add();
                    for (int l = 0; l < 3; ++l) {
                        f->clear();
                        f.rec().FOLNUMB = ++follicle;
                        f.rec().OVANUMB = examination;
                        follicles.add();
                    }
                }
            }
        }
        for (BulkInsert* b : {&animals, &pedigrees, &weighings, &activities, &examinations, &follicles}) b->finish();
        tx.commit();
    }
};

struct MassFlock : RecordsFlock {
    static constexpr ColumnShape kColumns[3] = {
        {"ADATA01A", "IDENNUMB", "@s14", 14}, {"ADGRW01A", "MEASDATE", "@d06B", 10}, {"ADGRW01A", "WEIGHT", "@n8.1", 8}};
    MassFlock() : RecordsFlock("udrmass") { storeReport(*ctx, "018", {{"ADATA01A", "IDENNUMB", 4, "NONE"}}, kColumns); }
};
struct OvaryFlock : RecordsFlock {
    static constexpr ColumnShape kColumns[4] = {{"ADATA01A", "IDENNUMB", "@s14", 14},
                                                {"ADMED01A", "AILDATE", "@d06B", 10},
                                                {"ADMED01D", "EXAMDATE", "@d06B", 10},
                                                {"ADMED01E", "FOLNUMB", "@n8", 8}};
    OvaryFlock() : RecordsFlock("udrovary")
    {
        storeReport(*ctx, "010", {{"ADATA01A", "IDENNUMB", 4, "NONE"}, {"ADMED01D", "EXAMTYPE", 4, "Z"}}, kColumns);
    }
};

void BM_MassReportBuild(benchmark::State& state)
{
    measureBuild(state, bench::shared<MassFlock>());
}
BENCHMARK(BM_MassReportBuild)->Unit(benchmark::kMillisecond);

void BM_MassReportBuildPlain(benchmark::State& state)
{
    MassFlock& f = bench::shared<MassFlock>();
    Database& db = *f.db;
    sqlite3_stmt* animals = bench::preparePlain(state, f.plain, "SELECT rowid, * FROM ADATA01A ORDER BY IDENNUMB");
    sqlite3_stmt* pedigree = bench::preparePlain(state, f.plain, "SELECT rowid, * FROM ADATA01B WHERE ANIMNUMB = ?");
    sqlite3_stmt* weighings =
        bench::preparePlain(state, f.plain, "SELECT rowid, * FROM ADGRW01A WHERE ANIMNUMB = ? ORDER BY MEASDATE");
    bench::TypedRow animalRow(bench::rowidAndKinds(db, ADATA01A_decl)),
        pedigreeRow(bench::rowidAndKinds(db, ADATA01B_decl)), weighingRow(bench::rowidAndKinds(db, ADGRW01A_decl));
    const int iden = bench::columnAfterRowid(db, ADATA01A_decl, "IDENNUMB"),
              number = bench::columnAfterRowid(db, ADATA01A_decl, "ANIMNUMB"),
              date = bench::columnAfterRowid(db, ADGRW01A_decl, "MEASDATE"),
              weight = bench::columnAfterRowid(db, ADGRW01A_decl, "WEIGHT");
    const Picture day = *Picture::parse("@d06B"), mass = *Picture::parse("@n8.1");
    std::size_t count = 0;
    for (auto _ : state) {
        std::vector<PlainRow> rows;
        sqlite3_reset(animals);
        while (sqlite3_step(animals) == SQLITE_ROW) {
            animalRow.read(animals);
            if (clipped(animals, iden) == "NONE") continue;
            const std::int64_t animal = sqlite3_column_int64(animals, number);
            if (!plainOne(pedigree, animal, pedigreeRow)) continue;
            sqlite3_reset(weighings);
            sqlite3_bind_int64(weighings, 1, animal);
            while (sqlite3_step(weighings) == SQLITE_ROW) {
                weighingRow.read(weighings);
                PlainRow r;
                r.cells = {textCell(animals, iden, 14),
                           day.format(static_cast<std::int64_t>(sqlite3_column_int64(weighings, date))),
                           mass.format(Decimal::fromUnits(sqlite3_column_int64(weighings, weight), 1))};
                rows.push_back(std::move(r));
            }
        }
        numberAndSort(rows);
        count = rows.size();
    }
    state.counters["rows"] = static_cast<double>(count);
    for (sqlite3_stmt* st : {animals, pedigree, weighings}) sqlite3_finalize(st);
}
BENCHMARK(BM_MassReportBuildPlain)->Unit(benchmark::kMillisecond);

void BM_OvaryReportBuild(benchmark::State& state)
{
    measureBuild(state, bench::shared<OvaryFlock>());
}
BENCHMARK(BM_OvaryReportBuild)->Unit(benchmark::kMillisecond);

void BM_OvaryReportBuildPlain(benchmark::State& state)
{
    OvaryFlock& f = bench::shared<OvaryFlock>();
    Database& db = *f.db;
    sqlite3_stmt* animals = bench::preparePlain(state, f.plain, "SELECT rowid, * FROM ADATA01A ORDER BY IDENNUMB");
    sqlite3_stmt* pedigree = bench::preparePlain(state, f.plain, "SELECT rowid, * FROM ADATA01B WHERE ANIMNUMB = ?");
    sqlite3_stmt* activities = bench::preparePlain(
        state, f.plain, "SELECT rowid, * FROM ADMED01A WHERE ANIMNUMB = ? ORDER BY LACTNUMB, AILDATE");
    sqlite3_stmt* examinations =
        bench::preparePlain(state, f.plain, "SELECT rowid, * FROM ADMED01D WHERE AILNUMB = ? ORDER BY EXAMDATE");
    sqlite3_stmt* follicles =
        bench::preparePlain(state, f.plain, "SELECT rowid, * FROM ADMED01E WHERE OVANUMB = ? ORDER BY rowid");
    bench::TypedRow animalRow(bench::rowidAndKinds(db, ADATA01A_decl)),
        pedigreeRow(bench::rowidAndKinds(db, ADATA01B_decl)), activityRow(bench::rowidAndKinds(db, ADMED01A_decl)),
        examinationRow(bench::rowidAndKinds(db, ADMED01D_decl)), follicleRow(bench::rowidAndKinds(db, ADMED01E_decl));
    const auto at = [&db](const TableDecl& decl, const char* name) { return bench::columnAfterRowid(db, decl, name); };
    const int iden = at(ADATA01A_decl, "IDENNUMB"), number = at(ADATA01A_decl, "ANIMNUMB"),
              ailnumb = at(ADMED01A_decl, "AILNUMB"), aildate = at(ADMED01A_decl, "AILDATE"),
              ovanumb = at(ADMED01D_decl, "OVANUMB"), examdate = at(ADMED01D_decl, "EXAMDATE"),
              examtype = at(ADMED01D_decl, "EXAMTYPE"), folnumb = at(ADMED01E_decl, "FOLNUMB");
    const Picture day = *Picture::parse("@d06B"), n8 = *Picture::parse("@n8");
    const auto under = [](sqlite3_stmt* st, std::int64_t key) {
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, key);
    };
    std::size_t count = 0;
    for (auto _ : state) {
        std::vector<PlainRow> rows;
        sqlite3_reset(animals);
        while (sqlite3_step(animals) == SQLITE_ROW) {
            animalRow.read(animals);
            if (clipped(animals, iden) == "NONE") continue;
            const std::int64_t animal = sqlite3_column_int64(animals, number);
            if (!plainOne(pedigree, animal, pedigreeRow)) continue;
            under(activities, animal);
            while (sqlite3_step(activities) == SQLITE_ROW) {
                activityRow.read(activities);
                int examined = 0;
                under(examinations, sqlite3_column_int64(activities, ailnumb));
                while (sqlite3_step(examinations) == SQLITE_ROW) {
                    examinationRow.read(examinations);
                    if (clipped(examinations, examtype) == "Z") continue;
                    ++examined;
                    int found = 0;
                    under(follicles, sqlite3_column_int64(examinations, ovanumb));
                    while (sqlite3_step(follicles) == SQLITE_ROW) {
                        follicleRow.read(follicles);
                        ++found;
                        PlainRow r;
                        r.cells = {textCell(animals, iden, 14),
                                   examined == 1 ? day.format(static_cast<std::int64_t>(
                                                       sqlite3_column_int64(activities, aildate)))
                                                 : std::string(),
                                   found == 1 ? day.format(static_cast<std::int64_t>(
                                                    sqlite3_column_int64(examinations, examdate)))
                                              : std::string(),
                                   n8.format(static_cast<std::int64_t>(sqlite3_column_int64(follicles, folnumb)))};
                        rows.push_back(std::move(r));
                    }
                }
            }
        }
        numberAndSort(rows);
        count = rows.size();
    }
    state.counters["rows"] = static_cast<double>(count);
    for (sqlite3_stmt* st : {animals, pedigree, activities, examinations, follicles}) sqlite3_finalize(st);
}
BENCHMARK(BM_OvaryReportBuildPlain)->Unit(benchmark::kMillisecond);

// Print to the preview: the build, the sort, the totals and every page.
void BM_MasterReportPreview(benchmark::State& state)
{
    MasterFlock& f = masterFlock();
    DataContext run(*f.db, f.errors);
    reports::HeadlessReportHost host;
    host.userPrints(false);
    std::size_t pages = 0;
    for (auto _ : state) {
        udr::printStandardReport(run, host, standardReport(), kToday);
        pages = host.previewed() ? host.previewed()->pages.size() : 0;
    }
    state.counters["pages"] = static_cast<double>(pages);
}
BENCHMARK(BM_MasterReportPreview)->Unit(benchmark::kMillisecond);

// The export: the same build with the export's line writer, written to a
// file put in place once whole.
void BM_MasterReportExport(benchmark::State& state)
{
    MasterFlock& f = masterFlock();
    DataContext run(*f.db, f.errors);
    reports::HeadlessReportHost host;
    const std::filesystem::path file = f.folder.dir / "MASTER.CSV";
    std::uint64_t lines = 0;
    for (auto _ : state) {
        auto plan = udr::printPlan(run, standardReport(), true);
        lines = udr::ExportUserDefRep(run, host, *plan->member, 1, std::move(plan->columns), std::move(plan->criteria),
                                      file, kToday)
                    .value_or(0);
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_MasterReportExport)->Unit(benchmark::kMillisecond);

void BM_MasterReportExportPlain(benchmark::State& state)
{
    MasterFlock& f = masterFlock();
    MasterTwin t(state, f);
    const Picture date = *Picture::parse("@d06B"), n5 = *Picture::parse("@n_5"), n6 = *Picture::parse("@n_6"),
                  n8 = *Picture::parse("@n_8");
    const auto text = [](sqlite3_stmt* st, int column, std::size_t width) {
        return udr::quotedField(trimmed(textCell(st, column, width)));
    };
    const auto number_ = [](const Picture& p, std::int64_t v) { return std::string(trimmed(p.format(v))); };
    const std::filesystem::path file = f.folder.dir / "PLAIN.CSV";
    std::uint64_t lines = 0;
    for (auto _ : state) {
        ReplacingFile out;
        out.open(file);
        std::string line = "\"IDENNUMB\",\"NAME\",\"BRTDATE\",\"GENDER.CODE\",\"CFFANIMALSAGEDAYS\",\"HRDNUMB\","
                           "\"BRDCODE\",\"ANIMNUMB\",\"SIRENUMB\",\"GDAMNUMB\"";
        out.write(encodeExternalText(line, FileEncoding::Windows1252) + "\r\n");
        lines = 0;
        sqlite3_reset(t.animals);
        while (sqlite3_step(t.animals) == SQLITE_ROW) {
            t.animalRow.read(t.animals);
            if (clipped(t.animals, t.iden) == "NONE") continue;
            const std::int64_t animal = sqlite3_column_int64(t.animals, t.number);
            if (!plainOne(t.pedigree, animal, t.pedigreeRow)) continue;
            std::int64_t age = 0;
            if (plainOne(t.master, animal, t.masterRow)) age = kToday.count() - sqlite3_column_int64(t.master, t.born);
            const bool coded = plainOne(t.code, sqlite3_column_int64(t.animals, t.gender), t.codeRow);
            line = text(t.animals, t.iden, 14) + ',' + text(t.animals, t.name, 30) + ",\"" +
                   std::string(trimmed(date.format(static_cast<std::int64_t>(sqlite3_column_int64(t.animals, t.born))))) +
                   "\"," + (coded ? text(t.code, t.syscode, 3) : "\"\"") +
                   ',' + number_(n6, age) + ',' + number_(n5, sqlite3_column_int64(t.animals, t.flockNo)) + ',' +
                   text(t.animals, t.breed, 4) + ',' + number_(n8, animal) + ',' +
                   number_(n8, sqlite3_column_int64(t.pedigree, t.sire)) + ',' +
                   number_(n8, sqlite3_column_int64(t.pedigree, t.dam));
            out.write(encodeExternalText(line, FileEncoding::Windows1252) + "\r\n");
            ++lines;
        }
        out.commit();
    }
    state.counters["lines"] = static_cast<double>(lines);
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(file));
}
BENCHMARK(BM_MasterReportExportPlain)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    vlk::bench::RatioReporter reporter("selection time / plain SQLite making the same reads", [](const std::string& name) {
        using Twin = std::pair<std::string, std::string>;
        if (name == "BM_UserDefinedSelection")
            return Twin{"BM_UserDefinedSelectionPlain", "six criteria, 20,000 animals"};
        if (name == "BM_MasterReportBuild")
            return Twin{"BM_MasterReportBuildPlain", "master report rows built and sorted, 100,000 animals"};
        if (name == "BM_MassReportBuild")
            return Twin{"BM_MassReportBuildPlain", "mass report, 20,000 animals with 10 weighings each"};
        if (name == "BM_OvaryReportBuild")
            return Twin{"BM_OvaryReportBuildPlain", "ovary report, 5,000 ewes, 120,000 follicle rows"};
        if (name == "BM_MasterReportPreview")
            return Twin{"BM_MasterReportBuild", "print to the preview / the build alone"};
        if (name == "BM_MasterReportExport")
            return Twin{"BM_MasterReportExportPlain", "master report exported, 100,000 animals"};
        return Twin{};
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
