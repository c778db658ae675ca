// The lambing windows on a new data set: a new user opens a ewe's lambings
// from the list of animals as its popup opens them, records the birth of her
// twins through the lambing form and its Multiple Lambs list, finds both
// lambs in the master animal browse and under the ewe in the progeny browse,
// and exports the progeny list; and the windows' own refusals.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "animals/ui/animalwindows.h"
#include "common/ui/animalframe.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP01B.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GUSER07A.h"
#include "dictionary/generated/GUSER07B.h"
#include "dictionary/globals.h"
#include "lambing/lambingbrowse.h"
#include "lambing/lambingform.h"
#include "lambing/ui/lambingwindows.h"
#include "runtime/bulkinsert.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/exportfolder.h"
#include "support/flockbreedrow.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/otherstation.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/lookupwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/recordsadded.h"
#include "ui/reportfixture.h"
#include "ui/reportpainter.h"
#include "ui/reportpreview.h"
#include "ui/updateform.h"

using namespace vlk;
using namespace vlk::dict;
using common::AnimalFrame;
using ui::UpdateForm;

namespace {

// The texts the program shows, word for word.
const std::string kEditLambingWarning = "Editing a Lambing Record does NOT Alter\r"
    "the Master Animal record's information...\r"
    "\r"
    "It must be Edited Manually when Applicable !";

constexpr std::uint32_t kEwe = 1;
constexpr std::uint32_t kRam = 2;
constexpr std::uint32_t kSecondEwe = 3;

Date lambDay()
{
    return Date::today().addDays(-10);
}

QString shown(Date date)
{
    return QString::fromStdString(std::string(clip(trimmed(Picture::parse("@d06B")->format(date)))));
}

QLineEdit* entry(UpdateForm& form, const char* label)
{
    QLineEdit* edit = form.editor(QString::fromUtf8(label));
    if (!edit) qFatal("no field %s", label);
    return edit;
}

// Types into the field and leaves it as Tab would, so that its rules run.
void type(UpdateForm& form, QLineEdit* edit, const QString& text)
{
    test::typeInto(edit, text);
    test::leaveFor(edit, form.okButton());
}

void type(UpdateForm& form, const char* label, const char* text)
{
    type(form, entry(form, label), QString::fromUtf8(text));
}

// The window of `procedure` the host opened last.
template <class Window>
Window* opened(const char* procedure)
{
    Window* found = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* window = dynamic_cast<Window*>(w); window && window->isVisible())
            if (const auto* p = ui::ProcedureWindow::of(*window); p && p->procedure() == procedure) found = window;
    return found;
}

QString cell(ui::ListPane& list, int row, int column)
{
    return list.model().data(list.model().index(row, column)).toString();
}

}  // namespace

class LambingWindowsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    std::unique_ptr<test::QtProcedureHost> host_;
    DataContext& ctx() { return *set_->ctx; }
    QString lastText() { return QString::fromStdString(set_->port.lastMessage().text); }

    std::uint16_t code(const char* category, const char* value)
    {
        return common::FindSystemCode(ctx(), category, "000", value).number;
    }
    void addSheep(std::uint32_t number, const char* identity, const char* name, const char* gender,
                  const std::function<void(ADAMD::Record&)>& more = {})
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        ADAMD::Record& r = a.rec();
        r.ANIMNUMB = number;
        r.HRDNUMB = 1;
        r.BRDCODE = "DOP";
        r.IDENNUMB = identity;
        r.NAME = name;
        r.GENDER = code("GENC", gender);
        r.INHRDSTATUS = code("CANC", "001");
        r.FERTSTATUS = 1;
        r.BRTDATE = lambDay().addDays(-3 * 365);
        if (more) more(r);
        QCOMPARE(a->insert(), 0);
    }
    // A ewe that lambed once and was diagnosed pregnant to the ram since.
    void addPregnantEwe(std::uint32_t ewe = kEwe, const char* identity = "EWE-1", const char* name = "Bella")
    {
        addSheep(ewe, identity, name, "001", [](ADAMD::Record& r) {
            r.LACTNUMB = 1;
            r.LASTCALFDATE = lambDay().addDays(-400);
            r.PREGSTATUS = 1;
            r.EXPCALFDATE = lambDay();
        });
        auto m = ctx().access<ADREP02A>();
        m->clear();
        ADOES::Record& r = m.rec();
        r.OESNUMB = ewe;
        r.ANIMNUMB = ewe;
        r.LACTNUMB = 1;
        r.OESDATE = r.MATDATE = lambDay().addDays(-146);
        r.SIRENUMB = kRam;
        r.IMPREGNATION = code("IMPC", "001");
        r.PDRESULT = 1;
        r.PDDATE = r.MATDATE.addDays(40);
        QCOMPARE(m->insert(), 0);
    }
    // A layout of the master-animal category with the lambs' identity and name.
    void addLayout()
    {
        auto h = ctx().access<GUSER07A>();
        h->clear();
        h.rec().REPNUMB = 1;
        h.rec().REPIDEN = "PROGENY";
        h.rec().REPDESC = "Progeny list";
        h.rec().REPCATEG = code("UDRC", "001");
        h.rec().REPSORTSEQ = "A";
        QCOMPARE(h->insert(), 0);
        std::int16_t seq = 0;
        for (const auto& [field, heading] :
             {std::pair{"ADAMD:IDENNUMB", "Identity"}, std::pair{"ADAMD:NAME", "Name"}}) {
            auto f = ctx().access<GDATA00D>();
            f->clear();
            f.rec().PREFIXFIELD = field;
            QCOMPARE(f->fetch(GDFLD::PREFIXFIELDK), 0);
            auto c = ctx().access<GUSER07B>();
            c->clear();
            c.rec().REPNUMB = 1;
            c.rec().SEQNUMB = ++seq;
            c.rec().FLDNUMB = f.rec().FLDNUMB;
            c.rec().HEADLINE1 = heading;
            c.rec().PICTURE = "@s14";
            c.rec().PRTWIDTH = 14;
            c.rec().SUMAVGFLD = "N";
            QCOMPARE(c->insert(), 0);
        }
    }
    // What the animal list's popup does: the animal handed over, the procedure started.
    AnimalFrame* start(const char* procedure, std::uint32_t animal)
    {
        GBL.ANIMNUMB = animal;
        GBL.FLKNUMB = 1;
        if (!host_->startProcedure(QString::fromUtf8(procedure))) return nullptr;
        AnimalFrame* frame = opened<AnimalFrame>(procedure);
        // Its worked-out lists are filled once it stands on the screen.
        if (frame && !QTest::qWaitFor([frame] { return frame->listsFilled(); })) return nullptr;
        return frame;
    }
    static void closeAll()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) w->close();
        QCoreApplication::processEvents();
    }

    // The new lambing up to its twin: the general tab as the user goes through it.
    void recordTheFirstLamb(UpdateForm& form)
    {
        QCOMPARE(form.windowTitle(), QStringLiteral("Add a Lambing Record for: EWE-1 - Bella"));
        type(form, "Lamb Date .:", shown(lambDay()).toUtf8().constData());
        QCOMPARE(entry(form, "Mating Date .:")->text(), shown(lambDay().addDays(-146)));
        QCOMPARE(entry(form, "Sire's Identity No .:")->text(), QStringLiteral("RAM-1"));
        QCOMPARE(entry(form, "Dam's Gestation Length.:")->text().trimmed(), QStringLiteral("146"));
        QCOMPARE(entry(form, "New Lactation Number .:")->text().trimmed(), QStringLiteral("2"));
        // One lamb: no Multiple Lambs tab.
        QVERIFY(!form.tabs()->isTabVisible(form.tabs()->count() - 1));
        type(form, "Progeny Born .:", "2");
        QVERIFY(form.tabs()->isTabVisible(form.tabs()->count() - 1));
        // The mating gave the lamb its flock: passed by, the breed's defaults come with it.
        QCOMPARE(form.description(ADREP::PROGHRDNUMB)->text(), QStringLiteral("Bergvlei"));
        for (const auto& [label, code] :
             {std::pair{"Lamb Status .:", "001"}, std::pair{"Dystokia Code .:", "010"},
              std::pair{"Country Code .:", "ZA"}, std::pair{"Colour Code .:", "000"}, std::pair{"Farm IDM .:", "003"},
              std::pair{"Official IDM .:", "010"}, std::pair{"Horn/Poll Code .:", "002"}})
            QCOMPARE(entry(form, label)->text(), QString::fromUtf8(code));
        type(form, "Gender Code .:", "1");
        QCOMPARE(entry(form, "Gender Code .:")->text(), QStringLiteral("001"));
        // A ewe lamb of a grade flock is to be registered.
        QCOMPARE(entry(form, "Req Registration .:")->text(), QStringLiteral("002"));
        type(form, "Req Registration .:", "002");
        QVERIFY(entry(form, "Lamb Date .:")->isReadOnly());
        type(form, form.editor(ADREP::PROGIDEN), QStringLiteral("LAMB-1"));
        type(form, "Name .:", "Lulu");
        QCOMPARE(entry(form, "Breed Code .:")->text(), QStringLiteral("DOP"));
        QVERIFY(test::screenshot(form, "lambingform-general.png"));
        form.tabs()->setCurrentIndex(1);
        QVERIFY(test::screenshot(form, "lambingform-groups.png"));
    }
    // The twin, a ram lamb, through the multiple-lamb form (or another lamb
    // of the birth).
    static void recordTheTwin(UpdateForm& twin, const char* identity = "LAMB-2", const char* name = "Leo",
                              const char* gender = "002")
    {
        QCOMPARE(twin.windowTitle(), QStringLiteral("Add a Lambing Record for: EWE-1 - Bella"));
        QCOMPARE(entry(twin, "Progeny's Flock Number .:")->text().trimmed(), QStringLiteral("1"));
        type(twin, "Progeny's Flock Number .:", "1");
        type(twin, "Gender Code .:", gender);
        type(twin, "Req Registration .:", "2");
        QCOMPARE(entry(twin, "Req Registration .:")->text(), QStringLiteral("002"));
        type(twin, twin.editor(ADMPL::PROGIDEN), QString::fromUtf8(identity));
        type(twin, "Name .:", name);
        QVERIFY(test::screenshot(twin, "multilambform.png"));
        twin.okButton()->click();
    }

    // The lambing form through its first lamb and the twin's insert; `then`
    // goes on with the form, `other` takes any other window that opens.
    void driveTwins(const std::function<void(UpdateForm&)>& then, const std::function<void(QDialog&)>& other = {})
    {
        ui::setModalDriver([this, then, other](QDialog& dialog) {
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) {
                if (other) other(dialog);
                return;
            }
            if (form->procedure().procedure() == "UpdMultiLambings") {
                recordTheTwin(*form);
                return;
            }
            form->activateWindow();
            recordTheFirstLamb(*form);
            QCOMPARE(form->list(0).run(Request::Insert), Response::Completed);
            then(*form);
        });
    }

