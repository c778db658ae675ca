// The breeding registers over a registered flock with a year of 20,000
// lambings (a lamb on file for each, out of 10,000 ewes by 100 sires) and
// 5,000 animals that left it (culled or died, each with its reason): the
// lambing register's compile of the year, the registered notification
// compile of the lambings not yet sent and the cancellation register of the
// exits, each against plain SQLite making the reads the compile makes: its
// scan of the master records' few columns, its walks of whole rows along
// their keys, and the rows it fetches for each row it lists.
//
// The mating lists over a flock of 20,000 ewes (VLK_BENCH_EWES) with three
// lactations of two heats and two services each: the reproduction list and
// the service register against the same: the females walked, and for each
// the rows of her own the compile reads by their keys.
//
// Every compile fills its window's own work tables, the rows the window
// lists and prints: each twin writes the same rows again as the compile
// writes them (bench::StoredRows): the table emptied, then blocks of 256
// rows a transaction, each row binding the columns that differ from the
// table's defaults, after its reads.
//
// VLK_BENCH_LAMBINGS sets the number of lambings (20,000 unless given), the
// exits a quarter of them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_set>
#include <vector>

#include "analyses/cancellationregisteroptions.h"
#include "analyses/lambingregisteroptions.h"
#include "analyses/notificationcompile.h"
#include "analyses/reproductionlistoptions.h"
#include "analyses/serviceregisteroptions.h"
#include "batch/frame/batchframework.h"
#include "exchange/notificationexport.h"
#include "exchange/notificationwriters.h"
#include "residentmemory.h"
#include "plaindataset.h"
#include "benchdataset.h"
#include "plainconnection.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADHIS01B.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01D.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "compiledrows.h"
#include "plaincolumns.h"
#include "ratioreporter.h"
#include "runtime/workerprogress.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

std::uint32_t lambingsAsked()
{
    return bench::sizeAsked("VLK_BENCH_LAMBINGS", 20000);
}

const std::uint32_t kLambings = lambingsAsked();
const std::uint32_t kEwes = kLambings / 2;
const std::uint32_t kExits = kLambings / 4;
constexpr std::uint32_t kSires = 100;
const Date kToday = Date::fromYmd(2024, 6, 30);

struct RegisterFlock : bench::PlainDataSet<QuietUserPort> {

