// Print User Defined Reports on a real data set: a new user makes a
// standard report of a stored selection and layout through its form, prints
// it to the preview and writes its PDF.
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GUSER07B.h"
#include "dictionary/generated/GUSER08A.h"
#include "dictionary/generated/GUSER08B.h"
#include "dictionary/generated/GUSER09A.h"
#include "dictionary/generated/GUSER14A.h"
#include "dictionary/generated/GUSER14B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01E.h"
#include "dictionary/generated/GUSER01A.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "support/cataloguefield.h"
#include "support/exportfolder.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/otherstation.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "udr/ui/udrwindow.h"
#include "support/screenshot.h"
#include "udr/nominatedanimals.h"
#include "udr/ui/udrwindows.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "ui/lookupwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/reportpainter.h"
#include "ui/reportfixture.h"
#include "ui/reportpreview.h"
#include "ui/updateform.h"
#include "ui/windowplacement.h"

using namespace vlk;
using namespace vlk::dict;

// Stores a small flock with selections, layouts and reports, then works the report windows as a
// user would: forms are filled, buttons clicked, and previews read, written as PDF and dismissed.
// flock() lays the common ground and has to run before everyKind(), whose examinations and semen
// belong to its ewes. Modal dialogs are answered by a driver set before the click that opens them
// and cleared afterwards. Results are checked in the preview's text items, the PDF's text, the
// exported CSV, the stored records and the messages gathered by the data set's port.
class StandardReportsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::QtDataSet> set_;
    // Usable from init() to cleanup(), while set_ holds a data set.
    DataContext& ctx() { return *set_->ctx; }

    // Looks a report category up by its three-part key, UDRC, breed 000 and the given code, and
    // returns the number that selections and layouts store. A code not on file gives 0.
    std::uint16_t category(const char* code)
    {
        auto c = ctx().access<GDSCDE99>();
        c.rec().CATEGORY = "UDRC";
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = code;
        return c->fetch(GDSCDZ::CATEGORYBREEDSYSCODEK) == 0 ? c.rec().SCNUMBER : 0;
    }
    // Gives the catalogue's number for a table's field. Conditions and columns are stored with
    // this number rather than with the field's name; standardReport() takes 0 as a failure.
    std::uint32_t field(const char* table, const char* name) { return test::catalogueField(ctx(), table, name); }
    // Seven ewes, a selection of every animal and a layout of identity and name.
    void flock()
    {
        // The ewes are numbered 1 to 7 and named to match, so animal 3 is EWE3, and later checks
        // can tell from an identity which record was printed.
        for (std::uint32_t n = 1; n <= 7; ++n) {
            auto a = ctx().access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = n;
            a.rec().HRDNUMB = 1;
            a.rec().IDENNUMB = "EWE" + std::to_string(n);
            a.rec().NAME = "Ewe number " + std::to_string(n);
            // A failed comparison returns from this helper only; the calling test goes on,
            // although QtTest has already marked it failed.
            QCOMPARE(a->insert(), 0);
            // Every ewe gets a companion row under the same animal number.
            auto p = ctx().access<ADATA01B>();
            p->clear();
            p.rec().ANIMNUMB = n;
            QCOMPARE(p->insert(), 0);
        }
        auto s = ctx().access<GUSER08A>();
        s->clear();
        s.rec().SELNUMB = 1;
        s.rec().SELIDEN = "ALLEWES";
        s.rec().SELDESC = "Every ewe";
        s.rec().SELCATEG = category("001");
        QCOMPARE(s->insert(), 0);
        auto c = ctx().access<GUSER08B>();
        c->clear();
        c.rec().SELNUMB = 1;
        c.rec().SEQNUMB = 1;
        c.rec().FLDNUMB = field("ADATA01A", "IDENNUMB");
        c.rec().CONDOPER = 4;
        // No ewe is identified as NONE, and the condition leaves all seven in, as the count of 7
        // records in the first test shows.
        c.rec().STRVALUE = "NONE";
        QCOMPARE(c->insert(), 0);
        auto l = ctx().access<GUSER07A>();
        l->clear();
        l.rec().REPNUMB = 1;
        l.rec().REPIDEN = "EWES";
        l.rec().REPDESC = "The ewes";
        l.rec().REPCATEG = category("001");
        // D gives the descending print that the first test checks, with EWE7 ahead of EWE1. The
        // layouts of standardReport() use A.
        l.rec().REPSORTSEQ = "D";
        QCOMPARE(l->insert(), 0);
        std::int16_t seq = 0;
        // The columns are numbered from 1 in the order given here: the identity becomes column 1
        // with picture @s14, the name column 2 with @s40.
        for (const auto& [name, heading, width] : {std::tuple{"IDENNUMB", "Identity", 14}, std::tuple{"NAME", "Name", 40}}) {
            auto d = ctx().access<GUSER07B>();
            d->clear();
            d.rec().REPNUMB = 1;
            d.rec().SEQNUMB = ++seq;
            d.rec().FLDNUMB = field("ADATA01A", name);
            d.rec().HEADLINE1 = heading;
            d.rec().PICTURE = "@s" + std::to_string(width);
            d.rec().PRTWIDTH = std::uint16_t(width);
            d.rec().SUMAVGFLD = "N";
            // Only the first column is a sort field, and only it gets a sort picture and width;
            // the name's row carries an empty picture and 0.
            d.rec().SORTFIELD = seq == 1;
            d.rec().SORTPICTURE = seq == 1 ? "@s14" : "";
            d.rec().SORTWIDTH = seq == 1 ? 14 : 0;
            QCOMPARE(d->insert(), 0);
        }
    }


    // One column of a layout. The heading is the field's name, and total stays N unless the column
    // is to be totalled.
    struct Shown {
        const char* table;
        const char* name;
        std::uint16_t width;
        const char* total = "N";
    };
    // One condition of a selection. A text condition fills text and leaves units at 0; a numeric
    // one leaves text empty and gives its value in units of a ten-thousandth.
    struct Test {
        const char* table;
        const char* name;
        std::uint8_t op;
        const char* text = "";
        std::int64_t units = 0;
    };
    // Standard report `number` of category `code`: its selection of `tests`
    // and its layout of `shown`, each numbered as the report.
    void standardReport(std::uint32_t number, const char* identity, const char* code, std::initializer_list<Test> tests,
                        std::initializer_list<Shown> shown)
    {
        auto s = ctx().access<GUSER08A>();
        s->clear();
        s.rec().SELNUMB = number;
        s.rec().SELIDEN = identity;
        s.rec().SELCATEG = category(code);
        QCOMPARE(s->insert(), 0);
        // Conditions are numbered from 1 in the order of the list, as are the columns below.
        std::uint8_t sequence = 0;
        for (const Test& t : tests) {
            auto c = ctx().access<GUSER08B>();
            c->clear();
            c.rec().SELNUMB = number;
            c.rec().SEQNUMB = ++sequence;
            c.rec().FLDNUMB = field(t.table, t.name);
            // A misspelt table or field name would otherwise be stored as number 0 and show up
            // only later, as a wrong report.
            QVERIFY(c.rec().FLDNUMB != 0);
            c.rec().CONDOPER = t.op;
            c.rec().STRVALUE = t.text;
            // The units are scaled by four decimals: 2000000 becomes 200.0000, the limit of the
            // UDDERS report.
            c.rec().NUMVALUE = Decimal::fromUnits(t.units, 4);
            QCOMPARE(c->insert(), 0);
        }
        auto l = ctx().access<GUSER07A>();
        l->clear();
        l.rec().REPNUMB = number;
        l.rec().REPIDEN = identity;
        l.rec().REPCATEG = category(code);
        l.rec().REPSORTSEQ = "A";
        QCOMPARE(l->insert(), 0);
        std::int16_t column = 0;
        for (const Shown& c : shown) {
            auto d = ctx().access<GUSER07B>();
            d->clear();
            d.rec().REPNUMB = number;
            d.rec().SEQNUMB = ++column;
            d.rec().FLDNUMB = field(c.table, c.name);
            QVERIFY(d.rec().FLDNUMB != 0);
            d.rec().HEADLINE1 = c.name;
            const std::string name = c.name;
            // The first match decides. AILDATE holds DATE and gets @d06B, whatever its total;
            // UCNUMBER totalled as S gets @n8; FLASK, 10 wide and not totalled, gets @s10. UDDSCC,
            // also not totalled, is shown with @s8 though it is a number.
            d.rec().PICTURE = name.find("DATE") != std::string::npos ? "@d06B"
                              : std::string(c.total) != "N"         ? "@n8"
                                                                     : "@s" + std::to_string(c.width);
            d.rec().PRTWIDTH = c.width;
            d.rec().SUMAVGFLD = c.total;
            // Every column gets a picture for its total, including those marked N.
            d.rec().SAPICTURE = "@n8";
            QCOMPARE(d->insert(), 0);
        }
        // The report record joins the two halves: it names the selection and the layout by number,
        // and both were stored under the report's own number.
        auto r = ctx().access<GUSER09A>();
        r->clear();
        r.rec().RPTNUMB = number;
        r.rec().RPTIDEN = identity;
        r.rec().REPHEAD1 = std::string("Report ") + identity;
        r.rec().SELNUMB = number;
        r.rec().REPNUMB = number;
        QCOMPARE(r->insert(), 0);
    }
    // Inserts one record of the file T: the record is cleared, so that fields the caller leaves
    // alone start blank, then filled by set and stored.
    template <class T, class Set>
    void add(Set set)
    {
        auto t = ctx().access<T>();
        t->clear();
        set(t.rec());
        QCOMPARE(t->insert(), 0);
    }
    // The semen stock of EWE1, the mastitis and ovary examinations of EWE2
    // and EWE3, three user codes, and a standard report of each.
    void everyKind()
    {
        // The stock's header belongs to EWE1 and has to match the animal number of the detail rows
        // that follow.
        add<ADCSS01A>([](ADSSH::Record& r) {
            r.ANIMNUMB = 1;
            r.STRAWIDEN = "STRAW-ONE";
        });
        std::uint32_t stock = 0;
        // Stored out of order on purpose of the check: F2 A, F1 B, F1 A go in, while the report is
        // expected to show F1 A, F1 B, F2 A. Insertion order alone would not pass.
        for (const auto& [flask, canister] : {std::pair{"F2", "A"}, std::pair{"F1", "B"}, std::pair{"F1", "A"}})
            add<ADCSS01B>([&](ADSSD::Record& r) {
                r.STKNUMB = ++stock;
                r.ANIMNUMB = 1;
                r.FLASK = flask;
                r.CANISTER = canister;
            });
        // Activity 1 belongs to EWE2 and activity 2 to EWE3, both on the same date. The
        // examinations below refer to the activity, not to the ewe.
        for (const auto& [number, ewe] : {std::pair{1u, 2u}, std::pair{2u, 3u}})
            add<ADMED01A>([&](ADMED::Record& r) {
                r.AILNUMB = number;
                r.ANIMNUMB = ewe;
                r.AILDATE = Date::fromYmd(2024, 3, 1);
            });
        // Of the counts 300, 100 and 400, the report's limit of 200 drops the middle one, so two
        // of EWE2's three examinations should print.
        for (const auto& [day, cells] : {std::pair{5, 300}, std::pair{10, 100}, std::pair{20, 400}})
            add<ADMED01C>([&](ADMAS::Record& r) {
                r.AILNUMB = 1;
                r.MASTDATE = Date::fromYmd(2024, 3, day);
                r.UDDSCC = std::uint16_t(cells);
            });
        // Both ovary examinations hang on activity 2, so EWE2 has none and EWE3 has no udder
        // examination. Each report thus meets one activity without details of its kind.
        for (const auto& [number, month] : {std::pair{1u, 4}, std::pair{2u, 6}})
            add<ADMED01D>([&](ADOVA::Record& r) {
                r.OVANUMB = number;
                r.AILNUMB = 2;
                r.EXAMDATE = Date::fromYmd(2024, month, 2);
                r.EXAMTYPE = "O";
            });
        // Rows 11 to 13 all belong to examination 1; examination 2 stays without any, which tests
        // a second level of missing detail.
        for (std::uint32_t f = 11; f <= 13; ++f)
            add<ADMED01E>([&](ADFOL::Record& r) {
                r.FOLNUMB = f;
                r.OVANUMB = 1;
            });
        // The numbers 10, 20 and 30 are chosen for their totals: a sum of 60 and an average of 20,
        // two figures that cannot be mistaken for each other.
        for (const std::uint16_t n : {10, 20, 30})
            add<GUSER01A>([&](GUUCD::Record& r) {
                r.UCNUMBER = n;
                r.CATEGORY = "ZZZ";
                r.USERCODE = "C" + std::to_string(n);
                r.UCDESCRIP = "Code of " + std::to_string(n);
            });
        // Numbering starts at 2 because flock() has already stored selection 1 and layout 1.
        standardReport(2, "SEMEN", "002", {{"ADATA01A", "IDENNUMB", 4, "NONE"}},
                       {{"ADATA01A", "IDENNUMB", 14}, {"ADCSS01A", "STRAWIDEN", 20}, {"ADCSS01B", "FLASK", 10},
                        {"ADCSS01B", "CANISTER", 8}});
        // Two conditions on different files: the first is about the animal, the second holds the
        // cell count against 200.
        standardReport(3, "UDDERS", "009", {{"ADATA01A", "IDENNUMB", 4, "NONE"}, {"ADMED01C", "UDDSCC", 6, "", 2000000}},
                       {{"ADATA01A", "IDENNUMB", 14}, {"ADMED01A", "AILDATE", 10}, {"ADMED01C", "MASTDATE", 10},
                        {"ADMED01C", "UDDSCC", 8}});
        // Both examinations are of type O, so the condition against Z takes neither of them away.
        standardReport(4, "OVARIES", "010", {{"ADATA01A", "IDENNUMB", 4, "NONE"}, {"ADMED01D", "EXAMTYPE", 4, "Z"}},
                       {{"ADATA01A", "IDENNUMB", 14}, {"ADMED01A", "AILDATE", 10}, {"ADMED01D", "EXAMDATE", 10},
                        {"ADMED01E", "FOLNUMB", 8}});
        // The condition on ZZZ keeps the system to the three codes added above. UCNUMBER appears
        // twice because one column carries one kind of total, here S and then A.
        standardReport(5, "USERCODES", "029", {{"GUSER01A", "CATEGORY", 1, "ZZZ"}},
                       {{"GUSER01A", "USERCODE", 8}, {"GUSER01A", "UCDESCRIP", 30}, {"GUSER01A", "UCNUMBER", 8, "S"},
                        {"GUSER01A", "UCNUMBER", 8, "A"}});
    }
    // Print of the browse's row `row` to the preview, its PDF written as
    // `name` and read back.
    QString printed(ui::MaintenanceBrowse& browse, int row, const char* name)
    {
        const std::filesystem::path pdf = set_->dir.path() / name;
        // The click on Print does not return while the preview is open, so the driver must be in
        // place beforehand; it does its work on the preview and then closes it.
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                // writePdf() returns an empty text on success. It stands first in the condition,
                // so the PDF is written for every row, while the screenshot is taken for row 2
                // alone, the mastitis report.
                if (ui::writePdf(preview->document(), pdf).isEmpty() && row == 2)
                    test::screenshot(*preview, "mastitispreview.png");
                preview->reject();
            }
        });
        for (QPushButton* b : browse.findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Print")) {
                // Print takes the highlighted report, so the row has to be set before the click.
                browse.mainList().browse().setCurrentRow(row);
                b->click();
            }
        // The driver refers to pdf, row and other locals of this call and must not outlive it.
        ui::setModalDriver({});
        // The existence test comes first because copy_file() throws when its source is missing, as
        // it would be if no preview had opened.
        if (test::screenshotsWanted() && std::filesystem::exists(pdf))
            std::filesystem::copy_file(pdf, std::filesystem::path(std::getenv("VLK_SCREENSHOTS")) / name,
                                       std::filesystem::copy_options::overwrite_existing);
        // simplified() turns each run of spaces and line breaks into one space, so the tests can
        // compare a whole sequence of printed rows as one line. Only page 1 is read.
        return test::pdfPageText(pdf, 1).simplified();
    }

