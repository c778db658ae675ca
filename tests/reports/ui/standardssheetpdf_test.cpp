// The standards sheet of a flock/breed on paper: written to PDF and read
// back, its three columns of standards on one page under the heading.
#include <QRegularExpression>
#include <QtTest>

#include <cstdlib>
#include <filesystem>

#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "reportengine/headlesshost.h"
#include "reports/reference/standardssheet.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "ui/reportfixture.h"
#include "ui/reportfonts.h"
#include "ui/reportpainter.h"

using namespace vlk;
using namespace vlk::dict;

// Seeds one flock and one flock/breed record, prints their standards sheet and checks the page
// read back from the PDF. The print gets only the breed number; the flock number stored in both
// records ties the sheet to the flock's name. Captions are first looked for anywhere on the page,
// then some are matched together with their values to show that the two stand side by side.
class StandardsSheetPdfTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void theStandardsReachThePaper()
    {
        test::QtDataSet set("standardspdf");
        DataContext& ctx = *set.ctx;
        auto flock = ctx.access<HDATA01A>();
        flock->clear();
        // Must equal the HRDNUMB of the breed record below, as the sheet is expected to show this
        // flock's name.
        flock.rec().HRDNUMB = 7;
        flock.rec().HERDNAME = "Karoo Flock";
        QCOMPARE(flock->insert(), 0);
        auto row = ctx.access<HDATA01B>();
        row->clear();
        auto& r = row.rec();
        // The number handed to the print procedure further down; the two must agree for this
        // record to be the one printed.
        r.BRDNUMB = 3;
        r.HRDNUMB = 7;
        r.BRDCODE = "MER";
        r.LACTLEN_1ST = 65, r.LACTLEN_MAT = 60, r.MINGESTATION = 138, r.AVGGESTATION = 146, r.MAXGESTATION = 149;
        r.MINBREDWGHT = *Decimal::parse("29.0");
        r.MINVWP = 34, r.PPLENGTH = 30, r.SSLREORDER = 15;
        r.MATWGHTMALES = *Decimal::parse("80.0");
        r.MORTPERC = *Decimal::parse("10.00");
        r.MAXEMBAGE = 10;
        QCOMPARE(row->insert(), 0);

        reports::HeadlessReportHost host(ui::reportMeasure());
        QCOMPARE(reports::PrintFlockBreedStandards(ctx, host, 3, Date::fromYmd(2026, 12, 17)), Response::Completed);
        // Leaves the test when no document came through, since the optional is dereferenced next.
        QVERIFY(host.previewed().has_value());
        const std::filesystem::path pdf = set.dir.path() / "standards.pdf";
        QCOMPARE(ui::writePdf(*host.previewed(), pdf), QString());
        // An unset or empty variable skips the copy. Overwriting lets a second run into the same
        // folder succeed, where copy_file would otherwise throw on the existing file.
        if (const char* folder = std::getenv("VLK_SCREENSHOTS"); folder && *folder)
            std::filesystem::copy_file(pdf, std::filesystem::path(folder) / "standards.pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        QCOMPARE(test::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        const QString page = test::pdfPageText(pdf, 1);
        for (const char* shown : {"Flock/Breed Standards", "Flock: Karoo Flock", "Breed: Merino",
                                  "Lactation Length (1st) .:", "Min Voluntary Waiting Period .:",
                                  "Mature Mass Males .:", "Maximum Embryo Age .:", "17/12/2026"})
            QVERIFY2(page.contains(QString::fromUtf8(shown)), qPrintable(page));
        // Caption and value side by side on one line, across the three columns.
        QVERIFY2(page.contains(QRegularExpression(QStringLiteral("Average Gestation \\.: +146\\b"))), qPrintable(page));
        // The field was set to a plain 10, and the sheet shows it with one decimal.
        QVERIFY2(page.contains(QRegularExpression(QStringLiteral("Maximum Embryo Age \\.: +10\\.0"))), qPrintable(page));
        // The word boundary keeps a page number such as 10 from passing as 1.
        QVERIFY(page.contains(QRegularExpression(QStringLiteral("Page: +1\\b"))));
    }
};

VLK_QTEST_MAIN(StandardsSheetPdfTest)
#include "standardssheetpdf_test.moc"
