// The link windows on a real data set, opened from the procedure registry as
// the System menu opens them: subsets and links kept through their forms,
// the export, and the copies run through their window.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <fstream>
#include <memory>

#include "codes/isolinkprint.h"
#include "codes/isolinks.h"
#include "codes/ui/codesprocedures.h"
#include "codes/ui/isolinkcopywindow.h"
#include "codes/ui/dictionarylists.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/GDATA07B.h"
#include "dictionary/generated/GDATA07F.h"
#include "dictionary/generated/GDATA08A.h"
#include "dictionary/generated/GDATA08B.h"
#include "dictionary/generated/GDATA08C.h"
#include "runtime/relationmanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "support/exportfolder.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/maintenancebrowse.h"
#include "reportengine/headlesshost.h"
#include "ui/procedureregistry.h"
#include "ui/reportfonts.h"
#include "ui/reportpainter.h"
#include "ui/updateform.h"

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;

namespace {

// The texts the program shows, word for word.
const std::string kDestinationMissing = "Unable to Locate Destination Dictionary record";

using Host = test::QtProcedureHost;

// Matches the text with its mnemonic, so the copy button is "&Copy" here. The result is null when
// nothing matches, and the tests click it directly, so the text passed has to be the window's own.
QPushButton* button(QWidget& window, const QString& text)
{
    for (auto* b : window.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// The number in `field` of the row list `list` highlights; 0 with none.
std::uint32_t highlighted(ListPane& list, FieldId field)
{
    // A list without a current row and a row past the model's end both give 0, and so does a value
    // that is not an integer. The model's 64-bit value is narrowed to the 32 bits of the record
    // numbers.
    const int row = list.browse().currentRow();
    if (row < 0 || row >= list.model().rowCount()) return 0;
    const SqlValue v = list.model().value(row, field);
    return std::holds_alternative<std::int64_t>(v) ? static_cast<std::uint32_t>(std::get<std::int64_t>(v)) : 0;
}

// Used where the test drives a form as a plain QDialog and so has no field ids to ask it for; the
// tooltip identifies the field.
QLineEdit* editWithTip(QWidget& window, const QString& tip)
{
    for (auto* e : window.findChildren<QLineEdit*>())
        if (e->toolTip() == tip) return e;
    return nullptr;
}

}  // namespace

// The tests share the procedures registered once in initTestCase(), while the data set is new for
// each of them. They store records directly, open a window, work it through its buttons and forms,
// and read the tables again to see what was really kept. A button that opens a dialog returns when
// the dialog has closed, so its driver is installed before the click.
class IsoLinkWindowsTest : public QObject {
    Q_OBJECT
    std::unique_ptr<test::QtDataSet> set_;
    DataContext& ctx() { return *set_->ctx; }
    // Source of record numbers for dictionaries, items and user tables; raised before use, so the
    // first is 501. Since the three share it, no two records numbered from it are alike, and a
    // mixed-up link would be seen. Qt Test runs the tests on one object, so the count goes on from
    // test to test; they use the returned numbers, not literals.
    std::uint32_t number_ = 500;

    std::uint32_t addDictionary(const char* code, const char* version)
    {
        auto t = ctx().access<GDATA07A>();
        t->clear();
        t.rec().DICTNUMB = ++number_;
        t.rec().DICTCODE = code;
        t.rec().DICTVER = version;
        t.rec().DICTDESC = std::string("Dictionary ") + code;
        // 0 tells the caller that nothing was stored; a real number is above 500.
        if (t->insert() != 0) return 0;
        return t.rec().DICTNUMB;
    }
    std::uint32_t addItem(std::uint32_t dict, const char* number, const char* desc, std::uint16_t length)
    {
        auto t = ctx().access<GDATA07B>();
        t->clear();
        t.rec().DICTNUMB = dict;
        // DDINUMBER is the internal number that links hold and that this returns; DDINUMB below is
        // the number shown to the user, given here with its zeros as stored.
        t.rec().DDINUMBER = ++number_;
        t.rec().DDINUMB = number;
        t.rec().DDIDESC = desc;
        t.rec().DDILEN = length;
        if (t->insert() != 0) return 0;
        return t.rec().DDINUMBER;
    }
    std::unique_ptr<MaintenanceBrowse> open(const char* procedure)
    {
        const auto* factory = ProcedureRegistry::instance().window(QString::fromUtf8(procedure));
        if (!factory) return nullptr;
        Host host(*set_);
        return std::unique_ptr<MaintenanceBrowse>(dynamic_cast<MaintenanceBrowse*>((*factory)(host, {})));
    }
    void shoot(QWidget& window, const char* name)
    {
        const char* folder = std::getenv("VLK_SCREENSHOTS");
        if (!folder || !*folder) return;
        window.show();
        QCoreApplication::processEvents();
        window.grab().save(QString::fromUtf8(folder) + QLatin1Char('/') + QString::fromUtf8(name));
    }
    // The copy window for the source, driven by `drive` inside its own loop.
    void copyThrough(MaintenanceBrowse& browse, const std::function<void(codes::DictionaryCopyWindow&)>& drive)
    {
        // The click opens the window and comes back once drive has closed it, by a copy that
        // worked or by reject(). The driver is then removed, because drive refers to locals of the
        // calling test.
        test::driveModal<codes::DictionaryCopyWindow>(drive);
        button(browse, QStringLiteral("&Copy"))->click();
        setModalDriver({});
    }

private slots:
    // Runs once before the first test; open() looks in this shared registry and finds no window
    // without it.
    void initTestCase() { codes::registerIsoLinkProcedures(ProcedureRegistry::instance()); }
    void init() { set_ = std::make_unique<test::QtDataSet>("isolinks"); }
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        set_.reset();
    }

    // A subset and a link added through their forms, the item typed by its
    // number and the field by its name; the list shows them joined.
    void subsetsAndLinksKeptThroughTheirForms()
    {
        const std::uint32_t dict = addDictionary("ABC", "2");
        const std::uint32_t weight = addItem(dict, "00000012", "Weight", 6);
        auto fields = ctx().access<GDATA00D>();
        fields->clear();
        // The field linked below is the first in number order of the data set's own GDATA00D, so
        // no field name is fixed in the test. The order has to be set before next(), and the table
        // must not be empty.
        fields->setOrder(GDFLD::FLDNUMBERK);
        QCOMPARE(fields->next(), 0);
        const std::uint32_t fieldNumber = fields.rec().FLDNUMB;
        const QString fieldName = QString::fromStdString(std::string(clip(fields.rec().PREFIXFIELD)));

        auto browse = open("BrwISODDtoPRXDDLink");
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse ISO DD to PRX DD Link Records"));
        QCOMPARE(codes::highlightedDictionary(*browse), dict);
        QCOMPARE(codes::loadedDictionary(browse->context()), dict);
        // Pane 0 holds the subsets of the highlighted dictionary and pane 1 the links of the
        // highlighted subset.
        ListPane& subsetList = browse->following(0);
        ListPane& linkList = browse->following(1);
        QVERIFY(browse->insertButton()->isHidden());   // the dictionaries are kept elsewhere

        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new ISO to PRX DD Header record"));
            // The subset's dictionary above its fields, shown only.
            QCOMPARE(form.editor(QStringLiteral("Dictionary Code .:"))->text(), QStringLiteral("ABC"));
            QCOMPARE(form.editor(QStringLiteral("Dictionary Description .:"))->text(), QStringLiteral("Dictionary ABC"));
            QVERIFY(form.editor(QStringLiteral("Dictionary Code .:"))->isReadOnly());
            form.editor(GDDSH::DDSUBSET)->setText(QStringLiteral("BIRTHS"));
            form.editor(GDDSH::DDSSEVENT)->setText(QStringLiteral("1"));
            form.editor(GDDSH::DDSSDESC)->setText(QStringLiteral("Births"));
            shoot(form, "isolinksubsetform.png");
            form.okButton()->click();
        });
        subsetList.insertButton()->click();
        // The test did not choose the subset's number, so it reads it from the row that the list
        // highlights after the insert. 0 would mean that no row is highlighted.
        const std::uint32_t subset = highlighted(subsetList, GDDSH::DDSNUMB);
        QVERIFY(subset != 0);
        auto subsets = ctx().access<GDATA08A>();
        subsets->clear();
        subsets.rec().DDSNUMB = subset;
        QCOMPARE(subsets->fetch(GDDSH::DDSNUMBK), 0);
        QCOMPARE(subsets.rec().DICTNUMB, dict);

