/*
 * Runs the lookup windows for real against a fresh data set per test and checks what they list,
 * what they return and what they leave alone. A test first stores its rows, then sets the request
 * and the filter, which a lookup takes from GBL or from a record buffer, and hands driveModal a
 * handler that plays the user. The handler runs while the lookup call is blocked in its modal
 * window, so it has to be installed before that call. Afterwards the test reads the call's result,
 * GLOBALRESPONSE and the record buffers, which are shared by all accesses to a table within one
 * context.
 */
#include "common/ui/codelookups.h"
#include "common/errorhandler.h"
#include "common/ui/equipmentlookups.h"
#include "common/ui/feedinglookups.h"
#include "common/ui/planlookups.h"
#include "common/ui/servicelookups.h"
#include "common/ui/flocklookups.h"
#include "common/ui/lookupcall.h"
#include "common/ui/selectionhooks.h"
#include "common/ui/worktablelookups.h"

#include "dictionary/datasetdb.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/ADCSS01A.h"
#include "dictionary/generated/ADCSS01B.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB05.h"
#include "dictionary/generated/WRKTAB06.h"
#include "dictionary/generated/WRKTAB09.h"
#include "dictionary/globals.h"
#include "dictionary/library.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/inifile.h"
#include "runtime/scripteduserport.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/modaldriver.h"
#include "support/tempdir.h"
#include "ui/browseview.h"
#include "ui/recordsadded.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QtTest>

#include <memory>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::common;
using namespace vlk::ui;

namespace {

// A data set with the program's library initialised on top of it. Each test declares its own as
// its first local, so rows, buffers and settings do not carry over from one test to the next.
struct DataSet : test::QtDataSet {
    // The library is handed the bare pointer, so the settings are owned here and live until the
    // destructor body has reset the library.
    std::unique_ptr<IniFile> settings;

    DataSet() : QtDataSet("codelookups")
    {
        // The base class is complete before this body runs, so its directory already exists and
        // the settings file lands in the test's own folder.
        settings = std::make_unique<IniFile>(dir.path() / "TWB_VLK_001.INI");
        VLK01_INIT(nullptr, settings.get());
    }
    ~DataSet()
    {
        // The handlers capture a test's locals by reference, so none may stay installed beyond the
        // test. This body runs before the members and the base are destroyed, so the library is
        // reset while its settings and the data set still exist.
        vlk::ui::setModalDriver({});
        resetLibraryForTests();
    }
};

// The display texts of one column from top to bottom. It covers the rows the model has loaded so
// far and does not fetch more, which is enough for the short lists compared here; an empty list
// gives an empty QStringList.
QStringList column(const BrowseModel& m, int c)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) out << m.data(m.index(r, c)).toString();
    return out;
}

// Stores one user code through the context's shared GUSER01A buffer, which holds this row
// afterwards. QCOMPARE returns from the function it stands in, so a failed insert marks the test
// as failed but ends just this helper, not the calling test.
void addUserCode(DataContext& ctx, std::uint16_t number, const char* category, const char* code, const char* desc)
{
    auto u = ctx.access<GUSER01A>();
    u->clear();
    u.rec().UCNUMBER = number;
    u.rec().CATEGORY = category;
    u.rec().USERCODE = code;
    u.rec().UCDESCRIP = desc;
    QCOMPARE(u->insert(), 0);
}

}  // namespace

class CodeLookupsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs after each test function, when that test's local DataSet is already gone.
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }
    void aSystemCodeLookupListsOneCategoryAndBreedAndReturnsTheChoice()
    {
        DataSet ds;
        auto codes = ds.ctx->access<GDATA02A>();
        codes->clear();
        codes.rec().SCNUMBER = 9001;   // a code of all breeds in the same category: not listed for "SUF"
        codes.rec().CATEGORY = "IDMC";
        codes.rec().BRDCODE = "000";
        codes.rec().SYSCODE = "004";
        codes.rec().SCDESCRIP = "All-breed tag";
        QCOMPARE(codes->insert(), 0);

        GBL.CATEGORY = "IDMC";
        GBL.BRDCODE = "SUF";
        // The cleared buffer holds number 0 and a code other than the one chosen below, so the
        // checks on SCNUMBER and SCDESCRIP can pass only if the lookup really fills the record.
        codes->clear();
        codes.rec().SYSCODE = "ZZZ";
        ds.ctx->GLOBALREQUEST = Request::Select;
        vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) {
            w.show();
            QCOMPARE(w.windowTitle(), QString("Identification Method Codes"));
            BrowseModel& m = w.model();
            // The rows are the seeded codes of this category and breed. The code 9001 added above
            // shares the category but has breed "000", and would make it 12 if the breed were not
            // part of the filter.
            QCOMPARE(m.rowCount(), 11);
            QCOMPARE(column(m, 0).first(), QString("001"));
            QVERIFY(!column(m, 1).contains("All-breed tag"));
            // The group heading over both columns, drawn in a second header row.
            QCOMPARE(m.format().groups.size(), std::size_t{1});
            QCOMPARE(QString::fromStdString(m.format().groups[0].header), QString("System Defined Code"));
            QCOMPARE(w.browse().tabs()->tabText(0), QString("Code"));
            const QHeaderView* header = w.browse().table()->horizontalHeader();
            // A header with a single row of titles would be lower than two lines of its font, so
            // the height shows that the group row has been given space.
            QVERIFY(header->sizeHint().height() >= 2 * header->fontMetrics().height());
            // Typed text locates the code.
            w.browse().table()->setFocus();
            // The three keys together move the highlight to code "005", and selectHighlighted then
            // takes that row. It is the record with number 953 that is checked after the call.
            QTest::keyClicks(w.browse().table(), "005");
            QCOMPARE(m.text(w.browse().currentRow(), 0), QString("005"));
            w.selectHighlighted();
        });
        QVERIFY(runLookup(*ds.ctx, SelSystemCode()));
        QCOMPARE(ds.ctx->GLOBALRESPONSE, Response::Completed);
        QCOMPARE(codes.rec().SCNUMBER, std::uint16_t{953});
        QCOMPARE(std::string(codes.rec().SCDESCRIP), std::string("Electronic rumen bolus"));

        // Breed "000": only the codes stored for every breed, on the Description tab by description.
        GBL.CATEGORY = "IDMC";
        GBL.BRDCODE = "000";
        // The buffer is given values of its own and copied by value before the call. Cancelling
        // must bring them back, although the window reads other records into the same buffer while
        // it is open.
        codes.rec().SYSCODE = "ZZZ";
        codes.rec().SCNUMBER = 7;
        const auto before = codes.rec();
        ds.ctx->GLOBALREQUEST = Request::Select;
        vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) {
            w.show();
            QCOMPARE(column(w.model(), 1), QStringList({"All-breed tag"}));
            // The second tab changes the order, not the filter: the one all-breed code is still
            // the whole list.
            w.browse().setTab(1);
            QCOMPARE(w.model().rowCount(), 1);
            w.cancelButton()->click();
        });
        QVERIFY(!runLookup(*ds.ctx, SelSystemCode()));
        QCOMPARE(ds.ctx->GLOBALRESPONSE, Response::Cancelled);
        QCOMPARE(codes.rec().SCNUMBER, before.SCNUMBER);
        QCOMPARE(codes.rec().SYSCODE, before.SYSCODE);

        // A window that ends without Select or Cancel reports cancelled; an
        // unknown category names itself so.
        GBL.CATEGORY = "NONE";
        ds.ctx->GLOBALREQUEST = Request::Select;
        // The handler returns without pressing a button, which must count as a cancel. With no
        // rows listed there is nothing to choose, so Select is disabled even though the request
        // was to select.
        vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) {
            QCOMPARE(w.windowTitle(), QString("Unrecognisable Catagory"));
            QVERIFY(!w.selectButton()->isEnabled());
        });
        QVERIFY(!runLookup(*ds.ctx, SelSystemCode()));
        QCOMPARE(ds.ctx->GLOBALRESPONSE, Response::Cancelled);
        QCOMPARE(codes.rec().SCNUMBER, before.SCNUMBER);
    }

    void aUserCodeLookupIsCaptionedAndFilteredByCategory()
    {
        DataSet ds;
        addUserCode(*ds.ctx, 501, "WIA", "B", "Barn");
        addUserCode(*ds.ctx, 502, "WIA", "A", "Zeta camp");
        addUserCode(*ds.ctx, 503, "ATT", "A", "Attention");
        // One category as the caller passes it, with the caption and the codes, in order, that its
        // window must show.
        struct Case {
            const char* category;
            const char* caption;
            QStringList codes;
        };
        // The categories are passed with a trailing blank but stored without one, so "WIA " must
        // still find the "WIA" rows. The unknown category is shown in the caption without its
        // blank. Codes come in code order: "A" before "B", although "B" was added first.
        const Case cases[] = {{"WIA ", "Select a Where-is-Animal Code", {"A", "B"}},
                              {"ATT ", "Select a User Attention Code", {"A"}},
                              {"XYZ ", "Unknown User Code Category: XYZ", {}}};
        for (const Case& c : cases) {
            GBL.CATEGORY = c.category;
            ds.ctx->GLOBALREQUEST = Request::Select;
            vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) {
                w.show();
                QCOMPARE(w.windowTitle(), QString(c.caption));
                QCOMPARE(column(w.model(), 0), c.codes);
                w.reject();
            });
            QVERIFY(!runLookup(*ds.ctx, SelUserCode()));
        }
        // The Description tab lists by description.
        GBL.CATEGORY = "WIA ";
        ds.ctx->GLOBALREQUEST = Request::Select;
        vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) {
            w.show();
            w.browse().setTab(1);
            QCOMPARE(column(w.model(), 1), QStringList({"Barn", "Zeta camp"}));
            // Row 1 tells the two orders apart. By description it is "Zeta camp", number 502; by
            // code it would be "B", number 501, and the last check would fail.
            w.browse().setCurrentRow(1);
            w.selectButton()->click();
        });
        QVERIFY(runLookup(*ds.ctx, SelUserCode()));
        QCOMPARE(ds.ctx->access<GUSER01A>().rec().UCNUMBER, std::uint16_t{502});
    }

    void aFlockBreedLookupShowsTheJoinedBreedAndReturnsBoth()
    {
        DataSet ds;
        auto fb = ds.ctx->access<HDATA01B>();
        std::uint32_t n = 1;
        // Flock 7 gets two breeds and flock 8 one, numbered 1 to 3 by n. "SUF" is added before
        // "AFO", so the expected list also shows that the order is by breed code and not by
        // number.
        for (auto [flock, breed] : {std::pair{7, "SUF"}, {7, "AFO"}, {8, "ALP"}}) {
            fb->clear();
            fb.rec().BRDNUMB = n++;
            fb.rec().HRDNUMB = static_cast<std::uint16_t>(flock);
            fb.rec().BRDCODE = breed;
            QCOMPARE(fb->insert(), 0);
        }
        auto breeds = ds.ctx->access<GDATA01A>();
        breeds->clear();
        GBL.FLKNUMB = 7;
        ds.ctx->GLOBALREQUEST = Request::Select;
        vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) {
            w.show();
            QCOMPARE(column(w.model(), 0), QStringList({"AFO", "SUF"}));
            // The flock's breed row stores just the code. The name is read from the matching
            // GDATA01A record, which is why the lookup has to return both buffers.
            QCOMPARE(column(w.model(), 2).first(), QString("Afrino"));
            // The breed's two codes show whole, the first column as the one its group's heading widens.
            auto* codes = static_cast<QAbstractItemView*>(w.browse().table());
            for (int c : {0, 1})
                QVERIFY2(w.browse().table()->columnWidth(c) >= codes->sizeHintForColumn(c), qPrintable(QString::number(c)));
            w.browse().setCurrentRow(0);
            w.selectHighlighted();
        });
        QVERIFY(runLookup(*ds.ctx, SelFlockBreed()));
        QCOMPARE(std::string(fb.rec().BRDCODE), std::string("AFO"));
        QCOMPARE(std::string(breeds.rec().BREEDNAME), std::string("Afrino"));

        GBL.FLKNUMB = 9;   // no breeds
        ds.ctx->GLOBALREQUEST = Request::Select;
        // With no rows there is nothing to select, and the window ends as cancelled. The flock
        // breed buffer must keep "AFO" from the earlier choice and not be blanked by the empty
        // list.
        vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) { QCOMPARE(w.model().rowCount(), 0); });
        QVERIFY(!runLookup(*ds.ctx, SelFlockBreed()));
        QCOMPARE(std::string(fb.rec().BRDCODE), std::string("AFO"));
    }

    void anEweFamilyLookupListsTheFlockInTheBuffer()
    {
        DataSet ds;
        auto fam = ds.ctx->access<ADATA01C>();
        std::uint32_t n = 1;
        // The families are numbered in this order: Bella 1, Betty 2, Clara 3, Anna 4. Betty is the
        // one in flock 4.
        for (auto [flock, name] : {std::pair{3, "Bella"}, {4, "Betty"}, {3, "Clara"}, {3, "Anna"}}) {
            fam->clear();
            fam.rec().CFAMNUMB = n++;
            fam.rec().HRDNUMB = static_cast<std::uint16_t>(flock);
            fam.rec().FAMILY = name;
            QCOMPARE(fam->insert(), 0);
        }
        fam->clear();
        // This lookup takes its flock from the record buffer and not from GBL, so the buffer is
        // cleared and given the flock just before the call.
        fam.rec().HRDNUMB = 3;
        ds.ctx->GLOBALREQUEST = Request::Select;
        vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) {
            w.show();
            QCOMPARE(column(w.model(), 1), QStringList({"Anna", "Bella", "Clara"}));
            w.browse().table()->setFocus();
            // "cl" moves the highlight from Anna to Clara, and Return selects as the button would,
            // which gives family 3.
            QTest::keyClicks(w.browse().table(), "cl");
            QTest::keyClick(w.browse().table(), Qt::Key_Return);
        });
        QVERIFY(runLookup(*ds.ctx, SelEweFamily()));
        QCOMPARE(fam.rec().CFAMNUMB, std::uint32_t{3});

        // A form's F4 names its flock: that flock's families, whatever flock the buffer held.
        vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) {
            QCOMPARE(column(w.model(), 1), QStringList({"Betty"}));
            w.browse().table()->setFocus();
            QTest::keyClick(w.browse().table(), Qt::Key_Return);
        });
        // The flock comes as an argument here. The buffer still holds Clara's record of flock 3,
        // so Betty alone in the list shows that the argument wins over the buffer. The chosen
        // record comes back as an optional-like value that must be tested before it is read.
        const auto chosen = chooseEweFamily(vlk::ui::callFrom(*ds.ctx, nullptr), 4);
        QVERIFY(chosen);
        QCOMPARE(chosen->CFAMNUMB, std::uint32_t{2});
    }

    void theAnimalCandidatesAreALookupOrABrowse()
    {
        DataSet ds;
        auto w9 = ds.ctx->access<WRKTAB09>();
        // The row of flock 12 is added first, but "01A" sorts before "12B", so flock 1 must be on
        // top. The text key carries the leading zero that keeps such an order right.
        for (auto [flock, sort, number] : {std::tuple{12, "12B", 20u}, {1, "01A", 10u}}) {
            w9->clear();
            w9.rec().FLKNUMB = static_cast<std::uint16_t>(flock);
            w9.rec().STRSORT = sort;
            w9.rec().INTNUMB = number;
            QCOMPARE(w9->insert(), 0);
        }
        w9->clear();
        ds.ctx->GLOBALREQUEST = Request::Select;
        vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) {
            w.show();
            QCOMPARE(w.cancelButton()->text(), QString("Close"));
            QVERIFY(w.selectButton()->isVisible());
            QCOMPARE(w.model().text(0, 0), QString("1"));
            // The list keeps its one order, so a click on a heading must not sort it.
            QVERIFY(!w.browse().table()->horizontalHeader()->sectionsClickable());
            // Row 1 is the animal with number 20. Closing must not leave that number in the
            // buffer, which was cleared to 0 before the call.
            w.browse().setCurrentRow(1);
            w.cancelButton()->click();
        });
        QVERIFY(!runLookup(*ds.ctx, SelanAnimal()));
        QCOMPARE(ds.ctx->GLOBALRESPONSE, Response::Cancelled);
        QCOMPARE(w9.rec().INTNUMB, std::uint32_t{0});

        // Opened as a plain browse: nothing to select, and Close completes.
        ds.ctx->GLOBALREQUEST = Request::None;
        vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) {
            w.show();
            QVERIFY(!w.selectButton()->isVisible());
            QVERIFY(!w.selectButton()->isEnabled());
            QVERIFY(!w.selectAction()->isEnabled());
            // Without a select request this call must do nothing. If it selected, the window would
            // close and the next line would fail.
            w.selectHighlighted();
            QVERIFY(w.isVisible());
            w.cancelButton()->click();
        });
        QVERIFY(runLookup(*ds.ctx, SelanAnimal()));
        QCOMPARE(ds.ctx->GLOBALRESPONSE, Response::Completed);
        QCOMPARE(w9.rec().INTNUMB, std::uint32_t{0});
    }

    void aFlockLookupsBreedListFollowsTheHighlightedFlock()
    {
        DataSet ds;
        auto flocks = ds.ctx->access<HDATA01A>();
        for (auto [flock, name] : {std::pair{7, "Hillside"}, {8, "Valley"}, {9, "Empty"}}) {
            flocks->clear();
            flocks.rec().HRDNUMB = static_cast<std::uint16_t>(flock);
            flocks.rec().HERDNAME = name;
            QCOMPARE(flocks->insert(), 0);
        }
        auto fb = ds.ctx->access<HDATA01B>();
        std::uint32_t n = 1;
        for (auto [flock, breed] : {std::pair{7, "SUF"}, {7, "AFO"}, {8, "ALP"}}) {
            fb->clear();
            fb.rec().BRDNUMB = n++;
            fb.rec().HRDNUMB = static_cast<std::uint16_t>(flock);
            fb.rec().BRDCODE = breed;
            QCOMPARE(fb->insert(), 0);
        }
        auto breeds = ds.ctx->access<GDATA01A>();
        // Finds a flock's row by the text in the first column, so the test does not depend on
        // where a flock stands in the list. A text that is not there gives -1.
        auto rowOf = [](const BrowseModel& m, const QString& text) { return column(m, 0).indexOf(text); };

        // Moving the flock refills the breeds from their first row; Select returns both.
        ds.ctx->GLOBALREQUEST = Request::Select;
        vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) {
            w.show();
            QVERIFY(w.detail());
            BrowseModel& breedList = w.detail()->model();
            w.browse().setCurrentRow(rowOf(w.model(), "7"));
            QCOMPARE(column(breedList, 0), QStringList({"AFO", "SUF"}));
            QCOMPARE(column(breedList, 1).first(), QString("Afrino"));
            // The highlight is moved off the first breed on purpose. Otherwise the later check
            // that flock 8 starts at row 0 would also pass if the old position were kept.
            w.detail()->setCurrentRow(1);
            w.browse().setCurrentRow(rowOf(w.model(), "8"));
            QCOMPARE(column(breedList, 0), QStringList({"ALP"}));
            QCOMPARE(w.detail()->currentRow(), 0);
            // A double-click in the breeds does not select.
            emit w.detail()->rowDoubleClicked(0);
            QVERIFY(w.isVisible());
            w.selectHighlighted();
        });
        QVERIFY(runLookup(*ds.ctx, SelFlock()));
        QCOMPARE(flocks.rec().HRDNUMB, std::uint16_t{8});
        // Breed "ALP" must be in both buffers: the flock's breed row in fb and the breed record
        // joined to it in breeds.
        QCOMPARE(std::string(fb.rec().BRDCODE), std::string("ALP"));
        QCOMPARE(std::string(breeds.rec().BRDCODE), std::string("ALP"));

        // A flock without breeds: the flock returns, the breed buffers are cleared.
        ds.ctx->GLOBALREQUEST = Request::Select;
        vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) {
            // Both breed buffers still hold "ALP" from the previous choice. If they were left as
            // they are, flock 9 would come back with a breed that belongs to flock 8.
            w.browse().setCurrentRow(rowOf(w.model(), "9"));
            QCOMPARE(w.detail()->model().rowCount(), 0);
            w.selectHighlighted();
        });
        QVERIFY(runLookup(*ds.ctx, SelFlock()));
        QCOMPARE(flocks.rec().HRDNUMB, std::uint16_t{9});
        QCOMPARE(std::string(fb.rec().BRDCODE), std::string());
        QCOMPARE(std::string(breeds.rec().BRDCODE), std::string());

        // Cancel puts both buffers back, through the table the windows call.
        fb.rec().BRDCODE = "SUF";
        wireSelectionLookups();
        vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) {
            w.browse().setCurrentRow(rowOf(w.model(), "7"));
            w.cancelButton()->click();
        });
        QVERIFY(!callLookup(selectionLookups().SelFlock, *ds.ctx, nullptr));
        QCOMPARE(flocks.rec().HRDNUMB, std::uint16_t{9});
        QCOMPARE(std::string(fb.rec().BRDCODE), std::string("SUF"));
        // The table of lookups is global and outlives this test's data set, so it is emptied again
        // for the tests that follow.
        selectionLookups() = {};
    }

    void aMortalityReasonIsTakenOnlyFromItsOwnCategory()
    {
        DataSet ds;
        addUserCode(*ds.ctx, 601, "CIR", "A", "Heart failure");
        addUserCode(*ds.ctx, 602, "CIR", "B", "Stroke");
        addUserCode(*ds.ctx, 603, "UNK", "X", "Not known");
        // The category's code is in the second column of this list, unlike the flock list, where
        // the search goes by the first.
        auto rowOf = [](const BrowseModel& m, const QString& code) { return column(m, 1).indexOf(code); };
        // One pass through the window: the category and reason row to highlight, whether to
        // select, and the two numbers that must come back.
        struct Case {
            const char* category;
            int reasonRow;
            bool select;
            std::uint16_t wantCategory, wantReason;
        };
        // Row 1 under "CIR" is code "B", number 602, so the pair 1014 and 602 comes back. "UNK"
        // has reason 603 on file and highlighted, yet still returns 0 for it.
        const Case cases[] = {{"CIR", 1, true, 1014, 602},
                              {"UNK", 0, true, 1026, 0},   // "UNK" never takes a reason
                              {"DIG", 0, true, 1015, 0},   // no reasons
                              {"CIR", 0, false, 0, 0}};
        // The note in an empty list is put together from these two entries: which window adds user
        // codes, and where that window stands in the menu. Without them the "DIG" case could not
        // name the place.
        ui::noteRecordsAddedBy(QStringLiteral("BrwUserCodes"), [] { return std::vector<const TableDecl*>{&GUSCDE99_decl}; });
        ui::setMenuItemOf(QStringLiteral("BrwUserCodes"), QStringLiteral("Flock > User Codes"));
        for (const Case& c : cases) {
            // Both numbers start at 77, a value that no case expects. It shows that the call
            // writes both on each path: a category without a reason sets the reason to 0, and a
            // cancel sets both to 0.
            std::uint16_t category = 77, reason = 77;
            ds.ctx->GLOBALREQUEST = Request::Select;
            vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) {
                w.show();
                w.browse().setCurrentRow(rowOf(w.model(), c.category));
                w.detail()->setCurrentRow(c.reasonRow);
                // A category without reasons names where its reasons are added.
                if (std::string_view(c.category) == "DIG")
                    QCOMPARE(w.detail()->emptyNote()->text(),
                             QString("There are no records to choose from.\nThey are added in Flock > User Codes."));
                // In the last case the handler just returns, and the call must report false.
                if (c.select) w.selectHighlighted();
            });
            QCOMPARE(SelMortalityReason(*ds.ctx, category, reason), c.select);
            QCOMPARE(category, c.wantCategory);
            QCOMPARE(reason, c.wantReason);
        }
        // The two work tables must hold no rows once the calls are over, whether the window ended
        // with a choice or without one.
        QCOMPARE(ds.ctx->manager(WRKTAB05_decl).recordCount(), std::int64_t{0});
        QCOMPARE(ds.ctx->manager(WRKTAB06_decl).recordCount(), std::int64_t{0});
    }

    void theOperatorsResponsibilitiesComeByCodeAndStepByCode()
    {
        DataSet ds;
        auto op = ds.ctx->access<GUSER06A>();
        op->clear();
        op.rec().HOPRNUMB = 5;
        op.rec().HOPRIDEN = "JAN";
        op.rec().HOPRNAME = "Jan";
        QCOMPARE(op->insert(), 0);
        // Numbered against the order of their codes.
        for (auto [number, code] : {std::pair{9101, "ZZB"}, {9102, "AAC"}, {9103, "MMA"}}) {
            auto c = ds.ctx->access<GDATA02A>();
            c->clear();
            c.rec().SCNUMBER = static_cast<std::uint16_t>(number);
            c.rec().CATEGORY = "RSPC";
            c.rec().BRDCODE = "000";
            c.rec().SYSCODE = code;
            c.rec().SCDESCRIP = std::string("Duty ") + code;
            QCOMPARE(c->insert(), 0);
            auto r = ds.ctx->access<GUSER06B>();
            r->clear();
            r.rec().HOPRNUMB = 5;
            r.rec().RESPCODE = static_cast<std::uint16_t>(number);
            QCOMPARE(r->insert(), 0);
        }
        ds.ctx->GLOBALREQUEST = Request::Select;
        vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) {
            w.show();
            BrowseView& duties = *w.detail();
            QCOMPARE(column(duties.model(), 0), QStringList({"AAC", "MMA", "ZZB"}));
            QCOMPARE(duties.model().locatorKind(), LocatorKind::Step);
            duties.table()->setFocus();
            // With the step locator a single key moves to the entry that starts with it, in either
            // case of letter: "m" goes to "MMA". Selecting then returns that duty, number 9103,
            // and not the first one in the list.
            QTest::keyClick(duties.table(), 'm');
            QCOMPARE(column(duties.model(), 0).at(duties.currentRow()), QString("MMA"));
            w.selectHighlighted();
        });
        QVERIFY(runLookup(*ds.ctx, SelFlockOperator()));
        QCOMPARE(ds.ctx->access<GUSER06B>().rec().RESPCODE, std::uint16_t{9103});
    }

    void twoListsMarkTheirHeaderSortInColoursOfTheirOwn()
    {
        DataSet ds;
        std::uint16_t category = 0, reason = 0;
        ds.ctx->GLOBALREQUEST = Request::Select;
        vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) {
            BrowseModel& reasons = w.detail()->model();
            // The list of reasons is sorted first and the category list after it, in the same
            // window, so each must show its own colour for the same ascending sort.
            w.detail()->sortByColumn(1, Qt::AscendingOrder);
            QCOMPARE(reasons.headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(192, 255, 255));
            w.browse().sortByColumn(1, Qt::AscendingOrder);   // the category list keeps the common marks
            QCOMPARE(w.model().headerData(1, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(192, 255, 192));
        });
        QVERIFY(!SelMortalityReason(*ds.ctx, category, reason));

        auto sire = ds.ctx->access<ADATA01A>();
        sire->clear();
        sire.rec().ANIMNUMB = 31;
        sire.rec().IDENNUMB = "RAM31";
        sire.rec().STRUCTIDNO = "F";
        QCOMPARE(sire->insert(), 0);
        // The sire needs this heading record as well as its straws. Without one the lookup ends
        // before a window opens, as the last check of this class shows.
        auto header = ds.ctx->access<ADCSS01A>();
        header->clear();
        header.rec().ANIMNUMB = 31;
        QCOMPARE(header->insert(), 0);
        auto straws = ds.ctx->access<ADCSS01B>();
        straws->clear();
        straws.rec().ANIMNUMB = 31;
        straws.rec().FLASK = "F1";
        QCOMPARE(straws->insert(), 0);
        GBL.SIRENUMB = 31;
        ds.ctx->GLOBALREQUEST = Request::Select;
        vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) {
            BrowseModel& m = w.model();
            QCOMPARE(m.rowCount(), 1);
            w.browse().sortByColumn(0, Qt::AscendingOrder);
            QCOMPARE(m.headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 192));
            // The cells of the sorted column carry the same colour as its heading. Sorting the
            // other way must then change the colour, so the direction can be told by it.
            QCOMPARE(m.data(m.index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(255, 255, 192));
            w.browse().sortByColumn(0, Qt::DescendingOrder);
            QCOMPARE(m.headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(192, 255, 255));
        });
        QVERIFY(!runLookup(*ds.ctx, SelFlaskCanister()));
    }

    void aHealthActivityLookupListsOneCategoryWithItsRemarks()
    {
        DataSet ds;
        auto acts = ds.ctx->access<GUSER02A>();
        // Activities 1 and 2 belong to category number 5, which is the one "MAS" stands for in
        // this test's list; activity 3 has number 4 and must stay out. "B2" is added before "A1"
        // to show the sorting by code.
        for (auto [number, category, code, remarks] :
             {std::tuple{1u, 5, "B2", "Second"}, {2u, 5, "A1", "First"}, {3u, 4, "C3", "Other category"}}) {
            acts->clear();
            acts.rec().AHNUMBER = number;
            acts.rec().AHACODE = static_cast<std::uint16_t>(category);
            acts.rec().ACTCODE = code;
            acts.rec().Remarks = remarks;
            QCOMPARE(acts->insert(), 0);
        }
        GBL.CATEGORY = "MAS";
        ds.ctx->GLOBALREQUEST = Request::Select;
        vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) {
            w.show();
            QCOMPARE(w.browse().tabs()->tabText(0), QString("Category"));
            QCOMPARE(column(w.model(), 1), QStringList({"A1", "B2"}));
            QCOMPARE(column(w.model(), 0), QStringList({"MAS", "MAS"}));
            auto* remarks = w.findChild<QPlainTextEdit*>("remarks");
            // The remarks of the first row appear without a click, and they must follow the
            // highlight when it moves.
            QCOMPARE(remarks->toPlainText(), QString("First"));
            w.browse().setCurrentRow(1);
            QCOMPARE(remarks->toPlainText(), QString("Second"));
            w.selectHighlighted();
        });
        QVERIFY(runLookup(*ds.ctx, SelHealthActivity()));
        // Row 1 is "B2", which was stored first and so has number 1.
        QCOMPARE(acts.rec().AHNUMBER, std::uint32_t{1});

        GBL.CATEGORY = "ZZZ";   // not a health category: the procedure ends, no window
        bool opened = false;
        // The handler is there just to notice a window. If one opened, the flag would be set and
        // the check after the exception would fail.
        vlk::test::driveModal<LookupWindow>([&](LookupWindow&) { opened = true; });
        QVERIFY_THROWS_EXCEPTION(ProcedureHalted, runLookup(*ds.ctx, SelHealthActivity()));
        QVERIFY(!opened);
    }

    void aBrowseOrSelectLookupHidesSelectWhenOnlyBrowsing()
    {
        DataSet ds;
        // The request the window is opened with, and whether closing it counts as completed.
        struct Case {
            Request request;
            bool completes;
        };
        // The same Close button gives two results: completed when the user was just browsing,
        // cancelled when a choice was asked for and none was made.
        for (const Case c : {Case{Request::None, true}, Case{Request::Select, false}}) {
            ds.ctx->GLOBALREQUEST = c.request;
            vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) {
                w.show();
                QCOMPARE(w.windowTitle(), QString("Browse/Select an Application Specie Code Record..."));
                QCOMPARE(w.selectButton()->isVisible(), c.request == Request::Select);
                QCOMPARE(w.selectButton()->isEnabled(), c.request == Request::Select);
                QCOMPARE(w.cancelButton()->text(), QString("Close"));
                QVERIFY(w.model().rowCount() > 0);
                w.cancelButton()->click();
            });
            QCOMPARE(runLookup(*ds.ctx, SelAppSpecieCode()), c.completes);
            QCOMPARE(ds.ctx->GLOBALRESPONSE, c.completes ? Response::Completed : Response::Cancelled);
        }
        // Selecting with the request re-reads the row and its species code.
        ds.ctx->GLOBALREQUEST = Request::Select;
        vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) { w.selectHighlighted(); });
        QVERIFY(runLookup(*ds.ctx, SelAppSpecieCode()));
        // The row's species code is a record in another table, so a number other than 0 here shows
        // that it was read along with the chosen row.
        QVERIFY(ds.ctx->access<GDSCDE14>().rec().SCNUMBER != 0);
    }

    void anEntryLocatorShowsItsPrompt()
    {
        DataSet ds;
        // A definition made by hand, with a prompted entry locator on its first tab and none on
        // its second, so that one window shows both cases.
        LookupDefinition def;
        def.table = &GDATA01A_decl;
        def.procedure = "PromptTest";
        def.format = "25L|M~SA~@s3@165L|M~Breed Name~@s50@";
        def.queue = {GDBRD::BRDCODE, GDBRD::BREEDNAME};
        def.orders = {BrowseOrder{QStringLiteral("Code"), GDBRD::BRDCODEK, LocatorKind::Entry, -1, {},
                                  QStringLiteral("Find by Breed Code .:")},
                      BrowseOrder{QStringLiteral("Name"), GDBRD::BREEDNAMEK}};
        ds.ctx->GLOBALREQUEST = Request::Select;
        // The window is made directly and not through runLookup, so nothing blocks here and the
        // test can work on it without a handler.
        auto w = makeLookupWindow(lookupCall(*ds.ctx, nullptr), def);
        // isVisible is false for a child of a window that has not been shown, so the checks below
        // need this.
        w->show();
        BrowseView& view = w->browse();
        QCOMPARE(view.locatorPrompt()->text(), QString("Find by Breed Code .:"));
        QVERIFY(view.locatorPrompt()->isVisible());
        // As the entry's buddy, the label passes the focus on to it when its shortcut is used.
        QCOMPARE(view.locatorPrompt()->buddy(), view.locatorEntry());
        view.setTab(1);   // no entry on this tab, so no prompt
        QVERIFY(!view.locatorPrompt()->isVisible());
        view.setTab(0);
        // A prompt set while the window is open must replace the one from the definition and stay
        // visible.
        view.setLocatorPrompt(QStringLiteral("Find .:"));
        QVERIFY(view.locatorPrompt()->isVisible());
        QCOMPARE(view.locatorPrompt()->text(), QString("Find .:"));
        w->reject();
    }

    void everyLookupOpensOnItsListFormat()
    {
        DataSet ds;
        using Member = LookupDefinition (*)();
        // Each lookup with the caption its window must open with. The functions are stored
        // uncalled, so a definition is built in the loop, when the data set is ready and the
        // request has been set.
        const std::pair<const char*, Member> members[] = {
            {"Select a Breed Code record", SelBreedCode},
            {"Select an ICAR Breed Code record", SelICARBreedCode},
            {"Select a GS1 Specie Code Record", SelGS1SpecieCode},
            {"Select a Dispensary Item", SelDispensaryItem},
            {"Select a Flock Operator Record...", SelFlockOperator},
            {"Browse the Body Part records", SelBodyPart},
            {"Select a Feeding Group record", SelFeedingGroup},
            {"Select a Production Group record", SelProductionGroup},
            {"Select a Breeding Group record", SelBreedingGroup},
            {"Select External Accessary Equipment", SelAccessaryEquipment},
            {"Select a Project Plan Record...", SelProjectPlan},
            {"Select a Project Plan Template Record...", SelProjectPlanTemplate},
            {"Select a Feeding Material record", SelFeedingMaterial},
            {"Select a Feeding Material Supplier...", SelFeedingMaterialSupplier},
            {"Select a Feeding Material Buyer...", SelFeedingMaterialBuyer},
            {"Select a Mating Record", SelMating},
            {"Select a Lambing Record...", SelLambing},
            {"Select a Semen Supplier", SelSemenSupplier},
            {"Select a Semen Supplier/Agent", SelSemenSupplierAgent},
            {"Browse the Buyer records", SelBuyer},
            {"Browse the Seller records", SelSeller},
        };
        for (const auto& [caption, member] : members) {
            // Filled by the handler and compared after the call. If no window opened it would stay
            // empty and the comparison would fail, which a check inside the handler could not
            // notice.
            QString seen;
            ds.ctx->GLOBALREQUEST = Request::Select;
            vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) {
                w.show();
                seen = w.windowTitle();
            });
            QVERIFY(!runLookup(*ds.ctx, member()));
            QCOMPARE(seen, QString(caption));
            QCOMPARE(ds.ctx->GLOBALRESPONSE, Response::Cancelled);
        }

        // The breeds as seeded, first in breed-code order.
        ds.ctx->GLOBALREQUEST = Request::Select;
        vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) { QCOMPARE(w.model().text(0, 2), QString("All Breeds")); });
        QVERIFY(!runLookup(*ds.ctx, SelBreedCode()));
        // Under the Specie tab breeds of one species follow in ICAR code order,
        // whatever order they were added in.
        for (const auto& [code, icar] : {std::pair{"ZZ1", "ZZB"}, std::pair{"ZZ2", "ZZA"}}) {
            auto b = ds.ctx->access<GDATA01A>();
            b->clear();
            b.rec().BRDCODE = code;
            b.rec().ICARBRDCODE = icar;
            b.rec().BREEDNAME = std::string("Test ") + code;
            b.rec().SPECIECODE = "9";
            QCOMPARE(b->insert(), 0);
        }
        ds.ctx->GLOBALREQUEST = Request::Select;
        vlk::test::driveModal<LookupWindow>([&](LookupWindow& w) {
            w.browse().setTab(2);
            // The model loads its rows in portions. They are all fetched before the comparison, or
            // a wrong order further down would go unseen.
            BrowseModel& m = w.model();
            while (m.canFetchMore({})) m.fetchMore({});
            QVERIFY(m.rowCount() > 1);
            for (int row = 1; row < m.rowCount(); ++row) {
                // The ICAR order holds within one species. Where the species changes the codes may
                // start again from the beginning, so that pair of rows is skipped.
                if (m.text(row, 3) != m.text(row - 1, 3)) continue;   // the species column
                QVERIFY2(m.text(row - 1, 1).compare(m.text(row, 1), Qt::CaseInsensitive) <= 0,
                         qPrintable(m.text(row - 1, 1) + " > " + m.text(row, 1)));
            }
        });
        QVERIFY(!runLookup(*ds.ctx, SelBreedCode()));

        // A sire without a semen stock heading ends the procedure, no window opened.
        GBL.SIRENUMB = 4711;
        bool opened = false;
        vlk::test::driveModal<LookupWindow>([&](LookupWindow&) { opened = true; });
        QVERIFY_THROWS_EXCEPTION(ProcedureHalted, runLookup(*ds.ctx, SelFlaskCanister()));
        QVERIFY(!opened);
    }
};

VLK_QTEST_MAIN(CodeLookupsTest)
#include "codelookups_test.moc"
