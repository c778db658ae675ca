// A user-defined selection of six criteria run over 20,000 animals, each with
// its pedigree and three weighings: the gender's code (a look-up), the birth
// date and the name of the master record, the pedigree's sire, the age in
// days (a computed field) and the newest mass (a related-animal statistic).
// The twin walks the same animals with plain prepared SQLite statements and
// makes the same reads in the same order, each test stopping at the first
// that fails: the gender code, the pedigree, the master record the age is
// computed from, and the newest weighing.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "benchdataset.h"
#include "plainconnection.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER08A.h"
#include "dictionary/generated/GUSER08B.h"
#include "plaincolumns.h"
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

// A text column's value as the record holds it, trailing blanks aside.
std::string_view clipped(sqlite3_stmt* st, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    std::string_view s(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st, column)));
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

struct SelectionFlock : bench::BenchDataSet<SilentPort> {
    sqlite3* plain = nullptr;
    GURSH::Record header;
    std::int64_t massUnits = 0;   // 30 Kg as WEIGHT stores it

    SelectionFlock() : BenchDataSet("udr")
    {
        fill();
        select();
        plain = bench::openPlain(paths);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(plain, "SELECT WEIGHT FROM ADGRW01A WHERE ANIMNUMB = 1 AND MEASDATE = ?", -1, &st, nullptr);
        sqlite3_bind_int64(st, 1, kToday.addDays(-10).count());
        if (sqlite3_step(st) == SQLITE_ROW) massUnits = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
    }
    ~SelectionFlock()
    {
        sqlite3_close_v2(plain);
        ctx.reset();
        db.reset();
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

    std::uint32_t field(std::string_view table, std::string_view name)
    {
        auto t = ctx->access<GDATA00C>();
        t->clear();
        t.rec().TABNAME = std::string(table);
        t->fetch(GDTAB::TABNAMEK);
        auto f = ctx->access<GDATA00D>();
        f->clear();
        f.rec().TABNUMB = t.rec().TABNUMB;
        f.rec().FLDNAME = std::string(name);
        if (f->fetch(GDFLD::TABNUMBFLDNAMEK) != 0) std::abort();
        return f.rec().FLDNUMB;
    }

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
    const auto one = [](sqlite3_stmt* st, std::int64_t key, bench::TypedRow& row) {
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, key);
        if (sqlite3_step(st) != SQLITE_ROW) return false;
        row.read(st);
        return true;
    };
    std::int64_t passed = 0;
    for (auto _ : state) {
        passed = 0;
        sqlite3_reset(animals);
        while (sqlite3_step(animals) == SQLITE_ROW) {
            animalRow.read(animals);
            const std::int64_t animal = sqlite3_column_int64(animals, number);
            if (!one(code, sqlite3_column_int64(animals, gender), codeRow) || clipped(code, syscode) != "001") continue;
            if (sqlite3_column_int64(animals, born) < kBornFrom.count()) continue;
            if (clipped(animals, name).find("Ewe") == std::string_view::npos) continue;
            if (!one(pedigree, animal, pedigreeRow) || sqlite3_column_int64(pedigree, sire) == 0) continue;
            if (!one(master, animal, masterRow) || kToday.count() - sqlite3_column_int64(master, born) <= 200) continue;
            if (!one(newest, animal, weighingRow) || sqlite3_column_int64(newest, weight) < f.massUnits) continue;
            ++passed;
        }
    }
    state.counters["passed"] = static_cast<double>(passed);
    for (sqlite3_stmt* st : {animals, code, pedigree, master, newest}) sqlite3_finalize(st);
}
BENCHMARK(BM_UserDefinedSelectionPlain)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    vlk::bench::RatioReporter reporter("selection time / plain SQLite making the same reads", [](const std::string& name) {
        using Twin = std::pair<std::string, std::string>;
        if (name == "BM_UserDefinedSelection")
            return Twin{"BM_UserDefinedSelectionPlain", "six criteria, 20,000 animals"};
        return Twin{};
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
