// A user-defined selection of six criteria run over 20,000 animals, each with
// its pedigree and three weighings: the gender's code (a look-up), the birth
// date and the name of the master record, the pedigree's sire, the age in
// days (a computed field) and the newest mass (a related-animal statistic).
// The twin walks the same animals with plain prepared SQLite statements and
// makes the same reads in the same order, each test stopping at the first
// that fails: the gender code, the pedigree, the master record the age is
// computed from, and the newest weighing.
//
// The master animal report (member 001) over 100,000 animals (or
// VLK_BENCH_ANIMALS) with a layout of ten columns (one a look-up, one a
// computed field, two sort columns): its rows built and sorted, against a
// report written by hand with plain prepared statements (the age taken
// from the walked record, as a hand-written report takes it), formatting
// the same texts through the same pictures and sorting them; and the whole
// print up to its preview (every page laid out), against the build alone;
// and its export (member 001's lines in their comma-separated file,
// replaced whole), against a twin writing the same bytes.
//
// One report of each family the report writer prints, over VLK_BENCH_ANIMALS
// animals (20,000 unless given), each against a twin making its reads with
// plain prepared statements and formatting the same cells: growth (the mass
// report, member 018, ten weighings an animal), health (the ovary report,
// member 010, three levels under 5,000 ewes: 120,000 follicle rows), semen
// stock (002), history (005), scores (020) and reproduction (016), and as
// many codes (029), groups (027) and dispensary items (025).
//
// Each report's twin reads the report's definitions first, as its print does
// before it walks a record (PlainDefinitions).
//
// "--rounds=N" measures each engine benchmark and its twin in N interleaved
// rounds (engine then twin, then twin then engine) and prints the median and
// range of the rounds' ratios.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>

#include "plaindataset.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/HDATA06A.h"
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
#include "residentmemory.h"
#include "runtime/picture.h"
#include "udr/buildreport.h"
#include "udr/exportreport.h"
#include "runtime/fixedstring.h"
#include "runtime/textlinefile.h"
#include "udr/printreport.h"
#include "ratioreporter.h"
#include "standardreports.h"
#include "runtime/bulkinsert.h"
#include "runtime/readscope.h"
#include "udr/definitions.h"
#include "udr/selection.h"

