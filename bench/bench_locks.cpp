// How long a posting waits for the data set's write lock: behind an 8-second
// work-table compile in another process, four posting processes behind a
// work-only scope held for eight seconds, and with four processes posting
// back to back. The counters are the longest and the mean wait in
// milliseconds, measured from the begin to the commit of each posting, and
// the compile's own time in seconds.
//
// The compile's flock has VLK_BENCH_COMPILE_ANIMALS animals (60000 when
// unset): choose it so that the compile takes about 8 seconds on the machine
// at hand. VLK_BENCH_HELD_MS sets how long the work-only scope is held
// (8,000 ms unless given), VLK_BENCH_POSTINGS how many postings each of the
// four back-to-back writers makes (1,000 unless given).
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "benchfolder.h"
#include "benchsize.h"
#include "common/codes/codes.h"
#include "common/selection/multianimalselection.h"
#include "dictionary/datasetdb.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB09.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "runtime/writescope.h"

namespace {

using namespace vlk;
using namespace vlk::dict;
using Clock = std::chrono::steady_clock;

int compileAnimals()
{
    return static_cast<int>(bench::sizeAsked("VLK_BENCH_COMPILE_ANIMALS", 60000));
}

struct Waits {
    double longest = 0;
    double total = 0;
    int count = 0;
    int refused = 0;
    void add(Clock::duration d, bool done)
    {
        const double ms = std::chrono::duration<double, std::milli>(d).count();
        longest = std::max(longest, ms);
        total += ms;
        ++count;
        refused += done ? 0 : 1;
    }
};

struct Flock {
    bench::BenchFolder folder{"locks"};
    DatabasePaths paths{folder.dir / "data.db", folder.dir / "program.db", folder.dir / "work.db", false};

    explicit Flock(int animals)
    {
        auto db = openDataSet(paths, OpenMode::CreateData);
        ScriptedUserPort port;
        ErrorManager errors(port);
        DataContext ctx(*db, errors);
        // In the flock, so that every animal is listed by the compile.
        const std::uint16_t inFlock = common::GetIntSystemCodeData(ctx, "CANC", "000", "001");
        WriteScope bulk(ctx);
        auto flock = ctx.access<HDATA01A>();
        flock->clear();
        flock.rec().HRDNUMB = 1;
        flock.rec().HERDNAME = "Bench";
        flock->tryInsert();
        auto breed = ctx.access<HDATA01B>();
        breed->clear();
        breed.rec().BRDNUMB = 1;
        breed.rec().HRDNUMB = 1;
        breed.rec().BRDCODE = "DOR";
        breed->tryInsert();
        auto a = ctx.access<ADATA01A>();
        for (int i = 1; i <= animals; ++i) {
            a->clear();
            a.rec().ANIMNUMB = static_cast<std::uint32_t>(i);
            a.rec().HRDNUMB = 1;
            a.rec().IDENNUMB = "B" + std::to_string(i);
            a.rec().STRUCTIDNO = "F";
            a.rec().BRDCODE = "DOR";
            a.rec().INHRDSTATUS = inFlock;
            a->tryInsert();
        }
        bulk.commit();
    }

