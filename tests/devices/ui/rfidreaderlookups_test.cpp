/*
 * Opens the two lookup windows for tag readers, one for locations and one for reader numbers, and
 * checks their order, their search by typing and what a choice leaves behind. A ReaderSet holds
 * the stored records; a test sets GLOBALREQUEST to Select, registers its steps with driveModal and
 * calls runLookup, which returns after the window has closed. The result comes back by three ways
 * that must agree: the return value, GLOBALRESPONSE and the record buffer of the Z alias. The
 * buffer under the plain name belongs to the caller and has to stay untouched.
 */
#include "devices/ui/rfidreaderlookups.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

#include <memory>

#include "common/ui/lookupcall.h"
#include "dictionary/generated/GDATA09A.h"
#include "dictionary/generated/GDATA09B.h"
#include "dictionary/library.h"
#include "runtime/inifile.h"
#include "runtime/windowsettings.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "ui/browseview.h"
#include "ui/lookupwindow.h"

using namespace vlk;
using namespace vlk::dict;
using ui::LookupWindow;

namespace {

struct ReaderSet : test::QtDataSet {
    std::unique_ptr<IniFile> settings;

    // The settings object is made in the data set's own directory and must exist before VLK01_INIT
    // is given its pointer.
    ReaderSet() : QtDataSet("readerlookups")
    {
        settings = std::make_unique<IniFile>(dir.path() / "TWB_VLK_001.INI");
        VLK01_INIT(nullptr, settings.get());
    }
    // A destructor's body runs before the members are destroyed, so the library is reset while the
    // settings object still exists. Clearing the driver drops a lambda that refers to locals of
    // the finished test.
    ~ReaderSet()
    {
        ui::setModalDriver({});
        resetLibraryForTests();
    }

    // On failure QCOMPARE returns from this helper alone: the test is marked as failed but its
    // next lines still run. The macro's bare return is also why the helper is void.
    void addLocation(const char* location, const char* description)
    {
        auto l = ctx->access<GDATA09A>();
        l->clear();
        l.rec().READLOC = location;
        l.rec().READDESC = description;
        QCOMPARE(l->insert(), 0);
    }
    // Takes the serial number first and the location second, the reverse of the column order in
    // the list. The location should be one already added with addLocation.
    void addReader(const char* serial, const char* location)
    {
        auto r = ctx->access<GDATA09B>();
        r->clear();
        r.rec().READNUM = serial;
        r.rec().READLOC = location;
        QCOMPARE(r->insert(), 0);
    }
};

// Reads the cells through the model as a view would, in row order, so the result shows the sorting
// as well as the contents. Trimming removes the padding around the values.
QStringList column(const ui::BrowseModel& m, int c)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) out << m.data(m.index(r, c)).toString().trimmed();
    return out;
}

QStringList headers(const ui::BrowseModel& m)
{
    QStringList out;
    for (int c = 0; c < m.columnCount(); ++c) out << m.headerData(c, Qt::Horizontal).toString();
    return out;
}

}  // namespace

class RfidReaderLookupsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    // Three separate buffers or places are watched: the caller's record, the alias that receives
    // the choice, and the settings file that keeps the window's position.
    void locationsAreListedInOrderAndTheChosenOneLandsInTheAlias()
    {
        ReaderSet set;
        set.addLocation("12", "Shearing Shed");
        set.addLocation("07", "Handling Pens");
        set.addLocation("A2", "Auction Ring");
        // The caller's own buffers, and the alias's until a choice is made.
        set.ctx->access<GDATA09A>().rec().READLOC = "XX";
        // ZZ is no stored location, so finding it later proves that the alias has not been written
        // yet.
        set.ctx->access<ZGDATA09A>().rec().READLOC = "ZZ";

        set.ctx->GLOBALREQUEST = Request::Select;
        test::driveModal<LookupWindow>([&](LookupWindow& w) {
            w.show();
            QCOMPARE(w.windowTitle(), QString("Select a RFID Tag Reader Location"));
            QCOMPARE(headers(w.model()), QStringList({"Cd", "Description"}));
            // The records were added as 12, 07, A2, so this order comes from the key and not from
            // insertion; digits sort before letters.
            QCOMPARE(column(w.model(), 0), QStringList({"07", "12", "A2"}));
            // The role holds horizontal and vertical flags together; the mask keeps the one bit
            // that is compared.
            QCOMPARE(w.model().data(w.model().index(0, 0), Qt::TextAlignmentRole).value<int>() & Qt::AlignHCenter,
                     int(Qt::AlignHCenter));
            QCOMPARE(w.selectButton()->text(), QString("&Select"));
            QCOMPARE(w.cancelButton()->text(), QString("Close"));
            QCOMPARE(w.browse().tabs()->count(), 1);
            // Showing the list, with its first row read, must not reach the alias: the value moves
            // there when a choice is made.
            QCOMPARE(std::string(set.ctx->access<ZGDATA09A>().rec().READLOC), std::string("ZZ"));

            // Typing locates, without regard to case.
            w.browse().table()->setFocus();
            QTest::keyClicks(w.browse().table(), "1");
            QCOMPARE(w.model().text(w.browse().currentRow(), 0).trimmed(), QString("12"));
            // Clears the text typed so far. The "a" that follows is then a search of its own and
            // not the second letter after "1".
            w.browse().locate(QString());
            QTest::keyClicks(w.browse().table(), "a");
            QCOMPARE(w.model().text(w.browse().currentRow(), 0).trimmed(), QString("A2"));
            QTest::mouseClick(w.selectButton(), Qt::LeftButton);
        });
        // Opened from a window, it keeps its place in that window's settings file.
        ui::ProcedureDialog caller("Caller", set.settings->path());
        QVERIFY(common::runLookup(*set.ctx, devices::SelRFIDReaderLocation(), &caller));
        QCOMPARE(set.ctx->GLOBALRESPONSE, Response::Completed);
        QCOMPARE(std::string(set.ctx->access<ZGDATA09A>().rec().READLOC), std::string("A2"));
        QCOMPARE(std::string(set.ctx->access<ZGDATA09A>().rec().READDESC), std::string("Auction Ring"));
        QCOMPARE(std::string(set.ctx->access<GDATA09A>().rec().READLOC), std::string("XX"));
        QVERIFY(readWindowPlacement(set.settings->path(), "SelRFIDReaderLocation").has_value());
    }

    // With no rows there is nothing to select, so Close is the way out. The lookup reports
    // Cancelled and the alias keeps the value it had.
    void closingAnEmptyListCompletesNothing()
    {
        ReaderSet set;
        set.ctx->access<ZGDATA09A>().rec().READLOC = "ZZ";
        set.ctx->GLOBALREQUEST = Request::Select;
        test::driveModal<LookupWindow>([&](LookupWindow& w) {
            w.show();
            QCOMPARE(w.model().rowCount(), 0);
            QVERIFY(!w.selectButton()->isEnabled());
            QTest::mouseClick(w.cancelButton(), Qt::LeftButton);
        });
        QVERIFY(!common::runLookup(*set.ctx, devices::SelRFIDReaderLocation()));
        QCOMPARE(set.ctx->GLOBALRESPONSE, Response::Cancelled);
        QCOMPARE(std::string(set.ctx->access<ZGDATA09A>().rec().READLOC), std::string("ZZ"));
    }

    void readersAreListedByLocationThenNumber()
    {
        ReaderSet set;
        set.addLocation("05", "Dip");
        set.addLocation("12", "Shearing Shed");
        // The three readers are added out of order. Sorted by number alone, RDR000999 would come
        // last; its location 05 puts it first, and the two at 12 follow by number.
        set.addReader("RDR000123", "12");
        set.addReader("RDR000999", "05");
        set.addReader("RDR000001", "12");
        set.ctx->GLOBALREQUEST = Request::Select;
        test::driveModal<LookupWindow>([&](LookupWindow& w) {
            w.show();
            QCOMPARE(w.windowTitle(), QString("Select a RFID Tag Reader Number...."));
            QCOMPARE(headers(w.model()), QStringList({"Loc", "Reader Number"}));
            QCOMPARE(column(w.model(), 1), QStringList({"RDR000999", "RDR000001", "RDR000123"}));
            w.browse().table()->setFocus();
            // The search works on the location: "1" finds the first row at location 12, which is
            // row 1 after the reader at 05.
            QTest::keyClicks(w.browse().table(), "1");
            QCOMPARE(w.browse().currentRow(), 1);
            // Moves to the second reader at location 12, so the result shows that the highlighted
            // row is returned and not the one the search found.
            w.browse().setCurrentRow(2);
            w.selectHighlighted();
        });
        QVERIFY(common::runLookup(*set.ctx, devices::SelRFIDReaderNumber()));
        QCOMPARE(set.ctx->GLOBALRESPONSE, Response::Completed);
        QCOMPARE(std::string(set.ctx->access<ZGDATA09B>().rec().READNUM), std::string("RDR000123"));
        QCOMPARE(std::string(set.ctx->access<ZGDATA09B>().rec().READLOC), std::string("12"));
    }
};

VLK_QTEST_MAIN(RfidReaderLookupsTest)
#include "rfidreaderlookups_test.moc"
