// Flock > Semen Stock & Purchases > Purchases as a new user works it: a
// purchase typed in (a wrong delivered quantity first), its straws in the
// stock; a late delivery of what was outstanding; the flask/canister option
// for a sire with several; a late delivery whose supplier is gone refused.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <optional>

#include "batch/groups/semenpurchases.h"
#include "batch/groups/semenstock.h"
#include "batch/ui/semenstockwindows.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/ADCSS02A.h"
#include "dictionary/generated/ADCSS03A.h"
#include "dictionary/generated/GUSER03A.h"
#include "dictionary/generated/HDATA01B.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "semenwindowfixture.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/storesql.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/lookupwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/updateform.h"

namespace vlk {

using namespace vlk::dict;

namespace {

// Fields 0 to 4 are held by the form and are not columns of the purchase record, so they have no
// ADSPU id. The numbers have to match the order in which the form numbers its held fields; field 2
// is used once below, by its number.
constexpr FieldId kSire = ui::heldField(0);
constexpr FieldId kStrawIdentity = ui::heldField(1);
constexpr FieldId kFlask = ui::heldField(3);
constexpr FieldId kCanister = ui::heldField(4);

// The text of a date as the form takes and shows it. The tests both type it and compare with it,
// so the two sides keep one format.
QString day(Date d)
{
    return QString::fromStdString(reproduction::messageDate(d));
}

// Searches all descendants and returns the first button whose text matches exactly, or null when
// there is none.
QPushButton* buttonOf(QWidget& w, const QString& text)
{
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

}  // namespace

// Each test puts purchases in the store with book() or types them into the form, works the browse,
// then reads the header, flask detail and supplier rows back to see what was booked. Forms are
// modal, so the code that works a form is registered before the call that opens it.
class SemenPurchasesWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SemenWindowSet> w_;
    // Borrowed from w_, which owns it: valid from init() until cleanup() resets w_.
    test::QtDataSet* set_ = nullptr;

    std::unique_ptr<ui::MaintenanceBrowse> open() { return w_->open(QStringLiteral("BrwSemenPurchases")); }
    DataContext& ctx() { return *set_->ctx; }