    // One posting as a user makes it: a change to an animal, in one transaction.
    static void post(DataContext& ctx, Waits& waits, int n)
    {
        const auto start = Clock::now();
        WriteScope posting(ctx);
        auto a = ctx.access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = static_cast<std::uint32_t>(1 + n % 100);
        bool done = posting.started() && a->fetch(ADAMD::ANIMNUMBK) == 0;
        if (done) {
            a.rec().NUMBSIBL = static_cast<std::uint16_t>(n % 3);
            done = a->tryUpdate() == 0 && posting.commit() == 0;
        }
        waits.add(Clock::now() - start, done);
    }
};

// Four processes posting on the flock, each as `more(n)` says and `pause`
// microseconds apart; what they waited is added to `waits` once all are done.
// False when they could not be started or one did not finish.
bool postInFourProcesses(const Flock& flock, const std::function<bool(int)>& more, useconds_t pause, Waits& waits)
{
    int results[2];
    if (::pipe(results) != 0) return false;
    std::vector<pid_t> posters;
    for (int p = 0; p < 4; ++p) {
        const pid_t child = ::fork();
        if (child != 0) {
            posters.push_back(child);
            continue;
        }
        auto db = Database::open(flock.paths, OpenMode::Existing);
        ScriptedUserPort port;
        ErrorManager errors(port);
        DataContext ctx(*db, errors);
        Waits own;
        for (int n = 0; more(n); ++n) {
            Flock::post(ctx, own, n);
            if (pause > 0) ::usleep(pause);
        }
        const bool written = ::write(results[1], &own, sizeof own) == static_cast<ssize_t>(sizeof own);
        ::_exit(written ? 0 : 1);
    }
    ::close(results[1]);
    Waits one;
    while (::read(results[0], &one, sizeof one) == static_cast<ssize_t>(sizeof one)) {
        waits.longest = std::max(waits.longest, one.longest);
        waits.total += one.total;
        waits.count += one.count;
        waits.refused += one.refused;
    }
    ::close(results[0]);
    bool finished = true;
    for (const pid_t child : posters) {
        int status = 0;
        finished = ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0 && finished;
    }
    return finished && posters.size() == 4;
}

void report(benchmark::State& state, const Waits& w)
{
    state.counters["longest_ms"] = w.longest;
    state.counters["mean_ms"] = w.count ? w.total / w.count : 0;
    state.counters["postings"] = w.count;
    state.counters["refused"] = w.refused;
}

void BM_PostingBehindACompile(benchmark::State& state)
{
    const int animals = compileAnimals();
    Flock flock(animals);
    Waits waits;
    double compileSeconds = 0;
    for (auto _ : state) {
        const auto started = Clock::now();
        const pid_t child = ::fork();
        if (child == 0) {
            DatabasePaths own = flock.paths;
            own.work = flock.folder.dir / "compile.db";
            auto db = Database::open(own, OpenMode::Existing);
            ScriptedUserPort port;
            ErrorManager errors(port);
            DataContext ctx(*db, errors);
            ::_exit(common::CmpMultiAnimalSelectionList(ctx, port, common::MultiAnimalCriteria{}) ? 0 : 1);
        }
        auto db = Database::open(flock.paths, OpenMode::Existing);
        ScriptedUserPort port;
        ErrorManager errors(port);
        DataContext ctx(*db, errors);
        int status = 0;
        for (int n = 0; ::waitpid(child, &status, WNOHANG) == 0; ++n) {
            Flock::post(ctx, waits, n);
            ::usleep(20000);
        }
        compileSeconds = std::chrono::duration<double>(Clock::now() - started).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) state.SkipWithError("the compile failed");
    }
    report(state, waits);
    state.counters["animals"] = animals;
    state.counters["compile_s"] = compileSeconds;
}
BENCHMARK(BM_PostingBehindACompile)->Unit(benchmark::kSecond)->Iterations(1);

// Four processes post, 20 ms apart, while another holds a work-only scope for
// eight seconds (VLK_BENCH_HELD_MS), walking the flock and writing a work row
// all the while.
void BM_FourPostingBehindAWorkOnlyScope(benchmark::State& state)
{
    const auto kHeld = std::chrono::milliseconds(bench::sizeAsked("VLK_BENCH_HELD_MS", 8000));
    Flock flock(2000);
    Waits waits;
    double heldSeconds = 0;
    for (auto _ : state) {
        int begun[2];
        if (::pipe(begun) != 0) state.SkipWithError("no pipe");
        const auto started = Clock::now();
        const pid_t holder = ::fork();
        if (holder == 0) {
            DatabasePaths own = flock.paths;
            own.work = flock.folder.dir / "held.db";
            auto db = Database::open(own, OpenMode::Existing);
            ScriptedUserPort port;
            ErrorManager errors(port);
            DataContext ctx(*db, errors);
            WriteScope held(ctx, Writes::WorkOnly);
            auto animals = ctx.access<ADATA01A>();
            auto rows = ctx.access<WRKTAB09>();
            const char go = held.started() ? 1 : 0;
            if (::write(begun[1], &go, 1) != 1 || !go) ::_exit(1);
            for (const auto until = Clock::now() + kHeld; Clock::now() < until;) {
                animals->setOrder(ADAMD::ANIMNUMBK);
                while (animals->next() == 0) {
                }
                rows->clear();
                rows.rec().ANIMNUMB = 1;
                rows->tryInsert();
            }
            ::_exit(held.commit() == 0 ? 0 : 1);
        }
        char go = 0;
        if (::read(begun[0], &go, 1) != 1 || go != 1) state.SkipWithError("the work-only scope did not begin");
        ::close(begun[0]);
        ::close(begun[1]);
        if (!postInFourProcesses(flock, [&](int) { return Clock::now() < started + kHeld; }, 20000, waits))
            state.SkipWithError("a posting process failed");
        int status = 0;
        if (::waitpid(holder, &status, 0) != holder || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("the work-only scope failed");
        heldSeconds = std::chrono::duration<double>(Clock::now() - started).count();
    }
    report(state, waits);
    state.counters["held_s"] = heldSeconds;
}
BENCHMARK(BM_FourPostingBehindAWorkOnlyScope)->Unit(benchmark::kSecond)->Iterations(1);

void BM_FourWritersBackToBack(benchmark::State& state)
{
    Flock flock(100);
    Waits waits;
    const int postings = static_cast<int>(bench::sizeAsked("VLK_BENCH_POSTINGS", 1000));
    for (auto _ : state)
        if (!postInFourProcesses(flock, [&](int n) { return n < postings; }, 0, waits))
            state.SkipWithError("a posting process failed");
    report(state, waits);
}
BENCHMARK(BM_FourWritersBackToBack)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
