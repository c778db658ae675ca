// The catalogue's windows on a real data set, opened from the procedure
// registry as the System menu opens them.
#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

#include "codes/catalogue.h"
#include "codes/catalogueimport.h"
#include "codes/ui/codesprocedures.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "runtime/fixedstring.h"
#include "support/cancelonworker.h"
#include "support/qtprocedurehost.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtransactionguard.h"
#include "support/tempdir.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "ui/procedureregistry.h"
#include "ui/qtuserport.h"
#include "ui/updateform.h"

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

// The texts the program shows, word for word.
const std::string kFieldTypeWarning =
    "The Valid Field Types are:\r\"SHORT\", \"USHORT\", \"LONG\", \"ULONG\", \"REAL\", \"SREAL\", \"DECIMAL\",\r"
    "\"STRING\", \"CSTRING\", \"PSTRING\", \"MEMO\", \"DATE\", \"TIME\", \"BYTE\", \"UNKNOWN\"";
const std::string kAliasBaseUnreadable = "Unable to read Table Definition Record:";
const std::string kAliasNameTaken = "There is already a Table with the Alias Name";
const std::string kMissingRelatedField = "There is not a Field Definition record with the entered Prefix/Name";
const std::string kSumOfNonNumber = "Only Numerical Fields can be Averaged or Summed";

using Host = test::QtProcedureHost;

// A file that defines one table with one field.
constexpr const char* AnimalsTxd = "ADATA01A FILE,DRIVER('TOPSPEED'),PRE(ADAMD) !Animals\r\n!\r\nRECORD\r\n"
                                   "  USE(ADAMD:ANIMNUMB)\r\nANIMNUMB ULONG\r\n !!> IDENT(1),PICTURE(@n10)\r\n";

QPushButton* buttonNamed(QWidget& window, const QString& text)
{
    for (auto* button : window.findChildren<QPushButton*>())
        if (button->text() == text) return button;
    return nullptr;
}

}  // namespace

class CatalogueWindowsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::QtDataSet> set_;
    DataContext& ctx() { return *set_->ctx; }

    std::int64_t tableRowid(const char* label)
    {
        auto t = ctx().access<GDATA00C>();
        t->clear();
        t.rec().TABNAME = label;
        return t->fetch(GDTAB::TABNAMEK) == 0 ? t->currentRowid() : 0;
    }
    std::unique_ptr<MaintenanceBrowse> open()
    {
        ProcedureRegistry registry;
        codes::registerCatalogueProcedures(registry);
        const auto* factory = registry.window(QStringLiteral("BrwTableDefinitions"));
        if (!factory) return nullptr;
        Host host(*set_);
        return std::unique_ptr<MaintenanceBrowse>(dynamic_cast<MaintenanceBrowse*>((*factory)(host, {})));
    }

    // Where VLK_SCREENSHOTS points, or empty.
    static QString shots()
    {
        const char* folder = std::getenv("VLK_SCREENSHOTS");
        return folder && *folder ? QString::fromUtf8(folder) : QString();
    }
    static void shoot(QWidget& window, const char* name)
    {
        if (shots().isEmpty()) return;
        window.show();
        QCoreApplication::processEvents();
        QVERIFY(window.grab().save(shots() + QLatin1Char('/') + QString::fromUtf8(name)));
    }
    // Starts an import through `start`, the question answered Yes and `txd`
    // the file chosen.
    void importBy(const std::function<void()>& start, const char* txd)
    {
        test::TempDir folder("txd");
        const auto file = folder.path() / "PROGRAM.TXD";
        test::writeFile(file, txd);
        set_->port.answer(Button::Yes);
        set_->port.answerFile(file);
        start();
        QCOMPARE(set_->port.unusedAnswers(), std::size_t{0});
    }
    // Clicks an Import button of the browse.
    void importThrough(MaintenanceBrowse& browse, const QString& button, const char* txd)
    {
        importBy([&] { buttonNamed(browse, button)->click(); }, txd);
    }
    static void focus(QWidget* widget, QEvent::Type type)
    {
        QFocusEvent event(type, Qt::TabFocusReason);
        QCoreApplication::sendEvent(widget, &event);
    }

