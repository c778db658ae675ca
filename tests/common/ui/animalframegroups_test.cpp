// A member of the animal frame whose list runs its forms through groups of
// buttons: Edit and Delete wait for a row, an insert passes the insert guard
// and its button's own, a refused entry hides its button, each run is told
// the highlighted row and leaves the list on its first row, and the list's
// memos show the highlighted row's text.
#include "common/ui/animalframe.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/globals.h"
#include "runtime/accesscontrol.h"
#include "runtime/tablemanager.h"
#include "support/ownerandclerk.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listpane.h"

using namespace vlk;
using namespace vlk::dict;
using common::AnimalFrame;
using common::FrameButton;

namespace {

// One log is shared by the test and the closures of every frame it builds, so entries and row
// numbers carry on from one frame to the next and can still be read after a frame is gone.
struct Runs {
    // One entry per run, in click order, with the request and the row id the run was given. A
    // refused click adds nothing, so the size tells whether a form ran.
    std::vector<std::pair<Request, std::int64_t>> told;
    // Number of the last row inserted. It is also the day in March 2024 of the new row, so it must
    // stay within 31.
    std::uint32_t nextRow = 0;
};

// Rows of ADREP02A, the animal's heats, with a group of four buttons; an
// insert adds a row.
common::AnimalFrameDefinition heatsFrame(std::shared_ptr<Runs> runs)
{
    common::AnimalFrameDefinition def;
    def.procedure = "BrwTestHeats";
    def.caption = QStringLiteral("Update Test Heats for: xxxx-ccyy-nnnn");
    // The order of the entries matters: the rights strings set further down are read by position.
    // In "1011" the second digit refuses RowInsert, in "1110" the fourth refuses RowDelete.
    def.rights = RightsList{"BrwTestHeats", paddedControlList({"Access", "RowInsert", "RowEdit", "RowDelete"}),
                            RefusedControl::Hide, KitEntries{"", "", "", ""}};
    common::AnimalFrameList list;
    list.member.table = &ADREP02A::decl();
    list.member.procedure = "BrwTestHeats";
    list.member.format = "30R(2)|M~No~@n3@50R(2)|M~Date~@d06B@";
    list.member.queue = {ADOES::OESNUMB, ADOES::OESDATE, ADOES::ANIMNUMB};
    // Rows stand in the order of their number, which is why "Heat 1" is the first row and "Heat 2"
    // the second.
    list.member.orders = {ui::BrowseOrder{QString(), ADOES::OESNUMBK}};
    list.member.updates = false;
    list.member.memos = {ui::MemoField{ADOES::OesRemarks, QStringLiteral("Remarks .:"), QString()}};
    // Ties the list to the shown animal. The insert below fills the same field from frame.shown(),
    // or its row would not appear in this list.
    list.animal = ADOES::ANIMNUMB;
    // All four buttons share this closure and differ only in the request they pass. It holds the
    // log by value of the shared pointer, so the log lives as long as any definition using it.
    const auto run = [runs](AnimalFrame& frame, Request request, std::int64_t rowid) {
        runs->told.emplace_back(request, rowid);
        // View, Change and Delete are logged but leave the table alone, and answer as if the user
        // had cancelled.
        if (request != Request::Insert) return Response::Cancelled;
        auto row = frame.context().access<ADREP02A>();
        row->clear();
        // Raised before use, so the first row is number 1, dated 1 March 2024, with the remark
        // "Heat 1".
        row.rec().OESNUMB = ++runs->nextRow;
        row.rec().ANIMNUMB = frame.shown().number;
        row.rec().OESDATE = Date::fromYmd(2024, 3, static_cast<int>(runs->nextRow));
        row.rec().OesRemarks = "Heat " + std::to_string(runs->nextRow);
        row->insert();
        return Response::Completed;
    };
    // Buttons are found by group and caption without the ampersand, as in "Rows/Insert", but also
    // by index: buttons[1] must stay the insert. View names no rights entry, the others name one
    // from the list above.
    list.groups = {{QStringLiteral("Rows"),
                    {FrameButton{QStringLiteral("View"), QString(), Request::View, "", run},
                     FrameButton{QStringLiteral("&Insert"), QString(), Request::Insert, "RowInsert", run},
                     FrameButton{QStringLiteral("Edit"), QString(), Request::Change, "RowEdit", run},
                     FrameButton{QStringLiteral("Delete"), QString(), Request::Delete, "RowDelete", run}}}};
    def.lists.push_back(std::move(list));
    def.panel = [](DataContext&, const ADAMD::Record&, bool) { return std::vector<common::PanelField>{}; };
    return def;
}

}  // namespace

class AnimalFrameGroupsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    // Built on *set_, so it is created after it and released before it.
    std::unique_ptr<test::QtProcedureHost> host_;
    DataContext& ctx() { return *set_->ctx; }

private slots:
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("animalframegroups");
        host_ = std::make_unique<test::QtProcedureHost>(*set_);
        auto c = ctx().access<GDATA02A>();
        c->clear();
        c.rec().CATEGORY = "GENC";
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = "001";
        // The three fields set above form the key. The fetch must succeed first, because the
        // animal's GENDER below takes the SCNUMBER of the record found.
        QCOMPARE(c->fetch(GDSCD::CATEGORYBREEDSYSCODEK), 0);
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 1;
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = "E-01";
        a.rec().GENDER = c.rec().SCNUMBER;
        QCOMPARE(a->insert(), 0);
    }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        host_.reset();
        set_.reset();
    }

    // The steps build on one another through the shared log: two inserts and one edit make three
    // entries, and both refusals must leave it at three.
    void theButtonsFollowTheListAndTheGuard()
    {
        auto runs = std::make_shared<Runs>();
        {
            // With nobody shown an insert runs nothing.
            AnimalFrame frame(*host_, heatsFrame(runs), 0);
            QVERIFY(frame.opened());
            // Called directly instead of through a click, so the refusal is shown not to depend on
            // the state of the button.
            QCOMPARE(frame.runButton(0, frame.definition().lists[0].groups[0].buttons[1]), Response::Cancelled);
            QVERIFY(runs->told.empty());
        }
        AnimalFrame frame(*host_, heatsFrame(runs), 1);
        QVERIFY(frame.opened());
        QPushButton* insert = frame.groupButton(QStringLiteral("Rows/Insert"));
        QPushButton* edit = frame.groupButton(QStringLiteral("Rows/Edit"));
        QVERIFY(insert && edit && frame.groupButton(QStringLiteral("Rows/View")));
        // Animal 1 has no heats yet, so there is no row to edit, while View is open even on an
        // empty list.
        QVERIFY(!edit->isEnabled());
        QVERIFY(frame.groupButton(QStringLiteral("Rows/View"))->isEnabled());
        insert->click();
        insert->click();
        QCOMPARE(runs->told.size(), std::size_t{2});
        // The list was empty at the first click, so the run was given row id 0.
        QCOMPARE(runs->told[0], (std::pair{Request::Insert, std::int64_t{0}}));
        // The list is read again and stands on its first row, the memo shows that row's.
        QCOMPARE(frame.list(0).model().rowCount(), 2);
        QVERIFY(edit->isEnabled());
        QCOMPARE(frame.memoBox(0, ADOES::OesRemarks)->toPlainText(), QStringLiteral("Heat 1"));
        frame.list(0).browse().setCurrentRow(1);
        QCOMPARE(frame.memoBox(0, ADOES::OesRemarks)->toPlainText(), QStringLiteral("Heat 2"));
        // Read before the click, because the run puts the list back on its first row and the id
        // would be lost.
        const std::int64_t second = frame.list(0).browse().currentRowid();
        edit->click();
        QCOMPARE(runs->told.back(), (std::pair{Request::Change, second}));
        // The edit answered Cancelled, yet the list still goes back to the first row.
        QCOMPARE(frame.list(0).browse().currentRowid(), frame.list(0).model().rowid(0));

        // A guard that refuses keeps the form from running.
        auto guarded = heatsFrame(runs);
        guarded.mayInsert = [](AnimalFrame&, std::size_t) { return false; };
        AnimalFrame refusing(*host_, std::move(guarded), 1);
        refusing.groupButton(QStringLiteral("Rows/Insert"))->click();
        QCOMPARE(runs->told.size(), std::size_t{3});

        // So does the button's own guard, asked after the frame's.
        auto ownGuard = heatsFrame(runs);
        int asked = 0;
        // Refuses for animal 1, the one shown. The count proves that the guard was really reached,
        // and just once per click; this definition sets no mayInsert that could refuse earlier.
        ownGuard.lists[0].groups[0].buttons[1].guard = [&asked](AnimalFrame& f) {
            ++asked;
            return f.shown().number != 1;
        };
        AnimalFrame guardedButton(*host_, std::move(ownGuard), 1);
        guardedButton.groupButton(QStringLiteral("Rows/Insert"))->click();
        QCOMPARE(asked, 1);
        QCOMPARE(runs->told.size(), std::size_t{3});
    }

    void aRefusedEntryHidesItsButton()
    {
        auto users = test::ownerAndClerk(ctx().db());
        AccessControl& access = *users;
        QCOMPARE(access.setRights("BrwTestHeats", "CLERK", "1011"), AccessResult::Ok);
        QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        // Set before the frame is built, so that its buttons already follow the clerk's rights
        // when it opens.
        host_->access = &access;
        auto runs = std::make_shared<Runs>();
        AnimalFrame frame(*host_, heatsFrame(runs), 1);
        QVERIFY(frame.opened());
        QVERIFY(frame.groupButton(QStringLiteral("Rows/Insert"))->isHidden());
        QVERIFY(!frame.groupButton(QStringLiteral("Rows/Edit"))->isHidden());
        // Hiding the button is not the only barrier: running it directly is refused as well.
        QCOMPARE(frame.runButton(0, frame.definition().lists[0].groups[0].buttons[1]), Response::Cancelled);
        QVERIFY(runs->told.empty());

        // Rights changed meanwhile apply when the user comes back to the frame.
        QCOMPARE(access.logIn("BOSS", test::OwnerPassword), AccessResult::Ok);
        QCOMPARE(access.setRights("BrwTestHeats", "CLERK", "1110"), AccessResult::Ok);
        QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        QWidget elsewhere;
        // The frame must lose the activation to another window and regain it; the wait in each
        // round lets the window system deliver the change before the next one.
        for (QWidget* window : {static_cast<QWidget*>(&frame), &elsewhere, static_cast<QWidget*>(&frame)}) {
            window->show();
            QApplication::setActiveWindow(window);
            QVERIFY(QTest::qWaitForWindowActive(window));
        }
        QVERIFY(!frame.groupButton(QStringLiteral("Rows/Insert"))->isHidden());
        QVERIFY(frame.groupButton(QStringLiteral("Rows/Insert"))->isEnabled());
        QVERIFY(frame.groupButton(QStringLiteral("Rows/Delete"))->isHidden());

        // Ctrl+F8 sets the frame's rights up for a supervisor alone.
        QTest::keyClick(&frame, Qt::Key_F8, Qt::ControlModifier);
        QVERIFY(host_->setUps.empty());
        // The same open frame now answers the key, so the user is looked up when it is pressed,
        // not when the frame opens.
        QCOMPARE(access.logIn("BOSS", test::OwnerPassword), AccessResult::Ok);
        QTest::keyClick(&frame, Qt::Key_F8, Qt::ControlModifier);
        QCOMPARE(host_->setUps, QStringList{QStringLiteral("BrwTestHeats")});
        // The access control belongs to this function's users, while the host lives on until
        // cleanup, so the host must not keep the pointer.
        host_->access = nullptr;
    }
};

VLK_QTEST_MAIN(AnimalFrameGroupsTest)
#include "animalframegroups_test.moc"
