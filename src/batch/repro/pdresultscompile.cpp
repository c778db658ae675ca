/*
 * Builds the PD batch's rows in WRKTAB02, either from chosen breeding sub-groups or from the
 * attention lists of the first, second and third PD. Both routes empty the work tables, open one
 * work-only scope, and take an entry through ewe, flock/breed parameters and mating before
 * examinationRow fills a row and addRow stores it. Flock defaults for examiner and activity are
 * picked up on the way into the shared particulars. Problems with single animals are gathered as
 * notices and shown after the commit, so one bad record does not stop the list.
 */
#include "batch/repro/pdresultscompile.h"

#include <algorithm>
#include <utility>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER11A.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/HDATA04D.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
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

// What kept an animal out, told once the list is stored.
struct Notice {
    std::string text;
    std::string caption;
};
using Notices = std::vector<Notice>;

// Called after the write scope has closed, so that no scope stays open while a message waits for
// the user.
void tell(DataContext& ctx, const Notices& notices)
{
    for (const Notice& n : notices) ctx.errors().port().message(n.text, n.caption, Icon::Exclamation, Button::Ok);
}

std::string identity(const ADAMD::Record& ewe)
{
    return std::string(clip(ewe.IDENNUMB));
}

// Hands back a copy of the record, which outlives the table access. A failed fetch adds a notice,
// and the caller goes on to the next animal.
std::optional<ADAMD::Record> readEwe(DataContext& ctx, std::uint32_t animal, std::string_view failure, Notices& told)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    if (const int rc = a->fetch(ADAMDZ::ANIMNUMBK); rc != 0) {
        told.push_back({std::string(failure) + "\r" + std::string(clip(common::readErrorText(ctx, rc))), "Fatal Error"});
        return std::nullopt;
    }
    return a.rec();
}

// The parameters are kept per flock and breed, so both key fields come from the ewe. `failure`
// must end with an opening bracket, since the identity and the closing bracket are added here.
std::optional<HDHBT::Record> readParams(DataContext& ctx, const ADAMD::Record& ewe, std::string_view failure,
                                        Notices& told)
{
    auto b = ctx.access<HDHBRB99>();
    b->clear();
    b.rec().HRDNUMB = ewe.HRDNUMB;
    b.rec().BRDCODE = ewe.BRDCODE;
    if (const int rc = b->fetch(HDHBBZ::FLKNUMBBRDCODEK); rc != 0) {
        told.push_back({std::string(failure) + identity(ewe) + ")\r" + std::string(clip(common::readErrorText(ctx, rc))),
                        "Fatal Error"});
        return std::nullopt;
    }
    return b.rec();
}

// A missing mating is not told here: the callers word that notice themselves. Number 0 means no
// mating and is answered without a fetch.
std::optional<ADOES::Record> readMating(DataContext& ctx, std::uint32_t number)
{
    auto r = ctx.access<ADOEST99>();
    r->clear();
    r.rec().OESNUMB = number;
    if (number == 0 || r->fetch(ADOESZ::OESNUMBK) != 0) return std::nullopt;
    return r.rec();
}

// `step` goes into the error report and shows which list was being built: 54, 55 and 56 for the
// first, second and third PD, 61 for the breeding groups.
void addRow(DataContext& ctx, const WRK2::Record& row, std::uint16_t step)
{
    auto w = ctx.access<WRKTAB02>();
    w->clear();
    w.rec() = row;
    if (const int rc = w->insert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, PDProcedure, step, 1, rc, "WRKTAB02", common::readErrorText(ctx, rc),
                                   "Unable to Add Work Table record");
}

// Number and code are set together or not at all: a group of 0, or one whose record is gone,
// leaves both fields as they were.
void breedingGroup(DataContext& ctx, std::uint32_t group, WRK2::Record& row)
{
    if (group == 0) return;
    auto g = ctx.access<ZHDATA04A>();
    g->clear();
    g.rec().GROUPNUMB = group;
    if (g->fetch(HDBGTZ::GROUPNUMBK) != 0) return;
    row.BGNUMB = group;
    row.BRD_GROUP = g.rec().GROUPCODE;
}

