// The master record form and view on a new data set: a new user registers a
// ewe and a ram and then their lamb through the form, sees the lamb in the
// view, and finds the controls locked as each animal's sex and status want;
// two workstations on the data set change one animal in their own forms.
#include "animals/ui/animalwindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>

#include "animals/masterdelete.h"
#include "animals/masterrecord.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/globals.h"
#include "runtime/accesscontrol.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/flockbreedrow.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/newanimaltyping.h"
#include "support/newdataset.h"
#include "support/ownerandclerk.h"
#include "support/qtdataset.h"
#include "support/otherstation.h"
#include "support/otherstationsave.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/secondstation.h"
#include "ui/writerwait.h"

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::animals;
using ui::UpdateForm;

namespace {

// The form's entries by their prompts.
QLineEdit* entry(UpdateForm& form, const char* label)
{
    QLineEdit* edit = form.editor(QString::fromUtf8(label));
    if (!edit) qFatal("no field %s", label);
    return edit;
}

void type(UpdateForm& form, const char* label, const char* text)
{
    test::typeThenLeave(form, label, text);
}

}  // namespace

class MasterRecordTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    DataContext& ctx() { return *set_->ctx; }
    QString lastText() { return QString::fromStdString(set_->port.lastMessage().text); }

    void addFlockBreed(std::uint32_t number, std::uint16_t flock, const char* breed, const char* name = "Bergvlei")
    {
        auto f = ctx().access<HDATA01A>();
        f->clear();
        f.rec().HRDNUMB = flock;
        f.rec().HERDNAME = name;
        QCOMPARE(f->insert(), 0);
        QCOMPARE(test::addFlockBreedRow(ctx(), number, flock, breed), 0);
    }
    ADAMD::Record animal(const char* identity)
    {
        auto a = ctx().access<ZADATA01AZ>();
        a->clear();
        a.rec().IDENNUMB = identity;
        a->setRange(ADAMDZ::IDENNUMBK, 1);
        if (a->next() != 0) return {};
        return a.rec();
    }
    // Opens the form with `request` on the buffer as it stands (of `on`, the
    // test's workstation unless another is named), driven by `drive`.
    Response open(Request request, std::function<void(UpdateForm&)> drive, AccessControl* access = nullptr,
                  DataContext* on = nullptr)
    {
        DataContext& station = on ? *on : ctx();
        test::driveModal<UpdateForm>([drive = std::move(drive)](UpdateForm& form) {
            form.activateWindow();
            drive(form);
        });
        station.GLOBALREQUEST = request;
        return UpdMasterRecords(station, access, {}, nullptr);
    }
    // An animal of the flock's Dorpers born 01/03/19, registered through the form.
    void registerAnimal(const char* identity, const char* name, const char* gender)
    {
        open(Request::Insert, [&](UpdateForm& form) {
            type(form, "Breed Code .:", "DOP");
            test::typeNewDorper(form, identity, name, gender, "01/03/19");
            form.okButton()->click();
            form.cancelButton()->click();
        });
    }
    // A stored animal changed behind the form, as an import may leave it.
    void changeStored(const char* identity, const std::function<void(ADAMD::Record&)>& change)
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = animal(identity).ANIMNUMB;
        QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
        change(a.rec());
        QCOMPARE(a->update(), 0);
    }
    std::uint16_t systemCode(const char* category, const char* code, const char* breed)
    {
        auto c = ctx().access<GDATA02A>();
        c->clear();
        c.rec().CATEGORY = category;
        c.rec().BRDCODE = breed;
        c.rec().SYSCODE = code;
        return c->fetch(GDSCD::CATEGORYBREEDSYSCODEK) == 0 ? c.rec().SCNUMBER : 0;
    }
    void select(const char* identity, DataContext* on = nullptr)
    {
        auto a = (on ? *on : ctx()).access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = animal(identity).ANIMNUMB;
        QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
    }

