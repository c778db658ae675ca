// The potential-problem window's Print on a small flock with a problem on
// every list: the options choose the lists, the identities print one list
// after another, and the attention detail prints each list's overdue
// report; the window closes after Print, and after a cancelled choice.
#include "inflock/ui/potentialproblemanimals.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include <cstdlib>
#include <filesystem>

#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GUSER11A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB09.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/flockbreedrow.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "ui/browseview.h"
#include "ui/procedurewindow.h"
#include "ui/reportfixture.h"
#include "ui/reportpainter.h"
#include "ui/reportpreview.h"

using namespace vlk;
using namespace vlk::dict;

// Drives a real PotentialProblemWindow over a small seeded data set and checks what it shows and
// prints. One data set, built before the first test and shared through set_, serves every slot, so
// a slot that adds a row must take it out again. Printing tests go through print, which answers
// the modal dialogs from a driver callback and collects one title per preview; the slots then
// compare that list with the lists they ticked.
class PotentialProblemPrintTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    DataContext& ctx() { return *set_->ctx; }
    // Read once, so the seeded dates and the visit date all count from the same day.
    const Date today = Date::today();

    // Prints through the window: ticks `options` in the print options with
    // `type`, and keeps the title of every page document previewed.
    void print(QStringList& titles, const std::vector<int>& options, char type, bool cancel = false,
               const std::filesystem::path& pdf = {})
    {
        inflock::PotentialProblemWindow window(ctx(), set_->dir.path() / "settings.ini");
        window.show();
        QVERIFY(window.printButton()->isEnabled());
        QCOMPARE(window.printButton()->toolTip(), QStringLiteral("Print Animals with a Potential Problem"));
        // The driver stands in for the user at each modal dialog raised by the click below. It
        // captures locals by reference, so it must be cleared before print returns.
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* options_ = dynamic_cast<inflock::PrintOptionsDialog*>(&dialog)) {
                // Options are numbered from 1, matching the lists from left to right in the
                // expected titles. A click toggles, so this counts on each box starting unticked.
                for (int n : options) options_->option(n)->click();
                options_->reportType(type)->click();
                (cancel ? options_->cancelButton() : options_->okButton())->click();
                return;
            }
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                const reports::PageDocument& doc = preview->document();
                QString title;
                // The title is taken as the first text on page one that is both bold and
                // underlined. With no such text an empty title is still appended, so the number of
                // titles always equals the number of previews.
                for (const auto& item : doc.pages.at(0).items)
                    if (const auto* t = std::get_if<reports::TextItem>(&item); t && t->font.bold && t->font.underline) {
                        title = QString::fromStdString(t->text);
                        break;
                    }
                titles << title;
                // Only the first preview is written out: its title has just been appended, so the
                // size is 1 then and larger for later ones. An empty string from writePdf means
                // success.
                if (!pdf.empty() && titles.size() == 1) QCOMPARE(ui::writePdf(doc, pdf), QString());
                dialog.reject();
            }
        });
        window.printButton()->click();
        ui::setModalDriver({});
        // Holds for the cancelled choice too, since both paths come through here.
        QVERIFY(!window.isVisible());
    }

