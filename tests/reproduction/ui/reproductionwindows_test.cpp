// The reproduction windows on a new data set: a new user opens a ewe's
// reproduction browse as the animal lists' popup opens it, records her heat,
// a mating with semen on that heat and a pregnant diagnosis, and sees them in
// the list, in her status panel and in the view of the right-click menu;
// a sire recommended and deleted again; the health records of a heat's day
// and of an open diagnosis's, with the buttons their rights leave. Each
// form's refusals that only the window shows: a date in the future, a code
// or mating date refused as it is left, a sire without semen, a canister
// short of straws, a ewe out of the flock, a production group left out.
#include "reproduction/ui/reproductionwindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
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
#include "dictionary/generated/GDERRLOG.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA06A.h"
#include "health/ui/healthwindows.h"
#include "dictionary/globals.h"
#include "runtime/accesscontrol.h"
#include "runtime/answeredbefore.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "reproduction/ui/reproductionlists.h"
#include "support/flockoperator.h"
#include "support/flockbreedrow.h"
#include "support/formfocus.h"
#include "support/formtyping.h"
#include "support/modaldriver.h"
#include "support/otherstation.h"
#include "support/ownerandclerk.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/otherstationsave.h"
#include "support/screenshot.h"
#include "support/storesql.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtuserport.h"
#include "ui/updateform.h"

using namespace vlk;
using namespace vlk::dict;
using common::AnimalFrame;
using ui::UpdateForm;

namespace {

constexpr std::uint32_t kEwe = 10;
constexpr std::uint32_t kRam = 20;
constexpr std::uint32_t kBareRam = 21;

using test::dateText;
using test::entry;
using test::type;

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
    void changeEwe(const std::function<void(ADAMD::Record&)>& change)
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = kEwe;
        QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
        change(a.rec());
        QCOMPARE(a->update(), 0);
    }
    void addActivity(std::uint32_t number, const char* category, const char* activity)
    {
        auto a = ctx().access<GUSER02A>();
        a->clear();
        a.rec().AHNUMBER = number;
        a.rec().AHACODE = code("AHAC", category);
        a.rec().ACTCODE = activity;
        a.rec().ACTDESC = std::string("Activity ") + activity;
        a.rec().TREATGROUP = code("TRGC", "000");
        a.rec().REPUNITS = "N";
        QCOMPARE(a->insert(), 0);
    }
    // An ailment of the ewe an earlier session stored, with a treatment.
    void addAilment(std::uint32_t number, std::uint32_t activity, Date date)
    {
        auto a = ctx().access<ADMED01A>();
        a->clear();
        a.rec().AILNUMB = number;
        a.rec().ANIMNUMB = kEwe;
        a.rec().AILDATE = date;
        a.rec().LACTNUMB = 1;
        a.rec().AHNUMBER = activity;
        a.rec().FUPTYPE = "N";
        QCOMPARE(a->insert(), 0);
        auto t = ctx().access<ADMED01B>();
        t->clear();
        t.rec().TRTNUMB = number;
        t.rec().AILNUMB = number;
        t.rec().TREATDATE = date;
        QCOMPARE(t->insert(), 0);
    }
    // The ewe's heat 1 of heatDay() at 20:00 as an earlier session stored it; `more` adds to it.
    void storeHeat(const std::function<void(ADOES::Record&)>& more)
    {
        auto r = ctx().access<ADREP02A>();
        r->clear();
        r.rec().OESNUMB = 1;
        r.rec().ANIMNUMB = kEwe;
        r.rec().LACTNUMB = 1;
        r.rec().OESDATE = heatDay();
        r.rec().OESTIME = Time::fromHms(20, 0);
        more(r.rec());
        QCOMPARE(r->insert(), 0);
    }
    // The heat with the ram's natural service the next morning.
    void storeMatedHeat()
    {
        storeHeat([&](ADOES::Record& r) {
            r.MATDATE = heatDay().addDays(1);
            r.MATTIME = Time::fromHms(8, 0);
            r.IMPREGNATION = code("IMPC", "001");
            r.SIRENUMB = kRam;
        });
    }
    std::int64_t count(const TableDecl& table) { return ctx().manager(table).recordCount(); }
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

    static void landings() { test::otherSaveLandings(); }
    void okWithOtherSave(UpdateForm& form, bool between, const std::function<void()>& otherSaves)
    {
        test::okWithOtherSave(ctx(), form, between, otherSaves);
    }
    // A new insemination of the ewe ten days ago by RAM-20.
    void typeMating(UpdateForm& form)
    {
        type(form, "Mating Date .:", dateText(Date::today().addDays(-10)));
        type(form, "Mating Time .:", "08:00");
        type(form, "Impregnation .:", "001");
        type(form, "Sire Identity No .:", "RAM-20");
    }
    // The other station changes the animal as `change` says.
    static void changeThere(test::OtherStation& other, std::uint32_t number,
                            const std::function<void(ADAMD::Record&)>& change)
    {
        auto a = other.ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
        change(a.rec());
        QCOMPARE(a->update(), 0);
    }
    // The ewe's record as her lambing on `day` leaves it: her second lactation.
    static void lambsThere(test::OtherStation& other, Date day)
    {
        changeThere(other, kEwe, [day](ADAMD::Record& a) {
            a.LASTCALFDATE = day;
            a.LACTNUMB = 2;
        });
    }
    // OK with the ewe's lambing on `day` landing as `between` says, after
    // the mating the form holds: met at OK, "Record Changed" names her and
    // the form shows her as stored, and OK again refuses the mating; met
    // inside the scope, the mating is refused at once in the check's own
    // words. The form then shows her new lactation.
    void refusedForHerLambing(UpdateForm& form, bool between, test::OtherStation& other, Date day)
    {
        okWithOtherSave(form, between, [&] { lambsThere(other, day); });
        if (!between) {
            QCOMPARE(port().lastMessage().caption, std::string("Record Changed"));
            QVERIFY2(port().lastMessage().text.find("\r\rEwe: EWE-10") != std::string::npos,
                     port().lastMessage().text.c_str());
            QCOMPARE(entry(form, "Lact Number .:")->text().trimmed(), QStringLiteral("2"));
            form.okButton()->click();
        }
        QCOMPARE(lastText(), QStringLiteral("The animal cannot be mated before her last Lamb Date"));
        QCOMPARE(port().lastMessage().openTransactions, 0);
        QVERIFY(form.response() != Response::Completed);
        QCOMPARE(entry(form, "Lact Number .:")->text().trimmed(), QStringLiteral("2"));
        form.cancelButton()->click();
    }

