/*
 * Builds one work table row for each where-is code that has animal sums. The codes are read first,
 * their numbers are given to gatherGroupSums to choose what is summed, and each sum is then joined
 * to its code by number and written. The work table is emptied before the gathering and filled in
 * one write scope after it, so the print finds this run's rows only. Progress is stepped and its
 * text changed along the way, then reset at the end.
 */
#include "analyses/whereissummary.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "analyses/groupsummaries.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::analyses {

using namespace vlk::dict;

namespace {

// The texts of one user code, with trailing padding clipped.
struct Code {
    std::string code, description;
};

// The where-is-animal codes, by number.
std::map<std::uint32_t, Code> whereisCodes(DataContext& ctx, WorkerProgress& progress)
{
    std::map<std::uint32_t, Code> codes;
    auto u = ctx.access<GUSER01A>();
    u->clear();
    // The category is set before setRange because the range takes its value from the record; the 1
    // limits it to the key's first part, so all codes of the category are read.
    u.rec().CATEGORY = "WIA";
    u->setRange(GUUCD::CATEGORYUSERCODEK, 1);
    while (u->next() == 0) {
        progress.step();
        // Should two records share a number, the later one read replaces the earlier.
        codes[u.rec().UCNUMBER] = {std::string(clip(u.rec().USERCODE)), std::string(clip(u.rec().UCDESCRIP))};
    }
    return codes;
}

// Caps instead of wrapping: 5,000,000,000 becomes 4,294,967,295, where a plain cast would leave
// 705,032,704.
std::uint32_t whole32(std::uint64_t n)
{
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(n, 0xFFFFFFFFu));
}

// The row's counts are kept whole (the work table holds 32 bits of each):
// unlike a stored group summary, a where-is code may hold more than 65,535
// lactating or pregnant animals of a large flock.
void fillRow(WRK2::Record& r, std::uint32_t number, const Code& code, const SummarySums& s)
{
    // The averages are worked out from the full sums, before any of them is capped for the row.
    const SummaryFigures f = groupFigures(s);
    r.INTNUMB = number;
    r.PRODGROUP = code.code;
    r.PGDESC = code.description;
    // The sort field takes the code, not the number by which the rows are inserted.
    r.STRSORT = code.code;
    r.GRPBREAK = code.description;
    r.ANIMNUMB = f.animals;
    r.ANIMLACTAT = whole32(s.lactating);
    r.ANIMPREG = whole32(s.pregnant);
    r.SUMDL = whole32(s.sumDL);
    r.SUMDIL = whole32(s.sumDIL);
    r.SUMLACT = whole32(s.sumLact);
    r.CNTLACT = whole32(s.cntLact);
    r.SUMMASS = s.sumMass;
    r.CNTMASS = whole32(s.cntMass);
    r.SUMHEIGHT = whole32(s.sumHeight);
    r.CNTHEIGHT = whole32(s.cntHeight);
    r.SUMCS = s.sumCS;
    r.CNTCS = whole32(s.cntCS);
    r.AVGDL = f.avgDL;
    r.AVGDIL = f.avgDIL;
    r.AVGLACT = f.avgLact;
    r.AVGMASS = f.avgMass;
    r.AVGHEIGHT = f.avgHeight;
    r.AVGCS = f.avgCS;
}

}  // namespace

CompileOutcome compileWhereisAnimalSummary(DataContext& ctx, Date today, WorkerProgress& progress)
{
    common::EMPTYWORKTABLE02(ctx, kWhereisSummary);
    progress.setText("Extract Where-is-Animal Statistics...");
    const auto codes = whereisCodes(ctx, progress);
    std::set<std::uint32_t> numbers;
    // Only numbers that have a code are asked for.
    for (const auto& [number, code] : codes) numbers.insert(number);
    CompileOutcome outcome;
    const auto sums = gatherGroupSums(ctx, kWhereisSummary, ADAMD::WISA, numbers, today, progress, outcome.misses);
    progress.setText("Average Where-is-Animal Statistics...");
    // The scope opens after the gathering, so it spans just the inserts and not the long read of
    // the animals.
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, kWhereisSummary, 1, "WRKTAB02");
    auto w = ctx.access<WRKTAB02>();
    for (const auto& [number, s] : sums) {
        // Cleared for each row, so no field carries over from the row before.
        w->clear();
        // at() throws for a number without a code, so the sums must hold no number outside the set
        // passed to gatherGroupSums.
        fillRow(w.rec(), number, codes.at(number), s);
        common::haltOnFailure(ctx, w->insert(), kWhereisSummary, 3, "WRKTAB02", "Unable to Add Work Table record");
        // Counted after the insert has been checked, so the total stands for rows really added.
        ++outcome.rows;
    }
    common::commitOrHalt(scope, ctx, kWhereisSummary, 6, "WRKTAB02");
    progress.reset();
    progress.setText({});
    return outcome;
}

}  // namespace vlk::analyses
