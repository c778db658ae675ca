// The hoof-care browse on a new data set, as a user works it from the animal
// frame: a trimming of the ewe with the left front outer claw examined, a
// diagnosis typed as "7" and zone 0 marked; a further claw added on its own
// form with a zone ticked, which stamps the trimming and refuses a claw that
// has a finding; and
// the hoof-care view of the ewe; and a trimming another station records on
// the same day, before or during OK, refuses this one.
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QStyle>
#include <QTabWidget>
#include <QtTest>

#include <memory>

#include "common/ui/animalframe.h"
#include "dictionary/generated/ADMED11A.h"
#include "dictionary/generated/ADMED11B.h"
#include "health/hoofcare.h"
#include "healthwindowfixture.h"
#include "runtime/fixedstring.h"
#include "support/modaldriver.h"
#include "support/otherstation.h"
#include "support/otherstationsave.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"

using namespace vlk;
using namespace vlk::dict;
using common::AnimalFrame;
using ui::UpdateForm;

namespace {

// The control whose prompt leads its row in a claw's box of the form.
QWidget* inClaw(UpdateForm& form, const char* claw, const char* label)
{
    for (QGroupBox* box : form.findChildren<QGroupBox*>()) {
        auto* rows = qobject_cast<QFormLayout*>(box->layout());
        if (box->title() != QString::fromUtf8(claw) || !rows) continue;
        for (int row = 0; row < rows->rowCount(); ++row) {
            QLayoutItem* prompt = rows->itemAt(row, QFormLayout::LabelRole);
            auto* text = prompt ? qobject_cast<QLabel*>(prompt->widget()) : nullptr;
            if (!text || text->text() != QString::fromUtf8(label)) continue;
            QLayoutItem* field = rows->itemAt(row, QFormLayout::FieldRole);
            if (field->widget()) return field->widget();
            return field->layout()->itemAt(0)->widget();
        }
    }
    qFatal("no %s in %s", label, claw);
    return nullptr;
}

const char* const kLeftFrontOuter = "Left Front - Outer Claw";

}  // namespace

class HoofCareBrowseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::HealthWindows> w_;
    DataContext& ctx() { return w_->ctx(); }

    std::unique_ptr<AnimalFrame> openBrowse()
    {
        auto* frame = dynamic_cast<AnimalFrame*>(w_->start("BrwHoofCareStats", test::HealthWindows::kEwe));
        if (!frame) qFatal("the hoof-care browse did not open");
        frame->show();
        return std::unique_ptr<AnimalFrame>(frame);
    }
    std::vector<ADHCD::Record> findings()
    {
        std::vector<ADHCD::Record> all;
        auto f = ctx().access<ADMED11BZ>();
        f->clear();
        f->setOrder(ADHCDZ::HHNUMBFOOTCLAWIDK);
        while (f->next() == 0) all.push_back(f.rec());
        return all;
    }