// Finds the ewe by INTNUMB, which examinationRow fills with her animal number. It sees the rows
// added earlier in the same compile.
bool listed(DataContext& ctx, std::uint32_t animal)
{
    auto w = ctx.access<WRK02TAB>();
    w->clear();
    w.rec().INTNUMB = animal;
    return w->fetch(WRK2Z::INTNUMBK) == 0;
}

// Without specificFlocks all flocks pass; with it, an empty flock list lets none through.
bool inFlocks(const PDParticulars& p, std::uint16_t flock)
{
    return !p.specificFlocks || std::find(p.flocks.begin(), p.flocks.end(), flock) != p.flocks.end();
}

// The first entry of an attention code, or nothing.
std::optional<ADATT::Record> firstEntry(DataContext& ctx, std::uint16_t code)
{
    auto e = ctx.access<ADATT01AZ>();
    e->clear();
    e.rec().SATTCODE = code;
    // One key field is fixed, so the first next() gives the code's first entry in key order, or
    // fails when the code has none.
    e->setRange(ADATTZ::SATTCODEK, 1);
    if (code == 0 || e->next() != 0) return std::nullopt;
    return e.rec();
}

const char* const MatingGoneText = "The Mating record referenced by the Attention List\rfor: ";

void firstExaminations(DataContext& ctx, PDParticulars& p, Notices& told)
{
    bool first = true;
    forEachAttentionEntry(ctx, p.firstPD, [&](const ADATT::Record& entry) {
        // The first entry sets the batch's dates even if its ewe is then left out. Later entries
        // do not change them: with due dates of 10 and 12 March the PD date stays 10 March, while
        // the second row counts its days to 12 March.
        if (std::exchange(first, false)) p.pdDate = p.treatDate = entry.STRDUEDATE;
        const auto ewe = readEwe(ctx, entry.ANIMNUMB, "Unable to Read Master Animal record:", told);
        if (!ewe || !inFlocks(p, ewe->HRDNUMB)) return;
        const auto params = readParams(ctx, *ewe, "Unable to Read Flock/Breed Parameter record for (", told);
        if (!params) return;
        const auto mating = readMating(ctx, entry.OESNUMB);
        if (!mating) {
            told.push_back({MatingGoneText + identity(*ewe) + " has disappeared", "Warning"});
            return;
        }
        // A mating already examined on the batch's PD date is left out without a notice, so
        // compiling again after an update does not list it twice. A null date must be ruled out
        // first, as it means not yet examined.
        if (!mating->PDDATE.isNull() && mating->PDDATE == p.pdDate) return;
        // Placed after the checks, so only an entry that becomes a row can supply the examiner and
        // activity.
        takeFlockDefaults(ctx, p, params->PDHOPRNUMB, params->PDEAHACT);
        WRK2::Record row = examinationRow(ctx, *ewe, *params, entry.STRDUEDATE);
        row.ATTCODE = row.SYSCODE01 = "1PD";
        row.OESNUMB = mating->OESNUMB;
        row.MATDATE = mating->OESDATE;
        row.DAYSINLAMB = daysBetween(mating->OESDATE, entry.STRDUEDATE);
        breedingGroup(ctx, ewe->BRDGNUMB, row);
        addRow(ctx, row, 54);
    });
}

// The heat of the mating a later examination confirms: the entry's own
// mating, else the ewe's latest mating of her lactation.
std::optional<ADOES::Record> confirmedMating(DataContext& ctx, const ADOES::Record& mating, const ADAMD::Record& ewe)
{
    // A mating with its own MATDATE is used as it stands, and the lookup below is skipped.
    if (!mating.MATDATE.isNull()) return mating;
    auto r = ctx.access<ADOEST99>();
    r->clear();
    r.rec().ANIMNUMB = ewe.ANIMNUMB;
    r.rec().LACTNUMB = ewe.LACTNUMB;
    // Two key fields hold the range to this ewe and this lactation. Only its first record is
    // looked at; if that has no MATDATE the answer is nothing, without trying an older one.
    r->setRange(ADOESZ::ANIMLACTNUMBMATDATETIME2DK, 2);
    if (r->next() == 0 && !r.rec().MATDATE.isNull()) return r.rec();
    return std::nullopt;
}

// What differs between the second and third PD. `done` points to the mating's date field for that
// examination, PDDATE2 or PDDATE3, so one routine can test either.
struct LaterExamination {
    std::uint16_t code;
    const char* attention;
    Date ADOES::Record::*done;
    std::uint16_t step;
    const char* otherDateText;
};

