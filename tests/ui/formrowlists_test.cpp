// What a form shows beside its fields, on a real data set: tabs and fields
// its rules show or hide as it stands, a list of another table ranged on
// what the form holds (its form run with the form's values stored first),
// and a list of the form's own rows edited in place, a refused cell staying
// in editing with the text as typed.
#include "ui/updateform.h"

#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"
#include "support/formfocus.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

struct Kept {
    QString kind;
    std::vector<QString> rows;
    std::uint16_t ranFor = 0;
};

constexpr FieldId kKind = heldField(0);

FormDefinition flockWithLists()
{
    FormDefinition def;
    def.member.table = &HDATA01A::decl();
    def.member.procedure = "UpdListedFlock";
    FormField number{HDHBS::HRDNUMB, QStringLiteral("Flock Number .:"), QString()};
    FormField kind{kKind, QStringLiteral("Kind .:"), QString()};
    kind.held = HeldValue{[](UpdateForm& f) { return f.state<Kept>().kind; },
                          [](UpdateForm& f, const QString& text) { f.state<Kept>().kind = text.trimmed(); }, 1};
    kind.leave = [](UpdateForm& f) {
        f.apply([](DataContext&, void*) {});
        return true;
    };
    FormField name{HDHBS::HERDNAME, QStringLiteral("Flock Name .:"), QString()};
    FormField extra{HDHBS::MGRSURNAME, QStringLiteral("Surname .:"), QString()};
    extra.tab = QStringLiteral("Extra");
    FormField left{HDHBS::MGRFIRSTNAME, QStringLiteral("First .:"), QString()};
    left.tab = QStringLiteral("Boxes");
    left.group = QStringLiteral("Left");
    FormField right{HDHBS::MGRTELNUMB, QStringLiteral("Telephone .:"), QString()};
    right.tab = QStringLiteral("Boxes");
    right.group = QStringLiteral("Right");
    right.groupBeside = true;
    FormField under{HDHBS::MGRFAXNUMB, QStringLiteral("Fax .:"), QString()};
    under.tab = QStringLiteral("Boxes");
    under.group = QStringLiteral("Under");
    def.fields = {number, kind, name, extra, left, right, under};
    def.looks = [](UpdateForm& f, const FormField& field) {
        FieldLook look;
        look.hidden = field.field.index == HDHBS::HERDNAME.index && f.state<Kept>().kind == "H";
        return look;
    };
    def.tabShown = [](UpdateForm& f, const QString& tab) {
        return tab != QStringLiteral("Extra") || f.state<Kept>().kind == "X";
    };

    auto breeds = std::make_shared<BrowseMember>();
    breeds->table = &HDATA01B::decl();
    breeds->procedure = "UpdListedFlock";
    breeds->format = "40L(2)|M~Breed~@s3@";
    breeds->queue = {HDHBT::BRDCODE, HDHBT::HRDNUMB};
    breeds->orders = {BrowseOrder{QString(), HDHBT::FLKNUMBBRDCODEK}};
    breeds->runForm = [](DataContext& ctx, Request, std::int64_t, std::int64_t*, QWidget* parent) {
        auto* form = dynamic_cast<UpdateForm*>(parent);
        form->state<Kept>().ranFor = ctx.access<HDATA01A>().rec().HRDNUMB;
        return Response::Cancelled;
    };
    def.lists = {FormList{QStringLiteral("Breeds"), QStringLiteral("Breeds of the flock"), breeds,
                          [](UpdateForm& f) {
                              const auto& flock = *static_cast<const HDHBS::Record*>(f.record());
                              return std::vector<BrowseCondition>{BrowseCondition(
                                  HDHBT::HRDNUMB, Compare::Equal, SqlValue(std::int64_t{flock.HRDNUMB}))};
                          }}};

    RowList rows;
    rows.tab = QStringLiteral("Rows");
    rows.columns = {RowColumn{QStringLiteral("Kept"), QStringLiteral("Text"), 10, true},
                    RowColumn{QString(), QStringLiteral("Length"), 4, false, true}};
    rows.count = [](UpdateForm& f) { return static_cast<int>(f.state<Kept>().rows.size()); };
    rows.text = [](UpdateForm& f, int row, int column) {
        const QString& text = f.state<Kept>().rows[static_cast<std::size_t>(row)];
        return column == 0 ? text : QString::number(text.size());
    };
    rows.edited = [](UpdateForm& f, int row, int, const QString& typed) {
        if (typed.trimmed().isEmpty()) {
            f.context().errors().port().message("Type something", "Warning", Icon::Information, Button::Ok);
            return false;
        }
        f.state<Kept>().rows[static_cast<std::size_t>(row)] = typed;
        return true;
    };
    rows.buttons = {RowButton{QStringLiteral("Add"), QStringLiteral("Add a row"),
                              [](UpdateForm& f) {
                                  f.state<Kept>().rows.push_back(QStringLiteral("new"));
                                  f.refresh();
                              }},
                    RowButton{QStringLiteral("Edit"), QStringLiteral("Edit the row")}};
    def.rows = rows;
    return def;
}

