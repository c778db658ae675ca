/*
 * Walks the animals, each animal's trimmings and each trimming's claw findings in three nested
 * loops, and fills both work tables from that one pass. takeFindings writes the qualifying
 * diagnoses into the detail row in place and counts the same ones in a Summary held in memory.
 * Detail rows are inserted during the walk and summary rows after it, within one write scope that
 * is committed at the end. The claw table ties each foot and claw pair to its row fields and its
 * counter, so the loops need no branch per claw.
 */
#include "analyses/hooftrimming.h"

#include <algorithm>
#include <map>
#include <string>

#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADMED11A.h"
#include "dictionary/generated/ADMED11B.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB08.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"

namespace vlk::analyses {

using namespace vlk::dict;

namespace {

// The eight claws in their order: the detail row's fields and the summary's
// counter of each.
struct Claw {
    const char* foot;
    const char* claw;
    std::array<std::uint16_t, 3> WRK2::Record::*numbers;
    std::array<std::string, 3> WRK2::Record::*texts;
    std::string WRK2::Record::*zones;
    std::uint16_t WRK8::Record::*counter;
};
// Each line must name the fields of one and the same claw: takeFindings writes through the first
// three pointers and Summary::count through the last, so a mixed-up line would put the detail and
// the count on different claws.
const Claw kClaws[] = {
    {"LF", "I", &WRK2::Record::LFIDNUM, &WRK2::Record::LFIDIAG, &WRK2::Record::LFIZONE, &WRK8::Record::LFINNER},
    {"LF", "O", &WRK2::Record::LFODNUM, &WRK2::Record::LFODIAG, &WRK2::Record::LFOZONE, &WRK8::Record::LFOUTER},
    {"LR", "I", &WRK2::Record::LRIDNUM, &WRK2::Record::LRIDIAG, &WRK2::Record::LRIZONE, &WRK8::Record::LRINNER},
    {"LR", "O", &WRK2::Record::LRODNUM, &WRK2::Record::LRODIAG, &WRK2::Record::LROZONE, &WRK8::Record::LROUTER},
    {"RF", "I", &WRK2::Record::RFIDNUM, &WRK2::Record::RFIDIAG, &WRK2::Record::RFIZONE, &WRK8::Record::RFINNER},
    {"RF", "O", &WRK2::Record::RFODNUM, &WRK2::Record::RFODIAG, &WRK2::Record::RFOZONE, &WRK8::Record::RFOUTER},
    {"RR", "I", &WRK2::Record::RRIDNUM, &WRK2::Record::RRIDIAG, &WRK2::Record::RRIZONE, &WRK8::Record::RRINNER},
    {"RR", "O", &WRK2::Record::RRODNUM, &WRK2::Record::RRODIAG, &WRK2::Record::RROZONE, &WRK8::Record::RROUTER},
};

// Both codes must match exactly, so the caller clips the padding off first. A pair not in the
// table gives null, which the caller has to test.
const Claw* clawOf(std::string_view foot, std::string_view claw)
{
    for (const Claw& c : kClaws)
        if (foot == c.foot && claw == c.claw) return &c;
    return nullptr;
}

// The summary rows, held by code until the compile ends; a code no longer
// on file counts under a blank code, noted.
class Summary {
public:
    explicit Summary(DataContext& ctx, Misses& misses) : ctx_(ctx), misses_(misses) {}