private slots:
    void init() { set_ = std::make_unique<test::QtDataSet>("catalogue"); }
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    // Insert numbers the new table after the highest; Edit changes it; a
    // duplicate prefix is refused with the form left open; Delete removes it.
    void insertChangeAndDeleteATableDefinition()
    {
        auto browse = open();
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Table Records"));
        std::uint32_t highest = 0;
        {
            auto t = ctx().access<GDTABLES>();
            t->clear();
            t->setOrder(GDTABZ::TABNUMBK);
            QCOMPARE(t->previous(), 0);
            highest = t.rec().TABNUMB;
        }
        bool refused = false;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Table Definition record"));
            form.editor(GDTAB::TABNAME)->setText(QStringLiteral("MYTABLE"));
            form.editor(GDTAB::TABPREFIX)->setText(QStringLiteral("ADAMD"));
            form.checkBox(GDTAB::TABTYPE)->click();   // restricted
            form.editor(GDTAB::TABDESC)->setText(QStringLiteral("My own table"));
            shoot(form, "catalogue-table-form.png");
            form.okButton()->click();
            refused = form.isVisible() && set_->port.lastMessage().text.find("duplicate entry") != std::string::npos;
            form.editor(GDTAB::TABPREFIX)->setText(QStringLiteral("MYTAB"));
            form.okButton()->click();
        });
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        QVERIFY(refused);
        const std::int64_t mine = tableRowid("MYTABLE");
        QVERIFY(mine != 0);
        auto t = ctx().access<GDATA00C>();
        QCOMPARE(t->fetchRowid(mine), 0);
        QCOMPARE(t.rec().TABNUMB, highest + 1);
        QCOMPARE(t.rec().TABTYPE, std::uint8_t{1});
        QCOMPARE(browse->browse().currentRowid(), mine);

        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit the Table Definition record"));
            form.editor(GDTAB::TABDESC)->setText(QStringLiteral("My table"));
            form.okButton()->click();
        });
        QCOMPARE(browse->run(Request::Change), Response::Completed);
        QCOMPARE(t->fetchRowid(mine), 0);
        QCOMPARE(std::string(clip(t.rec().TABDESC)), std::string("My table"));

        set_->port.answer(Button::Yes);
        QCOMPARE(browse->run(Request::Delete), Response::Completed);
        QCOMPARE(tableRowid("MYTABLE"), std::int64_t{0});
    }

    // Add Alias copies the highlighted table's fields under a declared alias;
    // a name that is taken is refused with the warning and nothing is added.
    void addAnAliasAndMarkTables()
    {
        auto browse = open();
        QVERIFY(browse);
        const std::int64_t fields = tableRowid("GDATA00D");
        browse->showRecord(fields);
        QCOMPARE(browse->browse().currentRowid(), fields);
        QPushButton* addAlias = buttonNamed(*browse, QStringLiteral("Add &Alias"));
        QVERIFY(addAlias);

        QString shownName;
        test::driveModal<QDialog>([&](QDialog& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Add a new Alias Table Definition record"));
            const auto edits = dialog.findChildren<QLineEdit*>();
            QCOMPARE(edits.size(), 3);
            shownName = edits[0]->text();
            buttonNamed(dialog, QStringLiteral("&OK"))->click();   // the base table's own name
            QVERIFY(dialog.isVisible());
            QCOMPARE(QString::fromStdString(set_->port.lastMessage().text),
                     QString::fromStdString(kAliasNameTaken));
            edits[0]->setText(QStringLiteral("GDFIELDS"));
            edits[1]->setText(QStringLiteral("GDFLDZ"));
            buttonNamed(dialog, QStringLiteral("&OK"))->click();
        });
        addAlias->click();
        QCOMPARE(shownName, QStringLiteral("GDATA00D"));
        QVERIFY(tableRowid("GDFIELDS") != 0);
        QVERIFY(codes::resolveFieldName("GDFLDZ:PREFIXFIELD"));

        // The highlighted table gone meanwhile: the form says so and does not open.
        const std::int64_t breeds = tableRowid("GDATA01A");
        browse->showRecord(breeds);
        {
            auto gone = ctx().access<GDATA00C>();
            QCOMPARE(gone->fetchRowid(breeds), 0);
            QCOMPARE(gone->remove(), 0);
        }
        bool opened = false;
        setModalDriver([&](QDialog& dialog) {
            opened = true;
            dialog.reject();
        });
        set_->port.clear();
        addAlias->click();
        setModalDriver({});
        QVERIFY(!opened);
        QCOMPARE(set_->port.messages().size(), std::size_t{1});
        QCOMPARE(set_->port.lastMessage().caption, std::string("Warning"));
        QCOMPARE(set_->port.lastMessage().text.rfind(kAliasBaseUnreadable + "\r", 0), std::size_t{0});

        // A double click turns the mark over; Select All marks every table.
        browse->showRecord(fields);
        browse->member().doubleClick(*browse);
        auto t = ctx().access<GDATA00C>();
        QCOMPARE(t->fetchRowid(fields), 0);
        QCOMPARE(t.rec().TABSELECT, std::uint8_t{1});
        buttonNamed(*browse, QStringLiteral("Deselect All"))->click();
        QCOMPARE(t->fetchRowid(fields), 0);
        QCOMPARE(t.rec().TABSELECT, std::uint8_t{0});
        QCOMPARE(browse->browse().currentRowid(), fields);
    }

    // The field form refuses a name a report could not resolve and a sum of
    // text, and numbers the field it saves after the whole catalogue's highest.
    void insertAFieldDefinitionWithItsChecks()
    {
        auto browse = open();
        QVERIFY(browse);
        browse->showRecord(tableRowid("GDATA01A"));
        std::uint32_t highest = 0;
        {
            auto f = ctx().access<GDFIELDS>();
            f->clear();
            f->setOrder(GDFLDZ::FLDNUMBERK);
            QCOMPARE(f->previous(), 0);
            highest = f.rec().FLDNUMB;
        }
        std::vector<std::string> warnings;
        const auto driveForm = [&](UpdateForm& form) {
            form.editor(GDFLD::FLDNAME)->setText(QStringLiteral("EXTRA"));
            form.editor(GDFLD::DESCRIPTION)->setText(QStringLiteral("Extra field"));
            form.editor(GDFLD::FIELDTYPE)->setText(QStringLiteral("TEXT"));
            form.editor(GDFLD::FLDTYPE)->setText(QStringLiteral("S"));
            form.editor(GDFLD::SUMAVGFLD)->setText(QStringLiteral("S"));
            form.editor(GDFLD::PREFIXFIELD)->setText(QStringLiteral("GDBRD:BRDCODE"));
            form.editor(GDFLD::RELFIELD)->setText(QStringLiteral("GDBRD:BRDCODE' OR '1'='1"));
            form.okButton()->click();
            warnings.push_back(set_->port.lastMessage().text);
            form.editor(GDFLD::FIELDTYPE)->setText(QStringLiteral("STRING"));
            form.okButton()->click();
            warnings.push_back(set_->port.lastMessage().text);
            form.editor(GDFLD::RELFIELD)->setText(QStringLiteral("ADAMD:ANIMNUMB"));
            form.okButton()->click();
            warnings.push_back(set_->port.lastMessage().text);
            form.optionButton(GDFLD::SUMAVGFLD, QStringLiteral("N"))->click();
            form.optionButton(GDFLD::FLDSTATUS, QStringLiteral("I"))->click();
            form.okButton()->click();
            QVERIFY(form.isVisible());   // a batch insert stays open for the next
            form.cancelButton()->click();
        };
        // The form runs from the field list under the table list.
        const QString before = browse->summary(1, 0)->text();
        test::driveModal<UpdateForm>(driveForm);
        browse->following(0).run(Request::Insert);
        QCOMPARE(warnings.size(), std::size_t{3});
        QCOMPARE(browse->summary(1, 0)->text().trimmed().toInt(), before.trimmed().toInt() + 1);
        QCOMPARE(QString::fromStdString(warnings[0]), QString::fromStdString(kFieldTypeWarning));
        QCOMPARE(QString::fromStdString(warnings[1]), QString::fromStdString(kMissingRelatedField));
        QCOMPARE(QString::fromStdString(warnings[2]), QString::fromStdString(kSumOfNonNumber));
        auto table = ctx().access<GDATA00C>();
        QCOMPARE(table->fetchRowid(tableRowid("GDATA01A")), 0);
        auto f = ctx().access<GDATA00D>();
        f->clear();
        f.rec().TABNUMB = table.rec().TABNUMB;
        f.rec().FLDNAME = "EXTRA";
        QVERIFY2(f->fetch(GDFLD::TABNUMBFLDNAMEK) == 0, set_->port.lastMessage().text.c_str());
        QCOMPARE(f.rec().FLDNUMB, highest + 1);
        QCOMPARE(std::string(clip(f.rec().PREFIXFIELD)), std::string("GDBRD:BRDCODE"));
    }

    // On an insert the Table Prefix/Field entry fills itself when it gains
    // the focus blank, and an accepted type word sets a class not chosen yet.
    void aNewFieldFillsItsNameAndClass()
    {
        auto browse = open();
        QVERIFY(browse);
        browse->showRecord(tableRowid("GDATA01A"));
        QString filled;
        QString typeClass;
        QString chosenClass;
        setModalDriver([&](QDialog& dialog) {
            if (auto* form = dynamic_cast<UpdateForm*>(&dialog)) {
                shoot(*form, "catalogue-field-form.png");
                form->editor(GDFLD::FLDNAME)->setText(QStringLiteral("EXTRA"));
                focus(form->editor(GDFLD::PREFIXFIELD), QEvent::FocusIn);
                filled = form->editor(GDFLD::PREFIXFIELD)->text();
                form->editor(GDFLD::FIELDTYPE)->setText(QStringLiteral("DATE"));
                focus(form->editor(GDFLD::FIELDTYPE), QEvent::FocusOut);
                typeClass = form->editor(GDFLD::FLDTYPE)->text();
                QVERIFY(form->optionButton(GDFLD::FLDTYPE, QStringLiteral("D"))->isChecked());
                form->optionButton(GDFLD::FLDTYPE, QStringLiteral("S"))->click();
                form->editor(GDFLD::FIELDTYPE)->setText(QStringLiteral("TIME"));
                focus(form->editor(GDFLD::FIELDTYPE), QEvent::FocusOut);
                chosenClass = form->editor(GDFLD::FLDTYPE)->text();
                // The record started cleared: no status and no sum flag chosen.
                for (const char* status : {"I", "R", "S"})
                    QVERIFY(!form->optionButton(GDFLD::FLDSTATUS, QString::fromUtf8(status))->isChecked());
                for (const char* flag : {"A", "S", "N"})
                    QVERIFY(!form->optionButton(GDFLD::SUMAVGFLD, QString::fromUtf8(flag))->isChecked());
                form->cancelButton()->click();
            }
        });
        browse->following(0).run(Request::Insert);
        QCOMPARE(filled, QStringLiteral("GDBRD:EXTRA"));
        QCOMPARE(typeClass, QStringLiteral("D"));
        QCOMPARE(chosenClass, QStringLiteral("S"));
    }

    // The field list follows the highlighted table with its count and total
    // width; the TT and Sel columns show the red mark and the tick, and a
    // double click turns the tick over at once.
    void theFieldListFollowsTheHighlightedTable()
    {
        auto browse = open();
        QVERIFY(browse);
        QCOMPARE(browse->followingCount(), std::size_t{1});
        ListPane& fields = browse->following(0);
        for (const char* label : {"GDATA00C", "GDATA00D"}) {
            browse->showRecord(tableRowid(label));
            auto t = ctx().access<GDATA00C>();
            QCOMPARE(t->fetchRowid(tableRowid(label)), 0);
            const codes::FieldTotals totals = codes::fieldTotals(ctx(), t.rec().TABNUMB);
            QCOMPARE(fields.model().rowCount(), int(totals.fields));
            QCOMPARE(browse->summary(1, 0)->text().remove(QLatin1Char(',')).trimmed(), QString::number(totals.fields));
            QCOMPARE(browse->summary(1, 1)->text().remove(QLatin1Char(',')).trimmed(), QString::number(totals.width));
        }
        // Tables as the seed data has them, one of them restricted and marked.
        const std::int64_t tables = tableRowid("GDATA00C");
        {
            auto t = ctx().access<GDATA00C>();
            QCOMPARE(t->fetchRowid(tables), 0);
            t.rec().TABTYPE = 1;
            t.rec().TABSELECT = 0;
            QCOMPARE(t->update(), 0);
        }
        browse->showRecord(tables);
        browse->member().doubleClick(*browse);
        BrowseModel& model = browse->model();
        const int row = browse->browse().currentRow();
        const auto iconShown = [&](FieldId field) {
            return !model.data(model.index(row, browse->member().columnOf(field)), Qt::DecorationRole)
                        .value<QIcon>()
                        .isNull();
        };
        QVERIFY(iconShown(GDTAB::TABTYPE));
        QVERIFY(iconShown(GDTAB::TABSELECT));
        shoot(*browse, "catalogue-tables.png");
        browse->member().doubleClick(*browse);
        QVERIFY(!iconShown(GDTAB::TABSELECT));
    }

    // The table list's Import button runs the import: the question, the file dialog, the catalogue rebuilt from the file.
    void importFromTheTableList()
    {
        auto browse = open();
        QVERIFY(browse);
        importThrough(*browse, QStringLiteral("Im&port"), AnimalsTxd);
        QCOMPARE(set_->port.lastMessage().caption, std::string("Information..."));
        QVERIFY(tableRowid("ADATA01A") != 0);
        QCOMPARE(tableRowid("GDATA01A"), std::int64_t{0});
        QCOMPARE(browse->browse().currentRowid(), tableRowid("ADATA01A"));
    }

    // Each import runs on the list's worker: Close pressed there stops it,
    // the window closes with the catalogue as it was, and nothing is told.
    void closingAnImportPartWayKeepsTheCatalogue()
    {
        const std::int64_t breeds = tableRowid("GDATA01A");
        codes::markTable(ctx(), breeds, true);
        const std::int64_t animals = tableRowid("ADATA01A");
        QVERIFY(animals != 0);
        codes::markTable(ctx(), animals, true);
        const std::int64_t tables = ctx().access<GDATA00C>()->recordCount();
        const std::int64_t fields = ctx().access<GDATA00D>()->recordCount();
        for (const QString& button : {QStringLiteral("Im&port"), QStringLiteral("I&mport")}) {
            auto browse = open();
            QVERIFY(browse);
            browse->show();
            test::CancelAsWorkStarts stop;
            stop.press = [&] { browse->closeButton()->click(); };
            set_->port.clear();
            importThrough(*browse, button, AnimalsTxd);
            QTRY_VERIFY(!browse->isVisible());
            QCOMPARE(set_->port.messages().size(), std::size_t{1});   // the question alone
            QCOMPARE(tableRowid("GDATA01A"), breeds);
            QCOMPARE(tableRowid("ADATA01A"), animals);
            QCOMPARE(ctx().access<GDATA00C>()->recordCount(), tables);
            QCOMPARE(ctx().access<GDATA00D>()->recordCount(), fields);
        }
    }

    // The table import started by name, as the menu starts it: no window of
    // its own, the catalogue rebuilt from the file chosen.
    void importTablesStartedByName()
    {
        codes::registerTxdImportProcedures(ProcedureRegistry::instance());
        const auto* factory = ProcedureRegistry::instance().window(QStringLiteral("ImpTables"));
        QVERIFY(factory);
        Host host(*set_);
        QWidget* window = nullptr;
        importBy([&] { window = (*factory)(host, {}); }, AnimalsTxd);
        QVERIFY(!window);
        QCOMPARE(set_->port.lastMessage().caption, std::string("Information..."));
        QVERIFY(tableRowid("ADATA01A") != 0);
        QCOMPARE(tableRowid("GDATA01A"), std::int64_t{0});
    }

    // The field list's Import refreshes the marked tables' fields from the
    // file, and the list and its totals show what the file holds.
    void importFieldsFromTheFieldList()
    {
        auto browse = open();
        QVERIFY(browse);
        const std::int64_t breeds = tableRowid("GDATA01A");
        codes::markTable(ctx(), breeds, true);
        browse->showRecord(breeds);
        QVERIFY(browse->following(0).model().rowCount() > 1);
        importThrough(*browse, QStringLiteral("I&mport"),
                      "GDATA01A FILE,DRIVER('TOPSPEED'),PRE(GDBRD) !Breeds\r\n!\r\nRECORD\r\n"
                      "  USE(GDBRD:BRDCODE)\r\nBRDCODE STRING(3)\r\n !!> IDENT(1),PICTURE(@s3)\r\n");
        QCOMPARE(browse->following(0).model().rowCount(), 1);
        QCOMPARE(browse->summary(1, 0)->text().trimmed(), QStringLiteral("1"));
        QCOMPARE(browse->summary(1, 1)->text().trimmed(), QStringLiteral("3"));
    }

    // The file dialog of the import as the user sees it.
    void importDialogScreenshot()
    {
        if (shots().isEmpty()) QSKIP("VLK_SCREENSHOTS not set");
        ui::QtUserPort port;
        setModalDriver([&](QDialog& dialog) {
            shoot(dialog, "catalogue-import-dialog.png");
            dialog.reject();
        });
        QVERIFY(!port.chooseFile(codes::TxdDialogCaption, set_->dir.path(), codes::TxdDialogFilter, false));
    }
};

VLK_QTEST_MAIN(CatalogueWindowsTest)
#include "cataloguewindows_test.moc"
