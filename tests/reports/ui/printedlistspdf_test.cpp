// A service register, the roll-call register and a group animal list on
// paper: written to PDF with the kit's fonts and read back.
#include <QRegularExpression>
#include <QtTest>

#include <cstdlib>
#include <filesystem>

#include "pdfreadback.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reportengine/headlesshost.h"
#include "reports/summaries/flockrollcall.h"
#include "reports/summaries/groupanimallists.h"
#include "reports/registers/serviceregisters.h"
#include "reports/attention/vetattentions.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "ui/reportfixture.h"
#include "ui/reportfonts.h"
#include "ui/reportpainter.h"

using namespace vlk;
using namespace vlk::dict;

namespace {

const Date kPrintedListsToday = Date::fromYmd(2026, 12, 19);

}  // namespace

class PrintedListsPdfTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void aServiceRegisterReachesThePaper()
    {
        test::QtDataSet set("serviceregisterpdf");
        DataContext& ctx = *set.ctx;
        const struct {
            const char* iden;
            std::uint16_t services;
            std::uint32_t sire;
            const char* sireIden;
        } rows[] = {{"EWE-1", 1, 7, "ZULU"}, {"EWE-2", 2, 3, "ALPHA"}, {"EWE-3", 3, 7, "ZULU"}};
        for (const auto& row : rows) {
            auto w = ctx.access<WRKTAB01>();
            w->clear();
            auto& r = w.rec();
            r.STRSORT = r.IDENNUMB = row.iden;
            r.NOSERVICES = row.services;
            r.PREGSTATUS = "P";
            r.ANIMNUMB = row.sire;
            r.BULLIDEN = row.sireIden;
            r.NAME = std::string("Sire ") + row.sireIden;
            r.PRODGROUP = "EWES";
            r.LAMBDATE = Date::fromYmd(2026, 3, 1);
            r.DAYSLACTAT = 120;
            r.MATDATE = Date::fromYmd(2026, 6, 1);
            r.DAYSINLAMB = 100;
            QCOMPARE(w->insert(), 0);
        }
        reports::HeadlessReportHost host(ui::reportMeasure());
        reports::ServiceRegisterRequest request;
        request.type = "B";
        QCOMPARE(reports::PrintServiceRegisterPreg(ctx, host, request, kPrintedListsToday), Response::Completed);
        const auto pdf = test::writtenPdf(*host.previewed(), set.dir.path(), "serviceregister.pdf");
        QCOMPARE(test::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
        const QString first = test::pdfPageText(pdf, 1);
        VLK_VERIFY_SHOWS(first, QStringLiteral("Service Register - Pregnant Animals"));
        VLK_VERIFY_SHOWS(first, QStringLiteral("EWE-1 +EWES +01/03/26 +120 +1 +01/06/26 .*100 .*ZULU"));
        VLK_VERIFY_SHOWS(first, QStringLiteral("Total Services per Conception \\.: +2\\.00"));
        VLK_VERIFY_SHOWS(first, QStringLiteral("Conception Rate \\(%\\) \\.: +50\\.00"));
        VLK_VERIFY_SHOWS(first, QStringLiteral("1st Service Conception Rate \\(%\\) \\.: +33\\.33"));
        const QString sires = test::pdfPageText(pdf, 2);
        VLK_VERIFY_SHOWS(sires, QStringLiteral("Sire Summary"));
        VLK_VERIFY_SHOWS(sires, QStringLiteral("ALPHA +Sire ALPHA +1 +1\\n"));
        VLK_VERIFY_SHOWS(sires, QStringLiteral("ZULU +Sire ZULU +2 +2\\n"));
        VLK_VERIFY_SHOWS(sires, QStringLiteral("Sire Summary Totals \\.: +3 +3"));
        QVERIFY(!sires.contains(QStringLiteral("Number")));
    }

    void theRollCallReachesThePaper()
    {
        test::QtDataSet set("rollcallpdf");
        DataContext& ctx = *set.ctx;
        for (int i = 1; i <= 45; ++i) {
            auto w = ctx.access<WRKTAB01>();
            w->clear();
            auto& r = w.rec();
            r.IDENNUMB = "ZA" + std::to_string(1000 + i);
            r.STRSORT = r.IDENNUMB;
            r.BRD_GROUP = "SPRING";
            r.PRODGROUP = "EWES";
            r.FEEDGROUP = "VELD";
            r.WISACODE = "CMP";
            QCOMPARE(w->insert(), 0);
        }
        reports::HeadlessReportHost host(ui::reportMeasure());
        QCOMPARE(reports::PrintFlockRollCallRegister(ctx, host, 3, kPrintedListsToday), Response::Completed);
        const auto pdf = test::writtenPdf(*host.previewed(), set.dir.path(), "rollcall.pdf");
        QCOMPARE(test::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("1"));
        const QString text = test::pdfPageText(pdf, 1);
        VLK_VERIFY_SHOWS(text, QStringLiteral("Flock Roll Call Register"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("NOT Accounted for Animals +Animals on List = 45"));
        // The installation's lines per page run down the left column first.
        const int lines = reports::rollCallLines(ctx);
        QVERIFY(lines < 45);
        const QString second = QStringLiteral("ZA%1").arg(1001 + lines);
        VLK_VERIFY_SHOWS(text, QStringLiteral("ZA1001 +SPRING +EWES +VELD +CMP +") + second + QStringLiteral(" +SPRING +EWES +VELD +CMP\\n"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("ZA%1 +SPRING +EWES +VELD +CMP\\n").arg(1000 + lines));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Page: +1"));
    }

    void theCombinedVetListReachesThePaper()
    {
        test::QtDataSet set("vetlistpdf");
        DataContext& ctx = *set.ctx;
        const char* categories[] = {"1PD", "NIC", "MED"};
        for (int i = 0; i < 3; ++i) {
            auto w = ctx.access<WRKTAB01>();
            w->clear();
            auto& r = w.rec();
            r.IDENNUMB = "EWE-" + std::to_string(i + 1);
            r.STRSORT = r.IDENNUMB;
            r.ATTCATEG = categories[i];
            r.MATEHEATDAYS = "45";
            r.NOSERVICES = 2;
            r.PRODGROUP = "EWES";
            r.LACTSTATUS = "L";
            r.DAYSLACTAT = 120;
            r.LACTNUMB = 3;
            r.WEIGHT = Decimal::fromUnits(655, 1);
            r.ADG = -12;
            r.CONDSCORE = Decimal::fromUnits(35, 1);
            r.MATEHEATDATE = "01/06/2026";
            r.BULLIDEN = "RAM-7";
            r.SYSCODE01 = "AI";
            r.SCDESC10 = "PDE recheck";
            r.Remarks = i == 0 ? "Discharge seen at the last visit; check again before she joins the flock" : "";
            QCOMPARE(w->insert(), 0);
        }
        reports::HeadlessReportHost host(ui::reportMeasure());
        QCOMPARE(reports::PrintAttentionsVET(ctx, host, Date::fromYmd(2026, 12, 1), Date::fromYmd(2026, 12, 31), kPrintedListsToday),
                 Response::Completed);
        const auto pdf = test::writtenPdf(*host.previewed(), set.dir.path(), "vetlist.pdf");
        const QString text = test::pdfPageText(pdf, 1);
        VLK_VERIFY_SHOWS(text, QStringLiteral("Combined VET Visit Animal Attention List"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Attention Window Period: 01/12/2026 to 31/12/2026"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("EWE-1 +1PD +45 +2 +EWES +L +120 +3 +65\\.5 +-12 +3\\.5 +01/06/2026 +RAM-7 +AI .*PDE re\\n"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Discharge seen at the last visit"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Not in Lamb \\(NiL\\) Records Printed \\.: +1"));
        VLK_VERIFY_SHOWS(text, QStringLiteral("Total Records Printed \\.: +3"));
    }

    void aGroupListReachesThePaper()
    {
        test::QtDataSet set("grouplistpdf");
        DataContext& ctx = *set.ctx;
        for (const char* group : {"PG1", "PG2"})
            for (int i = 1; i <= 2; ++i) {
                auto w = ctx.access<WRKTAB02>();
                w->clear();
                auto& r = w.rec();
                r.IDENNUMB = std::string(group) + "-E" + std::to_string(i);
                r.STRSORT = r.IDENNUMB;
                r.GRPBREAK = group;
                r.PRODGROUP = group;
                r.PGDESC = std::string("Ewes of ") + group;
                r.FLKNUMB = 1;
                r.BRDCODE = "MER";
                r.PRODDATE = Date::fromYmd(2026, 3, 4);
                r.WEIGHT = Decimal::fromUnits(615, 1);
                r.ADG = -20;
                QCOMPARE(w->insert(), 0);
            }
        reports::HeadlessReportHost host(ui::reportMeasure());
        QCOMPARE(reports::PrintProductionGroup_Ewe_List(ctx, host, kPrintedListsToday), Response::Completed);
        const auto pdf = test::writtenPdf(*host.previewed(), set.dir.path(), "grouplist.pdf");
        QCOMPARE(test::pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
        const QString first = test::pdfPageText(pdf, 1);
        VLK_VERIFY_SHOWS(first, QStringLiteral("Production Group Animal List"));
        VLK_VERIFY_SHOWS(first, QStringLiteral("Production Group \\.: +Ewes of PG1"));
        VLK_VERIFY_SHOWS(first, QStringLiteral("PG1-E1 +1 +MER +PG1 +04/03/26 .*61\\.5 +-20"));
        VLK_VERIFY_SHOWS(first, QStringLiteral("Number of Animals \\.: +2"));
        VLK_VERIFY_SHOWS(test::pdfPageText(pdf, 2), QStringLiteral("Production Group \\.: +Ewes of PG2"));
    }
};

VLK_QTEST_MAIN(PrintedListsPdfTest)
#include "printedlistspdf_test.moc"
