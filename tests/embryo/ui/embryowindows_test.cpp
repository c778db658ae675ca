// The embryo windows on a new data set, as a new user works them: Animals >
// Embryo Module > Embryo Flushing records a flushing of a donor ewe (her sire
// found from her synchronisation mating) and its five embryos in one batch,
// two of them going fresh into surrogate dams; Embryo Stock lists them, and
// one frozen embryo is transferred from there, its row showing it at once;
// the flushing report is filtered and printed to a PDF read back as text.
// Beside it what only the windows show: Transfer and Remove greyed without an
// embryo, their refusals, the buttons a user's rights hide, the stock
// filter's print and a header's counts refused at OK.
#include "embryo/ui/embryowindows.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/ADREP04A.h"
#include "dictionary/generated/ADREP04B.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB10.h"
#include "dictionary/globals.h"
#include "runtime/accesscontrol.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "support/flockbreedrow.h"
#include "support/flockoperator.h"
#include "support/formfocus.h"
#include "support/formtyping.h"
#include "support/modaldriver.h"
#include "support/ownerandclerk.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/refusedread.h"
#include "support/screenshot.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/reportfixture.h"
#include "ui/reportpainter.h"
#include "ui/reportpreview.h"
#include "ui/updateform.h"

using namespace vlk;
using namespace vlk::dict;
using ui::UpdateForm;

namespace {

// Drives the real windows against a data set made anew for each test, and checks both what they
// show and what they store. A test opens a browse through the procedure registry, presses its
// buttons, and fills the modal forms from a driver installed beforehand, since the call that opens
// a form returns only when the form is closed. Messages go to the data set's scripted port, where
// their text is read back. The stored rows are then fetched directly, so that a list which merely
// looks right does not pass. These numbers are the animals that init adds.
constexpr std::uint32_t kDonor = 10, kRam = 20, kFresh1 = 30, kFresh2 = 31, kLater = 32;

using test::dateText;
using test::entry;
using test::type;

// Enters a field and leaves it as it stands (what entering it fills stays).
void pass(UpdateForm& form, const char* label)
{
    QLineEdit* edit = entry(form, label);
    // A field on a hidden tab page cannot take the focus, so its page is brought forward first.
    test::showTabOf(edit);
    edit->setFocus();
    // The focus may arrive only through the event loop, hence the wait instead of a plain check.
    QTRY_VERIFY2(edit->hasFocus(), label);
    test::leaveFor(edit, form.okButton());
}

// Finds a button by the caption a user reads, without its shortcut mark. Gives null when no button
// has it, and the first one found when several do.
QPushButton* button(QWidget& window, const QString& text)
{
    for (auto* b : window.findChildren<QPushButton*>()) {
        QString shown = b->text();
        // A doubled ampersand is a real one in the caption and a single one marks the shortcut.
        // The pair is set aside as a control character while the single ones go, so "Filter &&
        // Print" is found as "Filter & Print".
        shown.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        shown.remove(QLatin1Char('&'));
        shown.replace(QStringLiteral("\x01"), QStringLiteral("&"));
        if (shown.trimmed() == text) return b;
    }
    return nullptr;
}

}  // namespace

