/*
 * Turns the attention entries of one chosen category into work table rows, one per ewe still to be
 * examined, and counts the results marked on them. The particulars carry the state between the
 * steps: opening them sets the activity category and the next visit, and the compile reads that
 * category to pass over ewes already examined, so opening comes first. The compile writes back the
 * attention code, the dates and the flock defaults. Its rows go in under one write scope, and what
 * it could not read is told after the commit.
 */
#include "batch/repro/postpartumcompile.h"

#include <algorithm>
#include <utility>

#include "batch/repro/pdresultscompile.h"
#include "common/animal/grouphistory.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "health/healthrecords.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

// Examined already on the day in her lactation, under the post-partum category.
bool examinedOn(DataContext& ctx, const ADAMD::Record& ewe, Date day, std::uint16_t category)
{
    // Three key parts are primed and the range holds all three, so the walk meets this ewe's
    // records of that day and lactation alone. An examination under another lactation number does
    // not count.
    auto a = ctx.access<ADMAHS99>();
    a->clear();
    a.rec().ANIMNUMB = ewe.ANIMNUMB;
    a.rec().LACTNUMB = ewe.LACTNUMB;
    a.rec().AILDATE = day;
    a->setRange(ADMEDZ::ANIMLACTNUMBAILDATEK, 3);
    while (a->next() == 0) {
        auto act = ctx.access<GUAHAC99>();
        act->clear();
        act.rec().AHNUMBER = a.rec().AHNUMBER;
        if (const int rc = act->fetch(GUAHAZ::AHNUMBERK); rc != 0)
            common::GLOBALERRORHANDLER(ctx, PostPartumProcedure, 35, 1, rc, "GUSER02A", common::readErrorText(ctx, rc),
                                       "Unable to Read Animal Health Activity record for: " +
                                           std::string(clip(ewe.IDENNUMB)));
        // One activity of the category settles it; other health work done the same day is passed
        // over.
        if (act.rec().AHACODE == category) return true;
    }
    return false;
}

}  // namespace

std::string_view attentionCodeOf(std::string_view option)
{
    // The letters are compared as they stand, so "f" falls through to "PPE" just as a blank does.
    const std::string_view o = clip(option);
    if (o == "F") return "FTR";
    if (o == "H") return "HOD";
    if (o == "B") return "BOD";
    // The attention list keeps its not-in-lamb warnings under "NIL".
    if (o == "N") return "NIL";
    if (o == "I") return "IRC";
    if (o == "M") return "MED";
    return "PPE";
}

PostPartumParticulars openPostPartumParticulars(DataContext& ctx, Date today)
{
    PostPartumParticulars p;
    // This stays the post-partum activity whichever attention category is chosen later: a list
    // gathered under "F" still leaves out only ewes with a "PPE" activity.
    p.category = common::GetIntSystemCodeData(ctx, "AHAC", "000", "PPE");
    p.nextVetDate = nextScheduledVisit(ctx, today);
    return p;
}

