// Rows a form keeps in its state until it writes: a list on a tab of the
// form with its Insert, Edit and Delete, the highlighted row's remarks, a
// tab titled or hidden as the form stands; fields the rules hide, and a
// field's button the rules show or take away. The list itself lays out its
// columns as a list format says, the groups' headings above them.
#include "ui/updateform.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <memory>

#include "dictionary/generated/HDATA01A.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

// What the form keeps: the reasons noted so far, and whether they apply.
struct NotesState {
    std::vector<QString> notes;
    bool shown = true;
    int runs = 0;
};

NotesState& notes(UpdateForm& f)
{
    return f.state<NotesState>();
}

FormDefinition notedFlocks()
{
    FormDefinition def;
    def.member.table = &HDATA01A::decl();
    def.member.procedure = "UpdNotedFlocks";
    def.insertCaption = QStringLiteral("Add a new Flock record");
    FormField name{HDHBS::HERDNAME, QStringLiteral("Flock Name .:"), QString()};
    name.button = FieldButton{QStringLiteral("Fill"), QString(), [](UpdateForm&) {}};
    FormField surname{HDHBS::MGRSURNAME, QStringLiteral("Manager's Surname .:"), QString()};
    def.fields = {name, surname};
    def.looks = [](UpdateForm& f, const FormField& field) {
        FieldLook look;
        if (field.field.index == HDHBS::MGRSURNAME.index) look.hidden = !notes(f).shown;
        if (field.field.index == HDHBS::HERDNAME.index) look.button = notes(f).shown;
        return look;
    };
    HeldList list;
    list.tab = QStringLiteral("Notes");
    list.format = "[20L(2)|M~Code~@s3@80L(2)|M~Note~@s30@]|M~Noted~";
    list.rows = [](UpdateForm& f) {
        std::vector<ListRow> rows;
        for (const QString& n : notes(f).notes) rows.push_back(ListRow{{n.left(1), n}});
        return rows;
    };
    list.run = [](UpdateForm& f, Request request, int row) {
        NotesState& s = notes(f);
        ++s.runs;
        if (request == Request::Insert) s.notes.push_back(QStringLiteral("Note %1").arg(s.notes.size() + 1));
        if (request == Request::Change) s.notes[static_cast<std::size_t>(row)] += QStringLiteral(" (changed)");
        if (request == Request::Delete) s.notes.erase(s.notes.begin() + row);
    };
    list.remarks = [](UpdateForm& f, int row) { return QStringLiteral("About ") + notes(f).notes[static_cast<std::size_t>(row)]; };
    list.remarksLabel = QStringLiteral("Remarks .:");
    list.title = [](UpdateForm& f) -> std::optional<QString> {
        if (!notes(f).shown) return std::nullopt;
        return notes(f).notes.empty() ? QStringLiteral("Notes") : QStringLiteral("Noted");
    };
    def.heldLists = {list};
    return def;
}

int tabOf(UpdateForm& form, QWidget* control)
{
    for (int i = 0; i < form.tabs()->count(); ++i)
        if (form.tabs()->widget(i)->isAncestorOf(control)) return i;
    return -1;
}

}  // namespace

class HeldListsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;

private slots:
    void init() { set_ = std::make_unique<test::QtDataSet>("formlists"); }
    void cleanup()
    {
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    // The list shows the state's rows; its buttons change them and the form
    // shows them again, the highlighted row's remarks under the list; Edit
    // and Delete are greyed while there is nothing to edit.
    void theButtonsWorkOnTheRowsTheStateKeeps()
    {
        UpdateForm form(*set_->ctx, notedFlocks(), Request::Insert, 0, nullptr);
        HeldRowList* list = form.heldList(0);
        QVERIFY(list);
        QCOMPARE(list->rowCount(), 0);
        QVERIFY(!form.heldListButton(0, Request::Change)->isEnabled());
        QVERIFY(!form.runHeldList(0, Request::Delete));
        const int notesTab = tabOf(form, list);
        QCOMPARE(form.tabs()->tabText(notesTab), QStringLiteral("Notes"));

        QVERIFY(form.runHeldList(0, Request::Insert));
        QVERIFY(form.runHeldList(0, Request::Insert));
        QCOMPARE(list->rowCount(), 2);
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(list->text(1, 1), QStringLiteral("Note 2"));
        QCOMPARE(form.heldListRemarks(0)->toPlainText(), QStringLiteral("About Note 2"));
        QCOMPARE(form.tabs()->tabText(notesTab), QStringLiteral("Noted"));
        list->setCurrentRow(0);
        QCOMPARE(form.heldListRemarks(0)->toPlainText(), QStringLiteral("About Note 1"));
        QVERIFY(form.runHeldList(0, Request::Change));
        QCOMPARE(list->text(0, 1), QStringLiteral("Note 1 (changed)"));
        QVERIFY(form.runHeldList(0, Request::Delete));
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(list->text(0, 1), QStringLiteral("Note 2"));
        QCOMPARE(notes(form).runs, 4);

        // A double click edits, as Edit does.
        emit list->rowActivated(0);
        QCOMPARE(list->text(0, 1), QStringLiteral("Note 2 (changed)"));
    }

    // The rules hide a field's row and take its button away; the list's tab
    // goes with what the form holds.
    void theRulesHideFieldsButtonsAndTabs()
    {
        UpdateForm form(*set_->ctx, notedFlocks(), Request::Insert, 0, nullptr);
        form.show();
        QLineEdit* surname = form.editor(HDHBS::MGRSURNAME);
        QPushButton* fill = form.fieldButton(HDHBS::HERDNAME);
        QVERIFY(surname->isVisible());
        QVERIFY(fill->isVisible() && fill->isEnabled());
        notes(form).shown = false;
        form.refresh();
        QVERIFY(!surname->isVisible());
        QVERIFY(!fill->isVisible());
        QVERIFY(!form.tabs()->isTabVisible(tabOf(form, form.heldList(0))));
        notes(form).shown = true;
        form.refresh();
        QVERIFY(surname->isVisible());
        QVERIFY(fill->isVisible());
        QVERIFY(form.tabs()->isTabVisible(tabOf(form, form.heldList(0))));
    }

    // A view shows the rows with no buttons; the list lays its columns out
    // by the format, the group's heading over them, and keeps the row.
    void aViewOnlyShowsTheRows()
    {
        FormDefinition def = notedFlocks();
        UpdateForm form(*set_->ctx, def, Request::View, 0, nullptr);
        QVERIFY(!form.heldListButton(0, Request::Insert));
        QVERIFY(!form.runHeldList(0, Request::Insert));

        HeldRowList rows("[20L(2)|M~Code~@s3@80R(2)|M~Note~@s30@]|M~Noted~");
        rows.setRows({ListRow{{"A", "First"}}, ListRow{{"B", "Second"}}, ListRow{{"C", "Third"}}});
        QCOMPARE(rows.table()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Note"));
        QVERIFY(rows.table()->horizontalHeader()->sizeHint().height() >
                QHeaderView(Qt::Horizontal).sizeHint().height());
        QCOMPARE(rows.table()->model()->index(0, 1).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
                     Qt::AlignRight,
                 Qt::AlignRight);
        rows.setCurrentRow(2);
        rows.setRows({ListRow{{"A", "First"}}, ListRow{{"B", "Second"}}});
        QCOMPARE(rows.currentRow(), 1);
        QVERIFY(rows.table()->columnWidth(1) >= rows.dluX(80));
    }
};

VLK_QTEST_MAIN(HeldListsTest)
#include "heldlists_test.moc"
