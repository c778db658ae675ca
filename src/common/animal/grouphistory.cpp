/*
 * Answers which group an animal belonged to by reading its move history newest first, and finds or
 * recounts the sub-groups of a breeding group. The production and feeding questions share
 * latestMove, lastChange and groupOn; a small struct per history supplies the alias, the key and
 * the field names. The ewe and ram lookups share firstSubGroupListing in the same way. Only
 * UpdBreedingGroupRecords writes, inside one transaction and with the sub-groups done before the
 * group that sums them.
 */
#include "common/animal/grouphistory.h"

#include <limits>

#include "common/calcsupport.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADATA01F.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/HDATA04C.h"
#include "dictionary/generated/HDATA04D.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/writescope.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

// Together with the highest time this asks for the latest move of all; latestMove compares against
// both values to leave out the seek.
constexpr Date kHighestDate{std::numeric_limits<std::int32_t>::max()};
constexpr Time kHighestTime{std::numeric_limits<std::int32_t>::max()};

// The production and feeding histories differ only in their field names.
struct ProductionHistory {
    using Alias = ADATA01EZ;
    // Has to run newest first within an animal, because latestMove takes the first record it reads
    // as the latest.
    static constexpr KeyId key = ADPGHZ::ANIMNUMBPGDATETIMEDK;
    static void position(ADPGH::Record& r, Date d, Time t) { r.PGDATE = d; r.PGTIME = t; }
    static Date date(const ADPGH::Record& r) { return r.PGDATE; }
    static std::uint32_t group(const ADPGH::Record& r) { return r.PRODNUMB; }
};
struct FeedingHistory {
    using Alias = ADATA01FZ;
    static constexpr KeyId key = ADFGHZ::ANIMNUMBFGDATETIMEDK;
    static void position(ADFGH::Record& r, Date d, Time t) { r.FGDATE = d; r.FGTIME = t; }
    static Date date(const ADFGH::Record& r) { return r.FGDATE; }
    static std::uint32_t group(const ADFGH::Record& r) { return r.FEEDNUMB; }
};

// The animal's latest move at or before (date, time); nullptr when none.
template <class H>
const typename H::Alias::Record* latestMove(DataContext& ctx, std::uint32_t animal, Date date, Time time)
{
    // The result points into this alias's record buffer, so callers take the date and group out of
    // it before the alias is read again.
    auto h = ctx.access<typename H::Alias>();
    h->clear();
    h.rec().ANIMNUMB = animal;
    H::position(h.rec(), date, time);
    // Held to the animal's moves, so that the read-ahead stops at her last;
    // the latest of all is the range's first, without a position to seek.
    h->setRange(H::key, 1);
    if (date != kHighestDate || time != kHighestTime) h->setPosition(H::key);
    if (h->next() != 0 || h.rec().ANIMNUMB != animal) return nullptr;
    return &h.rec();
}

template <class H>
Date lastChange(DataContext& ctx, std::uint32_t animal, std::uint32_t* group)
{
    // Cleared ahead of the early returns, so the caller never keeps an old group when there is no
    // animal or no move.
    if (group) *group = 0;
    if (animal == 0) return Date();
    const auto* move = latestMove<H>(ctx, animal, kHighestDate, kHighestTime);
    if (!move) return Date();
    if (group) *group = H::group(*move);
    return H::date(*move);
}

template <class H>
std::uint32_t groupOn(DataContext& ctx, std::uint32_t animal, Date date)
{
    if (animal == 0) return 0;
    // The highest time lets every move of the day count: with moves on day 100 at 08:00 and 15:00,
    // asking for day 100 gives the group of the 15:00 move, and asking for day 99 gives neither.
    const auto* move = latestMove<H>(ctx, animal, date, kHighestTime);
    return move && H::date(*move) <= date ? H::group(*move) : 0;
}

// The first sub-group of the group whose list (ewes or sires) holds the animal.
template <class List>
std::uint32_t firstSubGroupListing(DataContext& ctx, KeyId pairKey, std::uint32_t animal, std::uint32_t group)
{
    auto groups = ctx.access<XHDATA04A>();
    groups->clear();
    groups.rec().GROUPNUMB = group;
    // A group without a record of its own gives 0, even if sub-group records carry its number.
    if (groups->fetch(HDBGTX::GROUPNUMBK) != 0) return 0;

    auto subs = ctx.access<XHDATA04B>();
    subs->clear();
    subs.rec().GROUPNUMB = group;
    subs->setRange(HDSBGX::GROUPNUMBK, 1);
    auto list = ctx.access<List>();
    while (subs->next() == 0) {
        list->clear();
        list.rec().SUBGRPNUM = subs.rec().SUBGRPNUM;
        list.rec().ANIMNUMB = animal;
        // One keyed read per sub-group. The list is another table, so the walk over the sub-groups
        // keeps its place and its buffer.
        if (list->fetch(pairKey) == 0) return subs.rec().SUBGRPNUM;
    }
    return 0;
}

}  // namespace

