// The attention list's print window as a user works it from Reports >
// Attention List: compiled for a small flock, a condensed 1st PD list and the
// full-detail cards go to the preview; the report type locks the categories
// it does not offer, Print refuses without a category or without the lines
// per page the stockman list needs, and the health-activity report types are
// chosen in their own small windows.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <cstdlib>
#include <memory>

#include "attention/printform.h"
#include "common/codes/codes.h"
#include "common/ui/ticklistwindows.h"
#include "attention/fillrun.h"
#include "attention/ui/attentionwindows.h"
#include "attention/ui/optionboxes.h"
#include "attention/ui/printwindow.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "reportengine/pagedocument.h"
#include "attentionflock.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/tempdir.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/reportfixture.h"
#include "ui/reportpainter.h"
#include "ui/reportpreview.h"

using namespace vlk;
using namespace vlk::dict;
using attention::PrintWindow;

namespace {

// Drives the attention print window by clicks, either from the browse's buttons or on a window
// built directly over a small test flock, and checks ticks, locks, messages and printed text. A
// modal window blocks the click that opens it, so a test installs its modal driver first and the
// driver answers from inside that click. Previews are turned into text by Previews and compared
// once the run has returned. Categories, filters and sections are numbered from 1, radio options
// and tabs from 0. Checks of keyboard focus rely on activate() having made the window active.
QPushButton* buttonOf(QWidget& window, const QString& text)
{
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// Shown and active, as a modal window the browse opens is.
bool activate(QWidget& w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    // False when the window has not become active in time. Callers verify the result, because
    // hasFocus() is false for a widget of an inactive window, whatever the code under test did.
    return QTest::qWaitForWindowActive(&w);
}

// The index counts from 0 in child order, so adding or moving a radio button shifts the numbers
// the tests use: 0 stockman, 1 Shortened, 2 Condensed, 4 full detail. An index past the end gives
// null, as value() does.
QRadioButton* option(PrintWindow& w, int group, int index)
{
    return w.control(group)->findChildren<QRadioButton*>().value(index);
}

// Two ewes mated 30 days ago, not yet examined.
struct Flock : test::AttentionFlock {
    Flock() : AttentionFlock("attentionprint")
    {
        addMatedEwe(10, "DP-0010");
        addMatedEwe(11, "DP-0011");
    }
    // Reports > Attention List, as the menu starts it.
    ui::MaintenanceBrowse* open()
    {
        if (!host.startProcedure(QStringLiteral("BrwAttentionList"))) return nullptr;
        // The started procedure is not handed back, so the browse is looked up among the
        // application's top-level windows by its type.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* browse = dynamic_cast<ui::MaintenanceBrowse*>(w)) return browse;
        return nullptr;
    }
    void setLinesPerPage(std::uint8_t lines)
    {
        // Changes the first system parameter record in physical order. The update needs the record
        // read by next() just before it. A failure ends the run through qFatal, since a QVERIFY in
        // a helper would leave the helper alone and let the test carry on.
        auto s = ctx().access<GDATA03A>();
        s->setPhysicalOrder();
        if (s->next() != 0) qFatal("system parameters");
        s.rec().LINESPPP = lines;
        if (s->update() != 0) qFatal("lines per page");
    }
};

// Each preview's page text (through a PDF, kept where the screenshots go).
struct Previews {
    std::filesystem::path folder;
    // Gains one entry per preview taken, so its size counts previews and not sheets of paper.
    QStringList pages;
    QStringList captions;
    void take(ui::ReportPreview& preview, const char* name)
    {
        captions << preview.windowTitle();
        // The number of previews taken so far goes in front of the name, so two previews taken
        // under one name keep separate files: the two fertility lists become
        // 0-attention-print-fertility.pdf and 1-attention-print-fertility.pdf.
        const std::filesystem::path pdf = folder / (std::to_string(pages.size()) + "-" + name);
        // An empty string from writePdf means the file was written; other text shows up in the
        // failed comparison.
        QCOMPARE(ui::writePdf(preview.document(), pdf), QString());
        if (test::screenshotsWanted())
            std::filesystem::copy_file(pdf, std::filesystem::path(std::getenv("VLK_SCREENSHOTS")) / pdf.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        pages << test::pdfPageText(pdf, 1);
        // Closing comes last, as the document is read from the preview above. It also ends the
        // modal call, so that the print can go on to its next list.
        preview.reject();
    }
};

}  // namespace

class PrintWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The 29 options as each window labels them: the compile window the
    // catalogue's captions with one leading blank in its groups (27 to 29 in
    // "General"), the marking and clearing windows the same captions in the
    // "... Related" boxes, the print window code and caption.
    void theOptionsAreLabelledAsEachWindowHasThem()
    {
        struct Case {
            attention::OptionLabels labels;
            const char* lastBox;
            const char* first;
            const char* last;
        };
        using attention::OptionLabels;
        const Case cases[] = {
            {OptionLabels::Compile, "General", " 1st PD Examination", " Low Semen Stock"},
            {OptionLabels::Category, "General Related", " 1st PD Examination", " Low Semen Stock"},
            {OptionLabels::Print, "General Related", "1PD - 1st PD Examination", "SEM - Low Semen Stock"},
        };
        for (const Case& c : cases) {
            ui::FilterDefinition def;
            // The callback does nothing because the definition is only inspected here; no window
            // is built from it and nothing is ticked.
            attention::addOptionBoxes(def, 0, c.labels, [](int, bool) {});
            QCOMPARE(def.boxes.size(), std::size_t{6});
            QStringList boxes;
            int options = 0;
            for (const ui::FilterBox& box : def.boxes) {
                boxes << box.caption;
                options += static_cast<int>(box.lines.size());
            }
            QCOMPARE(boxes, (QStringList{"Reproduction Related", "Lambing Related", "Medical Related",
                                         "Production Related", "Group Related", QString::fromLatin1(c.lastBox)}));
            // Counts one line per option over the six boxes. The print window's tick 30, which
            // stands for user entries, is not among these 29.
            QCOMPARE(options, 29);
            QCOMPARE(def.boxes.front().lines.front().front().text, QString::fromLatin1(c.first));
            QCOMPARE(def.boxes.front().lines[1].front().text,
                     c.labels == OptionLabels::Print ? QStringLiteral("2PD - 2nd PD or Post PD Heat Examination")
                                                     : QStringLiteral(" 2nd PD or Post PD Heat Examination"));
            QCOMPARE(def.boxes.back().lines.back().front().text, QString::fromLatin1(c.last));
        }
    }

    void cleanup()
    {
        // Qt Test runs this after each test, a failed one included. The drivers capture the tests'
        // locals by reference, so one left installed would reach into a finished test when the
        // next one opens a dialog.
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }

    void aCompiledListPrintsCondensedAndAsFullDetailCards()
    {
        Flock t;
        ui::MaintenanceBrowse* browse = t.open();
        QVERIFY(browse);
        // The handler is installed before the button is clicked, because the click does not return
        // until the compile window has closed.
        test::driveModal<attention::CompileWindow>([&](attention::CompileWindow& w) {
            // The ewes were mated 30 days ago, so an end 10 days ahead takes the list up to their
            // 40th day.
            w.setDate(attention::CompileWindow::kEnd, Date::today().addDays(10));
            // The answer has to be waiting before runPressed(), as a question raised during the
            // run is answered at once from the port.
            t.set.port.answer(Button::No);
            w.tick(1)->click();
            QVERIFY(w.runPressed());
        });
        buttonOf(*browse, QStringLiteral("Attention List Compilation"))->click();
        QCOMPARE(browse->model().rowCount(), 2);
        // Both ewes' entries marked for the cards.
        test::driveModal<attention::CategoryWindow>([&](attention::CategoryWindow& w) {
            w.tick(1)->click();
            w.runPressed();
        });
        buttonOf(*browse, QStringLiteral("Select All"))->click();

        Previews previews{t.set.dir.path(), {}, {}};
        // The checks in the driver run only if a dialog appears. Without this flag a print window
        // that failed to open would skip them without a word.
        bool opened = false;
        // One driver serves both kinds of dialog. The previews open while runPressed() is still at
        // work, so the driver is entered again from within its own print window branch.
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* w = dynamic_cast<PrintWindow*>(&dialog)) {
                opened = true;
                QCOMPARE(w->windowTitle(),
                         QStringLiteral("Select Attention List Categories whose entries should be Printed"));
                QCOMPARE(w->choice(PrintWindow::kReportType), 2);   // Condensed
                QCOMPARE(w->choice(PrintWindow::kSort), 1);         // Group + Identity
                // The first filter tick is "Do not Apply any Filter". It starts ticked, which is
                // why the filter after it is disabled.
                QVERIFY(w->ticked(PrintWindow::kFilter + 1));
                QVERIFY(!w->tick(PrintWindow::kFilter + 2)->isEnabled());
                // The sections belong to the full-detail cards, so they are locked under the
                // Condensed default.
                QVERIFY(!w->tick(PrintWindow::kSection + 1)->isEnabled());
                // The hint is what the layout asks for, not the size the window was given, so a
                // new control that pushes it past 1366 by 740 fails here.
                const QSize room = w->sizeHint();
                QVERIFY2(room.width() <= 1366 && room.height() <= 740,
                         qPrintable(QStringLiteral("%1x%2").arg(room.width()).arg(room.height())));
                QVERIFY(test::screenshot(*w, "attention-print-options.png"));
                w->tabs()->setCurrentIndex(1);
                w->tick(1)->click();
                QVERIFY(test::screenshot(*w, "attention-print-categories.png"));
                QVERIFY(w->runPressed());
            } else if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                previews.take(*preview, "attention-print-1pd.pdf");
            }
        });
        buttonOf(*browse, QStringLiteral("Print Attention List"))->click();
        QVERIFY(opened);
        QVERIFY(!previews.pages.isEmpty());
        // The previews are joined because the checks concern the whole print, however many lists
        // it was split into.
        const QString condensed = previews.pages.join(QLatin1Char('\n'));
        QVERIFY2(condensed.contains(QStringLiteral("1st PD Examination Attention List")), qPrintable(condensed));
        QVERIFY(condensed.contains(QStringLiteral("DP-0010")));
        QVERIFY(condensed.contains(QStringLiteral("DP-0011")));
        // Marks where the cards begin in the shared list: if the condensed print left one preview,
        // the cards start at index 1.
        const qsizetype firstPrint = previews.pages.size();

        // Full detail: the sections open, a lactation option at "Only Current Lactation" once its section is ticked.
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* w = dynamic_cast<PrintWindow*>(&dialog)) {
                // The report type is changed before the sections are touched, as they are disabled
                // until full detail is chosen.
                option(*w, PrintWindow::kReportType, 4)->click();
                QVERIFY(w->tick(PrintWindow::kSection + 1)->isEnabled());
                // Two locks follow one another: the report type opens the sections, and a ticked
                // section opens its lactation options.
                QVERIFY(!w->control(PrintWindow::kReproOptions)->isEnabled());
                w->tick(PrintWindow::kSection + 1)->click();
                w->tick(PrintWindow::kSection + 2)->click();
                QVERIFY(w->control(PrintWindow::kReproOptions)->isEnabled());
                QCOMPARE(w->choice(PrintWindow::kReproOptions), 0);
                // The form holds a letter rather than the button's index: the first button, index
                // 0, is stored as 'C'. Reordering the buttons would therefore change what is
                // printed.
                QCOMPARE(w->form().choices.reproOptions, 'C');
                QVERIFY(!w->tick(8)->isEnabled());   // 21D is not offered on a card
                // The button follows the report type. Here it ticks 1 to 4 and leaves 5 alone,
                // while under Shortened the same button stops at 3.
                w->button(PrintWindow::kGroup)->click();
                for (int n : {1, 2, 3, 4}) QVERIFY(w->ticked(n));
                QVERIFY(!w->ticked(5));
                QVERIFY(test::screenshot(*w, "attention-print-full-detail.png"));
                QVERIFY(w->runPressed());
            } else if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                // The screenshot has to come before take(), which closes the preview.
                QVERIFY(test::screenshot(*preview, "attention-print-cards-preview.png"));
                previews.take(*preview, "attention-print-cards.pdf");
            }
        });
        buttonOf(*browse, QStringLiteral("Print Attention List"))->click();
        QVERIFY(previews.pages.size() > firstPrint);
        const QString cards = previews.pages.mid(firstPrint).join(QLatin1Char('\n'));
        QVERIFY2(cards.contains(QStringLiteral("DP-0010")), qPrintable(cards));
        // The cards' preview is titled by the kind of list they print.
        QCOMPARE(previews.captions.last(), QStringLiteral("Report Preview - 1st PD Examination Attention List"));
    }

    void theReportTypeLocksWhatItDoesNotOfferAndPrintRefusesWhatCannotPrint()
    {
        Flock t;
        auto e = t.ctx().access<ADATT01A>();
        e->clear();
        e.rec().ANIMNUMB = 10;
        // Code 0 has no attention category of its own; the window shows such an entry under tick
        // 30, as the compiled categories below prove.
        e.rec().SATTCODE = 0;   // a user entry
        QCOMPARE(e->insert(), 0);
        // Set for the last step of this test, where the stockman list must refuse a zero. The
        // refusals before it have other causes.
        t.setLinesPerPage(0);
        // The settings file lies in the test's own folder, so choices saved by another run cannot
        // change the defaults the test starts from.
        PrintWindow w(t.ctx(), t.set.dir.path() / "settings.ini");
        QVERIFY(activate(w));

        // Nothing ticked: told, the categories shown, the window kept.
        QVERIFY(!w.runPressed());
        QCOMPARE(t.set.port.lastMessage().text,
                 std::string("      You must select at least one of the Report\r"
                             "Categories for which the attention list must be printed"));
        QCOMPARE(w.tabs()->currentIndex(), 1);

        // Shortened keeps the three PD lists only; back to Condensed they open, unticked.
        w.tick(12)->click();
        option(w, PrintWindow::kReportType, 1)->click();
        QVERIFY(!w.tick(12)->isEnabled() && !w.ticked(12));
        QVERIFY(w.tick(3)->isEnabled());
        w.button(PrintWindow::kGroup)->click();
        for (int n = 1; n <= 11; ++n) QCOMPARE(w.ticked(n), n <= 3);
        option(w, PrintWindow::kReportType, 2)->click();
        QVERIFY(w.tick(12)->isEnabled() && !w.ticked(12));
        // The compiled categories: the user entry's.
        w.button(PrintWindow::kCompiled)->click();
        // Exactly one tick is left. Categories 1 to 3, taken by the group button above, are gone,
        // so the button sets the ticks to what was compiled instead of adding to them.
        for (int n = 1; n <= 30; ++n) QCOMPARE(w.ticked(n), n == 30);

        // The filters open once "Do not Apply any Filter" is unticked, all unticked;
        // the breed entry with them only when its own filter is ticked.
        QVERIFY(w.entry(PrintWindow::kBreed)->isReadOnly());
        w.tick(PrintWindow::kFilter + 1)->click();
        QVERIFY(w.tick(PrintWindow::kFilter + 3)->isEnabled() && !w.ticked(PrintWindow::kFilter + 3));
        w.tick(PrintWindow::kFilter + 4)->click();
        QVERIFY(!w.entry(PrintWindow::kMinLactation)->isReadOnly());
        // Minimum 3 with maximum 1 is a range no animal can meet. Category 30 is still ticked, so
        // the refusal that follows is about the range and not about missing categories.
        w.setNumber(PrintWindow::kMinLactation, 3);
        w.setNumber(PrintWindow::kMaxLactation, 1);
        QVERIFY(!w.runPressed());
        QVERIFY(t.set.port.lastMessage().text.starts_with("The Maximum Lactation Number cannot be"));
        // Ticking "Do not Apply any Filter" again closes the entries. The 3 to 1 range then no
        // longer stops the run, which gets as far as the lines per page below.
        w.tick(PrintWindow::kFilter + 1)->click();
        QVERIFY(w.entry(PrintWindow::kMinLactation)->isReadOnly());

        // The stockman list without lines per page: told, the window kept, the focus on 1PD.
        option(w, PrintWindow::kReportType, 0)->click();
        QVERIFY(!w.runPressed());
        QVERIFY(t.set.port.lastMessage().text.starts_with(
            "The number of Lines per Column in the Systems Parameter Table is Zero..."));
        QVERIFY(w.isVisible());
        QVERIFY(!w.printed());
        // Holds only while the window is active, which is why it was activated at the start.
        QVERIFY(w.tick(1)->hasFocus());
    }

    void theFiltersTakeTheirValuesAsTheyAreLeft()
    {
        Flock t;
        PrintWindow w(t.ctx(), t.set.dir.path() / "settings.ini");
        QVERIFY(activate(w));
        w.tick(PrintWindow::kFilter + 1)->click();
        // Turns down whichever dialog opens next, here the flock window, as if the user had closed
        // it.
        ui::setModalDriver([](QDialog& dialog) { dialog.reject(); });

        // The flock window closed without a flock: told, the box stays ticked and every list comes out empty.
        w.tick(PrintWindow::kFilter + 2)->click();
        QCOMPARE(t.set.port.lastMessage().text,
                 std::string("Please Select at Least One Flock if\ryou want to Filter on Flock Number"));
        QVERIFY(w.ticked(PrintWindow::kFilter + 2));
        QVERIFY(w.form().choices.filters.flocks.empty());
        // The flock window took the activation away. The focus steps below need it back.
        QVERIFY(activate(w));
        // A second click unticks the flock filter, so its empty choice plays no part in the rest
        // of the test.
        w.tick(PrintWindow::kFilter + 2)->click();

        // The breed typed is shown with its name; the gender "2" reads "002" and locks the lactation filters.
        w.tick(PrintWindow::kFilter + 3)->click();
        QVERIFY(!w.entry(PrintWindow::kBreed)->isReadOnly());
        test::typeInto(w.entry(PrintWindow::kBreed), QStringLiteral("DOP"));
        // The entry is looked up when the focus leaves it, not while it is typed into. The tick
        // named here only receives the focus; it is not clicked.
        test::leaveFor(w.entry(PrintWindow::kBreed), w.tick(PrintWindow::kFilter + 5));
        QCOMPARE(w.form().choices.filters.breed, std::string("DOP"));
        QVERIFY(!w.text(PrintWindow::kBreedName).isEmpty());
        // Ticked before the gender is given, so that the gender has a lactation filter to untick
        // and not merely to disable.
        w.tick(PrintWindow::kFilter + 4)->click();
        w.tick(PrintWindow::kFilter + 5)->click();
        QVERIFY(w.entry(PrintWindow::kGender)->hasFocus());
        test::typeInto(w.entry(PrintWindow::kGender), QStringLiteral("2"));
        test::leaveFor(w.entry(PrintWindow::kGender), w.tick(PrintWindow::kFilter + 6));
        QCOMPARE(w.text(PrintWindow::kGender), QStringLiteral("002"));
        QVERIFY(!w.text(PrintWindow::kGenderDescription).isEmpty());
        // The form keeps the code's number, not the text "002" shown in the entry.
        QCOMPARE(w.form().choices.filters.gender, t.code("GENC", "002"));
        for (int f : {4, 9, 10}) QVERIFY(!w.tick(PrintWindow::kFilter + f)->isEnabled());
        QVERIFY(!w.ticked(PrintWindow::kFilter + 4));
        QVERIFY(w.entry(PrintWindow::kMinLactation)->isReadOnly());
    }

    void tickingFertilityChoosesItsActivitiesAndReportTypeAndPrintsAListForEach()
    {
        Flock t;
        // Adds a health activity of the fertility family. Its units decide whether the window
        // offers it: the one with empty units is left out, so two of the three below appear.
        const auto activity = [&](std::uint32_t n, const char* code, const char* description, const char* units) {
            auto a = t.ctx().access<GUSER02A>();
            a->clear();
            a.rec().AHNUMBER = n;
            a.rec().AHACODE = t.code("AHAC", "FER");
            a.rec().ACTCODE = code;
            a.rec().ACTDESC = description;
            a.rec().REPUNITS = units;
            QCOMPARE(a->insert(), 0);
        };
        activity(1, "SYN", "Synchronise the heats", "D");
        activity(2, "FLU", "Flushing ration", "W");
        activity(3, "ONC", "Once only", "");   // never offered
        // Ewe 10 gets activity 1 and ewe 11 activity 2. The lists come out by activity code, FLU
        // before SYN, so ewe 11's is printed first although her entry was added last.
        for (const auto& [ewe, act] : {std::pair{10u, 1u}, std::pair{11u, 2u}}) {
            auto e = t.ctx().access<ADATT01A>();
            e->clear();
            e.rec().ANIMNUMB = ewe;
            // The entry carries the FER of the attention codes, while the activities carry the FER
            // of the activity codes. These are separate code lists, so one number cannot stand in
            // for the other.
            e.rec().SATTCODE = t.code("ATTC", "FER");
            e.rec().AHNUMBER = act;
            e.rec().STRDATE = Date::today();
            e.rec().ENDDATE = Date::today().addDays(10);
            e.rec().STRDUEDATE = e.rec().ENDDUEDATE = Date::today().addDays(2);
            QCOMPARE(e->insert(), 0);
        }
        PrintWindow w(t.ctx(), t.set.dir.path() / "settings.ini");
        QVERIFY(activate(w));
        w.tabs()->setCurrentIndex(1);

        // The activity window left without a choice: told, the category unticked.
        ui::setModalDriver([](QDialog& dialog) { dialog.reject(); });
        w.tick(14)->click();
        QVERIFY(!w.ticked(14));
        QCOMPARE(t.set.port.lastMessage().text,
                 std::string("Please Select at least one Fertility Health Activity\r"
                             "record to Print any related Attention List Information."));

        Previews previews{t.set.dir.path(), {}, {}};
        int offered = 0;
        QString reportTypeCaption;
        // The activity list and the report type window open during the click on category 14, the
        // previews later, during runPressed(). One driver covers both moments.
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* list = dynamic_cast<common::QueueTickList*>(&dialog)) {
                offered = list->model().rowCount();
                list->selectAllButton()->click();
                QVERIFY(test::screenshot(*list, "attention-print-activities.png"));
                list->okButton()->click();
            } else if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                previews.take(*preview, "attention-print-fertility.pdf");
            } else if (auto* type = dynamic_cast<ui::FilterWindow*>(&dialog)) {
                reportTypeCaption = type->windowTitle();
                QVERIFY(test::screenshot(*type, "attention-print-fertility-type.png"));
                // Run with the first option left as it is, which the form then records as type 1.
                QVERIFY(type->runPressed());   // a list per activity
            }
        });
        w.tick(14)->click();
        QCOMPARE(offered, 2);
        QCOMPARE(reportTypeCaption, QStringLiteral("Select Fertility Report Type..."));
        QVERIFY(w.ticked(14));
        // The choice is held in code order, not number order: FLU is activity 2 and SYN is
        // activity 1, hence 2 before 1.
        QCOMPARE(w.form().choices.chosen(attention::HealthFamily::Fertility), (std::vector<std::uint32_t>{2, 1}));
        QCOMPARE(w.form().choices.reportTypeOf(attention::HealthFamily::Fertility), std::uint8_t{1});
        QVERIFY(test::screenshot(w, "attention-print-medical.png"));

        QVERIFY(w.runPressed());
        // A list per activity in code order: the flushing ration's, then the synchronisation's.
        QCOMPARE(previews.pages.size(), 2);
        QVERIFY2(previews.pages[0].contains(QStringLiteral("Flushing ration")), qPrintable(previews.pages[0]));
        QVERIFY(previews.pages[0].contains(QStringLiteral("DP-0011")));
        // The absence matters as much as the presence: a list that ignored its activity would show
        // both ewes and still pass the check above.
        QVERIFY(!previews.pages[0].contains(QStringLiteral("DP-0010")));
        QVERIFY2(previews.pages[1].contains(QStringLiteral("Synchronise the heats")), qPrintable(previews.pages[1]));
        QVERIFY(previews.pages[1].contains(QStringLiteral("DP-0010")));
    }

    void selectingAllMedicalAsksForEachFamilysActivitiesAndTheEndocrineQuestion()
    {
        Flock t;
        // The families get the numbers 1 to 4 in the order of the loop, so the endocrine activity
        // is 4, the value expected in the form at the end.
        std::uint32_t number = 1;
        for (const char* family : {"FER", "INO", "MNG", "EDC"}) {
            auto a = t.ctx().access<GUSER02A>();
            a->clear();
            a.rec().AHNUMBER = number++;
            a.rec().AHACODE = t.code("AHAC", family);
            a.rec().ACTCODE = family;
            a.rec().REPUNITS = "M";
            QCOMPARE(a->insert(), 0);
        }
        PrintWindow w(t.ctx(), t.set.dir.path() / "settings.ini");
        QVERIFY(activate(w));
        w.tabs()->setCurrentIndex(1);
        QStringList asked;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* list = dynamic_cast<common::QueueTickList*>(&dialog);
            // Selecting a whole group must not ask for report types, so a dialog other than an
            // activity list fails the test.
            QVERIFY2(list, "no report-type dialog in the batch selection");
            asked << list->windowTitle();
            // Nothing chosen for the management activities.
            if (asked.size() == 3) return list->reject();
            list->selectAllButton()->click();
            list->okButton()->click();
        });
        t.set.port.answer(Button::Yes);   // the lactating animals too
        w.button(PrintWindow::kGroup + 2)->click();
        // Five windows for four families: the follow-up activities are asked for as well, and
        // there all four activities are offered and taken.
        QCOMPARE(asked.size(), 5);
        const auto& messages = t.set.port.messages();
        // Checked first because size() is unsigned: with fewer than two messages the index below
        // would wrap round to a huge number.
        QVERIFY(messages.size() >= 2);
        // The question while the families are asked, the warning once the window shows their ticks.
        QCOMPARE(messages[messages.size() - 2].caption, std::string("Endocrine System Related Question"));
        QCOMPARE(messages.back().text, std::string("At least one Management Health Activity record has to be\r"
                                                   "Selected to Print any related Attention List Information."));
        QCOMPARE(w.focusWidget(), w.tick(16));
        for (int n = 14; n <= 21; ++n) QCOMPARE(w.ticked(n), n != 16);
        // Type 3 is set although no report type window was shown.
        QCOMPARE(w.form().choices.reportTypeOf(attention::HealthFamily::Endocrine), std::uint8_t{3});
        QCOMPARE(w.form().choices.chosen(attention::HealthFamily::Endocrine), (std::vector<std::uint32_t>{4}));
        QCOMPARE(w.form().choices.chosen(attention::HealthFamily::FollowUp).size(), std::size_t{4});
    }

    void theHealthActivityReportTypesAnswerTheirChoice()
    {
        test::TempDir dir{"attreporttypes"};
        const auto settings = dir.path() / "settings.ini";
        // Prepares the answer to the next report type window. A chosen index of -1 leaves the
        // first option as it stands; ok tells running from cancelling.
        const auto answer = [](int chosen, bool ok) {
            // Both values are captured by copy, since the handler runs after this lambda has
            // returned and its parameters are gone.
            test::driveModal<ui::FilterWindow>([chosen, ok](ui::FilterWindow& w) {
                const auto options = w.findChildren<QRadioButton*>();
                QVERIFY(options.value(0)->isChecked());
                if (chosen >= 0) options.value(chosen)->click();
                if (ok)
                    w.runPressed();
                else
                    w.reject();
            });
        };
        answer(-1, true);
        QCOMPARE(attention::SelFERReportTypes(settings), std::uint8_t{1});
        answer(1, true);
        QCOMPARE(attention::SelINOReportTypes(settings), std::uint8_t{2});
        // The result is the option's index plus one, so index 2 gives 3. That leaves 0 free to
        // mean cancelled.
        answer(2, true);
        QCOMPARE(attention::SelEDCReportTypes(settings), std::uint8_t{3});
        // An option is picked and the window then cancelled: the answer must be 0, not the 2 that
        // the picked option would give.
        answer(1, false);
        QCOMPARE(attention::SelMNGReportTypes(settings), std::uint8_t{0});
        int shown = 0;
        test::driveModal<ui::FilterWindow>([&shown](ui::FilterWindow& w) {
            shown = static_cast<int>(w.findChildren<QRadioButton*>().size());
            QCOMPARE(w.windowTitle(), QStringLiteral("Select Endocrine Report Type..."));
            w.reject();
        });
        QCOMPARE(attention::SelEDCReportTypes(settings), std::uint8_t{0});
        QCOMPARE(shown, 3);
    }
};

// The class is declared in a source file, so the code moc generates for it has to be included
// here, after the class.
VLK_QTEST_MAIN(PrintWindowTest)
#include "printwindow_test.moc"
