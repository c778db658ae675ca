// The version upgrade's steps over the animal data (progeny counts, semen
// usage, tattoo numbers, breed codes, birth siblings) on a data set of
// 100,000 animals of the previous version (VLK_BENCH_ANIMALS sets another
// number, 2,000 at least), against a twin doing the same
// reads and writes with plain SQLite in the same number of transactions.
//
// The flock: ten generations of 10,000, each lamb by one of a hundred rams
// and a ewe of the generation before, with its pedigree and lambing record,
// its dam's mating by that ram, a semen stock header per ram, a tattoo number
// still unsplit, and a third of the animals and lambings under the old breed
// code DOH. Before each timed run the data set is taken back to that state
// (untimed, through the side's own connection), so every run upgrades it
// whole. The ratio is printed after the
// table; the goal is at most 1.5.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "benchdataset.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01D.h"
#include "maintenance/animaldata.h"
#include "maintenance/breedcodes.h"
#include "maintenance/versionupgrade.h"
#include "plainconnection.h"
#include "ratioreporter.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

constexpr std::uint32_t kGenerations = 10;
// These rams sit at the even places 2 to 200 of a generation, which is why kGeneration is kept at
// 200 or more: with fewer animals sireOf would point past the generation it picks from.
constexpr std::uint32_t kRams = 100;
// Each generation holds its hundred rams' numbers.
const std::uint32_t kGeneration = std::max<std::uint32_t>(2 * kRams, bench::animalsAsked(100000) / kGenerations);
// The number asked for is rounded down to a multiple of ten: 25,005 gives generations of 2,500 and
// 25,000 animals. The item counts and the printed label use this number, not the one asked for.
const std::uint32_t kAnimals = kGeneration * kGenerations;

// Valid from the second generation on, since for the first one the unsigned subtraction would
// wrap. At 10,000 a generation, animal 10,001 has before = 0 and the sire 0 + 2 + 1 * 2 = 4. The
// lambs go round the hundred rams in turn, so each ram gets a hundred of them.
std::uint32_t sireOf(std::uint32_t n)
{
    const std::uint32_t before = ((n - 1) / kGeneration - 1) * kGeneration;
    return before + 2 + (n % kRams) * 2;   // the even numbers are rams
}
// Same precondition as sireOf. For animal 10,001 of 10,000 a generation, 130,013 % 5,000 = 13 and
// the dam is 0 + 1 + 26 = 27. As 13 shares no factor with 5,000, the lambs reach all 5,000 ewes,
// two lambs each (n and n + 5,000).
std::uint32_t damOf(std::uint32_t n)
{
    const std::uint32_t before = ((n - 1) / kGeneration - 1) * kGeneration;
    return before + 1 + ((n * 13) % (kGeneration / 2)) * 2;   // the odd numbers are ewes
}

