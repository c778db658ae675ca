// The stored group summaries of the production and of the feeding groups:
// a dated, numbered header holding the flock's figures over the chosen
// groups and one row per group holding the group's. A compile gathers the
// live animals of the chosen groups in one pass over each table it reads
// and stores the summary in one write scope, deleting there the day's
// summary it replaces; the browse deletes a summary whole and prints one
// through the window's own WRKTAB02.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "analyses/reportoptionwindow.h"
#include "runtime/date.h"
#include "runtime/decimal.h"
#include "runtime/tabledecl.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::analyses {

enum class SummaryKind { Production, Feeding };

// The texts that tell the twins apart.
struct SummaryTexts {
    std::string_view compileProcedure;   // "CmpProductionGroupSummary"
    std::string_view browseProcedure;    // "BrwProductionGroupSummary"
    std::string_view printProcedure;     // "PrtProductionGroupSummary"
    std::string_view compileCaption;     // "Compile Production Group Summary Report"
    std::string_view compileTip;
    std::string_view extracting;         // "Extract Production Group Statistics..."
    std::string_view averaging;          // "Average Production Group Statistics..."
    std::string_view nothing;            // "There is not any Production Group Statistics"
    std::string_view already;            // "There is already Production Group Statistics for: "
    std::string_view summaryTables;      // "HDATA06BZ,HDATA06CZ"
};
const SummaryTexts& summaryTexts(SummaryKind kind);

inline constexpr std::string_view NoGroupChosenText = "You must Select at least one of the Groups to Print Something";

// The number of a summary dated `day`, 0 when there is none.
std::uint32_t summaryOfDay(DataContext& ctx, SummaryKind kind, Date day);
// The question asked before a compile replaces the day's summary.
std::string replaceQuestion(SummaryKind kind, Date today);

// The figures of a summary's header or of one of its rows.
struct SummaryFigures {
    std::uint32_t animals = 0;
    std::uint16_t lactating = 0;
    std::uint16_t pregnant = 0;
    std::uint16_t avgDL = 0;
    std::uint16_t avgDIL = 0;
    Decimal avgLact = Decimal::fromUnits(0, 1);
    Decimal avgMass = Decimal::fromUnits(0, 1);
    std::uint16_t avgHeight = 0;
    Decimal avgCS = Decimal::fromUnits(0, 1);
    Decimal avgMassPrv = Decimal::fromUnits(0, 1);
    std::uint16_t avgHeightPrv = 0;
    Decimal avgCSPrv = Decimal::fromUnits(0, 1);
    Decimal massVar = Decimal::fromUnits(0, 1);
    std::int16_t adg = 0;
};

// The sums a group (or the flock) gathers from its counted animals.
struct SummarySums {
    std::uint64_t animals = 0, lactating = 0, pregnant = 0;
    std::uint64_t sumDL = 0, sumDIL = 0;
    std::uint64_t sumLact = 0, cntLact = 0;
    Decimal sumMass = Decimal::fromUnits(0, 1), sumMassPrv = Decimal::fromUnits(0, 1);
    std::uint64_t cntMass = 0, cntMassPrv = 0;
    // The gain's own pair of mass sums and its days: only groups with days
    // between weighings add to them.
    Decimal gainMass = Decimal::fromUnits(0, 1), gainMassPrv = Decimal::fromUnits(0, 1);
    std::uint64_t gainDays = 0;
    std::uint64_t sumHeight = 0, cntHeight = 0, sumHeightPrv = 0, cntHeightPrv = 0;
    Decimal sumCS = Decimal::fromUnits(0, 1), sumCSPrv = Decimal::fromUnits(0, 1);
    std::uint64_t cntCS = 0, cntCSPrv = 0;

    // A group's sums into the flock's, each under its condition.
    void addGroup(const SummarySums& group);
};

// A group row's averages and the header's, pooled over the summary's
// counted animals (the lactation number to 0.1 on both, as it prints), each
// rounded half away from zero and set only where its counts allow.
SummaryFigures groupFigures(const SummarySums& s);
SummaryFigures flockFigures(const SummarySums& s);

// The sums of the live animals (in-flock status "000" or "001") whose
// `groupField` of the master record holds one of `groups`, by that value;
// one pass over each table read. An animal whose in-flock status code is not
// on file is passed over and noted.
std::map<std::uint32_t, SummarySums> gatherGroupSums(DataContext& ctx, std::string_view procedure,
                                                     FieldId groupField, const std::set<std::uint32_t>& groups,
                                                     Date today, WorkerProgress& progress, Misses& misses);

// Compiles the chosen groups (internal numbers) into a new summary dated
// `today`: the live animals of each (in-flock status "000" or "001"), one row
// per group that counted any. `replaced` (0: none) is the day's summary the
// user agreed to replace; it is deleted in the scope that stores the new
// one, and stays when nothing was counted or the compile was cancelled. The
// new summary's number, 0 when nothing was stored (no animal counted, or
// cancelled), and what it found missing (an animal whose in-flock status
// code is not on file is passed over). A summary keeps its counts of
// lactating and pregnant animals to 65,535: one whose flock counts more is
// refused with nothing written, `refused` saying why.
struct SummaryCompiled {
    std::uint32_t number = 0;
    Misses misses;
    std::string refused;
};
SummaryCompiled CmpGroupSummary(DataContext& ctx, SummaryKind kind, std::span<const std::uint32_t> groups,
                                std::uint32_t replaced, Date today, WorkerProgress& progress);

// The number of the summary a browse lists as `rowid`; 0, told, when
// another user deleted it since it was listed.
std::uint32_t summaryOfRow(DataContext& ctx, SummaryKind kind, std::int64_t rowid);

// Deletes a summary, header and rows, in one scope: false when another user
// deleted it meanwhile (told; nothing else happens).
bool deleteGroupSummary(DataContext& ctx, SummaryKind kind, std::uint32_t number);

// The print rows of a summary in the context's WRKTAB02, emptied first:
// false when another user deleted the summary meanwhile (told as a read:
// nothing was being changed).
bool fillGroupSummaryPrint(DataContext& ctx, SummaryKind kind, std::uint32_t number);

}  // namespace vlk::analyses
