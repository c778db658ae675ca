// The feeding-material suppliers and buyers: twin browses by code or company
// name, with the form and the memos of the highlighted company.
#include "masterdata/feedingpartners.h"

#include "dictionary/generated/GUSER15A.h"
#include "dictionary/generated/GUSER15B.h"
#include "masterdata/ui/masterlistwindows.h"

namespace vlk::masterdata {

using namespace vlk::dict;

namespace {

// The fields of one side, in the form's order (the cell number before the fax number).
struct Fields {
    // The two sides fill this struct by position, and the eight field ids share one type, so a
    // swapped pair would still compile and show one value under another's label.
    FieldId code, company, contact, tel, cell, fax, email, number;
    KeyId codeKey, companyKey;
    MemoId postal, remarks;
};

}  // namespace

// One function builds both browses: it picks the side's ids and the word for the party once, and
// the code after that works from `f` and `party`, turning to `supplier` only where the two sides
// need different texts.
ui::BrowseMember feedingPartnerList(FeedingPartner side, AccessControl*)
{
    const bool supplier = side == FeedingPartner::Supplier;
    const Fields f = supplier ? Fields{GUSUP::SUPCODE, GUSUP::SUPCOMP, GUSUP::SUPCONT, GUSUP::TELNUMBER,
                                       GUSUP::CELLNUMBER, GUSUP::FAXNUMBER, GUSUP::EMAIL, GUSUP::SUPNUMB,
                                       GUSUP::SUPCODEK, GUSUP::SUPCOMPK, GUSUP::PosAddr, GUSUP::Remarks}
                              : Fields{GUFMB::BUYCODE, GUFMB::BUYCOMP, GUFMB::BUYCONT, GUFMB::TELNUMBER,
                                       GUFMB::CELLNUMBER, GUFMB::FAXNUMBER, GUFMB::EMAIL, GUFMB::BUYNUMB,
                                       GUFMB::BUYCODEK, GUFMB::BUYCOMPK, GUFMB::PosAddr, GUFMB::Remarks};
    const QString party = supplier ? QStringLiteral("Supplier") : QStringLiteral("Buyer");

    ui::BrowseMember def;
    def.form.member = feedingPartnerMember(side);
    // Taken from the form's member, so that the list and the form work on the same table.
    def.table = def.form.member.table;
    def.procedure = supplier ? "BrwFeedingMaterialSuppliers" : "BrwFeedingMaterialBuyers";
    def.caption = QStringLiteral("Browse the Feeding Material %1 Information...").arg(party);
    def.listTip = QStringLiteral("Browsing Material %1 Company Records").arg(party);
    def.widthDlu = 460;
    def.heightDlu = 260;
    // Seven columns, with the fax before the cell number, unlike the order in Fields. The party's
    // name is the heading over the code column.
    def.format = "[30L(2)|FM~Code~C(0)@s6@]|FM~" + party.toStdString() +
                 "~120L(2)|M~Company Name~C(0)@s45@100L(2)|M~Contact Person~C(0)@s45@"
                 "80L(2)|M~Tel Number~C(0)@s20@80L(2)|M~Fax Number~C(0)@s20@80L(2)|M~Cell Number~C(0)@s20@"
                 "272L(2)|M~E-Mail Address~L(0)@s68@";
    // Matches the columns above by position, so a column moved there has to move here too. The
    // eighth entry, the number, has no column.
    def.queue = {f.code, f.company, f.contact, f.tel, f.fax, f.cell, f.email, f.number};
    def.orders = {ui::BrowseOrder{supplier ? QStringLiteral("Supplier Code") : QStringLiteral("Buyer Code"), f.codeKey},
                  ui::BrowseOrder{QStringLiteral("Company Name"), f.companyKey}};
    def.insertTip = QStringLiteral("Add a new Material %1 Company record").arg(party);
    def.editTip = QStringLiteral("Edit the Highlighted Material %1 Company record").arg(party);
    def.deleteTip = QStringLiteral("Delete the Highlighted Material %1 Company record").arg(party);
    def.levelTest = true;

    // A reference, so what is set through it lands in `def` itself, which addressBlock then
    // receives as a whole.
    ui::FormDefinition& form = def.form;
    form.insertCaption = QStringLiteral("Add a new Feeding Material %1").arg(party);
    form.changeCaption = QStringLiteral("Edit the Feeding Material %1").arg(party);
    form.batchInsert = true;
    const std::string codeLabel = "Feeding Material " + party.toStdString() + " .:";
    const std::string codeTip = "Material " + party.toStdString() + " Identification code";
    // The assignment replaces the whole list, so further fields can be added only after it. For a
    // supplier the first label reads "Feeding Material Supplier .:".
    form.fields = {
        ui::historyField(f.code, codeLabel.c_str(), codeTip.c_str()),
        ui::historyField(f.company, "Company Name .:", "Name of the Feeding Material Company"),
        ui::historyField(f.contact, "Contact Person .:", "Name of contact person at the Feeding Material Company"),
    };
    constexpr const char* companyRemarks = "Any remarks related to the feeding material company";
    // The ids go in by position with the cell number before the fax number, the reverse of the
    // list's columns.
    ui::addressBlock(def, {f.tel, f.cell, f.fax, f.email, f.postal, f.remarks},
                     supplier ? "Any remarks related to the Material Supplier" : "Any remarks related to the Material Buyer",
                     false, companyRemarks);
    return def;
}

}  // namespace vlk::masterdata