struct Flock : bench::BenchDataSet<QuietUserPort> {
    // Internal numbers of the system codes, in the order the rows below pick them: GENC 001 and
    // 002 (odd and even animals), IMPC 003, 004 and 007, and the identification method. The tables
    // store these numbers; Plain::code turns them back into codes.
    std::uint16_t codes[6];
    Flock() : BenchDataSet("krn")
    {
        DataContext& c = *ctx;
        codes[0] = common::GetIntSystemCodeData(c, "GENC", "000", "001");
        codes[1] = common::GetIntSystemCodeData(c, "GENC", "000", "002");
        codes[2] = common::GetIntSystemCodeData(c, "IMPC", "000", "003");
        codes[3] = common::GetIntSystemCodeData(c, "IMPC", "000", "004");
        codes[4] = common::GetIntSystemCodeData(c, "IMPC", "000", "007");
        codes[5] = common::GetIntSystemCodeData(c, "IDMC", "AFO", "001");
        WriteScope bulk(c);
        auto membership = c.access<HDATA01B>();
        auto marks = c.access<HDATA01D>();
        std::uint32_t row = 0;
        // One membership per breed code, both of flock 1 and both with the mark AB, so animals
        // under either code find a mark when their tattoo is split. The marks start on 1 January
        // 2000, before the earliest birth on 1 September 2000, as the search takes marks dated up
        // to the birth.
        for (const char* breed : {"DOP", "DOH"}) {
            membership->clear();
            membership.rec().BRDNUMB = ++row;
            membership.rec().HRDNUMB = 1;
            membership.rec().BRDCODE = breed;
            membership->tryInsert();
            marks->clear();
            marks.rec().INTNUMB = row;
            marks.rec().BRDNUMB = row;
            marks.rec().HDM = "AB";
            marks.rec().ACTDATE = Date::fromYmd(2000, 1, 1);
            marks->tryInsert();
        }
        auto animals = c.access<ADATA01A>();
        auto pedigree = c.access<ADATA01B>();
        auto lambings = c.access<ADREP01A>();
        auto matings = c.access<ADREP02A>();
        auto headers = c.access<ADCSS01A>();
        for (std::uint32_t n = 1; n <= kAnimals; ++n) {
            const int year = 2000 + static_cast<int>((n - 1) / kGeneration);
            animals->clear();
            auto& a = animals.rec();
            a.ANIMNUMB = n;
            a.HRDNUMB = 1;
            a.IDENNUMB = "K" + std::to_string(n);
            a.BRDCODE = "DOP";
            a.GENDER = codes[n % 2 == 0 ? 1 : 0];
            a.IDNMETHOD = codes[5];
            a.BRTDATE = Date::fromYmd(year, 9, 1);
            char tattoo[16];
            // Mark, two-digit year and the place in the generation counted from 0: animal 10,024
            // of 10,000 a generation, born in 2001, gets AB010023. The mark and year must match
            // what the tattoo step works out from HDATA01D and BRTDATE, or the animal is passed
            // over.
            std::snprintf(tattoo, sizeof tattoo, "AB%02d%04u", year % 100, (n - 1) % kGeneration);
            a.TATNUMB = tattoo;
            animals->tryInsert();
            // The first generation has no parents, so it gets no pedigree, lambing or mating; its
            // even numbers up to 200 still need stock headers, because sireOf picks them for the
            // second generation.
            if (n <= kGeneration) {
                if (n % 2 == 0 && n <= 2 * kRams) {
                    headers->clear();
                    headers.rec().ANIMNUMB = n;
                    headers->tryInsert();
                }
                continue;
            }
            // The same hundred places sireOf draws from, here in a later generation (10,002 to
            // 10,200 in the second one). The last generation's rams get headers too but have no
            // matings, so their counts stay 0 and the semen step has nothing to write for them.
            if (n % 2 == 0 && (n - 1) % kGeneration < 2 * kRams) {
                headers->clear();
                headers.rec().ANIMNUMB = n;
                headers->tryInsert();
            }
            pedigree->clear();
            pedigree.rec().ANIMNUMB = n;
            pedigree.rec().SIRENUMB = sireOf(n);
            pedigree.rec().GDAMNUMB = damOf(n);
            pedigree->tryInsert();
            lambings->clear();
            lambings.rec().BNOTNUMB = n;
            lambings.rec().ANIMNUMB = damOf(n);
            lambings.rec().PROGNUMB = n;
            // One for even and two for odd numbers, never 0, as the sibling step passes over a
            // lambing with 0 born.
            lambings.rec().PROGBORN = 1 + n % 2;
            lambings.rec().IMPREGNATION = codes[n % 10 == 0 ? 3 : 2];
            lambings.rec().BRDCODE = lambings.rec().DAMBRDCODE = lambings.rec().SIREBRDCODE = "DOP";
            lambings->tryInsert();
            matings->clear();
            matings.rec().OESNUMB = n;
            matings.rec().ANIMNUMB = damOf(n);
            matings.rec().SIRENUMB = sireOf(n);
            matings.rec().MATDATE = Date::fromYmd(year - 1, 4, 1);
            // The test for 10 comes before the test for 7, so 10,010, divisible by both, gets 004,
            // while 10,003 gets 007 and 10,001 gets 003. The semen step thus meets three of the
            // codes it tells apart.
            matings.rec().IMPREGNATION = codes[n % 10 == 0 ? 3 : n % 7 == 0 ? 4 : 2];
            matings.rec().NOSTRAWS = Decimal::fromUnits(50, 2);
            matings.rec().PDDATE = Date::fromYmd(year - 1, 6, 1);
            // PDDATE is set on each mating, so this result alone decides whether it counts as
            // positive: two out of three do.
            matings.rec().PDRESULT = n % 3 == 0 ? 0 : 1;
            matings->tryInsert();
        }
        bulk.commit();
    }

