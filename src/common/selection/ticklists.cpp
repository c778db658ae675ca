/*
 * Fills work table 9 with the candidates a multiple-selection window lists, and afterwards turns
 * the ticked rows into entries of a global queue. A fill clears its queue and hands row setters to
 * buildRows, which empties the table and inserts the rows in one transaction. The queue functions
 * read through forEachTickedRow, except the priority-ordered one, which walks the table itself.
 * These windows all use the same work table, so a fill, the ticking and the matching queue
 * function must follow one another with no other fill in between.
 */
#include "common/selection/ticklists.h"

#include <array>
#include <algorithm>
#include <vector>

#include "common/calcsupport.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA06D.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/generated/HDATA07D.h"
#include "dictionary/generated/WRKTAB09.h"
#include "dictionary/globals.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

using Row = WRK9::Record;

// Empties work table 9 and adds the rows that `fill` hands to `add`, in one
// transaction (steps 2 and 3 of every window of the family).
template <class Fill>
void buildRows(DataContext& ctx, std::string_view procedure, Fill fill)
{
    // Emptying comes before the write scope opens, so it is not part of the transaction that adds
    // the rows.
    EMPTYWORKTABLE09(ctx, procedure);
    WriteScope tx(ctx.db(), Writes::WorkOnly);
    haltUnlessStarted(tx, ctx, procedure, 2, "WRKTAB09");
    auto row = ctx.access<WRK09TAB>();
    auto add = [&](auto set) {
        // A setter fills only the fields its own window needs; clearing keeps values such as
        // SELECTED or STRSORT from running over from the row before.
        row->clear();
        set(row.rec());
        if (const int rc = row->tryInsert(); rc != 0)
            GLOBALERRORHANDLER(ctx, procedure, 3, 1, rc, "WRKTAB09", calcsupport::writeErrorText(),
                               "Unable to Add Work Table record");
    };
    fill(add);
    commitOrHalt(tx, ctx, procedure, 2, "WRKTAB09");
}

// Copies every ticked row before returning, so a read that fails partway halts before the caller
// has queued or stored anything from a half-read list.
std::vector<Row> tickedRows(DataContext& ctx, std::string_view procedure)
{
    std::vector<Row> ticked;
    // The manager handed to the callback is the one for work table 9, which is what makes the cast
    // to its record type valid.
    forEachTickedRow(ctx, procedure,
                     [&](const TableManager& t) { ticked.push_back(*static_cast<const Row*>(t.record())); });
    return ticked;
}

// Walks the user codes of one category in code order.
template <class Each>
void userCodes(DataContext& ctx, std::string_view category, Each each)
{
    auto u = ctx.access<GUSCDE99>();
    u->clear();
    u.rec().CATEGORY = std::string(category);
    // The 1 holds only the first key field, the category, fixed; the user code after it in the key
    // gives the order of the walk.
    u->setRange(GUUCDZ::CATEGORYUSERCODEK, 1);
    while (u->next() == 0) each(u.rec());
}

// Tells whether the groups confirmed for a category are kept for next time: "$A" and "#A" are,
// "DTS" and "" are not. The empty test has to come first, because front() on an empty view is
// undefined.
bool remembered(std::string_view category)
{
    return !category.empty() && (category.front() == '$' || category.front() == '#');
}

// A flock-breed record names the group as its default steam-up (or theave
// steam-up) production group; flock 0 means any flock.
bool steamUpGroup(DataContext& ctx, std::uint32_t group, std::uint16_t flock)
{
    auto fb = ctx.access<HDHBRB99>();
    // One pass for each key, because the group may stand in either field. The buffer is filled
    // again on each pass, since the walk before it has overwritten the fields the next range
    // starts from.
    for (const KeyId key : {HDHBBZ::SPGNUMBK, HDHBBZ::HSPGNUMBK}) {
        fb->clear();
        fb.rec().SPGNUMB = group;
        fb.rec().HSPGNUMB = group;
        fb->setRange(key, 1);
        while (fb->next() == 0)
            if (flock == 0 || fb.rec().HRDNUMB == flock) return true;
    }
    return false;
}

