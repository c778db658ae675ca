// The batch, import and exchange logs: their titles, a page and a count per
// group where they group, the rows they leave out, and the exchange log's
// lines read from its file.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "reports/captionvalues.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB09.h"
#include "dictionary/globals.h"
#include "reports/reportfixture.h"
#include "reports/registers/transactionlogs.h"
#include "runtime/procedurehalted.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Puts rows in the work tables, or lines in a text file, prints one log from them and checks the
// previewed pages. Logs that take only the context, the host and the date go through printed(),
// which expects a completed run; those with more arguments, and the runs that should find nothing,
// are called directly. A log tested without rows to print answers Cancelled and leaves a "No
// Records" message on the port. The exchange log gets its file's path from the global
// GAR.WRKTABLE[15], which has to be set before the call.
const Date kTransactionLogsToday = Date::fromYmd(2026, 12, 19);

class TransactionLogs : public ReportTest {
protected:
    // The key is the kind and then the identity, as in "BNR-EWE-1", so the rows of a kind stand
    // together and in identity order. PRODGROUP carries the kind and PGDESC the heading printed
    // for it. Rejections may hold several lines, parted by CR LF.
    void addResult(const std::string& kind, const std::string& description, const std::string& iden,
                   const std::string& rejections = {})
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        auto& r = w.rec();
        r.STRSORT = kind + "-" + iden;
        r.IDENNUMB = iden;
        r.PRODGROUP = kind;
        r.PGDESC = description;
        r.SYSCODE01 = "A";
        r.LAMBDATE = Date::fromYmd(2026, 8, 1);
        r.Rejections = rejections;
        ASSERT_EQ(w->insert(), 0);
    }
    // The lamb's identity is made from the dam's, so finding "L-D3" on a page shows that the lamb
    // of that very row was printed.
    void addLambing(const std::string& dam, std::uint8_t posted)
    {
        auto w = ctx().access<dict::WRKTAB09>();
        w->clear();
        w.rec().IDENNUMB = dam;
        w.rec().POSTED = posted;
        w.rec().PROGIDEN = "L-" + dam;
        ASSERT_EQ(w->insert(), 0);
    }
    // The host is replaced before each run, so the document returned is that of the latest print.
    // Finish reading one result before calling again. The check is an EXPECT because GoogleTest's
    // ASSERT macros cannot be used in a function that returns a value.
    const PageDocument& printed(Response (*print)(DataContext&, ReportHost&, Date))
    {
        host_ = HeadlessReportHost();
        EXPECT_EQ(print(ctx(), host_, kTransactionLogsToday), Response::Completed);
        return previewed();
    }
};

TEST_F(TransactionLogs, TheSireRecommendationsTitleIsTheBatchOnlyForACapitalB)
{
    // The rows go in with EWE-B first, so finding EWE-A above it shows that the page does not
    // follow the order of insertion.
    addWork1("2", "EWE-B");
    addWork1("1", "EWE-A");
    const std::pair<const char*, const char*> cases[] = {
        {"B", "Batch Sire Recommendation Transactions"},
        {"F", "Current Sire Recommendation Settings"},
        {"b", "Current Sire Recommendation Settings"},
        {"", "Current Sire Recommendation Settings"},
    };
    for (const auto& [kind, title] : cases) {
        HeadlessReportHost host;
        PrintSireRecommendations(ctx(), host, kind, kTransactionLogsToday);
        ASSERT_TRUE(host.previewed());
        const Page& page = host.previewed()->pages.at(0);
        EXPECT_NE(findText(page, title), nullptr) << kind;
        EXPECT_EQ(valueAfter(page, "Records Printed .:"), "2") << kind;
        EXPECT_LT(findText(page, "EWE-A")->y, findText(page, "EWE-B")->y) << kind;
    }
}