    // The data set as the previous version left it (untimed).
    void takeBack(const bench::Through& side)
    {
        // Must run before the first timed run too, since the constructor writes DOP everywhere.
        // BNOTNUMB equals the lamb's number, so a lambing gets the same code as its lamb. The
        // dam's and sire's codes need an UPDATE of their own: SQLite works out the right-hand
        // sides of a SET from the row as it was before, so in one statement they would copy the
        // old BRDCODE. Membership 2 goes back to DOH so that the DOH animals find it.
        side.exec("UPDATE ADATA01A SET NUMBPROG = 0, NUMBEMBPROG = 0, NUMBSIBL = 0, HDM = '', YEAR = '', SEQNUMB = '', "
                 "BRDCODE = CASE WHEN ANIMNUMB % 3 = 0 THEN 'DOH' ELSE 'DOP' END;"
                 "UPDATE ADREP01A SET PROGHDM = '', PROGYEAR = '', PROGSEQNUMB = '', BRDCODE = CASE WHEN BNOTNUMB % 3 = 0 "
                 "THEN 'DOH' ELSE 'DOP' END;"
                 "UPDATE ADREP01A SET DAMBRDCODE = BRDCODE, SIREBRDCODE = BRDCODE;"
                 "UPDATE ADCSS01A SET SEMUSED = 0, SEMUSEDEF = 0, EMBRYOTRP = 0, POSCONAI = 0, POSCONET = 0;"
                 "UPDATE HDATA01B SET BRDCODE = 'DOH' WHERE BRDNUMB = 2");
    }
};

Flock& flock()
{
    return bench::shared<Flock>();
}

