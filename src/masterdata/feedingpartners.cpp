/*
 * Builds the form-kit setup for feeding-material suppliers and buyers, and checks on request
 * whether one of them is still referenced. Both routes take their searches from
 * feedingPartnerSearches, so a table added there is covered by the member and by the direct check
 * alike. The side chosen by the caller decides the table, number field, rights list and wording
 * together.
 */
#include "masterdata/feedingpartners.h"

#include "dictionary/generated/GDATA00A.h"
#include "dictionary/generated/GUSER15A.h"
#include "dictionary/generated/GUSER15B.h"
#include "dictionary/generated/GUSER16A.h"
#include "dictionary/generated/GUSER16C.h"
#include "dictionary/generated/GUSER16E.h"
#include "masterdata/sellersbuyers.h"

namespace vlk::masterdata {

using namespace vlk::dict;

namespace {

constexpr std::string_view kInMaterials = "The Feeding Material Supplier is Referenced in the Feeding Material table";

// Each search pairs a key of the referencing table with the partner's own number field, which
// supplies the value looked for. A buyer has one search, a supplier three; the two on the
// materials table share one message because they differ only in the key used.
std::vector<ReferenceSearch> feedingPartnerSearches(FeedingPartner side)
{
    if (side == FeedingPartner::Buyer)
        return {{&GUSER16E::decl(), GUFMS::BUYNUMBK, GUFMB::BUYNUMB,
                 "The Feeding Material Buyer is Referenced in the Feeding Material Buyer table"}};
    // A supplier named only as a secondary supplier is as referenced as a primary one.
    return {
        {&GUSER16A::decl(), GUFMI::PRISUPPK, GUSUP::SUPNUMB, std::string(kInMaterials)},
        {&GUSER16A::decl(), GUFMI::SECSUPPK, GUSUP::SUPNUMB, std::string(kInMaterials)},
        {&GUSER16C::decl(), GUFMP::SUPNUMBK, GUSUP::SUPNUMB,
         "The Feeding Material Supplier is Referenced in the Feeding Material Purchases table"},
    };
}

}  // namespace

std::string feedingPartnerSeveralDataSetsQuestion(FeedingPartner side)
{
    return std::string("Did you make sure that the Feeding Material ") +
           (side == FeedingPartner::Supplier ? "Supplier" : "Buyer") +
           "\ris NOT Referenced in one of the other Data Sets...?\r\rAre you sure you want to delete the "
           "highlighted record?";
}

namespace {

// Takes the member by value and hands it back, so both sides end with the same data-set table and
// differ only in the question's wording.
FormMember withDataSetQuestion(FormMember m, FeedingPartner side)
{
    m.dataSetTable = &GDATA00A::decl();
    m.severalDataSetsQuestion = feedingPartnerSeveralDataSetsQuestion(side);
    return m;
}

}  // namespace

FormMember feedingPartnerMember(FeedingPartner side)
{
    if (side == FeedingPartner::Supplier) {
        FormMember m = common::numberedMember(GUSER15A::decl(), "UpdFeedingMaterialSuppliers", GUSER15AZ::decl(),
                                              GUSUPZ::SUPNUMBK, GUSUP::SUPNUMB, "Unable to read GUSER15AZ Table");
        m.references = feedingPartnerSearches(side);
        m.rights = standardRights("BrwFeedingMaterialSuppliers");
        m.recordCheck = blankCodeRefused(GUSER15A::decl(), GUSUP::SUPCODE, "The Feeding Material Supplier Code cannot be blank");
        return withDataSetQuestion(std::move(m), side);
    }
    FormMember m = common::numberedMember(GUSER15B::decl(), "UpdFeedingMaterialBuyers", GUSER15BZ::decl(),
                                          GUFMBZ::BUYNUMBK, GUFMB::BUYNUMB, "Unable to read GUSER15BZ Table");
    m.references = feedingPartnerSearches(side);
    m.rights = standardRights("BrwFeedingMaterialBuyers");
    m.recordCheck = blankCodeRefused(GUSER15B::decl(), GUFMB::BUYCODE, "The Feeding Material Buyer Code cannot be blank");
    return withDataSetQuestion(std::move(m), side);
}

ReferenceResult ChkFeedingMaterialSupplierRefInt(DataContext& ctx, std::uint16_t number)
{
    // The searches read nothing but SUPNUMB from this record, so the number alone is enough and
    // the supplier need not be read first. A new search on another field would have to fill that
    // field here too.
    GUSUP::Record record;
    record.SUPNUMB = number;
    return checkReferences(ctx, GUSER15A::decl(), feedingPartnerSearches(FeedingPartner::Supplier), &record);
}

ReferenceResult ChkFeedingMaterialBuyerRefInt(DataContext& ctx, std::uint16_t number)
{
    // As for suppliers: BUYNUMB is the one field the buyer search takes its value from.
    GUFMB::Record record;
    record.BUYNUMB = number;
    return checkReferences(ctx, GUSER15B::decl(), feedingPartnerSearches(FeedingPartner::Buyer), &record);
}

}  // namespace vlk::masterdata
