// Every form of the program that saves a record, on two workstations of one
// data set: the first (A) opens the record in its form, the second (B) saves
// a change of it meanwhile; A types its own value and presses OK. A is told
// "Record Changed", named what it had typed, and its form then shows B's
// value; A's next OK writes what the form shows, so B's value stays stored.
// The table holds the kit's own update form, a member's own change, and
// every form with a write of its own that a window of the program's registry
// opens on a stored record: a walk over the registered windows, pressing
// their buttons and their lists' Insert and Edit, fails for any such form
// missing from the table, and for a row of the table it never meets.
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
#include "common/animalparent.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/ADREP04B.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADHIS01B.h"
#include "dictionary/generated/ADHIS01C.h"
#include "dictionary/generated/ADHIS01D.h"
#include "dictionary/generated/GUSER05A.h"
#include "dictionary/generated/ADREP03A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01E.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/ADMED11A.h"
#include "dictionary/generated/ADMED11B.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP01B.h"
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
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER07B.h"
#include "dictionary/generated/GUSER08A.h"
#include "dictionary/generated/GUSER08B.h"
#include "dictionary/generated/GDATA00D.h"
#include "udr/nominatedanimals.h"
#include "udr/ui/udrwindows.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/catalogue.h"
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
#include "support/seededrows.h"
#include "support/startedrun.h"
#include "support/systemcodemember.h"
#include "support/menuwindows.h"
#include "ui/updateform.h"
#include "common/ui/animalframe.h"
#include "main/ui/mainmenu.h"
#include "main/ui/menuwalk.h"
#include "main/ui/program.h"

#include <QMessageBox>
#include <QPointer>
#include <QTabWidget>

#include <algorithm>
#include <iterator>
#include <map>
#include <set>
#include <type_traits>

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
    // The forms A goes through on the way to the case's form, each as it
    // opens; and the record, when one of them writes it on the way.
    std::function<void(UpdateForm&)> through{};
    std::function<std::int64_t()> writtenOnTheWay{};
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

std::int64_t rowidOf(const Case& c)
{
    return c.writtenOnTheWay ? c.writtenOnTheWay() : c.rowid;
}

void saveOn(DataContext& station, const Case& c)
{
    TableManager& t = station.manager(*c.table);
    QCOMPARE(t.fetchRowid(rowidOf(c)), 0);
    if (c.label)
        QVERIFY(ui::setFieldText(*c.table, t.record(), c.field, c.saved));
    else
        *static_cast<std::string*>(c.table->memoAddress(t.record(), c.memo.index)) = c.saved.toStdString();
    QCOMPARE(t.update(), 0);
}

QString storedOn(DataContext& station, const Case& c)
{
    TableManager& t = station.manager(*c.table);
    if (t.fetchRowid(rowidOf(c)) != 0) return QStringLiteral("(gone)");
    if (c.label) return ui::fieldText(*c.table, t.record(), c.field).trimmed();
    return QString::fromStdString(*static_cast<const std::string*>(c.table->memoAddress(t.record(), c.memo.index)));
}

// Drives the first update form that opens, once it is the active window;
// `driven` tells whether one opened.
template <class F>
void driveFirstForm(bool& driven, F drive)
{
    test::driveModal<UpdateForm>([&driven, drive](UpdateForm& form) {
        if (driven) return;
        driven = true;
        form.activateWindow();
        QTRY_VERIFY(form.isActiveWindow());
        drive(form);
    });
}

// A's OK: refused with "Record Changed" alone, the form left open.
void okRefusedAsChanged(Stations& s, UpdateForm& form)
{
    s.portA().clear();
    form.okButton()->click();
    const auto told = s.portA().messages();
    QVERIFY2(told.size() == 1, told.empty() ? "nothing told" : told.back().text.c_str());
    QCOMPARE(told[0].caption, ErrorManager::title(Msg::RecordChanged));
    QVERIFY(form.isVisible());
}