void BM_UpgradeEngine(benchmark::State& state)
{
    Flock& f = flock();
    maintenance::SilentProgress silent;
    for (auto _ : state) {
        state.PauseTiming();
        f.takeBack(bench::Through(*f.db));
        state.ResumeTiming();
        // The step object is made inside the timed part. The five calls keep the order
        // BM_UpgradePlain uses, so both sides find the tables in the same state at each step.
        maintenance::UpgradeStep step(*f.ctx, silent);
        maintenance::CountProgeny(step);
        maintenance::RecalculateSemenUsage(step);
        maintenance::UpdateInternalTattooNumbers(step);
        maintenance::ChangeBreedCodes(step);
        maintenance::UpdateBirthSiblings(step);
    }
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(BM_UpgradeEngine)->Unit(benchmark::kMillisecond)->Iterations(1);

// The twin: the same passes over the tables, the same re-reads of each
// record before it is written, the same writes and commits.
class Plain {
public:
    explicit Plain(sqlite3* db) : db_(db) {}
    // Finalizes the cached statements but leaves the connection open, as it is only borrowed; the
    // object must therefore go before the connection is closed.
    ~Plain()
    {
        for (auto& [sql, st] : statements_) sqlite3_finalize(st);
    }
    sqlite3* connection() const { return db_; }
    void exec(const std::string& sql) { sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
    // Prepares a text the first time it is asked for and hands out the same statement afterwards,
    // so a caller must reset it when done. If preparing fails the entry stays null and the next
    // call tries again.
    sqlite3_stmt* st(const std::string& sql)
    {
        auto& s = statements_[sql];
        if (!s) sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr);
        return s;
    }
    // Runs `sql` with integer binds, handing each row to `each`.
    template <class F>
    void rows(const std::string& sql, std::initializer_list<std::int64_t> binds, F&& each)
    {
        // The statement is shared by its text, so `each` may run other SQL (several callbacks call
        // code()) but not this same text, which would disturb the rows still being read. The reset
        // at the end makes it ready for the next call.
        sqlite3_stmt* s = st(sql);
        int i = 0;
        for (std::int64_t b : binds) sqlite3_bind_int64(s, ++i, b);
        while (sqlite3_step(s) == SQLITE_ROW) each(s);
        sqlite3_reset(s);
    }
    void run(const std::string& sql, std::initializer_list<std::int64_t> binds)
    {
        rows(sql, binds, [](sqlite3_stmt*) {});
    }
    std::string code(std::int64_t number)
    {
        // One query per number, then the answer comes from memory; a number without a row is
        // remembered as an empty string. The cache stays valid through the breed code pass, which
        // changes BRDCODE in GDATA02A but not SYSCODE.
        auto it = codes_.find(number);
        if (it != codes_.end()) return it->second;
        std::string c;
        rows("SELECT SYSCODE FROM prg.GDATA02A WHERE SCNUMBER = ?", {number}, [&](sqlite3_stmt* s) {
            c = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        });
        return codes_[number] = c;
    }
    // Copies the value, because SQLite's pointer lasts only until the statement is stepped or
    // reset; NULL becomes an empty string.
    static std::string text(sqlite3_stmt* s, int column)
    {
        const auto* t = sqlite3_column_text(s, column);
        return t ? reinterpret_cast<const char*>(t) : "";
    }

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
    std::unordered_map<std::int64_t, std::string> codes_;
};

// Counts in memory first, then walks the animals in number order and writes those whose stored
// counts differ. From the taken-back state at 100,000 animals these are the parents: 100 rams and
// 5,000 ewes in each of nine generations, 45,900 updates.
void plainProgeny(Plain& p)
{
    struct A {
        std::int64_t n, gender, prog, emb;
    };
    std::vector<A> animals;
    p.rows("SELECT ANIMNUMB, GENDER, NUMBPROG, NUMBEMBPROG FROM ADATA01A", {}, [&](sqlite3_stmt* s) {
        animals.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2),
                           sqlite3_column_int64(s, 3)});
    });
    std::sort(animals.begin(), animals.end(), [](const A& a, const A& b) { return a.n < b.n; });
    std::unordered_map<std::int64_t, std::int64_t> impregnation;
    // emplace keeps the first lambing read for a lamb, should it have more than one.
    p.rows("SELECT PROGNUMB, PROGBORN, IMPREGNATION FROM ADREP01A", {},
           [&](sqlite3_stmt* s) { impregnation.emplace(sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 2)); });
    std::unordered_map<std::int64_t, std::pair<int, int>> sire, dam;
    p.rows("SELECT ANIMNUMB, SIRENUMB, GDAMNUMB FROM ADATA01B", {}, [&](sqlite3_stmt* s) {
        const auto it = impregnation.find(sqlite3_column_int64(s, 0));
        const bool et = it != impregnation.end() && p.code(it->second) == "004";
        // Each pedigree row credits both parents: one more lamb, and one more embryo lamb if its
        // lambing has code 004. A lamb without a lambing record still counts in the first number.
        for (auto* m : {&sire[sqlite3_column_int64(s, 1)], &dam[sqlite3_column_int64(s, 2)]}) {
            ++m->first;
            m->second += et;
        }
    });
    p.exec("BEGIN IMMEDIATE");
    std::uint32_t counter = 0;
    for (const A& a : animals) {
        // The counter takes in unchanged animals as well, so 100,000 animals make 390 commits here
        // and a last one after the loop, however few rows are written.
        if (++counter % 256 == 0) p.exec("COMMIT; BEGIN IMMEDIATE");
        // Gender 001 is looked up among the dams, any other among the sires; an animal in neither
        // role gets zeros, which also clears counts left from before.
        const auto& links = p.code(a.gender) == "001" ? dam : sire;
        const auto it = links.find(a.n);
        const std::pair<int, int> c = it == links.end() ? std::pair{0, 0} : it->second;
        if (a.prog == c.first && a.emb == c.second) continue;
        std::int64_t rowid = 0;
        p.rows("SELECT rowid, * FROM ADATA01A WHERE ANIMNUMB = ?", {a.n},
               [&](sqlite3_stmt* s) { rowid = sqlite3_column_int64(s, 0); });
        p.run("UPDATE ADATA01A SET NUMBPROG = ?, NUMBEMBPROG = ? WHERE rowid = ?", {c.first, c.second, rowid});
    }
    p.exec("COMMIT");
}