        QString shownItem;
        test::driveModal<QDialog>([&](QDialog& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new ISO to PRX DD Detal record"));
            QLineEdit* item = editWithTip(form, QStringLiteral("Data Dictionary Item Number"));
            QLineEdit* field = editWithTip(form, QStringLiteral("Table Prefix and Field Name"));
            QVERIFY(item && field);
            item->setText(QStringLiteral("12"));
            // setText() resets the modified flag, which typing would set, so it is set by hand to
            // make the text count as the user's entry.
            item->setModified(true);
            field->setText(fieldName);
            field->setModified(true);
            for (auto* b : form.findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("&Ok")) b->click();
            shownItem = item->text();   // cleared for the next link once written
            shoot(form, "isolinkform.png");
            form.reject();
        });
        QCOMPARE(linkList.insertButton()->text(), QStringLiteral("I&nsert"));
        linkList.insertButton()->click();
        QCOMPARE(shownItem, QString());
        auto links = ctx().access<GDATA08B>();
        links->clear();
        links.rec().DDSNUMB = subset;
        links.rec().DDINUMBER = weight;
        QCOMPARE(links->fetch(GDDSD::DDSDDINUMBK), 0);
        // The typed field name has been resolved to the field's number, and the typed 12 to the
        // internal number of item 00000012, which is why the key is filled with weight.
        QCOMPARE(links.rec().FLDNUMB, fieldNumber);
        QCOMPARE(linkList.model().rowCount(), 1);
        const BrowseModel& shown = linkList.model();
        // The link record refers to its item by number; the item number and description in columns
        // 0 and 1 come from the item's own record.
        QCOMPARE(shown.data(shown.index(0, 0)).toString(), QStringLiteral("00000012"));
        QCOMPARE(shown.data(shown.index(0, 1)).toString(), QStringLiteral("Weight"));

