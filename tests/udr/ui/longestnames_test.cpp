// The report lists' windows at 1366x768 with their names at the longest
// their fields hold.
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <memory>
#include <string>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GUSER14A.h"
#include "dictionary/generated/GUSER14B.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "udr/ui/udrwindow.h"
#include "support/screenshot.h"
#include "udr/ui/udrwindows.h"
#include "ui/browseview.h"
#include "ui/filterwindow.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"

using namespace vlk;
using namespace vlk::dict;

// Stores records whose names fill their fields, opens report windows through a procedure host, and
// measures whether the names fit. Each test first writes its rows into the data set that init()
// made, then opens its window, because the lists and entries show what is stored or set there. The
// widths are judged by geometry: a horizontal scroll range of zero for lists and scroll areas, and
// the font's advance against the free width for an entry. Both tests also require the window's
// frame to lie within the screen's available area.
class LongestNamesTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::QtDataSet> set_;
    // Valid between init() and cleanup() alone, since it dereferences the data set they create and
    // drop.
    DataContext& ctx() { return *set_->ctx; }

private slots:
    void init() { set_ = std::make_unique<test::QtDataSet>("longestnames"); }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    // At 1366x768 the saved lists' tab shows a list named at its longest and
    // the animals of it named at theirs whole, one above the other: side by
    // side the animals' names lay behind the tab's sideways scroll bar.
    void theSavedListsTabShowsItsLongestNamesWhole()
    {
        {
            auto a = ctx().access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = 1;
            a.rec().HRDNUMB = 65535;
            a.rec().IDENNUMB = std::string(14, 'W');
            // W is among the widest letters of a proportional font, so 65 of them ask for about
            // the most room a name of that length can need.
            a.rec().NAME = std::string(65, 'W');
            QCOMPARE(a->insert(), 0);
            auto h = ctx().access<GUSER14A>();
            h->clear();
            h.rec().REPNUMB = 1;
            h.rec().REPIDEN = std::string(68, 'W');
            QCOMPARE(h->insert(), 0);
            auto d = ctx().access<GUSER14B>();
            d->clear();
            d.rec().REPNUMB = 1;
            d.rec().ANIMNUMB = 1;
            // The row ties list 1 to animal 1, which gives the lower list the single row counted
            // below.
            QCOMPARE(d->insert(), 0);
        }
        test::QtProcedureHost host(*set_);
        const auto browse = test::openUdrWindow<ui::MaintenanceBrowse>(host, "BrwPrtNominatedAnimals");
        QVERIFY(browse);
        browse->show();
        for (QTabWidget* tabs : browse->findChildren<QTabWidget*>())
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->tabText(i) == QStringLiteral("Saved Lists")) tabs->setCurrentIndex(i);
        auto pages = browse->findChildren<ui::FilterWindow*>();
        QCOMPARE(pages.size(), 1);
        // Highlighting the saved list is what fills list 2 with its animals; without it there
        // would be no long animal name to measure.
        pages.front()->list(1)->browse().setCurrentRow(0);
        QCOMPARE(pages.front()->list(2)->model().rowCount(), 1);
        QCoreApplication::processEvents();
        // The measurements mean something at this size alone, so a run on another screen stops
        // here.
        QCOMPARE(browse->screen()->availableGeometry().size(), QSize(1366, 768));
        QVERIFY(browse->screen()->availableGeometry().contains(browse->frameGeometry()));
        // Areas on tabs not in front are passed over as invisible. The comparison is retried
        // because the layout settles over several turns of the event loop.
        for (QScrollArea* scroll : browse->findChildren<QScrollArea*>())
            if (scroll->isVisible())
                QTRY_COMPARE(scroll->horizontalScrollBar()->maximum(), 0);
        for (int id : {1, 2}) {
            const QTableView* view = pages.front()->list(id)->browse().table();
            // A maximum of 0 means that all columns fit the viewport; otherwise the message gives
            // the viewport's width and the columns' full length.
            QVERIFY2(view->horizontalScrollBar()->maximum() == 0,
                     qPrintable(QStringLiteral("list %1: %2 of %3 shown")
                                    .arg(id).arg(view->viewport()->width()).arg(view->horizontalHeader()->length())));
        }
        QVERIFY(test::screenshot(*browse, "nominatedlongest.png"));
    }


    // A ewe family's name at its 25 capitals shows whole in its entry.
    void theEweFamilyEntryShowsAFamilyNamedAtItsLongest()
    {
        {
            auto p = ctx().access<GDATA03A>();
            p->clear();
            // A cleared system parameter record is enough here: the window needs one on file to
            // open, not particular values in it.
            QCOMPARE(p->insert(), 0);
        }
        test::QtProcedureHost host(*set_);
        const auto window = test::openUdrWindow<ui::FilterWindow>(host, "PrtEweFamilyInformation");
        QVERIFY(window);
        window->show();
        QCoreApplication::processEvents();
        const QString longest(25, QLatin1Char('W'));
        window->setText(3, longest);
        auto* entry = qobject_cast<QLineEdit*>(window->control(3));
        QVERIFY(entry);
        QCOMPARE(entry->text(), longest);
        // The text's room is the contents rectangle less both text margins, not the widget's outer
        // width.
        const int room = entry->contentsRect().width() - entry->textMargins().left() - entry->textMargins().right();
        // Four pixels beyond the text's own advance must remain: a text 300 pixels wide needs room
        // for 304.
        QVERIFY2(entry->fontMetrics().horizontalAdvance(longest) + 4 <= room,
                 qPrintable(QStringLiteral("%1 of %2").arg(room).arg(entry->fontMetrics().horizontalAdvance(longest))));
        QVERIFY(window->screen()->availableGeometry().contains(window->frameGeometry()));
    }
};

VLK_QTEST_MAIN(LongestNamesTest)
#include "longestnames_test.moc"
