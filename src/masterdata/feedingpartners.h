// The feeding-material suppliers and buyers as members of the form kit,
// numbered inside the write and guarded by the feeding materials, purchases
// and sales that name them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/datacontext.h"
#include "runtime/formmember.h"

namespace vlk::masterdata {

enum class FeedingPartner { Supplier, Buyer };

// "Did you make sure that the Feeding Material <Supplier|Buyer>\ris NOT
// Referenced in one of the other Data Sets...?" and the short question.
std::string feedingPartnerSeveralDataSetsQuestion(FeedingPartner side);

FormMember feedingPartnerMember(FeedingPartner side);

ReferenceResult ChkFeedingMaterialSupplierRefInt(DataContext& ctx, std::uint16_t number);
ReferenceResult ChkFeedingMaterialBuyerRefInt(DataContext& ctx, std::uint16_t number);

}  // namespace vlk::masterdata
