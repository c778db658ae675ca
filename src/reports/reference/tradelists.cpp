/*
 * Prints the buyer and the seller list with shared code, a Party holding what differs between
 * them. Each public print procedure names its table and two sort keys in a view and passes it to
 * run, which picks the order, sets the headings and lets ViewProcessReport do the reading. The
 * rows' fields are bound to the table's own field names, so only the two heading lines are set by
 * hand.
 */
#include "reports/reference/tradelists.h"

#include <string>

#include "reports/common/haltingreads.h"
#include "dictionary/generated/GUSER04A.h"
#include "dictionary/generated/GUSER05A.h"
#include "reportengine/listlayout.h"
#include "reportengine/viewreport.h"
#include "reports/common/wholecolumns.h"

namespace vlk::reports {

namespace {

// What tells the twin lists apart: their table, its prefix and the word
// their headings use.
struct Party {
    const char* procedure;
    // Joined to the field names with a colon, so it must be the prefix of the table the view
    // reads.
    const char* prefix;
    const char* codeField;
    const char* nameField;
    const char* word;   // "Buyer"
};

constexpr Party kBuyers{"PrintBuyerInformation", "GUBUY", "BUYERCODE", "BUYERNAME", "Buyer"};
constexpr Party kSellers{"PrintSellerInformation", "GUSEL", "SELLERCODE", "SELLERNAME", "Seller"};

ReportLayout makeLayout(const Party& p)
{
    // For buyers the code column becomes "GUBUY:BUYERCODE". The three telephone fields have the
    // same names in both tables, so the prefix alone tells them apart.
    const std::string prefix = std::string(p.prefix) + ":";
    ReportLayout l = listLayout(p.procedure, {});
    l.variables = {"LOC:HEAD00", "LOC:HEAD01"};
    Band header(BandKind::PageHeader, 20);
    header.controls = {
        field(0, 1, "LOC:HEAD00", "s80", 185).withFont(titleFont()).centred(),
        field(2, 9, "LOC:HEAD01", "s48", 120),
        text(2, 15, "Code"), text(14, 15, "Name"), text(81, 15, "Telephone Number"), text(116, 15, "Cell Number"),
        text(151, 15, "Fax Number"),
        line(0, 19, 185, 19),
    };
    Band row(BandKind::Detail, 4);
    row.controls = {
        field(2, 0, prefix + p.codeField, "s6", 12),
        field(14, 0, prefix + p.nameField, "s40", 67),
        field(81, 0, prefix + "TELNUMBER", "s20", 35),
        field(116, 0, prefix + "CELLNUMBER", "s20", 35),
        field(151, 0, prefix + "FAXNUMBER", "s20", 34),
    };
    l.bands = {header, row, listPageFooter(Orientation::Portrait)};
    return l;
}

// Expects the view's orders to be the code key first and the name key second, as the order is
// chosen by position.
Response run(DataContext& ctx, ReportHost& host, const Party& p, const ReportLayout& layout, ViewDefinition view,
             TradeListOrder order, Date today)
{
    ViewProcessReport report(layout, std::move(view), haltingReads());
    report.setToday(today);
    // Any order other than ByName is treated as by code. The one flag selects both the key and the
    // heading, so "Report Sorted on Buyer Name" goes with order 1 and the heading cannot disagree
    // with the choice.
    const bool byName = order == TradeListOrder::ByName;
    report.chooseOrder(byName ? 1 : 0);
    report.variables().set("LOC:HEAD00", std::string(p.word) + " Information");
    report.variables().set("LOC:HEAD01", std::string("Report Sorted on ") + p.word + (byName ? " Name" : " Code"));
    return report.run(ctx, host);
}

}  // namespace

const ReportLayout& buyerInformationLayout()
{
    // Each list keeps a layout of its own, built once, since the field names in it differ.
    static const ReportLayout layout = withWholeColumns(makeLayout(kBuyers));
    return layout;
}

const ReportLayout& sellerInformationLayout()
{
    static const ReportLayout layout = withWholeColumns(makeLayout(kSellers));
    return layout;
}

Response PrintBuyerInformation(DataContext& ctx, ReportHost& host, TradeListOrder order, Date today)
{
    ViewDefinition view;
    view.table = &dict::GUSER04A::decl();
    // Position 0 is the code and position 1 the name; swapping them would sort the list against
    // its heading.
    view.orders = {dict::GUBUY::BUYERCODEK, dict::GUBUY::BUYERNAMEK};
    return run(ctx, host, kBuyers, buyerInformationLayout(), std::move(view), order, today);
}

Response PrintSellerInformation(DataContext& ctx, ReportHost& host, TradeListOrder order, Date today)
{
    ViewDefinition view;
    view.table = &dict::GUSER05A::decl();
    // The same sequence as for buyers, because run uses one numbering for both lists.
    view.orders = {dict::GUSEL::SELLERCODEK, dict::GUSEL::SELLERNAMEK};
    return run(ctx, host, kSellers, sellerInformationLayout(), std::move(view), order, today);
}

}  // namespace vlk::reports