private slots:
    void initTestCase()
    {
        lambing::registerLambingProcedures(ui::ProcedureRegistry::instance());
        animals::registerAnimalProcedures(ui::ProcedureRegistry::instance());
    }
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("lambingwindows");
        host_ = std::make_unique<test::QtProcedureHost>(*set_);
        QCOMPARE(test::addFlockKeeping(ctx(), 1, "Bergvlei", "DOP"), 0);
        GBL.TAGTYPE = "N";
        GBL.CURRENTLOGIN = "OWNER";
        addSheep(kRam, "RAM-1", "Brutus", "002");
        addPregnantEwe();
    }
    void cleanup()
    {
        ui::setModalDriver({});
        closeAll();
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        host_.reset();
        set_.reset();
        GBL.CURRENTLEVEL = 0;
    }

    void aNewUserRecordsTwinsAndFindsThemInTheLists()
    {
        AnimalFrame* lambings = start("BrwLambingStats", kEwe);
        QVERIFY(lambings);
        QCOMPARE(lambings->windowTitle(), QStringLiteral("Update Lambings for: EWE-1 - Bella"));
        QCOMPARE(lambings->list(0).model().rowCount(), 0);

        int forms = 0;
        driveTwins([&](UpdateForm& form) {
            ++forms;
            ui::ListPane& twins = form.list(0);
            QCOMPARE(twins.model().rowCount(), 1);
            QCOMPARE(cell(twins, 0, 1), QStringLiteral("LAMB-2"));
            QCOMPARE(cell(twins, 0, 3), QStringLiteral("002"));
            form.tabs()->setCurrentIndex(form.tabs()->count() - 1);
            QVERIFY(test::screenshot(form, "lambingform-multiplelambs.png"));
            form.okButton()->click();
        });
        QCOMPARE(lambings->list(0).run(Request::Insert), Response::Completed);
        QCOMPARE(forms, 1);
        QVERIFY(test::screenshot(*lambings, "lambingbrowse.png"));

        // Each lamb has a lambing of its own under the ewe, newest identity first.
        ui::ListPane& list = lambings->list(0);
        QCOMPARE(list.model().rowCount(), 2);
        QCOMPARE(cell(list, 0, 3), QStringLiteral("LAMB-2"));
        QCOMPARE(cell(list, 1, 3), QStringLiteral("LAMB-1"));
        QCOMPARE(cell(list, 1, 5), QStringLiteral("RAM-1"));
        QCOMPARE(lambings->panelField(QStringLiteral("Lactation Number .:"))->text(), QStringLiteral("2"));

        // An edit is warned about first and changes the lambing alone.
        ui::setModalDriver([&](QDialog& dialog) {
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) return;
            QCOMPARE(form->windowTitle(), QStringLiteral("Edit Lambing Record for: EWE-1 - Bella"));
            QVERIFY(entry(*form, "Lamb Date .:")->isReadOnly());
            QVERIFY(entry(*form, "Req Registration .:")->isReadOnly());
            QVERIFY(!form->tabs()->isTabVisible(form->tabs()->count() - 1));
            form->memoEditor(ADREP::Remarks)->setPlainText(QStringLiteral("Strong twins"));
            form->okButton()->click();
        });
        list.browse().setCurrentRow(1);
        QCOMPARE(list.run(Request::Change), Response::Completed);
        QCOMPARE(lastText(), QString::fromStdString(kEditLambingWarning));
        QCOMPARE(lambings->findChild<QPlainTextEdit*>()->toPlainText(), QStringLiteral("Strong twins"));
        // Its lamb has a master record: the lambing stays.
        QCOMPARE(list.run(Request::Delete), Response::Cancelled);
        QCOMPARE(lastText(), QStringLiteral("A Master Animal record was created for this Lambing...\r\rIt cannot be "
                                            "deleted while this reference exists !"));
        QCOMPARE(list.model().rowCount(), 2);

        // Both lambs are in the master animal browse.
        const auto* factory = ui::ProcedureRegistry::instance().window(QStringLiteral("BrwMasterAnimalRecords"));
        std::unique_ptr<ui::MaintenanceBrowse> master(
            dynamic_cast<ui::MaintenanceBrowse*>((*factory)(*host_, QString())));
        QVERIFY(master);
        for (const char* lamb : {"LAMB-1", "LAMB-2"}) {
            QVERIFY(master->browse().locate(QString::fromUtf8(lamb)));
            QCOMPARE(QString::fromStdString(
                         std::get<std::string>(master->model().value(master->browse().currentRow(), ADAMD::IDENNUMB))),
                     QString::fromUtf8(lamb));
        }

        // And in the ewe's progeny, with their totals.
        AnimalFrame* progeny = start("BrwProgenyRecords", kEwe);
        QVERIFY(progeny);
        QCOMPARE(progeny->windowTitle(), QStringLiteral("Browse Progeny Information for: EWE-1 - Bella"));
        ui::ListPane& lambs = progeny->list(0);
        QCOMPARE(lambs.model().rowCount(), 2);
        QCOMPARE(cell(lambs, 0, 1), QStringLiteral("LAMB-1"));
        QCOMPARE(cell(lambs, 0, 2), QStringLiteral("RAM-1"));
        QCOMPARE(cell(lambs, 0, 4), QStringLiteral("Female"));
        QCOMPARE(cell(lambs, 1, 1), QStringLiteral("LAMB-2"));
        QCOMPARE(cell(lambs, 1, 4), QStringLiteral("Male"));
        QCOMPARE(cell(lambs, 1, 6), QStringLiteral("Natural"));
        QCOMPARE(progeny->summary(0, 0)->text(), QStringLiteral("1"));
        QCOMPARE(progeny->summary(0, 1)->text(), QStringLiteral("1"));
        QCOMPARE(progeny->summary(0, 2)->text(), QStringLiteral("2"));
        QCOMPARE(progeny->summary(0, 3)->text(), QStringLiteral("2"));
        QVERIFY(test::screenshot(*progeny, "progenybrowse.png"));

        // A right click offers the views of the progeny; the frame goes on showing the ewe.
        QTableView* table = lambs.browse().table();
        QTest::mouseRelease(table->viewport(), Qt::RightButton, {},
                            table->visualRect(lambs.model().index(0, 0)).center());
        const auto menus = table->findChildren<QMenu*>();
        QCOMPARE(menus.size(), 1);
        QCOMPARE(menus.front()->actions().size(), 11);
        QAction* lambingView = nullptr;
        for (QAction* a : menus.front()->actions())
            if (a->objectName() == QStringLiteral("ViewLambingStatistics")) lambingView = a;
        QVERIFY(lambingView && lambingView->isEnabled());
        QCOMPARE(lambingView->text(), QStringLiteral("View Progeny's Lambing Statistics"));
        lambingView->trigger();
        QCoreApplication::processEvents();   // a menu's choice runs once its click has returned
        menus.front()->close();
        QCOMPARE(GBL.ANIMNUMB, kEwe);
        auto* view = opened<ui::MaintenanceBrowse>("ViewLambingStatistics");
        QVERIFY(view);
        QCOMPARE(view->windowTitle(), QStringLiteral("View Lambing Statistics for: LAMB-1 - Lulu"));
        QCOMPARE(view->model().rowCount(), 0);
        view->close();
        GBL.ANIMNUMB = kEwe;
        QVERIFY(host_->startProcedure(QStringLiteral("ViewLambingStatistics")));
        view = opened<ui::MaintenanceBrowse>("ViewLambingStatistics");
        QCOMPARE(view->windowTitle(), QStringLiteral("View Lambing Statistics for: EWE-1 - Bella"));
        QCOMPARE(view->model().rowCount(), 2);
        QVERIFY(!view->insertButton()->isVisible());
        QVERIFY(test::screenshot(*view, "lambingview.png"));
        view->close();

        // The export: the layout chosen, the file written into the export folder.
        addLayout();
        const std::filesystem::path folder = set_->dir.path() / "exports";
        std::filesystem::create_directories(folder);
        QVERIFY(test::setGeneralExportFolder(ctx(), folder.string()));
        ui::setModalDriver([](QDialog& dialog) {
            if (auto* lookup = dynamic_cast<ui::LookupWindow*>(&dialog)) lookup->selectHighlighted();
        });
        QPushButton* exportButton = progeny->findChild<QPushButton*>(QStringLiteral("EXPORTBTN"));
        QVERIFY(exportButton);
        exportButton->click();
        const std::filesystem::path file = folder / "PROGENY.CSV";
        QCOMPARE(lastText(), QString::fromStdString("2 Records was Exported to the File:\r" + file.string()));
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        QCOMPARE(QString::fromStdString(text.str()), QStringLiteral("\"Identity\",\"Name\"\r\n\"LAMB-1\",\"Lulu\"\r\n\"LAMB-2\",\"Leo\"\r\n"));

        // The print: the same layout under the ewe's heading, in the preview and on paper.
        const std::filesystem::path pdf = set_->dir.path() / "progeny.pdf";
        bool previewed = false;
        ui::setModalDriver([&](QDialog& dialog) {
            if (auto* lookup = dynamic_cast<ui::LookupWindow*>(&dialog)) lookup->selectHighlighted();
            if (auto* preview = dynamic_cast<ui::ReportPreview*>(&dialog)) {
                previewed = true;
                QCOMPARE(ui::writePdf(preview->document(), pdf), QString());
                dialog.reject();
            }
        });
        QPushButton* print = nullptr;
        for (QPushButton* b : progeny->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Print")) print = b;
        QVERIFY(print);
        print->click();
        QVERIFY(previewed);
        if (test::screenshotsWanted())
            std::filesystem::copy_file(pdf, std::filesystem::path(std::getenv("VLK_SCREENSHOTS")) / "progeny.pdf",
                                       std::filesystem::copy_options::overwrite_existing);
        const QString page = test::pdfPageText(pdf, 1);
        for (const char* printed :
             {"Progeny Information for: EWE-1 - Bella", "Identity", "LAMB-1", "Lulu", "LAMB-2", "Leo"})
            QVERIFY2(page.contains(QString::fromUtf8(printed)), qPrintable(page));
    }

    // The history key brings back what the forms saved last, in a later
    // opening: a triplet's form what its twin's row held, and the next ewe's
    // lambing what the triplets' lambing held.
    void theHistoryKeyBringsBackTheLastLambingAndLamb()
    {
        addPregnantEwe(kSecondEwe, "EWE-2", "Daisy");
        const auto press = [](QWidget* target) { QTest::keyClick(target, Qt::Key_Apostrophe, Qt::ControlModifier); };
        AnimalFrame* lambings = start("BrwLambingStats", kEwe);
        QVERIFY(lambings);
        int multiLambs = 0;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) return;
            if (form->procedure().procedure() == "UpdMultiLambings") {
                if (++multiLambs == 1) {
                    form->memoEditor(ADMPL::Remarks)->setPlainText(QStringLiteral("The smaller twin"));
                    recordTheTwin(*form);
                    return;
                }
                form->activateWindow();
                QCOMPARE(form->editor(ADMPL::PROGIDEN)->text(), QString());
                press(form->editor(ADMPL::PROGIDEN));
                QCOMPARE(form->editor(ADMPL::PROGIDEN)->text(), QStringLiteral("LAMB-2"));
                press(entry(*form, "Name .:"));
                QCOMPARE(entry(*form, "Name .:")->text().trimmed(), QStringLiteral("Leo"));
                press(form->memoEditor(ADMPL::Remarks));
                QCOMPARE(form->memoEditor(ADMPL::Remarks)->toPlainText(), QStringLiteral("The smaller twin"));
                recordTheTwin(*form, "LAMB-3", "Lola", "001");
                return;
            }
            form->activateWindow();
            if (form->windowTitle().contains(QStringLiteral("EWE-2"))) {
                for (const auto& [label, text] : {std::pair{"Name .:", "Lulu"}, std::pair{"Progeny Born .:", "3"}}) {
                    QLineEdit* edit = entry(*form, label);
                    edit->clear();
                    press(edit);
                    QCOMPARE(edit->text().trimmed(), QString::fromUtf8(text));
                }
                press(form->editor(ADREP::PROGIDEN));
                QCOMPARE(form->editor(ADREP::PROGIDEN)->text(), QStringLiteral("LAMB-1"));
                press(form->memoEditor(ADREP::Remarks));
                QCOMPARE(form->memoEditor(ADREP::Remarks)->toPlainText(), QStringLiteral("Triplets"));
                form->cancelButton()->click();
                return;
            }
            recordTheFirstLamb(*form);
            type(*form, "Progeny Born .:", "3");
            form->memoEditor(ADREP::Remarks)->setPlainText(QStringLiteral("Triplets"));
            QCOMPARE(form->list(0).run(Request::Insert), Response::Completed);
            QCOMPARE(form->list(0).run(Request::Insert), Response::Completed);
            QCOMPARE(form->list(0).model().rowCount(), 2);
            form->okButton()->click();
        });
        QCOMPARE(lambings->list(0).run(Request::Insert), Response::Completed);
        QCOMPARE(multiLambs, 2);
        QCOMPARE(lambings->list(0).model().rowCount(), 3);
        closeAll();

        AnimalFrame* next = start("BrwLambingStats", kSecondEwe);
        QVERIFY(next);
        QCOMPARE(next->list(0).run(Request::Insert), Response::Cancelled);
    }

    // A ewe of flock 65535: her flock and her lambs' stand whole, without a
    // separator, on the lambing form and on the multiple-lamb form.
    void flockNumbersStandWholeOnTheLambingForms()
    {
        {
            auto flock = ctx().access<HDATA01A>();
            flock->clear();
            flock.rec().HRDNUMB = 65535;
            flock.rec().HERDNAME = "Top Camp";
            QCOMPARE(flock->insert(), 0);
        }
        QCOMPARE(test::addFlockBreedRow(ctx(), 2, 65535, "DOP"), 0);
        {
            auto ewe = ctx().access<ADATA01A>();
            ewe->clear();
            ewe.rec().ANIMNUMB = kEwe;
            QCOMPARE(ewe->fetch(ADAMD::ANIMNUMBK), 0);
            ewe.rec().HRDNUMB = 65535;
            QCOMPARE(ewe->update(), 0);
        }
        AnimalFrame* lambings = start("BrwLambingStats", kEwe);
        QVERIFY(lambings);
        QStringList lambing, twin;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) return;
            if (form->procedure().procedure() == "UpdMultiLambings") {
                for (const char* label : {"Dam's Flock No .:", "Progeny's Flock Number .:"})
                    twin << entry(*form, label)->text().trimmed();
                form->cancelButton()->click();
                return;
            }
            form->activateWindow();
            type(*form, "Lamb Date .:", shown(lambDay()).toUtf8().constData());
            type(*form, "Progeny Born .:", "2");
            type(*form, "Progeny's Flock No .:", "65535");
            for (const char* label : {"Dam's Flock No .:", "Progeny's Flock No .:"})
                lambing << entry(*form, label)->text().trimmed();
            type(*form, "Gender Code .:", "1");
            type(*form, "Req Registration .:", "002");
            type(*form, form->editor(ADREP::PROGIDEN), QStringLiteral("LAMB-1"));
            type(*form, "Name .:", "Lulu");
            QCOMPARE(form->list(0).run(Request::Insert), Response::Cancelled);
            form->cancelButton()->click();
        });
        QCOMPARE(lambings->list(0).run(Request::Insert), Response::Cancelled);
        QCOMPARE(lambing, (QStringList{QStringLiteral("65535"), QStringLiteral("65535")}));
        QCOMPARE(twin, (QStringList{QStringLiteral("65535"), QStringLiteral("65535")}));
    }

    // The ewe's lamb of last season registered through the master record
    // form, then her twins lambed: the panel's count of her progeny agrees
    // with her progeny list.
    void theProgenyCountAfterTwinsAgreesWithTheList()
    {
        test::driveModal<UpdateForm>([](UpdateForm& form) {
            form.activateWindow();
            type(form, "Breed Code .:", "DOP");
            type(form, "Birth Date .:", shown(lambDay().addDays(-400)).toUtf8().constData());
            form.optionButton(ADAMD::STRUCTIDNO, QStringLiteral("F"))->click();
            type(form, form.editor(ADAMD::IDENNUMB), QStringLiteral("LAMB-0"));
            type(form, "Name .:", "Lisa");
            for (const auto& [label, code] :
                 {std::pair{"Gender Code .:", "001"}, std::pair{"Registration Status .:", "004"},
                  std::pair{"Identification Method .:", "003"}, std::pair{"Section .:", "091"},
                  std::pair{"Colour Code .:", ""}, std::pair{"Active Status .:", ""},
                  std::pair{"Sire's Identity Number .:", "RAM-1"},
                  std::pair{"Biological Dam's Identity Number .:", "EWE-1"}})
                type(form, label, code);
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            form.cancelButton()->click();
        });
        GBL.FLKNUMB = 1;
        ctx().GLOBALREQUEST = Request::Insert;
        QCOMPARE(animals::UpdMasterRecords(ctx(), nullptr, {}, nullptr), Response::Completed);

        AnimalFrame* lambings = start("BrwLambingStats", kEwe);
        QVERIFY(lambings);
        driveTwins([](UpdateForm& form) { form.okButton()->click(); });
        QCOMPARE(lambings->list(0).run(Request::Insert), Response::Completed);
        ui::setModalDriver({});

        AnimalFrame* progeny = start("BrwProgenyRecords", kEwe);
        QVERIFY(progeny);
        QCOMPARE(progeny->list(0).model().rowCount(), 3);
        QCOMPARE(progeny->summary(0, 2)->text(), QStringLiteral("3"));
        QCOMPARE(progeny->panelField(QStringLiteral("Number Progeny .:"))->text().trimmed(), QStringLiteral("3"));
    }

    // Two stations: A's lambing of the ewe, its twin captured, stands open
    // while B's lambing of her is stored. A's OK is refused as changed, naming
    // her and what A had typed, and the form is opened again on her as
    // stored, which asks about her lactation: a No leaves with nothing stored
    // and the twin's row gone; a Yes shows the form afresh on her with the
    // twin kept, and Cancel then takes the twin away.
    void aLambingOfADamLambedAtAnotherStationIsRefusedAsChanged()
    {
        test::OtherStation b(ctx().db().paths());
        QVERIFY2(b, b.error().c_str());
        AnimalFrame* lambings = start("BrwLambingStats", kEwe);
        QVERIFY(lambings);
        const auto damAt = [](DataContext& station, const std::function<void(ADAMD::Record&)>& change) {
            auto dam = station.access<ADATA01A>();
            dam->clear();
            dam.rec().ANIMNUMB = kEwe;
            QCOMPARE(dam->fetch(ADAMD::ANIMNUMBK), 0);
            change(dam.rec());
            QCOMPARE(dam->update(), 0);
        };
        ADAMD::Record asBefore{};
        damAt(ctx(), [&](ADAMD::Record& r) { asBefore = r; });
        for (const unsigned lactating : {Button::No, Button::Yes}) {
            bool refused = false;
            driveTwins([&](UpdateForm& form) {
                damAt(b.ctx(), [](ADAMD::Record& r) {
                    r.LACTNUMB = 2;
                    r.LASTCALFDATE = lambDay();
                    r.LACTSTATUS = 1;
                    r.PREGSTATUS = 0;
                    r.NUMBPROG = static_cast<std::uint16_t>(r.NUMBPROG + 1);
                });
                set_->port.clear();
                set_->port.answer(lactating);
                if (lactating == Button::Yes) set_->port.answer(Button::Yes);   // nor is she pregnant now
                form.okButton()->click();
                const auto told = set_->port.messages();
                QVERIFY2(told.size() >= 2, told.empty() ? "nothing told" : told.back().text.c_str());
                QCOMPARE(told[0].caption, ErrorManager::title(Msg::RecordChanged));
                // What the user typed is named, fields the form locked since
                // included; what the form filled in by itself is not.
                const std::string typedDate = "Lamb Date: " + shown(lambDay()).toStdString();
                for (const std::string& named :
                     {std::string("Dam: EWE-1"), std::string("What you had typed:"), typedDate,
                      std::string("Gender Code: 001"), std::string("Progeny Born: 2"), std::string("LAMB-1")})
                    QVERIFY2(told[0].text.find(named) != std::string::npos, told[0].text.c_str());
                for (const char* filled : {"Mating Date:", "Dam's Gestation Length:", "New Lactation Number:",
                                           "Lamb Status:", "Dystokia Code:", "Country Code:", "Colour Code:",
                                           "Farm IDM:", "Official IDM:", "Horn/Poll Code:", "Breed Code:",
                                           "Dam's Age:", "Service Code:", "Eye Pigmentation:",
                                           "Lamb Notification Type:", "Progeny Iden No:", "Progeny's Name:"})
                    QVERIFY2(told[0].text.find(filled) == std::string::npos, told[0].text.c_str());
                QVERIFY2(told[1].text.find("This Animal is still Lactating...") != std::string::npos,
                         told[1].text.c_str());
                refused = true;
                if (lactating == Button::No) {
                    QVERIFY(!form.isVisible());
                    return;
                }
                QVERIFY(form.isVisible());
                QCOMPARE(entry(form, "Lamb Date .:")->text().trimmed(), QString());
                QCOMPARE(ctx().access<ADREP01B>()->recordCount(), 1);
                form.cancelButton()->click();
            });
            QCOMPARE(lambings->list(0).run(Request::Insert), Response::Cancelled);
            QVERIFY(refused);
            QCOMPARE(ctx().access<ADREP01A>()->recordCount(), 0);
            QCOMPARE(ctx().access<ADREP01B>()->recordCount(), 0);
            damAt(ctx(), [&](ADAMD::Record& r) {
                QCOMPARE(r.LACTNUMB, 2);
                r = asBefore;
            });
        }
    }

    // A ewe lamb entered to be registered, then found aborted or stillborn:
    // OK refuses the registration and opens it again; "003" records the
    // lambing, its lamb status as typed, without a master record for the lamb.
    void aLambNotBornAliveIsRecordedWithoutItsMasterRecord_data()
    {
        QTest::addColumn<QString>("status");
        QTest::newRow("aborted") << QStringLiteral("012");
        QTest::newRow("stillborn") << QStringLiteral("021");
    }
    void aLambNotBornAliveIsRecordedWithoutItsMasterRecord()
    {
        QFETCH(QString, status);
        AnimalFrame* lambings = start("BrwLambingStats", kEwe);
        QVERIFY(lambings);
        bool refused = false;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) return;
            form->activateWindow();
            type(*form, "Lamb Date .:", shown(lambDay()).toUtf8().constData());
            type(*form, "Progeny Born .:", "1");
            type(*form, "Gender Code .:", "1");
            type(*form, "Req Registration .:", "002");
            QVERIFY(entry(*form, "Req Registration .:")->isReadOnly());
            type(*form, form->editor(ADREP::PROGIDEN), QStringLiteral("LAMB-1"));
            type(*form, "Lamb Status .:", status.toUtf8().constData());
            set_->port.clear();
            form->okButton()->click();
            QVERIFY(form->isVisible());
            QVERIFY2(lastText().startsWith(QStringLiteral("The Lamb Status- and Required Registration")),
                     qPrintable(lastText()));
            QLineEdit* registration = entry(*form, "Req Registration .:");
            QVERIFY(!registration->isReadOnly());
            QTRY_VERIFY(registration->hasFocus());
            refused = true;
            type(*form, "Req Registration .:", "003");
            QVERIFY(registration->isReadOnly());
            form->okButton()->click();
        });
        QCOMPARE(lambings->list(0).run(Request::Insert), Response::Completed);
        QVERIFY(refused);
        auto stored = ctx().access<ADREP01A>();
        QCOMPARE(stored->recordCount(), 1);
        stored->clear();
        stored->setPhysicalOrder();
        QCOMPARE(stored->next(), 0);
        QCOMPARE(stored.rec().REQREGSTS, code("REQC", "003"));
        QCOMPARE(stored.rec().PROGNUMB, 0u);
        QCOMPARE(stored.rec().BRTSTATUS, code("BRSC", qPrintable(status)));
    }

    // Two stations, two refusals in turn: B renames the ewe while A's
    // lambing stands open, A's OK is refused and the form opened again on
    // her; A types the lamb again but leaves the required registration as
    // the gender preset it, and B renames her once more. The second refusal
    // names what A typed since the form was opened again, not the field A
    // had typed before it.
    void aSecondRefusalNamesOnlyWhatWasTypedSinceTheReopen()
    {
        test::OtherStation b(ctx().db().paths());
        QVERIFY2(b, b.error().c_str());
        AnimalFrame* lambings = start("BrwLambingStats", kEwe);
        QVERIFY(lambings);
        const auto rename = [&](const char* name) {
            auto dam = b.ctx().access<ADATA01A>();
            dam->clear();
            dam.rec().ANIMNUMB = kEwe;
            QCOMPARE(dam->fetch(ADAMD::ANIMNUMBK), 0);
            dam.rec().NAME = name;
            QCOMPARE(dam->update(), 0);
        };
        std::vector<std::string> refusals;
        driveTwins([&](UpdateForm& form) {
            for (const char* name : {"Belle", "Bess"}) {
                rename(name);
                set_->port.clear();
                form.okButton()->click();
                const auto told = set_->port.messages();
                QVERIFY2(!told.empty(), "nothing told");
                QCOMPARE(told[0].caption, ErrorManager::title(Msg::RecordChanged));
                refusals.push_back(told[0].text);
                QVERIFY(form.isVisible());
                if (refusals.size() == 2) break;
                QCOMPARE(form.windowTitle(), QStringLiteral("Add a Lambing Record for: EWE-1 - Belle"));
                form.activateWindow();
                type(form, "Lamb Date .:", shown(lambDay()).toUtf8().constData());
                type(form, "Progeny Born .:", "2");
                type(form, "Gender Code .:", "1");
                QCOMPARE(entry(form, "Req Registration .:")->text(), QStringLiteral("002"));
                type(form, form.editor(ADREP::PROGIDEN), QStringLiteral("LAMB-7"));
            }
            form.cancelButton()->click();
        });
        QCOMPARE(lambings->list(0).run(Request::Insert), Response::Cancelled);
        QCOMPARE(refusals.size(), std::size_t{2});
        QVERIFY2(refusals[0].find("Req Registration: 002") != std::string::npos, refusals[0].c_str());
        for (const char* named : {"Gender Code: 001", "LAMB-7"})
            QVERIFY2(refusals[1].find(named) != std::string::npos, refusals[1].c_str());
        for (const char* gone : {"Req Registration:", "Lulu", "LAMB-1"})
            QVERIFY2(refusals[1].find(gone) == std::string::npos, refusals[1].c_str());
        QCOMPARE(ctx().access<ADREP01A>()->recordCount(), 0);
    }

    // A ewe without progeny: Print and Export say there is nothing to print
    // or export, without asking for a layout first.
    // A ram of many progeny: his list is built on the window's worker, the
    // window standing on the screen with its bar and every control but Close
    // stilled meanwhile, and its totals are those of its rows. Another animal
    // located shows none of his rows or totals while her list is built;
    // Close pressed while it builds stops it, and the window closes.
    void aSireOfManyProgenyIsListedOnTheWorkerThatCloseStops()
    {
        constexpr std::uint32_t kLambs = 20000;
        {
            WriteScope scope(ctx());
            QVERIFY(scope.started());
            auto a = ctx().access<ADATA01A>();
            auto p = ctx().access<ADATA01B>();
            a->clear();
            a.rec().ANIMNUMB = kEwe;
            QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
            const ADAMD::Record ewe = a.rec();
            BulkInsert lambs(a.manager()), pedigrees(p.manager());
            p->clear();
            p.rec().SIRENUMB = kRam;
            p.rec().GDAMNUMB = kEwe;
            for (std::uint32_t n = 1; n <= kLambs; ++n) {
                a.rec() = ewe;
                a.rec().ANIMNUMB = p.rec().ANIMNUMB = 1000 + n;
                a.rec().IDENNUMB = "L-" + std::to_string(n);
                QCOMPARE(lambs.add(), 0);
                QCOMPARE(pedigrees.add(), 0);
            }
            QCOMPARE(lambs.finish(), 0);
            QCOMPARE(pedigrees.finish(), 0);
            QCOMPARE(scope.commit(), 0);
        }
        const auto building = [] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* frame = dynamic_cast<AnimalFrame*>(w); frame && frame->working()) return frame;
            return static_cast<AnimalFrame*>(nullptr);
        };
        bool barSeen = false, stillMeanwhile = true, shownMeanwhile = true, nothingOfAnother = true;
        QTimer look;
        look.setInterval(5);
        connect(&look, &QTimer::timeout, this, [&] {
            if (AnimalFrame* frame = building(); frame && frame->progressBar()) {
                barSeen = barSeen || !frame->progressBar()->isHidden();
                shownMeanwhile = shownMeanwhile && frame->isVisible();
                stillMeanwhile = stillMeanwhile && !frame->identityEntry()->isEnabled() &&
                                 !frame->list(0).browse().table()->isEnabled() && frame->closeButton()->isEnabled();
                nothingOfAnother = nothingOfAnother && frame->list(0).model().rowCount() == 0 &&
                                   frame->summary(0, 2)->text().isEmpty();
            }
        });
        look.start();
        AnimalFrame* frame = start("BrwProgenyRecords", kRam);
        look.stop();
        QVERIFY(frame);
        QVERIFY(barSeen);
        QVERIFY(shownMeanwhile);
        QVERIFY(stillMeanwhile);
        ui::BrowseModel& rows = frame->list(0).model();
        while (rows.canFetchMore({})) rows.fetchMore({});
        QCOMPARE(rows.rowCount(), static_cast<int>(kLambs));
        QCOMPARE(frame->summary(0, 2)->text(), QStringLiteral("20,000"));
        QVERIFY(frame->identityEntry()->isEnabled() && frame->list(0).browse().table()->isEnabled());
        QVERIFY(nothingOfAnother);

        // The ewe, dam of the same lambs: while her list builds, his rows and totals are gone.
        barSeen = false;
        look.start();
        frame->locate(QStringLiteral("EWE-1"));
        look.stop();
        QVERIFY(barSeen);
        QVERIFY(nothingOfAnother);
        QCOMPARE(frame->summary(0, 2)->text(), QStringLiteral("20,000"));
        frame->close();

        frame = start("BrwProgenyRecords", 0);
        QVERIFY(frame);
        frame->identityEntry()->setFocus();
        QTest::keyClicks(frame->identityEntry(), "RAM-1");
        QTimer::singleShot(30, frame, [frame] { frame->closeButton()->click(); });
        // The window closes once the work has stopped, and is deleted then.
        const QPointer<AnimalFrame> shown(frame);
        QTest::keyClick(frame->identityEntry(), Qt::Key_Return);
        if (shown) {
            QCOMPARE(shown->list(0).model().rowCount(), 0);
            QCOMPARE(shown->summary(0, 2)->text(), QStringLiteral("0"));
        }
        QTRY_VERIFY(!shown || !shown->isVisible());
    }
    void printingAnEmptyProgenyListSaysWhy()
    {
        AnimalFrame* progeny = start("BrwProgenyRecords", kEwe);
        QVERIFY(progeny);
        QCOMPARE(progeny->list(0).model().rowCount(), 0);
        bool asked = false;
        ui::setModalDriver([&](QDialog& dialog) {
            asked = true;
            dialog.reject();
        });
        const std::pair<QString, QString> buttons[] = {
            {QStringLiteral("Print"), QStringLiteral("There is not any qualifying records that can be printed")},
            {QStringLiteral("Export"), QStringLiteral("There is not any qualifying records that can be Exported")}};
        for (const auto& [caption, said] : buttons) {
            QPushButton* button = nullptr;
            for (QPushButton* b : progeny->findChildren<QPushButton*>())
                if (b->text() == caption) button = b;
            QVERIFY2(button, qPrintable(caption));
            const std::size_t told = set_->port.messages().size();
            button->click();
            QVERIFY2(!asked, qPrintable(caption));
            QCOMPARE(set_->port.messages().size(), told + 1);
            QCOMPARE(lastText(), said);
            QCOMPARE(set_->port.lastMessage().caption, std::string("Warning"));
        }
    }

    // Insert of the Multiple Lambs list while a code the lambing needs is
    // left out: it says which, the focus goes there, and no twin's form opens.
    void theTwinsInsertSaysWhatTheLambingStillWants()
    {
        AnimalFrame* lambings = start("BrwLambingStats", kEwe);
        QVERIFY(lambings);
        bool twinOpened = false;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) return;
            if (form->procedure().procedure() == "UpdMultiLambings") {
                twinOpened = true;
                return;
            }
            form->activateWindow();
            recordTheFirstLamb(*form);
            type(*form, "Eye Pigmentation .:", "");
            QCOMPARE(form->list(0).run(Request::Insert), Response::Cancelled);
            QCOMPARE(lastText(), QStringLiteral("A value is required for: Eye Pigmentation"));
            QCOMPARE(form->focusWidget(), entry(*form, "Eye Pigmentation .:"));
            form->cancelButton()->click();
        });
        QCOMPARE(lambings->list(0).run(Request::Insert), Response::Cancelled);
        QVERIFY(!twinOpened);
    }

    // A twin captured and the lambing cancelled: the twin's working row goes
    // with the form, and nothing of the lambing is written.
    void cancellingTheLambingTakesItsTwinAway()
    {
        AnimalFrame* lambings = start("BrwLambingStats", kEwe);
        QVERIFY(lambings);
        driveTwins([this](UpdateForm& form) {
            QCOMPARE(ctx().access<ADREP01B>()->recordCount(), 1);
            form.cancelButton()->click();
        });
        QCOMPARE(lambings->list(0).run(Request::Insert), Response::Cancelled);
        QCOMPARE(ctx().access<ADREP01B>()->recordCount(), 0);
        QCOMPARE(ctx().access<ADREP01A>()->recordCount(), 0);
        QCOMPARE(lambings->list(0).model().rowCount(), 0);
    }

    // A field whose rule takes the focus on as it passes (the lamb date of a
    // ewe without a usable mating, on to her mating date) does so when it is
    // left by Tab: left by a click on another field, or by Shift+Tab, the
    // focus stays where the user put it.
    void aClickOnAnotherFieldIsNotTakenOnByTheRule()
    {
        addSheep(3, "EWE-3", "Hanna", "001", [](ADAMD::Record& r) {
            r.LACTNUMB = 1;
            r.LASTCALFDATE = lambDay().addDays(-400);
        });
        AnimalFrame* lambings = start("BrwLambingStats", 3);
        QVERIFY(lambings);
        bool checked = false;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) return;
            form->activateWindow();
            QTRY_VERIFY(form->isActiveWindow());
            QLineEdit* date = entry(*form, "Lamb Date .:");
            QLineEdit* mated = entry(*form, "Mating Date .:");
            QLineEdit* born = entry(*form, "Progeny Born .:");
            const struct {
                Qt::FocusReason reason;
                QLineEdit* next;
                QLineEdit* focused;
            } ways[] = {{Qt::TabFocusReason, born, mated},
                        {Qt::MouseFocusReason, born, born},
                        {Qt::BacktabFocusReason, born, born}};
            for (const auto& w : ways) {
                const std::size_t told = set_->port.messages().size();
                test::typeInto(date, shown(lambDay()));
                date->setModified(true);
                w.next->setFocus(w.reason);
                QCoreApplication::processEvents();
                QCOMPARE(set_->port.messages().size(), told + 1);
                QVERIFY(lastText().startsWith(QStringLiteral("Unable to obtain a Usable Mating record.")));
                QTRY_VERIFY2(w.focused->hasFocus(), qPrintable(QString::number(w.reason)));
            }
            checked = true;
            form->cancelButton()->click();
        });
        set_->port.answer(Button::Yes);   // not confirmed pregnant: record her lambing all the same
        QCOMPARE(lambings->list(0).run(Request::Insert), Response::Cancelled);
        QVERIFY(checked);
        QCOMPARE(ctx().access<ADREP01A>()->recordCount(), 0);
    }

    // A progeny mass typed while no flock operator is on file: its operator is
    // wanted, and the operators' lookup offers nothing and says where they
    // are added. Cancelled, a click takes the user back to the mass without
    // the lookup again; OK with the mass kept says what it wants, and the
    // mass cleared, OK records the lambing with all else that was typed.
    void aMassWithoutAnOperatorOnFileCanBeUndone()
    {
        AnimalFrame* lambings = start("BrwLambingStats", kEwe);
        QVERIFY(lambings);
        int lookups = 0;
        bool checked = false;
        const auto cancelled = [&](QDialog& dialog) {
            auto* lookup = dynamic_cast<ui::LookupWindow*>(&dialog);
            QVERIFY(lookup);
            ++lookups;
            const auto* note = lookup->findChild<QLabel*>(QStringLiteral("emptyNote"));
            QVERIFY(note && note->text().startsWith(ui::nothingToChooseText()));
            lookup->reject();
        };
        driveTwins([&](UpdateForm& form) {
            form.activateWindow();
            QTRY_VERIFY(form.isActiveWindow());
            QLineEdit* mass = entry(form, "Progeny's Mass .:");
            QLineEdit* by = form.editor(ui::heldField(static_cast<int>(lambing::LambField::LambMassOperator)));
            QLineEdit* date = form.editor(ADREP::BRTWMEASDATE);
            type(form, mass, QStringLiteral("3.5"));
            QCOMPARE(date->text(), shown(lambDay()));
            QVERIFY(form.required(ui::heldField(static_cast<int>(lambing::LambField::LambMassOperator))));
            by->setFocus();
            QCoreApplication::processEvents();
            QCOMPARE(form.focusWidget(), by);
            entry(form, "Progeny's Height .:")->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            QCOMPARE(lookups, 1);
            QCOMPARE(form.focusWidget(), by);
            form.activateWindow();
            QTRY_VERIFY(form.isActiveWindow());
            mass->setFocus(Qt::MouseFocusReason);
            QCoreApplication::processEvents();
            QCOMPARE(lookups, 1);
            QCOMPARE(form.focusWidget(), mass);
            form.okButton()->click();
            QVERIFY(lastText().startsWith(QStringLiteral("A value is required for: ")));
            QVERIFY(lastText().contains(ui::nothingToChooseText()));
            QCOMPARE(form.focusWidget(), by);
            form.activateWindow();
            QTRY_VERIFY(form.isActiveWindow());
            mass->setFocus(Qt::MouseFocusReason);
            QCoreApplication::processEvents();
            type(form, mass, QStringLiteral("0"));
            QVERIFY(by->isReadOnly());
            QVERIFY(date->text().trimmed().isEmpty());
            checked = true;
            form.okButton()->click();
        }, cancelled);
        QCOMPARE(lambings->list(0).run(Request::Insert), Response::Completed);
        QVERIFY(checked);
        QCOMPARE(lookups, 1);
        // Both lambs, as typed; the first without a mass.
        ui::ListPane& list = lambings->list(0);
        QCOMPARE(list.model().rowCount(), 2);
        QCOMPARE(cell(list, 1, 3), QStringLiteral("LAMB-1"));
        auto stored = ctx().access<ADREP01A>();
        QCOMPARE(stored->fetchRowid(list.model().rowid(1)), 0);
        QVERIFY(stored.rec().BRTMASS.isZero());
        QVERIFY(stored.rec().BRTWMEASDATE.isNull());
        QCOMPARE(stored.rec().BRTMHOPRNUMB, 0);
    }

    // A ewe without a usable mating: she is told so as her lamb date is left
    // and taken on to the mating date, and Cancel, Escape and the title bar's
    // close each leave the form at the first press, the warning not told
    // again and nothing written; so does a twin's form left with a flock that
    // is not there.
    void cancelLeavesTheFormsWhateverTheirFieldsHold()
    {
        addSheep(3, "EWE-3", "Hanna", "001", [](ADAMD::Record& r) {
            r.LACTNUMB = 1;
            r.LASTCALFDATE = lambDay().addDays(-400);
        });
        AnimalFrame* lambings = start("BrwLambingStats", 3);
        QVERIFY(lambings);
        for (const QString& way : test::kWaysOut) {
            bool left = false;
            std::size_t told = 0;
            ui::setModalDriver([&](QDialog& dialog) {
                auto* form = dynamic_cast<UpdateForm*>(&dialog);
                if (!form) return;
                form->activateWindow();
                type(*form, "Lamb Date .:", shown(lambDay()).toUtf8().constData());
                QVERIFY(lastText().startsWith(QStringLiteral("Unable to obtain a Usable Mating record.")));
                QLineEdit* date = entry(*form, "Mating Date .:");
                QTRY_VERIFY(date->hasFocus());
                told = set_->port.messages().size();
                test::leaveBy(*form, date, form->cancelButton(), way);
                left = !form->isVisible();
            });
            set_->port.answer(Button::Yes);   // not confirmed pregnant: record her lambing all the same
            QCOMPARE(lambings->list(0).run(Request::Insert), Response::Cancelled);
            QVERIFY2(left, qPrintable(way));
            QCOMPARE(set_->port.messages().size(), told);
        }
        QCOMPARE(ctx().access<ADREP01A>()->recordCount(), 0);

        // The twin's form of the pregnant ewe, its flock typed wrong.
        lambings->close();
        lambings = start("BrwLambingStats", kEwe);
        QVERIFY(lambings);
        for (const QString& way : test::kWaysOut) {
            bool left = false;
            int lookups = 0;
            ui::setModalDriver([&](QDialog& dialog) {
                auto* form = dynamic_cast<UpdateForm*>(&dialog);
                if (!form) {
                    ++lookups;
                    return;
                }
                form->activateWindow();
                if (form->procedure().procedure() == "UpdMultiLambings") {
                    QLineEdit* flock = entry(*form, "Progeny's Flock Number .:");
                    test::typeKeys(flock, QStringLiteral("77"));
                    lookups = 0;
                    test::leaveBy(*form, flock, form->cancelButton(), way);
                    left = !form->isVisible();
                    return;
                }
                recordTheFirstLamb(*form);
                form->list(0).run(Request::Insert);
                form->cancelButton()->click();
            });
            QCOMPARE(lambings->list(0).run(Request::Insert), Response::Cancelled);
            QVERIFY2(left, qPrintable(way));
            QCOMPARE(lookups, 0);
        }
        QCOMPARE(ctx().access<ADREP01B>()->recordCount(), 0);
    }

    // The windows' own refusals: no lambing of a ram, nor of a ewe that is
    // gone; and the lamb-date dialog's choice stands however it is closed.
    void theWindowsRefuseWhatTheyCannotRecord()
    {
        QVERIFY(!start("BrwLambingStats", kRam));
        QCOMPARE(lastText(), QStringLiteral("Only Female animals can Lamb"));

        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = kEwe;
        QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
        a.rec().INHRDSTATUS = code("CANC", "011");
        QCOMPARE(a->update(), 0);
        AnimalFrame* lambings = start("BrwLambingStats", kEwe);
        QVERIFY(lambings);
        ui::setModalDriver([](QDialog&) { QFAIL("no form opens for a ewe that died"); });
        QCOMPARE(lambings->list(0).run(Request::Insert), Response::Cancelled);
        QCOMPARE(lastText(), QStringLiteral("Only Animal's that is Alive can Lamb"));

        bool chose = false;
        ui::setModalDriver([&](QDialog& dialog) {
            const auto radios = dialog.findChildren<QRadioButton*>();
            QCOMPARE(radios.size(), 3);
            QVERIFY(radios[0]->isChecked());
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Select a Lamb Date Option..."));
            QVERIFY(dialog.findChild<QPlainTextEdit*>()->toPlainText().startsWith(QStringLiteral("\nThe Gestation")));
            if (chose) radios[1]->click();
            QVERIFY(test::screenshot(dialog, "lambdateoption.png"));
            dialog.reject();
        });
        const std::string text = "\r\nThe Gestation Period (120) is Smaller\r\nthen the Minimum Gestation Period (138)";
        QCOMPARE(lambing::ReqLambDateOption(text), lambing::LambDateOption::Accept);
        chose = true;
        QCOMPARE(lambing::ReqLambDateOption(text), lambing::LambDateOption::OtherLambDate);
    }
};

VLK_QTEST_MAIN(LambingWindowsTest)
#include "lambingbrowse_test.moc"