private slots:
    void init()
    {
        w_ = std::make_unique<test::HealthWindows>("hoofcarebrowse");
        GBL.CURRENTLOGIN = "CLERK";
    }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        w_.reset();
        GBL.CURRENTLOGIN = std::string(12, ' ');
    }

    // A trimming with one claw examined: its block opens when its box is
    // ticked, the diagnosis typed as "7" is the code "007", zone 0 is marked.
    void aHoofTrimming()
    {
        auto frame = openBrowse();
        QCOMPARE(frame->windowTitle(), QStringLiteral("Update Hoof Care Information for: DP-0001 - Bella"));
        QVERIFY(!frame->list(1).insertButton()->isEnabled());
        ui::setModalDriver([&](QDialog& dialog) {
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) return;
            form->activateWindow();
            QCOMPARE(form->windowTitle(), QStringLiteral("Add Hoof Trim Record(s) for: DP-0001 - Bella"));
            test::type(*form, "Trim Date .:", test::dayText(Date::today()));
            test::type(*form, "Hoof Trim Technician .:", "VET");
            auto* diagnosis = qobject_cast<QLineEdit*>(inClaw(*form, kLeftFrontOuter, "Diagnosis (1) .:"));
            QVERIFY(diagnosis && diagnosis->isReadOnly());
            qobject_cast<QCheckBox*>(inClaw(*form, kLeftFrontOuter, "Outer Claw.:"))->click();
            QVERIFY(!diagnosis->isReadOnly());
            test::typeInto(diagnosis, QStringLiteral("7"));
            test::leaveFor(diagnosis, form->okButton());
            QCOMPARE(diagnosis->text(), QStringLiteral("007"));
            auto* zone0 = qobject_cast<QCheckBox*>(inClaw(*form, kLeftFrontOuter, "Claw Zones .:"));
            QVERIFY(zone0 && zone0->isEnabled());
            zone0->click();
            // The four feet side by side need no more than a 1366-pixel screen
            // leaves them: the window's borders, its margins, the tabs' frame
            // and a scroll bar beside the page.
            auto* tabs = form->findChild<QTabWidget*>();
            auto* scrolled = qobject_cast<QScrollArea*>(tabs->widget(0));
            const QWidget* page = scrolled ? scrolled->widget() : tabs->widget(0);
            const QMargins margins = form->layout()->contentsMargins();
            const int room = 1366 - 8 - margins.left() - margins.right() -
                             2 * tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) -
                             tabs->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
            QVERIFY2(page->minimumSizeHint().width() <= room,
                     qPrintable(QStringLiteral("%1 of %2").arg(page->minimumSizeHint().width()).arg(room)));
            QVERIFY(test::screenshot(*form, "hoofcare.png"));
            form->okButton()->click();
        });
        QCOMPARE(frame->list(0).run(Request::Insert), Response::Completed);

        auto h = ctx().access<ADMED11AZ>();
        h->clear();
        h->setOrder(ADHCHZ::HHNUMBK);
        QCOMPARE(h->next(), 0);
        QCOMPARE(h.rec().HOPRNUMB, test::HealthWindows::kVet);
        QCOMPARE(h.rec().TRIMDATE, Date::today());
        const auto stored = findings();
        QCOMPARE(stored.size(), std::size_t{1});
        QCOMPARE(std::string(clip(stored[0].FOOTID)), std::string("LF"));
        QCOMPARE(std::string(clip(stored[0].CLAWID)), std::string("O"));
        QCOMPARE(stored[0].DIAGNOSIS1, w_->code("HCDC", "007"));
        QCOMPARE(int(stored[0].CLAWZONE[12]), 1);

        // The browse shows the trimming and, on its tab, the claw with zone 0 ticked.
        QCOMPARE(frame->list(0).model().rowCount(), 1);
        QCOMPARE(frame->list(1).model().rowCount(), 1);
        const auto& findingsList = frame->list(1).model();
        QCOMPARE(findingsList.index(0, 2).data().toString(), QStringLiteral("007"));
        QVERIFY(!findingsList.index(0, 8).data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(findingsList.index(0, 9).data(Qt::DecorationRole).value<QIcon>().isNull());
        frame->listTabs()->setCurrentIndex(1);
        QVERIFY(test::screenshot(*frame, "hoofcarebrowse.png"));

        // A claw of its own: the right rear inner one; the left front outer
        // one has its finding already.
        int saved = 0;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) return;
            form->activateWindow();
            QCOMPARE(form->windowTitle(), QStringLiteral("Add a Hoof Trim Record for: DP-0001 - Bella"));
            test::optionOn(*form, "Tab 1", "Foot Identity .:", " Left Front")->click();
            test::optionOn(*form, "Tab 1", "Claw Indentity .:", " Outer Claw")->click();
            QCOMPARE(w_->set.port.lastMessage().text, std::string("There is Already a Record for the Foot & Claw"));
            test::optionOn(*form, "Tab 1", "Foot Identity .:", " Right Rear")->click();
            test::optionOn(*form, "Tab 1", "Claw Indentity .:", " Inner Claw")->click();
            test::type(*form, "Diagnosis (1) .:", "007");
            QCheckBox* zone3 = nullptr;
            for (auto* box : form->findChildren<QCheckBox*>())
                if (box->text() == QStringLiteral("3")) zone3 = box;
            QVERIFY(zone3);
            zone3->click();
            QVERIFY(test::screenshot(*form, "hoofdetail.png"));
            form->okButton()->click();
            saved = form->added();
            form->cancelButton()->click();
        });
        QCOMPARE(frame->list(1).run(Request::Insert), Response::Completed);
        QCOMPARE(saved, 1);
        // The zone ticked is stored with its claw.
        QCOMPARE(findings().size(), std::size_t{2});
        QCOMPARE(std::string(clip(findings()[1].FOOTID)), std::string("RR"));
        QCOMPARE(int(findings()[1].CLAWZONE[health::zoneIndex(3)]), 1);
        h->clear();
        h->setOrder(ADHCHZ::HHNUMBK);
        QCOMPARE(h->next(), 0);
        QCOMPARE(std::string(clip(h.rec().USERNAME)), std::string("CLERK"));
        QCOMPARE(frame->list(1).model().rowCount(), 2);

        // The view lists the findings by foot and claw.
        std::unique_ptr<ui::MaintenanceBrowse> view(
            dynamic_cast<ui::MaintenanceBrowse*>(w_->start("ViewHoofCareStats", test::HealthWindows::kEwe)));
        QVERIFY(view);
        view->show();
        QCOMPARE(view->windowTitle(), QStringLiteral("View Hoof Care Statistics for: DP-0001 - Bella"));
        // Another window hands the gone ewe over meanwhile: the view still reads Bella's.
        GBL.ANIMNUMB = test::HealthWindows::kGone;
        view->browse().refresh();
        QCOMPARE(view->model().rowCount(), 1);
        QCOMPARE(view->following(0).model().rowCount(), 2);
        QCOMPARE(view->following(0).model().index(0, 0).data().toString(), QStringLiteral("LF"));
        QCOMPARE(view->following(0).model().index(1, 0).data().toString(), QStringLiteral("RR"));
        view->listTabs()->setCurrentIndex(0);
        QVERIFY(test::screenshot(*view, "hoofcareview.png"));
    }

    void aTrimmingOnADayAnotherStationRecordedIsRefused_data() { test::otherSaveLandings(); }
    // The other station records the ewe's trimming of today while this
    // station's form for today stands open, or between OK's checks and their
    // scope: this one is refused in the check's own words, after the scope,
    // and only theirs is stored.
    void aTrimmingOnADayAnotherStationRecordedIsRefused()
    {
        QFETCH(bool, between);
        test::OtherStation other(ctx().db().paths());
        QVERIFY2(other, other.error().c_str());
        const auto theirs = [&] {
            auto t = other.ctx().access<ADMED11A>();
            t->clear();
            t.rec().HHNUMB = 7;
            t.rec().ANIMNUMB = test::HealthWindows::kEwe;
            t.rec().TRIMDATE = Date::today();
            t.rec().HOPRNUMB = test::HealthWindows::kVet;
            QCOMPARE(t->insert(), 0);
        };
        auto frame = openBrowse();
        bool opened = false;
        ui::setModalDriver([&](QDialog& dialog) {
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form || opened) return;
            opened = true;
            form->activateWindow();
            test::type(*form, "Trim Date .:", test::dayText(Date::today()));
            test::type(*form, "Hoof Trim Technician .:", "VET");
            qobject_cast<QCheckBox*>(inClaw(*form, kLeftFrontOuter, "Outer Claw.:"))->click();
            w_->set.port.clear();
            test::okWithOtherSave(ctx(), *form, between, theirs);
            QCOMPARE(w_->set.port.lastMessage().text,
                     std::string("There is Already a Hoof Trimming Record\rfor this Animal on the Supplied Trim Date"));
            QCOMPARE(w_->set.port.lastMessage().openTransactions, 0);
            QCOMPARE(w_->set.port.messages().size(), std::size_t{1});
            QVERIFY(form->response() != Response::Completed);
            form->cancelButton()->click();
        });
        frame->list(0).run(Request::Insert);
        QVERIFY(opened);
        auto h = ctx().access<ADMED11AZ>();
        h->clear();
        h->setOrder(ADHCHZ::HHNUMBK);
        QCOMPARE(h->next(), 0);
        QCOMPARE(h.rec().HHNUMB, std::uint32_t{7});
        QVERIFY(h->next() != 0);
        QVERIFY(findings().empty());
    }
};

VLK_QTEST_MAIN(HoofCareBrowseTest)
#include "hoofcarebrowse_test.moc"
