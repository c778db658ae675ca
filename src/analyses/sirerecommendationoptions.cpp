/*
 * Builds the rows of the sire recommendation list: each female that walkFemales hands over is
 * looked up for her latest recommendation of the chosen type, copied with her parents and
 * recommended sires into WRKTAB01, and given a sort key. The key is made last because it is read
 * back from the filled row. Code names and missing sire records report into one Misses, which goes
 * back with the outcome.
 */
#include "analyses/sirerecommendationoptions.h"

#include "analyses/matingrows.h"

#include <cstdio>

#include "common/animal/recommendedsire.h"
#include "common/selection/selectionchecks.h"
#include "common/selection/worktables.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::analyses {

using namespace vlk::dict;

// The first string orders the rows and the second marks where a group breaks. Appending the ewe
// keeps rows with the same ranking or sire in order of ewe. For any other sort letter both strings
// are her identity.
std::pair<std::string, std::string> sireRecommendationKey(char sort, const WRK1::Record& r)
{
    const std::string ewe(clip(r.IDENNUMB));
    if (sort == 'R') {
        char ranking[8];
        // Text sorts ascending, so the ranking is taken from 999 to bring the highest first: 120
        // gives "879" and 95 gives "904". The three-digit padding keeps text order equal to number
        // order.
        std::snprintf(ranking, sizeof ranking, "%03d", 999 - int{r.HPRRANKING});
        return {std::string(ranking) + " - " + ewe, ranking};
    }
    if (sort >= '1' && sort <= '4') {
        const std::string* sires[] = {&r.SIREIDEN1, &r.SIREIDEN2, &r.SIREIDEN3, &r.SIREIDEN4};
        // The sort digit picks the array entry: '3' minus '1' is 2, which is SIREIDEN3.
        const std::string sire(clip(*sires[sort - '1']));
        return {sire + " - " + ewe, sire};
    }
    return {ewe, ewe};
}

namespace {

// A recommended sire's identity; one not on file is noted and left blank.
std::string recommendedIdentity(DataContext& ctx, std::uint32_t sire, Misses& misses)
{
    // Zero means no sire was recommended in this place, so it stays blank without counting as a
    // miss.
    if (sire == 0) return {};
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = sire;
    if (a->fetch(ADAMD::ANIMNUMBK) == 0) return a.rec().IDENNUMB;
    misses.note("Recommended Sire record");
    return {};
}

void fillRecommendationRow(DataContext& ctx, CodeNames& codes, Misses& misses, const ADAMD::Record& e,
                           const ADRES::Record& r, WRK1::Record& w)
{
    w.INTNUMB = e.ANIMNUMB;
    w.IDENNUMB = e.IDENNUMB;
    w.FLKNUMB = e.HRDNUMB;
    w.LACTNUMB = e.LACTNUMB;
    const ParentIdentities parents = ReadParentIdentities(ctx, e.ANIMNUMB);
    w.SIREIDEN = parents.sireIdentity;
    w.BDAMIDEN = parents.damIdentity;
    w.SIREIDEN1 = recommendedIdentity(ctx, r.SIRENUMB1, misses);
    w.SIREIDEN2 = recommendedIdentity(ctx, r.SIRENUMB2, misses);
    w.SIREIDEN3 = recommendedIdentity(ctx, r.SIRENUMB3, misses);
    w.SIREIDEN4 = recommendedIdentity(ctx, r.SIRENUMB4, misses);
    w.CATEGORY = e.CATEGORY;
    w.CLSRATING = e.CLSRATING;
    w.HPRRANKING = r.HPRRANKING;
    w.STRDATE = r.RECODATE;
    const CodeNames::Code& code = codes.of(r.RECOCODE1);
    w.SYSCODE01 = code.code;
    w.SCDESC01 = code.description;
}

}  // namespace

CompileOutcome compileSireRecommendations(DataContext& ctx, const SireRecommendationOptions& o,
                                          WorkerProgress& progress)
{
    CompileOutcome result;
    common::EMPTYWORKTABLE01(ctx, kSireRecommendations);
    CodeNames codes(ctx, &result.misses);
    CompileRows rows(ctx, kSireRecommendations, 11, "WRKTAB01", progress);
    auto row = ctx.access<WRKTAB01>();
    const std::string type(1, o.type);
    walkFemales(ctx, o.block, rows, [&](const ADAMD::Record& e) {
        const auto recommendation = common::latestRecommendation(ctx, e.ANIMNUMB, type);
        if (!recommendation || recommendation->SIRENUMB1 == 0) return;
        row->clear();
        WRK1::Record& w = row.rec();
        fillRecommendationRow(ctx, codes, result.misses, e, *recommendation, w);
        // This must follow fillRecommendationRow, since the key uses the identities and ranking
        // just put into w.
        std::tie(w.STRSORT, w.GRPBREAK) = sireRecommendationKey(o.sort, w);
        rows.add(row.manager(), 12);
    });
    rows.commit();
    result.rows = rows.added();
    return result;
}

}  // namespace vlk::analyses
