/*
 * Loads the breeding groups and their sub-groups into two work tables, keeps the ticks there in
 * step and finally turns them into two queues. fillBreedingGroupRows has to run first, since the
 * tick functions change existing rows and add none. They gather rowids, then rewrite SELECTED
 * through setGroupRows and setSubGroupRows inside one WriteScope, so a group and its sub-groups
 * change together. queueBreedingGroups reads the result and empties the tables, after which a new
 * fill is needed.
 */
#include "common/selection/breedinggroupticks.h"

#include <vector>

#include "common/calcsupport.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/WRKTAB05.h"
#include "dictionary/generated/WRKTAB06.h"
#include "dictionary/globals.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/writescope.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

// Errors are reported under this name with a step number. Even steps (2 to 10) are the begin and
// commit of a transaction, and the odd step after each is the writes inside it, so a reported 9
// points to a row write in tickSubGroup.
constexpr std::string_view kProcedure = "SelMultipleBreedingGroups";

// Does nothing when rc is 0, so callers can pass on the result of a fetch or an update without
// testing it first.
void written(DataContext& ctx, int rc, std::uint16_t step, std::string_view table)
{
    if (rc != 0)
        GLOBALERRORHANDLER(ctx, kProcedure, step, 1, rc, table, calcsupport::writeErrorText(),
                           "Unable to Update Work Table Record");
}

// The rowids first, then the writes: a walk is never updated under itself.
std::vector<std::int64_t> groupRows(DataContext& ctx)
{
    auto g = ctx.access<WRK05TAB>();
    g->setPhysicalOrder();
    std::vector<std::int64_t> rows;
    while (g->next() == 0) rows.push_back(g->currentRowid());
    return rows;
}

// Every sub-group row, or those of one group.
std::vector<std::int64_t> subGroupRows(DataContext& ctx, const std::uint32_t* group)
{
    // A null group means every row. Otherwise TABNUMB is set and the range is held on the first
    // key field alone, so the sub-group number is left free.
    auto s = ctx.access<WRK06TAB>();
    if (group) {
        s->clear();
        s.rec().TABNUMB = *group;
        s->setRange(WRK6Z::TABSUBGRPNUMBK, 1);
    } else {
        s->setPhysicalOrder();
    }
    std::vector<std::int64_t> rows;
    while (s->next() == 0) rows.push_back(s->currentRowid());
    return rows;
}

void setGroupRows(DataContext& ctx, const std::vector<std::int64_t>& rows, bool ticked, std::uint16_t step)
{
    auto g = ctx.access<WRK05TAB>();
    for (const std::int64_t rowid : rows) {
        // A row that cannot be fetched skips the update, and its code goes on to written, so a
        // missing row is reported just as a failed write is.
        int rc = g->fetchRowid(rowid);
        // A row already in the wanted state is not written again.
        if (rc == 0 && g.rec().SELECTED == (ticked ? 1 : 0)) continue;
        if (rc == 0) {
            g.rec().SELECTED = ticked ? 1 : 0;
            rc = g->tryUpdate();
        }
        written(ctx, rc, step, "WRKTAB05");
    }
}

void setSubGroupRows(DataContext& ctx, const std::vector<std::int64_t>& rows, bool ticked, std::uint16_t step)
{
    auto s = ctx.access<WRK06TAB>();
    for (const std::int64_t rowid : rows) {
        int rc = s->fetchRowid(rowid);
        if (rc == 0 && s.rec().SELECTED == (ticked ? 1 : 0)) continue;
        if (rc == 0) {
            s.rec().SELECTED = ticked ? 1 : 0;
            rc = s->tryUpdate();
        }
        written(ctx, rc, step, "WRKTAB06");
    }
}

// Returns 0 when the group has no row, so callers use 0 as "not found". On success the fetched
// record stays in the table's buffer, which breedingGroupTicked reads afterwards.
std::int64_t groupRow(DataContext& ctx, std::uint32_t group)
{
    auto g = ctx.access<WRK05TAB>();
    g->clear();
    g.rec().TABNUMB = group;
    return g->fetch(WRK5Z::TABNUMBK) == 0 ? g->currentRowid() : 0;
}

std::int64_t subGroupRow(DataContext& ctx, std::uint32_t group, std::uint32_t subGroup)
{
    auto s = ctx.access<WRK06TAB>();
    s->clear();
    s.rec().TABNUMB = group;
    s.rec().SUBGRPNUM = subGroup;
    return s->fetch(WRK6Z::TABSUBGRPNUMBK) == 0 ? s->currentRowid() : 0;
}

