// Flock > Semen Stock & Purchases > Stock: a header added for a ram through
// its form is listed at once, a canister added under it gives the header its
// stock, and the Filter button moves through the three lists.
#include <QPushButton>
#include <QtTest>

#include "batch/groups/semenstock.h"
#include "batch/ui/semenstockwindows.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/GDATA02A.h"
#include "runtime/fixedstring.h"
#include "runtime/relationmanager.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "semenwindowfixture.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/reportfixture.h"
#include "ui/reportpainter.h"
#include "ui/reportpreview.h"
#include "ui/updateform.h"

namespace vlk {

using namespace vlk::dict;

// Works the browse opened under "BrwSemenStock" through its own forms and buttons, then checks
// both what is listed and what is stored. Each test starts on a new data set holding a ram, 10,
// and a ewe, 20; sire headers are kept in ADCSS01A and their canisters in ADCSS01B, shown in the
// list under the headers, following(0). A form is modal, so its driver must be set before the call
// that opens it, and its body runs inside that call.
class SemenStockWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SemenWindowSet> w_;
    // Borrowed from w_, which owns the data set: good from init() until cleanup() resets w_.
    test::QtDataSet* set_ = nullptr;

    // Null when the procedure is not registered or its window is no MaintenanceBrowse, so a test
    // verifies the result before using it.
    std::unique_ptr<ui::MaintenanceBrowse> open() { return w_->open(QStringLiteral("BrwSemenStock")); }

    // Reads the header from the store by its animal number and returns a copy, so each call sees
    // what the last save left.
    ADSSH::Record storedHeader(std::uint32_t sire)
    {
        auto h = set_->ctx->access<ADCSS01A>();
        h->clear();
        h.rec().ANIMNUMB = sire;
        // A failing QCOMPARE does a plain return, which a function with a result cannot hold; the
        // lambda gives it a void body. The failure is recorded, but storedHeader() still goes on
        // to its return.
        [&] { QCOMPARE(h->fetch(ADSSH::ANIMNUMBK), 0); }();
        return h.rec();
    }

private slots:
    void init()
    {
        w_ = std::make_unique<test::SemenWindowSet>("semenstock");
        set_ = w_->set.get();
        QVERIFY(w_->addAnimal(10, "RAM10"));
        QVERIFY(w_->addAnimal(20, "EWE20", "001"));
    }
    void cleanup()
    {
        // Runs after a failed test too. A driver may hold references to the test's locals, as the
        // one for the print preview does, so it must not outlast the test.
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        w_.reset();
    }

