// The PD batch's examination form of a ewe found not pregnant, as it opens
// on a screen of 1366x768: every finding a flock may code in sight at once,
// the uterus's thirty codes as well, and a recheck period without days
// offered to nobody.
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "batch/repro/pdresultscells.h"
#include "batch/ui/batchwindowset.h"
#include "batch/ui/examinationwindows.h"
#include "dictionary/generated/WRKTAB02.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "support/windowtestset.h"
#include "ui/filterwindow.h"

namespace vlk {

using namespace vlk::dict;

class ExamFormsWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::BatchWindowSet> set_;
    DataContext& ctx() { return set_->ctx(); }

    static constexpr std::uint32_t kEwe = 1;

    // `count` user codes of `category`, "001" upwards.
    bool addCodes(const char* category, int count, std::uint16_t first)
    {
        for (int n = 1; n <= count; ++n) {
            auto u = ctx().access<GUSER01A>();
            u->clear();
            u.rec().UCNUMBER = static_cast<std::uint16_t>(first + n);
            u.rec().CATEGORY = category;
            char c[12];
            std::snprintf(c, sizeof c, "%03d", n);
            u.rec().USERCODE = c;
            u.rec().UCDESCRIP = std::string(category) + " finding " + c;
            if (u->insert() != 0) return false;
        }
        return true;
    }

    // The radios of the form's current tab that lie not whole in the part
    // of the tab the user sees, and how many it has.
    static std::pair<QStringList, int> outOfSight(ui::FilterWindow& f)
    {
        QWidget* page = f.tabs()->currentWidget();
        QStringList hidden;
        int seen = 0;
        for (QRadioButton* b : page->findChildren<QRadioButton*>()) {
            if (!b->isVisibleTo(page)) continue;
            ++seen;
            const QRect onForm(b->mapTo(&f, QPoint(0, 0)), b->size());
            if (b->visibleRegion().boundingRect() != b->rect() || !f.rect().contains(onForm))
                hidden << b->text().trimmed();
        }
        return {hidden, seen};
    }

private slots:
    void initTestCase()
    {
        set_ = std::make_unique<test::BatchWindowSet>("examformswindow");
        WriteScope scope(ctx());
        QVERIFY(addCodes("UTS", 30, 700));
        QVERIFY(addCodes("OVA", 15, 800));
        QVERIFY(addCodes("FOL", 15, 850));
        QVERIFY(addCodes("CLS", 15, 900));
        auto r = ctx().access<WRKTAB02>();
        r->clear();
        r.rec().INTNUMB = r.rec().ANIMNUMB = kEwe;
        r.rec().IDENNUMB = r.rec().STRSORT = "EWE-11";
        r.rec().FLKNUMB = 1;
        r.rec().BRDCODE = "DOP";
        r.rec().SELECTED = 2;
        r.rec().PPRDAYS1 = 14;
        r.rec().PPRDAYS3 = 30;
        QVERIFY(r->insert() == 0);
        QVERIFY(scope.commit() == 0);
    }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        test::endWindowTest();
    }
    void cleanupTestCase() { set_.reset(); }

    // The form `open` opens for the ewe: its `choices` radios each whole in
    // sight on its tab, and the recheck periods without days disabled.
    void everyChoiceInSightAndNoPeriodWithoutDays(const std::function<void()>& open, int choices, const char* shot)
    {
        bool shown = false;
        test::driveModal<ui::FilterWindow>([&](ui::FilterWindow& f) {
            shown = true;
            int seen = 0;
            for (int tab = 0; tab < f.tabs()->count(); ++tab) {
                f.tabs()->setCurrentIndex(tab);
                QCoreApplication::processEvents();
                const auto [hidden, count] = outOfSight(f);
                seen += count;
                if (f.tabs()->tabText(tab) == QStringLiteral("Uterus")) QVERIFY(test::screenshot(f, shot));
                QVERIFY2(hidden.isEmpty(), qPrintable(hidden.join(QStringLiteral(", ")) + QStringLiteral(" out of sight")));
            }
            QCOMPARE(seen, choices);
            for (QRadioButton* b : f.findChildren<QRadioButton*>()) {
                const QString text = b->text().trimmed();
                if (!text.startsWith(QStringLiteral("Recheck (")) || text == QStringLiteral("Recheck (Next Visit)"))
                    continue;
                QCOMPARE(b->isEnabled(), text != QStringLiteral("Recheck (0)"));
            }
            f.close();
        });
        open();
        QVERIFY(shown);
    }

    // Thirty uterus codes stand in two columns and fifteen of an ovary in
    // one, each tab without anything to scroll to, on the PD form (its five
    // examinations, heat aid and six rechecks) and on the post-partum form
    // (three examinations, six results); the second and fourth recheck
    // periods, which the flock gives no days, cannot be chosen.
    void theFormsShowEveryCodeAndOfferOnlyPeriodsWithDays()
    {
        const batch::StatusCodeQueues queues = batch::loadStatusCodeQueues(ctx());
        everyChoiceInSightAndNoPeriodWithoutDays(
            [&] { batch::CapturePDEResults(ctx(), kEwe, queues, nullptr); }, 5 + 2 + 6 + 6 * 15 + 30,
            "examform-pd-uterus.png");
        everyChoiceInSightAndNoPeriodWithoutDays(
            [&] { batch::CapturePPEResults(ctx(), kEwe, queues, nullptr); }, 3 + 6 + 6 * 15 + 30,
            "examform-pp-uterus.png");
    }
};

}  // namespace vlk

VLK_QTEST_MAIN(vlk::ExamFormsWindowTest)
#include "examforms_test.moc"
