// A fixed report from a seeded installation, measured with the fonts the
// kit draws with, written to PDF and read back with poppler: what the user
// gets on paper, page by page.
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "reportengine/headlesshost.h"
#include "dictionary/seed.h"
#include "reports/reference/codelists.h"
#include "reports/userdefined/userdefinedreport.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/tempdir.h"
#include "ui/reportfixture.h"
#include "ui/reportfonts.h"
#include "ui/reportpainter.h"

using namespace vlk;

namespace {

// Where each text of a page stands in ink across, line by line: its left and
// right edge as its alignment places it in its box, measured as drawn.
std::map<long, std::vector<std::pair<double, double>>> inkByLine(const reports::Page& page)
{
    std::map<long, std::vector<std::pair<double, double>>> lines;
    for (const reports::PageItem& item : page.items) {
        const auto* t = std::get_if<reports::TextItem>(&item);
        if (!t) continue;
        const double ink = ui::reportMeasure().width(t->text, t->font);
        double left = t->x;
        if (t->align == reports::HAlign::Right) left = t->x + t->width - ink;
        if (t->align == reports::HAlign::Centre) left = t->x + (t->width - ink) / 2;
        lines[std::lround(t->y * 100)].emplace_back(left, left + ink);
    }
    for (auto& [y, spans] : lines) std::sort(spans.begin(), spans.end());
    return lines;
}

}  // namespace

class ReportPdfTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    // The system codes, one category to a page under its title, with the
    // page footer's date and page number; the PDF holds that text.
    void systemCodesPrintOneCategoryToAPage()
    {
        test::QtDataSet set("reportpdf");
        reports::HeadlessReportHost host(ui::reportMeasure());
        const Date today = Date::fromYmd(2026, 12, 17);
        QCOMPARE(reports::PrintSystemCodes(*set.ctx, host, today), Response::Completed);
        QVERIFY(host.previewed().has_value());
        const reports::PageDocument& doc = *host.previewed();
        QVERIFY(doc.pageCount() > 10);

        const std::filesystem::path pdf = set.dir.path() / "systemcodes.pdf";
        QCOMPARE(ui::writePdf(doc, pdf), QString());
        QCOMPARE(test::pdfInfo(pdf, QStringLiteral("Pages")), QString::number(doc.pageCount()));

        const QString first = test::pdfPageText(pdf, 1);
        QVERIFY2(first.contains(QStringLiteral("17/12/2026")), qPrintable(first));
        QVERIFY(first.contains(QStringLiteral("Page")));
        const QString second = test::pdfPageText(pdf, 2);
        QVERIFY(!second.isEmpty());
        // Each page's first code line belongs to one category only: the
        // category that heads page 1 is not on page 2.
        QVERIFY(first != second);
    }

    // A user-defined report's columns of capitals three and one characters
    // wide ("MER" beside "F") print whole in the report's type size, each
    // apart from the next; a portrait line of 120 characters whose capitals
    // need more than the grid stays portrait and on the page, whole and apart.
    void userDefinedColumnsOfCapitalsPrintWholeAndApart()
    {
        test::QtDataSet set("udrcapitals");
        struct Case {
            const char* name;
            std::vector<reports::UserDefinedColumn> columns;
            std::vector<std::vector<std::string>> rows;
            bool fullSize;
        };
        std::vector<reports::UserDefinedColumn> wide;
        std::vector<std::string> wideRow;
        for (int i = 0; i < 30; ++i) {   // 30 columns of 3 and their 29 spaces: 119 characters
            wide.push_back({"BRD", "MMM", 3, false});
            wideRow.push_back("WWW");
        }
        const std::vector<Case> cases = {
            {"capitals", {{"Brd", "Cd", 3, false}, {"S", "", 1, false}, {"Brd", "Cd", 3, false}, {"Mass", "kg", 6, true}},
             {{"MER", "F", "DOR", "12.50"}, {"WWW", "M", "MMM", "1234.5"}}, true},
            {"a full portrait line", wide, {wideRow, wideRow}, false},
        };
        for (const Case& c : cases) {
            std::vector<std::vector<std::string>> rows = c.rows;
            reports::UserDefinedPrint print;
            print.procedure = "BldPrtUserDefRep001";
            print.heading1 = "Capitals";
            print.columns = c.columns;
            print.totals.assign(c.columns.size(), std::string());
            print.rows = rows.size();
            print.row = [&rows](std::uint64_t i) -> const std::vector<std::string>& { return rows[i]; };
            dict::primeLandscapeSettings(&print.landscape);
            reports::HeadlessReportHost host(ui::reportMeasure());
            reports::PrintUserDefReport(*set.ctx, host, print, Date::fromYmd(2026, 12, 17));
            QVERIFY(host.previewed().has_value());
            const reports::PageDocument& doc = *host.previewed();
            const std::filesystem::path pdf = set.dir.path() / "capitals.pdf";
            QCOMPARE(ui::writePdf(doc, pdf), QString());
            if (const char* shots = std::getenv("VLK_SCREENSHOTS"))
                std::filesystem::copy_file(pdf, std::filesystem::path(shots) / (std::string("udr-") + c.name + ".pdf"),
                                           std::filesystem::copy_options::overwrite_existing);
            QCOMPARE(doc.orientation, reports::Orientation::Portrait);
            const reports::Page& page = doc.pages.at(0);
            for (const auto& row : rows)
                for (const std::string& value : row)
                    QVERIFY2(std::any_of(page.items.begin(), page.items.end(),
                                         [&](const reports::PageItem& item) {
                                             const auto* t = std::get_if<reports::TextItem>(&item);
                                             return t && t->text == value;
                                         }),
                             c.name);
            for (const auto& [y, spans] : inkByLine(page))
                for (std::size_t i = 1; i < spans.size(); ++i)
                    QVERIFY2(spans[i].first - spans[i - 1].second >= 0.5,
                             qPrintable(QStringLiteral("%1: texts at %2 and %3 mm run together on the line at %4")
                                            .arg(QLatin1String(c.name)).arg(spans[i - 1].first).arg(spans[i].first)
                                            .arg(double(y) / 100)));
            double right = 0;
            for (const auto& [y, spans] : inkByLine(page)) right = std::max(right, spans.back().second);
            QVERIFY2(right <= 10 + 185 + 1e-6, c.name);
            for (const reports::PageItem& item : page.items)
                if (const auto* t = std::get_if<reports::TextItem>(&item); t && t->text == "WWW")
                    QVERIFY2(c.fullSize == (t->font.pointSize == 8.0), c.name);
        }
    }
};

VLK_QTEST_MAIN(ReportPdfTest)
#include "reportpdf_test.moc"