    // Looks a number up on its first use and answers from names_ afterwards, so a missing code is
    // noted once however often it occurs. It must run before count for the same number, because
    // count reads names_ with at(), which throws on an absent key.
    const std::string& code(std::uint16_t number)
    {
        auto [at, added] = names_.try_emplace(number);
        if (added) {
            const SystemCodeName name = lookUp(number);
            at->second = name;
        }
        return at->second.code;
    }
    void count(const Claw& claw, std::uint16_t number, std::string_view severity)
    {
        const auto& name = names_.at(number);
        // Rows are keyed by the code's text, not its number: two numbers with the same code share
        // a row, and the first one counted gives the description.
        WRK8::Record& r = rows_[name.code];
        // A zero total marks a row the map has just created, so its texts are set once, before the
        // first increment.
        if (r.DIAGCNTR == 0) {
            r.STRSORT = name.code;
            r.DIAGCODE = name.code;
            r.DIAGDESC = name.description;
        }
        ++r.DIAGCNTR;
        ++(r.*claw.counter);
        // Any other severity, such as "N" or blank, adds to the total and the claw but to none of
        // the four severity counters. The four can therefore sum to less than DIAGCNTR.
        if (severity == "1") ++r.SEVERITY1;
        else if (severity == "2") ++r.SEVERITY2;
        else if (severity == "3") ++r.SEVERITY3;
        else if (severity == "O") ++r.SEVERITYO;
    }
    void write()
    {
        auto w = ctx_.access<WRKTAB08>();
        // The map hands the rows over in ascending order of code, a blank code first.
        for (const auto& [code, row] : rows_) {
            w.rec() = row;
            common::haltOnFailure(ctx_, w->insert(), kHoofTrimming, 19, "WRKTAB08", "Unable to Add Work Table Record");
        }
    }

private:
    struct SystemCodeName {
        std::string code, description;
    };
    SystemCodeName lookUp(std::uint16_t number)
    {
        auto c = ctx_.access<GDSCDE99>();
        c->clear();
        c.rec().SCNUMBER = number;
        // The blank name returned on a failed read is cached like a found one, so all numbers
        // without a record gather in the single blank row.
        if (c->fetch(GDSCDZ::SCNUMBERK) != 0) {
            misses_.note("Hoof Diagnosis System Code record");
            return {};
        }
        return {std::string(clip(c.rec().SYSCODE)), std::string(clip(c.rec().SCDESCRIP))};
    }

