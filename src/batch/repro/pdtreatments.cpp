/*
 * Turns one ewe's work-table row and her treatment lines into permanent health records.
 * postExamination adds the activity first, then ties the examination and every treatment to its
 * number, and takes each dose out of stock as its treatment is stored. It runs in the caller's
 * write scope and refuses nothing itself, so recheckRefusal and treatmentLinesRefusal have to be
 * asked before it. The last three functions work out the values a treatment line is given when it
 * is made.
 */
#include "batch/repro/pdtreatments.h"

#include "common/codes/codes.h"
#include "common/dispensarystock.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/WRKTAB08.h"
#include "health/followup.h"
#include "health/healthrecords.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

// A nonzero insert code goes to the global handler under the caller's procedure and step, with the
// table's own label, so one helper serves all the tables written here.
void addOrHalt(DataContext& ctx, TableManager& table, std::string_view procedure, std::uint16_t step,
               std::string_view message)
{
    if (const int rc = table.insert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, table.decl().label, common::readErrorText(ctx, rc),
                                   message);
}

std::string trimmedText(std::string_view text)
{
    return std::string(trimmed(text));
}

// The findings' user-code numbers, in the one shape both examinations share.
template <class Exam>
void findings(Exam& e, const WRK2::Record& row)
{
    // The source and target names differ for two fields: LOFOSTS goes to LOFOLSTS and ROFOSTS to
    // ROFOLSTS. The template relies on both examination records naming these fields alike.
    e.UTERUSSTS = row.UTERUSSTS;
    e.LOVARYSTS = row.LOVARYSTS;
    e.ROVARYSTS = row.ROVARYSTS;
    e.LOFOLSTS = row.LOFOSTS;
    e.ROFOLSTS = row.ROFOSTS;
    e.LOCLSTS = row.LOCLSTS;
    e.ROCLSTS = row.ROCLSTS;
}

// Fills the fields both examination records share; the caller has already cleared the record and
// set its own key. It also changes the work row in memory, and storing that row is left to the
// caller.
template <class Exam>
void examination(Exam& e, const ExaminationParticulars& p, std::uint32_t ailment, WRK2::Record& row,
                 std::string_view login)
{
    e.AILNUMB = ailment;
    e.EXAMDATE = p.examDate;
    e.EXAMTYPE = row.EXAMTYPE;
    e.HOPRNUMB = p.examiner;
    findings(e, row);
    // A result of "R" sets RECHECK with 0 days, while "1" to "4" set it together with the period
    // the row chose.
    e.RECHECK = asksRecheck(row.PPRESULT) ? 1 : 0;
    const std::uint16_t days = recheckDays(row);
    // The field holds one byte, so recheckRefusal has to have passed the row first: 300 days would
    // be stored as 44.
    e.PPRDAYS = static_cast<std::uint8_t>(days);
    row.DAYSPPR = static_cast<std::uint8_t>(days);
    e.Remarks = trimmedText(row.Remarks);
    health::stamp(e.USERNAME, e.USERDATE, e.USERTIME, login);
}

// Copies the ewe's lines out in full, so the callers can test for none and loop over them without
// keeping the work table's cursor open during their writes.
std::vector<WRK8::Record> linesOf(DataContext& ctx, std::uint32_t ewe)
{
    std::vector<WRK8::Record> lines;
    auto t = ctx.access<WRKTAB08>();
    t->clear();
    t.rec().ANIMNUMB = ewe;
    // Only the first key field, the animal, bounds the range; the rest of the key just orders her
    // lines.
    t->setRange(WRK8::ANIMNUMBDPENCODEK, 1);
    while (t->next() == 0) lines.push_back(t.rec());
    return lines;
}

}  // namespace

std::optional<std::string> treatmentLinesRefusal(DataContext& ctx, std::uint32_t ewe, std::string_view procedure,
                                                 std::uint16_t step)
{
    // The first line refused decides for the ewe, and nothing is written here, so the caller can
    // leave her whole row out.
    for (const WRK8::Record& line : linesOf(ctx, ewe)) {
        if (auto gone = common::deletedItemRefusal(ctx, line.DPENNUMB, line.DPENCODE, procedure, step)) return gone;
        // The dose is passed negated because stock changes are counted as additions: a dose of 5
        // is asked as -5, the same change postExamination makes later.
        if (auto full = common::stockUnitsRefusal(ctx, line.DPENNUMB, -line.DOSAGE)) return full;
    }
    return std::nullopt;
}

