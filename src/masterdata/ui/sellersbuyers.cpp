// The sellers and buyers of sheep: twin browses with their forms, printed in
// the order of the tab in force.
#include "masterdata/sellersbuyers.h"

#include <memory>

#include "dictionary/generated/GUSER04A.h"
#include "dictionary/generated/GUSER05A.h"
#include "masterdata/ui/masterlistwindows.h"
#include "reports/reference/tradelists.h"
#include "runtime/errormanager.h"
#include "runtime/userport.h"

namespace vlk::masterdata {

using namespace vlk::dict;

namespace {

// What differs between the two sides, beyond their tables' fields.
struct Side {
    // Serves as def.procedure, the name the browse goes by.
    const char* browse;
    const char* caption;
    const char* listTip;
    // The columns stand in the order of the queue, which the caller fills in afterwards.
    const char* format;
    // Put into the tips and captions in place of %1: "Seller" gives "Add a new Seller record".
    const char* party;              // "Seller", "Buyer"
    const char* printTip;
    // Not read by tradeList; the callers pass it on to addressBlock.
    const char* remarksTip;
};

// The browse's shape and texts; `print` gets the browse's tab in force.
ui::BrowseMember tradeList(const Side& side, FormMember member,
                           Response (*print)(DataContext&, reports::ReportHost&, reports::TradeListOrder, Date))
{
    // Fills in what both sides share. The queue, the orders and the form's fields depend on the
    // table, so sellerList and buyerList add them to the result.
    ui::BrowseMember def;
    // Read here because member is moved into the form further down and must not be used after
    // that.
    def.table = member.table;
    def.procedure = side.browse;
    def.caption = QString::fromUtf8(side.caption);
    def.listTip = QString::fromUtf8(side.listTip);
    def.widthDlu = 460;
    def.heightDlu = 260;
    def.format = side.format;
    const QString party = QString::fromUtf8(side.party);
    def.insertTip = QStringLiteral("Add a new %1 record").arg(party);
    def.editTip = QStringLiteral("Edit the Highlighted %1 record").arg(party);
    def.deleteTip = QStringLiteral("Delete the Highlighted %1 record").arg(party);
    def.closeTip = QStringLiteral("Close the Browse Window");
    def.levelTest = true;
    def.printButton = true;
    def.printTip = QString::fromUtf8(side.printTip);
    // The report prints in the order of the tab in force when Print is pressed.
    def.report = [print](DataContext& ctx, reports::ReportHost& host, int order) {
        // Tabs count from 1 in the sequence of def.orders: order 1 is the code and order 2 the
        // name. Any value other than 2 prints by code.
        return print(ctx, host, order == 2 ? reports::TradeListOrder::ByName : reports::TradeListOrder::ByCode,
                     Date::today());
    };
    def.form.member = std::move(member);
    def.form.insertCaption = QStringLiteral("Add a new %1 record").arg(party);
    def.form.changeCaption = QStringLiteral("Edit the %1 record").arg(party);
    def.form.batchInsert = true;
    return def;
}

}  // namespace

ui::BrowseMember sellerList(AccessControl*)
{
    static const Side side{"BrwSellerInformation",
                           "Browse Seller Information Records",
                           "Browsing Seller Information Records",
                           "[35L(2)|M~Iden Code~C(0)@s6@]|M~Seller~120L(2)|M~Seller Name~C(0)@s40@"
                           "80L(2)|M~Tel Number~C(0)@s20@80L(2)|M~Cell Number~C(0)@s20@"
                           "80L(2)|M~Fax Number~C(0)@s20@272L(2)|M~E-Mail Address~@s68@",
                           "Seller",
                           "Print Seller Information",
                           "Any remarks related to the seller"};
    // The print function given here must be the one for the same table as the member.
    ui::BrowseMember def = tradeList(side, sellerMember(), &reports::PrintSellerInformation);
    // Seven fields for six columns: the first six fill the columns by position, and SELNUMB comes
    // last, where it travels with the row without being shown. A new column's field has to go
    // before it.
    def.queue = {GUSEL::SELLERCODE, GUSEL::SELLERNAME, GUSEL::TELNUMBER, GUSEL::CELLNUMBER,
                 GUSEL::FAXNUMBER,  GUSEL::EMAIL,      GUSEL::SELNUMB};
    // The name must stay second, since the report takes tab 2 to mean printing by name.
    def.orders = {ui::BrowseOrder{QStringLiteral("Seller Code"), GUSEL::SELLERCODEK},
                  ui::BrowseOrder{QStringLiteral("Seller Name"), GUSEL::SELLERNAMEK}};
    def.form.fields = {
        ui::historyField(GUSEL::SELLERCODE, "Seller Code .:", "Seller identification code"),
        ui::historyField(GUSEL::SELLERNAME, "Seller Name .:", "Name of the seller"),
    };
    // Called after form.fields is assigned, because that assignment replaces the whole list and
    // would discard fields added earlier.
    ui::addressBlock(def, {GUSEL::TELNUMBER, GUSEL::CELLNUMBER, GUSEL::FAXNUMBER, GUSEL::EMAIL, GUSEL::PosAddr, GUSEL::Remarks},
                     side.remarksTip, false);
    return def;
}

ui::BrowseMember buyerList(AccessControl*)
{
    static const Side side{"BrwBuyerInformation",
                           "Browse Buyer Records",
                           "Browsing Buyer Information Records",
                           "[41L(2)|M~Iden Code~C(0)@s6@]|M~Buyer~160L(2)|M~Buyer Name~C(0)@s40@"
                           "36L(2)|M~Member~C(0)@s7@80L(2)|M~Tel Number~C(0)@s20@80L(2)|M~Cell Number~C(0)@s20@"
                           "80L(2)|M~Fax Number~C(0)@s20@272L(2)|M~E-Mail Address~@s68@",
                           "Buyer",
                           "Print the Buyer Information",
                           "Any remarks related to the buyer"};
    // The same course as for the sellers, with one column and one form field more for the member
    // number.
    ui::BrowseMember def = tradeList(side, buyerMember(), &reports::PrintBuyerInformation);
    // Eight fields for seven columns; BUYNUMB comes last and has no column. BUYMEMBER stands
    // third, as the Member column does in the format.
    def.queue = {GUBUY::BUYERCODE, GUBUY::BUYERNAME, GUBUY::BUYMEMBER, GUBUY::TELNUMBER,
                 GUBUY::CELLNUMBER, GUBUY::FAXNUMBER, GUBUY::EMAIL,    GUBUY::BUYNUMB};
    // Code first and name second, as the report's choice of order expects.
    def.orders = {ui::BrowseOrder{QStringLiteral("Buyer Code"), GUBUY::BUYERCODEK},
                  ui::BrowseOrder{QStringLiteral("Buyer Name"), GUBUY::BUYERNAMEK}};
    // Built apart from the others so that its check can be set before the field is copied into
    // form.fields; a check set on this variable afterwards would not reach the form.
    ui::FormField member = ui::historyField(GUBUY::BUYMEMBER, "Buyer Member Number .:", "Buyer Member Number {Studbook}");
    // Told under "Warning..." here; the kit then refuses the field without a word.
    member.check = [](ui::FormAccess& form, const QString& text) -> std::optional<std::string> {
        const auto refusal = buyerMemberRefusal(text.toStdString());
        // No value means the text is accepted. Any string refuses it, and the empty one returned
        // below refuses it without a second message.
        if (!refusal) return std::nullopt;
        form.context().errors().port().message(*refusal, "Warning...", Icon::Exclamation, Button::Ok);
        return std::string();
    };
    def.form.fields = {
        ui::historyField(GUBUY::BUYERCODE, "Buyer Code .:", "Buyer identification code"),
        ui::historyField(GUBUY::BUYERNAME, "Buyer Name .:", "Name of the buyer"),
        member,
    };
    // Follows the assignment of form.fields, which would otherwise replace what the block adds.
    ui::addressBlock(def, {GUBUY::TELNUMBER, GUBUY::CELLNUMBER, GUBUY::FAXNUMBER, GUBUY::EMAIL, GUBUY::PosAddr, GUBUY::Remarks},
                     side.remarksTip, false);
    return def;
}

}  // namespace vlk::masterdata
