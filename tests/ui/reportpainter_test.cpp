/*
 * Draws small page documents through writePdf and printDocument, then reads the resulting PDF
 * files back with poppler's tools to check text, page order, positions, fonts and paper. A printer
 * goes through preparePrinter first, which fits it to the document and takes over the printer
 * chosen in Print Setup, a setting shared by the whole program. Both drawing functions answer with
 * an empty string when they finish or are stopped, and with a message when they fail. Files go
 * into temporary folders of each test, so leftovers can be counted.
 */
#include "ui/reportpainter.h"

#include <QFontInfo>
#include <QPrinter>
#include <QtTest>

#include <filesystem>
#include <string>
#include <vector>

#include "support/qtransactionguard.h"
#include "support/tempdir.h"
#include "ui/reportfonts.h"
#include "ui/reportfixture.h"

using namespace vlk;
using vlk::test::pdfInfo;
using vlk::test::pdfPageText;
using vlk::test::TempDir;
using vlk::test::twoPageDocument;

namespace {

// A PDF point is 1/72 inch and an inch is 25.4 mm, so 10 mm on the page is about 28.35 points in
// poppler's output.
constexpr double PointsPerMm = 72.0 / 25.4;

// Where a word's box lies on page 1, in millimetres (pdftotext -bbox, in points).
QRectF wordBox(const std::filesystem::path& pdf, const QString& word)
{
    const QString html = test::poppler(QStringLiteral("pdftotext"),
                                       {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                        QStringLiteral("-l"), QStringLiteral("1")},
                                       pdf);
    // Captures 1 to 4 are the box's left, top, right and bottom, capture 5 the word. Poppler lists
    // single words, so "FIRST PAGE ROW" has to be looked up by one of its words. Being static, the
    // pattern is compiled once.
    static const QRegularExpression pattern(
        QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    // The first match wins, so a word asked for should stand only once on the page.
    for (auto it = pattern.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(5) == word)
            return QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) / PointsPerMm,
                          QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()) / PointsPerMm);
    }
    // A word not found, or a poppler run that failed, gives a rectangle of zeros; a check for a
    // right edge at 150 mm then fails on 0.
    return {};
}

// A printer made ready for `doc` that prints into the PDF file `pdf`.
void printInto(QPrinter& printer, const reports::PageDocument& doc, const std::filesystem::path& pdf, int copies = 1)
{
    // Comes first because it may bring along the output file of a chosen printer; the format and
    // file name set after it are the ones that hold.
    ui::preparePrinter(printer, doc);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(pdf.string()));
    printer.setCopyCount(copies);
}

}  // namespace

class ReportPainterTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    // Qt Test runs this once before the other functions and skips them all if it fails, so a
    // missing tool gives one clear message in place of many empty texts.
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QFAIL("pdftotext is missing: run scripts/install-deps.sh (poppler-utils)");
    }

    // Times New Roman, too, is expected in the sans face; only Courier New goes to the fixed-width
    // one.
    void layoutFacesAreDrawnWithLiberation_data()
    {
        QTest::addColumn<QString>("layoutFace");
        QTest::addColumn<QString>("drawnWith");
        QTest::newRow("Arial") << "Arial" << "Liberation Sans";
        QTest::newRow("MS Sans Serif") << "MS Sans Serif" << "Liberation Sans";
        QTest::newRow("Times New Roman") << "Times New Roman" << "Liberation Sans";
        QTest::newRow("Courier New") << "Courier New" << "Liberation Mono";
    }
    void layoutFacesAreDrawnWithLiberation()
    {
        QFETCH(QString, layoutFace);
        QFETCH(QString, drawnWith);
        const QFont font = ui::reportFont(test::font(layoutFace.toStdString(), 8));
        // QFontInfo names the family really found on the machine, where QFont::family would just
        // repeat the name asked for. The test therefore needs the Liberation fonts installed.
        QCOMPARE(QFontInfo(font).family(), drawnWith);
    }

    void textIsMeasuredInMillimetresWithArialsMetrics()
    {
        // The measure answers in millimetres, while fonts are given in points and their advances
        // in units of the em, so every expected value here goes through both conversions.
        const ui::QtTextMeasure measure;
        const reports::FontSpec arial10 = test::font("Arial", 10);
        // H e l l o advance 1479 + 1139 + 455 + 455 + 1139 of 2048 units to the em; 10 pt is 3.5278 mm.
        const double expected = (1479 + 1139 + 455 + 455 + 1139) / 2048.0 * 10 * 25.4 / 72;
        // The advances add up to 4667 units, or 2.279 em, which at 3.5278 mm to the em makes about
        // 8.04 mm. The tolerance of 0.01 mm leaves no room for widths rounded to whole screen
        // pixels.
        QVERIFY2(qAbs(measure.width("Hello", arial10) - expected) < 0.01, qPrintable(QString::number(measure.width("Hello", arial10)) + " " + QString::number(expected)));
        // Compared without a tolerance of its own, since both names lead to the same drawn face.
        QCOMPARE(measure.width("Hello", test::font("MS Sans Serif", 10)), measure.width("Hello", arial10));
        QVERIFY(measure.width("Hello", test::font("Arial", 10, true)) > expected + 0.1);
        QCOMPARE(measure.width("", arial10), 0.0);
        // Twice the size, twice the width and the line.
        const reports::FontSpec arial20 = test::font("Arial", 20);
        QVERIFY(qAbs(measure.width("Hello", arial20) - 2 * expected) < 0.01);
        QVERIFY(qAbs(measure.lineHeight(arial20) - 2 * measure.lineHeight(arial10)) < 0.01);
        // A line is about 1.15 em of the font: 8 pt rows fit the layouts' 4 mm.
        const double line8 = measure.lineHeight(test::font("Arial", 8));
        // 8 pt is 2.82 mm, and 1.15 times that is about 3.25 mm, in the middle of the range.
        QVERIFY2(line8 > 3.1 && line8 < 3.4, qPrintable(QString::number(line8)));
    }

    // Print Setup's choice is where every report prints from then on, on the
    // report's own paper; once forgotten, a printer starts as Qt makes it.
    void reportsPrintWherePrintSetupChose()
    {
        const TempDir dir("pdf");
        const auto chosenFile = dir.path() / "chosen.pdf";
        QPrinter setup(QPrinter::HighResolution);
        setup.setOutputFormat(QPrinter::PdfFormat);
        setup.setOutputFileName(QString::fromStdString(chosenFile.string()));
        // Grey and portrait are set to be told apart later: the colour mode has to carry over to
        // the prepared printer, while the orientation has to give way to the landscape document.
        setup.setColorMode(QPrinter::GrayScale);
        setup.setPageOrientation(QPageLayout::Portrait);
        ui::setChosenPrinter(setup);
        const auto doc = twoPageDocument(reports::Orientation::Landscape);
        QPrinter printer(QPrinter::HighResolution);
        ui::preparePrinter(printer, doc);
        // Forgotten before the first comparison, because a failing QCOMPARE returns at once and
        // would leave the choice in force for the tests that follow.
        ui::forgetChosenPrinter();

        QCOMPARE(printer.outputFormat(), QPrinter::PdfFormat);
        QCOMPARE(printer.outputFileName(), QString::fromStdString(chosenFile.string()));
        QCOMPARE(printer.colorMode(), QPrinter::GrayScale);
        QCOMPARE(printer.pageLayout().orientation(), QPageLayout::Landscape);
        QCOMPARE(ui::printDocument(doc, printer), QString());
        QCOMPARE(pdfInfo(chosenFile, QStringLiteral("Pages")), QStringLiteral("2"));

        // Prepared after the choice was forgotten, so it must not have inherited the chosen file.
        QPrinter fresh(QPrinter::HighResolution);
        ui::preparePrinter(fresh, doc);
        QVERIFY(fresh.outputFileName().isEmpty());
    }

    void aPdfHoldsEachPagesTextOnItsPageWithTheFontsEmbedded()
    {
        const TempDir dir("pdf");
        const auto pdf = dir.path() / "list.pdf";
        // Success is the empty string, so a failure prints its own message in the comparison.
        QCOMPARE(ui::writePdf(twoPageDocument(), pdf), QString());

        QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("2"));
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Due to Lamb List"));
        QVERIFY2(pdfInfo(pdf, QStringLiteral("Page size")).contains(QStringLiteral("(A4)")),
                 qPrintable(pdfInfo(pdf, QStringLiteral("Page size"))));
        const QString first = pdfPageText(pdf, 1);
        const QString second = pdfPageText(pdf, 2);
        QVERIFY(first.contains(QStringLiteral("FIRST PAGE ROW")) && !first.contains(QStringLiteral("SECOND")));
        QVERIFY(second.contains(QStringLiteral("SECOND PAGE ROW")) && !second.contains(QStringLiteral("FIRST")));
        QVERIFY(second.contains(QStringLiteral("Due to Lamb List")));

        const QString fonts = test::poppler(QStringLiteral("pdffonts"), {}, pdf);
        QVERIFY2(fonts.contains(QStringLiteral("LiberationSans")), qPrintable(fonts));
        // Each font's "emb" column (the fifth from the end) says yes.
        for (const QString& line : fonts.split(u'\n').mid(2, -1)) {
            // Columns are counted from the end because a font's type, such as "CID TrueType", can
            // itself hold a space and shift those before it. From the end come the two numbers of
            // the object ID, then "uni", "sub" and "emb".
            const QStringList columns = line.split(u' ', Qt::SkipEmptyParts);
            // The output ends in a newline, so the last piece of the split is empty and is passed
            // over. The size is tested first to keep the index from going below zero.
            if (!columns.isEmpty()) QVERIFY2(columns.size() > 5 && columns[columns.size() - 5] == u"yes", qPrintable(line));
        }

        // Placed in millimetres from the paper's corner: left text starts at its x,
        // right-aligned text ends at its box's right edge.
        const QRectF row = wordBox(pdf, QStringLiteral("FIRST"));
        QVERIFY2(qAbs(row.left() - 10) < 0.3, qPrintable(QString::number(row.left())));
        QVERIFY2(qAbs(row.top() - 30) < 0.3, qPrintable(QString::number(row.top())));
        const QRectF total = wordBox(pdf, QStringLiteral("Total"));
        // The word's box begins at 100 mm and is 50 mm wide, so its right edge is at 150 mm.
        QVERIFY2(qAbs(total.right() - 150) < 0.3, qPrintable(QString::number(total.right())));
    }

    // A value made smaller to fit its box stands on the line of its neighbours
    // in the column's own size, where it used to hang from their top, raised
    // like an index.
    void aNarrowedValueStandsOnItsNeighboursLine()
    {
        const TempDir dir("pdf");
        const auto pdf = dir.path() / "narrowed.pdf";
        reports::PageDocument doc = reports::PageDocument::a4(reports::Orientation::Portrait, "Narrowed");
        reports::Page page;
        page.items.push_back(test::text(10, 30, 40, "BESIDE"));
        reports::FontSpec small = test::font("Arial", 5);
        page.items.push_back(test::text(60, 30, 40, "OWNLINE", small));
        // Set only after OWNLINE took its copy of the spec, so the two 5 pt texts differ in this
        // field alone: OWNLINE keeps the line of its own size, NARROWED stands on that of 8 pt.
        small.linePointSize = 8;
        page.items.push_back(test::text(110, 30, 40, "NARROWED", small));
        doc.pages.push_back(std::move(page));
        QCOMPARE(ui::writePdf(doc, pdf), QString());

        const ui::QtTextMeasure measure;
        // Texts share a baseline when the smaller one starts lower by the difference of their
        // ascents, which is how far down NARROWED has to be from BESIDE.
        const double lower = measure.ascent(test::font("Arial", 8)) - measure.ascent(test::font("Arial", 5));
        const QRectF beside = wordBox(pdf, QStringLiteral("BESIDE"));
        const QRectF own = wordBox(pdf, QStringLiteral("OWNLINE"));
        const QRectF narrowed = wordBox(pdf, QStringLiteral("NARROWED"));
        QVERIFY2(qAbs(own.top() - beside.top()) < 0.3, qPrintable(QString::number(own.top())));
        QVERIFY2(qAbs(narrowed.top() - (beside.top() + lower)) < 0.1,
                 qPrintable(QStringLiteral("%1 against %2").arg(narrowed.top()).arg(beside.top() + lower)));
        // Keeps the test meaningful: were the shift within the 0.3 mm tolerance used for OWNLINE,
        // a text that hangs and one that stands on the line could not be told apart.
        QVERIFY(lower > 0.5);
    }

    void aLandscapeDocumentPrintsOnLandscapePaper()
    {
        const TempDir dir("pdf");
        const auto pdf = dir.path() / "wide.pdf";
        QCOMPARE(ui::writePdf(twoPageDocument(reports::Orientation::Landscape), pdf), QString());
        const QString size = pdfInfo(pdf, QStringLiteral("Page size"));
        // A4 on its side is 297 by 210 mm, which is 841.9 by 595.3 points.
        QVERIFY2(size.startsWith(QStringLiteral("842 x 595")), qPrintable(size));
    }

    // Three ways for the path to fail: its folder does not exist, its parent is a plain file, or a
    // folder already has the PDF's own name.
    void aPdfThatCannotBeWrittenLeavesNothingAndSaysWhere_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("folder missing") << "missing/list.pdf";
        QTest::newRow("under a file") << "blocker/list.pdf";
        QTest::newRow("a folder's name") << "taken";
    }
    void aPdfThatCannotBeWrittenLeavesNothingAndSaysWhere()
    {
        QFETCH(QString, target);
        const TempDir dir("pdf");
        test::writeFile(dir.path() / "blocker", "not a folder");
        std::filesystem::create_directory(dir.path() / "taken");
        const auto path = dir.path() / target.toStdString();

        const QString failure = ui::writePdf(twoPageDocument(), path);
        QVERIFY(failure.contains(QStringLiteral("could not be written")));
        QVERIFY(failure.contains(QString::fromStdString(path.string())));
        // Only what the test put there.
        int entries = 0;
        // Walks into subfolders as well, so a temporary file left inside "taken" or a "missing"
        // folder made on the way would raise the count above the two entries set up here.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.path())) {
            (void)entry;
            ++entries;
        }
        QCOMPARE(entries, 2);
        QVERIFY(std::filesystem::is_directory(dir.path() / "taken"));
    }

    // The pages are told as they are drawn, and a stop (the user's Cancel)
    // leaves the old PDF as it stood and nothing beside it; a print stops
    // drawing at the step refused and is aborted.
    void aStoppedPdfOrPrintLeavesNothingOfItself()
    {
        const TempDir dir("pdf");
        // The pages' own file lives in a different folder from the PDF, so that counting the
        // entries of `out` says something about writePdf alone.
        const auto doc = test::documentOnDisk(dir.path(), 30);
        const TempDir out("pdfout");
        const auto pdf = out.path() / "cards.pdf";
        std::vector<std::size_t> told;
        // The callback hears how many pages are done before each one is drawn: 30 pages give 30
        // calls, from 0 to 29, never 30. Returning true lets the drawing go on.
        QCOMPARE(ui::writePdf(doc, pdf, [&](std::size_t done, std::size_t total) {
                     told.push_back(done);
                     return total == 30;
                 }),
                 QString());
        QCOMPARE(told.size(), std::size_t{30});
        QCOMPARE(told.back(), std::size_t{29});
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("30"));

        test::writeFile(pdf, "the last whole PDF");
        // Refused at the call with 12 done. The answer is still the empty string, because a stop
        // the user asked for is not reported as a failure.
        QCOMPARE(ui::writePdf(doc, pdf, [](std::size_t done, std::size_t) { return done < 12; }), QString());
        // The old contents survive only if the new PDF does not take the target's place before it
        // is whole.
        QCOMPARE(test::readFile(pdf), std::string("the last whole PDF"));
        int entries = 0;
        for (const auto& entry : std::filesystem::directory_iterator(out.path())) {
            (void)entry;
            ++entries;
        }
        QCOMPARE(entries, 1);

        // Two copies are 60 pages to draw; the print stops at the step refused.
        QPrinter printer(QPrinter::HighResolution);
        printInto(printer, doc, out.path() / "printed.pdf", 2);
        told.clear();
        // The total counts copies, 2 times 30. Calls with 0 to 39 done are accepted and the one
        // with 40 is refused, which makes 41 calls and none after the refusal. This time the
        // vector collects the totals.
        QCOMPARE(ui::printDocument(doc, printer, [&](std::size_t done, std::size_t total) {
                     told.push_back(total);
                     return done < 40;
                 }),
                 QString());
        QCOMPARE(told.size(), std::size_t{41});
        QCOMPARE(told.back(), std::size_t{60});
    }

    void aPrinterGetsEveryPageOncePerCopyAndAFailureIsTold()
    {
        const TempDir dir("print");
        const auto doc = twoPageDocument();
        QPrinter printer(QPrinter::HighResolution);
        const auto pdf = dir.path() / "printed.pdf";
        printInto(printer, doc, pdf, 2);
        QCOMPARE(printer.pageLayout().pageSize().id(), QPageSize::A4);
        QCOMPARE(ui::printDocument(doc, printer), QString());
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("4"));
        // Page 3 of the output is the first page again, so copies come out as whole sets, 1 2 1 2,
        // and not as 1 1 2 2.
        QVERIFY(pdfPageText(pdf, 3).contains(QStringLiteral("FIRST PAGE ROW")));
        QVERIFY(pdfPageText(pdf, 4).contains(QStringLiteral("SECOND PAGE ROW")));

        QPrinter broken(QPrinter::HighResolution);
        printInto(broken, doc, dir.path() / "missing" / "out.pdf");
        const QString failure = ui::printDocument(doc, broken);
        QVERIFY(failure.contains(QStringLiteral("could not be printed")));
        // The failed print must not have created the folder either.
        QVERIFY(!std::filesystem::exists(dir.path() / "missing"));
    }

    // A long report's pages go to the printer and into the PDF one at a time
    // from the file they are kept in; pages that no longer read back are
    // told, and no PDF is left half written.
    void aDocumentKeptOnDiskPrintsPageByPageAndAPageLostIsTold()
    {
        const TempDir dir("pages");
        const TempDir out("pdf");
        const auto doc = test::documentOnDisk(dir.path(), 30);
        // Makes sure the pages really are kept in the file, without which the rest would pass on a
        // document held in memory.
        QVERIFY(doc.pages.onDisk());
        const auto pdf = out.path() / "long.pdf";
        QCOMPARE(ui::writePdf(doc, pdf), QString());
        QCOMPARE(pdfInfo(pdf, QStringLiteral("Pages")), QStringLiteral("30"));
        QVERIFY(pdfPageText(pdf, 17).contains(QStringLiteral("PAGE 17 ROW")));
        QVERIFY(pdfPageText(pdf, 30).contains(QStringLiteral("PAGE 30 ROW")));
        QPrinter printer(QPrinter::HighResolution);
        const auto printed = out.path() / "printed.pdf";
        printInto(printer, doc, printed, 2);
        QCOMPARE(ui::printDocument(doc, printer), QString());
        QCOMPARE(pdfInfo(printed, QStringLiteral("Pages")), QStringLiteral("60"));
        // The first copy takes output pages 1 to 30, so page 48 is page 18 of the second.
        QVERIFY(pdfPageText(printed, 48).contains(QStringLiteral("PAGE 18 ROW")));

        // The document is still alive and has its file open, which is how the helper finds it. The
        // pages were readable up to here, so the failures below come from the cut.
        QVERIFY(test::spoilPagesFile(dir.path()));
        const auto lost = out.path() / "lost.pdf";
        const QString failure = ui::writePdf(doc, lost);
        QVERIFY2(failure.contains(QStringLiteral("could not be read back from their temporary file")),
                 qPrintable(failure));
        QVERIFY(!std::filesystem::exists(lost));
        QPrinter again(QPrinter::HighResolution);
        printInto(again, doc, out.path() / "again.pdf");
        // Printing reads the same pages and has to tell of the loss as well, through its returned
        // message.
        QVERIFY(ui::printDocument(doc, again).contains(QStringLiteral("could not be read back")));
    }
};

VLK_QTEST_MAIN(ReportPainterTest)
#include "reportpainter_test.moc"
