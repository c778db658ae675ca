// The master lists opened by procedure name, as the frame opens them, on a
// real data set: user codes, semen suppliers, sellers and buyers, and the
// feeding-material suppliers and buyers inserted, changed and deleted through
// their forms, with their checks' messages, memos and rights.
#include "masterdata/ui/masterdataprocedures.h"

#include "dictionary/generated/tables.h"
#include "runtime/accesscontrol.h"
#include "runtime/fixedstring.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"
#include "support/modaldriver.h"
#include "support/ownerandclerk.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "ui/browseview.h"
#include "ui/maintenancebrowse.h"
#include "reportengine/headlesshost.h"
#include "ui/procedureregistry.h"
#include "ui/reportfixture.h"
#include "ui/reportfonts.h"
#include "ui/reportpainter.h"
#include "ui/updateform.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

// Joins the sentence that names the reference to the fixed second line a refused delete shows.
// "The Seller is Referenced in the Bought History table" becomes that sentence, three dots, a
// carriage return and the line about the reference. Callers pass the first sentence without its
// dots.
std::string warning(const std::string& first)
{
    return first + "...\rThe record cannot be deleted while this reference exist.";
}

// The company lists' two memos of `table`, the postal address first.
std::pair<MemoId, MemoId> addressAndRemarks(const TableDecl& table)
{
    // A memo's id is its position in the table's memo list, so both are looked up by name and the
    // order of declaration does not matter. An id stays -1 when the table has no memo of that
    // name.
    MemoId address{-1}, remarks{-1};
    for (std::size_t i = 0; i < table.memos.size(); ++i) {
        if (table.memos[i].name == "PosAddr") address = MemoId{static_cast<int>(i)};
        if (table.memos[i].name == "Remarks") remarks = MemoId{static_cast<int>(i)};
    }
    return {address, remarks};
}

// The boxes of the two memos on a form, or under a browse's list.
QList<QPlainTextEdit*> memos(UpdateForm& form, const TableDecl& table)
{
    // The address box is at index 0 and the remarks box at index 1. Callers index the list by
    // these positions, so the order has to stay as it is.
    const auto [address, remarks] = addressAndRemarks(table);
    return {form.memoEditor(address), form.memoEditor(remarks)};
}
QList<QPlainTextEdit*> memos(MaintenanceBrowse& browse, const TableDecl& table)
{
    // The same order as for a form, so index 1 means the remarks in the form and under the list
    // alike.
    const auto [address, remarks] = addressAndRemarks(table);
    return {browse.memoBox(address), browse.memoBox(remarks)};
}

// Writes a picture when VLK_SCREENSHOTS names a folder, and does nothing when the variable is
// unset or empty. A failed save marks the test as failed, but QVERIFY returns from this helper and
// the caller runs on.
void screenshot(QWidget& window, const char* name)
{
    const char* folder = std::getenv("VLK_SCREENSHOTS");
    if (!folder || !*folder) return;
    window.show();
    // Pending layout and paint events are worked off before the window is grabbed.
    QCoreApplication::processEvents();
    QVERIFY(window.grab().save(QString::fromUtf8(folder) + QStringLiteral("/") + QString::fromUtf8(name)));
}

}  // namespace

