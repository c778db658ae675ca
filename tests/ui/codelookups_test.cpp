/*
 * Runs the code lookup windows from test code in place of a user. A test stages its inputs in the
 * shared GBL globals, in the context's record buffers and in GLOBALREQUEST, installs a callback
 * with setLookupDriver, then calls a Sel function. The callback runs inside that call, where it
 * checks the window and selects, cancels or simply returns. Afterwards the test reads the outcome
 * from the bool result, from GLOBALRESPONSE and from the same record buffers, so staging must come
 * before the call and checks on the buffers after it.
 */
#include "common/ui/codelookups.h"
#include "common/errorhandler.h"
#include "common/ui/equipmentlookups.h"
#include "common/ui/servicelookups.h"
#include "common/ui/flocklookups.h"
#include "common/ui/lookupdefinition.h"
#include "common/ui/worktablelookups.h"

#include "dictionary/datasetdb.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB09.h"
#include "dictionary/globals.h"
#include "dictionary/library.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/inifile.h"
#include "runtime/scripteduserport.h"
#include "support/qtdataset.h"
#include "support/tempdir.h"
#include "ui/browseview.h"

#include <QHeaderView>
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

// Fixture that each test slot builds first, giving it its own data set and a library initialised
// on a settings file in that set's directory.
struct DataSet : test::QtDataSet {
    // VLK01_INIT gets only a raw pointer to this object, so the fixture owns it. Members are
    // destroyed after the destructor body, which keeps it alive while the library is reset.
    std::unique_ptr<IniFile> settings;

    DataSet() : QtDataSet("codelookups")
    {
        settings = std::make_unique<IniFile>(dir.path() / "TWB_VLK_001.INI");
        VLK01_INIT(nullptr, settings.get());
    }
    ~DataSet()
    {
        // The installed lambda captures test locals by reference, and those declared after the
        // fixture are already gone when this runs. Dropping it here keeps a later lookup from
        // calling into them.
        setLookupDriver({});
        resetLibraryForTests();
    }
};

// Gives the display text of one column in row order, so one comparison with a list checks both the
// filter and the sorting.
QStringList column(const BrowseModel& m, int c)
{
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r) out << m.data(m.index(r, c)).toString();
    return out;
}

