/*
 * Builds one WRKTAB02 row for each posted row of the import and prints them as a report.
 * fillPostedMassRows empties the work table, walks the ADGRW01B rows with POSTED = 1 and has
 * addRow join the animal's master data, group codes, weighings and condition score.
 * printPostedMassAnalysis runs that fill, the report and a final emptying in this order, with the
 * work table as the only link between them.
 */
#include "readerfiles/postedmassanalysis.h"

#include <array>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW01B.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "readerfiles/animalagetext.h"
#include "readerfiles/blockcommits.h"
#include "reports/summaries/growthanalysismass.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::readerfiles {

using namespace vlk::dict;

namespace {

constexpr std::string_view kMassAnalysisProc = "BrwImportedESMassStatistics";


void latestScore(DataContext& ctx, std::uint32_t animal, WRK2::Record& row)
{
    auto s = ctx.access<ADCDSC99>();
    s->clear();
    s.rec().ANIMNUMB = animal;
    s->setRange(ADACSZ::ANIMNUMBEVALDATEDK, 1);
    // Without a score the two fields stay as the cleared record left them.
    if (s->next() != 0) return;
    row.CONDSCORE = s.rec().CONDSCORE;
    row.EVALDATE = s.rec().EVALDATE;
}

void addRow(DataContext& ctx, const ADAMD::Record& a, Date today, std::uint16_t ewes)
{
    auto work = ctx.access<WRKTAB02>();
    work->clear();
    WRK2::Record& row = work.rec();
    row.INTNUMB = a.ANIMNUMB;
    row.ANIMNUMB = a.ANIMNUMB;
    row.IDENNUMB = a.IDENNUMB;
    row.STRSORT = a.IDENNUMB;
    row.GRPBREAK = std::string(20, 'Z');
    row.FLKNUMB = a.HRDNUMB;
    row.LACTNUMB = a.LACTNUMB;
    row.LACTSTATUS = a.LACTSTATUS;
    row.BRTDATE = a.BRTDATE;
    // Limited before the cast, since the field has 16 bits: 70,000 days become 65,535, where a
    // bare cast would give 4,464. A birth date after today gives 0, as does a missing one.
    row.AGEDAYS = a.BRTDATE.isNull() ? 0 : static_cast<std::uint16_t>(std::clamp(today - a.BRTDATE, 0, 65535));
    row.AGE = assignString(animalAgeText(ctx, a, today, ewes, 1, kMassAnalysisProc, 14), 5);
    // A number of 0 stands for no group, so the lookup is skipped and the fields stay cleared; the
    // same holds for FEEDNUMB and WISA.
    if (a.PRODNUMB != 0) {
        row.PGNUMB = a.PRODNUMB;
        row.PRODGROUP = common::GetExtProductionGroup(ctx, a.PRODNUMB);
    }
    if (a.FEEDNUMB != 0) {
        row.FGNUMB = a.FEEDNUMB;
        row.FEEDGROUP = common::GetExtFeedingGroup(ctx, a.FEEDNUMB);
    }
    if (a.WISA != 0) row.SYSCODE01 = assignString(common::GetExtUserCodeData(ctx, a.WISA), 3);
    fillWeighings(ctx, a.ANIMNUMB, a.BRTDATE, row);
    latestScore(ctx, a.ANIMNUMB, row);
    if (const int rc = work->insert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, kMassAnalysisProc, 17, 1, rc, "WRKTAB02", common::readErrorText(ctx, rc),
                                   "Unable to Add Work Table record");
}

}  // namespace

