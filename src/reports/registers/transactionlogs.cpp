/*
 * Builds and prints ten logs that share one pattern: a maker describes the page, `once` keeps the
 * built layout, and a Print function pairs it with a work table, a key and its heading texts. Nine
 * of them go through `runTransactionLog`, which walks the table itself. The data exchange log
 * instead reads a text file into memory and hands its lines to the report. The work tables are
 * read as the caller left them, so they must be filled before the call. A layout's field prefix
 * has to agree with the table its Print function opens.
 */
#include "reports/registers/transactionlogs.h"
#include "reports/common/wholecolumns.h"

#include <utility>

#include "common/errorhandler.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB09.h"
#include "dictionary/generated/WRKTXTIE.h"
#include "dictionary/globals.h"
#include "reportengine/viewreport.h"
#include "reports/common/haltingreads.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/textlinefile.h"

namespace vlk::reports {

namespace {

constexpr double kTransactionLogWidth = 185;

using LogHeadings = std::initializer_list<std::pair<double, const char*>>;

// All titles of one call share the same `y`, so a header with two heading lines takes two calls.
// Bands are copied into the layout's list at the end of each maker, so headings must be added
// before that.
void addHeadings(Band& band, double y, LogHeadings headings)
{
    for (const auto& [x, title] : headings) band.controls.push_back(text(x, y, title));
}

// A portrait log: its report area from `bodyY`, its page footer at `footerY`
// with "Page:" at x 163 and the number at x 174.
ReportLayout portraitLog(const char* name, double headerHeight, double bodyY, double bodyHeight, double footerY)
{
    ReportLayout l = ReportLayout::a4(name);
    l.header.height = headerHeight;
    // The body has to end where the footer starts: the import logs use 30 + 240 = 270, the tag
    // number changes 20 + 255 = 275. A caller that changes one of these figures must change the
    // others with it.
    l.body = {10, bodyY, kTransactionLogWidth, bodyHeight};
    l.footer = {10, footerY, kTransactionLogWidth, 10};
    // Only the title is declared here. A log with more heading texts replaces this list after the
    // call.
    l.variables = {"LOC:HEAD00"};
    return l;
}

// The number takes whatever width is left to the right edge: 185 - 174 = 11 on a portrait page,
// 275 - 263 = 12 on the landscape one.
Band pageFooter(double width, double pageX, double numberX)
{
    return Band(BandKind::PageFooter, 10,
                {line(0, 0, width, 0), dateStamp(1, 1), text(pageX, 1, "Page:"),
                 pageNumber(numberX, 1, "N3", width - numberX)});
}

// The title is centred over `width`, so a page that is not the usual 185 wide must pass its own or
// the title sits off centre.
Band titleHeader(double height, double titleY, double width = kTransactionLogWidth)
{
    return Band(BandKind::PageHeader, height,
                {field(0, titleY, "LOC:HEAD00", "s80", width).withFont(titleFont()).centred()});
}

// One maker serves both imports, since their rows have the same shape. Only the layout's name, two
// heading positions and the date's caption depend on `cancellations`.
ReportLayout makeNotificationImportLog(bool cancellations)
{
    ReportLayout l = portraitLog(cancellations ? "PrintVozeCancellationImportLog" : "PrintVozeNotificationImportLog",
                                 20, 30, 240, 270);
    // Each kind of transaction on pages of its own, under its own name.
    l.groups = {{"WRK2:PRODGROUP", true}};
    Band header(BandKind::PageHeader, 20);
    // The kind of transaction can stand in the page header because a new kind starts a new page,
    // so no page holds two.
    header.controls = {field(0, 2, "LOC:HEAD00", "s100", kTransactionLogWidth).withFont(titleFont()).centred(),
                       text(3, 9, "Transaction Type:"), field(35, 9, "WRK2:PGDESC", "s68", 127)};
    addHeadings(header, 15,
                {{1, "Animal Identity"},
                 {cancellations ? 26.0 : 25.0, "A/R"},
                 {cancellations ? 33.0 : 31.0, cancellations ? "Can Date" : "Lamb Date"},
                 {48, "Rejection Reason"}});
    header.controls.push_back(line(0, 19, kTransactionLogWidth, 19));
    // WRK2:LAMBDATE is printed in both logs: it stands under "Lamb Date" for notifications and
    // under "Can Date" for cancellations.
    Band row(BandKind::Detail, 4,
             {field(1, 0, "WRK2:IDENNUMB", "s14", 24), field(26, 0, "WRK2:SYSCODE01", "s1", 4),
              field(31, 0, "WRK2:LAMBDATE", "d06B", 16), field(48, 0, "WRK2:Rejections", "", 135).growing()});
    // The count belongs to the group, so it gives the transactions of one kind and not of the
    // whole log.
    Band kindEnd(BandKind::GroupFooter, 6,
                 {line(0, 0, kTransactionLogWidth, 0), text(2, 1, "Transactions Printed:"),
                  countTotal(32, 1, "n6", 14).aligned(HAlign::Left), line(0, 5, kTransactionLogWidth, 5)},
                 0);
    l.bands = {header, row, kindEnd, pageFooter(kTransactionLogWidth, 163, 174)};
    return l;
}

// The four choices of sire need more width than a portrait page has, so this log turns the page
// and sets its own three areas instead of calling `portraitLog`. They still meet edge to edge: 10
// + 15 = 25 and 25 + 165 = 190.
ReportLayout makeSireRecommendations()
{
    constexpr double width = 275;
    ReportLayout l = ReportLayout::a4("PrintSireRecommendations", Orientation::Landscape);
    l.header = {7, 10, width, 15};
    l.body = {7, 25, width, 165};
    l.footer = {7, 190, width, 10};
    l.variables = {"LOC:HEAD00"};
    Band header = titleHeader(15, 1, width);
    addHeadings(header, 7,
                {{46, "Biological"}, {74, "Biological"}, {114, "Classif"}, {139, "Recommendation"},
                 {206, "Recommended Sires"}});
    // These two short rules flank the words "Recommended Sires" and together span the four choice
    // columns, from 165 to 272.
    header.controls.push_back(line(165, 9, 199, 9));
    header.controls.push_back(line(238, 9, 272, 9));
    addHeadings(header, 10,
                {{1, "Animal Identity"}, {29, "Hrd"}, {38, "Lct"}, {46, "Sire"}, {74, "Dam"}, {104, "Cat"},
                 {115, "Rating"}, {128, "Rnk"}, {142, "Date"}, {157, "Typ"}, {171, "1st Choice"},
                 {198, "2nd Choice"}, {226, "3rd Choice"}, {253, "4th Choice"}});
    header.controls.push_back(line(0, 14, width, 14));
    // None of these fields grows, so each must end before its neighbour starts: the sire at 46 is
    // 27 wide and ends at 73, the dam starts at 74. The last one ends at 248 + 27 = 275, the full
    // width, so a further column means narrowing others.
    Band row(BandKind::Detail, 4,
             {field(1, 0, "WRK1:IDENNUMB", "s14", 27), field(29, 0, "WRK1:FLKNUMB", "n_5", 7),
              field(37, 0, "WRK1:LACTNUMB", "n2", 8), field(46, 0, "WRK1:SIREIDEN", "s14", 27),
              field(74, 0, "WRK1:BDAMIDEN", "s14", 26), field(101, 0, "WRK1:CATEGORY", "s4", 11),
              field(113, 0, "WRK1:CLSRATING", "s6", 13), field(127, 0, "WRK1:HPRRANKING", "n2", 8),
              field(136, 0, "WRK1:STRDATE", "d06B", 19), field(156, 0, "WRK1:SYSCODE01", "s3", 8),
              field(165, 0, "WRK1:SIREIDEN1", "s14", 27), field(193, 0, "WRK1:SIREIDEN2", "s14", 26),
              field(220, 0, "WRK1:SIREIDEN3", "s14", 27), field(248, 0, "WRK1:SIREIDEN4", "s14", 27)});
    Band closing(BandKind::ClosingFooter, 5,
                 {line(0, 0, width, 0), text(235, 1, "Records Printed .:"), countTotal(259, 1, "n6", 16)});
    l.bands = {header, row, closing, pageFooter(width, 252, 263)};
    return l;
}

// Each row is a small block: a rule, the animal with its four choices of sire, and the remark
// below them.
ReportLayout makeSireRecommendationErrors()
{
    ReportLayout l = portraitLog("PrintSireRecommendationErrorLog", 10, 20, 250, 270);
    Band header = titleHeader(10, 0);
    addHeadings(header, 6,
                {{2, "Identity Number"}, {29, "1st Choice Sire"}, {57, "2nd Choice Sire"}, {85, "3rd Choice Sire"},
                 {113, "4th Choice Sire"}});
    Band row(BandKind::Detail, 6, {line(0, 1, kTransactionLogWidth, 1), field(2, 2, "WRK1:IDENNUMB", "s14", 26)});
    // Both the position and the field name come from `i`: 1 gives x 29 and WRK1:SIREIDEN1, 4 gives
    // x 113 and WRK1:SIREIDEN4. The headings above use the same 28 step, so the two must move
    // together.
    for (int i = 1; i <= 4; ++i)
        row.controls.push_back(field(1 + 28 * i, 2, "WRK1:SIREIDEN" + std::to_string(i), "s14", 27));
    // The remark starts at y 6, where the band's own height ends, so its room has to come from
    // `growing`.
    row.controls.push_back(field(2, 6, "WRK1:Remarks", "", 181).growing());
    Band closing(BandKind::ClosingFooter, 2, {line(0, 1, kTransactionLogWidth, 1)});
    l.bands = {header, row, closing, pageFooter(kTransactionLogWidth, 163, 174)};
    return l;
}

// Errors and warnings share this layout but come from different work tables, and `prefix` chooses
// the field names to match. PrintBatchLambingErrorLog must therefore open WRKTAB01 and
// PrintBatchLambingWarnLog WRKTAB02.
ReportLayout makeLambingMessages(bool warnings)
{
    ReportLayout l = portraitLog(warnings ? "PrintBatchLambingWarnLog" : "PrintBatchLambingErrorLog", 15, 25, 245, 270);
    const std::string prefix = warnings ? "WRK2:" : "WRK1:";
    Band header = titleHeader(15, 1);
    addHeadings(header, 10, {{2, "Identity"}, {27, warnings ? "Warning Message" : "Error Message"}});
    header.controls.push_back(line(0, 14, kTransactionLogWidth, 14));
    Band row(BandKind::Detail, 4,
             {field(1, 0, prefix + "IDENNUMB", "s14", 24), field(26, 0, prefix + "Remarks", "", 155).growing()});
    // The rule is a band of its own and not a control at a fixed y in the row, where a message
    // that wraps would run across it.
    Band separator(BandKind::Detail, 2, {line(0, 1, kTransactionLogWidth, 1)});
    l.bands = {header, row, separator, pageFooter(kTransactionLogWidth, 163, 174)};
    return l;
}

// The dam's fields stand on the left and the progeny's on the right. That is why "Hrd" appears
// twice: at 27 it heads the dam's flock number, at 76 the progeny's.
ReportLayout makeLambingPostLog()
{
    ReportLayout l = portraitLog("PrintBatchLambingPostLog", 15, 25, 245, 270);
    Band header = titleHeader(15, 1);
    addHeadings(header, 10,
                {{1, "Dam Identity"}, {27, "Hrd"}, {36, "Lamb Date"}, {52, "Gen"}, {61, "Req"}, {69, "Brd"},
                 {76, "Hrd"}, {85, "Prog Identity"}, {111, "Progeny Name"}});
    header.controls.push_back(line(0, 14, kTransactionLogWidth, 14));
    // Each flock number ends short of the date or identity beside it, so that
    // a flock of one figure never reads as the first figure of either.
    Band row(BandKind::Detail, 4,
             {field(1, 0, "WRK9:IDENNUMB", "s14", 25), field(26, 0, "WRK9:FLKNUMB", "n_5", 8),
              field(36, 0, "WRK9:LAMBDATE", "d06B", 16), field(52, 0, "WRK9:GENCODE", "s3", 7),
              field(60, 0, "WRK9:REQCODE", "s3", 7), field(68, 0, "WRK9:PROGBRDCODE", "s3", 7),
              field(76, 0, "WRK9:PROGFLKNUMB", "n_5", 8), field(85, 0, "WRK9:PROGIDEN", "s14", 25),
              field(111, 0, "WRK9:PROGNAME", "s65", 74).growing()});   // a long name wraps whole
    l.bands = {header, row, pageFooter(kTransactionLogWidth, 163, 174)};
    return l;
}

// The original and the new number stand side by side, each 40 wide. A long name wraps within 30 to
// 95 and so cannot reach the original number at 99.
ReportLayout makeTagNumberChanges()
{
    ReportLayout l = portraitLog("PrintRFIDTagNumberChanges", 10, 20, 255, 275);
    Band header = titleHeader(10, 0);
    addHeadings(header, 5, {{2, "Animal Identity"}, {30, "Name"}, {99, "Orig RFID Number"}, {144, "New RFID Number"}});
    header.controls.push_back(line(0, 9, kTransactionLogWidth, 9));
    Band row(BandKind::Detail, 4,
             {field(1, 0, "WRK1:IDENNUMB", "s14", 24), field(30, 0, "WRK1:NAME", "s65", 65).growing(),
              field(99, 0, "WRK1:ELTNUMB_ORIG", "s24", 40), field(144, 0, "WRK1:ELTNUMB", "s24", 40)});
    Band closing(BandKind::ClosingFooter, 7,
                 {line(0, 0, kTransactionLogWidth, 0), text(147, 1, "Records Printed .:"), countTotal(171, 1, "n6", 14),
                  line(0, 6, kTransactionLogWidth, 6)});
    l.bands = {header, row, closing, pageFooter(kTransactionLogWidth, 163, 174)};
    return l;
}

ReportLayout makeDataExportLog()
{
    ReportLayout l = portraitLog("PrintDataExportLog", 20, 30, 240, 270);
    // This replaces the single title variable that `portraitLog` declared. The names must agree
    // with those that PrintDataExportLog sets.
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:HEAD02", "LOC:HEAD03"};
    // The break is on WRK1:GRPBREAK, while the heading below prints WRK1:NAME. A break comes
    // whenever the value changes from one row to the next, so the sort text behind STRSORTK must
    // keep the rows of a category together, or it would be split over several pages with a count
    // for each part.
    l.groups = {{"WRK1:GRPBREAK", true}};
    Band header = titleHeader(20, 1);
    header.controls.insert(header.controls.end(),
                           {text(2, 8, "Herd .:"), field(12, 8, "LOC:HEAD01", "s45", 78), text(92, 8, "Breed .:"),
                            field(103, 8, "LOC:HEAD02", "s50", 82), text(2, 15, "Destination Equipment .:"),
                            field(33, 15, "LOC:HEAD03", "s35", 100), line(0, 19, kTransactionLogWidth, 19)});
    // The column headings are part of the category band and not of the page header, so they follow
    // the category's name and export date.
    Band category(BandKind::GroupHeader, 10,
                  {text(2, 0, "Export Category .:"), field(26, 0, "WRK1:NAME", "s65", 118),
                   text(145, 0, "Export Date .:"), field(164, 0, "WRK1:PRVMEASDATE", "d06B", 21)},
                  0);
    addHeadings(category, 6, {{2, "Identity Number"}, {29, "Transaction Date"}, {58, "Type"}});
    category.controls.push_back(line(0, 9, kTransactionLogWidth, 9));
    Band row(BandKind::Detail, 4,
             {field(2, 0, "WRK1:IDENNUMB", "s14", 27), field(32, 0, "WRK1:CURMEASDATE", "d06B", 24),
              field(58, 0, "WRK1:RWFIELD01", "s10", 30)});
    Band categoryEnd(BandKind::GroupFooter, 6,
                     {line(0, 0, kTransactionLogWidth, 0), text(2, 1, "Records Exported .:"),
                      countTotal(28, 1, "n6", 14).aligned(HAlign::Left), line(0, 5, kTransactionLogWidth, 5)},
                     0);
    l.bands = {header, category, row, categoryEnd, pageFooter(kTransactionLogWidth, 163, 174)};
    return l;
}

// The single detail field, WRKIE:TEXT, is filled from the lines of the log file that
// PrintDataExchangeErrorLog passes on, and a long line wraps within its 183.
ReportLayout makeDataExchangeErrorLog()
{
    ReportLayout l = portraitLog("PrintDataExchangeErrorLog", 20, 30, 240, 270);
    l.variables = {"LOC:HEAD00", "LOC:HEAD01", "LOC:HEAD02"};
    Band header = titleHeader(20, 0);
    header.controls.insert(header.controls.end(),
                           {text(1, 7, "Sender .:"), field(14, 7, "LOC:HEAD01", "s24", 50), text(66, 7, "Version .:"),
                            field(79, 7, "LOC:HEAD02", "s8", 20), text(1, 16, "Log File Message"),
                            line(0, 19, kTransactionLogWidth, 19)});
    Band row(BandKind::Detail, 4, {field(1, 0, "WRKIE:TEXT", "", 183).growing()});
    l.bands = {header, row, pageFooter(kTransactionLogWidth, 163, 174)};
    return l;
}

// The maker is a template argument, so each one gets its own function and its own static layout.
// It is built on the first call, and later calls return the same object, so references to it stay
// valid while the program runs.
template <ReportLayout (*make)()>
const ReportLayout& once()
{
    static const ReportLayout layout = withWholeColumns(make());
    return layout;
}

// `once` accepts only makers without parameters. These four wrappers fix the flag, so that each
// variant has a layout of its own.
ReportLayout notificationImportLog() { return makeNotificationImportLog(false); }
ReportLayout cancellationImportLog() { return makeNotificationImportLog(true); }
ReportLayout lambingErrorLog() { return makeLambingMessages(false); }
ReportLayout lambingWarnLog() { return makeLambingMessages(true); }

// The common path of the logs that read a work table. The date and the heading texts are set
// before the run starts, and each name in `variables` should be one that the layout declares and
// prints.
Response runTransactionLog(DataContext& ctx, ReportHost& host, const ReportLayout& layout, ViewDefinition view,
                           Date today, std::initializer_list<std::pair<const char*, std::string>> variables)
{
    ViewProcessReport report(layout, std::move(view), haltingReads());
    report.setToday(today);
    for (const auto& [name, value] : variables) report.variables().set(name, value);
    return report.run(ctx, host);
}

// The view keeps the address of `table`, so it must be given a declaration that outlives the
// report and not a temporary. No filter is set: every row is printed unless the caller adds one,
// as the lambing post log does.
ViewDefinition viewOf(const TableDecl& table, KeyId order)
{
    ViewDefinition view;
    view.table = &table;
    view.orders = {order};
    return view;
}

// Moved to the left, its trailing blanks cut, at most `length` characters.
std::string heading(const std::string& value, std::size_t length)
{
    // Trimming comes before the cut, so leading blanks do not use up the length. With a length of
    // 8, "  Version10" gives "Version1"; cutting first would leave only "Versio".
    return std::string(trimmed(value)).substr(0, length);
}

}  // namespace

// Returns the same objects that the Print functions use, building those not yet built. A new log
// has to be added here by hand to appear in the list.
std::vector<const ReportLayout*> transactionLogLayouts()
{
    return {&once<notificationImportLog>(), &once<cancellationImportLog>(), &once<makeSireRecommendations>(),
            &once<makeSireRecommendationErrors>(), &once<lambingErrorLog>(), &once<lambingWarnLog>(),
            &once<makeLambingPostLog>(), &once<makeTagNumberChanges>(), &once<makeDataExportLog>(),
            &once<makeDataExchangeErrorLog>()};
}

// Reads the same table in the same order as PrintVozeCancellationImportLog; only the layout and
// title differ. The caller must choose the function that matches the import which last filled
// WRKTAB02.
Response PrintVozeNotificationImportLog(DataContext& ctx, ReportHost& host, Date today)
{
    return runTransactionLog(ctx, host, once<notificationImportLog>(),
                             viewOf(dict::WRKTAB02::decl(), dict::WRK2::STRSORTK), today,
                             {{"LOC:HEAD00", "Lamb Notification Transaction Import Log"}});
}

Response PrintVozeCancellationImportLog(DataContext& ctx, ReportHost& host, Date today)
{
    return runTransactionLog(ctx, host, once<cancellationImportLog>(),
                             viewOf(dict::WRKTAB02::decl(), dict::WRK2::STRSORTK), today,
                             {{"LOC:HEAD00", "Cancellation Notification Transaction Import Log"}});
}

Response PrintSireRecommendations(DataContext& ctx, ReportHost& host, const std::string& kind, Date today)
{
    // `kind` changes the title alone and is compared exactly, so "b" or "B " gives the title for
    // current settings. The rows are whatever WRKTAB01 holds.
    return runTransactionLog(ctx, host, once<makeSireRecommendations>(),
                             viewOf(dict::WRKTAB01::decl(), dict::WRK1::STRSORTK), today,
                             {{"LOC:HEAD00", kind == "B" ? "Batch Sire Recommendation Transactions"
                                                         : "Current Sire Recommendation Settings"}});
}

Response PrintSireRecommendationErrorLog(DataContext& ctx, ReportHost& host, Date today)
{
    // The error log runs along the identity key, while the recommendations themselves follow the
    // caller's sort text.
    return runTransactionLog(ctx, host, once<makeSireRecommendationErrors>(),
                             viewOf(dict::WRKTAB01::decl(), dict::WRK1::IDENNUMBK), today,
                             {{"LOC:HEAD00", "Batch Sire Recommendation Error Log"}});
}

Response PrintBatchLambingErrorLog(DataContext& ctx, ReportHost& host, Date today)
{
    return runTransactionLog(ctx, host, once<lambingErrorLog>(), viewOf(dict::WRKTAB01::decl(), dict::WRK1::IDENNUMBK),
                             today, {{"LOC:HEAD00", "Batch Lambings Error Log"}});
}

Response PrintBatchLambingWarnLog(DataContext& ctx, ReportHost& host, Date today)
{
    return runTransactionLog(ctx, host, once<lambingWarnLog>(), viewOf(dict::WRKTAB02::decl(), dict::WRK2::IDENNUMBK),
                             today, {{"LOC:HEAD00", "Batch Lambings Warning Messages"}});
}

Response PrintBatchLambingPostLog(DataContext& ctx, ReportHost& host, Date today)
{
    ViewDefinition view = viewOf(dict::WRKTAB09::decl(), dict::WRK9::IDENNUMBK);
    // Keeps rows whose POSTED is 1 or 3; 0, 2 or any other value is left out. `std::get` throws if
    // the field holds another type, so POSTED must stay an integer field in the dictionary.
    view.filter = [](const TableView& row) {
        const std::int64_t posted = std::get<std::int64_t>(row.field(dict::WRK9::POSTED));
        return posted == 1 || posted == 3;
    };
    return runTransactionLog(ctx, host, once<makeLambingPostLog>(), std::move(view), today,
                             {{"LOC:HEAD00", "Posted Batch Lambings"}});
}

Response PrintRFIDTagNumberChanges(DataContext& ctx, ReportHost& host, Date today)
{
    return runTransactionLog(ctx, host, once<makeTagNumberChanges>(),
                             viewOf(dict::WRKTAB01::decl(), dict::WRK1::STRSORTK), today,
                             {{"LOC:HEAD00", "RFID Tag Number Changes"}});
}

Response PrintDataExportLog(DataContext& ctx, ReportHost& host, const std::string& first, const std::string& second,
                            const std::string& breed, const std::string& flock, Date today)
{
    // The cut to 35 characters comes after the joining, so a long `second` pushes `first` off the
    // line. "Reader" as `first` and "Parlour" as `second` give "Parlour - Reader". Two blank texts
    // still leave the dash.
    const std::string destination = std::string(trimmed(second)) + " - " + std::string(trimmed(first));
    // Mind the order: `flock` fills LOC:HEAD01, beside "Herd .:", and `breed` fills LOC:HEAD02,
    // though the parameters come the other way round.
    return runTransactionLog(ctx, host, once<makeDataExportLog>(), viewOf(dict::WRKTAB01::decl(), dict::WRK1::STRSORTK),
                             today,
                             {{"LOC:HEAD00", "Herd Information Export Log"},
                              {"LOC:HEAD01", heading(flock, 45)},
                              {"LOC:HEAD02", heading(breed, 50)},
                              {"LOC:HEAD03", destination.substr(0, 35)}});
}

Response PrintDataExchangeErrorLog(DataContext& ctx, ReportHost& host, const std::string& version,
                                   const std::string& sender, const std::string& title, Date today)
{
    constexpr const char* procedure = "PrintDataExchangeErrorLog";
    const std::string file = dict::GAR.WRKTABLE[15];
    TextLineReader reader;
    // A log file that cannot be opened is reported with the reader's own error text, and the
    // function returns Cancelled before any report is set up.
    if (!reader.open(file)) {
        common::GLOBALERRORHANDLER(ctx, procedure, 1, 1, ErrorCode::NoFile, "WRKTXTIE", reader.error(),
                                   "Unable to Open Log File");
        return Response::Cancelled;
    }
    std::vector<std::string> lines;
    // The whole file is read before the report starts, so its size is held in memory. `line` is
    // reused for each read, hence the copy into the list.
    for (std::string line; reader.next(line);) lines.push_back(line);
    ViewProcessReport report(once<makeDataExchangeErrorLog>(), viewOf(dict::WRKTXTIE::decl(), KeyId{0}),
                             haltingReads());
    report.setToday(today);
    // The title is only cut to the 80 characters its field shows, blanks and all, while the sender
    // and version are trimmed first. The lengths 24 and 8 match their pictures in the layout.
    report.variables().set("LOC:HEAD00", title.substr(0, 80));
    report.variables().set("LOC:HEAD01", heading(sender, 24));
    report.variables().set("LOC:HEAD02", heading(version, 8));
    // The text comes from `lines`, under the same name that the layout's row prints. A change of
    // that name must be made in both places.
    return report.runLines(ctx, host, lines, "WRKIE:TEXT");
}

}  // namespace vlk::reports
