/*
 * Runs the recheck-days and growth-operator dialogs without a user and checks what they hand back.
 * A test inserts its records, sets a modal driver and then calls the selection function; the
 * driver gets the open dialog, finds its controls by object name, works them and returns the
 * dialog's result. The outcome is read from the return value, from the parameters passed by
 * reference and from the messages gathered by the data set's port. The driver is global and stays
 * set until it is replaced, so one is set before each call that needs different behaviour, and the
 * data set clears it at the end.
 */
#include "common/ui/selectiondialogs.h"
#include "common/ui/lookupcall.h"
#include "common/ui/selectionhooks.h"

#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/library.h"
#include "runtime/inifile.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/procedurewindow.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <memory>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::common;

namespace {

struct SelectionDataSet : test::QtDataSet {
    // Owned here but handed to the library as a raw pointer. Members are destroyed after the
    // destructor's body, so the library is reset while this object still exists.
    std::unique_ptr<IniFile> settings;

    SelectionDataSet() : QtDataSet("selectiondialogs")
    {
        // The base class is built first, so its directory is there to hold the settings file.
        settings = std::make_unique<IniFile>(dir.path() / "TWB_VLK_001.INI");
        VLK01_INIT(nullptr, settings.get());
    }
    ~SelectionDataSet()
    {
        // The drivers capture locals of the test by reference, and those declared after the data
        // set are already gone when this runs, so the driver must not outlive it.
        vlk::ui::setModalDriver({});
        resetLibraryForTests();
    }

    void addFlockBreed(std::uint16_t flock, const char* breed, std::array<std::uint16_t, 4> days)
    {
        auto fb = ctx->access<HDATA01B>();
        fb->clear();
        // Flock 7 gets breed number 701. The number depends on the flock alone, so a second breed
        // for the same flock would get the same one.
        fb.rec().BRDNUMB = flock * 100u + 1;
        fb.rec().HRDNUMB = flock;
        fb.rec().BRDCODE = breed;
        fb.rec().PPRDAYS1 = days[0];
        fb.rec().PPRDAYS2 = days[1];
        fb.rec().PPRDAYS3 = days[2];
        fb.rec().PPRDAYS4 = days[3];
        // A failed check returns from this helper only: the test is marked as failed but its body
        // runs on.
        QCOMPARE(fb->insert(), 0);
    }

    // The operator holding the RSPC codes given (inserted when not seeded).
    void addOperator(std::uint16_t number, const char* identity, const char* name,
                     std::initializer_list<const char*> codes)
    {
        auto op = ctx->access<GUSER06A>();
        op->clear();
        op.rec().HOPRNUMB = number;
        op.rec().HOPRIDEN = identity;
        op.rec().HOPRNAME = name;
        QCOMPARE(op->insert(), 0);
        for (const char* code : codes) {
            auto c = ctx->access<GDATA02A>();
            c->clear();
            c.rec().CATEGORY = "RSPC";
            c.rec().BRDCODE = "000";
            c.rec().SYSCODE = code;
            // Anything but 0 means the code is not there yet, and it is inserted as 60000 plus its
            // value: "012" becomes 60012, since stoi reads base ten despite the leading zero. A
            // second operator with "012" finds the first one's row.
            if (c->fetch(GDSCDA::CATEGORYBREEDSYSCODEK) != 0) {
                c.rec().SCNUMBER = static_cast<std::uint16_t>(60000 + std::stoi(code));
                QCOMPARE(c->insert(), 0);
            }
            auto r = ctx->access<GUSER06B>();
            r->clear();
            r.rec().HOPRNUMB = number;
            // Holds the number of the row found or of the one just inserted, so both paths link
            // the operator to the code.
            r.rec().RESPCODE = c.rec().SCNUMBER;
            QCOMPARE(r->insert(), 0);
        }
    }
};

template <typename T>
T* child(QDialog& d, const QString& name)
{
    T* w = d.findChild<T*>(name);
    // Ends the whole run on a misspelt or missing name, so callers use the result without a null
    // check.
    if (!w) qFatal("no control %s", qPrintable(name));
    return w;
}

}  // namespace

class SelectionDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }
    void recheckOffersOnlyTheNonZeroDays()
    {
        SelectionDataSet ds;
        // Only the second and fourth day counts are above zero, so the buttons recheck2 and
        // recheck4 are the ones to be offered.
        ds.addFlockBreed(7, "DOR", {0, 21, 0, 35});
        QStringList shown;
        bool firstChecked = false;
        vlk::ui::setModalDriver([&](QDialog& d) {
            for (int k = 1; k <= 4; ++k) {
                auto* r = child<QRadioButton>(d, QStringLiteral("recheck%1").arg(k));
                // Asks whether the button was hidden explicitly, which does not depend on the
                // dialog itself being on screen. All four buttons must exist, hidden or not, or
                // child ends the run.
                if (!r->isHidden()) shown << r->text();
            }
            firstChecked = child<QRadioButton>(d, "recheck0")->isChecked();
            child<QRadioButton>(d, "recheck4")->setChecked(true);
            child<QPushButton>(d, "okButton")->click();
            return d.result();
        });
        QCOMPARE(SelPPERecheckDays(*ds.ctx, ds.port, 7, "DOR"), std::int16_t{35});
        QCOMPARE(shown, (QStringList{" Recheck in (21) Days", " Recheck in (35) Days"}));
        QVERIFY(firstChecked);

        // Next visit and cancel both give 0.
        vlk::ui::setModalDriver([](QDialog& d) {
            child<QPushButton>(d, "okButton")->click();
            return d.result();
        });
        QCOMPARE(SelPPERecheckDays(*ds.ctx, ds.port, 7, "DOR"), std::int16_t{0});
        vlk::ui::setModalDriver([](QDialog& d) {
            // Picks the 21 days before cancelling, so the 0 shows that Cancel drops a choice
            // already made.
            child<QRadioButton>(d, "recheck2")->setChecked(true);
            child<QPushButton>(d, "cancelButton")->click();
            return d.result();
        });
        QCOMPARE(SelPPERecheckDays(*ds.ctx, ds.port, 7, "DOR"), std::int16_t{0});
    }

    void recheckWithoutChoicesOrRecordEndsAtOnce()
    {
        SelectionDataSet ds;
        ds.addFlockBreed(7, "MER", {0, 0, 0, 0});
        bool opened = false;
        // Works no control; it only records that a dialog came up, which neither call below may
        // cause.
        vlk::ui::setModalDriver([&](QDialog&) {
            opened = true;
            return 0;
        });
        QCOMPARE(SelPPERecheckDays(*ds.ctx, ds.port, 7, "MER"), std::int16_t{0});
        // A record whose days are all zero gives 0 silently, while a missing record gives 0 with a
        // warning; the return value alone does not tell them apart.
        QVERIFY(ds.port.messages().empty());

        QCOMPARE(SelPPERecheckDays(*ds.ctx, ds.port, 9, "SAM"), std::int16_t{0});
        QVERIFY(!opened);
        const auto msgs = ds.port.messages();
        QCOMPARE(msgs.size(), std::size_t{1});
        QVERIFY(QString::fromStdString(msgs[0].text).startsWith("Unable to Read Flock/Breed Parameters Record (9/SAM)\r"));
        QCOMPARE(QString::fromStdString(msgs[0].caption), QStringLiteral("Warning..."));
    }

    void growthOperatorsRefuseAndCount()
    {
        SelectionDataSet ds;
        ds.addOperator(5, "AB", "Anna Brand", {"012"});
        ds.addOperator(6, "CD", "Carl Dunn", {"012", "014"});

        // Opening with (5, 0, 0) shows operator 5 for mass; OK gives 1.
        std::uint16_t mass = 5, height = 0, bcs = 0;
        QStringList opened;
        vlk::ui::setModalDriver([&](QDialog& d) {
            opened << QString::number(child<QCheckBox>(d, "tick1")->isChecked()) << child<QLineEdit>(d, "identity1")->text()
                   << child<QLineEdit>(d, "name1")->text();
            test::screenshot(d, "growth-operators.png");
            child<QPushButton>(d, "okButton")->click();
            return d.result();
        });
        QCOMPARE(SelGrowthFlockOperators(*ds.ctx, ds.port, mass, height, bcs), std::uint8_t{1});
        QCOMPARE((std::array{mass, height, bcs}), (std::array<std::uint16_t, 3>{5, 0, 0}));
        QCOMPARE(opened, (QStringList{"1", "AB", "Anna Brand"}));

        // Height refused for AB; BCS taken for CD; unticked mass gives 0.
        bool clearedAfterRefusal = false, stayedOpen = false;
        vlk::ui::setModalDriver([&](QDialog& d) {
            child<QCheckBox>(d, "tick2")->setChecked(true);
            child<QLineEdit>(d, "identity2")->setText("AB");
            // setText does not send returnPressed, so the signal is sent by hand to have the
            // identity looked up and its responsibility checked.
            emit child<QLineEdit>(d, "identity2")->returnPressed();
            clearedAfterRefusal = child<QLineEdit>(d, "identity2")->text().isEmpty();
            // Still ticked without an operator: OK stays open.
            child<QPushButton>(d, "okButton")->click();
            // Rejected is also the result of a dialog nobody has closed yet, so it shows that OK
            // did not accept; the focus shows that the user was taken to the entry lacking an
            // operator.
            stayedOpen = d.result() == QDialog::Rejected && d.focusWidget() == child<QLineEdit>(d, "identity2");
            child<QCheckBox>(d, "tick2")->setChecked(false);
            child<QCheckBox>(d, "tick1")->setChecked(false);
            child<QCheckBox>(d, "tick3")->setChecked(true);
            child<QLineEdit>(d, "identity3")->setText("CD");
            emit child<QLineEdit>(d, "identity3")->returnPressed();
            child<QPushButton>(d, "okButton")->click();
            return d.result();
        });
        // Only the third tick is left, so the count is 1, mass falls from 5 to 0 and the third
        // value becomes operator 6, who is CD.
        QCOMPARE(SelGrowthFlockOperators(*ds.ctx, ds.port, mass, height, bcs), std::uint8_t{1});
        QCOMPARE((std::array{mass, height, bcs}), (std::array<std::uint16_t, 3>{0, 0, 6}));
        const auto msgs = ds.port.messages();
        // The port was not cleared in between, so this covers both calls: the refusal gave the one
        // message, and the OK that stayed open gave none.
        QCOMPARE(msgs.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(msgs[0].text),
                 QStringLiteral("This Operator does not have the Height Measurement Responsibility"));
        QCOMPARE(QString::fromStdString(msgs[0].caption), QStringLiteral("Warning"));
        QVERIFY(clearedAfterRefusal);
        QVERIFY(stayedOpen);

        // Cancel leaves the parameters alone.
        vlk::ui::setModalDriver([](QDialog& d) {
            // Changes a tick first, so that the values 0, 0, 6 afterwards show the change was
            // dropped.
            child<QCheckBox>(d, "tick3")->setChecked(false);
            child<QPushButton>(d, "cancelButton")->click();
            return d.result();
        });
        QCOMPARE(SelGrowthFlockOperators(*ds.ctx, ds.port, mass, height, bcs), std::uint8_t{0});
        QCOMPARE((std::array{mass, height, bcs}), (std::array<std::uint16_t, 3>{0, 0, 6}));
    }
};

VLK_QTEST_MAIN(SelectionDialogsTest)
#include "selectiondialogs_test.moc"