        // The links are listed in the order of their items' numbers, not of
        // the internal numbers they hold.
        const std::uint32_t tail = addItem(dict, "00000003", "Tail length", 2);
        // The second item gets a higher internal number but the lower item number, 00000003
        // against 00000012, so the two orders would list the rows differently.
        QVERIFY(tail > weight);
        links->clear();
        links.rec().DDSNUMB = subset;
        links.rec().DDINUMBER = tail;
        QCOMPARE(links->insert(), 0);
        linkList.browse().refresh();
        QCOMPARE(linkList.model().rowCount(), 2);
        QCOMPARE(shown.data(shown.index(0, 0)).toString(), QStringLiteral("00000003"));
        QCOMPARE(shown.data(shown.index(1, 0)).toString(), QStringLiteral("00000012"));
        // The buffer still holds the subset and the Tail length item, so this reads that link
        // again and removes it. One link is left for the change below.
        QCOMPARE(links->fetch(GDDSD::DDSDDINUMBK), 0);
        QCOMPARE(links->remove(), 0);
        linkList.browse().refresh();

        // A change shows the link by its item number and field name; a field
        // left blank links none.
        linkList.browse().setCurrentRow(0);
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit the ISO to PRH DD Detail record"));
            QCOMPARE(form.editor(GDDSD::DDINUMBER)->text(), QStringLiteral("00000012"));
            QCOMPARE(form.description(GDDSD::DDINUMBER)->text(), QStringLiteral("Weight"));
            QCOMPARE(form.editor(GDDSD::FLDNUMB)->text(), fieldName);
            form.editor(GDDSD::FLDNUMB)->clear();
            form.okButton()->click();
        });
        linkList.editButton()->click();
        links->clear();
        links.rec().DDSNUMB = subset;
        links.rec().DDINUMBER = weight;
        QCOMPARE(links->fetch(GDDSD::DDSDDINUMBK), 0);
        QCOMPARE(links.rec().FLDNUMB, 0u);

        // A subset that still has links is not deleted.
        set_->port.answer(Button::Yes);
        subsetList.deleteButton()->click();
        // The subset's key is still in the buffer, so the fetch finds the record if the delete was
        // refused. The answer was Yes, so the refusal comes from the links.
        QCOMPARE(subsets->fetch(GDDSH::DDSNUMBK), 0);
        shoot(*browse, "isolinks.png");
    }

    // The printed record definitions drawn as the printer draws them, into
    // a PDF (where VLK_SCREENSHOTS points, else beside the data set).
    void printRendersItsPages()
    {
        const std::uint32_t dict = addDictionary("ABC", "2");
        auto subsets = ctx().access<GDATA08A>();
        subsets->clear();
        subsets.rec().DICTNUMB = dict;
        subsets.rec().DDSNUMB = 1;
        subsets.rec().DDSUBSET = "BIRTHS";
        subsets.rec().DDSSDESC = "Births of the season";
        subsets.rec().DDSSEVENT = "1";
        QCOMPARE(subsets->insert(), 0);
        auto links = ctx().access<GDATA08B>();
        // Three items with a link for each in subset 1. addItem() returns the internal number,
        // which goes straight into the link; the lengths are int in the tuples and are narrowed to
        // the 16 bits that addItem() takes.
        for (auto [number, desc, length] : {std::tuple{"00000001", "Weight at birth", 6}, std::tuple{"00000002", "Sex", 1},
                                            std::tuple{"00000003", "Birth status", 2}}) {
            links->clear();
            links.rec().DDSNUMB = 1;
            links.rec().DDINUMBER = addItem(dict, number, desc, static_cast<std::uint16_t>(length));
            QCOMPARE(links->insert(), 0);
        }
        // This host takes the report without opening a preview window and keeps it for
        // previewed(), which is checked before it is dereferenced for the PDF.
        reports::HeadlessReportHost host(reportMeasure());
        QCOMPARE(codes::PrintPRXtoISODDLinks(ctx(), host, dict), Response::Completed);
        QVERIFY(host.previewed());
        const char* folder = std::getenv("VLK_SCREENSHOTS");
        const std::filesystem::path pdf =
            (folder && *folder ? std::filesystem::path(folder) : set_->dir.path()) / "isolinkprint.pdf";
        // The error text is what writePdf() returns, so an empty string means that the file was
        // written.
        QCOMPARE(writePdf(*host.previewed(), pdf), QString());
        QVERIFY(std::filesystem::file_size(pdf) > 0);
    }

    // Export writes the file into the export folder and says what it wrote.
    void exportTellsWhatWasWritten()
    {
        const std::uint32_t dict = addDictionary("ABC", "2");
        (void)dict;
        const auto folder = set_->dir.path() / "gen";
        std::filesystem::create_directories(folder);
        QVERIFY(test::setGeneralExportFolder(ctx(), folder.string()));

        auto browse = open("BrwISODDtoPRXDDLink");
        QVERIFY(browse);
        button(*browse, QStringLiteral("E&xport"))->click();
        const auto shown = set_->port.lastMessage();
        QCOMPARE(QString::fromStdString(shown.caption), QStringLiteral("Information..."));
        // The file name joins the dictionary's code and version, ABC and 2. The dictionary has no
        // subsets, and the export still writes the file and reports a count of 0.
        QVERIFY(shown.text.find("DDL_ABC_2.CSV") != std::string::npos);
        QVERIFY(shown.text.find("DD Subset Records\t= 0") != std::string::npos);
        QVERIFY(std::filesystem::exists(folder / "DDL_ABC_2.CSV"));
    }

    // The link copy through its window: a destination that is not there is
    // told and cleared; Cancel after the question leaves the destination's
    // subsets; Copy replaces them.
    void linkCopyThroughItsWindow()
    {
        const std::uint32_t a = addDictionary("AAA", "1");
        const std::uint32_t b = addDictionary("BBB", "1");
        addItem(b, "00000001", "Weight", 4);
        // BBB starts with subset OLD and AAA with NEW. After the cancelled copy OLD has to be
        // there still; after the real one it is gone and BBB has a NEW of its own.
        auto subsets = ctx().access<GDATA08A>();
        subsets->clear();
        subsets.rec().DICTNUMB = b;
        subsets.rec().DDSNUMB = 1;
        subsets.rec().DDSUBSET = "OLD";
        QCOMPARE(subsets->insert(), 0);
        subsets->clear();
        subsets.rec().DICTNUMB = a;
        subsets.rec().DDSNUMB = 2;
        subsets.rec().DDSUBSET = "NEW";
        subsets.rec().DDSSEVENT = "1";
        QCOMPARE(subsets->insert(), 0);

        auto browse = open("BrwISODDtoPRXDDLink");
        QVERIFY(browse);
        QCOMPARE(codes::highlightedDictionary(*browse), a);
        copyThrough(*browse, [&](codes::DictionaryCopyWindow& w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Copy Data Dictionary Information..."));
            w.codeEdit()->setText(QStringLiteral("ZZZ"));
            w.versionEdit()->setText(QStringLiteral("1"));
            w.chooseDestination();
            QCOMPARE(set_->port.lastMessage().text, kDestinationMissing);
            QCOMPARE(w.codeEdit()->text(), QString());
            w.codeEdit()->setText(QStringLiteral("BBB"));
            w.versionEdit()->setText(QStringLiteral("1"));
            // BBB already has a subset, so choosing it asks a question; the Yes has to be queued
            // before the call, since the question is asked within it.
            set_->port.answer(Button::Yes);
            w.chooseDestination();
            QCOMPARE(w.destination(), b);
            QCOMPARE(w.descriptionLabel()->text(), QStringLiteral("Dictionary BBB"));
            shoot(w, "isolinkcopy.png");
            w.reject();
        });
        subsets->clear();
        subsets.rec().DDSNUMB = 1;
        QCOMPARE(subsets->fetch(GDDSH::DDSNUMBK), 0);   // Cancel changed nothing

        copyThrough(*browse, [&](codes::DictionaryCopyWindow& w) {
            w.codeEdit()->setText(QStringLiteral("BBB"));
            w.versionEdit()->setText(QStringLiteral("1"));
            set_->port.answer(Button::Yes);
            w.chooseDestination();
            // A copy that works closes the window itself, so no reject() follows as it did above.
            w.copyButton()->click();
        });
        // After the copy the buffer holds the highlighted dictionary again.
        QCOMPARE(codes::loadedDictionary(browse->context()), a);
        // The buffer still has number 1, the key of OLD, so a failing fetch means that the copy
        // removed it.
        QVERIFY(subsets->fetch(GDDSH::DDSNUMBK) != 0);
        subsets->clear();
        subsets.rec().DICTNUMB = b;
        // The copied subset is looked up by dictionary and name, because the test does not know
        // the number the copy gave it.
        subsets.rec().DDSUBSET = "NEW";
        QCOMPARE(subsets->fetch(GDDSH::DICTNUMBSUBSETK), 0);
    }

    // The dictionary's copy opened by name, as the dictionary browse opens
    // it: the question for what the destination holds, then the copy; a
    // refused copy is told and leaves the window open and nothing changed.
    void dictionaryCopyOpenedByName()
    {
        const std::uint32_t a = addDictionary("AAA", "1");
        const std::uint32_t b = addDictionary("BBB", "1");
        addItem(a, "00000001", "Weight", 4);
        // A link refers to this item, which is what makes the first copy below fail: it would have
        // to replace an item that is still linked.
        const std::uint32_t held = addItem(b, "00000009", "Linked", 2);
        auto subsets = ctx().access<GDATA08A>();
        subsets->clear();
        subsets.rec().DICTNUMB = b;
        subsets.rec().DDSNUMB = 1;
        subsets.rec().DDSUBSET = "KEEP";
        QCOMPARE(subsets->insert(), 0);
        auto links = ctx().access<GDATA08B>();
        links->clear();
        links.rec().DDSNUMB = 1;
        links.rec().DDINUMBER = held;
        QCOMPARE(links->insert(), 0);

        // Counts the items of one dictionary by the first part of the key, leaving the item number
        // open. The dictionary number is widened to the 64-bit integer that SqlValue holds.
        const auto items = [&](std::uint32_t dict) {
            return ctx().manager(GDATA07B::decl()).rowidsWhere(GDITM::DICTDDINUMBK.index, {SqlValue(std::int64_t{dict})})->size();
        };
        bool stayedOpen = false;
        test::driveModal<codes::DictionaryCopyWindow>([&](codes::DictionaryCopyWindow& w) {
            w.codeEdit()->setText(QStringLiteral("BBB"));
            w.versionEdit()->setText(QStringLiteral("1"));
            // Yes to the question lets the choice stand; the refusal comes later, at the copy
            // button, and its message names the linked item 00000009.
            set_->port.answer(Button::Yes);
            w.chooseDestination();
            QVERIFY(set_->port.lastMessage().text.find("There is already Data Item records") == 0);
            w.copyButton()->click();
            QVERIFY(set_->port.lastMessage().text.find("00000009") != std::string::npos);
            stayedOpen = w.isVisible();
            w.reject();
        });
        // True comes back although the window was cancelled, so it does not tell whether a copy
        // was made. The flag and the count of items do.
        QVERIFY(codes::runDictionaryProcedure(QStringLiteral("CopyDataDictionaryInformation"), ctx(), a, nullptr));
        QVERIFY(stayedOpen);
        QCOMPARE(items(b), std::size_t{1});

        // Reads the link again so that it is the current record, then removes it through relate().
        // With no link left on 00000009, the same copy can go through.
        QCOMPARE(links->fetchRowid(links->currentRowid()), 0);
        QCOMPARE(ctx().relate<GDATA08B>().remove(), 0);
        test::driveModal<codes::DictionaryCopyWindow>([&](codes::DictionaryCopyWindow& w) {
            w.codeEdit()->setText(QStringLiteral("BBB"));
            w.versionEdit()->setText(QStringLiteral("1"));
            set_->port.answer(Button::Yes);
            w.chooseDestination();
            w.copyButton()->click();
        });
        QVERIFY(codes::runDictionaryProcedure(QStringLiteral("CopyDataDictionaryInformation"), ctx(), a, nullptr));
        // BBB has one item before and after the copy, so the count shows that the old one was
        // replaced and not added to, and the fetch by 00000001 below shows which one it is.
        QCOMPARE(items(b), std::size_t{1});
        auto item = ctx().access<GDATA07B>();
        item->clear();
        item.rec().DICTNUMB = b;
        item.rec().DDINUMB = "00000001";
        QCOMPARE(item->fetch(GDITM::DICTDDINUMBK), 0);
    }

    // The code tables of other parties: a code added under a user table with
    // its six digits, and the copy into another dictionary's table of the
    // same code.
    void partyCodesKeptAndCopied()
    {
        const std::uint32_t a = addDictionary("AAA", "1");
        const std::uint32_t b = addDictionary("BBB", "1");
        std::uint32_t tables[2] = {};
        auto t = ctx().access<GDATA07F>();
        // Both dictionaries get a user table with the same code, 000001, but with numbers of their
        // own. The copy pairs the tables by that code; tables[0] is the source and tables[1] the
        // destination.
        for (int i = 0; i < 2; ++i) {
            t->clear();
            t.rec().DICTNUMB = i == 0 ? a : b;
            t.rec().DDUTNUMB = ++number_;
            t.rec().UTCODE = "000001";
            t.rec().UTDESC = "Colours";
            QCOMPARE(t->insert(), 0);
            tables[i] = t.rec().DDUTNUMB;
        }

        auto browse = open("Brw3rdPartyUserTable");
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse 3rd Party User Table Information"));
        ListPane& codeList = browse->following(1);
        QCOMPARE(highlighted(browse->following(0), GDUSR::DDUTNUMB), tables[0]);
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new User Table record"));
            // The dictionary and user table the codes belong to, shown only.
            const std::pair<const char*, const char*> shown[] = {
                {"Dictionary Code .:", "AAA"},          {"Dictionary Version .:", "1"},
                {"Dictionary Description .:", "Dictionary AAA"}, {"User Table Code .:", "000001"},
                {"User Table Description .:", "Colours"},
            };
            for (const auto& [label, text] : shown) {
                QLineEdit* edit = form.editor(QString::fromUtf8(label));
                QVERIFY2(edit, label);
                QCOMPARE(edit->text(), QString::fromUtf8(text));
                QVERIFY(edit->isReadOnly());
            }
            form.editor(GDUSL::PRXCATEG)->setText(QStringLiteral("ZZZZ"));
            form.editor(GDUSL::PRXCODE)->setText(QStringLiteral("ANY"));
            // The other party's code is a number: letters, which the list
            // would show as 000000, are refused and said.
            form.editor(GDUSL::USERCODE)->setText(QStringLiteral("THEIRS"));
            form.editor(GDUSL::UCDESC)->setText(QStringLiteral("Speckled"));
            form.okButton()->click();
            // The refused code is not counted, so the form's count begins with the next OK and
            // reaches 2 at the end.
            QCOMPARE(form.added(), 0);
            QCOMPARE(set_->port.lastMessage().caption, std::string("Warning"));
            QVERIFY2(set_->port.lastMessage().text.find("User Code") != std::string::npos,
                     set_->port.lastMessage().text.c_str());
            form.editor(GDUSL::USERCODE)->setText(QStringLiteral("7"));
            form.editor(GDUSL::UCDESC)->setText(QStringLiteral("Speckled"));
            shoot(form, "partycodeform.png");
            form.okButton()->click();
            // The next code starts with the category of the one just added.
            QCOMPARE(form.editor(GDUSL::PRXCATEG)->text(), QStringLiteral("ZZZZ"));
            // Under "ZZZZ" a number is taken as typed, without the system codes' zeros.
            form.editor(GDUSL::PRXCODE)->setText(QStringLiteral("5"));
            form.editor(GDUSL::USERCODE)->setText(QStringLiteral("8"));
            form.okButton()->click();
            QCOMPARE(form.added(), 2);
            // The form stays open after an insert and has to be closed here, or the click on
            // Insert would not return.
            form.reject();
        });
        codeList.insertButton()->click();
        QCOMPARE(codeList.model().rowCount(), 2);
        // The rows are sorted by code within the category, so 5 comes before ANY although it was
        // added later. The other party's 7 is shown with its zeros.
        QCOMPARE(codeList.model().text(0, 2), QStringLiteral("5"));
        QCOMPARE(codeList.model().text(1, 4), QStringLiteral("000007"));
        // Print lists the highlighted dictionary's codes.
        QVERIFY(browse->printButton()->isEnabled());
        reports::HeadlessReportHost host(reportMeasure());
        QCOMPARE(browse->member().report(browse->context(), host, browse->highlighted()), Response::Completed);
        QVERIFY(host.previewed());
        // The key takes the user table, category, code and the other party's code, the last with
        // its six digits. Removing this row leaves ANY alone for the change and for the copy,
        // where one row is then expected.
        auto fives = ctx().access<GDATA08C>();
        fives->clear();
        fives.rec().DDUTNUMB = tables[0];
        fives.rec().PRXCATEG = "ZZZZ";
        fives.rec().PRXCODE = "5";
        fives.rec().USERCODE = "000008";
        QCOMPARE(fives->fetch(GDUSL::DDUTNUMBCATEGBREEDCODEK), 0);
        QCOMPARE(fives->remove(), 0);
        codeList.browse().refresh();
        QCOMPARE(codeList.model().rowCount(), 1);
        QCOMPARE(codeList.model().text(0, 4), QStringLiteral("000007"));
        shoot(*browse, "partycodes.png");
        // A change keeps the row's category and code, read back as stored.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Edit the User Table record"));
            QCOMPARE(form.editor(GDUSL::PRXCODE)->text(), QStringLiteral("ANY"));
            form.editor(GDUSL::UCDESC)->setText(QStringLiteral("Spotted"));
            form.okButton()->click();
        });
        codeList.editButton()->click();
        QCOMPARE(codeList.model().text(0, 5), QStringLiteral("Spotted"));

        copyThrough(*browse, [&](codes::DictionaryCopyWindow& w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Copy 3rd Party User Table Information"));
            w.codeEdit()->setText(QStringLiteral("BBB"));
            w.versionEdit()->setText(QStringLiteral("1"));
            w.chooseDestination();
            w.copyButton()->click();
        });
        // Rows are counted under the destination's table number, the first field of the key. The
        // one expected is the copied ANY code; the result is checked before its size is read.
        const auto rows = ctx().manager(GDATA08C::decl()).rowidsWhere(GDUSL::DDUTNUMBCATEGBREEDCODEK.index,
                                                                     {SqlValue(std::int64_t{tables[1]})});
        QVERIFY(rows);
        QCOMPARE(rows->size(), std::size_t{1});

        // A second copy meets the row it added: refused, told, nothing changed.
        copyThrough(*browse, [&](codes::DictionaryCopyWindow& w) {
            w.codeEdit()->setText(QStringLiteral("BBB"));
            w.versionEdit()->setText(QStringLiteral("1"));
            w.chooseDestination();
            w.copyButton()->click();
            QVERIFY(set_->port.lastMessage().text.find("already") != std::string::npos);
            // A refused copy leaves the window open, so the driver closes it. The destination
            // still has its one row afterwards.
            w.reject();
        });
        QCOMPARE(ctx().manager(GDATA08C::decl())
                     .rowidsWhere(GDUSL::DDUTNUMBCATEGBREEDCODEK.index, {SqlValue(std::int64_t{tables[1]})})
                     ->size(),
                 std::size_t{1});
    }
};

// Supplies main(). As the class with Q_OBJECT is declared in this .cpp, its moc output is included
// right after.
VLK_QTEST_MAIN(IsoLinkWindowsTest)
#include "isolinkwindows_test.moc"