// Must run after firstExaminations, because it relies on the rows and the PD date already there.
// The list's first due date decides for the whole list: with a PD date of 10 March, a second PD
// list starting on 12 March adds no rows and gives one notice.
void laterExaminations(DataContext& ctx, PDParticulars& p, const LaterExamination& kind, Notices& told)
{
    const auto first = firstEntry(ctx, kind.code);
    if (!first) return;
    auto rows = ctx.access<WRK02TAB>();
    // With no rows yet this list may set the PD date itself, and the third PD is then held to a
    // date that may have come from the second.
    if (rows->recordCount() == 0)
        p.pdDate = first->STRDUEDATE;
    else if (first->STRDUEDATE != p.pdDate) {
        told.push_back({kind.otherDateText, "Warning"});
        return;
    }
    forEachAttentionEntry(ctx, kind.code, [&](const ADATT::Record& entry) {
        // A ewe already taken from an earlier list keeps that row and gets no second one.
        if (listed(ctx, entry.ANIMNUMB)) return;
        const auto ewe = readEwe(ctx, entry.ANIMNUMB, "Unable to read Master Animal record:", told);
        if (!ewe || !inFlocks(p, ewe->HRDNUMB)) return;
        const auto params = readParams(ctx, *ewe, "Unable to Read Flock/Breed Parameter record for (", told);
        if (!params) return;
        // Activity 0 leaves the activity alone, so the examiner can be taken before the mating is
        // checked and the activity after it.
        takeFlockDefaults(ctx, p, params->PDHOPRNUMB, 0);
        const auto mating = readMating(ctx, entry.OESNUMB);
        if (!mating) {
            told.push_back({MatingGoneText + identity(*ewe) + " has disappeared", "Warning"});
            return;
        }
        // Compares the date of this examination only: a second PD is not held back by the date of
        // the first.
        if (!((*mating).*kind.done).isNull() && (*mating).*kind.done == p.pdDate) return;
        // The activity only from an entry that is taken: its mating is there and not examined on this day.
        takeFlockDefaults(ctx, p, 0, params->PDEAHACT);
        WRK2::Record row = examinationRow(ctx, *ewe, *params, entry.STRDUEDATE);
        // The later examinations carry only the production group's code.
        const std::string production = row.PRODGROUP;
        // examinationRow has filled these for the first PD as well, so they are emptied again
        // here.
        row.BGRPDATE = Date();
        row.PGNUMB = 0;
        row.PRODDATE = Date();
        row.FGNUMB = 0;
        row.FEEDGROUP.clear();
        row.FEEDDATE = Date();
        row.WISANUMB = 0;
        row.WISACODE.clear();
        row.WISADATE = Date();
        row.PRODGROUP = production;
        row.ATTCODE = row.SYSCODE01 = kind.attention;
        row.OESNUMB = mating->OESNUMB;
        // OESNUMB stays the entry's own mating even when the date and days come from another one.
        // With no confirmed mating, both keep the row's initial values.
        if (const auto confirmed = confirmedMating(ctx, *mating, *ewe)) {
            row.MATDATE = confirmed->OESDATE;
            row.DAYSINLAMB = daysBetween(confirmed->OESDATE, entry.STRDUEDATE);
        }
        addRow(ctx, row, kind.step);
    });
}

}  // namespace

// `entry` is the walk's own buffer and is overwritten by the next read, so `take` must copy
// whatever it wants to keep. A code of 0 visits nothing.
void forEachAttentionEntry(DataContext& ctx, std::uint16_t code, const std::function<void(const ADATT::Record&)>& take)
{
    if (code == 0) return;
    TableManager walk(ctx, ADATT01AZ::decl());
    ADATT::Record& entry = *static_cast<ADATT::Record*>(walk.record());
    walk.clear();
    entry.SATTCODE = code;
    // Set after the code is in the record, since the range takes its fixed key value from there.
    walk.setRange(ADATTZ::SATTCODEK, 1);
    while (walk.next() == 0) take(entry);
}

