// Leaving a form without OK, on a real data set: Cancel clicked, Escape
// pressed and the title bar's close each end the form at once, with nothing
// stored, however its fields stand. A field half typed is neither checked
// nor looked up on the way out, and neither is one that the user left for
// the Cancel button. A save behind another station's work shows the wait
// after a second, and its Cancel leaves the form as typed with nothing
// written. A field left for another window is checked only once the user is
// back and leaves it within the form, or presses OK.
#include "ui/updateform.h"

#include "dictionary/generated/HDATA01A.h"
#include "runtime/fixedstring.h"
#include "runtime/scripteduserport.h"
#include "runtime/storetable.h"
#include "runtime/tablemanager.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/newdataset.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/systemcodelookup.h"
#include "runtime/writerqueue.h"
#include "support/secondstation.h"
#include "ui/lookupwindow.h"
#include "ui/mainframe.h"
#include "ui/writerwait.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <chrono>
#include <memory>
#include <optional>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;


class FormCancelTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    DataContext& ctx() { return *set_->ctx; }
    ScriptedUserPort& port() { return set_->port; }

    // A flock form whose number, once typed, refuses with a message as it is
    // left, whose name is a code its lookup must find, and whose third field
    // is checked.
    int leaves_ = 0;
    int checks_ = 0;
    FormDefinition trappingForm()
    {
        FormDefinition def;
        def.member.table = &HDATA01A::decl();
        def.member.procedure = "UpdFlocks";
        FormField number{HDHBS::HRDNUMB, QStringLiteral("Flock Number .:"), QString()};
        number.leave = [this](UpdateForm& form) {
            const QString typed = form.text(HDHBS::HRDNUMB).trimmed();
            if (typed.isEmpty() || typed == QLatin1String("0")) return true;
            ++leaves_;
            form.context().errors().port().message("Unable to use this flock.", "Warning", Icon::Exclamation,
                                                   Button::Ok);
            form.focusField(HDHBS::HRDNUMB);
            return false;
        };
        FormField name = codeField(HDHBS::HERDNAME, QStringLiteral("Flock Name .:"), QString(),
                                   lookupThrough(test::systemCodeLookup("GENC")));
        FormField contact{HDHBS::MGRSURNAME, QStringLiteral("Manager Surname .:"), QString()};
        contact.check = [this](FormAccess&, const QString&) -> std::optional<std::string> {
            ++checks_;
            return std::string("No contact of that name.");
        };
        def.fields = {number, name, contact};
        return def;
    }

    // A flock form of its number and name alone.
    static FormDefinition flockForm()
    {
        FormDefinition def;
        def.member.table = &HDATA01A::decl();
        def.member.procedure = "UpdFlocks";
        def.fields = {FormField{HDHBS::HRDNUMB, QStringLiteral("Flock Number .:"), QString()},
                      FormField{HDHBS::HERDNAME, QStringLiteral("Flock Name .:"), QString()}};
        return def;
    }

    static bool flockStored(DataContext& ctx)
    {
        auto flocks = ctx.access<HDATA01A>();
        flocks->setPhysicalOrder();
        return flocks->next() == 0;
    }

