// The attention prints on paper: a landscape condensed PD list, the barren
// list with its summary and a ewe card, laid out with the kit's own text
// measure, written to PDF and read back.
#include <QRegularExpression>
#include <QtTest>

#include <cstdlib>
#include <filesystem>

#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "reportengine/headlesshost.h"
#include "reports/attention/attentionlists.h"
#include "reports/attention/barrenlist.h"
#include "reports/attention/ewecard.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "ui/reportfixture.h"
#include "pdfreadback.h"
#include "ui/reportfonts.h"
#include "ui/reportpainter.h"

using namespace vlk;
using namespace vlk::dict;

namespace {

// The tests put a few rows in the tables, run an attention print into a headless host that holds
// the finished document, and look for expected text on the PDF made from it. The rows have to be
// in place before the print runs, and the print has to complete before onPaper turns the host's
// document into page text. onPaper gives its failures back as text too, so a problem on the way
// surfaces in the caller's own check, with the reason in the message. The fixed dates keep the
// printed page the same whatever day the tests run.
const Date kAttentionToday = Date::fromYmd(2026, 12, 17);
const Date kFrom = Date::fromYmd(2026, 12, 1);
const Date kTo = Date::fromYmd(2026, 12, 31);

// Writes the previewed document to `name` in the set's folder (and to the
// screenshots folder when one is named) and gives the text of its first page.
QString onPaper(test::QtDataSet& set, const reports::HeadlessReportHost& host, const char* name, int pages = 1)
{
    // Without a preview there is no document to dereference. The marker matches none of the
    // expected texts, so the caller's check fails and shows it.
    if (!host.previewed()) return QStringLiteral("<not previewed>");
    const std::filesystem::path pdf = set.dir.path() / name;
    // writePdf answers with an empty string on success; any other answer is the reason, passed on
    // in place of the page text.
    if (const QString error = ui::writePdf(*host.previewed(), pdf); !error.isEmpty()) return error;
    // A variable that is set but empty counts as not set. overwrite_existing lets a second run
    // replace its earlier copy; without it copy_file reports an error when the target exists.
    if (const char* folder = std::getenv("VLK_SCREENSHOTS"); folder && *folder)
        std::filesystem::copy_file(pdf, std::filesystem::path(folder) / name,
                                   std::filesystem::copy_options::overwrite_existing);
    // pdfInfo gives text, so the count is compared as text. With the default of 1, a list that
    // spills onto a second page comes back as the marker and fails its caller.
    if (test::pdfInfo(pdf, QStringLiteral("Pages")) != QString::number(pages)) return QStringLiteral("<pages>");
    return test::pdfPageText(pdf, 1);
}

}  // namespace

class AttentionPdfTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls cleanup by name after each test function, also when one returned early at a
    // failed check.
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    // The three rows differ by n, so the averages can be worked out by hand: services 1, 2 and 3
    // give 2.0, and intervals 361, 362 and 363 give 362.0.
    void theCondensedPdListLiesLandscape()
    {
        test::QtDataSet set("pd1pdf");
        DataContext& ctx = *set.ctx;
        auto w = ctx.access<WRKTAB01>();
        for (int n = 1; n <= 3; ++n) {
            w->clear();
            w.rec().STRSORT = std::to_string(n);
            w.rec().IDENNUMB = "ZA-000" + std::to_string(n);
            w.rec().DAYSINLAMB = static_cast<std::uint16_t>(30 + n);
            w.rec().NOSERVICES = static_cast<std::uint16_t>(n);
            w.rec().EXPLAMBDATE = Date::fromYmd(2027, 5, n);
            w.rec().INTLAMBPER = static_cast<std::uint16_t>(360 + n);
            w.rec().PRODGROUP = "MILK1";
            w.rec().LACTSTATUS = "L";
            w.rec().MATDATE = Date::fromYmd(2026, 11, n);
            w.rec().BULLIDEN = "RAM-0042";
            // Only row 2 has the recheck mark and only row 1 a remark, so filled and blank cells
            // stand in the same list.
            w.rec().RECHECK = n == 2 ? "R" : "";
            w.rec().Remarks = n == 1 ? "Scan again if not clear" : "";
            QCOMPARE(w->insert(), 0);
        }
        reports::HeadlessReportHost host(ui::reportMeasure());
        QCOMPARE(reports::PrintAttentions1PDCondensed(ctx, host, 1, kFrom, kTo, 2, kAttentionToday), Response::Completed);
        // A failed QCOMPARE above leaves the test, so the document is dereferenced only after a
        // completed print. The orientation is read from the document because the page text would
        // not show it.
        QCOMPARE(host.previewed()->orientation, reports::Orientation::Landscape);
        const QString page = onPaper(set, host, "pd1condensed.pdf");
        for (const char* shown : {"Ewe 1st PD Examination Attention List",
                                  "Attention Window Period: 01/12/2026 to 31/12/2026", "ZA-0003", "RAM-0042",
                                  "Scan again if not clear", "PD Results", "Averages .:", "2.0", "362.0"})
            QVERIFY2(page.contains(QString::fromUtf8(shown)), qPrintable(page));
        // The number of spaces between label and count depends on the layout, hence a pattern that
        // takes one or more.
        QVERIFY2(page.contains(QRegularExpression(QStringLiteral("Records Printed \\.: +3"))), qPrintable(page));
    }

    // The lists whose closing count, page number or heading ran past the
    // page body's right edge print every text inside it, whole.
    void theListsThatRanPastTheirBandsPrintInsideThePage()
    {
        test::QtDataSet set("bandspdf");
        DataContext& ctx = *set.ctx;
        auto w = ctx.access<WRKTAB01>();
        // Two rows with nothing but sort key and identity are enough here: the closing count must
        // read 2.
        for (int n = 1; n <= 2; ++n) {
            w->clear();
            w.rec().STRSORT = std::to_string(n);
            w.rec().IDENNUMB = "ZA-000" + std::to_string(n);
            QCOMPARE(w->insert(), 0);
        }
        using M = reports::AttentionMember;
        const std::pair<M, const char*> lists[] = {
            {M::D4B, "d4b.pdf"}, {M::HOD, "hod.pdf"}, {M::NIL, "nil.pdf"}, {M::DTW, "dtw.pdf"}};
        for (const auto& [member, name] : lists) {
            // A fresh host per list, so the document examined below belongs to this member and not
            // to the one before.
            reports::HeadlessReportHost host(ui::reportMeasure());
            QCOMPARE(reports::PrintAttentionList(ctx, host, member, {0, 2, kFrom, kTo, ""}, kAttentionToday), Response::Completed);
            const QString page = onPaper(set, host, name);
            // The line break in the pattern requires the count to end its line, so a number with
            // more text behind it does not pass.
            VLK_VERIFY_SHOWS(page, QStringLiteral("Records Printed \\.: +2\\n"));
            VLK_VERIFY_SHOWS(page, QStringLiteral("Page: +1\\n"));
            const reports::PageDocument& doc = *host.previewed();
            // The edge lies at 10 + 270 = 280 on a landscape page and at 10 + 185 = 195 otherwise.
            const double bodyRight = 10 + (doc.orientation == reports::Orientation::Landscape ? 270 : 185);
            // onPaper has already held the document to one page, so pages[0] is all of it. Items
            // that are not text are passed over.
            for (const auto& item : doc.pages[0].items)
                if (const auto* t = std::get_if<reports::TextItem>(&item)) {
                    // Text can be wider than its box, so its real width is measured, with the same
                    // measure the host laid it out with.
                    const double tw = ui::reportMeasure().width(t->text, t->font);
                    // The right end depends on the alignment. With x 100, box width 40 and text
                    // width 60, left-aligned text ends at 160, right-aligned text at the box edge
                    // 140, and centred text, which overhangs by 10 on both sides, at 150.
                    const double right = t->align == reports::HAlign::Left    ? t->x + tw
                                         : t->align == reports::HAlign::Right ? t->x + t->width
                                                                              : t->x + (t->width + tw) / 2;
                    // The 0.05 allowance keeps text that ends right at the edge from failing on a
                    // rounding difference.
                    QVERIFY2(right <= bodyRight + 0.05, qPrintable(QString::fromUtf8(name) + ": " +
                                                                  QString::fromStdString(t->text)));
                }
        }
    }

    // Three animals share the same two reasons but have lactations 0, 2 and 5, so the summary
    // spreads them over three different columns.
    void theBarrenListEndsInItsSummary()
    {
        test::QtDataSet set("barrenpdf");
        DataContext& ctx = *set.ctx;
        const std::string tag = "\"/ Reason(s) for marking an Animal Barren:";
        reports::CullingSummary summary;
        auto w = ctx.access<WRKTAB01>();
        const std::pair<const char*, std::uint16_t> animals[] = {{"BR-01", 0}, {"BR-02", 2}, {"BR-03", 5}};
        for (const auto& [iden, lactation] : animals) {
            // The remark is free text, a line break, then the tag with the reason codes in
            // brackets. Both codes must be recognised, since at(0) and at(1) below throw on a
            // shorter result.
            const std::string remarks = "Open twice.\r\n" + tag + " [002] [004]\\\"";
            const auto reasons = reports::cullingReasons(ctx, remarks);
            summary.count(reasons, lactation);
            w->clear();
            w.rec().STRSORT = iden;
            w.rec().IDENNUMB = iden;
            w.rec().LACTNUMB = lactation;
            w.rec().SYSCODE04 = reasons.at(0).code;
            w.rec().SCDESC04 = reasons.at(0).description;
            w.rec().SYSCODE05 = reasons.at(1).code;
            w.rec().SCDESC05 = reasons.at(1).description;
            // The reasons already have their own fields in the row, so the remark is stored
            // without the tagged part.
            w.rec().Remarks = reports::remarksWithoutCullingReasons(remarks);
            QCOMPARE(w->insert(), 0);
        }
        // The summary is written once, after the loop has counted all the animals and before the
        // print that shows it.
        summary.write(ctx);
        reports::HeadlessReportHost host(ui::reportMeasure());
        QCOMPARE(reports::PrintAttentionsBAR(ctx, host, kFrom, kTo, 0, kAttentionToday), Response::Completed);
        const QString page = onPaper(set, host, "barrenlist.pdf");
        // The PDF is titled as the list is, not by the procedure that printed it.
        QCOMPARE(test::pdfInfo(set.dir.path() / "barrenlist.pdf", QStringLiteral("Title")),
                 QStringLiteral("Barren Animal Attention List"));
        for (const char* shown : {"Barren Animal Attention List", "BR-03", "Failed to conceive (infertile)",
                                  "SUMMARY OF CULLING REASONS FOR MARKING ANIMALS BARREN", "Totals"})
            QVERIFY2(page.contains(QString::fromUtf8(shown)), qPrintable(page));
        // Three animals with two reasons each make 6 counts: 2 in each of the three columns
        // reached, 0 in the other two and 6 in all. A column with counts totals 100 percent, an
        // empty one 0.
        QVERIFY2(page.contains(QRegularExpression(QStringLiteral("Totals +2 +100 +0 +0 +2 +100 +0 +0 +2 +100 +6 +100"))),
                 qPrintable(page));
    }

    // The animal, the work row, the lambings and the heats all carry ANIMNUMB 1, which ties the
    // history to the listed ewe.
    void aEweCardShowsHerHistory()
    {
        test::QtDataSet set("ewecardpdf");
        DataContext& ctx = *set.ctx;
        auto a = ctx.access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 1;
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = "EW-0001";
        a.rec().BRDCODE = "DOP";
        // The gender is stored as the number of a system code, so it is looked up instead of
        // written as a literal.
        a.rec().GENDER = common::FindSystemCode(ctx, "GENC", "000", "001").number;
        a.rec().LACTNUMB = 2;
        QCOMPARE(a->insert(), 0);
        auto w = ctx.access<WRKTAB01>();
        w->clear();
        w.rec().STRSORT = "EW-0001";
        w.rec().ANIMNUMB = 1;
        w.rec().IDENNUMB = "EW-0001";
        w.rec().LACTNUMB = 2;
        w.rec().PRODGROUP = "MILK1";
        w.rec().DAMIDEN = "DAM-0007";
        QCOMPARE(w->insert(), 0);
        auto l = ctx.access<ADREP01A>();
        for (int n = 1; n <= 2; ++n) {
            l->clear();
            l.rec().BNOTNUMB = static_cast<std::uint32_t>(n);
            l.rec().ANIMNUMB = 1;
            l.rec().LACTNUMB = static_cast<std::uint16_t>(n);
            // The lambings fall on 1 August 2025 for lactation 1 and 1 August 2026 for lactation
            // 2.
            l.rec().CALFDATE = Date::fromYmd(2024 + n, 8, 1);
            l.rec().PROGBORN = 2;
            l.rec().GESTATION = 147;
            l.rec().Remarks = "Twins, both suckled";
            QCOMPARE(l->insert(), 0);
        }
        auto h = ctx.access<ADREP02A>();
        // The newer heat goes in first. Only the older one gets a PD, dated a month later on 20
        // November 2025; month + 1 stays valid because both months are 10.
        const std::tuple<int, int, int, bool> heats[] = {{2, 2026, 10, false}, {1, 2025, 10, true}};
        int n = 0;
        for (const auto& [lact, year, month, pd] : heats) {
            h->clear();
            h.rec().OESNUMB = static_cast<std::uint32_t>(++n);
            h.rec().ANIMNUMB = 1;
            h.rec().LACTNUMB = static_cast<std::uint16_t>(lact);
            h.rec().OESDATE = Date::fromYmd(year, month, 2);
            h.rec().MATDATE = Date::fromYmd(year, month, 3);
            if (pd) {
                h.rec().PDDATE = Date::fromYmd(year, month + 1, 20);
                h.rec().PDRESULT = 1;
            }
            h.rec().OesRemarks = "Standing heat";
            QCOMPARE(h->insert(), 0);
        }
        reports::HeadlessReportHost host(ui::reportMeasure());
        const Date start = Date::fromYmd(2026, 12, 1);
        QCOMPARE(reports::PrintAttentionsFDR(ctx, host, 2, start, start, "A", "A", "A", {1, 1, 0, 0, 0, 1}, kAttentionToday),
                 Response::Completed);
        const QString page = onPaper(set, host, "ewecard.pdf");
        // The figure in brackets equals the days from the heat of 2 October 2026 to the start date
        // 1 December 2026: 29 + 30 + 1 = 60.
        for (const char* shown : {"2nd PD or Post PD Heat Examination Attention List", "EW-0001", "DAM-0007",
                                  "Lambing Statistics", "Twins, both suckled", "Reproduction Statistics",
                                  "Standing heat", "(60)", "Production Group:", "MILK1"})
            QVERIFY2(page.contains(QString::fromUtf8(shown)), qPrintable(page));
    }
};

VLK_QTEST_MAIN(AttentionPdfTest)
#include "attentionpdf_test.moc"
