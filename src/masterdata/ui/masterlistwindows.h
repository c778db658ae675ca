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

// The window-settings file of the window `parent` belongs to (none: empty).
std::filesystem::path settingsOf(QWidget* parent);

// A field of the form whose history key restores the last written value.
ui::FormField historyField(FieldId id, const char* label, const char* tip);

// The postal address and remarks of a company list's record: on the form's
// "Address && Remarks" tab and under the browse's list (there with
// `listRemarksTip`, when given, as the remarks' tip).
void addressAndRemarks(ui::BrowseMember& def, MemoId address, MemoId remarks, const char* remarksTip,
                       bool history, const char* listRemarksTip = nullptr);

ui::BrowseMember userCodeList(AccessControl* access);
ui::BrowseMember semenSupplierList(AccessControl* access);
ui::BrowseMember sellerList(AccessControl* access);
ui::BrowseMember buyerList(AccessControl* access);
ui::BrowseMember feedingPartnerList(FeedingPartner side, AccessControl* access);

}  // namespace vlk::masterdata