void plainSemen(Plain& p)
{
    // The five counts of a stock header, in the order of the SELECT and the UPDATE below. The
    // defaulted comparison covers all five, so a header is written if any of them changed.
    struct H {
        std::int64_t used = 0, flushing = 0, et = 0, ai = 0, pet = 0;
        bool operator==(const H&) const = default;
    };
    std::vector<std::pair<std::int64_t, H>> stored;
    p.rows("SELECT ANIMNUMB, SEMUSED, SEMUSEDEF, EMBRYOTRP, POSCONAI, POSCONET FROM ADCSS01A", {}, [&](sqlite3_stmt* s) {
        stored.push_back({sqlite3_column_int64(s, 0),
                          {sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2), sqlite3_column_int64(s, 3),
                           sqlite3_column_int64(s, 4), sqlite3_column_int64(s, 5)}});
    });
    std::sort(stored.begin(), stored.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::unordered_map<std::int64_t, H> counted;
    // Gives each header an entry at zero, so the lookup below drops matings by sires without one,
    // and a header with no matings is compared against zeros.
    for (const auto& h : stored) counted[h.first];
    p.rows("SELECT SIRENUMB, MATDATE, IMPREGNATION, NOSTRAWS, PDDATE, PDRESULT FROM ADREP02A", {},
           [&](sqlite3_stmt* s) {
               const auto it = counted.find(sqlite3_column_int64(s, 0));
               if (it == counted.end() || sqlite3_column_int64(s, 1) == 0 || sqlite3_column_int64(s, 2) == 0) return;
               const std::string code = p.code(sqlite3_column_int64(s, 2));
               const bool positive = sqlite3_column_int64(s, 4) != 0 && sqlite3_column_int64(s, 5) != 0;
               H& h = it->second;
               // Straws are added up for 003, 006 and 007; a 004 mating counts as one, with no
               // straws. Ram 2 at 100,000 animals sires the lambs 10,100, 10,200 up to 20,000, all
               // divisible by 10: et becomes 100, pet 67 (33 of the numbers divide by 3) and used
               // stays 0.
               if (code == "003" || code == "006" || code == "007") h.used += sqlite3_column_int64(s, 3);
               if ((code == "003" || code == "006") && positive) ++h.ai;
               if (code == "007") h.flushing += sqlite3_column_int64(s, 3);
               if (code == "004") {
                   ++h.et;
                   h.pet += positive;
               }
           });
    // All headers go in one transaction, unlike the progeny and tattoo passes, which commit every
    // 256 animals.
    p.exec("BEGIN IMMEDIATE");
    for (const auto& [sire, was] : stored) {
        const H& now = counted[sire];
        if (now == was) continue;
        std::int64_t rowid = 0;
        p.rows("SELECT rowid, * FROM ADCSS01A WHERE ANIMNUMB = ?", {sire},
               [&](sqlite3_stmt* s) { rowid = sqlite3_column_int64(s, 0); });
        p.run("UPDATE ADCSS01A SET SEMUSED = ?, SEMUSEDEF = ?, EMBRYOTRP = ?, POSCONAI = ?, POSCONET = ? WHERE rowid = ?",
              {now.used, now.flushing, now.et, now.ai, now.pet, rowid});
    }
    p.exec("COMMIT");
}

