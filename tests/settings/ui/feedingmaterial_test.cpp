// Flock > Feeding Material as its user meets it: a material with its
// supplier and escalation, a purchase that raises the stock and prices the
// ton, a sale whose price is proposed from it, the warning before a purchase
// is edited, and the feeding-material information of a period printed
// through the window to its preview and read back from its PDF.
#include "settings/ui/settingsprocedures.h"

#include "dictionary/generated/GUSER15A.h"
#include "dictionary/generated/GUSER15B.h"
#include "dictionary/generated/GUSER16A.h"
#include "dictionary/generated/GUSER16B.h"
#include "dictionary/generated/GUSER16C.h"
#include "dictionary/generated/GUSER16E.h"
#include "runtime/accesscontrol.h"
#include "runtime/picture.h"
#include "settings/feedingmaterial.h"
#include "settings/feedingstock.h"
#include "support/ownerandclerk.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "ui/reportpainter.h"
#include "ui/reportpreview.h"
#include "ui/reportfixture.h"

#include "groupwindows.h"

#include <QCheckBox>
#include <QRegularExpression>
#include <QTabWidget>
#include <QtTest>

#include <cstdlib>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;
using test::GroupWindows;

namespace {

// The texts the program shows, word for word.
const std::string kEditPurchaseWarning = "Editing the Purchase Record do NOT Alter the Available Tonnage\r"
    "   or Price List record... They have to be altered Manually.";

// Positions of the lists below the materials, used both for following() and for the tabs, so the
// order here must match the order of the tabs.
enum { Purchases = 0, Sales = 1, Consumed = 2, Prices = 3 };

// The date as the forms' date fields take it, without the padding of the picture.
QString dateText(Date date)
{
    return QString::fromStdString(formatPicture(date, "@d06B")).trimmed();
}

// A tonnage at four decimals, the scale the stock is compared at: "0.5" becomes 0.5000. The text
// must be a valid number, since the parsed result is used unchecked.
Decimal tons(const char* text)
{
    return Decimal::parse(text)->rounded(4);
}

}  // namespace

// Each test starts on its own GroupWindows holding one supplier and one buyer. The tests set a
// modal driver before the call that opens a dialog, and read messages through w_->lastText()
// instead of a message box.
class FeedingMaterialTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GroupWindows> w_;
    // Goes through w_, so it can be used only between init() and cleanup().
    DataContext& ctx() { return w_->ctx(); }