    // Stock on RAM10's header, or -1 when he has no header, so that a missing header cannot pass
    // for a stock of nought. The fetched record stays in the table's buffer, which the first test
    // reads afterwards.
    Decimal headerStock()
    {
        auto h = ctx().access<ADCSS01A>();
        h->clear();
        h.rec().ANIMNUMB = 10;
        return h->fetch(ADSSH::ANIMNUMBK) == 0 ? h.rec().SEMSTOCK : Decimal::fromUnits(-1, 0);
    }
    // The sire's detail in that flask and canister, if he has one.
    std::optional<ADSSD::Record> detail(const char* flask, const char* canister)
    {
        // The key is animal, flask and canister together, so the same canister name in another
        // flask is another detail. The record is returned as a copy, which later fetches on the
        // table do not change.
        auto d = ctx().access<ADCSS01B>();
        d->clear();
        d.rec().ANIMNUMB = 10;
        d.rec().FLASK = flask;
        d.rec().CANISTER = canister;
        if (d->fetch(ADSSD::ANIMNUMBFLASKCANISTERK) != 0) return std::nullopt;
        return d.rec();
    }
    // RAM10 from GENET, three straws ordered and delivered today; the focus on the flask.
    void typeThreeStraws(ui::UpdateForm& form)
    {
        test::typeInto(form.editor(kSire), QStringLiteral("RAM10"));
        // Leaving a field is what runs its checks and fills the fields that depend on it, so the
        // sire and the agent are each left before the next one is typed.
        test::leaveFor(form.editor(kSire), form.editor(ADSPU::AGTNUMB));
        test::typeInto(form.editor(ADSPU::AGTNUMB), QStringLiteral("GENET"));
        test::leaveFor(form.editor(ADSPU::AGTNUMB), form.editor(ADSPU::QNTORDERED));
        test::typeInto(form.editor(ADSPU::QNTORDERED), QStringLiteral("3"));
        test::typeInto(form.editor(ADSPU::QNTDELIVERED), QStringLiteral("3"));
        test::typeInto(form.editor(ADSPU::PURCDATE), day(Date::today()));
        test::leaveFor(form.editor(ADSPU::PURCDATE), form.editor(kFlask));
    }
    // A purchase of ordered and delivered straws into F1/C1, ten days ago.
    void book(std::uint16_t ordered, std::uint16_t delivered, const char* flask = "F1")
    {
        // Flask and canister have no place in the purchase record; they reach the booking through
        // this shared object, which has to be filled before the member that works with it is used
        // for the insert.
        auto booking = std::make_shared<batch::PurchaseBooking>();
        booking->flask = flask;
        booking->canister = "C1";
        const FormMember member = batch::semenPurchaseMember(booking);
        // Goes through insertRecord with the purchase member, not a bare insert, so that the
        // header, the flask detail and the supplier row are written along with the purchase. For
        // example book(10, 4) leaves a stock of 4.00 and 6 straws outstanding.
        auto p = ctx().access<ADCSS03A>();
        p->clear();
        p.rec().ANIMNUMB = 10;
        p.rec().AGTNUMB = 1;
        p.rec().QNTORDERED = ordered;
        p.rec().QNTDELIVERED = delivered;
        p.rec().SEMPRICE = Decimal::fromUnits(1000, 2);
        // Ten days back leaves room for later delivery dates, and for one at 11 days that falls
        // before the purchase and has to be refused.
        p.rec().PURCDATE = Date::today().addDays(-10);
        QCOMPARE(insertRecord(ctx(), member, WindowRights{nullptr, member.rights}), 0);
    }

private slots:
    // QtTest runs this before each test, so every test starts from a new set with one agent, one
    // ram and one ewe, and no purchases. Row counts and stocks below rely on that.
    void init()
    {
        w_ = std::make_unique<test::SemenWindowSet>("semenpurchases");
        set_ = w_->set.get();
        QVERIFY(w_->addAgent());
        QVERIFY(w_->addAnimal(10, "RAM10"));
        QVERIFY(w_->addAnimal(20, "EWE20", "001"));
    }
    void cleanup()
    {
        // The driver goes first: the functions given to it hold references to locals of the test
        // that has just ended, and must not be called again.
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        w_.reset();
    }