// Inserts one user code through the context's own buffer and leaves that record in it. A failed
// QCOMPARE returns from this helper only: the test is marked failed, but its caller carries on.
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
        // Empties the buffer after the insert, so that the number and description checked later
        // can only come from the chosen row.
        codes->clear();
        codes.rec().SYSCODE = "ZZZ";
        ds.ctx->GLOBALREQUEST = 4;
        // A failed check in a driver leaves only the lambda. The choice at its end is then not
        // made, so the Sel call below fails its own check as well.
        setLookupDriver([&](LookupWindow& w) {
            w.show();
            QCOMPARE(w.windowTitle(), QString("Identification Method Codes"));
            BrowseModel& m = w.model();
            // These rows were in the data set beforehand; the one row inserted above belongs to
            // breed "000" and would make the count 12 if it slipped through the breed filter.
            QCOMPARE(m.rowCount(), 11);
            QCOMPARE(column(m, 0).first(), QString("001"));
            QVERIFY(!column(m, 1).contains("All-breed tag"));
            // The group heading over both columns, drawn in a second header row.
            QCOMPARE(m.format().groups.size(), std::size_t{1});
            QCOMPARE(QString::fromStdString(m.format().groups[0].header), QString("System Defined Code"));
            QCOMPARE(w.browse().tabs()->tabText(0), QString("Code"));
            const QHeaderView* header = w.browse().table()->horizontalHeader();
            // A height of at least two text lines shows that the group heading has a row of its
            // own above the column titles.
            QVERIFY(header->sizeHint().height() >= 2 * header->fontMetrics().height());
            // Typed text locates the code.
            w.browse().table()->setFocus();
            // The three keystrokes have to add up to one search text: the highlight ends on "005",
            // and selectHighlighted then returns that row, number 953.
            QTest::keyClicks(w.browse().table(), "005");
            QCOMPARE(m.text(w.browse().currentRow(), 0), QString("005"));
            w.selectHighlighted();
        });
        // A choice gives true with GLOBALRESPONSE 1; a cancelled window gives false with 2.
        QVERIFY(SelSystemCode(*ds.ctx));
        QCOMPARE(ds.ctx->GLOBALRESPONSE, std::uint8_t{1});
        QCOMPARE(codes.rec().SCNUMBER, std::uint16_t{953});
        QCOMPARE(std::string(codes.rec().SCDESCRIP), std::string("Electronic rumen bolus"));

        // Breed "000": only the codes stored for every breed, on the Description tab by description.
        GBL.CATEGORY = "IDMC";
        GBL.BRDCODE = "000";
        // Recognisable values that no listed row supplies, so any write to the buffer by a
        // cancelled lookup would show up.
        codes.rec().SYSCODE = "ZZZ";
        codes.rec().SCNUMBER = 7;
        const auto before = codes.rec();
        ds.ctx->GLOBALREQUEST = 4;
        setLookupDriver([&](LookupWindow& w) {
            w.show();
            QCOMPARE(column(w.model(), 1), QStringList({"All-breed tag"}));
            w.browse().setTab(1);
            // Still one row after the tab change: the second tab keeps the category and breed
            // filter.
            QCOMPARE(w.model().rowCount(), 1);
            w.cancelButton()->click();
        });
        QVERIFY(!SelSystemCode(*ds.ctx));
        QCOMPARE(ds.ctx->GLOBALRESPONSE, std::uint8_t{2});
        QCOMPARE(codes.rec().SCNUMBER, before.SCNUMBER);
        QCOMPARE(codes.rec().SYSCODE, before.SYSCODE);

        // A window that ends without Select or Cancel reports cancelled; an
        // unknown category names itself so.
        GBL.CATEGORY = "NONE";
        ds.ctx->GLOBALREQUEST = 4;
        setLookupDriver([&](LookupWindow& w) {
            QCOMPARE(w.windowTitle(), QString("Unrecognisable Catagory"));
            QVERIFY(!w.selectButton()->isEnabled());
        });
        QVERIFY(!SelSystemCode(*ds.ctx));
        QCOMPARE(ds.ctx->GLOBALRESPONSE, std::uint8_t{2});
        QCOMPARE(codes.rec().SCNUMBER, before.SCNUMBER);
    }

    // Code "A" exists under both WIA and ATT, so a lookup that ignored the category would list it
    // twice.
    void aUserCodeLookupIsCaptionedAndFilteredByCategory()
    {
        DataSet ds;
        addUserCode(*ds.ctx, 501, "WIA", "B", "Barn");
        addUserCode(*ds.ctx, 502, "WIA", "A", "Zeta camp");
        addUserCode(*ds.ctx, 503, "ATT", "A", "Attention");
        struct Case {
            const char* category;
            const char* caption;
            QStringList codes;
        };
        // The categories carry a trailing blank while the rows were added without one, and the two
        // must still match. The fallback caption shows "XYZ" with the blank removed. Codes are
        // expected as A, B although B was inserted first.
        const Case cases[] = {{"WIA ", "Select a Where-is-Animal Code", {"A", "B"}},
                              {"ATT ", "Select a User Attention Code", {"A"}},
                              {"XYZ ", "Unknown User Code Category: XYZ", {}}};
        for (const Case& c : cases) {
            GBL.CATEGORY = c.category;
            ds.ctx->GLOBALREQUEST = 4;
            setLookupDriver([&](LookupWindow& w) {
                w.show();
                QCOMPARE(w.windowTitle(), QString(c.caption));
                QCOMPARE(column(w.model(), 0), c.codes);
                w.reject();
            });
            QVERIFY(!SelUserCode(*ds.ctx));
        }
        // The Description tab lists by description.
        GBL.CATEGORY = "WIA ";
        ds.ctx->GLOBALREQUEST = 4;
        setLookupDriver([&](LookupWindow& w) {
            w.show();
            w.browse().setTab(1);
            QCOMPARE(column(w.model(), 1), QStringList({"Barn", "Zeta camp"}));
            // By description row 1 is "Zeta camp", number 502; in code order row 1 would be
            // "Barn", number 501. The number returned therefore also confirms the sorting of this
            // tab.
            w.browse().setCurrentRow(1);
            w.selectButton()->click();
        });
        QVERIFY(SelUserCode(*ds.ctx));
        QCOMPARE(ds.ctx->access<GUSER01A>().rec().UCNUMBER, std::uint16_t{502});
    }

    // The flock comes from GBL.FLKNUMB and is matched against HRDNUMB in the flock's breed
    // records, so ALP of flock 8 must stay out.
    void aFlockBreedLookupShowsTheJoinedBreedAndReturnsBoth()
    {
        DataSet ds;
        auto fb = ds.ctx->access<HDATA01B>();
        std::uint32_t n = 1;
        // Spelling out std::pair in the first element fixes the type of the list; the remaining
        // braces convert to it.
        for (auto [flock, breed] : {std::pair{7, "SUF"}, {7, "AFO"}, {8, "ALP"}}) {
            fb->clear();
            fb.rec().BRDNUMB = n++;
            fb.rec().HRDNUMB = static_cast<std::uint16_t>(flock);
            fb.rec().BRDCODE = breed;
            QCOMPARE(fb->insert(), 0);
        }
        auto breeds = ds.ctx->access<GDATA01A>();
        // Cleared so that the breed name found after the call must have been loaded by the lookup.
        breeds->clear();
        GBL.FLKNUMB = 7;
        ds.ctx->GLOBALREQUEST = 4;
        setLookupDriver([&](LookupWindow& w) {
            w.show();
            QCOMPARE(column(w.model(), 0), QStringList({"AFO", "SUF"}));
            // The rows inserted above hold only a breed code, so this name has to come from the
            // joined breed record.
            QCOMPARE(column(w.model(), 2).first(), QString("Afrino"));
            w.browse().setCurrentRow(0);
            w.selectHighlighted();
        });
        QVERIFY(SelFlockBreed(*ds.ctx));
        QCOMPARE(std::string(fb.rec().BRDCODE), std::string("AFO"));
        QCOMPARE(std::string(breeds.rec().BREEDNAME), std::string("Afrino"));

        GBL.FLKNUMB = 9;   // no breeds
        ds.ctx->GLOBALREQUEST = 4;
        setLookupDriver([&](LookupWindow& w) { QCOMPARE(w.model().rowCount(), 0); });
        QVERIFY(!SelFlockBreed(*ds.ctx));
        // The empty list left the buffer alone: AFO is still there from the previous selection.
        QCOMPARE(std::string(fb.rec().BRDCODE), std::string("AFO"));
    }

    // Unlike the flock breed lookup, this one takes its flock from HRDNUMB in the record buffer,
    // which is why the buffer is cleared and refilled before the call.
    void anEweFamilyLookupListsTheFlockInTheBuffer()
    {
        DataSet ds;
        auto fam = ds.ctx->access<ADATA01C>();
        std::uint32_t n = 1;
        for (auto [flock, name] : {std::pair{3, "Bella"}, {4, "Betty"}, {3, "Clara"}, {3, "Anna"}}) {
            fam->clear();
            fam.rec().CFAMNUMB = n++;
            fam.rec().HRDNUMB = static_cast<std::uint16_t>(flock);
            fam.rec().FAMILY = name;
            QCOMPARE(fam->insert(), 0);
        }
        fam->clear();
        fam.rec().HRDNUMB = 3;
        ds.ctx->GLOBALREQUEST = 4;
        setLookupDriver([&](LookupWindow& w) {
            w.show();
            QCOMPARE(column(w.model(), 1), QStringList({"Anna", "Bella", "Clara"}));
            w.browse().table()->setFocus();
            // Lower-case "cl" must find "Clara", so the search ignores case. Return then selects
            // the row, and Clara was the third insert, hence CFAMNUMB 3.
            QTest::keyClicks(w.browse().table(), "cl");
            QTest::keyClick(w.browse().table(), Qt::Key_Return);
        });
        QVERIFY(SelEweFamily(*ds.ctx));
        QCOMPARE(fam.rec().CFAMNUMB, std::uint32_t{3});
    }

    // Moving the highlight is not a choice here: closing the window returns false and leaves the
    // buffer as it was.
    void theAnimalCandidatesCloseAsCancelled()
    {
        DataSet ds;
        auto w9 = ds.ctx->access<WRKTAB09>();
        for (auto [flock, sort, number] : {std::tuple{12, "12B", 20u}, {1, "01A", 10u}}) {
            w9->clear();
            w9.rec().FLKNUMB = static_cast<std::uint16_t>(flock);
            w9.rec().STRSORT = sort;
            w9.rec().INTNUMB = number;
            QCOMPARE(w9->insert(), 0);
        }
        w9->clear();
        ds.ctx->GLOBALREQUEST = 4;
        setLookupDriver([&](LookupWindow& w) {
            w.show();
            QCOMPARE(w.cancelButton()->text(), QString("Close"));
            // Flock 1 was inserted second but is listed first, so the rows are sorted and not
            // shown in insertion order.
            QCOMPARE(w.model().text(0, 0), QString("1"));
            QVERIFY(!w.browse().table()->horizontalHeader()->sectionsClickable());
            w.browse().setCurrentRow(1);
            w.cancelButton()->click();
        });
        QVERIFY(!SelanAnimal(*ds.ctx));
        QCOMPARE(ds.ctx->GLOBALRESPONSE, std::uint8_t{2});
        // Row 1 was highlighted and carries number 20; the zero left by clear() shows that it was
        // not copied back.
        QCOMPARE(w9.rec().INTNUMB, std::uint32_t{0});
    }

    void everyLookupOpensOnItsListFormat()
    {
        // Default arguments do not apply through a function pointer, so the type names both
        // parameters and the loop passes the null parent itself.
        DataSet ds;
        using Member = bool (*)(DataContext&, QWidget*);
        const std::pair<const char*, Member> members[] = {
            {"Select a Breed Code record", SelBreedCode},
            {"Select an ICAR Breed Code record", SelICARBreedCode},
            {"Select a GS1 Specie Code Record", SelGS1SpecieCode},
            {"Select a Dispensary Item", SelDispensaryItem},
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
            // Stays empty if no window opens, which makes the caption comparison after the call
            // fail.
            QString seen;
            ds.ctx->GLOBALREQUEST = 4;
            setLookupDriver([&](LookupWindow& w) {
                w.show();
                seen = w.windowTitle();
            });
            QVERIFY(!member(*ds.ctx, nullptr));
            QCOMPARE(seen, QString(caption));
            QCOMPARE(ds.ctx->GLOBALRESPONSE, std::uint8_t{2});
        }

        // The breeds as seeded, first in breed-code order.
        ds.ctx->GLOBALREQUEST = 4;
        setLookupDriver([&](LookupWindow& w) { QCOMPARE(w.model().text(0, 2), QString("All Breeds")); });
        QVERIFY(!SelBreedCode(*ds.ctx));

        // A sire without a semen stock heading ends the procedure, no window opened.
        GBL.SIRENUMB = 4711;
        bool opened = false;
        // This driver only records that it ran; the flag must still be false once the exception
        // has left the lookup.
        setLookupDriver([&](LookupWindow&) { opened = true; });
        QVERIFY_THROWS_EXCEPTION(ProcedureHalted, SelFlaskCanister(*ds.ctx, nullptr));
        QVERIFY(!opened);
    }
};

// Supplies main() with an application object, which the widgets need, and runs the private slots.
// The moc include after it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(CodeLookupsTest)
#include "codelookups_test.moc"