    RegisterFlock() : PlainDataSet("registers")
    {
        fill();
        openTwin();
    }
    void fill()
    {
        const std::uint16_t female = code("GENC", "001"), male = code("GENC", "002");
        const std::uint16_t alive = code("CANC", "000"), registered = code("REGC", "001");
        const std::uint16_t culled = code("CANC", "013"), died = code("CANC", "011");
        const std::uint16_t required = code("REQC", "001"), natural = code("IMPC", "001");
        const std::uint16_t country = code("CTYC", "ZA"), cull = code("CULC", "001"), unknown = code("MOCC", "UNK");
        WriteScope scope(*ctx);
        bench::addFlockAndBreed(*ctx, [](HDHBT::Record& b) { b.MEMNUMB = "1234"; });
        auto mark = ctx->access<HDATA01D>();
        mark->clear();
        mark.rec().INTNUMB = 1;
        mark.rec().BRDNUMB = 1;
        mark.rec().HDM = "BV";
        mark.rec().ACTDATE = Date::fromYmd(2015, 1, 1);
        mark->insert();
        auto animal = ctx->access<ADATA01A>();
        auto pedigree = ctx->access<ADATA01B>();
        const auto add = [&](std::uint32_t n, std::string iden, std::uint16_t gender, std::uint16_t status) {
            animal->clear();
            bench::fillAnimal(animal.rec(), n, std::move(iden), gender, status);
            animal.rec().REGNUMB = "1230";
            animal.rec().REGSTATUS = registered;
            animal.rec().LACTNUMB = gender == female ? 2 : 0;
            animal->insert();
            pedigree->clear();
            pedigree.rec().ANIMNUMB = n;
            pedigree.rec().SIRENUMB = n > kSires ? 1 + n % kSires : 0;
            pedigree->insert();
        };
        for (std::uint32_t s = 1; s <= kSires; ++s) add(s, "SIRE" + std::to_string(1000 + s), male, alive);
        for (std::uint32_t e = 1; e <= kEwes; ++e) add(kSires + e, "EWE" + std::to_string(100000 + e), female, alive);
        auto lambing = ctx->access<ADREP01A>();
        const std::uint32_t firstLamb = kSires + kEwes + 1;
        for (std::uint32_t l = 1; l <= kLambings; ++l) {
            const std::uint32_t lamb = firstLamb + l;
            const std::string iden = "BV24" + std::to_string(100000 + l);
            add(lamb, iden, l % 2 ? female : male, alive);
            lambing->clear();
            auto& r = lambing.rec();
            r.BNOTNUMB = l;
            r.ANIMNUMB = r.GDAMNUMB = kSires + 1 + (l - 1) % kEwes;
            r.SIRENUMB = 1 + l % kSires;
            r.CALFDATE = kToday.addDays(-static_cast<std::int32_t>(l % 365));
            r.LACTNUMB = 2;
            r.PROGNUMB = lamb;
            r.PROGIDEN = iden;
            r.PROGNAME = "Lamb " + std::to_string(l);
            r.PROGHRDNUMB = 1;
            r.BRDCODE = r.DAMBRDCODE = "DOP";
            r.GENDER = l % 2 ? female : male;
            r.REQREGSTS = required;
            r.IMPREGNATION = natural;
            r.COUNTRY = country;
            r.BNOTFLAG = "U";
            r.BNOTTYPE = "P";
            lambing->insert();
        }
        auto history = ctx->access<ADHIS01A>();
        auto reason = ctx->access<ADHIS01B>();
        const std::uint32_t firstExit = firstLamb + kLambings + 1;
        for (std::uint32_t x = 0; x < kExits; ++x) {
            const std::uint32_t n = firstExit + x;
            const bool culling = x % 2 == 0;
            const Date out = kToday.addDays(-static_cast<std::int32_t>(x % 300));
            add(n, "OUT" + std::to_string(100000 + x), female, culling ? culled : died);
            animal.rec().OUTDATE = out;
            animal->update();
            history->clear();
            history.rec().HISNUMB = x + 1;
            history.rec().ANIMNUMB = n;
            history.rec().CANCODE = culling ? culled : died;
            history.rec().TRNDATE = out;
            history->insert();
            reason->clear();
            reason.rec().HISNUMB = x + 1;
            reason.rec().CULLREASON = culling ? cull : unknown;
            reason->insert();
        }
        scope.commit();
    }

    void readAll(const TableDecl& decl, const std::string& order) { bench::readAllRows(plain, *db, decl, order); }
};

RegisterFlock& flock()
{
    return bench::shared<RegisterFlock>();
}

// A compile run again and again on a window context of its own, the rows it
// wrote counted.
template <class Compile>
void compileRows(benchmark::State& state, Compile compile)
{
    RegisterFlock& f = flock();
    DataContext window(*f.db, f.errors);
    std::uint32_t rows = 0;
    for (auto _ : state) {
        WorkerProgress progress;
        rows = compile(window, progress);
    }
    state.counters["rows"] = rows;
}

void BM_LambingRegister(benchmark::State& state)
{
    analyses::LambingRegisterOptions options;
    options.first = kToday.addDays(-364);
    options.last = kToday;
    compileRows(state, [&](DataContext& window, WorkerProgress& progress) {
        return analyses::compileLambingRegister(window, options, progress).rows;
    });
}
BENCHMARK(BM_LambingRegister)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RegisteredNotifications(benchmark::State& state)
{
    const analyses::NotificationPair pair{1, "DOP", "021"};
    compileRows(state, [&](DataContext& window, WorkerProgress& progress) {
        return analyses::compileNotifications(window, false, pair, progress).lambs;
    });
}
BENCHMARK(BM_RegisteredNotifications)->Unit(benchmark::kMillisecond)->Iterations(1);

