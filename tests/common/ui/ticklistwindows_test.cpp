/*
 * Works the tick list windows by mouse, button and key, and checks which records they hand on. A
 * test inserts its records, builds a list, shows it, ticks rows and presses OK or Cancel; the
 * result is read from the GQU queues, the window's response and the context's GLOBALRESPONSE. The
 * windows are shown without a modal loop, so the test calls their buttons directly and needs no
 * driver. The ticks live in the work table WRKTAB09 while a list is open. The queues are global
 * and outlast a window, so the data set resets the globals before and after each test.
 */
#include "common/ui/breedinggroupwindow.h"
#include "common/ui/ticklistwindows.h"

#include "dictionary/datasetdb.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/WRKTAB09.h"
#include "dictionary/globals.h"
#include "dictionary/library.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/scripteduserport.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/refusedread.h"
#include "support/screenshot.h"
#include "support/tempdir.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <cstdlib>
#include <memory>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::common;

namespace {

struct TickListDataSet : test::QtDataSet {
    TickListDataSet() : QtDataSet("ticklists")
    {
        // Reset at both ends: a queue filled by one test would otherwise be there when the next
        // one starts, even when a failed check ended the first one early.
        resetGlobals();
    }
    ~TickListDataSet() { resetGlobals(); }

    void addSystemCode(std::uint16_t number, const char* category, const char* code)
    {
        auto c = ctx->access<GDATA02A>();
        c->clear();
        c.rec().SCNUMBER = number;
        c.rec().CATEGORY = category;
        // The test passes the same "000" when it opens the list, so these codes belong to the
        // breed it asks for.
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = code;
        c.rec().SCDESCRIP = std::string("Code ") + code;
        QCOMPARE(c->insert(), 0);
    }
    void addUserCode(std::uint16_t number, const char* category, const char* code)
    {
        auto u = ctx->access<GUSER01A>();
        u->clear();
        u.rec().UCNUMBER = number;
        u.rec().CATEGORY = category;
        u.rec().USERCODE = code;
        u.rec().UCDESCRIP = code;
        QCOMPARE(u->insert(), 0);
    }
    void addBreedingGroup(std::uint32_t group, const char* code)
    {
        auto g = ctx->access<HDATA04A>();
        g->clear();
        g.rec().GROUPNUMB = group;
        g.rec().GROUPCODE = code;
        g.rec().GROUPDESC = code;
        QCOMPARE(g->insert(), 0);
    }
    void addSubGroup(std::uint32_t sub, std::uint32_t group, const char* code)
    {
        auto s = ctx->access<HDATA04B>();
        s->clear();
        s.rec().SUBGRPNUM = sub;
        // Ties the sub-group to its breeding group, whose tick it follows.
        s.rec().GROUPNUMB = group;
        s.rec().SUBGRPCDE = code;
        QCOMPARE(s->insert(), 0);
    }
};

// The row whose first column reads `text`; -1 when none.
int rowOf(ui::BrowseView& view, const QString& text)
{
    // The model loads its rows in portions. They are fetched to the end first, since a row not yet
    // loaded would be taken for one that does not exist.
    ui::BrowseModel& m = view.model();
    while (m.canFetchMore({})) m.fetchMore({});
    for (int row = 0; row < m.rowCount(); ++row)
        if (m.text(row, 0).trimmed() == text) return row;
    return -1;
}

// Toggles the row's tick the way a user would: an unticked row becomes ticked, a ticked one
// unticked. The row must exist, so a -1 from rowOf must not be passed on.
void doubleClick(ui::BrowseView& view, int row)
{
    view.setCurrentRow(row);
    // visualRect answers in viewport coordinates, which is why the clicks go to the viewport and
    // not to the table around it.
    const QPoint at = view.table()->visualRect(view.model().index(row, 0)).center();
    QTest::mouseClick(view.table()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view.table()->viewport(), Qt::LeftButton, {}, at);
}

// The numbers in queue order, so that one comparison checks both which codes were queued and their
// sequence.
std::vector<std::uint16_t> scdc()
{
    std::vector<std::uint16_t> out;
    for (const auto& e : GQU.SCDC) out.push_back(e.SCNUMBER);
    return out;
}

}  // namespace