// The production and feeding windows differ only in their tables and queue.
struct ProductionGroups {
    using Groups = HDATA06A;
    using Remembered = HDATA06D;
    static constexpr std::string_view procedure = "SelMultipleProductionGroups";
    static constexpr KeyId order = HDPGT::GROUPNUMBK;
    // `pair` finds one group within one category, which is how fillGroups tests for a tick;
    // `byCategory` reaches all groups of a category, which is how queueGroups replaces them.
    static constexpr KeyId pair = HDPGC::GROUPNUMBMODGRPCATK;
    static constexpr KeyId byCategory = HDPGC::MODGRPCATK;
    static constexpr std::string_view deleteFailed = "Unable to Delete Production Group Category Selection Record";
    static constexpr std::string_view addFailed = "Unable to Add Production Group Category Selection Record";
    static void clearQueue() { GQU.PGRP.clear(); }
    static void push(std::uint32_t g) { GQU.PGRP.push_back({g}); }
};
// Carries the same member names as ProductionGroups, because fillGroups and queueGroups are
// instantiated with either; a member those templates come to use is needed in both.
struct FeedingGroups {
    using Groups = HDATA07A;
    using Remembered = HDATA07D;
    static constexpr std::string_view procedure = "SelMultipleFeedingGroups";
    static constexpr KeyId order = HDFGT::GROUPNUMBK;
    static constexpr KeyId pair = HDFGC::GROUPNUMBMODGRPCATK;
    static constexpr KeyId byCategory = HDFGC::MODGRPCATK;
    static constexpr std::string_view deleteFailed = "Unable to Delete Feeding Group Category Selection Record";
    static constexpr std::string_view addFailed = "Unable to Add Feeding Group Category Selection Record";
    static void clearQueue() { GQU.FGRP.clear(); }
    static void push(std::uint32_t g)
    {
        FGrpRow r;
        r.GROUPNUMB = g;
        GQU.FGRP.push_back(r);
    }
};

// Lists every group of G's table and pre-ticks by one of two rules: "DTS" with a flock, or a
// remembered category. As "DTS" begins with neither "$" nor "#", the two rules never apply in the
// same call.
template <class G>
void fillGroups(DataContext& ctx, std::optional<std::uint16_t> flock, std::string_view category)
{
    G::clearQueue();
    const std::string cat(clip(category));
    // A flock of 0 still counts as a value and leaves the steam-up rule on; only nullopt, which
    // the feeding window passes, turns it off.
    const bool steamUp = flock.has_value() && cat == "DTS";
    buildRows(ctx, G::procedure, [&](auto add) {
        auto groups = ctx.access<typename G::Groups>();
        groups->setOrder(G::order);
        auto memory = ctx.access<typename G::Remembered>();
        while (groups->next() == 0) {
            const auto g = groups.rec();
            bool ticked = steamUp && steamUpGroup(ctx, g.GROUPNUMB, *flock);
            if (remembered(cat)) {
                memory->clear();
                memory.rec().GROUPNUMB = g.GROUPNUMB;
                memory.rec().MODGRPCAT = cat;
                // The mere presence of a record for this group and category is the tick; no field
                // of it is read. Any result other than 0 leaves the group unticked.
                ticked = ticked || memory->fetch(G::pair) == 0;
            }
            add([&](Row& r) {
                r.INTNUMB = g.GROUPNUMB;
                r.STRSORT = g.GROUPCODE;
                r.GROUPNUMB = g.GROUPNUMB;
                r.GROUPCODE = g.GROUPCODE;
                r.GROUPDESC = g.GROUPDESC;
                r.SELECTED = ticked ? 1 : 0;
            });
        }
    });
}

