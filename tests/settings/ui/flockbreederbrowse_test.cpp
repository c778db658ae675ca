// Flock > Flock/Breeder Information on a new data set, as a new user meets
// it: a flock with its addresses, the flock's breed with an identity
// structure, a designation mark with its period, the sequence-number counters
// edited in their list, the breed's defaults and standards, and its growth
// curves; and the browse's rights.
#include "settings/ui/settingsprocedures.h"

#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01C.h"
#include "dictionary/generated/HDATA01D.h"
#include "dictionary/generated/HDATA01E.h"
#include "dictionary/generated/HDATA01F.h"
#include "runtime/accesscontrol.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "settings/datedhistories.h"
#include "settings/flockbreederbrowse.h"
#include "settings/flockbreedgeneral.h"
#include "settings/flockrecord.h"
#include "support/ownerandclerk.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/linegraph.h"
#include "ui/listpane.h"
#include "ui/memobox.h"
#include "ui/reportpreview.h"
#include "ui/roweditor.h"

#include "settingswindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <memory>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;
using test::SettingsWindows;

namespace {

// The texts the program shows, word for word.
const std::string kBreedNotAllowedText = "The Selected Breed Code is not Allowed";
// Both limits come from the number's type: a flock number is an unsigned 16-bit value, and 0 is
// not given to a flock.
const std::string kFlockNumberRangeText = "The Flock Number must be in range 1 .. 65535";
// The year 9999 is exempt: it marks the running flock number and not a calendar year.
const std::string kFutureSequenceYearText = "The Sequence Number Year cannot be a year in the future";

// Positions for following(), not for the tabs. Four lists share fewer tabs here: the one named
// "Breed", at index 1, holds the breeds, prefixes and marks together.
enum { Counters = 0, Breeds = 1, Prefixes = 2, Marks = 3 };

// A date written as the forms' date fields accept it. The picture is a constant, so the parsed
// result is used without a check.
QString dateText(Date date)
{
    return QString::fromStdString(Picture::parse("@d06")->format(date));
}

// The button the user sees (the kit's own Print stays hidden).
QPushButton* button(QWidget& window, const QString& text)
{
    // isHidden() and not !isVisible(): a child of a window that has not been shown is not visible
    // yet, though nobody has hidden it. With isVisible() the buttons of a browse under test would
    // not be found before show().
    for (auto* b : window.findChildren<QPushButton*>())
        if (b->text() == text && !b->isHidden()) return b;
    // The callers use the result at once, so the text they pass must match the button's exactly.
    return nullptr;
}

}  // namespace

// Each test starts on an empty SettingsWindows. One test builds its flock through the forms, step
// by step; the others insert their rows directly and look at the lists or the rights. The small
// helpers below wrap SettingsWindows, and the add...ThroughTheForm() methods need the browse to
// have the right flock and breed highlighted, since the lists insert under the highlighted row.
class FlockBreederBrowseTest : public QObject {
    Q_OBJECT

    std::unique_ptr<SettingsWindows> w_;

    // Valid only while w_ is set, that is between init() and cleanup().
    DataContext& ctx() { return w_->ctx(); }
    // Takes the place of the user for messages: it records what was told and gives the answers
    // queued beforehand.
    ScriptedUserPort& port() { return w_->set.port; }
    QString lastText() { return w_->lastText(); }
    // The number stored for a code. Codes kept per breed need the breed, as with ("COLC", "999",
    // "DOP"); the default "000" serves the others, such as the languages.
    std::uint16_t code(const char* category, const char* value, const char* breed = "000")
    {
        return w_->code(category, value, breed);
    }
    static void type(QLineEdit* edit, const QString& text) { SettingsWindows::type(edit, text); }
    static void leave(QLineEdit* edit, QWidget* next) { SettingsWindows::leave(edit, next); }

