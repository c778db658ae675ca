// The reproduction windows on a new data set: a new user opens a ewe's
// reproduction browse as the animal lists' popup opens it, records her heat,
// a mating with semen on that heat and a pregnant diagnosis, and sees them in
// the list, in her status panel and in the view of the right-click menu;
// a sire recommended and deleted again. Each form's refusals that only the
// window shows: a date in the future, a sire without semen, a canister
// short of straws, a ewe out of the flock.
#include "reproduction/ui/reproductionwindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>

#include "common/ui/animalframe.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/globals.h"
#include "runtime/accesscontrol.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "reproduction/ui/reproductionlists.h"
#include "support/flockbreedrow.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/updateform.h"

using namespace vlk;
using namespace vlk::dict;
using common::AnimalFrame;
using ui::UpdateForm;

namespace {

constexpr std::uint32_t kEwe = 10;
constexpr std::uint32_t kRam = 20;
constexpr std::uint32_t kBareRam = 21;

QString dateText(Date date)
{
    return QString::fromStdString(Picture::parse("@d06")->format(date));
}

QLineEdit* entry(UpdateForm& form, const char* label)
{
    QLineEdit* edit = form.editor(QString::fromUtf8(label));
    if (!edit) qFatal("no field %s", label);
    return edit;
}

// Enters a field as the user does (what entering it runs runs first), types
// into it and leaves it for OK, so that leaving it runs what it runs.
void type(UpdateForm& form, const char* label, const QString& text)
{
    QLineEdit* edit = entry(form, label);
    test::showTabOf(edit);
    QTRY_VERIFY(form.isActiveWindow());
    edit->setFocus();
    QTRY_VERIFY2(edit->hasFocus(), label);
    test::typeInto(edit, text);
    test::leaveFor(edit, form.okButton());
}

void type(UpdateForm& form, const char* label, const char* text)
{
    type(form, label, QString::fromUtf8(text));
}

// The frame the popup's procedure opened.
AnimalFrame* openFrame()
{
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* frame = dynamic_cast<AnimalFrame*>(w); frame && frame->isVisible()) return frame;
    return nullptr;
}

}  // namespace

class ReproductionWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    std::unique_ptr<test::QtProcedureHost> host_;
    DataContext& ctx() { return *set_->ctx; }
    ScriptedUserPort& port() { return set_->port; }
    QString lastText() { return QString::fromStdString(port().lastMessage().text); }
    Date heatDay() { return Date::today().addDays(-60); }

    std::uint16_t code(const char* category, const char* value)
    {
        auto c = ctx().access<GDATA02A>();
        c->clear();
        c.rec().CATEGORY = category;
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = value;
        return c->fetch(GDSCD::CATEGORYBREEDSYSCODEK) == 0 ? c.rec().SCNUMBER : 0;
    }
    void addAnimal(std::uint32_t number, const char* identity, const char* name, const char* gender, Date born,
                   Date lambed = Date())
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = identity;
        a.rec().NAME = name;
        a.rec().STRUCTIDNO = "F";
        a.rec().BRDCODE = "DOP";
        a.rec().GENDER = code("GENC", gender);
        a.rec().INHRDSTATUS = code("CANC", "000");
        a.rec().BRTDATE = born;
        a.rec().LASTCALFDATE = lambed;
        a.rec().LACTNUMB = lambed.isNull() ? 0 : 1;
        a.rec().FERTSTATUS = 1;
        a.rec().ACTSTATUS = 1;
        QCOMPARE(a->insert(), 0);
    }
    void addOperator(std::uint16_t number, const char* identity, const char* responsibility)
    {
        auto o = ctx().access<GUSER06A>();
        o->clear();
        o.rec().HOPRNUMB = number;
        o.rec().HOPRIDEN = identity;
        o.rec().HOPRNAME = std::string("Operator ") + identity;
        QCOMPARE(o->insert(), 0);
        auto r = ctx().access<GUSER06B>();
        r->clear();
        r.rec().HOPRNUMB = number;
        r.rec().RESPCODE = code("RSPC", responsibility);
        QCOMPARE(r->insert(), 0);
    }
    void addStock(std::uint32_t sire, std::int64_t straws, std::int64_t inCanister)
    {
        auto h = ctx().access<ADCSS01A>();
        h->clear();
        h.rec().ANIMNUMB = sire;
        h.rec().SEMSTOCK = Decimal::fromUnits(straws * 100, 2);
        QCOMPARE(h->insert(), 0);
        auto d = ctx().access<ADCSS01B>();
        d->clear();
        d.rec().STKNUMB = sire;
        d.rec().ANIMNUMB = sire;
        d.rec().FLASK = "F1";
        d.rec().CANISTER = "C1";
        d.rec().SEMSTOCK = Decimal::fromUnits(inCanister * 100, 2);
        QCOMPARE(d->insert(), 0);
    }
    ADAMD::Record animal(std::uint32_t number)
    {
        auto a = ctx().access<ZADATA01AZ>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a->fetch(ADAMDZ::ANIMNUMBK);
        return a.rec();
    }
    ADSSH::Record header(std::uint32_t sire)
    {
        auto h = ctx().access<ADSHDR99>();
        h->clear();
        h.rec().ANIMNUMB = sire;
        h->fetch(ADSSHZ::ANIMNUMBK);
        return h.rec();
    }
    std::vector<ADOES::Record> rows()
    {
        std::vector<ADOES::Record> found;
        auto r = ctx().access<ADOEST99>();
        r->clear();
        r->setRange(ADOESZ::OESNUMBK, 0);
        while (r->next() == 0) found.push_back(r.rec());
        return found;
    }
    // The frame as the animal lists' popup opens it: the ewe handed over, the
    // procedure started by its name.
    AnimalFrame* popUp(const char* procedure, std::uint32_t animal = kEwe)
    {
        GBL.ANIMNUMB = animal;
        GBL.FLKNUMB = 1;
        if (!host_->startProcedure(QString::fromLatin1(procedure))) return nullptr;
        AnimalFrame* frame = openFrame();
        if (frame) frame->activateWindow();
        return frame;
    }
    // Presses a button of the frame whose form `drive` fills in.
    void press(AnimalFrame& frame, const char* button, std::function<void(UpdateForm&)> drive)
    {
        bool opened = false;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            opened = true;
            form.activateWindow();
            drive(form);
        });
        QPushButton* b = frame.groupButton(QString::fromUtf8(button));
        QVERIFY2(b, button);
        QVERIFY2(b->isEnabled(), button);
        b->click();
        ui::setModalDriver({});
        QVERIFY2(opened, button);
    }