// The first usable default wins: a field is filled only while blank, so an examiner or activity
// already chosen is never replaced. A 0 for either means no default is offered.
void takeFlockDefaults(DataContext& ctx, ExaminationBatch& p, std::uint16_t examiner, std::uint32_t activity)
{
    if (trimmed(p.examinerIdentity).empty() && examiner != 0) {
        const health::Operator op = health::flockOperator(ctx, examiner);
        // An operator that is not found comes back with number 0 and leaves the field blank, so a
        // later ewe's flock can still supply one.
        if (op.number != 0) {
            p.examiner = op.number;
            p.examinerIdentity = op.identity;
            p.examinerName = op.name;
        }
    }
    if (trimmed(p.activityCode).empty() && activity != 0) {
        auto act = ctx.access<GUAHAC99>();
        act->clear();
        act.rec().AHNUMBER = activity;
        if (act->fetch(GUAHAZ::AHNUMBERK) == 0) {
            p.activity = act.rec().AHNUMBER;
            p.activityCode = clip(act.rec().ACTCODE);
            p.activityDescription = clip(act.rec().ACTDESC);
        }
    }
}

// A null date or a reversed pair gives 0 instead of a negative count, and the result is capped at
// 65535 to fit the field. From 1 to 31 March is 30; the same day is 0.
std::uint16_t daysBetween(Date from, Date to)
{
    if (from.isNull() || to.isNull() || to < from) return 0;
    return static_cast<std::uint16_t>(std::min<std::int64_t>(to - from, 65535));
}

// Fills what comes from the ewe and her flock. The mating, its days, the breeding group and the
// attention code are left to the callers, which know where the entry came from.
WRK2::Record examinationRow(DataContext& ctx, const ADAMD::Record& ewe, const HDHBT::Record& params, Date examined)
{
    WRK2::Record row;
    // INTNUMB repeats the animal number because listed() searches on it.
    row.INTNUMB = row.ANIMNUMB = ewe.ANIMNUMB;
    row.STRSORT = ewe.IDENNUMB;
    row.IDENNUMB = ewe.IDENNUMB;
    row.FLKNUMB = ewe.HRDNUMB;
    row.BRDCODE = ewe.BRDCODE;
    row.LAMBDATE = ewe.LASTCALFDATE;
    row.LACTNUMB = ewe.LACTNUMB;
    // Counted to the examination date passed in, not to today; a ewe with no lambing date gets 0.
    row.DAYSLACTAT = daysBetween(ewe.LASTCALFDATE, examined);
    row.PPRDAYS1 = params.PPRDAYS1;
    row.PPRDAYS2 = params.PPRDAYS2;
    row.PPRDAYS3 = params.PPRDAYS3;
    row.PPRDAYS4 = params.PPRDAYS4;
    row.BGRPDATE = ewe.BGDATE;
    // Number, code and date are taken only when the group's record is found, so a row never shows
    // a number without its code. The feed group and WISA below follow the same rule.
    if (ewe.PRODNUMB != 0) {
        auto g = ctx.access<HDGRTP99>();
        g->clear();
        g.rec().GROUPNUMB = ewe.PRODNUMB;
        if (g->fetch(HDPGTZ::GROUPNUMBK) == 0) {
            row.PGNUMB = ewe.PRODNUMB;
            row.PRODGROUP = g.rec().GROUPCODE;
            row.PRODDATE = ewe.PGDATE;
        }
    }
    if (ewe.FEEDNUMB != 0) {
        auto g = ctx.access<HDGRTF99>();
        g->clear();
        g.rec().GROUPNUMB = ewe.FEEDNUMB;
        if (g->fetch(HDFGTZ::GROUPNUMBK) == 0) {
            row.FGNUMB = ewe.FEEDNUMB;
            row.FEEDGROUP = g.rec().GROUPCODE;
            row.FEEDDATE = ewe.FGDATE;
        }
    }
    if (ewe.WISA != 0) {
        auto u = ctx.access<GUSCDE99>();
        u->clear();
        u.rec().UCNUMBER = ewe.WISA;
        if (u->fetch(GUUCDZ::UCNUMBERK) == 0) {
            row.WISANUMB = ewe.WISA;
            row.WISACODE = u.rec().USERCODE;
            row.WISADATE = ewe.WISADATE;
        }
    }
    return row;
}

