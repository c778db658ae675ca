// The flock form opened from the flock list: a new number carries the
// flock's breeds and counters along; a flock with breeds stays, one without
// goes with its counters.
#include "settings/ui/settingsprocedures.h"

#include "dictionary/generated/HDATA01E.h"
#include "support/modaldriver.h"
#include "support/qtransactionguard.h"
#include "ui/maintenancebrowse.h"

#include <QPushButton>
#include <QtTest>

#include "settingswindows.h"

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;
using test::SettingsWindows;

// Runs the flock form and the delete request against a new data set for each test, then reads the
// tables back to see which rows followed. Every test starts from the rows laid down in init, and
// the dialog script or the answer to a question is set before the browse runs the request that
// needs it.
class FlockRecordTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsWindows> w_;

    // Counts the counter rows of one flock: the flock number goes into the cleared record before
    // the range is set on it, and the walk ends at the first nonzero return, so a flock without
    // rows gives 0.
    std::int64_t counters(std::uint16_t flock)
    {
        auto c = w_->ctx().access<HDATA01E>();
        c->clear();
        c.rec().HRDNUMB = flock;
        c->setRange(HDSEQ::FLKNUMBYEARK, 1);
        std::int64_t n = 0;
        while (c->next() == 0) ++n;
        return n;
    }

private slots:
    void init()
    {
        w_ = std::make_unique<SettingsWindows>("flockrecord");
        w_->addFlock(1, "Karoo Flock");
        w_->addFlock(2, "Spare Flock");
        w_->addFlockBreed(1, 1, "DOP");
        // Both flocks get one counter row but only flock 1 has a breed, which is the difference
        // the delete test turns on.
        for (std::uint16_t flock : {1, 2}) {
            auto c = w_->ctx().access<HDATA01E>();
            c->clear();
            c.rec() = {flock, 9999, 17};
            QCOMPARE(c->insert(), 0);
        }
    }
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        w_.reset();
    }

    void aNewNumberCarriesTheFlocksRowsAlong()
    {
        auto browse = w_->browse();
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit the Flock/Breeder record"));
            SettingsWindows::type(form.editor(HDHBS::HRDNUMB), QStringLiteral("5"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        QCOMPARE(browse->run(Request::Change), Response::Completed);
        QCOMPARE(w_->flockBreed(1).HRDNUMB, std::uint16_t{5});
        QCOMPARE(counters(5), std::int64_t{1});
        // Zero here with one row under 5 shows the counter was moved, not copied.
        QCOMPARE(counters(1), std::int64_t{0});
        QCOMPARE(browse->following(1).model().rowCount(), 1);
    }

    void aFlockWithBreedsStays()
    {
        auto browse = w_->browse();
        w_->set.port.answer(Button::Yes);
        QCOMPARE(browse->run(Request::Delete), Response::Cancelled);
        QCOMPARE(browse->model().rowCount(), 2);

        // Flock 1 is still listed after the refusal, so the second row, index 1, is selected to
        // delete flock 2.
        browse->showRecord(browse->model().rowid(1));
        w_->set.port.answer(Button::Yes);
        QCOMPARE(browse->run(Request::Delete), Response::Completed);
        QCOMPARE(browse->model().rowCount(), 1);
        QCOMPARE(counters(2), std::int64_t{0});
        // Deleting flock 2 must leave the other flock's counter alone.
        QCOMPARE(counters(1), std::int64_t{1});
    }
};

VLK_QTEST_MAIN(FlockRecordTest)
#include "flockrecord_test.moc"