private slots:
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("formcancel");
        leaves_ = checks_ = 0;
    }
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    // Each way out, from each field half typed with a value its hook, its
    // lookup or its check refuses: the form is gone at the first press,
    // cancelled, nothing asked, looked up or stored. So it is where the form
    // stands as a frame's child, whose title bar's press hands the focus to
    // the child's frame before its release closes it.
    void everyWayOutLeavesAtOnce_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("inFrame");
        const std::pair<int, const char*> fields[] = {{0, "4321"}, {1, "XYZ"}, {2, "Nobody"}};
        for (const bool inFrame : {false, true})
            for (const auto& [field, typed] : fields)
                for (const QString& way : test::kWaysOut)
                    QTest::addRow("field %d, %s%s", field, qPrintable(way), inFrame ? ", in a frame" : "")
                        << field << QString::fromLatin1(typed) << way << inFrame;
    }
    void everyWayOutLeavesAtOnce()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, way);
        QFETCH(bool, inFrame);
        int lookups = 0;
        test::driveModal<LookupWindow>([&](LookupWindow& lookup) {
            ++lookups;
            lookup.reject();
        });
        MainFrame frame;
        auto* form = new UpdateForm(ctx(), trappingForm(), Request::Insert, 0, nullptr);
        std::unique_ptr<UpdateForm> own(inFrame ? nullptr : form);
        std::optional<Response> response;
        connect(form, &QDialog::finished, form, [&response, form] { response = form->response(); });
        QPointer<QMdiSubWindow> child;
        if (inFrame) {
            frame.show();
            QVERIFY(QTest::qWaitForWindowActive(&frame));
            child = frame.openChild(form, QStringLiteral("UpdFlocks"));
        } else {
            form->show();
            QVERIFY(QTest::qWaitForWindowActive(form));
        }
        QPointer<UpdateForm> shown(form);
        const FieldId ids[] = {HDHBS::HRDNUMB, HDHBS::HERDNAME, HDHBS::MGRSURNAME};
        QLineEdit* edit = form->editor(ids[field]);
        test::typeKeys(edit, typed);
        port().clear();
        if (inFrame && way == QLatin1String("close")) {
            QTest::mouseClick(child, Qt::LeftButton, {}, QPoint(child->width() / 2, 8));
            child->close();
        } else {
            test::leaveBy(*form, edit, form->cancelButton(), way);
        }
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();

        QVERIFY(!shown || !shown->isVisible());
        QVERIFY(!child || !child->isVisible());
        QCOMPARE(response, std::optional<Response>(Response::Cancelled));
        QCOMPARE(leaves_, 0);
        QCOMPARE(checks_, 0);
        QCOMPARE(lookups, 0);
        QVERIFY(port().messages().empty());
        QVERIFY(!flockStored(ctx()));
    }

    // A save behind another station's posting: at first nothing shows; after
    // a second the wait cursor and the box naming the station's user. Its
    // Cancel (or Escape) leaves the form as typed, nothing said or stored;
    // once the station is done the same save goes through and the box goes.
    void aSaveBehindAnotherStationShowsTheWaitAndCancelWritesNothing()
    {
        if (set_->db->onServer()) QSKIP("the data folder's writers' queue; the server's wait has WriteScopeTest's");
        for (const bool cancel : {true, false}) {
            test::StationAtWork station(Database::queueFile(set_->db->paths()));
            QVERIFY(station.holding());
            const WriterWaitBox waitBox;
            UpdateForm form(ctx(), flockForm(), Request::Insert, 0, nullptr);
            form.show();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            const QString number = cancel ? QStringLiteral("4321") : QStringLiteral("4322");
            test::typeKeys(form.editor(HDHBS::HRDNUMB), number);
            test::typeKeys(form.editor(HDHBS::HERDNAME), QStringLiteral("KAROO"));
            port().clear();
            const std::int64_t flocksBefore = ctx().access<HDATA01A>()->recordCount();

            // The window's events wait as it does until the box shows.
            auto start = std::chrono::steady_clock::now();
            std::chrono::steady_clock::duration firstEvents{};
            QTimer::singleShot(300, [&] { firstEvents = std::chrono::steady_clock::now() - start; });
            QString shown;
            bool waitCursor = false;
            QTimer::singleShot(1400, [&] {
                if (!waitBox.box()) return;
                shown = waitBox.box()->labelText();
                waitCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
                if (cancel)
                    QTest::keyClick(waitBox.box(), Qt::Key_Escape);
                else
                    station.letGo();
            });
            start = std::chrono::steady_clock::now();
            QTest::mouseClick(form.okButton(), Qt::LeftButton);
            QVERIFY(std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(1400));

            QVERIFY(firstEvents >= WriterQueue::kFirstTold);
            QVERIFY2(shown.contains(QStringLiteral("another station's work")), qPrintable(shown));
            QVERIFY2(shown.contains(QStringLiteral("JANE at OFFICE-2")), qPrintable(shown));
            QVERIFY(waitCursor);
            QVERIFY(!waitBox.box());
            QVERIFY(!QApplication::overrideCursor());
            QVERIFY(port().messages().empty());
            QCOMPARE(form.isVisible(), cancel);
            QCOMPARE(ctx().access<HDATA01A>()->recordCount(), flocksBefore + (cancel ? 0 : 1));
            if (cancel) {
                QCOMPARE(form.text(HDHBS::HRDNUMB).trimmed(), number);
                QCOMPARE(form.text(HDHBS::HERDNAME).trimmed(), QStringLiteral("KAROO"));
                // Saved again behind the same station, which is then done:
                // the wait given up is not in the way.
                bool shownAgain = false;
                QTimer::singleShot(1300, [&] {
                    shownAgain = waitBox.box() != nullptr;
                    station.letGo();
                });
                QTest::mouseClick(form.okButton(), Qt::LeftButton);
                QVERIFY(shownAgain);
                QVERIFY(port().messages().empty());
                QVERIFY(!form.isVisible());
                QCOMPARE(ctx().access<HDATA01A>()->recordCount(), flocksBefore + 1);
            }
        }
    }

    // A change saved while another station's posting holds the data set
    // locked: its record cannot even be read again to compare it, yet the
    // box names the station at work, not a lock outside the program, and one
    // Cancel ends the save, the form left as typed with nothing said or
    // stored. Once the station is done, OK saves.
    void aChangeBehindAStationHoldingTheTablesNamesItAndCancelEndsTheSave()
    {
        if (set_->db->onServer()) QSKIP("the data folder's writers' queue and its database's lock");
        {
            auto flock = ctx().access<HDATA01A>();
            flock->clear();
            flock.rec().HRDNUMB = 4321;
            flock.rec().HERDNAME = "KAROO";
            QCOMPARE(flock->insert(), 0);
        }
        auto flock = ctx().access<HDATA01A>();
        flock->setPhysicalOrder();
        QCOMPARE(flock->next(), 0);
        const std::int64_t rowid = flock->currentRowid();

        UpdateForm form(ctx(), flockForm(), Request::Change, rowid, nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QLineEdit* name = form.editor(HDHBS::HERDNAME);
        name->selectAll();
        test::typeKeys(name, QStringLiteral("NAMAQUA"));
        port().clear();
        test::StationAtWork station(Database::queueFile(set_->db->paths()), set_->db->paths().data);
        QVERIFY(station.holding());
        const WriterWaitBox waitBox;

        QString shown;
        bool shownAfterCancel = false;
        QTimer::singleShot(1400, [&] {
            if (!waitBox.box()) return;
            shown = waitBox.box()->labelText();
            QTest::keyClick(waitBox.box(), Qt::Key_Escape);
        });
        // A save that goes on waiting after its Cancel is let go of here.
        QTimer::singleShot(3000, [&] {
            shownAfterCancel = waitBox.box() != nullptr;
            if (waitBox.box()) QTest::keyClick(waitBox.box(), Qt::Key_Escape);
        });
        QTimer::singleShot(3300, [&] { station.letGo(); });
        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        QTest::qWait(2000);
        station.letGo();

        QVERIFY2(shown.contains(QStringLiteral("JANE at OFFICE-2")), qPrintable(shown));
        QVERIFY(!shownAfterCancel);
        QVERIFY(!waitBox.box());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY2(port().messages().empty(), port().messages().empty() ? "" : port().lastMessage().text.c_str());
        QVERIFY(form.isVisible());
        QCOMPARE(form.text(HDHBS::HERDNAME).trimmed(), QStringLiteral("NAMAQUA"));
        flock->clear();
        QCOMPARE(flock->fetchRowid(rowid), 0);
        QCOMPARE(std::string(clip(flock.rec().HERDNAME)), std::string("KAROO"));

        QTest::mouseClick(form.okButton(), Qt::LeftButton);
        QVERIFY(port().messages().empty());
        QVERIFY(!form.isVisible());
        QCOMPARE(flock->fetchRowid(rowid), 0);
        QCOMPARE(std::string(clip(flock.rec().HERDNAME)), std::string("NAMAQUA"));
    }

    // On a server, a save whose table another program holds locked shows the
    // wait after a second too, saying so; the save gives up after five
    // seconds with the data folder's error, or at once at the box's Cancel
    // with nothing said, and either way the form stays as typed with
    // nothing stored.
    void aSaveBlockedByALockOutsideTheProgramShowsTheWaitAndGivesUp()
    {
        if (!set_->db->onServer()) QSKIP("a table lock on the server (the data folder's has its busy limit)");
        std::string error;
        auto other = test::openDataSetAgain(set_->db->paths(), &error);
        QVERIFY2(other, error.c_str());
        for (const bool cancel : {true, false}) {
            QCOMPARE(other->begin(Writes::SingleWrite), 0);
            QCOMPARE(other->exec("LOCK TABLE " + other->storeTable(HDATA01A::decl()).qualifiedName()
                                 + " IN EXCLUSIVE MODE"),
                     0);
            const WriterWaitBox waitBox;
            UpdateForm form(ctx(), flockForm(), Request::Insert, 0, nullptr);
            form.show();
            QVERIFY(QTest::qWaitForWindowActive(&form));
            test::typeKeys(form.editor(HDHBS::HRDNUMB), QStringLiteral("4323"));
            test::typeKeys(form.editor(HDHBS::HERDNAME), QStringLiteral("KAROO"));
            port().clear();
            QString shown;
            QTimer::singleShot(1400, [&] {
                if (!waitBox.box()) return;
                shown = waitBox.box()->labelText();
                if (cancel) QTest::keyClick(waitBox.box(), Qt::Key_Escape);
            });
            const auto start = std::chrono::steady_clock::now();
            QTest::mouseClick(form.okButton(), Qt::LeftButton);
            const auto took = std::chrono::steady_clock::now() - start;
            other->rollback();

            QVERIFY2(shown.contains(QStringLiteral("held outside the program")), qPrintable(shown));
            QVERIFY(!waitBox.box());
            QVERIFY(!QApplication::overrideCursor());
            if (cancel) {
                QVERIFY(took < std::chrono::seconds(3));
                QVERIFY(port().messages().empty());
            } else {
                QVERIFY(took >= std::chrono::seconds(5));
                QVERIFY(took < std::chrono::seconds(6));
                QCOMPARE(port().messages().size(), std::size_t{1});
                QVERIFY2(port().lastMessage().text.find("locked") != std::string::npos,
                         port().lastMessage().text.c_str());
            }
            QVERIFY(form.isVisible());
            QCOMPARE(form.text(HDHBS::HRDNUMB).trimmed(), QStringLiteral("4323"));
            QVERIFY(!flockStored(ctx()));
        }
    }

    // Tab still leaves a field as before: its hook runs and refuses, the
    // focus stays, and Cancel then leaves all the same.
    // A field typed and left for another window (another of the frame's
    // children, clicked in or brought forward by its title bar, or another
    // program's window) is not checked there. Back in the form it stands as
    // typed, and leaving it within the form checks it, as OK does, whose
    // refusal keeps the form open with nothing stored.
    void aFieldLeftForAnotherWindowIsCheckedOnceLeftWithinTheForm_data()
    {
        QTest::addColumn<QString>("elsewhere");
        QTest::addColumn<bool>("byOk");
        for (const char* elsewhere : {"a child clicked", "a child brought forward", "another program"})
            for (const bool byOk : {false, true})
                QTest::addRow("%s, then %s", elsewhere, byOk ? "OK" : "Tab") << QString::fromLatin1(elsewhere) << byOk;
    }
    void aFieldLeftForAnotherWindowIsCheckedOnceLeftWithinTheForm()
    {
        QFETCH(QString, elsewhere);
        QFETCH(bool, byOk);
        MainFrame frame;
        frame.resize(1000, 700);
        frame.show();
        QApplication::setActiveWindow(&frame);
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        auto* form = new UpdateForm(ctx(), trappingForm(), Request::Insert, 0, nullptr);
        QMdiSubWindow* child = frame.openChild(form, QStringLiteral("UpdFlocks"));
        auto* other = new QLineEdit;
        QMdiSubWindow* otherChild = frame.openChild(other, QStringLiteral("Other"));
        frame.mdiArea()->setActiveSubWindow(child);
        QLineEdit* number = form->editor(HDHBS::HRDNUMB);
        test::typeKeys(number, QStringLiteral("4321"));
        port().clear();

        if (elsewhere == QLatin1String("a child clicked"))
            QTest::mouseClick(other, Qt::LeftButton);
        else if (elsewhere == QLatin1String("a child brought forward"))
            frame.mdiArea()->setActiveSubWindow(otherChild);
        else
            QApplication::setActiveWindow(nullptr);
        QCoreApplication::processEvents();
        QCOMPARE(leaves_, 0);
        QVERIFY(port().messages().empty());

        // Back in the form, the field as it was left.
        QApplication::setActiveWindow(&frame);
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        frame.mdiArea()->setActiveSubWindow(child);
        QCoreApplication::processEvents();
        QCOMPARE(leaves_, 0);
        QVERIFY(port().messages().empty());
        QCOMPARE(number->text(), QStringLiteral("4321"));
        if (byOk) {
            form->okButton()->click();   // its shortcut: the focus stays where it is
        } else {
            QTRY_VERIFY(number->hasFocus());
            QTest::keyClick(number, Qt::Key_Tab);
        }
        QCoreApplication::processEvents();
        QCOMPARE(leaves_, 1);
        QCOMPARE(port().messages().size(), std::size_t{1});
        QCOMPARE(port().lastMessage().text, std::string("Unable to use this flock."));
        QVERIFY(number->hasFocus());
        QVERIFY(form->isVisible());
        QVERIFY(!flockStored(ctx()));
    }

    void aFieldLeftByTabIsCheckedAndCancelStillLeaves()
    {
        UpdateForm form(ctx(), trappingForm(), Request::Insert, 0, nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QLineEdit* number = form.editor(HDHBS::HRDNUMB);
        test::typeKeys(number, QStringLiteral("4321"));
        QTest::keyClick(number, Qt::Key_Tab);
        QCOMPARE(leaves_, 1);
        QCOMPARE(port().messages().size(), std::size_t{1});
        QVERIFY(number->hasFocus());

        QTest::mouseClick(form.cancelButton(), Qt::LeftButton);
        QVERIFY(!form.isVisible());
        QCOMPARE(leaves_, 1);
        QCOMPARE(port().messages().size(), std::size_t{1});
        QVERIFY(!flockStored(ctx()));
    }
};

VLK_QTEST_MAIN(FormCancelTest)
#include "formcancel_test.moc"