// A group without a row is passed over silently; only a failure on an existing row is reported.
void setGroup(DataContext& ctx, std::uint32_t group, bool ticked, std::uint16_t step)
{
    if (const std::int64_t row = groupRow(ctx, group)) setGroupRows(ctx, {row}, ticked, step);
}

template <class Work>
std::int64_t countTicked(DataContext& ctx, KeyId key)
{
    auto w = ctx.access<Work>();
    w->clear();
    w.rec().SELECTED = 1;
    // The range on the SELECTED key limits the walk to ticked rows, so the unticked ones are never
    // read.
    w->setRange(key, 1);
    std::int64_t n = 0;
    while (w->next() == 0) ++n;
    return n;
}

}  // namespace

void fillBreedingGroupRows(DataContext& ctx)
{
    // The tables and queues are emptied before the transaction opens, so the fill starts from
    // nothing even if the last list was left without OK.
    EMPTYWORKTABLE05(ctx, kProcedure);
    EMPTYWORKTABLE06(ctx, kProcedure);
    GQU.BGRP.clear();
    GQU.SBGRP.clear();
    WriteScope tx(ctx, Writes::WorkOnly);
    haltUnlessStarted(tx, ctx, kProcedure, 2, "WRK05TAB,WRK06TAB");
    auto groups = ctx.access<ZHDATA04A>();
    groups->setOrder(HDBGTZ::GROUPNUMBK);
    auto subs = ctx.access<ZHDATA04B>();
    auto g = ctx.access<WRK05TAB>();
    auto s = ctx.access<WRK06TAB>();
    const auto added = [&](int rc, std::string_view table) {
        if (rc != 0)
            GLOBALERRORHANDLER(ctx, kProcedure, 3, 1, rc, table, calcsupport::writeErrorText(),
                               "Unable to Add Work Table record");
    };
    while (groups->next() == 0) {
        const auto& group = groups.rec();
        g->clear();
        // TABNUMB carries the group number in both work tables. It is the link that lets one group
        // number find the group's row and the range of its sub-groups.
        g.rec().TABNUMB = group.GROUPNUMB;
        g.rec().BGRP_NUMB = group.GROUPNUMB;
        g.rec().BGRP_CODE = group.GROUPCODE;
        g.rec().BGRP_DESC = group.GROUPDESC;
        g.rec().STRDATE = group.STRDATE;
        g.rec().ENDDATE = group.ENDDATE;
        // The sort field takes the code, although the rows are added in group-number order.
        g.rec().SORT_FLD = group.GROUPCODE;
        g.rec().SELECTED = 0;
        added(g->tryInsert(), "WRKTAB05");
        // The range is set afresh for each group. With groups 4 and 7, the inner walk ends after
        // the last sub-group of 4, and the next turn of the outer loop starts it again for 7.
        subs->clear();
        subs.rec().GROUPNUMB = group.GROUPNUMB;
        subs->setRange(HDSBGZ::GROUPNUMBK, 1);
        while (subs->next() == 0) {
            const auto& sub = subs.rec();
            s->clear();
            s.rec().TABNUMB = group.GROUPNUMB;
            s.rec().BGRP_NUMB = group.GROUPNUMB;
            s.rec().SUBGRPNUM = sub.SUBGRPNUM;
            s.rec().SUBGRPCDE = sub.SUBGRPCDE;
            s.rec().SUBGRPDESC = sub.SUBGRPDESC;
            s.rec().SORT_FLD = sub.SUBGRPCDE;
            s.rec().SELECTED = 0;
            added(s->tryInsert(), "WRKTAB06");
        }
    }
    commitOrHalt(tx, ctx, kProcedure, 2, "WRK05TAB,WRK06TAB");
}

bool breedingGroupTicked(DataContext& ctx, std::uint32_t group)
{
    // The order matters: groupRow must succeed first, because SELECTED is then read from the
    // record it left in the buffer. This relies on access giving the same buffer again; a missing
    // group counts as unticked.
    return groupRow(ctx, group) != 0 && ctx.access<WRK05TAB>().rec().SELECTED == 1;
}

bool subGroupTicked(DataContext& ctx, std::uint32_t group, std::uint32_t subGroup)
{
    return subGroupRow(ctx, group, subGroup) != 0 && ctx.access<WRK06TAB>().rec().SELECTED == 1;
}

void tickBreedingGroup(DataContext& ctx, std::uint32_t group, bool ticked)
{
    WriteScope tx(ctx, Writes::WorkOnly);
    haltUnlessStarted(tx, ctx, kProcedure, 4, "WRK06TAB");
    // The group's row and its sub-group rows are written in the same transaction, so neither can
    // be committed without the other.
    setGroup(ctx, group, ticked, 5);
    setSubGroupRows(ctx, subGroupRows(ctx, &group), ticked, 5);
    commitOrHalt(tx, ctx, kProcedure, 4, "WRK06TAB");
}