private slots:
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("masterrecordform");
        addFlockBreed(1, 1, "DOP");
        GBL.FLKNUMB = 1;
    }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    // A batch of new animals: a ewe, a ram, then their lamb with both as its
    // parents, each starting from the flock and breed of the one before.
    void registersAEweARamAndTheirLamb()
    {
        int opened = 0;
        const Response response = open(Request::Insert, [&](UpdateForm& form) {
            ++opened;
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Animal record"));
            QCOMPARE(entry(form, "Flock Number .:")->text().trimmed(), QStringLiteral("1"));
            QCOMPARE(form.description(ADAMD::HRDNUMB)->text(), QStringLiteral("Bergvlei"));
            type(form, "Breed Code .:", "DOP");
            QCOMPARE(entry(form, "Country Code. :")->text(), QStringLiteral("ZA"));
            test::typeNewDorper(form, "EWE-1", "Bella", "1", "10/05/20");
            // A ewe's udder and pregnancy may be set; a ram's NAAB number not.
            QVERIFY(form.checkBox(ADAMD::PREGSTATUS)->isEnabled());
            QVERIFY(form.editor(ADAMD::NAABNUMB)->isReadOnly());
            form.okButton()->click();
            QCOMPARE(form.added(), 1);

            // The next animal starts in the same flock and breed with the breed's
            // country, fertile and otherwise blank.
            QCOMPARE(form.editor(ADAMD::BRDCODE)->text(), QStringLiteral("DOP"));
            QCOMPARE(entry(form, "Country Code. :")->text(), QStringLiteral("ZA"));
            QCOMPARE(entry(form, "Gender Code .:")->text(), QString());
            QVERIFY(form.checkBox(ADAMD::FERTSTATUS)->isChecked());
            test::typeNewDorper(form, "RAM-1", "Brutus", "002", "01/03/19");
            QVERIFY(!form.checkBox(ADAMD::PREGSTATUS)->isEnabled());
            QVERIFY(!form.optionButton(ADAMD::RFQSTATUS, QStringLiteral("A"))->isEnabled());
            QVERIFY(form.optionButton(ADAMD::RFQSTATUS, QStringLiteral("N"))->isEnabled());
            QVERIFY(!form.editor(ADAMD::NAABNUMB)->isReadOnly());
            form.okButton()->click();
            QCOMPARE(form.added(), 2);

            test::typeNewDorper(form, "LAMB-1", "Lulu", "001", "15/08/23");
            type(form, "Sire's Identity Number .:", "RAM-1");
            QCOMPARE(form.description(ui::heldField(static_cast<int>(Control::SireIden)))->text(),
                     QStringLiteral("Brutus"));
            type(form, "Biological Dam's Identity Number .:", "EWE-1");
            form.tabs()->setCurrentIndex(0);
            QVERIFY(test::screenshot(form, "masterrecord.png"));
            form.okButton()->click();
            QCOMPARE(form.added(), 3);
            form.cancelButton()->click();
        });
        QCOMPARE(opened, 1);
        QCOMPARE(response, Response::Completed);

        const ADAMD::Record ewe = animal("EWE-1");
        const ADAMD::Record ram = animal("RAM-1");
        const ADAMD::Record lamb = animal("LAMB-1");
        QVERIFY(ewe.ANIMNUMB != 0 && ram.ANIMNUMB != 0 && lamb.ANIMNUMB != 0);
        QCOMPARE(std::string(clip(lamb.NAME)), std::string("Lulu"));
        QCOMPARE(lamb.BRTDATE, Date::fromYmd(2023, 8, 15));
        auto pedigree = ctx().access<ADATA01B>();
        pedigree->clear();
        pedigree.rec().ANIMNUMB = lamb.ANIMNUMB;
        QCOMPARE(pedigree->fetch(ADPED::ANIMNUMBK), 0);
        QCOMPARE(pedigree.rec().SIRENUMB, ram.ANIMNUMB);
        QCOMPARE(pedigree.rec().GDAMNUMB, ewe.ANIMNUMB);

        // The view shows the lamb with her parents and the names of her codes.
        bool viewed = false;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            viewed = true;
            QCOMPARE(form.windowTitle(), QStringLiteral("View Detail for: LAMB-1 - Lulu"));
            QCOMPARE(form.cancelButton()->text(), QStringLiteral("  Cl&ose"));
            QCOMPARE(entry(form, "Sire's Identity Number .:")->text(), QStringLiteral("RAM-1"));
            QCOMPARE(entry(form, "Biological Dam's Identity Number .:")->text(), QStringLiteral("EWE-1"));
            QVERIFY(entry(form, "Name .:")->isReadOnly());
            QVERIFY(!form.description(ui::heldField(static_cast<int>(Control::Gender)))->text().isEmpty());
            QVERIFY(test::screenshot(form, "masterrecordview.png"));
            form.cancelButton()->click();
        });
        ViewMasterRecords(ctx(), lamb.ANIMNUMB, {}, nullptr);
        QVERIFY(viewed);
    }

    // A batch opened with no flock handed over: the user types the first
    // animal's flock, and the second record starts in it with its name, the
    // breed and the breed's country, so that both are stored there.
    void theSecondAnimalOfABatchStartsInTheFirstOnesFlock()
    {
        GBL.FLKNUMB = 0;
        open(Request::Insert, [&](UpdateForm& form) {
            QCOMPARE(entry(form, "Flock Number .:")->text().trimmed(), QStringLiteral("0"));
            type(form, "Flock Number .:", "1");
            type(form, "Breed Code .:", "DOP");
            test::typeNewDorper(form, "EWE-5", "Bella", "1", "10/05/20");
            form.okButton()->click();
            QCOMPARE(form.added(), 1);

            QCOMPARE(entry(form, "Flock Number .:")->text().trimmed(), QStringLiteral("1"));
            QCOMPARE(form.description(ADAMD::HRDNUMB)->text(), QStringLiteral("Bergvlei"));
            QCOMPARE(form.editor(ADAMD::BRDCODE)->text(), QStringLiteral("DOP"));
            QCOMPARE(entry(form, "Country Code. :")->text(), QStringLiteral("ZA"));
            QCOMPARE(entry(form, "Gender Code .:")->text(), QString());
            QVERIFY(form.checkBox(ADAMD::FERTSTATUS)->isChecked());
            test::typeNewDorper(form, "RAM-5", "Brutus", "002", "01/03/19");
            form.okButton()->click();
            QCOMPARE(form.added(), 2);
            form.cancelButton()->click();
        });
        for (const char* identity : {"EWE-5", "RAM-5"}) {
            const ADAMD::Record stored = animal(identity);
            QVERIFY2(stored.ANIMNUMB != 0, identity);
            QCOMPARE(stored.HRDNUMB, std::uint16_t(1));
            QCOMPARE(std::string(clip(stored.BRDCODE)), std::string("DOP"));
            QVERIFY(stored.COUNTRY != 0);
            QCOMPARE(stored.FERTSTATUS, std::uint8_t(1));
        }
    }

    // Active Status left blank by Tab becomes "000" and locks the out-of-flock
    // date beside it, which Tab was about to reach: the focus goes on to the
    // horn/poll code, so what is typed next is stored there.
    void tabFromTheActiveStatusPassesTheDateItLocks()
    {
        open(Request::Insert, [&](UpdateForm& form) {
            type(form, "Breed Code .:", "DOP");
            test::typeNewDorper(form, "EWE-9", "Bella", "1", "10/05/20");
            QLineEdit* status = entry(form, "Active Status .:");
            QLineEdit* out = entry(form, "Out of Flock .:");
            QLineEdit* hornPoll = entry(form, "Horn/Poll Status .:");
            type(form, "Active Status .:", "013");
            QVERIFY(!out->isReadOnly());
            test::typeKeys(status, QString());
            QTest::keyClick(status, Qt::Key_Backspace);
            QTest::keyClick(status, Qt::Key_Tab);
            QCOMPARE(status->text(), QStringLiteral("000"));
            QVERIFY(out->isReadOnly());
            QTRY_VERIFY(hornPoll->hasFocus());
            // Polled: left blank, the code would be taken as "999".
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
            test::leaveFor(hornPoll, form.okButton());
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            form.cancelButton()->click();
        });
        const ADAMD::Record ewe = animal("EWE-9");
        QVERIFY(ewe.ANIMNUMB != 0);
        QVERIFY(ewe.OUTDATE.isNull());
        auto code = ctx().access<GDATA02A>();
        code->clear();
        code.rec().SCNUMBER = ewe.HORNPOLL;
        QCOMPARE(code->fetch(GDSCD::SCNUMBERK), 0);
        QCOMPARE(std::string(clip(code.rec().SYSCODE)), std::string("002"));
    }

    // The breed's default country is ZA, so a registration number the check
    // digit refuses is asked about as its field is left; OK's access key
    // pressed in the field asks it too, and one press then stores the animal
    // (Yes) or keeps the form on the number (No).
    void aRegistrationNumberIsAskedAboutWhenOkIsPressedFromTheKeyboard()
    {
        for (const bool yes : {true, false}) {
            const char* identity = yes ? "REG-Y" : "REG-N";
            set_->port.clear();
            set_->port.answer(yes ? Button::Yes : Button::No);
            open(Request::Insert, [&](UpdateForm& form) {
                type(form, "Breed Code .:", "DOP");
                test::typeNewDorper(form, identity, "Regina", "001", "10/05/20");
                type(form, "Registration Status .:", "1");
                type(form, "Section .:", "001");   // a registered animal's
                QLineEdit* number = entry(form, "Registration Number .:");
                QVERIFY(!number->isReadOnly());
                test::showTabOf(number);
                number->setFocus(Qt::OtherFocusReason);
                test::typeInto(number, QStringLiteral("12345"));
                QTest::keyClick(number, Qt::Key_O, Qt::AltModifier);
                QTest::qWait(300);   // the access key's animated click
                QCOMPARE(set_->port.unusedAnswers(), std::size_t{0});
                QCOMPARE(form.added(), yes ? 1 : 0);
                if (!yes) QCOMPARE(QApplication::focusWidget(), number);
                form.cancelButton()->click();
            });
            bool asked = false;
            for (const auto& m : set_->port.messages())
                asked = asked || m.text == "The Number '12345' is not a Valid SA Registration Number.\r\r             "
                                           "Answer 'Yes' to Accept it or 'No' to Correct it";
            QVERIFY(asked);
            QCOMPARE(std::string(clip(animal(identity).REGNUMB)), yes ? std::string("12345") : std::string());
        }
    }

    // A registration number typed under a registered status goes once the
    // status is made commercial: its field is locked and empty, and the
    // animal is stored without it.
    void aCommercialAnimalIsStoredWithoutARegistrationNumber()
    {
        set_->port.clear();
        set_->port.answer(Button::Yes);   // the number's check digit, accepted
        open(Request::Insert, [&](UpdateForm& form) {
            type(form, "Breed Code .:", "DOP");
            test::typeNewDorper(form, "COM-1", "Commerce", "001", "10/05/20");
            type(form, "Registration Status .:", "1");
            type(form, "Registration Number .:", "12345");
            QCOMPARE(entry(form, "Registration Number .:")->text().trimmed(), QStringLiteral("12345"));
            type(form, "Registration Status .:", "4");
            type(form, "Section .:", "091");   // a commercial animal's
            QLineEdit* number = entry(form, "Registration Number .:");
            QVERIFY(number->isReadOnly());
            QCOMPARE(number->text().trimmed(), QString());
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            form.cancelButton()->click();
        });
        QCOMPARE(set_->port.unusedAnswers(), std::size_t{0});
        const ADAMD::Record stored = animal("COM-1");
        QVERIFY(stored.ANIMNUMB != 0);
        QCOMPARE(std::string(clip(stored.REGNUMB)), std::string());
    }

    // A registered animal made commercial keeps the registration number it
    // was stored with: shown in its locked field and stored again on OK.
    void aRegisteredAnimalMadeCommercialKeepsItsNumber()
    {
        registerAnimal("R1002", "Rika", "001");
        changeStored("R1002", [&](ADAMD::Record& r) {
            r.REGSTATUS = systemCode("REGC", "001", "000");
            r.HBSECTION = systemCode("SECC", "001", "DOP");
            r.REGNUMB = "5000002";
        });
        select("R1002");
        set_->port.clear();
        open(Request::Change, [&](UpdateForm& form) {
            QVERIFY(!entry(form, "Registration Number .:")->isReadOnly());
            type(form, "Registration Status .:", "4");
            type(form, "Section .:", "091");
            QLineEdit* number = entry(form, "Registration Number .:");
            QVERIFY(number->isReadOnly());
            QCOMPARE(number->text().trimmed(), QStringLiteral("5000002"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        const ADAMD::Record stored = animal("R1002");
        QCOMPARE(stored.REGSTATUS, systemCode("REGC", "004", "000"));
        QCOMPARE(std::string(clip(stored.REGNUMB)), std::string("5000002"));
    }

    // A flock numbered above 999 takes its animals: the flock field takes and
    // shows every number a flock may have.
    void aFlockOfFourFiguresRegistersItsAnimals()
    {
        addFlockBreed(2, 1234, "DOP", "Hoogland");
        open(Request::Insert, [&](UpdateForm& form) {
            type(form, "Flock Number .:", "1234");
            QCOMPARE(entry(form, "Flock Number .:")->text().trimmed(), QStringLiteral("1234"));   // a flock, not a count
            QCOMPARE(form.description(ADAMD::HRDNUMB)->text(), QStringLiteral("Hoogland"));
            type(form, "Breed Code .:", "DOP");
            test::typeNewDorper(form, "HOOG-1", "Hanna", "001", "10/05/20");
            form.tabs()->setCurrentIndex(0);
            QVERIFY(test::screenshot(form, "masterrecord-flock1234.png"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            form.cancelButton()->click();
        });
        QCOMPARE(animal("HOOG-1").HRDNUMB, std::uint16_t{1234});
    }

    // A stud ram's rand value of millions is typed, shown and stored whole: the
    // entry takes all that the record's field holds, and no more.
    void aRandValueTakesItsFieldsWholeRange()
    {
        open(Request::Insert, [&](UpdateForm& form) {
            type(form, "Breed Code .:", "DOP");
            test::typeNewDorper(form, "STUD-1", "Samson", "002", "10/05/20");
            QLineEdit* rand = entry(form, "Rand Value .:");
            test::typeInto(rand, QStringLiteral("10000000"));
            test::leaveFor(rand, form.okButton());
            QCOMPARE(lastText(), QStringLiteral("Rand Value takes a number from 0 to 9999999.99, not \"10000000\""));
            type(form, "Rand Value .:", "9999999.99");
            QCOMPARE(rand->text().trimmed(), QStringLiteral("9,999,999.99"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            form.cancelButton()->click();
        });
        QCOMPARE(animal("STUD-1").RANDVALUE.toString(), std::string("9999999.99"));
    }

    // A value a field cannot take is told with the field and what it takes,
    // and the field keeps the focus.
    void aValueTheFieldCannotTakeIsTold()
    {
        open(Request::Insert, [&](UpdateForm& form) {
            QLineEdit* siblings = entry(form, "Birth Siblings (1 of) .:");
            test::typeInto(siblings, QStringLiteral("2x"));
            test::leaveFor(siblings, form.okButton());
            QCOMPARE(lastText(), QStringLiteral("Birth Siblings (1 of) takes a whole number from 0 to 999, not \"2x\""));
            QTRY_VERIFY(siblings->hasFocus());
            test::typeInto(siblings, QStringLiteral("2"));
            test::leaveFor(siblings, form.okButton());
            QVERIFY(form.okButton()->hasFocus());
            form.cancelButton()->click();
        });
    }

    // A stored value the table's own check refuses (an udder status of none
    // of its codes, as an import may leave it): OK tells so, and the form
    // shows the field on its tab with the focus in it.
    void aFieldTheTablesCheckRefusesIsShownOnItsTab()
    {
        registerAnimal("EWE-7", "Bella", "001");
        changeStored("EWE-7", [](ADAMD::Record& r) { r.RFQSTATUS = "X"; });
        select("EWE-7");
        open(Request::Change, [&](UpdateForm& form) {
            form.tabs()->setCurrentIndex(0);
            set_->port.clear();
            form.okButton()->click();
            QVERIFY(form.response() != Response::Completed);
            QCOMPARE(set_->port.messages().size(), std::size_t{1});
            QVERIFY2(lastText().contains(QStringLiteral("Udder")), qPrintable(lastText()));
            QWidget* right = form.optionButton(ADAMD::RFQSTATUS, QStringLiteral("A"));
            QVERIFY(form.tabs()->currentWidget()->isAncestorOf(right));
            QVERIFY(form.focusWidget() && form.focusWidget()->parentWidget() == right->parentWidget());
            form.cancelButton()->click();
        });
        QCOMPARE(std::string(clip(animal("EWE-7").RFQSTATUS)), std::string("X"));
    }

    // An identity another animal of the flock has: the refusal says so and
    // the focus goes to the identity, to be put right there.
    void aDuplicateIdentityGoesBackToTheIdentity()
    {
        open(Request::Insert, [&](UpdateForm& form) {
            type(form, "Breed Code .:", "DOP");
            test::typeNewDorper(form, "EWE-5", "Bella", "001", "10/05/20");
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            test::typeNewDorper(form, "EWE-5", "Bonnie", "001", "11/05/20");
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            QCOMPARE(lastText(), QStringLiteral("There is already an animal with Id No.: EWE-5"));
            QCOMPARE(form.focusWidget(), form.editor(ADAMD::IDENNUMB));
            form.cancelButton()->click();
        });
    }

    void anIdentityAnotherStationRegisteredIsRefused_data() { test::otherSaveLandings(); }
    // The other station registers EWE-6 in the flock while this station's
    // form for a new EWE-6 stands open, or between OK's checks and their
    // scope: this one is refused in the check's own words, after the scope,
    // and only theirs is stored.
    void anIdentityAnotherStationRegisteredIsRefused()
    {
        QFETCH(bool, between);
        test::OtherStation other(ctx().db().paths());
        QVERIFY2(other, other.error().c_str());
        const auto theirs = [&] {
            auto a = other.ctx().access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = 900;
            a.rec().HRDNUMB = 1;
            a.rec().IDENNUMB = "EWE-6";
            a.rec().STRUCTIDNO = "F";
            a.rec().BRDCODE = "DOP";
            QCOMPARE(a->insert(), 0);
        };
        open(Request::Insert, [&](UpdateForm& form) {
            type(form, "Breed Code .:", "DOP");
            test::typeNewDorper(form, "EWE-6", "Bella", "001", "10/05/20");
            set_->port.clear();
            test::okWithOtherSave(ctx(), form, between, theirs);
            QCOMPARE(lastText(), QStringLiteral("There is already an animal with Id No.: EWE-6"));
            QCOMPARE(set_->port.lastMessage().openTransactions, 0);
            QCOMPARE(set_->port.messages().size(), std::size_t{1});
            QCOMPARE(form.added(), 0);
            form.cancelButton()->click();
        });
        QCOMPARE(animal("EWE-6").ANIMNUMB, std::uint32_t{900});
        auto all = ctx().access<ZADATA01AZ>();
        all->clear();
        all.rec().IDENNUMB = "EWE-6";
        all->setRange(ADAMDZ::IDENNUMBK, 1);
        QCOMPARE(all->next(), 0);
        QVERIFY(all->next() != 0);
    }

    // A change opens on the stored animal with its names looked up and its
    // controls as its sex wants; without the right to it the active status
    // is read-only, and without access the form does not open.
    void aChangeFollowsTheAnimalAndTheRights()
    {
        registerAnimal("RAM-2", "Max", "002");
        auto users = test::ownerAndClerk(ctx().db());
        AccessControl& access = *users;
        QCOMPARE(access.setRights("UpdMasterRecords", "CLERK", "10"), AccessResult::Ok);
        QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        select("RAM-2");
        bool opened = false;
        const Response response = open(
            Request::Change,
            [&](UpdateForm& form) {
                opened = true;
                QCOMPARE(form.windowTitle(), QStringLiteral("Edit the Animal record"));
                QCOMPARE(entry(form, "Gender Code .:")->text(), QStringLiteral("002"));
                QVERIFY(!form.description(ui::heldField(static_cast<int>(Control::Gender)))->text().isEmpty());
                QVERIFY(entry(form, "Active Status .:")->isReadOnly());
                QVERIFY(!form.checkBox(ADAMD::LACTSTATUS)->isEnabled());
                QVERIFY(form.checkBox(ADAMD::FERTSTATUS)->isEnabled());
                QVERIFY(form.editor(ADAMD::LASTCALFDATE)->isReadOnly());
                type(form, "Name .:", "Maximus");
                form.okButton()->click();
            },
            &access);
        QVERIFY(opened);
        QCOMPARE(response, Response::Completed);
        QCOMPARE(std::string(clip(animal("RAM-2").NAME)), std::string("Maximus"));

        QCOMPARE(access.logIn("BOSS", test::OwnerPassword), AccessResult::Ok);
        QCOMPARE(access.setRights("UpdMasterRecords", "CLERK", "01"), AccessResult::Ok);
        QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        opened = false;
        QCOMPARE(open(Request::Change, [&](UpdateForm&) { opened = true; }, &access), Response::Cancelled);
        QVERIFY(!opened);
    }

    // An animal another user saved while the form was open: OK tells so,
    // naming what was typed, and the form shows the animal as stored; OK
    // again keeps the other user's name.
    void aChangeMeanwhileIsShownAsStored()
    {
        registerAnimal("RAM-3", "Max", "002");
        const std::uint32_t number = animal("RAM-3").ANIMNUMB;
        select("RAM-3");
        const Response response = open(Request::Change, [&](UpdateForm& form) {
            type(form, "Name .:", "Maximus");
            auto other = ctx().access<ZADATA01AZ>();
            other->clear();
            other.rec().ANIMNUMB = number;
            QCOMPARE(other->fetch(ADAMDZ::ANIMNUMBK), 0);
            other.rec().NAME = "Theirs";
            QCOMPARE(other->update(), 0);
            form.okButton()->click();
            QCOMPARE(set_->port.lastMessage().caption, std::string("Record Changed"));
            QVERIFY(set_->port.lastMessage().text.find("What you had typed:\rName: Maximus") != std::string::npos);
            QVERIFY(form.response() != Response::Completed);
            QCOMPARE(entry(form, "Name .:")->text().trimmed(), QStringLiteral("Theirs"));
            form.okButton()->click();
        });
        QCOMPARE(response, Response::Completed);
        QCOMPARE(std::string(clip(animal("RAM-3").NAME)), std::string("Theirs"));
    }

    // Two workstations on one data set, each with its own form on the same
    // ram: the second opened it first; the first saves a new name, and the
    // second's OK is told another user changed the animal, named what it had
    // typed. Its form then shows the ram as the first stored him, and its
    // next OK writes what the form shows: the first user's name stays.
    void aSecondWorkstationsSaveIsToldOfTheFirstsChange()
    {
        registerAnimal("RAM-4", "Max", "002");
        DatabasePaths paths;
        paths.data = set_->dir.path() / "data.db";
        paths.program = set_->dir.path() / "program.db";
        paths.work = set_->dir.path() / "second.db";
        std::string error;
        auto secondDb = test::openDataSetAgain(paths, &error);
        QVERIFY2(secondDb, error.c_str());
        ScriptedUserPort secondPort;
        ErrorManager secondErrors(secondPort);
        DataContext second(*secondDb, secondErrors);

        bool firstSaved = false;
        select("RAM-4", &second);
        const Response response = open(
            Request::Change,
            [&](UpdateForm& form) {
                QCOMPARE(entry(form, "Name .:")->text().trimmed(), QStringLiteral("Max"));
                // Meanwhile the first workstation changes the ram in its form.
                select("RAM-4");
                QCOMPARE(open(Request::Change,
                              [&](UpdateForm& first) {
                                  type(first, "Name .:", "Brutus");
                                  first.okButton()->click();
                                  firstSaved = first.response() == Response::Completed;
                              }),
                         Response::Completed);
                test::driveModal<UpdateForm>([](UpdateForm&) {});
                form.activateWindow();
                QTRY_VERIFY(form.isActiveWindow());
                type(form, "Name .:", "Maximus");
                type(form, "Birth Siblings (1 of) .:", "2");
                form.okButton()->click();
                QCOMPARE(secondPort.messages().size(), std::size_t{1});
                const ScriptedUserPort::Entry told = secondPort.lastMessage();
                QCOMPARE(told.caption, ErrorManager::title(Msg::RecordChanged));
                MessageArgs args;
                args.file = ADATA01A::decl().main().label;
                QCOMPARE(QString::fromStdString(told.text),
                         QString::fromStdString(ErrorManager::text(Msg::RecordChanged, args) +
                                                "\r\rWhat you had typed:\rBirth Siblings (1 of): 2\rName: Maximus"));
                QVERIFY(form.response() != Response::Completed);
                QCOMPARE(entry(form, "Name .:")->text().trimmed(), QStringLiteral("Brutus"));
                QVERIFY(entry(form, "Birth Siblings (1 of) .:")->text().trimmed() != QStringLiteral("2"));
                form.okButton()->click();
            },
            nullptr, &second);
        QVERIFY(firstSaved);
        QCOMPARE(response, Response::Completed);
        QVERIFY(set_->port.messages().empty());
        const ADAMD::Record stored = animal("RAM-4");
        QCOMPARE(std::string(clip(stored.NAME)), std::string("Brutus"));
        QVERIFY(stored.NUMBSIBL != 2);
    }

    // A change saved while another station's posting holds the data set
    // locked, so that not even the save's checks can read: the box names the
    // station, and one Cancel ends the save, the form as typed, nothing said
    // or stored. Once the station is done, OK saves the name typed.
    void aSaveBehindAPostingCancelledLeavesTheFormAsTyped()
    {
        if (set_->db->onServer()) QSKIP("the data folder's writers' queue and its database's lock");
        registerAnimal("RAM-5", "Max", "002");
        select("RAM-5");
        const Response response = open(Request::Change, [&](UpdateForm& form) {
            type(form, "Name .:", "Maximus");
            set_->port.clear();
            test::StationAtWork station(Database::queueFile(set_->db->paths()), set_->db->paths().data);
            QVERIFY(station.holding());
            const ui::WriterWaitBox waitBox;
            QString shown;
            int boxesAfterCancel = 0;
            QTimer::singleShot(1400, [&] {
                if (!waitBox.box()) return;
                shown = waitBox.box()->labelText();
                QTest::keyClick(waitBox.box(), Qt::Key_Escape);
            });
            // A save that waits again after its Cancel is let go of here.
            for (const int at : {2600, 3800, 5000})
                QTimer::singleShot(at, [&] {
                    if (!waitBox.box()) return;
                    ++boxesAfterCancel;
                    QTest::keyClick(waitBox.box(), Qt::Key_Escape);
                });
            QTimer::singleShot(5300, [&] { station.letGo(); });
            form.okButton()->click();
            QTest::qWait(5600);
            station.letGo();

            QVERIFY2(shown.contains(QStringLiteral("JANE at OFFICE-2")), qPrintable(shown));
            QCOMPARE(boxesAfterCancel, 0);
            QVERIFY2(set_->port.messages().empty(), set_->port.messages().empty() ? "" : set_->port.lastMessage().text.c_str());
            QVERIFY(form.isVisible());
            QCOMPARE(entry(form, "Name .:")->text().trimmed(), QStringLiteral("Maximus"));
            QCOMPARE(std::string(clip(animal("RAM-5").NAME)), std::string("Max"));
            form.okButton()->click();
        });
        QCOMPARE(response, Response::Completed);
        QVERIFY(set_->port.messages().empty());
        QCOMPARE(std::string(clip(animal("RAM-5").NAME)), std::string("Maximus"));
    }

    // A delete opens no form and is a supervisor's: the logged-in user's level
    // decides, whatever the globals hold, and nobody logged in is refused; a
    // supervisor's, once its questions are answered, takes the animal away.
    void aDeleteIsASupervisors()
    {
        registerAnimal("EWE-9", "Daisy", "001");
        auto users = test::ownerAndClerk(ctx().db());
        QCOMPARE(users->logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        GBL.CURRENTLEVEL = 3;
        const auto refused = [&](std::string_view told) {
            select("EWE-9");
            set_->port.clear();
            QCOMPARE(open(Request::Delete, [](UpdateForm&) { QFAIL("no form opens for a delete"); }, users.get()),
                     Response::Cancelled);
            QCOMPARE(ctx().GLOBALRESPONSE, Response::Cancelled);
            QCOMPARE(set_->port.lastMessage().text, std::string(told));
            QVERIFY(animal("EWE-9").ANIMNUMB != 0);
        };
        refused(animals::SupervisorOnlyText);
        // Nobody logged in may not even open the form.
        users->logOut();
        refused(WindowRefusedText);
        GBL.CURRENTLEVEL = 0;
        QCOMPARE(users->logIn("BOSS", test::OwnerPassword), AccessResult::Ok);
        for (int i = 0; i < 4; ++i) set_->port.answer(Button::Yes);
        select("EWE-9");
        QCOMPARE(open(Request::Delete, [](UpdateForm&) { QFAIL("no form opens for a delete"); }, users.get()),
                 Response::Completed);
        QCOMPARE(animal("EWE-9").ANIMNUMB, 0u);
    }
};

VLK_QTEST_MAIN(MasterRecordTest)
#include "masterrecord_test.moc"