// Reads the ticks, replaces the remembered choice, then fills the queue and empties the work
// table. With groups 3 and 5 remembered and 5 and 9 ticked, 3 and 5 are deleted, 5 and 9 are
// added, and the queue ends with 5 and 9. For a category that is not remembered, the transaction
// opens and commits without writing a row.
template <class G>
void queueGroups(DataContext& ctx, std::string_view category)
{
    const std::string cat(clip(category));
    // Has to come before the deletes: if the ticks cannot be read, the procedure ends here with
    // the remembered choice still in place.
    const std::vector<Row> ticked = tickedRows(ctx, G::procedure);
    {
        WriteScope tx(ctx.db());
        haltUnlessStarted(tx, ctx, G::procedure, 4, G::Remembered::decl().label);
        if (remembered(cat)) {
            auto memory = ctx.access<typename G::Remembered>();
            memory->clear();
            memory.rec().MODGRPCAT = cat;
            memory->setRange(G::byCategory, 1);
            // The rowids are gathered first and the rows deleted afterwards, so the range is not
            // being walked while its own rows are removed.
            std::vector<std::int64_t> earlier;
            while (memory->next() == 0) earlier.push_back(memory->currentRowid());
            for (const std::int64_t rowid : earlier) {
                int rc = memory->fetchRowid(rowid);
                if (rc == 0) rc = memory->remove();
                if (rc != 0)
                    GLOBALERRORHANDLER(ctx, G::procedure, 5, 1, rc, G::Remembered::decl().label,
                                       calcsupport::writeErrorText(), G::deleteFailed);
            }
            for (const Row& r : ticked) {
                memory->clear();
                memory.rec().GROUPNUMB = r.GROUPNUMB;
                memory.rec().MODGRPCAT = cat;
                if (const int rc = memory->tryInsert(); rc != 0)
                    GLOBALERRORHANDLER(ctx, G::procedure, 6, 1, rc, G::Remembered::decl().label,
                                       calcsupport::writeErrorText(), G::addFailed);
            }
        }
        commitOrHalt(tx, ctx, G::procedure, 7, G::Remembered::decl().label);
    }
    // The queue is filled only after the commit, so a choice that could not be stored never
    // reaches it.
    G::clearQueue();
    for (const Row& r : ticked) G::push(r.GROUPNUMB);
    EMPTYWORKTABLE09(ctx, G::procedure);
}

}  // namespace

void fillWhereIsAnimalRows(DataContext& ctx)
{
    GQU.WISA.clear();
    buildRows(ctx, "SelMultipleWhereIsAnimal", [&](auto add) {
        userCodes(ctx, "WIA", [&](const GUUCD::Record& u) {
            add([&](Row& r) {
                // The number is stored twice because queueWhereIsAnimal reads it back from
                // GROUPNUMB, not from INTNUMB.
                r.INTNUMB = u.UCNUMBER;
                r.GROUPNUMB = u.UCNUMBER;
                r.GROUPCODE = u.USERCODE;
                r.GROUPDESC = u.UCDESCRIP;
            });
        });
    });
}

void queueWhereIsAnimal(DataContext& ctx)
{
    // Cleared before the read, so that a halt in tickedRows leaves the queue empty and not with an
    // earlier choice.
    GQU.WISA.clear();
    for (const Row& r : tickedRows(ctx, "SelMultipleWhereIsAnimal"))
        GQU.WISA.push_back({static_cast<std::uint16_t>(r.GROUPNUMB)});
    EMPTYWORKTABLE09(ctx, "SelMultipleWhereIsAnimal");
}

void fillUserCommentRows(DataContext& ctx)
{
    GQU.UCDC.clear();
    buildRows(ctx, "SelMultipleUserComments", [&](auto add) {
        userCodes(ctx, "BLK", [&](const GUUCD::Record& u) {
            add([&](Row& r) {
                // This window leaves GROUPNUMB clear, so queueUserComments has to take the number
                // from INTNUMB.
                r.INTNUMB = u.UCNUMBER;
                r.ACTCODE = u.USERCODE;
                r.ACTDESC = u.UCDESCRIP;
            });
        });
    });
}

void queueUserComments(DataContext& ctx)
{
    GQU.UCDC.clear();
    for (const Row& r : tickedRows(ctx, "SelMultipleUserComments"))
        GQU.UCDC.push_back({static_cast<std::uint16_t>(r.INTNUMB)});
}

namespace {

// Serves both the system-code and the vet-visit window. They differ only in procedure name,
// category, breed and the filter that `vetVisit` turns on.
void fillCodes(DataContext& ctx, std::string_view procedure, std::string_view category, std::string_view breed,
               bool vetVisit)
{
    static constexpr std::array<std::string_view, 8> kVetVisit{"1PD", "2PD", "HOD", "BOD",
                                                               "NIC", "IRC", "PPE", "INO"};
    GQU.SCDC.clear();
    buildRows(ctx, procedure, [&](auto add) {
        auto s = ctx.access<GDSCDE99>();
        s->clear();
        s.rec().CATEGORY = assignString(category, 4);
        s.rec().BRDCODE = assignString(breed, 3);
        // The 2 fixes category and breed together, so breed "000" lists just the codes stored
        // under "000", not those of every breed.
        s->setRange(GDSCDZ::CATEGORYBREEDSYSCODEK, 2);
        while (s->next() == 0) {
            const auto& c = s.rec();
            if (vetVisit && std::find(kVetVisit.begin(), kVetVisit.end(), clip(c.SYSCODE)) == kVetVisit.end())
                continue;
            add([&](Row& r) {
                r.INTNUMB = c.SCNUMBER;
                r.ACTCODE = c.SYSCODE;
                r.ACTDESC = c.SCDESCRIP;
                // 0 goes with an unticked row; storeQueueTicks later writes the order of ticking
                // here, and queueSystemCodesByPriority sorts by it.
                r.SELPRIORITY = 0;
            });
        }
    });
}

}  // namespace

