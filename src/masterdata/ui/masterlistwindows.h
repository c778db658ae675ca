// The flock's master lists as members of the form kit: user codes, semen
// suppliers and agents, sellers and buyers of sheep, feeding-material
// suppliers and buyers; and the memo boxes the company lists share (shown
// below the browse's list for the highlighted row, kept on the form's
// "Address & Remarks" tab).
#pragma once

#include <QString>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "masterdata/feedingpartners.h"
#include "ui/maintenancebrowse.h"

namespace vlk {
class AccessControl;
}

namespace vlk::masterdata {

// A memo of the member's record, with its prompt and tip.
struct MemoBox {
    QString prompt;                                  // "Postal Address .:"
    QString tip;
    int characters = 0;                              // what the memo holds at most
    std::function<std::string&(void* record)> text;
};

// The window-settings file of the window `parent` belongs to (none: empty).
std::filesystem::path settingsOf(QWidget* parent);

// A field of the form whose history key restores the last written value.
ui::FormField historyField(FieldId id, const char* label, const char* tip);

// The postal address and remarks memos of the company lists' records.
template <class Record>
std::vector<MemoBox> addressAndRemarks(const char* remarksTip)
{
    return {
        {QStringLiteral("Postal Address .:"), QStringLiteral("Postal Address"), 255,
         [](void* r) -> std::string& { return static_cast<Record*>(r)->PosAddr; }},
        {QStringLiteral("Remarks .:"), QString::fromUtf8(remarksTip), 1024,
         [](void* r) -> std::string& { return static_cast<Record*>(r)->Remarks; }},
    };
}

// The browse's memo boxes below the list (read-only, the highlighted row's)
// and the form's tab holding them; replaces the member's runForm with one
// that runs the kit's delete path and the form with the memos.
void keepMemos(ui::BrowseMember& def, std::vector<MemoBox> memos, AccessControl* access);

ui::BrowseMember userCodeList(AccessControl* access);
ui::BrowseMember semenSupplierList(AccessControl* access);
ui::BrowseMember sellerList(AccessControl* access);
ui::BrowseMember buyerList(AccessControl* access);
ui::BrowseMember feedingPartnerList(FeedingPartner side, AccessControl* access);

}  // namespace vlk::masterdata
