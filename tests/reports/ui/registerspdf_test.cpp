// The registers and a change log on paper: the lambing register's lines
// and summaries, the cancellation register's percentages and a group change
// log's groups, written to PDF and read back.
#include <QRegularExpression>
#include <QtTest>

#include <cstdlib>
#include <filesystem>

#include "pdfreadback.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/headlesshost.h"
#include "reports/registers/batchlogs.h"
#include "reports/registers/cancellationregister.h"
#include "reports/registers/lambingregister.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "ui/reportfixture.h"
#include "ui/reportfonts.h"
#include "ui/reportpainter.h"

using namespace vlk;
using namespace vlk::dict;

namespace {

// Seeds rows straight into WRKTAB01, prints a register or change log from them, and checks the
// text read back from the written PDF. Each test has its own data set and headless host: the rows
// go in first, the print procedure hands its pages to the host, and the host's previewed document
// becomes a PDF in the data set's folder. That folder belongs to the test's local data set, so the
// PDF is read while the set is still alive. The fixed print date lies after every date seeded
// here.
const Date kRegistersToday = Date::fromYmd(2026, 12, 19);

// Joins the pages from 1 up to the count the PDF itself reports, so a pattern matches whichever
// page its line fell on. A page count that is no number reads as 0 and gives an empty text.
QString allText(const std::filesystem::path& pdf)
{
    QString text;
    const int pages = test::pdfInfo(pdf, QStringLiteral("Pages")).toInt();
    for (int p = 1; p <= pages; ++p) text += test::pdfPageText(pdf, p);
    return text;
}

}  // namespace

class RegistersPdfTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, also after one that a failed check left early.
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void theLambingRegisterReachesThePaper()
    {
        test::QtDataSet set("lambingregisterpdf");
        DataContext& ctx = *set.ctx;
        // The values 3, 4 and 9 fall together under the 3+ summary line. The last row's 0 still
        // counts among the seven records printed.
        const std::uint16_t lactations[] = {1, 2, 3, 4, 9, 1, 0};
        for (int i = 0; i < 7; ++i) {
            auto w = ctx.access<WRKTAB01>();
            w->clear();
            auto& r = w.rec();
            r.IDENNUMB = "L-" + std::to_string(100 + i);
            // The date stands year first, so the text sorts by day and then by identity:
            // "20260801-L-100" comes before "20260801-L-101".
            r.STRSORT = "20260801-" + r.IDENNUMB;
            r.LAMBDATE = Date::fromYmd(2026, 8, 1);
            r.DAMIDEN = "EWE-" + std::to_string(i);
            r.SIREIDEN = "RAM-1";
            r.SIREREGNO = "7654321";
            r.FLKNUMB = 1;
            r.PRODGROUP = "LAMBS";
            // Even rows 0, 2, 4 and 6 are female and 1, 3 and 5 male, which gives the 4 expected
            // beside code 001 in the summaries.
            r.SYSCODE01 = i % 2 ? "002" : "001";
            r.SCDESC01 = i % 2 ? "Male" : "Female";
            r.SYSCODE05 = "001";
            r.SCDESC05 = "Born alive";
            r.ICARBRDCODE = "MER";
            r.LACTNUMB = lactations[i];
            QCOMPARE(w->insert(), 0);
        }
        reports::HeadlessReportHost host(ui::reportMeasure());
        reports::LambingRegisterRequest request;
        request.first = Date::fromYmd(2026, 8, 1);
        request.last = Date::fromYmd(2026, 8, 31);
        // Any other response leaves the test here, before the previewed document is dereferenced
        // below.
        QCOMPARE(reports::PrintLambingRegister(ctx, host, request, kRegistersToday), Response::Completed);
        const auto pdf = test::writtenPdf(*host.previewed(), set.dir.path(), "lambingregister.pdf");
        QCOMPARE(test::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
        const QString lines = test::pdfPageText(pdf, 1);
        VLK_VERIFY_SHOWS(lines, QStringLiteral("Lambing Register"));
        VLK_VERIFY_SHOWS(lines, QStringLiteral("All the Flocks; All the Breeds"));
        // Each " +" takes up however many blanks the read-back puts between two columns. It does
        // not match a line break, so the fields it joins must stand on one line.
        VLK_VERIFY_SHOWS(lines, QStringLiteral("01/08/2026 +EWE-0 .*RAM-1 +7654321 +L-100 +1 +LAMBS +001"));
        VLK_VERIFY_SHOWS(lines, QStringLiteral("Records Printed \\.: +7"));
        const QString summaries = test::pdfPageText(pdf, 2);
        VLK_VERIFY_SHOWS(summaries, QStringLiteral("3\\+ Lactation Lambings +3"));
        VLK_VERIFY_SHOWS(summaries, QStringLiteral("001 +Female +4"));
        VLK_VERIFY_SHOWS(summaries, QStringLiteral("Summary of Lamb Status Codes"));
        // The rows fill only the code pairs 01 and 05, and a summary of dystokia codes must then
        // be left out altogether.
        QVERIFY(!summaries.contains(QStringLiteral("Summary of Dystokia Codes")));
    }

    void theCancellationRegisterReachesThePaper()
    {
        test::QtDataSet set("cancellationregisterpdf");
        DataContext& ctx = *set.ctx;
        // Breed 3 of flock 1 carries the code MER, the same flock number and breed code that the
        // rows below hold.
        auto m = ctx.access<HDATA01B>();
        m->clear();
        m.rec().BRDNUMB = 3;
        m.rec().HRDNUMB = 1;
        m.rec().BRDCODE = "MER";
        QCOMPARE(m->insert(), 0);
        // Two, three and three of eight rows, so the shares come out as 25.0, 37.5 and 37.5
        // percent and add up to 100.0.
        const char* codes[] = {"011", "011", "013", "013", "013", "021", "021", "021"};
        for (int i = 0; i < 8; ++i) {
            auto w = ctx.access<WRKTAB01>();
            w->clear();
            auto& r = w.rec();
            r.DAMIDEN = "A-" + std::to_string(100 + i);
            r.STRSORT = "20261101-" + r.DAMIDEN;
            r.OUTDATE = Date::fromYmd(2026, 11, 1);
            // 549 days before 1 November 2026 is 1 May 2025. All eight males have this age and are
            // expected on the Mature Rams line.
            r.BRTDATE = Date::fromYmd(2026, 11, 1).addDays(-549);
            r.SYSCODE01 = "002";
            r.SCDESC01 = "Male";
            r.SYSCODE02 = codes[i];
            // The descriptions follow the codes array by position: rows 0 and 1 are 011, rows 2 to
            // 4 are 013 and rows 5 to 7 are 021. Changing one without the other would put two
            // descriptions under one code.
            r.SCDESC02 = i < 2 ? "Died" : i < 5 ? "Culled" : "Sold";
            r.FLKNUMB = 1;
            r.ICARBRDCODE = "MER";
            r.REGNUMB = "123456";
            r.Remarks = i < 2 ? "Pneumonia, found in the camp after the storm" : "";
            QCOMPARE(w->insert(), 0);
        }
        reports::HeadlessReportHost host(ui::reportMeasure());
        reports::CancellationRegisterRequest request;
        request.first = Date::fromYmd(2026, 11, 1);
        request.last = Date::fromYmd(2026, 11, 30);
        QCOMPARE(reports::PrintCancellationRegister(ctx, host, request, kRegistersToday), Response::Completed);
        const auto pdf = test::writtenPdf(*host.previewed(), set.dir.path(), "cancellationregister.pdf");
        const QString text = allText(pdf);
        VLK_VERIFY_SHOWS(text, QStringLiteral("Cancellation Register"));
        // Only the opening words of the remark are asked for, so the check does not depend on
        // where the rest of it wraps or ends.
        VLK_VERIFY_SHOWS(text, QStringLiteral("01/11/2026 +A-100 +Male +0 +011 +Died +Pneumonia, found in the"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Records Printed \\.: +8"));
        // Each reason shows its count and then its share of the line's total, 3 / 8 = 37.5, with
        // the total of 8 closing the line.
        VLK_VERIFY_SHOWS(text, QStringLiteral("Mature Rams +2 +25\\.0 +3 +37\\.5 +3 +37\\.5 +8 +100\\.0"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("021 +Sold +3 +37\\.5"));
    }

    void aChangeLogReachesThePaper()
    {
        test::QtDataSet set("changelogpdf");
        DataContext& ctx = *set.ctx;
        // Each row holds the original group, the animal and the new group. RAMS is inserted before
        // LAMBS although it sorts after it.
        const char* rows[][3] = {{"RAMS", "A-1", "EWES"}, {"RAMS", "A-2", "EWES"}, {"LAMBS", "A-3", "WEAN"}};
        for (const auto& row : rows) {
            auto w = ctx.access<WRKTAB01>();
            w->clear();
            auto& r = w.rec();
            // The group leads the sort text, as in "RAMS - A-1", so the animals of one group stand
            // together and share one heading.
            r.STRSORT = std::string(row[0]) + " - " + row[1];
            r.GRPBREAK = row[0];
            r.PRODGROUP = row[0];
            r.SCDESC01 = std::string("Group ") + row[0];
            r.IDENNUMB = row[1];
            r.NAME = std::string("Karoo ") + row[1];
            r.FLKNUMB = 12;
            r.FEEDGROUP = row[2];
            r.SCDESC02 = std::string("Group ") + row[2];
            r.LAMBDATE = Date::fromYmd(2026, 12, 18);
            QCOMPARE(w->insert(), 0);
        }
        reports::HeadlessReportHost host(ui::reportMeasure());
        QCOMPARE(reports::PrintBatchGroupChanges(ctx, host, "Production Group Changes", kRegistersToday), Response::Completed);
        const auto pdf = test::writtenPdf(*host.previewed(), set.dir.path(), "groupchanges.pdf");
        const QString text = allText(pdf);
        VLK_VERIFY_SHOWS(text, QStringLiteral("Production Group Changes"));
        // The pattern allows exactly one line break, so the column headings must follow directly
        // on the line below the group's heading.
        VLK_VERIFY_SHOWS(text, QStringLiteral("Original Group: +LAMBS +Group LAMBS[^\\n]*\\n[^\\n]*Animal Identity"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("A-1 +Karoo A-1 +12 +EWES +Group EWES +18/12/2026"));
        // Three rows but two original groups: A-1 and A-2 come under one RAMS heading, and a
        // heading for each row would count 3.
        QCOMPARE(text.count(QStringLiteral("Original Group:")), 2);
    }
};

VLK_QTEST_MAIN(RegistersPdfTest)
#include "registerspdf_test.moc"