bool asksRecheck(std::string_view result)
{
    // The length test keeps a longer text such as "10" from passing on its first digit.
    const std::string_view r = clip(result);
    return r == "R" || (r.size() == 1 && r[0] >= '1' && r[0] <= '4');
}

std::uint16_t recheckDays(const WRK2::Record& row)
{
    const std::string_view r = clip(row.PPRESULT);
    // "R" asks for a recheck but has no period of its own, so it gives 0 here although asksRecheck
    // is true for it.
    if (r.size() != 1 || r[0] < '1' || r[0] > '4') return 0;
    // PPRDAYS picks the period, not the digit in the result: with PPRDAYS 2 and PPRDAYS2 at 14,
    // the answer is 14.
    switch (row.PPRDAYS) {
    case 1: return row.PPRDAYS1;
    case 2: return row.PPRDAYS2;
    case 3: return row.PPRDAYS3;
    case 4: return row.PPRDAYS4;
    default: return 0;
    }
}

std::optional<std::string> recheckRefusal(const WRK2::Record& row)
{
    const std::uint16_t days = recheckDays(row);
    // 255 still fits the examination's field and passes; 256 is the first period refused.
    if (days <= 255) return std::nullopt;
    return "The Recheck Period of " + std::to_string(days) + " Days is longer than the 255 Days that can be Recorded";
}