void tickAllBreedingGroups(DataContext& ctx, bool ticked)
{
    WriteScope tx(ctx, Writes::WorkOnly);
    haltUnlessStarted(tx, ctx, kProcedure, 6, "WRK05TAB,WRK06TAB");
    setGroupRows(ctx, groupRows(ctx), ticked, 7);
    // Every group is now ticked (or none is): every sub-group follows.
    setSubGroupRows(ctx, subGroupRows(ctx, nullptr), ticked, 7);
    commitOrHalt(tx, ctx, kProcedure, 6, "WRK05TAB,WRK06TAB");
}

void tickSubGroup(DataContext& ctx, std::uint32_t group, std::uint32_t subGroup, bool ticked)
{
    // An unknown sub-group returns before a transaction is opened, and its group's tick is left as
    // it is.
    const std::int64_t row = subGroupRow(ctx, group, subGroup);
    if (row == 0) return;
    WriteScope tx(ctx, Writes::WorkOnly);
    haltUnlessStarted(tx, ctx, kProcedure, 8, "WRK06TAB");
    setSubGroupRows(ctx, {row}, ticked, 9);
    if (ticked) {
        setGroup(ctx, group, true, 9);
    } else {
        // Only this group's sub-groups decide: a tick left in another group
        // must not keep this one ticked with nothing under it.
        bool anyLeft = false;
        // This walk has to follow the write above, as it must see the new state. With sub-groups 1
        // and 2 ticked, unticking 1 still finds 2 and the group stays ticked; unticking 2 then
        // finds none and the group is unticked too.
        auto s = ctx.access<WRK06TAB>();
        s->clear();
        s.rec().TABNUMB = group;
        s->setRange(WRK6Z::TABSUBGRPNUMBK, 1);
        while (!anyLeft && s->next() == 0) anyLeft = s.rec().SELECTED == 1;
        if (!anyLeft) setGroup(ctx, group, false, 9);
    }
    commitOrHalt(tx, ctx, kProcedure, 8, "WRK06TAB");
}

void tickAllSubGroups(DataContext& ctx, std::uint32_t highlightedGroup, bool ticked)
{
    WriteScope tx(ctx, Writes::WorkOnly);
    haltUnlessStarted(tx, ctx, kProcedure, 10, "WRK05TAB,WRK06TAB");
    // A highlighted group of 0 means none, and then only sub-groups change. Other groups keep
    // their own ticks, so a sub-group can be ticked under an unticked group; queueBreedingGroups
    // leaves such a sub-group out.
    if (highlightedGroup != 0) setGroup(ctx, highlightedGroup, ticked, 11);
    setSubGroupRows(ctx, subGroupRows(ctx, nullptr), ticked, 11);
    commitOrHalt(tx, ctx, kProcedure, 10, "WRK05TAB,WRK06TAB");
}

std::int64_t countTickedBreedingGroups(DataContext& ctx) { return countTicked<WRK05TAB>(ctx, WRK5Z::SELECTEDK); }

std::int64_t countTickedSubGroups(DataContext& ctx) { return countTicked<WRK06TAB>(ctx, WRK6Z::SELECTEDK); }

void queueBreedingGroups(DataContext& ctx)
{
    GQU.BGRP.clear();
    GQU.SBGRP.clear();
    // The ticked groups are collected first and their order fixes the order of both queues.
    // Sub-groups are then read for these groups alone. A ticked group with no ticked sub-group
    // still enters GQU.BGRP, with nothing for it in GQU.SBGRP.
    std::vector<std::uint32_t> groups;
    {
        auto g = ctx.access<WRK05TAB>();
        g->setOrder(WRK5Z::BGRP_NUMBK);
        while (g->next() == 0)
            if (g.rec().SELECTED == 1) groups.push_back(g.rec().BGRP_NUMB);
    }
    auto s = ctx.access<WRK06TAB>();
    for (const std::uint32_t group : groups) {
        GQU.BGRP.push_back({group});
        s->clear();
        s.rec().TABNUMB = group;
        s->setRange(WRK6Z::TABSUBGRPNUMBK, 1);
        while (s->next() == 0)
            if (s.rec().SELECTED == 1) GQU.SBGRP.push_back({s.rec().BGRP_NUMB, s.rec().SUBGRPNUM});
    }
    // This comes last because the queues are filled from these rows.
    EMPTYWORKTABLE05(ctx, kProcedure);
    EMPTYWORKTABLE06(ctx, kProcedure);
}

}  // namespace vlk::common