private slots:
    void initTestCase()
    {
        reproduction::registerReproductionProcedures(ui::ProcedureRegistry::instance());
        health::registerHealthProcedures(ui::ProcedureRegistry::instance());
    }
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("reproductionwindows");
        host_ = std::make_unique<test::QtProcedureHost>(*set_);
        QCOMPARE(test::addFlockKeeping(ctx(), 1, "Bergvlei", "DOP"), 0);
        const Date today = Date::today();
        addAnimal(kEwe, "EWE-10", "Bella", "001", today.addDays(-3 * 365), today.addDays(-200));
        addAnimal(kRam, "RAM-20", "Brutus", "002", today.addDays(-5 * 365));
        addAnimal(kBareRam, "RAM-21", "Bruno", "002", today.addDays(-5 * 365));
        QVERIFY(test::addFlockOperator(ctx(), 1, "OBS", "002"));
        QVERIFY(test::addFlockOperator(ctx(), 2, "AI", "004"));
        QVERIFY(test::addFlockOperator(ctx(), 3, "PD", "006"));
        addStock(kRam, 10, 10);
        auto u = ctx().access<GUSER01A>();
        u->clear();
        u.rec().UCNUMBER = 77;
        u.rec().CATEGORY = "BLK";
        u.rec().USERCODE = "007";
        u.rec().UCDESCRIP = "Lame";
        QCOMPARE(u->insert(), 0);
        // The ewe's production group; the flock's animals are graded, so a
        // ewe that lambed is kept in one.
        auto g = ctx().access<HDATA06A>();
        for (std::uint32_t group : {5u, 6u}) {
            g->clear();
            g.rec().GROUPNUMB = group;
            g.rec().GROUPCODE = "PG" + std::to_string(group);
            QCOMPARE(g->insert(), 0);
        }
        changeEwe([&](ADAMD::Record& a) {
            a.PRODNUMB = 5;
            a.PGDATE = today.addDays(-100);
        });
        addActivity(1, "FER", "FERT");
        addActivity(2, "OVA", "OVEX");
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
            QCOMPARE(form.tabs()->tabText(1), QStringLiteral("&Treatments"));
            test::showTabOf(form.list(0).browse().table());
            QVERIFY(test::screenshot(form, "reproduction-mating-treatments.png"));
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
            // Her production group is proposed; a pregnant ewe's ovaries are not examined.
            QCOMPARE(entry(form, "Production Group .:")->text(), QStringLiteral("PG5"));
            // Another group typed in is dated from the diagnosis; her own
            // again keeps that date.
            form.editor(ADOES::PGDATE)->setText(QString());
            type(form, "Production Group .:", "PG6");
            QCOMPARE(form.editor(ADOES::PGDATE)->text(), dateText(diagnosed));
            type(form, "Production Group .:", "PG5");
            QCOMPARE(form.editor(ADOES::PGDATE)->text(), dateText(diagnosed));
            QVERIFY(!form.tabs()->isTabVisible(1));
            // Twins foreseen are kept with the capture.
            form.optionButton(ADOES::MULTPROG, QStringLiteral("2"))->click();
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
        QCOMPARE(r.MULTPROG, std::uint8_t{2});
        QCOMPARE(std::string(clip(r.OESUSERNAME)), std::string("NEWUSER"));
        const ADAMD::Record ewe = animal(kEwe);
        QCOMPARE(ewe.PREGSTATUS, std::uint8_t{1});
        QVERIFY(!ewe.EXPCALFDATE.isNull());
        QCOMPARE(header(kRam).POSCONAI, std::uint16_t{1});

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

        // The heat, the mating and the diagnosis viewed are read-only with
        // nothing to accept: Ok hidden and dead, Enter pressing Cancel, the
        // health lists without their buttons. The diagnosis deleted takes
        // the ewe's pregnancy back, and the panel shows her open again.
        frame->activateWindow();
        const std::pair<const char*, const char*> views[] = {{"Heats/View", "Heat/Oestrus Date .:"},
                                                             {"Matings/View", "Mating Date .:"},
                                                             {"PD's/View", "PD Date .:"}};
        for (const auto& [view, date] : views)
            press(*frame, view, [&, date = date](UpdateForm& form) {
                QVERIFY(form.windowTitle().startsWith(QStringLiteral("View ")));
                QVERIFY(entry(form, date)->isReadOnly());
                QVERIFY(!form.okButton()->isVisibleTo(&form) && !form.okButton()->isEnabled());
                QVERIFY(form.cancelButton()->isDefault());
                for (std::size_t i = 0; i < form.definition().lists.size(); ++i)
                    for (QPushButton* b :
                         {form.list(i).insertButton(), form.list(i).editButton(), form.list(i).deleteButton()})
                        QVERIFY(!b->isVisibleTo(&form) && !b->isEnabled());
                QTest::keyClick(&form, Qt::Key_Return);
                QVERIFY(!form.isVisible());
                QCOMPARE(form.response(), Response::Cancelled);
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

    // The heat day's health records on the heat's Treatments tab: the ailment
    // of that day with its treatment, another added through the health
    // form; a code the ewe cannot have is refused as it is left; the heat
    // cancelled takes back the ailment it added and keeps the earlier one.
    void aHeatShowsTheHealthRecordsOfItsDay()
    {
        addAilment(1, 1, heatDay());
        addAilment(2, 1, heatDay().addDays(-3));
        AnimalFrame* frame = popUp("BrwReproductionStats");
        QVERIFY(frame);
        bool added = false;
        press(*frame, "Heats/Insert", [&](UpdateForm& form) {
            if (form.procedure().procedure() == "UpdAnimalHealthStatisticsAdvanced") {
                // The heat's day and the fertility category come with the call.
                QCOMPARE(entry(form, "Ailment Date .:")->text(), dateText(heatDay()));
                QCOMPARE(entry(form, "Health Category .:")->text(), QStringLiteral("FER"));
                type(form, "Activity Code .:", "FERT");
                form.okButton()->click();
                added = form.response() == Response::Completed;
                return;
            }
            type(form, "Heat/Oestrus Date .:", dateText(heatDay()));
            type(form, "Heat/Oestrus Time .:", "20:00");
            // An unmated ewe has no resorption or abortion.
            type(form, "Observation Code .:", "5");
            QCOMPARE(lastText().startsWith(QStringLiteral("The use of the Resorption or Abortion")), true);
            QTRY_VERIFY(entry(form, "Observation Code .:")->hasFocus());
            type(form, "Observation Code .:", "1");

            QStringList tabs;
            for (int i = 0; i < form.tabs()->count(); ++i) tabs << form.tabs()->tabText(i);
            QCOMPARE(tabs, (QStringList{"&General", "Re&commendations", "&Treatments", "&Remarks"}));
            ui::ListPane& ailments = form.list(0);
            ui::ListPane& treatments = form.list(1);
            QCOMPARE(ailments.model().rowCount(), 1);
            QCOMPARE(ailments.model().index(0, 3).data().toString(), QStringLiteral("FERT"));
            QCOMPARE(treatments.model().rowCount(), 1);
            test::showTabOf(ailments.browse().table());
            QVERIFY(test::screenshot(form, "reproduction-heat-treatments.png"));
            ailments.insertButton()->click();
            QVERIFY(added);
            QCOMPARE(ailments.model().rowCount(), 2);
            QCOMPARE(count(ADMED01A::decl()), std::int64_t{3});
            // The new ailment highlighted has no treatment yet.
            for (int row = 0; row < 2; ++row)
                if (ailments.model().value(row, ADMED::AILNUMB) != SqlValue(std::int64_t{1}))
                    ailments.browse().setCurrentRow(row);
            QCOMPARE(treatments.model().rowCount(), 0);
            QVERIFY(!treatments.editButton()->isEnabled());
            form.cancelButton()->click();
        });
        QVERIFY(rows().empty());
        QCOMPARE(count(ADMED01A::decl()), std::int64_t{2});
        QCOMPARE(count(ADMED01B::decl()), std::int64_t{2});
    }

    // An open ewe's diagnosis captured on her stored mating: unticked, the
    // group typed for the pregnant result goes back to hers, and the ovary
    // tab shows her ailments of the day with their examinations and her
    // comment, whose prompt names the one chosen. She lambed in a graded
    // flock, so OK wants her production group.
    void anOpenDiagnosisShowsHerOvariesAndComment()
    {
        storeMatedHeat();
        const Date diagnosed = Date::today().addDays(-10);
        addAilment(1, 2, diagnosed);
        auto exam = ctx().access<ADMED01D>();
        exam->clear();
        exam.rec().OVANUMB = 1;
        exam.rec().AILNUMB = 1;
        exam.rec().EXAMDATE = diagnosed;
        exam.rec().EXAMTYPE = "P";
        exam.rec().RECHECK = 1;
        QCOMPARE(exam->insert(), 0);

        AnimalFrame* frame = popUp("BrwReproductionStats");
        QVERIFY(frame);
        press(*frame, "PD's/Edit", [&](UpdateForm& form) {
            type(form, "PD Date .:", dateText(diagnosed));
            type(form, "Production Group .:", "PG6");
            QCOMPARE(entry(form, "Production Group .:")->text(), QStringLiteral("PG6"));
            QVERIFY(!form.tabs()->isTabVisible(1));
            form.checkBox(ADOES::PDRESULT)->click();
            QCOMPARE(entry(form, "Production Group .:")->text(), QStringLiteral("PG5"));
            QCOMPARE(entry(form, "Group Date .:")->text(), dateText(Date::today().addDays(-100)));
            QVERIFY(form.tabs()->isTabVisible(1));

            QCOMPARE(form.list(0).model().rowCount(), 1);
            QCOMPARE(form.list(1).model().rowCount(), 1);
            QVERIFY(!form.list(1).model().data(form.list(1).model().index(0, 2), Qt::DecorationRole)
                         .value<QIcon>()
                         .isNull());
            const auto prompt = [&] {
                QLineEdit* comment = form.editor(ui::heldField(5));
                for (QLabel* l : form.findChildren<QLabel*>())
                    if (l->buddy() == comment) return l->text();
                return QString();
            };
            QCOMPARE(prompt(), QStringLiteral("Comment No 0 .:"));
            test::showTabOf(form.optionButton(ui::heldField(4), QStringLiteral("2")));
            form.optionButton(ui::heldField(4), QStringLiteral("2"))->click();
            QCOMPARE(prompt(), QStringLiteral("Comment No 2 .:"));
            type(form, "Comment No 0 .:", "7");
            QCOMPARE(form.description(ui::heldField(5))->text(), QStringLiteral("Lame"));
            QVERIFY(test::screenshot(form, "reproduction-diagnosis-ovary.png"));

            type(form, "Production Group .:", "");
            form.okButton()->click();
            QCOMPARE(lastText(), QStringLiteral("A value is required for: Production Group"));
            QCOMPARE(form.response(), Response::Cancelled);
            type(form, "Production Group .:", "PG5");
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        QCOMPARE(rows().front().PDRESULT, std::uint8_t{0});
        QCOMPARE(rows().front().PGNUMB, 5u);
        QCOMPARE(animal(kEwe).BLACKMARK2, std::uint16_t{77});
    }

    // The six buttons of the health lists follow the form's rights: hidden
    // where a right is missing, read again when the user comes back to the
    // form; Ctrl+F8 reaches the rights set-up for a supervisor.
    void theHealthButtonsFollowTheRights()
    {
        auto owner = test::ownerAndClerk(ctx().db());
        AccessControl& access = *owner;
        QCOMPARE(access.setRights("UpdOestrusRecord", "CLERK", "1111110"), AccessResult::Ok);
        QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        QStringList setUps;
        const reproduction::FormPlace place{&access, {}, nullptr, [&](QWidget&, const RightsList& rights) {
                                                setUps << QString::fromStdString(rights.window);
                                            }};
        bool opened = false;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            form.activateWindow();
            if (form.procedure().procedure() == "UpdAnimalHealthStatisticsAdvanced") {
                // Meanwhile the supervisor refuses the ailments' Insert and gives the treatments' Delete.
                QCOMPARE(access.logIn("BOSS", test::OwnerPassword), AccessResult::Ok);
                QCOMPARE(access.setRights("UpdOestrusRecord", "CLERK", "1011111"), AccessResult::Ok);
                QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
                form.cancelButton()->click();
                return;
            }
            opened = true;
            QTRY_VERIFY(form.isActiveWindow());
            ui::ListPane& ailments = form.list(0);
            ui::ListPane& treatments = form.list(1);
            QVERIFY(!ailments.insertButton()->isHidden());
            QVERIFY(!treatments.insertButton()->isHidden());
            QVERIFY(treatments.deleteButton()->isHidden());
            ailments.insertButton()->click();
            form.activateWindow();
            QTRY_VERIFY(form.isActiveWindow());
            QTRY_VERIFY(ailments.insertButton()->isHidden());
            QVERIFY(!treatments.deleteButton()->isHidden());
            // The clerk may not set rights up.
            QTest::keyClick(&form, Qt::Key_F8, Qt::ControlModifier);
            QCOMPARE(setUps, QStringList());
            form.cancelButton()->click();
        });
        reproduction::UpdOestrusRecord(ctx(), Request::Insert, kEwe, 0, place);
        QVERIFY(opened);

        QCOMPARE(access.logIn("BOSS", test::OwnerPassword), AccessResult::Ok);
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            form.activateWindow();
            QTRY_VERIFY(form.isActiveWindow());
            QTest::keyClick(&form, Qt::Key_F8, Qt::ControlModifier);
            form.cancelButton()->click();
        });
        reproduction::UpdOestrusRecord(ctx(), Request::Insert, kEwe, 0, place);
        ui::setModalDriver({});
        QCOMPARE(setUps, QStringList{QStringLiteral("UpdOestrusRecord")});
    }

    // A diagnosis inserted for a ewe whose mating was posted already (as the
    // mating batch posts it): the form says that its diagnosis is that row's
    // change, and OK pressed in the days in lamb refuses the mating they imply
    // with the check's text, the focus on the diagnosis date; Cancel leaves.
    void aDiagnosisOfARecordedMatingIsToldWhy()
    {
        storeMatedHeat();
        const QString recorded = dateText(heatDay().addDays(1)) + QStringLiteral(" - 08:00");
        AnimalFrame* frame = popUp("BrwReproductionStats");
        QVERIFY(frame);
        const Date diagnosed = Date::today().addDays(-10);
        press(*frame, "PD's/Insert", [&](UpdateForm& form) {
            QCOMPARE(lastText(), QStringLiteral("There is already a recorded Mating on:\r") + recorded +
                                     QStringLiteral("\r\rIts PD is entered with \"Edit\" under Pregnancy "
                                                    "Determinations"));
            type(form, "PD Date .:", dateText(diagnosed));
            type(form, "Impregnation .:", "1");
            type(form, "Sire Identity No .:", "RAM-20");
            type(form, "PD Inspector Iden .:", "PD");
            QLineEdit* days = entry(form, "Days Ewe in Lamb .:");
            days->setFocus();
            QTRY_VERIFY(days->hasFocus());
            test::typeInto(days, QStringLiteral("49"));
            port().clear();
            form.okButton()->click();
            QCOMPARE(lastText(), QStringLiteral("There is already a recorded Mating on:\r") + recorded);
            QTRY_VERIFY(entry(form, "PD Date .:")->hasFocus());
            QCOMPARE(entry(form, "Mating Date .:")->text(), dateText(heatDay().addDays(1)));
            form.cancelButton()->click();
            QCOMPARE(form.response(), Response::Cancelled);
        });
        QCOMPARE(rows().size(), std::size_t{1});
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
            // An open ewe's mating is typed, and refused after the diagnosis as it is left.
            form.checkBox(ADOES::PDRESULT)->click();
            type(form, "Mating Date .:", dateText(diagnosed.addDays(1)));
            QCOMPARE(lastText(), QStringLiteral("Mating Date cannot be after the PD Date"));
            QTRY_VERIFY(entry(form, "Mating Date .:")->hasFocus());
            type(form, "Mating Date .:", "");
            form.checkBox(ADOES::PDRESULT)->click();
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

    // A new user's first mating, by a ram not marked an active breeding
    // sire and marked sterile: OK clicked straight from the sire typed asks
    // both questions as the sire is left, on real message boxes answered Yes
    // with the mouse, and that one click stores the mating. Its diagnosis,
    // captured with Edit on the mating's row, shows the mating and counts the
    // days in lamb from it (no time typed, it has no heat): 45 days on, no
    // question is asked.
    void aFirstMatingIsStoredByOneClickAndItsDiagnosisCountsFromIt()
    {
        auto ram = ctx().access<ADATA01A>();
        ram->clear();
        ram.rec().ANIMNUMB = kRam;
        QCOMPARE(ram->fetch(ADAMD::ANIMNUMBK), 0);
        ram.rec().ACTSTATUS = 0;
        ram.rec().FERTSTATUS = 0;
        QCOMPARE(ram->update(), 0);
        const Date mated = Date::today().addDays(-156);
        AnimalFrame* frame = popUp("BrwReproductionStats");
        QVERIFY(frame);
        ui::QtUserPort boxes;
        QStringList asked;
        press(*frame, "Matings/Insert", [&](UpdateForm& form) {
            // No time: the mating is stored without a heat of its own.
            type(form, "Mating Date .:", dateText(mated));
            type(form, "Impregnation .:", "001");
            QLineEdit* sire = entry(form, "Sire Identity No .:");
            test::typeInto(sire, QStringLiteral("RAM-20"));
            QTRY_VERIFY(sire->hasFocus());
            ctx().errors().setPort(boxes);
            ui::setModalDriver([&](QDialog& dialog) {
                auto* box = qobject_cast<QMessageBox*>(&dialog);
                QVERIFY(box);
                asked << box->text();
                QTest::mouseRelease(box, Qt::LeftButton);  // let go over the question
                box->button(QMessageBox::Yes)->click();
            });
            QTest::mousePress(form.okButton(), Qt::LeftButton);
            ctx().errors().setPort(port());
            QTRY_COMPARE(form.response(), Response::Completed);
        });
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked.at(0).startsWith(QStringLiteral("The Sire is not an Active Breeding Animal")), qPrintable(asked.at(0)));
        QVERIFY2(asked.at(1).contains(QStringLiteral("The Sire is marked Sterile")), qPrintable(asked.at(1)));
        QCOMPARE(rows().size(), std::size_t{1});
        QCOMPARE(rows().front().SIRENUMB, kRam);

        press(*frame, "PD's/Edit", [&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a PD Record for: EWE-10 - Bella"));
            QCOMPARE(entry(form, "Mating Date .:")->text(), dateText(mated));
            port().clear();
            type(form, "PD Date .:", dateText(mated.addDays(45)));
            QCOMPARE(entry(form, "Days Ewe in Lamb .:")->text().trimmed(), QStringLiteral("45"));
            QVERIFY(port().messages().empty());
            type(form, "PD Inspector .:", "PD");
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        QCOMPARE(rows().front().DAYSCIC, std::uint16_t{45});
        QCOMPARE(animal(kEwe).PREGSTATUS, std::uint8_t{1});
    }

    // A new mating of its own, and a sire that has no semen: the form is told
    // so and closes, nothing stored; a canister short of straws is refused, and
    // a condition score above five.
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
            // A condition score is out of five: one above it is told why and cleared.
            type(form, "Condition Score .:", "5.1");
            QCOMPARE(lastText(), QStringLiteral("Condition Score takes a score from 0 to 5.0, not \"5.1\""));
            QCOMPARE(entry(form, "Condition Score .:")->text(), QString());
            QTRY_VERIFY(entry(form, "Condition Score .:")->hasFocus());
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

    // A new diagnosis's impregnation code proposes the sire of the ewe's
    // latest recommendation, whatever its type, with its code, and an
    // insemination the flock's inseminator; the focus goes on to the sire,
    // who is asked about as he is left. An embryo transfer left in the field
    // after its notice is stored as it stands.
    void aDiagnosisProposesItsSireAndKeepsATransferLeftAfterItsNotice()
    {
        auto rec = ctx().access<ADREP03A>();
        rec->clear();
        rec.rec().ANIMNUMB = kEwe;
        rec.rec().RECOTYPE = "F";
        rec.rec().RECODATE = Date::today().addDays(-90);
        rec.rec().SIRENUMB1 = kRam;
        rec.rec().RECOCODE1 = code("SIRC", "002");
        QCOMPARE(rec->insert(), 0);
        auto p = ctx().access<HDATA01B>();
        p->clear();
        p.rec().BRDNUMB = 1;
        QCOMPARE(p->fetch(HDHBT::BRDNUMBK), 0);
        p.rec().MATHOPRNUMB = 2;
        QCOMPARE(p->update(), 0);
        auto ram = ctx().access<ADATA01A>();
        ram->clear();
        ram.rec().ANIMNUMB = kRam;
        QCOMPARE(ram->fetch(ADAMD::ANIMNUMBK), 0);
        ram.rec().ACTSTATUS = 0;
        QCOMPARE(ram->update(), 0);

        AnimalFrame* frame = popUp("BrwReproductionStats");
        QVERIFY(frame);
        const Date diagnosed = Date::today().addDays(-20);
        press(*frame, "PD's/Insert", [&](UpdateForm& form) {
            type(form, "PD Date .:", dateText(diagnosed));
            type(form, "Days Ewe in Lamb .:", "50");
            type(form, "PD Inspector Iden .:", "PD");
            type(form, "Impregnation .:", "3");
            QCOMPARE(entry(form, "Sire Identity No .:")->text(), QStringLiteral("RAM-20"));
            QCOMPARE(entry(form, "Sire Recommendation .:")->text(), QStringLiteral("002"));
            QCOMPARE(entry(form, "Mating Operator Iden .:")->text(), QStringLiteral("AI"));
            QTRY_VERIFY(entry(form, "Sire Identity No .:")->hasFocus());
            QVERIFY(test::screenshot(form, "reproduction-new-diagnosis-insemination.png"));
            // Leaving him asks about him, and takes up his only canister.
            port().answer(Button::Yes);
            test::leaveFor(entry(form, "Sire Identity No .:"), form.okButton());
            QCOMPARE(lastText(),
                     QStringLiteral("The Sire is not an Active Breeding Animal\r\r       Accept him as the Mating Sire"
                                    ));
            QCOMPARE(entry(form, "Canister Identity .:")->text(), QStringLiteral("C1"));
            // A natural service takes no straws, nor the inseminator.
            type(form, "Impregnation .:", "1");
            QCOMPARE(entry(form, "Canister Identity .:")->text(), QString());
            QVERIFY(entry(form, "No Straws .:")->isReadOnly());
            QTRY_VERIFY(entry(form, "Sire Identity No .:")->hasFocus());
            port().answer(Button::Yes);
            type(form, "Mating Operator Iden .:", "");
            type(form, "Impregnation .:", "4");
            QCOMPARE(lastText().startsWith(QStringLiteral("Due to the fact that the period between the Heat date")),
                     true);
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        QCOMPARE(port().unusedAnswers(), std::size_t{0});
        const auto stored = rows();
        QCOMPARE(stored.size(), std::size_t{1});
        QCOMPARE(stored.front().IMPREGNATION, code("IMPC", "004"));
        QCOMPARE(stored.front().SIRENUMB, kRam);
        QCOMPARE(stored.front().RECOCODE, code("SIRC", "002"));
        QCOMPARE(stored.front().MATDATE, diagnosed.addDays(-50));
        QCOMPARE(header(kRam).POSCONET, std::uint16_t{1});
        QCOMPARE(header(kRam).SEMSTOCK, Decimal::fromUnits(1000, 2));
    }

    // A heat another user changed while the form was open: OK tells so and
    // the form keeps what was typed; OK again stores it.
    // A heat another user changed while its form was open: OK is told so,
    // named the time typed, and the form shows the heat as stored; OK again
    // keeps the other user's remarks.
    void aHeatChangedMeanwhileIsShownAsStored()
    {
        storeHeat([&](ADOES::Record& r) { r.OESCODE = code("OESC", "001"); });
        AnimalFrame* frame = popUp("BrwReproductionStats");
        QVERIFY(frame);
        press(*frame, "Heats/Edit", [&](UpdateForm& form) {
            type(form, "Heat/Oestrus Time .:", "21:00");
            auto other = ctx().access<ADOEST99>();
            other->clear();
            other.rec().OESNUMB = 1;
            QCOMPARE(other->fetch(ADOESZ::OESNUMBK), 0);
            other.rec().OesRemarks = "theirs";
            QCOMPARE(other->update(), 0);
            form.okButton()->click();
            QCOMPARE(port().lastMessage().caption, std::string("Record Changed"));
            QVERIFY(port().lastMessage().text.find("What you had typed:\rHeat/Oestrus Time: 21:00") !=
                    std::string::npos);
            QVERIFY(form.response() != Response::Completed);
            QCOMPARE(entry(form, "Heat/Oestrus Time .:")->text(), QStringLiteral("20:00"));
            QCOMPARE(form.memoEditor(ADOES::OesRemarks)->toPlainText(), QStringLiteral("theirs"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        QCOMPARE(rows().front().OESTIME, Time::fromHms(20, 0));
        QCOMPARE(rows().front().OesRemarks, std::string("theirs"));
    }

    // A mating's diagnosis opened for capture while another user stores the
    // diagnosis of that mating: after "Record Changed" the form shows theirs,
    // and its caption says that OK now changes the stored diagnosis.
    void aDiagnosisStoredMeanwhileIsThenEdited()
    {
        storeMatedHeat();
        test::OtherStation other(ctx().db().paths());
        QVERIFY2(other, other.error().c_str());
        AnimalFrame* frame = popUp("BrwReproductionStats");
        QVERIFY(frame);
        const Date theirs = Date::today().addDays(-12);
        press(*frame, "PD's/Edit", [&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a PD Record for: EWE-10 - Bella"));
            type(form, "PD Date .:", dateText(Date::today().addDays(-10)));
            type(form, "PD Inspector .:", "PD");
            auto row = other.ctx().access<ADOEST99>();
            row->clear();
            row.rec().OESNUMB = 1;
            QCOMPARE(row->fetch(ADOESZ::OESNUMBK), 0);
            row.rec().PDDATE = theirs;
            row.rec().PDRESULT = 1;
            QCOMPARE(row->update(), 0);
            port().clear();
            form.okButton()->click();
            QCOMPARE(port().messages().front().caption, std::string("Record Changed"));
            QVERIFY(form.response() != Response::Completed);
            QCOMPARE(entry(form, "PD Date .:")->text(), dateText(theirs));
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit PD Record for: EWE-10 - Bella"));
            form.cancelButton()->click();
        });
        QCOMPARE(rows().front().PDDATE, theirs);
    }

    // Only the ewe's flock and breed parameters change on another station
    // while her new mating's form stands open: "Record Changed" names their
    // table, not hers, and the next OK stores the mating.
    void aChangeOfTheEwesParametersAloneNamesTheirTable()
    {
        test::OtherStation other(ctx().db().paths());
        QVERIFY2(other, other.error().c_str());
        AnimalFrame* frame = popUp("BrwReproductionStats");
        QVERIFY(frame);
        press(*frame, "Matings/Insert", [&](UpdateForm& form) {
            typeMating(form);
            auto p = other.ctx().access<HDATA01B>();
            p->clear();
            p.rec().BRDNUMB = 1;
            QCOMPARE(p->fetch(HDHBT::BRDNUMBK), 0);
            p.rec().MATHOPRNUMB = 2;
            QCOMPARE(p->update(), 0);
            form.okButton()->click();
            QCOMPARE(port().lastMessage().caption, std::string("Record Changed"));
            const std::string& told = port().lastMessage().text;
            QVERIFY2(told.find("in HDATA01B since") != std::string::npos, told.c_str());
            QVERIFY(form.response() != Response::Completed);
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        QCOMPARE(rows().size(), std::size_t{1});
    }

    void aMatingIsCheckedAgainstTheEweAsStored_data() { landings(); }
    // The ewe lambs on another station while her new mating's form stands
    // open, or between OK's checks and their scope: a mating dated before
    // that lambing is not stored.
    void aMatingIsCheckedAgainstTheEweAsStored()
    {
        QFETCH(bool, between);
        test::OtherStation other(ctx().db().paths());
        QVERIFY2(other, other.error().c_str());
        AnimalFrame* frame = popUp("BrwReproductionStats");
        QVERIFY(frame);
        press(*frame, "Matings/Insert", [&](UpdateForm& form) {
            typeMating(form);
            refusedForHerLambing(form, between, other, Date::today().addDays(-5));
        });
        QVERIFY(rows().empty());
    }

    void aHeatIsCheckedAgainstTheEwesHeatsAsStored_data() { landings(); }
    // Another station stores the ewe's heat of the next day: this heat is
    // refused, by OK's checks or inside the scope, in the check's own words.
    void aHeatIsCheckedAgainstTheEwesHeatsAsStored()
    {
        QFETCH(bool, between);
        test::OtherStation other(ctx().db().paths());
        QVERIFY2(other, other.error().c_str());
        AnimalFrame* frame = popUp("BrwReproductionStats");
        QVERIFY(frame);
        const Date theirs = heatDay().addDays(1);
        // Read on this station before, so that the other's save reads nothing here.
        const std::uint16_t observed = code("OESC", "001");
        press(*frame, "Heats/Insert", [&](UpdateForm& form) {
            type(form, "Heat/Oestrus Date .:", dateText(heatDay()));
            type(form, "Heat/Oestrus Time .:", "08:00");
            type(form, "Observation Code .:", "1");
            type(form, "Observation Iden .:", "OBS");
            okWithOtherSave(form, between, [&] {
                auto r = other.ctx().access<ADREP02A>();
                r->clear();
                r.rec().OESNUMB = 5;
                r.rec().ANIMNUMB = kEwe;
                r.rec().LACTNUMB = 1;
                r.rec().OESDATE = theirs;
                r.rec().OESTIME = Time::fromHms(8, 0);
                r.rec().OESCODE = observed;
                QCOMPARE(r->insert(), 0);
            });
            QCOMPARE(lastText(), QStringLiteral("There is already a recorded Heat on:\r") + dateText(theirs) +
                                     QStringLiteral(" - 08:00"));
            QCOMPARE(port().lastMessage().openTransactions, 0);
            QVERIFY(form.response() != Response::Completed);
            form.cancelButton()->click();
        });
        QCOMPARE(rows().size(), std::size_t{1});
        QCOMPARE(rows().front().OESNUMB, std::uint32_t{5});
    }

    void aDiagnosisIsCheckedAgainstTheEweAsStored_data() { landings(); }
    // The ewe lambs on another station after the mating a new diagnosis
    // implies: as for a mating, the diagnosis is not stored.
    void aDiagnosisIsCheckedAgainstTheEweAsStored()
    {
        QFETCH(bool, between);
        test::OtherStation other(ctx().db().paths());
        QVERIFY2(other, other.error().c_str());
        AnimalFrame* frame = popUp("BrwReproductionStats");
        QVERIFY(frame);
        const Date diagnosed = Date::today().addDays(-20);
        press(*frame, "PD's/Insert", [&](UpdateForm& form) {
            type(form, "Impregnation .:", "001");
            type(form, "PD Date .:", dateText(diagnosed));
            type(form, "Days Ewe in Lamb .:", "50");
            type(form, "Sire Identity No .:", "RAM-20");
            type(form, "PD Inspector Iden .:", "PD");
            refusedForHerLambing(form, between, other, diagnosed.addDays(-40));
        });
        QVERIFY(rows().empty());
        QCOMPARE(animal(kEwe).PREGSTATUS, std::uint8_t{0});
    }

    void aSireRecommendationAsksAboutTheSireAsStored_data() { landings(); }
    // Another station takes the ram out of active breeding. OK's checks ask
    // about him as stored: before the scope the question is asked, and Yes
    // stores him; met inside the scope it was not asked, so nothing is
    // stored, the question is told, and OK asks it.
    void aSireRecommendationAsksAboutTheSireAsStored()
    {
        QFETCH(bool, between);
        test::OtherStation other(ctx().db().paths());
        QVERIFY2(other, other.error().c_str());
        AnimalFrame* frame = popUp("BrwSireRecommendations");
        QVERIFY(frame);
        const std::string question = "RAM-20 is not an Active Breeding Animal\r\rAccept him as a recommended Sire";
        bool opened = false;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            opened = true;
            form.activateWindow();
            type(form, "Recommendation Date .:", dateText(Date::today()));
            type(form, "1st Choice Sire Identity No .:", "RAM-20");
            type(form, "Recommendation Code .:", "1");
            port().clear();
            if (!between) port().answer(Button::Yes);
            okWithOtherSave(form, between, [&] { changeThere(other, kRam, [](ADAMD::Record& a) { a.ACTSTATUS = 0; }); });
            if (between) {
                QCOMPARE(form.response(), Response::Cancelled);
                QCOMPARE(port().messages().size(), std::size_t{1});
                QCOMPARE(port().lastMessage().caption, std::string(AskedAnewCaption));
                QCOMPARE(port().lastMessage().text, std::string(AskedAnewText) + "\r\r" + question);
                QCOMPARE(port().lastMessage().openTransactions, 0);
                QCOMPARE(count(ADREP03A::decl()), std::int64_t{0});
                port().answer(Button::Yes);
                form.okButton()->click();
            }
            QCOMPARE(port().lastMessage().text, question);
            QCOMPARE(form.response(), Response::Completed);
        });
        frame->list(0).insertButton()->click();
        ui::setModalDriver({});
        QVERIFY(opened);
        QCOMPARE(port().unusedAnswers(), std::size_t{0});
        QCOMPARE(count(ADREP03A::decl()), std::int64_t{1});
    }

    // Each insert reads the ewe's in-flock status at a step of its own: a
    // status that cannot be read ends the frame with that step logged.
    void eachInsertReadsTheEwesStatusAtAStepOfItsOwn()
    {
        const std::pair<const char*, std::uint16_t> inserts[] = {
            {"Heats/Insert", 2}, {"Matings/Insert", 3}, {"PD's/Insert", 4}};
        for (const auto& [button, step] : inserts) {
            QCOMPARE(ctx().db().exec(test::onStore(
                         ctx(), "UPDATE ADATA01A SET INHRDSTATUS = " + std::to_string(code("CANC", "000"))
                                    + " WHERE ANIMNUMB = 10")),
                     0);
            QPointer<AnimalFrame> frame = popUp("BrwReproductionStats");
            QVERIFY(frame);
            // Meanwhile her status is set to a code that is not on file.
            QCOMPARE(ctx().db().exec(test::onStore(ctx(), "UPDATE ADATA01A SET INHRDSTATUS = 65000 WHERE ANIMNUMB = 10")), 0);
            test::driveModal<UpdateForm>([](UpdateForm&) { QFAIL("no form opens"); });
            frame->groupButton(QString::fromUtf8(button))->click();
            ui::setModalDriver({});
            QTRY_VERIFY(!frame || !frame->isVisible());
            auto log = ctx().access<GDERRLOG>();
            log->setOrder(GDERR::LOGDATETIMEK);
            GDERR::Record last;
            while (log->next() == 0) last = log.rec();
            QCOMPARE(last.POSITION, step);
            QCOMPARE(std::string(clip(last.MODULE)), std::string("BrwReproductionStats"));
            QCOMPARE(std::string(clip(last.MESSAGE)), std::string("Unable to read Animal's In-Flock Status Code"));
        }
        QVERIFY(rows().empty());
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
