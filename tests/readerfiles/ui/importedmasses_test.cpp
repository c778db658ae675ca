// A scale's mass file taken from the Comms menu as a new user would: the
// scale and weigh date chosen, the file imported into the browse with its bad
// rows printed, the rows corrected in the list, the weigher chosen, the
// masses posted as weighings and the posted animals' analysis printed.
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>

#include <fstream>
#include <memory>
#include <optional>

#include "common/codes/codes.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW01B.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/SDATA02A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/globals.h"
#include "readerfiles/importedmasses.h"
#include "readerfiles/ui/readerfileswindows.h"
#include "readerfiles/ui/readerwindows.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "support/cancelonworker.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/windowtestset.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/lookupwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/reportpainter.h"
#include "ui/reportpreview.h"
#include "ui/roweditor.h"

namespace vlk {

using namespace vlk::dict;

class ImportedMassesWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestSet> set_;
    DataContext& ctx() { return *set_->ctx; }
    std::filesystem::path importFolder() const { return set_->dir.path() / "gen-import"; }
    std::filesystem::path archiveFolder() const { return set_->dir.path() / "gen-archive"; }
    static Date today() { return Date::today(); }

    std::filesystem::path scaleFile(const std::string& name, const std::string& text)
    {
        const auto file = importFolder() / name;
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // Comms > Weighing Equipment: the scale and the weigh date, then Ok.
    QPointer<ui::MaintenanceBrowse> openBrowse(int scale, Date weighDate)
    {
        QPointer<ui::FilterWindow> choice = test::openReaderWindow(set_->host, "SelWeighingEquipmentManufacturer");
        if (!choice) return nullptr;
        choice->control(1)->findChildren<QRadioButton*>().value(scale)->click();
        choice->entry(2)->setText(QString::fromStdString(Picture::parse("@d06B")->format(weighDate)));
        choice->runButton()->click();
        QCoreApplication::processEvents();
        if (choice && choice->isVisible()) return nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* b = dynamic_cast<ui::MaintenanceBrowse*>(w);
                b && b->isVisible() && b->procedure().procedure() == "BrwImportedESMassStatistics") {
                QApplication::setActiveWindow(b);
                if (!QTest::qWaitForWindowActive(b)) return nullptr;
                return b;
            }
        return nullptr;
    }
    // The browse's work stopped: Close as it starts, or Escape once its bar
    // moved with the window's controls stilled.
    static test::StopTheWork stopping(QPointer<ui::MaintenanceBrowse>& w, bool underWay)
    {
        return test::StopTheWork(w, !underWay, [&w] { w->closeButton()->click(); }, [&w] {
            return w->working() && w->progressBar() && w->progressBar()->value() > 0 &&
                   !w->deleteButton()->isEnabled();
        });
    }
    static QPushButton* button(ui::MaintenanceBrowse& w, const QString& text)
    {
        for (auto* b : w.findChildren<QPushButton*>())
            if (b->text().remove(QLatin1Char('&')) == text) return b;
        return nullptr;
    }
    // The highlighted row's cells edited in the list, then Enter.
    static void editRow(ui::MaintenanceBrowse& w, int row, const QString& date, const QString& mass)
    {
        w.browse().setCurrentRow(row);
        test::driveModal<ui::RowEditor>([date, mass](ui::RowEditor& editor) {
            if (!date.isNull()) editor.cell(ADAMS::NEWMEASDATE)->setText(date);
            if (!mass.isNull()) editor.cell(ADAMS::NEWMASS)->setText(mass);
            editor.accept();
        });
        w.editButton()->click();
        ui::setModalDriver({});
    }
    std::optional<ADAMS::Record> massRow(const std::string& identity)
    {
        auto r = ctx().access<ADGRW01B>();
        r->clear();
        r.rec().IDENNUMB = identity;
        if (r->fetch(ADAMS::IDENNUMBK) != 0) return std::nullopt;
        return r.rec();
    }
    std::optional<ADAWS::Record> weighing(std::uint32_t animal, Date date)
    {
        auto w = ctx().access<ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = animal;
        w.rec().MEASDATE = date;
        if (w->fetch(ADAWS::ANIMNUMBMEASDATEK) != 0) return std::nullopt;
        return w.rec();
    }
    std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        for (const auto& m : set_->port.messages()) out.push_back(m.text);
        return out;
    }
    static bool contains(const std::vector<std::string>& all, const std::string& text)
    {
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // Every text of the document's pages, each followed by "|".
    static std::string pageTexts(const reports::PageDocument& document)
    {
        std::string out;
        for (const auto& page : document.pages)
            for (const auto& item : page.items)
                if (const auto* t = std::get_if<reports::TextItem>(&item)) out += t->text + "|";
        return out;
    }
    void addOperator(std::uint16_t number, const char* identity, bool weighs)
    {
        auto op = ctx().access<GUSER06A>();
        op->clear();
        op.rec().HOPRNUMB = number;
        op.rec().HOPRIDEN = identity;
        op.rec().HOPRNAME = std::string("Operator ") + identity;
        QCOMPARE(op->insert(), 0);
        if (!weighs) return;
        auto holds = ctx().access<GUSER06B>();
        holds->clear();
        holds.rec().HOPRNUMB = number;
        holds.rec().RESPCODE = common::GetIntSystemCodeData(ctx(), "RSPC", "000", "012");
        QCOMPARE(holds->insert(), 0);
    }
    void addWeighing(std::uint32_t animal, Date date, std::int64_t tenths)
    {
        auto w = ctx().access<ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = animal;
        w.rec().MEASDATE = date;
        w.rec().WEIGHT = Decimal::fromUnits(tenths, 1);
        QCOMPARE(w->insert(), 0);
    }

private slots:
    void initTestCase()
    {
        set_ = std::make_unique<test::WindowTestSet>("massbrowsewin");
        readerfiles::registerReaderFileProcedures(ui::ProcedureRegistry::instance());
        std::filesystem::create_directories(importFolder());
        std::filesystem::create_directories(archiveFolder());
        GAR.FOLDERS[1] = set_->dir.path().string();
        QVERIFY(test::setFolderPaths(ctx(), [&](SDDIR::Record& r) {
            r.GENDIRIMP = importFolder().string();
            r.GENDIRARC = archiveFolder().string();
        }));
        for (std::uint32_t n = 1; n <= 4; ++n) QVERIFY(test::addTaggedAnimal(ctx(), n, "EWE-" + std::to_string(n), ""));
        addWeighing(1, today().addDays(-30), 400);
        addWeighing(4, today().addDays(-30), 300);
        addOperator(5, "WGH", true);
        addOperator(6, "NOR", false);
        auto params = ctx().access<HDATA01B>();
        params->clear();
        params.rec().BRDNUMB = 1;
        params.rec().HRDNUMB = 1;
        params.rec().BRDCODE = "DOP";
        params.rec().MAXMASSVAR = Decimal::fromUnits(100, 1);
        params.rec().GRWHOPRNUMB = 5;
        QCOMPARE(params->insert(), 0);
        auto system = ctx().access<GDATA03A>();
        system->setPhysicalOrder();
        const bool stored = system->next() == 0;
        system.rec().HRDNUMB = 1;
        system.rec().BRDCODE = "DOP";
        QCOMPARE(stored ? system->update() : system->insert(), 0);
    }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        test::endWindowTest();
    }
    void cleanupTestCase() { set_.reset(); }

    // The whole road: bad rows go to the printed log with their reasons and
    // the rest are imported; the weigher without the responsibility is
    // refused; Post writes the weighings and Print shows the posted animals.
    void aNewUserImportsReviewsAndPostsTheMasses()
    {
        const Date weighDay = today().addDays(-1);
        const auto file = scaleFile("LMI DAY.CSV", "ANIMAL NUMBER,MASS\r\nEWE-1,44.1\r\nEWE-2,abc\r\nNOBODY,30\r\n"
                                                   "EWE-3,0\r\n\"EWE-4\",33.0\r\n");
        // A row of another window's error log, in the frame's own work tables.
        auto log = ctx().access<WRKTAB01>();
        log->clear();
        log.rec().INTNUMB = 77;
        QCOMPARE(log->insert(), 0);
        const auto before = std::filesystem::current_path();
        QPointer<ui::MaintenanceBrowse> w = openBrowse(1, weighDay);
        QVERIFY(w);
        QCOMPARE(w->model().rowCount(), 0);

        std::vector<std::string> printed;
        std::string logText;
        test::driveModal<ui::ReportPreview>([&](ui::ReportPreview& preview) {
            printed.push_back(preview.document().title);
            logText += pageTexts(preview.document());
            if (test::screenshotsWanted())
                ui::writePdf(preview.document(), std::filesystem::path(std::getenv("VLK_SCREENSHOTS")) / "scaleerrors.pdf");
        });
        set_->port.clear();
        set_->port.answerFile(file);
        set_->port.answer(Button::Yes);   // to the archive
        button(*w, QStringLiteral("Import"))->click();
        ui::setModalDriver({});
        QCOMPARE(std::filesystem::current_path(), before);
        QCOMPARE(set_->port.entries().front().startFolder, importFolder());
        QCOMPARE(printed.size(), std::size_t(1));
        for (const char* reason : {"The Mass (abc) Supplied for this Animal is not Numeric",
                                   "There is not an Animal with Animal Number: NOBODY",
                                   "No Mass was Supplied for this Animal"})
            QVERIFY2(logText.find(reason) != std::string::npos, logText.c_str());
        QVERIFY(contains(texts(), "5 Mass Records were Processed"));
        QVERIFY(std::filesystem::exists(archiveFolder() / "LMI DAY.CSV"));
        QCOMPARE(w->model().rowCount(), 2);
        const auto ewe = massRow("EWE-1");
        QVERIFY(ewe);
        QCOMPARE(ewe->VARFLAG, std::uint8_t(2));   // 10.25 % above 40.0
        QCOMPARE(ewe->NEWMEASDATE, weighDay);
        log->clear();
        log.rec().INTNUMB = 77;
        QCOMPARE(log->fetch(WRK1::INTNUMBK), 0);   // the browse emptied only its own log
        QVERIFY(test::screenshot(*w, "importedmasses.png"));

        // The weigher: the system flock's growth operator is proposed; one
        // without the mass responsibility is refused.
        QLineEdit* weigher = w->headerEntry(1);
        QVERIFY(weigher);
        QApplication::setActiveWindow(w);   // again, after the log's preview
        QVERIFY(QTest::qWaitForWindowActive(w));
        weigher->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(weigher->text(), QStringLiteral("WGH"));
        QCOMPARE(w->headerDescription(1), QStringLiteral("Operator WGH"));
        set_->port.clear();
        weigher->setText(QStringLiteral("NOR"));
        w->browse().table()->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(set_->port.lastMessage().text, std::string("This Operator does not have the Mass Measurement Responsibility"));
        QVERIFY(weigher->text().isEmpty());
        // An identity nobody has opens the operators to choose from.
        QString offered;
        test::driveModal<ui::LookupWindow>([&offered](ui::LookupWindow& picker) {
            offered = picker.windowTitle();
            picker.browse().setCurrentRow(1);   // WGH after NOR
            picker.selectHighlighted();
        });
        weigher->setText(QStringLiteral("zz"));
        w->browse().table()->setFocus();
        QCoreApplication::processEvents();
        ui::setModalDriver({});
        QVERIFY(!offered.isEmpty());
        QCOMPARE(weigher->text(), QStringLiteral("WGH"));
        QCOMPARE(w->headerDescription(1), QStringLiteral("Operator WGH"));

        // Print before Post: nothing posted yet.
        set_->port.clear();
        w->printButton()->click();
        QCOMPARE(set_->port.lastMessage().text,
                 std::string("       None of the Imported Mass Records were Posted!\r\rPost the Data before the Growth "
                             "Analysis Report is Printed."));

        // A weigher typed and Post pressed before the entry was left: the
        // entry's check still runs first.
        weigher->setText(QStringLiteral("NOR"));
        set_->port.clear();
        button(*w, QStringLiteral("Post"))->click();
        QCOMPARE(set_->port.lastMessage().text, std::string("This Operator does not have the Mass Measurement Responsibility"));
        QVERIFY(!weighing(1, weighDay));
        weigher->setText(QStringLiteral("WGH"));
        set_->port.clear();
        button(*w, QStringLiteral("Post"))->click();
        // Under the window's own bar with its Close, no progress window without a Cancel.
        for (const auto& e : set_->port.entries()) QVERIFY(e.kind != ScriptedUserPort::Kind::ProgressStart);
        const auto posted = weighing(1, weighDay);
        QVERIFY(posted);
        QCOMPARE(posted->WEIGHT.toString(), std::string("44.1"));
        QCOMPARE(posted->HOPRNUMB, std::uint16_t(5));
        QCOMPARE(massRow("EWE-1")->POSTED, std::uint8_t(1));
        QVERIFY(weighing(4, weighDay));

        std::optional<reports::PageDocument> analysis;
        test::driveModal<ui::ReportPreview>([&](ui::ReportPreview& preview) {
            analysis = preview.document();
            test::screenshot(preview, "importedmasses-analysis.png");
        });
        w->printButton()->click();
        ui::setModalDriver({});
        QVERIFY(analysis);
        const std::string identities = pageTexts(*analysis);
        QVERIFY2(identities.find("EWE-1|") != std::string::npos && identities.find("EWE-4|") != std::string::npos,
                 identities.c_str());
        if (test::screenshotsWanted())
            QVERIFY(ui::writePdf(*analysis, std::filesystem::path(std::getenv("VLK_SCREENSHOTS")) / "importedmasses.pdf")
                        .isEmpty());
        w->closeButton()->click();
        QVERIFY(!w || !w->isVisible());
    }

    // The cells of the list: a date before the last weighing or in the
    // future is refused, a mass of 0 clears its gains, a mass without a
    // date is sent back to the date, and a posted row takes no change;
    // Delete still removes it.
    void correctionsInTheList()
    {
        scaleFile("FIX.CSV", "Electronic Tag,Animal Number,Mass,Flock\r\n0,EWE-3,44.1,1\r\n,EWE-2,30,1\r\n");
        addWeighing(2, today().addDays(-5), 290);
        addWeighing(3, today().addDays(-2), 400);   // after the weigh day below
        QPointer<ui::MaintenanceBrowse> w = openBrowse(0, today().addDays(-3));   // the Rudd scale
        QVERIFY(w);
        const bool held = w->model().rowCount() > 0;
        set_->port.clear();
        if (held) set_->port.answer(Button::Yes);   // the earlier test's rows cleared
        set_->port.answerFile(importFolder() / "FIX.CSV");
        set_->port.answer(Button::No);              // not to the archive
        test::driveModal<ui::ReportPreview>([](ui::ReportPreview&) {});
        button(*w, QStringLiteral("Import"))->click();
        ui::setModalDriver({});
        bool rudd = false;
        for (const auto& e : set_->port.entries())
            rudd = rudd || e.caption == "Select the Rudd Scale Import File...";
        QVERIFY(rudd);
        QCOMPARE(w->model().rowCount(), 1);          // EWE-3 has a weighing after the weigh day
        QCOMPARE(w->browse().currentRow(), 0);

        const auto picture = [](Date d) { return QString::fromStdString(Picture::parse("@d06B")->format(d)); };
        set_->port.clear();
        editRow(*w, 0, picture(today().addDays(-60)), QString());
        QCOMPARE(set_->port.lastMessage().text, std::string("The new Measuring Date cannot be Before the Last Measuring Date"));
        set_->port.clear();
        editRow(*w, 0, picture(today().addDays(1)), QString());
        QCOMPARE(set_->port.lastMessage().text, std::string("The new Measuring Date cannot be a Date in the Future"));
        QCOMPARE(massRow("EWE-2")->NEWMEASDATE, today().addDays(-3));   // nothing written
        set_->port.clear();
        editRow(*w, 0, QStringLiteral(""), QStringLiteral("31.0"));
        QCOMPARE(set_->port.lastMessage().text, std::string("The New Measuring Date is Compulsory!"));
        editRow(*w, 0, QString(), QStringLiteral("0"));
        auto row = massRow("EWE-2");
        QCOMPARE(row->NEWMASS.toString(), std::string("0.0"));
        QCOMPARE(row->NEWADG, std::int16_t(0));
        QCOMPARE(row->VARFLAG, std::uint8_t(0));

        // Weighed meanwhile on the same day: Post refuses the row and says why
        // under the list; moved to a later day, it posts.
        editRow(*w, 0, QString(), QStringLiteral("31.0"));
        addWeighing(2, today().addDays(-3), 300);
        button(*w, QStringLiteral("Post"))->click();
        QCOMPARE(massRow("EWE-2")->POSTED, std::uint8_t(2));
        QPlainTextEdit* remarks = w->memoBox(ADAMS::Remarks);
        QVERIFY(remarks);
        QCOMPARE(remarks->toPlainText().toStdString(),
                 "There is already a Mass record on or after the new Measuring Data (" +
                     picture(today().addDays(-3)).toStdString() + ")");
        editRow(*w, 0, picture(today()), QString());
        QCOMPARE(massRow("EWE-2")->NEWMEASDATE, today());
        button(*w, QStringLiteral("Post"))->click();
        QCOMPARE(massRow("EWE-2")->POSTED, std::uint8_t(1));
        QVERIFY(remarks->toPlainText().isEmpty());
        // Posted, its cells stay closed: Edit opens no row to type in.
        int edits = 0;
        test::driveModal<ui::RowEditor>([&](ui::RowEditor& editor) {
            ++edits;
            editor.reject();
        });
        w->editButton()->click();
        ui::setModalDriver({});
        QCOMPARE(edits, 0);
        QCOMPARE(massRow("EWE-2")->POSTED, std::uint8_t(1));

        // Import again with rows held: No leaves them.
        set_->port.clear();
        set_->port.answer(Button::No);
        button(*w, QStringLiteral("Import"))->click();
        QCOMPARE(set_->port.lastMessage().text, std::string("Can the Browse List with Previous Mass Records be Cleared?"));
        QCOMPARE(w->model().rowCount(), 1);
        // Yes proposes the system flock's weigher while none is chosen; a
        // cancelled file dialog then clears nothing.
        QLineEdit* weigher = w->headerEntry(1);
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        weigher->setFocus();
        weigher->clear();   // a blank entry chooses nobody
        w->browse().table()->setFocus();
        QCoreApplication::processEvents();
        QVERIFY(w->headerText(1).isEmpty() && w->headerDescription(1).isEmpty());
        set_->port.clear();
        set_->port.answer(Button::Yes);
        set_->port.answerFile(std::nullopt);
        button(*w, QStringLiteral("Import"))->click();
        QCOMPARE(w->headerText(1), QStringLiteral("WGH"));
        QCOMPARE(w->model().rowCount(), 1);

        set_->port.clear();
        set_->port.answer(Button::Yes);
        w->deleteButton()->click();
        QCOMPARE(w->model().rowCount(), 0);
        QVERIFY(!massRow("EWE-2"));
        QTest::keyClick(w->browse().table(), Qt::Key_Escape);   // the way out
        QVERIFY(!w || !w->isVisible());
    }

    // A long scale file is read on the browse's worker under a bar: Close as
    // the reading starts, or Escape once it is under way, stops it and the
    // window closes with the last import's rows as they were, nothing told
    // and the file left in the import folder.
    void aCancelledImportKeepsTheLastImport()
    {
        std::string text = "ANIMAL NUMBER,MASS\r\nEWE-1,45\r\n";
        for (int i = 0; i < 6000; ++i) text += "NOBODY,30\r\n";
        for (const bool underWay : {false, true}) {
            QPointer<ui::MaintenanceBrowse> w = openBrowse(1, today());
            QVERIFY(w);
            set_->port.clear();
            if (w->model().rowCount() > 0) set_->port.answer(Button::Yes);   // the list cleared
            set_->port.answerFile(scaleFile("SHORT.CSV", "ANIMAL NUMBER,MASS\r\nEWE-2,50\r\n"));
            set_->port.answer(Button::No);   // not archived
            button(*w, QStringLiteral("Import"))->click();
            QCOMPARE(w->model().rowCount(), 1);
            const auto file = scaleFile("LONG.CSV", text);
            set_->port.clear();
            set_->port.answer(Button::Yes);   // the list cleared
            set_->port.answerFile(file);
            test::StopTheWork stop = stopping(w, underWay);
            button(*w, QStringLiteral("Import"))->click();
            QTRY_VERIFY(!w || !w->isVisible());
            QCOMPARE(stop.moved, underWay);
            QVERIFY(massRow("EWE-2"));
            QVERIFY(!massRow("EWE-1"));
            QCOMPARE(ctx().access<ADGRW01B>()->recordCount(), std::int64_t{1});
            QVERIFY(std::filesystem::exists(file));
            QVERIFY(!contains(texts(), "6001 Mass Records were Processed"));
            QCOMPARE(set_->port.lastMessage().text, std::string("Can the Browse List with Previous Mass Records be Cleared?"));
            test::endWindowTest();
        }
    }

    // A long Post runs on the browse's worker under its bar: Close as it
    // starts, or Escape once it is under way, stops it and the window closes
    // with no weighing added and every row as it stood, nothing told.
    void aStoppedPostingPostsNothing()
    {
        const Date day = today();
        {
            // EWE-1 posts first; the many rows after her are refused (a
            // weighing of EWE-4 stands after their date), each written back.
            WriteScope scope(ctx());
            auto rows = ctx().access<ADGRW01B>();
            rows->removeAll();
            const auto add = [&](const std::string& identity, std::uint32_t animal, Date date) {
                rows->clear();
                rows.rec().IDENNUMB = identity;
                rows.rec().ANIMNUMB = animal;
                rows.rec().HRDNUMB = 1;
                rows.rec().BRDCODE = "DOP";
                rows.rec().NEWMEASDATE = date;
                rows.rec().NEWMASS = Decimal::fromUnits(450, 1);
                return rows->insert() == 0;
            };
            QVERIFY(add("EWE-1", 1, day));
            for (int i = 0; i < 4000; ++i) QVERIFY(add("REF-" + std::to_string(10000 + i), 4, day.addDays(-40 - i)));
            QCOMPARE(scope.commit(), 0);
        }
        for (const bool underWay : {false, true}) {
            QPointer<ui::MaintenanceBrowse> w = openBrowse(1, day);
            QVERIFY(w);
            set_->port.clear();
            test::StopTheWork stop = stopping(w, underWay);
            button(*w, QStringLiteral("Post"))->click();
            QTRY_VERIFY(!w || !w->isVisible());
            QCOMPARE(stop.moved, underWay);
            QVERIFY(set_->port.messages().empty());
            QCOMPARE(readerfiles::countPostedMasses(ctx()), 0u);
            auto weighings = ctx().access<ADGRW01A>();
            weighings->clear();
            weighings.rec().ANIMNUMB = 1;
            weighings.rec().MEASDATE = day;
            QVERIFY(weighings->fetch(ADAWS::ANIMNUMBMEASDATEK) != 0);
            auto refused = ctx().access<ADGRW01BZ>();
            refused->clear();
            refused.rec().POSTED = 2;
            refused->setRange(ADAMSZ::POSTEDIDENNUMBK, 1);
            QVERIFY(refused->next() != 0);
            test::endWindowTest();
        }
        ctx().access<ADGRW01B>()->removeAll();
    }

    // The heaviest mass a row holds (9999.9) is shown in the list, not as
    // "#####", with its variance; a change of the date alone keeps it, and it
    // can be typed again.
    void aMassOfTheFieldsWholeRangeIsShownAndKept()
    {
        scaleFile("HEAVY.CSV", "ANIMAL NUMBER,MASS\r\nEWE-4,9999.9\r\n");
        QPointer<ui::MaintenanceBrowse> w = openBrowse(1, today().addDays(-1));
        QVERIFY(w);
        set_->port.clear();
        if (w->model().rowCount() > 0) set_->port.answer(Button::Yes);
        set_->port.answerFile(importFolder() / "HEAVY.CSV");
        set_->port.answer(Button::No);   // not to the archive
        button(*w, QStringLiteral("Import"))->click();
        QCOMPARE(w->model().rowCount(), 1);
        const auto cell = [&w](FieldId field) {
            return w->model().data(w->model().index(0, w->member().columnOf(field))).toString().trimmed();
        };
        QCOMPARE(cell(ADAMS::NEWMASS), QStringLiteral("9999.9"));
        QCOMPARE(cell(ADAMS::VARIANCE), QStringLiteral("9966.9"));   // over the 33.0 posted above

        const auto picture = [](Date d) { return QString::fromStdString(Picture::parse("@d06B")->format(d)); };
        set_->port.clear();
        editRow(*w, 0, picture(today()), QString());
        QVERIFY2(set_->port.messages().empty(), set_->port.messages().empty() ? "" : set_->port.lastMessage().text.c_str());
        QCOMPARE(massRow("EWE-4")->NEWMEASDATE, today());
        QCOMPARE(massRow("EWE-4")->NEWMASS.toString(), std::string("9999.9"));
        editRow(*w, 0, QString(), QStringLiteral("9999.8"));
        QVERIFY2(set_->port.messages().empty(), set_->port.messages().empty() ? "" : set_->port.lastMessage().text.c_str());
        QCOMPARE(massRow("EWE-4")->NEWMASS.toString(), std::string("9999.8"));
        w->closeButton()->click();
        QVERIFY(!w || !w->isVisible());
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::ImportedMassesWindowTest)
#include "importedmasses_test.moc"
