// The attention lists the print fills, on paper: a condensed 1st PD list and
// the full-detail card of the marked entries and the combined vet list,
// written to PDF and read back.
#include <QtTest>

#include <cstdlib>
#include <filesystem>

#include "attention/printdispatch.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "reportengine/headlesshost.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "ui/reportfixture.h"
#include "ui/reportfonts.h"
#include "ui/reportpainter.h"

using namespace vlk;
using namespace vlk::dict;

namespace {

std::uint16_t code(DataContext& ctx, const char* category, const char* c)
{
    return common::GetIntSystemCodeData(ctx, category, "000", c);
}

// Flock 1 of Dorpers with two ewes mated on 1 February, each with a 1PD
// entry; the first is marked for the card.
void arrange(DataContext& ctx)
{
    auto f = ctx.access<HDATA01A>();
    f->clear();
    f.rec().HRDNUMB = 1;
    f.rec().HERDNAME = "Bergvlei";
    QCOMPARE(f->insert(), 0);
    auto p = ctx.access<HDATA01B>();
    p->clear();
    p.rec().HRDNUMB = 1;
    p.rec().BRDCODE = "DOP";
    p.rec().AVGGESTATION = 147;
    QCOMPARE(p->insert(), 0);
    for (std::uint32_t n : {10u, 11u}) {
        auto a = ctx.access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = n;
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = n == 10 ? "BV-2021-0010" : "BV-2021-0011";
        a.rec().STRUCTIDNO = "F";
        a.rec().BRDCODE = "DOP";
        a.rec().GENDER = code(ctx, "GENC", "001");
        a.rec().INHRDSTATUS = code(ctx, "CANC", "001");
        a.rec().BRTDATE = Date::fromYmd(2021, 5, 1);
        a.rec().LASTCALFDATE = Date::fromYmd(2023, 9, 1);
        a.rec().LACTNUMB = 1;
        a.rec().FERTSTATUS = 1;
        QCOMPARE(a->insert(), 0);
        auto h = ctx.access<ADREP02A>();
        h->clear();
        h.rec().OESNUMB = n;
        h.rec().ANIMNUMB = n;
        h.rec().LACTNUMB = 1;
        h.rec().OESDATE = h.rec().MATDATE = Date::fromYmd(2024, 2, 1);
        h.rec().OESTIME = h.rec().MATTIME = Time::fromHms(8, 0);
        h.rec().OESCODE = code(ctx, "OESC", "001");
        h.rec().IMPREGNATION = code(ctx, "IMPC", "001");
        QCOMPARE(h->insert(), 0);
        auto e = ctx.access<ADATT01A>();
        e->clear();
        e.rec().ANIMNUMB = n;
        e.rec().SATTCODE = code(ctx, "ATTC", "1PD");
        e.rec().OESNUMB = n;
        e.rec().STRDATE = Date::fromYmd(2024, 3, 1);
        e.rec().ENDDATE = Date::fromYmd(2024, 3, 31);
        e.rec().STRDUEDATE = Date::fromYmd(2024, 3, 2);
        e.rec().FULLPRNT = n == 10 ? 1 : 0;
        QCOMPARE(e->insert(), 0);
    }
}

QString printed(const reports::HeadlessReportHost& host, const char* name, const std::filesystem::path& folder)
{
    const std::filesystem::path pdf = folder / name;
    if (ui::writePdf(*host.previewed(), pdf) != QString()) return {};
    if (const char* shots = std::getenv("VLK_SCREENSHOTS"); shots && *shots)
        std::filesystem::copy_file(pdf, std::filesystem::path(shots) / name,
                                   std::filesystem::copy_options::overwrite_existing);
    return test::pdfPageText(pdf, 1);
}

}  // namespace

class PrintListsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void condensedFirstPdListReachesThePaper()
    {
        test::QtDataSet set("attprint");
        DataContext& ctx = *set.ctx;
        arrange(ctx);
        attention::PrintChoices choices = attention::openingPrintChoices(ctx);
        choices.selected[0] = true;
        reports::HeadlessReportHost host(ui::reportMeasure());
        attention::runPrintDispatch(ctx, choices, host);
        QVERIFY(host.previewed().has_value());
        const QString page = printed(host, "attention-1pd.pdf", set.dir.path());
        QVERIFY2(page.contains(QStringLiteral("Ewe 1st PD Examination Attention List")), qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("BV-2021-0010")));
        QVERIFY(page.contains(QStringLiteral("BV-2021-0011")));
    }

    void fullDetailCardsOfTheMarkedEntries()
    {
        test::QtDataSet set("attcard");
        DataContext& ctx = *set.ctx;
        arrange(ctx);
        attention::PrintChoices choices = attention::openingPrintChoices(ctx);
        choices.reportType = 'F';
        choices.selected[0] = true;
        choices.fullDetail = {1, 1, 0, 0, 0, 1};
        choices.reproOptions = choices.ppPdOptions = 'C';
        reports::HeadlessReportHost host(ui::reportMeasure());
        attention::runPrintDispatch(ctx, choices, host);
        QVERIFY(host.previewed().has_value());
        const QString page = printed(host, "attention-card.pdf", set.dir.path());
        QVERIFY2(page.contains(QStringLiteral("1st PD Examination Attention List")), qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("BV-2021-0010")));
        QVERIFY(!page.contains(QStringLiteral("BV-2021-0011")));
    }

    void combinedVetListOfTheFirstPdEwes()
    {
        test::QtDataSet set("attvet");
        DataContext& ctx = *set.ctx;
        arrange(ctx);
        attention::PrintChoices choices = attention::openingPrintChoices(ctx);
        choices.reportType = 'V';
        choices.selected[0] = true;
        reports::HeadlessReportHost host(ui::reportMeasure());
        attention::runPrintDispatch(ctx, choices, host);
        QVERIFY(host.previewed().has_value());
        const QString page = printed(host, "attention-vet.pdf", set.dir.path());
        QVERIFY2(page.contains(QStringLiteral("Combined VET Visit Animal Attention List")), qPrintable(page));
        QVERIFY(page.contains(QStringLiteral("BV-2021-0010")));
        QVERIFY(page.contains(QStringLiteral("BV-2021-0011")));
    }
};

VLK_QTEST_MAIN(PrintListsTest)
#include "printlists_test.moc"