// Sets no PD date: compiling from the attention lists finds it there, while compiling from
// breeding groups needs it entered beforehand.
PDParticulars openPDParticulars(DataContext& ctx, Date today)
{
    PDParticulars p;
    std::string description;
    p.category = common::GetIntSystemCodeData(ctx, "AHAC", "000", "OVA", &description);
    p.firstPD = common::GetIntSystemCodeData(ctx, "ATTC", "000", "1PD");
    p.secondPD = common::GetIntSystemCodeData(ctx, "ATTC", "000", "2PD");
    p.thirdPD = common::GetIntSystemCodeData(ctx, "ATTC", "000", "3PD");
    p.nextVetDate = nextScheduledVisit(ctx, today);
    return p;
}

Date nextScheduledVisit(DataContext& ctx, Date today)
{
    auto v = ctx.access<GUSER11A>();
    v->clear();
    // The search starts from tomorrow, so a visit today is not the next one. It is a position and
    // not a range, so next() moves on to the first later visit however far off; with none the date
    // is null.
    v.rec().SCHVETDATE = today.addDays(1);
    v->setPosition(GUVET::SCHVETDATEK);
    return v->next() == 0 ? v.rec().SCHVETDATE : Date();
}

// p.pdDate is read here and never set. It decides which matings count as already examined and is
// the end of both day counts, so it must be filled before the call.
std::uint32_t CompilePDFromBreedingGroups(DataContext& ctx, PDParticulars& p)
{
    common::EMPTYWORKTABLE02(ctx, PDProcedure);
    common::EMPTYWORKTABLE08(ctx, PDProcedure);
    Notices told;
    std::uint32_t written = 0;
    {
        WriteScope scope(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx, PDProcedure, 57, "WRKTAB02");
        // This reorders the caller's own groups, while the sub-groups are sorted in a copy.
        std::sort(p.groups.begin(), p.groups.end(),
                  [](const BGrpRow& a, const BGrpRow& b) { return a.GROUPNUMB < b.GROUPNUMB; });
        std::vector<SBGrpRow> subGroups = p.subGroups;
        std::sort(subGroups.begin(), subGroups.end(), [](const SBGrpRow& a, const SBGrpRow& b) {
            // Orders by group and then by sub-group: (2,5), (1,9), (1,3) become (1,3), (1,9),
            // (2,5), so rows of one group are written together.
            return std::pair(a.GROUPNUMB, a.SUBGRPNUM) < std::pair(b.GROUPNUMB, b.SUBGRPNUM);
        });
        for (const SBGrpRow& chosen : subGroups) {
            auto g = ctx.access<ZHDATA04A>();
            g->clear();
            g.rec().GROUPNUMB = chosen.GROUPNUMB;
            auto s = ctx.access<ZHDATA04B>();
            s->clear();
            s.rec().SUBGRPNUM = chosen.SUBGRPNUM;
            // A chosen group or sub-group whose record is gone is passed over without a notice.
            if (g->fetch(HDBGTZ::GROUPNUMBK) != 0 || s->fetch(HDSBGZ::SUBGRPNUMK) != 0) continue;
            const std::string groupCode = g.rec().GROUPCODE;
            const std::string subGroupCode = s.rec().SUBGRPCDE;
            // The sub-group's ewes read where they lie, as the rows are written.
            TableManager members(ctx, ZHDATA04D::decl());
            const HDBGE::Record& entry = *static_cast<const HDBGE::Record*>(members.record());
            members.clear();
            // Written through the record itself, because `entry` is a read-only view of the same
            // buffer.
            static_cast<HDBGE::Record*>(members.record())->SUBGRPNUM = chosen.SUBGRPNUM;
            members.setRange(HDBGEZ::SUBGRPANIMNUMBK, 1);
            while (members.next() == 0) {
                if (entry.PREGSTATUS == 1) continue;
                const auto ewe = readEwe(ctx, entry.ANIMNUMB, "Unable to Read Master Animal Record:", told);
                if (!ewe) continue;
                const auto params = readParams(ctx, *ewe, "Unable to Read Flock/Breed Parameter Record for (", told);
                if (!params) continue;
                // Handled apart from a mating that cannot be read, because an entry with no mating
                // number points to a group not yet posted and gets its own wording.
                if (entry.OESNUMB == 0) {
                    told.push_back({"There is not an Associated Breeding Group Mating Record\rfor: " + identity(*ewe) +
                                        "... Was the Breeding Group Records Posted?",
                                    "Warning"});
                    continue;
                }
                const auto mating = readMating(ctx, entry.OESNUMB);
                if (!mating) {
                    told.push_back({"The Mating Record Referenced by the Breeding Group\rfor: " + identity(*ewe) +
                                        " has disappeared",
                                    "Warning"});
                    continue;
                }
                if (!mating->PDDATE.isNull() && mating->PDDATE == p.pdDate) continue;
                takeFlockDefaults(ctx, p, params->PDHOPRNUMB, params->PDEAHACT);
                WRK2::Record row = examinationRow(ctx, *ewe, *params, p.pdDate);
                row.ATTCODE = row.SYSCODE01 = "1PD";
                row.OESNUMB = mating->OESNUMB;
                row.MATDATE = mating->OESDATE;
                row.DAYSINLAMB = daysBetween(mating->OESDATE, p.pdDate);
                row.BRD_GROUP = groupCode;
                // The group comes from the user's choice and not from the ewe's own BRDGNUMB,
                // which the attention list route uses.
                row.BGNUMB = chosen.GROUPNUMB;
                row.SUBGRPCDE = subGroupCode;
                row.SUBGRPNUM = chosen.SUBGRPNUM;
                addRow(ctx, row, 61);
                ++written;
            }
        }
        common::commitOrHalt(scope, ctx, PDProcedure, 57, "WRKTAB02");
    }
    tell(ctx, told);
    return written;
}