private slots:
    // QtTest calls this before each test function, so no test sees the records of another.
    void init() { set_ = std::make_unique<test::QtDataSet>("standardreports"); }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        // A failed check leaves a test function at once, past its own clearing of the driver.
        // Clearing it here keeps a lambda with references to dead locals from being called in the
        // next test.
        ui::setModalDriver({});
        set_.reset();
    }

    // Follows one report from the form to the record, the preview, the PDF and the CSV, and then
    // changes its layout to see the page turn. The later steps depend on the earlier ones: the
    // report inserted through the form is the one printed and exported.
    void aNewUserMakesAStandardReportAndPrintsIt()
    {
        flock();
        test::QtProcedureHost host(*set_);
        const auto browse = test::openUdrWindow<ui::MaintenanceBrowse>(host, "BrwPrtUserDefReports");
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Standard User Defined Report Records"));
        // With no standard report yet there is nothing to print or export.
        const auto button = [&browse](const QString& text) -> QPushButton* {
            // Gives the first button with this exact text, ampersand included, or null; the caller
            // checks for null before using it.
            for (QPushButton* b : browse->findChildren<QPushButton*>())
                if (b->text() == text) return b;
            return nullptr;
        };
        QPushButton* printing = button(QStringLiteral("&Print"));
        QPushButton* exportButton = button(QStringLiteral("E&xport"));
        QVERIFY(printing && exportButton);
        QCOMPARE(browse->model().rowCount(), 0);
        QVERIFY(!printing->isEnabled());
        QVERIFY(!exportButton->isEnabled());

        // The steps are handed over before run() opens the form, since run() returns only once the
        // form is closed.
        test::driveModal<ui::UpdateForm>([](ui::UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Standard User Defined Report"));
            QTest::keyClicks(form.editor(GUSRP::RPTIDEN), QStringLiteral("WGHT2024"));
            QTest::keyClicks(form.editor(GUSRP::RPTDESC), QStringLiteral("The ewes of 2024"));
            QTest::keyClicks(form.editor(GUSRP::REPHEAD1), QStringLiteral("The Ewes of the Flock"));
            QTest::keyClicks(form.editor(GUSRP::REPHEAD2), QStringLiteral("Newest identity first"));
            // Each identity typed and its field left, as the user goes down the form.
            form.editor(GUSRP::SELNUMB)->setText(QStringLiteral("ALLEWES"));
            QVERIFY(form.acceptAll());
            form.editor(GUSRP::REPNUMB)->setText(QStringLiteral("EWES"));
            QVERIFY(form.acceptAll());
            QVERIFY(form.editor(QStringLiteral("Selection Category Code .:"))->text().startsWith(QStringLiteral("001  ")));
            QVERIFY(form.editor(QStringLiteral("Report Category Code .:"))->text().startsWith(QStringLiteral("001  ")));
            QVERIFY(test::screenshot(form, "standardreportform.png"));
            // A selection typed that is not on file opens the selections;
            // cancelled, the choice is gone and so is the category shown for
            // it, which OK's warning of two categories would contradict.
            form.editor(GUSRP::SELNUMB)->setText(QStringLiteral("NOSUCH"));
            // acceptAll() reports false when a field is refused; the checks that follow show that
            // only the selection and its category were emptied, while the layout's category stays.
            QVERIFY(!form.acceptAll());
            QCOMPARE(form.editor(GUSRP::SELNUMB)->text(), QString());
            QCOMPARE(form.editor(QStringLiteral("Selection Category Code .:"))->text(), QString());
            QVERIFY(form.editor(QStringLiteral("Report Category Code .:"))->text().startsWith(QStringLiteral("001  ")));
            form.editor(GUSRP::SELNUMB)->setText(QStringLiteral("ALLEWES"));
            QVERIFY(form.acceptAll());
            QVERIFY(form.editor(QStringLiteral("Selection Category Code .:"))->text().startsWith(QStringLiteral("001  ")));
            // The selection was typed again before this, so the form closes with both choices
            // filled.
            form.accept();
        });
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        auto stored = ctx().access<GUSER09A>();
        stored->clear();
        // The data set had no report, so the new one is expected under number 1 without the form
        // having been given a number.
        stored.rec().RPTNUMB = 1;
        QCOMPARE(stored->fetch(GUSRP::RPTNUMBK), 0);
        // The form took the identities ALLEWES and EWES, but the record holds the numbers 1 and 1
        // they stand for in flock().
        QCOMPARE(stored.rec().SELNUMB, 1u);
        QCOMPARE(stored.rec().REPNUMB, 1u);
        QCOMPARE(browse->model().rowCount(), 1);
        QVERIFY(printing->isEnabled());
        QVERIFY(exportButton->isEnabled());
        QVERIFY(test::screenshot(*browse, "standardreports.png"));

        const std::filesystem::path pdf = set_->dir.path() / "wght2024.pdf";
        QString text;
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                // All pages are gathered, because the closing count may stand on a later page than
                // the heading. Items that are not text give a null pointer and are skipped.
                for (const auto& page : preview->document().pages)
                    for (const auto& item : page.items)
                        if (const auto* t = std::get_if<reports::TextItem>(&item))
                            text += QString::fromStdString(t->text) + QLatin1Char('\n');
                QCOMPARE(ui::writePdf(preview->document(), pdf), QString());
                QVERIFY(test::screenshot(*preview, "standardreportpreview.png"));
                preview->reject();
            }
        });
        QPushButton* print = nullptr;
        for (QPushButton* b : browse->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("&Print")) print = b;
        QVERIFY(print);
        browse->mainList().browse().setCurrentRow(0);
        print->click();
        ui::setModalDriver({});
        QVERIFY(text.contains(QStringLiteral("Records Printed = 7")));
        QVERIFY(text.contains(QStringLiteral("The Ewes of the Flock")));
        // Descending: the last identity first.
        QVERIFY(text.indexOf(QStringLiteral("EWE7")) < text.indexOf(QStringLiteral("EWE1")));
        // file_size() throws if the PDF was never written, so this line covers a missing file as
        // well as an empty one.
        QVERIFY(std::filesystem::file_size(pdf) > 0);
        if (test::screenshotsWanted())
            std::filesystem::copy_file(pdf, std::filesystem::path(std::getenv("VLK_SCREENSHOTS")) / "wght2024.pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        // Closed unprinted: nothing is told.
        for (const auto& m : set_->port.messages()) QVERIFY(m.text.find("was Printed") == std::string::npos);

        // The name's column widened past the print width: the page turns.
        auto name = ctx().access<GUSER07B>();
        name->clear();
        // The key's two parts are layout 1 and column 2, the name. The record is read whole before
        // the update, so that only its width changes.
        name.rec().REPNUMB = 1;
        name.rec().SEQNUMB = 2;
        QCOMPARE(name->fetch(GUSRD::REPSEQNUMBK), 0);
        // The columns now add up to 14 + 120 = 134, where they were 14 + 40 = 54.
        name.rec().PRTWIDTH = 120;
        QCOMPARE(name->update(), 0);
        const std::filesystem::path wide = set_->dir.path() / "wght2024-landscape.pdf";
        bool landscape = false;
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                landscape = preview->document().orientation == reports::Orientation::Landscape;
                QCOMPARE(ui::writePdf(preview->document(), wide), QString());
                preview->reject();
            }
        });
        // The window is the same one that printed in portrait; the layout's new width is to be
        // picked up at this click, without reopening it.
        print->click();
        ui::setModalDriver({});
        QVERIFY(landscape);
        if (test::screenshotsWanted())
            std::filesystem::copy_file(wide,
                                       std::filesystem::path(std::getenv("VLK_SCREENSHOTS")) / "wght2024-landscape.pdf",
                                       std::filesystem::copy_options::overwrite_existing);

        // Export writes the report's file in the export folder and tells its count.
        const std::filesystem::path folder = set_->dir.path() / "EXP";
        // The folder is made first and then entered as the general export folder, so the export
        // finds an existing place to write to.
        std::filesystem::create_directories(folder);
        QVERIFY(test::setGeneralExportFolder(ctx(), folder.string()));
        QPushButton* exporting = nullptr;
        for (QPushButton* b : browse->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("E&xport")) exporting = b;
        QVERIFY(exporting);
        QCOMPARE(exporting->toolTip(), QStringLiteral("Export the Information to a CSV File"));
        exporting->click();
        // The file takes its name from the report's identity, WGHT2024. The two tests without a
        // standard report expect the layout's identity instead, EWES.CSV.
        const std::filesystem::path csv = folder / "WGHT2024.CSV";
        QCOMPARE(set_->port.lastMessage().text, "7 Records was Exported to the File:\r" + csv.string());
        // Binary mode keeps the carriage returns, which the comparison below includes.
        std::ifstream in(csv, std::ios::binary);
        const std::string first((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // rfind() from position 0 equals 0 only when the text begins with these lines. EWE1 comes
        // first here although the print began with EWE7.
        QVERIFY(first.rfind("\"Identity\",\"Name\"\r\n\"EWE1\",\"Ewe number 1\"\r\n", 0) == 0);
    }

    // Print or Export of a standard report another station deleted since the
    // list showed it says so, prints and writes nothing, and the list shows
    // what is stored; it never leaves the user with a button that does nothing.
    void printOrExportOfAReportAnotherStationDeletedIsTold()
    {
        flock();
        // Two reports are needed, as each pass of the loop below uses one up: the first for Print,
        // the second for Export.
        for (const std::uint32_t n : {1u, 2u}) {
            auto r = ctx().access<GUSER09A>();
            r->clear();
            r.rec().RPTNUMB = n;
            r.rec().RPTIDEN = "GONE" + std::to_string(n);
            r.rec().SELNUMB = 1;
            r.rec().REPNUMB = 1;
            QCOMPARE(r->insert(), 0);
        }
        const std::filesystem::path folder = set_->dir.path() / "EXP";
        std::filesystem::create_directories(folder);
        QVERIFY(test::setGeneralExportFolder(ctx(), folder.string()));
        // A second context on the same files plays the other user, so the open browse does not
        // learn of the deletion from its own session.
        test::OtherStation station(ctx().db().paths());
        QVERIFY2(station, station.error().c_str());
        test::QtProcedureHost host(*set_);
        const auto browse = test::openUdrWindow<ui::MaintenanceBrowse>(host, "BrwPrtUserDefReports");
        QVERIFY(browse);
        QCOMPARE(browse->model().rowCount(), 2);
        bool previewed = false;
        // Any dialog is dismissed, so that a failure does not leave the test waiting, and
        // previewed remembers across both passes whether one was a preview.
        ui::setModalDriver([&](QDialog& dialog) {
            previewed = previewed || dynamic_cast<ui::ReportPreview*>(&dialog) != nullptr;
            dialog.reject();
        });
        for (const QString& button : {QStringLiteral("&Print"), QStringLiteral("E&xport")}) {
            browse->mainList().browse().setCurrentRow(0);
            // The row id is read from the list as shown, which lets the other station delete
            // exactly the record the user has highlighted.
            const std::int64_t rowid = browse->mainList().browse().currentRowid();
            QVERIFY(rowid != 0);
            {
                auto theirs = station.ctx().access<GUSER09A>();
                QCOMPARE(theirs->fetchRowid(rowid), 0);
                QCOMPARE(theirs->remove(), 0);
            }
            // Taken after the deletion but before the click, while the list still shows the
            // deleted report: 2 in the first pass, 1 in the second.
            const int rows = browse->model().rowCount();
            // With earlier messages cleared, the count of one below proves that the click told the
            // user once, neither silently failing nor repeating itself.
            set_->port.clear();
            for (QPushButton* b : browse->findChildren<QPushButton*>())
                if (b->text() == button) b->click();
            QCOMPARE(set_->port.messages().size(), std::size_t{1});
            QVERIFY2(set_->port.lastMessage().text.find(std::string(RecordDeletedText)) != std::string::npos,
                     set_->port.lastMessage().text.c_str());
            // The list has been read again: 2 rows become 1, then 1 becomes 0.
            QCOMPARE(browse->model().rowCount(), rows - 1);
        }
        ui::setModalDriver({});
        QVERIFY(!previewed);
        // The export must not leave even an empty file behind.
        QVERIFY(std::filesystem::is_empty(folder));
    }

    // Print Ewe Family Information: a flock, its family and a layout typed,
    // the family's live ewes printed to the preview and exported.
    void aUserPrintsAndExportsAEweFamily()
    {
        flock();
        auto h = ctx().access<HDATA01A>();
        h->clear();
        h.rec().HRDNUMB = 1;
        h.rec().HERDNAME = "Home Flock";
        // Flock 1 may already be on file in the data set; when the insert is refused, the same
        // record is written as an update.
        if (h->insert() != 0) QCOMPARE(h->update(), 0);
        h->clear();
        h.rec().HRDNUMB = 65535;
        h.rec().HERDNAME = "Top Camp";
        QCOMPARE(h->insert(), 0);
        auto f = ctx().access<ADATA01C>();
        f->clear();
        // Family number 5 is what the ewes below store; the user types its name, ROSE.
        f.rec().CFAMNUMB = 5;
        f.rec().HRDNUMB = 1;
        f.rec().FAMILY = "ROSE";
        QCOMPARE(f->insert(), 0);
        auto code = ctx().access<GDSCDE99>();
        code.rec().CATEGORY = "CANC";
        code.rec().BRDCODE = "000";
        code.rec().SYSCODE = "001";
        QCOMPARE(code->fetch(GDSCDZ::CATEGORYBREEDSYSCODEK), 0);
        // The animals hold the code's number rather than its text 001, so it is read from the code
        // file first.
        const std::uint16_t inFlock = code.rec().SCNUMBER;
        auto a = ctx().access<ADATA01A>();
        // Only EWE1 to EWE3 join the family, which makes the expected count 3 of the flock's
        // seven. Each is fetched before the change so that its other fields survive the update.
        for (std::uint32_t n = 1; n <= 3; ++n) {
            a->clear();
            a.rec().ANIMNUMB = n;
            QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
            a.rec().FAMILY = 5;
            a.rec().INHRDSTATUS = inFlock;
            QCOMPARE(a->update(), 0);
        }
        const std::filesystem::path folder = set_->dir.path() / "EXP";
        std::filesystem::create_directories(folder);
        QVERIFY(test::setGeneralExportFolder(ctx(), folder.string()));

        test::QtProcedureHost host(*set_);
        std::unique_ptr<ui::FilterWindow> owned = test::openUdrWindow<ui::FilterWindow>(host, "PrtEweFamilyInformation");
        ui::FilterWindow* window = owned.get();
        QVERIFY(window);
        window->show();
        // Entries gain and lose the keyboard focus properly only in an active window, and the
        // typing below relies on fields being left.
        window->activateWindow();
        QCOMPARE(window->windowTitle(), QStringLiteral("Print Ewe Family Information"));
        // Types into one entry and moves on to another, because it is on leaving the entry that
        // its value is checked and its related texts are filled in.
        const auto typeInto = [window](int id, const QString& text, int next) {
            test::typeInto(window->entry(id), text);
            test::leaveFor(window->entry(id), window->entry(next));
        };
        // Every flock number is taken, 65535 too; beyond it the range is told.
        typeInto(1, QStringLiteral("65535"), 3);
        QCOMPARE(window->text(2), QStringLiteral("Top Camp"));
        // Cleared so that the message compared next can only come from typing 65536.
        set_->port.clear();
        typeInto(1, QStringLiteral("65536"), 3);
        QCOMPARE(set_->port.lastMessage().text, std::string("Flock Number takes a whole number from 0 to 65535, not \"65536\""));
        // The refused number is replaced by flock 1, the flock of the family, before the family is
        // typed.
        typeInto(1, QStringLiteral("1"), 3);
        QCOMPARE(window->text(2), QStringLiteral("Home Flock"));
        typeInto(3, QStringLiteral("ROSE"), 4);
        typeInto(4, QStringLiteral("EWES"), 1);
        // Text 6 shows the category code of the layout just typed; flock() stored EWES under 001.
        QCOMPARE(window->text(6), QStringLiteral("001"));
        QVERIFY(test::screenshot(*window, "ewefamily.png"));

        QString shown;
        ui::setModalDriver([&shown](QDialog& dialog) {
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                for (const auto& item : preview->document().pages.at(0).items)
                    if (const auto* t = std::get_if<reports::TextItem>(&item))
                        shown += QString::fromStdString(t->text) + QLatin1Char('\n');
                QVERIFY(test::screenshot(*preview, "ewefamilypreview.png"));
                preview->reject();
            }
        });
        // Returns after the driver has closed the preview, so shown is complete when it is read
        // below.
        window->runPressed();
        ui::setModalDriver({});
        QVERIFY(shown.contains(QStringLiteral("Related Information for the Ewe Family: ROSE")));
        QVERIFY(shown.contains(QStringLiteral("Records Printed = 3")));
        // Closing the preview leaves the window open, ready for the export with the same entries.
        QVERIFY(window->isVisible());

        // The second button exports the same three ewes, to a file named after the layout.
        window->secondRunPressed();
        QCOMPARE(set_->port.lastMessage().text, "3 Records was Exported to the File:\r" + (folder / "EWES.CSV").string());
        window->close();

        // Without the system's parameters the window does not open.
        QCOMPARE(ctx().access<GDATA03A>()->removeAll(), 0);
        QVERIFY(!test::openUdrWindow<ui::FilterWindow>(host, "PrtEweFamilyInformation"));
        QVERIFY(set_->port.lastMessage().text.rfind("Unable to Read System Parameter Record:\r", 0) == 0);
    }

    // Print Nominated Animals: a new user nominates five ewes, saves them as
    // a list, prints them through a master animal layout and exports them.
    void aNewUserSavesPrintsAndExportsANominatedList()
    {
        flock();
        const std::filesystem::path folder = set_->dir.path() / "EXP";
        std::filesystem::create_directories(folder);
        QVERIFY(test::setGeneralExportFolder(ctx(), folder.string()));
        test::QtProcedureHost host(*set_);
        const auto browse = test::openUdrWindow<ui::MaintenanceBrowse>(host, "BrwPrtNominatedAnimals");
        QVERIFY(browse);
        browse->resize(1366, 768);
        browse->show();
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse and Print Nominated Animal User Defined Reports"));
        const auto button = [&browse](const QString& text) {
            for (QPushButton* b : browse->findChildren<QPushButton*>())
                if (b->text() == text) return b;
            return static_cast<QPushButton*>(nullptr);
        };
        // Nothing nominated and no list saved yet: Print, Export and Populate
        // have nothing to take, and say so by standing disabled.
        const auto offered = [&button] {
            return std::tuple(button(QStringLiteral("&Print"))->isEnabled(), button(QStringLiteral("E&xport"))->isEnabled(),
                              button(QStringLiteral("Pop&ulate"))->isEnabled());
        };
        QCOMPARE(offered(), std::tuple(false, false, false));
        // Nominated out of identity order, 2, 5, 1, 7, 3, so that the sorted export further down
        // cannot come from the order of entry. EWE4 is left out and must not appear.
        for (const char* identity : {"EWE2", "EWE5", "EWE1", "EWE7", "EWE3"}) {
            test::driveModal<ui::UpdateForm>([identity](ui::UpdateForm& form) {
                QTest::keyClicks(form.editor(WRK2::IDENNUMB), QString::fromLatin1(identity));
                QVERIFY(form.acceptAll());
                // The flock number is filled in from the animal once its identity is accepted; the
                // user types only the identity.
                QCOMPARE(form.editor(WRK2::FLKNUMB)->text().trimmed(), QStringLiteral("1"));
                form.accept();
            });
            QCOMPARE(browse->run(Request::Insert), Response::Completed);
        }
        // An animal of flock 65535 comes with its flock, taken whole; Cancel leaves nothing.
        {
            // EWE6 is moved to the highest flock number only now, after the five ewes of flock 1
            // have been nominated.
            auto a = ctx().access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = 6;
            QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
            a.rec().HRDNUMB = 65535;
            QCOMPARE(a->update(), 0);
        }
        test::driveModal<ui::UpdateForm>([](ui::UpdateForm& form) {
            // The form at its smallest shows its caption whole.
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a Nominated Animal"));
            QVERIFY2(form.width() >= ui::captionWidth(form),
                     qPrintable(QStringLiteral("%1 of %2").arg(form.width()).arg(ui::captionWidth(form))));
            QTest::keyClicks(form.editor(WRK2::IDENNUMB), QStringLiteral("EWE6"));
            QVERIFY(form.acceptAll());
            QCOMPARE(form.editor(WRK2::FLKNUMB)->text().trimmed(), QStringLiteral("65535"));
            form.reject();
        });
        // The form is cancelled this time, so the response is not compared with Completed; the row
        // count staying at 5 is the check.
        browse->run(Request::Insert);
        QCOMPARE(browse->model().rowCount(), 5);
        // Print and Export need nominated animals, while Populate waits for a saved list.
        QCOMPARE(offered(), std::tuple(true, true, false));
        QVERIFY(test::screenshot(*browse, "nominatedanimals.png"));

        // Saved under a name on the saved lists' tab.
        auto pages = browse->findChildren<ui::FilterWindow*>();
        QCOMPARE(pages.size(), 1);
        ui::ListPane* lists = pages.front()->list(1);
        QVERIFY(lists);
        test::driveModal<ui::UpdateForm>([](ui::UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Nominated Header Record"));
            QTest::keyClicks(form.editor(GUNAH::REPIDEN), QStringLiteral("SALE EWES"));
            form.accept();
        });
        // Saving the header also copies the nominated animals beneath it: the user gave only a
        // name, yet five detail rows are stored.
        QCOMPARE(lists->run(Request::Insert), Response::Completed);
        QCOMPARE(ctx().access<GUSER14B>()->recordCount(), 5);
        QCOMPARE(offered(), std::tuple(true, true, true));
        lists->browse().setCurrentRow(0);
        // List 2 shows the animals of the row highlighted in list 1, hence the row set just
        // before.
        QCOMPARE(pages.front()->list(2)->model().rowCount(), 5);
        for (QTabWidget* tabs : browse->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == QStringLiteral("Saved Lists")) tabs->setCurrentIndex(i);
        QVERIFY(test::screenshot(*browse, "nominatedsaved.png"));

        // Print and Export through the ewes' layout.
        QString shown;
        ui::setModalDriver([&shown](QDialog& dialog) {
            // A dialog may be either the choice of a layout or the preview. The picker's
            // highlighted row is taken, and flock() stored only the one layout, EWES.
            if (auto* picker = dynamic_cast<ui::LookupWindow*>(&dialog)) picker->selectHighlighted();
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                for (const auto& item : preview->document().pages.at(0).items)
                    if (const auto* t = std::get_if<reports::TextItem>(&item))
                        shown += QString::fromStdString(t->text) + QLatin1Char('\n');
                QVERIFY(test::screenshot(*preview, "nominatedpreview.png"));
                preview->reject();
            }
        });
        button(QStringLiteral("&Print"))->click();
        QVERIFY(shown.contains(QStringLiteral("Nominated Animal Report")));
        QVERIFY(shown.contains(QStringLiteral("Records Printed = 5")));
        QVERIFY(!shown.contains(QStringLiteral("EWE4")));
        // The driver is still in place here, so a layout asked for again by the export is picked
        // in the same way.
        button(QStringLiteral("E&xport"))->click();
        ui::setModalDriver({});
        QCOMPARE(set_->port.lastMessage().text, "5 Records was Exported to the File:\r" + (folder / "EWES.CSV").string());
        {
            // The heading and the five ewes, in identity order.
            std::ifstream in(folder / "EWES.CSV", std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // One heading and five ewes, each ending in a line feed, make 6; a further or missing
            // record would change the count.
            QCOMPARE(std::count(text.begin(), text.end(), '\n'), 6);
            QVERIFY2(text.find("\"EWE1\"") < text.find("\"EWE2\"") && text.find("\"EWE5\"") < text.find("\"EWE7\"") &&
                         text.find("\"EWE4\"") == std::string::npos,
                     text.c_str());
        }

        // Populate: the scratch list cleared on the user's word and filled from the saved list.
        browse->mainList().browse().setCurrentRow(0);
        // The answer is laid ready before the deletion asks its question.
        set_->port.answer(Button::Yes);
        QCOMPARE(browse->run(Request::Delete), Response::Completed);
        // With one of the five nominated animals gone, a later count of 5 proves that Populate
        // really refilled the list.
        QCOMPARE(browse->model().rowCount(), 4);
        set_->port.answer(Button::Yes);
        button(QStringLiteral("Pop&ulate"))->click();
        // The question is the last message, so populating says nothing more after the user's Yes.
        QCOMPARE(set_->port.lastMessage().text, std::string(udr::PopulateQuestion));
        QCOMPARE(browse->model().rowCount(), 5);
        browse->close();
        // Closing the window empties the work file; nothing nominated is carried over, while the
        // saved list is kept in files of its own.
        QCOMPARE(ctx().access<WRKTAB02>()->recordCount(), 0);
    }

    // Prints one report for each of four categories and checks the rows, their order and the
    // count, with special attention to records that lack details. The row numbers passed to
    // printed() follow the list's identity order, not the order of creation.
    void everyCategoryPrintsThroughItsMember()
    {
        flock();
        everyKind();
        test::QtProcedureHost host(*set_);
        const auto browse = test::openUdrWindow<ui::MaintenanceBrowse>(host, "BrwPrtUserDefReports");
        QVERIFY(browse);
        browse->show();
        QCOMPARE(browse->model().rowCount(), 4);   // by identity: OVARIES, SEMEN, UDDERS, USERCODES

        // The mastitis report of a new user: the two passing examinations
        // in date order, the activity's date on the first; EWE3's activity
        // without udder examinations keeps its row.
        const QString udders = printed(*browse, 2, "udders.pdf");
        // The examination of 10/03 with 100 cells is gone, and the second row of EWE2 leaves the
        // activity's date blank. With EWE3's bare row that makes 3 records; ewes without an
        // activity are not printed.
        QVERIFY2(udders.contains(QStringLiteral("EWE2 01/03/2024 05/03/2024 300 EWE2 20/03/2024 400 EWE3 01/03/2024 "
                                                "Records Printed = 3")),
                 qPrintable(udders));
        QVERIFY(udders.contains(QStringLiteral("Report UDDERS")));

        const QString semen = printed(*browse, 1, "semen.pdf");
        // The straw's identity, which belongs to the stock header, prints on the first row only,
        // while the ewe's own identity is repeated on each.
        QVERIFY2(semen.contains(QStringLiteral("EWE1 STRAW-ONE F1 A EWE1 F1 B EWE1 F2 A")), qPrintable(semen));
        QVERIFY(semen.contains(QStringLiteral("Records Printed = 3")));

        const QString ovaries = printed(*browse, 0, "ovaries.pdf");
        // The examination's date prints beside row 11 and is left blank for 12 and 13, while the
        // activity's date is repeated as long as the examination is the same. The second
        // examination has no such rows and prints by its date alone.
        QVERIFY2(ovaries.contains(QStringLiteral("EWE3 01/03/2024 02/04/2024 11 EWE3 01/03/2024 12 "
                                                 "EWE3 01/03/2024 13 EWE3 02/06/2024")),
                 qPrintable(ovaries));
        // EWE2's activity has no ovary examination and keeps its row alone.
        QVERIFY2(ovaries.contains(QStringLiteral("EWE2 01/03/2024 EWE3")), qPrintable(ovaries));
        // EWE2 gives 1 row, the first examination 3 and the second 1: 5 in all.
        QVERIFY(ovaries.contains(QStringLiteral("Records Printed = 5")));

        const QString codes = printed(*browse, 3, "usercodes.pdf");
        // The same number stands twice in the row because the layout shows UCNUMBER in two
        // columns.
        QVERIFY2(codes.contains(QStringLiteral("C10 Code of 10 10 10")), qPrintable(codes));
        // The totals line shows 10 + 20 + 30 = 60 under the column marked S and 60 / 3 = 20 under
        // the one marked A.
        QVERIFY2(codes.contains(QStringLiteral("60 20")), qPrintable(codes));
        QVERIFY(codes.contains(QStringLiteral("Records Printed = 3")));
        // All four previews were closed without printing, so none of the messages may claim a
        // printed report.
        for (const auto& m : set_->port.messages()) QVERIFY(m.text.find("was Printed") == std::string::npos);
    }
};

VLK_QTEST_MAIN(StandardReportsTest)
#include "standardreports_test.moc"
