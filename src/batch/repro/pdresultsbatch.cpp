/*
 * Marks ewes in the work table WRKTAB02 as pregnant, not pregnant or for recheck, and keeps their
 * treatment lines in WRKTAB08 in step. A change of one ewe goes through changeRow and a change of
 * all through everyRow; both open a work-only write scope and commit the two tables together. The
 * accept functions check the particulars entered and fill in the values that follow from them.
 * Marking raises `unposted` so that the caller can tell there is work not yet posted, and
 * deselectAll lowers it again.
 */
#include "batch/repro/pdresultsbatch.h"

#include <functional>
#include <iterator>
#include <vector>

#include "batch/frame/batchframework.h"
#include "batch/repro/pdresultscells.h"
#include "batch/repro/pdtreatments.h"
#include "common/errorhandler.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB08.h"
#include "health/healthrecords.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

// What an examination found: its codes and their numbers.
constexpr std::string WRK2::Record::*kFindingCodes[] = {
    &WRK2::Record::EXAMTYPE,         &WRK2::Record::PPRESULT,         &WRK2::Record::HEATSPOT,
    &WRK2::Record::UTERUSSTATUS,     &WRK2::Record::LOVARYSTATUS,     &WRK2::Record::ROVARYSTATUS,
    &WRK2::Record::LOFOLLICLESTATUS, &WRK2::Record::ROFOLLICLESTATUS, &WRK2::Record::LOCORPUSSTATUS,
    &WRK2::Record::ROCORPUSSTATUS};
// The first three codes above have no number here; the seven numbers follow the order of the
// remaining codes.
constexpr std::uint16_t WRK2::Record::*kFindingNumbers[] = {
    &WRK2::Record::UTERUSSTS, &WRK2::Record::LOVARYSTS, &WRK2::Record::ROVARYSTS, &WRK2::Record::LOFOSTS,
    &WRK2::Record::ROFOSTS,   &WRK2::Record::LOCLSTS,   &WRK2::Record::ROCLSTS};
// The same fields as a change of every row names them, in that order.
const FieldId kFindingCodeFields[] = {WRK2::EXAMTYPE,         WRK2::PPRESULT,         WRK2::HEATSPOT,
                                      WRK2::UTERUSSTATUS,     WRK2::LOVARYSTATUS,     WRK2::ROVARYSTATUS,
                                      WRK2::LOFOLLICLESTATUS, WRK2::ROFOLLICLESTATUS, WRK2::LOCORPUSSTATUS,
                                      WRK2::ROCORPUSSTATUS};
const FieldId kFindingNumberFields[] = {WRK2::UTERUSSTS, WRK2::LOVARYSTS, WRK2::ROVARYSTS, WRK2::LOFOSTS,
                                        WRK2::ROFOSTS,   WRK2::LOCLSTS,   WRK2::ROCLSTS};
// The asserts compare only the lengths. A field added to a member list must be added to its field
// list as well, or clearing one row and clearing all rows would differ.
static_assert(std::size(kFindingCodes) == std::size(kFindingCodeFields));
static_assert(std::size(kFindingNumbers) == std::size(kFindingNumberFields));

// Remarks are not touched, so a caller that wants them gone clears them itself; clearingFindings,
// by contrast, includes them.
void clearFindings(WRK2::Record& r)
{
    for (std::string WRK2::Record::*code : kFindingCodes) (r.*code).clear();
    for (std::uint16_t WRK2::Record::*number : kFindingNumbers) r.*number = 0;
}

// Every row's findings and remarks cleared, as a change of every row.
void clearingFindings(std::vector<ColumnChange>& changes)
{
    // The changes are appended, so the mark a caller has already put in the list stays.
    changes.emplace_back(WRK2::Remarks, std::string());
    for (const FieldId f : kFindingCodeFields) changes.emplace_back(f, std::string());
    for (const FieldId f : kFindingNumberFields) changes.emplace_back(f, std::int64_t{0});
}

