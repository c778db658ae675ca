// The flock look-up on a 1366x768 screen: the flocks and their breeds stand
// side by side, each list showing its columns whole at their full widths,
// however short the names it holds.
#include "common/ui/flocklookups.h"
#include "common/ui/lookupcall.h"

#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/globals.h"
#include "runtime/tablemanager.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "ui/browseview.h"
#include "ui/lookupwindow.h"

#include <QScrollBar>
#include <QTableView>
#include <QtTest>

using namespace vlk;
using namespace vlk::dict;

class FlockLookupWidthsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        // QtTest runs this after a failed test too, so a driver left set does not reach a later
        // one.
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
    }

    void theFlocksAndTheirBreedsShowTheirColumnsWhole()
    {
        test::QtDataSet set("flocklookupwidths");
        auto flocks = set.ctx->access<HDATA01A>();
        const std::pair<std::uint16_t, std::string> named[] = {{1, "Bergvlei"}};
        for (const auto& [number, name] : named) {
            flocks->clear();
            flocks.rec().HRDNUMB = number;
            flocks.rec().HERDNAME = name;
            QCOMPARE(flocks->insert(), 0);
        }
        auto breeds = set.ctx->access<HDATA01B>();
        breeds->clear();
        breeds.rec().BRDNUMB = 1;
        // The flock's number ties the breed to flock 1; the detail list's one row comes from here.
        breeds.rec().HRDNUMB = 1;
        breeds.rec().BRDCODE = "DOP";
        QCOMPARE(breeds->insert(), 0);

        // Set by the driver and checked after the call: without it, a look-up that opened no
        // window would skip the checks inside the driver unnoticed.
        bool looked = false;
        set.ctx->GLOBALREQUEST = Request::Select;
        test::driveModal<ui::LookupWindow>([&](ui::LookupWindow& w) {
            looked = true;
            w.show();
            QVERIFY(QTest::qWaitForWindowExposed(&w));
            QVERIFY(w.detail());
            QCOMPARE(w.detail()->model().rowCount(), 1);
            // A maximum of 0 leaves nothing to scroll, so the columns fit the viewport whole. The
            // QTRY form keeps running the event loop until the layout settles or the time runs
            // out.
            QTRY_COMPARE(w.browse().table()->horizontalScrollBar()->maximum(), 0);
            QTRY_COMPARE(w.detail()->table()->horizontalScrollBar()->maximum(), 0);
            // The fit must not come from a window wider than the screen; the frame counts towards
            // the 1366.
            QVERIFY(w.frameGeometry().width() <= 1366);
            w.selectHighlighted();
        });
        QVERIFY(common::runLookup(*set.ctx, common::SelFlock()));
        QVERIFY(looked);
        QCOMPARE(flocks.rec().HRDNUMB, std::uint16_t{1});
    }
};

VLK_QTEST_MAIN(FlockLookupWidthsTest)
#include "flocklookupwidths_test.moc"