struct SavingForm {
    const char* name;
    // The procedure the form's window names and the table it keeps, as the
    // walk over the registered windows meets it.
    const char* procedure;
    std::string_view table;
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
constexpr std::uint16_t kFlusher = 4;

// A donor flushed two days ago of one frozen embryo, with the ram of her
// synchronisation mating, two surrogates in heat and a flushing operator.
void flushedDonor(Stations& s)
{
    const Date today = Date::today();
    s.addAnimal(kDonor, "DONOR-10", "001", today.addDays(-4 * 365), today.addDays(-200));
    s.addAnimal(kRam, "RAM-20", "002", today.addDays(-5 * 365));
    s.addAnimal(kSurrogate, "SURR-30", "001", today.addDays(-3 * 365), today.addDays(-200));
    s.addAnimal(kSurrogate2, "SURR-31", "001", today.addDays(-3 * 365), today.addDays(-200));
    s.addOperator(kFlusher, "ET1", "005");
    ADFLH::Record h{};
    h.FLUSHNUMB = 1;
    h.BDAMNUMB = kDonor;
    h.LACTNUMB = 1;
    h.SIRENUMB1 = kRam;
    h.FLUSHDATE = today.addDays(-2);
    h.INSEMDATE = today.addDays(-8);
    h.EMBRYOAGE = 6;
    h.EMBCATEGORY = "A";
    h.FHOPRNUMB = kFlusher;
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

// A ewe of the lambing form's twins: she lambed 400 days before the lamb
// day (ten days ago) and was served 146 days before it, diagnosed pregnant.
constexpr std::uint32_t kTwinsEwe = 11;

void typeField(UpdateForm& form, FieldId field, const char* text)
{
    QLineEdit* edit = form.editor(field);
    QVERIFY(edit);
    test::showTabOf(edit);
    test::typeInto(edit, QString::fromUtf8(text));
    test::leaveFor(edit, form.okButton());
}

// The twin's row of the lambing form's Multiple Lambs list: the lambing form
// records the first lamb, inserts the twin through the list and opens its row
// again through the list's Edit, where the case's form stands.
Case multiLamb(Stations& s)
{
    eweAndRam(s);
    const Date lambDay = Date::today().addDays(-10);
    s.addAnimal(kTwinsEwe, "EWE-11", "001", lambDay.addDays(-3 * 365), lambDay.addDays(-400));
    {
        auto ewe = s.a().access<ADATA01A>();
        ewe->clear();
        ewe.rec().ANIMNUMB = kTwinsEwe;
        if (ewe->fetch(ADAMD::ANIMNUMBK) != 0) qFatal("no ewe");
        ewe.rec().INHRDSTATUS = s.code("CANC", "001");
        ewe.rec().PREGSTATUS = 1;
        ewe.rec().EXPCALFDATE = lambDay;
        if (ewe->update() != 0) qFatal("the ewe's pregnancy");
    }
    ADOES::Record served{};
    served.OESNUMB = 2;
    served.ANIMNUMB = kTwinsEwe;
    served.LACTNUMB = 1;
    served.OESDATE = served.MATDATE = lambDay.addDays(-146);
    served.SIRENUMB = kRam;
    served.IMPREGNATION = s.code("IMPC", "001");
    served.PDRESULT = 1;
    served.PDDATE = served.MATDATE.addDays(40);
    s.insert<ADREP02A>(served);
    GBL.TAGTYPE = "N";
    Case c{[&s] { return lambing::UpdLambingStats(s.a(), Request::Insert, kTwinsEwe, 0, &s.access(), {}, nullptr); },
           "Name .:", &ADREP01B::decl(), 0, ADMPL::PROGNAME, "Leo A", "Leo B"};
    c.through = [lambDay](UpdateForm& form) {
        form.activateWindow();
        QTRY_VERIFY(form.isActiveWindow());
        if (form.request() == Request::Insert && form.definition().member.table == &ADREP01B::decl()) {
            typeField(form, ADMPL::PROGHRDNUMB, "1");
            test::type(form, "Gender Code .:", "2");
            test::type(form, "Req Registration .:", "2");
            typeField(form, ADMPL::PROGIDEN, "LAMB-2");
            test::type(form, "Name .:", "Leo");
            form.okButton()->click();
            return;
        }
        test::type(form, "Lamb Date .:", test::dateText(lambDay));
        test::type(form, "Progeny Born .:", "2");
        test::type(form, "Gender Code .:", "1");
        test::type(form, "Req Registration .:", "002");
        typeField(form, ADREP::PROGIDEN, "LAMB-1");
        test::type(form, "Name .:", "Lulu");
        QCOMPARE(form.list(0).run(Request::Insert), Response::Completed);
        QCOMPARE(form.list(0).model().rowCount(), 1);
        form.list(0).browse().setCurrentRow(0);
        // The twin's row as the list's Edit opens it, in the case's form.
        form.list(0).run(Request::Change);
    };
    c.writtenOnTheWay = [&s] { return rowOf(s.a(), ADREP01B::decl()); };
    return c;
}

// --- health -----------------------------------------------------------------

constexpr std::uint16_t kVet = 5;
// The health activities of the ewe's ailments.
constexpr std::uint32_t kMastitisActivity = 1, kOvaryActivity = 2, kPostPartumActivity = 3;

// The ewe's ailment `number` on `day`, of health activity `activity`.
void ailmentOf(Stations& s, std::uint32_t number, Date day, std::uint32_t activity)
{
    ADMED::Record ailment{};
    ailment.AILNUMB = number;
    ailment.ANIMNUMB = kEwe;
    ailment.AILDATE = day;
    ailment.LACTNUMB = 1;
    ailment.AHNUMBER = activity;
    ailment.FUPTYPE = "N";
    s.insert<ADMED01A>(ailment);
}

// The ewe with a mastitis (ailment 1) and an ovary ailment (2) of two days
// ago, the health activities of a mastitis, an ovary and a post-partum
// examination, the vet who treats, examines and trims, and penicillin in stock.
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
    const std::pair<const char*, const char*> activities[] = {{"MAS", "MAST"}, {"OVA", "OVEX"}, {"PPE", "PPEX"}};
    for (std::uint32_t i = 0; i < 3; ++i) {
        GUAHA::Record r{};
        r.AHNUMBER = i + 1;
        r.AHACODE = s.code("AHAC", activities[i].first);
        r.ACTCODE = activities[i].second;
        r.ACTDESC = std::string("Activity ") + activities[i].second;
        r.TREATGROUP = s.code("TRGC", "000");
        r.REPUNITS = "N";
        s.insert<GUSER02A>(r);
    }
    ailmentOf(s, 1, Date::today().addDays(-2), kMastitisActivity);
    ailmentOf(s, 2, Date::today().addDays(-2), kOvaryActivity);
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

// A treatment of ailment `ailment` with penicillin, on `day` (none: the form's own).
void treated(Stations& s, std::uint32_t ailment, std::optional<Date> day = std::nullopt)
{
    UserPort& port = s.portA();
    // A further treatment with the item asks to go on.
    for (int i = 0; i < 3; ++i) s.portA().answer(Button::Yes);
    auto t = health::openTreatment(s.a(), Request::Insert, kEwe, ailment, day, 0, port);
    if (!t) qFatal("no treatment");
    health::acceptItem(s.a(), *t, 1, port);
    health::acceptDosage(s.a(), *t, port);
    health::acceptHalf(s.a(), *t, s.code("UQTC", "999"));
    if (!health::treatmentOkChecks(s.a(), *t, port).passed || health::saveTreatment(s.a(), *t, "owner") != 0)
        qFatal("treatment: %s", s.portA().lastMessage().text.c_str());
    s.portA().clear();
}

Case treatment(Stations& s)
{
    sickEwe(s);
    treated(s, 1);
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

// An examination of `kind` of ailment `ailment`, stored through its rules:
// its number and date.
std::pair<std::uint32_t, Date> examined(Stations& s, health::ExamKind kind, std::uint32_t ailment)
{
    UserPort& port = s.portA();
    auto e = health::openUterusExam(s.a(), kind, WindowRights(&s.access(), health::examRights(kind)), Request::Insert,
                                    kEwe, ailment, 0, port);
    if (!e) qFatal("no examination: %s", s.portA().lastMessage().text.c_str());
    if (!health::examOkChecks(s.a(), *e, port).passed || health::saveUterusExam(s.a(), *e, "owner") != 0)
        qFatal("examination: %s", s.portA().lastMessage().text.c_str());
    return {e->exam.number, e->exam.date};
}

// The ovary examination of ailment 2.
std::uint32_t ovaryExam(Stations& s)
{
    sickEwe(s);
    return examined(s, health::ExamKind::Ovary, 2).first;
}

// The remarks of the ewe's first examination of `kind`, of ailment `ailment`.
Case examRemarks(Stations& s, health::ExamKind kind, std::uint32_t ailment)
{
    const TableDecl& table = kind == health::ExamKind::Ovary ? ADMED01D::decl() : ADMED01F::decl();
    const std::int64_t rowid = rowOf(s.a(), table);
    return onMemo(
        [&s, kind, ailment, rowid] {
            s.a().GLOBALREQUEST = Request::Change;
            return health::UpdUterusExam(s.a(), &s.access(), {}, kind, kEwe, ailment, rowid, nullptr);
        },
        table, rowid, kind == health::ExamKind::Ovary ? ADOVA::Remarks : ADPPE::Remarks);
}

Case uterusExam(Stations& s)
{
    ovaryExam(s);
    return examRemarks(s, health::ExamKind::Ovary, 2);
}

// The post-partum examination of ailment 3, of two days ago.
Case postPartumExam(Stations& s)
{
    sickEwe(s);
    ailmentOf(s, 3, Date::today().addDays(-2), kPostPartumActivity);
    examined(s, health::ExamKind::PostPartum, 3);
    return examRemarks(s, health::ExamKind::PostPartum, 3);
}

// A substance of one cyst found at examination `exam`.
void substanceOf(Stations& s, std::uint32_t exam)
{
    auto f = health::openSubstance(s.a(), Request::Insert, exam, 0);
    if (!f) qFatal("no substance form");
    f->rec.CYSTNUMB = 1;
    health::acceptCystCount(*f);
    f->rec.CYSTTYPE = "F";
    if (!health::substanceOkCheck(*f, s.portA()) || health::saveSubstance(s.a(), *f) != 0) qFatal("substance");
}

Case substance(Stations& s)
{
    const std::uint32_t exam = ovaryExam(s);
    substanceOf(s, exam);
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

// The ewe's transaction `number` of five days ago, of the cancellation code `code`.
std::int64_t transaction(Stations& s, const char* code, std::uint32_t number = 6)
{
    eweAndRam(s);
    ADHIS::Record h{};
    h.HISNUMB = number;
    h.ANIMNUMB = kEwe;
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
        [&s, rowid] {
            return animals::UpdHistoricalStats(s.a(), &s.access(), Request::Change, kEwe, rowid, {}, nullptr, {});
        },
        ADHIS01A::decl(), rowid, ADHIS::Remarks);
}

// The price of a transaction's buyer or seller (`party`), its row `rowid`.
Case priceOf(Stations& s, animals::Party party, std::uint32_t transaction, const TableDecl& table, std::int64_t rowid,
             FieldId price)
{
    return {[&s, party, transaction, rowid] {
                return animals::UpdPartyInformation(s.a(), &s.access(), party, Request::Change, transaction, rowid,
                                                    kEwe, {}, nullptr);
            },
            "Price .:", &table, rowid, price, "150.00", "200.00"};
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
    return priceOf(s, animals::Party::Buyer, 6, ADHIS01C::decl(), s.insert<ADHIS01C>(b), ADBUY::PRICE);
}

// The ewe's purchase, transaction 7, from the seller P Botha.
Case seller(Stations& s)
{
    GUSEL::Record who{};
    who.SELNUMB = 9;
    who.SELLERCODE = "PB";
    who.SELLERNAME = "P Botha";
    s.insert<GUSER05A>(who);
    transaction(s, "020", 7);
    ADSEL::Record b{};
    b.HISNUMB = 7;
    b.TRFCODE = s.code("TRFC", "001");
    b.SELNUMB = 9;
    b.PRICE = Decimal::fromUnits(10000, 2);
    return priceOf(s, animals::Party::Seller, 7, ADHIS01D::decl(), s.insert<ADHIS01D>(b), ADSEL::PRICE);
}

// --- the forms the registered windows open ---------------------------------

// A row of the table `label` with the fields named (as a list shows them),
// the others blank: the record a list of codes or settings shows.
void seedRow(Stations& s, std::string_view label, test::SeededFields fields)
{
    if (!test::seedRow(s.a(), label, fields)) qFatal("row of %s", std::string(label).c_str());
}

// The flock the walk opens every window on: the ewe with a record in each of
// her lists (her lambing after a diagnosed mating, her ailments with their
// treatments, a mastitis, an ovary examination with a substance, a
// post-partum examination and a hoof trimming, ailments on the days of her
// heat and her diagnosis, an evaluation of each kind, a sire recommendation,
// a sale with its buyer and a purchase with its seller, her embryo flushing),
// a semen purchase, and a first row of every list of codes and settings
// whose own lists follow it.
void walkedFlock(Stations& s)
{
    lambingRecord(s);
    treatment(s);
    mastitis(s);
    substance(s);
    hoofDetail(s);
    postPartumExam(s);
    for (const growth::EvaluationMember& m : growth::evaluationMembers()) evaluated(s, m.which);
    sireRecommendation(s);
    buyer(s);
    seller(s);
    lateDelivery(s);
    flushedDonor(s);
    // The treatments the mastitis and the examinations list, of their days.
    treated(s, 1, Date::today().addDays(-1));
    {
        auto ovary = s.a().access<ADMED01D>();
        ovary->clear();
        ovary->setOrder(KeyId{0});
        auto postPartum = s.a().access<ADMED01F>();
        postPartum->clear();
        postPartum->setOrder(KeyId{0});
        if (ovary->next() != 0 || postPartum->next() != 0) qFatal("no examination");
        const Date ovaryDay = ovary.rec().EXAMDATE;
        const Date postPartumDay = postPartum.rec().EXAMDATE;
        treated(s, 2, ovaryDay);
        treated(s, 3, postPartumDay);
    }
    // What the heat's and the diagnosis's own health lists show: an ailment
    // of her heat's day with a treatment, one of her diagnosis's day with an
    // ovary examination of its own, its treatment and substance.
    const Date heatDay = Date::today().addDays(-60);
    ailmentOf(s, 4, heatDay, kMastitisActivity);
    treated(s, 4, heatDay);
    ailmentOf(s, 5, heatDay.addDays(40), kOvaryActivity);
    const auto [exam, examDay] = examined(s, health::ExamKind::Ovary, 5);
    treated(s, 5, examDay);
    substanceOf(s, exam);
    nominatedList(s);
    seedRow(s, "HDATA04A", {{"GROUPNUMB", "1"}, {"GROUPCODE", "BG1"}});
    seedRow(s, "GUSER16A", {{"MATNUMB", "1"}, {"MATCODE", "LUC"}});
    seedRow(s, "GUSER08A", {{"SELNUMB", "1"}, {"SELIDEN", "SEL1"}});
    seedRow(s, "GUSER08B", {{"SELNUMB", "1"}, {"SEQNUMB", "1"}});
    seedRow(s, "GUSER07A", {{"REPNUMB", "1"}, {"REPIDEN", "REP1"}});
    seedRow(s, "GUSER07B", {{"REPNUMB", "1"}, {"SEQNUMB", "1"}});
    seedRow(s, "GUSER21A", {{"PROJNUMB", "1"}, {"PROJCODE", "T1"}});
    seedRow(s, "GUSER21B", {{"PROJNUMB", "1"}, {"ACTNUMB", "1"}});
    seedRow(s, "GUSER20A", {{"PROJNUMB", "1"}, {"PROJCODE", "P1"}});
    seedRow(s, "GUSER20B", {{"PROJNUMB", "1"}, {"ACTNUMB", "1"}});
    seedRow(s, "GDATA07A", {{"DICTNUMB", "1"}, {"DICTCODE", "DD"}, {"DICTVER", "1"}});
    seedRow(s, "GDATA08A", {{"DDSNUMB", "1"}, {"DICTNUMB", "1"}, {"DDSUBSET", "S1"}});
    seedRow(s, "GDATA07F", {{"DICTNUMB", "1"}, {"DDUTNUMB", "1"}, {"UTCODE", "UT"}});
    // Each animal with its pedigree, as the compiles over every animal read it.
    auto animals = s.a().access<ADATA01A>();
    animals->clear();
    animals->setOrder(ADAMD::ANIMNUMBK);
    std::vector<std::uint32_t> numbers;
    while (animals->next() == 0) numbers.push_back(animals.rec().ANIMNUMB);
    for (const std::uint32_t animal : numbers) {
        auto p = s.a().access<ADATA01B>();
        p->clear();
        p.rec().ANIMNUMB = animal;
        if (p->insert() != 0) qFatal("pedigree %u", animal);
    }
}

// A form the walk over the program's registered windows met, by the
// procedure its window names and the table it keeps (two forms may share a
// procedure's name: the buyers' codes and a transaction's buyer).
struct FormMet {
    bool ownWrite = false;     // it saves through a write of its own
    bool storedRow = false;    // opened on a stored record of its table
    // Opened for a new record of a table that names an animal, its member
    // naming no animal it belongs to.
    bool animalUnnamed = false;
    QString where;             // the window and button it was first met by
};

std::string formKey(std::string_view procedure, std::string_view table)
{
    return std::string(procedure) + " (" + std::string(table) + ")";
}

// A window a button opened that is no update form.
struct WindowMet {
    QString where;
    bool byEdit = false;       // an Edit opened it
    int forms = 0;             // the update forms met inside it
};

// A list of the kit whose Edit the walk could not press, its list empty.
struct EmptyList {
    QString where;
    std::vector<std::string> inserted;   // the forms its Insert opened
    const TableDecl* table = nullptr;
    bool inPlace = false;                // its rows are edited in the list itself
    bool newRecord = false;              // on a window a list's Insert opened
    std::string form{};                  // on a form: the form's key, and the list's tab
    QString tab{};
};

// Why a list may stand empty on the walked flock, and no Edit reach what it edits.
enum class Unwalked {
    // Its rows are those its own form writes while it is open, which no
    // other list shows: the table's case of the form it opens reaches it
    // through the list.
    OwnRows,
};
struct UnwalkedList {
    const char* form;
    const char* tab;
    Unwalked why;
    const char* opens;         // the form its Insert and Edit open
};
const UnwalkedList kUnwalked[] = {
    {"UpdLambingStats (ADREP01A)", "Multiple Lambs", Unwalked::OwnRows, "UpdMultiLambings (ADREP01B)"},
};

// The windows an Edit opens that are no update form, each with why no
// second station's save can be written past in them; the walk checks it.
enum class NoForm {
    // A window of lists: what it saves, its forms save, which the walk meets.
    Lists,
    // A window of its own that saves its record: each has its case in
    // aDesignWindowShowsAnotherStationsSave.
    OwnWindow,
};
const std::pair<const char*, NoForm> kNoForm[] = {
    // the growth standards of the flock/breed row
    {"UpdFlockBreedGrowthStandards", NoForm::Lists},
    // the report designer's layout and condition
    {"UpdUserReportsHeader", NoForm::OwnWindow},
    {"UpdGenUserDefSelDetail", NoForm::OwnWindow},
};

// Every window of the menu opened on the walked flock (a window of one
// animal shown the ewe), and in it every button but those that leave it,
// delete or write what it shows; in the windows they open, each list's
// Insert and Edit (the kit's own, whatever their captions), every question
// declined and every file choice cancelled: the walk of the menu walk
// (main/ui/menuwalk.h), three presses deep, the windows met recorded.
class RegistryWalk {
public:
    RegistryWalk(ScriptedUserPort& port, ui::ProcedureHost& host) : port_(port), host_(host) {}

    std::map<std::string, FormMet> forms;
    std::map<std::string, WindowMet> others;
    std::vector<EmptyList> emptyLists;
    // The tables of the lists whose Edit the walk pressed.
    std::set<std::string_view> editedTables;
    QStringList failures;
    int windows = 0;

    void walkMenu(const QString& animal)
    {
        const ui::ProcedureRegistry& registry = ui::ProcedureRegistry::instance();
        // These end the program or start another one in its place.
        const QStringList& leaves = test::itemsThatLeaveTheProgram();
        test::WindowWalk::Hooks hooks;
        // Every button of a registered window, the lists' only in what they open.
        hooks.pressesEveryButton = [](int presses) { return presses == 0; };
        hooks.goesInto = [](int presses) { return presses < 3; };
        // A window of one animal a list's toolbar opens is walked from the menu, on the ewe.
        hooks.walksWindowsBeside = false;
        test::WindowWalk* walking = nullptr;
        hooks.reached = [&](QWidget& window, const QString& where, bool) {
            if (auto* dialog = qobject_cast<QDialog*>(&window)) met(*walking, *dialog, where);
        };
        hooks.done = [this](QWidget& window) {
            if (!opened_.empty() && opened_.back().window == &window) opened_.pop_back();
        };
        hooks.edited = [this](ui::ListPane& pane) { editedTables.insert(pane.member().table->label); };
        hooks.unedited = [&](ui::ListPane& pane, QWidget& window, const QString& at,
                             const std::optional<test::WindowWalk::Press>& inserted) {
            const auto& pressing = walking->pressing();
            EmptyList empty{at, inserted ? inserted->forms : std::vector<std::string>{}, pane.member().table,
                            pane.member().editInPlace, !pressing.empty() && pressing.back().insert};
            if (auto* form = dynamic_cast<UpdateForm*>(&window)) {
                for (std::size_t i = 0; i < form->definition().lists.size(); ++i)
                    if (&form->list(i) == &pane) {
                        empty.form = formKey(form->definition().member.procedure, form->definition().member.table->label);
                        empty.tab = form->definition().lists[i].tab;
                    }
            }
            emptyLists.push_back(std::move(empty));
        };
        test::WindowWalk walk(port_, std::move(hooks));
        walking = &walk;
        for (const main::MenuEntry& entry : main::frameMenu()) {
            if (entry.flags & (main::MenuSeparator | main::MenuSubmenu)) continue;
            const QString name = QString::fromUtf8(entry.action);
            if (leaves.contains(name) || !registry.hasWindow(name)) continue;
            QPointer<QWidget> window;
            walk.opening(name, [&] {
                try {
                    window = (*registry.window(name))(host_, QString());
                } catch (const std::exception& e) {
                    failures << name + QStringLiteral(": ") + QString::fromUtf8(e.what());
                }
            });
            ++windows;
            if (!window) continue;
            window->setAttribute(Qt::WA_DeleteOnClose);
            window->show();
            QCoreApplication::processEvents();
            if (auto* frame = dynamic_cast<common::AnimalFrame*>(window.data())) {
                frame->locate(animal);
                QCoreApplication::processEvents();
            }
            if (window) walk.walk(*window, name);
            if (window) window->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        port_.clear();
    }

private:
    // A window met: an update form kept by its procedure and table, another
    // that a press opened by its procedure, and the forms met inside it.
    void met(test::WindowWalk& walk, QDialog& dialog, const QString& at)
    {
        const auto& pressing = walk.pressing();
        const QString where = pressing.empty() ? at : pressing.back().where;
        if (auto* form = dynamic_cast<UpdateForm*>(&dialog)) {
            const std::string key =
                formKey(form->definition().member.procedure, form->definition().member.table->label);
            FormMet& m = forms[key];
            m.ownWrite = m.ownWrite || static_cast<bool>(form->definition().write);
            m.storedRow = m.storedRow || (form->request() == Request::Change && form->rowid() != 0);
            const FormMember& member = form->definition().member;
            m.animalUnnamed = m.animalUnnamed || (form->request() == Request::Insert &&
                                                  member.table->location == Location::Data &&
                                                  common::animalParent(*member.table) && !member.parent);
            if (m.where.isEmpty()) m.where = where;
            for (const Opened& around : opened_) ++others[around.name].forms;
        } else if (!pressing.empty()) {
            const ui::ProcedureWindow* p = ui::ProcedureWindow::of(dialog);
            const std::string name = p ? p->procedure() : dialog.windowTitle().toStdString();
            WindowMet& m = others[name];
            if (m.where.isEmpty()) m.where = where;
            m.byEdit = m.byEdit || pressing.back().edit;
            opened_.push_back({&dialog, name});
        }
    }

    ScriptedUserPort& port_;
    ui::ProcedureHost& host_;
    // The windows that are no update form open around the one met now.
    struct Opened {
        const QWidget* window;
        std::string name;
    };
    std::vector<Opened> opened_;
};

}  // namespace

class TwoStationsTest : public QObject {
    Q_OBJECT

    static const std::vector<SavingForm>& table()
    {
        static const std::vector<SavingForm> forms{
            {"system code", "UpdSystemCodes", "GDATA02A", systemCode},
            {"nominated list", "UpdNominatedAnimalData", "GUSER14A", nominatedList},
            {"master record", "UpdMasterRecords", "ADATA01A", masterRecord},
            {"flushing header", "UpdEmbryoFlushingHeader", "ADREP04A", flushingHeader},
            {"embryo", "UpdEmbryoFlushingDetail", "ADREP04B", embryoDetail},
            {"embryo transfer", "UpdEmbryoTransferDetail", "ADREP04B", embryoTransfer},
            {"heat", "UpdOestrusRecord", "ADREP02A", heatRecord},
            {"sire recommendation", "UpdSireRecommendations", "ADREP03A", sireRecommendation},
            {"history transaction", "UpdHistoricalStats", "ADHIS01A", historyTransaction},
            {"buyer", "UpdBuyerInformation", "ADHIS01C", buyer},
            {"seller", "UpdSellerInformation", "ADHIS01D", seller},
            {"mating", "UpdMatingRecords", "ADREP02A", matingRecord},
            {"pregnancy diagnosis", "UpdPregnancyRecords", "ADREP02A", pregnancyRecord},
            {"lambing", "UpdLambingStats", "ADREP01A", lambingRecord},
            {"further lamb", "UpdMultiLambings", "ADREP01B", multiLamb},
            {"ailment", "UpdAnimalHealthStatisticsStandard", "ADMED01A", ailment},
            {"treatment", "UpdTreatmentStatistics", "ADMED01B", treatment},
            {"mastitis", "UpdMastitisStatistics", "ADMED01C", mastitis},
            {"ovary examination", "UpdOvaryStatistics", "ADMED01D", uterusExam},
            {"post-partum examination", "UpdPostPartumStatistics", "ADMED01F", postPartumExam},
            {"substance", "UpdSubstanceStatistics", "ADMED01E", substance},
            {"hoof trimming", "UpdHoofCareStats", "ADMED11A", hoofCare},
            {"claw finding", "UpdHoofCareDetail", "ADMED11B", hoofDetail},
            {"late delivery", "UpdSemenDeliveries", "ADCSS03A", lateDelivery},
        };
        static const std::vector<SavingForm> all = [] {
            std::vector<SavingForm> rows = forms;
            // Each evaluation of growth has a form of its own.
            for (const growth::EvaluationMember& m : growth::evaluationMembers())
                rows.push_back({m.procedure.data(), m.procedure.data(), m.table->label,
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
    // window opens on a stored record (by any of its buttons, or by a list's
    // Insert or Edit in a window it opens) and saves through a write of its
    // own stands in the table, and the walk meets every form of the table so;
    // a window an Edit opens that is no form, and a list the walked flock
    // leaves empty, is one whose reason the walk checks. A form the kit
    // writes (its insert, and its change after its compare inside the write
    // scope, a member's own change included) is held by the kit, as the
    // system codes and the nominated lists show; a form met only for new
    // records meets nothing stored. Every form met for a new record of a
    // table that names an animal names her as the record's parent, so that
    // the kit writes it only while she is stored (the kit's test shows it
    // for its insert and for a write of the form's own).
    void everyFormTheRegisteredWindowsOpenIsHeld()
    {
        Stations s;
        walkedFlock(s);
        test::registerTheProgramsWindows();
        RegistryWalk walk(s.portA(), s.host());
        walk.walkMenu(QStringLiteral("EWE-10"));
        ui::ProcedureRegistry::instance().clear();
        QVERIFY2(walk.failures.isEmpty(), qPrintable(walk.failures.join(QStringLiteral("; "))));
        QVERIFY(walk.windows > 100);
        const auto inTable = [](const std::string& key) {
            for (const SavingForm& f : table())
                if (key == formKey(f.procedure, f.table)) return true;
            return false;
        };
        QStringList unheld;
        int held = 0;
        for (const auto& [key, met] : walk.forms) {
            if (!met.ownWrite || !met.storedRow) continue;
            if (inTable(key))
                ++held;
            else
                unheld << QString::fromStdString(key) + QStringLiteral(" (") + met.where + QLatin1Char(')');
        }
        for (const SavingForm& f : table()) {
            const std::string key = formKey(f.procedure, f.table);
            const auto at = walk.forms.find(key);
            const bool throughItsList = std::any_of(std::begin(kUnwalked), std::end(kUnwalked),
                                                    [&](const UnwalkedList& u) { return key == u.opens; });
            if (!throughItsList && (at == walk.forms.end() || !at->second.storedRow))
                unheld << QString::fromStdString(formKey(f.procedure, f.table)) +
                              QStringLiteral(" stands in the table, and no window opens it on a stored record");
        }
        // A list left empty is one whose Edit runs the kit's own form (its
        // Insert opened forms, none with a write of its own) or row editor,
        // one of the window's own work rows, one of a form for a new record
        // (what it lists hangs on that record) whose table's list the walk
        // edited elsewhere, or one excused for a reason the table's case of
        // the form it opens checks.
        const auto ownWrite = [&walk](const std::string& key) {
            const auto at = walk.forms.find(key);
            return at != walk.forms.end() && at->second.ownWrite;
        };
        for (const EmptyList& l : walk.emptyLists) {
            if (l.inPlace || l.table->location == Location::Work) continue;
            if (l.newRecord && walk.editedTables.count(l.table->label)) continue;
            if (!l.inserted.empty() && std::none_of(l.inserted.begin(), l.inserted.end(), ownWrite)) continue;
            const auto* excused = std::find_if(std::begin(kUnwalked), std::end(kUnwalked), [&](const UnwalkedList& u) {
                return l.form == u.form && l.tab == QString::fromUtf8(u.tab);
            });
            if (excused == std::end(kUnwalked))
                unheld << l.where + QStringLiteral(" (") + QString::fromUtf8(l.table->label) +
                              QStringLiteral("): its list holds no record for the walk to edit");
        }
        for (const UnwalkedList& u : kUnwalked)
            if (!inTable(u.opens))
                unheld << QString::fromUtf8(u.opens) + QStringLiteral(", opened from ") + QString::fromUtf8(u.form) +
                              QStringLiteral(" > ") + QString::fromUtf8(u.tab) + QStringLiteral(", stands in no case");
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
        // A form for a new record of an animal names the animal, for the kit
        // to write it only while she is still stored.
        QStringList unnamed;
        for (const auto& [key, met] : walk.forms)
            if (met.animalUnnamed) unnamed << QString::fromStdString(key) + QStringLiteral(" (") + met.where + QLatin1Char(')');
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("names no animal: ") + unnamed.join(QStringLiteral(";\n"))));
        // The flock reaches the forms of the table, the kit's among them.
        QVERIFY2(held >= 15, qPrintable(QString::number(held)));
        QVERIFY(walk.forms.count(formKey("UpdSystemCodes", "GDATA02A")) &&
                walk.forms.count(formKey("UpdNominatedAnimalData", "GUSER14A")));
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
        driveFirstForm(driven, [&](UpdateForm& form) {
            test::typeThenLeave(form, "PD Date .:", test::dateText(today.addDays(-1)).toUtf8().constData());
            {
                auto t = s.b().access<ADREP02A>();
                QCOMPARE(t->fetchRowid(rowid), 0);
                t.rec().PDDATE = today;
                t.rec().PDHOPRNUMB = 3;
                t.rec().PDRemarks = "B's diagnosis";
                QCOMPARE(t->update(), 0);
            }
            okRefusedAsChanged(s, form);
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
        animals::UpdHistoricalStats(s.a(), &s.access(), Request::Change, kEwe, rowid, {}, nullptr, {});
        QVERIFY(driven);
        QVERIFY2(told.find("What you had typed:\rCulling: 002 Failed to conceive (infertile)") != std::string::npos,
                 told.c_str());
        QVERIFY2(told.find("001") == std::string::npos, told.c_str());
    }

    // The lambing on two stations, B's save first: A's OK on a lamb status
    // that the lambing's checks refuse is told that the lambing was changed,
    // before the checks judge it, and the form shows the lambing as stored.
    void aLambingChangedMeanwhileIsRefusedBeforeItsChecks()
    {
        Stations s;
        const Case c = lambingRecord(s);
        bool driven = false;
        driveFirstForm(driven, [&](UpdateForm& form) {
            saveOn(s.b(), c);
            // An abortion, where the gestation was a hundred days and more.
            test::type(form, "Lamb Status .:", "011");
            okRefusedAsChanged(s, form);
            QCOMPARE(test::entry(form, "Lamb Status .:")->text().trimmed(), QStringLiteral("001"));
            QCOMPARE(shownOn(form, c), c.saved);
        });
        c.open();
        QVERIFY(driven);
    }

    void aChangeMeanwhileIsRefusedBeforeTheFormsOwnChecks_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("typed");
        // What A types besides that the form's own checks at OK refuse.
        const struct {
            const char* form;
            const char* label;
            const char* typed;
        } refused[] = {
            // the graded embryos no longer add up to the usable ones
            {"flushing header", "Number of Useable Embryos .:", "2"},
            // a quality type that takes a grade, left without one
            {"embryo", "Embryo Quality Grade .:", ""},
            // a transfer without its surrogate
            {"embryo transfer", "Surrogate Dam Identity .:", ""},
        };
        for (const auto& r : refused) {
            const auto at = std::find_if(table().begin(), table().end(),
                                         [&](const SavingForm& f) { return std::string_view(f.name) == r.form; });
            QVERIFY2(at != table().end(), r.form);
            QTest::newRow(r.form) << static_cast<int>(at - table().begin()) << QString::fromUtf8(r.label)
                                  << QString::fromUtf8(r.typed);
        }
    }
    // The forms whose own write checks the record at OK, on two stations: B
    // saves first, and A's OK on a value those checks refuse is told only
    // that the record was changed, before the checks judge it; the form
    // shows the record as stored, B's value and the checked field's.
    void aChangeMeanwhileIsRefusedBeforeTheFormsOwnChecks()
    {
        QFETCH(int, row);
        QFETCH(QString, label);
        QFETCH(QString, typed);
        Stations s;
        const Case c = table()[static_cast<std::size_t>(row)].make(s);
        bool driven = false;
        driveFirstForm(driven, [&](UpdateForm& form) {
            const QByteArray prompt = label.toUtf8();
            const QString asStored = test::entry(form, prompt.constData())->text();
            saveOn(s.b(), c);
            typeOn(form, c);
            test::type(form, prompt.constData(), typed);
            okRefusedAsChanged(s, form);
            QCOMPARE(shownOn(form, c), c.saved);
            QCOMPARE(test::entry(form, prompt.constData())->text(), asStored);
        });
        c.open();
        QVERIFY(driven);
        QCOMPARE(storedOn(s.b(), c), c.saved);
    }

    // An embryo that B transfers into a surrogate while A's transfer form is
    // open on it: A's OK is refused as changed and shows B's surrogate, and
    // A's next OK, its own surrogate typed again, is refused as the embryo
    // was transferred; it goes into no second surrogate, whose heat stays unmated.
    void anEmbryoTransferredMeanwhileGoesIntoNoSecondSurrogate()
    {
        Stations s;
        const Case c = embryoTransfer(s);
        bool driven = false;
        driveFirstForm(driven, [&](UpdateForm& form) {
            {
                auto e = s.b().access<ADREP04B>();
                QCOMPARE(e->fetchRowid(c.rowid), 0);
                e.rec().SDAMNUMB = kSurrogate2;
                e.rec().EMBSTATUS = s.code("EMSC", "002");
                e.rec().TRPDATE = Date::today().addDays(-1);
                QCOMPARE(e->update(), 0);
            }
            c.fill(form);
            okRefusedAsChanged(s, form);
            QCOMPARE(test::entry(form, "Surrogate Dam Identity .:")->text().trimmed(), QStringLiteral("SURR-31"));
            c.fill(form);
            s.portA().clear();
            form.okButton()->click();
            QVERIFY(form.isVisible());
            QCOMPARE(s.portA().lastMessage().text, std::string("The Embryo was already Transfered !"));
        });
        c.open();
        QVERIFY(driven);
        auto e = s.b().access<ADREP04B>();
        QCOMPARE(e->fetchRowid(c.rowid), 0);
        QCOMPARE(e.rec().SDAMNUMB, kSurrogate2);
        auto heat = s.b().access<ADREP02A>();
        heat->clear();
        heat.rec().OESNUMB = 1;
        QCOMPARE(heat->fetch(ADOES::OESNUMBK), 0);
        QVERIFY(heat.rec().MATDATE.isNull());
        QCOMPARE(heat.rec().EMBNUMB, 0u);
    }

    void aDesignWindowShowsAnotherStationsSave_data()
    {
        QTest::addColumn<QString>("procedure");
        QTest::addColumn<bool>("column");
        for (const auto& [procedure, why] : kNoForm) {
            if (why != NoForm::OwnWindow) continue;
            QTest::newRow(procedure) << QString::fromUtf8(procedure) << false;
            // A layout's columns are the layout's too.
            if (procedure == udr::LayoutFormProcedure)
                QTest::newRow((std::string(procedure) + ", a column").c_str()) << QString::fromUtf8(procedure) << true;
        }
    }
    // The windows of their own that the walk meets saving a record, the
    // report designer's, on two stations: B saves a layout's description (a
    // condition's value, or the width of the layout's column alone) first;
    // A's OK is refused as changed and names what A typed, the window shows
    // B's value, and A's next OK keeps it stored.
    void aDesignWindowShowsAnotherStationsSave()
    {
        QFETCH(QString, procedure);
        QFETCH(bool, column);
        const bool layout = procedure == QString::fromUtf8(udr::LayoutFormProcedure);
        QVERIFY2(layout || procedure == QString::fromUtf8(udr::ConditionFormProcedure), "a window without its case");
        Stations s;
        const std::uint16_t weights = s.code("UDRC", "018");
        GUSRH::Record header{};
        header.REPNUMB = 1;
        header.REPIDEN = "REP1";
        header.REPDESC = "Weights";
        header.REPCATEG = weights;
        header.REPSORTSEQ = "A";
        const std::int64_t layoutRow = s.insert<GUSER07A>(header);
        GURSH::Record selection{};
        selection.SELNUMB = 1;
        selection.SELIDEN = "SEL1";
        selection.SELCATEG = weights;
        s.insert<GUSER08A>(selection);
        GDFLD::Record identity{};
        {
            auto f = s.a().access<GDATA00D>();
            f->clear();
            f.rec().PREFIXFIELD = "ADAMD:IDENNUMB";
            QCOMPARE(f->fetch(GDFLD::PREFIXFIELDK), 0);
            identity = f.rec();
        }
        GURSD::Record condition{};
        condition.SELNUMB = 1;
        condition.SEQNUMB = 1;
        condition.FLDNUMB = identity.FLDNUMB;
        condition.STRVALUE = "EWE-10";
        condition.CONDOPER = 1;
        condition.BOOLOPER = 3;
        const std::int64_t conditionRow = s.insert<GUSER08B>(condition);
        GUSRD::Record identityColumn{};
        identityColumn.REPNUMB = 1;
        identityColumn.SEQNUMB = 1;
        identityColumn.FLDNUMB = identity.FLDNUMB;
        identityColumn.PRTWIDTH = 14;
        identityColumn.SUMAVGFLD = "N";
        const std::int64_t columnRow = s.insert<GUSER07B>(identityColumn);
        const int entry = layout ? int{udr::LayoutDescription} : int{udr::ConditionText};
        const QString typed = layout ? QStringLiteral("Weights of A") : QStringLiteral("EWE-A");
        const QString saved = column ? QStringLiteral("Weights") : layout ? QStringLiteral("Weights of B") : QStringLiteral("EWE-B");
        // The print line's width, which B's width of the column makes 30.
        const QString width = column ? QStringLiteral("30") : QStringLiteral("14");
        const auto stored = [&]() -> QString {
            if (layout) {
                // OK writes the columns anew: the one column, by its place.
                auto c = s.b().access<GUSER07B>();
                c->clear();
                c.rec().REPNUMB = 1;
                c->setRange(GUSRD::REPSEQNUMBK, 1);
                if (c->next() != 0 || c.rec().FLDNUMB != identity.FLDNUMB || QString::number(c.rec().PRTWIDTH) != width ||
                    c->next() == 0)
                    return QStringLiteral("(columns)");
                auto h = s.b().access<GUSER07A>();
                return h->fetchRowid(layoutRow) == 0 ? QString::fromStdString(std::string(clip(h.rec().REPDESC))) : QString();
            }
            auto c = s.b().access<GUSER08B>();
            return c->fetchRowid(conditionRow) == 0 ? QString::fromStdString(std::string(clip(c.rec().STRVALUE))) : QString();
        };
        bool driven = false;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* w = dynamic_cast<ui::FilterWindow*>(&dialog);
            if (!w || driven) return;
            driven = true;
            if (column) {
                // As B's column form saves it: the column alone.
                auto c = s.b().access<GUSER07B>();
                QCOMPARE(c->fetchRowid(columnRow), 0);
                c.rec().PRTWIDTH = 30;
                QCOMPARE(c->update(), 0);
            } else if (layout) {
                auto h = s.b().access<GUSER07A>();
                QCOMPARE(h->fetchRowid(layoutRow), 0);
                h.rec().REPDESC = saved.toStdString();
                QCOMPARE(h->update(), 0);
            } else {
                auto c = s.b().access<GUSER08B>();
                QCOMPARE(c->fetchRowid(conditionRow), 0);
                c.rec().STRVALUE = saved.toStdString();
                QCOMPARE(c->update(), 0);
            }
            // A types over the value shown.
            test::typeInto(w->entry(entry), typed);
            s.portA().clear();
            QVERIFY(!w->runPressed());
            const auto told = s.portA().messages();
            QVERIFY2(told.size() == 1, told.empty() ? "nothing told" : told.back().text.c_str());
            QCOMPARE(told[0].caption, ErrorManager::title(Msg::RecordChanged));
            QVERIFY2(told[0].text.find("What you had typed:") != std::string::npos &&
                         told[0].text.find(typed.toStdString()) != std::string::npos,
                     told[0].text.c_str());
            QCOMPARE(w->text(entry).trimmed(), saved);
            if (layout) QCOMPARE(w->text(udr::LayoutWidth).trimmed(), width);
            s.portA().clear();
            QVERIFY2(w->runPressed(), s.portA().messages().empty() ? "not saved" : s.portA().lastMessage().text.c_str());
        });
        if (layout)
            udr::runLayoutForm(s.a(), &s.access(), Request::Change, layoutRow, {}, nullptr, nullptr);
        else
            udr::runConditionForm(s.a(), &s.access(), Request::Change, 1, conditionRow, {}, nullptr, nullptr);
        ui::setModalDriver({});
        QVERIFY(driven);
        QCOMPARE(stored(), saved);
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
        const SavingForm& f = table()[static_cast<std::size_t>(row)];
        const Case c = f.make(s);
        bool driven = false;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            if (form.definition().member.procedure != f.procedure || form.request() != Request::Change) {
                if (c.through) c.through(form);
                return;
            }
            if (driven) return;
            driven = true;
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
            // As stored while the forms A went through stand.
            QCOMPARE(storedOn(s.b(), c), c.saved);
        });
        c.open();
        QVERIFY(driven);
    }
};

VLK_QTEST_MAIN(TwoStationsTest)
#include "twostations_test.moc"