// The master records a block of 256 lambings names (the dam, lamb, sire and
// genetic dam), read by hand as the compile reads them: the columns it
// shows and tests of each animal, each number once a block.
struct NamedAnimals {
    explicit NamedAnimals(bench::PlainDataSet<QuietUserPort>& f)
        : named(f.plain, *f.db, ADATA01A_decl, ADAMD::ANIMNUMB,
                {ADAMD::ANIMNUMB, ADAMD::HRDNUMB, ADAMD::GENDER, ADAMD::INHRDSTATUS, ADAMD::REGSTATUS, ADAMD::WISA,
                 ADAMD::BRDGNUMB, ADAMD::PRODNUMB, ADAMD::FEEDNUMB, ADAMD::IDENNUMB, ADAMD::REGNUMB, ADAMD::BRDCODE,
                 ADAMD::TATNUMB, ADAMD::BLDNUMB}),
          columns{bench::columnAfterRowid(*f.db, ADREP01A_decl, "ANIMNUMB"),
                  bench::columnAfterRowid(*f.db, ADREP01A_decl, "PROGNUMB"),
                  bench::columnAfterRowid(*f.db, ADREP01A_decl, "SIRENUMB"),
                  bench::columnAfterRowid(*f.db, ADREP01A_decl, "GDAMNUMB")}
    {
    }
    // A lambing's animals wanted; a block's read when it is full.
    void lambing(sqlite3_stmt* st)
    {
        for (const int c : columns) named.want(sqlite3_column_int64(st, c));
        if (++held == 256) end();
    }
    void end()
    {
        named.read();
        held = 0;
    }
    bench::PlainNamed named;
    const int columns[4];
    int held = 0;
};