void addFlock(DataContext& ctx, std::uint16_t number)
{
    auto f = ctx.access<HDATA01A>();
    f->clear();
    f.rec().HRDNUMB = number;
    f.rec().HERDNAME = "Flock " + std::to_string(number);
    QCOMPARE(f->insert(), 0);
    auto b = ctx.access<HDATA01B>();
    for (const char* breed : {"DOP", "MER"}) {
        b->clear();
        b.rec().BRDNUMB = number * 10u + (breed[0] == 'D' ? 1u : 2u);
        b.rec().HRDNUMB = number;
        b.rec().BRDCODE = breed;
        QCOMPARE(b->insert(), 0);
    }
}

QPushButton* buttonOf(QWidget& window, const QString& text)
{
    for (QPushButton* b : window.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// The entry open over a cell of the list, or null.
QLineEdit* openCell(QTableView* list)
{
    for (QLineEdit* e : list->viewport()->findChildren<QLineEdit*>())
        if (e->isVisible()) return e;
    return nullptr;
}

int tabOf(QTabWidget* tabs, const QString& text)
{
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == text) return i;
    return -1;
}

}  // namespace

class FormRowListsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    DataContext& ctx() { return *set_->ctx; }

private slots:
    void init() { set_ = std::make_unique<test::QtDataSet>("formlists"); }
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    // The rules show the tab and hide the field as the form stands.
    void tabsAndFieldsShownAsTheFormStands()
    {
        UpdateForm form(ctx(), flockWithLists(), Request::Insert, 0, nullptr);
        form.show();
        const int extra = tabOf(form.tabs(), QStringLiteral("Extra"));
        QVERIFY(extra >= 0);
        QVERIFY(!form.tabs()->isTabVisible(extra));
        QVERIFY(form.editor(HDHBS::HERDNAME)->isVisibleTo(&form) || form.tabs()->currentIndex() != 0);
        test::typeInto(form.editor(kKind), QStringLiteral("X"));
        test::leaveFor(form.editor(kKind), form.editor(HDHBS::HRDNUMB));
        QVERIFY(form.tabs()->isTabVisible(extra));
        test::typeInto(form.editor(kKind), QStringLiteral("H"));
        test::leaveFor(form.editor(kKind), form.editor(HDHBS::HRDNUMB));
        QVERIFY(!form.tabs()->isTabVisible(extra));
        QVERIFY(!form.editor(HDHBS::HERDNAME)->isVisibleTo(&form));
    }

    // A tab too tall for the screen whose rows cannot stand in columns goes
    // on on the tab after it, and the form's rule for the tab shows and
    // hides both as the form stands.
    void aTabThatGoesOnOnTheNextTabFollowsItsRule()
    {
        FormDefinition def = flockWithLists();
        FormField first{HDHBS::MGREMAIL, QStringLiteral("Manager's E-mail .:"), QString()};
        first.tab = QStringLiteral("Extra");
        def.fields.push_back(first);
        for (int i = 1; i <= 30; ++i) {
            FormField held{heldField(i), QStringLiteral("Held %1 .:").arg(i), QString()};
            held.tab = QStringLiteral("Extra");
            held.held = HeldValue{[](UpdateForm&) { return QString(); }, [](UpdateForm&, const QString&) {}, 4};
            def.fields.push_back(held);
        }
        FormField last{HDHBS::BRDEMAIL, QStringLiteral("Breeder's E-mail .:"), QString()};
        last.tab = QStringLiteral("Extra");
        def.fields.push_back(last);
        UpdateForm form(ctx(), std::move(def), Request::Insert, 0, nullptr);
        form.show();
        const int extra = tabOf(form.tabs(), QStringLiteral("Extra"));
        const int next = tabOf(form.tabs(), QStringLiteral("Extra (2)"));
        QVERIFY(extra >= 0);
        QCOMPARE(next, extra + 1);
        QVERIFY(form.tabs()->widget(next)->isAncestorOf(form.editor(HDHBS::BRDEMAIL)));
        for (const char* kind : {"X", "H"}) {
            test::typeInto(form.editor(kKind), QString::fromLatin1(kind));
            test::leaveFor(form.editor(kKind), form.editor(HDHBS::HRDNUMB));
            QCOMPARE(form.tabs()->isTabVisible(next), form.tabs()->isTabVisible(extra));
            QCOMPARE(form.tabs()->isTabVisible(next), std::string_view(kind) == "X");
        }
    }

    // A group box beside the one before it stands on its row; the next below.
    void groupBoxesSideBySide()
    {
        UpdateForm form(ctx(), flockWithLists(), Request::Insert, 0, nullptr);
        form.show();
        test::showTabOf(form.editor(HDHBS::MGRFIRSTNAME));
        QCoreApplication::processEvents();
        const auto at = [&](FieldId field) { return form.editor(field)->mapTo(&form, QPoint()); };
        QCOMPARE(at(HDHBS::MGRTELNUMB).y(), at(HDHBS::MGRFIRSTNAME).y());
        QVERIFY(at(HDHBS::MGRTELNUMB).x() > at(HDHBS::MGRFIRSTNAME).x());
        QVERIFY(at(HDHBS::MGRFAXNUMB).y() > at(HDHBS::MGRFIRSTNAME).y());
    }

    // The list shows the breeds of the flock the form stands on, again as
    // the flock number changes, and its form runs with the number stored.
    void aListOfAnotherTableFollowsTheForm()
    {
        addFlock(ctx(), 3);
        addFlock(ctx(), 4);
        UpdateForm form(ctx(), flockWithLists(), Request::Insert, 0, nullptr);
        form.show();
        ListPane& breeds = form.list(0);
        QCOMPARE(breeds.model().rowCount(), 0);
        test::typeInto(form.editor(HDHBS::HRDNUMB), QStringLiteral("3"));
        test::typeInto(form.editor(kKind), QStringLiteral("A"));
        test::leaveFor(form.editor(kKind), form.editor(HDHBS::HRDNUMB));
        QCOMPARE(breeds.model().rowCount(), 2);
        test::typeInto(form.editor(HDHBS::HRDNUMB), QStringLiteral("4"));
        breeds.run(Request::Change);
        QCOMPARE(form.state<Kept>().ranFor, 4);
        QCOMPARE(breeds.model().rowCount(), 2);
        QCOMPARE(QString::fromStdString(std::get<std::string>(breeds.model().value(0, HDHBT::BRDCODE))),
                 QStringLiteral("DOP"));
    }

    // Rows are added by a button and edited in place; an empty text is
    // refused and the cell is edited again with it.
    void theFormsOwnRowsAreEditedInPlace()
    {
        auto& port = set_->port;
        UpdateForm form(ctx(), flockWithLists(), Request::Insert, 0, nullptr);
        form.show();
        QTableView* rows = form.rowList();
        QVERIFY(rows);
        test::showTabOf(rows);
        QCOMPARE(rows->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Kept\nText"));
        buttonOf(form, QStringLiteral("Add"))->click();
        buttonOf(form, QStringLiteral("Add"))->click();
        QCOMPARE(rows->model()->rowCount(), 2);
        QVERIFY(rows->model()->flags(rows->model()->index(0, 0)) & Qt::ItemIsEditable);
        QVERIFY(!(rows->model()->flags(rows->model()->index(0, 1)) & Qt::ItemIsEditable));

        rows->setCurrentIndex(rows->model()->index(1, 0));
        buttonOf(form, QStringLiteral("Edit"))->click();
        QLineEdit* cell = openCell(rows);
        QVERIFY(cell);
        cell->setText(QStringLiteral("sheep"));
        QTest::keyClick(cell, Qt::Key_Return);
        QTRY_COMPARE(form.state<Kept>().rows[1], QStringLiteral("sheep"));
        QCOMPARE(rows->model()->index(1, 1).data().toString(), QStringLiteral("5"));

        QVERIFY(!rows->model()->setData(rows->model()->index(0, 0), QStringLiteral("  ")));
        QCOMPARE(port.lastMessage().text, std::string("Type something"));
        QCOMPARE(form.state<Kept>().rows[0], QStringLiteral("new"));
        QTRY_VERIFY(openCell(rows));
        QCOMPARE(rows->model()->index(0, 0).data(Qt::EditRole).toString(), QStringLiteral("  "));
    }

    // A list of the form's rows with more columns than the form's own
    // fields need opens wide enough to show every column at the width it
    // was given, with no scroll to the side, where the screen has room.
    void theFormsOwnRowsOpenShowingEveryColumn()
    {
        FormDefinition def = flockWithLists();
        RowList& rows = *def.rows;
        rows.columns.clear();
        for (int c = 0; c < 6; ++c)
            rows.columns.push_back(RowColumn{QStringLiteral("Group"), QStringLiteral("Column %1").arg(c), 6});
        rows.columns.push_back(RowColumn{QStringLiteral("Treatment"), QStringLiteral("Remarks"), 20, true});
        rows.text = [](UpdateForm&, int, int) { return QString(); };
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTableView* list = form.rowList();
        test::showTabOf(list);
        QApplication::processEvents();
        QVERIFY2(list->horizontalHeader()->length() <= list->viewport()->width(),
                 qPrintable(QStringLiteral("columns %1 in %2, form %3").arg(list->horizontalHeader()->length())
                                .arg(list->viewport()->width()).arg(form.width())));
    }

    // A column of long texts narrower than its values widens to show them
    // whole, as rows are added and as a cell is edited, up to the characters
    // it shows.
    void aLongTextIsShownWholeInTheFormsOwnRows()
    {
        FormDefinition def = flockWithLists();
        RowList& rows = *def.rows;
        rows.columns = {RowColumn{QStringLiteral("Kept"), QStringLiteral("Text"), 10, true, false, 40},
                        RowColumn{QString(), QStringLiteral("Length"), 4, false, true}};
        UpdateForm form(ctx(), def, Request::Insert, 0, nullptr);
        form.show();
        QTableView* list = form.rowList();
        test::showTabOf(list);
        const int narrow = list->columnWidth(0);
        const QString description = QStringLiteral("Penicillin long acting injection for rot");
        QCOMPARE(description.size(), 40);
        form.state<Kept>().rows = {description};
        form.refresh();
        const auto shown = [&](const QString& text) {
            return list->columnWidth(0) >= list->fontMetrics().horizontalAdvance(text);
        };
        QVERIFY2(shown(description), qPrintable(QStringLiteral("%1 for %2 (was %3)")
                                                     .arg(list->columnWidth(0))
                                                     .arg(list->fontMetrics().horizontalAdvance(description))
                                                     .arg(narrow)));

        const QString longer = description + QStringLiteral(" and scald in wet ground");
        QVERIFY(list->model()->setData(list->model()->index(0, 0), longer));
        QVERIFY(shown(longer.left(40)));
        QVERIFY(!shown(longer));
    }
};

VLK_QTEST_MAIN(FormRowListsTest)
#include "formrowlists_test.moc"