private slots:
    void initTestCase() { reproduction::registerReproductionProcedures(ui::ProcedureRegistry::instance()); }
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("reproductionwindows");
        host_ = std::make_unique<test::QtProcedureHost>(*set_);
        auto f = ctx().access<HDATA01A>();
        f->clear();
        f.rec().HRDNUMB = 1;
        f.rec().HERDNAME = "Bergvlei";
        QCOMPARE(f->insert(), 0);
        QCOMPARE(test::addFlockBreedRow(ctx(), 1, 1, "DOP"), 0);
        const Date today = Date::today();
        addAnimal(kEwe, "EWE-10", "Bella", "001", today.addDays(-3 * 365), today.addDays(-200));
        addAnimal(kRam, "RAM-20", "Brutus", "002", today.addDays(-5 * 365));
        addAnimal(kBareRam, "RAM-21", "Bruno", "002", today.addDays(-5 * 365));
        addOperator(1, "OBS", "002");
        addOperator(2, "AI", "004");
        addOperator(3, "PD", "006");
        addStock(kRam, 10, 10);
        auto u = ctx().access<GUSER01A>();
        u->clear();
        u.rec().UCNUMBER = 77;
        u.rec().CATEGORY = "BLK";
        u.rec().USERCODE = "007";
        u.rec().UCDESCRIP = "Lame";
        QCOMPARE(u->insert(), 0);
        GBL.CURRENTLOGIN = "NEWUSER";
        GBL.CURRENTLEVEL = 3;
    }
    void cleanup()
    {
        ui::setModalDriver({});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<AnimalFrame*>(w) || dynamic_cast<ui::MaintenanceBrowse*>(w)) w->close();
        QCoreApplication::processEvents();
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        host_.reset();
        set_.reset();
        GBL.CURRENTLEVEL = 0;
        GBL.ANIMNUMB = 0;
    }

    // The heat, the mating with semen on that heat and the pregnant diagnosis,
    // each through its form from the reproduction browse; the list, the
    // status panel and the view show them.
    void aNewUserRecordsAHeatAMatingAndADiagnosis()
    {
        AnimalFrame* frame = popUp("BrwReproductionStats");
        QVERIFY(frame);
        QCOMPARE(frame->windowTitle().startsWith(QStringLiteral("Update Reproduction Statistic for: EWE-10")), true);
        QVERIFY(frame->panelField(QStringLiteral("Pregnancy .:")));
        QCOMPARE(frame->panelField(QStringLiteral("Pregnancy .:"))->text(), QStringLiteral("Open"));
        // Nothing to edit yet.
        QVERIFY(!frame->groupButton(QStringLiteral("Heats/Edit"))->isEnabled());
        QVERIFY(frame->groupButton(QStringLiteral("Heats/Insert"))->isEnabled());

        press(*frame, "Heats/Insert", [&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a Heat Record for: EWE-10 - Bella"));
            // A heat in the future is refused as the date is left.
            type(form, "Heat/Oestrus Date .:", dateText(Date::today().addDays(1)));
            QCOMPARE(lastText(), QStringLiteral("The Oestrus Date cannot be a date in the future"));
            type(form, "Heat/Oestrus Date .:", dateText(heatDay()));
            QCOMPARE(entry(form, "Days Lactating or Age .:")->text().trimmed(), QStringLiteral("140"));
            type(form, "Heat/Oestrus Time .:", "20:00");
            type(form, "Observation Code .:", "1");
            QCOMPARE(entry(form, "Observation Code .:")->text(), QStringLiteral("001"));
            QVERIFY(!form.description(ADOES::OESCODE)->text().isEmpty());
            type(form, "Observation Iden .:", "OBS");
            QVERIFY(test::screenshot(form, "reproduction-heat.png"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        QCOMPARE(frame->list(0).model().rowCount(), 1);
        QVERIFY(frame->groupButton(QStringLiteral("Heats/Edit"))->isEnabled());

        // The mating of that heat: an insemination with one straw of the
        // ram's only canister.
        press(*frame, "Matings/Edit", [&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a Mating Record for: EWE-10 - Bella"));
            QCOMPARE(entry(form, "Mating Date .:")->text(), dateText(heatDay().addDays(1)));
            QCOMPARE(entry(form, "Mating Time .:")->text(), QStringLiteral("08:00"));
            type(form, "Impregnation .:", "003");
            type(form, "Sire Identity No .:", "RAM-20");
            QCOMPARE(form.description(ui::heldField(0))->text(), QStringLiteral("Brutus"));
            QCOMPARE(entry(form, "Flask Identity .:")->text(), QStringLiteral("F1"));
            QCOMPARE(entry(form, "Canister Identity .:")->text(), QStringLiteral("C1"));
            QCOMPARE(entry(form, "Semen Stock .:")->text(), QStringLiteral("10.00"));
            type(form, "Mating Operator Iden .:", "AI");
            type(form, "No Straws .:", "1");
            QVERIFY(test::screenshot(form, "reproduction-mating.png"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        // The stock is below its re-order level of ten, told once the mating is stored.
        QCOMPARE(lastText().startsWith(QStringLiteral("The Semen Stock (9) for this Sire is below")), true);
        QCOMPARE(header(kRam).SEMSTOCK, Decimal::fromUnits(900, 2));
        QCOMPARE(header(kRam).SEMUSED, Decimal::fromUnits(100, 2));

        const Date diagnosed = Date::today().addDays(-10);
        press(*frame, "PD's/Edit", [&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a PD Record for: EWE-10 - Bella"));
            QVERIFY(form.checkBox(ADOES::PDRESULT)->isChecked());
            type(form, "PD Date .:", dateText(diagnosed));
            QCOMPARE(entry(form, "Days Ewe in Lamb .:")->text().trimmed(), QStringLiteral("50"));
            type(form, "PD Inspector .:", "PD");
            // The ewe's first comment, set with the diagnosis.
            QVERIFY(entry(form, "Comment No .:")->isReadOnly());
            test::showTabOf(form.optionButton(ui::heldField(4), QStringLiteral("1")));
            form.optionButton(ui::heldField(4), QStringLiteral("1"))->click();
            QVERIFY(!entry(form, "Comment No .:")->isReadOnly());
            type(form, "Comment No .:", "7");
            QCOMPARE(form.description(ui::heldField(5))->text(), QStringLiteral("Lame"));
            QVERIFY(test::screenshot(form, "reproduction-diagnosis.png"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });

        const auto stored = rows();
        QCOMPARE(stored.size(), std::size_t{1});
        const ADOES::Record& r = stored.front();
        QCOMPARE(r.OESDATE, heatDay());
        QCOMPARE(r.MATDATE, heatDay().addDays(1));
        QCOMPARE(r.SIRENUMB, kRam);
        QCOMPARE(r.PDDATE, diagnosed);
        QCOMPARE(r.PDRESULT, std::uint8_t{1});
        QCOMPARE(std::string(clip(r.OESUSERNAME)), std::string("NEWUSER"));
        const ADAMD::Record ewe = animal(kEwe);
        QCOMPARE(ewe.PREGSTATUS, std::uint8_t{1});
        QVERIFY(!ewe.EXPCALFDATE.isNull());
        QCOMPARE(header(kRam).POSCONAI, std::uint16_t{1});
        QCOMPARE(ewe.BLACKMARK1, std::uint16_t{77});

        // The list shows the row, pregnant; the panel the ewe in lamb.
        ui::BrowseModel& model = frame->list(0).model();
        QCOMPARE(model.rowCount(), 1);
        const int pd = reproduction::reproductionList(true).columnOf(ADOES::PDRESULT);
        QVERIFY(!model.data(model.index(0, pd), Qt::DecorationRole).value<QIcon>().isNull());
        QCOMPARE(model.data(model.index(0, pd), Qt::DisplayRole).toString(), QString());
        QVERIFY(frame->panelField(QStringLiteral("Pregnancy .:"))->text().startsWith(QStringLiteral("DiL 60")));
        QVERIFY(test::screenshot(*frame, "reproduction-browse.png"));

        // The right-click menu leaves its own view out and starts the other members' views.
        QMenu* menu = nullptr;
        QTableView* table = frame->list(0).browse().table();
        QTest::mouseClick(table->viewport(), Qt::RightButton, {}, table->viewport()->rect().center());
        QTRY_VERIFY((menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) != nullptr);
        QAction* sireView = nullptr;
        for (QAction* a : menu->actions()) {
            QVERIFY(a->objectName() != QStringLiteral("ViewReproductionStatistics"));
            if (a->objectName() == QStringLiteral("ViewSireRecommendations")) sireView = a;
        }
        QVERIFY(sireView && sireView->isEnabled());
        menu->close();

        // The view of the rows, started by name as another member's menu starts it.
        GBL.ANIMNUMB = kEwe;
        QVERIFY(host_->startProcedure(QStringLiteral("ViewReproductionStatistics")));
        ui::MaintenanceBrowse* view = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = dynamic_cast<ui::MaintenanceBrowse*>(w); b && b->isVisible()) view = b;
        QVERIFY(view);
        QCOMPARE(view->windowTitle(), QStringLiteral("View Reproduction Statistics for: EWE-10 - Bella"));
        QCOMPARE(view->model().rowCount(), 1);
        QVERIFY(!view->insertButton()->isVisible());
        QVERIFY(test::screenshot(*view, "reproduction-view.png"));
        view->close();

        // The heat viewed is read-only; the diagnosis deleted takes the
        // ewe's pregnancy back, and the panel shows her open again.
        frame->activateWindow();
        press(*frame, "Heats/View", [&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("View Heat Record for: EWE-10 - Bella"));
            QVERIFY(entry(form, "Heat/Oestrus Date .:")->isReadOnly());
            form.cancelButton()->click();
        });
        port().answer(Button::Yes);
        test::driveModal<UpdateForm>([](UpdateForm&) { QFAIL("a delete opens no form"); });
        frame->groupButton(QStringLiteral("PD's/Delete"))->click();
        ui::setModalDriver({});
        QCOMPARE(port().unusedAnswers(), std::size_t{0});
        QCOMPARE(animal(kEwe).PREGSTATUS, std::uint8_t{0});
        QVERIFY(rows().front().PDDATE.isNull());
        QCOMPARE(frame->panelField(QStringLiteral("Pregnancy .:"))->text(), QStringLiteral("Open (1m)"));
    }

    // A diagnosis of a ewe whose mating was never recorded: the mating it
    // implies from the days in lamb, and a flushing refused as its code is left.
    void aDiagnosisBringsItsMating()
    {
        AnimalFrame* frame = popUp("BrwReproductionStats");
        QVERIFY(frame);
        const Date diagnosed = Date::today().addDays(-20);
        press(*frame, "PD's/Insert", [&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a PD Record for: EWE-10 - Bella"));
            type(form, "Impregnation .:", "007");
            QCOMPARE(lastText().startsWith(QStringLiteral("The Embryo Flushing Impregnation code is not allowed.")),
                     true);
            type(form, "Impregnation .:", "001");
            type(form, "PD Date .:", dateText(diagnosed));
            type(form, "Days Ewe in Lamb .:", "50");
            QCOMPARE(entry(form, "Mating Date .:")->text(), dateText(diagnosed.addDays(-50)));
            QVERIFY(entry(form, "Mating Date .:")->isReadOnly());
            type(form, "Sire Identity No .:", "RAM-20");
            type(form, "PD Inspector Iden .:", "PD");
            QVERIFY(test::screenshot(form, "reproduction-new-diagnosis.png"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        const auto stored = rows();
        QCOMPARE(stored.size(), std::size_t{1});
        QCOMPARE(stored.front().MATDATE, diagnosed.addDays(-50));
        QCOMPARE(stored.front().OESDATE, diagnosed.addDays(-50));
        QCOMPARE(stored.front().PDDATE, diagnosed);
        QCOMPARE(animal(kEwe).PREGSTATUS, std::uint8_t{1});
        // A natural service takes no straws.
        QCOMPARE(header(kRam).SEMSTOCK, Decimal::fromUnits(1000, 2));
    }

    // A new mating of its own, and a sire that has no semen: the form is told
    // so and closes, nothing stored; a canister short of straws is refused.
    void aMatingTakesItsStrawsFromAStockedCanister()
    {
        AnimalFrame* frame = popUp("BrwReproductionStats");
        QVERIFY(frame);
        press(*frame, "Matings/Insert", [&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a Mating Record for: EWE-10 - Bella"));
            type(form, "Mating Date .:", dateText(heatDay()));
            type(form, "Mating Time .:", "08:00");
            type(form, "Impregnation .:", "003");
            // The heat is twelve hours before the insemination.
            QCOMPARE(entry(form, "Heat Date .:")->text(), dateText(heatDay().addDays(-1)));
            QCOMPARE(entry(form, "Time .:")->text(), QStringLiteral("20:00"));
            type(form, "Sire Identity No .:", "RAM-21");
        });
        QCOMPARE(lastText().startsWith(QStringLiteral("There is not a Semen Stock record for this Animal")), true);
        QVERIFY(rows().empty());

        // The ram has three straws left, one in his first canister and two in a second.
        auto h = ctx().access<ADCSS01A>();
        h->clear();
        h.rec().ANIMNUMB = kRam;
        QCOMPARE(h->fetch(ADSSH::ANIMNUMBK), 0);
        h.rec().SEMSTOCK = Decimal::fromUnits(300, 2);
        QCOMPARE(h->update(), 0);
        auto d = ctx().access<ADCSS01B>();
        d->clear();
        d.rec().STKNUMB = kRam;
        QCOMPARE(d->fetch(ADSSD::STKNUMBK), 0);
        d.rec().SEMSTOCK = Decimal::fromUnits(100, 2);
        QCOMPARE(d->update(), 0);
        d.rec().STKNUMB = 99;
        d.rec().CANISTER = "C2";
        d.rec().SEMSTOCK = Decimal::fromUnits(200, 2);
        QCOMPARE(d->insert(), 0);
        press(*frame, "Matings/Insert", [&](UpdateForm& form) {
            type(form, "Mating Date .:", dateText(heatDay()));
            type(form, "Mating Time .:", "08:00");
            type(form, "Impregnation .:", "003");
            type(form, "Sire Identity No .:", "RAM-20");
            type(form, "Mating Operator Iden .:", "AI");
            type(form, "No Straws .:", "4");
            QCOMPARE(lastText(), QStringLiteral("There is not enough Semen Stock for the Sire..."));
            type(form, "No Straws .:", "2");
            // With two canisters the user names the one the straws come from.
            QCOMPARE(entry(form, "Canister Identity .:")->text(), QString());
            type(form, "Flask Identity .:", "F1");
            type(form, "Canister Identity .:", "C1");
            QCOMPARE(port().lastMessage().caption, std::string("Warining"));
            QCOMPARE(entry(form, "Canister Identity .:")->text(), QString());
            type(form, "Canister Identity .:", "C2");
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        QCOMPARE(rows().size(), std::size_t{1});
        QCOMPARE(rows().front().OESDATE, heatDay().addDays(-1));
        QCOMPARE(header(kRam).SEMSTOCK, Decimal::fromUnits(100, 2));
        d->clear();
        d.rec().STKNUMB = 99;
        QCOMPARE(d->fetch(ADSSD::STKNUMBK), 0);
        QCOMPARE(d.rec().SEMSTOCK, Decimal::fromUnits(0, 2));
        QCOMPARE(frame->list(0).model().rowCount(), 1);
    }

    // A ewe that left the flock gets no new heat; the frame says why.
    void aEweOutOfTheFlockGetsNoNewRecord()
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = kEwe;
        QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
        a.rec().INHRDSTATUS = code("CANC", "012");
        QCOMPARE(a->update(), 0);
        AnimalFrame* frame = popUp("BrwReproductionStats");
        QVERIFY(frame);
        test::driveModal<UpdateForm>([](UpdateForm&) { QFAIL("no form opens"); });
        frame->groupButton(QStringLiteral("Heats/Insert"))->click();
        QCOMPARE(lastText(), QStringLiteral("Only Animal's that is Alive can be bred"));
        QVERIFY(rows().empty());
    }

    // A recommendation of the ram for the ewe, from her sire recommendations:
    // OK asks for the date first, the list shows the ram as an active sire.
    void aNewUserRecommendsASire()
    {
        AnimalFrame* frame = popUp("BrwSireRecommendations");
        QVERIFY(frame);
        bool opened = false;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            opened = true;
            form.activateWindow();
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a Sire Recommendation Record for: EWE-10 - Bella"));
            type(form, "1st Choice Sire Identity No .:", "RAM-20");
            QCOMPARE(form.description(ui::heldField(0))->text(), QStringLiteral("Brutus"));
            type(form, "Recommendation Code .:", "1");
            QCOMPARE(entry(form, "Recommendation Code .:")->text(), QStringLiteral("001"));
            form.okButton()->click();
            // The date is wanted before anything is written.
            QCOMPARE(form.response(), Response::Cancelled);
            QVERIFY(entry(form, "Recommendation Date .:")->hasFocus());
            type(form, "Recommendation Date .:", dateText(Date::today()));
            QVERIFY(test::screenshot(form, "sire-recommendation.png"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        frame->list(0).insertButton()->click();
        ui::setModalDriver({});
        QVERIFY(opened);
        ui::BrowseModel& model = frame->list(0).model();
        QCOMPARE(model.rowCount(), 1);
        const ui::BrowseMember list = reproduction::recommendationList(true);
        QCOMPARE(model.data(model.index(0, list.columnOf(ADAMDA::IDENNUMB, 0))).toString().trimmed(),
                 QStringLiteral("RAM-20"));
        // The first choice is an active sire; the second names nobody.
        const auto icon = [&](FieldId sire) {
            return model.data(model.index(0, list.columnOf(sire)), Qt::DecorationRole).value<QIcon>();
        };
        QVERIFY(!icon(ADRES::SIRENUMB1).isNull());
        QVERIFY(icon(ADRES::SIRENUMB2).isNull());
        QVERIFY(test::screenshot(*frame, "sire-recommendations.png"));

        // Deleted after its question, the recommendation leaves the list.
        port().answer(Button::Yes);
        frame->list(0).deleteButton()->click();
        QCOMPARE(port().lastMessage().caption, std::string("Confirm Delete..."));
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(ctx().access<ADREP03A>()->recordCount(), std::int64_t{0});
    }
};

VLK_QTEST_MAIN(ReproductionWindowsTest)
#include "reproductionwindows_test.moc"
