// The production and general rules: "DTW" (due to wean), "MAS" (mastitis),
// "MTW" (meat withdrawal), "BAR" (barren), "COM" (black marks) and "SEM"
// (low semen stock).
#include "attention/rules.h"
#include "attention/ruletests.h"
#include "attention/skeleton.h"

#include "common/errorhandler.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/GUSER02A.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::attention {

using namespace vlk::dict;

namespace {

// The key limits the walk to animals with LACTSTATUS 1, and the flock and in-flock test is made
// here so that the visits need not repeat it.
void walkLactating(RuleRun& run, const AnimalVisit& visit)
{
    walkAnimals(run, ADAMD::LACTSTATUSK, 1, [&](const ADAMD::Record& a) {
        if (CheckAttentionAnimal(run, a.INHRDSTATUS, a.HRDNUMB) != 0) visit(a);
    });
}

// The animal's health records of its lactation, newest first, from the
// window end back to `from`; the visit returns false to stop.
void walkHealthRecords(RuleRun& run, const ADAMD::Record& a, Date from,
                       const std::function<bool(const ADMED::Record&)>& visit)
{
    for (const auto& r : healthRecordsOf(run, a.ANIMNUMB, a.LACTNUMB)) {
        // Newest first means a record past the window is skipped but one before `from` ends the
        // walk. For 1 to 7 March, 10 March is skipped, 5 March visited, and 27 February stops it.
        if (r.AILDATE > run.choices.end) continue;
        if (r.AILDATE < from || !visit(r)) return;
    }
}

}  // namespace

void ruleDTW(RuleRun& run)
{
    // Decides whether overdue animals are listed. With today 10 March, a window from 10 March also
    // takes a PROJDRYDATE of 2 March, while a window from 12 March leaves out all dates before its
    // start.
    const bool future = run.choices.start > run.choices.today;
    walkLactating(run, [&](const ADAMD::Record& a) {
        if (future && a.PROJDRYDATE < run.choices.start) return;
        if (a.PROJDRYDATE > run.choices.end) return;
        addEntry(run, 22, a.ANIMNUMB, future ? 72 : 71, [&](ADATT::Record& e) { e.STRDUEDATE = a.PROJDRYDATE; });
    });
}

// Works in two stages: the newest health record in the window with category "MAS" is found first,
// then the latest udder examination of that record decides whether the animal is listed.
void ruleMAS(RuleRun& run)
{
    walkLactating(run, [&](const ADAMD::Record& a) {
        std::optional<ADMED::Record> mastitis;
        walkHealthRecords(run, a, run.choices.start, [&](const ADMED::Record& r) {
            const auto activity = activityCategory(run, r.AHNUMBER);
            if (!activity) {
                common::GLOBALERRORHANDLER(run.ctx, kProcedure, 73, 1, ErrorCode::NoRecord, "GUSER02A",
                                           common::readErrorText(run.ctx, ErrorCode::NoRecord),
                                           "Unable to read Animal Health Activity record");
            }
            std::string error;
            const auto category = systemCode(run, *activity, &error);
            if (!category) {
                common::GLOBALERRORHANDLER(run.ctx, kProcedure, 74, 1, ErrorCode::NoRecord, "GDATA02A",
                                           error, "Unable to read Animal Health Activity Category record");
            }
            // True moves on to the next older record; the false below stops at the first match,
            // which makes it the newest.
            if (*category != "MAS") return true;
            mastitis = r;
            return false;
        });
        if (!mastitis) return;
        auto u = run.ctx.access<ADMED01C>();
        u->clear();
        u.rec().AILNUMB = mastitis->AILNUMB;
        // Only the record number is fixed, and the examinations follow by date in descending
        // order, so the single `next` below gives the latest one. Earlier findings do not count,
        // even if they showed "M".
        u->setRange(ADMAS::AILNUMBMASTDATEDK, 1);
        if (u->next() != 0 || u.rec().AILNUMB != mastitis->AILNUMB) return;
        if (clip(u.rec().RFQSTATUS) != "M" && clip(u.rec().LFQSTATUS) != "M") return;
        const Date examined = u.rec().MASTDATE;
        addEntry(run, 23, a.ANIMNUMB, 75, [&](ADATT::Record& e) {
            e.STRDUEDATE = mastitis->AILDATE;
            e.ENDDUEDATE = examined;
        });
    });
}