// The lambings walked whole along their notice numbers, the animals each
// block names read; the compile's rows written again.
void BM_LambingRegisterPlain(benchmark::State& state)
{
    RegisterFlock& f = flock();
    analyses::LambingRegisterOptions options;
    options.first = kToday.addDays(-364);
    options.last = kToday;
    static const bench::WorkRows written(*f.db, f.errors, f.plain, {&WRKTAB01_decl},
                                         [&](DataContext& window, WorkerProgress& progress) {
                                             analyses::compileLambingRegister(window, options, progress);
                                         });
    bench::PlainRead lambings(f.plain, *f.db, ADREP01A_decl, "ORDER BY BNOTNUMB");
    NamedAnimals animals(f);
    for (auto _ : state) {
        lambings.run([&](sqlite3_stmt* st) { animals.lambing(st); });
        animals.end();
        written.writeAgain();
    }
    state.counters["rows"] = static_cast<double>(written.rows());
}
BENCHMARK(BM_LambingRegisterPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

// The lambings unresolved, then resolved, walked whole along their flag,
// the animals each block names read, and the flock's designation mark read
// for each birth date the recorded lambs have (its flock/breed parameters
// and its latest mark); the history transactions of either flag walked, each
// with its animal fetched; the compile's rows written again.
void BM_NotificationsPlain(benchmark::State& state)
{
    RegisterFlock& f = flock();
    const analyses::NotificationPair pair{1, "DOP", "021"};
    static const bench::WorkRows written(*f.db, f.errors, f.plain, {&WRKTAB02_decl},
                                         [&](DataContext& window, WorkerProgress& progress) {
                                             analyses::compileNotifications(window, false, pair, progress);
                                         });
    bench::PlainRead lambings(f.plain, *f.db, ADREP01A_decl, "WHERE BNOTFLAG = ? ORDER BY BNOTFLAG, rowid");
    bench::PlainRead membership(f.plain, *f.db, HDATA01B_decl, "WHERE HRDNUMB = ? AND BRDCODE = ? LIMIT 1");
    bench::PlainRead mark(f.plain, *f.db, HDATA01D_decl,
                          "WHERE BRDNUMB = ? AND ACTDATE <= ? ORDER BY BRDNUMB DESC, ACTDATE DESC, rowid LIMIT 1");
    bench::PlainRead history(f.plain, *f.db, ADHIS01A_decl, "WHERE CNOTFLAG = ? ORDER BY CNOTFLAG, rowid");
    bench::PlainRead animal(f.plain, *f.db, ADATA01A_decl, "WHERE ANIMNUMB = ? LIMIT 1");
    const int flockColumn = bench::columnAfterRowid(*f.db, ADREP01A_decl, "PROGHRDNUMB");
    const int breedColumn = bench::columnAfterRowid(*f.db, ADREP01A_decl, "BRDCODE");
    const int bornColumn = bench::columnAfterRowid(*f.db, ADREP01A_decl, "CALFDATE");
    const int memberColumn = bench::columnAfterRowid(*f.db, HDATA01B_decl, "BRDNUMB");
    const int animalColumn = bench::columnAfterRowid(*f.db, ADHIS01A_decl, "ANIMNUMB");
    const auto text = [](sqlite3_stmt* st, int c) {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, c)),
                           static_cast<std::size_t>(sqlite3_column_bytes(st, c)));
    };
    NamedAnimals animals(f);
    for (auto _ : state) {
        std::set<std::tuple<std::int64_t, std::string, std::int64_t>> marked;
        for (const char* flag : {"U", "R"}) {
            lambings.bind(1, std::string_view(flag)).run([&](sqlite3_stmt* st) {
                animals.lambing(st);
                const std::int64_t flock = sqlite3_column_int64(st, flockColumn);
                const std::string breed = text(st, breedColumn);
                const std::int64_t born = sqlite3_column_int64(st, bornColumn);
                if (!marked.emplace(flock, breed, born).second) return;
                std::int64_t member = 0;
                membership.bind(1, flock).bind(2, breed).run(
                    [&](sqlite3_stmt* m) { member = sqlite3_column_int64(m, memberColumn); });
                if (member != 0) mark.bind(1, member).bind(2, born).run();
            });
            animals.end();
            history.bind(1, std::string_view(flag)).run([&](sqlite3_stmt* st) {
                animal.bind(1, sqlite3_column_int64(st, animalColumn)).run();
            });
        }
        written.writeAgain();
    }
    state.counters["rows"] = static_cast<double>(written.rows());
}
BENCHMARK(BM_NotificationsPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CancellationRegister(benchmark::State& state)
{
    analyses::CancellationRegisterOptions options;
    options.first = kToday.addDays(-364);
    options.last = kToday;
    compileRows(state, [&](DataContext& window, WorkerProgress& progress) {
        return analyses::compileCancellationRegister(window, options, progress).rows;
    });
}
BENCHMARK(BM_CancellationRegister)->Unit(benchmark::kMillisecond)->Iterations(1);

// The master records walked whole along their numbers, and for each animal
// that left in the period its history transaction of that day fetched and the
// transaction's reasons read; the compile's rows written again.
void BM_ExitsPlain(benchmark::State& state)
{
    RegisterFlock& f = flock();
    analyses::CancellationRegisterOptions options;
    options.first = kToday.addDays(-364);
    options.last = kToday;
    static const bench::WorkRows written(*f.db, f.errors, f.plain, {&WRKTAB01_decl, &WRKTAB02_decl},
                                         [&](DataContext& window, WorkerProgress& progress) {
                                             analyses::compileCancellationRegister(window, options, progress);
                                         });
    bench::PlainRead animals(f.plain, *f.db, ADATA01A_decl, "ORDER BY ANIMNUMB");
    bench::PlainRead history(f.plain, *f.db, ADHIS01A_decl, "WHERE ANIMNUMB = ? AND TRNDATE = ? LIMIT 1");
    bench::PlainRead reasons(f.plain, *f.db, ADHIS01B_decl, "WHERE HISNUMB = ? ORDER BY HISNUMB, rowid");
    const int numberColumn = bench::columnAfterRowid(*f.db, ADATA01A_decl, "ANIMNUMB");
    const int outColumn = bench::columnAfterRowid(*f.db, ADATA01A_decl, "OUTDATE");
    const int transactionColumn = bench::columnAfterRowid(*f.db, ADHIS01A_decl, "HISNUMB");
    for (auto _ : state) {
        animals.run([&](sqlite3_stmt* st) {
            const std::int64_t out = sqlite3_column_int64(st, outColumn);
            if (out < options.first.count() || out > options.last.count()) return;
            std::int64_t transaction = 0;
            history.bind(1, sqlite3_column_int64(st, numberColumn)).bind(2, out).run([&](sqlite3_stmt* h) {
                transaction = sqlite3_column_int64(h, transactionColumn);
            });
            if (transaction != 0) reasons.bind(1, transaction).run();
        });
        written.writeAgain();
    }
    state.counters["rows"] = static_cast<double>(written.rows());
}
BENCHMARK(BM_ExitsPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

std::uint32_t matingEwes()
{
    return bench::sizeAsked("VLK_BENCH_EWES", 20000);
}

struct MatingFlock : bench::PlainDataSet<QuietUserPort> {
    const std::uint32_t ewes = matingEwes();

    MatingFlock() : PlainDataSet("matinglists")
    {
        fill();
        openTwin();
    }
    void fill()
    {
        const auto code = [this](const char* category, const char* value) {
            return common::GetIntSystemCodeData(*ctx, category, "000", value);
        };
        const std::uint16_t female = code("GENC", "001"), male = code("GENC", "002"), alive = code("CANC", "000");
        const std::uint16_t heat = code("OESC", "001"), served = code("IMPC", "003");
        WriteScope scope(*ctx);
        bench::addFlockAndBreed(*ctx);
        auto animal = ctx->access<ADATA01A>();
        auto pedigree = ctx->access<ADATA01B>();
        auto cycle = ctx->access<ADREP02A>();
        for (std::uint32_t s = 1; s <= kSires; ++s) {
            animal->clear();
            bench::fillAnimal(animal.rec(), s, "SIRE" + std::to_string(1000 + s), male, alive);
            animal->insert();
        }
        std::uint32_t rows = 0;
        for (std::uint32_t e = 1; e <= ewes; ++e) {
            const std::uint32_t n = kSires + e;
            animal->clear();
            bench::fillAnimal(animal.rec(), n, "EWE" + std::to_string(100000 + e), female, alive);
            animal.rec().LACTNUMB = 3;
            animal.rec().LACTSTATUS = 1;
            animal.rec().FERTSTATUS = 1;
            animal.rec().LASTCALFDATE = kToday.addDays(-120);
            animal->insert();
            pedigree->clear();
            pedigree.rec().ANIMNUMB = n;
            pedigree.rec().SIRENUMB = 1 + e % kSires;
            // A dam among the ewes, spread over them: nearly every ewe names
            // a dam of her own.
            pedigree.rec().GDAMNUMB = kSires + 1 + static_cast<std::uint32_t>((std::uint64_t{e} * 7919) % ewes);
            pedigree->insert();
            for (std::uint16_t lactation = 1; lactation <= 3; ++lactation)
                for (int i = 0; i < 4; ++i) {
                    const Date d = kToday.addDays(-120 - 365 * (3 - lactation) + 20 * i);
                    cycle->clear();
                    auto& r = cycle.rec();
                    r.OESNUMB = ++rows;
                    r.ANIMNUMB = n;
                    r.LACTNUMB = lactation;
                    r.OESDATE = d;
                    r.OESTIME = Time::fromHms(6, 0);
                    r.OESCODE = heat;
                    if (i % 2 == 1) {
                        r.MATDATE = d;
                        r.MATTIME = Time::fromHms(18, 0);
                        r.IMPREGNATION = served;
                        r.SIRENUMB = 1 + (e + i) % kSires;
                    }
                    cycle->insert();
                }
        }
        scope.commit();
    }

    void readAll(const TableDecl& decl, const std::string& order) { bench::readAllRows(plain, *db, decl, order); }
};

MatingFlock& matings()
{
    return bench::shared<MatingFlock>();
}

template <class Compile>
void compileMatingRows(benchmark::State& state, Compile compile)
{
    MatingFlock& f = matings();
    DataContext window(*f.db, f.errors);
    std::uint32_t rows = 0;
    for (auto _ : state) {
        WorkerProgress progress;
        rows = compile(window, progress);
    }
    state.counters["rows"] = rows;
}

void BM_ReproductionList(benchmark::State& state)
{
    compileMatingRows(state, [](DataContext& window, WorkerProgress& progress) {
        return analyses::CompileReproductionList(window, {}, kToday, progress).rows;
    });
}
BENCHMARK(BM_ReproductionList)->Unit(benchmark::kMillisecond)->Iterations(1);

// The reproduction list's Compile on a connection of its own just opened
// (bench::compileMemory; VLK_BENCH_EWES 2,000, 20,000 and 100,000): a row a
// ewe, her sire's and dam's identities among what it reads.
void BM_ReproductionListMemory(benchmark::State& state)
{
    bench::compileMemory(state, matings(), "rows", [](DataContext& window, WorkerProgress& progress) {
        return analyses::CompileReproductionList(window, {}, kToday, progress).rows;
    });
}
BENCHMARK(BM_ReproductionListMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ServiceRegister(benchmark::State& state)
{
    analyses::ServiceRegisterOptions options;
    options.type = "C";
    compileMatingRows(state, [&](DataContext& window, WorkerProgress& progress) {
        return analyses::compileServiceRegister(window, options, kToday, progress).rows;
    });
}
BENCHMARK(BM_ServiceRegister)->Unit(benchmark::kMillisecond)->Iterations(1);

// The females walked whole along their gender, and for each her current
// lactation's heats and services read along its key, the latest weighing and
// condition score, her pedigree, and (the reproduction list) her latest
// recommendation; each sire and parent met read once; the compile's rows
// written again.
template <class Compile>
void matingsPlain(benchmark::State& state, bool recommendations, Compile compile)
{
    MatingFlock& f = matings();
    static const bench::WorkRows written(*f.db, f.errors, f.plain, {&WRKTAB01_decl}, compile);
    bench::PlainRead females(f.plain, *f.db, ADATA01A_decl, "WHERE GENDER = ? ORDER BY GENDER, rowid");
    bench::PlainRead events(f.plain, *f.db, ADREP02A_decl,
                            "WHERE ANIMNUMB = ? AND LACTNUMB = ? "
                            "ORDER BY ANIMNUMB, LACTNUMB, OESDATE DESC, OESTIME DESC, rowid");
    bench::PlainRead weighing(f.plain, *f.db, ADGRW01A_decl,
                              "WHERE ANIMNUMB = ? ORDER BY ANIMNUMB, MEASDATE DESC, rowid LIMIT 1");
    bench::PlainRead score(f.plain, *f.db, ADGRW03A_decl,
                           "WHERE ANIMNUMB = ? ORDER BY ANIMNUMB, EVALDATE DESC, rowid LIMIT 1");
    bench::PlainRead recommendation(f.plain, *f.db, ADREP03A_decl,
                                    "WHERE ANIMNUMB = ? AND RECOTYPE = 'N' "
                                    "ORDER BY ANIMNUMB, RECOTYPE, RECODATE DESC, rowid LIMIT 1");
    bench::PlainRead pedigree(f.plain, *f.db, ADATA01B_decl, "WHERE ANIMNUMB = ? LIMIT 1");
    bench::PlainRead identity(f.plain, *f.db, ADATA01A_decl, "WHERE ANIMNUMB = ? LIMIT 1");
    const int numberColumn = bench::columnAfterRowid(*f.db, ADATA01A_decl, "ANIMNUMB");
    const int lactationColumn = bench::columnAfterRowid(*f.db, ADATA01A_decl, "LACTNUMB");
    const int serviceSireColumn = bench::columnAfterRowid(*f.db, ADREP02A_decl, "SIRENUMB");
    const int sireColumn = bench::columnAfterRowid(*f.db, ADATA01B_decl, "SIRENUMB");
    const int damColumn = bench::columnAfterRowid(*f.db, ADATA01B_decl, "GDAMNUMB");
    const std::int64_t female = f.code("GENC", "001");
    for (auto _ : state) {
        std::unordered_set<std::int64_t> known;
        const auto identityOf = [&](std::int64_t animal) {
            if (animal != 0 && known.insert(animal).second) identity.bind(1, animal).run();
        };
        females.bind(1, female).run([&](sqlite3_stmt* st) {
            const std::int64_t ewe = sqlite3_column_int64(st, numberColumn);
            events.bind(1, ewe).bind(2, sqlite3_column_int64(st, lactationColumn)).run([&](sqlite3_stmt* e) {
                identityOf(sqlite3_column_int64(e, serviceSireColumn));
            });
            if (recommendations) recommendation.bind(1, ewe).run();
            weighing.bind(1, ewe).run();
            score.bind(1, ewe).run();
            pedigree.bind(1, ewe).run([&](sqlite3_stmt* p) {
                identityOf(sqlite3_column_int64(p, sireColumn));
                identityOf(sqlite3_column_int64(p, damColumn));
            });
        });
        written.writeAgain();
    }
    state.counters["rows"] = static_cast<double>(written.rows());
}

void BM_ReproductionListPlain(benchmark::State& state)
{
    matingsPlain(state, true, [](DataContext& window, WorkerProgress& progress) {
        analyses::CompileReproductionList(window, {}, kToday, progress);
    });
}
BENCHMARK(BM_ReproductionListPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ServiceRegisterPlain(benchmark::State& state)
{
    analyses::ServiceRegisterOptions options;
    options.type = "C";
    matingsPlain(state, false, [&](DataContext& window, WorkerProgress& progress) {
        analyses::compileServiceRegister(window, options, kToday, progress);
    });
}
BENCHMARK(BM_ServiceRegisterPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

// Comms > Export Registered Notification Data over every lambing not yet
// sent, as its window runs it: the list compiled, Select All, the lamb file
// written and the lambings marked sent; on a connection of its own just
// opened, the whole process's rise over its resident memory just before
// (one run each at VLK_BENCH_LAMBINGS 2,000, 20,000 and 100,000). The
// lambings are then put back as not sent, for the rounds of the compile.
void BM_NotificationExportMemory(benchmark::State& state)
{
    RegisterFlock& f = flock();
    double rise = 0;
    std::uint32_t compiled = 0;
    std::uint32_t written = 0;
    for (auto _ : state) {
        {
            auto db = dict::openDataSet(f.paths, OpenMode::Existing);
            DataContext window(*db, f.errors);
            bench::handBackFreed();
            bench::ResidentWatch watch;
            exchange::CompiledPair pair;
            compiled = exchange::compileRegisteredNotifications(window, 1, "DOP", pair).lambs;
            batch::markRows(window, "ExpVozeLambNotificationTransactions", batch::MarkCommand::SelectAll);
            exchange::ExportRun run;
            run.file = f.folder.dir / "ELNT.TXT";
            run.sequence = 1;
            run.flock = 1;
            run.member = 1234;
            run.breed = "DOP";
            run.today = kToday;
            written = exchange::ExportVozeLambNotifications(window, run).written;
            rise = watch.riseMiB();
        }
        state.PauseTiming();
        bench::Through(*f.db).exec("UPDATE ADREP01A SET BNOTFLAG = 'U', BNOTDATE = 0");
        state.ResumeTiming();
    }
    state.counters["compiled"] = compiled;
    state.counters["written"] = written;
    state.counters["rise_MiB"] = rise;
}
BENCHMARK(BM_NotificationExportMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The lambing register's Compile of the year and the registered
// notification compile, each on a connection of its own just opened
// (bench::compileMemory; VLK_BENCH_LAMBINGS 2,000, 20,000 and 100,000), the
// animals they name read as their lambings are walked.
void BM_LambingRegisterMemory(benchmark::State& state)
{
    analyses::LambingRegisterOptions options;
    options.first = kToday.addDays(-364);
    options.last = kToday;
    bench::compileMemory(state, flock(), "rows", [&](DataContext& window, WorkerProgress& progress) {
        return analyses::compileLambingRegister(window, options, progress).rows;
    });
}
BENCHMARK(BM_LambingRegisterMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_RegisteredNotificationsMemory(benchmark::State& state)
{
    const analyses::NotificationPair pair{1, "DOP", "021"};
    bench::compileMemory(state, flock(), "lambs", [&](DataContext& window, WorkerProgress& progress) {
        return analyses::compileNotifications(window, false, pair, progress).lambs;
    });
}
BENCHMARK(BM_RegisteredNotificationsMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::string lambings = std::to_string(kLambings) + " lambings";
    const std::string ewes = std::to_string(matingEwes()) + " ewes";
    const char* title = "compile / plain SQLite making its reads and writing its rows";
    vlk::bench::RatioReporter reporter(title, [&](const std::string& name) {
        using Twin = std::pair<std::string, std::string>;
        if (name == "BM_LambingRegister") return Twin{"BM_LambingRegisterPlain", "lambing register, " + lambings};
        if (name == "BM_RegisteredNotifications")
            return Twin{"BM_NotificationsPlain", "registered notifications, " + lambings};
        if (name == "BM_ReproductionList") return Twin{"BM_ReproductionListPlain", "reproduction list, " + ewes};
        if (name == "BM_ServiceRegister") return Twin{"BM_ServiceRegisterPlain", "service register, " + ewes};
        if (name == "BM_CancellationRegister")
            return Twin{"BM_ExitsPlain", "cancellation register, " + std::to_string(kExits) + " exits"};
        return Twin{};
    });
    return reporter.runRounds();
}
