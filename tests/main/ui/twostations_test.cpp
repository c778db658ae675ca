// Every form of the program that saves a record, on two workstations of one
// data set: the first (A) opens the record in its form, the second (B) saves
// a change of it meanwhile; A types its own value and presses OK. A is told
// "Record Changed", named what it had typed, and its form then shows B's
// value; A's next OK writes what the form shows, so B's value stays stored.
// The table holds the kit's own update form, a member's own change, and
// every form with a write of its own that a window of the program's registry
// opens on a stored record: a walk over the registered windows, pressing
// each Insert and Edit, fails for any such form missing from the table.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "codes/ui/systemcodewindows.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/ADREP04B.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADHIS01B.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01E.h"
#include "dictionary/generated/ADMED11A.h"
#include "dictionary/generated/ADMED11B.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "dictionary/generated/ADCSS03A.h"
#include "dictionary/generated/GUSER03A.h"
#include "batch/groups/semenpurchases.h"
#include "batch/ui/batchregistry.h"
#include "ui/browseview.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "dictionary/generated/GUSER04A.h"
#include "dictionary/generated/GUSER14A.h"
#include "udr/nominatedanimals.h"
#include "udr/ui/udrwindows.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/globals.h"
#include "animals/buyersellers.h"
#include "animals/ui/animalwindows.h"
#include "animals/ui/historyforms.h"
#include "embryo/ui/embryowindows.h"
#include "growth/evaluationmembers.h"
#include "growth/ui/growthwindows.h"
#include "health/hoofcare.h"
#include "health/mastitis.h"
#include "health/substance.h"
#include "health/treatment.h"
#include "health/ui/healthwindows.h"
#include "health/uterusexam.h"
#include "lambing/ui/lambingwindows.h"
#include "reproduction/ui/reproductionwindows.h"
#include "runtime/accesscontrol.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"
#include "support/flockbreedrow.h"
#include "support/flockoperator.h"
#include "support/formfocus.h"
#include "support/formtyping.h"
#include "support/modaldriver.h"
#include "support/newanimaltyping.h"
#include "support/newdataset.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/systemcodemember.h"
#include "ui/updateform.h"
#include "common/ui/animalframe.h"
#include "main/ui/mainmenu.h"
#include "main/ui/program.h"

#include <QMessageBox>
#include <QPointer>
#include <QTabWidget>

#include <algorithm>
#include <iterator>
#include <map>

using namespace vlk;
using namespace vlk::dict;
using ui::UpdateForm;

namespace {

// The two workstations on one new data set: A's context is the data set's
// own, B's a second connection with a work file of its own.
class Stations {
public:
    Stations() : set_("twostations"), host_(set_)
    {
        DatabasePaths paths;
        paths.data = set_.dir.path() / "data.db";
        paths.program = set_.dir.path() / "program.db";
        paths.work = set_.dir.path() / "second.db";
        std::string error;
        secondDb_ = test::openDataSetAgain(paths, &error);
        if (!secondDb_) qFatal("second station: %s", error.c_str());
        second_ = std::make_unique<DataContext>(*secondDb_, secondErrors_);
        if (test::addFlockKeeping(a(), 1, "Bergvlei", "DOP") != 0) qFatal("flock");
        GBL.FLKNUMB = 1;
        GBL.CURRENTLOGIN = "USER-A";
    }

    DataContext& a() { return *set_.ctx; }
    DataContext& b() { return *second_; }
    ScriptedUserPort& portA() { return set_.port; }
    AccessControl& access() { return set_.owner(); }
    ui::ProcedureHost& host() { return host_; }
    reproduction::FormPlace place() { return reproduction::FormPlace{&access(), {}, nullptr, {}}; }

