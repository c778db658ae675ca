// The choice of weighing equipment as the Comms menu opens it: the scales
// offered, the weigh date checked, and Cancel and Escape leaving.
#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "readerfiles/ui/readerfileswindows.h"
#include "readerfiles/ui/readerwindows.h"
#include "runtime/picture.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/windowtestset.h"
#include "ui/filterwindow.h"
#include "ui/procedureregistry.h"

namespace vlk {

class WeighingEquipmentWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::WindowTestSet> set_;
    static Date today() { return Date::today(); }
    std::vector<std::string> texts()
    {
        std::vector<std::string> out;
        for (const auto& m : set_->port.messages()) out.push_back(m.text);
        return out;
    }

private slots:
    void initTestCase()
    {
        set_ = std::make_unique<test::WindowTestSet>("weighequipwin");
        readerfiles::registerReaderFileProcedures(ui::ProcedureRegistry::instance());
    }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        test::endWindowTest();
    }
    void cleanupTestCase() { set_.reset(); }

    // The choice of equipment: a weigh date in the future or none at all
    // keeps the window open with its warning; Cancel and Escape leave.
    void theWeighDateIsCheckedAndCancelLeaves()
    {
        QPointer<ui::FilterWindow> choice = test::openReaderWindow(set_->host, "SelWeighingEquipmentManufacturer");
        QVERIFY(choice);
        QVERIFY(test::screenshot(*choice, "weighingequipment.png"));
        QCOMPARE(choice->choice(1), 0);
        for (const auto& [typed, warning] :
             {std::pair{QString::fromStdString(Picture::parse("@d06B")->format(today().addDays(1))),
                        std::string("The Weigh Date cannot be a Date in the Future")},
              std::pair{QString(), std::string("A value is required for: Weigh Date")}}) {
            set_->port.clear();
            choice->entry(2)->setText(typed);
            choice->runButton()->click();
            QCoreApplication::processEvents();
            QVERIFY(choice && choice->isVisible());
            QCOMPARE(texts(), std::vector<std::string>{warning});   // told once
        }
        // Enter in the date presses Ok: the date is still told once.
        QApplication::setActiveWindow(choice);
        QVERIFY(QTest::qWaitForWindowActive(choice));
        choice->entry(2)->setFocus();
        choice->entry(2)->setText(QString::fromStdString(Picture::parse("@d06B")->format(today().addDays(2))));
        set_->port.clear();
        QTest::keyClick(choice->entry(2), Qt::Key_Return);
        QVERIFY(choice && choice->isVisible());
        QCOMPARE(texts(), std::vector<std::string>{"The Weigh Date cannot be a Date in the Future"});
        choice->cancelButton()->click();
        QVERIFY(!choice || !choice->isVisible());
        choice = test::openReaderWindow(set_->host, "SelWeighingEquipmentManufacturer");
        QVERIFY(choice);
        QTest::keyClick(choice, Qt::Key_Escape);
        QVERIFY(!choice || !choice->isVisible());
        // The browse opens only through the choice.
        QVERIFY(!set_->host.startProcedure(QStringLiteral("BrwImportedESMassStatistics")));
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::WeighingEquipmentWindowTest)
#include "weighingequipment_test.moc"