private slots:
    // The forms are given codes, not numbers: VOER and KOOP must exist before a test types them,
    // or the look-ups would find no supplier and no buyer.
    void init()
    {
        w_ = std::make_unique<GroupWindows>("feedingmaterial");
        auto supplier = ctx().access<GUSER15A>();
        supplier->clear();
        supplier.rec().SUPNUMB = 1;
        supplier.rec().SUPCODE = "VOER";
        supplier.rec().SUPCOMP = "Voermeule Bpk";
        QCOMPARE(supplier->insert(), 0);
        auto buyer = ctx().access<GUSER15B>();
        buyer->clear();
        buyer.rec().BUYNUMB = 1;
        buyer.rec().BUYCODE = "KOOP";
        buyer.rec().BUYCOMP = "Boere Koop";
        QCOMPARE(buyer->insert(), 0);
    }
    void cleanup()
    {
        // The drivers capture locals of the finished test by reference, so the last one is removed
        // before anything else is done.
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        w_.reset();
    }

    void aMaterialItsPurchaseAndSaleAndItsPrint()
    {
        auto browse = w_->open("BrwFeedingMaterial");
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Feeding Material Records"));
        // With no material yet there is nothing to edit.
        QVERIFY(!browse->editButton()->isEnabled());
        QCOMPARE(browse->listTabs()->count(), 4);
        QCOMPARE(browse->listTabs()->tabText(Prices), QStringLiteral("Price List"));

        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Feeding Material Record"));
            GroupWindows::type(form.editor(GUFMI::MATCODE), QStringLiteral("LUC"));
            GroupWindows::type(form.editor(GUFMI::MATDESC), QStringLiteral("Lucerne bales"));
            QLineEdit* primary = form.editor(GUFMI::PRISUPP);
            GroupWindows::type(primary, QStringLiteral("VOER"));
            // The code is looked up on leaving the field; the company name beside it shows that
            // the supplier was found.
            GroupWindows::leave(primary, form.editor(GUFMI::SECSUPP));
            QCOMPARE(form.description(GUFMI::PRISUPP)->text(), QStringLiteral("Voermeule Bpk"));
            // The percentage opens with the flag only.
            QLineEdit* percentage = form.editor(GUFMI::ESCALPERC);
            QVERIFY(percentage->isReadOnly());
            form.checkBox(GUFMI::ESCALFLAG)->click();
            QVERIFY(!percentage->isReadOnly());
            GroupWindows::type(percentage, QStringLiteral("7.50"));
            QVERIFY(test::screenshot(form, "feeding-material-form.png"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            // The material form stays open after OK, ready for the next record. Cancel closes it,
            // and the insert still counts as Completed because one was added.
            form.cancelButton()->click();
        });
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        QCOMPARE(browse->model().rowCount(), 1);

        // 3 tons for 1000.00: the stock rises by 3, the ton costs 333.33 from that day.
        const Date bought = Date::fromYmd(2024, 6, 1);
        // Unlike the material form, this one is finished by OK, so no Cancel follows.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a Feeding Material Purchase Record"));
            // The purchase takes its material from the highlighted row; the test never types it.
            QCOMPARE(form.editor(QStringLiteral("Feeding Material Code .:"))->text().trimmed(), QStringLiteral("LUC"));
            GroupWindows::type(form.editor(GUFMP::PURDATE), dateText(bought));
            GroupWindows::type(form.editor(GUFMP::SUPNUMB), QStringLiteral("VOER"));
            GroupWindows::type(form.editor(GUFMP::TONNAGE), QStringLiteral("3"));
            GroupWindows::type(form.editor(GUFMP::TOTPRICE), QStringLiteral("1000.00"));
            QVERIFY(test::screenshot(form, "feeding-purchase-form.png"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        QCOMPARE(browse->following(Purchases).run(Request::Insert), Response::Completed);
        QCOMPARE(browse->following(Purchases).model().rowCount(), 1);
        // The first material stored has number 1.
        QCOMPARE(settings::materialStock(ctx(), 1), tons("3"));
        QCOMPARE(browse->following(Prices).model().rowCount(), 1);
        // 1000.00 / 3 = 333.333..., kept as 333.33. The row count checked just before shows that
        // there is a price entry to read.
        QCOMPARE(settings::latestPriceEntry(ctx(), 1)->COSTTON, *Decimal::parse("333.33"));

        // A sale of 2.5 tons is proposed 2.5 x 333.33 as it reaches its price.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            GroupWindows::type(form.editor(GUFMS::SALEDATE), dateText(Date::fromYmd(2024, 6, 10)));
            QLineEdit* buyer = form.editor(GUFMS::BUYNUMB);
            QLineEdit* tonnage = form.editor(GUFMS::TONNAGE);
            GroupWindows::type(buyer, QStringLiteral("KOOP"));
            GroupWindows::leave(buyer, tonnage);
            QCOMPARE(form.description(GUFMS::BUYNUMB)->text(), QStringLiteral("Boere Koop"));
            GroupWindows::type(tonnage, QStringLiteral("2.5"));
            // The price is proposed on leaving the tonnage, so the tonnage has to be typed first.
            // 2.5 x 333.33 = 833.325, which rounds up to 833.33.
            GroupWindows::leave(tonnage, form.editor(GUFMS::TOTPRICE));
            QCOMPARE(form.editor(GUFMS::TOTPRICE)->text().trimmed(), QStringLiteral("833.33"));
            QVERIFY(test::screenshot(form, "feeding-sale-form.png"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        QCOMPARE(browse->following(Sales).run(Request::Insert), Response::Completed);
        // 3 tons bought less 2.5 sold leaves 0.5.
        QCOMPARE(settings::materialStock(ctx(), 1), tons("0.5"));
        // The material's own row shows the new stock as well, without the browse being opened
        // again.
        QCOMPARE(browse->model().text(0, browse->member().columnOf(GUFMI::TONNAGE)).trimmed(), QStringLiteral("0.5000"));

        // Editing the purchase is told first that stock and prices stay.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QVERIFY(form.editor(GUFMP::PURDATE)->isReadOnly());
            form.cancelButton()->click();
        });
        // The form is cancelled, so the purchase keeps its values. The warning is still the last
        // message, as the driver's steps bring up no other.
        browse->following(Purchases).run(Request::Change);
        QCOMPARE(w_->lastText(), QString::fromStdString(kEditPurchaseWarning));
        browse->listTabs()->setCurrentIndex(Purchases);
        QVERIFY(test::screenshot(*browse, "feeding-material.png"));

        // The period's print: the window's dates, then the preview, saved as PDF.
        const std::filesystem::path pdf = w_->set.dir.path() / "feeding.pdf";
        // A failed check inside the driver returns from the lambda only. This flag lets the test
        // itself notice when the preview was never reached.
        bool previewed = false;
        // One driver serves both windows: Print opens the period window, and running that leads to
        // the preview. The type of the dialog decides which steps apply.
        setModalDriver([&](QDialog& dialog) {
            if (auto* period = dynamic_cast<FilterWindow*>(&dialog)) {
                QCOMPARE(period->windowTitle(), QStringLiteral("Print Feeding Material Information"));
                // Entry 1 is the start date and entry 2 the end date; the month holds both the
                // purchase of the 1st and the sale of the 10th.
                period->setDate(1, Date::fromYmd(2024, 6, 1));
                period->setDate(2, Date::fromYmd(2024, 6, 30));
                QVERIFY(test::screenshot(*period, "feeding-material-print.png"));
                period->runPressed();
            } else if (auto* preview = dynamic_cast<ReportPreview*>(&dialog)) {
                previewed = true;
                // An empty string means the PDF was written. It is made here, while the preview
                // and its document still exist.
                QCOMPARE(writePdf(preview->document(), pdf), QString());
                preview->reject();
            }
        });
        browse->printButton()->click();
        QVERIFY(previewed);
        // The target folder comes from the environment, so it is read only when screenshots are
        // wanted. An existing copy is overwritten, as copy_file would otherwise throw on a second
        // run.
        if (test::screenshotsWanted())
            std::filesystem::copy_file(pdf, std::filesystem::path(std::getenv("VLK_SCREENSHOTS")) / "feeding-material.pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        const QString page = test::pdfPageText(pdf, 1);
        QVERIFY2(page.contains(QStringLiteral("Material Purchased/Consumed between 01/06/2024 and 30/06/2024")),
                 qPrintable(page));
        // The material's line in column order: 3.0000 bought, 2.5000 in two columns, 0.5000 left,
        // then the escalation, the supplier and the price with its starting day. " +" accepts
        // column gaps of any width.
        QVERIFY2(page.contains(QRegularExpression(QStringLiteral(
                     "LUC +Lucerne bales +3\\.0000 +2\\.5000 +2\\.5000 +0\\.5000 +Yes +7\\.50 +VOER +01/06/24 +333\\.33"))),
                 qPrintable(page));
    }

    // Characters 2 to 10 govern the material's, purchases' and price list's
    // buttons; the sales' are nobody's to refuse.
    void theRightsOfItsLists()
    {
        // Owned by this test, while the host in w_ lives until cleanup(). The browse is declared
        // later and so is destroyed before it.
        auto users = test::ownerAndClerk(ctx().db());
        w_->host.access = users.get();
        // Three characters for each list, in the order insert, edit, delete. The 0 in sixth place
        // takes away editing a purchase, the 0 in tenth place deleting a price.
        QCOMPARE(users->setRights("BrwFeedingMaterial", "CLERK", "1111101110"), AccessResult::Ok);
        QCOMPARE(users->logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        auto browse = w_->open("BrwFeedingMaterial");
        QVERIFY(browse);
        QVERIFY(browse->following(Purchases).editButton()->isHidden());
        QVERIFY(!browse->following(Purchases).insertButton()->isHidden());
        QVERIFY(!browse->following(Sales).editButton()->isHidden());
        QVERIFY(browse->following(Prices).deleteButton()->isHidden());
        // Hiding the button is not enough: the request itself must be refused when it comes
        // another way.
        QCOMPARE(browse->following(Purchases).run(Request::Change), Response::Cancelled);
        // The host must not keep a pointer to users, which ends with this function.
        w_->host.access = nullptr;
    }

    // A date after the end is told as it is left; empty dates print everything there is.
    void thePeriodsDatesAreCheckedAsTheyAreLeft()
    {
        setModalDriver([&](QDialog& dialog) {
            if (auto* period = dynamic_cast<FilterWindow*>(&dialog)) {
                // The end is set before the start, so that leaving the start date compares 1 July
                // with 30 June and brings the message.
                period->setDate(2, Date::fromYmd(2024, 6, 30));
                period->setDate(1, Date::fromYmd(2024, 7, 1));
                GroupWindows::leave(period->entry(1), period->entry(2));
                QCOMPARE(w_->lastText(), QStringLiteral("The End Date cannot be Before the Start Date"));
                // Both dates are emptied after the message, so the run that follows has no period
                // to limit it.
                period->setText(1, QString());
                period->setText(2, QString());
                period->runPressed();
            } else {
                // Any other dialog, such as the preview, is closed at once; otherwise the call
                // below would wait for it.
                dialog.reject();
            }
        });
        // Closing the preview with reject() does not make the print Cancelled.
        QCOMPARE(settings::PrtFeedingMaterialInformation(ctx(), {}, nullptr), Response::Completed);
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its moc output has to be included after
// it, or the meta-object code would be missing at link time.
VLK_QTEST_MAIN(FeedingMaterialTest)
#include "feedingmaterial_test.moc"