void fillSystemCodeRows(DataContext& ctx, std::string_view category, std::string_view breed)
{
    fillCodes(ctx, "SelMultipleSystemCodes", category, breed, false);
}

void fillVetVisitCodeRows(DataContext& ctx) { fillCodes(ctx, "SelMultipleVetVisitCodes", "ATTC", "000", true); }

// Walks the table in priority order and queues as it goes, so storeQueueTicks must have run first.
// If code 55 was ticked first and code 40 second, the queue gets 55 and then 40. Unticked rows
// turn up in the same walk and are passed over by the SELECTED test.
void queueSystemCodesByPriority(DataContext& ctx, std::string_view procedure)
{
    GQU.SCDC.clear();
    auto rows = ctx.access<WRK09TAB>();
    rows->setOrder(WRK9Z::SELPRIORITYK);
    int rc;
    while ((rc = rows->next()) == 0)
        if (rows.rec().SELECTED == 1) GQU.SCDC.push_back({static_cast<std::uint16_t>(rows.rec().INTNUMB)});
    if (rc != ErrorCode::NoRecord) {
        // Rows read before the failure are already in the queue at this point, unlike in the
        // functions built on tickedRows, so they are taken out before the halt.
        GQU.SCDC.clear();
        haltOnFailedRead(rows.manager(), procedure, UnreadTicksStep, rc, UnreadTicksMessage);
    }
}

void fillCancellationReasonRows(DataContext& ctx, std::string_view category)
{
    GQU.SCDC.clear();
    buildRows(ctx, "SelMultipleCancellationReasons", [&](auto add) {
        auto s = ctx.access<GDATA02A>();
        s->clear();
        s.rec().CATEGORY = assignString(category, 4);
        // Only the category is fixed here, so reasons of every breed are listed, unlike in
        // fillCodes.
        s->setRange(GDSCD::CATEGORYBREEDSYSCODEK, 1);
        while (s->next() == 0) {
            const auto& c = s.rec();
            // The test is on the system code and not on the breed: an entry coded "000" is left
            // out whatever breed it belongs to.
            if (clip(c.SYSCODE) == "000") continue;
            add([&](Row& r) {
                r.INTNUMB = c.SCNUMBER;
                r.CANCODE = c.SYSCODE;
                r.CANDESC = c.SCDESCRIP;
            });
        }
    });
}

void queueCancellationReasons(DataContext& ctx)
{
    GQU.SCDC.clear();
    for (const Row& r : tickedRows(ctx, "SelMultipleCancellationReasons"))
        GQU.SCDC.push_back({static_cast<std::uint16_t>(r.INTNUMB)});
}

void fillFlockRows(DataContext& ctx)
{
    constexpr std::string_view kProcedure = "SelMultipleFlockNumbers";
    GQU.FLKNO.clear();
    auto p = ctx.access<GDATA03A>();
    p->setPhysicalOrder();
    // Read ahead of buildRows, so a halt here comes before the work table is emptied.
    if (const int rc = p->next(); rc != 0)
        haltOnFailedRead(p.manager(), kProcedure, 1, rc, "Unable to Read Systema Parameters record");
    const std::uint16_t current = p.rec().HRDNUMB;
    buildRows(ctx, kProcedure, [&](auto add) {
        auto f = ctx.access<HDATA01A>();
        f->setOrder(HDHBS::FLKNUMBK);
        while (f->next() == 0) {
            const std::uint16_t flock = f.rec().HRDNUMB;
            add([&](Row& r) {
                r.INTNUMB = flock;
                r.GROUPNUMB = flock;
                std::string four = std::to_string(flock);
                // Pads to four digits so that text order follows number order: 7 becomes "0007"
                // and 123 becomes "0123". A five-digit number stays as it is; the size test keeps
                // the unsigned subtraction 4 - size from wrapping round.
                r.STRSORT = std::string(four.size() < 4 ? 4 - four.size() : 0, '0') + four;
                r.GROUPCODE = std::to_string(flock);
                r.GROUPDESC = f.rec().HERDNAME;
                r.SELECTED = flock == current ? 1 : 0;
            });
        }
    });
}