// Each test works on a data set and a host of its own, built in init() and dropped in cleanup(),
// so records and scripted answers do not carry over. The registry of procedures is the
// process-wide one, filled once before the tests.
class MasterListWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    // The host is built on the data set, so it is declared after it: members are destroyed in
    // reverse order, and cleanup() keeps the same order by hand.
    std::unique_ptr<test::QtProcedureHost> host_;

    // Both shortcuts go through set_, so they can be used between init() and cleanup() and not
    // outside.
    DataContext& ctx() { return *set_->ctx; }
    ScriptedUserPort& port() { return set_->port; }

    // Looks the procedure up in the registry and lets its factory build the window, which the
    // caller then owns. The result is null for a name that is not registered and for a window that
    // is no MaintenanceBrowse, so tests check it before use.
    std::unique_ptr<MaintenanceBrowse> open(const char* procedure)
    {
        const auto* factory = ProcedureRegistry::instance().window(QString::fromUtf8(procedure));
        if (!factory) return nullptr;
        return std::unique_ptr<MaintenanceBrowse>(dynamic_cast<MaintenanceBrowse*>((*factory)(*host_, QString())));
    }

    // A second data set on file, so that deletes ask about the others.
    void secondDataSet()
    {
        auto sets = ctx().access<GDATA00A>();
        // Counts before each insert, so the loop adds just what is missing: with one data set on
        // file it writes "Other 1" and stops. A failed insert leaves the helper through QCOMPARE,
        // so the loop cannot run on for ever.
        while (sets->recordCount() < 2) {
            sets->clear();
            sets.rec().DSNAME = "Other " + std::to_string(sets->recordCount());
            QCOMPARE(sets->insert(), 0);
        }
    }

    // The user code of the category; there is one per category here.
    std::int64_t userCodeOf(const std::string& category)
    {
        auto codes = ctx().access<GUSER01A>();
        codes->clear();
        codes.rec().CATEGORY = category;
        // One key component is fixed, the category, and the user code behind it runs free. The
        // first record of that range is taken, and 0 stands for a category without a code.
        codes->setRange(GUUCD::CATEGORYUSERCODEK, 1);
        return codes->next() == 0 ? codes->currentRowid() : 0;
    }