    void aNewUserBooksAPurchaseFromTheMenu()
    {
        auto browse = open();
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Semen Purchase Statistics"));
        QVERIFY(buttonOf(*browse, QStringLiteral("Late Deliveries")));
        // Registered before run(), which opens the form and does not return until it is closed;
        // all that happens in the form is therefore done in here.
        test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Semen Purchase record"));
            QVERIFY(form.editor(kStrawIdentity)->isReadOnly());
            // A ewe is refused, the ram taken; he has no stock yet, so his straws are typed.
            test::typeInto(form.editor(kSire), QStringLiteral("EWE20"));
            test::leaveFor(form.editor(kSire), form.editor(ADSPU::AGTNUMB));
            QCOMPARE(set_->port.lastMessage().text, std::string(batch::NotAMaleText));
            test::typeInto(form.editor(kSire), QStringLiteral("RAM10"));
            test::leaveFor(form.editor(kSire), form.editor(kStrawIdentity));
            // The straw identity was read-only when the form opened. It opens for typing only now,
            // because a sire without a stock header has no straws named yet.
            QVERIFY(!form.editor(kStrawIdentity)->isReadOnly());
            test::typeInto(form.editor(kStrawIdentity), QStringLiteral("St10"));
            test::typeInto(form.editor(ui::heldField(2)), QStringLiteral("RED"));
            test::typeInto(form.editor(ADSPU::AGTNUMB), QStringLiteral("GENET"));
            test::leaveFor(form.editor(ADSPU::AGTNUMB), form.editor(ADSPU::QNTORDERED));
            QCOMPARE(form.description(ADSPU::AGTNUMB)->text(), QStringLiteral("Genetics Co-op"));
            test::typeInto(form.editor(ADSPU::QNTORDERED), QStringLiteral("10"));
            // 12 delivered of 10 ordered is refused when the field is left; 4 is taken and leaves
            // 10 - 4 = 6 outstanding.
            test::typeInto(form.editor(ADSPU::QNTDELIVERED), QStringLiteral("12"));
            test::leaveFor(form.editor(ADSPU::QNTDELIVERED), form.editor(ADSPU::SEMPRICE));
            QCOMPARE(set_->port.lastMessage().text, std::string(batch::OverOrderedText));
            test::typeInto(form.editor(ADSPU::QNTDELIVERED), QStringLiteral("4"));
            test::leaveFor(form.editor(ADSPU::QNTDELIVERED), form.editor(ADSPU::SEMPRICE));
            QCOMPARE(form.editor(ADSPU::QNTOUTSTANDING)->text().trimmed(), QStringLiteral("6"));
            test::typeInto(form.editor(ADSPU::SEMPRICE), QStringLiteral("12.50"));
            // Tomorrow is refused as a purchase date. Once today is accepted, the delivery date is
            // filled with the same day without being typed.
            test::typeInto(form.editor(ADSPU::PURCDATE), day(Date::today().addDays(1)));
            test::leaveFor(form.editor(ADSPU::PURCDATE), form.editor(kFlask));
            QCOMPARE(set_->port.lastMessage().text, std::string(batch::FuturePurchaseText));
            test::typeInto(form.editor(ADSPU::PURCDATE), day(Date::today()));
            test::leaveFor(form.editor(ADSPU::PURCDATE), form.editor(kFlask));
            QCOMPARE(form.editor(ADSPU::DELIVDATE)->text(), form.editor(ADSPU::PURCDATE)->text());
            test::typeInto(form.editor(kFlask), QStringLiteral("f1"));
            test::typeInto(form.editor(kCanister), QStringLiteral("C1"));
            form.memoEditor(ADSPU::Remarks)->setPlainText(QStringLiteral("First straws of the ram"));
            form.resize(form.width(), std::min(form.height(), 740));
            QVERIFY(test::screenshot(form, "semenpurchases-form.png"));
            form.okButton()->click();
            // OK saves the record and keeps the form open for the next purchase, which is why it
            // counts what it added and has to be cancelled to end the run.
            QCOMPARE(form.added(), 1);
            // The next purchase: the same agent and date, the sire cleared.
            QCOMPARE(form.editor(ADSPU::AGTNUMB)->text().trimmed(), QStringLiteral("GENET"));
            QCOMPARE(form.editor(ADSPU::PURCDATE)->text(), day(Date::today()));
            QCOMPARE(form.editor(kSire)->text().trimmed(), QString());
            QCOMPARE(form.editor(kFlask)->text().trimmed(), QString());
            form.cancelButton()->click();
        });
        // Completed although the form was closed with Cancel: one purchase had been added before
        // that.
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        QCOMPARE(browse->model().rowCount(), 1);
        QCOMPARE(browse->model().data(browse->model().index(0, 0)).toString().trimmed(), QStringLiteral("RAM10"));
        QCOMPARE(browse->model().data(browse->model().index(0, 1), Qt::DecorationRole).value<QIcon>().isNull(), false);
        // Only the 4 straws delivered go into the stock, not the 10 ordered. Stocks have two
        // decimals, so 400 units are 4.00.
        QCOMPARE(headerStock(), Decimal::fromUnits(400, 2));
        // No fetch here: the record read is the one headerStock() has just fetched, so that call
        // has to come first.
        auto h = ctx().access<ADCSS01A>();
        QCOMPARE(clip(h.rec().STRAWIDEN), std::string_view("St10"));
        // Typed "f1": flasks are kept in capitals.
        const auto d = detail("F1", "C1");
        QVERIFY(d);
        // The supplier row is kept for each pair of agent and animal, and carries the straws still
        // to come: 10 - 4 = 6.
        auto s = ctx().access<ADCSS02A>();
        s->clear();
        s.rec().AGTNUMB = 1;
        s.rec().ANIMNUMB = 10;
        QCOMPARE(s->fetch(ADSSA::AGTANIMNUMBK), 0);
        QCOMPARE(s.rec().TOTSEMOUTSTD, Decimal::fromInt(6));
        browse->resize(1366, 600);
        QVERIFY(test::screenshot(*browse, "semenpurchases-browse.png"));
    }

    // Of 6 outstanding, 7 are refused and 4 booked; the only flask is proposed.
    void aLateDeliveryBooksWhatWasOutstanding()
    {
        book(10, 4);
        auto browse = open();
        QVERIFY(browse);
        QCOMPARE(browse->model().rowCount(), 1);
        // Set inside the form's function. Without it the test would go on, with none of the form's
        // checks made, if the button opened no form.
        bool opened = false;
        test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
            opened = true;
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit the Semen Purchase record"));
            QVERIFY(form.editor(kSire)->isReadOnly());
            QVERIFY(form.editor(ADSPU::QNTORDERED)->isReadOnly());
            QCOMPARE(form.editor(kFlask)->text().trimmed(), QStringLiteral("F1"));
            // What is typed here is this delivery alone, not the total. It is held against the 6
            // outstanding: 7 is refused, 4 leaves 2.
            test::typeInto(form.editor(ADSPU::QNTDELIVERED), QStringLiteral("7"));
            test::leaveFor(form.editor(ADSPU::QNTDELIVERED), form.editor(ADSPU::DELIVDATE));
            QCOMPARE(set_->port.lastMessage().text, std::string(batch::OverOutstandingText));
            test::typeInto(form.editor(ADSPU::QNTDELIVERED), QStringLiteral("4"));
            test::leaveFor(form.editor(ADSPU::QNTDELIVERED), form.editor(ADSPU::DELIVDATE));
            QCOMPARE(form.editor(ADSPU::QNTOUTSTANDING)->text().trimmed(), QStringLiteral("2"));
            // The purchase was booked ten days ago, so a delivery eleven days ago would come
            // before it.
            test::typeInto(form.editor(ADSPU::DELIVDATE), day(Date::today().addDays(-11)));
            test::leaveFor(form.editor(ADSPU::DELIVDATE), form.editor(kFlask));
            QCOMPARE(set_->port.lastMessage().text, std::string(batch::EarlierDeliveryText));
            test::typeInto(form.editor(ADSPU::DELIVDATE), day(Date::today()));
            test::leaveFor(form.editor(ADSPU::DELIVDATE), form.editor(kFlask));
            QVERIFY(test::screenshot(form, "semenpurchases-late.png"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        browse->browse().setCurrentRow(0);
        QPushButton* late = buttonOf(*browse, QStringLiteral("Late Deliveries"));
        QVERIFY(late);
        late->click();
        QVERIFY(opened);
        // The 4 straws of the first delivery and the 4 of this one make 8.00. The row in the
        // browse shows the same: 8 delivered in column 4 and 2 outstanding in column 5.
        QCOMPARE(headerStock(), Decimal::fromUnits(800, 2));
        QCOMPARE(browse->model().data(browse->model().index(0, 4)).toString().trimmed(), QStringLiteral("8"));
        QCOMPARE(browse->model().data(browse->model().index(0, 5)).toString().trimmed(), QStringLiteral("2"));

        // Edit warns that the stock is not corrected; Cancel leaves all as it was.
        set_->port.clear();
        test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit the Semen Purchase record"));
            QVERIFY(form.editor(kFlask)->isHidden());   // a change books nothing
            QVERIFY(form.editor(kStrawIdentity)->isReadOnly());
            QVERIFY(test::screenshot(form, "semenpurchases-edit.png"));
            form.cancelButton()->click();
        });
        browse->run(Request::Change);
        QCOMPARE(set_->port.messages().front().text, std::string(batch::EditPurchaseWarning));
        QCOMPARE(headerStock(), Decimal::fromUnits(800, 2));
    }

    // A supplier without semen available asks before the agent is taken, and
    // an inactive sire whether to make him active, before anything is written.
    void theQuestionsComeBeforeTheBooking()
    {
        // This booking comes before the updates below: it makes the supplier row that is to be
        // marked, and the one flask that the form then proposes.
        book(1, 1);
        // The number of the code is looked up by category, breed and system code and then written
        // into the supplier row, so the test does not depend on how the codes are numbered.
        auto code = ctx().access<GDSCDE99>();
        code.rec().CATEGORY = "SEMC";
        code.rec().BRDCODE = "000";
        code.rec().SYSCODE = "000";
        QCOMPARE(code->fetch(GDSCDZ::CATEGORYBREEDSYSCODEK), 0);
        QCOMPARE(ctx().db().exec(
                     test::onStore(ctx(), "UPDATE ADCSS02A SET SEMAVAIL = " + std::to_string(code.rec().SCNUMBER))),
                 0);
        QCOMPARE(ctx().db().exec(test::onStore(ctx(), "UPDATE ADATA01A SET ACTSTATUS = 0 WHERE ANIMNUMB = 10")), 0);
        auto browse = open();
        QVERIFY(browse);
        test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
            test::typeInto(form.editor(kSire), QStringLiteral("RAM10"));
            test::leaveFor(form.editor(kSire), form.editor(ADSPU::AGTNUMB));
            QCOMPARE(form.editor(kFlask)->text().trimmed(), QStringLiteral("F1"));   // his only flask
            test::typeInto(form.editor(ADSPU::AGTNUMB), QStringLiteral("GENET"));
            set_->port.clear();
            // No sends the user back to the agent. The focus may come back only after events have
            // been handled, so it is waited for. Leaving the field again puts the question again,
            // and Yes lets the agent through.
            set_->port.answer(Button::No);
            test::leaveFor(form.editor(ADSPU::AGTNUMB), form.editor(ADSPU::QNTORDERED));
            QCOMPARE(set_->port.lastMessage().text, std::string(batch::NoSemenAvailableQuestion));
            QTRY_VERIFY(form.editor(ADSPU::AGTNUMB)->hasFocus());
            set_->port.answer(Button::Yes);
            test::leaveFor(form.editor(ADSPU::AGTNUMB), form.editor(ADSPU::QNTORDERED));
            test::typeInto(form.editor(ADSPU::QNTORDERED), QStringLiteral("2"));
            test::typeInto(form.editor(ADSPU::QNTDELIVERED), QStringLiteral("2"));
            // A price past a million is typed whole: the field holds it.
            test::typeInto(form.editor(ADSPU::SEMPRICE), QStringLiteral("4999990.00"));
            test::typeInto(form.editor(ADSPU::PURCDATE), day(Date::today()));
            test::leaveFor(form.editor(ADSPU::PURCDATE), form.editor(kFlask));
            // Cleared just before OK, so that the first message is the question about the inactive
            // sire; the Yes queued here is its answer.
            set_->port.clear();
            set_->port.answer(Button::Yes);
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            QCOMPARE(set_->port.messages().front().text, std::string(batch::MakeActiveQuestion));
            form.cancelButton()->click();
        });
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        // The Yes was carried out: the sire set to 0 above is active again, and the stock is 1 + 2
        // = 3.00.
        QCOMPARE(int(reproduction::readAnimal(ctx(), 10)->ACTSTATUS), 1);
        QCOMPARE(headerStock(), Decimal::fromUnits(300, 2));
        auto s = ctx().access<ADCSS02A>();
        s->clear();
        s.rec().AGTNUMB = 1;
        s.rec().ANIMNUMB = 10;
        QCOMPARE(s->fetch(ADSSA::AGTANIMNUMBK), 0);
        QCOMPARE(s.rec().CURSEMPRICE, Decimal::fromUnits(499999000, 2));
    }

    // The pick list: cancelled, the flask and canister are typed again; a
    // flask picked from it takes the straws.
    void thePickListGivesTheFlaskOrSendsTheUserBack()
    {
        book(2, 2, "F1");
        book(2, 2, "F2");
        int picks = 0;
        // One function serves three kinds of window and is called again while an earlier call
        // still runs: the form's canister opens the option window, and that leads to the pick
        // list. The window's type tells which one it is, and the option window is what remains
        // after the two casts.
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* lookup = dynamic_cast<ui::LookupWindow*>(&dialog)) {
                QCOMPARE(lookup->model().rowCount(), 2);
                // The first time the list is cancelled; the second time its second row is taken,
                // which is F2/C1.
                if (++picks == 1) {
                    lookup->reject();
                    return;
                }
                lookup->browse().setCurrentRow(1);
                lookup->selectHighlighted();
                return;
            }
            if (auto* form = dynamic_cast<ui::UpdateForm*>(&dialog)) {
                typeThreeStraws(*form);
                // F9/C9 is a pair the sire does not have, so each attempt opens the option window
                // and the list before leaveFor() returns. The first attempt ends with the flask
                // emptied, the second with F2/C1 in place of what was typed.
                for (int attempt = 0; attempt < 2; ++attempt) {
                    // Back from the pick list, the form is the active window again.
                    QApplication::setActiveWindow(form);
                    QTRY_VERIFY(form->isActiveWindow());
                    test::typeInto(form->editor(kFlask), QStringLiteral("F9"));
                    test::typeInto(form->editor(kCanister), QStringLiteral("C9"));
                    test::leaveFor(form->editor(kCanister), form->okButton());
                    // The pick list cancelled: both typed again.
                    if (attempt == 0) QCOMPARE(form->editor(kFlask)->text().trimmed(), QString());
                }
                QCOMPARE(picks, 2);
                QCOMPARE(form->editor(kFlask)->text().trimmed(), QStringLiteral("F2"));
                QCOMPARE(form->editor(kCanister)->text().trimmed(), QStringLiteral("C1"));
                form->okButton()->click();
                QCOMPARE(form->added(), 1);
                form->cancelButton()->click();
                return;
            }
            // The option window: the pick list.
            dialog.findChildren<QRadioButton*>().at(2)->setChecked(true);
            dialog.accept();
        });
        auto browse = open();
        QVERIFY(browse);
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        const auto d = detail("F2", "C1");
        QVERIFY(d);
        // The 2 straws booked into F2 and the 3 typed make 5.00. Two details in all show that
        // F9/C9 was never written.
        QCOMPARE(d->SEMSTOCK, Decimal::fromUnits(500, 2));
        QCOMPARE(ctx().manager(ADCSS01B::decl()).recordCount(), 2);
    }

    // A ram not yet at puberty is told so once; left again, he stays.
    void aYoungRamIsToldOnceAndStays()
    {
        QVERIFY(w_->addAnimal(30, "YOUNG30"));
        auto ram = ctx().access<ADATA01A>();
        ram->clear();
        ram.rec().ANIMNUMB = 30;
        QCOMPARE(ram->fetch(ADAMD::ANIMNUMBK), 0);
        // Thirty days old, against the puberty setting of 6 given to the flock below: young enough
        // for the form to say so.
        ram.rec().BRTDATE = Date::today().addDays(-30);
        QCOMPARE(ram->update(), 0);
        auto params = ctx().access<HDATA01B>();
        params->clear();
        params.rec().HRDNUMB = 1;
        const bool found = params->fetch(HDHBT::FLKNUMBBRDCODEK) == 0;
        // The flock's settings may be there or not. When they are not, the record is cleared and
        // filled again after the failed fetch and then inserted; otherwise the row found is
        // updated.
        if (!found) {
            params->clear();
            params.rec().BRDNUMB = 99;
            params.rec().HRDNUMB = 1;
        }
        params.rec().PUBERTYMALE = 6;
        QCOMPARE(found ? params->update() : params->insert(), 0);
        auto browse = open();
        QVERIFY(browse);
        test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
            test::typeInto(form.editor(kSire), QStringLiteral("YOUNG30"));
            set_->port.clear();
            test::leaveFor(form.editor(kSire), form.editor(kStrawIdentity));
            QCOMPARE(set_->port.lastMessage().text, std::string(batch::NotAtPubertyText));
            QTRY_VERIFY(form.editor(kSire)->hasFocus());
            // Cleared between the two attempts, so that a count of nought means the second one
            // gave no message.
            set_->port.clear();
            test::leaveFor(form.editor(kSire), form.editor(kStrawIdentity));
            QCOMPARE(set_->port.messages().size(), std::size_t{0});
            QTRY_VERIFY(form.editor(kStrawIdentity)->hasFocus());
            QVERIFY(!form.editor(kStrawIdentity)->isReadOnly());
            form.cancelButton()->click();
        });
        browse->run(Request::Insert);
    }

    // Tab from the sire goes on to his straws when he has no stock yet, and
    // past them to the agent when his header already names them.
    void tabFromTheSireGoesToWhatIsTypedNext()
    {
        auto browse = open();
        QVERIFY(browse);
        const auto tabFromTheSire = [&](FieldId next) {
            test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
                // Real keystrokes and a real Tab, unlike the other tests, because what is tested
                // is where Tab itself takes the focus.
                test::typeKeys(form.editor(kSire), QStringLiteral("RAM10"));
                QTest::keyClick(form.editor(kSire), Qt::Key_Tab);
                QTRY_VERIFY(form.editor(next)->hasFocus());
                form.cancelButton()->click();
            });
            browse->run(Request::Insert);
        };
        // The first run is cancelled and writes nothing, so the sire has no header yet. The
        // booking after it gives him one, and the same Tab then skips the straw fields.
        tabFromTheSire(kStrawIdentity);
        book(10, 4);
        tabFromTheSire(ADSPU::AGTNUMB);
    }

    // Escape leaves a new purchase unwritten; a delete warns first and takes
    // the purchase alone, the stock staying as it is.
    void escapeAndDeleteBookNothing()
    {
        book(10, 4);
        auto browse = open();
        QVERIFY(browse);
        test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
            test::typeInto(form.editor(kSire), QStringLiteral("RAM10"));
            test::leaveFor(form.editor(kSire), form.editor(ADSPU::AGTNUMB));
            set_->port.clear();
            QTest::keyClick(form.editor(ADSPU::AGTNUMB), Qt::Key_Escape);
            QCOMPARE(set_->port.messages().size(), std::size_t{0});
        });
        // Nothing was added before Escape, so the run is Cancelled, and the one purchase counted
        // is the one booked at the start.
        QCOMPARE(browse->run(Request::Insert), Response::Cancelled);
        QCOMPARE(ctx().manager(ADCSS03A::decl()).recordCount(), 1);

        browse->browse().setCurrentRow(0);
        set_->port.clear();
        set_->port.answer(Button::Yes);
        QCOMPARE(browse->run(Request::Delete), Response::Completed);
        QCOMPARE(set_->port.messages().front().text, std::string(batch::DeletePurchaseWarning));
        QCOMPARE(ctx().manager(ADCSS03A::decl()).recordCount(), 0);
        // The 4 straws delivered stay in the stock although their purchase is gone.
        QCOMPARE(headerStock(), Decimal::fromUnits(400, 2));
        QCOMPARE(browse->model().rowCount(), 0);
    }

    // A late delivery into a flask the sire does not have, when he has
    // others: asked whether to use one of them; No makes a new one.
    void aLateDeliveryIntoANewFlaskAsksFirst()
    {
        book(2, 2, "F1");
        book(10, 4, "F2");
        auto browse = open();
        QVERIFY(browse);
        int row = -1;
        // The row is found by its outstanding straws, so the test does not depend on the order of
        // the browse: F1's purchase has none to come, F2's has 10 - 4 = 6.
        for (int r = 0; r < browse->model().rowCount(); ++r)
            if (browse->model().data(browse->model().index(r, 5)).toString().trimmed() == QStringLiteral("6")) row = r;
        QVERIFY(row >= 0);
        browse->browse().setCurrentRow(row);
        test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
            QCOMPARE(form.editor(kFlask)->text().trimmed(), QString());   // two: none proposed
            test::typeInto(form.editor(ADSPU::QNTDELIVERED), QStringLiteral("6"));
            test::leaveFor(form.editor(ADSPU::QNTDELIVERED), form.editor(ADSPU::DELIVDATE));
            test::typeInto(form.editor(ADSPU::DELIVDATE), day(Date::today()));
            test::leaveFor(form.editor(ADSPU::DELIVDATE), form.editor(kFlask));
            test::typeInto(form.editor(kFlask), QStringLiteral("F7"));
            test::typeInto(form.editor(kCanister), QStringLiteral("C7"));
            set_->port.clear();
            set_->port.answer(Button::No);
            // Leaving the canister completes the pair and brings the question. The answer is
            // queued beforehand, as the message is answered while the focus is still moving.
            test::leaveFor(form.editor(kCanister), form.editor(ADSPU::QNTDELIVERED));
            QCOMPARE(set_->port.messages().front().text, std::string(batch::UseOtherFlaskQuestion));
            QCOMPARE(set_->port.messages().front().caption, std::string("Warning/Question"));
            QCOMPARE(set_->port.messages().front().icon, Icon::Question);
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        buttonOf(*browse, QStringLiteral("Late Deliveries"))->click();
        const auto d = detail("F7", "C7");
        QVERIFY(d);
        QCOMPARE(d->SEMSTOCK, Decimal::fromUnits(600, 2));
        // 2 in F1, 4 in F2 and the 6 delivered now into F7 make 12.00.
        QCOMPARE(headerStock(), Decimal::fromUnits(1200, 2));
    }

    void aLateDeliveryWhoseSupplierIsGoneIsRefused()
    {
        book(10, 4);
        // The purchase stays, with 6 straws outstanding, but the supplier row that book() made is
        // gone.
        QCOMPARE(ctx().db().exec(test::onStore(ctx(), "DELETE FROM ADCSS02A")), 0);
        auto browse = open();
        QVERIFY(browse);
        bool opened = false;
        // Not expected to run. If the form did open, it would be closed at once, and the flag
        // would fail the test instead of leaving it waiting.
        test::driveModal<ui::UpdateForm>([&](ui::UpdateForm& form) {
            opened = true;
            form.cancelButton()->click();
        });
        browse->browse().setCurrentRow(0);
        buttonOf(*browse, QStringLiteral("Late Deliveries"))->click();
        QVERIFY(!opened);
        QCOMPARE(set_->port.lastMessage().text, std::string(batch::SupplierGoneText));
    }

    // A sire with two flasks: a pair he does not have asks what to do; a new
    // record is made of it.
    void aFlaskTheSireDoesNotHaveAsksWhatToDo()
    {
        book(2, 2, "F1");
        book(2, 2, "F2");
        bool asked = false;
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* form = dynamic_cast<ui::UpdateForm*>(&dialog)) {
                typeThreeStraws(*form);
                QVERIFY(form->editor(kStrawIdentity)->isReadOnly());
                QCOMPARE(form->editor(kFlask)->text().trimmed(), QString());   // two: none proposed
                test::typeInto(form->editor(kFlask), QStringLiteral("F9"));
                test::typeInto(form->editor(kCanister), QStringLiteral("C9"));
                test::leaveFor(form->editor(kCanister), form->okButton());
                // The option window is opened and answered while the canister is being left, so
                // the flag is already set here.
                QVERIFY(asked);
                form->okButton()->click();
                QCOMPARE(form->added(), 1);
                form->cancelButton()->click();
                return;
            }
            asked = true;
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Select a Flask/Canister Option..."));
            const auto radios = dialog.findChildren<QRadioButton*>();
            QCOMPARE(radios.size(), 3);
            QVERIFY(radios[0]->isChecked());
            QVERIFY(test::screenshot(dialog, "semenpurchases-option.png"));
            // The first option is the one preselected; the second makes a new flask and canister
            // of what was typed.
            radios[1]->setChecked(true);
            dialog.accept();
        });
        auto browse = open();
        QVERIFY(browse);
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        const auto d = detail("F9", "C9");
        QVERIFY(d);
        QCOMPARE(d->SEMSTOCK, Decimal::fromUnits(300, 2));
        // 2 + 2 from the bookings and the 3 new straws make 7.00, of which F9 holds only its own
        // 3.
        QCOMPARE(headerStock(), Decimal::fromUnits(700, 2));
    }
};

}  // namespace vlk

// The test class is declared in a .cpp file, so the code moc makes for its slots has to be
// included here, after the class.
VLK_QTEST_MAIN(vlk::SemenPurchasesWindowTest)
#include "semenpurchases_test.moc"