// The data set, host and globals are made in init and dropped in cleanup, so no test sees the rows
// or rights of another. The QCOMPARE in a helper leaves only that helper; the test goes on with
// the failure recorded.
class EmbryoWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    // Built on the data set, so it has to be dropped before it.
    std::unique_ptr<test::QtProcedureHost> host_;
    ui::ProcedureRegistry registry_;
    DataContext& ctx() { return *set_->ctx; }
    ScriptedUserPort& port() { return set_->port; }
    QString lastText() { return QString::fromStdString(port().lastMessage().text); }
    // Two days back leaves room for a later transfer that is still not in the future: the frozen
    // embryo goes in yesterday, one day after the flushing.
    static Date flushDay() { return Date::today().addDays(-2); }

    // Records keep a code's number, not the text typed, so values such as "002" are turned into
    // their number before they are stored or compared.
    std::uint16_t code(const char* category, const char* value)
    {
        return common::GetIntSystemCodeData(ctx(), category, "000", value);
    }
    void addAnimal(std::uint32_t number, const char* identity, const char* gender, std::uint16_t lactation,
                   Date lambed)
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = identity;
        a.rec().NAME = std::string("Name of ") + identity;
        a.rec().STRUCTIDNO = "F";
        a.rec().BRDCODE = "DOP";
        a.rec().GENDER = code("GENC", gender);
        a.rec().INHRDSTATUS = code("CANC", "000");
        a.rec().BRTDATE = Date::today().addDays(-4 * 365);
        // A null date, as the ram is given, stands for an animal that has not lambed.
        a.rec().LASTCALFDATE = lambed;
        a.rec().LACTNUMB = lactation;
        a.rec().ACTSTATUS = 1;
        QCOMPARE(a->insert(), 0);
    }
    // A heat of `ewe` under `oesc`, mated by `sire` under "007" when given.
    void addHeat(std::uint32_t row, std::uint32_t ewe, Date heat, const char* oesc, std::uint32_t sire = 0)
    {
        auto h = ctx().access<ADREP02A>();
        h->clear();
        h.rec().OESNUMB = row;
        h.rec().ANIMNUMB = ewe;
        h.rec().LACTNUMB = 1;
        h.rec().OESDATE = heat;
        h.rec().OESTIME = Time::fromHms(8, 0);
        h.rec().OESCODE = code("OESC", oesc);
        // Animal number 0 means no sire; the mating fields then stay empty and the row is a bare
        // heat, as the surrogates need before a transfer.
        if (sire) {
            h.rec().MATDATE = heat;
            h.rec().MATTIME = Time::fromHms(9, 0);
            h.rec().IMPREGNATION = code("IMPC", "007");
            h.rec().SIRENUMB = sire;
        }
        QCOMPARE(h->insert(), 0);
    }
    // Takes the first header in number order, which is enough as no test here stores more than one
    // flushing.
    ADFLH::Record storedHeader()
    {
        auto h = ctx().access<ADREP04AZ>();
        h->clear();
        h->setOrder(ADFLHZ::FLUSHNUMBK);
        h->next();
        return h.rec();
    }
    ADFLD::Record storedEmbryo(std::uint32_t number)
    {
        auto e = ctx().access<ADREP04BZ>();
        e->clear();
        e.rec().EMBNUMB = number;
        e->fetch(ADFLDZ::EMBNUMBK);
        return e.rec();
    }
    // Read after a transfer, to see that the embryo was written into the surrogate's heat.
    ADOES::Record heatOf(std::uint32_t row)
    {
        auto h = ctx().access<ADOEST99>();
        h->clear();
        h.rec().OESNUMB = row;
        h->fetch(ADOESZ::OESNUMBK);
        return h.rec();
    }
    std::unique_ptr<ui::MaintenanceBrowse> open(const char* procedure)
    {
        // Goes through the registry by procedure name, as the program's menus would, so the
        // registration is tested too. An unknown name and a window of another kind both give null,
        // which the callers check.
        const auto* factory = registry_.window(QString::fromLatin1(procedure));
        if (!factory) return nullptr;
        auto browse = std::unique_ptr<ui::MaintenanceBrowse>(
            dynamic_cast<ui::MaintenanceBrowse*>((*factory)(*host_, {})));
        if (browse) {
            browse->resize(1366, 700);
            browse->show();
            // The window has to be shown and active before its fields can take the keyboard focus.
            browse->activateWindow();
        }
        return browse;
    }
    // Runs `run` with `drive` filling the form it opens.
    void withForm(const std::function<void()>& run, std::function<void(UpdateForm&)> drive)
    {
        // Set only by the driver. Without it a run that never opened its form would pass, as none
        // of the checks inside the driver would have been made.
        bool opened = false;
        // The driver must be in place before run is called: run blocks in the form, and only the
        // driver can fill and close it.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            opened = true;
            form.activateWindow();
            drive(form);
        });
        run();
        // Cleared at once, so that a form opened later without a driver of its own is not filled
        // by this one.
        ui::setModalDriver({});
        QVERIFY(opened);
    }
    // A flushing of donor 10 by ram 20 whose two embryos stand in flask FL9,
    // one frozen ("001") and one not ("003").
    void addFlask()
    {
        auto h = ctx().access<ADREP04A>();
        h->clear();
        h.rec().FLUSHNUMB = 1;
        h.rec().BDAMNUMB = kDonor;
        h.rec().SIRENUMB1 = kRam;
        h.rec().FLUSHDATE = flushDay();
        h.rec().FHOPRNUMB = 1;
        // Two usable embryos and two stored below: the flushing is full. A test that wants to add
        // one has to raise this number first.
        h.rec().NOUSEEMB = 2;
        QCOMPARE(h->insert(), 0);
        for (auto [n, status] : {std::pair{1u, "001"}, {2u, "003"}}) {
            auto e = ctx().access<ADREP04B>();
            e->clear();
            e.rec().FLUSHNUMB = 1;
            e.rec().EMBNUMB = n;
            e.rec().EMBQUALITY = code("EQTC", "M");
            e.rec().EMBSTATUS = code("EMSC", status);
            e.rec().EMBPRESMETH = code("EPMC", "000");
            e.rec().EMBBRDCODE = "DOP";
            e.rec().FLASK = "FL9";
            QCOMPARE(e->insert(), 0);
        }
    }
    // The flushing of five embryos as the header form records it.
    void recordHeader(ui::MaintenanceBrowse& browse)
    {
        withForm([&] { QCOMPARE(browse.run(Request::Insert), Response::Completed); }, [&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a Embryo Flushing Header Record"));
            // The date goes before the dam because leaving the dam's field runs the search and the
            // date checks with the date already entered.
            type(form, "Flushing Date .:", dateText(flushDay()));
            type(form, "Biological Dam .:", "DONOR-10");
            QCOMPARE(form.editor(QStringLiteral("Biological Sire One .:"))->text(), QStringLiteral("RAM-20"));
            // The donor's mating is put six days before the flushing by init, within the greatest
            // embryo age of 8 set there.
            QCOMPARE(form.editor(QStringLiteral("Insemination Date .:"))->text(), dateText(flushDay().addDays(-6)));
            pass(form, "Flushing Flock Operator .:");   // the flock's default flushing operator
            QCOMPARE(entry(form, "Flushing Flock Operator .:")->text(), QStringLiteral("ET1"));
            type(form, "Number of Useable Embryos .:", "5");
            type(form, "Number of Degenerated Embryos .:", "1");
            // Five usable and one degenerated; the total is worked out by the form, not typed.
            QCOMPARE(form.editor(QStringLiteral("Total .:"))->text().trimmed(), QStringLiteral("6"));
            type(form, "Number of Useable Embryos - Grade 1 .:", "4");
            // Only four of the five are graded so far, so OK is refused and the form stays open
            // with the user on the usable count. The one of grade 2 typed next makes the grades
            // agree.
            form.okButton()->click();
            QCOMPARE(lastText(), QStringLiteral("The number of Graded Embryos (4) must\rbe equal the number of "
                                                "Usable Embryos (5)"));
            QCOMPARE(form.focusWidget(), form.editor(ADFLH::NOUSEEMB));
            type(form, "2 .:", "1");
            // Two fresh and three frozen use up the five usable embryos, and the batch entered
            // later follows the same split.
            type(form, "No. of Freshly Transfered Embryos .:", "2");
            type(form, "No. of Frozen Embryos .:", "3");
            type(form, "Embryo Category Rating .:", "A");
            QVERIFY(test::screenshot(form, "embryo-header-form.png"));
            form.okButton()->click();
        });
    }
    // One embryo of the batch: its codes, and for a fresh one its transfer.
    void typeEmbryo(UpdateForm& form, const char* status, const char* method, const char* surrogate)
    {
        // The codes are typed short, "2" for "002", and the fields fill them out. The surrogate
        // decides the rest: with one the transfer fields are entered, without one the place in the
        // flask.
        type(form, "Embryo Quality Type .:", "M");
        type(form, "Embryo Quality Grade .:", "1");
        type(form, "Embryo Status .:", status);
        type(form, "Preserving Method .:", method);
        if (surrogate) {
            pass(form, "Transfer Date .:");   // a fresh transfer is on the flushing day
            QCOMPARE(entry(form, "Transfer Date .:")->text(), dateText(flushDay()));
            type(form, "Time .:", "10:00");
            type(form, "Surrogate Dam Identity .:", surrogate);
            type(form, "Flock Operator Iden .:", "ET1");
            type(form, "Corpus Luteum Status .:", "GOOD");
            type(form, "Transfer Status .:", "OK");
            // The surrogates' heats lie three days before the flushing and three days after the
            // donor's, so the form has to work out 3.
            QCOMPARE(entry(form, "Sync period (days) .:")->text().trimmed(), QStringLiteral("3"));
        } else {
            type(form, "Flask Identity .:", "FL1");
            type(form, "Canister Identity .:", "C2");
        }
        // In a batch OK stores the embryo and leaves the form open for the next, so a caller can
        // go straight on with another call.
        form.okButton()->click();
    }

