#include "masterdata/ui/masterlistwindows.h"

#include "masterdata/ui/masterdataprocedures.h"
#include "ui/updateform.h"

namespace vlk::masterdata {

std::filesystem::path settingsOf(QWidget* parent)
{
    const auto* window = parent ? ui::ProcedureWindow::of(*parent) : nullptr;
    return window ? window->settingsFile() : std::filesystem::path{};
}

ui::FormField historyField(FieldId id, const char* label, const char* tip)
{
    ui::FormField f{id, QString::fromUtf8(label), QString::fromUtf8(tip)};
    f.history = true;
    return f;
}

void addressAndRemarks(ui::BrowseMember& def, MemoId address, MemoId remarks, const char* remarksTip,
                       bool history, const char* listRemarksTip)
{
    const QString postal = QStringLiteral("Postal Address .:");
    const QString remarksLabel = QStringLiteral("Remarks .:");
    def.form.memoTab = QStringLiteral("Address && Remarks");
    def.form.memos = {ui::MemoField{address, postal, QStringLiteral("Postal Address"), {}, history},
                      ui::MemoField{remarks, remarksLabel, QString::fromUtf8(remarksTip), {}, history}};
    def.memos = def.form.memos;
    if (listRemarksTip) def.memos[1].tip = QString::fromUtf8(listRemarksTip);
}

void registerMasterListProcedures(ui::ProcedureRegistry& registry)
{
    ui::registerBrowse(registry, QStringLiteral("BrwUserCodes"),
                       [](AccessControl* access, const std::filesystem::path&) { return userCodeList(access); });
    ui::registerBrowse(registry, QStringLiteral("BrwSemenSupplierAgent"), [](AccessControl* access,
                                                                              const std::filesystem::path&) {
        return semenSupplierList(access);
    });
    ui::registerBrowse(registry, QStringLiteral("BrwSellerInformation"),
                       [](AccessControl* access, const std::filesystem::path&) { return sellerList(access); });
    ui::registerBrowse(registry, QStringLiteral("BrwBuyerInformation"),
                       [](AccessControl* access, const std::filesystem::path&) { return buyerList(access); });
    ui::registerBrowse(registry, QStringLiteral("BrwFeedingMaterialSuppliers"),
                       [](AccessControl* access, const std::filesystem::path&) {
                           return feedingPartnerList(FeedingPartner::Supplier, access);
                       });
    ui::registerBrowse(registry, QStringLiteral("BrwFeedingMaterialBuyers"),
                       [](AccessControl* access, const std::filesystem::path&) {
                           return feedingPartnerList(FeedingPartner::Buyer, access);
                       });
}

}  // namespace vlk::masterdata