    std::uint16_t code(const char* category, const char* value, const char* breed = "000")
    {
        return common::GetIntSystemCodeData(a(), category, breed, value);
    }
    bool hasAnimal(std::uint32_t number)
    {
        auto r = a().access<ADATA01A>();
        r->clear();
        r.rec().ANIMNUMB = number;
        return r->fetch(ADAMD::ANIMNUMBK) == 0;
    }
    // A flock the walk opens every window on takes an animal once.
    void addAnimal(std::uint32_t number, const char* identity, const char* gender, Date born, Date lambed = Date())
    {
        if (hasAnimal(number)) return;
        auto r = a().access<ADATA01A>();
        r->clear();
        r.rec().ANIMNUMB = number;
        r.rec().HRDNUMB = 1;
        r.rec().IDENNUMB = identity;
        r.rec().NAME = std::string("Name of ") + identity;
        r.rec().STRUCTIDNO = "F";
        r.rec().BRDCODE = "DOP";
        r.rec().GENDER = code("GENC", gender);
        r.rec().INHRDSTATUS = code("CANC", "000");
        r.rec().REGSTATUS = code("REGC", "004");
        r.rec().BRTDATE = born;
        r.rec().LASTCALFDATE = lambed;
        r.rec().LACTNUMB = lambed.isNull() ? 0 : 1;
        r.rec().FERTSTATUS = 1;
        r.rec().ACTSTATUS = 1;
        r.rec().RFQSTATUS = "N";
        r.rec().LFQSTATUS = "N";
        if (r->insert() != 0) qFatal("animal %s", identity);
    }
    bool hasOperator(std::uint16_t number)
    {
        auto o = a().access<GUSER06A>();
        o->clear();
        o.rec().HOPRNUMB = number;
        return o->fetch(KeyId{0}) == 0;
    }
    void addOperator(std::uint16_t number, const char* identity, const char* responsibility)
    {
        if (!test::addFlockOperator(a(), number, identity, responsibility)) qFatal("operator %s", identity);
    }
    template <class Tag>
    std::int64_t insert(const typename Tag::Record& record)
    {
        auto t = a().access<Tag>();
        t->clear();
        t.rec() = record;
        if (t->insert() != 0) qFatal("insert into %s", std::string(Tag::decl().label).c_str());
        return t->currentRowid();
    }

private:
    test::QtDataSet set_;
    test::QtProcedureHost host_;
    std::unique_ptr<Database> secondDb_;
    ScriptedUserPort secondPort_;
    ErrorManager secondErrors_{secondPort_};
    std::unique_ptr<DataContext> second_;
};

// One form of the table on its record: how A opens it, the field both
// stations change (by its prompt), where it is stored, what A types and what
// B saves (and the form then shows, when it shows it otherwise).
struct Case {
    std::function<Response()> open;
    // The field's prompt, or null for the record's memo `memo`.
    const char* label;
    const TableDecl* table;
    std::int64_t rowid;
    FieldId field;
    QString typed;
    QString saved;
    QString shown{};
    MemoId memo{-1};
    // What the user types besides before each OK (a transfer's surrogate).
    std::function<void(UpdateForm&)> fill{};
};

// A case on the record's memo: B saves its remarks, A types its own.
Case onMemo(std::function<Response()> open, const TableDecl& table, std::int64_t rowid, MemoId memo)
{
    Case c{std::move(open), nullptr, &table, rowid, FieldId{-1}, "Remarks as A has them", "Remarks as B has them"};
    c.memo = memo;
    return c;
}

QString shownOn(UpdateForm& form, const Case& c)
{
    if (!c.label) return form.memoEditor(c.memo)->toPlainText();
    return test::entry(form, c.label)->text().trimmed();
}

void typeOn(UpdateForm& form, const Case& c)
{
    if (c.label) return test::type(form, c.label, c.typed);
    QPlainTextEdit* memo = form.memoEditor(c.memo);
    test::showTabOf(memo);
    memo->setFocus();
    memo->setPlainText(c.typed);
}

void saveOn(DataContext& station, const Case& c)
{
    TableManager& t = station.manager(*c.table);
    QCOMPARE(t.fetchRowid(c.rowid), 0);
    if (c.label)
        QVERIFY(ui::setFieldText(*c.table, t.record(), c.field, c.saved));
    else
        *static_cast<std::string*>(c.table->memoAddress(t.record(), c.memo.index)) = c.saved.toStdString();
    QCOMPARE(t.update(), 0);
}

QString storedOn(DataContext& station, const Case& c)
{
    TableManager& t = station.manager(*c.table);
    if (t.fetchRowid(c.rowid) != 0) return QStringLiteral("(gone)");
    if (c.label) return ui::fieldText(*c.table, t.record(), c.field).trimmed();
    return QString::fromStdString(*static_cast<const std::string*>(c.table->memoAddress(t.record(), c.memo.index)));
}

struct SavingForm {
    const char* name;
    // The procedure the form's window names, as the walk over the
    // registered windows meets it.
    const char* procedure;
    std::function<Case(Stations&)> make;
};

// --- the kit's own update form -------------------------------------------

Case systemCode(Stations& s)
{
    const std::int64_t rowid = test::systemCodeRowid(s.a(), "GENC", "001");
    return {[&s, rowid] {
                s.a().GLOBALREQUEST = Request::Change;
                return ui::runUpdateForm(s.a(), codes::systemCodeForm(), rowid, &s.access(), {}, nullptr);
            },
            "System Code Description .:", &GDATA02A::decl(), rowid, GDSCD::SCDESCRIP, "Ewe as A has it",
            "Ewe as B has it"};
}

// --- the user-defined reports ----------------------------------------------

// A saved list of nominated animals, edited through the Edit of the "Saved
// Nominated Lists" of Print Nominated Animals: a member whose own change
// writes the header (and, with the scratch list's animals, its animals).
Case nominatedList(Stations& s)
{
    GUNAH::Record h{};
    h.REPNUMB = 1;
    h.REPIDEN = "EWES";
    const std::int64_t rowid = s.insert<GUSER14A>(h);
    return {[&s] {
                ui::ProcedureRegistry registry;
                udr::registerUdrProcedures(registry);
                const auto* factory = registry.window(QString::fromUtf8(udr::NominatedProcedure));
                std::unique_ptr<QWidget> browse(factory ? (*factory)(s.host(), {}) : nullptr);
                auto* saved = browse ? browse->findChild<ui::FilterWindow*>() : nullptr;
                ui::ListPane* lists = saved ? saved->list(1) : nullptr;
                if (!lists) return Response::Cancelled;
                lists->browse().setCurrentRow(0);
                lists->editButton()->click();
                return Response::Completed;
            },
            "Report Identity .:", &GUSER14A::decl(), rowid, GUNAH::REPIDEN, "EWES OF A", "EWES OF B"};
}

// --- the animals --------------------------------------------------------

Case masterRecord(Stations& s)
{
    // The ewe registered through the form, as a new user does.
    test::driveModal<UpdateForm>([](UpdateForm& form) {
        form.activateWindow();
        test::typeThenLeave(form, "Breed Code .:", "DOP");
        test::typeNewDorper(form, "EWE-1", "Carla", "001", "01/03/19");
        form.okButton()->click();
        form.cancelButton()->click();
    });
    s.a().GLOBALREQUEST = Request::Insert;
    animals::UpdMasterRecords(s.a(), &s.access(), {}, nullptr);
    ui::setModalDriver({});
    auto animal = s.a().access<ZADATA01AZ>();
    animal->clear();
    animal.rec().IDENNUMB = "EWE-1";
    if (animal->fetch(ADAMDZ::IDENNUMBK) != 0) qFatal("the ewe was not registered");
    const std::uint32_t number = animal.rec().ANIMNUMB;
    auto a = s.a().access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = number;
    if (a->fetch(ADAMD::ANIMNUMBK) != 0) qFatal("no animal");
    const std::int64_t rowid = a->currentRowid();
    return {[&s, number] {
                auto selected = s.a().access<ADATA01A>();
                selected->clear();
                selected.rec().ANIMNUMB = number;
                selected->fetch(ADAMD::ANIMNUMBK);
                s.a().GLOBALREQUEST = Request::Change;
                return animals::UpdMasterRecords(s.a(), &s.access(), {}, nullptr);
            },
            "Name .:", &ADATA01A::decl(), rowid, ADAMD::NAME, "Carla A", "Carla B"};
}

// --- the embryos ----------------------------------------------------------

constexpr std::uint32_t kDonor = 10, kRam = 20, kSurrogate = 30, kSurrogate2 = 31;

// A donor flushed two days ago of one frozen embryo, with the ram of her
// synchronisation mating, two surrogates in heat and a flushing operator.
void flushedDonor(Stations& s)
{
    const Date today = Date::today();
    s.addAnimal(kDonor, "DONOR-10", "001", today.addDays(-4 * 365), today.addDays(-200));
    s.addAnimal(kRam, "RAM-20", "002", today.addDays(-5 * 365));
    s.addAnimal(kSurrogate, "SURR-30", "001", today.addDays(-3 * 365), today.addDays(-200));
    s.addAnimal(kSurrogate2, "SURR-31", "001", today.addDays(-3 * 365), today.addDays(-200));
    s.addOperator(1, "ET1", "005");
    ADFLH::Record h{};
    h.FLUSHNUMB = 1;
    h.BDAMNUMB = kDonor;
    h.LACTNUMB = 1;
    h.SIRENUMB1 = kRam;
    h.FLUSHDATE = today.addDays(-2);
    h.INSEMDATE = today.addDays(-8);
    h.EMBRYOAGE = 6;
    h.EMBCATEGORY = "A";
    h.FHOPRNUMB = 1;
    h.NOUSEEMB = 1;
    h.NOGRADE1 = 1;
    h.NOFROZEN = 1;
    s.insert<ADREP04A>(h);
    ADFLD::Record e{};
    e.FLUSHNUMB = 1;
    e.EMBNUMB = 1;
    e.EMBQUALITY = s.code("EQTC", "M");
    e.EMBQGRADE = s.code("EQGC", "1");
    e.EMBSTATUS = s.code("EMSC", "001");
    e.EMBPRESMETH = s.code("EPMC", "000");
    e.EMBBRDCODE = "DOP";
    e.FLASK = "FL1";
    e.CANISTER = "C2";
    e.CANE = "K1";
    s.insert<ADREP04B>(e);
}

std::int64_t rowOf(DataContext& ctx, const TableDecl& table)
{
    TableManager& t = ctx.manager(table);
    t.clear();
    t.setOrder(KeyId{0});
    return t.next() == 0 ? t.currentRowid() : 0;
}

Case flushingHeader(Stations& s)
{
    flushedDonor(s);
    const std::int64_t rowid = rowOf(s.a(), ADREP04A::decl());
    return {[&s, rowid] { return embryo::UpdEmbryoFlushingHeader(s.a(), Request::Change, rowid, s.place()); },
            "Embryo Category Rating .:", &ADREP04A::decl(), rowid, ADFLH::EMBCATEGORY, "C", "B"};
}

Case embryoDetail(Stations& s)
{
    flushedDonor(s);
    const std::int64_t rowid = rowOf(s.a(), ADREP04B::decl());
    return {[&s, rowid] { return embryo::UpdEmbryoFlushingDetail(s.a(), 1, Request::Change, rowid, s.place()); },
            "Flask Identity .:", &ADREP04B::decl(), rowid, ADFLD::FLASK, "FLASK-A", "FLASK-B"};
}

Case embryoTransfer(Stations& s)
{
    flushedDonor(s);
    // The surrogate's synchronisation heat three days ago, not mated.
    ADOES::Record heat{};
    heat.OESNUMB = 1;
    heat.ANIMNUMB = kSurrogate;
    heat.LACTNUMB = 1;
    heat.OESDATE = Date::today().addDays(-3);
    heat.OESTIME = Time::fromHms(8, 0);
    heat.OESCODE = s.code("OESC", "008");
    s.insert<ADREP02A>(heat);
    const std::int64_t rowid = rowOf(s.a(), ADREP04B::decl());
    Case c = onMemo([&s] { return embryo::UpdEmbryoTransferDetail(s.a(), 1, "BrwEmbryoFlushing", s.place()); },
                    ADREP04B::decl(), rowid, ADFLD::Remarks);
    // The transfer is typed again after the refusal: the form shows the embryo as stored.
    c.fill = [](UpdateForm& form) {
        test::type(form, "Transfer Date .:", test::dateText(Date::today().addDays(-1)));
        test::type(form, "Time .:", "10:00");
        test::type(form, "Surrogate Dam Identity .:", "SURR-30");
        test::type(form, "Herd Operator Iden .:", "ET1");
    };
    return c;
}

// --- the reproduction records ----------------------------------------------

constexpr std::uint32_t kEwe = 10;

// A ewe that lambed 200 days ago, in production group 5, and a ram; the
// operators who observe heats, inseminate and diagnose.
void eweAndRam(Stations& s)
{
    if (s.hasAnimal(kEwe)) return;
    const Date today = Date::today();
    s.addAnimal(kEwe, "EWE-10", "001", today.addDays(-3 * 365), today.addDays(-200));
    s.addAnimal(kRam, "RAM-20", "002", today.addDays(-5 * 365));
    s.addOperator(1, "OBS", "002");
    s.addOperator(2, "AI", "004");
    s.addOperator(3, "PD", "006");
    HDPGT::Record group{};
    group.GROUPNUMB = 5;
    group.GROUPCODE = "PG5";
    s.insert<HDATA06A>(group);
    auto a = s.a().access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = kEwe;
    if (a->fetch(ADAMD::ANIMNUMBK) != 0) qFatal("no ewe");
    a.rec().PRODNUMB = 5;
    a.rec().PGDATE = today.addDays(-100);
    if (a->update() != 0) qFatal("ewe's group");
}

Case heatRecord(Stations& s)
{
    eweAndRam(s);
    ADOES::Record heat{};
    heat.OESNUMB = 1;
    heat.ANIMNUMB = kEwe;
    heat.LACTNUMB = 1;
    heat.OESDATE = Date::today().addDays(-60);
    heat.OESTIME = Time::fromHms(20, 0);
    heat.OESCODE = s.code("OESC", "001");
    const std::int64_t rowid = s.insert<ADREP02A>(heat);
    return onMemo([&s, rowid] { return reproduction::UpdOestrusRecord(s.a(), Request::Change, kEwe, rowid, s.place()); },
                  ADREP02A::decl(), rowid, ADOES::OesRemarks);
}

Case sireRecommendation(Stations& s)
{
    eweAndRam(s);
    ADRES::Record r{};
    r.ANIMNUMB = kEwe;
    r.RECOTYPE = "N";
    r.RECODATE = Date::today().addDays(-10);
    r.SIRENUMB1 = kRam;
    r.RECOCODE1 = s.code("SIRC", "001");
    const std::int64_t rowid = s.insert<ADREP03A>(r);
    return onMemo(
        [&s, rowid] { return reproduction::UpdSireRecommendations(s.a(), Request::Change, kEwe, rowid, s.place()); },
        ADREP03A::decl(), rowid, ADRES::Remarks);
}

// The ewe's heat 60 days ago, served by the ram that day and, with `pregnant`,
// diagnosed pregnant 40 days later.
std::int64_t servedHeat(Stations& s, bool pregnant)
{
    eweAndRam(s);
    const Date heatDay = Date::today().addDays(-60);
    ADOES::Record r{};
    r.OESNUMB = 1;
    r.ANIMNUMB = kEwe;
    r.LACTNUMB = 1;
    r.OESDATE = r.MATDATE = heatDay;
    r.OESTIME = Time::fromHms(8, 0);
    r.MATTIME = Time::fromHms(9, 0);
    r.SIRENUMB = kRam;
    r.IMPREGNATION = s.code("IMPC", "001");
    if (pregnant) {
        r.PDDATE = heatDay.addDays(40);
        r.PDRESULT = 1;
        r.MULTPROG = 1;
        r.PDHOPRNUMB = 3;
    }
    return s.insert<ADREP02A>(r);
}

Case matingRecord(Stations& s)
{
    const std::int64_t rowid = servedHeat(s, false);
    return onMemo([&s, rowid] { return reproduction::UpdMatingRecords(s.a(), Request::Change, kEwe, rowid, s.place()); },
                  ADREP02A::decl(), rowid, ADOES::MatRemarks);
}

Case pregnancyRecord(Stations& s)
{
    const std::int64_t rowid = servedHeat(s, true);
    return onMemo(
        [&s, rowid] { return reproduction::UpdPregnancyRecords(s.a(), Request::Change, kEwe, rowid, s.place()); },
        ADREP02A::decl(), rowid, ADOES::PDRemarks);
}

// --- growth ---------------------------------------------------------------

// A record of the evaluation `which` (its form's procedure, its table) of
// the ewe five days ago, with a value its form takes.
std::int64_t evaluated(Stations& s, growth::Evaluation which)
{
    eweAndRam(s);
    const growth::EvaluationMember& m = growth::evaluationMember(which);
    TableManager& t = s.a().manager(*m.table);
    t.clear();
    ui::setFieldText(*m.table, t.record(), m.animal, QString::number(kEwe));
    setFieldValue(*m.table, t.record(), m.date.index, 0, FieldValue(std::int64_t{Date::today().addDays(-5).count()}));
    ui::setFieldText(*m.table, t.record(), m.value, QStringLiteral("3"));
    if (m.flockOperator.index >= 0) {
        // Its evaluator, holding the evaluation's responsibility.
        const auto evaluator = static_cast<std::uint16_t>(40 + static_cast<int>(which));
        const std::string identity = "EV" + std::to_string(evaluator);
        if (!s.hasOperator(evaluator)) s.addOperator(evaluator, identity.c_str(), std::string(m.responsibility).c_str());
        ui::setFieldText(*m.table, t.record(), m.flockOperator, QString::number(evaluator));
    }
    if (t.insert() != 0) qFatal("evaluation %s", std::string(m.procedure).c_str());
    return t.currentRowid();
}

Case evaluation(Stations& s, growth::Evaluation which)
{
    const std::int64_t rowid = evaluated(s, which);
    return onMemo(
        [&s, which, rowid] {
            return growth::runEvaluationForm(s.a(), &s.access(), which, Request::Change, kEwe, rowid, {}, nullptr);
        },
        *growth::evaluationMember(which).table, rowid, MemoId{0});
}

// --- lambing ----------------------------------------------------------------

// The ewe's lambing of ten days ago, after her pregnant mating.
std::int64_t lambing(Stations& s)
{
    const std::int64_t cycle = servedHeat(s, true);
    (void)cycle;
    ADREP::Record r{};
    r.BNOTNUMB = 1;
    r.ANIMNUMB = kEwe;
    r.CALFDATE = Date::today().addDays(-10);
    r.STRUCTIDNO = "F";
    r.BNOTTYPE = "N";
    r.BNOTFLAG = "U";
    r.DAMPGNUMB = 5;
    r.DAMPGDATE = r.CALFDATE;
    r.GESTATION = 146;
    r.SIRENUMB = kRam;
    r.PROGBORN = 1;
    r.PROGHRDNUMB = 1;
    // The lamb recorded, its progeny discarded, with the codes a lambing wants.
    r.REQREGSTS = s.code("REQC", "003");
    r.IMPREGNATION = s.code("IMPC", "001");
    r.BRTSTATUS = s.code("BRSC", "001");
    r.DYSTOKIA = s.code("DYSC", "010");
    r.COUNTRY = s.code("CTYC", "ZA");
    r.GENDER = s.code("GENC", "001");
    r.COLOUR = s.code("COLC", "000", "DOP");
    r.CALFIDM = r.MATIDM = s.code("IDMC", "003", "DOP");
    r.HORNPOLL = s.code("HORC", "000");
    r.EYEPIGMENT = s.code("EYEC", "999", "DOP");
    return s.insert<ADREP01A>(r);
}

Case lambingRecord(Stations& s)
{
    const std::int64_t rowid = lambing(s);
    GBL.TAGTYPE = "N";
    return onMemo(
        [&s, rowid] {
            return lambing::UpdLambingStats(s.a(), Request::Change, kEwe, rowid, &s.access(), {}, nullptr);
        },
        ADREP01A::decl(), rowid, ADREP::Remarks);
}

// --- health -----------------------------------------------------------------

constexpr std::uint16_t kVet = 5;

// The ewe with a mastitis (ailment 1) and an ovary ailment (2) of two days
// ago, the vet who treats, examines and trims, and penicillin in stock.
void sickEwe(Stations& s)
{
    eweAndRam(s);
    if (rowOf(s.a(), ADMED01A::decl()) != 0) return;
    auto a = s.a().access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = kEwe;
    if (a->fetch(ADAMD::ANIMNUMBK) != 0) qFatal("no ewe");
    a.rec().RFQSTATUS = "A";
    a.rec().LFQSTATUS = "A";
    if (a->update() != 0) qFatal("ewe's udder");
    s.addOperator(kVet, "VET", "007");
    for (const char* more : {"019", "020"}) {
        GUHOR::Record r{};
        r.HOPRNUMB = kVet;
        r.RESPCODE = s.code("RSPC", more);
        s.insert<GUSER06B>(r);
    }
    const std::pair<const char*, const char*> activities[] = {{"MAS", "MAST"}, {"OVA", "OVEX"}};
    for (std::uint32_t i = 0; i < 2; ++i) {
        GUAHA::Record r{};
        r.AHNUMBER = i + 1;
        r.AHACODE = s.code("AHAC", activities[i].first);
        r.ACTCODE = activities[i].second;
        r.ACTDESC = std::string("Activity ") + activities[i].second;
        r.TREATGROUP = s.code("TRGC", "000");
        r.REPUNITS = "N";
        s.insert<GUSER02A>(r);
        ADMED::Record ailment{};
        ailment.AILNUMB = i + 1;
        ailment.ANIMNUMB = kEwe;
        ailment.AILDATE = Date::today().addDays(-2);
        ailment.LACTNUMB = 1;
        ailment.AHNUMBER = i + 1;
        ailment.FUPTYPE = "N";
        s.insert<ADMED01A>(ailment);
    }
    GUDID::Record item{};
    item.DPENNUMB = 1;
    item.DPENCODE = "PEN";
    item.DPENDESC = "Penicillin";
    item.DPENUNITS = Decimal::fromInt(10).rounded(1);
    item.DOSAGE = Decimal::fromInt(2).rounded(1);
    item.REPUNITS = "D";
    item.MEATWDRAW = 7;
    s.insert<GUSER02B>(item);
    GUDIP::Record purchase{};
    purchase.DPENNUMB = 1;
    purchase.PURDATE = Date::today().addDays(-30);
    purchase.UNITPRICE = Decimal::fromUnits(12500, 4);
    s.insert<GUSER02C>(purchase);
}

Case ailment(Stations& s)
{
    sickEwe(s);
    const std::int64_t rowid = rowOf(s.a(), ADMED01A::decl());
    return onMemo(
        [&s, rowid] {
            s.a().GLOBALREQUEST = Request::Change;
            return health::UpdAnimalHealthStatisticsStandard(s.a(), &s.access(), {}, kEwe, rowid, nullptr);
        },
        ADMED01A::decl(), rowid, ADMED::Remarks);
}

Case treatment(Stations& s)
{
    sickEwe(s);
    UserPort& port = s.portA();
    auto t = health::openTreatment(s.a(), Request::Insert, kEwe, 1, std::nullopt, 0, port);
    if (!t) qFatal("no treatment");
    health::acceptItem(s.a(), *t, 1, port);
    health::acceptDosage(s.a(), *t, port);
    health::acceptHalf(s.a(), *t, s.code("UQTC", "999"));
    if (!health::treatmentOkChecks(s.a(), *t, port).passed || health::saveTreatment(s.a(), *t, "owner") != 0)
        qFatal("treatment: %s", s.portA().lastMessage().text.c_str());
    const std::int64_t rowid = rowOf(s.a(), ADMED01B::decl());
    return onMemo(
        [&s, rowid] {
            s.a().GLOBALREQUEST = Request::Change;
            return health::UpdTreatmentStatistics(s.a(), &s.access(), {}, kEwe, 1, std::nullopt, rowid, nullptr);
        },
        ADMED01B::decl(), rowid, ADMTS::Remarks);
}

Case mastitis(Stations& s)
{
    sickEwe(s);
    UserPort& port = s.portA();
    auto m = health::openMastitis(s.a(), WindowRights(&s.access(), health::mastitisRights()), Request::Insert, kEwe,
                                  1, Date(), port);
    if (!m) qFatal("no mastitis form: %s", s.portA().lastMessage().text.c_str());
    m->rec.MASTDATE = Date::today().addDays(-1);
    m->rec.RFQSTATUS = "M";
    m->rec.HOPRNUMB = kVet;
    if (!health::mastitisOkChecks(s.a(), *m, port).passed || health::saveMastitis(s.a(), *m, "owner") != 0)
        qFatal("mastitis: %s", s.portA().lastMessage().text.c_str());
    const std::int64_t rowid = rowOf(s.a(), ADMED01C::decl());
    return onMemo(
        [&s, rowid] {
            s.a().GLOBALREQUEST = Request::Change;
            return health::UpdMastitisStatistics(s.a(), &s.access(), {}, kEwe, 1, rowid, nullptr);
        },
        ADMED01C::decl(), rowid, ADMAS::Remarks);
}

// The ovary examination of ailment 2, stored through its rules.
std::uint32_t ovaryExam(Stations& s)
{
    sickEwe(s);
    UserPort& port = s.portA();
    auto e = health::openUterusExam(s.a(), health::ExamKind::Ovary,
                                    WindowRights(&s.access(), health::examRights(health::ExamKind::Ovary)),
                                    Request::Insert, kEwe, 2, 0, port);
    if (!e) qFatal("no examination: %s", s.portA().lastMessage().text.c_str());
    if (!health::examOkChecks(s.a(), *e, port).passed || health::saveUterusExam(s.a(), *e, "owner") != 0)
        qFatal("examination: %s", s.portA().lastMessage().text.c_str());
    return e->exam.number;
}

Case uterusExam(Stations& s)
{
    ovaryExam(s);
    const std::int64_t rowid = rowOf(s.a(), ADMED01D::decl());
    return onMemo(
        [&s, rowid] {
            s.a().GLOBALREQUEST = Request::Change;
            return health::UpdUterusExam(s.a(), &s.access(), {}, health::ExamKind::Ovary, kEwe, 2, rowid, nullptr);
        },
        ADMED01D::decl(), rowid, ADOVA::Remarks);
}

Case substance(Stations& s)
{
    const std::uint32_t exam = ovaryExam(s);
    auto f = health::openSubstance(s.a(), Request::Insert, exam, 0);
    if (!f) qFatal("no substance form");
    f->rec.CYSTNUMB = 1;
    health::acceptCystCount(*f);
    f->rec.CYSTTYPE = "F";
    if (!health::substanceOkCheck(*f, s.portA()) || health::saveSubstance(s.a(), *f) != 0) qFatal("substance");
    const std::int64_t rowid = rowOf(s.a(), ADMED01E::decl());
    return {[&s, exam, rowid] {
                s.a().GLOBALREQUEST = Request::Change;
                return health::UpdSubstanceStatistics(s.a(), &s.access(), {}, exam, rowid, nullptr);
            },
            "Number Cysts .:", &ADMED01E::decl(), rowid, ADFOL::CYSTNUMB, "2", "3"};
}

// The ewe's hoof trimming of three days ago, her left front inner claw examined.
void trimming(Stations& s)
{
    sickEwe(s);
    UserPort& port = s.portA();
    auto h = health::openHoofCare(s.a(), Request::Insert, kEwe, 0, port);
    if (!h) qFatal("no trimming form");
    h->rec.TRIMDATE = Date::today().addDays(-3);
    health::setClawExamined(*h, *health::screenIndex("LF", "I"), true);
    if (!health::hoofCareOkChecks(s.a(), *h, port).passed || health::saveHoofCare(s.a(), *h, "owner") != 0)
        qFatal("trimming: %s", s.portA().lastMessage().text.c_str());
}

Case hoofCare(Stations& s)
{
    trimming(s);
    const std::int64_t rowid = rowOf(s.a(), ADMED11A::decl());
    return onMemo(
        [&s, rowid] {
            s.a().GLOBALREQUEST = Request::Change;
            return health::UpdHoofCareStats(s.a(), &s.access(), {}, kEwe, rowid, nullptr);
        },
        ADMED11A::decl(), rowid, ADHCH::Remarks);
}

Case hoofDetail(Stations& s)
{
    trimming(s);
    const std::int64_t rowid = rowOf(s.a(), ADMED11B::decl());
    Case c{[&s, rowid] {
               s.a().GLOBALREQUEST = Request::Change;
               return health::UpdHoofCareDetail(s.a(), &s.access(), {}, kEwe, 1, rowid, nullptr);
           },
           "Diagnosis (1) .:", &ADMED11B::decl(), rowid, ADHCD::DIAGNOSIS1, "002",
           QString::number(s.code("HCDC", "003"))};
    c.shown = QStringLiteral("003");
    return c;
}

// --- semen ----------------------------------------------------------------

void typeInto(UpdateForm& form, FieldId field, const QString& text)
{
    QLineEdit* edit = form.editor(field);
    QVERIFY(edit);
    test::typeInto(edit, text);
    test::leaveFor(edit, form.okButton());
}

// A purchase of ten straws of the ram's semen, four delivered ten days ago
// into F1/C1: its late delivery, from the purchases' browse.
Case lateDelivery(Stations& s)
{
    s.addAnimal(kRam, "RAM-20", "002", Date::today().addDays(-5 * 365));
    GUSAG::Record agent{};
    agent.AGTNUMB = 1;
    agent.SEMAGENT = "GENET";
    agent.COMPNAME = "Genetics Co-op";
    s.insert<GUSER03A>(agent);
    auto booking = std::make_shared<batch::PurchaseBooking>();
    booking->flask = "F1";
    booking->canister = "C1";
    const FormMember member = batch::semenPurchaseMember(booking);
    auto p = s.a().access<ADCSS03A>();
    p->clear();
    p.rec().ANIMNUMB = kRam;
    p.rec().AGTNUMB = 1;
    p.rec().QNTORDERED = 10;
    p.rec().QNTDELIVERED = 4;
    p.rec().SEMPRICE = Decimal::fromUnits(1000, 2);
    p.rec().PURCDATE = Date::today().addDays(-10);
    if (insertRecord(s.a(), member, WindowRights{nullptr, member.rights}) != 0) qFatal("purchase");
    const std::int64_t rowid = rowOf(s.a(), ADCSS03A::decl());
    Case c = onMemo(
        [&s] {
            ui::ProcedureRegistry registry;
            batch::registerSemenStockProcedures(registry);
            const auto* factory = registry.window(QStringLiteral("BrwSemenPurchases"));
            std::unique_ptr<ui::MaintenanceBrowse> browse(
                dynamic_cast<ui::MaintenanceBrowse*>((*factory)(s.host(), {})));
            if (!browse) return Response::Cancelled;
            browse->browse().setCurrentRow(0);
            for (QPushButton* b : browse->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Late Deliveries")) b->click();
            return Response::Completed;
        },
        ADCSS03A::decl(), rowid, ADSPU::Remarks);
    // The delivery is typed again after the refusal: the form shows the purchase as stored.
    c.fill = [](UpdateForm& form) {
        typeInto(form, ADSPU::QNTDELIVERED, QStringLiteral("2"));
        typeInto(form, ADSPU::DELIVDATE, test::dateText(Date::today()));
    };
    return c;
}

// --- an animal's history ---------------------------------------------------

// The ewe's transaction 6 of five days ago, of the cancellation code `code`.
std::int64_t transaction(Stations& s, const char* code)
{
    s.addAnimal(1, "DP-000001", "001", Date::fromYmd(2019, 8, 14));
    ADHIS::Record h{};
    h.HISNUMB = 6;
    h.ANIMNUMB = 1;
    h.CANCODE = s.code("CANC", code);
    h.TRNDATE = Date::today().addDays(-5);
    h.CNOTTYPE = "N";
    h.CNOTFLAG = "U";
    return s.insert<ADHIS01A>(h);
}

// The ewe's sale, transaction 6, to the buyer J van Rensburg.
std::int64_t sale(Stations& s)
{
    GUBUY::Record buyer{};
    buyer.BUYNUMB = 9;
    buyer.BUYERCODE = "JVR";
    buyer.BUYERNAME = "J van Rensburg";
    s.insert<GUSER04A>(buyer);
    return transaction(s, "012");
}

Case historyTransaction(Stations& s)
{
    const std::int64_t rowid = sale(s);
    return onMemo(
        [&s, rowid] { return animals::UpdHistoricalStats(s.a(), &s.access(), Request::Change, 1, rowid, {}, nullptr, {}); },
        ADHIS01A::decl(), rowid, ADHIS::Remarks);
}

Case buyer(Stations& s)
{
    sale(s);
    ADBUY::Record b{};
    b.HISNUMB = 6;
    b.TRFCODE = s.code("TRFC", "001");
    b.BUYNUMB = 9;
    b.PRMOWNER = 1;
    b.PRICE = Decimal::fromUnits(10000, 2);
    const std::int64_t rowid = s.insert<ADHIS01C>(b);
    return {[&s, rowid] {
                return animals::UpdPartyInformation(s.a(), &s.access(), animals::Party::Buyer, Request::Change, 6,
                                                    rowid, 1, {}, nullptr);
            },
            "Price .:", &ADHIS01C::decl(), rowid, ADBUY::PRICE, "150.00", "200.00"};
}


// --- the forms the registered windows open ---------------------------------

// The flock the walk opens every window on: the ewe with a record in each of
// her lists that a form of the table edits (her lambing after a diagnosed
// mating, her ailments with a treatment, a mastitis, an ovary examination
// with a substance and a hoof trimming, a condition score and a sire
// recommendation), a sold ewe with her buyer, and a semen purchase.
void walkedFlock(Stations& s)
{
    lambingRecord(s);
    treatment(s);
    mastitis(s);
    substance(s);
    hoofDetail(s);
    for (const growth::EvaluationMember& m : growth::evaluationMembers()) evaluated(s, m.which);
    sireRecommendation(s);
    buyer(s);
    lateDelivery(s);
    // Each animal with its pedigree, as the compiles over every animal read it.
    for (const std::uint32_t animal : {std::uint32_t{1}, kEwe, kRam}) {
        auto p = s.a().access<ADATA01B>();
        p->clear();
        p.rec().ANIMNUMB = animal;
        if (p->insert() != 0) qFatal("pedigree %u", animal);
    }
}

// A form the walk over the program's registered windows met, by the
// procedure its window names.
struct FormMet {
    bool ownWrite = false;     // it saves through a write of its own
    bool storedRow = false;    // opened on a stored record of its table
    QString where;             // the window and button it was first met by
};

// A window an Insert or Edit opened that is no update form.
struct WindowMet {
    QString where;
    bool byEdit = false;       // an Edit opened it
    int forms = 0;             // the update forms met inside it
};

// The windows an Edit opens that are no update form, each with why no
// second station's save can be written past in them; the walk checks it.
enum class NoForm {
    // A window of lists: what it saves, its forms save, which the walk meets.
    Lists,
};
const std::pair<const char*, NoForm> kNoForm[] = {
    // the growth standards of the flock/breed row
    {"UpdFlockBreedGrowthStandards", NoForm::Lists},
};

// Every window of the menu opened on the walked flock (a window of one
// animal shown the ewe), and in it, and in every window it opens, each
// Insert and Edit pressed: the windows they open, each walked in turn and
// then cancelled, every question declined.
class RegistryWalk {
public:
    RegistryWalk(ScriptedUserPort& port, ui::ProcedureHost& host) : port_(port), host_(host) {}

    std::map<std::string, FormMet> forms;
    std::map<std::string, WindowMet> others;
    QStringList failures;
    int windows = 0;

    void walkMenu(const QString& animal)
    {
        const ui::ProcedureRegistry& registry = ui::ProcedureRegistry::instance();
        // These end the program or start another one in its place.
        const QStringList leaves{QStringLiteral("Exit"), QStringLiteral("CreateVLKSBackup"),
                                 QStringLiteral("RestoreVLKSTables")};
        ui::setModalDriver([this](QDialog& dialog) { met(dialog); });
        for (const main::MenuEntry& entry : main::frameMenu()) {
            if (entry.flags & (main::MenuSeparator | main::MenuSubmenu)) continue;
            const QString name = QString::fromUtf8(entry.action);
            if (leaves.contains(name) || !registry.hasWindow(name)) continue;
            decline();
            where_ = {name};
            QPointer<QWidget> window;
            try {
                window = (*registry.window(name))(host_, QString());
            } catch (const std::exception& e) {
                failures << name + QStringLiteral(": ") + QString::fromUtf8(e.what());
            }
            ++windows;
            if (!window) continue;
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
            QCoreApplication::processEvents();
            if (auto* frame = dynamic_cast<common::AnimalFrame*>(window.data())) {
                frame->locate(animal);
                QCoreApplication::processEvents();
            }
            if (window) walk(*window);
            if (window) window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ui::setModalDriver({});
        port_.clear();
    }

private:
    void decline()
    {
        port_.clear();
        for (int i = 0; i < 12; ++i) port_.answer(Button::No);
    }
    static QString textOf(const QAbstractButton& b) { return b.text().remove(QLatin1Char('&')).trimmed(); }
    static bool opensAForm(const QString& text)
    {
        return text.startsWith(QStringLiteral("Insert")) || text.startsWith(QStringLiteral("Edit"));
    }
    // Brings forward every tab `widget` stands on.
    static void bringForward(QWidget& widget)
    {
        for (QWidget* w = &widget; w; w = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
                tabs->setCurrentWidget(w);
    }

    void walk(QWidget& window)
    {
        QList<QPointer<QPushButton>> buttons;
        for (QPushButton* b : window.findChildren<QPushButton*>())
            if (b->window() == &window && opensAForm(textOf(*b))) buttons << b;
        for (const QPointer<QPushButton>& b : buttons) {
            if (!b) continue;
            bringForward(*b);
            QCoreApplication::processEvents();
            if (!b || !b->isEnabled() || b->isHidden()) continue;
            pressing_.push_back(where_.join(QStringLiteral(" > ")) + QStringLiteral(" > ") + textOf(*b));
            decline();
            b->click();
            QCoreApplication::processEvents();
            pressing_.pop_back();
        }
    }

    void met(QDialog& dialog)
    {
        if (qobject_cast<QMessageBox*>(&dialog)) return;
        const QString where = pressing_.empty() ? where_.join(QStringLiteral(" > ")) : pressing_.back();
        if (auto* form = dynamic_cast<UpdateForm*>(&dialog)) {
            FormMet& m = forms[form->definition().member.procedure];
            m.ownWrite = m.ownWrite || static_cast<bool>(form->definition().write);
            m.storedRow = m.storedRow || (form->request() == Request::Change && form->rowid() != 0);
            if (m.where.isEmpty()) m.where = where;
            for (const std::string& around : opened_) ++others[around].forms;
        } else if (!pressing_.empty()) {
            const ui::ProcedureWindow* p = ui::ProcedureWindow::of(dialog);
            const std::string name = p ? p->procedure() : dialog.windowTitle().toStdString();
            WindowMet& m = others[name];
            if (m.where.isEmpty()) m.where = where;
            m.byEdit = m.byEdit || where.endsWith(QStringLiteral(" > Edit")) || where.contains(QStringLiteral(" > Edit "));
            opened_.push_back(name);
        }
        if (pressing_.size() < 3) {
            where_.push_back(dialog.windowTitle());
            walk(dialog);
            where_.pop_back();
            decline();
        }
        if (!dynamic_cast<UpdateForm*>(&dialog) && !pressing_.empty()) opened_.pop_back();
    }

    ScriptedUserPort& port_;
    ui::ProcedureHost& host_;
    QStringList where_;
    std::vector<QString> pressing_;
    // The windows that are no update form open around the one met now.
    std::vector<std::string> opened_;
};

}  // namespace

class TwoStationsTest : public QObject {
    Q_OBJECT

    static const std::vector<SavingForm>& table()
    {
        static const std::vector<SavingForm> forms{
            {"system code", "UpdSystemCodes", systemCode},
            {"nominated list", "UpdNominatedAnimalData", nominatedList},
            {"master record", "UpdMasterRecords", masterRecord},
            {"flushing header", "UpdEmbryoFlushingHeader", flushingHeader},
            {"embryo", "UpdEmbryoFlushingDetail", embryoDetail},
            {"embryo transfer", "UpdEmbryoTransferDetail", embryoTransfer},
            {"heat", "UpdOestrusRecord", heatRecord},
            {"sire recommendation", "UpdSireRecommendations", sireRecommendation},
            {"history transaction", "UpdHistoricalStats", historyTransaction},
            {"buyer", "UpdBuyerInformation", buyer},
            {"mating", "UpdMatingRecords", matingRecord},
            {"pregnancy diagnosis", "UpdPregnancyRecords", pregnancyRecord},
            {"lambing", "UpdLambingStats", lambingRecord},
            {"ailment", "UpdAnimalHealthStatisticsStandard", ailment},
            {"treatment", "UpdTreatmentStatistics", treatment},
            {"mastitis", "UpdMastitisStatistics", mastitis},
            {"ovary examination", "UpdOvaryStatistics", uterusExam},
            {"substance", "UpdSubstanceStatistics", substance},
            {"hoof trimming", "UpdHoofCareStats", hoofCare},
            {"claw finding", "UpdHoofCareDetail", hoofDetail},
            {"late delivery", "UpdSemenDeliveries", lateDelivery},
        };
        static const std::vector<SavingForm> all = [] {
            std::vector<SavingForm> rows = forms;
            // Each evaluation of growth has a form of its own.
            for (const growth::EvaluationMember& m : growth::evaluationMembers())
                rows.push_back({m.procedure.data(), m.procedure.data(),
                                [which = m.which](Stations& s) { return evaluation(s, which); }});
            return rows;
        }();
        return all;
    }

private slots:
    void cleanup()
    {
        ui::setModalDriver({});
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        GBL.CURRENTLEVEL = 0;
    }

    // The table against the program's own registry: every form a registered
    // window opens on a stored record (by Insert or Edit, in the window or in
    // a window it opens) and saves through a write of its own stands in the
    // table; a window an Edit opens that is no form is one whose reason the
    // walk checks. A form the kit writes (its insert, and its change after
    // its compare inside the write scope, a member's own change included) is
    // held by the kit, as the system codes and the nominated lists show; a
    // form met only for new records meets nothing stored.
    void everyFormTheRegisteredWindowsOpenIsHeld()
    {
        Stations s;
        walkedFlock(s);
        ui::ProcedureRegistry::instance().clear();
        main::registerProcedures(ui::ProcedureRegistry::instance());
        RegistryWalk walk(s.portA(), s.host());
        walk.walkMenu(QStringLiteral("EWE-10"));
        ui::ProcedureRegistry::instance().clear();
        QVERIFY2(walk.failures.isEmpty(), qPrintable(walk.failures.join(QStringLiteral("; "))));
        QVERIFY(walk.windows > 100);
        const auto inTable = [](const std::string& procedure) {
            for (const SavingForm& f : table())
                if (procedure == f.procedure) return true;
            return false;
        };
        QStringList unheld;
        int held = 0;
        for (const auto& [procedure, met] : walk.forms) {
            if (!met.ownWrite || !met.storedRow) continue;
            if (inTable(procedure))
                ++held;
            else
                unheld << QString::fromStdString(procedure) + QStringLiteral(" (") + met.where + QLatin1Char(')');
        }
        for (const auto& [procedure, met] : walk.others) {
            if (!met.byEdit) continue;
            const auto* excused = std::find_if(std::begin(kNoForm), std::end(kNoForm),
                                               [&](const auto& e) { return procedure == e.first; });
            if (excused == std::end(kNoForm))
                unheld << QString::fromStdString(procedure) + QStringLiteral(", no form (") + met.where + QLatin1Char(')');
            else if (excused->second == NoForm::Lists && met.forms == 0)
                unheld << QString::fromStdString(procedure) + QStringLiteral(", no form, and none in it");
        }
        for (const auto& [procedure, why] : kNoForm)
            if (!walk.others.count(procedure)) unheld << QString::fromUtf8(procedure) + QStringLiteral(" is excused, and no Edit opens it");
        QVERIFY2(unheld.isEmpty(), qPrintable(unheld.join(QStringLiteral(";\n"))));
        // The flock reaches the forms of the table, the kit's among them.
        QVERIFY2(held >= 15, qPrintable(QString::number(held)));
        QVERIFY(walk.forms.count("UpdSystemCodes") && walk.forms.count("UpdNominatedAnimalData"));
    }

    // A diagnosis captured through the mating row's Edit on two stations: B
    // captures that day's diagnosis first, and A's OK (a day earlier) is
    // refused as changed before the check that no diagnosis goes before a
    // recorded one reads B's; A's form shows B's diagnosis as stored.
    void aDiagnosisCapturedMeanwhileIsRefusedAsChanged()
    {
        Stations s;
        const std::int64_t rowid = servedHeat(s, false);
        const Date today = Date::today();
        bool driven = false;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            if (driven) return;
            driven = true;
            form.activateWindow();
            QTRY_VERIFY(form.isActiveWindow());
            test::typeThenLeave(form, "PD Date .:", test::dateText(today.addDays(-1)).toUtf8().constData());
            {
                auto t = s.b().access<ADREP02A>();
                QCOMPARE(t->fetchRowid(rowid), 0);
                t.rec().PDDATE = today;
                t.rec().PDHOPRNUMB = 3;
                t.rec().PDRemarks = "B's diagnosis";
                QCOMPARE(t->update(), 0);
            }
            s.portA().clear();
            form.okButton()->click();
            const auto told = s.portA().messages();
            QVERIFY2(told.size() == 1, told.empty() ? "nothing told" : told.back().text.c_str());
            QCOMPARE(told[0].caption, ErrorManager::title(Msg::RecordChanged));
            QVERIFY(form.isVisible());
            QCOMPARE(test::entry(form, "PD Date .:")->text(), test::dateText(today));
            QCOMPARE(form.memoEditor(ADOES::PDRemarks)->toPlainText(), QStringLiteral("B's diagnosis"));
        });
        reproduction::UpdPregnancyRecords(s.a(), Request::Change, kEwe, rowid, s.place());
        QVERIFY(driven);
        auto stored = s.b().access<ADREP02A>();
        QCOMPARE(stored->fetchRowid(rowid), 0);
        QCOMPARE(stored.rec().PDDATE, today);
    }

    // The history transaction on two stations: B saves its remarks first; A
    // adds a culling reason to the held list and presses OK. A's "Record
    // Changed" names the reason among what A had typed (the stored reason
    // not), and the form shows the transaction as stored.
    void aReasonAddedToAHeldListIsNamedWhenTheSaveIsRefused()
    {
        Stations s;
        const std::int64_t rowid = transaction(s, "013");   // culled
        ADCUL::Record reason{};
        reason.HISNUMB = 6;
        reason.CULLREASON = s.code("CULC", "001");
        s.insert<ADHIS01B>(reason);
        bool driven = false;
        std::string told;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            if (form.windowTitle().startsWith(QStringLiteral("Add a new Cancellation Culling Reason"))) {
                test::typeThenLeave(form, "Culling Reason .:", "2");
                form.accept();
                return;
            }
            if (driven) return;
            driven = true;
            form.activateWindow();
            QTRY_VERIFY(form.isActiveWindow());
            {
                auto t = s.b().access<ADHIS01A>();
                QCOMPARE(t->fetchRowid(rowid), 0);
                t.rec().Remarks = "B's remarks";
                QCOMPARE(t->update(), 0);
            }
            QVERIFY(form.runHeldList(0, Request::Insert));
            QCOMPARE(form.heldList(0)->rowCount(), 2);
            s.portA().clear();
            form.okButton()->click();
            for (const auto& m : s.portA().messages())
                if (m.caption == ErrorManager::title(Msg::RecordChanged)) told = m.text;
            QVERIFY(form.isVisible());
            QCOMPARE(form.memoEditor(ADHIS::Remarks)->toPlainText(), QStringLiteral("B's remarks"));
            QCOMPARE(form.heldList(0)->rowCount(), 1);
        });
        animals::UpdHistoricalStats(s.a(), &s.access(), Request::Change, 1, rowid, {}, nullptr, {});
        QVERIFY(driven);
        QVERIFY2(told.find("What you had typed:\rCulling: 002 Failed to conceive (infertile)") != std::string::npos,
                 told.c_str());
        QVERIFY2(told.find("001") == std::string::npos, told.c_str());
    }

    void aSecondStationsSaveIsShownAndKept_data()
    {
        QTest::addColumn<int>("row");
        for (std::size_t i = 0; i < table().size(); ++i) QTest::newRow(table()[i].name) << static_cast<int>(i);
    }
    // B saves; A's OK is refused with "Record Changed", which names what A
    // typed; A's form shows B's value, and A's next OK keeps it stored.
    void aSecondStationsSaveIsShownAndKept()
    {
        QFETCH(int, row);
        Stations s;
        const Case c = table()[static_cast<std::size_t>(row)].make(s);
        bool driven = false;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            if (driven) return;
            driven = true;
            QCOMPARE(QString::fromStdString(form.definition().member.procedure),
                     QString::fromUtf8(table()[static_cast<std::size_t>(row)].procedure));
            form.activateWindow();
            QTRY_VERIFY(form.isActiveWindow());
            // B saves its value.
            saveOn(s.b(), c);
            // A types its own and presses OK.
            s.portA().clear();
            if (c.fill) c.fill(form);
            typeOn(form, c);
            form.okButton()->click();
            std::string told;
            int changed = 0;
            for (const auto& m : s.portA().messages())
                if (m.caption == ErrorManager::title(Msg::RecordChanged)) {
                    ++changed;
                    told = m.text;
                }
            QVERIFY2(changed == 1, s.portA().messages().empty() ? "nothing told" : s.portA().lastMessage().text.c_str());
            QVERIFY2(told.find("What you had typed:") != std::string::npos, told.c_str());
            QVERIFY2(told.find(c.typed.toStdString()) != std::string::npos, told.c_str());
            QVERIFY(form.response() != Response::Completed);
            QVERIFY(form.isVisible());
            // A's form shows what B saved; the next OK writes what it shows.
            QCOMPARE(shownOn(form, c), c.shown.isEmpty() ? c.saved : c.shown);
            s.portA().clear();
            if (c.fill) c.fill(form);
            form.okButton()->click();
            QVERIFY2(form.response() == Response::Completed,
                     s.portA().messages().empty() ? "not saved" : s.portA().lastMessage().text.c_str());
        });
        c.open();
        QVERIFY(driven);
        QCOMPARE(storedOn(s.b(), c), c.saved);
    }
};

VLK_QTEST_MAIN(TwoStationsTest)
#include "twostations_test.moc"
