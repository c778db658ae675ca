// The animal information intake from the Comms menu: the flock window opening
// on the system parameters' flock, the backup reminder, the registry's zip
// unpacked and its CSV file chosen, the animals created and linked, and the
// summary told.
#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/SDATA02A.h"
#include "exchange/animalinformation.h"
#include "exchange/ui/exchangewindows.h"
#include "exchange/ui/registryflock.h"
#include "runtime/archive.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/filterwindow.h"

namespace vlk {

using namespace vlk::dict;

class AnimalInformationWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::RegistryFlock> flock_;

    std::uint32_t byRegistration(const char* number)
    {
        auto a = flock_->ctx().access<ZADATA01AZ>();
        a->clear();
        a.rec().REGNUMB = number;
        return a->fetch(ADAMDZ::REGNUMBK) == 0 ? a.rec().ANIMNUMB : 0;
    }

private slots:
    void initTestCase()
    {
        flock_ = std::make_unique<test::RegistryFlock>("animalinformation");
        exchange::registerExchangeProcedures(ui::ProcedureRegistry::instance());
        for (const std::uint32_t animal : {10u, 11u}) {
            auto p = flock_->ctx().access<ADATA01B>();
            p->clear();
            p.rec().ANIMNUMB = animal;
            QCOMPARE(p->insert(), 0);
        }
    }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }
    void cleanupTestCase() { flock_.reset(); }

    // Import with the flock entry emptied is refused before the backup
    // question and the file choice; the window stays for a flock, and Cancel leaves.
    void importWithoutAFlockIsRefusedBeforeAnything()
    {
        test::QtDataSet& set = *flock_->set;
        ui::setModalDriver([](QDialog& d) {
            auto* w = dynamic_cast<ui::FilterWindow*>(&d);
            QVERIFY(w);
            const auto entries = w->findChildren<QLineEdit*>();
            QVERIFY(!entries.isEmpty());
            entries.front()->clear();
            w->runButton()->click();
            QVERIFY(w->isVisible());
            w->cancelButton()->click();
        });
        set.port.clear();
        QVERIFY(!flock_->host->startProcedure(QStringLiteral("ImpVozeAnimalInformation")));
        QCOMPARE(set.port.messages().size(), std::size_t{1});
        QCOMPARE(set.port.lastMessage().text, std::string(exchange::kNoImportFlockText));
        for (const auto& e : set.port.entries()) QVERIFY(e.kind != ScriptedUserPort::Kind::ChooseFile);
    }

    // Cancel leaves at once; No to the backup reminder leaves before any file is asked for.
    void cancelOrNoToTheReminderImportsNothing()
    {
        test::QtDataSet& set = *flock_->set;
        for (const bool cancel : {true, false}) {
            int windows = 0;
            ui::setModalDriver([&](QDialog& d) {
                auto* w = dynamic_cast<ui::FilterWindow*>(&d);
                QVERIFY(w);
                ++windows;
                (cancel ? w->cancelButton() : w->runButton())->click();
            });
            set.port.clear();
            if (!cancel) set.port.answer(Button::No);
            QVERIFY(!flock_->host->startProcedure(QStringLiteral("ImpVozeAnimalInformation")));
            QCOMPARE(windows, 1);
            QCOMPARE(set.port.unusedAnswers(), std::size_t{0});
            for (const auto& e : set.port.entries())
                QVERIFY(e.kind != ScriptedUserPort::Kind::ChooseFile);
            QCOMPARE(set.port.messages().size(), std::size_t{cancel ? 0u : 1u});
        }
    }

    // The registry's zip in the import folder: a ram and his daughter out of
    // the flock's registered dam, who stands in the file too, and `more`
    // ewes of his beside her.
    std::filesystem::path registryZip(int more = 0)
    {
        test::QtDataSet& set = *flock_->set;
        const std::filesystem::path folder = importFolder();
        std::filesystem::create_directories(folder);
        {
            auto paths = flock_->ctx().access<SDATA02A>();
            paths->setPhysicalOrder();
            if (paths->next() != 0) return {};
            paths.rec().SOCDIRIMP = folder.string();
            if (paths->update() != 0) return {};
        }
        const auto line = [](const std::string& generation, const std::string& number, const char* gender,
                             const char* sire, const char* dam, const char* born) {
            std::string fields[54];
            fields[0] = generation;
            fields[1] = number;
            fields[2] = "MER";
            fields[3] = gender;
            fields[10] = fields[11] = "12345";
            fields[16] = born;
            fields[22] = "SP";
            fields[25] = sire;
            fields[28] = dam;
            fields[30] = "REG";
            std::string text;
            for (const std::string& f : fields) text += (text.empty() ? "" : ",") + f;
            return text + "\r\n";
        };
        const std::filesystem::path staged = set.dir.path() / "ANIMALS.CSV";
        {
            std::ofstream csv(staged, std::ios::binary);
            csv << "GENERASIE,ANIMAL_NUMBER,BREED\r\n" << line("2", "4400", "M", "", "", "01/01/2016")
                << line("2", "1230", "F", "", "", "01/01/2019") << line("1", "4401", "F", "4400", "1230", "05/09/2021");
            for (int i = 0; i < more; ++i) csv << line("1", std::to_string(500000 + i), "F", "4400", "", "05/09/2021");
        }
        const std::filesystem::path zip = set.dir.path() / "animals.zip";
        if (!writeZipArchive(zip, {{"ANIMALS.CSV", staged}}).ok()) return {};
        return zip;
    }
    std::filesystem::path importFolder() const { return flock_->set->dir.path() / "SOC" / "IMPORT"; }

    // From the menu to the import's own window, which `importing` is given;
    // the windows' captions in turn.
    QStringList importFromTheMenu(const std::filesystem::path& zip, const std::function<void(ui::FilterWindow&)>& importing)
    {
        test::QtDataSet& set = *flock_->set;
        QStringList windows;
        ui::setModalDriver([&](QDialog& d) {
            auto* w = dynamic_cast<ui::FilterWindow*>(&d);
            if (!w) return d.reject();
            windows << w->windowTitle();
            if (windows.size() == 1) {
                QCOMPARE(w->entry(1)->text(), QStringLiteral("1"));
                QCOMPARE(w->entry(2)->text(), QStringLiteral("Seven Hills"));
                if (test::screenshotsWanted()) QVERIFY(test::screenshot(*w, "animal-information.png"));
            }
            if (windows.size() == 3) return importing(*w);
            w->runButton()->click();   // Import, then Next on the zip
        });
        set.port.clear();
        set.port.answer(Button::Yes);   // the backup reminder
        set.port.answerFile(zip);
        set.port.answerFile(importFolder() / "ANIMALS.CSV");
        set.port.answer(Button::No);    // leave the files where they are
        const bool stays = flock_->host->startProcedure(QStringLiteral("ImpVozeAnimalInformation"));
        ui::setModalDriver({});
        return stays ? QStringList{} : windows;
    }

    // The import's window runs the import as it opens, under its bar, and
    // closes once the summary is told.
    void theMenuIntakeImportsTheZippedAnimalsIntoTheFlock()
    {
        test::QtDataSet& set = *flock_->set;
        const std::filesystem::path zip = registryZip();
        QVERIFY(!zip.empty());
        const QStringList windows = importFromTheMenu(zip, [](ui::FilterWindow& w) {
            QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 20000);
            QCOMPARE(w.result(), int(QDialog::Accepted));
        });
        QCOMPARE(set.port.unusedAnswers(), std::size_t{0});
        QCOMPARE(windows, (QStringList{QStringLiteral("Import Voze Animal Information..."),
                                       QStringLiteral("Select Animal Information File Type..."),
                                       QStringLiteral("Import Animal Information...")}));
        bool told = false;
        for (const auto& m : set.port.messages())
            told = told || m.text.find("New Records Added = 2\rDuplicates Ignored = 1") != std::string::npos;
        QVERIFY(told);
        const std::uint32_t ewe = byRegistration("4401");
        QVERIFY(ewe != 0);
        auto p = flock_->ctx().access<ZADATA01BZ>();
        p->clear();
        p.rec().ANIMNUMB = ewe;
        QCOMPARE(p->fetch(ADPEDZ::ANIMNUMBK), 0);
        QCOMPARE(p.rec().SIRENUMB, byRegistration("4400"));
        QCOMPARE(p.rec().GDAMNUMB, std::uint32_t{10});
    }

    // Cancel pressed while the import runs stops it: the window closes, no
    // animal of the file is kept and no summary is told.
    void cancelWhileTheImportRunsKeepsNothing()
    {
        test::QtDataSet& set = *flock_->set;
        const std::filesystem::path zip = registryZip(3000);
        QVERIFY(!zip.empty());
        const std::int64_t animals = flock_->ctx().access<ADATA01A>()->recordCount();
        bool pressed = false;
        const QStringList windows = importFromTheMenu(zip, [&pressed](ui::FilterWindow& w) {
            // The import runs in the window's own wait: the click comes from
            // there, as the user's would, once the work is under way.
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, &w, [&] {
                if (pressed || !w.working() || !w.cancelButton()->isEnabled()) return;
                pressed = true;
                w.cancelButton()->click();
            });
            watch.start(20);
            QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 60000);
        });
        QVERIFY(pressed);
        QCOMPARE(windows.size(), 3);
        QCOMPARE(flock_->ctx().access<ADATA01A>()->recordCount(), animals);
        QCOMPARE(byRegistration("500000"), std::uint32_t{0});
        for (const auto& m : set.port.messages())
            QVERIFY(m.text.find("Import Statistics") == std::string::npos);
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::AnimalInformationWindowTest)
#include "animalinformation_test.moc"