void put(DataContext& ctx, TableManager& rows, std::uint16_t step)
{
    // `step` tells the error report which caller's update failed.
    if (const int rc = rows.update(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, PDProcedure, step, 1, rc, "WRKTAB02", common::readErrorText(ctx, rc),
                                   "Unable to Update Work Table record");
}

// One row changed and written in a work-only scope, with her lines gone
// when `dropLines`.
void changeRow(DataContext& ctx, std::int64_t rowid, bool dropLines, const std::function<void(WRK2::Record&)>& change)
{
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, PDProcedure, 30, "WRKTAB02,WRKTAB08");
    auto w = ctx.access<WRKTAB02>();
    // A row that no longer exists ends the call before the commit, with nothing changed and no
    // message.
    if (w->fetchRowid(rowid) != 0) return;
    change(w.rec());
    put(ctx, w.manager(), 32);
    // Her lines go in the same scope as the mark, so one cannot be committed without the other.
    if (dropLines) deleteTreatmentLines(ctx, w.rec().ANIMNUMB, PDProcedure);
    common::commitOrHalt(scope, ctx, PDProcedure, 30, "WRKTAB02,WRKTAB08");
}

// Looks up each mark through the SELECTED key and stops at the first row found, so the whole table
// need not be read.
bool anyMarked(DataContext& ctx, std::initializer_list<std::uint8_t> marks)
{
    auto w = ctx.access<WRK02TAB>();
    for (const std::uint8_t mark : marks) {
        w->clear();
        w.rec().SELECTED = mark;
        w->setRange(WRK2Z::SELECTEDK, 1);
        if (w->next() == 0) return true;
    }
    return false;
}

// Every row changed by one statement after the question, her lines all gone
// with them when `dropLines`.
bool everyRow(DataContext& ctx, std::initializer_list<std::uint8_t> others, std::string_view question, bool dropLines,
              const std::vector<ColumnChange>& changes)
{
    // The question appears only if a row has one of the `others` marks. It is asked before the
    // write scope opens, so no scope is held while the user decides, and a refusal returns false
    // with nothing changed.
    if (anyMarked(ctx, others) && !reproduction::askWarning(ctx.errors().port(), question, Icon::Exclamation))
        return false;
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, PDProcedure, 33, "WRKTAB02,WRKTAB08");
    changeWorkRows(ctx, PDProcedure, 34, changes, {});
    if (dropLines)
        if (const int rc = ctx.access<WRKTAB08>()->removeAll(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, PDProcedure, 35, 1, rc, "WRKTAB08", common::readErrorText(ctx, rc),
                                       "Unable to Delete Work Table record");
    common::commitOrHalt(scope, ctx, PDProcedure, 33, "WRKTAB02,WRKTAB08");
    return true;
}

}  // namespace

// An empty text means a blank date, a filled text is a refusal to show, and no value means
// accepted.
Refusal acceptPDDate(PDParticulars& p, Date today)
{
    if (p.pdDate.isNull()) return std::string();
    if (p.pdDate > today) {
        // A future date clears the treatment date too, even one that was entered separately.
        p.pdDate = p.treatDate = Date();
        return std::string("The PD Date cannot be a Date in the Future");
    }
    // The treatment date follows only while it is blank: after 5 May is accepted, changing the PD
    // date to 7 May leaves the treatment on 5 May.
    if (p.treatDate.isNull()) p.treatDate = p.pdDate;
    return std::nullopt;
}

Refusal acceptNextVetDate(const PDParticulars& p)
{
    // The next visit may be left blank, but the day of the diagnosis itself is refused.
    if (!p.nextVetDate.isNull() && p.pdDate >= p.nextVetDate)
        return std::string("The Next Vet Visit Date must be a Date after the Current PD Date");
    return std::nullopt;
}

