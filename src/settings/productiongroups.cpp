/*
 * Defines what may happen to a production group record: its numbering, the limits checked at OK,
 * the searches that can stop a delete, and the project plan and where-is code shown beside it. One
 * list of searches feeds both the form member and ChkProdGroupRefInt, so the two guards agree. The
 * functions that take a project plan change only the record in memory and store nothing
 * themselves.
 */
#include "settings/productiongroups.h"

#include "common/numberingfailure.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA06A.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "settings/grouplimits.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

// Order matters, since the first table found to hold the group is the one told. The lambing table
// appears twice, once per key, because the lamb and the dam each have a group of their own.
std::vector<ReferenceSearch> productionGroupSearches()
{
    const std::string parameters = "The Production Group is Referenced in the Flock/Breed Parameters table";
    const std::string lambing = "The Production Group is Referenced in the Lambing table";
    std::vector<ReferenceSearch> searches{
        {&ADATA01A::decl(), ADAMD::PRODNUMBK, HDPGT::GROUPNUMB,
         "The Production Group is Referenced in the Master Animal table"},
        {&ADATA01E::decl(), ADPGH::PRODNUMBK, HDPGT::GROUPNUMB,
         "The Production Group is Referenced in the Production Group History table"},
        // The lamb's group before the dam's.
        {&ADREP01A::decl(), ADREP::PROGPGNUMBK, HDPGT::GROUPNUMB, lambing},
        {&ADREP01A::decl(), ADREP::DAMPGNUMBK, HDPGT::GROUPNUMB, lambing},
        {&ADREP02A::decl(), ADOES::PGNUMBK, HDPGT::GROUPNUMB,
         "The Production Group is Referenced in the Pregnancy Determination table"},
    };
    // Seven keys of one table share one text, so the message does not say which of the parameters
    // holds the group.
    for (const KeyId key : {HDHBT::KPGNUMBK, HDHBT::HPGNUMBK, HDHBT::CPGNUMBK, HDHBT::DPGNUMBK, HDHBT::PHPGNUMBK,
                            HDHBT::SPGNUMBK, HDHBT::HSPGNUMBK})
        searches.push_back({&HDATA01B::decl(), key, HDPGT::GROUPNUMB, parameters});
    return searches;
}

}  // namespace

FormMember productionGroupMember()
{
    FormMember m = common::numberedMember(HDATA06A::decl(), std::string(ProductionGroupProcedure),
                                          HDGRTP99::decl(), HDPGTZ::GROUPNUMBK, HDPGT::GROUPNUMB,
                                          "Unable to read HDGRTP99 Table");
    m.references = productionGroupSearches();
    m.rights = standardRights(std::string(ProductionGroupsProcedure));
    m.deleteCaption = ErrorManager::title(Msg::ConfirmDelete);
    m.recordCheck = [](DataContext&, void* record) -> std::optional<RecordRefusal> {
        auto& r = *static_cast<HDPGT::Record*>(record);
        // The limits are listed in the order they are to be told, and equal bounds are in order:
        // MINAGE 12 with MAXAGE 12 passes that limit, 13 with 12 is refused at MINAGE.
        if (auto refusal = firstRefusedLimit({
                {clip(r.GROUPCODE).empty(), HDPGT::GROUPCODE, GroupCodeBlankText},
                {r.MINAGE > r.MAXAGE, HDPGT::MINAGE, MinAgeText},
                {ageWithoutUnit(r.AGEUNIT, r.MINAGE, r.MAXAGE), HDPGT::MINAGE, AgeUnitText},
                {r.MINLACTNO > r.MAXLACTNO, HDPGT::MINLACTNO, MinLactNoText},
                {r.MINLACT > r.MAXLACT, HDPGT::MINLACT, MinLactText},
                {r.MINMASS > r.MAXMASS, HDPGT::MINMASS, MinMassText},
                {r.MINHEIGHT > r.MAXHEIGHT, HDPGT::MINHEIGHT, MinHeightText},
                {r.MINCONDSCORE > r.MAXCONDSCORE, HDPGT::MINCONDSCORE, MinCondScoreText},
            }))
            return refusal;
        // Settled only after the limits have passed, so a refused record keeps its unit as
        // entered, and ageWithoutUnit has judged the entered unit and not the settled one.
        r.AGEUNIT = storedAgeUnit(r.AGEUNIT, r.MINAGE, r.MAXAGE);
        return std::nullopt;
    };
    return m;
}

ReferenceResult ChkProdGroupRefInt(DataContext& ctx, std::uint32_t group)
{
    // The number alone is enough, as each search takes its value from GROUPNUMB; the group need
    // not be read first.
    HDPGT::Record record;
    record.GROUPNUMB = group;
    return checkReferences(ctx, HDATA06A::decl(), productionGroupSearches(), &record);
}

void primeProductionGroup(HDPGT::Record& group)
{
    group = HDPGT::Record{};
    group.AGEUNIT.assign(1, 'N');
}

ProductionGroupShown productionGroupShown(DataContext& ctx, const HDPGT::Record& group)
{
    ProductionGroupShown shown;
    if (group.PROJNUMB != 0) {
        auto plans = ctx.access<ZGUSER20A>();
        plans->clear();
        plans.rec().PROJNUMB = group.PROJNUMB;
        if (plans->fetch(GUPPHZ::PROJNUMBK) == 0) shown.projectName = std::string(clip(plans.rec().PROJNAME));
    }
    if (group.PGWISA != 0) {
        auto codes = ctx.access<GUSCDE99>();
        codes->clear();
        codes.rec().UCNUMBER = group.PGWISA;
        if (codes->fetch(GUUCDZ::UCNUMBERK) == 0) {
            shown.whereIsCode = std::string(clip(codes.rec().USERCODE));
            shown.whereIsDescription = std::string(clip(codes.rec().UCDESCRIP));
        }
    }
    return shown;
}

bool acceptProjectPlanName(DataContext& ctx, HDPGT::Record& group, std::string_view name)
{
    if (clip(name).empty()) {
        group.PROJNUMB = 0;
        group.PROJDATE = Date();
        return true;
    }
    auto plans = ctx.access<ZGUSER20A>();
    plans->clear();
    plans.rec().PROJNAME = std::string(name);
    plans->setPosition(GUPPHZ::PROJNAMEK);
    // The position may land on a later name when the typed one is not there: for "Lamb" with only
    // "Lambing" on file, next() succeeds and this comparison is what turns it down.
    if (plans->next() == 0 && equalKeyText(clip(plans.rec().PROJNAME), clip(name))) {
        group.PROJNUMB = plans.rec().PROJNUMB;
        return true;
    }
    // The old number goes at once, so a cancelled selection leaves no plan behind under a name
    // that did not match.
    group.PROJNUMB = 0;
    return false;
}

void takeProjectPlan(HDPGT::Record& group, std::uint32_t plan)
{
    group.PROJNUMB = plan;
}

}  // namespace vlk::settings
