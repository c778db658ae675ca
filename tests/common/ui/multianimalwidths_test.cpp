// The multi-animal tick list on a 1366x768 screen: rows as wide as their
// fields allow still leave the tick column in sight, so that what the user
// ticks is seen ticked, however far the list is scrolled sideways.
#include "common/ui/multianimalwindows.h"

#include "dictionary/generated/WRKTAB09.h"
#include "dictionary/globals.h"
#include "runtime/decimal.h"
#include "runtime/tablemanager.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "ui/browseview.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QtTest>

using namespace vlk;
using namespace vlk::dict;

class MultiAnimalWidthsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void theTickColumnStaysInSightOfTheWidestRows()
    {
        test::QtDataSet set("multianimalwidths");
        auto rows = set.ctx->access<WRKTAB09>();
        // The rows differ in their number and in the last digit of their identity, ZA202400000001
        // to ZA202400000003; the other fields are the same in all three.
        for (std::uint32_t n = 1; n <= 3; ++n) {
            rows->clear();
            rows.rec().ANIMNUMB = n;
            rows.rec().IDENNUMB = "ZA20240000000" + std::to_string(n);
            rows.rec().SIREIDENNUMB = "ZA201900000001";
            rows.rec().BDAMIDENNUMB = "ZA201800000002";
            rows.rec().FLKNUMB = 65535;
            rows.rec().LACTNUMB = 12;
            rows.rec().BRDCODE = "DOP";
            rows.rec().NUMBSIBL = 3;
            rows.rec().FERTSTATUS = 1;
            rows.rec().PREGSTATUS = 1;
            rows.rec().AGE = "12:11";
            rows.rec().BGRP_CODE = "AUTUMN2024MATE";
            rows.rec().PGRP_CODE = "WEANERS1";
            rows.rec().FGRP_CODE = "PASTURE2";
            rows.rec().WISA_CODE = "CMP";
            rows.rec().WEIGHT = Decimal::fromUnits(1234, 1);
            rows.rec().ADG = -250;
            rows.rec().ADA = 310;
            rows.rec().CONDSCORE = Decimal::fromUnits(35, 1);
            QCOMPARE(rows->insert(), 0);
        }
        // Built after the rows are in the table, and declared after the data set so that it is
        // destroyed first, while the context it was given still exists.
        common::MultiAnimalTickList w(*set.ctx, set.port, "F");
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Measuring waits for all three rows; the pending events run after it so that the layout
        // can catch up.
        QTRY_COMPARE(w.browse().model().rowCount(), 3);
        QCoreApplication::processEvents();
        QVERIFY(w.frameGeometry().width() <= 1366);
        QTableView& list = *w.browse().table();
        const int tick = w.tickColumn();
        // An index of -1 would slip through the edge check below: Qt gives position -1 and size 0
        // for it, and -1 + 0 lies left of the edge.
        QVERIFY(tick >= 0);
        const QHeaderView& header = *list.horizontalHeader();
        // Position plus size is the section's right edge in viewport pixels: a column at 300 that
        // is 40 wide ends at 340 and needs a viewport at least that wide.
        QTRY_VERIFY2(header.sectionViewportPosition(tick) + header.sectionSize(tick) <= list.viewport()->width(),
                     "the tick column stands past the list's right edge");
        list.horizontalScrollBar()->setValue(list.horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
        // Scrolled to its right end, the tick stands where it stood.
        QVERIFY(tick < w.browse().fixedColumns());
        // The frozen table is a view of its own, so it must exist, be shown and keep the tick
        // column unhidden for the tick to stay in sight while the main list scrolls.
        QVERIFY(w.browse().frozenTable() && w.browse().frozenTable()->isVisible());
        QVERIFY(!w.browse().frozenTable()->isColumnHidden(tick));
        w.reject();
    }
};

VLK_QTEST_MAIN(MultiAnimalWidthsTest)
#include "multianimalwidths_test.moc"