// Reads the same table twice, newest first for the latest and previous weighing, then oldest first
// for the birth mass. It returns at the first thing it lacks, so the caller should pass a cleared
// row.
void fillWeighings(DataContext& ctx, std::uint32_t animal, Date birth, WRK2::Record& row)
{
    auto w = ctx.access<ADWGHT99>();
    w->clear();
    w.rec().ANIMNUMB = animal;
    w->setRange(ADAWSZ::ANIMNUMBMEASDATEDK, 1);
    if (w->next() != 0) return;
    row.LASTMASS = w.rec().WEIGHT;
    row.LASTWMDATE = w.rec().MEASDATE;
    row.ADG = w.rec().ADG;
    row.ADA = w.rec().ADA;
    if (w->next() == 0) {
        row.PREVMASS = w.rec().WEIGHT;
        row.PRVWMDATE = w.rec().MEASDATE;
        // Needs both masses, so it is worked out only when a second weighing exists: 45.3 after
        // 41.8 gives 3.5.
        row.MASSVAR = (row.LASTMASS - row.PREVMASS).rounded(1);
        row.DMGAINPRV = row.MASSVAR;
        row.DMGDAYSPRV = static_cast<std::uint16_t>(std::max(0, row.LASTWMDATE - row.PRVWMDATE));
    }
    // The buffer is used again from here, so everything wanted from the latest weighings must
    // already be in the row.
    w->clear();
    w.rec().ANIMNUMB = animal;
    w->setRange(ADAWSZ::ANIMNUMBMEASDATEK, 1);
    // The missing birth date is tested before the subtraction. A first weighing on day 7 counts as
    // the birth mass, one on day 8 does not.
    if (w->next() != 0 || birth.isNull() || w.rec().MEASDATE - birth > 7) return;
    row.BRTMASS = w.rec().WEIGHT;
    // The birth mass is kept even when the gain since birth is left out for an ADA of 0.
    if (row.ADA == 0) return;
    row.DMGAINBRT = (row.LASTMASS - row.BRTMASS).rounded(1);
    row.DMGDAYSBRT = static_cast<std::uint16_t>(std::max(0, row.LASTWMDATE - w.rec().MEASDATE));
}

std::uint32_t fillPostedMassRows(DataContext& ctx, Date today)
{
    common::EMPTYWORKTABLE02(ctx, kMassAnalysisProc);
    // Looked up once before the loop, as addRow needs the number for each animal's age text.
    const common::SystemCodeRead ewes = common::FindSystemCode(ctx, "GENC", "000", "001");
    if (!ewes.found()) common::haltOnFailedRead(ctx, ewes, kMassAnalysisProc, 13, "Unable to read System Gender Code '001' record");
    std::uint32_t rows = 0;
    BlockCommits blocks(ctx, Writes::WorkOnly, kMassAnalysisProc, 14, 15, "WRKTAB02", 256);
    auto posted = ctx.access<ADGRW01BZ>();
    posted->clear();
    posted.rec().POSTED = 1;
    posted->setRange(ADAMSZ::POSTEDIDENNUMBK, 1);
    auto animal = ctx.access<ADATA01A>();
    while (posted->next() == 0) {
        blocks.nextRow();
        animal->clear();
        animal.rec().ANIMNUMB = posted.rec().ANIMNUMB;
        if (const int rc = animal->fetch(ADAMD::ANIMNUMBK); rc != 0)
            common::GLOBALERRORHANDLER(ctx, kMassAnalysisProc, 16, 1, rc, "ADATA01A", common::readErrorText(ctx, rc),
                                       "Unable to Read Master Animal Record for: " +
                                           std::string(clip(posted.rec().IDENNUMB)));
        // Passes a temporary copy, so lookups inside addRow that read the master table cannot
        // change the animal halfway through.
        addRow(ctx, ADAMD::Record(animal.rec()), today, ewes.number);
        ++rows;
    }
    blocks.finish();
    return rows;
}

void printPostedMassAnalysis(DataContext& ctx, reports::ReportHost& host, Date today)
{
    // With no rows the report is not called, and the table is already empty from the start of the
    // fill.
    if (fillPostedMassRows(ctx, today) == 0) return;
    static constexpr std::array<std::uint8_t, 7> kNoFilters{};
    reports::PrintGrowthAnalysisMass(ctx, host, {kNoFilters, 0, 0, 0, {}, {}}, today);
    // Must follow the report, which is given no rows of its own. If the report throws, this is
    // skipped, and the next fill empties the table before it adds anything.
    common::EMPTYWORKTABLE02(ctx, kMassAnalysisProc);
}

}  // namespace vlk::readerfiles