void plainTattoos(Plain& p)
{
    struct A {
        std::int64_t n, method;
        bool candidate;
    };
    std::vector<A> animals;
    p.rows("SELECT ANIMNUMB, IDNMETHOD, IDENNUMB, TATNUMB, HDM, YEAR FROM ADATA01A", {}, [&](sqlite3_stmt* s) {
        // Still unsplit means a tattoo is there while mark and year are both empty; a NULL has 0
        // bytes and so counts as empty.
        animals.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1),
                           sqlite3_column_bytes(s, 3) > 0 && sqlite3_column_bytes(s, 4) == 0 &&
                               sqlite3_column_bytes(s, 5) == 0});
    });
    std::sort(animals.begin(), animals.end(), [](const A& a, const A& b) { return a.n < b.n; });
    p.exec("BEGIN IMMEDIATE");
    std::uint32_t counter = 0;
    for (const A& a : animals) {
        // Counts all animals, candidates or not, and commits before the 256th of each run is
        // looked at.
        if (++counter >= 256) {
            p.exec("COMMIT; BEGIN IMMEDIATE");
            counter = 0;
        }
        if (p.code(a.method) != "001" || !a.candidate) continue;
        std::int64_t rowid = 0, flock = 0, born = 0;
        std::string tattoo, breed;
        // The four fields wanted are named again after the star, so they can be read from the end
        // of the row (n - 4 to n - 1) whatever the number of columns in the table.
        p.rows("SELECT rowid, *, HRDNUMB, BRDCODE, TATNUMB, BRTDATE FROM ADATA01A WHERE ANIMNUMB = ?", {a.n},
               [&](sqlite3_stmt* s) {
                   const int n = sqlite3_column_count(s);
                   rowid = sqlite3_column_int64(s, 0);
                   flock = sqlite3_column_int64(s, n - 4);
                   breed = Plain::text(s, n - 3);
                   tattoo = Plain::text(s, n - 2);
                   born = sqlite3_column_int64(s, n - 1);
               });
        std::int64_t membership = 0;
        sqlite3_stmt* m = p.st("SELECT rowid, *, BRDNUMB FROM HDATA01B WHERE HRDNUMB = ? AND BRDCODE = ?");
        sqlite3_bind_int64(m, 1, flock);
        sqlite3_bind_text(m, 2, breed.c_str(), -1, SQLITE_TRANSIENT);
        // With no membership for the animal's flock and breed this stays 0, and unless a mark is
        // kept under 0 the animal is passed over below.
        if (sqlite3_step(m) == SQLITE_ROW) membership = sqlite3_column_int64(m, sqlite3_column_count(m) - 1);
        sqlite3_reset(m);
        std::string mark;
        // Of the marks dated on or before the birth, takes the latest, the one in force when the
        // animal was born.
        p.rows("SELECT rowid, *, HDM FROM HDATA01D WHERE BRDNUMB = ? AND ACTDATE <= ? ORDER BY BRDNUMB DESC, ACTDATE "
               "DESC LIMIT 1",
               {membership, born}, [&](sqlite3_stmt* s) { mark = Plain::text(s, sqlite3_column_count(s) - 1); });
        const int y = Date(static_cast<std::int32_t>(born)).year() % 100;
        char year[3] = {static_cast<char>('0' + y / 10), static_cast<char>('0' + y % 10), 0};
        const std::string prefix = mark + year;
        if (mark.empty() || tattoo.rfind(prefix, 0) != 0) continue;
        // Up to four characters after the mark and year, filled with zeros on the left: AB010023
        // gives 0023, and a tattoo ending in a lone 7 would give 0007. At most four are taken, so
        // the padding length cannot go below 0.
        std::string sequence = tattoo.substr(prefix.size(), 4);
        sequence.insert(0, 4 - sequence.size(), '0');
        // Runs on the connection that writes, so it also sees the splits made earlier in this
        // pass: of two animals with the same three parts, the one with the lower number keeps
        // them.
        sqlite3_stmt* d = p.st("SELECT rowid, * FROM ADATA01A WHERE HDM = ? AND YEAR = ? AND SEQNUMB = ? LIMIT 1");
        sqlite3_bind_text(d, 1, mark.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(d, 2, year, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(d, 3, sequence.c_str(), -1, SQLITE_TRANSIENT);
        const bool duplicate = sqlite3_step(d) == SQLITE_ROW;
        sqlite3_reset(d);
        if (duplicate) continue;
        sqlite3_stmt* u = p.st("UPDATE ADATA01A SET HDM = ?, YEAR = ?, SEQNUMB = ? WHERE rowid = ?");
        sqlite3_stmt* l = p.st("UPDATE ADREP01A SET PROGHDM = ?, PROGYEAR = ?, PROGSEQNUMB = ? WHERE rowid = ?");
        std::int64_t lambing = 0;
        p.rows("SELECT rowid, * FROM ADREP01A WHERE PROGNUMB = ? LIMIT 1", {a.n},
               [&](sqlite3_stmt* s) { lambing = sqlite3_column_int64(s, 0); });
        // Both updates take their parameters in the same order, so one loop serves the animal and
        // its lambing. A lambing of 0 means none was found, as for the first generation, and is
        // skipped.
        for (auto [st, row] : {std::pair{u, rowid}, std::pair{l, lambing}}) {
            if (row == 0) continue;
            sqlite3_bind_text(st, 1, mark.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, year, -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 3, sequence.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(st, 4, row);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
    }
    p.exec("COMMIT");
}

void plainBreedCodes(Plain& p)
{
    // The fields that hold a breed code, each searched and written on its own: a lambing under an
    // old code is updated three times, once per field. The names starting with prg. belong to the
    // attached program database.
    const std::pair<const char*, const char*> fields[] = {
        {"ADATA01A", "BRDCODE"},  {"ADATA01D", "BRDCODE"},    {"ADGRW01B", "BRDCODE"},    {"ADREP01A", "BRDCODE"},
        {"ADREP01A", "DAMBRDCODE"}, {"ADREP01A", "SIREBRDCODE"}, {"ADREP04B", "EMBBRDCODE"}, {"prg.GDATA02A", "BRDCODE"},
        {"prg.GDATA04A", "BRDCODE"}, {"prg.GDATA04B", "BRDCODE"}, {"prg.GDATA04C", "BRDCODE"}, {"HDATA01B", "BRDCODE"},
        {"HDATA02A", "BRDCODE"},  {"HDATA03A", "BRDCODE"},    {"HDATA11A", "BRDCODE"},    {"SDATA03A", "BRDCODE"},
    };
    for (const maintenance::BreedCodePair& pair : maintenance::breedCodePairs()) {
        const std::string from(pair.oldCode), to(pair.newCode);
        p.exec("BEGIN IMMEDIATE");
        for (const auto& [table, field] : fields) {
            // The row numbers are collected before anything is written, because changing the very
            // field a running SELECT searches on leaves it open which rows that SELECT still
            // returns.
            std::vector<std::int64_t> rowids;
            sqlite3_stmt* s = p.st(std::string("SELECT rowid FROM ") + table + " WHERE " + field + " = ?");
            sqlite3_bind_text(s, 1, from.c_str(), -1, SQLITE_TRANSIENT);
            while (sqlite3_step(s) == SQLITE_ROW) rowids.push_back(sqlite3_column_int64(s, 0));
            sqlite3_reset(s);
            for (std::int64_t rowid : rowids) {
                p.run(std::string("SELECT rowid, * FROM ") + table + " WHERE rowid = ?", {rowid});
                sqlite3_stmt* u = p.st(std::string("UPDATE ") + table + " SET " + field + " = ? WHERE rowid = ?");
                sqlite3_bind_text(u, 1, to.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int64(u, 2, rowid);
                sqlite3_step(u);
                sqlite3_reset(u);
            }
        }
        // Two reads whose rows are dropped and lead to no write. The second has the code in its
        // text, so each old code gets a cached statement of its own.
        p.run("SELECT rowid, * FROM prg.GDATA03A LIMIT 1", {});
        p.run("SELECT rowid, * FROM prg.GDATA01A WHERE BRDCODE = '" + from + "'", {});
        p.exec("COMMIT");
    }
}

// Copies PROGBORN into NUMBSIBL for animals that still have 0 there and whose lambing has a number
// born. The first generation has no lambings and keeps 0, so 90,000 of 100,000 animals are
// written, all in one transaction.
void plainSiblings(Plain& p)
{
    std::vector<std::pair<std::int64_t, std::int64_t>> animals;
    p.rows("SELECT ANIMNUMB, NUMBSIBL FROM ADATA01A", {},
           [&](sqlite3_stmt* s) { animals.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1)}); });
    std::sort(animals.begin(), animals.end());
    std::unordered_map<std::int64_t, std::int64_t> born;
    p.rows("SELECT PROGNUMB, PROGBORN, IMPREGNATION FROM ADREP01A", {},
           [&](sqlite3_stmt* s) { born.emplace(sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1)); });
    p.exec("BEGIN IMMEDIATE");
    for (const auto& [n, siblings] : animals) {
        const auto it = born.find(n);
        if (siblings != 0 || it == born.end() || it->second == 0) continue;
        std::int64_t rowid = 0;
        p.rows("SELECT rowid, * FROM ADATA01A WHERE ANIMNUMB = ?", {n},
               [&](sqlite3_stmt* s) { rowid = sqlite3_column_int64(s, 0); });
        p.run("UPDATE ADATA01A SET NUMBSIBL = ? WHERE rowid = ?", {it->second, rowid});
    }
    p.exec("COMMIT");
}

void BM_UpgradePlain(benchmark::State& state)
{
    Flock& f = flock();
    // Made once outside the loop, so statements and codes kept by one iteration would serve the
    // next. takeBack can write through the same connection because the passes leave their
    // statements reset.
    Plain plain(f.twin());
    for (auto _ : state) {
        state.PauseTiming();
        f.takeBack(bench::Through(plain.connection()));
        state.ResumeTiming();
        plainProgeny(plain);
        plainSemen(plain);
        plainTattoos(plain);
        plainBreedCodes(plain);
        plainSiblings(plain);
    }
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK(BM_UpgradePlain)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv)
{
    return vlk::bench::runAgainstPlain(argc, argv, "upgrade / plain SQLite",
                                       "Steps 13 to 17, " + std::to_string(kAnimals) + " animals");
}
