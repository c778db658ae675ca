// The toolbar and menu of the lists of animals: a window nobody registered
// is never offered, a registered one only while the list has an animal
// highlighted; the in-flock lists' menu has Edit as its one update entry.
#include "common/ui/animalrecordpopup.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QtTest>

#include <memory>

#include "runtime/datacontext.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "ui/procedureregistry.h"

using namespace vlk;

// The texts the program shows, word for word.
const std::string kNotYetAvailableTip = "Not yet available in this version of Velkora.";

// Both tests share one data set and one host, since they just build a toolbar or a menu and look
// at its actions; neither writes a record.
class AnimalRecordPopupTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    // Built from *set_ and therefore declared after it: members are destroyed in reverse order, so
    // the host goes first even if cleanupTestCase has not run.
    std::unique_ptr<test::QtProcedureHost> host_;

private slots:
    void initTestCase()
    {
        set_ = std::make_unique<test::QtDataSet>("animalrecordpopup");
        host_ = std::make_unique<test::QtProcedureHost>(*set_);
        // This one registration is why growth is enabled and hoof is not in the toolbar test. The
        // factory may return null because no test here triggers the action; being registered is
        // enough.
        ui::ProcedureRegistry::instance().addWindow(QStringLiteral("BrwGrowthStats"),
                                                    [](ui::ProcedureHost&, const QString&) { return nullptr; });
    }
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }
    void cleanupTestCase()
    {
        host_.reset();
        set_.reset();
    }

    void theToolbarFollowsTheHighlightedAnimal()
    {
        common::AnimalRecordBlock block;
        block.list = common::AnimalList::InFlockMale;
        std::unique_ptr<QToolBar> bar(common::animalToolbar(*host_, block, nullptr));
        QCOMPARE(bar->actions().size(), 7);
        QAction* growth = bar->findChild<QAction*>(QStringLiteral("GROWTHBTN"));
        QAction* hoof = bar->findChild<QAction*>(QStringLiteral("HOOFSBTN"));
        QVERIFY(growth->isEnabled() && !hoof->isEnabled());
        common::enableAnimalToolbar(*bar, false);
        QVERIFY(!growth->isEnabled());
        common::enableAnimalToolbar(*bar, true);
        QVERIFY(growth->isEnabled());
        // Turning the bar back on must not enable a button without a registered window, so a
        // blanket enabling of all actions would fail here.
        QVERIFY(!hoof->isEnabled());
        QCOMPARE(hoof->toolTip(), QString::fromStdString(kNotYetAvailableTip));
    }

    void anInFlockListsMenuEditsOnly()
    {
        common::AnimalRecordBlock block;
        block.list = common::AnimalList::InFlockFemale;
        block.update = [](Request) {};
        std::unique_ptr<QMenu> menu(common::makeAnimalRecordPopup(*host_, block, nullptr));
        // findChild searches by object name and gives null when nothing matches, so the negated
        // checks below show Insert and Delete to be absent, not merely disabled.
        QVERIFY(menu->findChild<QAction*>(QStringLiteral("Edit")));
        QVERIFY(!menu->findChild<QAction*>(QStringLiteral("Insert")));
        QVERIFY(!menu->findChild<QAction*>(QStringLiteral("Delete")));
        QVERIFY(menu->findChild<QAction*>(QStringLiteral("Reproduction")));
    }
};

VLK_QTEST_MAIN(AnimalRecordPopupTest)
#include "animalrecordpopup_test.moc"
