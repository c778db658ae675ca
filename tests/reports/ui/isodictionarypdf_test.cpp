// The printed items of an ISO data dictionary on paper: written to PDF and
// read back.
#include <QRegularExpression>
#include <QtTest>

#include <cstdlib>
#include <filesystem>

#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/GDATA07B.h"
#include "dictionary/generated/GDATA07C.h"
#include "reportengine/headlesshost.h"
#include "reports/reference/isodictionarylist.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "ui/reportfixture.h"
#include "ui/reportfonts.h"
#include "ui/reportpainter.h"

using namespace vlk;
using namespace vlk::dict;

class IsoDictionaryPdfTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void theItemsOfAGroupReachThePaper()
    {
        test::QtDataSet set("isodictpdf");
        DataContext& ctx = *set.ctx;
        auto d = ctx.access<GDATA07A>();
        d->clear();
        d.rec() = {1, "ICAR", "2.1", "Animal data"};
        QCOMPARE(d->insert(), 0);
        auto g = ctx.access<GDATA07C>();
        g->clear();
        g.rec() = {1, 1, "Weights"};
        QCOMPARE(g->insert(), 0);
        auto i = ctx.access<GDATA07B>();
        for (std::uint32_t n = 1; n <= 60; ++n) {
            i->clear();
            i.rec() = {1, n, "000000" + std::to_string(10 + n), "Weight number " + std::to_string(n), 1, 4, 1, -40,
                       40, 0, 0, 0, 0, n == 1 ? "Notes long enough to wrap over more than one line of the column" : ""};
            QCOMPARE(i->insert(), 0);
        }

        reports::HeadlessReportHost host(ui::reportMeasure());
        QCOMPARE(reports::PrintDataDictionaryTable(ctx, host, 1, Date::fromYmd(2026, 12, 17)), Response::Completed);
        QVERIFY(host.previewed().has_value());
        const reports::PageDocument& doc = *host.previewed();
        QVERIFY(doc.pageCount() >= 2);

        const std::filesystem::path pdf = set.dir.path() / "dictionary.pdf";
        QCOMPARE(ui::writePdf(doc, pdf), QString());
        if (const char* folder = std::getenv("VLK_SCREENSHOTS"); folder && *folder)
            std::filesystem::copy_file(pdf, std::filesystem::path(folder) / "dictionary.pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        QCOMPARE(test::pdfInfo(pdf, QStringLiteral("Pages")), QString::number(doc.pageCount()));
        const QString first = test::pdfPageText(pdf, 1);
        for (const char* shown : {"Data Dictionary - Data Item Definitions", "Animal data", "17/12/2026", "Table:",
                                  "Weights", "00000011", "Weight number 1", "-40", "Page:"})
            QVERIFY2(first.contains(QString::fromUtf8(shown)), qPrintable(first));
        QVERIFY(first.contains(QRegularExpression(QStringLiteral("Page: +1\\b"))));
        QVERIFY(test::pdfPageText(pdf, 2).contains(QRegularExpression(QStringLiteral("Page: +2\\b"))));
    }
};

VLK_QTEST_MAIN(IsoDictionaryPdfTest)
#include "isodictionarypdf_test.moc"