Refusal acceptTreatmentTime(DataContext& ctx, ExaminationBatch& p, Date today, Time now, Time entered,
                            std::string_view procedure)
{
    if (p.treatTime.isNull()) return std::nullopt;
    // Times are compared only when the treatment is dated today, since an hour later than now is
    // past on an earlier day. The current time itself is accepted.
    if (p.treatDate == today && p.treatTime.count() > now.count())
        return std::string("The Treatment Time cannot be a Time in the Future");
    // The follow-ups need working out again only if the time differs from `entered` and there are
    // treatment lines to carry them.
    if (p.treatTime == entered || !treatmentTimeRequired(ctx)) return std::nullopt;
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, procedure, 36, "WRKTAB08");
    auto t = ctx.access<WRKTAB08>();
    // Physical order keeps the walk independent of the keys, so rewriting the follow-up fields
    // cannot move a line within the read.
    t->setPhysicalOrder();
    while (t->next() == 0) {
        // Each line's own units and interval are applied to the new treatment moment, and its
        // present follow-up is passed along as well.
        const FollowUpMoment f = CalcFollowUpDateTime(t.rec().REPUNITS, t.rec().REPINTER, p.treatDate, p.treatTime,
                                                      {t.rec().FUPDATE, t.rec().FUPTIME});
        t.rec().FUPDATE = f.date;
        t.rec().FUPTIME = f.time;
        if (const int rc = t->update(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, procedure, 37, 1, rc, "WRKTAB08", common::readErrorText(ctx, rc),
                                       "Unable to Update Work Table record");
    }
    // All lines are committed together, so they cannot end up with follow-ups based on different
    // treatment times.
    common::commitOrHalt(scope, ctx, procedure, 36, "WRKTAB08");
    return std::nullopt;
}

bool acceptActivity(DataContext& ctx, ExaminationBatch& p, std::string_view code)
{
    auto a = ctx.access<GUAHAC99>();
    a->clear();
    // An activity code is looked up within the batch's category, so the same code under another
    // category does not match.
    a.rec().AHACODE = p.category;
    a.rec().ACTCODE = assignString(code, 6);
    if (a->fetch(GUAHAZ::AHACODEACTCODEK) != 0) {
        // An unknown code leaves activity number 0 and no description, while the follow-up fields
        // keep their values.
        p.activity = 0;
        p.activityDescription.clear();
        return false;
    }
    p.activity = a.rec().AHNUMBER;
    p.activityCode = clip(a.rec().ACTCODE);
    p.activityDescription = clip(a.rec().ACTDESC);
    // A newly accepted activity starts its follow-up afresh, so nothing chosen for the previous
    // activity carries over.
    p.fupType = "N";
    p.fupDate = Date();
    return true;
}

bool acceptExaminer(DataContext& ctx, ExaminationBatch& p, std::uint16_t number, const ExaminerResponsibility& needed)
{
    health::Operator op;
    const bool held = health::takeOperator(ctx, op, number,
                                           {needed.code, needed.procedure, 38, needed.codeMessage, needed.refusal},
                                           ctx.errors().port());
    // The operator fields are taken over whether or not the responsibility is held, so the caller
    // must go by the returned value.
    p.examiner = op.number;
    p.examinerIdentity = op.identity;
    p.examinerName = op.name;
    return held;
}

bool acceptTreater(DataContext& ctx, ExaminationBatch& p, std::uint16_t number, std::string_view procedure)
{
    health::Operator op;
    const bool held = health::takeOperator(
        ctx, op, number, {"007", procedure, 39, health::MedicalTreatmentCodeMessage, health::NoMedicalTreatmentText},
        ctx.errors().port());
    p.treater = op.number;
    // The treater's identity is cut to three characters, "ABCDE" becoming "ABC", whereas the
    // examiner's is kept whole.
    p.treaterIdentity = op.identity.substr(0, std::min<std::size_t>(op.identity.size(), 3));
    p.treaterName = op.name;
    return held;
}

void enterTreater(ExaminationBatch& p)
{
    // The examiner is offered as treater only while the treater is blank, so one already entered
    // is never replaced. Examiner number 0 means there is nobody to offer.
    if (!trimmed(p.treaterIdentity).empty() || p.examiner == 0) return;
    p.treater = p.examiner;
    p.treaterIdentity = p.examinerIdentity.substr(0, std::min<std::size_t>(p.examinerIdentity.size(), 3));
    p.treaterName = p.examinerName;
}

// A pregnant ewe loses her findings and treatment lines, but her remarks stay.
void markPregnant(DataContext& ctx, PDParticulars& p, std::int64_t rowid, std::uint8_t foetuses)
{
    changeRow(ctx, rowid, true, [&](WRK2::Record& r) {
        r.SELECTED = Pregnant;
        r.MULTPROG = foetuses;
        clearFindings(r);
    });
    p.unposted = true;
}