private slots:
    void initTestCase()
    {
        // The registry outlives a single test, so it is emptied before the procedures are entered
        // and holds just the set under test.
        ProcedureRegistry::instance().clear();
        masterdata::registerMasterdataProcedures(ProcedureRegistry::instance());
    }
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("masterlists");
        host_ = std::make_unique<test::QtProcedureHost>(*set_);
    }
    void cleanup()
    {
        // The modal driver is taken away first, so that no callback of the finished test is left
        // to answer a dialog. The host goes before the data set it was built on.
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        host_.reset();
        set_.reset();
    }

    // A category must be a "UCDC" code (an unknown one opens the lookup, and
    // cancelling it clears the entry); the code is stored as its category
    // wants with the next number; a change is written; a code an animal uses
    // cannot go, and with two data sets the question warns about the others.
    void userCodesThroughTheirBrowse()
    {
        auto browse = open("BrwUserCodes");
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse User Code Records"));
        QVERIFY(browse->printButton()->isVisibleTo(browse.get()));
        QVERIFY(browse->printButton()->isEnabled());

        int added = -1;
        // The form is modal: run() opens it and returns after it has closed. The steps and checks
        // must therefore be handed over before run() is called, and results such as the count are
        // copied out to locals while the form exists.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new User Code Record"));
            form.editor(GUUCD::CATEGORY)->setText(QStringLiteral("ZZ"));
            form.editor(GUUCD::USERCODE)->setText(QStringLiteral("7"));
            form.editor(GUUCD::UCDESCRIP)->setText(QStringLiteral("Paddock seven"));
            // "ZZ" is refused with nothing added and the category emptied. The code and the
            // description keep their text, which is why the next attempt fills in the category
            // alone and still stores "Paddock seven".
            form.okButton()->click();
            QCOMPARE(form.added(), 0);
            QVERIFY(form.editor(GUUCD::CATEGORY)->text().isEmpty());

            form.editor(GUUCD::CATEGORY)->setText(QStringLiteral("WIA"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            form.editor(GUUCD::CATEGORY)->setText(QStringLiteral("CR2"));
            // The same form goes on to a second record after the first is saved. The entry is
            // reshaped by its category: "7" under WIA is stored as "007", while "ab" under CR2 is
            // stored as "a".
            form.editor(GUUCD::USERCODE)->setText(QStringLiteral("ab"));
            form.editor(GUUCD::UCDESCRIP)->setText(QStringLiteral("Above average"));
            form.okButton()->click();
            added = form.added();
            screenshot(form, "user-code-form.png");
            form.cancelButton()->click();
        });
        // The form was left with Cancel, yet run() reports Completed because records had been
        // added before that.
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        QCOMPARE(added, 2);
        QCOMPARE(browse->model().rowCount(), 2);

        auto codes = ctx().access<GUSER01A>();
        const std::int64_t paddock = userCodeOf("WIA");
        QCOMPARE(codes->fetchRowid(paddock), 0);
        QCOMPARE(std::string(clip(codes.rec().USERCODE)), std::string("007"));
        // The numbers run on across the categories: the WIA code gets 1 and the CR2 code gets 2,
        // although it is the first of its own category.
        QCOMPARE(codes.rec().UCNUMBER, std::uint16_t{1});
        const std::int64_t rating = userCodeOf("CR2");
        QCOMPARE(codes->fetchRowid(rating), 0);
        QCOMPARE(std::string(clip(codes.rec().USERCODE)), std::string("a"));
        QCOMPARE(codes.rec().UCNUMBER, std::uint16_t{2});

        // Change and Delete act on the highlighted record, so it is chosen before run().
        browse->showRecord(paddock);
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit the User Code Record"));
            QCOMPARE(form.description(GUUCD::CATEGORY)->text(), QStringLiteral("Where-is-Animal Code"));
            screenshot(form, "usercode-form.png");
            form.editor(GUUCD::UCDESCRIP)->setText(QStringLiteral("Home paddock"));
            form.okButton()->click();
        });
        QCOMPARE(browse->run(Request::Change), Response::Completed);
        QCOMPARE(codes->fetchRowid(paddock), 0);
        QCOMPARE(std::string(clip(codes.rec().UCDESCRIP)), std::string("Home paddock"));

        // An animal stands in the paddock: the code stays.
        auto animal = ctx().access<ADATA01A>();
        animal->clear();
        animal.rec().ANIMNUMB = 1;
        animal.rec().IDENNUMB = "A-1";
        // The animal points to the paddock by its UCNUMBER, 1, and not by the text "007".
        animal.rec().WISA = 1;
        QCOMPARE(animal->insert(), 0);
        // Earlier messages are dropped, so the last one read below belongs to this delete.
        port().clear();
        browse->showRecord(paddock);
        QCOMPARE(browse->run(Request::Delete), Response::Cancelled);
        QCOMPARE(port().lastMessage().text,
                 warning("The Where-is-Animal Code is Referenced in the Master Animal table"));
        QCOMPARE(port().lastMessage().caption, std::string("Warning"));
        QCOMPARE(browse->model().rowCount(), 2);

        // The second data set must be on file before the delete starts, since the wording of the
        // question depends on it. The CR2 code is used by no record here, so a single Yes lets it
        // go.
        secondDataSet();
        browse->showRecord(rating);
        // Answers are queued ahead, because the question comes up inside run().
        port().answer(Button::Yes);
        QCOMPARE(browse->run(Request::Delete), Response::Completed);
        QCOMPARE(port().lastMessage().text,
                 std::string("Did you make sure that the User Code is NOT\rReferenced in one of the other Data "
                             "Sets...?\r\rAre you sure you want to delete the highlighted record?"));
        QCOMPARE(browse->model().rowCount(), 1);
        screenshot(*browse, "user-codes.png");
    }

    // Each company list: insert two with their memos (the browse shows the
    // highlighted one's), change one, refuse the delete of one the data set
    // names, and delete the free one after the list's questions.
    void companyListsThroughTheirBrowses()
    {
        // The animal is stored first, so that the semen purchase written later under ANIMNUMB 1
        // has its animal.
        auto animal = ctx().access<ADATA01A>();
        animal->clear();
        animal.rec().ANIMNUMB = 1;
        animal.rec().IDENNUMB = "A-1";
        QCOMPARE(animal->insert(), 0);

        // Holds what differs between the five lists, so that one loop can run the same steps on
        // each. The fields and the key are held as ids because the table is known at run time
        // here, not at compile time.
        struct Case {
            const char* procedure;
            QString caption;
            QString insertCaption;
            const TableDecl* table;
            KeyId codeKey;
            FieldId code, name, number;
            // Stores a record elsewhere that names the given company number, which is what must
            // block the delete. It takes the company's number and not its rowid.
            std::function<void(std::int64_t number)> refer;
            // The first sentence alone; warning() adds the rest.
            std::string message;
            int questions;    // asked before a free record goes
            const char* shot;
        };
        const std::vector<Case> cases = {
            {"BrwSemenSupplierAgent", QStringLiteral("Browse Semen Supplier/Agent Records"),
             QStringLiteral("Add a new Semen Supplier/Agent"), &GUSER03A::decl(), GUSAG::SEMAGENTK, GUSAG::SEMAGENT,
             GUSAG::COMPNAME, GUSAG::AGTNUMB,
             [&](std::int64_t n) {
                 auto p = ctx().access<ADCSS03A>();
                 p->clear();
                 p.rec().ANIMNUMB = 1;
                 // The number is narrowed to the width of the field it goes into: 32 bits here and
                 // in the two histories, 16 bits in the two feeding-material tables. The loop
                 // passes 1, which fits both.
                 p.rec().AGTNUMB = static_cast<std::uint32_t>(n);
                 QCOMPARE(p->insert(), 0);
             },
             "The Semen Supplier is Referenced in the Semen Purchases table", 2, "semen-suppliers.png"},
            {"BrwSellerInformation", QStringLiteral("Browse Seller Information Records"),
             QStringLiteral("Add a new Seller record"), &GUSER05A::decl(), GUSEL::SELLERCODEK, GUSEL::SELLERCODE,
             GUSEL::SELLERNAME, GUSEL::SELNUMB,
             [&](std::int64_t n) {
                 auto h = ctx().access<ADHIS01D>();
                 h->clear();
                 h.rec().HISNUMB = 1;
                 h.rec().SELNUMB = static_cast<std::uint32_t>(n);
                 QCOMPARE(h->insert(), 0);
             },
             "The Seller is Referenced in the Bought History table", 2, "sellers.png"},
            {"BrwBuyerInformation", QStringLiteral("Browse Buyer Records"), QStringLiteral("Add a new Buyer record"),
             &GUSER04A::decl(), GUBUY::BUYERCODEK, GUBUY::BUYERCODE, GUBUY::BUYERNAME, GUBUY::BUYNUMB,
             [&](std::int64_t n) {
                 auto h = ctx().access<ADHIS01C>();
                 h->clear();
                 h.rec().HISNUMB = 2;
                 h.rec().BUYNUMB = static_cast<std::uint32_t>(n);
                 QCOMPARE(h->insert(), 0);
             },
             "The Buyer is Referenced in the Sold History table", 1, "buyers.png"},
            {"BrwFeedingMaterialSuppliers", QStringLiteral("Browse the Feeding Material Supplier Information..."),
             QStringLiteral("Add a new Feeding Material Supplier"), &GUSER15A::decl(), GUSUP::SUPCODEK,
             GUSUP::SUPCODE, GUSUP::SUPCOMP, GUSUP::SUPNUMB,
             [&](std::int64_t n) {
                 auto m = ctx().access<GUSER16A>();
                 m->clear();
                 m.rec().MATNUMB = 1;
                 m.rec().SECSUPP = static_cast<std::uint16_t>(n);
                 QCOMPARE(m->insert(), 0);
             },
             "The Feeding Material Supplier is Referenced in the Feeding Material table", 1,
             "feeding-suppliers.png"},
            {"BrwFeedingMaterialBuyers", QStringLiteral("Browse the Feeding Material Buyer Information..."),
             QStringLiteral("Add a new Feeding Material Buyer"), &GUSER15B::decl(), GUFMB::BUYCODEK, GUFMB::BUYCODE,
             GUFMB::BUYCOMP, GUFMB::BUYNUMB,
             [&](std::int64_t n) {
                 auto s = ctx().access<GUSER16E>();
                 s->clear();
                 s.rec().MATNUMB = 1;
                 s.rec().BUYNUMB = static_cast<std::uint16_t>(n);
                 QCOMPARE(s->insert(), 0);
             },
             "The Feeding Material Buyer is Referenced in the Feeding Material Buyer table", 1,
             "feeding-buyers.png"},
        };
        // The cases share one data set but each has a company table of its own, so numbering
        // starts at 1 in each round and the first company can be referred to as 1.
        for (const Case& c : cases) {
            const QByteArray which(c.procedure);
            auto browse = open(c.procedure);
            QVERIFY2(browse, which);
            QCOMPARE(browse->windowTitle(), c.caption);

            int added = -1;
            test::driveModal<UpdateForm>([&](UpdateForm& form) {
                QCOMPARE(form.windowTitle(), c.insertCaption);
                QCOMPARE(form.tabs()->count(), 2);
                // Qt reads a single ampersand in a tab text as a shortcut mark, so a visible one
                // is written twice, and tabText() gives it back doubled.
                QCOMPARE(form.tabs()->tabText(1), QStringLiteral("Address && Remarks"));
                // The boxes are fetched once, because both companies are entered in the same open
                // form.
                const auto boxes = memos(form, *c.table);
                QVERIFY(boxes[0] && boxes[1]);
                for (const char* code : {"C1", "C2"}) {
                    form.editor(c.code)->setText(QString::fromUtf8(code));
                    form.editor(c.name)->setText(QStringLiteral("Company ") + QString::fromUtf8(code));
                    boxes[0]->setPlainText(QStringLiteral("PO Box ") + QString::fromUtf8(code));
                    boxes[1]->setPlainText(QStringLiteral("Pays on time"));
                    // The names are compared as std::string; comparing the two char pointers would
                    // compare addresses.
                    if (c.shot == std::string("sellers.png") && code == std::string("C2")) {
                        // The memos' page is brought forward for the picture and the first page
                        // put back before OK.
                        form.tabs()->setCurrentIndex(1);
                        screenshot(form, "seller-form-remarks.png");
                        form.tabs()->setCurrentIndex(0);
                    }
                    form.okButton()->click();
                    // The next record starts with empty memos.
                    QVERIFY2(boxes[0]->toPlainText().isEmpty(), which);
                }
                added = form.added();
                if (c.shot == std::string("sellers.png")) screenshot(form, "seller-form.png");
                form.cancelButton()->click();
            });
            QCOMPARE(browse->run(Request::Insert), Response::Completed);
            QCOMPARE(added, 2);
            QCOMPARE(browse->model().rowCount(), 2);

            // The table comes from the case, so the record is read and written through its
            // description, as text, and not through a typed access.
            TableManager& t = ctx().manager(*c.table);
            // Finds a company by its code and gives its rowid, or 0 if there is none. The record
            // found stays in the table's buffer, and the number checks rely on that.
            const auto rowidOf = [&](const QString& code) {
                t.clear();
                setFieldText(*c.table, t.record(), c.code, code);
                return t.fetch(c.codeKey) == 0 ? t.currentRowid() : std::int64_t{0};
            };
            // Each number is read directly after its own lookup, since the next lookup overwrites
            // the buffer. The order of entry gives C1 the number 1 and C2 the number 2.
            const std::int64_t second = rowidOf(QStringLiteral("C2"));
            QCOMPARE(fieldText(*c.table, t.record(), c.number), QStringLiteral("2"));
            const std::int64_t first = rowidOf(QStringLiteral("C1"));
            QCOMPARE(fieldText(*c.table, t.record(), c.number), QStringLiteral("1"));
            // The boxes under the list follow the highlighted record, so C1 is highlighted before
            // they are read.
            browse->showRecord(first);
            const auto shown = memos(*browse, *c.table);
            QVERIFY(shown[0] && shown[1]);
            QCOMPARE(shown[0]->toPlainText(), QStringLiteral("PO Box C1"));
            QCOMPARE(shown[1]->toPlainText(), QStringLiteral("Pays on time"));

            test::driveModal<UpdateForm>([&](UpdateForm& form) {
                QCOMPARE(memos(form, *c.table)[0]->toPlainText(), QStringLiteral("PO Box C1"));
                form.editor(c.name)->setText(QStringLiteral("Renamed"));
                // Just the remarks and the name are altered here. The list's remarks box must show
                // the new text after the change without being asked to move again.
                memos(form, *c.table)[1]->setPlainText(QStringLiteral("Pays late"));
                form.okButton()->click();
            });
            QCOMPARE(browse->run(Request::Change), Response::Completed);
            QCOMPARE(t.fetchRowid(first), 0);
            QCOMPARE(fieldText(*c.table, t.record(), c.name), QStringLiteral("Renamed"));
            QCOMPARE(memos(*browse, *c.table)[1]->toPlainText(), QStringLiteral("Pays late"));

            // Company number 1 is C1, which is still highlighted, so the delete that follows meets
            // the reference just made.
            c.refer(1);
            port().clear();
            QCOMPARE(browse->run(Request::Delete), Response::Cancelled);
            QCOMPARE(port().lastMessage().text, warning(c.message));
            QCOMPARE(browse->model().rowCount(), 2);

            // C2 has number 2, which no record names, so nothing but the questions stands in its
            // way.
            browse->showRecord(second);
            port().clear();
            // As many Yes answers are queued as the list asks questions, two for semen suppliers
            // and sellers and one for the others. The message count is compared with the same
            // figure, so a missing or an extra question fails the test.
            for (int i = 0; i < c.questions; ++i) port().answer(Button::Yes);
            QCOMPARE(browse->run(Request::Delete), Response::Completed);
            QCOMPARE(static_cast<int>(port().messages().size()), c.questions);
            QCOMPARE(browse->model().rowCount(), 1);
            browse->showRecord(first);
            screenshot(*browse, c.shot);
        }
    }

    // The buyer's member number is refused on leaving and again at OK until
    // it is blank or digits.
    void buyerMemberNumberMustBeNumeric()
    {
        auto browse = open("BrwBuyerInformation");
        QVERIFY(browse);
        int added = -1;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            form.editor(GUBUY::BUYERCODE)->setText(QStringLiteral("B7"));
            // "12.5" is a number but its point is no digit, so it is refused. Nothing is added and
            // the focus goes back to the field.
            form.editor(GUBUY::BUYMEMBER)->setText(QStringLiteral("12.5"));
            form.okButton()->click();
            QCOMPARE(form.added(), 0);
            QCOMPARE(port().lastMessage().text, std::string("The Buyer Member Number must be Numeric"));
            QCOMPARE(port().lastMessage().caption, std::string("Warning..."));
            QCOMPARE(form.focusWidget(), static_cast<QWidget*>(form.editor(GUBUY::BUYMEMBER)));
            // The member number alone is typed again: the buyer code has survived the refusal, as
            // the fetch of "B7" further down shows.
            form.editor(GUBUY::BUYMEMBER)->setText(QStringLiteral("1234567"));
            form.okButton()->click();
            added = form.added();
            form.cancelButton()->click();
        });
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        QCOMPARE(added, 1);
        auto b = ctx().access<GUSER04A>();
        b->clear();
        b.rec().BUYERCODE = "B7";
        QCOMPARE(b->fetch(GUBUY::BUYERCODEK), 0);
        QCOMPARE(std::string(clip(b.rec().BUYMEMBER)), std::string("1234567"));
    }

    // The sellers print in the order of the tab in force, and the user codes
    // print from their browse; the PDFs land where VLK_SCREENSHOTS points.
    void printsFollowTheTabInForce()
    {
        auto sellers = ctx().access<GUSER05A>();
        // The names run against the codes on purpose. By code Zulu Farms comes first, by name
        // Alpha Traders does, so a report that ignored the tab would fail one of the two checks.
        const std::pair<const char*, const char*> rows[] = {{"S1", "Zulu Farms"}, {"S2", "Alpha Traders"}};
        for (const auto& [code, name] : rows) {
            sellers->clear();
            // The count before the insert plus one gives the sellers the numbers 1 and 2.
            sellers.rec().SELNUMB = sellers->recordCount() + 1;
            sellers.rec().SELLERCODE = code;
            sellers.rec().SELLERNAME = name;
            QCOMPARE(sellers->insert(), 0);
        }
        const char* folder = std::getenv("VLK_SCREENSHOTS");
        // Without a folder in VLK_SCREENSHOTS the PDFs go into the data set's own directory:
        // unlike the screenshots they are needed, because their text is read back.
        const std::filesystem::path where = folder && *folder ? std::filesystem::path(folder) : set_->dir.path();
        // Runs the browse's report without a screen, writes its preview as a PDF and gives the
        // text of the first page. A report that does not complete, has no preview or cannot be
        // written gives an empty text, in which the searches below find nothing.
        const auto printed = [&](MaintenanceBrowse& browse, const char* file) {
            reports::HeadlessReportHost host(ui::reportMeasure());
            // The model's order is handed on one higher, so order 0 becomes 1 for the report.
            const int order = browse.model().order() + 1;
            if (browse.member().report(browse.context(), host, order) != Response::Completed || !host.previewed())
                return QString();
            const std::filesystem::path pdf = where / file;
            // writePdf() gives back an empty text on success, so anything else in it means the
            // file was not written.
            if (!ui::writePdf(*host.previewed(), pdf).isEmpty()) return QString();
            return test::pdfPageText(pdf, 1);
        };

        auto browse = open("BrwSellerInformation");
        QVERIFY(browse);
        const QString byCode = printed(*browse, "sellers-by-code.pdf");
        // Presence is checked before order: a missing name has position -1, which would count as
        // standing before the other.
        QVERIFY2(byCode.indexOf(QStringLiteral("Zulu Farms")) >= 0, qPrintable(byCode));
        QVERIFY(byCode.indexOf(QStringLiteral("Zulu Farms")) < byCode.indexOf(QStringLiteral("Alpha Traders")));
        // Changing the tab changes the order of the model, and the report picks it up from there
        // on the next call.
        browse->browse().tabs()->setCurrentIndex(1);
        const QString byName = printed(*browse, "sellers-by-name.pdf");
        QVERIFY2(byName.indexOf(QStringLiteral("Alpha Traders")) >= 0, qPrintable(byName));
        QVERIFY(byName.indexOf(QStringLiteral("Alpha Traders")) < byName.indexOf(QStringLiteral("Zulu Farms")));

        auto codes = ctx().access<GUSER01A>();
        codes->clear();
        codes.rec().UCNUMBER = 1;
        codes.rec().CATEGORY = "WIA";
        codes.rec().USERCODE = "007";
        codes.rec().UCDESCRIP = "Home paddock";
        QCOMPARE(codes->insert(), 0);
        auto userCodes = open("BrwUserCodes");
        QVERIFY(userCodes);
        const QString listed = printed(*userCodes, "user-codes.pdf");
        QVERIFY2(listed.contains(QStringLiteral("Home paddock")), qPrintable(listed));
    }

    // A clerk without the delete right sees no Delete button, and the list's
    // Delete key does not reach the form either.
    void aRefusedDeleteIsNeitherShownNorDone()
    {
        // The host borrows the access control through a plain pointer, while this local owns it.
        // Rights and login are settled before the browse is opened, as the buttons are judged
        // straight after opening.
        auto access = test::ownerAndClerk(ctx().db());
        host_->access = access.get();
        // With the last of the four flags at 0 the Delete button is gone, while Insert stays.
        QCOMPARE(access->setRights("BrwFeedingMaterialSuppliers", "CLERK", "1110"), AccessResult::Ok);
        QCOMPARE(access->logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        auto s = ctx().access<GUSER15A>();
        s->clear();
        s.rec().SUPNUMB = 1;
        s.rec().SUPCODE = "S1";
        QCOMPARE(s->insert(), 0);

        auto browse = open("BrwFeedingMaterialSuppliers");
        QVERIFY(browse);
        QVERIFY(browse->deleteButton()->isHidden());
        QVERIFY(!browse->insertButton()->isHidden());
        // Calls the delete directly, without the button, so the right itself has to stop it and
        // hiding the button is not enough.
        QCOMPARE(browse->run(Request::Delete), Response::Cancelled);
        QCOMPARE(browse->model().rowCount(), 1);
        // The browse goes first, then the host lets go of the pointer, and the access control
        // itself is destroyed at the end of the test.
        browse.reset();
        host_->access = nullptr;
    }
};

VLK_QTEST_MAIN(MasterListWindowsTest)
#include "masterlistwindows_test.moc"