TEST_F(TransactionLogs, AnImportLogPrintsEachKindOnItsOwnPagesWithItsCount)
{
    // The CR LF in the rejections splits them into two printed lines, which the position checks
    // below depend on.
    addResult("BNR", "Lamb Notification Results", "EWE-1", "Dam unknown\r\nDate after today");
    addResult("BNR", "Lamb Notification Results", "EWE-2");
    addResult("CNR", "Cancellation Notification Results", "EWE-3");
    const PageDocument& doc = printed(PrintVozeNotificationImportLog);
    ASSERT_EQ(doc.pageCount(), 2u);
    EXPECT_NE(findText(doc.pages[0], "Lamb Notification Transaction Import Log"), nullptr);
    EXPECT_NE(findText(doc.pages[0], "Lamb Notification Results"), nullptr);
    EXPECT_NE(findText(doc.pages[1], "Cancellation Notification Results"), nullptr);
    // The count starts again for each kind: 2 and then 1, not a running 3.
    EXPECT_EQ(valueAfter(doc.pages[0], "Transactions Printed:"), "2");
    EXPECT_EQ(valueAfter(doc.pages[1], "Transactions Printed:"), "1");
    // The two lines of the rejection push the next row down.
    const TextItem* first = findText(doc.pages[0], "EWE-1");
    // The second rejection line stands exactly one line height of the default font below the
    // identity, so the first shares the row's own line.
    EXPECT_EQ(findText(doc.pages[0], "Date after today")->y, first->y + host_.measure().lineHeight(FontSpec{}));
    EXPECT_GT(findText(doc.pages[0], "EWE-2")->y, findText(doc.pages[0], "Date after today")->y);
}

TEST_F(TransactionLogs, TheCancellationImportLogHeadsItsDateColumnAsSuch)
{
    // One row is needed even to check a heading, because the log answers Cancelled without any and
    // printed() expects Completed.
    addResult("CNR", "Cancellation Notification Results", "EWE-3");
    EXPECT_NE(findText(printed(PrintVozeCancellationImportLog).pages.at(0), "Can Date"), nullptr);
}

TEST_F(TransactionLogs, AnEmptyImportLogSaysSo)
{
    EXPECT_EQ(PrintVozeCancellationImportLog(ctx(), host_, kTransactionLogsToday), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().caption, "No Records");
}

// The states 1 and 3 are listed, 0 and 2 are not. The row with 2 matters: a plain test for a value
// other than zero would let it through.
TEST_F(TransactionLogs, ThePostLogListsOnlyThePostedLambings)
{
    addLambing("D0", 0);
    addLambing("D1", 1);
    addLambing("D2", 2);
    addLambing("D3", 3);
    const Page& page = printed(PrintBatchLambingPostLog).pages.at(0);
    EXPECT_EQ(findText(page, "D0"), nullptr);
    EXPECT_EQ(findText(page, "D2"), nullptr);
    EXPECT_LT(findText(page, "D1")->y, findText(page, "D3")->y);
    EXPECT_NE(findText(page, "L-D3"), nullptr);
}

// Where a text stands on its line as printed, whatever its box's alignment.
std::pair<double, double> printedSpan(const TextItem& t, const TextMeasure& measure)
{
    // The width is capped at the box, so a text too wide for it spans the whole box under any
    // alignment. With a box at 10 that is 20 wide and a text of 8, the span is 10 to 18 aligned
    // left, 22 to 30 aligned right and 16 to 24 centred.
    const double w = std::min(measure.width(t.text, t.font), t.width);
    const double left = t.align == HAlign::Left ? t.x : t.align == HAlign::Right ? t.x + t.width - w
                                                                                  : t.x + (t.width - w) / 2;
    return {left, left + w};
}

TEST_F(TransactionLogs, ThePostLogKeepsEachFlockNumberApartFromTheDateAndIdentityBesideIt)
{
    // A flock of one figure and one of five, each read apart from its neighbours.
    for (const std::uint16_t flock : {std::uint16_t{1}, std::uint16_t{65535}}) {
        auto w = ctx().access<dict::WRKTAB09>();
        w->clear();
        w.rec().IDENNUMB = "EWE-" + std::to_string(flock);
        // The dam's and the lamb's flock numbers are both set, so each of the two columns is tried
        // with the shortest and the longest figure.
        w.rec().FLKNUMB = w.rec().PROGFLKNUMB = flock;
        w.rec().LAMBDATE = Date::fromYmd(2024, 6, 16);
        w.rec().GENCODE = "001";
        w.rec().REQCODE = "002";
        w.rec().PROGBRDCODE = "DOP";
        w.rec().PROGIDEN = "LAMB-" + std::to_string(flock);
        w.rec().POSTED = 1;
        ASSERT_EQ(w->insert(), 0);
    }
    const Page& page = printed(PrintBatchLambingPostLog).pages.at(0);
    for (const std::string flock : {"1", "65535"}) {
        const TextItem* dam = findText(page, "EWE-" + flock);
        ASSERT_NE(dam, nullptr) << flock;
        std::vector<std::pair<double, double>> spans;
        // Only items with exactly the dam's y are taken, which are the texts on the first line of
        // her row.
        for (const TextItem* t : textsOf(page))
            if (t->y == dam->y) spans.push_back(printedSpan(*t, host_.measure()));
        // Pairs sort by their left edge first, so each span ends up next to its neighbour on the
        // page, whatever order the items were drawn in.
        std::sort(spans.begin(), spans.end());
        // The loop starts at 1 because each span is measured from the end of the one before it.
        // Spans of 10 to 18 and 19.5 to 30 leave 1.5 and pass; a second one starting at 18.5 would
        // fail.
        for (std::size_t i = 1; i < spans.size(); ++i)
            EXPECT_GE(spans[i].first - spans[i - 1].second, 1.0) << flock << " " << joinedTexts(page);
    }
}