    DataContext& ctx_;
    Misses& misses_;
    std::map<std::uint16_t, SystemCodeName> names_;
    std::map<std::string, WRK8::Record> rows_;
};

bool qualifiesHoof(const HoofOptions& o, std::uint16_t diagnosis)
{
    // Zero is an empty diagnosis slot and never qualifies, even when no diagnosis filter is set.
    return diagnosis != 0 && (!o.diagnoses || o.chosen.count(diagnosis));
}

// A trimming's findings into its detail row and the summary; whether any
// diagnosis qualified.
bool takeFindings(DataContext& ctx, const HoofOptions& o, std::uint32_t trimming, WRK2::Record& row, Summary& summary)
{
    auto f = ctx.access<ADMED11B>();
    f->clear();
    f.rec().HHNUMB = trimming;
    f->setRange(ADHCD::HHNUMBFOOTCLAWIDK, 1);
    bool any = false;
    while (f->next() == 0) {
        const ADHCD::Record& d = f.rec();
        const std::uint16_t diagnosis[] = {d.DIAGNOSIS1, d.DIAGNOSIS2, d.DIAGNOSIS3};
        const std::string severity[] = {std::string(clip(d.SEVERITY1)), std::string(clip(d.SEVERITY2)),
                                        std::string(clip(d.SEVERITY3))};
        // A finding is skipped only when none of its three diagnoses qualifies; one that does is
        // enough to go on.
        if (std::none_of(std::begin(diagnosis), std::end(diagnosis),
                         [&](std::uint16_t n) { return qualifiesHoof(o, n); }))
            continue;
        // Set before the claw is looked up, so a trimming whose qualifying finding names an
        // unknown foot or claw still gets its detail row, without that finding's details or
        // counts.
        any = true;
        const Claw* claw = clawOf(clip(d.FOOTID), clip(d.CLAWID));
        if (!claw) continue;
        for (int j = 0; j < 3; ++j) {
            // Each diagnosis keeps its own slot. With only 7 chosen and a finding of 5, 7 and 0,
            // slot 1 is filled while slots 0 and 2 stay as they were.
            if (!qualifiesHoof(o, diagnosis[j])) continue;
            (row.*claw->numbers)[j] = diagnosis[j];
            (row.*claw->texts)[j] = hoofDiagnosisText(summary.code(diagnosis[j]), severity[j]);
            summary.count(*claw, diagnosis[j], severity[j]);
        }
        row.*claw->zones = hoofZoneList(d.CLAWZONE);
    }
    return any;
}

}  // namespace

std::string hoofZoneList(const std::array<std::uint8_t, 13>& zones)
{
    // Zone 13 sits at index 12 and is written first as "0"; the loop then writes index i as zone i
    // + 1. Flags at indexes 1, 4 and 12 give "0,2,5".
    std::string text = zones[12] == 1 ? "0" : "";
    for (int i = 0; i < 12; ++i) {
        if (zones[i] != 1) continue;
        if (!text.empty()) text += ",";
        text += std::to_string(i + 1);
    }
    // The cut goes by characters, not by zones: zones 1 to 12 make 26 characters, and the 20 kept
    // end with "10".
    if (text.size() > 20) text.resize(20);
    return text;
}

std::string hoofDiagnosisText(std::string_view code, std::string_view severity)
{
    const std::string c(clip(code));
    // Every severity but "N" follows a hyphen, a blank one too ("XYZ-").
    return clip(severity) == "N" ? c : c + "-" + std::string(clip(severity));
}

HoofCompiled compileHoofTrimming(DataContext& ctx, const HoofOptions& o, WorkerProgress& progress)
{
    common::EMPTYWORKTABLE02(ctx, kHoofTrimming);
    common::EMPTYWORKTABLE08(ctx, kHoofTrimming);
    const std::uint16_t females[] = {femaleGender(ctx)};
    HoofCompiled compiled;
    // The summary keeps a reference to these misses, so compiled must be declared first and
    // outlive it.
    Summary summary(ctx, compiled.outcome.misses);
    // The animals listed are counted as the walk leaves each, one animal's
    // trimmings all coming together.
    std::uint32_t animals = 0;
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, kHoofTrimming, 16, "WRKTAB02");
    auto a = ctx.access<ADATA01A>();
    auto t = ctx.access<ADMED11A>();
    auto row = ctx.access<WRKTAB02>();
    a->clear();
    a->setOrder(ADAMD::IDENNUMBK);
    while (a->next() == 0) {
        progress.step();
        const ADAMD::Record animal = a.rec();
        if (!common::passesFilterBlock(ctx, o.block, animal, females)) continue;
        t->clear();
        t.rec().ANIMNUMB = animal.ANIMNUMB;
        t->setRange(ADHCH::ANIMNUMBTRIMDATEDK, 1);
        bool listed = false;
        while (t->next() == 0) {
            const ADHCH::Record trim = t.rec();
            // The date test comes before the latestOnly break, so trimmings outside the range are
            // passed over until one inside it is reached. Both end dates are included.
            if (o.trimDates && (trim.TRIMDATE < o.start || trim.TRIMDATE > o.end)) continue;
            // Clears the claws of the trimming before, since takeFindings writes only the slots
            // that qualify.
            row->clear();
            WRK2::Record& r = row.rec();
            r.INTNUMB = r.ANIMNUMB = animal.ANIMNUMB;
            r.IDENNUMB = animal.IDENNUMB;
            r.TRIMDATE = trim.TRIMDATE;
            // The row is filled through the reference r and must be complete before the insert. A
            // trimming without a qualifying diagnosis adds nothing to the summary either.
            if (takeFindings(ctx, o, trim.HHNUMB, r, summary)) {
                common::haltOnFailure(ctx, row->insert(), kHoofTrimming, 17, "WRKTAB02",
                                      "Unable to Add Work Table Record");
                ++compiled.outcome.rows;
                listed = true;
            }
            // The first trimming within the dates ends the search whether or not it gave a row; an
            // older one with a qualifying diagnosis is not tried instead. This relies on the key
            // bringing the newest trimming first.
            if (o.latestOnly) break;
        }
        if (listed) ++animals;
    }
    // Has to come before the commit, so that the summary rows are stored together with the detail
    // rows.
    summary.write();
    common::commitOrHalt(scope, ctx, kHoofTrimming, 16, "WRKTAB02,WRKTAB08");
    compiled.animals = animals;
    progress.reset();
    return compiled;
}

}  // namespace vlk::analyses