    void aHeaderAndItsCanisterAddedFromTheBrowse()
    {
        auto browse = open();
        QVERIFY(browse);
        browse->resize(1366, 700);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Semen Stock Statistics - Only Animals with Semen Stock"));
        // Nothing is stored yet: init() adds animals but no header.
        QCOMPARE(browse->model().rowCount(), 0);

        test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Semen Stock record"));
            test::typeInto(form.editor(ui::heldField(0)), QStringLiteral("RAM10"));
            // The ram is entered by his identity while the header keeps his number; moving the
            // focus on is what has the typed identity taken up. RAM10 ends as ANIMNUMB 10, the key
            // read back below.
            test::leaveFor(form.editor(ui::heldField(0)), form.editor(ADSSH::STRAWIDEN));
            test::typeInto(form.editor(ADSSH::STRAWIDEN), QStringLiteral("DOR-77"));
            test::typeInto(form.editor(ADSSH::STRAWCOLOUR), QStringLiteral("BLUE"));
            // The total used is taken in the field's whole range, to the hundredth.
            test::typeInto(form.editor(ADSSH::SEMUSED), QStringLiteral("1234567.25"));
            QVERIFY(test::screenshot(form, "semenstock-header-form.png"));
            form.okButton()->click();
        });
        // Returns only once the form has closed, so the driver's checks have run by the next line.
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        QCOMPARE(browse->model().rowCount(), 1);   // listed at once, though it has no stock

        ui::ListPane& details = browse->following(0);
        test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Detail Semen Stock record"));
            QVERIFY(test::screenshot(form, "semenstock-detail-form.png"));
            test::typeInto(form.editor(ADSSD::FLASK), QStringLiteral("F1"));
            test::typeInto(form.editor(ADSSD::CANISTER), QStringLiteral("A"));
            test::typeInto(form.editor(ADSSD::SEMSTOCK), QStringLiteral("12"));
            form.okButton()->click();
        });
        // The canister goes under the header highlighted above, here the one just added.
        QCOMPARE(details.run(Request::Insert), Response::Completed);
        QCOMPARE(details.browse().model().rowCount(), 1);
        // No stock was typed in the header's form, so this comes from the canister: 12 straws are
        // 1200 hundredths, or 12.00.
        QCOMPARE(storedHeader(10).SEMSTOCK, Decimal::fromUnits(1200, 2));
        // 1234567.25 is 123456725 hundredths; adding the canister must leave the figure typed in
        // the header as it was.
        QCOMPARE(storedHeader(10).SEMUSED, Decimal::fromUnits(123456725, 2));
        QCOMPARE(std::string(clip(storedHeader(10).STRAWIDEN)), std::string("DOR-77"));
        QVERIFY(test::screenshot(*browse, "semenstock-browse.png"));
        // The sires are found by what is typed in the identity's entry.
        QVERIFY(browse->browse().locatorEntry());
        QCOMPARE(browse->browse().locatorPrompt()->text(), QStringLiteral("Find by Identity Number .:"));
    }

    // The list's sire whose header another user deleted meanwhile: the
    // canister's Insert says so and opens no form that could never be saved.
    void aCanisterOfAHeaderDeletedMeanwhileIsRefusedWithItsReason()
    {
        auto h = set_->ctx->access<ADCSS01A>();
        h->clear();
        h.rec().ANIMNUMB = 10;
        // The browse opens on animals with stock only, so the header needs some, 5.00 here, to be
        // listed at all.
        h.rec().SEMSTOCK = Decimal::fromUnits(500, 2);
        QCOMPARE(h->insert(), 0);
        auto browse = open();
        QVERIFY(browse);
        QCOMPARE(browse->model().rowCount(), 1);
        // The header is read again by its key so that it is the current record when the relation
        // removes it. The browse is already open and goes on listing the sire.
        h->clear();
        h.rec().ANIMNUMB = 10;
        QCOMPARE(h->fetch(ADSSH::ANIMNUMBK), 0);
        QCOMPARE(set_->ctx->relation(ADCSS01A::decl()).remove(), 0);
        bool formShown = false;
        // Stands by for a form that should not come: it notes the form and cancels it, so that the
        // Insert below can return and the test can fail on formShown.
        test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
            formShown = true;
            form.cancelButton()->click();
        });
        // Emptied so that the message read below can only come from this Insert.
        set_->port.clear();
        QCOMPARE(browse->following(0).run(Request::Insert), Response::Cancelled);
        QVERIFY(!formShown);
        QCOMPARE(set_->port.lastMessage().text, std::string(batch::CanisterHeaderGoneText));
        QCOMPARE(set_->ctx->access<ADCSS01B>()->recordCount(), 0);
    }

    void aFemaleIsRefusedAsTheSire()
    {
        auto browse = open();
        QVERIFY(browse);
        test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
            set_->port.clear();
            test::typeInto(form.editor(ui::heldField(0)), QStringLiteral("EWE20"));
            // The gender is checked as the identity is left, not at OK: the message comes and the
            // entry is emptied while the form stays open.
            test::leaveFor(form.editor(ui::heldField(0)), form.editor(ADSSH::STRAWIDEN));
            QCOMPARE(QString::fromStdString(set_->port.lastMessage().text),
                     QStringLiteral("The Selected Animal is not a Male Animal"));
            QCOMPARE(form.editor(ui::heldField(0))->text().trimmed(), QString());
            form.cancelButton()->click();
        });
        QCOMPARE(browse->run(Request::Insert), Response::Cancelled);
        QCOMPARE(set_->ctx->access<ADCSS01A>()->recordCount(), 0);
    }

    void theFilterMovesThroughTheThreeLists()
    {
        auto h = set_->ctx->access<ADCSS01A>();
        h.rec().ANIMNUMB = 10;
        QCOMPARE(h->insert(), 0);   // no stock; the ram is active
        auto browse = open();
        QVERIFY(browse);
        QCOMPARE(browse->model().rowCount(), 0);
        QPushButton* filter = nullptr;
        // Found by its opening caption, then kept by pointer, because the caption changes with the
        // clicks below.
        for (auto* b : browse->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Filtered")) filter = b;
        QVERIFY(filter);
        filter->click();
        QCOMPARE(browse->windowTitle(),
                 QStringLiteral("Browse Semen Stock Statistics - All the Animals with Semen Stock Statistics"));
        QCOMPARE(filter->text(), QStringLiteral("Set Filter"));
        // This list asks for no stock, so the header hidden at opening now shows.
        QCOMPARE(browse->model().rowCount(), 1);
        filter->click();
        QCOMPARE(browse->windowTitle(),
                 QStringLiteral("Browse Semen Stock Statistics - Active Breeding Sires and/or Animals with Semen Stock"));
        QCOMPARE(filter->text(), QStringLiteral("Filtered"));
        // Still listed without stock, because addAnimal() made the ram active; the first list
        // would leave him out.
        QCOMPARE(browse->model().rowCount(), 1);

        // Print: the rows listed, under the filter's subtitle.
        const std::filesystem::path pdf = set_->dir.path() / "stock.pdf";
        bool previewed = false;
        // The preview is modal: its document is written out while it exists, then it is closed so
        // that the click on Print can return.
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                previewed = true;
                QCOMPARE(ui::writePdf(preview->document(), pdf), QString());
                preview->reject();
            }
        });
        browse->printButton()->click();
        QVERIFY(previewed);
        if (test::screenshotsWanted())
            std::filesystem::copy_file(pdf, std::filesystem::path(std::getenv("VLK_SCREENSHOTS")) / "semenstock.pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        const QString page = test::pdfPageText(pdf, 1);
        QVERIFY2(page.contains(QStringLiteral("Active Breeding Sires and/or Animals with Semen Stock")), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("RAM10")), qPrintable(page));
    }

    // The list built anew by the filter: the canisters under it are those of
    // the sire now highlighted, not of the one it listed before.
    void theCanistersFollowTheSireAFilterHighlights()
    {
        QVERIFY(w_->addAnimal(30, "RAM30"));
        // Writes a header and one canister straight to the store, with no form to carry the stock
        // up, so both get the same figure. It is given in hundredths: 500 is 5.00 straws.
        const auto sire = [this](std::uint32_t number, std::int64_t straws, const char* flask) {
            auto h = set_->ctx->access<ADCSS01A>();
            h->clear();
            h.rec().ANIMNUMB = number;
            h.rec().SEMSTOCK = Decimal::fromUnits(straws, 2);
            QCOMPARE(h->insert(), 0);
            auto d = set_->ctx->access<ADCSS01B>();
            d->clear();
            d.rec().STKNUMB = number;
            d.rec().ANIMNUMB = number;
            d.rec().FLASK = flask;
            d.rec().CANISTER = "A";
            d.rec().SEMSTOCK = Decimal::fromUnits(straws, 2);
            QCOMPARE(d->insert(), 0);
        };
        sire(10, 0, "EMPTY");
        sire(30, 500, "FULL");
        auto browse = open();
        QVERIFY(browse);
        ui::ListPane& details = browse->following(0);
        // Reads the first cell of the pane's first row anew at each call. Each sire has one
        // canister, so its flask tells whose canisters are shown.
        const auto flask = [&details] {
            return details.browse().model().data(details.browse().model().index(0, 0)).toString().trimmed();
        };
        QCOMPARE(browse->model().rowCount(), 1);   // RAM30 alone has stock
        QCOMPARE(flask(), QStringLiteral("FULL"));
        // One click takes the list from stock only to all headers, which brings in RAM10 beside
        // RAM30.
        for (auto* b : browse->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Filtered")) b->click();
        QCOMPARE(browse->model().rowCount(), 2);
        // Which row keeps the highlight depends on the store; the canisters are the highlighted sire's.
        const int row = browse->browse().currentRow();
        const QString highlighted = browse->model().data(browse->model().index(row, 0)).toString().trimmed();
        // The expected flask follows from the highlighted row: EMPTY for RAM10, FULL for RAM30.
        QCOMPARE(flask(), highlighted == QStringLiteral("RAM10") ? QStringLiteral("EMPTY") : QStringLiteral("FULL"));
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::SemenStockWindowTest)
#include "semenstock_test.moc"