// The table has rows here, but none in a listed state, and the log treats that just like an empty
// table.
TEST_F(TransactionLogs, APostLogWithNothingPostedSaysSo)
{
    addLambing("D0", 0);
    addLambing("D2", 2);
    EXPECT_EQ(PrintBatchLambingPostLog(ctx(), host_, kTransactionLogsToday), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().caption, "No Records");
}

TEST_F(TransactionLogs, ALambingsMessagesStandBesideItsIdentityOverOneSeparator)
{
    // The three messages belong to one row, so the identity is expected once and the messages on
    // three successive lines beside it.
    addWork1("EWE-1", "EWE-1", "No sire\r\nNo lamb date\r\nDam is male");
    const PageDocument& doc = printed(PrintBatchLambingErrorLog);
    EXPECT_EQ(countText(doc, "EWE-1"), 1);
    const Page& page = doc.pages.at(0);
    const TextItem* iden = findText(page, "EWE-1");
    EXPECT_EQ(findText(page, "No sire")->y, iden->y);
    // The third message is two line heights down, since the first shares the identity's line.
    EXPECT_EQ(findText(page, "Dam is male")->y, iden->y + 2 * host_.measure().lineHeight(FontSpec{}));
    // The header's line, the one separator and the footer's.
    EXPECT_EQ(lineCount(page), 3u);
    EXPECT_NE(findText(page, "Error Message"), nullptr);
}

TEST_F(TransactionLogs, TheTagChangesCountTheirRowsAndAMissingOldNumberIsBlank)
{
    for (const char* iden : {"EWE-1", "EWE-2"}) {
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        w.rec().STRSORT = iden;
        w.rec().IDENNUMB = iden;
        w.rec().ELTNUMB = std::string("982 ") + iden;
        // The identity is made a std::string so that == compares the characters; between two char
        // pointers it would compare addresses. Only EWE-1 gets an old number.
        w.rec().ELTNUMB_ORIG = std::string(iden) == "EWE-1" ? "982 OLD" : "";
        ASSERT_EQ(w->insert(), 0);
    }
    const Page& page = printed(PrintRFIDTagNumberChanges).pages.at(0);
    EXPECT_EQ(valueAfter(page, "EWE-1"), "982 OLD");
    // An empty old number prints no text, so the next text after EWE-2 is already its new number.
    EXPECT_EQ(valueAfter(page, "EWE-2"), "982 EWE-2");
    EXPECT_EQ(valueAfter(page, "Records Printed .:"), "2");
}

// A lamb's or an animal's name of 65 characters prints whole on the batch
// lambing post log and the tag changes: it wraps in its column.
TEST_F(TransactionLogs, LongNamesPrintWholeOnThePostLogAndTheTagChanges)
{
    const std::string name = "WOLWEKRAAL HOOGLAND STOETERY KAMPIOEN RAMLAM VAN DIE OOSTELIKE VR";
    ASSERT_EQ(name.size(), 65u);
    addLambing("D1", 1);
    {
        // addLambing sets no name, so the row is fetched again by its identity key and updated
        // with one. The key field has to be filled after the clear and before the fetch.
        auto w = ctx().access<dict::WRKTAB09>();
        w->clear();
        w.rec().IDENNUMB = "D1";
        ASSERT_EQ(w->fetch(dict::WRK9::IDENNUMBK), 0);
        w.rec().PROGNAME = name;
        ASSERT_EQ(w->update(), 0);
        auto t = ctx().access<dict::WRKTAB01>();
        t->clear();
        t.rec().STRSORT = "EWE-1";
        t.rec().IDENNUMB = "EWE-1";
        t.rec().NAME = name;
        t.rec().ELTNUMB = "982 NEW";
        ASSERT_EQ(t->insert(), 0);
    }
    // Both functions have the same signature, so the list holds plain function pointers that
    // printed() can take. Each pass gets a fresh host.
    for (auto print : {PrintBatchLambingPostLog, PrintRFIDTagNumberChanges}) {
        const Page& page = printed(print).pages.at(0);
        expectPrintedWhole(page, name);
    }
}

