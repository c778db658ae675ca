// Every window a user reaches from the frame's menu, to any depth, on a
// 1366x768 screen (the walk of tests/main/ui/menuwalk.h over a flock with a
// record in every list): what each shows on every page, that Escape leaves
// it and Ctrl+F8 opens its own rights, that a press below a list's rows
// leaves its row highlighted, and that the walk reached every
// registered window and pressed every button that opens one, but those
// named here with why.
#include <QAbstractButton>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTableWidget>
#include <QtTest>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "dictionary/generated/GDERRLOG.h"
#include "main/ui/accessdialogs.h"
#include "main/ui/frame.h"
#include "main/ui/menuwalk.h"
#include "main/ui/program.h"
#include "support/keychecks.h"
#include "support/shownchecks.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "support/qtransactionguard.h"
#include "support/rowkeeping.h"
#include "support/screenshot.h"
#include "support/startedrun.h"
#include "support/storedchanges.h"
#include "ui/browsemodel.h"
#include "ui/filterwindow.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/procedurewindow.h"
#include "ui/reportpreview.h"

using namespace vlk;

namespace {

// The registered windows the walk does not reach, each with why.
const std::map<QString, const char*> kUnreached{
    {QStringLiteral("CreateVLKSBackup"), "ends the program for the backup program"},
    {QStringLiteral("RestoreVLKSTables"), "ends the program for the backup program"},
    {QStringLiteral("BrwImportedESMassStatistics"), "opens once a scale's mass file is imported: the walk chooses no file"},
    {QStringLiteral("ImpFields"), "a dictionary import without a window of its own: the walk chooses no file"},
    {QStringLiteral("ImpTables"), "a dictionary import without a window of its own: the walk chooses no file"},
    {QStringLiteral("ReAllocateWhereisAnimalCodes"),
     "a recalculation of the whole data set without a window of its own: it asks first, the walk declines"},
    {QStringLiteral("ReCalculateBreedComposition"),
     "a recalculation of the whole data set without a window of its own: it asks first, the walk declines"},
    {QStringLiteral("ReCalculateSemenUsedStatistics"),
     "a recalculation of the whole data set without a window of its own: it asks first, the walk declines"},
};

// The buttons that store what they compile, by the procedure of their
// window and their caption: the day's analysis kept as records of the data
// set, the day's dispensary stock as a snapshot of the user tables. The walk
// leaves them alone.
const std::set<QString> kStoringCompiles{QStringLiteral("BrwFlockBreedAnalysis > Compile"),
                                         QStringLiteral("BrwFlockCompositionSummary > Compile"),
                                         QStringLiteral("BrwDispensaryStockHistory > Compile")};

// The access keys two controls of a window share because the window's own
// texts give both the same letter, by the procedure and the key: Alt and the
// letter goes to each in turn, as Qt takes a key two controls share.
const std::map<QString, const char*> kSharedKeys{
    {QStringLiteral("BatchUpdateLambings Alt+D"), "\"&Default Lambing Information\" beside its list's Delete"},
    {QStringLiteral("BrwISODataDictionary Alt+O"), "\"C&opy\" and \"  Cl&ose\""},
    {QStringLiteral("BrwMedicalActivityStatistics Alt+O"), "\"C&ompile\" and \"  Cl&ose\""},
    {QStringLiteral("ViewMasterRecords Alt+O"), "the form's \"&Ok\" and the view's \"  Cl&ose\""},
};

// Why a button that opens a window stays greyed on the walked flock.
enum class Greyed {
    // The rows of its list are typed into the list itself, a row at a time,
    // and the walk stores none.
    TypedRows,
    // The rows of its list are gathered from a choice the window asks for
    // first (a source, a flock and breed, notifications transmitted), which
    // the walk leaves unmade.
    GatheredRows,
    // It acts once a tick of its window is on (the dispensary items to add,
    // the VET visit's attention option), which the walk leaves off.
    TickedFirst,
    // It stands on a form for a new record: its list shows what hangs on a
    // record not stored yet.
    NewRecord,
    // It reads the flock's tag reader, and the data set keeps none (its tag
    // type None).
    NoReader,
};

// The buttons that open a window and stay greyed on the walked flock, by
// the procedure of their window and their place in it, each with why.
const std::map<QString, Greyed> kGreyed{
    {QStringLiteral("BatchUpdateGrowth > Growth List: Edit"), Greyed::TypedRows},
    {QStringLiteral("BatchUpdateLambings > Animal Information: Edit"), Greyed::TypedRows},
    {QStringLiteral("BatchUpdateNotificationTransactions > Edit"), Greyed::GatheredRows},
    {QStringLiteral("BatchUpdatePostPartum > Dynamic Information: Edit"), Greyed::GatheredRows},
    {QStringLiteral("BatchUpdatePostPartum > Dynamic Information: Edit (Inline)"), Greyed::GatheredRows},
    {QStringLiteral("BatchUpdatePostPartum > Dynamic Information: Insert"), Greyed::GatheredRows},
    {QStringLiteral("BatchUpdateRFIDTagNumbers > Edit"), Greyed::GatheredRows},
    {QStringLiteral("BrwPrtNominatedAnimals > Nominated Animals: Export"), Greyed::TypedRows},
    {QStringLiteral("BrwPrtNominatedAnimals > Nominated Animals: Print"), Greyed::TypedRows},
    {QStringLiteral("BatchUpdateVeterinary > Treatment Information: Detail/Edit"), Greyed::TickedFirst},
    {QStringLiteral("BatchUpdateVeterinary > Treatment Information: Detail/Select Items"), Greyed::TickedFirst},
    {QStringLiteral("CmpAttentionList > Last and Next VET Visit Dates/Edit Last Vet Visit Date"), Greyed::TickedFirst},
    {QStringLiteral("NewMatingRecords > Treatments: Edit"), Greyed::NewRecord},
    {QStringLiteral("UpdLambingStats > Groups, Growth & RFID Tags: RFID Tag"), Greyed::NoReader},
};

// The control where the user's key lands in `window`: the focus, when it
// stands there, else the window.
QWidget& keyTarget(QWidget& window)
{
    QWidget* focus = QApplication::focusWidget();
    return focus && (focus == &window || window.isAncestorOf(focus)) ? *focus : window;
}

// The rights a Ctrl+F8 at `at` sets up: the nearest window around it that
// offers a set-up, inside its own top-level window.
const RightsList* rightsAt(QWidget& at)
{
    for (QWidget* w = &at; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (const ui::ProcedureWindow* p = ui::ProcedureWindow::of(*w))
            if (const RightsList* rights = p->rightsSetUp()) return rights;
    return nullptr;
}

// What the leaving of a window the walk reached found: Ctrl+F8 opens the
// rights editor of the window's own control list (a frame's child without
// one the frame's), once, and nothing else; Escape then leaves it, telling
// and opening nothing (a question declined).
QStringList leavingFaults(test::WindowWalk& walk, QWidget& window, const QString& reached)
{
    QStringList faults;
    main::Frame& frame = *walk.frame();
    // A window at its work (a compile's progress) closes once the work stops: Escape asks it to.
    const auto* filter = dynamic_cast<const ui::FilterWindow*>(&window);
    const bool working = filter && filter->working();
    auto* child = qobject_cast<QMdiSubWindow*>(window.parentWidget());
    const QPointer<QWidget> standing(&window);
    if (child) {
        QApplication::setActiveWindow(&frame);
        frame.mdiArea()->setActiveSubWindow(child);
    } else {
        QApplication::setActiveWindow(&window);
    }
    QCoreApplication::processEvents();
    if (!standing) return {reached + QStringLiteral(": closed as it came to the front")};
    QWidget& at = keyTarget(window);
    const RightsList* own = rightsAt(at);
    const QString expected = own ? QString::fromStdString(own->window) : child ? QStringLiteral("Main") : QString();
    QStringList editors, others;
    walk.answering = [&](QDialog& dialog) {
        if (dynamic_cast<main::RightsEditorDialog*>(&dialog))
            editors << dialog.windowTitle().remove(QStringLiteral("Access Rights - "));
        else
            others << dialog.windowTitle();
        dialog.reject();
        return true;
    };
    QTest::keyClick(&at, Qt::Key_F8, Qt::ControlModifier);
    QCoreApplication::processEvents();
    walk.answering = {};
    if (!standing) return {reached + QStringLiteral(": Ctrl+F8 closed it")};
    if (!others.isEmpty()) faults << QStringLiteral("Ctrl+F8 opened ") + others.join(QStringLiteral(", "));
    if (expected.isEmpty() ? !editors.isEmpty() : editors != QStringList{expected})
        faults << QStringLiteral("Ctrl+F8 opened the rights of %1 where %2 was due")
                      .arg(editors.isEmpty() ? QStringLiteral("nothing") : editors.join(QStringLiteral(", ")),
                           expected.isEmpty() ? QStringLiteral("none") : expected);
    if (working) {
        for (QString& f : faults) f.prepend(reached + QStringLiteral(": "));
        return faults;
    }
    // Escape, from where the focus stands.
    if (child) frame.mdiArea()->setActiveSubWindow(child);
    else QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
    const QPointer<QMdiSubWindow> frameChild(child);
    walk.decline();
    const std::size_t told = walk.port().entries().size();
    const std::uint64_t modals = ui::modalsRun();
    QTest::keyClick(&keyTarget(window), Qt::Key_Escape);
    test::settle();
    test::settle();
    if (child ? frameChild && frameChild->isVisible() : standing && standing->isVisible())
        faults << QStringLiteral("Escape left it open");
    const std::vector<ScriptedUserPort::Entry> since = walk.port().entries();
    for (std::size_t i = told; i < since.size(); ++i)
        if (since[i].kind == ScriptedUserPort::Kind::Message && !(since[i].buttons & Button::No))
            faults << QStringLiteral("Escape told \"") + QString::fromStdString(since[i].text) + QLatin1Char('"');
    if (ui::modalsRun() != modals) faults << QStringLiteral("Escape opened a window");
    for (QString& f : faults) f.prepend(reached + QStringLiteral(": "));
    return faults;
}

// The Close buttons a window with pages beside its list shows on the page in front.
int closesShown(QWidget& window)
{
    int shown = 0;
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->window() == window.window() && b->isVisible() && b->isEnabled() && test::captionOf(*b) == QStringLiteral("Close"))
            ++shown;
    return shown;
}

}  // namespace

class MenuWalkTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }
    void init() { test::registerTheProgramsWindows(); }

    // The whole menu table and every window a user reaches from it, with the
    // frame maximised on a 1366x768 screen, on the walked flock (flock 1234
    // with the ewe EWE001 and a record in every list, their names of their
    // fields' full length). An item is live exactly when its procedure opens
    // a window or runs as an action, and every live item opens without a
    // failure logged. Each window reached (every page of its tabs, and a
    // window of one animal once as it opened and once showing the ewe):
    // - fits: nothing of it scrolls, no button stands over a list;
    // - shows the flock whole: no flock field's picture cuts 65535 or groups
    //   it, no entry, label or list shows "1,234" (nor a browse's column);
    // - cuts no value a list shows, no label and no display field's text,
    //   scrolls no list sideways while a list beside it has room to spare,
    //   and no two of its controls stand over or run into each other;
    // - for the keyboard: no two of its controls answer one access key (but
    //   a list's buttons and an option box's choices, each kept to its own
    //   part, and the keys listed above), Enter in a dialog deletes
    //   nothing, and Tab goes through its controls as they stand (rows top
    //   to bottom, left to right in a row, each box and page whole, one
    //   wrap from the last back to the first);
    // - has its caption on one line, and, with pages beside its list, one
    //   Close on each page;
    // - once walked, is left (the menu's own children aside, which the frame
    //   closes): Ctrl+F8 opens its own rights, Escape leaves it silently.
    // No press writes to the data set. Every registered window is reached,
    // and every button that opens a window is enabled somewhere, but those
    // the lists above name, which the walk checks in turn.
    void everyWindowAUserReachesFitsAndLeaves()
    {
        test::StartedRun started;
        const test::RegisteredOpened opened(ui::ProcedureRegistry::instance());
        main::Frame frame(*started.run, started.port);
        QVERIFY2(test::shownOn1366x768(frame),
                 "the test runs on a screen of 1366x768 (QT_QPA_PLATFORM=offscreen:configfile=screen-1366x768.json)");
        QVERIFY(test::seedWalkedFlock(frame.context()));
        QStringList found;
        std::map<QString, QString> greyed;
        std::set<QString> enabled;
        std::set<QString> sharedKeysMet;
        test::WindowWalk::Hooks hooks;
        hooks.look = [&](QWidget& window, const QString& reached) {
            const auto note = [&](const QString& what) { found << reached + QStringLiteral(": ") + what; };
            // A report's pages scroll in its preview.
            if (!dynamic_cast<ui::ReportPreview*>(&window))
                if (const QString why = test::notFitting(window); !why.isEmpty()) note(why);
            for (const QString& f : test::flockFieldsCut(window)) note(f);
            for (const QString& f : test::flockShownWithASeparator(window)) note(f);
            for (const QString& f : test::valuesCut(window)) note(f);
            for (const QString& f : test::listsShortBesideRoom(window)) note(f);
            for (const QString& f : test::listsShortOfRoomToGrow(window)) note(f);
            for (const QString& f : test::notShownWhole(window)) note(f);
            for (const QString& f : test::mnemonicsAlike(window)) {
                const QString shared = test::WindowWalk::procedureOf(window) + QLatin1Char(' ') + f.section(QStringLiteral(" for "), 0, 0);
                if (kSharedKeys.count(shared)) sharedKeysMet.insert(shared);
                else note(QStringLiteral("two keys alike: ") + f);
            }
            for (const QString& f : test::enterDeletes(window)) note(f);
            for (const QString& f : test::tabAgainstLayout(window)) note(f);
            for (const QString& f : test::listsLosingTheirRowToAPressBelow(window)) note(f);
            // A caption is one line whatever name it takes, as the base keeps it
            // (procedurewindow_test): every window stands on the base.
            const QString caption = window.windowTitle();
            if (caption.contains(QLatin1Char('\n')) || caption.contains(QLatin1Char('\r')))
                note(QStringLiteral("caption on two lines"));
            if (!ui::ProcedureWindow::of(window)) note(QStringLiteral("stands on no procedure window"));
            if (auto* browse = dynamic_cast<ui::MaintenanceBrowse*>(&window); browse && browse->sheet())
                if (const int closes = closesShown(window); closes != 1)
                    note(QStringLiteral("%1 Close buttons shown").arg(closes));
            // For the eye: VLK_SCREENSHOTS=folder keeps a picture of each page reached.
            if (test::screenshotsWanted())
                window.grab().save(QString::fromUtf8(std::getenv("VLK_SCREENSHOTS")) + QLatin1Char('/') +
                                   QString(reached).left(150).replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")),
                                                                       QStringLiteral("-")) +
                                   QStringLiteral(".png"));
        };
        hooks.leave = [&](test::WindowWalk& walk, QWidget& window, const QString& reached) {
            // The menu's own children are left as the frame closes them (Escape in them: windowescape_test).
            if (walk.pressing().empty() && qobject_cast<QMdiSubWindow*>(window.parentWidget())) return;
            found << leavingFaults(walk, window, reached);
        };
        const auto key = [](QAbstractButton& b, QWidget& window) {
            return test::WindowWalk::procedureOf(window) + QStringLiteral(" > ") + test::WindowWalk::nameOf(b);
        };
        hooks.leftAlone = [&](QAbstractButton& b, QWidget& window) { return kStoringCompiles.count(key(b, window)) > 0; };
        hooks.enabled = [&](QAbstractButton& b, QWidget& window, const QString&) { enabled.insert(key(b, window)); };
        hooks.greyed = [&](QAbstractButton& b, QWidget& window, const QString& where) {
            greyed.emplace(key(b, window), where);
        };
        const test::StoredChanges storedChanges(frame.context().db());
        hooks.stamp = [&storedChanges] { return storedChanges(); };
        QStringList flockColumns;
        const test::MenuWalked walked =
            test::walkTheMenu(frame, started, hooks, [&](QMdiSubWindow& child, const QString& name) {
                for (const ui::BrowseModel* model : child.findChildren<ui::BrowseModel*>())
                    for (int c = 0; c < model->columnCount(); ++c) {
                        const FieldDecl* field = model->columnField(c);
                        const auto& picture = model->columnPicture(c);
                        if (!field || !picture) continue;
                        if (!field->name.ends_with("FLKNUMB") && !field->name.ends_with("HRDNUMB")) continue;
                        if (picture->format(std::int64_t{65535}).find("65535") == std::string::npos)
                            flockColumns << name + QStringLiteral(": ") +
                                                QString::fromUtf8(field->name.data(), qsizetype(field->name.size()));
                    }
            });
        QVERIFY2(walked.faults.isEmpty(), qPrintable(walked.faults.join(QStringLiteral(", "))));
        QVERIFY2(walked.greyedButRegistered.isEmpty(), qPrintable(walked.greyedButRegistered.join(QStringLiteral(", "))));
        QVERIFY2(walked.liveButUnregistered.isEmpty(), qPrintable(walked.liveButUnregistered.join(QStringLiteral(", "))));
        QVERIFY2(walked.notOpened.isEmpty(), qPrintable(walked.notOpened.join(QStringLiteral(", "))));
        QVERIFY2(flockColumns.isEmpty(), qPrintable(flockColumns.join(QStringLiteral(";\n"))));
        for (const QString& f : found) qWarning("%s", qPrintable(f));
        QVERIFY2(walked.storedBy.isEmpty(), qPrintable(QStringLiteral("pressed, and stored: ") + walked.storedBy.join(QStringLiteral("; "))));
        QVERIFY2(found.isEmpty(), qPrintable(QString::number(found.size()) + QStringLiteral(" found (above)")));

        // What the walk did not reach or found greyed is what the lists say, no more.
        QStringList unlisted;
        for (const QString& name : ui::ProcedureRegistry::instance().windows()) {
            const bool excused = kUnreached.count(name);
            if (!opened.contains(name) && !excused) unlisted << name + QStringLiteral(" is not reached");
            if (opened.contains(name) && excused) unlisted << name + QStringLiteral(" is reached, and listed as not");
        }
        for (const auto& [button, where] : greyed)
            if (!enabled.count(button) && !kGreyed.count(button))
                unlisted << button + QStringLiteral(" stays greyed (") + where + QLatin1Char(')');
        for (const auto& [button, why] : kGreyed)
            if (enabled.count(button)) unlisted << button + QStringLiteral(" is enabled, and listed as greyed");
            else if (!greyed.count(button)) unlisted << button + QStringLiteral(" is listed as greyed, and the walk never met it");
        for (const auto& [shared, why] : kSharedKeys)
            if (!sharedKeysMet.count(shared)) unlisted << shared + QStringLiteral(" is listed as shared, and no window shares it");
        for (const QString& u : unlisted) qWarning("%s", qPrintable(u));
        QVERIFY2(unlisted.isEmpty(), qPrintable(QString::number(unlisted.size()) + QStringLiteral(" unlisted (above)")));

        QVERIFY(walked.opened > 100);
        QVERIFY(walked.walked > 400);
        auto log = frame.context().access<dict::GDERRLOG>();
        log->setOrder(dict::GDERR::LOGDATETIMEK);
        QStringList logged;
        while (log->next() == 0)
            logged << QString::fromStdString(std::string(clip(log.rec().MODULE)) + ": " +
                                             std::string(clip(log.rec().ERROR_)) + " / " +
                                             std::string(clip(log.rec().MESSAGE)));
        QVERIFY2(logged.isEmpty(), qPrintable(logged.join(QStringLiteral("; "))));
    }
};

VLK_QTEST_MAIN(MenuWalkTest)
#include "menuwalk_test.moc"