class TickListWindowsTest : public QObject {
    Q_OBJECT

    test::TempDir machine_{"ticklists-machine"};

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }
    // Runs once, before the first test, so the variable is set before any window opens. The
    // directory belongs to a member of the test object and so lasts through all the tests.
    void initTestCase()
    {
        // Window places and header orders go to a settings file of the test's own.
        qputenv("VELKORA_MACHINE_DIR", QByteArray::fromStdString(machine_.path().string()));
        resetLibraryForTests();
    }

    void codesComeBackInTheOrderTheyWereTicked()
    {
        TickListDataSet ds;
        ds.addSystemCode(61001, "ZZZZ", "A");
        ds.addSystemCode(61002, "ZZZZ", "B");
        ds.addSystemCode(61003, "ZZZZ", "C");
        // A leftover entry, so that the empty queue below shows that building the list clears it,
        // before anything is shown or pressed.
        GQU.SCDC = {{7}};
        auto w = systemCodeTickList(*ds.ctx, "ZZZZ", "000");
        QVERIFY(GQU.SCDC.empty());
        QCOMPARE(w->windowTitle(), QString("Unrecognisable Catagory"));
        w->show();
        ui::BrowseView& view = w->browse();
        // C, A, B is neither code order nor its reverse, so the queue can match it only by
        // following the ticks. The row is looked up afresh for each click.
        for (const char* code : {"C", "A", "B"}) doubleClick(view, rowOf(view, code));
        QCOMPARE(w->countLabel()->text(), QString("3"));
        // Column 2 shows the row's place in the order of ticking, counted from 1.
        const auto priority = [&](const char* code) {
            return view.model().data(view.model().index(rowOf(view, code), 2)).toString();
        };
        QCOMPARE(priority("C"), QString("1"));
        QCOMPARE(priority("A"), QString("2"));
        QCOMPARE(priority("B"), QString("3"));

        w->okButton()->click();
        QCOMPARE(w->response(), Response::Completed);
        QCOMPARE(ds.ctx->GLOBALRESPONSE, Response::Completed);
        // C was ticked first, then A, then B, and their numbers are 61003, 61001 and 61002.
        QCOMPARE(scdc(), (std::vector<std::uint16_t>{61003, 61001, 61002}));
        // The ticks and priorities stay in the work table.
        auto rows = ds.ctx->access<WRKTAB09>();
        rows->clear();
        // INTNUMB holds the system code's own number; 61001 is A, ticked second, hence the
        // priority of 2 below.
        rows.rec().INTNUMB = 61001;
        QCOMPARE(rows->fetch(WRK9::INTNUMBK), 0);
        QCOMPARE(int(rows.rec().SELECTED), 1);
        QCOMPARE(int(rows.rec().SELPRIORITY), 2);

        // Unticking A closes the order up: C, B.
        w = systemCodeTickList(*ds.ctx, "ZZZZ", "000");
        w->show();
        for (const char* code : {"C", "A", "B"}) doubleClick(w->browse(), rowOf(w->browse(), code));
        // The button acts on the highlighted row, so A has to be made current first. C keeps place
        // 1 and B moves up from 3 to 2.
        w->browse().setCurrentRow(rowOf(w->browse(), "A"));
        w->deselectOneButton()->click();
        w->okButton()->click();
        QCOMPARE(scdc(), (std::vector<std::uint16_t>{61003, 61002}));
    }

    void theActivityAndItemListsFindByCodeUnderALabel()
    {
        TickListDataSet ds;
        auto activities = healthActivityTickList(*ds.ctx, "FUP", "|N|S|D|W|M|Y|");
        activities->show();
        ui::BrowseView& view = activities->browse();
        QCOMPARE(view.locatorPrompt()->text(), QString("Find by Activity Code .:"));
        QVERIFY(view.locatorPrompt()->isVisible());
        // As the label's buddy, the entry gets the focus when the label's shortcut is used.
        QCOMPARE(view.locatorPrompt()->buddy(), view.locatorEntry());
        QCOMPARE(view.locatorEntry()->toolTip(), QString("Animal health activity code"));
        // No header sort in this list.
        QVERIFY(!view.table()->horizontalHeader()->sectionsClickable());
        // The prompt belongs to the first tab, so it must go when another one is chosen.
        view.setTab(1);
        QVERIFY(!view.locatorPrompt()->isVisible());
        activities->cancelButton()->click();

        auto items = dispensaryItemTickList(*ds.ctx, "|N|S|D|W|M|Y|");
        items->show();
        QCOMPARE(items->browse().locatorPrompt()->text(), QString("Find by Dispensary Item .:"));
        QVERIFY(items->browse().locatorPrompt()->isVisible());
        // Unlike the activity list, this one can be sorted by its headers.
        QVERIFY(items->browse().table()->horizontalHeader()->sectionsClickable());
        items->cancelButton()->click();
    }

    void cancelLeavesTheQueueEmpty()
    {
        TickListDataSet ds;
        ds.addUserCode(20, "WIA", "KA");
        ds.addUserCode(21, "WIA", "KB");
        // Put there so that the empty queue after Cancel shows the old entry is gone, besides the
        // two ticked rows not being added.
        GQU.WISA = {{99}};
        auto w = whereIsAnimalTickList(*ds.ctx);
        w->show();
        w->selectAllButton()->click();
        QCOMPARE(w->countLabel()->text(), QString("2"));
        w->cancelButton()->click();
        QCOMPARE(w->response(), Response::Cancelled);
        QCOMPARE(ds.ctx->GLOBALRESPONSE, Response::Cancelled);
        QVERIFY(GQU.WISA.empty());

        // Ticked against code order, queued in code order; the table is emptied.
        w = whereIsAnimalTickList(*ds.ctx);
        w->show();
        for (const char* code : {"KB", "KA"}) doubleClick(w->browse(), rowOf(w->browse(), code));
        w->okButton()->click();
        QCOMPARE(GQU.WISA.size(), std::size_t{2});
        QCOMPARE(GQU.WISA[0].UCNUMBER, std::uint16_t{20});
        QCOMPARE(GQU.WISA[1].UCNUMBER, std::uint16_t{21});
        // The system code list leaves its rows in the work table after OK; this one does not.
        QCOMPARE(ds.ctx->access<WRKTAB09>()->recordCount(), std::int64_t{0});

        // Under the select request OK fills the queue but reports cancelled.
        ds.ctx->GLOBALREQUEST = Request::Select;
        w = whereIsAnimalTickList(*ds.ctx);
        QCOMPARE(ds.ctx->GLOBALREQUEST, Request::None);
        w->show();
        w->selectAllButton()->click();
        w->okButton()->click();
        // The caller cannot go by the response here: it says cancelled although both codes are in
        // the queue.
        QCOMPARE(w->response(), Response::Cancelled);
        QCOMPARE(GQU.WISA.size(), std::size_t{2});
    }

    // A list that cannot be read is no list of nothing: Select All ticks
    // nothing and says why, and OK stores nothing, queues nothing and ends
    // with the read's failure rather than go on with the ticks as they were.
    void aListThatCannotBeReadTicksAndStoresNothing()
    {
        TickListDataSet ds;
        ds.addUserCode(20, "WIA", "KA");
        ds.addUserCode(21, "WIA", "KB");
        auto w = whereIsAnimalTickList(*ds.ctx);
        w->show();
        // Ticked while the table can still be read, so there is a tick that OK could wrongly queue
        // later on.
        doubleClick(w->browse(), rowOf(w->browse(), "KA"));
        QCOMPARE(w->countLabel()->text(), QString("1"));
        // Made only once the list is up and ticked, so that the failure meets Select All and OK
        // and not the opening of the window.
        test::RefusedRead refused(*ds.ctx, WRKTAB09::decl());
        QVERIFY(refused.made());
        // Emptied so that the count below covers the messages of Select All alone.
        ds.port.clear();
        w->selectAllButton()->click();
        QCOMPARE(w->countLabel()->text(), QString("1"));
        QCOMPARE(ds.port.messages().size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(ds.port.lastMessage().caption), QString("Warning"));
        QVERIFY(ds.port.lastMessage().icon == Icon::Exclamation);
        const std::string told = ds.port.lastMessage().text;
        // The heading ends in a carriage return; a text that does not end in one goes on to give
        // the reason.
        QVERIFY2(told.starts_with("Unable to read the list (WRKTAB09):\r") && !told.ends_with("\r"), told.c_str());

        w->okButton()->click();
        // The read's failure ends the window as cancelled, so a caller that looks at the response
        // does not take the empty queue for a choice.
        QCOMPARE(w->response(), Response::Cancelled);
        QCOMPARE(ds.ctx->GLOBALRESPONSE, Response::Cancelled);
        QCOMPARE(QString::fromStdString(ds.port.lastMessage().caption), QString("Fatal Data Access Error..."));
        QVERIFY(QString::fromStdString(ds.port.lastMessage().text).contains("Unable to Read Work Table record"));
        QVERIFY(GQU.WISA.empty());
    }

    void theCurrentFlockStartsTickedAndUntickingItSticks()
    {
        TickListDataSet ds;
        // Chosen so that text order and number order differ: as text they run 10, 2, 9, as numbers
        // 2, 9, 10.
        for (std::uint16_t flock : {2, 9, 10}) {
            auto f = ds.ctx->access<HDATA01A>();
            f->clear();
            f.rec().HRDNUMB = flock;
            f.rec().HERDNAME = "Flock " + std::to_string(flock);
            QCOMPARE(f->insert(), 0);
        }
        {
            // Makes flock 9 the current one by changing the first record in physical order, which
            // the data set must already hold. The block ends before the list is built, so the list
            // opens on the stored value.
            auto p = ds.ctx->access<GDATA03A>();
            p->setPhysicalOrder();
            QCOMPARE(p->next(), 0);
            p.rec().HRDNUMB = 9;
            QCOMPARE(p->update(), 0);
        }
        auto w = flockTickList(*ds.ctx);
        w->show();
        // Nothing has been clicked yet, so the one tick is that of the current flock.
        QCOMPARE(w->countLabel()->text(), QString("1"));
        QCOMPARE(w->browse().model().text(0, 0).trimmed(), QString("10"));   // by the number's text
        w->okButton()->click();
        QCOMPARE(GQU.FLKNO.size(), std::size_t{1});
        QCOMPARE(GQU.FLKNO[0].FLKNUMB, std::uint16_t{9});

        w = flockTickList(*ds.ctx);
        w->show();
        // The new list has ticked flock 9 again by itself, so a double-click takes the tick off;
        // OK must not bring it back.
        doubleClick(w->browse(), rowOf(w->browse(), "9"));    // unticks the current flock
        doubleClick(w->browse(), rowOf(w->browse(), "10"));
        doubleClick(w->browse(), rowOf(w->browse(), "2"));
        w->okButton()->click();
        QCOMPARE(GQU.FLKNO.size(), std::size_t{2});
        // Ticked as 10 and then 2, and listed as 10 before 2, but queued by number: 2, then 10.
        QCOMPARE(GQU.FLKNO[0].FLKNUMB, std::uint16_t{2});
        QCOMPARE(GQU.FLKNO[1].FLKNUMB, std::uint16_t{10});
    }

    void aBreedingGroupMovesWithItsSubGroups()
    {
        TickListDataSet ds;
        ds.addBreedingGroup(10, "A");
        ds.addBreedingGroup(20, "B");
        ds.addSubGroup(101, 10, "A1");
        ds.addSubGroup(102, 10, "A2");
        ds.addSubGroup(201, 20, "B1");
        GQU.BGRP = {{99}};
        auto w = breedingGroupTickList(*ds.ctx);
        QCOMPARE(w->windowTitle(), QString("Select Multiple Breeding Group Records..."));
        w->show();
        ui::BrowseView& groups = w->groups();
        ui::BrowseView& subs = w->subGroups();

        // Ticking a sub-group ticks its group.
        groups.setCurrentRow(rowOf(groups, "A"));
        // The lower list follows the highlighted group: A has the two sub-groups A1 and A2.
        QCOMPARE(subs.model().rowCount(), 2);
        doubleClick(subs, rowOf(subs, "A2"));
        // A was only highlighted, so its tick comes from A2. A1 stays unticked, which keeps the
        // sub-group count at 1.
        QCOMPARE(w->groupCount()->text(), QString("1"));
        QCOMPARE(w->subGroupCount()->text(), QString("1"));
        QVERIFY(test::screenshot(*w, "breeding-groups.png"));

        // A group's tick takes its sub-groups along.
        groups.setCurrentRow(rowOf(groups, "B"));
        QCOMPARE(subs.model().rowCount(), 1);
        w->selectGroupButton()->click();
        // B joins A, and its only sub-group B1 joins A2, so both counts go from 1 to 2.
        QCOMPARE(w->groupCount()->text(), QString("2"));
        QCOMPARE(w->subGroupCount()->text(), QString("2"));
        // The tick is drawn as an icon in column 2; a null decoration would mean that B1 is not
        // shown as ticked.
        QVERIFY(!subs.model().data(subs.model().index(0, 2), Qt::DecorationRole).isNull());
        // The second toggle takes B's tick off and B1's with it, leaving A and A2.
        doubleClick(groups, rowOf(groups, "B"));
        QCOMPARE(w->groupCount()->text(), QString("1"));
        QCOMPARE(w->subGroupCount()->text(), QString("1"));

        w->okButton()->click();
        QCOMPARE(w->response(), Response::Completed);
        QCOMPARE(GQU.BGRP.size(), std::size_t{1});
        QCOMPARE(GQU.BGRP[0].GROUPNUMB, std::uint32_t{10});
        // Only the sub-group ticked by hand is queued; A's tick did not bring in A1, since it was
        // set from below.
        QCOMPARE(GQU.SBGRP.size(), std::size_t{1});
        QCOMPARE(GQU.SBGRP[0].SUBGRPNUM, std::uint32_t{102});

        // Select All under the sub-groups ticks only the highlighted group;
        // Cancel then leaves both queues empty, and Return presses Ok.
        w = breedingGroupTickList(*ds.ctx);
        w->show();
        w->groups().setCurrentRow(rowOf(w->groups(), "B"));
        w->selectAllSubGroupsButton()->click();
        QCOMPARE(w->groupCount()->text(), QString("1"));
        // All three sub-groups are ticked, A1 and A2 among them, although their group A is not;
        // the group count takes in B alone.
        QCOMPARE(w->subGroupCount()->text(), QString("3"));
        w->cancelButton()->click();
        QCOMPARE(w->response(), Response::Cancelled);
        QVERIFY(GQU.BGRP.empty());
        // The earlier OK had left group 10 and sub-group 102 in the queues, so these checks also
        // show that old entries do not survive a cancelled list.
        QVERIFY(GQU.SBGRP.empty());

        // Return in the list presses Ok.
        w = breedingGroupTickList(*ds.ctx);
        w->show();
        w->groups().setCurrentRow(rowOf(w->groups(), "A"));
        w->selectGroupButton()->click();
        // Sent to the table and not to the button, so the list itself must pass Return on to Ok.
        QTest::keyClick(w->groups().table(), Qt::Key_Return);
        QCOMPARE(w->response(), Response::Completed);
        QCOMPARE(GQU.BGRP.size(), std::size_t{1});
    }
};

VLK_QTEST_MAIN(TickListWindowsTest)
#include "ticklistwindows_test.moc"
