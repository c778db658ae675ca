// The kit's filter window, made from a small definition with an editor of
// its own: a tick that switches a code field on, the code's lookup, a range
// and a date; and a list's filter kept by its member.
#include "ui/filterwindow.h"
#include "ui/countshown.h"

#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB09.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/procedurehalted.h"
#include "runtime/scripteduserport.h"
#include "runtime/textlinefile.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/systemcodelookup.h"
#include "support/tempdir.h"
#include "support/wideletters.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/heldrowlist.h"
#include "ui/listdefinition.h"
#include "ui/linegraph.h"
#include "ui/listpane.h"
#include "ui/lookupdefinition.h"
#include "ui/mainframe.h"
#include "ui/maintenancebrowse.h"
#include "ui/qtuserport.h"
#include "ui/windowplacement.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTabWidget>
#include <QTimer>
#include <QEventLoop>
#include <QtTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

enum : int { Breed = 1, Code = 10, Description = 11, From = 20, To = 21, Born = 30, Sire = 40, Flock = 50 };

// What a member keeps beside its window: the conditions and what happened.
struct Editor {
    bool breedOn = false;
    QString code;
    std::vector<std::string> said;   // the hooks as they ran
    bool runAnswers = true;
    int closedWith = -99;
    int closings = 0;
    ScriptedUserPort port;           // where the window tells what it refuses
};

FilterDefinition definition(Editor& e, std::filesystem::path settings)
{
    FilterDefinition def;
    def.procedure = "TestFilter";
    def.settingsFile = std::move(settings);
    def.caption = QStringLiteral("Test Filters");
    def.port = &e.port;
    def.tabs = {QStringLiteral("General"), QStringLiteral("Dates")};
    FilterBox general;
    general.caption = QStringLiteral("Breed");
    general.stretchColumn = 2;
    FilterLine code = codeField(
        Code, Description, 3,
        [&e](FilterWindow& w) {
            e.said.push_back("leave code " + w.text(Code).toStdString());
            e.code = w.text(Code).trimmed();
            w.setText(Description, e.code.isEmpty() ? QString() : QStringLiteral("Dorper"));
            // A code it does not know is refused, the focus sent back.
            if (e.code.compare(QLatin1String("ZZ"), Qt::CaseInsensitive) != 0) return;
            e.port.message("No breed ZZ", "Warning", Icon::Exclamation, Button::Ok);
            w.focus(Code);
        },
        [&e](FilterWindow& w) {
            e.said.push_back("lookup code");
            w.setText(Code, QStringLiteral("DOR"));
        });
    code[1] = code[1].roomFor(QStringLiteral("Include Animals regardless of Flock Number"));
    code.insert(code.begin(), FilterCell::tick(Breed, QStringLiteral(" Breed")).onClick([&e](FilterWindow& w, bool on) {
        e.breedOn = on;
        w.redisplay();
        if (on) w.focus(Code);
    }));
    general.lines.push_back(std::move(code));
    general.lines.push_back(rangeField(QStringLiteral("From .:"), From, QStringLiteral("To .:"), To, 2));
    general.lines.back()[3] = general.lines.back()[3].onEnter([&e](FilterWindow& w) {
        e.said.push_back("enter to");
        if (w.text(To).isEmpty()) w.setText(To, w.text(From));
    });
    def.boxes.push_back(std::move(general));
    FilterBox dates;
    dates.tab = 1;
    dates.keepAtTop = true;
    dates.lines.push_back({FilterCell::label(QStringLiteral("Born .:")), FilterCell::entry(Born, 10).through("@d6")});
    dates.lines.push_back({FilterCell::label(QStringLiteral("Sire .:")),
                           FilterCell::entry(Sire, 6).inCapitals().named(QStringLiteral("sire"))});
    def.boxes.push_back(std::move(dates));
    def.eraseButton = eraseFilterSettings();
    def.runButton = FilterButton{QStringLiteral("C&ompile")};
    def.cancelTakesFocus = true;
    def.enterChecks = true;
    def.progress = true;
    def.display = [&e](FilterWindow& w) {
        w.setTicked(Breed, e.breedOn);
        w.setActive(Code, e.breedOn, true);
    };
    def.run = [&e](FilterWindow& w) {
        e.said.push_back("run");
        w.setProgress(128);
        return e.runAnswers;
    };
    def.erase = [&e](FilterWindow&) {
        e.said.push_back("erase");
        e.breedOn = false;
    };
    def.closing = [&e](FilterWindow&, int result) {
        e.closedWith = result;
        ++e.closings;
    };
    return def;
}

// A row of work table 2 with its identity and rejections.
void addRow(DataContext& ctx, std::uint32_t n, const char* identity, const char* reason)
{
    auto row = ctx.access<WRKTAB02>();
    row->clear();
    row.rec().INTNUMB = n;
    row.rec().IDENNUMB = row.rec().STRSORT = identity;
    row.rec().Rejections = reason;
    if (row->insert() != 0) qFatal("a row of work table 2 could not be added");
}

// A list of those rows by identity, edited by a form of its own (none given).
std::shared_ptr<BrowseMember> workRows()
{
    auto member = std::make_shared<BrowseMember>();
    member->table = &WRKTAB02::decl();
    member->procedure = "TestRows";
    member->format = "60L(2)|M~Identity~@s14@";
    member->queue = {WRK2::IDENNUMB, WRK2::INTNUMB};
    member->orders = {BrowseOrder{QStringLiteral("Identity"), WRK2::STRSORTK}};
    member->inserts = member->deletes = false;
    return member;
}

struct Window {
    test::TempDir dir{"filterwindow"};
    Editor editor;
    std::unique_ptr<FilterWindow> w;

    explicit Window(const std::function<void(FilterDefinition&)>& change = {})
    {
        FilterDefinition def = definition(editor, dir.path() / "TWB_VLK_001.INI");
        if (change) change(def);
        w = std::make_unique<FilterWindow>(std::move(def));
        w->open();
        w->show();
        QApplication::setActiveWindow(w.get());
        if (!QTest::qWaitForWindowActive(w.get())) qFatal("the filter window did not become active");
    }
    void focus(int id)
    {
        w->control(id)->setFocus();
        QCoreApplication::processEvents();
    }
    std::vector<std::string>& said() { return editor.said; }
};

// The filter window `def` makes, a child of `frame`, shown and active.
FilterWindow* openInFrame(MainFrame& frame, FilterDefinition def)
{
    frame.resize(1000, 700);
    frame.show();
    QApplication::setActiveWindow(&frame);
    if (!QTest::qWaitForWindowActive(&frame)) qFatal("the frame did not become active");
    auto* w = new FilterWindow(std::move(def));
    w->open();
    frame.openChild(w, QStringLiteral("TestFilter"));
    return w;
}

}  // namespace

class FilterWindowTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { VLK_CHECK_NO_MESSAGE_IN_TRANSACTION(); }

    void theDefinitionLaysOutItsControls()
    {
        Window t;
        FilterWindow& w = *t.w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Test Filters"));
        QCOMPARE(w.tabs()->count(), 2);
        QCOMPARE(w.tabs()->tabText(1), QStringLiteral("Dates"));
        QVERIFY(w.tick(Breed)->parentWidget()->inherits("QGroupBox"));
        QVERIFY(w.entry(Description)->isReadOnly());
        QCOMPARE(w.entry(Description)->focusPolicy(), Qt::NoFocus);
        QCOMPARE(w.entry(Code)->maxLength(), 3);
        // A display given its widest text is never narrower than that text.
        const QString widest = QStringLiteral("Include Animals regardless of Flock Number");
        QVERIFY(w.entry(Description)->minimumWidth() > w.entry(Description)->fontMetrics().horizontalAdvance(widest));
        // A text longer than its display shows from its start, not its end.
        w.setText(Description, widest.repeated(3));
        QCOMPARE(w.entry(Description)->cursorPosition(), 0);
        QCOMPARE(w.entry(Description)->text(), widest.repeated(3));
        // An entry switched off keeps its cursor after its value, where what
        // is typed once it is switched on goes (a lactation "0" and a 2 typed
        // is 2, not 20).
        QVERIFY(w.entry(Code)->isReadOnly());
        w.setText(Code, QStringLiteral("0"));
        QCOMPARE(w.entry(Code)->cursorPosition(), 1);
        w.setText(Code, QString());
        // An entry is never narrower than what it takes, whatever column stretches beside it.
        QVERIFY(w.entry(Code)->minimumWidth() > w.entry(Code)->fontMetrics().horizontalAdvance(QStringLiteral("000")));
        QVERIFY(w.entry(Code)->width() >= w.entry(Code)->minimumWidth());
        // An entry of a long text given room for it (a folder's path) is read whole.
        {
            FilterDefinition def;
            def.procedure = "TestRoom";
            def.caption = QStringLiteral("Room");
            const QString path(60, QLatin1Char('x'));
            FilterBox box;
            box.lines = {{FilterCell::label(QStringLiteral("Folder .:")), FilterCell::entry(1, 128).roomFor(path)}};
            def.boxes = {box};
            FilterWindow room(std::move(def));
            QVERIFY(room.entry(1)->minimumWidth() > room.entry(1)->fontMetrics().horizontalAdvance(path));
        }
        // A count beside a list shows its thousands grouped, as every count
        // of the program does, in room for the largest a list holds.
        {
            FilterDefinition def;
            def.procedure = "TestCount";
            def.caption = QStringLiteral("Count");
            FilterBox box;
            box.lines = {{FilterCell::label(QStringLiteral("No Records .:")), FilterCell::count(1)}};
            def.boxes = {box};
            FilterWindow counted(std::move(def));
            for (const auto& [n, shown] : std::vector<std::pair<std::int64_t, QString>>{
                     {0, QStringLiteral("0")}, {999, QStringLiteral("999")}, {101000, QStringLiteral("101,000")},
                     {9999999, QStringLiteral("9,999,999")}}) {
                counted.setNumber(1, n);
                QCOMPARE(counted.text(1), shown);
                QCOMPARE(counted.text(1), countShown(n));
                QVERIFY(counted.entry(1)->minimumWidth() > counted.entry(1)->fontMetrics().horizontalAdvance(shown));
            }
        }
        QCOMPARE(w.findChild<QLineEdit*>(QStringLiteral("sire")), w.entry(Sire));
        // A stored name with a line break shows on one line.
        w.setText(Description, QStringLiteral("Hill\r\nFlock"));
        QCOMPARE(w.entry(Description)->text(), QStringLiteral("Hill Flock"));
        QCOMPARE(w.control(99), nullptr);
        QCOMPARE(w.idOf(w.entry(From)), int(From));
        // A prompt is the buddy of the field after it.
        QLabel* to = nullptr;
        for (QLabel* prompt : w.findChildren<QLabel*>())
            if (prompt->text() == QStringLiteral("To .:")) to = prompt;
        QVERIFY(to);
        QCOMPARE(to->buddy(), w.entry(To));
        // Erase at the left; no button is a default one; Cancel reached by Tab as asked.
        QVERIFY(w.eraseButton()->x() < w.runButton()->x());
        QVERIFY(!w.runButton()->autoDefault() && !w.cancelButton()->autoDefault());
        QCOMPARE(w.cancelButton()->focusPolicy(), Qt::StrongFocus);
        QCOMPARE(w.progressBar()->value(), 0);

        // Named twice, or on a tab it does not have: refused.
        Editor e;
        FilterDefinition twice = definition(e, {});
        twice.boxes[1].lines.push_back({FilterCell::entry(Code, 3)});
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, FilterWindow{std::move(twice)});
        FilterDefinition offTab = definition(e, {});
        offTab.boxes[1].tab = 2;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, FilterWindow{std::move(offTab)});

        // A box without a caption lies on its page from its row and column
        // on; lines that would stand over another box, or two controls in
        // one place, are refused.
        enum : int { Flock = 90 };
        FilterBox flock;
        flock.row = 1;
        flock.column = 1;
        flock.lines.push_back({FilterCell::label(QStringLiteral("Flock .:")), FilterCell::entry(Flock, 5)});
        FilterDefinition beside = definition(e, {});
        beside.boxes.push_back(flock);
        {
            FilterWindow laid{std::move(beside)};
            auto* page = qobject_cast<QGridLayout*>(laid.tabs()->widget(0)->layout());
            QVERIFY(page);
            int row = -1, column = -1, rows = 0, columns = 0;
            page->getItemPosition(page->indexOf(laid.entry(Flock)), &row, &column, &rows, &columns);
            QCOMPARE(std::pair(row, column), std::pair(1, 2));
        }
        flock.row = 0;
        flock.column = 0;
        FilterDefinition over = definition(e, {});
        over.boxes.push_back(flock);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, FilterWindow{std::move(over)});
        FilterDefinition onOne = definition(e, {});
        onOne.boxes[1].lines.push_back({FilterCell::label(QStringLiteral("Dam .:")), FilterCell::entry(Flock, 5).at(0)});
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, FilterWindow{std::move(onOne)});
    }

    // A box may span the grid's rows and columns: a heading across two boxes
    // and a box beside both; a box without a caption takes its cell as well,
    // under the others rather than over them.
    // A window on tabs opens with the keys on its first criterion, not on the
    // tab: the first Space ticks it.
    void aWindowOnTabsOpensOnItsFirstControl()
    {
        Window t;
        FilterWindow& w = *t.w;
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.tick(Breed)));
        QTest::keyClick(w.tick(Breed), Qt::Key_Space);
        QVERIFY(w.tick(Breed)->isChecked());

        // An option group first on the page: its chosen choice, not the
        // first control after it that is no choice.
        enum : int { Kind = 53 };
        Window g([](FilterDefinition& def) {
            def.boxes.insert(def.boxes.begin(),
                             FilterBox{QStringLiteral("Kind"), 0, 5, 0, 1, 1,
                                       {{FilterCell::options(Kind, {}, {QStringLiteral(" Short"), QStringLiteral(" Long")})}}});
            const auto shown = def.display;
            def.display = [shown](FilterWindow& w) {
                shown(w);
                w.setChoice(Kind, 1);
            };
        });
        QTRY_COMPARE(QApplication::focusWidget(),
                     static_cast<QWidget*>(g.w->control(Kind)->findChildren<QRadioButton*>().back()));
    }

    // A window of one page, a child of the frame, opens with the keys on its
    // first control too, an option group's chosen choice, so that the first
    // arrow typed moves the choice.
    void aWindowOfOnePageOpensOnItsFirstControl()
    {
        enum : int { Kind = 53 };
        test::TempDir dir{"filterwindow"};
        FilterDefinition def;
        def.procedure = "TestKinds";
        def.settingsFile = dir.path() / "TWB_VLK_001.INI";
        def.caption = QStringLiteral("Test Kinds");
        FilterBox box{QStringLiteral("Kind")};
        box.lines = {{FilterCell::options(Kind, {}, {QStringLiteral(" Short"), QStringLiteral(" Long"), QStringLiteral(" Both")})},
                     {FilterCell::tick(Breed, QStringLiteral(" Breed"))}};
        def.boxes = {std::move(box)};
        def.display = [](FilterWindow& w) { w.setChoice(Kind, 1); };
        MainFrame frame;
        FilterWindow* w = openInFrame(frame, std::move(def));
        const auto choices = w->control(Kind)->findChildren<QRadioButton*>();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(choices[1]));
        QTest::keyClick(choices[1], Qt::Key_Down);
        QCOMPARE(w->choice(Kind), 2);
    }

    void aBoxSpansTheCellsItIsGiven()
    {
        FilterDefinition def;
        def.procedure = "TestSpans";
        def.caption = QStringLiteral("Spans");
        const auto box = [](const char* caption, int row, int column, int rows, int columns, int id) {
            FilterBox b;
            b.caption = QString::fromLatin1(caption);
            b.row = row;
            b.column = column;
            b.rowSpan = rows;
            b.columnSpan = columns;
            b.lines = {{FilterCell::label(QStringLiteral("Value .:")), FilterCell::entry(id, 10)}};
            return b;
        };
        def.boxes = {box("Heading", 0, 0, 1, 2, 1), box("Upper", 1, 0, 1, 1, 2), box("Lower", 2, 0, 1, 1, 3),
                     box("Beside", 1, 1, 2, 1, 4), box("", 3, 0, 1, 2, 5)};
        FilterWindow w(std::move(def));
        w.open();
        w.show();
        QCoreApplication::processEvents();
        const auto group = [&w](int id) { return w.entry(id)->parentWidget()->geometry(); };
        QVERIFY(group(1).right() >= group(4).right());
        QVERIFY(group(1).left() <= group(2).left());
        QVERIFY(group(4).top() <= group(2).top());
        QVERIFY(group(4).bottom() >= group(3).bottom());
        QVERIFY(group(4).left() > group(3).right());
        QCOMPARE(w.entry(5)->parentWidget(), &w);
        QVERIFY(w.entry(5)->geometry().top() > std::max(group(3).bottom(), group(4).bottom()));
    }

    // A window of one small entry is still wide enough for a long caption.
    void aSmallWindowShowsItsWholeCaption()
    {
        FilterDefinition def;
        def.procedure = "TestCaption";
        def.caption = QStringLiteral("Select the Equipment of a Rather Long Manufacturer's Name...");
        FilterBox box;
        box.lines = {{FilterCell::label(QStringLiteral("Day .:")), FilterCell::entry(1, 2)}};
        def.boxes = {box};
        FilterWindow w(std::move(def));
        w.open();
        w.show();
        QCoreApplication::processEvents();
        QVERIFY(w.width() > w.fontMetrics().horizontalAdvance(w.windowTitle()));
    }

    // A search for filter windows among a window's children finds them
    // alone, not a dialog of another kind standing beside them.
    void aSearchAmongChildrenFindsOnlyFilterWindows()
    {
        QWidget holder;
        FilterDefinition def;
        def.procedure = "TestChildren";
        def.caption = QStringLiteral("Children");
        FilterBox box;
        box.lines = {{FilterCell::label(QStringLiteral("Day .:")), FilterCell::entry(1, 2)}};
        def.boxes = {box};
        auto* filter = new FilterWindow(std::move(def), &holder);
        auto* other = new ProcedureDialog("TestOther", {}, &holder);
        QCOMPARE(holder.findChildren<FilterWindow*>(), QList<FilterWindow*>{filter});
        QCOMPARE(qobject_cast<FilterWindow*>(static_cast<QObject*>(other)), nullptr);
    }

    void anOptionGroupHoldsOneChoiceOrNone()
    {
        enum : int { Sort = 50 };
        std::vector<int> chosen;
        Window t([&chosen](FilterDefinition& def) {
            def.boxes[1].lines.push_back(
                {FilterCell::options(Sort, QStringLiteral(" Sort "), {QStringLiteral(" Date"), QStringLiteral(" Name")})
                     .choiceTipped({QStringLiteral("By date")})
                     .onChoose([&chosen](FilterWindow& w, int c) { chosen.push_back(c * 10 + w.choice(Sort)); })});
        });
        FilterWindow& w = *t.w;
        auto options = w.control(Sort)->findChildren<QRadioButton*>();
        QCOMPARE(options.size(), 2);
        QCOMPARE(qobject_cast<QGroupBox*>(w.control(Sort))->title(), QStringLiteral(" Sort "));
        QCOMPARE(options[0]->toolTip(), QStringLiteral("By date"));
        QCOMPARE(w.choice(Sort), -1);

        // What the window puts in runs no hook; the user's click does, the choice already taken.
        w.setChoice(Sort, 0);
        QVERIFY(options[0]->isChecked());
        QVERIFY(chosen.empty());
        options[1]->click();
        QCOMPARE(chosen, std::vector<int>{11});
        QVERIFY(!options[0]->isChecked());

        // Blank again, and inactive: disabled, aqua, its frame never in the Tab order.
        w.setChoice(Sort, -1);
        QCOMPARE(w.choice(Sort), -1);
        QVERIFY(!options[0]->isChecked() && !options[1]->isChecked());
        w.setActive(Sort, false);
        QVERIFY(!options[1]->isEnabled());
        QCOMPARE(w.control(Sort)->palette().color(QPalette::Window), QColor(0, 255, 255));
        QCOMPARE(w.control(Sort)->focusPolicy(), Qt::NoFocus);
        w.setActive(Sort, true);
        QVERIFY(options[1]->isEnabled());
        QCOMPARE(w.control(Sort)->focusPolicy(), Qt::NoFocus);
        w.setChoice(Sort, 1);
        w.focus(Sort);
        QVERIFY(options[1]->hasFocus());
        QCOMPARE(w.tabs()->currentIndex(), 1);

        // One choice may be withheld while the group stays open, and it looks
        // withheld: its text greyed where the window keeps a disabled field's
        // dark, or a click on it does nothing the user can see why.
        w.setChoiceActive(Sort, 0, false);
        QVERIFY(!options[0]->isEnabled());
        QCOMPARE(options[0]->focusPolicy(), Qt::NoFocus);
        QVERIFY(options[1]->isEnabled());
        for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText})
            QVERIFY(options[0]->palette().color(QPalette::Disabled, role).lightness() >
                    options[1]->palette().color(QPalette::Active, role).lightness() + 40);
        w.setChoiceActive(Sort, 0, true);
        QVERIFY(options[0]->isEnabled());
    }

    // Tab and Shift+Tab stop once in an option group, at its chosen choice
    // (none chosen, or the chosen one withheld: the first offered), never
    // at a withheld one, and the arrows choose among its choices; a group
    // whose choices the window offers anew, or switched off and on again,
    // still takes one stop.
    void tabStopsOnceInAnOptionGroupAtItsChoice()
    {
        enum : int { Sort = 52 };
        std::vector<QString> six;
        for (int n = 1; n <= 6; ++n) six.push_back(QStringLiteral(" Choice %1").arg(n));
        std::vector<int> chosen;
        Window t([&](FilterDefinition& def) {
            auto& lines = def.boxes[1].lines;   // between Born and Sire
            lines.insert(lines.begin() + 1, {FilterCell::options(Sort, QStringLiteral(" Sort "), six)
                                                 .onChoose([&chosen](FilterWindow&, int c) { chosen.push_back(c); })});
        });
        FilterWindow& w = *t.w;
        w.tabs()->setCurrentIndex(1);
        QCoreApplication::processEvents();
        const auto options = w.control(Sort)->findChildren<QRadioButton*>();
        QCOMPARE(options.size(), 6);
        const auto key = [](int k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(k), m);
            return QApplication::focusWidget();
        };
        // The stops Tab makes from Born to Sire.
        const auto stops = [&] {
            t.focus(Born);
            QList<QWidget*> between;
            for (QWidget* at = key(Qt::Key_Tab); at && at != w.entry(Sire) && between.size() < 10; at = key(Qt::Key_Tab))
                between << at;
            return between;
        };

        w.setChoice(Sort, 2);
        QCOMPARE(stops(), QList<QWidget*>{options[2]});
        QCOMPARE(key(Qt::Key_Backtab, Qt::ShiftModifier), options[2]);
        QCOMPARE(key(Qt::Key_Backtab, Qt::ShiftModifier), w.entry(Born));
        QCOMPARE(key(Qt::Key_Tab), options[2]);
        QCOMPARE(key(Qt::Key_Down), options[3]);
        QCOMPARE(key(Qt::Key_Up), options[2]);
        QCOMPARE(key(Qt::Key_Up), options[1]);
        QCOMPARE(w.choice(Sort), 1);
        QCOMPARE(chosen, (std::vector<int>{3, 2, 1}));
        QCOMPARE(stops(), QList<QWidget*>{options[1]});

        // Withheld, the chosen choice gives its stop to the first one offered.
        w.setChoiceActive(Sort, 1, false);
        QCOMPARE(stops(), QList<QWidget*>{options[0]});
        w.setChoiceActive(Sort, 1, true);
        QCOMPARE(stops(), QList<QWidget*>{options[1]});
        w.setChoiceActive(Sort, 0, false);
        w.setChoice(Sort, -1);
        QCOMPARE(stops(), QList<QWidget*>{options[1]});
        QCOMPARE(key(Qt::Key_Backtab, Qt::ShiftModifier), options[1]);
        QCOMPARE(w.choice(Sort), -1);

        w.setActive(Sort, false);
        QCOMPARE(stops(), QList<QWidget*>{});
        w.setActive(Sort, true);
        w.setChoice(Sort, 5);
        QCOMPARE(stops(), QList<QWidget*>{options[5]});
        w.focus(Sort);
        QCOMPARE(QApplication::focusWidget(), options[5]);
    }

    // A group's choices side by side take one line: left to right at one height.
    void anOptionGroupMayStandAcross()
    {
        enum : int { Sort = 50 };
        Window t([](FilterDefinition& def) {
            def.boxes[1].lines.push_back(
                {FilterCell::options(Sort, QStringLiteral(" Sort "), {QStringLiteral(" Date"), QStringLiteral(" Name")})
                     .sideBySide()});
        });
        t.w->tabs()->setCurrentIndex(1);   // the box's page, laid out once shown
        QCoreApplication::processEvents();
        const auto options = t.w->control(Sort)->findChildren<QRadioButton*>();
        QCOMPARE(options.size(), 2);
        QCOMPARE(options[0]->y(), options[1]->y());
        QVERIFY(options[1]->x() >= options[0]->x() + options[0]->width());
    }

    // A long group stands in columns of at most so many choices, each
    // further column to the right of the one before, its choices in their
    // order and chosen as one group.
    void aLongOptionGroupStandsInColumns()
    {
        enum : int { Status = 51 };
        std::vector<QString> codes;
        for (int n = 1; n <= 7; ++n) codes.push_back(QStringLiteral(" Code %1").arg(n));
        Window t([&](FilterDefinition& def) {
            def.boxes[1].lines.push_back(
                {FilterCell::options(Status, QStringLiteral(" Status "), codes).inColumnsOf(3)});
        });
        t.w->tabs()->setCurrentIndex(1);
        QCoreApplication::processEvents();
        const auto options = t.w->control(Status)->findChildren<QRadioButton*>();
        QCOMPARE(options.size(), 7);
        for (int n = 0; n < 7; ++n) {
            const QRadioButton& b = *options[n];
            QCOMPARE(b.text(), codes[static_cast<std::size_t>(n)]);
            const QRadioButton& top = *options[n - n % 3];
            QCOMPARE(b.x(), top.x());   // down its column
            if (n % 3) QVERIFY(b.y() > options[n - 1]->y());
            if (n >= 3) QVERIFY(top.x() >= options[n - 3]->x() + options[n - 3]->width());
        }
        QCOMPARE(options[3]->y(), options[0]->y());
        options[4]->click();
        QCOMPARE(t.w->choice(Status), 4);
        options[6]->click();
        QCOMPARE(t.w->choice(Status), 6);
        QVERIFY(!options[4]->isChecked());
    }

    void aTickSwitchesItsValuesOnAndOff()
    {
        Window t;
        FilterWindow& w = *t.w;
        QLineEdit* code = w.entry(Code);
        QVERIFY(code->isReadOnly());
        QCOMPARE(code->focusPolicy(), Qt::NoFocus);
        QCOMPARE(code->palette().color(QPalette::Base), QColor(0, 255, 255));
        QTest::keyClick(code, Qt::Key_F4);   // a read-only entry opens no lookup
        QVERIFY(t.editor.said.empty());

        w.tick(Breed)->click();
        QVERIFY(!code->isReadOnly());
        QCOMPARE(code->focusPolicy(), Qt::StrongFocus);
        QVERIFY(code->hasFocus());   // the tick's hook moved it there: nothing was checked
        QVERIFY(t.editor.said.empty());
        // Its own colours once the focus highlight has left it.
        w.focus(From);
        QCOMPARE(code->palette().color(QPalette::Base), w.palette().color(QPalette::Base));
        QVERIFY(t.editor.said.empty());

        w.tick(Breed)->click();
        QVERIFY(code->isReadOnly());
        w.setActive(Breed, false);
        QVERIFY(!w.tick(Breed)->isEnabled());
    }

    // A tick that fills in its entry's default and gives it the focus leaves
    // the default to be typed over, as Tab would: "mer" typed is "mer", not "DOPmer".
    void anEntryGivenTheFocusIsTypedOver()
    {
        Window t;
        FilterWindow& w = *t.w;
        w.setText(Code, QStringLiteral("DOP"));
        w.tick(Breed)->click();
        QVERIFY(w.entry(Code)->hasFocus());
        QTest::keyClicks(w.entry(Code), QStringLiteral("mer"));
        QCOMPARE(w.text(Code), QStringLiteral("mer"));

        // So is what a frame's child opens on: "24" typed over the "12" proposed.
        test::TempDir dir{"filterwindow"};
        Editor editor;
        FilterDefinition def = definition(editor, dir.path() / "TWB_VLK_001.INI");
        def.firstFocus = From;
        def.display = [shown = def.display](FilterWindow& w) {
            shown(w);
            if (w.text(From).isEmpty()) w.setText(From, QStringLiteral("12"));
        };
        MainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        auto* opened = new FilterWindow(std::move(def));
        opened->open();
        frame.openChild(opened, QStringLiteral("TestFilter"));
        QTRY_VERIFY(opened->entry(From)->hasFocus());
        QTest::keyClicks(opened->entry(From), QStringLiteral("24"));
        QCOMPARE(opened->text(From), QStringLiteral("24"));
    }

    // A button of a box acts as the run does: pressed with an entry typed
    // and left for another window, it checks the entry first and a refusal
    // stops it; so do a list's Edit and a double click on its row. A button
    // that only ticks names why it checks nothing, and runs at once.
    void aBoxsButtonAndAListsActionsCheckTheEntriesFirst()
    {
        enum : int { TickAll = 70, Import = 71, Rows = 72 };
        test::QtDataSet ds("boxbuttons");
        addRow(*ds.ctx, 1, "A-1", "");
        auto member = workRows();
        std::vector<std::string> acted;
        member->runForm = [&acted](DataContext&, Request, std::int64_t, std::int64_t*, QWidget*) {
            acted.push_back("edit");
            return Response::Cancelled;
        };
        test::TempDir dir{"filterwindow"};
        Editor editor;
        FilterDefinition def = definition(editor, dir.path() / "TWB_VLK_001.INI");
        def.context = ds.ctx.get();
        def.boxes[0].lines.push_back(
            {FilterCell::button(TickAll, QStringLiteral("Select &Breed"))
                 .checkingNothing(QStringLiteral("ticks the breed"))
                 .onClick([&acted](FilterWindow& w, bool) {
                     acted.push_back("tick");
                     w.setTicked(Breed, true);
                 }),
             FilterCell::button(Import, QStringLiteral("&Import")).onClick([&acted](FilterWindow&, bool) {
                 acted.push_back("import");
             })});
        def.boxes[0].lines.push_back({FilterCell::list(Rows, member).onActivate([&acted](FilterWindow&) {
            acted.push_back("activate");
        })});
        MainFrame frame;
        FilterWindow* w = openInFrame(frame, std::move(def));
        auto* other = new QLineEdit;
        frame.openChild(other, QStringLiteral("Other"));
        QVERIFY(!w->button(Import)->autoDefault());
        ListPane& list = *w->list(Rows);

        // On its box, as the list beside it widens the tick's column.
        QTest::mouseClick(w->tick(Breed), Qt::LeftButton, {}, QPoint(6, w->tick(Breed)->height() / 2));
        QTRY_VERIFY(w->entry(Code)->hasFocus());
        QTest::keyClicks(w->entry(Code), QStringLiteral("zz"));
        // A double click where the user sees the row (a fixed column's view may stand over the list's).
        const auto doubleClickRow = [&list] {
            QTableView* table = list.browse().table();
            const QPoint at = table->viewport()->mapToGlobal(table->visualRect(table->model()->index(0, 0)).center());
            QWidget* shown = QApplication::widgetAt(at);
            QVERIFY(shown);
            QTest::mouseClick(shown, Qt::LeftButton, {}, shown->mapFromGlobal(at));
            QTest::mouseDClick(shown, Qt::LeftButton, {}, shown->mapFromGlobal(at));
        };
        const std::vector<std::pair<const char*, std::function<void()>>> actions{
            {"import", [&] { QTest::mouseClick(w->button(Import), Qt::LeftButton); }},
            {"edit", [&] { QTest::mouseClick(list.editButton(), Qt::LeftButton); }},
            {"activate", doubleClickRow},
        };
        for (const auto& [what, press] : actions) {
            QTest::mouseClick(other, Qt::LeftButton);
            QCoreApplication::processEvents();
            const std::size_t told = editor.port.messages().size();
            press();
            QCoreApplication::processEvents();
            QVERIFY2(acted.empty(), what);
            QVERIFY2(editor.port.messages().size() == told + 1, what);
            QCOMPARE(editor.port.lastMessage().text, std::string("No breed ZZ"));
            QVERIFY2(w->entry(Code)->hasFocus(), what);
        }
        // Ticking checks nothing: the refused entry stays as typed, unchecked.
        QTest::mouseClick(other, Qt::LeftButton);
        const std::size_t told = editor.port.messages().size();
        QTest::mouseClick(w->button(TickAll), Qt::LeftButton);
        QCOMPARE(acted, std::vector<std::string>{"tick"});
        QCOMPARE(editor.port.messages().size(), told);
        QCOMPARE(w->text(Code), QStringLiteral("zz"));

        // Once the entry takes what it holds, each acts.
        acted.clear();
        QTest::mouseClick(w->entry(Code), Qt::LeftButton);
        w->entry(Code)->selectAll();
        QTest::keyClicks(w->entry(Code), QStringLiteral("dor"));
        for (const auto& [what, press] : actions) {
            QTest::mouseClick(other, Qt::LeftButton);
            QCoreApplication::processEvents();
            press();
            QCoreApplication::processEvents();
        }
        QCOMPARE(acted, (std::vector<std::string>{"import", "edit", "activate"}));
        QCOMPARE(editor.port.messages().size(), told);
        QVERIFY(frame.closeChildren());
    }

    // A tick clicked while an entry holds what its check refuses: the tick
    // acts first, the entry keeping what was typed whatever the hook shows,
    // and the entry is then checked, unless the tick closed it (the range it
    // switches off), so that a refused value never keeps its filter from
    // being switched off.
    void aTickThatClosesARefusedEntryDoesNotCheckIt()
    {
        enum : int { Lambed = 60 };
        Window t([](FilterDefinition& def) {
            def.boxes[0].lines.push_back({FilterCell::tick(Lambed, QStringLiteral(" Lambed")).onClick(
                [](FilterWindow& w, bool) {
                    w.setText(Code, QStringLiteral("DOR"));   // a redisplay of what the editor holds
                })});
        });
        FilterWindow& w = *t.w;
        const auto click = [&w](int tick) {
            QTest::mouseClick(w.tick(tick), Qt::LeftButton, {}, QPoint(6, w.tick(tick)->height() / 2));
            QCoreApplication::processEvents();
        };
        click(Breed);
        QTRY_VERIFY(w.entry(Code)->hasFocus());
        QTest::keyClicks(w.entry(Code), QStringLiteral("zz"));
        QTest::mouseClick(w.entry(From), Qt::LeftButton);
        QCOMPARE(t.said(), std::vector<std::string>{"leave code zz"});
        QVERIFY(w.entry(Code)->hasFocus());

        // Switched off, again and again: nothing more is checked or told.
        for (int time = 0; time < 3; ++time) {
            click(Breed);
            QCOMPARE(w.ticked(Breed), time == 1);
            QCOMPARE(w.entry(Code)->isReadOnly(), time != 1);
            QCoreApplication::processEvents();
            QCOMPARE(t.said(), std::vector<std::string>{"leave code zz"});
            QCOMPARE(t.editor.port.messages().size(), std::size_t{1});
        }

        // A tick that leaves the entry open checks it after its hook, as typed.
        click(Breed);
        QTRY_VERIFY(w.entry(Code)->hasFocus());
        click(Lambed);
        QVERIFY(w.ticked(Lambed));
        QTRY_COMPARE(t.said(), (std::vector<std::string>{"leave code zz", "leave code zz"}));
        QCOMPARE(t.editor.port.messages().size(), std::size_t{2});
        QCOMPARE(w.text(Code), QStringLiteral("zz"));
        QVERIFY(w.entry(Code)->hasFocus());
    }

    void anEntryIsCheckedWhenLeftButNotForCancel()
    {
        Window t;
        FilterWindow& w = *t.w;
        w.tick(Breed)->click();
        w.entry(Code)->setText(QStringLiteral("dor"));
        t.focus(From);
        QCOMPARE(t.editor.said, (std::vector<std::string>{"leave code dor"}));
        QCOMPARE(w.text(Description), QStringLiteral("Dorper"));

        // Leaving for Cancel checks nothing; coming back checks nothing either.
        t.focus(Code);
        w.entry(Code)->setText(QStringLiteral("XX"));
        w.cancelButton()->setFocus();
        QCoreApplication::processEvents();
        QCOMPARE(t.editor.said.size(), std::size_t{1});

        // Enter checks, F4 opens the lookup; entering the "to" entry fills it.
        t.focus(Code);
        QTest::keyClick(w.entry(Code), Qt::Key_Return);
        QTest::keyClick(w.entry(Code), Qt::Key_F4);
        QCOMPARE(w.text(Code), QStringLiteral("DOR"));
        w.entry(From)->setText(QStringLiteral("2"));
        t.focus(To);
        QCOMPARE(w.text(To), QStringLiteral("2"));
        // What it proposed stands selected: typed over, it is replaced, not added to.
        QTest::keyClicks(w.entry(To), QStringLiteral("5"));
        QCOMPARE(w.text(To), QStringLiteral("5"));
        QCOMPARE(t.editor.said,
                 (std::vector<std::string>{"leave code dor", "leave code XX", "lookup code", "leave code DOR", "enter to"}));

        // Capitals as typed.
        w.tabs()->setCurrentIndex(1);
        t.focus(Sire);
        QTest::keyClicks(w.entry(Sire), QStringLiteral("ab1"));
        QCOMPARE(w.text(Sire), QStringLiteral("AB1"));
    }

    // A leave rule knows whether its entry was left by Tab, Shift+Tab or
    // otherwise, so that Tab may go on to a control the value opened.
    void aLeaveRuleKnowsHowItsEntryWasLeft()
    {
        std::vector<Qt::FocusReason> left;
        Window t([&left](FilterDefinition& def) {
            for (FilterBox& box : def.boxes)
                for (FilterLine& line : box.lines)
                    for (FilterCell& cell : line)
                        if (cell.id == From)
                            cell = cell.onLeave([&left](FilterWindow& w) { left.push_back(w.leftBy()); });
        });
        FilterWindow& w = *t.w;
        t.focus(From);
        QTest::keyClick(w.entry(From), Qt::Key_Tab);
        t.focus(From);
        QTest::keyClick(w.entry(From), Qt::Key_Backtab);
        t.focus(From);
        t.focus(To);
        QCOMPARE(left, (std::vector<Qt::FocusReason>{Qt::TabFocusReason, Qt::BacktabFocusReason,
                                                     Qt::OtherFocusReason}));
    }

    // In a frame's child a press on a Cancel that takes no focus hands the
    // focus to the child's frame: the entry half typed is left unchecked,
    // and the window closes at the first press.
    void cancelInAFramesChildChecksNothing()
    {
        test::TempDir dir{"filterwindow"};
        Editor editor;
        FilterDefinition def = definition(editor, dir.path() / "TWB_VLK_001.INI");
        def.cancelTakesFocus = false;
        MainFrame frame;
        frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        auto* w = new FilterWindow(std::move(def));
        w->open();
        QPointer<QMdiSubWindow> child = frame.openChild(w, QStringLiteral("TestFilter"));
        QVERIFY(w->cancelButton()->focusPolicy() == Qt::NoFocus);
        w->tick(Breed)->click();
        QTRY_VERIFY(w->entry(Code)->hasFocus());
        QTest::keyClicks(w->entry(Code), QStringLiteral("xx"));
        QTest::mouseClick(w->cancelButton(), Qt::LeftButton);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCOMPARE(editor.said, std::vector<std::string>{});
        QCOMPARE(editor.closedWith, int{QDialog::Rejected});
        QVERIFY(!child || !child->isVisible());
    }

    // In a frame's child whose run worked and showed its graph over the
    // window, an entry its check refuses (told in a message box) keeps the
    // focus once the message is answered, as it does before any run: the
    // control Tab was moving to does not take it as the frame comes back.
    void aRefusedEntryKeepsTheFocusAfterAGraphWasShown()
    {
        test::QtDataSet ds("refusedaftergraph");
        test::TempDir dir{"filterwindow"};
        QtUserPort port;
        int refusals = 0;
        FilterDefinition def;
        def.procedure = "TestFilter";
        def.settingsFile = dir.path() / "TWB_VLK_001.INI";
        def.caption = QStringLiteral("Test Filters");
        def.port = &port;
        FilterBox dates;
        dates.caption = QStringLiteral("Dates");
        dates.lines.push_back({FilterCell::label(QStringLiteral("&From")),
                               FilterCell::entry(From, 10).onLeave([&](FilterWindow& w) {
                                   if (w.text(From).trimmed() != QLatin1String("bad")) return;
                                   ++refusals;
                                   port.message("From cannot be bad", "Warning", Icon::Exclamation, Button::Ok);
                                   w.focus(From);
                               })});
        dates.lines.push_back({FilterCell::label(QStringLiteral("&To")), FilterCell::entry(To, 10)});
        dates.lines.push_back({FilterCell::tick(Born, QStringLiteral("&Born"))});
        def.boxes.push_back(std::move(dates));
        def.run = [&](FilterWindow& w) {
            w.runOnWorker(*ds.ctx, [](DataContext&, WorkerProgress& progress) {
                for (int n = 0; n < 20; ++n) {
                    progress.step();
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            });
            GraphWindow graph("TestGraph", QStringLiteral("Test Graph"), {{QStringLiteral("Tab 1"), LineGraphData{}}},
                              {}, dir.path() / "TWB_VLK_001.INI", &w);
            QTimer::singleShot(100, &graph, [&graph] { QTest::mouseClick(graph.closeButton(), Qt::LeftButton); });
            graph.runModal();
            return false;
        };
        MainFrame frame;
        FilterWindow* w = openInFrame(frame, std::move(def));
        // Answers the message box with Return as it shows.
        const auto answerWithReturn = [&frame] {
            auto* timer = new QTimer(&frame);
            QObject::connect(timer, &QTimer::timeout, timer, [timer] {
                if (QWidget* box = QApplication::activeModalWidget(); box && qobject_cast<QMessageBox*>(box)) {
                    QTest::keyClick(box, Qt::Key_Return);
                    timer->deleteLater();
                }
            });
            timer->start(20);
        };
        const auto refuseFromByTab = [&](const char* when) {
            w->entry(From)->setFocus(Qt::MouseFocusReason);
            QTRY_VERIFY(w->entry(From)->hasFocus());
            w->entry(From)->selectAll();
            QTest::keyClicks(w->entry(From), QStringLiteral("bad"));
            const int before = refusals;
            answerWithReturn();
            QTest::keyClick(w->entry(From), Qt::Key_Tab);
            QTRY_VERIFY(!QApplication::activeModalWidget());
            QCOMPARE(refusals, before + 1);
            QApplication::setActiveWindow(&frame);
            QVERIFY(QTest::qWaitForWindowActive(&frame));
            QTest::qWait(50);
            QVERIFY2(QApplication::focusWidget() == w->entry(From), when);
            QCOMPARE(w->text(From), QStringLiteral("bad"));
            w->entry(From)->setText(QString());
        };
        refuseFromByTab("before the run");
        QTest::mouseClick(w->runButton(), Qt::LeftButton);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        QApplication::setActiveWindow(&frame);
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        refuseFromByTab("after the graph");
        QVERIFY(frame.closeChildren());
    }

    void runChecksTheTypedEntryAndClosesWhenItSays()
    {
        Window t;
        FilterWindow& w = *t.w;
        w.tick(Breed)->click();
        w.entry(Code)->setText(QStringLiteral("DOR"));
        t.editor.runAnswers = false;
        QVERIFY(!w.runPressed());
        QVERIFY(w.isVisible());
        QCOMPARE(t.editor.said, (std::vector<std::string>{"leave code DOR", "run"}));
        QCOMPARE(w.progressBar()->value(), 128);
        QCOMPARE(t.editor.closings, 0);

        w.eraseButton()->click();
        QVERIFY(w.entry(Code)->isReadOnly());
        t.editor.runAnswers = true;
        w.runButton()->click();
        QCOMPARE(w.result(), int(QDialog::Accepted));
        QCOMPARE(t.editor.said.back(), std::string("run"));
        QCOMPARE(t.editor.closedWith, int(QDialog::Accepted));
        w.reject();
        QCOMPARE(t.editor.closings, 1);
        QVERIFY(!w.runPressed());   // closed: nothing runs
    }

    // In a frame an entry typed in and left for another window is not
    // checked there; the run button checks every entry typed in since its
    // last check, in the window's order, before the member's run: the
    // first refusal (a picture's, or a leave hook's that sends the focus
    // back) stops it with the focus on that entry, on its tab.
    void aRunChecksEveryEntryTypedAndLeftForAnotherWindow()
    {
        test::TempDir dir{"filterwindow"};
        Editor editor;
        MainFrame frame;
        FilterWindow* w = openInFrame(frame, definition(editor, dir.path() / "TWB_VLK_001.INI"));
        auto* other = new QLineEdit;
        frame.openChild(other, QStringLiteral("Other"));
        const auto typeThenLeave = [&](int id, const QString& text) {
            w->tabs()->setCurrentIndex(id == Born ? 1 : 0);
            QTest::mouseClick(w->entry(id), Qt::LeftButton);
            w->entry(id)->selectAll();
            QTest::keyClicks(w->entry(id), text);
            QTest::mouseClick(other, Qt::LeftButton);
            QCoreApplication::processEvents();
        };
        typeThenLeave(Born, QStringLiteral("31/02/2024"));
        QTest::mouseClick(w->tick(Breed), Qt::LeftButton);
        QTRY_VERIFY(w->entry(Code)->hasFocus());
        QTest::keyClicks(w->entry(Code), QStringLiteral("zz"));
        QTest::mouseClick(other, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(editor.said.empty());
        QVERIFY(editor.port.messages().empty());

        QTest::mouseClick(w->runButton(), Qt::LeftButton);
        QCOMPARE(editor.said, (std::vector<std::string>{"leave code zz"}));
        QCOMPARE(editor.port.lastMessage().text, std::string("No breed ZZ"));
        QVERIFY(w->entry(Code)->hasFocus());

        typeThenLeave(Code, QStringLiteral("DOR"));
        QTest::mouseClick(w->runButton(), Qt::LeftButton);
        QCOMPARE(editor.said.back(), std::string("leave code DOR"));
        QCOMPARE(editor.port.lastMessage().text, std::string("Born takes a date as dd/mm/yyyy from 1/01/1801 to 31/12/9999, not \"31/02/2024\""));
        QCOMPARE(w->tabs()->currentIndex(), 1);
        QVERIFY(w->entry(Born)->hasFocus());

        typeThenLeave(Born, QStringLiteral("28/02/2024"));
        editor.runAnswers = false;
        QTest::mouseClick(w->runButton(), Qt::LeftButton);
        QCOMPARE(editor.said, (std::vector<std::string>{"leave code zz", "leave code DOR", "run"}));
        QCOMPARE(editor.port.messages().size(), std::size_t{2});
        QVERIFY(frame.closeChildren());
    }

    // A leave hook that sends the focus back to its entry without a word
    // has refused it all the same: the window says what the entry wants,
    // as it is left and again at a run, which then does not run. One that
    // sent it back after a window of its own that chooses nothing (no
    // lookup) has taken it, as has one that leaves the focus where the user
    // put it.
    void aLeaveThatRefusesWithoutAWordIsToldWhatTheEntryWants()
    {
        Window t([](FilterDefinition& def) {
            FilterCell& sire = def.boxes[1].lines[1][1];
            sire = sire.onLeave([](FilterWindow& w) {
                const QString typed = w.text(Sire).trimmed();
                if (typed == QLatin1String("LOOK")) {
                    QDialog shown;
                    runModal(shown);
                    w.focus(Sire);
                } else if (typed.isEmpty() || typed == QLatin1String("XX")) {
                    w.focus(Sire);
                }
            });
        });
        FilterWindow& w = *t.w;
        t.editor.runAnswers = false;
        w.tabs()->setCurrentIndex(1);
        setModalDriver([](QDialog&) {});   // the window closed as it opened
        const struct {
            const char* typed;
            const char* told;
        } cases[] = {
            {"xx", "The value typed is not valid for: Sire"},
            {"", "A value is required for: Sire"},
            {"look", nullptr},
            {"ab1", nullptr},
        };
        for (const auto& c : cases) {
            t.focus(Sire);
            w.entry(Sire)->clear();
            // Typed, even where the user leaves it blank.
            QTest::keyClicks(w.entry(Sire), QString::fromLatin1(c.typed));
            if (!*c.typed) {
                QTest::keyClicks(w.entry(Sire), QStringLiteral("a"));
                QTest::keyClick(w.entry(Sire), Qt::Key_Backspace);
            }
            const std::size_t told = t.editor.port.messages().size();
            t.said().clear();
            t.focus(Born);
            QCOMPARE(t.editor.port.messages().size(), told + (c.told ? 1 : 0));
            if (c.told) {
                QCOMPARE(t.editor.port.lastMessage().text, std::string(c.told));
                QVERIFY2(w.entry(Sire)->hasFocus(), c.typed);
                QVERIFY(!w.runPressed());
                QCOMPARE(t.editor.port.messages().size(), told + 2);
                QCOMPARE(t.editor.port.lastMessage().text, std::string(c.told));
                QVERIFY(t.said().empty());
            } else {
                QVERIFY(!w.runPressed());
                QCOMPARE(t.said(), std::vector<std::string>{"run"});
                QCOMPARE(t.editor.port.messages().size(), told);
            }
        }
        setModalDriver({});
    }

    // A code not on file shows its lookup as the entry is left, and the
    // check sends the focus back where nothing was chosen there: the press
    // that left the entry (the run button clicked, or its key) stops with
    // the entry as typed and nothing more said, so the run never acts on a
    // code nobody chose. A code chosen there is taken, and the press runs
    // once, on it. Cancel and Escape still leave at once, nothing looked up
    // again.
    void aLookupLeftUnchosenStopsThePressThatLeftTheEntry()
    {
        test::QtDataSet ds("lookupunchosen");
        const LookupDefinition genders = test::systemCodeLookup("GENC");
        int lookups = 0;
        bool choosing = false;
        setModalDriver([&](QDialog& dialog) {
            auto* lookup = dynamic_cast<LookupWindow*>(&dialog);
            if (!lookup) return;
            ++lookups;
            if (!choosing) return;   // left open: closed as cancelled
            lookup->browse().setCurrentRow(0);
            lookup->selectHighlighted();
        });
        std::vector<std::string> ran;
        const auto lookedUp = [&](FilterDefinition& def) {
            FilterCell& sire = def.boxes[1].lines[1][1];
            sire = sire.onLeave([&](FilterWindow& w) {
                const std::string typed = w.text(Sire).trimmed().toStdString();
                if (findCode(*ds.ctx, genders, {}, typed)) return;
                if (const auto chosen = choose<GDATA02A>(callFrom(*ds.ctx, &w), genders, &w))
                    w.setText(Sire, QString::fromStdString(std::string(clip(chosen->SYSCODE))));
                else
                    w.focus(Sire);
            });
            def.run = [&ran](FilterWindow& w) {
                ran.push_back(w.text(Sire).toStdString());
                return false;
            };
        };
        Window t(lookedUp);
        FilterWindow& w = *t.w;
        w.tabs()->setCurrentIndex(1);
        const auto typeSire = [&](const char* typed) {
            QApplication::setActiveWindow(&w);   // back from the lookup
            t.focus(Sire);
            w.entry(Sire)->selectAll();
            QTest::keyClicks(w.entry(Sire), QString::fromLatin1(typed));
            ran.clear();
            t.editor.port.clear();
            lookups = 0;
        };
        for (const bool clicked : {true, false}) {
            const auto press = [&] {
                if (clicked)
                    QTest::mouseClick(w.runButton(), Qt::LeftButton);
                else
                    QTest::keyClick(w.entry(Sire), Qt::Key_O, Qt::AltModifier);
                QTRY_VERIFY(!w.runButton()->isDown());
                QCoreApplication::processEvents();
            };
            choosing = false;
            typeSire("qq");
            press();
            QCOMPARE(lookups, 1);
            QVERIFY2(ran.empty(), clicked ? "clicked" : "by its key");
            QVERIFY(t.editor.port.messages().empty());
            QVERIFY(w.isVisible());
            // The window's focus, its own again once it is active.
            QCOMPARE(w.focusWidget(), w.entry(Sire));
            QCOMPARE(w.text(Sire), QStringLiteral("QQ"));

            choosing = true;
            typeSire("qq");
            press();
            QCOMPARE(lookups, 1);
            const QString chosen = w.text(Sire);
            QVERIFY(chosen != QStringLiteral("QQ"));
            QVERIFY(findCode(*ds.ctx, genders, {}, chosen.toStdString()));
            QCOMPARE(ran, std::vector<std::string>{chosen.toStdString()});
            QVERIFY(t.editor.port.messages().empty());
        }

        // Left by Tab, the lookup cancelled and the focus back: Cancel and
        // Escape leave from there at once.
        for (const bool escape : {false, true}) {
            Window u(lookedUp);
            choosing = false;
            u.w->tabs()->setCurrentIndex(1);
            u.focus(Sire);
            QTest::keyClicks(u.w->entry(Sire), QStringLiteral("qq"));
            lookups = 0;
            ran.clear();
            QTest::keyClick(u.w->entry(Sire), Qt::Key_Tab);
            QCOMPARE(lookups, 1);
            QCOMPARE(u.w->focusWidget(), u.w->entry(Sire));
            QApplication::setActiveWindow(u.w.get());
            if (escape)
                QTest::keyClick(u.w->entry(Sire), Qt::Key_Escape);
            else
                QTest::mouseClick(u.w->cancelButton(), Qt::LeftButton);
            QTRY_VERIFY(!u.w->isVisible());
            QCOMPARE(lookups, 1);
            QVERIFY(ran.empty());
            QCOMPARE(u.editor.closedWith, int(QDialog::Rejected));
        }
        setModalDriver({});
    }

    // A check that tells why on its member's own port, the definition naming
    // none, has refused all the same: the run stops there, the refusal told
    // once, and the member's run (which would tell it again) never runs.
    void aRefusalToldOnTheMembersPortStopsTheRun()
    {
        Window t([](FilterDefinition& def) {
            def.port = nullptr;
            def.boxes[1].lines[0][1].picture.clear();
        });
        FilterWindow& w = *t.w;
        w.tick(Breed)->click();
        t.focus(Code);
        QTest::keyClicks(w.entry(Code), QStringLiteral("zz"));
        t.said().clear();
        QVERIFY(!w.runPressed());
        QCOMPARE(t.said(), std::vector<std::string>{"leave code zz"});
        QCOMPARE(t.editor.port.messages().size(), std::size_t{1});
        QVERIFY(w.entry(Code)->hasFocus());
        QVERIFY(w.isVisible());
    }

    // A second run button stands beside the first and runs its own hook,
    // the typed entry checked first; a window without one has none.
    // The entry being typed in is checked once by the run button, clicked or
    // pressed by its key: the click's press takes the focus to the button,
    // and the check waits for the click. A press let go off the button
    // checks the entry as it is let go, and runs nothing.
    void aRunChecksTheEntryOnceClickedOrByItsKey()
    {
        Window t;
        FilterWindow& w = *t.w;
        w.tick(Breed)->click();
        const auto typeCode = [&](const QString& code) {
            t.focus(Code);
            w.entry(Code)->selectAll();
            QTest::keyClicks(w.entry(Code), code);
            t.said().clear();
            t.editor.port.clear();
        };
        for (const bool clicked : {true, false}) {
            typeCode(QStringLiteral("zz"));
            if (clicked)
                QTest::mouseClick(w.runButton(), Qt::LeftButton);
            else
                QTest::keyClick(w.entry(Code), Qt::Key_O, Qt::AltModifier);
            QTRY_VERIFY(!w.runButton()->isDown());
            QCoreApplication::processEvents();
            QCOMPARE(t.said(), std::vector<std::string>{"leave code zz"});
            QCOMPARE(t.editor.port.messages().size(), std::size_t{1});
            QVERIFY(w.entry(Code)->hasFocus());
        }
        typeCode(QStringLiteral("dor"));
        QTest::mousePress(w.runButton(), Qt::LeftButton);
        QVERIFY(t.said().empty());
        QTest::mouseMove(w.runButton(), QPoint(-20, -20));
        QTest::mouseRelease(w.runButton(), Qt::LeftButton, {}, QPoint(-20, -20));
        QTRY_COMPARE(t.said(), std::vector<std::string>{"leave code dor"});
    }

    // What checks nothing leaves an entry typed in and not yet checked as it
    // was typed, whatever its hook shows: an option's choice and a box's
    // button that checks nothing; a choice that says it sets the entry sets
    // it. A choice that acts on the entries checks them first, and refused,
    // is taken back.
    void whatChecksNothingLeavesATypedEntryAsTyped()
    {
        enum : int { Shown = 60, Setting = 61, Acting = 62, Clear = 63 };
        std::vector<std::string> acted;
        const auto showsCode = [&acted](const char* what) {
            return [&acted, what](FilterWindow& w, int) {
                acted.push_back(what);
                w.setText(Code, QStringLiteral("MER"));
            };
        };
        const std::vector<QString> choices{QStringLiteral(" One"), QStringLiteral(" Two")};
        Window t([&](FilterDefinition& def) {
            def.boxes[0].lines.push_back({FilterCell::options(Shown, {}, choices).onChoose(showsCode("shown"))});
            def.boxes[0].lines.push_back(
                {FilterCell::options(Setting, {}, choices).setting({Code}).onChoose(showsCode("setting"))});
            def.boxes[0].lines.push_back(
                {FilterCell::options(Acting, {}, choices).checkingFirst().onChoose(showsCode("acting"))});
            def.boxes[0].lines.push_back({FilterCell::button(Clear, QStringLiteral("Clear"))
                                              .checkingNothing(QStringLiteral("clears"))
                                              .onClick([&acted](FilterWindow& w, bool) {
                                                  acted.push_back("clear");
                                                  w.setText(Code, {});
                                              })});
        });
        FilterWindow& w = *t.w;
        w.tick(Breed)->click();
        const auto option = [&w](int id, int choice) { return w.control(id)->findChildren<QRadioButton*>().at(choice); };
        // Typed with the focus on what is pressed next: nothing checks it on the way.
        const auto typeThenPress = [&](QAbstractButton* pressed) {
            pressed->setFocus();
            QCoreApplication::processEvents();
            w.entry(Code)->selectAll();
            QTest::keyClicks(w.entry(Code), QStringLiteral("zz"));
            t.editor.port.clear();
            QTest::mouseClick(pressed, Qt::LeftButton, {}, QPoint(6, pressed->height() / 2));
            QCoreApplication::processEvents();
        };
        typeThenPress(option(Shown, 1));
        QCOMPARE(w.text(Code), QStringLiteral("zz"));
        typeThenPress(w.button(Clear));
        QCOMPARE(w.text(Code), QStringLiteral("zz"));
        typeThenPress(option(Setting, 1));
        QCOMPARE(w.text(Code), QStringLiteral("MER"));
        QCOMPARE(acted, (std::vector<std::string>{"shown", "clear", "setting"}));
        QVERIFY(t.editor.port.messages().empty());

        w.setChoice(Acting, 0);
        typeThenPress(option(Acting, 1));
        QCOMPARE(t.editor.port.lastMessage().text, std::string("No breed ZZ"));
        QCOMPARE(w.choice(Acting), 0);
        QCOMPARE(acted.size(), std::size_t{3});
        QVERIFY(w.entry(Code)->hasFocus());
        w.entry(Code)->selectAll();
        QTest::keyClicks(w.entry(Code), QStringLiteral("dor"));
        QTest::mouseClick(option(Acting, 1), Qt::LeftButton, {}, QPoint(6, option(Acting, 1)->height() / 2));
        QCOMPARE(w.choice(Acting), 1);
        QCOMPARE(acted.back(), std::string("acting"));
    }

    void aSecondRunButtonRunsItsOwnHook()
    {
        QVERIFY(!Window().w->secondRunButton());
        Window t([](FilterDefinition& def) {
            def.secondRunButton = FilterButton{QStringLiteral("Compile && E&xport")};
            def.secondRun = [](FilterWindow& w) {
                w.setProgress(64);
                return false;
            };
        });
        FilterWindow& w = *t.w;
        QVERIFY(w.secondRunButton()->isVisible());
        QCOMPARE(w.secondRunButton()->text(), QStringLiteral("Compile && E&xport"));
        w.tick(Breed)->click();
        w.entry(Code)->setText(QStringLiteral("DOR"));
        w.secondRunButton()->click();
        QCOMPARE(t.editor.said, (std::vector<std::string>{"leave code DOR"}));
        QCOMPARE(w.progressBar()->value(), 64);
        QVERIFY(w.isVisible());
    }

    void aHaltInAHookClosesTheWindowOnly()
    {
        Window t([](FilterDefinition& def) {
            def.run = [](FilterWindow&) -> bool { throw ProcedureHalted(1, "halted"); };
        });
        QVERIFY(!t.w->runPressed());
        QVERIFY(!t.w->isVisible());
        QVERIFY(t.w->procedure().halted());
        QCOMPARE(t.editor.closedWith, int(QDialog::Rejected));
    }

    // An entry read through a picture is checked against it as it is left
    // and before a run: text it cannot read is told with the entry's prompt
    // and what it takes, the focus stays, and the member hears nothing of it.
    void anEntryThroughAPictureSaysWhatItTakes()
    {
        Window t;
        FilterWindow& w = *t.w;
        w.tabs()->setCurrentIndex(1);
        t.focus(Born);
        w.entry(Born)->setText(QStringLiteral("31/02/2024"));
        t.focus(Sire);
        QCOMPARE(t.editor.port.lastMessage().text, std::string("Born takes a date as dd/mm/yyyy from 1/01/1801 to 31/12/9999, not \"31/02/2024\""));
        QVERIFY(w.entry(Born)->hasFocus());
        QVERIFY(!w.runPressed());
        QCOMPARE(t.editor.port.messages().size(), std::size_t{2});
        QVERIFY(t.editor.said.empty());
        w.entry(Born)->setText(QStringLiteral("28/02/2024"));
        QVERIFY(w.runPressed());
        QCOMPARE(t.editor.said, (std::vector<std::string>{"run"}));

        // Such an entry needs a port to tell it on.
        Editor e;
        FilterDefinition silent = definition(e, {});
        silent.port = nullptr;
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, FilterWindow{std::move(silent)});
    }

    // A number entry holding its field's range refuses what lies beyond it
    // with that range, though its picture would show more.
    void aNumberEntryRefusesWhatItsFieldCannotHold()
    {
        Window t([](FilterDefinition& def) {
            def.boxes[1].lines.push_back({FilterCell::label(QStringLiteral("Flock Number .:")),
                                          FilterCell::entry(Flock, 6).through("@n6B").holding(0, 65535)});
        });
        FilterWindow& w = *t.w;
        w.tabs()->setCurrentIndex(1);
        t.focus(Flock);
        w.entry(Flock)->setText(QStringLiteral("65536"));
        t.focus(Sire);
        QCOMPARE(t.editor.port.lastMessage().text,
                 std::string("Flock Number takes a whole number from 0 to 65535, not \"65536\""));
        QVERIFY(w.entry(Flock)->hasFocus());
        w.entry(Flock)->setText(QStringLiteral("65,535"));
        t.focus(Sire);
        QCOMPARE(t.editor.port.messages().size(), std::size_t{1});
        QCOMPARE(w.number(Flock), std::optional<std::int64_t>(65535));
    }

    // A number typed past its entry's width is taken as typed and refused
    // with what the entry takes as it is left and by a run, the focus
    // staying and the member running nothing; what fits is taken, a leading
    // zero or a sign the picture allows with it. A text entry takes its
    // length and no more.
    void aNumberTypedPastItsWidthIsRefusedNeverCut()
    {
        enum : int { Hours = 60, Change = 61 };
        const struct {
            int id;
            const char* typed;
            const char* told;   // nullptr: taken
            std::int64_t taken;
        } cases[] = {
            {Hours, "1000", "Hours takes a whole number from 0 to 999, not \"1000\"", 0},
            {Hours, "99999", "Hours takes a whole number from 0 to 999, not \"99999\"", 0},
            {Hours, "0999", nullptr, 999},
            {Hours, "007", nullptr, 7},
            {Change, "-100", "Change takes a whole number from -99 to 999, not \"-100\"", 0},
            {Change, "-099", nullptr, -99},
            {Change, "+999", nullptr, 999},
        };
        for (const auto& c : cases) {
            Window t([](FilterDefinition& def) {
                def.boxes[1].lines.push_back(
                    {FilterCell::label(QStringLiteral("Hours .:")), FilterCell::entry(Hours, 3).through("@n3")});
                def.boxes[1].lines.push_back(
                    {FilterCell::label(QStringLiteral("Change .:")), FilterCell::entry(Change, 3).through("@n-3")});
            });
            FilterWindow& w = *t.w;
            w.tabs()->setCurrentIndex(1);
            t.focus(c.id);
            QTest::keyClicks(w.entry(c.id), QString::fromLatin1(c.typed));
            QCOMPARE(w.text(c.id), QString::fromLatin1(c.typed));
            t.focus(Sire);
            if (!c.told) {
                QVERIFY2(t.editor.port.messages().empty(), c.typed);
                QCOMPARE(w.number(c.id), std::optional<std::int64_t>(c.taken));
                QVERIFY(w.runPressed());
                continue;
            }
            QCOMPARE(t.editor.port.lastMessage().text, std::string(c.told));
            QCOMPARE(t.editor.port.lastMessage().icon, Icon::Exclamation);
            QVERIFY(w.entry(c.id)->hasFocus());
            QCOMPARE(w.text(c.id), QString::fromLatin1(c.typed));
            QVERIFY(!w.runPressed());
            QCOMPARE(t.editor.port.messages().size(), std::size_t{2});
            QVERIFY(t.editor.said.empty());
        }

        // A text keeps to its length as it is typed.
        Window t;
        t.w->tabs()->setCurrentIndex(1);
        t.focus(Sire);
        QTest::keyClicks(t.w->entry(Sire), QStringLiteral("abcdefgh"));
        QCOMPARE(t.w->text(Sire), QStringLiteral("ABCDEF"));
    }

    // What an entry takes is typed and read whole in the widest letters, the
    // window at its narrowest (an operator's identity, an animal's, in
    // capitals); an entry of figures alone keeps the room of its figures.
    void anEntryHasRoomForItsWholeLengthInTheWidestLetters()
    {
        enum : int { Operator = 70, Identity = 71, Lactation = 72, Shown = 80 };
        Window t([](FilterDefinition& def) {
            def.tabs.clear();
            def.boxes.clear();
            def.display = {};
            // Each in a box of its own, a description beside it taking the
            // spare width: no wider entry in its column lends it room.
            int row = 0;
            for (const auto& [id, length] : {std::pair(int(Operator), 6), std::pair(int(Identity), 14)}) {
                FilterBox box;
                box.caption = QStringLiteral("Letters %1").arg(id);
                box.row = row++;
                box.stretchColumn = 2;
                box.lines.push_back({FilterCell::label(QStringLiteral("Identity .:")),
                                     FilterCell::entry(id, length).inCapitals(), FilterCell::display(Shown + id)});
                def.boxes.push_back(std::move(box));
            }
            FilterBox figures;
            figures.caption = QStringLiteral("Figures");
            figures.row = row;
            figures.lines = {{FilterCell::label(QStringLiteral("Born .:")), FilterCell::entry(Born, 10).through("@d6")},
                             {FilterCell::label(QStringLiteral("Flock Number .:")),
                              FilterCell::entry(Flock, 6).through("@n6B").holding(0, 65535)},
                             {FilterCell::label(QStringLiteral("Lactation .:")),
                              FilterCell::entry(Lactation, 6).inFigures()}};
            def.boxes.push_back(std::move(figures));
        });
        FilterWindow& w = *t.w;
        w.resize(w.minimumSizeHint());
        QCoreApplication::processEvents();
        for (const auto& [id, length] : {std::pair(int(Operator), 6), std::pair(int(Identity), 14)}) {
            t.focus(id);
            const QString notShown = test::wideLettersNotShown(*w.entry(id), length);
            QVERIFY2(notShown.isEmpty(), qPrintable(QStringLiteral("%1: %2").arg(id).arg(notShown)));
        }
        for (const auto& [id, length] :
             {std::pair(int(Born), 10), std::pair(int(Flock), 6), std::pair(int(Lactation), 6)}) {
            QLineEdit* figures = w.entry(id);
            QVERIFY2(figures->minimumWidth() < lettersWidth(*figures, length), qPrintable(QString::number(id)));
        }
    }

    void datesAndNumbersGoThroughTheirPictures()
    {
        Window t;
        FilterWindow& w = *t.w;
        w.setDate(Born, Date::fromYmd(2024, 3, 5));
        QCOMPARE(w.text(Born), QStringLiteral("5/03/2024"));
        QCOMPARE(w.date(Born), std::optional<Date>(Date::fromYmd(2024, 3, 5)));
        w.setText(Born, QStringLiteral("31/02/2024"));
        QVERIFY(!w.date(Born).has_value());
        w.setNumber(From, 7);
        QCOMPARE(w.number(From), std::optional<std::int64_t>(7));
        w.setText(From, QStringLiteral("x"));
        QVERIFY(!w.number(From).has_value());
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, w.date(From));

        // A date typed as figures alone shows through its picture once left,
        // as what the window then reads; one left blank stays blank.
        w.tabs()->setCurrentIndex(1);
        for (const auto& [typed, shown] : {std::pair{QStringLiteral("05032024"), QStringLiteral("5/03/2024")},
                                           std::pair{QStringLiteral("5/3/24"), QStringLiteral("5/03/2024")},
                                           std::pair{QString(), QString()}}) {
            t.focus(Born);
            w.entry(Born)->setText(typed);
            t.focus(Sire);
            QCOMPARE(w.text(Born), shown);
        }
        QCOMPARE(w.date(Born), std::optional<Date>(Date()));
        QVERIFY(t.editor.port.messages().empty());
    }

    // Rows the window holds itself stand in the columns of their format,
    // each column whole however narrow the box, the highlighted row and its
    // activation told to the member.
    void heldRowsStandInTheirColumnsWhole()
    {
        enum : int { Visits = 70 };
        int moved = 0, activated = 0;
        Window t([&](FilterDefinition& def) {
            FilterBox box;
            box.caption = QStringLiteral("Visits");
            box.column = 1;
            box.lines.push_back({FilterCell::heldRows(Visits, "[26R(2)|M~No~C@n_5@]|M~Flock~C"
                                                              "[44R(2)|M~Last~C@d06B@44R(2)|M~Next~C@d06B@]|M~Dates~C")
                                     .onRowChange([&moved](FilterWindow&) { ++moved; })
                                     .onActivate([&activated](FilterWindow&) { ++activated; })});
            def.boxes.push_back(std::move(box));
        });
        HeldRowList* rows = t.w->heldRows(Visits);
        QVERIFY(rows);
        rows->setRows({ListRow{{QStringLiteral("65535"), QStringLiteral("04/03/2026"), QStringLiteral("01/04/2026")}},
                       ListRow{{QStringLiteral("2"), {}, {}}}});
        t.w->resize(t.w->minimumSizeHint());
        QCoreApplication::processEvents();
        QHeaderView& header = *rows->table()->horizontalHeader();
        QCOMPARE(header.count(), 3);
        const int last = header.sectionViewportPosition(2) + header.sectionSize(2);
        QVERIFY2(last <= rows->table()->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(last).arg(rows->table()->viewport()->width())));
        QVERIFY(header.sectionSize(2) >= rows->table()->fontMetrics().horizontalAdvance(QStringLiteral("01/04/2026")));
        const int before = moved;
        rows->setCurrentRow(1);
        QVERIFY(moved > before);
        rows->table()->setFocus();
        QTest::keyClick(rows->table(), Qt::Key_Return);
        QCOMPARE(activated, 1);
    }

    void aListCellShowsItsRowsAndTellsTheMember()
    {
        enum : int { Rows = 60 };
        test::QtDataSet ds("listcell");
        addRow(*ds.ctx, 1, "A-1", "first reason");
        addRow(*ds.ctx, 2, "B-2", "");
        auto member = workRows();
        member->memos = {MemoField{WRK2::Rejections, QStringLiteral("Rejections"), {}}};
        int edits = 0;
        member->runForm = [&edits](DataContext&, Request, std::int64_t, std::int64_t*, QWidget*) {
            ++edits;
            return Response::Cancelled;
        };
        int activated = 0;
        int moved = 0;
        Window t([&](FilterDefinition& def) {
            def.context = ds.ctx.get();
            FilterBox rows;
            rows.tab = 1;
            rows.row = 2;   // under the dates
            rows.lines.push_back({FilterCell::list(Rows, member)
                                      .onActivate([&activated](FilterWindow&) { ++activated; })
                                      .onRowChange([&moved](FilterWindow&) { ++moved; })});
            def.boxes.push_back(std::move(rows));
        });
        FilterWindow& w = *t.w;
        ListPane* pane = w.list(Rows);
        QVERIFY(pane);
        QCOMPARE(w.list(Code), nullptr);
        QCOMPARE(pane->model().rowCount(), 2);
        QVERIFY(!pane->insertButton()->isVisible() && !pane->insertButton()->isEnabled());
        w.tabs()->setCurrentIndex(1);
        pane->browse().setCurrentRow(0);
        QCoreApplication::processEvents();
        auto* memo = w.findChild<QPlainTextEdit*>();
        QVERIFY(memo);
        QCOMPARE(w.findChildren<QPlainTextEdit*>().size(), 1);
        QCOMPARE(memo->toPlainText(), QStringLiteral("first reason"));
        const int before = moved;
        pane->browse().setCurrentRow(1);
        QVERIFY(moved > before);

        // Enter activates the row; Edit runs the member's own form.
        pane->browse().table()->setFocus();
        QTest::keyClick(pane->browse().table(), Qt::Key_Return);
        QCOMPARE(activated, 1);
        QCOMPARE(edits, 0);
        pane->editButton()->click();
        QCOMPARE(edits, 1);

        addRow(*ds.ctx, 3, "C-3", "third");
        w.refreshList(Rows);
        QCOMPARE(pane->model().rowCount(), 3);

        // Captioned, the list's box takes the page's spare height; the
        // box of entries above it keeps its own, its lines at its top.
        {
            Window tall([&](FilterDefinition& def) {
                def.context = ds.ctx.get();
                def.boxes[0].keepAtTop = true;
                FilterBox rows;
                rows.caption = QStringLiteral("Rows");
                rows.row = 1;
                rows.lines.push_back({FilterCell::list(Rows, member).roomFor(QString(40, QLatin1Char('M')))});
                def.boxes.push_back(std::move(rows));
            });
            // Room for its widest row, given.
            QVERIFY(tall.w->list(Rows)->browse().width() >=
                    tall.w->fontMetrics().horizontalAdvance(QString(40, QLatin1Char('M'))));
            auto* entries = qobject_cast<QGroupBox*>(tall.w->control(Code)->parentWidget());
            QVERIFY(entries);
            tall.w->resize(tall.w->width(), tall.w->sizeHint().height() + 300);
            QCoreApplication::processEvents();
            QVERIFY2(entries->height() <= entries->sizeHint().height() + 4,
                     qPrintable(QStringLiteral("%1 > %2").arg(entries->height()).arg(entries->sizeHint().height())));
        }

        // A list of few rows is held at their height: the page's spare
        // height goes to the list under it, though a box beside both spans them.
        {
            enum : int { Few = 61, Beside = 62 };
            Window stacked([&](FilterDefinition& def) {
                def.context = ds.ctx.get();
                FilterBox few;
                few.caption = QStringLiteral("Few");
                few.row = 1;
                few.lines.push_back({FilterCell::list(Few, member).showingRows(3)});
                FilterBox many;
                many.caption = QStringLiteral("Many");
                many.row = 2;
                many.lines.push_back({FilterCell::list(Rows, member)});
                FilterBox beside;
                beside.caption = QStringLiteral("Beside");
                beside.row = 1;
                beside.column = 1;
                beside.rowSpan = 2;
                beside.lines.push_back({FilterCell::list(Beside, member)});
                def.boxes.push_back(std::move(few));
                def.boxes.push_back(std::move(many));
                def.boxes.push_back(std::move(beside));
            });
            // Made taller once the window stands where its screen keeps it.
            QTRY_VERIFY(!waitingForItsFrame(*stacked.w));
            stacked.w->resize(stacked.w->width(), stacked.w->sizeHint().height() + 400);
            QCoreApplication::processEvents();
            const auto rowsShown = [](ListPane& list) {
                QTableView* view = list.browse().table();
                return view->viewport()->height() / view->verticalHeader()->defaultSectionSize();
            };
            const int held = rowsShown(*stacked.w->list(Few));
            QVERIFY2(held >= 3 && held <= 4, qPrintable(QString::number(held)));
            QVERIFY(rowsShown(*stacked.w->list(Rows)) > held + 10);
            auto* few = qobject_cast<QGroupBox*>(stacked.w->list(Few)->browse().parentWidget()->parentWidget());
            QVERIFY(few);
            QVERIFY(few->height() <= few->sizeHint().height() + 4);
        }

        // A list needs the context it reads on.
        Editor e;
        FilterDefinition without = definition(e, {});
        without.boxes[1].lines.push_back({FilterCell::list(Rows, member)});
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, FilterWindow{std::move(without)});
    }

    void aListFilterShowsOnItsButtonAndNarrowsTheList()
    {
        test::QtDataSet ds("listfilter");
        for (std::uint32_t n = 1; n <= 3; ++n) {
            auto row = ds.ctx->access<WRKTAB09>();
            row->clear();
            row.rec().GROUPNUMB = n;
            row.rec().GROUPCODE = n == 2 ? "B" : "A";
            QCOMPARE(row->insert(), 0);
        }
        ListDefinition list;
        list.table = &WRKTAB09::decl();
        list.procedure = "TestList";
        list.format = "40L(2)|M~Code~@s8@";
        list.queue = {WRK9::GROUPCODE, WRK9::GROUPNUMB};
        list.orders = {BrowseOrder{QStringLiteral("Code"), WRK9::GROUPCODEK}};
        QDialog window;
        auto* procedure = new ProcedureWindow(window, "TestList");
        BrowseModel model(ds.ctx->manager(*list.table), listSpec(list));
        BrowseView view(model, &window);

        // Kept by the member: whether the code must be "A", and how often the
        // window was confirmed.
        bool onlyA = true;
        int confirmed = 0;
        bool answer = false;
        QPushButton* button = filterButton(*procedure, view, ListFilter{
            [&](QWidget*) {
                if (!answer) return false;
                onlyA = !onlyA;
                ++confirmed;
                return true;
            },
            [&] { return onlyA; },
            [&] {
                if (!onlyA) return std::vector<BrowseCondition>{};
                return std::vector<BrowseCondition>{{WRK9::GROUPCODE, Compare::Equal, SqlValue(std::string("A"))}};
            }});
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(button->text(), QStringLiteral("Filtered"));
        QVERIFY(button->font().underline());
        QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(Qt::red));

        button->click();   // not confirmed: nothing changes
        QCOMPARE(model.rowCount(), 2);
        answer = true;
        button->click();
        QCOMPARE(confirmed, 1);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(button->text(), QStringLiteral("Set Filter"));
        QVERIFY(!button->font().underline());

        // A list over a work table compiles it anew instead.
        int compiles = 0;
        QPushButton* compiled = filterButton(*procedure, view, ListFilter{
            [](QWidget*) { return true; }, [] { return true; }, {}, [&] {
                ++compiles;
                auto row = ds.ctx->access<WRKTAB09>();
                row->clear();
                row.rec().GROUPNUMB = 10 + static_cast<std::uint32_t>(compiles);
                QCOMPARE(row->insert(), 0);
            }});
        QCOMPARE(compiles, 1);
        QCOMPARE(model.rowCount(), 4);
        compiled->click();
        QCOMPARE(compiles, 2);
        QCOMPARE(model.rowCount(), 5);
        QCOMPARE(compiled->text(), QStringLiteral("Filtered"));
    }
    // Work handed to a worker fills the window's own rows on a connection of
    // its own while the window waits: the bar moves, Compile waits, and the
    // rows stand in the window's work table once the work has ended.
    void workOnAWorkerFillsTheWindowsOwnRows()
    {
        test::QtDataSet ds("worker");
        bool ranWhileStill = false;
        std::thread::id workThread;
        Window t([&](FilterDefinition& def) {
            def.run = [&](FilterWindow& w) {
                const bool ended = w.runOnWorker(*ds.ctx, [&](DataContext& worker, WorkerProgress& progress) {
                    workThread = std::this_thread::get_id();
                    WriteScope scope(worker, Writes::WorkOnly);
                    auto row = worker.access<WRKTAB02>();
                    for (std::uint32_t n = 1; n <= 300; ++n) {
                        progress.step();
                        row->clear();
                        row.rec().INTNUMB = n;
                        if (row->insert() != 0) throw std::runtime_error("row not added");
                    }
                    progress.setText("Rows added");
                    std::this_thread::sleep_for(std::chrono::milliseconds(120));
                    ranWhileStill = !w.runButton()->isEnabled() && w.cancelButton()->isEnabled();
                    scope.commit();
                });
                return !ended;   // stays open
            };
        });
        QVERIFY(!t.w->runPressed());
        QVERIFY(t.w->isVisible());
        QVERIFY(workThread != std::this_thread::get_id());
        QVERIFY(ranWhileStill);
        QVERIFY(t.w->runButton()->isEnabled());
        QCOMPARE(t.w->progressBar()->value(), 0);
        QCOMPARE(ds.ctx->access<WRKTAB02>()->recordCount(), std::int64_t{300});
    }

    // What work on a worker tells or asks through the errors' port is put to
    // the user on the window's thread and the answer goes back to the work:
    // a question at once, a notice raised inside the work's write scope once
    // the scope has ended; the window's own port is the errors' again after.
    void whatTheWorkAsksIsAnsweredOnTheWindowsThread()
    {
        test::QtDataSet ds("workerasks");
        struct ThreadNoting : ScriptedUserPort {
            std::mutex mutex;
            std::vector<std::thread::id> threads;
            unsigned showMessage(std::string_view text, std::string_view caption, Icon icon, unsigned buttons,
                                 unsigned defaultButton) override
            {
                {
                    const std::lock_guard lock(mutex);
                    threads.push_back(std::this_thread::get_id());
                }
                return ScriptedUserPort::showMessage(text, caption, icon, buttons, defaultButton);
            }
        } port;
        ds.errors.setPort(port);
        port.answer(Button::No);
        bool yes = true;
        std::size_t shownInsideScope = 99;
        Window t([&](FilterDefinition& def) {
            def.run = [&](FilterWindow& w) {
                w.runOnWorker(*ds.ctx, [&](DataContext& worker, WorkerProgress&) {
                    yes = worker.errors().port().askYesNo("Add the rows?", "Question");
                    WriteScope scope(worker, Writes::WorkOnly);
                    worker.errors().port().notify("Rows added", "Done");
                    shownInsideScope = port.messages().size();
                    if (scope.commit() != 0) throw std::runtime_error("not committed");
                });
                return false;
            };
        });
        QVERIFY(!t.w->runPressed());
        QVERIFY(!yes);
        QCOMPARE(shownInsideScope, std::size_t{1});
        const auto shown = port.messages();
        QCOMPARE(shown.size(), std::size_t{2});
        QCOMPARE(shown[1].text, std::string("Rows added"));
        QCOMPARE(port.threads.size(), std::size_t{2});
        for (const std::thread::id id : port.threads) QVERIFY(id == std::this_thread::get_id());
        QVERIFY(&ds.errors.port() == &port);
        ds.errors.setPort(ds.port);
    }

    // A read that failed in the work and that nobody answered for stays the
    // action's once the work's connection is gone: the window's own commit
    // after the work is refused with it, as the work's would have been, and
    // so is a file that the action's next work writes.
    void aReadTheWorkLeftUnansweredHoldsBackTheWindowsCommit()
    {
        test::QtDataSet ds("workerread");
        bool worked = false;
        int committed = 0;
        std::string why;
        bool filed = true;
        Window t([&](FilterDefinition& def) {
            def.run = [&](FilterWindow& w) {
                worked = w.runOnWorker(*ds.ctx, [&](DataContext& worker, WorkerProgress&) {
                    worker.db().readFailed({&WRKTAB02::decl(), ErrorCode::DataError, "the rows could not be read"});
                });
                WriteScope scope(*ds.ctx, Writes::WorkOnly);
                committed = scope.commit();
                why = scope.errorText();
                w.runOnWorker(*ds.ctx, [&](DataContext&, WorkerProgress&) {
                    TextLineWriter file;
                    filed = file.open(ds.dir.path() / "ROWS.TXT") && file.writeLine("rows") && file.commit();
                });
                return false;
            };
        });
        QVERIFY(!t.w->runPressed());
        QVERIFY(worked);
        QVERIFY(committed != 0);
        QCOMPARE(QString::fromStdString(why), QStringLiteral("the rows could not be read"));
        QVERIFY(!filed);
        QVERIFY(!std::filesystem::exists(ds.dir.path() / "ROWS.TXT"));
        QVERIFY(ds.ctx->db().unansweredRead() != nullptr);
        ds.ctx->db().answerFailedRead();
    }

    // A control the window fills with what it read (a batch's counters) is
    // not filled after a read of the action failed: the read is said and the
    // window ends, so no count of a failed read stands there.
    void aControlFilledAfterAFailedReadSaysTheReadInstead()
    {
        test::QtDataSet ds("labelread");
        Window t([&](FilterDefinition& def) {
            def.run = [&](FilterWindow& w) {
                ds.ctx->db().readFailed({&WRKTAB02::decl(), ErrorCode::DataError, "the rows could not be read"});
                w.setText(Description, QStringLiteral("-1"));
                return false;
            };
        });
        QVERIFY(!t.w->runPressed());
        QVERIFY(t.w->text(Description) != QStringLiteral("-1"));
        const auto said = t.editor.port.messages();
        QVERIFY(std::any_of(said.begin(), said.end(), [](const auto& m) {
            return m.text.find("the rows could not be read") != std::string::npos;
        }));
        QTRY_VERIFY(!t.w->isVisible());
        QVERIFY(ds.ctx->db().unansweredRead() == nullptr);
    }

    // Exit or the close box while a window's work runs asks the work to
    // stop, and the program ends once it has, the window closed first.
    void closingTheFrameStopsAWindowsWork()
    {
        test::QtDataSet ds("workerframe");
        bool cancelled = false;
        bool ended = false;
        Window t([&](FilterDefinition& def) {
            def.run = [&](FilterWindow& w) {
                cancelled = !w.runOnWorker(*ds.ctx, [](DataContext&, WorkerProgress& progress) {
                    // Some seconds unless it is stopped.
                    for (int n = 0; n < 2000; ++n) {
                        progress.step();
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    }
                });
                ended = true;
                return false;
            };
        });
        vlk::ui::MainFrame frame;
        frame.show();
        QPointer<FilterWindow> window = t.w.release();
        frame.openChild(window, QStringLiteral("BrwFlocks"));
        // The program's own loop, as the frame runs in it.
        QEventLoop program;
        QTimer::singleShot(0, &program, [&] { window->runPressed(); });
        QTimer::singleShot(150, &frame, [&] { frame.close(); });
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &program, [&] {
            if (ended && !frame.isVisible()) program.quit();
        });
        watch.start(20);
        QTimer::singleShot(10000, &program, &QEventLoop::quit);
        program.exec();
        QVERIFY(cancelled);
        QVERIFY(!frame.isVisible());
        QTRY_VERIFY(!window);
    }

    // Cancel while the work runs stops it: what it wrote rolls back, and the
    // window closes once the hook that ran the work has ended; closing it
    // meanwhile does the same; a halt of the work closes the window as a
    // halt of any hook does.
    void cancellingTheWorkTakesItBack()
    {
        test::QtDataSet ds("workercancel");
        bool cancelled = false;
        const auto endless = [&](DataContext& worker, WorkerProgress& progress) {
            WriteScope scope(worker, Writes::WorkOnly);
            auto row = worker.access<WRKTAB02>();
            for (std::uint32_t n = 1;; ++n) {
                row->clear();
                row.rec().INTNUMB = n;
                if (row->insert() != 0) throw std::runtime_error("row not added");
                progress.step();
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        };
        Window t([&](FilterDefinition& def) {
            def.run = [&](FilterWindow& w) {
                cancelled = !w.runOnWorker(*ds.ctx, endless);
                return false;
            };
        });
        QTimer::singleShot(150, t.w.get(), [&] { t.w->cancelButton()->click(); });
        QVERIFY(!t.w->runPressed());
        QVERIFY(cancelled);
        QCOMPARE(ds.ctx->access<WRKTAB02>()->recordCount(), std::int64_t{0});
        QVERIFY(!t.w->isVisible());
        QCOMPARE(t.editor.closings, 1);

        Window closed([&](FilterDefinition& def) {
            def.run = [&](FilterWindow& w) {
                cancelled = !w.runOnWorker(*ds.ctx, endless);
                return false;
            };
        });
        cancelled = false;
        QTimer::singleShot(150, closed.w.get(), [&] { closed.w->close(); });
        closed.w->runPressed();
        QVERIFY(cancelled);
        QVERIFY(!closed.w->isVisible());
        QCOMPARE(closed.editor.closings, 1);

        Window halting([&](FilterDefinition& def) {
            def.run = [&](FilterWindow& w) {
                return w.runOnWorker(*ds.ctx, [](DataContext&, WorkerProgress&) { throw ProcedureHalted(7, "halted"); });
            };
        });
        QVERIFY(!halting.w->runPressed());
        QVERIFY(!halting.w->isVisible());
        QVERIFY(halting.w->procedure().halted());
    }

    // A window whose run starts as it opens (an import) presses it once,
    // shown on the screen by then; one closed before that runs nothing.
    void aRunOnOpeningStartsOnceTheWindowIsShown()
    {
        int runs = 0;
        bool shownWhenRun = false;
        const auto counting = [&](FilterDefinition& def) {
            def.runsOnOpening = true;
            def.run = [&](FilterWindow& w) {
                ++runs;
                shownWhenRun = w.isVisible();
                return false;
            };
        };
        Window t(counting);
        QTRY_COMPARE(runs, 1);
        QVERIFY(shownWhenRun);
        QTest::qWait(50);
        QCOMPARE(runs, 1);
        QVERIFY(t.w->isVisible());

        runs = 0;
        test::TempDir dir{"runonopening"};
        Editor editor;
        FilterDefinition def = definition(editor, dir.path() / "TWB_VLK_001.INI");
        counting(def);
        FilterWindow closedFirst(std::move(def));
        closedFirst.open();
        closedFirst.reject();
        QTest::qWait(50);
        QCOMPARE(runs, 0);
    }

    // A close asked as the work ends whole (too late to stop it) is not the
    // go-ahead for what the hook does next: the hook learns the window is to
    // close, and a window the hook opens all the same (a print's preview)
    // stands over the window until it is left; the window closes, once,
    // as the hook ends. Outside a hook the close follows the work at once.
    // Meanwhile the focus stays in the window, where Escape asks the close,
    // and comes back to its control after.
    void aCloseAskedWhileTheWorkRunsWaitsForItsHook()
    {
        test::QtDataSet ds("workerclose");
        // Ends whole however the close asks it to stop.
        const auto deaf = [](DataContext&, WorkerProgress& progress) {
            while (!progress.cancelled()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        };
        std::optional<bool> goOn;
        bool upUnderPreview = false;
        int closingsUnderPreview = -1;
        Window t([&](FilterDefinition& def) {
            def.run = [&](FilterWindow& w) {
                goOn = w.runOnWorker(*ds.ctx, deaf);
                QDialog preview(&w);
                QTimer::singleShot(100, &preview, [&] {
                    upUnderPreview = w.isVisible();
                    closingsUnderPreview = t.editor.closings;
                    preview.reject();
                });
                preview.exec();
                return false;
            };
        });
        QTimer::singleShot(100, t.w.get(), [&] { t.w->close(); });
        QVERIFY(!t.w->runPressed());
        QCOMPARE(goOn, std::optional<bool>(false));
        QVERIFY(upUnderPreview);
        QCOMPARE(closingsUnderPreview, 0);
        QVERIFY(!t.w->isVisible());
        QCOMPARE(t.editor.closings, 1);

        // Outside a hook, and the focus.
        Window bare;
        bare.focus(Breed);
        QVERIFY(bare.w->tick(Breed)->hasFocus());
        const auto brief = [](DataContext&, WorkerProgress&) { std::this_thread::sleep_for(std::chrono::milliseconds(100)); };
        QVERIFY(bare.w->runOnWorker(*ds.ctx, brief));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(bare.w->tick(Breed)));
        // Escape while the work runs, where the focus stands, asks the close.
        bool inTheWindow = false;
        QTimer::singleShot(50, bare.w.get(), [&] {
            QWidget* at = QApplication::focusWidget();
            inTheWindow = at && at->window() == bare.w.get();
            if (inTheWindow)
                QTest::keyClick(at, Qt::Key_Escape);
            else
                bare.w->close();   // the work stops all the same
        });
        QVERIFY(!bare.w->runOnWorker(*ds.ctx, deaf));
        QVERIFY(inTheWindow);
        QTRY_VERIFY(!bare.w->isVisible());
        QCOMPARE(bare.editor.closings, 1);
    }

    // A compile on a worker that empties the window's work table and fills
    // it anew, cancelled part way, leaves the rows the table had before it;
    // the clicks the user made on the window's controls meanwhile (on the
    // run button, on a condition's tick) act on nothing, then or after.
    void aCancelledCompileLeavesTheOldRowsAndNoClickLandsLater()
    {
        test::QtDataSet ds("workerclicks");
        {
            WriteScope scope(*ds.ctx, Writes::WorkOnly);
            auto row = ds.ctx->access<WRKTAB02>();
            for (std::uint32_t n = 1; n <= 3; ++n) {
                row->clear();
                row.rec().INTNUMB = 900 + n;
                QCOMPARE(row->insert(), 0);
            }
            QCOMPARE(scope.commit(), 0);
        }
        int runs = 0;
        bool cancelled = false;
        std::atomic<bool> clicked{false};
        std::vector<QWidget*> targets;
        Window t([&](FilterDefinition& def) {
            def.run = [&](FilterWindow& w) {
                if (++runs > 1) return false;
                cancelled = !w.runOnWorker(*ds.ctx, [&](DataContext& worker, WorkerProgress& progress) {
                    WriteScope scope(worker, Writes::WorkOnly);
                    auto row = worker.access<WRKTAB02>();
                    if (worker.manager(WRKTAB02::decl()).removeAll() != 0) throw std::runtime_error("rows not removed");
                    for (std::uint32_t n = 1;; ++n) {
                        row->clear();
                        row.rec().INTNUMB = n;
                        if (row->insert() != 0) throw std::runtime_error("row not added");
                        if (n == 5) {
                            for (QWidget* target : targets)
                                for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                                    QCoreApplication::postEvent(
                                        target, new QMouseEvent(type, QPointF(4, 4), QPointF(4, 4), Qt::LeftButton,
                                                                type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                                 : Qt::NoButton,
                                                                Qt::NoModifier));
                            clicked = true;
                        }
                        progress.step();
                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                    }
                });
                return false;
            };
        });
        const bool ticked = t.w->ticked(Breed);
        targets = {t.w->runButton(), t.w->tick(Breed)};
        QTimer::singleShot(150, t.w.get(), [&] {
            QVERIFY(clicked);
            t.w->cancelButton()->click();
        });
        QVERIFY(!t.w->runPressed());
        QVERIFY(cancelled);
        QTest::qWait(100);
        QCOMPARE(runs, 1);
        QCOMPARE(t.w->ticked(Breed), ticked);
        auto row = ds.ctx->access<WRKTAB02>();
        QCOMPARE(row->recordCount(), std::int64_t{3});
        row->clear();
        row->setOrder(WRK2::INTNUMBK);
        QCOMPARE(row->next(), 0);
        QCOMPARE(row.rec().INTNUMB, 901u);
    }
};

VLK_QTEST_MAIN(FilterWindowTest)
#include "filterwindow_test.moc"