private slots:
    void initTestCase()
    {
        set_ = std::make_unique<test::QtDataSet>("problemprint");
        QCOMPARE(test::addFlockBreedRow(ctx(), 1, 1, "DOP"), 0);
        const std::uint16_t ewe = common::FindSystemCode(ctx(), "GENC", "000", "001").number;
        WriteScope scope(ctx());
        auto a = ctx().access<ADATA01A>();
        auto w = ctx().access<WRKTAB09>();
        // One letter per animal, and the letter picks the list. A stands twice, so animals 1 and 2
        // share the first list and the other five lists get one animal each: seven animals, six
        // lists.
        const char letters[] = "AABCDEF";
        for (int n = 1; n <= 7; ++n) {
            // True for animals 4 (C) and 6 (E), whose lists are the two theave lists. They get no
            // lactation number and no last lambing date; the others get both.
            const bool theave = letters[n - 1] == 'C' || letters[n - 1] == 'E';
            a->clear();
            a.rec().ANIMNUMB = static_cast<std::uint32_t>(n);
            a.rec().HRDNUMB = 1;
            a.rec().IDENNUMB = "PP-" + std::to_string(n);
            a.rec().BRDCODE = "DOP";
            a.rec().GENDER = ewe;
            a.rec().BRTDATE = today.addDays(-800);
            if (!theave) {
                a.rec().LACTNUMB = 2;
                a.rec().LASTCALFDATE = today.addDays(-200);
            }
            // Each animal is overdue by its own number of days: animal 3 was due three days ago.
            // The work row's DUEDATE below repeats the same day.
            a.rec().EXPCALFDATE = today.addDays(-n);
            a.rec().PROJDRYDATE = today.addDays(-10);
            QCOMPARE(a->insert(), 0);
            w->clear();
            w.rec().GROUPCODE = std::string(1, letters[n - 1]);
            w.rec().GRPBREAK = w.rec().GROUPCODE;
            // Sorts by list first and identity second: animal 3 gets "B-PP-3".
            w.rec().STRSORT = w.rec().GROUPCODE + "-" + a.rec().IDENNUMB;
            w.rec().IDENNUMB = a.rec().IDENNUMB;
            w.rec().INTNUMB = a.rec().ANIMNUMB;
            w.rec().DUEDATE = today.addDays(-n);
            w.rec().GROUPDESC = "Due Date: " + std::to_string(n);
            QCOMPARE(w->insert(), 0);
        }
        QCOMPARE(scope.commit(), 0);
    }
    void cleanup()
    {
        // Runs after every slot, a failed one included, so no driver is carried into the next
        // test.
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }
    void cleanupTestCase() { set_.reset(); }

    // The six lists stand three side by side: the window is wide enough for
    // each to show its identities and due dates whole, when it first opens
    // and when it comes back from a place kept narrower.
    void everyListShowsItsDueDatesWhole()
    {
        // A settings file of its own, so the narrowed width kept here does not reach the windows
        // of the other tests. The first pass finds nothing kept; the second opens on what the
        // first left.
        const std::filesystem::path settings = set_->dir.path() / "opening.ini";
        for (const bool narrowed : {false, true}) {
            inflock::PotentialProblemWindow window(ctx(), settings);
            window.show();
            // Column and viewport widths are measured only once the window is really on screen and
            // laid out.
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            for (std::size_t i = 0; i < 6; ++i) {
                QTableView* table = window.list(i).table();
                int columns = 0;
                for (int c = 0; c < table->model()->columnCount(); ++c)
                    if (!table->isColumnHidden(c)) columns += table->columnWidth(c);
                QVERIFY2(columns <= table->viewport()->width(),
                         qPrintable(QStringLiteral("%1list %2: columns %3 px in %4 px")
                                        .arg(narrowed ? "narrowed, " : "")
                                        .arg(i + 1)
                                        .arg(columns)
                                        .arg(table->viewport()->width())));
            }
            // Kept at the width it had before it grew.
            window.setMinimumWidth(0);
            // The minimum width has to be dropped first, because Qt will not resize a widget below
            // it.
            window.resize(630, window.height());
            window.reject();
        }
    }

    // The next visit is shown only, on aqua as every such field, and turns
    // green on the day of the visit.
    void theNextVisitIsShownOnlyAndGreenOnItsDay()
    {
        // Builds a new window per call, so each call reads the visit afresh. A missing or editable
        // field gives an invalid colour, which equals neither expected one, so one comparison
        // checks both the colour and that the field is shown only.
        const auto shownBase = [&] {
            inflock::PotentialProblemWindow window(ctx(), set_->dir.path() / "settings.ini");
            auto* visit = window.findChild<QLineEdit*>(QStringLiteral("nextVisit"));
            if (!visit) return QColor();
            const bool shownOnly = visit->isReadOnly() && visit->focusPolicy() == Qt::NoFocus;
            const QColor base = visit->palette().color(QPalette::Base);
            window.reject();
            return shownOnly ? base : QColor();
        };
        QCOMPARE(shownBase(), QColor(0x00, 0xFF, 0xFF));
        {
            // The block commits and closes this scope before the next window looks for the visit.
            WriteScope scope(ctx());
            auto v = ctx().access<GUSER11A>();
            v->clear();
            v.rec().SCHVETDATE = today;
            QCOMPARE(v->insert(), 0);
            QCOMPARE(scope.commit(), 0);
        }
        QCOMPARE(shownBase(), QColor(0x00, 0xFF, 0x00));
        // Takes the visit out again, found by its date key, so later slots see the data set as it
        // was seeded.
        WriteScope scope(ctx());
        auto v = ctx().access<GUSER11A>();
        v->clear();
        v.rec().SCHVETDATE = today;
        QCOMPARE(v->fetch(GUVET::SCHVETDATEK), 0);
        QCOMPARE(v->remove(), 0);
        QCOMPARE(scope.commit(), 0);
    }

    void theIdentitiesPrintListByList()
    {
        QStringList titles;
        print(titles, {1, 2, 3, 4, 5, 6}, 'O');
        // Seven animals give six titles, because both A animals print under the first. The weaning
        // title carries "(DTW)" here but not in the attention detail.
        QCOMPARE(titles, (QStringList{"Potential Problem Animal List - Lambing Overdue",
                                      "Potential Problem Animal List - Wean Overdue (DTW)",
                                      "Potential Problem Animal List - Theaves Breeding Overdue",
                                      "Potential Problem Animal List - Ewes Breeding Overdue",
                                      "Potential Problem Animal List - Theaves Not in Lamb",
                                      "Potential Problem Animal List - Ewes Not in Lamb"}));
        QVERIFY(set_->port.messages().empty());
    }

    void theAttentionDetailPrintsEachListsOverdueReport()
    {
        const std::filesystem::path pdf = set_->dir.path() / "lambingoverdue.pdf";
        QStringList titles;
        print(titles, {1, 2, 3, 4, 5, 6}, 'A', false, pdf);
        QCOMPARE(titles, (QStringList{"Potential Problem Animal List - Lambing Overdue",
                                      "Potential Problem Animal List - Wean Overdue",
                                      "Potential Problem Animal List - Theaves Breeding Overdue",
                                      "Potential Problem Animal List - Ewes Breeding Overdue",
                                      "Potential Problem Animal List - Theaves Not in Lamb",
                                      "Potential Problem Animal List - Ewes Not in Lamb"}));
        // The detail rows are the window's scratch rows: gone once it printed.
        QCOMPARE(ctx().manager(WRKTAB01_decl).recordCount(), std::int64_t{0});
        // Copies the page out for viewing only when the variable names a folder; unset or empty
        // skips it. Overwriting lets a repeated run succeed.
        if (const char* folder = std::getenv("VLK_SCREENSHOTS"); folder && *folder)
            std::filesystem::copy_file(pdf, std::filesystem::path(folder) / "lambingoverdue.pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        // The saved file is the lambing list, so both A animals, PP-1 and PP-2, must be on its
        // first page. A failure prints the whole page text.
        const QString page = test::pdfPageText(pdf, 1);
        for (const char* shown : {"Potential Problem Date: ", "PP-1", "PP-2", "Records Printed .:"})
            QVERIFY2(page.contains(QString::fromUtf8(shown)), qPrintable(page));
    }

    void aChosenListAloneAndACancelPrintNothingElse()
    {
        QStringList one;
        // Only list 4 is ticked though every list has an animal, so a single title shows that
        // unticked lists stay out.
        print(one, {4}, 'A');
        QCOMPARE(one, QStringList{"Potential Problem Animal List - Ewes Breeding Overdue"});
        QStringList none;
        // Two lists are ticked before the cancel, so the empty result comes from the cancel and
        // not from an empty choice.
        print(none, {1, 2}, 'O', true);
        QCOMPARE(none, QStringList{});
    }
};

// The test class is declared in this source file, so its moc output has to be included here as
// well for Q_OBJECT to link.
VLK_QTEST_MAIN(PotentialProblemPrintTest)
#include "potentialproblemanimals_test.moc"