void queueFlocks(DataContext& ctx)
{
    GQU.FLKNO.clear();
    for (const Row& r : tickedRows(ctx, "SelMultipleFlockNumbers"))
        GQU.FLKNO.push_back({static_cast<std::uint16_t>(r.GROUPNUMB)});
}

void fillDispensaryItemRows(DataContext& ctx, std::string_view repeatUnits)
{
    GQU.DPITEM.clear();
    buildRows(ctx, "SelMultipleDispensaryItem", [&](auto add) {
        auto items = ctx.access<GUDITD99>();
        items->setOrder(GUDIDZ::DPENCODEK);
        while (items->next() == 0) {
            const auto& d = items.rec();
            const std::string_view unit = trimmed(d.REPUNITS);
            // An empty unit or a lone "|" would be found in any list such as "|N|H|D|", so both
            // are ruled out before the search. With that list a unit "D" is kept and "W" is
            // skipped.
            if (unit.empty() || unit == "|" || repeatUnits.find(unit) == std::string_view::npos) continue;
            add([&](Row& r) {
                r.INTNUMB = d.DPENNUMB;
                r.STRSORT = d.DPENCODE;
                r.DPENCODE = d.DPENCODE;
                r.ACTCODE = d.DPENCODE;
                r.DPENDESC = d.DPENDESC;
                r.ACTDESC = d.DPENDESC;
                r.DPENUNITS = d.DPENUNITS;
                r.DOSAGE = d.DOSAGE;
                r.MEATWDRAW = d.MEATWDRAW;
                r.REPUNITS = d.REPUNITS;
                r.REPINTER = d.REPINTER;
                r.NOREPEATS = d.NOREPEATS;
            });
        }
    });
}

void queueDispensaryItems(DataContext& ctx)
{
    GQU.DPITEM.clear();
    for (const Row& r : tickedRows(ctx, "SelMultipleDispensaryItem")) GQU.DPITEM.push_back({r.INTNUMB});
}

void fillProductionGroupRows(DataContext& ctx, std::optional<std::uint16_t> flock, std::string_view category)
{
    fillGroups<ProductionGroups>(ctx, flock, category);
}

void queueProductionGroups(DataContext& ctx, std::string_view category)
{
    queueGroups<ProductionGroups>(ctx, category);
}

void fillFeedingGroupRows(DataContext& ctx, std::string_view category)
{
    // With no flock passed, the category "DTS" pre-ticks nothing in the feeding window.
    fillGroups<FeedingGroups>(ctx, std::nullopt, category);
}

void queueFeedingGroups(DataContext& ctx, std::string_view category) { queueGroups<FeedingGroups>(ctx, category); }

// The walk stops at the first non-zero code, and only NoRecord counts as the end of the list. Rows
// met before a failure have already gone to `each`, so a callback should collect them locally and
// leave lasting changes until this returns. The buffer moves on after each call, so whatever is
// needed later must be copied.
void forEachTickedRow(DataContext& ctx, std::string_view procedure,
                      const std::function<void(const TableManager& row)>& each)
{
    auto rows = ctx.access<WRK09TAB>();
    rows->clear();
    rows.rec().SELECTED = 1;
    rows->setRange(WRK9Z::SELECTEDK, 1);
    int rc;
    while ((rc = rows->next()) == 0) each(rows.manager());
    if (rc != ErrorCode::NoRecord) haltOnFailedRead(rows.manager(), procedure, UnreadTicksStep, rc, UnreadTicksMessage);
}

std::vector<std::int64_t> tickedRowids(DataContext& ctx, std::string_view procedure)
{
    std::vector<std::int64_t> ticked;
    forEachTickedRow(ctx, procedure, [&](const TableManager& t) { ticked.push_back(t.currentRowid()); });
    return ticked;
}

// Counts by walking the rows, so a failed read halts and never yields a count that is too small.
std::int64_t countTickedRows(DataContext& ctx, std::string_view procedure)
{
    std::int64_t n = 0;
    forEachTickedRow(ctx, procedure, [&](const TableManager&) { ++n; });
    return n;
}

}  // namespace vlk::common