TEST_F(TransactionLogs, TheExportLogTrimsItsHeadingsAndStartsAPagePerCategory)
{
    // Only the first pair names its type, and the others follow it. The key puts the category
    // before the identity, and GRPBREAK holds the category at which a new page starts.
    for (auto [category, iden] : {std::pair{"A", "EWE-1"}, {"A", "EWE-2"}, {"B", "EWE-3"}}) {
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        w.rec().STRSORT = std::string(category) + iden;
        w.rec().GRPBREAK = category;
        w.rec().NAME = std::string("Category ") + category;
        w.rec().IDENNUMB = iden;
        w.rec().RWFIELD01 = "WEIGHING-TRANSACTION";
        ASSERT_EQ(w->insert(), 0);
    }
    // The arguments carry stray spaces on purpose. Each is trimmed before use, so " Scale " and "
    // Model 7 " join as "Scale - Model 7" with single spaces only.
    EXPECT_EQ(PrintDataExportLog(ctx(), host_, "  Model 7 ", " Scale ", " Merino ", "  Karoo Stud ", kTransactionLogsToday),
              Response::Completed);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 2u);
    EXPECT_EQ(valueAfter(doc.pages[0], "Herd .:"), "Karoo Stud");
    EXPECT_EQ(valueAfter(doc.pages[0], "Breed .:"), "Merino");
    EXPECT_EQ(valueAfter(doc.pages[0], "Destination Equipment .:"), "Scale - Model 7");
    EXPECT_EQ(valueAfter(doc.pages[0], "Export Category .:"), "Category A");
    EXPECT_EQ(valueAfter(doc.pages[1], "Export Category .:"), "Category B");
    EXPECT_EQ(valueAfter(doc.pages[0], "Records Exported .:"), "2");
    // The count begins anew with the category: two rows for A, one for B.
    EXPECT_EQ(valueAfter(doc.pages[1], "Records Exported .:"), "1");
    EXPECT_EQ(valueAfter(doc.pages[0], "EWE-1"), "WEIGHING-T");   // the type's first ten characters
}

TEST_F(TransactionLogs, TheExchangeLogPrintsTheFilesLinesInOrderWrappingLongOnes)
{
    const std::filesystem::path file = dir_.path() / "exchange.log";
    std::string longLine;
    // Thirty pieces make a line of 470 characters, far too long for one printed line.
    for (int i = 0; i < 30; ++i) longLine += "field" + std::to_string(i) + " refused ";
    {
        // The inner block closes the stream, so the text is written out to the file before the log
        // reads it.
        std::ofstream out(file);
        out << "first line\r\n" << longLine << "\r\nlast line\r\n";
    }
    dict::GAR.WRKTABLE[15] = file.string();
    EXPECT_EQ(PrintDataExchangeErrorLog(ctx(), host_, " 2.1 ", " Breed Society ", "Exchange Errors", kTransactionLogsToday),
              Response::Completed);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Exchange Errors"), nullptr);
    EXPECT_EQ(valueAfter(page, "Sender .:"), "Breed Society");
    EXPECT_EQ(valueAfter(page, "Version .:"), "2.1");
    const std::vector<std::string> lines = columnAt(page, 11);
    // Two of the lines are the short ones, so at least five means that the long one was broken
    // into three or more.
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines.front(), "first line");
    EXPECT_EQ(lines[1].substr(0, 6), "field0");
    // The line break that ends the file adds no further text after the last line.
    EXPECT_EQ(lines.back(), "last line");

    // Opening with trunc and closing at once empties the file but leaves it in place, so this is
    // the case of a file without lines.
    std::ofstream(file, std::ios::trunc).close();
    EXPECT_EQ(PrintDataExchangeErrorLog(ctx(), host_, "", "", "Exchange Errors", kTransactionLogsToday), Response::Cancelled);
    EXPECT_EQ(port_.lastMessage().caption, "No Records");

    dict::GAR.WRKTABLE[15] = (dir_.path() / "missing.log").string();
    // A file that does not exist halts the procedure with an exception, unlike an empty one, which
    // only reports that there are no records.
    EXPECT_THROW(PrintDataExchangeErrorLog(ctx(), host_, "", "", "Exchange Errors", kTransactionLogsToday), ProcedureHalted);
    // The path is global state that outlives the fixture, so it is cleared for whatever runs next
    // in the same process.
    dict::GAR.WRKTABLE[15].clear();
}

}  // namespace
}  // namespace vlk::test
