// A list whose rows are edited in the list itself, on a real data set: a
// flock's sequence-number counters. Insert opens a new row under the last,
// Edit the highlighted one, each cell over its column; a cell's check runs
// as it is left and again on Enter unless the row stands as it passed; the
// table's checks and keys refuse a row as typed, the row staying in edit;
// Escape leaves everything as it was.
#include "ui/roweditor.h"
#include "ui/mainframe.h"
#include "ui/titlebar.h"

#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01E.h"
#include "dictionary/generated/GUSER03A.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"
#include "runtime/useraction.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/refusedread.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/maintenancebrowse.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QEventLoop>
#include <QHeaderView>
#include <QTimer>
#include <QPointer>
#include <QStyle>
#include <QTableView>
#include <QtTest>

#include <memory>
#include <optional>
#include <utility>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

constexpr const char* kLate = "The year is too late";

BrowseMember counters()
{
    BrowseMember def;
    def.table = &HDATA01E::decl();
    def.procedure = "BrwCounters";
    def.format = "24R(2)|M~Year~@n_4@30R(2)|M~Seq No~@n_6@";
    def.queue = {HDSEQ::YEAR, HDSEQ::SEQNUMB, HDSEQ::HRDNUMB};
    def.orders = {BrowseOrder{QString(), HDSEQ::FLKNUMBYEARDK}};
    def.editInPlace = true;
    def.form.member.table = &HDATA01E::decl();
    def.form.member.procedure = "BrwCounters";
    def.form.prime = [](FormAccess& form) { static_cast<HDSEQ::Record*>(form.record())->HRDNUMB = 1; };
    FormField year{HDSEQ::YEAR, QStringLiteral("Year"), QString()};
    year.picture = "@n_4";
    year.check = [](FormAccess&, const QString& text) -> std::optional<std::string> {
        if (text.trimmed().toInt() > 2100 && text.trimmed().toInt() != 9999) return std::string(kLate);
        return std::nullopt;
    };
    FormField number{HDSEQ::SEQNUMB, QStringLiteral("Seq No"), QString()};
    number.picture = "@n_6";
    def.form.fields = {year, number};
    return def;
}

// The counters, each check of the year counted in `checks`.
BrowseMember countingYearChecks(int& checks)
{
    BrowseMember def = counters();
    const auto late = def.form.fields[0].check;
    def.form.fields[0].check = [&checks, late](FormAccess& form, const QString& text) {
        ++checks;
        return late(form, text);
    };
    return def;
}

// Agents with a remarks memo shown in a narrow column and typed in its cell.
BrowseMember remarkedAgents()
{
    BrowseMember def;
    def.table = &GUSER03A::decl();
    def.procedure = "BrwRemarkedAgents";
    def.format = groupedListFormat({{"", "Code", GUSAG::SEMAGENT, 6, "s6"}, {"", "Remarks", memoField(GUSAG::Remarks), 10, "s255"}, {"", "Company", GUSAG::COMPNAME, 20, "s45"}});
    def.queue = listQueueOf({{"", "Code", GUSAG::SEMAGENT, 6, "s6"}, {"", "Remarks", memoField(GUSAG::Remarks), 10, "s255"}, {"", "Company", GUSAG::COMPNAME, 20, "s45"}});
    def.orders = {BrowseOrder{QString(), GUSAG::SEMAGENTK}};
    def.editInPlace = true;
    def.inserts = false;
    def.deletes = false;
    def.form.member.table = &GUSER03A::decl();
    def.form.member.procedure = "BrwRemarkedAgents";
    def.form.fields = {FormField{memoField(GUSAG::Remarks), QStringLiteral("Remarks"), QString()}};
    return def;
}

}  // namespace

class RowEditorTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    DataContext& ctx() { return *set_->ctx; }
    ScriptedUserPort& port() { return set_->port; }
    QString lastText() { return QString::fromStdString(port().lastMessage().text); }

    std::optional<std::uint32_t> counter(std::uint16_t year)
    {
        auto c = ctx().access<HDATA01E>();
        c->clear();
        c.rec().HRDNUMB = 1;
        c.rec().YEAR = year;
        if (c->fetch(HDSEQ::FLKNUMBYEARK) != 0) return std::nullopt;
        return c.rec().SEQNUMB;
    }
    // A counter of flock 1 as stored before the list opens.
    void addCounter(std::uint16_t year, std::uint32_t number = 0)
    {
        auto c = ctx().access<HDATA01E>();
        c->clear();
        c.rec().HRDNUMB = 1;
        c.rec().YEAR = year;
        c.rec().SEQNUMB = number;
        QCOMPARE(c->insert(), 0);
    }
    void addLine(const char* code, const std::string& remarks)
    {
        auto w = ctx().access<GUSER03A>();
        w->clear();
        w.rec().AGTNUMB = static_cast<std::uint32_t>(code[0]);
        w.rec().SEMAGENT = code;
        w.rec().Remarks = remarks;
        QCOMPARE(w->insert(), 0);
    }
    std::string remarksOf(const char* code)
    {
        auto w = ctx().access<GUSER03A>();
        w->clear();
        w.rec().SEMAGENT = code;
        if (w->fetch(GUSAG::SEMAGENTK) != 0) return "(none)";
        return w.rec().Remarks;
    }
    static void type(QLineEdit* cell, const QString& text)
    {
        cell->selectAll();
        cell->insert(text);
    }

