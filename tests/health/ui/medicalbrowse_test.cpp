// The medical records browse on a new data set, as a user works it from the
// animal frame: a mastitis case with two treatments recorded for a ewe, the
// stock debited and the case in the five lists; the refusals only the
// windows show (a ewe no longer in the flock, a treatment without its udder
// half); an examination stored as its form opens and gone again when the
// form is cancelled; and the veterinary view of the ewe it was opened for.
#include <QAbstractItemModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <memory>

#include "common/dispensarystock.h"
#include "common/ui/animalframe.h"
#include "common/ui/ticklistwindows.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/GUSER02B.h"
#include "health/healthactivity.h"
#include "runtime/picture.h"
#include "healthwindowfixture.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/ticklist.h"

using namespace vlk;
using namespace vlk::dict;
using common::AnimalFrame;
using ui::UpdateForm;

namespace {

std::int64_t rows(DataContext& ctx, const TableDecl& table)
{
    return ctx.manager(table).recordCount();
}

// A tick list answered with every row ticked; false for any other window.
bool tickEveryRow(QDialog& dialog)
{
    auto* ticks = dynamic_cast<ui::TickList*>(&dialog);
    if (!ticks) return false;
    ticks->selectAllButton()->click();
    ticks->okButton()->click();
    return true;
}

}  // namespace

class MedicalBrowseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::HealthWindows> w_;
    DataContext& ctx() { return w_->ctx(); }

    std::unique_ptr<AnimalFrame> openBrowse(std::uint32_t animal)
    {
        auto* frame = dynamic_cast<AnimalFrame*>(w_->start("BrwMedicalStats", animal));
        if (!frame) qFatal("the medical browse did not open");
        frame->show();
        return std::unique_ptr<AnimalFrame>(frame);
    }
    // An ailment of the ewe as an earlier session stored it.
    void addAilment(std::uint32_t number, std::uint32_t activity, Date date)
    {
        auto a = ctx().access<ADMED01A>();
        a->clear();
        a.rec().AILNUMB = number;
        a.rec().ANIMNUMB = test::HealthWindows::kEwe;
        a.rec().AILDATE = date;
        a.rec().LACTNUMB = 2;
        a.rec().AHNUMBER = activity;
        a.rec().FUPTYPE = "N";
        a.rec().Remarks = "Found lame";
        QCOMPARE(a->insert(), 0);
    }