std::uint32_t CompilePDFromAttentionList(DataContext& ctx, PDParticulars& p)
{
    common::EMPTYWORKTABLE02(ctx, PDProcedure);
    common::EMPTYWORKTABLE08(ctx, PDProcedure);
    Notices told;
    std::int64_t written = 0;
    {
        WriteScope scope(ctx, Writes::WorkOnly);
        common::haltUnlessStarted(scope, ctx, PDProcedure, 53, "WRKTAB02");
        // The order counts: the first PD sets the date and the rows that the later lists are
        // checked against, so a ewe on several lists appears with the earliest of them.
        firstExaminations(ctx, p, told);
        laterExaminations(ctx, p,
                          {p.secondPD, "2PD", &ADOES::Record::PDDATE2, 55,
                           "The Examination Date of the 2nd PD's is not the same as the 1st PD's\r\rComplete the "
                           "updating of the 1st PD's... Clear the 1st PD Attention\rList and then Batch Update the 2nd "
                           "PD's... If the Examination Dates\rare the same then the 1st and 2nd PD's can be Batched "
                           "Updated together"},
                          told);
        laterExaminations(ctx, p,
                          {p.thirdPD, "3PD", &ADOES::Record::PDDATE3, 56,
                           "The Examination Date of the 3rd PD's is not the same as the 1st PD's\r\rComplete the "
                           "updating of the 1st PD's... Clear the 1st PD Attention\rList and then Batch Update the 3rd "
                           "PD's... If the Examination Dates\rare the same then the 1st and 3rd PD's can be Batched "
                           "Updated together"},
                          told);
        // Counted from the table itself, as three passes have added to it.
        written = ctx.access<WRK02TAB>()->recordCount();
        common::commitOrHalt(scope, ctx, PDProcedure, 53, "WRKTAB02");
    }
    tell(ctx, told);
    // A negative count would turn into a huge number in the unsigned result, so it is raised to 0
    // first.
    return static_cast<std::uint32_t>(std::max<std::int64_t>(written, 0));
}

PDMarks CountPDMarks(DataContext& ctx)
{
    PDMarks marks;
    auto rows = ctx.access<WRK02TAB>();
    // A range the mark questions left on this key would hold the walk to one mark.
    rows->setOrder(WRK2Z::SELECTEDK);
    rows->clear();
    // Starts the walk at mark 1, so rows with a lower SELECTED are not read at all; the walk then
    // runs on through the higher marks.
    rows.rec().SELECTED = 1;
    rows->setPosition(WRK2Z::SELECTEDK);
    while (rows->next() == 0) {
        switch (rows.rec().SELECTED) {
        case Pregnant: ++marks.pregnant; break;
        case NotPregnant: ++marks.notPregnant; break;
        case Recheck: ++marks.recheck; break;
        default: break;
        }
    }
    return marks;
}

}  // namespace vlk::batch