// This mark keeps findings, remarks and treatment lines, as they belong to a ewe found not
// pregnant; only the foetus count goes back to 0.
void markNotPregnant(DataContext& ctx, PDParticulars& p, std::int64_t rowid)
{
    changeRow(ctx, rowid, false, [](WRK2::Record& r) {
        r.SELECTED = NotPregnant;
        r.MULTPROG = 0;
    });
    p.unposted = true;
}

// Findings are cleared and the foetus count is zeroed, while remarks and treatment lines remain.
void markRecheck(DataContext& ctx, PDParticulars& p, std::int64_t rowid)
{
    changeRow(ctx, rowid, false, [](WRK2::Record& r) {
        r.SELECTED = Recheck;
        r.MULTPROG = 0;
        clearFindings(r);
    });
    p.unposted = true;
}

// Clears remarks as well as findings and lines. It takes no particulars, so `unposted` stays as it
// was even when this was the last marked row.
void deselectRow(DataContext& ctx, std::int64_t rowid)
{
    changeRow(ctx, rowid, true, [](WRK2::Record& r) {
        r.SELECTED = Unmarked;
        r.Remarks.clear();
        clearFindings(r);
    });
}

void cycleMark(DataContext& ctx, PDParticulars& p, std::int64_t rowid)
{
    auto w = ctx.access<WRK02TAB>();
    if (w->fetchRowid(rowid) != 0) return;
    // The four marks form a ring: 0 goes to 1, 2 to 3, and 3 back to 0.
    const std::uint8_t next = static_cast<std::uint8_t>((w.rec().SELECTED + 1) % 4);
    // Treatment lines survive only the step to NotPregnant; each other step deletes them.
    changeRow(ctx, rowid, next != NotPregnant, [&](WRK2::Record& r) {
        r.SELECTED = next;
        // Findings and remarks are cleared only if an examination type was recorded, so remarks on
        // a ewe without one survive the cycling.
        if (next != NotPregnant && !clip(r.EXAMTYPE).empty()) {
            clearFindings(r);
            r.Remarks.clear();
        }
    });
    // Coming round to Unmarked does not lower the flag, because other rows may still be marked.
    if (next != Unmarked) p.unposted = true;
}

bool deselectAll(DataContext& ctx, PDParticulars& p)
{
    std::vector<ColumnChange> changes{ColumnChange(WRK2::SELECTED, std::int64_t{Unmarked})};
    clearingFindings(changes);
    // Any mark at all brings up the question. Once confirmed, all treatment lines go too and
    // nothing is left to post.
    const bool done = everyRow(ctx, {Pregnant, NotPregnant, Recheck},
                               "There are Animals with a Pregnancy Status Setting\r\rAre you sure that the Setting for "
                               "all the Animals should be Cleared?",
                               true, changes);
    if (done) p.unposted = false;
    return done;
}

bool markAllPregnant(DataContext& ctx, PDParticulars& p)
{
    // Each row gets a foetus count of 1, including those already pregnant, which do not bring up
    // the question: a ewe marked with 2 is set to 1.
    std::vector<ColumnChange> changes{ColumnChange(WRK2::SELECTED, std::int64_t{Pregnant}),
                                      ColumnChange(WRK2::MULTPROG, std::int64_t{1})};
    clearingFindings(changes);
    const bool done = everyRow(ctx, {NotPregnant, Recheck},
                               "There are Animals with another Pregnancy Status setting\r\rAre you sure that all the "
                               "Animals should be marked Pregnant?",
                               false, changes);
    if (done) p.unposted = true;
    return done;
}

bool markAllNotPregnant(DataContext& ctx, PDParticulars& p)
{
    // Only the mark and the foetus count are changed, so findings, remarks and lines stay, as in
    // markNotPregnant.
    const bool done = everyRow(ctx, {Pregnant, Recheck},
                               "There are Animals with another Pregnancy Status setting\r\rAre you sure that all the "
                               "Animals should be marked Not Pregnant?",
                               false,
                               {ColumnChange(WRK2::SELECTED, std::int64_t{NotPregnant}),
                                ColumnChange(WRK2::MULTPROG, std::int64_t{0})});
    if (done) p.unposted = true;
    return done;
}

bool treatmentTimeRequired(DataContext& ctx)
{
    // A single treatment line in the work table, whichever ewe it belongs to, is enough to make
    // the time necessary.
    return ctx.access<WRKTAB08>()->recordCount() > 0;
}

}  // namespace vlk::batch