private slots:
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("roweditor");
        auto f = ctx().access<HDATA01A>();
        f->clear();
        f.rec().HRDNUMB = 1;
        QCOMPARE(f->insert(), 0);
    }
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    void insertChangeAndEscape()
    {
        std::unique_ptr<MaintenanceBrowse> list(openMaintenanceBrowse(ctx(), counters(), nullptr, {}));
        QVERIFY(list);
        list->show();
        QTableView* table = list->browse().table();

        test::driveModal<RowEditor>([&](RowEditor& row) {
            QLineEdit* year = row.cell(HDSEQ::YEAR);
            QLineEdit* number = row.cell(HDSEQ::SEQNUMB);
            QVERIFY(year && number);
            // Each cell stands over its column of the list.
            QCOMPARE(year->width(), table->columnWidth(0));
            QCOMPARE(number->x(), table->columnViewportPosition(1));
            type(year, QStringLiteral("2200"));
            type(number, QStringLiteral("12"));
            QTest::keyClick(number, Qt::Key_Return);
            QCOMPARE(lastText(), QString::fromUtf8(kLate));
            QCOMPARE(row.response(), Response::Cancelled);
            type(year, QStringLiteral("1800"));   // the table's range
            QTest::keyClick(year, Qt::Key_Enter);
            QCOMPARE(QString::fromStdString(port().lastMessage().caption), QStringLiteral("Range Error"));
            QCOMPARE(row.response(), Response::Cancelled);
            type(year, QStringLiteral("2024"));
            QTest::keyClick(year, Qt::Key_Return);
        });
        QCOMPARE(list->run(Request::Insert), Response::Completed);
        QCOMPARE(counter(2024), std::optional<std::uint32_t>(12));
        QCOMPARE(list->model().rowCount(), 1);

        // A second row for the same year is refused by the key; Escape leaves it.
        const auto before = port().messages().size();
        test::driveModal<RowEditor>([&](RowEditor& row) {
            type(row.cell(HDSEQ::YEAR), QStringLiteral("2024"));
            type(row.cell(HDSEQ::SEQNUMB), QStringLiteral("99"));
            QTest::keyClick(row.cell(HDSEQ::SEQNUMB), Qt::Key_Return);
            QVERIFY(port().messages().size() > before);
            QCOMPARE(row.response(), Response::Cancelled);
            QTest::keyClick(row.cell(HDSEQ::SEQNUMB), Qt::Key_Escape);
        });
        QCOMPARE(list->run(Request::Insert), Response::Cancelled);
        QCOMPARE(counter(2024), std::optional<std::uint32_t>(12));

        // Edit: the highlighted row's values in its cells.
        test::driveModal<RowEditor>([&](RowEditor& row) {
            QCOMPARE(row.cell(HDSEQ::YEAR)->text().trimmed(), QStringLiteral("2024"));
            QCOMPARE(row.cell(HDSEQ::SEQNUMB)->text().trimmed(), QStringLiteral("12"));
            type(row.cell(HDSEQ::SEQNUMB), QStringLiteral("13"));
            QTest::keyClick(row.cell(HDSEQ::SEQNUMB), Qt::Key_Return);
        });
        list->showRecord(list->model().rowid(0));
        QCOMPARE(list->run(Request::Change), Response::Completed);
        QCOMPARE(counter(2024), std::optional<std::uint32_t>(13));
    }

    // The open row stands over its own row of the list only, as high as the
    // list's rows, so that the rows above and below stay in sight while the
    // user types: a listed row's, and a new one's under the last. Each cell
    // still has the room its text needs.
    void theOpenRowCoversOnlyItsOwnRow()
    {
        addCounter(2024, 12);
        addCounter(2025, 20);
        addCounter(2026, 30);
        std::unique_ptr<MaintenanceBrowse> list(openMaintenanceBrowse(ctx(), counters(), nullptr, {}));
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        QTableView* table = list->browse().table();
        const auto globalTop = [&](int y) { return table->viewport()->mapToGlobal(QPoint(0, y)).y(); };
        const int rows = list->model().rowCount();
        QCOMPARE(rows, 3);

        struct Case {
            Request request;
            int row;    // the row edited; its top and height, or a new one's under the last
        };
        for (const Case& c : {Case{Request::Change, 1}, Case{Request::Change, 0}, Case{Request::Insert, rows}}) {
            const int top = c.row < rows ? table->rowViewportPosition(c.row)
                                         : table->rowViewportPosition(rows - 1) + table->rowHeight(rows - 1);
            const int height = c.row < rows ? table->rowHeight(c.row) : table->verticalHeader()->defaultSectionSize();
            if (c.row < rows) list->browse().setCurrentRow(c.row);
            test::driveModal<RowEditor>([&](RowEditor& row) {
                QCOMPARE(row.geometry().top(), globalTop(top));
                QCOMPARE(row.height(), height);
                if (c.row + 1 < rows) QVERIFY(row.geometry().bottom() < globalTop(table->rowViewportPosition(c.row + 1)));
                for (const FieldId field : {HDSEQ::YEAR, HDSEQ::SEQNUMB}) {
                    QLineEdit* cell = row.cell(field);
                    QCOMPARE(cell->y(), 0);
                    QCOMPARE(cell->height(), height);
                    // Inside its frame, if it draws one, and the line's own margin of a pixel above and below.
                    const int frame = cell->hasFrame() ? cell->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, cell) : 0;
                    QVERIFY2(cell->height() - 2 * frame - 2 >= cell->fontMetrics().height(), "the cell's text has no room");
                }
                row.reject();
            });
            QCOMPARE(list->run(c.request), Response::Cancelled);
        }
    }

    // The row's columns that no cell edits stand beside the cells of a new
    // row too: blank at first, then what a cell's check filled in as it is left.
    void aNewRowShowsWhatItsChecksFillIn()
    {
        BrowseMember def = counters();
        def.format += "24R(2)|M~Flock~@n_5@";
        def.form.prime = [](FormAccess&) {};
        def.form.fields[0].check = [](FormAccess& form, const QString&) -> std::optional<std::string> {
            static_cast<HDSEQ::Record*>(form.record())->HRDNUMB = 1;
            return std::nullopt;
        };
        std::unique_ptr<MaintenanceBrowse> list(openMaintenanceBrowse(ctx(), def, nullptr, {}));
        list->show();
        QTableView* table = list->browse().table();
        QString before, after;
        test::driveModal<RowEditor>([&](RowEditor& row) {
            QCOMPARE(row.rowShown().size(), std::size_t(1));
            const QLabel* flock = row.rowShown().front();
            QCOMPARE(flock->x(), table->columnViewportPosition(2));
            before = flock->text();
            type(row.cell(HDSEQ::YEAR), QStringLiteral("2024"));
            QTest::keyClick(row.cell(HDSEQ::YEAR), Qt::Key_Tab);
            after = flock->text();
            type(row.cell(HDSEQ::SEQNUMB), QStringLiteral("12"));
            QTest::keyClick(row.cell(HDSEQ::SEQNUMB), Qt::Key_Return);
        });
        QCOMPARE(list->run(Request::Insert), Response::Completed);
        QCOMPARE(before, QString());
        QCOMPARE(after, QStringLiteral("1"));
        QCOMPARE(counter(2024), std::optional<std::uint32_t>(12));
    }

    // A row whose save cannot read the row as stored (the server gone, the
    // file locked) says so and stays in edit; once the table reads again the
    // next Enter saves it, though the list's action goes on meanwhile.
    void aRowRefusedForAFailedReadSavesOnceTheTableReadsAgain()
    {
        std::unique_ptr<MaintenanceBrowse> list(openMaintenanceBrowse(ctx(), counters(), nullptr, {}));
        QVERIFY(list);
        list->show();
        test::driveModal<RowEditor>([&](RowEditor& row) {
            type(row.cell(HDSEQ::YEAR), QStringLiteral("2024"));
            type(row.cell(HDSEQ::SEQNUMB), QStringLiteral("12"));
            QTest::keyClick(row.cell(HDSEQ::SEQNUMB), Qt::Key_Return);
        });
        QCOMPARE(list->run(Request::Insert), Response::Completed);
        const UserAction edit;
        test::driveModal<RowEditor>([&](RowEditor& row) {
            type(row.cell(HDSEQ::SEQNUMB), QStringLiteral("13"));
            port().clear();
            {
                test::RefusedRead refused(ctx(), HDATA01E::decl());
                QVERIFY(refused.made());
                QTest::keyClick(row.cell(HDSEQ::SEQNUMB), Qt::Key_Return);
                refused.liftKeepingFailure();
            }
            QCOMPARE(port().messages().size(), std::size_t{1});
            QCOMPARE(port().lastMessage().caption, ErrorManager::title(Msg::PutError));
            QCOMPARE(row.response(), Response::Cancelled);
            port().clear();
            QTest::keyClick(row.cell(HDSEQ::SEQNUMB), Qt::Key_Return);
            QVERIFY2(port().messages().empty(), port().messages().empty() ? "" : port().lastMessage().text.c_str());
        });
        list->showRecord(list->model().rowid(0));
        QCOMPARE(list->run(Request::Change), Response::Completed);
        QCOMPARE(counter(2024), std::optional<std::uint32_t>(13));
    }

    // A memo as a column: on one line, its breaks marked, cut by the view
    // where the column is narrower, whole in the cell's tip; a header click
    // sorts by it.
    void aMemoIsAListColumn()
    {
        addLine("A", "second opinion wanted on the left ovary after the next heat");
        addLine("B", "cyst\r\nrecheck");
        addLine("C", "");
        std::unique_ptr<MaintenanceBrowse> list(openMaintenanceBrowse(ctx(), remarkedAgents(), nullptr, {}));
        list->show();
        BrowseModel& model = list->model();
        QTableView* table = list->browse().table();
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.text(0, 1), QStringLiteral("second opinion wanted on the left ovary after the next heat"));
        QCOMPARE(model.text(1, 1), QStringLiteral("cyst\u21B5recheck"));
        QCOMPARE(model.data(model.index(1, 1), Qt::ToolTipRole).toString(), QStringLiteral("cyst\r\nrecheck"));
        QVERIFY(!model.data(model.index(2, 1), Qt::ToolTipRole).isValid());
        QVERIFY(!model.data(model.index(0, 0), Qt::ToolTipRole).isValid());
        QVERIFY(!table->wordWrap());
        QCOMPARE(table->textElideMode(), Qt::ElideRight);
        QVERIFY(table->columnWidth(1) < table->fontMetrics().horizontalAdvance(model.text(0, 1)));
        model.setHeaderSort(1, Qt::AscendingOrder);
        QCOMPARE(model.text(0, 0), QStringLiteral("C"));
        QCOMPARE(model.text(1, 0), QStringLiteral("B"));

        // Changed in place, the row's other cells stay in sight over their columns.
        list->browse().setCurrentRow(1);
        QStringList shown;
        test::driveModal<RowEditor>([&](RowEditor& row) {
            for (const QLabel* l : row.rowShown()) {
                shown << l->text();
                if (l->text() == model.text(1, 0)) QCOMPARE(l->x(), table->columnViewportPosition(0));
            }
            QTest::keyClick(row.cell(memoField(GUSAG::Remarks)), Qt::Key_Escape);
        });
        QCOMPARE(list->run(Request::Change), Response::Cancelled);
        QCOMPARE(shown, (QStringList{model.text(1, 0), model.text(1, 2)}));
    }

    // A memo's cell: its breaks shown and kept while the line is as shown,
    // too long a text told with the memo's limit and the focus kept, a new
    // text stored.
    void aMemoCellKeepsItsTextAndLimit()
    {
        addLine("A", "cyst\r\nrecheck");
        std::unique_ptr<MaintenanceBrowse> list(openMaintenanceBrowse(ctx(), remarkedAgents(), nullptr, {}));
        list->show();
        test::driveModal<RowEditor>([&](RowEditor& row) {
            QLineEdit* remarks = row.cell(memoField(GUSAG::Remarks));
            QVERIFY(remarks);
            QCOMPARE(remarks->text(), QStringLiteral("cyst\u21B5recheck"));
            QTest::keyClick(remarks, Qt::Key_Return);
        });
        QCOMPARE(list->run(Request::Change), Response::Completed);
        QCOMPARE(remarksOf("A"), std::string("cyst\r\nrecheck"));

        test::driveModal<RowEditor>([&](RowEditor& row) {
            QLineEdit* remarks = row.cell(memoField(GUSAG::Remarks));
            type(remarks, QString(1025, QLatin1Char('x')));
            QTest::keyClick(remarks, Qt::Key_Tab);
            QCOMPARE(lastText(), QStringLiteral("Remarks takes at most 1024 characters; the text typed has 1025."));
            QCOMPARE(row.response(), Response::Cancelled);
            QCOMPARE(row.focusWidget(), remarks);
            QTest::keyClick(remarks, Qt::Key_Return);
            QCOMPARE(row.response(), Response::Cancelled);
            type(remarks, QStringLiteral("cyst gone\u21B5no recheck"));
            QTest::keyClick(remarks, Qt::Key_Return);
        });
        QCOMPARE(list->run(Request::Change), Response::Completed);
        QCOMPARE(remarksOf("A"), std::string("cyst gone\r\nno recheck"));
        QCOMPARE(list->model().text(0, 1), QStringLiteral("cyst gone\u21B5no recheck"));
    }

    // A cell whose text its field cannot take says which and what it takes,
    // and keeps the focus; the row is written once it is put right.
    void aCellThatCannotTakeItsTextSaysSo()
    {
        std::unique_ptr<MaintenanceBrowse> list(openMaintenanceBrowse(ctx(), counters(), nullptr, {}));
        list->show();
        test::driveModal<RowEditor>([&](RowEditor& row) {
            QLineEdit* year = row.cell(HDSEQ::YEAR);
            type(year, QStringLiteral("2O24"));
            type(row.cell(HDSEQ::SEQNUMB), QStringLiteral("5"));
            QTest::keyClick(row.cell(HDSEQ::SEQNUMB), Qt::Key_Return);
            QVERIFY2(!port().messages().empty(), "refused without a word");
            QCOMPARE(lastText(), QStringLiteral("Year takes a whole number from 0 to 9999, not \"2O24\""));
            QCOMPARE(row.response(), Response::Cancelled);
            QCOMPARE(row.focusWidget(), year);
            QTRY_COMPARE(year->selectedText(), QStringLiteral("2O24"));   // typed over, not after
            type(year, QStringLiteral("2024"));
            QTest::keyClick(year, Qt::Key_Return);
        });
        QCOMPARE(list->run(Request::Insert), Response::Completed);
        QCOMPARE(counter(2024), std::optional<std::uint32_t>(5));

        // A year already on file: the row goes back to the year, selected to be typed over.
        test::driveModal<RowEditor>([&](RowEditor& row) {
            QLineEdit* year = row.cell(HDSEQ::YEAR);
            type(year, QStringLiteral("2024"));
            type(row.cell(HDSEQ::SEQNUMB), QStringLiteral("6"));
            QTest::keyClick(row.cell(HDSEQ::SEQNUMB), Qt::Key_Return);
            QCOMPARE(row.response(), Response::Cancelled);
            QCOMPARE(row.focusWidget(), year);
            QTRY_COMPARE(year->selectedText(), QStringLiteral("2024"));
            row.reject();
        });
        QCOMPARE(list->run(Request::Insert), Response::Cancelled);
        QCOMPARE(counter(2024), std::optional<std::uint32_t>(5));
    }

    // A press of the mouse elsewhere in the list's window leaves the open
    // row as Enter does: its checks run once, a refusal keeps the row open
    // with its message and the press does nothing else; a row written lets
    // the press go on to the row or the button pressed. The window's Close
    // leaves the row as Escape does, unchecked and unwritten, and closes.
    // The presses come through the list's window, as the user's do.
    void aPressElsewhereInTheWindowLeavesTheRowThenActs()
    {
        int checks = 0;
        BrowseMember def = countingYearChecks(checks);
        for (const auto& [year, number] : {std::pair{2024, 12}, std::pair{2025, 20}}) {
            auto c = ctx().access<HDATA01E>();
            c->clear();
            c.rec().HRDNUMB = 1;
            c.rec().YEAR = static_cast<std::uint16_t>(year);
            c.rec().SEQNUMB = static_cast<std::uint32_t>(number);
            QCOMPARE(c->insert(), 0);
        }
        std::unique_ptr<MaintenanceBrowse> list(openMaintenanceBrowse(ctx(), std::move(def), nullptr, {}));
        list->show();
        QVERIFY(QTest::qWaitForWindowExposed(list.get()));
        QTableView* table = list->browse().table();
        const auto press = [&](QWidget* on, QPoint at) {
            QTest::mouseClick(list->windowHandle(), Qt::LeftButton, {}, on->mapTo(list.get(), at));
        };
        const auto yearOf = [&](int row) { return static_cast<std::uint16_t>(list->model().text(row, 0).trimmed().toInt()); };
        const std::uint16_t first = yearOf(0), second = yearOf(1);
        const QPoint secondRow = table->visualRect(list->model().index(1, 1)).center();

        list->browse().setCurrentRow(0);
        test::driveModal<RowEditor>([&](RowEditor& row) {
            type(row.cell(HDSEQ::YEAR), QStringLiteral("2200"));
            press(table->viewport(), secondRow);
            QTRY_COMPARE(lastText(), QString::fromUtf8(kLate));
            QVERIFY(row.isVisible());
            QCOMPARE(row.focusWidget(), row.cell(HDSEQ::YEAR));
            QCOMPARE(list->browse().currentRow(), 0);
            type(row.cell(HDSEQ::YEAR), QString::number(first));
            type(row.cell(HDSEQ::SEQNUMB), QStringLiteral("13"));
            checks = 0;
            press(table->viewport(), secondRow);
            QTRY_VERIFY(!row.isVisible());
            QCOMPARE(checks, 1);
        });
        QCOMPARE(list->run(Request::Change), Response::Completed);
        QTRY_COMPARE(list->browse().currentRow(), 1);
        QCOMPARE(counter(first), std::optional<std::uint32_t>(13));

        // The window's Close: no check asks, nothing is written, the window closes.
        const std::size_t toldBefore = port().messages().size();
        const std::optional<std::uint32_t> stored = counter(second);
        test::driveModal<RowEditor>([&](RowEditor& row) {
            type(row.cell(HDSEQ::YEAR), QStringLiteral("2200"));
            type(row.cell(HDSEQ::SEQNUMB), QStringLiteral("21"));
            checks = 0;
            press(list->closeButton(), list->closeButton()->rect().center());
            QTRY_VERIFY(!row.isVisible());
        });
        QCOMPARE(list->run(Request::Change), Response::Cancelled);
        QTRY_VERIFY(!list->isVisible());
        QCOMPARE(checks, 0);
        QCOMPARE(port().messages().size(), toldBefore);
        QCOMPARE(counter(second), stored);
    }

    // The list's window closed by the window system while a row is open (its
    // close box, or the close key with the row as the active window): the
    // row is left as Escape leaves it, unchecked and unwritten, and the
    // window closes; the same in a frame's child by its own close box, and
    // with the program's main window around the list closed (its close box,
    // its Exit), which then closes as it does without a row open, its
    // children first. The row runs inside an event loop, as in the program.
    void theWindowSystemsCloseLeavesTheRowUncheckedAndCloses()
    {
        int checks = 0;
        BrowseMember def = countingYearChecks(checks);
        addCounter(2024, 12);
        enum class By { ListsCloseBox, RowsCloseKey, ChildsCloseBox, MainWindowsCloseBox, MainWindowsExit };
        for (const By by : {By::ListsCloseBox, By::RowsCloseKey, By::ChildsCloseBox, By::MainWindowsCloseBox,
                            By::MainWindowsExit}) {
            const bool inFrame = by == By::MainWindowsCloseBox || by == By::MainWindowsExit;
            QMdiArea area;
            std::optional<MainFrame> frame;
            std::unique_ptr<MaintenanceBrowse> list(openMaintenanceBrowse(ctx(), def, nullptr, {}));
            const QPointer<MaintenanceBrowse> shown(list.get());
            QPointer<QMdiSubWindow> child;
            if (by == By::ChildsCloseBox) {
                area.resize(900, 600);
                area.show();
                child = area.addSubWindow(list.get());
                child->setAttribute(Qt::WA_DeleteOnClose, false);   // the test keeps what it looks at
                child->resize(600, 400);
                child->show();
                QVERIFY(QTest::qWaitForWindowExposed(&area));
            } else if (inFrame) {
                frame.emplace();
                frame->resize(900, 600);
                frame->show();
                QVERIFY(QTest::qWaitForWindowExposed(&*frame));
                frame->openChild(list.release(), QStringLiteral("BrwCounters"));   // the frame owns it
            } else {
                list->show();
                QVERIFY(QTest::qWaitForWindowExposed(list.get()));
            }
            shown->browse().setCurrentRow(0);
            const std::size_t toldBefore = port().messages().size();
            test::driveModal<RowEditor>([&](RowEditor& row) {
                type(row.cell(HDSEQ::YEAR), QStringLiteral("2200"));
                type(row.cell(HDSEQ::SEQNUMB), QStringLiteral("21"));
                checks = 0;
                if (by == By::ListsCloseBox) shown->windowHandle()->close();
                if (by == By::RowsCloseKey) row.windowHandle()->close();
                if (by == By::ChildsCloseBox)
                    QTest::mouseClick(area.windowHandle(), Qt::LeftButton, {},
                                      child->mapTo(&area, closeBoxOf(*child).center()));
                if (by == By::MainWindowsCloseBox) frame->windowHandle()->close();
                if (by == By::MainWindowsExit) frame->close();   // as File > Exit closes it
                QTRY_VERIFY(!row.isVisible());
            });
            Response response = Response::Completed;
            QEventLoop program;
            QTimer::singleShot(0, &program, [&] {
                response = shown->run(Request::Change);
                program.quit();
            });
            program.exec();
            QCOMPARE(response, Response::Cancelled);
            if (by == By::ChildsCloseBox) {
                QTRY_VERIFY(!child || !child->isVisible());
            } else if (inFrame) {
                QTRY_VERIFY(!frame->isVisible());
                QTRY_VERIFY(!shown);
            } else {
                QTRY_VERIFY(!shown->isVisible());
            }
            QCOMPARE(checks, 0);
            QCOMPARE(port().messages().size(), toldBefore);
            QCOMPARE(counter(2024), std::optional<std::uint32_t>(12));
            if (child) list.release();   // the child owns it
        }
    }

    // Leaving a cell for another runs its check; the focus goes back.
    void aCellsCheckAsItIsLeft()
    {
        std::unique_ptr<MaintenanceBrowse> list(openMaintenanceBrowse(ctx(), counters(), nullptr, {}));
        list->show();
        test::driveModal<RowEditor>([&](RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            QLineEdit* year = row.cell(HDSEQ::YEAR);
            QTRY_VERIFY(year->hasFocus());
            type(year, QStringLiteral("3000"));
            row.cell(HDSEQ::SEQNUMB)->setFocus();
            QTRY_COMPARE(lastText(), QString::fromUtf8(kLate));
            QTRY_VERIFY(year->hasFocus());
            QTRY_COMPARE(year->selectedText(), QStringLiteral("3000"));
            QTest::keyClick(year, Qt::Key_Escape);
        });
        QCOMPARE(list->run(Request::Insert), Response::Cancelled);
        QCOMPARE(list->model().rowCount(), 0);
    }

    // A question a cell's check asked as the cell was left is not asked again
    // by Enter while the row's texts stand as they were when it passed, and
    // the row is written; a text changed since asks it again.
    void enterAsksACellsQuestionOncePerValue()
    {
        BrowseMember def = counters();
        int asked = 0;
        def.form.fields[1].check = [&](FormAccess& form, const QString&) -> std::optional<std::string> {
            ++asked;
            if (form.context().errors().port().message("Take this number?", "Question", Icon::Question,
                                                       Button::Yes | Button::No, Button::No) != Button::Yes)
                return std::string();
            return std::nullopt;
        };
        std::unique_ptr<MaintenanceBrowse> list(openMaintenanceBrowse(ctx(), def, nullptr, {}));
        list->show();
        test::driveModal<RowEditor>([&](RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            QLineEdit* year = row.cell(HDSEQ::YEAR);
            QLineEdit* number = row.cell(HDSEQ::SEQNUMB);
            type(year, QStringLiteral("2024"));
            QTest::keyClick(year, Qt::Key_Tab);
            QTRY_VERIFY(number->hasFocus());
            type(number, QStringLiteral("12"));
            port().answer(Button::Yes);
            year->setFocus();   // the number's cell left: asked
            QTRY_COMPARE(asked, 1);
            type(year, QStringLiteral("2025"));
            port().answer(Button::Yes);
            QTest::keyClick(year, Qt::Key_Return);   // another year: asked again
            QCOMPARE(asked, 2);
            QCOMPARE(row.response(), Response::Completed);
        });
        QCOMPARE(list->run(Request::Insert), Response::Completed);
        QCOMPARE(counter(2025), std::optional<std::uint32_t>(12));

        list->showRecord(list->model().rowid(0));
        test::driveModal<RowEditor>([&](RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            QLineEdit* number = row.cell(HDSEQ::SEQNUMB);
            number->setFocus();
            QTRY_VERIFY(number->hasFocus());
            type(number, QStringLiteral("13"));
            port().answer(Button::Yes);
            row.cell(HDSEQ::YEAR)->setFocus();
            QTRY_COMPARE(asked, 3);
            QTest::keyClick(row.cell(HDSEQ::YEAR), Qt::Key_Return);   // the row as it passed: not asked
            QCOMPARE(asked, 3);
            QCOMPARE(row.response(), Response::Completed);
        });
        QCOMPARE(list->run(Request::Change), Response::Completed);
        QCOMPARE(counter(2025), std::optional<std::uint32_t>(13));
        QCOMPARE(port().unusedAnswers(), std::size_t{0});
    }

    // A cell's check may fill another cell and send the focus on, or send
    // it back to a cell that wants a value first, saying so.
    void aCheckMovesTheFocusOnOrBack()
    {
        BrowseMember def = counters();
        def.form.fields[0].check = [](FormAccess& form, const QString& text) -> std::optional<std::string> {
            if (text.trimmed() == QLatin1String("2024")) form.setText(HDSEQ::SEQNUMB, QStringLiteral("7"));
            form.moveTo(HDSEQ::SEQNUMB);
            return std::nullopt;
        };
        def.form.fields[1].check = [](FormAccess& form, const QString&) -> std::optional<std::string> {
            if (form.text(HDSEQ::YEAR).trimmed().isEmpty() || form.text(HDSEQ::YEAR).trimmed() == QLatin1String("0")) {
                form.moveTo(HDSEQ::YEAR);
                return std::string();
            }
            return std::nullopt;
        };
        std::unique_ptr<MaintenanceBrowse> list(openMaintenanceBrowse(ctx(), std::move(def), nullptr, {}));
        list->show();
        test::driveModal<RowEditor>([&](RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            QLineEdit* year = row.cell(HDSEQ::YEAR);
            QLineEdit* number = row.cell(HDSEQ::SEQNUMB);
            type(year, QString());
            type(number, QStringLiteral("5"));
            QTest::keyClick(number, Qt::Key_Return);
            QCOMPARE(lastText(), QStringLiteral("A value is required for: Year"));
            QCOMPARE(row.focusWidget(), year);
            QCOMPARE(row.response(), Response::Cancelled);

            type(year, QStringLiteral("2024"));
            QTRY_VERIFY(year->hasFocus());
            number->setFocus();
            QTRY_COMPARE(number->text().trimmed(), QStringLiteral("7"));
            QCOMPARE(row.focusWidget(), number);
            QTest::keyClick(number, Qt::Key_Return);
        });
        QCOMPARE(list->run(Request::Insert), Response::Completed);
        QCOMPARE(counter(2024), std::optional<std::uint32_t>(7));
    }

    // Tab and Shift+Tab leave a cell on or back, its check told which way;
    // a closed cell is passed over and left unchecked; a check may tell
    // several messages, each under its own caption, and keep the cell.
    void tabMovesOnOrBackPassingClosedCells()
    {
        BrowseMember def = counters();
        def.format = "24R(2)|M~Year~@n_4@20R(2)|M~Flk~@n_4@30R(2)|M~Seq No~@n_6@";
        def.queue = {HDSEQ::YEAR, HDSEQ::HRDNUMB, HDSEQ::SEQNUMB};
        FormField flock{HDSEQ::HRDNUMB, QStringLiteral("Flock"), QString()};
        flock.openWhile = [](FormAccess& form) { return form.text(HDSEQ::YEAR).trimmed().isEmpty(); };
        flock.check = [](FormAccess&, const QString&) -> std::optional<std::string> { return std::string("closed"); };
        def.form.fields.insert(def.form.fields.begin() + 1, flock);
        std::vector<bool> backs;
        def.form.fields[2].check = [&backs](FormAccess& form, const QString& text) -> std::optional<std::string> {
            backs.push_back(form.leavingBack());
            if (text.trimmed() != QLatin1String("0")) return std::nullopt;
            form.context().errors().port().message("Zero is no number", "First", Icon::Exclamation, Button::Ok);
            form.context().errors().port().message("Type another", "Second", Icon::Exclamation, Button::Ok);
            return std::string();
        };
        std::unique_ptr<MaintenanceBrowse> list(openMaintenanceBrowse(ctx(), std::move(def), nullptr, {}));
        list->show();
        test::driveModal<RowEditor>([&](RowEditor& row) {
            QLineEdit* year = row.cell(HDSEQ::YEAR);
            QLineEdit* flockCell = row.cell(HDSEQ::HRDNUMB);
            QLineEdit* number = row.cell(HDSEQ::SEQNUMB);
            type(year, QStringLiteral("2024"));
            QTest::keyClick(year, Qt::Key_Tab);
            QVERIFY(!flockCell->isEnabled());
            QCOMPARE(row.focusWidget(), number);
            type(number, QStringLiteral("0"));
            const auto before = port().messages().size();
            QTest::keyClick(number, Qt::Key_Backtab);
            QCOMPARE(port().messages().size(), before + 2);
            QCOMPARE(port().messages()[before].caption, std::string("First"));
            QCOMPARE(port().messages()[before + 1].caption, std::string("Second"));
            QCOMPARE(row.focusWidget(), number);
            type(number, QStringLiteral("4"));
            QTest::keyClick(number, Qt::Key_Backtab);
            QCOMPARE(row.focusWidget(), year);
            QCOMPARE(backs, (std::vector<bool>{true, true}));
            QTest::keyClick(year, Qt::Key_Return);
        });
        QCOMPARE(list->run(Request::Insert), Response::Completed);
        QCOMPARE(counter(2024), std::optional<std::uint32_t>(4));
    }

    // A cell of the row's key, protected on a change, is typed on a new row
    // only: a listed row opens on its next cell, the key neither typed nor
    // checked, and is written with the key as it was.
    void aKeyCellIsTypedOnANewRowOnly()
    {
        BrowseMember def = counters();
        int yearChecks = 0;
        def.form.fields[0].protectedOnChange = true;
        def.form.fields[0].check = [&yearChecks](FormAccess&, const QString&) -> std::optional<std::string> {
            ++yearChecks;
            return std::nullopt;
        };
        addCounter(2024, 12);
        std::unique_ptr<MaintenanceBrowse> list(openMaintenanceBrowse(ctx(), std::move(def), nullptr, {}));
        list->show();
        test::driveModal<RowEditor>([&](RowEditor& row) {
            QLineEdit* year = row.cell(HDSEQ::YEAR);
            QVERIFY(!year->isEnabled());
            QCOMPARE(year->text().trimmed(), QStringLiteral("2024"));
            QCOMPARE(row.focusWidget(), row.cell(HDSEQ::SEQNUMB));
            QTest::keyClick(row.focusWidget(), Qt::Key_Backtab);   // nowhere to go back to
            QCOMPARE(row.focusWidget(), row.cell(HDSEQ::SEQNUMB));
            type(row.cell(HDSEQ::SEQNUMB), QStringLiteral("13"));
            QTest::keyClick(row.focusWidget(), Qt::Key_Return);
        });
        list->showRecord(list->model().rowid(0));
        QCOMPARE(list->run(Request::Change), Response::Completed);
        QCOMPARE(counter(2024), std::optional<std::uint32_t>(13));
        QCOMPARE(yearChecks, 0);

        test::driveModal<RowEditor>([&](RowEditor& row) {
            QVERIFY(row.cell(HDSEQ::YEAR)->isEnabled());
            QCOMPARE(row.focusWidget(), row.cell(HDSEQ::YEAR));
            type(row.cell(HDSEQ::YEAR), QStringLiteral("2025"));
            type(row.cell(HDSEQ::SEQNUMB), QStringLiteral("1"));
            QTest::keyClick(row.cell(HDSEQ::SEQNUMB), Qt::Key_Return);
        });
        QCOMPARE(list->run(Request::Insert), Response::Completed);
        QCOMPARE(counter(2025), std::optional<std::uint32_t>(1));
        QVERIFY(yearChecks > 0);
    }

    // Enter on a cell whose value opens a later one: that cell's check
    // refuses, and the focus is in it, open, so that what is typed next
    // goes where the message asked for it, not into the cell left.
    void enterRefusedByACellItOpenedPutsTheFocusThere()
    {
        BrowseMember def = counters();
        def.format = "24R(2)|M~Year~@n_4@20R(2)|M~Flk~@n_4@30R(2)|M~Seq No~@n_6@";
        def.queue = {HDSEQ::YEAR, HDSEQ::HRDNUMB, HDSEQ::SEQNUMB};
        FormField flock{HDSEQ::HRDNUMB, QStringLiteral("Flock"), QString()};
        flock.openWhile = [](FormAccess& form) { return form.text(HDSEQ::YEAR).trimmed() == QLatin1String("2025"); };
        flock.check = [](FormAccess&, const QString& text) -> std::optional<std::string> {
            // The flock this year's sequence belongs to; the one proposed is not it.
            if (text.trimmed() != QLatin1String("3")) return std::string("Type the flock");
            return std::nullopt;
        };
        def.form.fields.insert(def.form.fields.begin() + 1, flock);
        std::unique_ptr<MaintenanceBrowse> list(openMaintenanceBrowse(ctx(), std::move(def), nullptr, {}));
        list->show();
        test::driveModal<RowEditor>([&](RowEditor& row) {
            QLineEdit* year = row.cell(HDSEQ::YEAR);
            QLineEdit* flockCell = row.cell(HDSEQ::HRDNUMB);
            QVERIFY(!flockCell->isEnabled());
            type(year, QStringLiteral("2025"));
            QTest::keyClick(year, Qt::Key_Return);
            QCOMPARE(lastText(), QStringLiteral("Type the flock"));
            QVERIFY(flockCell->isEnabled());
            QTRY_COMPARE(row.focusWidget(), flockCell);
            const auto told = port().messages().size();
            type(flockCell, QStringLiteral("3"));
            QTest::keyClick(flockCell, Qt::Key_Tab);
            QCOMPARE(port().messages().size(), told);
            QCOMPARE(row.focusWidget(), row.cell(HDSEQ::SEQNUMB));
            QTest::keyClick(row.focusWidget(), Qt::Key_Escape);
        });
        QCOMPARE(list->run(Request::Insert), Response::Cancelled);
    }

    // Tab past the last cell writes the row and starts a further new one;
    // Escape there keeps what was written. After a changed row the one
    // under it is edited.
    void tabPastTheLastCellGoesOnToAFurtherRow()
    {
        // The window's count of the rows follows each row written, while the next is typed.
        BrowseMember def = counters();
        def.summaries = {{QStringLiteral("Years .:"), [](DataContext& ctx, const void*) {
                              auto c = ctx.access<HDATA01E>();
                              c->clear();
                              int n = 0;
                              for (c->setOrder(HDSEQ::FLKNUMBYEARDK); c->next() == 0;) ++n;
                              return QString::number(n);
                          }}};
        std::unique_ptr<MaintenanceBrowse> list(openMaintenanceBrowse(ctx(), def, nullptr, {}));
        list->show();
        int rows = 0;
        std::vector<QString> counted;
        test::driveModal<RowEditor>([&](RowEditor& row) {
            ++rows;
            counted.push_back(list->summary(0, 0)->text());
            QLineEdit* number = row.cell(HDSEQ::SEQNUMB);
            if (rows == 3) return QTest::keyClick(number, Qt::Key_Escape);
            type(row.cell(HDSEQ::YEAR), QString::number(2023 + rows));
            type(number, QString::number(rows));
            QTest::keyClick(row.cell(HDSEQ::YEAR), Qt::Key_Tab);
            QTest::keyClick(number, Qt::Key_Tab);
        });
        QCOMPARE(list->run(Request::Insert), Response::Completed);
        QCOMPARE(rows, 3);
        QCOMPARE(counted, (std::vector<QString>{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(counter(2024), std::optional<std::uint32_t>(1));
        QCOMPARE(counter(2025), std::optional<std::uint32_t>(2));
        QCOMPARE(list->model().rowCount(), 2);

        std::vector<QString> years;
        test::driveModal<RowEditor>([&](RowEditor& row) {
            years.push_back(row.cell(HDSEQ::YEAR)->text().trimmed());
            type(row.cell(HDSEQ::SEQNUMB), QStringLiteral("9"));
            QTest::keyClick(row.cell(HDSEQ::SEQNUMB), Qt::Key_Tab);
        });
        list->showRecord(list->model().rowid(0));
        QCOMPARE(list->run(Request::Change), Response::Completed);
        QCOMPARE(years.size(), std::size_t{2});
        QVERIFY(years[0] != years[1]);
        QCOMPARE(counter(2024), std::optional<std::uint32_t>(9));
        QCOMPARE(counter(2025), std::optional<std::uint32_t>(9));
    }

    // Down and Up write the row and edit the one under or above it, the
    // focus in the same column; Down from a new row starts a further one at
    // its first cell.
    void downAndUpGoOnInTheSameColumn()
    {
        std::unique_ptr<MaintenanceBrowse> list(openMaintenanceBrowse(ctx(), counters(), nullptr, {}));
        list->show();
        int rows = 0;
        test::driveModal<RowEditor>([&](RowEditor& row) {
            if (++rows == 3) return QTest::keyClick(row.cell(HDSEQ::YEAR), Qt::Key_Escape);
            QCOMPARE(row.focusWidget(), row.cell(HDSEQ::YEAR));
            type(row.cell(HDSEQ::YEAR), QString::number(2023 + rows));
            type(row.cell(HDSEQ::SEQNUMB), QString::number(rows));
            QTest::keyClick(row.cell(HDSEQ::SEQNUMB), Qt::Key_Down);
        });
        QCOMPARE(list->run(Request::Insert), Response::Completed);
        QCOMPARE(rows, 3);
        QCOMPARE(list->model().rowCount(), 2);

        // From the second row Up goes to the first, whose Escape keeps both.
        std::vector<int> seen;
        test::driveModal<RowEditor>([&](RowEditor& row) {
            seen.push_back(list->browse().currentRow());
            QCOMPARE(row.focusWidget(), seen.size() == 1 ? row.cell(HDSEQ::YEAR) : row.cell(HDSEQ::SEQNUMB));
            if (seen.size() == 2) return QTest::keyClick(row.cell(HDSEQ::SEQNUMB), Qt::Key_Escape);
            type(row.cell(HDSEQ::SEQNUMB), QStringLiteral("8"));
            QTest::keyClick(row.cell(HDSEQ::SEQNUMB), Qt::Key_Up);
        });
        list->showRecord(list->model().rowid(1));
        QCOMPARE(list->run(Request::Change), Response::Completed);
        QCOMPARE(seen, (std::vector<int>{1, 0}));
        QCOMPARE(list->model().rowCount(), 2);
    }

    // F4 runs a cell's lookup, its answer standing in the cell; a cell the
    // focus comes to fills itself once, not again as the focus comes back
    // from a message the hook showed.
    void f4LooksUpAndACellFillsItselfAsTheFocusComes()
    {
        BrowseMember def = counters();
        int entered = 0;
        def.form.fields[1].cellEnter = [&entered](FormAccess& form) {
            ++entered;
            form.context().errors().port().message("Reading", "Scale", Icon::Information, Button::Ok);
            if (form.text(HDSEQ::SEQNUMB).trimmed().toInt() == 0) form.setText(HDSEQ::SEQNUMB, QStringLiteral("7"));
        };
        def.form.fields[0].cellLookup = [](FormAccess& form) { form.setText(HDSEQ::YEAR, QStringLiteral("2030")); };
        std::unique_ptr<MaintenanceBrowse> list(openMaintenanceBrowse(ctx(), std::move(def), nullptr, {}));
        list->show();
        test::driveModal<RowEditor>([&](RowEditor& row) {
            QTRY_VERIFY(row.isActiveWindow());
            QLineEdit* year = row.cell(HDSEQ::YEAR);
            QTest::keyClick(year, Qt::Key_F4);
            QCOMPARE(year->text().trimmed(), QStringLiteral("2030"));
            QCOMPARE(row.focusWidget(), year);
            QCOMPARE(entered, 0);
            QTest::keyClick(year, Qt::Key_Tab);
            QTRY_COMPARE(entered, 1);
            QCOMPARE(row.cell(HDSEQ::SEQNUMB)->text().trimmed(), QStringLiteral("7"));
            QCOMPARE(row.focusWidget(), row.cell(HDSEQ::SEQNUMB));
            QTest::qWait(20);
            QCOMPARE(entered, 1);
            QTest::keyClick(row.cell(HDSEQ::SEQNUMB), Qt::Key_Return);
        });
        QCOMPARE(list->run(Request::Insert), Response::Completed);
        QCOMPARE(counter(2030), std::optional<std::uint32_t>(7));
    }

    // A cell entered fills its blank before the user types, once per
    // arrival: a refusal that keeps the user there leaves the cell as
    // typed, and Enter fills the cells never entered. A row none of whose
    // cells is open is not edited; with a form of
    // the member's own for Insert, Edit still edits in place.
    void aCellEnteredFillsItsBlankOnce()
    {
        BrowseMember def = counters();
        int entered = 0;
        def.form.fields[1].entering = [&entered](FormAccess& form) {
            ++entered;
            const QString now = form.text(HDSEQ::SEQNUMB).trimmed();
            if (now.isEmpty() || now == QLatin1String("0")) form.setText(HDSEQ::SEQNUMB, QStringLiteral("1"));
        };
        def.form.fields[1].check = [](FormAccess&, const QString& text) -> std::optional<std::string> {
            if (text.trimmed().isEmpty()) return std::string("Type a number");
            return std::nullopt;
        };
        bool open = true;
        for (FormField& f : def.form.fields) f.openWhile = [&open](FormAccess&) { return open; };
        int formRuns = 0;
        def.runForm = [&formRuns](DataContext&, Request, std::int64_t, std::int64_t*, QWidget*) {
            ++formRuns;
            return Response::Cancelled;
        };
        addCounter(2024);
        std::unique_ptr<MaintenanceBrowse> list(openMaintenanceBrowse(ctx(), std::move(def), nullptr, {}));
        list->show();
        test::driveModal<RowEditor>([&](RowEditor& row) {
            QLineEdit* year = row.cell(HDSEQ::YEAR);
            QLineEdit* number = row.cell(HDSEQ::SEQNUMB);
            QCOMPARE(entered, 0);
            QTest::keyClick(year, Qt::Key_Tab);
            QCOMPARE(row.focusWidget(), number);
            QCOMPARE(number->text(), QStringLiteral("1"));
            type(number, QString());
            QTest::keyClick(number, Qt::Key_Backtab);
            QCOMPARE(lastText(), QStringLiteral("Type a number"));
            QCOMPARE(row.focusWidget(), number);
            QCOMPARE(number->text(), QString());
            QCOMPARE(entered, 1);
            type(number, QStringLiteral("6"));
            QTest::keyClick(number, Qt::Key_Return);
        });
        QCOMPARE(list->run(Request::Change), Response::Completed);
        QCOMPARE(counter(2024), std::optional<std::uint32_t>(6));
        QCOMPARE(formRuns, 0);
        QCOMPARE(list->run(Request::Insert), Response::Cancelled);
        QCOMPARE(formRuns, 1);

        // Enter at once: the cell never entered takes its default first.
        {
            auto c = ctx().access<HDATA01E>();
            c->setPhysicalOrder();
            QCOMPARE(c->next(), 0);
            c.rec().SEQNUMB = 0;
            QCOMPARE(c->update(), 0);
        }
        list->browse().refresh();
        test::driveModal<RowEditor>([&](RowEditor& row) { QTest::keyClick(row.cell(HDSEQ::YEAR), Qt::Key_Return); });
        QCOMPARE(list->run(Request::Change), Response::Completed);
        QCOMPARE(counter(2024), std::optional<std::uint32_t>(1));

        open = false;
        int edits = 0;
        test::driveModal<RowEditor>([&](RowEditor& row) {
            ++edits;
            row.reject();
        });
        QCOMPARE(list->run(Request::Change), Response::Cancelled);
        QCOMPARE(edits, 0);
    }
};

VLK_QTEST_MAIN(RowEditorTest)
#include "roweditor_test.moc"