private slots:
    // Once for the whole run: the registry holds only the ways to open windows, nothing of a data
    // set.
    void initTestCase() { embryo::registerEmbryoProcedures(registry_); }
    // Runs before each test. The order matters: the host needs the data set, and the animals and
    // heats need the flock and its codes.
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("embryowindows");
        host_ = std::make_unique<test::QtProcedureHost>(*set_);
        QCOMPARE(test::addFlockKeeping(ctx(), 1, "Bergvlei", "DOP"), 0);
        QVERIFY(test::addFlockOperator(ctx(), 1, "ET1", "005"));
        auto p = ctx().access<HDATA01B>();
        p->clear();
        p.rec().BRDNUMB = 1;
        QCOMPARE(p->fetch(HDHBT::BRDNUMBK), 0);
        // The flock's breeding settings: the age limit the flushing is held to, and operator 1,
        // ET1, as the default for flushings and embryos. Without the default, passing through the
        // operator's field would fill nothing.
        p.rec().MAXEMBAGE = 8;
        p.rec().FLSHHOPRNUMB = 1;
        p.rec().EMBHOPRNUMB = 1;
        QCOMPARE(p->update(), 0);
        const Date today = Date::today();
        addAnimal(kDonor, "DONOR-10", "001", 1, today.addDays(-300));
        addAnimal(kRam, "RAM-20", "002", 0, Date());
        for (auto [n, iden] : {std::pair{kFresh1, "SURR-30"}, {kFresh2, "SURR-31"}, {kLater, "SURR-32"}})
            addAnimal(n, iden, "001", 1, today.addDays(-200));
        // The donor's "007" mating is what the header form finds her sire from. The surrogates
        // have heats but no mating, so each can still receive an embryo.
        addHeat(1, kDonor, flushDay().addDays(-6), "007", kRam);
        addHeat(2, kFresh1, flushDay().addDays(-3), "008");
        addHeat(3, kFresh2, flushDay().addDays(-3), "008");
        addHeat(4, kLater, today.addDays(-4), "008");
        // These globals belong to the process, not the data set; cleanup puts the level back so
        // that it does not reach the next test.
        GBL.CURRENTLOGIN = "NEWUSER";
        GBL.CURRENTLEVEL = 3;
    }
    void cleanup()
    {
        ui::setModalDriver({});
        // Qt runs cleanup after failed tests as well, so each test is held to this rule: no
        // message while a transaction is open, as other stations would wait on the user.
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        // The host goes first, as it was built on the data set.
        host_.reset();
        set_.reset();
        GBL.CURRENTLEVEL = 0;
    }

    // The walk: a flushing of five embryos, two fresh, one frozen
    // transferred from the stock, the flushing report printed.
    void aFlushingItsEmbryosTheirTransfersAndTheReport()
    {
        auto browse = open("BrwEmbryoFlushing");
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Flushing Statistics Records"));
        QPushButton* transfer = button(*browse, QStringLiteral("Transfer"));
        QPushButton* remove = button(*browse, QStringLiteral("Remove"));
        QVERIFY(transfer && remove);
        // The buttons follow the embryo list, and with no flushing there is no embryo to act on.
        QVERIFY(!transfer->isEnabled() && !remove->isEnabled());   // nothing to work on yet

        recordHeader(*browse);
        QCOMPARE(browse->model().rowCount(), 1);
        QCOMPARE(storedHeader().SIRENUMB1, kRam);
        QCOMPARE(storedHeader().NOEMBRYOS, std::uint8_t{6});

        // The embryo list stands under the header list and follows its current row, so the embryos
        // added here belong to the flushing just recorded.
        ui::ListPane& embryos = browse->following(0);
        withForm([&] { QCOMPARE(embryos.run(Request::Insert), Response::Completed); }, [&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Embryo Record"));
            QCOMPARE(form.editor(QStringLiteral("Embryo Breed Code .:"))->text(), QStringLiteral("DOP"));
            typeEmbryo(form, "2", "F", "SURR-30");
            // One embryo is stored and the form is still open, which shows that the batch goes on.
            QCOMPARE(form.added(), 1);
            // The next one carries the codes of the one saved.
            QCOMPARE(entry(form, "Embryo Status .:")->text(), QStringLiteral("002"));
            QVERIFY(test::screenshot(form, "embryo-detail-form.png"));
            // The first two go into different surrogates, as each has a single heat to carry an
            // embryo.
            typeEmbryo(form, "2", "F", "SURR-31");
            typeEmbryo(form, "1", "", nullptr);
            typeEmbryo(form, "1", "", nullptr);
            typeEmbryo(form, "1", "", nullptr);
        });
        // The fifth embryo filled the flushing: the form closed by itself.
        QCOMPARE(embryos.browse().model().rowCount(), 5);
        QVERIFY(transfer->isEnabled());
        // The header form was not opened again: saving the two fresh embryos raised this count in
        // the stored header.
        QCOMPARE(storedHeader().NOIMPEMB, std::uint8_t{2});
        // Heat 2 was a bare heat of SURR-30. The transfer has made it a mating under "004" on the
        // flushing day, with the donor's sire, the donor as GDAMNUMB and embryo 1.
        const ADOES::Record mated = heatOf(2);
        QCOMPARE(mated.MATDATE, flushDay());
        QCOMPARE(mated.IMPREGNATION, code("IMPC", "004"));
        QCOMPARE(mated.SIRENUMB, kRam);
        QCOMPARE(mated.GDAMNUMB, kDonor);
        QCOMPARE(mated.EMBNUMB, std::uint32_t{1});
        QCOMPARE(clip(storedEmbryo(3).FLASK), std::string_view("FL1"));
        // A fresh embryo never reaches a flask, so its place stays empty, unlike the frozen embryo
        // 3.
        QVERIFY(clip(storedEmbryo(1).FLASK).empty());
        QVERIFY(test::screenshot(*browse, "embryo-flushing-browse.png"));

        // Remove refuses a fresh transfer; Transfer one already transferred.
        embryos.browse().setCurrentRow(0);
        // Earlier messages are dropped, so that the text read next can only come from this click.
        port().clear();
        remove->click();
        QVERIFY(lastText().startsWith(QStringLiteral("Mating information of a Freshly Transfered Embryo")));
        transfer->click();
        QCOMPARE(lastText(), QStringLiteral("The Embryo was already Transfered !"));

        // Embryo Stock: the frozen embryo 3 goes into SURR-32.
        auto stock = open("BrwEmbryoStock");
        QVERIFY(stock);
        QCOMPARE(stock->model().rowCount(), 5);
        QCOMPARE(stock->summary(0, 0)->text(), QStringLiteral("5"));
        // Rows count from 0, so this is embryo 3, the first of the frozen ones.
        stock->browse().setCurrentRow(2);
        withForm([&] { button(*stock, QStringLiteral("Transfer"))->click(); }, [&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Update Embryo Transfer Information..."));
            // The user does not choose the status here; the save itself turns it from "001" to
            // "002", as checked below.
            QVERIFY(entry(form, "Embryo Status .:")->isReadOnly());
            type(form, "Transfer Date .:", dateText(Date::today().addDays(-1)));
            type(form, "Time .:", "09:00");
            type(form, "Surrogate Dam Identity .:", "SURR-32");
            type(form, "Herd Operator Iden .:", "ET1");
            type(form, "Corpus Luteum Status .:", "FAIR");
            QVERIFY(test::screenshot(form, "embryo-transfer-form.png"));
            form.okButton()->click();
        });
        // Read from the same open list, without opening it again: the transfer has to refresh the
        // row it was made from.
        QCOMPARE(stock->model().text(2, stock->member().columnOf(WRKA::SDAMIDEN)), QStringLiteral("SURR-32"));
        QCOMPARE(stock->model().index(2, stock->member().columnOf(GDSCDC::SYSCODE, 3)).data().toString(),
                 QStringLiteral("002"));
        QCOMPARE(storedEmbryo(3).EMBSTATUS, code("EMSC", "002"));
        // Heat 4 is SURR-32's, so the later transfer is written into the surrogate's heat just as
        // the fresh ones were.
        QCOMPARE(heatOf(4).EMBNUMB, std::uint32_t{3});
        // Two fresh transfers and this one from the stock.
        QCOMPARE(storedHeader().NOIMPEMB, std::uint8_t{3});
        QVERIFY(test::screenshot(*stock, "embryo-stock-browse.png"));
        stock->close();

        // The flushing report through its filter, as a PDF.
        const std::filesystem::path pdf = set_->dir.path() / "flushing.pdf";
        bool filtered = false, previewed = false;
        // One driver serves both dialogs, as a single click leads from the filter to the preview.
        // It tells them apart by type, and the two flags show that both came.
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* filter = dynamic_cast<ui::FilterWindow*>(&dialog)) {
                filtered = true;
                QVERIFY(test::screenshot(*filter, "embryo-flushing-filter.png"));
                filter->runPressed();
            } else if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                previewed = true;
                // An empty text means the PDF was written; otherwise it holds the error, which the
                // comparison then prints.
                QCOMPARE(ui::writePdf(preview->document(), pdf), QString());
                preview->reject();
            }
        });
        button(*browse, QStringLiteral("Filter & Print"))->click();
        ui::setModalDriver({});
        QVERIFY(filtered && previewed);
        // The environment variable is read only when screenshots are wanted, since a path made
        // from a null pointer would be undefined behaviour.
        if (test::screenshotsWanted())
            std::filesystem::copy_file(pdf, std::filesystem::path(std::getenv("VLK_SCREENSHOTS")) / "embryo-flushing.pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        const QString page = test::pdfPageText(pdf, 1);
        // The page is given as the failure message, so a wrong report can be read straight from
        // the test's output.
        QVERIFY2(page.contains(QStringLiteral("Report Sorted on Flushing Date")), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("DONOR-10")), qPrintable(page));
        QVERIFY2(page.contains(QStringLiteral("RAM-20")), qPrintable(page));
    }

    // A clerk without the header's Delete and the embryo's Remove sees
    // neither; the header form keeps the counts his rights leave closed.
    void theButtonsAUsersRightsHide()
    {
        AccessControl& access = set_->owner();
        // One character for each entry of the window's control list. The two zeros, fourth and
        // eighth, take away Delete and Remove; the other buttons stay.
        QCOMPARE(access.setRights("BrwEmbryoFlushing", "CLERK", "11101110"), AccessResult::Ok);
        QCOMPARE(access.setRights("UpdEmbryoFlushingHeader", "CLERK", "10111"), AccessResult::Ok);
        // The clerk is logged in before the window is opened, so that it is built with his rights.
        QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        auto browse = open("BrwEmbryoFlushing");
        QVERIFY(browse);
        QVERIFY(!browse->deleteButton()->isVisible());
        QVERIFY(browse->insertButton()->isVisible());
        QVERIFY(!button(*browse, QStringLiteral("Remove"))->isVisible());
        QVERIFY(button(*browse, QStringLiteral("Transfer"))->isVisible());
        withForm([&] { browse->run(Request::Insert); }, [&](UpdateForm& form) {
            // Either way of closing the field will do, as long as he cannot type in it. The
            // conception count beside it shows that only the refused one is closed.
            QVERIFY(!form.editor(ADFLH::NOIMPEMB)->isEnabled() || form.editor(ADFLH::NOIMPEMB)->isReadOnly());
            QVERIFY(!form.editor(ADFLH::NOPOSCON)->isReadOnly() && form.editor(ADFLH::NOPOSCON)->isEnabled());
            form.reject();
        });
        QCOMPARE(access.logIn("BOSS", test::OwnerPassword), AccessResult::Ok);
    }

    // The stock filtered to the embryos in stock prints them in their flasks;
    // Transfer refuses an embryo that is not frozen.
    void theStockFilteredToItsFlasks()
    {
        addFlask();
        auto stock = open("BrwEmbryoStock");
        QVERIFY(stock);
        QCOMPARE(stock->model().rowCount(), 2);
        // The second row is embryo 2, stored with status "003", so it is not a frozen one.
        stock->browse().setCurrentRow(1);
        port().clear();
        button(*stock, QStringLiteral("Transfer"))->click();
        QCOMPARE(lastText(), QStringLiteral("Only 'Frozen' Embryo's can be Transfered"));

        // The filter opens on the stock not transferred; sold embryos are that too.
        bool filtered = false;
        test::driveModal<ui::FilterWindow>([&](ui::FilterWindow& filter) {
            filtered = true;
            // The first tick is the locality, already on without the user touching it.
            QVERIFY(filter.tick(1)->isChecked());
            QVERIFY(test::screenshot(filter, "embryo-stock-filter.png"));
            filter.runPressed();
        });
        QPushButton* setFilter = button(*stock, QStringLiteral("Set Filter"));
        setFilter->click();
        ui::setModalDriver({});
        QVERIFY(filtered);
        QCOMPARE(setFilter->text(), QStringLiteral("Filtered"));
        // Neither embryo has been transferred, so the filter as it opens keeps both; only the
        // button's caption tells that it is on.
        QCOMPARE(stock->model().rowCount(), 2);

        const std::filesystem::path pdf = set_->dir.path() / "flask.pdf";
        test::driveModal<ui::ReportPreview>([&](ui::ReportPreview& preview) {
            QCOMPARE(ui::writePdf(preview.document(), pdf), QString());
            preview.reject();
        });
        stock->printButton()->click();
        ui::setModalDriver({});
        const QString page = test::pdfPageText(pdf, 1);
        QVERIFY2(page.contains(QStringLiteral("Embryo Locality")), qPrintable(page));
        // Embryos still in stock have no surrogate, so their print is laid out by flask and leaves
        // that column out.
        QVERIFY2(page.contains(QStringLiteral("Rem")) && !page.contains(QStringLiteral("Surrogate Dam")),
                 qPrintable(page));
    }

    // The flushing filled by another station while the form stood ready for
    // its last embryo: OK says so, saves nothing and the form leaves.
    void anEmbryoOverTheUsableOnesIsRefusedAndTheFormLeaves()
    {
        addFlask();
        auto h = ctx().access<ADREP04A>();
        h->clear();
        h.rec().FLUSHNUMB = 1;
        QCOMPARE(h->fetch(ADFLH::FLUSHNUMBK), 0);
        // Raised from 2 to 3, so that there is room for one more and the form opens at all.
        h.rec().NOUSEEMB = 3;
        QCOMPARE(h->update(), 0);
        auto browse = open("BrwEmbryoFlushing");
        QVERIFY(browse);
        ui::ListPane& embryos = browse->following(0);
        bool left = false;
        withForm([&] { QCOMPARE(embryos.run(Request::Insert), Response::Cancelled); }, [&](UpdateForm& form) {
            type(form, "Embryo Quality Type .:", "M");
            type(form, "Embryo Quality Grade .:", "1");
            type(form, "Embryo Status .:", "001");
            type(form, "Preserving Method .:", "000");
            // Stored from inside the driver, after the codes are typed and before OK. This takes
            // the last place while the form still believes it is free.
            auto e = ctx().access<ADREP04B>();
            e->clear();
            e.rec().FLUSHNUMB = 1;
            e.rec().EMBNUMB = 3;
            e.rec().EMBQUALITY = code("EQTC", "M");
            e.rec().EMBSTATUS = code("EMSC", "001");
            e.rec().EMBPRESMETH = code("EPMC", "000");
            e.rec().EMBBRDCODE = "DOP";
            QCOMPARE(e->insert(), 0);
            port().clear();
            form.okButton()->click();
            QCOMPARE(lastText(), QStringLiteral("There is already 3 record Embryo records\r"
                                                "for the Higlighted Embryo Flushing record"));
            // The form may close only after the click has returned, so its leaving is waited for.
            QTRY_VERIFY(!form.isVisible());
            left = true;
        });
        QVERIFY(left);
        auto e = ctx().access<ADREP04BZ>();
        e->clear();
        // With 1 to 3 taken, 4 is the number the refused embryo would have been given.
        e.rec().EMBNUMB = 4;
        QVERIFY(e->fetch(ADFLDZ::EMBNUMBK) != 0);   // nothing more was stored
        // The third row is the other station's embryo: the list is read again although this form
        // added nothing.
        QCOMPARE(embryos.model().rowCount(), 3);
    }

    // A count of the stock that cannot be read is said and ends the window;
    // it never stands under the list as a number.
    void aStockCountThatCannotBeReadIsSaidNotShown()
    {
        addFlask();
        auto stock = open("BrwEmbryoStock");
        QVERIFY(stock);
        // The count is right while it can be read, so what follows comes from the refused read
        // alone.
        QCOMPARE(stock->summary(0, 0)->text(), QStringLiteral("2"));
        // Made on the window's own context, as that is where its count is read. It refuses reads
        // of this work table for as long as it is in scope, which is to the end of the test.
        test::RefusedRead refused(stock->context(), WRKTAB10::decl());
        QVERIFY(refused.made());
        port().clear();
        test::driveModal<ui::FilterWindow>([&](ui::FilterWindow& filter) { filter.runPressed(); });
        // Running the filter rebuilds the list and counts it again, which now meets the refused
        // read.
        button(*stock, QStringLiteral("Set Filter"))->click();
        ui::setModalDriver({});
        // A failed count of -1 must not be shown as if it were a number of embryos.
        QVERIFY(stock->summary(0, 0)->text() != QStringLiteral("-1"));
        const auto said = port().messages();
        // Said by the count itself, or by the first control filled after it.
        QVERIFY(std::any_of(said.begin(), said.end(), [](const auto& m) {
            return m.text.find("Unable to Read Work Table record") != std::string::npos
                || m.text.find(std::string(UnansweredReadMessage)) != std::string::npos;
        }));
        QTRY_VERIFY(!stock->isVisible());
    }
};

VLK_QTEST_MAIN(EmbryoWindowsTest)
#include "embryowindows_test.moc"