bool postExamination(DataContext& ctx, const ExaminationParticulars& p, const ADAMD::Record& ewe, WRK2::Record& row,
                     ExaminationKind kind, const ExaminationSteps& steps, std::string_view login,
                     ExaminationNumbers* numbers)
{
    const std::vector<WRK8::Record> lines = linesOf(ctx, ewe.ANIMNUMB);
    // A post-partum ewe counts as examined even with a blank examination type; an ovary
    // examination needs the type.
    const bool examined = kind == ExaminationKind::PostPartum || !clip(row.EXAMTYPE).empty();
    // Leaves before any number is taken or record added, so a ewe with nothing to record uses up
    // no number.
    if (lines.empty() && !examined) return false;

    // The pass's next number of a kind, or one taken now.
    const auto next = [numbers](std::uint32_t ExaminationNumbers::*kindOf, const auto& take) -> std::uint32_t {
        // A counter at 0 has not been read yet. If the first take gives 42, that record gets 42
        // and the counter moves to 43 for the next, without another read of the table. Ovary and
        // post-partum examinations share one counter though their tables differ, so a set of
        // numbers must stay with one kind.
        if (!numbers) return take();
        std::uint32_t& n = numbers->*kindOf;
        if (n == 0) n = take();
        return n++;
    };
    // Taken once per ewe and kept, since the examination and each treatment below carry it as
    // their link to the activity.
    const std::uint32_t ailment = next(&ExaminationNumbers::activity, [&] {
        return health::takeNumber<ADMAHS99>(ctx, ADMEDZ::AILNUMBK, &ADMED::Record::AILNUMB, steps.procedure,
                                            steps.activityNumber, "Unable to read ADMAHS99 Table");
    });
    auto a = ctx.access<ADMED01A>();
    a->clear();
    a.rec().AILNUMB = ailment;
    a.rec().ANIMNUMB = ewe.ANIMNUMB;
    a.rec().AILDATE = p.examDate;
    a.rec().LACTNUMB = ewe.LACTNUMB;
    a.rec().AHNUMBER = p.activity;
    a.rec().FUPTYPE = p.fupType;
    a.rec().FUPDATE = p.fupDate;
    health::stamp(a.rec().USERNAME, a.rec().USERDATE, a.rec().USERTIME, login);
    addOrHalt(ctx, a.manager(), steps.procedure, steps.activityAdd, "Unable to Add Animal Health Activity record");

    // A ewe with treatment lines but no examination type skips this and still gets her activity
    // and treatments.
    if (kind == ExaminationKind::Ovary && examined) {
        const std::uint32_t number = next(&ExaminationNumbers::examination, [&] {
            return health::takeNumber<ADMOVA99>(ctx, ADOVAZ::OVANUMBK, &ADOVA::Record::OVANUMB, steps.procedure,
                                                steps.examNumber, "Unable to read ADMOVA99 Table");
        });
        auto e = ctx.access<ADMED01D>();
        e->clear();
        e.rec().OVANUMB = number;
        examination(e.rec(), p, ailment, row, login);
        // The row holds a letter and the record a flag: "Y" becomes 1, anything else, blank
        // included, 0.
        e.rec().HEATSPOT = clip(row.HEATSPOT) == "Y" ? 1 : 0;
        addOrHalt(ctx, e.manager(), steps.procedure, steps.examAdd, "Unable to Add Ovary Status Record");
    } else if (kind == ExaminationKind::PostPartum) {
        const std::uint32_t number = next(&ExaminationNumbers::examination, [&] {
            return health::takeNumber<ADMED01FZ>(ctx, ADPPEZ::PPENUMBK, &ADPPE::Record::PPENUMB, steps.procedure,
                                                 steps.examNumber, "");
        });
        auto e = ctx.access<ADMED01F>();
        e->clear();
        e.rec().PPENUMB = number;
        examination(e.rec(), p, ailment, row, login);
        addOrHalt(ctx, e.manager(), steps.procedure, steps.examAdd, "Unable to Add Post Partum Record");
    }

    // Every line becomes a treatment with its own number under the one activity. Date, time and
    // treater come from the batch; item, dose, cost, location, follow-up and withdrawal come from
    // the line.
    for (const WRK8::Record& line : lines) {
        // A failed read of the highest number ends the procedure through the
        // handler, so the log keeps it like every other failure.
        const std::uint32_t number = next(&ExaminationNumbers::treatment, [&] {
            return health::takeNumber<ADMTRT99>(ctx, ADMTSZ::TRTNUMBK, &ADMTS::Record::TRTNUMB, steps.procedure,
                                                steps.treatmentNumber, "Unable to Read Last Treatment Record");
        });
        auto t = ctx.access<ADMED01B>();
        t->clear();
        ADMTS::Record& r = t.rec();
        r.TRTNUMB = number;
        r.AILNUMB = ailment;
        r.TREATDATE = p.treatDate;
        r.TREATTIME = p.treatTime;
        r.TREATLOC = line.TREATLOC;
        r.DPENNUMB = line.DPENNUMB;
        r.DOSAGE = line.DOSAGE;
        r.TRTCOST = line.TRTCOST;
        r.HOPRNUMB = p.treater;
        r.FUPDATE = line.FUPDATE;
        r.FUPTIME = line.FUPTIME;
        r.MEATWDRAW = line.MEATWDRAW;
        r.Remarks = trimmedText(line.Remarks);
        health::stamp(r.USERNAME, r.USERDATE, r.USERTIME, login);
        addOrHalt(ctx, t.manager(), steps.procedure, steps.treatmentAdd, "Unable to Add Animal Treatment record");
        // The callers refused the ewe's row before anything of hers was
        // written when an item of her lines was gone.
        if (const int rc = common::addDispensaryUnits(ctx, line.DPENNUMB, -line.DOSAGE); rc != 0)
            common::GLOBALERRORHANDLER(ctx, steps.procedure, steps.stock, 1, rc, "GUSER02B",
                                       common::readErrorText(ctx, rc), "Unable to Update Dispensary record");
    }
    return true;
}

TreatmentLocation GetTreatmentLocation(DataContext& ctx, std::string_view category)
{
    // These two categories return an empty location with number 0, and a failed code lookup below
    // gives the same, so a caller cannot tell the two cases apart by the result.
    const std::string_view c = clip(category);
    if (c == health::MastitisCategory || c == health::UdderCategory) return {};
    const common::SystemCodeRead code = common::FindSystemCode(ctx, "UQTC", "000", "999");
    if (!code.found()) return {};
    return {"999", code.number};
}

FollowUpMoment CalcFollowUpDateTime(std::string_view units, std::uint16_t interval, Date treated, Time time,
                                    FollowUpMoment current)
{
    const std::string_view unit = clip(units);
    // "N" must be tested before the unknown units: it clears the follow-up, where an unknown or
    // blank unit keeps the current one.
    if (unit == "N") return {};
    if (unit != "D" && unit != "W" && unit != "M" && unit != "H") return current;
    const health::FollowUp f = health::treatmentFollowUp(treated, time, unit, interval);
    return {f.date, f.time};
}

Decimal CalcTreatmentCost(DataContext& ctx, std::uint32_t item, Date treated, const Decimal& dose)
{
    return health::treatmentCost(ctx, item, treated, dose);
}

}  // namespace vlk::batch