std::uint32_t CompilePPEFromAttentionList(DataContext& ctx, PostPartumParticulars& p)
{
    // Both tables are emptied before the write scope opens, so its commit covers the new rows
    // alone.
    common::EMPTYWORKTABLE08(ctx, PostPartumProcedure);
    common::EMPTYWORKTABLE02(ctx, PostPartumProcedure);
    // Messages wait here until the scope has closed, so that no dialog holds the write open while
    // the user reads it.
    std::vector<std::string> told;
    std::uint32_t written = 0;
    {
        WriteScope scope(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx, PostPartumProcedure, 33, "WRKTAB02");
        p.attentionCode = attentionCodeOf(p.categoryOption);
        p.attention = common::GetIntSystemCodeData(ctx, "ATTC", "000", p.attentionCode);
        bool first = true;
        forEachAttentionEntry(ctx, p.attention, [&](const ADATT::Record& entry) {
            // The first entry met dates the whole batch, even when its ewe is then left out. With
            // entries due 3 May and 5 May in that order, both ewes are tested against 3 May, while
            // each row is built with its own due date. Without entries the dates stay as they
            // were.
            if (std::exchange(first, false)) p.examDate = p.treatDate = entry.STRDUEDATE;
            auto a = ctx.access<ZADATA01AZ>();
            a->clear();
            a.rec().ANIMNUMB = entry.ANIMNUMB;
            // An unreadable ewe costs only her own entry: the return leaves the lambda and the
            // walk goes on to the next.
            if (const int rc = a->fetch(ADAMDZ::ANIMNUMBK); rc != 0) {
                told.push_back("Unable to read Master Animal record:\r" + std::string(clip(common::readErrorText(ctx, rc))));
                return;
            }
            const ADAMD::Record ewe = a.rec();
            // With specificFlocks set and no flocks listed, no ewe passes.
            if (p.specificFlocks && std::find(p.flocks.begin(), p.flocks.end(), ewe.HRDNUMB) == p.flocks.end()) return;
            const common::SystemCodeRead alive = common::FindSystemCodeNumber(ctx, ewe.INHRDSTATUS);
            if (!alive.found())
                common::haltOnFailedRead(ctx, alive, PostPartumProcedure, 34, "Unable to read Alive Status System Code record");
            if (alive.code != "000" && alive.code != "001") return;
            if (examinedOn(ctx, ewe, p.examDate, p.category)) return;
            auto b = ctx.access<HDHBRB99>();
            b->clear();
            b.rec().HRDNUMB = ewe.HRDNUMB;
            b.rec().BRDCODE = ewe.BRDCODE;
            // Unlike an unreadable ewe, a missing flock and breed record is not noted and skipped,
            // since the defaults and the row are both made from it.
            common::fetchOrHalt(b.manager(), HDHBBZ::FLKNUMBBRDCODEK, PostPartumProcedure, 36,
                                "Unable to Read Flock/Breed Parameter Record for: " + std::string(clip(ewe.IDENNUMB)));
            const HDHBT::Record params = b.rec();
            takeFlockDefaults(ctx, p, params.PDHOPRNUMB, params.PPEAHACT);
            WRK2::Record row = examinationRow(ctx, ewe, params, entry.STRDUEDATE);
            row.ATTCODE = p.attentionCode;
            // Group number 0 means no breeding group, and the group cells are then left as
            // examinationRow made them. A ewe in a group but in no subgroup gets subgroup 0 and no
            // code is looked up.
            if (ewe.BRDGNUMB != 0) {
                row.BGNUMB = ewe.BRDGNUMB;
                row.BRD_GROUP = common::GetExtBreedingGroup(ctx, ewe.BRDGNUMB);
                row.SUBGRPNUM = common::GetIntSub_BreedingGroupEwes(ctx, ewe.ANIMNUMB, ewe.BRDGNUMB);
                if (row.SUBGRPNUM != 0) row.SUBGRPCDE = common::GetExtSubBreedingGroup(ctx, row.SUBGRPNUM);
            }
            auto w = ctx.access<WRKTAB02>();
            w->clear();
            w.rec() = row;
            if (const int rc = w->insert(); rc != 0)
                common::GLOBALERRORHANDLER(ctx, PostPartumProcedure, 37, 1, rc, "WRKTAB02",
                                           common::readErrorText(ctx, rc), "Unable to Add Work Table record");
            ++written;
        });
        common::commitOrHalt(scope, ctx, PostPartumProcedure, 33, "WRKTAB02");
    }
    for (const std::string& text : told) ctx.errors().port().message(text, "Fatal Error", Icon::Exclamation, Button::Ok);
    // A newly compiled list has nothing waiting to be posted, even when it came out empty.
    p.unposted = false;
    return written;
}

PostPartumMarks CountPPEMarks(DataContext& ctx)
{
    PostPartumMarks marks;
    auto rows = ctx.access<WRK02TAB>();
    // No range is set, so the order on SELECTED only sorts the walk and unmarked rows are counted
    // too. Results "C", "R", "2", blank and "C" give clean 2 and recheck 1: the numbered results
    // enter neither count.
    rows->clear();
    rows->setOrder(WRK2Z::SELECTEDK);
    while (rows->next() == 0) {
        const std::string_view result = clip(rows.rec().PPRESULT);
        if (result == "C") ++marks.clean;
        if (result == "R") ++marks.recheck;
    }
    return marks;
}

}  // namespace vlk::batch
