/*
 * Counts the chosen health activities per animal in up to ten numbered columns. numberActivities
 * has to run first: it sorts the activities by code and gives them the column numbers that
 * compileHealthActivityStatistics uses to pick the date and count fields. The compile walks the
 * animals the filter block passes and updates the matching column for each health record read.
 * activityRefusal supplies the message for an unusable choice; the compile does not call it.
 */
#include "analyses/healthactivitystatistics.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "analyses/groupanimallists.h"
#include "common/codes/codes.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB15.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::analyses {

using namespace vlk::dict;

// The position is the category value less one, so the order has to stay in step with the option
// values, and the size with the upper limit in activityRefusal.
const ActivityCategory kActivityCategories[9] = {
    {" Endocrine", "EDC"}, {" Fertility", "FER"},  {" General", "GEN"},     {" Inoculation", "INO"}, {" Mastitis", "MAS"},
    {" Management", "MNG"}, {" Ovary", "OVA"},     {" Post Partum", "PPE"}, {" Udder", "UDD"}};

std::optional<std::string_view> activityRefusal(std::uint8_t category, std::size_t activities)
{
    // The category is tested first, so with neither a category nor an activity chosen the message
    // is about the category.
    if (category < 1 || category > 9) return NoCategoryText;
    if (activities < 1 || activities > kActivityColumns) return ActivityCountText;
    return std::nullopt;
}

void numberActivities(DataContext& ctx, std::vector<AhActRow>& chosen)
{
    auto t = ctx.access<GUAHAC99>();
    for (AhActRow& a : chosen) {
        t->clear();
        t.rec().AHNUMBER = a.AHNUMBER;
        a.ACTCODE = t->fetch(GUAHAZ::AHNUMBERK) == 0 ? std::string(clip(t.rec().ACTCODE)) : std::string();
    }
    // Sorted only after all codes are looked up. Blank codes come first and equal codes keep the
    // order they were chosen in: codes B, blank and A get columns 3, 1 and 2.
    std::stable_sort(chosen.begin(), chosen.end(), [](const AhActRow& x, const AhActRow& y) { return x.ACTCODE < y.ACTCODE; });
    for (std::size_t i = 0; i < chosen.size(); ++i) chosen[i].SEQNUMB = static_cast<std::uint16_t>(i + 1);
}

// Without a date the text is only the count with its leading space, as in " (3)". The year is cut
// to two digits, so 2009 shows as 09.
std::string incidentText(Date date, std::uint32_t count)
{
    std::string text;
    if (!date.isNull()) {
        char day[16];
        std::snprintf(day, sizeof day, "%02d/%02d/%02d", date.day(), date.month(), date.year() % 100);
        text = day;
    }
    return text + " (" + std::to_string(count) + ")";
}

namespace {

// Column k's date and count fields of a row.
std::string& dateOfHealthActivity(WRKF::Record& r, int k)
{
    std::string* dates[kActivityColumns] = {&r.ACTDATE01, &r.ACTDATE02, &r.ACTDATE03, &r.ACTDATE04, &r.ACTDATE05,
                                            &r.ACTDATE06, &r.ACTDATE07, &r.ACTDATE08, &r.ACTDATE09, &r.ACTDATE10};
    // k runs from 1 to kActivityColumns and is not checked here; the compile keeps to that range
    // when it builds its column map.
    return *dates[k - 1];
}
std::uint16_t& countOf(WRKF::Record& r, int k)
{
    std::uint16_t* counts[kActivityColumns] = {&r.ACTNUMB01, &r.ACTNUMB02, &r.ACTNUMB03, &r.ACTNUMB04, &r.ACTNUMB05,
                                               &r.ACTNUMB06, &r.ACTNUMB07, &r.ACTNUMB08, &r.ACTNUMB09, &r.ACTNUMB10};
    return *counts[k - 1];
}

}  // namespace

CompileOutcome compileHealthActivityStatistics(DataContext& ctx, const HealthActivityOptions& o,
                                               const std::vector<AhActRow>& chosen, Date today,
                                               WorkerProgress& progress)
{
    common::EMPTYWORKTABLE15(ctx, kFilterMedicalTreatments);
    const std::uint16_t females[2] = {common::GetIntSystemCodeData(ctx, "GENC", "000", "001"),
                                      common::GetIntSystemCodeData(ctx, "GENC", "000", "003")};
    std::map<std::uint32_t, int> columns;   // activity number -> column
    // Activities without a column number from 1 to 10 are left out, which keeps the index in
    // dateOfHealthActivity and countOf within their arrays. If an activity number occurs twice,
    // the later entry's column is used.
    for (const AhActRow& a : chosen)
        if (a.SEQNUMB >= 1 && a.SEQNUMB <= kActivityColumns) columns[a.AHNUMBER] = a.SEQNUMB;
    GroupCodes groups(ctx);
    PubertyAges puberty(ctx);
    // The row's age holds six characters: a ewe of 103.2 months keeps her place.
    const std::size_t ageChars = WRKTAB15::decl().fields[WRKF::ANIMAGE.index].textLength();
    CompileOutcome outcome;
    CompileRows rows(ctx, kFilterMedicalTreatments, 19, "WRKTAB15", progress);
    auto animals = ctx.access<ADATA01A>();
    auto health = ctx.access<ADMED01A>();
    auto row = ctx.access<WRKTAB15>();
    animals->clear();
    animals->setOrder(ADAMD::IDENNUMBK);
    while (animals->next() == 0) {
        rows.read();
        const ADAMD::Record a = animals.rec();
        if (!common::passesFilterBlock(ctx, o.block, a, females)) continue;
        WRKF::Record& r = rows.next(row, 21);
        r.ANIMNUMB = a.ANIMNUMB;
        r.IDENNUMB = a.IDENNUMB;
        r.BRTDATE = a.BRTDATE;
        // Only the two genders decide the female flag here; the lactation number is not
        // considered.
        r.ANIMAGE = animalAgeText(puberty, a, a.GENDER == females[0] || a.GENDER == females[1], today, outcome.misses,
                                  ageChars);
        r.BGCODE = groups.breedingGroup(a.BRDGNUMB);
        r.PGCODE = groups.productionGroup(a.PRODNUMB);
        r.FGCODE = groups.feedingGroup(a.FEEDNUMB);
        r.WIA = common::userCodeOrBlank(ctx, a.WISA);
        // Lactation, then date ascending: the date left is the latest of the highest lactation.
        health->clear();
        health.rec().ANIMNUMB = a.ANIMNUMB;
        // Only the animal is held, so the records of all its lactations are counted.
        health->setRange(ADMED::ANIMLACTNUMBAILDATEK, 1);
        while (health->next() == 0) {
            const auto column = columns.find(health.rec().AHNUMBER);
            // Incidents of activities that were not chosen are passed over and do not affect the
            // counts.
            if (column == columns.end()) continue;
            std::uint16_t& count = countOf(r, column->second);
            // Stops at the largest 16-bit value, as one more would wrap the count to 0.
            if (count < 65535) ++count;
            // Written anew for each incident, so the text left at the end has the last record's
            // date and the full count: three incidents end in (3).
            dateOfHealthActivity(r, column->second) = incidentText(health.rec().AILDATE, count);
        }
    }
    rows.commit();
    outcome.rows = rows.added();
    return outcome;
}

}  // namespace vlk::analyses
