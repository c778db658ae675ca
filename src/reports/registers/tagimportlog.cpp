/*
 * Prints the error log of a tag number import from the rows of WRKTAB01, an identity and its
 * message per line, in STRSORTK order with a count at the end. The print function takes the
 * layout, sets its two heading variables and then runs the report, so the rows must be in the
 * table before the call.
 */
#include "reports/registers/tagimportlog.h"
#include "reports/common/wholecolumns.h"

#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/viewreport.h"
#include "reports/common/haltingreads.h"

namespace vlk::reports {

namespace {

constexpr double kTagImportLogWidth = 185;

ReportLayout makeLog()
{
    ReportLayout l = ReportLayout::a4("ImportAgridentAPR600CSVFile");
    l.header = {10, 10, kTagImportLogWidth, 20};
    l.body = {10, 30, kTagImportLogWidth, 240};
    l.variables = {"LOC:HEAD00", "LOC:HEAD01"};
    Band header(BandKind::PageHeader, 20,
                {field(0, 1, "LOC:HEAD00", "s80", kTagImportLogWidth).withFont(titleFont()).centred(),
                 field(0, 8, "LOC:HEAD01", "s80", kTagImportLogWidth).centred(), text(2, 14, "Iden. Number"),
                 text(35, 14, "Error Message"), line(0, 19, kTagImportLogWidth, 19)});
    // The message may be longer than its column is wide, so its field is allowed to grow beyond
    // the band's height of 4.
    Band row(BandKind::Detail, 4,
             {field(2, 0, "WRK1:IDENNUMB", "s15", 31), field(35, 0, "WRK1:ERRORMSG", "s100", 150).growing()});
    Band closing(BandKind::ClosingFooter, 8,
                 {line(0, 1, kTagImportLogWidth, 1), text(2, 3, "Records Printed .:"), countTotal(35, 3, "@n7")});
    Band footer = workTablePageFooter();
    // The rule is added to this report's own copy of the common footer, so other reports that use
    // it keep theirs unchanged.
    footer.controls.insert(footer.controls.begin(), line(0, 0, kTagImportLogWidth, 0));
    l.bands = {header, row, closing, footer};
    return l;
}

}  // namespace

const ReportLayout& apr600ImportErrorLogLayout()
{
    static const ReportLayout layout = withWholeColumns(makeLog());
    return layout;
}

Response PrintAPR600ImportErrorLog(DataContext& ctx, ReportHost& host, const std::string& file, Date today)
{
    ViewDefinition view;
    view.table = &dict::WRKTAB01::decl();
    view.orders = {dict::WRK1::STRSORTK};
    ViewProcessReport report(apr600ImportErrorLogLayout(), std::move(view), haltingReads());
    report.setToday(today);
    report.variables().set("LOC:HEAD00", "Agrident APR600 Tag Numbers Import Error Log");
    // Cut to the eighty characters of the heading field. The label takes 13 of them, so 67 remain
    // for the file and a longer path loses its end.
    report.variables().set("LOC:HEAD01", ("Import File: " + file).substr(0, 80));
    return report.run(ctx, host);
}

}  // namespace vlk::reports
