#include "ui/reportpreview.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBar>
#include <QtTest>

#include <filesystem>
#include <functional>

#include "runtime/windowsettings.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/tempdir.h"
#include "ui/qtreporthost.h"
#include "ui/qtuserport.h"
#include "ui/reportfixture.h"

using namespace vlk;
using Action = vlk::ui::ReportPreview::Action;
using vlk::test::pdfInfo;
using vlk::test::pdfPageText;
using vlk::test::TempDir;

namespace {

// Answers the preview with `script`, the file dialog with `saveAs`, the
// print dialog with `printTo` (2 copies) and keeps the messages shown.
struct Driver {
    std::function<void(ui::ReportPreview&)> script;
    QString saveAs;
    QString printTo;
    QStringList messages;
    QString offered;   // the file the save dialog offered

    void install()
    {
        ui::setModalDriver([this](QDialog& dialog) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                script(*preview);
            } else if (auto* files = dynamic_cast<QFileDialog*>(&dialog)) {
                offered = files->selectedFiles().value(0);
                files->selectFile(saveAs);
                static_cast<QDialog*>(files)->accept();
            } else if (auto* print = dynamic_cast<QPrintDialog*>(&dialog)) {
                // As the user's choice of a printer would set it.
                print->printer()->setOutputFormat(QPrinter::PdfFormat);
                print->printer()->setOutputFileName(printTo);
                print->printer()->setCopyCount(2);
                print->done(QDialog::Accepted);
            } else if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) {
                messages << box->text();
                box->accept();
            }
        });
    }
};

// Answers the file dialog with a path no dialog would offer.
class ChosenFilePort : public ui::QtUserPort {
public:
    explicit ChosenFilePort(std::filesystem::path chosen) : chosen_(std::move(chosen)) {}
    std::optional<std::filesystem::path> chooseFile(std::string_view, const std::filesystem::path&, std::string_view,
                                                    bool) override
    {
        return chosen_;
    }

private:
    std::filesystem::path chosen_;
};

QString nameOf(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// A preview of 40 pages kept in a file, answered by its driver.
struct LongPreview {
    TempDir dir{"pages"};
    reports::PageDocument document = test::documentOnDisk(dir.path(), 40);
    ui::QtUserPort port;
    ui::QtReportHost host{port, {}};
    Driver driver;

    void open()
    {
        driver.install();
        host.preview(document, "PrintLongList");
    }
};

// Pixels of print on the page: anything darker than the grey fill.
int inkIn(const QImage& image)
{
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 100) ++ink;
    return ink;
}

}  // namespace

class ReportPreviewTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        ui::setModalDriver({});
    }

    void opensMaximisedAtFullSizeAndPagesZoomsAndSaves()
    {
        const TempDir dir("preview");
        const auto settings = dir.path() / "VLK.INI";
        const auto saved = dir.path() / "saved.pdf";
        const auto document = test::twoPageDocument();
        ui::QtUserPort port;
        ui::QtReportHost host(port, settings);

        Driver driver;
        driver.saveAs = nameOf(saved);
        bool ran = false;
        driver.script = [&](ui::ReportPreview& preview) {
            ran = true;
            QVERIFY(preview.isMaximized());
            QCOMPARE(preview.zoom(), 1.0);
            QCOMPARE(preview.zoomText()->text(), QStringLiteral("100%"));
            QCOMPARE(preview.pageText()->text(), QStringLiteral("Page 1 of 2"));
            QVERIFY(!preview.action(Action::First)->isEnabled());
            QVERIFY(!preview.action(Action::Previous)->isEnabled());
            // A4 at the screen's own size.
            const double mm = preview.pageView()->logicalDpiX() / 25.4;
            QVERIFY(qAbs(preview.pageView()->width() - 24 - 210 * mm) < 2);
            const int firstInk = inkIn(preview.pageView()->grab().toImage());
            QVERIFY(firstInk > 100);

            preview.action(Action::Next)->trigger();
            QCOMPARE(preview.pageText()->text(), QStringLiteral("Page 2 of 2"));
            QVERIFY(!preview.action(Action::Next)->isEnabled());
            QVERIFY(!preview.action(Action::Last)->isEnabled());
            // "SECOND" is longer than "FIRST": the other page is drawn.
            QVERIFY(inkIn(preview.pageView()->grab().toImage()) > firstInk);
            preview.action(Action::Previous)->trigger();
            QCOMPARE(preview.currentPage(), 1);
            preview.action(Action::Last)->trigger();
            QCOMPARE(preview.currentPage(), 2);
            preview.action(Action::First)->trigger();
            QCOMPARE(preview.currentPage(), 1);

            preview.action(Action::ZoomIn)->trigger();
            QCOMPARE(preview.zoom(), 1.25);
            QCOMPARE(preview.zoomText()->text(), QStringLiteral("125%"));
            preview.action(Action::ZoomOut)->trigger();
            preview.action(Action::ZoomOut)->trigger();
            QCOMPARE(preview.zoom(), 0.75);
            // Fitted into a window the size of a small screen.
            preview.showNormal();
            preview.resize(800, 600);
            QCoreApplication::processEvents();
            preview.action(Action::Fit)->trigger();
            const QWidget* viewport = preview.pageView()->parentWidget();
            QVERIFY(preview.pageView()->width() <= viewport->width());
            QVERIFY(preview.pageView()->height() <= viewport->height());
            QVERIFY(preview.pageView()->height() > viewport->height() - 10);
            preview.showMaximized();
            // From a fitted zoom, one step in goes to the next step above it.
            const double fitted = preview.zoom();
            preview.action(Action::ZoomIn)->trigger();
            QVERIFY(preview.zoom() > fitted);

            preview.action(Action::SavePdf)->trigger();
            QVERIFY(driver.messages.isEmpty());
            // Named by the report's title, as the window is.
            QCOMPARE(QFileInfo(driver.offered).fileName(), QStringLiteral("Due to Lamb List.pdf"));
            QCOMPARE(preview.windowTitle(), QStringLiteral("Report Preview - Due to Lamb List"));
            preview.action(Action::Close)->trigger();
        };
        driver.install();
        host.preview(document, "PrintAttentionsDTL");

        QVERIFY(ran);
        QCOMPARE(pdfInfo(saved, QStringLiteral("Pages")), QStringLiteral("2"));
        QVERIFY(pdfPageText(saved, 2).contains(QStringLiteral("SECOND PAGE ROW")));
        // Its place under the report's name, apart from the progress window's.
        const auto placement = readWindowPlacement(settings, "PrintAttentionsDTL.Preview");
        QVERIFY(placement.has_value());
        QVERIFY(placement->maximized);
        QVERIFY(!readWindowPlacement(settings, "PrintAttentionsDTL").has_value());
    }

    // Restored from maximised, the preview shows a page whole across and as
    // high as its screen: its controls alone asked for the toolbar over a
    // sliver of the page, and a placement saved so is not brought back so.
    void restoredFromMaximisedItStillShowsAPage()
    {
        const TempDir dir("restored");
        const auto settings = dir.path() / "VLK.INI";
        QVERIFY(writeWindowPlacement(settings, "PrintAttentionsDTL.Preview", WindowPlacement{true, false, 0, 0, 910, 109}));
        const auto document = test::twoPageDocument();
        ui::QtUserPort port;
        ui::QtReportHost host(port, settings);
        Driver driver;
        bool ran = false;
        driver.script = [&](ui::ReportPreview& preview) {
            ran = true;
            preview.showNormal();
            QCoreApplication::processEvents();
            const QWidget* viewport = preview.pageView()->parentWidget();
            QVERIFY2(viewport->height() > 200, qPrintable(QString::number(viewport->height())));
            QVERIFY(preview.height() >= preview.screen()->availableGeometry().height() / 2);
            preview.action(Action::Close)->trigger();
        };
        driver.install();
        host.preview(document, "PrintAttentionsDTL");
        QVERIFY(ran);

        const TempDir fresh("fresh");
        ui::QtReportHost first(port, fresh.path() / "VLK.INI");
        ran = false;
        driver.script = [&](ui::ReportPreview& preview) {
            ran = true;
            preview.showNormal();
            QCoreApplication::processEvents();
            const QWidget* viewport = preview.pageView()->parentWidget();
            // Across as the page, within the screen.
            const int across = preview.screen()->availableGeometry().width() * 9 / 10;
            QVERIFY(viewport->width() >= std::min(preview.pageView()->width(), across));
            QVERIFY(preview.height() >= preview.screen()->availableGeometry().height() / 2);
            // Every button of the toolbar in sight where the screen has room for them.
            auto* bar = preview.findChild<QToolBar*>();
            QVERIFY(bar);
            if (bar->sizeHint().width() <= preview.screen()->availableGeometry().width()) {
                const QWidget* close = bar->widgetForAction(preview.action(Action::Close));
                QVERIFY(close && close->isVisible());
                QVERIFY2(close->geometry().right() <= bar->width(), qPrintable(QString::number(bar->width())));
            }
            preview.action(Action::Close)->trigger();
        };
        first.preview(document, "PrintAttentionsDTL");
        QVERIFY(ran);
    }

    // A preview with no place saved yet (a report's first on a station) is
    // placed before it shows: a dialog left to be centred over its parent is
    // moved as it maps, and a window manager then shows it at its own size
    // rather than maximised.
    void opensPlacedWhereNoPlaceWasSaved()
    {
        const TempDir fresh("unplaced");
        const auto document = test::twoPageDocument();
        ui::QtUserPort port;
        QWidget parent;
        parent.setGeometry(300, 200, 400, 300);
        parent.show();
        Driver driver;
        bool ran = false;
        driver.script = [&](ui::ReportPreview& preview) {
            ran = true;
            QVERIFY(preview.isMaximized());
            QCOMPARE(preview.normalGeometry().topLeft(), preview.screen()->availableGeometry().topLeft());
            preview.action(Action::Close)->trigger();
        };
        driver.install();
        ui::ReportPreview window(document, "PrintAttentionsDTL", fresh.path() / "VLK.INI", port, &parent);
        window.runModal();
        QVERIFY(ran);
    }

    void anUnwritablePdfAndAFailedPrinterAreToldAndThePreviewStaysOpen()
    {
        const TempDir dir("preview");
        const auto document = test::twoPageDocument();
        ChosenFilePort port(dir.path() / "missing" / "list.pdf");
        ui::QtReportHost host(port, {});

        Driver driver;
        driver.printTo = nameOf(dir.path() / "missing" / "printed.pdf");
        driver.script = [&](ui::ReportPreview& preview) {
            preview.action(Action::SavePdf)->trigger();
            preview.action(Action::Print)->trigger();
            QVERIFY(preview.isVisible());
            preview.action(Action::Close)->trigger();
        };
        driver.install();
        host.preview(document, "PrintStockmanList");

        QCOMPARE(driver.messages.size(), 2);
        QVERIFY2(driver.messages[0].contains(QStringLiteral("PDF file could not be written")),
                 qPrintable(driver.messages[0]));
        QVERIFY(std::filesystem::is_empty(dir.path()));
        QVERIFY2(driver.messages[1].contains(QStringLiteral("could not be printed")), qPrintable(driver.messages[1]));
    }

    void printSendsEveryPageOncePerCopy()
    {
        const TempDir dir("preview");
        const auto printed = dir.path() / "printed.pdf";
        const auto document = test::twoPageDocument();
        ui::QtUserPort port;
        ui::QtReportHost host(port, {});

        Driver driver;
        driver.printTo = nameOf(printed);
        driver.script = [&](ui::ReportPreview& preview) { preview.action(Action::Print)->trigger(); };
        driver.install();
        host.preview(document, "PrintStockmanList");

        QVERIFY(driver.messages.isEmpty());
        QCOMPARE(pdfInfo(printed, QStringLiteral("Pages")), QStringLiteral("4"));
        QVERIFY(pdfPageText(printed, 3).contains(QStringLiteral("FIRST PAGE ROW")));
    }

    // A form whose caller marks what reached the printer: the dialog opens
    // with the copies asked, and the answer says whether the pages were printed.
    void aPreviewThatAsksTellsWhetherItPrintedWithTheCopiesAsked()
    {
        const TempDir dir("preview");
        const auto document = test::twoPageDocument();
        ui::QtUserPort port;
        ui::QtReportHost host(port, {});
        int offered = 0;
        bool print = true;
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                if (print) preview->action(Action::Print)->trigger();
                preview->action(Action::Close)->trigger();
            } else if (auto* chosen = dynamic_cast<QPrintDialog*>(&dialog)) {
                offered = chosen->printer()->copyCount();
                chosen->printer()->setOutputFormat(QPrinter::PdfFormat);
                chosen->printer()->setOutputFileName(nameOf(dir.path() / "form.pdf"));
                chosen->done(QDialog::Accepted);
            }
        });
        QVERIFY(host.previewToPrint(document, "PrintVozeLambNotificationsPortrait", 3));
        QCOMPARE(offered, 3);
        QCOMPARE(pdfInfo(dir.path() / "form.pdf", QStringLiteral("Pages")), QStringLiteral("6"));

        print = false;
        QVERIFY(!host.previewToPrint(document, "PrintVozeLambNotificationsPortrait", 0));
    }

    // A long report's pages are read back from their file as the user pages
    // to them; a page that no longer reads back is told, shows blank, and the
    // preview stays open.
    void aLongDocumentPagesFromItsFileAndAPageLostIsTold()
    {
        LongPreview t;
        const auto& document = t.document;
        Driver& driver = t.driver;
        driver.saveAs = nameOf(t.dir.path() / "lost.pdf");
        driver.script = [&](ui::ReportPreview& preview) {
            QCOMPARE(preview.pageText()->text(), QStringLiteral("Page 1 of 40"));
            QCOMPARE(preview.shownPage(), document.pages.load(0));
            preview.showPage(27);
            QCOMPARE(preview.shownPage(), document.pages.load(26));
            const int ink = inkIn(preview.pageView()->grab().toImage());
            QVERIFY(ink > 20);
            preview.action(Action::Last)->trigger();
            QCOMPARE(preview.shownPage(), document.pages.load(39));
            QVERIFY(driver.messages.isEmpty());

            QVERIFY(test::spoilPagesFile(t.dir.path()));
            preview.showPage(5);
            QCOMPARE(driver.messages.size(), 1);
            QVERIFY2(driver.messages[0].contains(QStringLiteral("could not be read back")),
                     qPrintable(driver.messages[0]));
            QVERIFY(preview.shownPage().items.empty());
            QVERIFY(inkIn(preview.pageView()->grab().toImage()) < ink);
            // Zooming the blank page tells nothing again.
            preview.action(Action::ZoomIn)->trigger();
            QCOMPARE(driver.messages.size(), 1);
            preview.action(Action::SavePdf)->trigger();
            QCOMPARE(driver.messages.size(), 2);
            QVERIFY(preview.isVisible());
            preview.action(Action::Close)->trigger();
        };
        t.open();
        QVERIFY(!std::filesystem::exists(t.dir.path() / "lost.pdf"));
    }

    // A long report goes to the page typed in the box between the arrows on
    // Enter; a text that names no page of it is told and leaves the page on
    // show; Escape in the box leaves the preview.
    void aPageTypedInItsBoxIsShownOnEnter()
    {
        LongPreview t;
        const auto& document = t.document;
        Driver& driver = t.driver;
        bool left = false;
        driver.script = [&](ui::ReportPreview& preview) {
            QLineEdit* box = preview.pageBox();
            QCOMPARE(box->text(), QStringLiteral("1"));
            box->selectAll();
            QTest::keyClicks(box, QStringLiteral("27"));
            QTest::keyClick(box, Qt::Key_Return);
            QCOMPARE(preview.currentPage(), 27);
            QCOMPARE(preview.shownPage(), document.pages.load(26));
            QCOMPARE(preview.pageText()->text(), QStringLiteral("Page 27 of 40"));
            QVERIFY(test::screenshot(preview, "preview-page-box.png"));
            preview.action(Action::Next)->trigger();
            QCOMPARE(box->text(), QStringLiteral("28"));
            box->setText(QStringLiteral(" 40 "));
            QTest::keyClick(box, Qt::Key_Enter);
            QCOMPARE(preview.currentPage(), 40);
            QVERIFY(driver.messages.isEmpty());

            for (const char* typed : {"0", "41", "2x", ""}) {
                box->setText(QString::fromUtf8(typed));
                QTest::keyClick(box, Qt::Key_Return);
                QCOMPARE(preview.currentPage(), 40);
                QCOMPARE(box->text(), QStringLiteral("40"));
            }
            QCOMPARE(driver.messages.size(), 4);
            QCOMPARE(driver.messages[1], QStringLiteral("Page takes a whole number from 1 to 40, not \"41\""));
            box->setText(QStringLiteral("3"));
            QTest::keyClick(box, Qt::Key_Escape);
            left = !preview.isVisible();
        };
        t.open();
        QVERIFY(left);
    }

    // Page Down scrolls the page on show a screen at a time and at its foot
    // goes on to the head of the next; Page Up comes back up to the foot of
    // the page before; Ctrl+End and Ctrl+Home go to the last and the first
    // page. The keys work from the page box, where the preview opens.
    void thePageKeysGoThroughThePages()
    {
        LongPreview t;
        bool walked = false;
        t.driver.script = [&](ui::ReportPreview& preview) {
            QLineEdit* box = preview.pageBox();
            QApplication::setActiveWindow(&preview);
            box->setFocus();
            QTRY_VERIFY(box->hasFocus());
            QScrollBar* bar = preview.findChild<QScrollArea*>()->verticalScrollBar();
            const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
                QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : box, key, modifiers);
            };
            press(Qt::Key_End, Qt::ControlModifier);
            QCOMPARE(preview.currentPage(), 40);
            press(Qt::Key_Home, Qt::ControlModifier);
            QCOMPARE(preview.currentPage(), 1);
            QVERIFY2(bar->maximum() > 0, "the page is taller than the preview at its own size");
            press(Qt::Key_PageUp);   // at the head of the first page: nothing before it
            QCOMPARE(preview.currentPage(), 1);
            int presses = 0;
            while (preview.currentPage() == 1 && presses < 50) {
                press(Qt::Key_PageDown);
                ++presses;
            }
            QVERIFY(presses > 1);   // the first pressed scrolled down the page
            QCOMPARE(preview.currentPage(), 2);
            QCOMPARE(bar->value(), 0);
            press(Qt::Key_PageUp);
            QCOMPARE(preview.currentPage(), 1);
            QCOMPARE(bar->value(), bar->maximum());
            walked = true;
            preview.action(Action::Close)->trigger();
        };
        t.open();
        QVERIFY(walked);
    }

    void aDocumentWithoutPagesOffersNothingToPrint()
    {
        const reports::PageDocument empty = reports::PageDocument::a4(reports::Orientation::Portrait, "Empty");
        ui::QtUserPort port;
        ui::ReportPreview preview(empty, "PrintEmpty", {}, port);
        QCOMPARE(preview.currentPage(), 0);
        QCOMPARE(preview.pageText()->text(), QStringLiteral("No pages"));
        QVERIFY(!preview.action(Action::Print)->isEnabled());
        QVERIFY(!preview.action(Action::SavePdf)->isEnabled());
        QVERIFY(!preview.action(Action::Next)->isEnabled());
        QVERIFY(!preview.pageBox()->isEnabled());
        preview.showPage(3);
        QCOMPARE(preview.currentPage(), 0);
    }
};

VLK_QTEST_MAIN(ReportPreviewTest)
#include "reportpreview_test.moc"