    // Reads the row anew by flock and breed, so a call after a form shows what that form stored.
    // The result is a copy, and empty when there is no such row.
    std::optional<HDHBT::Record> flockBreed(std::uint16_t flock, const char* breed)
    {
        auto r = ctx().access<HDATA01B>();
        r->clear();
        r.rec().HRDNUMB = flock;
        r.rec().BRDCODE = breed;
        if (r->fetch(HDHBT::FLKNUMBBRDCODEK) != 0) return std::nullopt;
        return r.rec();
    }
    // The marks of one flock/breed row, oldest first, as the key sorts them by starting date
    // within the row.
    std::vector<HDHDM::Record> marks(std::uint32_t row)
    {
        std::vector<HDHDM::Record> all;
        auto m = ctx().access<HDATA01D>();
        m->clear();
        m.rec().BRDNUMB = row;
        // Only the first part of the key, the row number, is held fixed; the dates are left to
        // run. next() gives something other than 0 at the end of that range, which ends the loop.
        m->setRange(HDHDM::BRDNUMBACTDATEK, 1);
        while (m->next() == 0) all.push_back(m.rec());
        return all;
    }
    // The user's flock 12, "Hillside", through the flock form.
    void addFlockThroughTheForm(MaintenanceBrowse& browse)
    {
        // The driver is set now, but its steps run during run(Request::Insert) further down, when
        // the form opens.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Flock/Breeder record"));
            // The first flock is offered number 1, which its field takes, not 0.
            QCOMPARE(form.editor(HDHBS::HRDNUMB)->text().trimmed(), QStringLiteral("1"));
            // Counted before leaving the field, so that the comparison after it proves the
            // proposed number raised no message.
            const auto told = port().messages().size();
            leave(form.editor(HDHBS::HRDNUMB), form.editor(HDHBS::HERDNAME));
            QCOMPARE(port().messages().size(), told);
            // The nearest values outside the range on either side. 65536 would wrap to 0 in 16
            // bits, so it has to be caught before it is stored.
            for (const char* refused : {"0", "65536"}) {
                type(form.editor(HDHBS::HRDNUMB), QString::fromLatin1(refused));
                form.okButton()->click();
                QCOMPARE(lastText(), QString::fromStdString(kFlockNumberRangeText));
                // A refused OK leaves the form open with its response unchanged, which is why the
                // next value can be typed into the same form.
                QCOMPARE(form.response(), Response::Cancelled);
            }
            type(form.editor(HDHBS::HRDNUMB), QStringLiteral("12"));
            type(form.editor(HDHBS::HERDNAME), QStringLiteral("Hillside"));
            type(form.editor(HDHBS::MGRSURNAME), QStringLiteral("Botha"));
            // "1" is the language "001"; "0" clears it without a look-up.
            type(form.editor(HDHBS::MGRLANGUAGE), QStringLiteral("1"));
            // The code is completed and looked up on leaving the field, not while it is typed.
            leave(form.editor(HDHBS::MGRLANGUAGE), form.editor(HDHBS::MGRSURNAME));
            QCOMPARE(form.editor(HDHBS::MGRLANGUAGE)->text(), QStringLiteral("001"));
            QCOMPARE(form.description(HDHBS::MGRLANGUAGE)->text(), QStringLiteral("English"));
            type(form.editor(HDHBS::BRDLANGUAGE), QStringLiteral("0"));
            form.memoEditor(HDHBS::HrdPosAddr)->setPlainText(QStringLiteral("PO Box 12\nGraaff-Reinet"));
            QVERIFY(test::screenshot(form, "flock-form.png"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        // The form opens here and the steps above are carried out; the call comes back once the
        // form has closed.
        QCOMPARE(browse.run(Request::Insert), Response::Completed);
        auto f = ctx().access<HDATA01A>();
        f->clear();
        f.rec().HRDNUMB = 12;
        QCOMPARE(f->fetch(HDHBS::FLKNUMBK), 0);
        // The table holds the number of the language's code, not the text "001" that the form
        // shows.
        QCOMPARE(f.rec().MGRLANGUAGE, code("LANC", "001"));
        QCOMPARE(f.rec().BRDLANGUAGE, std::uint16_t{0});
    }

    // The flock's Dorpers: the breed's defaults as it is accepted, the
    // registered status's as it is chosen, the identity number a year
    // shorter, and the member number a registered flock must give.
    void addBreedThroughTheForm(MaintenanceBrowse& browse)
    {
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Flock/Breed Parameters record"));
            QCOMPARE(form.editor(QStringLiteral("Flock Number .:"))->text().trimmed(), QStringLiteral("12"));
            // The field is used several times below: a refused breed, an accepted one, and at last
            // locked.
            QLineEdit* breed = form.editor(HDHBT::BRDCODE);
            type(breed, QStringLiteral("UNK"));
            // The breed is checked on leaving. The refusal leaves the field open, so the right
            // code can be typed over it.
            leave(breed, form.editor(HDHBT::SOCEXTCNT));
            QCOMPARE(lastText(), QString::fromStdString(kBreedNotAllowedText));
            type(breed, QStringLiteral("DOP"));
            leave(breed, form.editor(HDHBT::SOCEXTCNT));
            QCOMPARE(form.description(HDHBT::BRDCODE)->text(), QStringLiteral("Dorper"));
            // The example is built from the breed's defaults: a four-figure year at first, and two
            // figures once the length of the year is changed to 2 below.
            QCOMPARE(form.editor(QStringLiteral("Identity Number Example .:"))->text(), QStringLiteral("HHHH-yyyy-nnnn"));
            form.optionButton(HDHBT::REGSTATUS, QStringLiteral("R"))->click();
            // Choosing the status fixes the breed, whose defaults the form has already taken over.
            QVERIFY(breed->isReadOnly());
            QCOMPARE(form.editor(HDHBT::SOCNAME)->text(), QStringLiteral("Unknown"));
            type(form.editor(HDHBT::LGTHYEAR), QStringLiteral("2"));
            // The example is worked out again on leaving the length, so it would still show "yyyy"
            // without this step.
            leave(form.editor(HDHBT::LGTHYEAR), form.editor(HDHBT::SOCEXTCNT));
            QCOMPARE(form.editor(QStringLiteral("Identity Number Example .:"))->text(), QStringLiteral("HHHH-yy-nnnn"));
            QVERIFY(test::screenshot(form, "flock-breed-form.png"));
            // A registered flock without its member number goes there and says it is wanted.
            const auto told = port().messages().size();
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Cancelled);
            // Exactly one message: the missing number must not be told twice.
            QCOMPARE(port().messages().size(), told + 1);
            QCOMPARE(lastText(), QStringLiteral("A value is required for: Member Number"));
            // focusWidget() gives the field that holds the focus within the form, even when the
            // window is not the active one; hasFocus() would need that too.
            QCOMPARE(form.focusWidget(), form.editor(HDHBT::MEMNUMB));
            type(form.editor(HDHBT::MEMNUMB), QStringLiteral("M1234"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        // The breed goes under the flock highlighted in the browse, which is the one just added.
        QCOMPARE(browse.following(Breeds).run(Request::Insert), Response::Completed);
    }

    // Marks of the breed: the first from 1 March 2020; a second from the
    // same day refused, from the next day stored, closing the first.
    void addMarksThroughTheForm(MaintenanceBrowse& browse, std::uint32_t row)
    {
        // Used for the first mark, for the refused second one and, a day later, for the accepted
        // one.
        const Date march1 = Date::fromYmd(2020, 3, 1);
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new FDM record"));
            QCOMPARE(form.editor(QStringLiteral("Breed Code .:"))->text().trimmed(), QStringLiteral("DOP"));
            type(form.editor(HDHDM::HDM), QStringLiteral("HSD1"));
            type(form.editor(HDHDM::ACTDATE), dateText(march1));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        QCOMPARE(browse.following(Marks).run(Request::Insert), Response::Completed);
        // This takes the place of the first driver, whose form closed before run() came back.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            type(form.editor(HDHDM::HDM), QStringLiteral("HSD2"));
            type(form.editor(HDHDM::ACTDATE), dateText(march1));
            form.okButton()->click();
            // The same day is already too early. The mark before is closed on the day before the
            // new one starts, so it would have to end on 29 February 2020, before its own start.
            QCOMPARE(lastText(), QStringLiteral("The FDM Start Date must be after the Start date of the last record"));
            QCOMPARE(form.focusWidget(), form.editor(HDHDM::ACTDATE));
            // Only the date is typed again; the mark HSD2 is still in the form.
            type(form.editor(HDHDM::ACTDATE), dateText(march1.addDays(1)));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        QCOMPARE(browse.following(Marks).run(Request::Insert), Response::Completed);
        // In order of starting date, so held[0] is HSD1 and held[1] is HSD2.
        const auto held = marks(row);
        QCOMPARE(held.size(), std::size_t{2});
        // The second mark starts on 2 March, so the first ends on 1 March, its own starting day: a
        // period of a single day is allowed.
        QCOMPARE(held[0].ENDDATE, march1);
        // No end date means that the mark is still in use.
        QVERIFY(held[1].ENDDATE.isNull());
        QCOMPARE(browse.following(Marks).model().rowCount(), 2);
    }

private slots:
    // No flock is added here: the first test needs an empty data set to be offered number 1, and
    // the others add their own.
    void init() { w_ = std::make_unique<SettingsWindows>("flockbreeder"); }
    void cleanup()
    {
        // The drivers refer to locals of the test that has just ended, so they must not outlast
        // it.
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        w_.reset();
    }

    // The steps build on each other: the breed needs the flock, the marks and the breed's windows
    // need the breed, and the curves need the growth records that came with it. Moving one of them
    // forward would leave it without its record.
    void aNewUserSetsUpAFlock()
    {
        auto browse = w_->browse();
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Flock/Breeder Specific Information"));
        QCOMPARE(browse->followingCount(), std::size_t{4});
        // No breed yet: the row's windows and its print wait for one.
        for (const char* text : {"Edit Standards", "Edit Growth", "Edit Defaults", "Print"})
            QVERIFY2(!button(*browse, QString::fromLatin1(text))->isEnabled(), text);
        // Prefixes and marks belong to a breed, so with no breed there is nothing in either list
        // to edit or delete.
        for (const int list : {int(Prefixes), int(Marks)}) {
            QVERIFY(!browse->following(static_cast<std::size_t>(list)).editButton()->isEnabled());
            QVERIFY(!browse->following(static_cast<std::size_t>(list)).deleteButton()->isEnabled());
        }

        addFlockThroughTheForm(*browse);
        QCOMPARE(browse->model().rowCount(), 1);
        QCOMPARE(browse->memoBox(HDHBS::HrdPosAddr)->toPlainText(), QStringLiteral("PO Box 12\nGraaff-Reinet"));

        addBreedThroughTheForm(*browse);
        // A copy of the row as the form first stored it. The later changes do not show in it, so
        // from here on only its number is used, and the new values are read through flockBreed().
        const auto row = flockBreed(12, "DOP");
        QVERIFY(row);
        QCOMPARE(clip(row->REGSTATUS), std::string_view("R"));
        QCOMPARE(clip(row->MEMNUMB), std::string_view("M1234"));
        QCOMPARE(int(row->LGTHYEAR), 2);
        // Not typed in the form: it came with the breed's defaults. The standards window changes
        // it to 148 further down.
        QCOMPARE(row->AVGGESTATION, std::uint16_t{146});
        // Storing the breed also creates its growth records, 2 x 19 = 38. Nineteen of them are the
        // female ages fetched further down.
        QCOMPARE(ctx().access<HDATA01F>()->recordCount(), std::int64_t{38});
        for (const char* text : {"Edit Standards", "Edit Growth", "Edit Defaults", "Print"})
            QVERIFY2(button(*browse, QString::fromLatin1(text))->isEnabled(), text);

        // The list inserts under the breed highlighted in the browse; the row number is passed
        // only for reading the marks back.
        addMarksThroughTheForm(*browse, row->BRDNUMB);

        // The counters, in their own list: next year refused, 9999 kept.
        const auto nextYear = QString::number(Date::today().year() + 1);
        // This list is edited in its own row, so the driver waits for a RowEditor and not for an
        // UpdateForm.
        test::driveModal<RowEditor>([&](RowEditor& counter) {
            type(counter.cell(HDSEQ::YEAR), nextYear);
            type(counter.cell(HDSEQ::SEQNUMB), QStringLiteral("40"));
            // Return in the sequence number's cell accepts the row. After the refusal the editor
            // stays open with 40 still in place, so only the year is typed again.
            QTest::keyClick(counter.cell(HDSEQ::SEQNUMB), Qt::Key_Return);
            QCOMPARE(lastText(), QString::fromStdString(kFutureSequenceYearText));
            type(counter.cell(HDSEQ::YEAR), QStringLiteral("9999"));
            QTest::keyClick(counter.cell(HDSEQ::SEQNUMB), Qt::Key_Return);
            QCOMPARE(counter.response(), Response::Completed);
        });
        QCOMPARE(browse->following(Counters).run(Request::Insert), Response::Completed);
        // The first column is the year.
        QCOMPARE(browse->following(Counters).model().text(0, 0).trimmed(), QStringLiteral("9999"));
        QVERIFY(test::screenshot(*browse, "flock-breeder-browse.png"));
        browse->listTabs()->setCurrentIndex(1);
        QCOMPARE(browse->listTabs()->tabText(1), QStringLiteral("Breed"));
        QVERIFY(test::screenshot(*browse, "flock-breeder-breeds.png"));

        // Defaults: the registered status's required registration status shows.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Update Flock/Breed Defaults..."));
            // Nobody typed this one: it was filled in when the status R was chosen in the breed's
            // form.
            QCOMPARE(form.editor(HDHBT::HEIFREQREG)->text(), QStringLiteral("001"));
            type(form.editor(HDHBT::COLOUR), QStringLiteral("999"));
            QVERIFY(test::screenshot(form, "flock-breed-defaults.png"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        // The click opens the form and comes back after it has closed, so the table can be read
        // straight away.
        button(*browse, QStringLiteral("Edit Defaults"))->click();
        // 999 is a colour of the Dorper, so the breed is needed to find the number that was
        // stored.
        QCOMPARE(flockBreed(12, "DOP")->COLOUR, code("COLC", "999", "DOP"));

        // Standards: a longer gestation, asked about, and stored.
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Update Flock/Breed Standards..."));
            type(form.editor(HDHBT::AVGGESTATION), QStringLiteral("148"));
            QVERIFY(test::screenshot(form, "flock-breed-standards.png"));
            // The question comes up inside the click on OK, so the answer must be waiting before
            // it.
            port().answer(Button::Yes);
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        button(*browse, QStringLiteral("Edit Standards"))->click();
        // Proves that the question was really asked and the 148 not simply stored without it.
        QCOMPARE(QString::fromStdString(port().lastMessage().caption), QStringLiteral("Warning/Question"));
        QCOMPARE(flockBreed(12, "DOP")->AVGGESTATION, std::uint16_t{148});

        // Growth: the female band of the first weeks given, and its curves seen.
        {
            // Written straight to the table instead of through nineteen forms. The braces end the
            // access before the growth window opens.
            auto g = ctx().access<HDATA01F>();
            const std::uint16_t female = code("GENC", "001");
            const std::uint8_t ages[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 19, 27, 35, 39};
            // The ages for which the breed has a female growth record. Each must be found by the
            // fetch below, so an age that is not among them fails the test.
            for (const std::uint8_t age : ages) {
                g->clear();
                g.rec().BRDNUMB = row->BRDNUMB;
                g.rec().GENDER = female;
                g.rec().AGE = age;
                QCOMPARE(g->fetch(HDGRC::BRDGENDERNUMBAGEK), 0);
                if (age == 1) continue;   // the user gives the first through the form
                // Bands that grow with age. Age 2 gets 3.2 + 2.2 = 5.4 to 4.5 + 3.0 = 7.5 for the
                // mass, and 32 to 38 for the height, where the cast cuts 38.4 down.
                g.rec().MINMASS = Decimal::fromDouble(3.2 + age * 1.1, 1);
                g.rec().MAXMASS = Decimal::fromDouble(4.5 + age * 1.5, 1);
                g.rec().MINHEIGHT = static_cast<std::uint16_t>(30 + age);
                g.rec().MAXHEIGHT = static_cast<std::uint16_t>(36 + age * 1.2);
                QCOMPARE(g->update(), 0);
            }
        }
        int lists = 0;
        int curves = 0;
        // The driver is entered again while it is still at work: the list's steps open the
        // record's form and then the graph, and both come back to this same lambda. It therefore
        // has to know all three windows.
        setModalDriver([&](QDialog& dialog) {
            if (auto* list = dynamic_cast<MaintenanceBrowse*>(&dialog)) {
                ++lists;
                QCOMPARE(list->windowTitle(), QStringLiteral("Update Flock/Breed Growth Standards..."));
                QCOMPARE(list->model().rowCount(), 38);
                // Highlights the first record, so that Change edits it and the curves are drawn
                // for its gender.
                list->showRecord(list->model().rowid(0));
                QCOMPARE(list->run(Request::Change), Response::Completed);
                // Pressed only after the first record has been given its values, as the other ages
                // were filled in beforehand.
                button(*list, QStringLiteral("Growth Curves"))->click();
                list->closeButton()->click();
            } else if (auto* form = dynamic_cast<UpdateForm*>(&dialog)) {
                QCOMPARE(form->windowTitle(), QStringLiteral("Edit the Growth Standard Record"));
                // The gender is part of the record's key, so the form does not let it be changed.
                QVERIFY(form->editor(HDGRC::GENDER)->isReadOnly());
                type(form->editor(HDGRC::MINMASS), QStringLiteral("3.5"));
                type(form->editor(HDGRC::MAXMASS), QStringLiteral("5.5"));
                type(form->editor(HDGRC::MINHEIGHT), QStringLiteral("30"));
                type(form->editor(HDGRC::MAXHEIGHT), QStringLiteral("36"));
                form->okButton()->click();
            } else if (auto* graphs = dynamic_cast<GraphWindow*>(&dialog)) {
                ++curves;
                QCOMPARE(graphs->windowTitle(), QStringLiteral("Growth Curves for: Hillside - Dorper - Female"));
                QCOMPARE(graphs->graph(0)->chart()->series().size(), 2);
                graphs->resize(760, 500);
                QVERIFY(test::screenshot(*graphs, "growthcurves.png"));
                graphs->closeButton()->click();
            }
        });
        button(*browse, QStringLiteral("Edit Growth"))->click();
        // Checks that fail in the driver leave only the lambda. The two counts show that the list
        // and its graph were each opened, and opened once.
        QCOMPARE(lists, 1);
        QCOMPARE(curves, 1);
    }

    // Each flock shows its own breeds and counters, each breed its own marks;
    // a suffix is added to the highlighted breed, and Print prints the
    // highlighted row.
    void theListsFollowTheHighlightedFlockAndBreed()
    {
        w_->addFlock(3, "Karoo Flock");
        w_->addFlock(7, "Vlakte Flock");
        // The arguments are the row's own number, the flock and the breed. Flock 3 gets two breeds
        // and flock 7 one, so the row counts tell the flocks apart.
        w_->addFlockBreed(1, 3, "DOP");
        w_->addFlockBreed(2, 3, "MER");
        w_->addFlockBreed(3, 7, "SAM");
        {
            auto m = ctx().access<HDATA01D>();
            m->clear();
            m.rec().INTNUMB = 1;
            // Row 3 is the breed of flock 7, so the mark must stay out of sight while flock 3 is
            // highlighted.
            m.rec().BRDNUMB = 3;
            m.rec().HDM = "VLK1";
            m.rec().ACTDATE = Date::fromYmd(2019, 6, 1);
            QCOMPARE(m->insert(), 0);
            auto c = ctx().access<HDATA01E>();
            // Inserted out of order on purpose, so that the order seen below is the list's own.
            for (const std::uint16_t year : {2023, 9999, 2024}) {
                c->clear();
                c.rec().HRDNUMB = 7;
                c.rec().YEAR = year;
                QCOMPARE(c->insert(), 0);
            }
        }
        auto browse = w_->browse();
        QVERIFY(browse);
        ListPane& breeds = browse->following(Breeds);
        // The browse starts on flock 3, the first one. The count is polled, because the lists may
        // follow the highlight only after pending events.
        QTRY_COMPARE(breeds.model().rowCount(), 2);
        QCOMPARE(browse->following(Marks).model().rowCount(), 0);

        auto flock = ctx().access<HDATA01A>();
        flock->clear();
        flock.rec().HRDNUMB = 7;
        QCOMPARE(flock->fetch(HDHBS::FLKNUMBK), 0);
        // The browse finds a record by its row id, which the fetch just made supplies.
        browse->showRecord(flock->currentRowid());
        QTRY_COMPARE(breeds.model().rowCount(), 1);
        QCOMPARE(breeds.model().value(0, HDHBT::BRDCODE), SqlValue(std::string("SAM")));
        // The highlight passes down two steps: the flock brings up its breed SAM, and that breed
        // its mark.
        QTRY_COMPARE(browse->following(Marks).model().rowCount(), 1);
        // The running flock number first, then the years, latest first.
        ListPane& counters = browse->following(Counters);
        QCOMPARE(counters.model().rowCount(), 3);
        for (int row = 0; row < 3; ++row)
            QCOMPARE(counters.model().text(row, 0).trimmed(), QStringList({"9999", "2024", "2023"}).at(row));

        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Prefix/Suffix"));
            // The new entry already knows its flock from the highlighted row.
            QCOMPARE(form.editor(QStringLiteral("Flock No .:"))->text().trimmed(), QStringLiteral("7"));
            form.optionButton(HDHPS::PSINDICATOR, QStringLiteral("S"))->click();
            type(form.editor(HDHPS::PRESUFFIX), QStringLiteral("Vlakte"));
            type(form.editor(HDHPS::ACTDATE), dateText(Date::fromYmd(2021, 1, 1)));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        QCOMPARE(browse->following(Prefixes).run(Request::Insert), Response::Completed);
        auto suffix = ctx().access<HDATA01C>();
        suffix->clear();
        suffix.rec().BRDNUMB = 3;
        // The range covers the entries of breed row 3, so finding one there shows that the suffix
        // was stored under the highlighted breed.
        suffix->setRange(HDHPS::BRDNUMBACTDATEK, 1);
        QCOMPARE(suffix->next(), 0);
        QCOMPARE(clip(suffix.rec().PSINDICATOR), std::string_view("S"));
        QCOMPARE(clip(suffix.rec().PRESUFFIX), std::string_view("Vlakte"));

        // On a 1366x768 screen the breed's three lists stand side by side, each showing its columns whole.
        browse->show();
        // The breed's tab is the last one; its name is checked so that a new tab behind it would
        // be noticed.
        browse->listTabs()->setCurrentIndex(browse->listTabs()->count() - 1);
        QCOMPARE(browse->listTabs()->tabText(browse->listTabs()->currentIndex()), QStringLiteral("Breed"));
        // The widths of the columns mean nothing until the window is on the screen and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(browse.get()));
        for (const int list : {int(Breeds), int(Prefixes), int(Marks)}) {
            const QTableView* table = browse->following(static_cast<std::size_t>(list)).browse().table();
            // A scroll bar whose maximum is 0 has nowhere to go, so the columns fit. It is polled,
            // as the layout may still be settling; the list's number is shown on failure.
            QTRY_VERIFY2(table->horizontalScrollBar()->maximum() == 0, qPrintable(QString::number(list)));
        }

        // Stays false if the preview never opens, so the check at the end covers that case too.
        bool printed = false;
        test::driveModal<ReportPreview>([&](ReportPreview& preview) {
            for (const auto& item : preview.document().pages.at(0).items)
                if (const auto* text = std::get_if<reports::TextItem>(&item))
                    printed = printed || (text->text.starts_with("Flock: Vlakte Flock ") &&
                                          text->text.ends_with("Breed: South African Mutton Merino"));
            // The preview is closed from here, or the click on Print would not come back.
            preview.reject();
        });
        button(*browse, QStringLiteral("Print"))->click();
        QVERIFY(printed);
    }

    // The sixteen entries hide what they refuse; below level 3 the lists'
    // keys do nothing. The flock/breed form's own list keeps the member
    // number read-only.
    void rightsOfTheBrowse()
    {
        // The rights come from the CLERK set up here, and the host must be given them before the
        // browse is opened.
        auto users = test::ownerAndClerk(ctx().db());
        AccessControl& access = *users;
        w_->host.access = &access;
        //                       Access Hrd Brd Pre FDM Seq
        QCOMPARE(access.setRights("BrwFlockBreederInformation", "CLERK", "1" "111" "011" "111" "111" "100"),
                 AccessResult::Ok);
        // The 0 in second place is what makes the member number read-only in the breed's form.
        QCOMPARE(access.setRights("UpdFlockBreedGeneral", "CLERK", "10"), AccessResult::Ok);
        QCOMPARE(access.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
        w_->addFlock(3, "Karoo Flock");
        w_->addFlockBreed(1, 3, "DOP");
        auto browse = w_->browse();
        QVERIFY(browse);
        // The breeds' "011" takes away inserting but leaves editing, while the counters' "100"
        // leaves inserting alone.
        QVERIFY(browse->following(Breeds).insertButton()->isHidden());
        QVERIFY(!browse->following(Breeds).editButton()->isHidden());
        QVERIFY(browse->following(Counters).editButton()->isHidden());
        QVERIFY(!browse->following(Counters).insertButton()->isHidden());
        // The first character, the access level, is 1 here, below the 3 that the lists' keys need.
        QVERIFY(!browse->listKeysPass());
        // The request is refused as well, not only its button hidden.
        QCOMPARE(browse->following(Breeds).run(Request::Insert), Response::Cancelled);

        // Starts as false, so the test also fails when the form does not open at all.
        bool readOnly = false;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            readOnly = form.editor(HDHBT::MEMNUMB)->isReadOnly();
            // Closed without storing; only the state of the field matters here.
            form.reject();
        });
        browse->following(Breeds).run(Request::Change);
        QVERIFY(readOnly);
    }
};

// The moc output is included below because the Q_OBJECT class lives in this .cpp and not in a
// header.
VLK_QTEST_MAIN(FlockBreederBrowseTest)
#include "flockbreederbrowse_test.moc"
