// The flock's master lists as members of the form kit: user codes, semen
// suppliers and agents, sellers and buyers of sheep, feeding-material
// suppliers and buyers; the company lists share their two memos.
#pragma once

#include <QString>

#include <filesystem>

#include "masterdata/feedingpartners.h"
#include "ui/maintenancebrowse.h"

namespace vlk {
class AccessControl;
}

namespace vlk::masterdata {

ui::BrowseMember userCodeList(AccessControl* access);
ui::BrowseMember semenSupplierList(AccessControl* access);
ui::BrowseMember sellerList(AccessControl* access);
ui::BrowseMember buyerList(AccessControl* access);
ui::BrowseMember feedingPartnerList(FeedingPartner side, AccessControl* access);

}  // namespace vlk::masterdata