void ruleMTW(RuleRun& run)
{
    const Date start = run.choices.start;
    const Date end = run.choices.end;
    walkAllAnimals(run, [&](const ADAMD::Record& a) {
        if (CheckAttentionAnimal(run, a.INHRDSTATUS, a.HRDNUMB) == 0) return;
        // Starts 14 days before the window to catch treatments whose withdrawal runs into it: for
        // a window from 15 March, health records back to 1 March are searched.
        walkHealthRecords(run, a, shifted(start, -14), [&](const ADMED::Record& r) {
            auto t = run.ctx.access<ADMED01B>();
            t->clear();
            t.rec().AILNUMB = r.AILNUMB;
            t->setRange(ADMTS::AILNUMBTREATDATETIMEDK, 1);
            while (t->next() == 0 && t.rec().AILNUMB == r.AILNUMB) {
                const auto& tr = t.rec();
                if (tr.MEATWDRAW == 0) continue;
                const Date from = tr.TREATDATE;
                const Date to = shifted(from, tr.MEATWDRAW);
                // Either end of the withdrawal lies in the window, or it spans the whole of it.
                // For 10 to 17 March, 5 days from 7 March end on the 12th and count, 5 days from 3
                // March end on the 8th and do not, and 20 days from 4 March span the window.
                const bool overlaps = (start <= from && from <= end) || (start <= to && to <= end) ||
                                      (from < start && to > end);
                if (!overlaps) continue;
                addEntry(run, 24, a.ANIMNUMB, 76, [&](ADATT::Record& e) {
                    e.STRDUEDATE = from;
                    e.ENDDUEDATE = to;
                });
                // Ends the animal's walk at its first overlapping treatment, so this rule adds at
                // most one entry per animal.
                return false;
            }
            return true;
        });
    });
}

// Returns the visit for a caller to use in its own walk over the animals. The visit holds `run` by
// reference, so it must not be kept longer than the run.
AnimalVisit visitBAR(RuleRun& run)
{
    return [&run](const ADAMD::Record& a) {
        if (a.FERTSTATUS != 0) return;
        if (CheckAttentionAnimal(run, a.INHRDSTATUS, a.HRDNUMB) == 0) return;
        addEntry(run, 27, a.ANIMNUMB, 98, [&](ADATT::Record& e) {
            e.STRDUEDATE = run.choices.start;
            e.Remarks = a.Remarks;
        });
    };
}

void ruleCOM(RuleRun& run)
{
    static constexpr KeyId kMarks[] = {ADAMD::BLACKMARK1K, ADAMD::BLACKMARK2K, ADAMD::BLACKMARK3K};
    // Paired by position with kMarks, so a failed add is logged under the mark that was being
    // walked. The two arrays must keep the same length and order.
    static constexpr std::uint16_t kSteps[] = {99, 100, 101};
    for (const std::uint16_t code : run.choices.blackMarks) {
        // A code may stand in any of the three mark fields, each with a key of its own, hence
        // three walks per chosen code.
        for (int mark = 0; mark < 3; ++mark) {
            walkAnimals(run, kMarks[mark], code, [&](const ADAMD::Record& a) {
                if (CheckAttentionAnimal(run, a.INHRDSTATUS, a.HRDNUMB) == 0) return;
                addEntry(run, 28, a.ANIMNUMB, kSteps[mark], [&](ADATT::Record& e) {
                    e.STRDUEDATE = run.choices.start;
                    e.UATTCODE = code;
                    e.Remarks = a.Remarks;
                });
            });
        }
    }
}

void ruleSEM(RuleRun& run)
{
    // Sires are listed whatever their flock and in-flock status.
    walkAnimalsOfGender(run, maleCode(run.ctx), [&](const ADAMD::Record& a) {
        if (a.ACTSTATUS == 0) return;
        const auto p = flockBreedParameters(run, a);
        if (!p) return;
        auto s = run.ctx.access<ADCSS01A>();
        s->clear();
        s.rec().ANIMNUMB = a.ANIMNUMB;
        // A sire without a stock record is left out, not treated as having a stock of nothing.
        if (s->fetch(ADSSH::ANIMNUMBK) != 0) return;
        const Decimal stock = s.rec().SEMSTOCK;
        const std::uint8_t availability = GetSemenAvailabilityCode(run.ctx, a.ANIMNUMB);
        // The availability code picks which of the two reorder levels applies, and the same test
        // chooses the step the add is logged at.
        const std::uint16_t level = availability == 1 ? p->SSREORDER : p->SSLREORDER;
        // Stock exactly at the level is already low: with a level of 20, a stock of 20 is listed
        // and 21 is not.
        if (stock > Decimal::fromInt(level)) return;
        addEntry(run, 29, a.ANIMNUMB, availability == 1 ? 102 : 103, [&](ADATT::Record& e) {
            e.STRDUEDATE = run.choices.start;
            e.Remarks = "\"/ Semen Stock = " + std::string(trimmed(stock.toString())) + " \\\"";
        });
    });
}

}  // namespace vlk::attention