Date GetLastPGChangeDate(DataContext& ctx, std::uint32_t animal, std::uint32_t* group)
{
    return lastChange<ProductionHistory>(ctx, animal, group);
}

std::uint32_t GetPGasonDateSupplied(DataContext& ctx, std::uint32_t animal, Date date)
{
    return groupOn<ProductionHistory>(ctx, animal, date);
}

Date GetLastFGChangeDate(DataContext& ctx, std::uint32_t animal, std::uint32_t* group)
{
    return lastChange<FeedingHistory>(ctx, animal, group);
}

std::uint32_t GetFGasonDateSupplied(DataContext& ctx, std::uint32_t animal, Date date)
{
    return groupOn<FeedingHistory>(ctx, animal, date);
}

std::uint32_t GetIntSub_BreedingGroupEwes(DataContext& ctx, std::uint32_t ewe, std::uint32_t group)
{
    // The list alias and the pair key must belong to the same table; the template does not tie
    // them together.
    return firstSubGroupListing<XHDATA04D>(ctx, HDBGEX::SUBGRPANIMNUMBK, ewe, group);
}

std::uint32_t GetIntSub_BreedingGroupRams(DataContext& ctx, std::uint32_t ram, std::uint32_t group)
{
    return firstSubGroupListing<XHDATA04C>(ctx, HDBGSX::SUBGRPANIMNUMBK, ram, group);
}

// Works bottom up: each sub-group's ewes are counted and stored, then the stored sub-group figures
// are summed into the group. A group that does not exist changes nothing and still runs through to
// the commit.
void UpdBreedingGroupRecords(DataContext& ctx, std::uint32_t group)
{
    constexpr std::string_view kProcedure = "UpdBreedingGroupRecords";
    constexpr std::string_view kTables = "HDATA04A,HDATA04B";
    WriteScope tx(ctx.db());
    haltUnlessStarted(tx, ctx, kProcedure, 1, kTables);

    auto groups = ctx.access<XHDATA04A>();
    groups->clear();
    groups.rec().GROUPNUMB = group;
    if (groups->fetch(HDBGTX::GROUPNUMBK) == 0) {
        auto subs = ctx.access<XHDATA04B>();
        subs->clear();
        subs.rec().GROUPNUMB = group;
        subs->setRange(HDSBGX::GROUPNUMBK, 1);
        auto ewes = ctx.access<XHDATA04D>();
        while (subs->next() == 0) {
            // Both counters start afresh for each sub-group, so one without pregnant ewes is
            // written back as 0 and loses its former figures.
            std::uint32_t pregnant = 0;
            std::uint32_t expected = 0;
            ewes->clear();
            ewes.rec().SUBGRPNUM = subs.rec().SUBGRPNUM;
            ewes->setRange(HDBGEX::SUBGRPNUMK, 1);
            while (ewes->next() == 0) {
                // Only status 1 counts. Two such ewes with MULTPROG 2 and 1, beside one of another
                // status, give NOPREG 2 and NOPREX 3.
                if (ewes.rec().PREGSTATUS != 1) continue;
                ++pregnant;
                expected += ewes.rec().MULTPROG;
            }
            subs.rec().NOPREG = static_cast<std::uint16_t>(pregnant);
            subs.rec().NOPREX = static_cast<std::uint16_t>(expected);
            if (const int rc = subs->tryUpdate(); rc != 0)
                GLOBALERRORHANDLER(ctx, kProcedure, 2, 1, rc, "HDATA04B", calcsupport::writeErrorText(),
                                   "Unable to Update Sub-Breeding Group Record");
        }

        std::uint32_t pregnant = 0;
        std::uint32_t expected = 0;
        // Sums what the loop above has just stored, through a second alias, so this pass has to
        // follow the sub-group updates.
        auto counted = ctx.access<ZHDATA04B>();
        counted->clear();
        counted.rec().GROUPNUMB = group;
        counted->setRange(HDSBGZ::GROUPNUMBK, 1);
        while (counted->next() == 0) {
            pregnant += counted.rec().NOPREG;
            expected += counted.rec().NOPREX;
        }
        // The group's buffer still holds the record fetched at the start, since the walks in
        // between used other aliases; only the two totals change.
        groups.rec().NOPREG = static_cast<std::uint16_t>(pregnant);
        groups.rec().NOPREX = static_cast<std::uint16_t>(expected);
        if (const int rc = groups->tryUpdate(); rc != 0)
            GLOBALERRORHANDLER(ctx, kProcedure, 3, 1, rc, "HDATA04A", calcsupport::writeErrorText(),
                               "Unable to Update Breeing Group Record");
    }
    commitOrHalt(tx, ctx, kProcedure, 4, kTables);
}

}  // namespace vlk::common
