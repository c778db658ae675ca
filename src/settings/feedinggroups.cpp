#include "settings/feedinggroups.h"

#include "common/numberingfailure.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01F.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA07A.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "settings/grouplimits.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

std::vector<ReferenceSearch> feedingGroupSearches()
{
    const std::string parameters = "The Feeding Group is Referenced in the Flock/Breed Parameters table";
    const std::string lambing = "The Feeding Group is Referenced in the Lambing table";
    std::vector<ReferenceSearch> searches{
        {&ADATA01A::decl(), ADAMD::FEEDNUMBK, HDFGT::GROUPNUMB,
         "The Feeding Group is Referenced in the Master Animal table"},
        {&ADATA01F::decl(), ADFGH::FEEDNUMBK, HDFGT::GROUPNUMB,
         "The Feeding Group is Referenced in the Feeding Group History table"},
        // The dam's group before the lamb's.
        {&ADREP01A::decl(), ADREP::DAMFGNUMBK, HDFGT::GROUPNUMB, lambing},
        {&ADREP01A::decl(), ADREP::PROGFGNUMBK, HDFGT::GROUPNUMB, lambing},
        {&ADREP02A::decl(), ADOES::FGNUMBK, HDFGT::GROUPNUMB,
         "The Feeding Group is Referenced in the Pregnancy Determination table"},
    };
    for (const KeyId key : {HDHBT::KFGNUMBK, HDHBT::HFGNUMBK, HDHBT::CFGNUMBK, HDHBT::DFGNUMBK, HDHBT::PHFGNUMBK,
                            HDHBT::SFGNUMBK, HDHBT::HSFGNUMBK})
        searches.push_back({&HDATA01B::decl(), key, HDFGT::GROUPNUMB, parameters});
    return searches;
}

}  // namespace

FormMember feedingGroupMember()
{
    FormMember m = common::numberedMember(HDATA07A::decl(), std::string(FeedingGroupProcedure), HDGRTF99::decl(),
                                          HDFGTZ::GROUPNUMBK, HDFGT::GROUPNUMB, "Unable to read HDGRTF99 Table");
    m.references = feedingGroupSearches();
    m.rights = standardRights(std::string(FeedingGroupsProcedure));
    m.deleteCaption = ErrorManager::title(Msg::ConfirmDelete);
    m.recordCheck = [](DataContext&, void* record) -> std::optional<RecordRefusal> {
        auto& r = *static_cast<HDFGT::Record*>(record);
        if (auto refusal = firstRefusedLimit({
                {clip(r.GROUPCODE).empty(), HDFGT::GROUPCODE, GroupCodeBlankText},
                {r.MINAGE > r.MAXAGE, HDFGT::MINAGE, MinAgeText},
                {ageWithoutUnit(r.AGEUNIT, r.MINAGE, r.MAXAGE), HDFGT::MINAGE, AgeUnitText},
                {r.MINLACT > r.MAXLACT, HDFGT::MINLACT, MinLactText},
                {r.MINMASS > r.MAXMASS, HDFGT::MINMASS, MinMassText},
                {r.MINHEIGHT > r.MAXHEIGHT, HDFGT::MINHEIGHT, MinHeightText},
                {r.MINCONDSCORE > r.MAXCONDSCORE, HDFGT::MINCONDSCORE, MinCondScoreText},
            }))
            return refusal;
        r.AGEUNIT = storedAgeUnit(r.AGEUNIT, r.MINAGE, r.MAXAGE);
        return std::nullopt;
    };
    return m;
}

ReferenceResult ChkFeedGroupRefInt(DataContext& ctx, std::uint32_t group)
{
    HDFGT::Record record;
    record.GROUPNUMB = group;
    return checkReferences(ctx, HDATA07A::decl(), feedingGroupSearches(), &record);
}

void primeFeedingGroup(HDFGT::Record& group)
{
    group = HDFGT::Record{};
    group.AGEUNIT.assign(1, 'N');
}

}  // namespace vlk::settings
