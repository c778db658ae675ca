/*
 * Prints the notification work table as one of two grouped logs. makeLayout builds both from the
 * same bands and switches page orientation, areas and columns on one flag, and each public layout
 * function keeps its own finished copy. The two print functions pair such a layout with a view of
 * WRKTAB02 in the same key order, put the request's flock, breed and member into the heading and
 * leave the walk to the view report. The export log filters its rows, the import log takes the
 * table as it is.
 */
#include "reports/notifications/notificationlogs.h"
#include "reports/common/wholecolumns.h"

#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/viewreport.h"
#include "reports/common/haltingreads.h"
#include "runtime/fixedstring.h"

namespace vlk::reports {

namespace {

FontSpec bold10(bool underline)
{
    FontSpec f;
    f.pointSize = 10;
    f.bold = true;
    f.underline = underline;
    return f;
}

ReportLayout makeLayout(bool exportLog)
{
    const Orientation o = exportLog ? Orientation::Landscape : Orientation::Portrait;
    // A changed width must be matched in the body and footer areas below, which repeat it as a
    // number.
    const double width = exportLog ? 270 : 185;
    ReportLayout l = ReportLayout::a4(exportLog ? "PrintNotificationExportLog" : "PrintNotificationImportLog", o);
    l.body = exportLog ? Area{10, 30, 270, 155} : Area{10, 30, 185, 240};
    // The footer starts where the body ends: 30 + 155 = 185 in landscape, 30 + 240 = 270 in
    // portrait.
    l.footer = exportLog ? Area{10, 185, 270, 10} : Area{10, 270, 185, 10};
    l.variables = {"LOC:HEAD00"};
    // The page heading names the kind of the rows below it, so each kind
    // starts a page of its own: lambs never stand under the cancellations' name.
    l.groups = {{"WRK2:PRODGROUP", true}};
    Band header(BandKind::PageHeader, 20);
    header.controls = {
        field(0, 2, "LOC:HEAD00", "s100", width).withFont(titleFont()).centred(),
        text(3, 9, "Transaction Type:").withFont(bold10(true)),
        field(35, 9, "WRK2:PGDESC", "s68", 127).withFont(bold10(false)),
        line(0, 19, width, 19),
    };
    Band row(BandKind::Detail, 4);
    if (exportLog) {
        // These headings and the fields of the row below are placed by separate numbers, so a
        // column that is moved has to be moved in both.
        for (auto [x, heading] : {std::pair{1.0, "Animal Identity"}, {25.0, "Name"}, {94.0, "Biological Dam"},
                                  {118.0, "Reg. Number"}, {147.0, "Sire"}, {171.0, "Reg. Number"},
                                  {199.0, "Surrogate Dam"}, {224.0, "Reg. Number"}, {252.0, "Prt/Exp Date"}})
            header.controls.push_back(text(x, 15, heading));
        row.controls = {
            field(1, 0, "WRK2:IDENNUMB", "s14", 23),
            field(25, 0, "WRK2:NAME", "s65", 68).growing(),   // a long name wraps whole
            field(94, 0, "WRK2:BDAMIDENNUMB", "s14", 23),
            field(118, 0, "WRK2:BDAMREGNUMB", "s15", 28),
            field(147, 0, "WRK2:SIREIDENNUMB", "s14", 23),
            field(171, 0, "WRK2:SIREREGNUMB", "s15", 27),
            field(199, 0, "WRK2:SDAMIDENNUMB", "s14", 24),
            field(224, 0, "WRK2:SDAMREGNUMB", "s15", 28),
            field(253, 0, "WRK2:PRODDATE", "d06B", 17),
        };
    } else {
        header.controls.push_back(text(1, 15, "Animal Identity"));
        header.controls.push_back(text(28, 15, "A/R"));
        header.controls.push_back(text(38, 15, "Rejection Reason"));
        row.controls = {
            field(1, 0, "WRK2:IDENNUMB", "s14", 26),
            field(28, 0, "WRK2:SYSCODE01", "s1", 8),
            field(37, 0, "WRK2:Rejections", "", 146).growing(),
        };
    }
    // Belongs to the group at index 0, the transaction kind, so the count is that of one kind.
    Band kindEnd(BandKind::GroupFooter, 6, {}, 0);
    kindEnd.controls = {
        line(0, 0, width, 0),
        text(2, 1, "Transactions Printed:"),
        countTotal(32, 1, "n6", 14).aligned(HAlign::Left),
        line(0, 5, width, 5),
    };
    Band footer(BandKind::PageFooter, 10);
    const double dateY = exportLog ? 2 : 1;
    footer.controls = {
        line(0, 0, width, 0),
        dateStamp(1, dateY),
        text(exportLog ? 251 : 163, dateY, "Page:"),
        pageNumber(exportLog ? 262 : 174, dateY, "N3", width - (exportLog ? 262 : 174)),
    };
    l.bands = {header, row, kindEnd, footer};
    return l;
}

// Flock 12, breed AB and member 0001234 give the log text followed by 12 Breed: AB Member:
// 0001234; the log text has to bring its own closing blank.
std::string titleOf(const char* log, const NotificationLogRequest& r)
{
    return std::string(log) + std::to_string(r.flock) + " Breed: " + std::string(clip(r.breed)) +
           " Member: " + std::string(clip(r.member));
}

}  // namespace

const ReportLayout& notificationExportLogLayout()
{
    static const ReportLayout layout = withWholeColumns(makeLayout(true));
    return layout;
}

const ReportLayout& notificationImportLogLayout()
{
    static const ReportLayout layout = withWholeColumns(makeLayout(false));
    return layout;
}

Response PrintNotificationExportLog(DataContext& ctx, ReportHost& host, const NotificationLogRequest& request,
                                    Date today)
{
    ViewDefinition view;
    view.table = &dict::WRKTAB02::decl();
    // The group breaks when the kind changes from one row to the next, so this key has to keep the
    // rows of a kind together.
    view.orders = {dict::WRK2::STRSORTK};
    // A row is listed when it is posted and its kind stands in the first
    // twenty characters of the kinds asked.
    const std::string kinds = request.kinds.substr(0, 20);
    view.filter = [kinds](const TableView& row) {
        if (std::get<std::int64_t>(row.field(dict::WRK2::POSTED)) != 1) return false;
        const std::string kind(clip(std::get<std::string>(row.field(dict::WRK2::PRODGROUP))));
        // An empty kind is ruled out first because find would report it in whatever text was
        // asked. With LNT/CNT asked, CNT is found and TNT is not; with nothing asked, no row is
        // listed.
        return !kind.empty() && kinds.find(kind) != std::string::npos;
    };
    ViewProcessReport report(notificationExportLogLayout(), std::move(view), haltingReads());
    report.setToday(today);
    report.variables().set("LOC:HEAD00", titleOf("Notification Transaction Log for Flock: ", request));
    return report.run(ctx, host);
}

Response PrintNotificationImportLog(DataContext& ctx, ReportHost& host, const NotificationLogRequest& request,
                                    Date today)
{
    // No filter is set, so posted and unposted rows are both listed and the kinds of the request
    // are not read.
    ViewDefinition view;
    view.table = &dict::WRKTAB02::decl();
    view.orders = {dict::WRK2::STRSORTK};
    ViewProcessReport report(notificationImportLogLayout(), std::move(view), haltingReads());
    report.setToday(today);
    report.variables().set("LOC:HEAD00", titleOf("Notification Transaction Import Log for Flock: ", request));
    return report.run(ctx, host);
}

}  // namespace vlk::reports