private slots:
    void init() { w_ = std::make_unique<test::HealthWindows>("medicalbrowse"); }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        w_.reset();
        GBL.CURRENTLEVEL = 0;
    }

    // A mastitis case of the right half with two treatments: the header, the
    // udder tab and the items picked, their dosage edited in the list; OK
    // stores it all, debits the stock, and the browse shows the case.
    void aMastitisCaseWithTwoTreatments()
    {
        auto frame = openBrowse(test::HealthWindows::kEwe);
        QCOMPARE(frame->windowTitle(), QStringLiteral("Update Veterinary Statistics for: DP-0001 - Bella"));
        QVERIFY(test::screenshot(*frame, "medicalbrowse-empty.png"));
        // Another window hands the gone ewe over meanwhile: the browse's
        // check and form are still Bella's.
        GBL.ANIMNUMB = test::HealthWindows::kGone;
        const Date ill = Date::today().addDays(-2);
        bool filled = false;
        ui::setModalDriver([&](QDialog& dialog) {
            if (tickEveryRow(dialog)) return;
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) return;
            form->activateWindow();
            QCOMPARE(form->windowTitle(), QStringLiteral("Add a Health Record for: DP-0001 - Bella"));
            QVERIFY(!form->tabs()->isTabVisible(1));
            test::typeOn(*form, "Animal Health Activity", "Ailment Date .:", test::dayText(ill).toUtf8());
            test::typeOn(*form, "Animal Health Activity", "Health Category .:", "mas");
            test::typeOn(*form, "Animal Health Activity", "Activity Code .:", "MAST");
            QVERIFY(form->tabs()->isTabVisible(1));
            QCOMPARE(form->tabs()->tabText(1), QStringLiteral("Mastitis"));
            QCOMPARE(test::entryOn(*form, "Mastitis", "Mastitis Incident Date .:")->text(), test::dayText(ill));
            // The incident is of the ailment's day: shown, never typed.
            QVERIFY(test::entryOn(*form, "Mastitis", "Mastitis Incident Date .:")->isReadOnly());
            QVERIFY(!form->tabs()->isTabVisible(2));
            test::optionOn(*form, "Mastitis", "Right Quarter Status .:", " Mastitis")->click();
            test::typeOn(*form, "Mastitis", "Herd Operator Identity .:", "VET");
            // A count beyond what the record holds is told, not stored cut short.
            test::typeOn(*form, "Mastitis", "Udder Somatic Cell Count {K} .:", "70000");
            QCOMPARE(w_->set.port.lastMessage().text,
                     entryRefusalText("Udder Somatic Cell Count {K}",
                                      Picture::parse("@n6")->takes(NumberRange{Decimal::fromInt(0),
                                                                                Decimal::fromInt(65535)}),
                                      "70000"));
            QVERIFY(form->state<health::HealthActivityForm>().udder.cellCount != 70000 % 65536);
            test::typeOn(*form, "Mastitis", "Udder Somatic Cell Count {K} .:", "850");
            QVERIFY(test::screenshot(*form, "healthactivity-mastitis.png"));

            test::typeOn(*form, "Treatments", "Treatment Time .:", "10:30");
            test::typeOn(*form, "Treatments", "Herd Operator Identity .:", "VET");
            test::button(*form, "Insert Multiple Dispensary Item records")->click();
            QAbstractItemModel* list = form->rowList()->model();
            QCOMPARE(list->rowCount(), 2);
            // In item-code order, the right half's mastitis as their default half.
            QCOMPARE(list->index(0, 0).data().toString(), QStringLiteral("OXY"));
            QCOMPARE(list->index(1, 0).data().toString(), QStringLiteral("PEN"));
            QCOMPARE(list->index(1, 10).data().toString(), QStringLiteral("001"));
            QCOMPARE(list->index(1, 5).data().toString(), test::dayText(ill.addDays(2)));
            // 2 units of penicillin at 1.25; edited to 3 the cost follows.
            QCOMPARE(list->index(1, 9).data().toString(), QStringLiteral("2.50"));
            QVERIFY(list->setData(list->index(1, 8), QStringLiteral("3")));
            QCOMPARE(list->index(1, 9).data().toString(), QStringLiteral("3.75"));
            test::showTabOf(form->rowList());
            QVERIFY(test::screenshot(*form, "healthactivity-treatments.png"));
            filled = true;
            form->okButton()->click();
        });
        QCOMPARE(frame->list(0).run(Request::Insert), Response::Completed);
        QVERIFY(filled);

        // The stock is debited by each dose, once.
        QCOMPARE(w_->stock(test::HealthWindows::kPenicillin), Decimal::fromInt(7).rounded(1));
        QCOMPARE(w_->stock(test::HealthWindows::kOxytet), Decimal::fromInt(15).rounded(1));
        QCOMPARE(rows(ctx(), ADMED01B::decl()), 2);
        QCOMPARE(rows(ctx(), ADMED01C::decl()), 1);
        auto udder = ctx().access<ZADMED01C>();
        udder->clear();
        udder->setOrder(ADMASZ::AILNUMBMASTDATEK);
        QCOMPARE(udder->next(), 0);
        QCOMPARE(udder.rec().HOPRNUMB, test::HealthWindows::kVet);
        QCOMPARE(std::string(udder.rec().RFQSTATUS), std::string("M"));
        QCOMPARE(udder.rec().UDDSCC, 850);

        // The case in the browse: the ailment, its two treatments with their
        // cost, its udder record.
        QCOMPARE(frame->list(0).model().rowCount(), 1);
        QCOMPARE(frame->list(0).model().index(0, 2).data().toString(), QStringLiteral("MAS"));
        QCOMPARE(frame->list(0).model().index(0, 3).data().toString(), QStringLiteral("MAST"));
        QCOMPARE(frame->list(1).model().rowCount(), 2);
        QCOMPARE(frame->summary(1, 0)->text(), QStringLiteral("11.00"));
        QCOMPARE(frame->list(2).model().rowCount(), 1);
        QVERIFY(!frame->list(2).model().index(0, 3).data(Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(frame->list(3).model().rowCount(), 0);
        QVERIFY(test::screenshot(*frame, "medicalbrowse-ailment.png"));
        // The ailment's treatments and examinations stand on one sheet
        // beside the panel's, the ailments above both.
        QTabWidget* sheets = frame->listTabs();
        QCOMPARE(sheets->count(), 2);
        QCOMPARE(sheets->tabText(1), QStringLiteral("Treatments && Mastitis Statistics"));
        QVERIFY(!sheets->isAncestorOf(frame->list(0).browse().table()));
        for (std::size_t i = 1; i <= 4; ++i) QVERIFY(sheets->widget(1)->isAncestorOf(frame->list(i).browse().table()));
        sheets->setCurrentIndex(1);
        QVERIFY(test::screenshot(*frame, "medicalbrowse-mastitis.png"));
        // Mastitis alone is not carried to the ewe's record.
        auto a = ctx().access<ADATA01A>();
        a.rec().ANIMNUMB = test::HealthWindows::kEwe;
        QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
        QCOMPARE(std::string(a.rec().RFQSTATUS), std::string("A"));
    }

    // A ewe that left the flock falls ill no more; a treatment list whose
    // row has no udder half is refused at OK until the half is typed in it.
    void refusalsOnlyTheWindowsShow()
    {
        auto gone = openBrowse(test::HealthWindows::kGone);
        bool opened = false;
        ui::setModalDriver([&](QDialog&) { opened = true; });
        QCOMPARE(gone->list(0).run(Request::Insert), Response::Cancelled);
        QVERIFY(!opened);
        QCOMPARE(w_->set.port.lastMessage().text, std::string("Only Animal's in the Active can be Sick"));
        gone.reset();

        auto frame = openBrowse(test::HealthWindows::kEwe);
        int lookups = 0;
        ui::setModalDriver([&](QDialog& dialog) {
            if (tickEveryRow(dialog)) return;
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) {
                ++lookups;
                dialog.reject();
                return;
            }
            form->activateWindow();
            test::typeOn(*form, "Animal Health Activity", "Ailment Date .:",
                         test::dayText(Date::today()).toUtf8());
            // An activity typed before its category asks for the category
            // instead of offering an empty selection.
            test::typeOn(*form, "Animal Health Activity", "Activity Code .:", "MAST");
            QCOMPARE(lookups, 0);
            QCOMPARE(w_->set.port.lastMessage().text, std::string("A value is required for: Health Category"));
            QTRY_VERIFY(test::entryOn(*form, "Animal Health Activity", "Health Category .:")->hasFocus());
            test::typeOn(*form, "Animal Health Activity", "Health Category .:", "MAS");
            test::typeOn(*form, "Animal Health Activity", "Activity Code .:", "MAST");
            // The treatments need their time.
            test::button(*form, "Insert Multiple Dispensary Item records")->click();
            QCOMPARE(form->rowList()->model()->rowCount(), 0);
            test::typeOn(*form, "Treatments", "Treatment Time .:", "08:00");
            test::button(*form, "Insert Multiple Dispensary Item records")->click();
            QAbstractItemModel* list = form->rowList()->model();
            // Both halves healthy: no half of the udder is proposed.
            QCOMPARE(list->index(0, 10).data().toString(), QString());
            // A dose the cell cannot read is told, not just kept in the cell.
            QVERIFY(!list->setData(list->index(0, 8), QStringLiteral("2,5")));
            QCOMPARE(w_->set.port.lastMessage().text,
                     entryRefusalText("Dosage", Picture::parse("@n8.1")->takes(), "2,5"));
            QVERIFY(w_->set.port.lastMessage().icon == Icon::Exclamation);
            QVERIFY(list->setData(list->index(0, 8), QStringLiteral("2.5")));
            form->activateWindow();
            QTRY_VERIFY(form->isActiveWindow());
            form->okButton()->click();
            QVERIFY(form->isVisible());
            QCOMPARE(w_->set.port.lastMessage().text,
                     std::string("There is not a Udder Half Code for the Treatment Record\rof Dispensary Item: OXY - "
                                 "Item OXY"));
            QVERIFY(form->tabs()->currentWidget()->isAncestorOf(form->rowList()));
            QTRY_VERIFY(form->rowList()->hasFocus());
            // An empty half is refused with the category's warning; a typed one is taken.
            QVERIFY(!list->setData(list->index(0, 10), QString()));
            QCOMPARE(w_->set.port.lastMessage().text,
                     std::string("Please Select one of the Udder Half Options\rWhen the Treatment is Applicable to "
                                 "Mastitis."));
            QVERIFY(list->setData(list->index(0, 10), QStringLiteral("3")));
            QVERIFY(list->setData(list->index(1, 10), QStringLiteral("003")));
            QCOMPARE(list->index(0, 10).data().toString(), QStringLiteral("003"));
            form->okButton()->click();
        });
        QCOMPARE(frame->list(0).run(Request::Insert), Response::Completed);
        QCOMPARE(rows(ctx(), ADMED01B::decl()), 2);
    }

    // Another station's treatment takes most of the item's stock while this
    // treatment's form is open: OK asks about the stock as stored then, No
    // keeps the form open with nothing stored, Yes stores it below nothing.
    void aStockTakenMeanwhileIsAskedAboutAtOk()
    {
        addAilment(7, 2, Date::today().addDays(-1));
        auto frame = openBrowse(test::HealthWindows::kEwe);
        bool asked = false;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) return;
            form->activateWindow();
            test::typeOn(*form, "Tab 1", "Dispensary Item .:", "OXY");
            test::typeOn(*form, "Tab 1", "Herd Operator Iden .:", "VET");
            QCOMPARE(test::entryOn(*form, "Tab 1", "Dosage .:")->text().trimmed(), QStringLiteral("5.0"));
            QCOMPARE(common::addDispensaryStock(ctx(), test::HealthWindows::kOxytet, Decimal::fromInt(-18)), 0);
            w_->set.port.answer(Button::No);
            form->okButton()->click();
            QVERIFY(form->isVisible());
            QCOMPARE(w_->set.port.lastMessage().text,
                     std::string("The Stock Level (2) is below the\rDosage being applied...  Accept the Enter Dosage"));
            QCOMPARE(rows(ctx(), ADMED01B::decl()), 0);
            asked = true;
            w_->set.port.answer(Button::Yes);
            form->okButton()->click();
        });
        QCOMPARE(frame->list(1).run(Request::Insert), Response::Completed);
        QVERIFY(asked);
        QCOMPARE(rows(ctx(), ADMED01B::decl()), 1);
        auto item = ctx().access<GUDITD99>();
        item->clear();
        item.rec().DPENNUMB = test::HealthWindows::kOxytet;
        QCOMPARE(item->fetch(GUDIDZ::DPENNUMBK), 0);
        QCOMPARE(item.rec().DPENUNITS, Decimal::fromInt(-3));
    }

    // On a desktop a message box takes the activation from the form and the
    // form gets it back only once the box has gone: an activity typed
    // before its category and left for the category leaves the focus where
    // it asked for the category, never on the activity again, where each
    // way out of it would ask for the category once more.
    void theCategoryAskedForKeepsTheFocusWhenTheFormComesBack()
    {
        struct DesktopPort : ScriptedUserPort {
            QWidget* form = nullptr;
            QWidget elsewhere;
            unsigned showMessage(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
                                 unsigned defaultButton) override
            {
                const unsigned answer = ScriptedUserPort::showMessage(text, caption, icon, buttons, defaultButton);
                if (form) {
                    elsewhere.show();
                    QApplication::setActiveWindow(&elsewhere);
                }
                return answer;
            }
        } desktop;
        ErrorManager& errors = ctx().errors();
        UserPort& scripted = errors.port();
        errors.setPort(desktop);
        auto frame = openBrowse(test::HealthWindows::kEwe);
        bool left = false;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) return dialog.reject();
            form->activateWindow();
            QTRY_VERIFY(form->isActiveWindow());
            QLineEdit* activity = test::entryOn(*form, "Animal Health Activity", "Activity Code .:");
            QLineEdit* category = test::entryOn(*form, "Animal Health Activity", "Health Category .:");
            test::typeInto(activity, QStringLiteral("MAST"));
            desktop.form = form;
            test::leaveFor(activity, category);
            desktop.form = nullptr;
            QCOMPARE(desktop.lastMessage().text, std::string("A value is required for: Health Category"));
            // The box gone, the desktop gives the form its activation back.
            desktop.elsewhere.hide();
            QApplication::setActiveWindow(form);
            QTRY_VERIFY(form->isActiveWindow());
            QTRY_VERIFY(category->hasFocus());
            left = true;
            form->reject();
        });
        frame->list(0).run(Request::Insert);
        errors.setPort(scripted);
        QVERIFY(left);
    }

    // A new ovary examination is stored as its form opens, so that the
    // treatments of its day can be kept; cancelled, it goes again.
    void anExaminationGoesAgainWhenItsFormIsCancelled()
    {
        addAilment(7, 2, Date::today().addDays(-3));
        auto frame = openBrowse(test::HealthWindows::kEwe);
        QCOMPARE(frame->list(0).model().rowCount(), 1);
        QCOMPARE(frame->memoBox(0, ADMED::Remarks)->toPlainText(), QStringLiteral("Found lame"));
        std::int64_t whileOpen = -1;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) return;
            QCOMPARE(form->windowTitle(), QStringLiteral("Add a Uterus/Ovary Record for: DP-0001 - Bella"));
            whileOpen = rows(ctx(), ADMED01D::decl());
            QCOMPARE(test::entryOn(*form, "General", "Examination Date .:")->text(),
                     test::dayText(Date::today().addDays(-3)));
            QVERIFY(test::screenshot(*form, "ovaryexam.png"));
            form->cancelButton()->click();
        });
        QCOMPARE(frame->list(3).run(Request::Insert), Response::Cancelled);
        QCOMPARE(whileOpen, 1);
        QCOMPARE(rows(ctx(), ADMED01D::decl()), 0);
        QCOMPARE(frame->list(3).model().rowCount(), 0);
    }

    // The view shows the ewe it was opened for, the tab of her ailment's
    // category alone, and its filter keeps to one activity.
    void theVeterinaryViewKeepsItsAnimal()
    {
        addAilment(7, 2, Date::today().addDays(-3));
        addAilment(8, 1, Date::today().addDays(-1));
        auto* shown = dynamic_cast<ui::MaintenanceBrowse*>(w_->start("ViewVeterinaryStatistics", test::HealthWindows::kEwe));
        QVERIFY(shown);
        std::unique_ptr<ui::MaintenanceBrowse> view(shown);
        view->show();
        QCOMPARE(view->windowTitle(), QStringLiteral("View Veterinary Statistics for: DP-0001 - Bella"));
        QCOMPARE(view->model().rowCount(), 2);
        QVERIFY(!view->insertButton()->isVisible());
        // The latest, a mastitis: its tab only.
        QTabWidget* tabs = view->listTabs();
        QVERIFY(tabs->isTabVisible(0));
        QVERIFY(tabs->isTabVisible(1));
        QVERIFY(!tabs->isTabVisible(2));
        view->browse().setCurrentRow(1);
        QVERIFY(!tabs->isTabVisible(1));
        QVERIFY(tabs->isTabVisible(2));
        QCOMPARE(view->followingMemoBox(0, ADMTS::Remarks)->toPlainText(), QString());
        QVERIFY(test::screenshot(*view, "veterinaryview.png"));

        // Another window showing another animal changes nothing here.
        GBL.ANIMNUMB = test::HealthWindows::kGone;
        test::button(*view, "Refresh")->click();
        QCOMPARE(view->model().rowCount(), 2);

        // The filter takes one activity; two are refused and asked again.
        int asked = 0;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* ticks = dynamic_cast<ui::TickList*>(&dialog);
            if (!ticks) return;
            ++asked;
            if (asked == 1) {
                ticks->selectAllButton()->click();
            } else {
                ticks->browse().setCurrentRow(0);
                ticks->selectOneButton()->click();
            }
            ticks->okButton()->click();
        });
        test::button(*view, "Set Filter")->click();
        QCOMPARE(asked, 2);
        QCOMPARE(view->model().rowCount(), 1);
        QVERIFY(test::button(*view, "Filtered"));
    }

    // Each form as a user sees it, for the pictures: the health activity's
    // ovary and post-partum tabs, the change of an ailment, the treatment,
    // mastitis, post-partum and substance forms.
    void theFormsAsAUserSeesThem()
    {
        if (!test::screenshotsWanted()) QSKIP("no pictures wanted");
        w_->addActivity(3, "PPE", "PPEX");
        addAilment(7, 2, Date::today().addDays(-3));
        addAilment(8, 1, Date::today().addDays(-1));
        addAilment(9, 3, Date::today().addDays(-5));
        auto frame = openBrowse(test::HealthWindows::kEwe);
        const auto pictures = [&](std::function<void(UpdateForm&)> take) {
            ui::setModalDriver([take](QDialog& dialog) {
                auto* form = dynamic_cast<UpdateForm*>(&dialog);
                if (!form) return;
                form->activateWindow();
                take(*form);
                form->cancelButton()->click();
            });
        };
        pictures([](UpdateForm& form) {
            if (form.procedure().procedure() != "UpdAnimalHealthStatisticsAdvanced") return;
            QVERIFY(test::screenshot(form, "healthactivity-header.png"));
            test::typeOn(form, "Animal Health Activity", "Health Category .:", "OVA");
            form.tabs()->setCurrentIndex(2);
            QVERIFY(test::screenshot(form, "healthactivity-ovary.png"));
            test::typeOn(form, "Animal Health Activity", "Health Category .:", "PPE");
            form.tabs()->setCurrentIndex(3);
            QVERIFY(test::screenshot(form, "healthactivity-postpartum.png"));
        });
        frame->list(0).run(Request::Insert);
        // The latest ailment, the mastitis, is highlighted.
        pictures([](UpdateForm& form) { QVERIFY(test::screenshot(form, "ailmentchange.png")); });
        frame->list(0).run(Request::Change);
        pictures([](UpdateForm& form) { QVERIFY(test::screenshot(form, "treatment.png")); });
        frame->list(1).run(Request::Insert);
        pictures([](UpdateForm& form) {
            QVERIFY(test::screenshot(form, "mastitis.png"));
            form.tabs()->setCurrentIndex(1);
            QVERIFY(test::screenshot(form, "mastitis-treatments.png"));
        });
        frame->list(2).run(Request::Insert);
        frame->list(0).browse().setCurrentRow(2);
        pictures([](UpdateForm& form) { QVERIFY(test::screenshot(form, "postpartum.png")); });
        frame->list(4).run(Request::Insert);
        frame->list(0).browse().setCurrentRow(1);
        pictures([](UpdateForm& form) {
            if (form.procedure().procedure() == "UpdSubstanceStatistics") {
                QVERIFY(test::screenshot(form, "substance.png"));
                return;
            }
            form.tabs()->setCurrentIndex(1);
            form.list(0).run(Request::Insert);
        });
        frame->list(3).run(Request::Insert);
    }
};

VLK_QTEST_MAIN(MedicalBrowseTest)
#include "medicalbrowse_test.moc"