namespace {

using namespace vlk;
using namespace vlk::dict;
using bench::catalogued;
using bench::ColumnShape;
using bench::CriterionShape;
using bench::storeReport;

constexpr std::uint32_t kAnimals = 20000;
const Date kToday = Date::fromYmd(2024, 6, 1);
const Date kBornFrom = Date::fromYmd(2021, 1, 1);

class SilentPort : public QuietUserPort {};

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

GUSRP::Record standardReport(std::uint32_t number = 1)
{
    GUSRP::Record r;
    r.RPTNUMB = number;
    r.SELNUMB = number;
    r.REPNUMB = number;
    return r;
}

// The rows of standard report `number` built by its member and sorted.
std::size_t builtAndSorted(DataContext& run, std::uint32_t number = 1)
{
    auto plan = udr::printPlan(run, standardReport(number));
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

// One run of a benchmark's work and what it counts (rows, lines), so that
// google's loop and the interleaved rounds of main() run the same code.
using Work = std::function<std::size_t()>;

void measure(benchmark::State& state, const Work& work, const char* counted = "rows")
{
    std::size_t n = 0;
    for (auto _ : state) n = work();
    state.counters[counted] = static_cast<double>(n);
}

// Standard report `number` of `f` built by its member and sorted, in a
// context of its own.
Work engineBuild(UdrFlock& f, std::uint32_t number = 1)
{
    auto run = std::make_shared<DataContext>(*f.db, f.errors);
    return [run, number] { return builtAndSorted(*run, number); };
}

// A twin's statement; one that cannot be prepared ends the program.
sqlite3_stmt* prepared(sqlite3* plain, const std::string& text)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(plain, text.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s: %s\n", text.c_str(), sqlite3_errmsg(plain));
        std::abort();
    }
    return st;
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
// columns, sorted by identity and birth date.
struct MasterFlock : UdrFlock {
    std::uint32_t animals = bench::animalsAsked(100000);

    MasterFlock() : UdrFlock("udrmaster")
    {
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

    void define() { bench::storeMasterReport(*ctx); }
};

MasterFlock& masterFlock()
{
    return bench::shared<MasterFlock>();
}

void BM_MasterReportBuild(benchmark::State& state)
{
    measure(state, engineBuild(masterFlock()));
}
BENCHMARK(BM_MasterReportBuild)->Unit(benchmark::kMillisecond);

// The definitions of standard report `number` as its print reads them before
// it walks a record: the selection's and the layout's headers, their rows in
// order, each row's field and table in the catalogue, and the category's
// code, in one read transaction, every row as a record buffer holds it.
class PlainDefinitions {
public:
    PlainDefinitions(UdrFlock& f, std::uint32_t number)
        : db_(*f.db), plain_(f.plain), number_(number), selection_(statement(GUSER08A_decl, "WHERE SELNUMB = ?")),
          layout_(statement(GUSER07A_decl, "WHERE REPNUMB = ?")),
          criteria_(statement(GUSER08B_decl, "WHERE SELNUMB = ? ORDER BY SEQNUMB")),
          columns_(statement(GUSER07B_decl, "WHERE REPNUMB = ? ORDER BY SEQNUMB")),
          field_(statement(GDATA00D_decl, "WHERE FLDNUMB = ?")), table_(statement(GDATA00C_decl, "WHERE TABNUMB = ?")),
          code_(statement(GDATA02A_decl, "WHERE SCNUMBER = ?"))
    {
    }
    PlainDefinitions(const PlainDefinitions&) = delete;
    PlainDefinitions& operator=(const PlainDefinitions&) = delete;
    ~PlainDefinitions()
    {
        for (Read* r : {&selection_, &layout_, &criteria_, &columns_, &field_, &table_, &code_})
            sqlite3_finalize(r->st);
    }

    void read()
    {
        sqlite3_exec(plain_, "BEGIN", nullptr, nullptr, nullptr);
        const bool selected = one(selection_, number_);
        one(layout_, number_);
        for (Read* rows : {&criteria_, &columns_}) {
            sqlite3_reset(rows->st);
            sqlite3_bind_int64(rows->st, 1, number_);
            while (sqlite3_step(rows->st) == SQLITE_ROW) {
                rows->row.read(rows->st);
                if (one(field_, sqlite3_column_int64(rows->st, rows == &criteria_ ? criterionField_ : columnField_)))
                    one(table_, sqlite3_column_int64(field_.st, fieldTable_));
            }
        }
        if (selected) one(code_, sqlite3_column_int64(selection_.st, category_));
        for (Read* r : {&selection_, &field_, &code_}) sqlite3_reset(r->st);
        sqlite3_exec(plain_, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    struct Read {
        sqlite3_stmt* st;
        bench::TypedRow row;
    };
    Read statement(const TableDecl& decl, const std::string& rest)
    {
        return {prepared(plain_, "SELECT rowid, * FROM " + db_.tableSql(decl).qualifiedName() + " " + rest),
                bench::TypedRow(bench::rowidAndKinds(db_, decl))};
    }
    // The row `key` names, left in its statement to be read further.
    static bool one(Read& r, std::int64_t key) { return plainOne(r.st, key, r.row); }
    int at(const TableDecl& decl, const char* column) const { return bench::columnAfterRowid(db_, decl, column); }

    Database& db_;
    sqlite3* plain_;
    std::uint32_t number_;
    Read selection_, layout_, criteria_, columns_, field_, table_, code_;
    const int criterionField_ = at(GUSER08B_decl, "FLDNUMB"), columnField_ = at(GUSER07B_decl, "FLDNUMB"),
              fieldTable_ = at(GDATA00D_decl, "TABNUMB"), category_ = at(GUSER08A_decl, "SELCATEG");
};

// The master report written by hand: the animals in identity order, each
// one's pedigree and its gender's code, the age from the walked record's
// birth date; its rows built and sorted, or its lines written.
class MasterTwin {
public:
    explicit MasterTwin(MasterFlock& f)
        : db(*f.db), animals(prepared(f.plain, "SELECT rowid, * FROM ADATA01A ORDER BY IDENNUMB")),
          pedigree(prepared(f.plain, "SELECT rowid, * FROM ADATA01B WHERE ANIMNUMB = ?")),
          code(prepared(f.plain, "SELECT rowid, * FROM prg.GDATA02A WHERE SCNUMBER = ?")), folder(f.folder.dir),
          definitions(f, 1)
    {
    }
    MasterTwin(const MasterTwin&) = delete;
    MasterTwin& operator=(const MasterTwin&) = delete;
    ~MasterTwin()
    {
        for (sqlite3_stmt* st : {animals, pedigree, code}) sqlite3_finalize(st);
    }

    std::size_t build()
    {
        definitions.read();
        std::vector<PlainRow> rows;
        sqlite3_reset(animals);
        while (sqlite3_step(animals) == SQLITE_ROW) {
            animalRow.read(animals);
            if (clipped(animals, iden) == "NONE") continue;
            const std::int64_t animal = sqlite3_column_int64(animals, number);
            if (!plainOne(pedigree, animal, pedigreeRow)) continue;
            PlainRow r;
            r.cells.reserve(10);
            r.cells.push_back(textCell(animals, iden, 14));
            r.cells.push_back(textCell(animals, name, 30));
            r.cells.push_back(date.format(static_cast<std::int64_t>(sqlite3_column_int64(animals, born))));
            const bool coded = plainOne(code, sqlite3_column_int64(animals, gender), codeRow);
            r.cells.push_back(coded ? textCell(code, syscode, 3) : "");
            r.cells.push_back(n6.format(age()));
            r.cells.push_back(n5.format(static_cast<std::int64_t>(sqlite3_column_int64(animals, flockNo))));
            r.cells.push_back(textCell(animals, breed, 4));
            r.cells.push_back(n8.format(animal));
            r.cells.push_back(n8.format(static_cast<std::int64_t>(sqlite3_column_int64(pedigree, sire))));
            r.cells.push_back(n8.format(static_cast<std::int64_t>(sqlite3_column_int64(pedigree, dam))));
            r.key = std::string(255, ' ');
            std::string slice = textCell(animals, iden, 14);
            slice.resize(14, ' ');
            r.key.replace(0, 14, slice);
            r.key.replace(14, 8, sortDate.format(static_cast<std::int64_t>(sqlite3_column_int64(animals, born))));
            rows.push_back(std::move(r));
        }
        std::stable_sort(rows.begin(), rows.end(), [](const PlainRow& a, const PlainRow& b) { return a.key < b.key; });
        benchmark::DoNotOptimize(rows.data());
        return rows.size();
    }

    std::size_t exportLines()
    {
        const auto text = [](sqlite3_stmt* st, int column, std::size_t width) {
            return udr::quotedField(trimmed(textCell(st, column, width)));
        };
        const auto plainNumber = [](const Picture& p, std::int64_t v) { return std::string(trimmed(p.format(v))); };
        definitions.read();
        ReplacingFile out;
        out.open(folder / "PLAIN.CSV");
        std::string line = "\"IDENNUMB\",\"NAME\",\"BRTDATE\",\"GENDER.CODE\",\"CFFANIMALSAGEDAYS\",\"HRDNUMB\","
                           "\"BRDCODE\",\"ANIMNUMB\",\"SIRENUMB\",\"GDAMNUMB\"";
        out.write(encodeExternalText(line, FileEncoding::Windows1252) + "\r\n");
        std::size_t lines = 0;
        sqlite3_reset(animals);
        while (sqlite3_step(animals) == SQLITE_ROW) {
            animalRow.read(animals);
            if (clipped(animals, iden) == "NONE") continue;
            const std::int64_t animal = sqlite3_column_int64(animals, number);
            if (!plainOne(pedigree, animal, pedigreeRow)) continue;
            const bool coded = plainOne(code, sqlite3_column_int64(animals, gender), codeRow);
            line = text(animals, iden, 14) + ',' + text(animals, name, 30) + ",\"" +
                   std::string(trimmed(date.format(static_cast<std::int64_t>(sqlite3_column_int64(animals, born))))) +
                   "\"," + (coded ? text(code, syscode, 3) : "\"\"") + ',' + plainNumber(bare6, age()) + ',' +
                   plainNumber(bare5, sqlite3_column_int64(animals, flockNo)) + ',' + text(animals, breed, 4) + ',' +
                   plainNumber(bare8, animal) + ',' + plainNumber(bare8, sqlite3_column_int64(pedigree, sire)) + ',' +
                   plainNumber(bare8, sqlite3_column_int64(pedigree, dam));
            out.write(encodeExternalText(line, FileEncoding::Windows1252) + "\r\n");
            ++lines;
        }
        out.commit();
        return lines;
    }

private:
    int at(const TableDecl& decl, const char* column) const { return bench::columnAfterRowid(db, decl, column); }
    // The age in days of the walked animal, 0 without a birth date.
    std::int64_t age() const
    {
        const std::int64_t birth = sqlite3_column_int64(animals, born);
        return birth == 0 ? 0 : kToday.count() - birth;
    }

    Database& db;
    sqlite3_stmt* animals;
    sqlite3_stmt* pedigree;
    sqlite3_stmt* code;
    std::filesystem::path folder;
    PlainDefinitions definitions;
    bench::TypedRow animalRow{bench::rowidAndKinds(db, ADATA01A_decl)},
        pedigreeRow{bench::rowidAndKinds(db, ADATA01B_decl)}, codeRow{bench::rowidAndKinds(db, GDATA02A_decl)};
    const int iden = at(ADATA01A_decl, "IDENNUMB"), name = at(ADATA01A_decl, "NAME"), born = at(ADATA01A_decl, "BRTDATE"),
              gender = at(ADATA01A_decl, "GENDER"), flockNo = at(ADATA01A_decl, "HRDNUMB"),
              breed = at(ADATA01A_decl, "BRDCODE"), number = at(ADATA01A_decl, "ANIMNUMB"),
              sire = at(ADATA01B_decl, "SIRENUMB"), dam = at(ADATA01B_decl, "GDAMNUMB"),
              syscode = at(GDATA02A_decl, "SYSCODE");
    const Picture date = *Picture::parse("@d06B"), sortDate = *Picture::parse("@d012"), n5 = *Picture::parse("@n5"),
                  n6 = *Picture::parse("@n6"), n8 = *Picture::parse("@n8"), bare5 = *Picture::parse("@n_5"),
                  bare6 = *Picture::parse("@n_6"), bare8 = *Picture::parse("@n_8");
};

Work masterTwinBuild()
{
    auto twin = std::make_shared<MasterTwin>(masterFlock());
    return [twin] { return twin->build(); };
}

void BM_MasterReportBuildPlain(benchmark::State& state)
{
    measure(state, masterTwinBuild());
}
BENCHMARK(BM_MasterReportBuildPlain)->Unit(benchmark::kMillisecond);

// A member's report written by hand: the top level (the animals in
// identity order, each read with its pedigree, or a member's one table),
// and under each record the records of the next level that its binds name,
// one row for each record of the last level (or for a record without any
// below it), each level's cells on the first row under its record only, as
// the members print them. A record whose field a criterion names ("not
// equal", the only operator these reports use) holds the criterion's text
// is left out; the cells are the layout's columns, each through its picture.
struct PlainLevel {
    const TableDecl* table;
    const char* rest;                                  // its WHERE and ORDER BY
    std::vector<std::pair<int, const char*>> binds;    // each "?": a level above's column
};
struct PlainReport {
    bool animals;          // the top level is the animals
    std::vector<PlainLevel> levels;
    std::vector<CriterionShape> criteria;
    std::vector<ColumnShape> columns;
};

const PlainLevel kAnimalsLevel{&ADATA01A_decl, "ORDER BY IDENNUMB", {}};
const CriterionShape kEveryAnimal{"ADATA01A", "IDENNUMB", 4, "NONE"};

class PlainReportTwin {
public:
    PlainReportTwin(UdrFlock& f, const PlainReport& shape, std::uint32_t number)
        : db_(*f.db), animals_(shape.animals), definitions_(f, number)
    {
        for (const PlainLevel& l : shape.levels) {
            Level level{prepared(f.plain, "SELECT rowid, * FROM " + std::string(l.table->label) + " " + l.rest),
                        bench::TypedRow(bench::rowidAndKinds(db_, *l.table))};
            for (const auto& [above, column] : l.binds)
                level.binds.emplace_back(above, at(*shape.levels[std::size_t(above)].table, column));
            levels_.push_back(std::move(level));
        }
        const auto levelOf = [&shape](std::string_view table) {
            std::size_t i = 0;
            while (shape.levels[i].table->label != table) ++i;
            return i;
        };
        for (const CriterionShape& c : shape.criteria) {
            Level& l = levels_[levelOf(c.table)];
            l.skipped = at(*shape.levels[levelOf(c.table)].table, c.name);
            l.value = c.text;
        }
        if (animals_) {
            pedigree_ = prepared(f.plain, "SELECT rowid, * FROM ADATA01B WHERE ANIMNUMB = ?");
            number_ = at(ADATA01A_decl, "ANIMNUMB");
        }
        for (const ColumnShape& c : shape.columns) {
            const std::size_t level = levelOf(c.table);
            const TableDecl& decl = *shape.levels[level].table;
            int places = -1;
            for (const FieldDecl& field : decl.fields)
                if (field.name == c.name && field.type == FieldType::DECIMAL) places = field.places;
            cells_.push_back({level, at(decl, c.name), *Picture::parse(c.picture), places});
        }
    }
    PlainReportTwin(const PlainReportTwin&) = delete;
    PlainReportTwin& operator=(const PlainReportTwin&) = delete;
    ~PlainReportTwin()
    {
        for (Level& l : levels_) sqlite3_finalize(l.st);
        sqlite3_finalize(pedigree_);
    }

    std::size_t run()
    {
        definitions_.read();
        rows_.clear();
        Level& top = levels_[0];
        sqlite3_reset(top.st);
        while (sqlite3_step(top.st) == SQLITE_ROW) {
            top.row.read(top.st);
            if (skipped(top)) continue;
            if (animals_ && !plainOne(pedigree_, sqlite3_column_int64(top.st, number_), pedigreeRow_)) continue;
            if (levels_.size() == 1)
                row(0);
            else
                walk(1);
        }
        numberAndSort(rows_);
        // The rows go with the run, as the engine's and the master twin's do:
        // rows kept past it would sit at the top of the heap while the
        // engine runs, so that its own rows, freed, were given back to the
        // system and taken again page by page every run.
        const std::size_t rows = rows_.size();
        rows_ = {};
        return rows;
    }

private:
    struct Level {
        sqlite3_stmt* st;
        bench::TypedRow row;
        std::vector<std::pair<int, int>> binds{};
        int skipped = -1;
        std::string_view value{};
        std::uint32_t counter = 0;
    };
    struct Cell {
        std::size_t level;
        int column;
        Picture picture;
        int places;
    };

    int at(const TableDecl& decl, const char* column) const { return bench::columnAfterRowid(db_, decl, column); }
    bool skipped(const Level& l) const { return l.skipped >= 0 && clipped(l.st, l.skipped) == l.value; }

    std::uint32_t walk(std::size_t depth)
    {
        Level& l = levels_[depth];
        sqlite3_reset(l.st);
        int parameter = 0;
        for (const auto& [above, column] : l.binds)
            sqlite3_bind_int64(l.st, ++parameter, sqlite3_column_int64(levels_[std::size_t(above)].st, column));
        l.counter = 0;
        std::uint32_t rows = 0;
        while (sqlite3_step(l.st) == SQLITE_ROW) {
            l.row.read(l.st);
            if (skipped(l)) continue;
            ++l.counter;
            std::uint32_t below = depth + 1 < levels_.size() ? walk(depth + 1) : 0;
            if (below == 0) {
                row(depth);
                below = 1;
            }
            rows += below;
        }
        return rows;
    }

    void row(std::size_t depth)
    {
        PlainRow r;
        r.cells.reserve(cells_.size());
        for (const Cell& c : cells_) {
            const bool shown =
                c.level == 0 || c.level == depth || (c.level < depth && levels_[c.level + 1].counter <= 1);
            r.cells.push_back(shown ? text(c) : std::string());
        }
        rows_.push_back(std::move(r));
    }

    std::string text(const Cell& c) const
    {
        sqlite3_stmt* st = levels_[c.level].st;
        if (c.picture.kind() == PictureKind::String) return textCell(st, c.column, std::size_t(c.picture.width()));
        const std::int64_t v = sqlite3_column_int64(st, c.column);
        std::string t = c.places >= 0 ? c.picture.format(Decimal::fromUnits(v, c.places)) : c.picture.format(v);
        t.resize(clip(t).size());
        return t;
    }

    Database& db_;
    bool animals_;
    PlainDefinitions definitions_;
    std::vector<Level> levels_;
    sqlite3_stmt* pedigree_ = nullptr;
    bench::TypedRow pedigreeRow_{bench::rowidAndKinds(db_, ADATA01B_decl)};
    int number_ = -1;
    std::vector<Cell> cells_;
    std::vector<PlainRow> rows_;
};

Work plainReport(UdrFlock& f, const PlainReport& shape, std::uint32_t number)
{
    auto twin = std::make_shared<PlainReportTwin>(f, shape, number);
    return [twin] { return twin->run(); };
}

// The flock of the families' reports: VLK_BENCH_ANIMALS animals (20,000
// unless given) in their second lactation, each with its pedigree, ten
// weighings, two history transactions, five condition scores and six heats
// (two of the first lactation, four of the second), every tenth a sire with
// its semen stock in four flasks, the first 5,000 ewes with four health
// activities (two lactations), two ovary examinations of each and three
// follicles of each examination; and as many user codes (at most 60,000),
// production groups and dispensary items (at most 99,999). One standard
// report of each family, each with a criterion every record passes.
struct FamiliesFlock : UdrFlock {
    static constexpr std::uint32_t kEwes = 5000;
    std::uint32_t animals = bench::animalsAsked(20000);

    FamiliesFlock() : UdrFlock("udrfamilies")
    {
        fill();
        define();
        openTwin();
    }

    void fill()
    {
        bench::addFlockAndBreed(*ctx);
        const std::uint16_t female = common::GetIntSystemCodeData(*ctx, "GENC", "000", "001");
        const std::uint16_t active = common::GetIntSystemCodeData(*ctx, "CANC", "000", "001");
        WriteScope tx(*ctx);
        auto a = ctx->access<ADATA01A>();
        BulkInsert master(a.manager());
        auto p = ctx->access<ADATA01B>();
        BulkInsert pedigrees(p.manager());
        for (std::uint32_t n = 1; n <= animals; ++n) {
            a->clear();
            bench::fillAnimal(a.rec(), n, "EWE" + std::to_string((n * 7919) % 1000003), female, active);
            a.rec().LACTNUMB = 2;
            master.add();
            p->clear();
            p.rec().ANIMNUMB = n;
            pedigrees.add();
        }
        for (BulkInsert* b : {&master, &pedigrees}) b->finish();
        fillGrowthAndHealth();
        fillHistoryScoresAndHeats();
        fillSemenStock();
        fillCodesGroupsAndItems();
        tx.commit();
    }

    void fillGrowthAndHealth()
    {
        auto w = ctx->access<ADGRW01A>();
        BulkInsert weighings(w.manager());
        auto m = ctx->access<ADMED01A>();
        BulkInsert activities(m.manager());
        auto o = ctx->access<ADMED01D>();
        BulkInsert examinations(o.manager());
        auto f = ctx->access<ADMED01E>();
        BulkInsert follicles(f.manager());
        std::uint32_t activity = 0, examination = 0, follicle = 0;
        for (std::uint32_t n = 1; n <= animals; ++n) {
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
        for (BulkInsert* b : {&weighings, &activities, &examinations, &follicles}) b->finish();
    }

    void fillHistoryScoresAndHeats()
    {
        auto h = ctx->access<ADHIS01A>();
        BulkInsert history(h.manager());
        auto c = ctx->access<ADGRW03A>();
        BulkInsert scores(c.manager());
        auto r = ctx->access<ADREP02A>();
        BulkInsert heats(r.manager());
        for (std::uint32_t n = 1; n <= animals; ++n) {
            for (std::uint32_t k = 0; k < 2; ++k) {
                h->clear();
                h.rec().HISNUMB = 2 * n - 1 + k;
                h.rec().ANIMNUMB = n;
                h.rec().TRNDATE = kToday.addDays(-100 * static_cast<std::int32_t>(k + 1));
                history.add();
            }
            for (std::int32_t k = 0; k < 5; ++k) {
                c->clear();
                c.rec().ANIMNUMB = n;
                c.rec().EVALDATE = kToday.addDays(-30 * k);
                c.rec().CONDSCORE = Decimal::fromUnits(20 + (n + static_cast<std::uint32_t>(k)) % 30, 1);
                scores.add();
            }
            for (std::uint32_t k = 0; k < 6; ++k) {
                r->clear();
                r.rec().OESNUMB = 6 * (n - 1) + k + 1;
                r.rec().ANIMNUMB = n;
                r.rec().LACTNUMB = k < 2 ? 1 : 2;
                r.rec().OESDATE = kToday.addDays(-20 * static_cast<std::int32_t>(6 - k));
                if (k % 2 == 0) r.rec().MATDATE = r.rec().OESDATE;
                heats.add();
            }
        }
        for (BulkInsert* b : {&history, &scores, &heats}) b->finish();
    }

    void fillSemenStock()
    {
        auto sh = ctx->access<ADCSS01A>();
        BulkInsert stock(sh.manager());
        auto sd = ctx->access<ADCSS01B>();
        BulkInsert flasks(sd.manager());
        std::uint32_t flask = 0;
        for (std::uint32_t n = 10; n <= animals; n += 10) {
            sh->clear();
            sh.rec().ANIMNUMB = n;
            sh.rec().STRAWIDEN = "STRAW" + std::to_string(n);
            sh.rec().SEMSTOCK = Decimal::fromUnits(4000, 2);
            stock.add();
            for (std::uint32_t k = 0; k < 4; ++k) {
                sd->clear();
                sd.rec().STKNUMB = ++flask;
                sd.rec().ANIMNUMB = n;
                sd.rec().FLASK = "F" + std::to_string(k / 2);
                sd.rec().CANISTER = k % 2 == 0 ? "A" : "B";
                sd.rec().SEMSTOCK = Decimal::fromUnits(1000, 2);
                flasks.add();
            }
        }
        for (BulkInsert* b : {&stock, &flasks}) b->finish();
    }

    void fillCodesGroupsAndItems()
    {
        auto u = ctx->access<GUSER01A>();
        BulkInsert codes(u.manager());
        for (std::uint32_t n = 1; n <= std::min<std::uint32_t>(animals, 60000); ++n) {
            u->clear();
            u.rec().UCNUMBER = static_cast<std::uint16_t>(n);
            u.rec().CATEGORY = std::to_string(100 + n / 1000);
            u.rec().USERCODE = std::to_string(1000 + n % 1000).substr(1);
            u.rec().UCDESCRIP = "User code " + std::to_string(n);
            codes.add();
        }
        auto g = ctx->access<HDATA06A>();
        BulkInsert groups(g.manager());
        auto d = ctx->access<GUSER02B>();
        BulkInsert items(d.manager());
        for (std::uint32_t n = 1; n <= std::min<std::uint32_t>(animals, 99999); ++n) {
            g->clear();
            g.rec().GROUPNUMB = n;
            g.rec().GROUPCODE = "G" + std::to_string(n);
            g.rec().GROUPDESC = "Production group " + std::to_string(n);
            groups.add();
            d->clear();
            d.rec().DPENNUMB = n;
            d.rec().DPENCODE = "D" + std::to_string(n);
            d.rec().DPENDESC = "Dispensary item " + std::to_string(n);
            d.rec().DPENUNITS = Decimal::fromUnits(10 + n % 500, 1);
            items.add();
        }
        for (BulkInsert* b : {&codes, &groups, &items}) b->finish();
    }

    void define();
};

FamiliesFlock& familiesFlock()
{
    return bench::shared<FamiliesFlock>();
}

// Each family's standard report and the twin that writes it by hand: its
// category, the levels the twin walks, the selection and the layout.
struct Family {
    const char* engine;
    const char* twin;
    const char* label;
    const char* code;
    PlainReport shape;
};
const Family kFamilies[] = {
    {"BM_MassReportBuild", "BM_MassReportBuildPlain", "mass report (018), ten weighings an animal", "018",
     {true,
      {kAnimalsLevel, {&ADGRW01A_decl, "WHERE ANIMNUMB = ? ORDER BY MEASDATE", {{0, "ANIMNUMB"}}}},
      {kEveryAnimal},
      {{"ADATA01A", "IDENNUMB", "@s14", 14},
       {"ADGRW01A", "MEASDATE", "@d06B", 10},
       {"ADGRW01A", "WEIGHT", "@n8.1", 8}}}},
    {"BM_OvaryReportBuild", "BM_OvaryReportBuildPlain",
     "ovary report (010), 5,000 ewes' activities, examinations and follicles", "010",
     {true,
      {kAnimalsLevel,
       {&ADMED01A_decl, "WHERE ANIMNUMB = ? ORDER BY LACTNUMB, AILDATE", {{0, "ANIMNUMB"}}},
       {&ADMED01D_decl, "WHERE AILNUMB = ? ORDER BY EXAMDATE", {{1, "AILNUMB"}}},
       {&ADMED01E_decl, "WHERE OVANUMB = ? ORDER BY rowid", {{2, "OVANUMB"}}}},
      {kEveryAnimal, {"ADMED01D", "EXAMTYPE", 4, "Z"}},
      {{"ADATA01A", "IDENNUMB", "@s14", 14},
       {"ADMED01A", "AILDATE", "@d06B", 10},
       {"ADMED01D", "EXAMDATE", "@d06B", 10},
       {"ADMED01E", "FOLNUMB", "@n8", 8}}}},
    {"BM_SemenStockReportBuild", "BM_SemenStockReportBuildPlain", "semen stock report (002), a sire in ten", "002",
     {true,
      {kAnimalsLevel,
       {&ADCSS01A_decl, "WHERE ANIMNUMB = ?", {{0, "ANIMNUMB"}}},
       {&ADCSS01B_decl, "WHERE ANIMNUMB = ? ORDER BY FLASK, CANISTER", {{1, "ANIMNUMB"}}}},
      {kEveryAnimal},
      {{"ADATA01A", "IDENNUMB", "@s14", 14},
       {"ADCSS01A", "STRAWIDEN", "@s20", 20},
       {"ADCSS01B", "FLASK", "@s10", 10},
       {"ADCSS01B", "SEMSTOCK", "@n8.2", 8}}}},
    {"BM_HistoryReportBuild", "BM_HistoryReportBuildPlain", "history report (005), two transactions an animal", "005",
     {true,
      {kAnimalsLevel, {&ADHIS01A_decl, "WHERE ANIMNUMB = ? ORDER BY TRNDATE", {{0, "ANIMNUMB"}}}},
      {kEveryAnimal},
      {{"ADATA01A", "IDENNUMB", "@s14", 14}, {"ADHIS01A", "TRNDATE", "@d06B", 10}, {"ADHIS01A", "HISNUMB", "@n8", 8}}}},
    {"BM_ScoresReportBuild", "BM_ScoresReportBuildPlain", "condition score report (020), five an animal", "020",
     {true,
      {kAnimalsLevel, {&ADGRW03A_decl, "WHERE ANIMNUMB = ? ORDER BY EVALDATE", {{0, "ANIMNUMB"}}}},
      {kEveryAnimal},
      {{"ADATA01A", "IDENNUMB", "@s14", 14},
       {"ADGRW03A", "EVALDATE", "@d06B", 10},
       {"ADGRW03A", "CONDSCORE", "@n5.1", 5}}}},
    {"BM_ReproductionReportBuild", "BM_ReproductionReportBuildPlain",
     "reproduction report (016), four heats of the current lactation", "016",
     {true,
      {kAnimalsLevel,
       {&ADREP02A_decl, "WHERE ANIMNUMB = ? AND LACTNUMB = ? ORDER BY OESDATE, OESTIME",
        {{0, "ANIMNUMB"}, {0, "LACTNUMB"}}}},
      {kEveryAnimal},
      {{"ADATA01A", "IDENNUMB", "@s14", 14},
       {"ADREP02A", "OESDATE", "@d06B", 10},
       {"ADREP02A", "MATDATE", "@d06B", 10},
       {"ADREP02A", "LACTNUMB", "@n3", 3}}}},
    {"BM_CodesReportBuild", "BM_CodesReportBuildPlain", "user code report (029)", "029",
     {false,
      {{&GUSER01A_decl, "ORDER BY UCNUMBER", {}}},
      {{"GUSER01A", "USERCODE", 4, "ZZZ"}},
      {{"GUSER01A", "USERCODE", "@s3", 3}, {"GUSER01A", "UCDESCRIP", "@s30", 30}, {"GUSER01A", "UCNUMBER", "@n6", 6}}}},
    {"BM_GroupsReportBuild", "BM_GroupsReportBuildPlain", "production group report (027)", "027",
     {false,
      {{&HDATA06A_decl, "ORDER BY GROUPNUMB", {}}},
      {{"HDATA06A", "GROUPCODE", 4, "NONE"}},
      {{"HDATA06A", "GROUPCODE", "@s8", 8},
       {"HDATA06A", "GROUPDESC", "@s30", 30},
       {"HDATA06A", "GROUPNUMB", "@n8", 8}}}},
    {"BM_DispensaryReportBuild", "BM_DispensaryReportBuildPlain", "dispensary item report (025)", "025",
     {false,
      {{&GUSER02B_decl, "ORDER BY DPENNUMB", {}}},
      {{"GUSER02B", "DPENCODE", 4, "NONE"}},
      {{"GUSER02B", "DPENCODE", "@s6", 6},
       {"GUSER02B", "DPENDESC", "@s30", 30},
       {"GUSER02B", "DPENUNITS", "@n8.1", 8}}}},
};

// Family i's standard report is number i + 1.
std::uint32_t reportOf(const Family& f)
{
    return static_cast<std::uint32_t>(&f - kFamilies) + 1;
}

void FamiliesFlock::define()
{
    for (const Family& f : kFamilies) storeReport(*ctx, f.code, f.shape.criteria, f.shape.columns, reportOf(f));
}

void registerFamilies()
{
    for (const Family& f : kFamilies) {
        benchmark::RegisterBenchmark(f.engine, [&f](benchmark::State& state) {
            measure(state, engineBuild(familiesFlock(), reportOf(f)));
        })->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(f.twin, [&f](benchmark::State& state) {
            measure(state, plainReport(familiesFlock(), f.shape, reportOf(f)));
        })->Unit(benchmark::kMillisecond);
    }
}

// Print to the preview: the build, the sort, the totals and every page.
Work masterPreview()
{
    MasterFlock& f = masterFlock();
    auto run = std::make_shared<DataContext>(*f.db, f.errors);
    auto host = std::make_shared<reports::HeadlessReportHost>();
    host->userPrints(false);
    return [run, host] {
        udr::printStandardReport(*run, *host, standardReport(), kToday);
        return host->previewed() ? host->previewed()->pages.size() : std::size_t{0};
    };
}

void BM_MasterReportPreview(benchmark::State& state)
{
    measure(state, masterPreview(), "pages");
}
BENCHMARK(BM_MasterReportPreview)->Unit(benchmark::kMillisecond);

// The export: the same build with the export's line writer, written to a
// file put in place once whole.
Work masterExport()
{
    MasterFlock& f = masterFlock();
    auto run = std::make_shared<DataContext>(*f.db, f.errors);
    auto host = std::make_shared<reports::HeadlessReportHost>();
    const std::filesystem::path file = f.folder.dir / "MASTER.CSV";
    return [run, host, file] {
        auto plan = udr::printPlan(*run, standardReport(), true);
        return static_cast<std::size_t>(udr::ExportUserDefRep(*run, *host, *plan->member, 1, std::move(plan->columns),
                                                              std::move(plan->criteria), file, kToday)
                                            .value_or(0));
    };
}

void BM_MasterReportExport(benchmark::State& state)
{
    measure(state, masterExport(), "lines");
}
BENCHMARK(BM_MasterReportExport)->Unit(benchmark::kMillisecond);

Work masterTwinExport()
{
    auto twin = std::make_shared<MasterTwin>(masterFlock());
    return [twin] { return twin->exportLines(); };
}

void BM_MasterReportExportPlain(benchmark::State& state)
{
    measure(state, masterTwinExport(), "lines");
}
BENCHMARK(BM_MasterReportExportPlain)->Unit(benchmark::kMillisecond);

// The print to the preview, and the export, as the window runs them in a
// program that has just logged in: the whole process's resident memory at
// its highest during the job over where it stood just before (a figure at
// 2,000, 20,000 and 100,000 animals is one run each).
void masterMemory(benchmark::State& state, bool exporting)
{
    MasterFlock& f = masterFlock();
    double rise = 0;
    std::size_t made = 0;
    for (auto _ : state) {
        f.reopen();
        DataContext run(*f.db, f.errors);
        reports::HeadlessReportHost host;
        host.userPrints(false);
        const std::filesystem::path file = f.folder.dir / "MEMORY.CSV";
        bench::handBackFreed();
        bench::ResidentWatch watch;
        if (exporting) {
            auto plan = udr::printPlan(run, standardReport(), true);
            made = static_cast<std::size_t>(udr::ExportUserDefRep(run, host, *plan->member, 1, std::move(plan->columns),
                                                                  std::move(plan->criteria), file, kToday)
                                                .value_or(0));
        } else {
            udr::printStandardReport(run, host, standardReport(), kToday);
            made = host.previewed() ? host.previewed()->pages.size() : std::size_t{0};
        }
        rise = watch.riseMiB();
    }
    state.counters["rise_MiB"] = rise;
    state.counters[exporting ? "lines" : "pages"] = static_cast<double>(made);
}

void BM_MasterReportPreviewMemory(benchmark::State& state)
{
    masterMemory(state, false);
}
BENCHMARK(BM_MasterReportPreviewMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MasterReportExportMemory(benchmark::State& state)
{
    masterMemory(state, true);
}
BENCHMARK(BM_MasterReportExportMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// Each engine benchmark beside the benchmark it is measured against.
struct Pair {
    std::string engine;
    std::string twin;
    std::string label;
    std::function<Work()> makeEngine;
    std::function<Work()> makeTwin;
};
std::vector<Pair> pairs()
{
    std::vector<Pair> p = {
        {"BM_MasterReportBuild", "BM_MasterReportBuildPlain", "master report rows built and sorted",
         [] { return engineBuild(masterFlock()); }, masterTwinBuild},
    };
    for (const Family& f : kFamilies)
        p.push_back({f.engine, f.twin, f.label, [&f] { return engineBuild(familiesFlock(), reportOf(f)); },
                     [&f] { return plainReport(familiesFlock(), f.shape, reportOf(f)); }});
    p.push_back({"BM_MasterReportPreview", "BM_MasterReportBuild", "print to the preview / the build alone",
                 masterPreview, [] { return engineBuild(masterFlock()); }});
    p.push_back({"BM_MasterReportExport", "BM_MasterReportExportPlain", "master report exported", masterExport,
                 masterTwinExport});
    return p;
}

// Real and CPU seconds of one run of `work`.
struct Took {
    double real;
    double cpu;
};
double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
Took timed(const Work& work)
{
    const double cpu = cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(work());
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), cpuSeconds() - cpu};
}

// The median and the range of `values`.
std::string spread(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    char text[96];
    std::snprintf(text, sizeof text, "%.2f (%.2f-%.2f)", median, values.front(), values.back());
    return text;
}

// `rounds` rounds of each pair whose engine's name holds `only`: one run of
// each side, the engine first in even rounds and the twin first in odd ones,
// after one run of each unmeasured; each round's ratio of engine to twin, as
// the median and range over the rounds.
int runRounds(int rounds, const std::string& only)
{
    std::printf("%d interleaved rounds, engine / twin: real time, CPU time (median, range), medians in ms\n", rounds);
    for (const Pair& p : pairs()) {
        if (p.engine.find(only) == std::string::npos) continue;
        const Work engine = p.makeEngine();
        const Work twin = p.makeTwin();
        timed(engine);
        timed(twin);
        std::vector<double> real, cpu, engineMs, twinMs;
        for (int r = 0; r < rounds; ++r) {
            Took a{}, b{};
            if (r % 2 == 0) {
                a = timed(engine);
                b = timed(twin);
            } else {
                b = timed(twin);
                a = timed(engine);
            }
            real.push_back(a.real / b.real);
            cpu.push_back(a.cpu / b.cpu);
            engineMs.push_back(a.real * 1000);
            twinMs.push_back(b.real * 1000);
        }
        std::printf("  %-44s %s, %s; %s / %s ms\n", (p.engine + " / " + p.twin).c_str(), spread(real).c_str(),
                    spread(cpu).c_str(), spread(engineMs).c_str(), spread(twinMs).c_str());
        std::printf("    %s\n", p.label.c_str());
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

// With "--rounds=N" (and "--only=TEXT", a part of the engine benchmarks'
// names) the pairs are measured in N interleaved rounds, as runRounds tells,
// instead of by google's loop.
int main(int argc, char** argv)
{
    int rounds = 0;
    std::string only;
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.rfind("--rounds=", 0) == 0)
            rounds = std::atoi(argv[i] + 9);
        else if (arg.rfind("--only=", 0) == 0)
            only = std::string(arg.substr(7));
        else
            rest.push_back(argv[i]);
    }
    if (rounds > 0) return runRounds(rounds, only);
    int restCount = static_cast<int>(rest.size());
    benchmark::Initialize(&restCount, rest.data());
    registerFamilies();
    const std::vector<Pair> measured = pairs();
    vlk::bench::RatioReporter reporter("report time / plain SQLite making the same reads",
                                       [&measured](const std::string& name) {
                                           using Twin = std::pair<std::string, std::string>;
                                           if (name == "BM_UserDefinedSelection")
                                               return Twin{"BM_UserDefinedSelectionPlain",
                                                           "six criteria, 20,000 animals"};
                                           for (const Pair& p : measured)
                                               if (p.engine == name) return Twin{p.twin, p.label};
                                           return Twin{};
                                       });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
