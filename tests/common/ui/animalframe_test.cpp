// The animal frame on a data set of a few animals: it opens on the animal
// handed over with its list ranged on it and its panel filled, locates
// another by identity, refuses a ram where ewes are bred, steps through the
// animals, guards a new record, and offers the views of its right-click menu
// to a supervisor, a list's own items first; lists may stand side by side,
// each with its highlighted record's memos under it, and a list may follow
// another's highlighted record on a tab, with the memo, summary and icon of
// an array's element.
#include "common/ui/animalframe.h"

#include <QApplication>
#include <QLineEdit>
#include <QLabel>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <memory>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01D.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADMED11A.h"
#include "dictionary/generated/ADMED11B.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/globals.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "support/modaldriver.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/screenshot.h"
#include "ui/browseview.h"
#include "ui/listpane.h"
#include "ui/lookupwindow.h"
#include "ui/mainframe.h"
#include "ui/windowplacement.h"
#include "ui/procedureregistry.h"

using namespace vlk;
using namespace vlk::dict;
using common::AnimalFrame;

namespace {

// The texts the program shows, word for word.
const std::string kOnlyFemalesText = "Only Female animals can be bred";

// A member of the frame: the shown animal's breed composition.
common::AnimalFrameDefinition compositionFrame(bool femaleOnly)
{
    common::AnimalFrameDefinition def;
    def.procedure = "BrwTestStats";
    def.caption = QStringLiteral("Update Test Statistics for: xxxx-ccyy-nnnn");
    def.rights = RightsList{"BrwTestStats", paddedControlList({"Access", "InsertBtn", "EditBtn", "DeleteBtn"}),
                            RefusedControl::Hide, KitEntries{"InsertBtn", "EditBtn", "DeleteBtn", ""}};
    def.femaleOnly = femaleOnly;
    common::AnimalFrameList list;
    list.member.table = &ADATA01D::decl();
    list.member.procedure = "BrwTestStats";
    list.member.format = "40L(2)|M~Breed~@s3@50R(2)|M~Percentage~@n8.4@";
    list.member.queue = {ADBCP::BRDCODE, ADBCP::PERCENTAGE, ADBCP::ANIMNUMB};
    list.member.orders = {ui::BrowseOrder{QString(), ADBCP::ANIMNUMBBRDCODEK}};
    list.member.form.member.table = &ADATA01D::decl();
    list.member.form.member.procedure = "UpdTestStats";
    list.member.form.member.rights = def.rights;
    list.animal = ADBCP::ANIMNUMB;
    def.lists.push_back(std::move(list));
    def.panel = [](DataContext&, const ADAMD::Record& r, bool female) {
        return std::vector<common::PanelField>{
            {QStringLiteral("Sex .:"), female ? QStringLiteral("Ewe") : QStringLiteral("Ram"), QColor(0, 255, 0)},
            {QStringLiteral("Born .:"), QString::number(r.BRTDATE.count())}};
    };
    def.captionOf = [](DataContext&, const ADAMD::Record& r) {
        return QStringLiteral("Update Test Statistics for: ") + QString::fromStdString(std::string(clip(r.IDENNUMB)));
    };
    return def;
}

// A member of two lists: the animal's trimmings, and on a tab the findings
// of the trimming highlighted, with its zone 0 (the array's last element)
// as a tick, their count, and a form that notes the trimming it was run for.
common::AnimalFrameDefinition trimmingFrame(std::uint32_t* ranFor)
{
    common::AnimalFrameDefinition def;
    def.procedure = "BrwTestTrims";
    def.caption = QStringLiteral("Test Trims");
    common::AnimalFrameList headers;
    headers.member.table = &ADMED11A::decl();
    headers.member.procedure = "BrwTestTrims";
    headers.member.format = "50L(2)|M~Date~@d06B@";
    headers.member.queue = {ADHCH::TRIMDATE, ADHCH::HHNUMB, ADHCH::ANIMNUMB};
    headers.member.orders = {ui::BrowseOrder{QString(), ADHCH::ANIMNUMBTRIMDATEDK}};
    headers.member.form.member.table = &ADMED11A::decl();
    headers.member.memos = {ui::remarksMemo(ADHCH::Remarks, QStringLiteral("Remarks"))};
    headers.animal = ADHCH::ANIMNUMB;
    def.lists.push_back(std::move(headers));
    common::AnimalFrameList findings;
    findings.member.table = &ADMED11B::decl();
    findings.member.procedure = "BrwTestTrims";
    findings.member.format = "22C|M~Foot~@s2@22C|M~Claw~@s1@12C|M~0~@n3@";
    findings.member.queue = {ADHCD::FOOTID, ADHCD::CLAWID, ui::ListField::elementOf(ADHCD::CLAWZONE, 12),
                             ADHCD::HHNUMB};
    findings.member.orders = {ui::BrowseOrder{QString(), ADHCD::HHNUMBFOOTCLAWIDK}};
    findings.member.icons = {ui::ListIcon{ADHCD::CLAWZONE, {{1, ui::listMark(ui::ListMark::Tick)}}, 12}};
    findings.member.form.member.table = &ADMED11B::decl();
    findings.member.summaries = {ui::SummaryLabel{
        QStringLiteral("Trimming .:"), [](DataContext&, const void* header) {
            return header ? QString::number(static_cast<const ADHCH::Record*>(header)->HHNUMB) : QString();
        }}};
    findings.member.runForm = [ranFor](DataContext& ctx, Request, std::int64_t, std::int64_t*, QWidget*) {
        *ranFor = ctx.access<ADMED11A>().rec().HHNUMB;
        return Response::Cancelled;
    };
    findings.follows = 0;
    findings.link = ADHCD::HHNUMB;
    findings.key = ADHCH::HHNUMB;
    findings.tab = QStringLiteral("Findings");
    def.lists.push_back(std::move(findings));
    return def;
}

}  // namespace

class AnimalFrameTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::QtDataSet> set_;
    std::unique_ptr<test::QtProcedureHost> host_;
    DataContext& ctx() { return *set_->ctx; }

    std::uint16_t code(const char* category, const char* value)
    {
        auto c = ctx().access<GDATA02A>();
        c->clear();
        c.rec().CATEGORY = category;
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = value;
        return c->fetch(GDSCD::CATEGORYBREEDSYSCODEK) == 0 ? c.rec().SCNUMBER : 0;
    }
    void addAnimal(std::uint32_t number, const char* identity, const char* gender)
    {
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = identity;
        a.rec().NAME = std::string("Animal ") + identity;
        a.rec().GENDER = code("GENC", gender);
        a.rec().INHRDSTATUS = code("CANC", "000");
        QCOMPARE(a->insert(), 0);
        auto c = ctx().access<ADATA01D>();
        c->clear();
        c.rec().ANIMNUMB = number;
        c.rec().BRDCODE = number % 2 ? "DOP" : "MER";
        c.rec().PERCENTAGE = Decimal::fromUnits(1'000'000, 4);
        QCOMPARE(c->insert(), 0);
    }
    QString firstBreed(AnimalFrame& frame)
    {
        ui::ListPane& pane = frame.list(0);
        if (pane.model().rowCount() == 0) return {};
        return QString::fromStdString(std::get<std::string>(pane.model().value(0, ADBCP::BRDCODE)));
    }

private slots:
    void init()
    {
        set_ = std::make_unique<test::QtDataSet>("animalframe");
        host_ = std::make_unique<test::QtProcedureHost>(*set_);
        addAnimal(1, "E-01", "001");
        addAnimal(2, "R-02", "002");
        addAnimal(3, "E-03", "001");
    }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        host_.reset();
        set_.reset();
        GBL.CURRENTLEVEL = 0;
    }

    // Opened on the animal handed over, it shows that animal's rows and
    // panel; another identity typed shows that one; the step skips the ram.
    void showsLocatesAndStepsThroughTheAnimals()
    {
        AnimalFrame frame(*host_, compositionFrame(true), 1);
        QVERIFY(frame.opened());
        frame.show();
        QCOMPARE(frame.windowTitle(), QStringLiteral("Update Test Statistics for: E-01"));
        QCOMPARE(frame.identityEntry()->text(), QStringLiteral("E-01"));
        QCOMPARE(frame.nameField()->text(), QStringLiteral("Animal E-01"));
        QCOMPARE(firstBreed(frame), QStringLiteral("DOP"));
        QCOMPARE(frame.panelField(QStringLiteral("Sex .:"))->text(), QStringLiteral("Ewe"));
        QCOMPARE(frame.panelField(QStringLiteral("Sex .:"))->palette().color(QPalette::Base), QColor(0, 255, 0));
        QCOMPARE(GBL.ANIMNUMB, 1u);

        // Her name stored with a line break shows on one line, one blank for the break.
        {
            auto a = ctx().access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = 3;
            QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
            a.rec().NAME = "Mother\r\nEwe";
            QCOMPARE(a->update(), 0);
        }
        frame.locate(QStringLiteral("e-03"));
        QCOMPARE(frame.shown().number, 3u);
        QCOMPARE(frame.nameField()->text(), QStringLiteral("Mother Ewe"));
        QCOMPARE(firstBreed(frame), QStringLiteral("DOP"));
        frame.step(true);
        QCOMPARE(frame.shown().number, 1u);

        // A ram where ewes are bred is refused and nothing is shown.
        frame.locate(QStringLiteral("R-02"));
        QCOMPARE(set_->port.lastMessage().text, kOnlyFemalesText);
        QCOMPARE(frame.shown().number, 0u);
        QCOMPARE(firstBreed(frame), QString());
        QCOMPARE(GBL.ANIMNUMB, 0u);
        // With nobody shown, Insert only puts the focus on the identity.
        QCOMPARE(frame.list(0).run(Request::Insert), Response::Cancelled);
    }

    // An identity not on file opens the animal lookup; cancelled, nothing is
    // shown. Opened on a ram, a breeding window does not open at all.
    void anUnknownIdentityAsksAndARamDoesNotOpen()
    {
        AnimalFrame frame(*host_, compositionFrame(false), 0);
        QVERIFY(frame.opened());
        QCOMPARE(frame.windowTitle(), QStringLiteral("Update Test Statistics for: xxxx-ccyy-nnnn"));
        QVERIFY(test::screenshot(frame, "animalframe-nothing-chosen.png"));
        bool looked = false;
        ui::setModalDriver([&](QDialog& dialog) {
            looked = true;
            dialog.reject();
        });
        frame.locate(QStringLiteral("X-99"));
        QVERIFY(looked);
        QCOMPARE(frame.shown().number, 0u);
        frame.locate(QStringLiteral("R-02"));
        QCOMPARE(frame.shown().number, 2u);
        QCOMPARE(firstBreed(frame), QStringLiteral("MER"));

        AnimalFrame bred(*host_, compositionFrame(true), 2);
        QVERIFY(!bred.opened());
        QCOMPARE(set_->port.lastMessage().text, kOnlyFemalesText);
    }

    // A lookup cancelled leaves no animal shown: the globals, the name, the
    // panel, the list and the caption are as the frame opens without one,
    // nothing of the animal shown before beside the identity typed, and
    // nothing runs on the rows until another is shown.
    void aCancelledLookupShowsNoAnimal()
    {
        AnimalFrame frame(*host_, compositionFrame(true), 1);
        QVERIFY(frame.opened());
        frame.show();
        ui::setModalDriver([](QDialog& dialog) { dialog.reject(); });
        frame.locate(QStringLiteral("X-99"));
        ui::setModalDriver({});
        QCOMPARE(frame.shown().number, 0u);
        QCOMPARE(GBL.ANIMNUMB, 0u);
        QCOMPARE(GBL.FLKNUMB, std::uint16_t{0});
        QCOMPARE(frame.nameField()->text(), QString());
        QCOMPARE(frame.panelField(QStringLiteral("Sex .:"))->text(), QString());
        QCOMPARE(firstBreed(frame), QString());
        QCOMPARE(frame.windowTitle(), QStringLiteral("Update Test Statistics for: xxxx-ccyy-nnnn"));
        QVERIFY(test::screenshot(frame, "animalframe-nothing-chosen.png"));
        int forms = 0;
        test::driveModal<QDialog>([&](QDialog& dialog) {
            ++forms;
            dialog.reject();
        });
        QCOMPARE(frame.list(0).run(Request::Insert), Response::Cancelled);
        QCOMPARE(frame.list(0).run(Request::Change), Response::Cancelled);
        ui::setModalDriver({});
        QCOMPARE(forms, 0);
        frame.locate(QStringLiteral("E-03"));
        QCOMPARE(frame.shown().number, 3u);
        QCOMPARE(frame.nameField()->text(), QStringLiteral("Animal E-03"));
    }

    // In a frame an identity typed and left for another window is located
    // before anything acts: the list's Insert, Up, and a button the member
    // made by hand all act on the animal typed, not on the one shown.
    void anIdentityLeftForAnotherWindowIsLocatedBeforeAButtonActs()
    {
        std::vector<std::uint32_t> actedOn;
        common::AnimalFrameDefinition def = compositionFrame(true);
        def.dress = [&actedOn](AnimalFrame& frame) {
            auto* own = new QPushButton(QStringLiteral("Own"), &frame);
            frame.buttonRow()->insertWidget(0, own);
            QObject::connect(own, &QPushButton::clicked, &frame, [&actedOn, &frame] { actedOn.push_back(frame.shown().number); });
        };
        ui::MainFrame mainFrame;
        mainFrame.resize(1000, 700);
        mainFrame.show();
        QApplication::setActiveWindow(&mainFrame);
        QVERIFY(QTest::qWaitForWindowActive(&mainFrame));
        auto* frame = new AnimalFrame(*host_, std::move(def), 1);
        QVERIFY(frame->opened());
        mainFrame.openChild(frame, QStringLiteral("BrwTestStats"));
        auto* other = new QLineEdit;
        mainFrame.openChild(other, QStringLiteral("Other"));
        const auto typeThenLeave = [&](const char* identity) {
            frame->locate(QStringLiteral("E-01"));
            QTest::mouseClick(frame->identityEntry(), Qt::LeftButton);
            frame->identityEntry()->selectAll();
            QTest::keyClicks(frame->identityEntry(), QString::fromLatin1(identity));
            QTest::mouseClick(other, Qt::LeftButton);
            QCoreApplication::processEvents();
            QCOMPARE(frame->shown().number, 1u);   // not looked up there
        };
        QPushButton* own = nullptr;
        for (QPushButton* b : frame->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("Own")) own = b;
        QVERIFY(own);

        typeThenLeave("E-03");
        QTest::mouseClick(own, Qt::LeftButton);
        QCOMPARE(actedOn, std::vector<std::uint32_t>{3});
        typeThenLeave("E-03");
        std::vector<std::uint32_t> formFor;
        test::driveModal<QDialog>([&](QDialog& dialog) {
            formFor.push_back(GBL.ANIMNUMB);
            dialog.reject();
        });
        QTest::mouseClick(frame->list(0).insertButton(), Qt::LeftButton);
        QCOMPARE(formFor, std::vector<std::uint32_t>{3});
        typeThenLeave("E-03");
        QTest::mouseClick(frame->upButton(), Qt::LeftButton);
        QCOMPARE(frame->shown().number, 1u);   // the ewe before E-03, the ram passed over

        // Not on file: the selection opens; cancelled, the button acts on no animal.
        typeThenLeave("X-99");
        formFor.clear();
        QTest::mouseClick(own, Qt::LeftButton);
        QCOMPARE(formFor.size(), std::size_t{1});   // the selection, cancelled
        QCOMPARE(frame->shown().number, 0u);
        QCOMPARE(actedOn, std::vector<std::uint32_t>{3});
        // An animal chosen there, the click goes on to the button with her,
        // though the selection took the focus while the button was down.
        typeThenLeave("X-99");
        test::driveModal<ui::LookupWindow>([](ui::LookupWindow& selection) {
            QApplication::setActiveWindow(&selection);
            for (int r = 0; r < selection.model().rowCount(); ++r)
                for (int c = 0; c < selection.model().columnCount(); ++c)
                    if (selection.model().text(r, c).trimmed() == QLatin1String("E-03")) selection.browse().setCurrentRow(r);
            selection.selectHighlighted();
        });
        QTest::mouseClick(own, Qt::LeftButton);
        QCOMPARE(frame->shown().number, 3u);
        QCOMPARE(actedOn, (std::vector<std::uint32_t>{3, 3}));
        ui::setModalDriver({});
        QVERIFY(mainFrame.closeChildren());
    }

    // Without a panel of its own a member shows the status panel of its
    // procedure, and its caption.
    void aMemberShowsItsStatusPanel()
    {
        common::AnimalFrameDefinition def = compositionFrame(false);
        def.procedure = "BrwHistoricalStats";
        def.panel = {};
        def.captionOf = {};
        AnimalFrame frame(*host_, def, 1);
        QVERIFY(frame.opened());
        QCOMPARE(frame.windowTitle(), QStringLiteral("Update Historical Statistics for: E-01 - Animal E-01"));
        QLineEdit* status = frame.panelField(QStringLiteral("Status .:"));
        QVERIFY(status);
        // Not yet shown, the frame counts its whole panel in its minimum: it
        // is fitted to the screen as it will stand.
        QVERIFY(frame.minimumSizeHint().height() > status->parentWidget()->minimumSizeHint().height());
        QCOMPARE(status->text(), QStringLiteral("Alive"));
        QCOMPARE(status->palette().color(QPalette::Base), QColor(0, 255, 0));
        QCOMPARE(frame.panelField(QStringLiteral("Pregnancy .:"))->text(), QStringLiteral("Open"));
        QVERIFY(test::screenshot(frame, "animalframe.png"));
    }

    // The status panel of a frame maximised on a 1366x768 screen shows every
    // prompt and value whole, for each animal in turn: one whose values are
    // longer than the animal's before (a tattoo of twelve capitals, a sire
    // of the longest name) is laid again rather than squeezed.
    void thePanelShowsEachAnimalsPromptsAndValuesWhole()
    {
        {
            auto a = ctx().access<ADATA01A>();
            for (const std::uint32_t number : {3u, 2u}) {
                a->clear();
                a.rec().ANIMNUMB = number;
                QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
                if (number == 3) {
                    a.rec().TATNUMB = "WWWWWWWWWWWW";
                    a.rec().NUMBSIBL = 120;   // past its two figures
                } else {
                    a.rec().NAME = std::string(65, 'M');
                }
                QCOMPARE(a->update(), 0);
            }
            auto pedigree = ctx().access<ADATA01B>();
            pedigree->clear();
            pedigree.rec().ANIMNUMB = 3;
            pedigree.rec().SIRENUMB = 2;
            QCOMPARE(pedigree->insert(), 0);
        }
        common::AnimalFrameDefinition def = compositionFrame(false);
        def.procedure = "BrwReproductionStats";
        def.panel = {};
        def.captionOf = {};
        ui::MainFrame mainFrame;
        mainFrame.resize(1366, 768 - 19);
        mainFrame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&mainFrame));
        auto* frame = new AnimalFrame(*host_, std::move(def), 1);
        QVERIFY(frame->opened());
        QMdiSubWindow* child = mainFrame.openChild(frame, QStringLiteral("BrwReproductionStats"));
        child->showMaximized();
        QCoreApplication::processEvents();
        QLineEdit* tattoo = frame->panelField(QStringLiteral("Tattoo Number .:"));
        QVERIFY(tattoo);
        for (const char* identity : {"E-01", "E-03"}) {
            frame->locate(QString::fromLatin1(identity));
            QCoreApplication::processEvents();
            QCOMPARE(QString::fromStdString(frame->shown().identity), QString::fromLatin1(identity));
            for (QLabel* label : tattoo->parentWidget()->findChildren<QLabel*>()) {
                auto* field = qobject_cast<QLineEdit*>(label->buddy());
                if (!field) continue;
                const QString at = QString::fromLatin1(identity) + QLatin1Char(' ') + label->text();
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(at));
                QVERIFY2(field->width() >= field->minimumWidth(), qPrintable(at));
                // Its text whole inside the entry's frame, and the entry inside the window.
                QVERIFY2(field->width() >= ui::entryWidth(*field, 0, false), qPrintable(at));
                QVERIFY2(field->mapTo(frame, QPoint(field->width(), 0)).x() <= frame->width(), qPrintable(at));
            }
        }
        QCOMPARE(tattoo->text(), QStringLiteral("WWWWWWWWWWWW"));
        QCOMPARE(frame->panelField(QStringLiteral("No Birth Siblings - 1 of .:"))->text(), QStringLiteral("120"));
        QCOMPARE(frame->panelField(QStringLiteral("Sire Identity .:"))->text(), QStringLiteral("R-02  ") + QString(65, u'M'));
        QVERIFY(mainFrame.closeChildren());
    }

    // The findings follow the trimming highlighted; the form of a finding
    // runs with that trimming in its buffer, and none is taken without one.
    void aListFollowsAnotherListsHighlightedRecord()
    {
        auto h = ctx().access<ADMED11A>();
        for (const auto& [number, date, remarks] :
             {std::tuple{1u, 20, "First trim"}, std::tuple{2u, 25, "Second trim"}}) {
            h->clear();
            h.rec().HHNUMB = number;
            h.rec().ANIMNUMB = 1;
            h.rec().TRIMDATE = Date::fromYmd(2024, 3, date);
            h.rec().Remarks = remarks;
            QCOMPARE(h->insert(), 0);
        }
        auto f = ctx().access<ADMED11B>();
        for (const char* foot : {"LF", "RR"}) {
            f->clear();
            f.rec().HHNUMB = 1;
            f.rec().FOOTID = foot;
            f.rec().CLAWID = "I";
            f.rec().CLAWZONE[12] = foot[0] == 'L' ? 1 : 0;
            QCOMPARE(f->insert(), 0);
        }
        std::uint32_t ranFor = 0;
        AnimalFrame frame(*host_, trimmingFrame(&ranFor), 1);
        QVERIFY(frame.opened());
        frame.show();
        QVERIFY(frame.listTabs());
        QCOMPARE(frame.listTabs()->tabText(0), QStringLiteral("Findings"));
        // The latest trimming first: it has no findings.
        QCOMPARE(frame.list(0).model().rowCount(), 2);
        QCOMPARE(frame.memoBox(0, ADHCH::Remarks)->toPlainText(), QStringLiteral("Second trim"));
        QCOMPARE(frame.list(1).model().rowCount(), 0);
        QCOMPARE(frame.summary(1, 0)->text(), QStringLiteral("2"));
        QVERIFY(frame.list(1).insertButton()->isEnabled());
        frame.list(1).run(Request::Insert);
        QCOMPARE(ranFor, 2u);

        frame.list(0).browse().setCurrentRow(1);
        QCOMPARE(frame.memoBox(0, ADHCH::Remarks)->toPlainText(), QStringLiteral("First trim"));
        QCOMPARE(frame.list(1).model().rowCount(), 2);
        QCOMPARE(frame.summary(1, 0)->text(), QStringLiteral("1"));
        const QModelIndex zone0 = frame.list(1).model().index(0, 2);
        QVERIFY(!zone0.data(Qt::DecorationRole).value<QIcon>().isNull());
        QVERIFY(frame.list(1).model().index(1, 2).data(Qt::DecorationRole).value<QIcon>().isNull());
        frame.list(1).run(Request::Change);
        QCOMPARE(ranFor, 1u);

        // An animal without trimmings: nothing to follow, no finding taken.
        ranFor = 0;
        frame.locate(QStringLiteral("E-03"));
        QCOMPARE(frame.list(1).model().rowCount(), 0);
        QVERIFY(!frame.list(1).insertButton()->isEnabled());
        QCOMPARE(frame.list(1).run(Request::Insert), Response::Cancelled);
        QCOMPARE(ranFor, 0u);
        QCOMPARE(frame.summary(1, 0)->text(), QString());
        // The trimmings stand above the tabs, in sight: nothing names the one followed.
        QVERIFY(!frame.followedLine(1));
    }

    // A list whose followed list stands on another tab names the record it
    // follows above its rows, as that list highlights it, under the name of
    // that list's records; its buttons act on nothing out of sight.
    void aListFollowingFromAnotherTabNamesTheRecord()
    {
        auto h = ctx().access<ADMED11A>();
        for (const auto& [number, date] : {std::pair{1u, 20}, std::pair{2u, 25}}) {
            h->clear();
            h.rec().HHNUMB = number;
            h.rec().ANIMNUMB = 1;
            h.rec().TRIMDATE = Date::fromYmd(2024, 3, date);
            QCOMPARE(h->insert(), 0);
        }
        std::uint32_t ranFor = 0;
        common::AnimalFrameDefinition def = trimmingFrame(&ranFor);
        def.lists[0].tab = QStringLiteral("Trimmings");
        def.lists[0].recordName = QStringLiteral("Trimming");
        AnimalFrame frame(*host_, std::move(def), 1);
        QVERIFY(frame.opened());
        frame.show();
        QVERIFY(!frame.followedLine(0));
        QLineEdit* line = frame.followedLine(1);
        QVERIFY(line);
        QVERIFY(line->isReadOnly());
        QVERIFY(frame.listTabs()->widget(1)->isAncestorOf(line));
        const auto prompt = [&] {
            for (QLabel* l : frame.listTabs()->widget(1)->findChildren<QLabel*>())
                if (l->text() == QStringLiteral("Trimming .:")) return true;
            return false;
        };
        QVERIFY(prompt());
        QCOMPARE(line->text(), QStringLiteral("25/03/2024"));
        frame.list(0).browse().setCurrentRow(1);
        QCOMPARE(line->text(), QStringLiteral("20/03/2024"));
        // An animal without trimmings follows none.
        frame.locate(QStringLiteral("E-03"));
        QCOMPARE(line->text(), QString());
    }

    // The panel may stand on a tab of its own, the first, the lists' tabs after it.
    void thePanelOnATabOfItsOwn()
    {
        common::AnimalFrameDefinition def = compositionFrame(true);
        def.panelTab = QStringLiteral("Animal");
        def.lists.front().tab = QStringLiteral("Breeds");
        AnimalFrame frame(*host_, std::move(def), 1);
        QVERIFY(frame.listTabs());
        QCOMPARE(frame.listTabs()->count(), 2);
        QCOMPARE(frame.listTabs()->tabText(0), QStringLiteral("Animal"));
        QCOMPARE(frame.listTabs()->tabText(1), QStringLiteral("Breeds"));
        QVERIFY(frame.listTabs()->widget(0)->isAncestorOf(frame.panelField(QStringLiteral("Sex .:"))));
        QCOMPARE(frame.panelField(QStringLiteral("Sex .:"))->text(), QStringLiteral("Ewe"));
    }

    // A supervisor's right click offers the views, each not yet built greyed.
    void theViewsMenuIsASupervisors()
    {
        AnimalFrame frame(*host_, compositionFrame(true), 1);
        frame.show();
        QTableView* table = frame.list(0).browse().table();
        const QPoint row = table->visualRect(frame.list(0).model().index(0, 0)).center();
        QTest::mouseRelease(table->viewport(), Qt::RightButton, {}, row);
        QVERIFY(table->findChildren<QMenu*>().isEmpty());
        GBL.CURRENTLEVEL = 3;
        QTest::mouseRelease(table->viewport(), Qt::RightButton, {}, row);
        const auto menus = table->findChildren<QMenu*>();
        QCOMPARE(menus.size(), 1);
        QCOMPARE(menus.front()->actions().size(), 10);
        QVERIFY(!menus.front()->actions().front()->isEnabled());
        menus.front()->close();
    }

    // Lists side by side: the scores' list shows the highlighted score's
    // remarks under it, and its own item, started on the shown animal,
    // comes before the views.
    void listsAcrossWithTheirMemosAndItems()
    {
        auto s = ctx().access<ADGRW03A>();
        s->clear();
        s.rec().ANIMNUMB = 1;
        s.rec().EVALDATE = Date::fromYmd(2024, 3, 1);
        *static_cast<std::string*>(ADGRW03A::decl().memoAddress(&s.rec(), ADACS::Remarks.index)) = "Thin after lambing";
        QCOMPARE(s->insert(), 0);
        std::uint32_t started = 0;
        ui::ProcedureRegistry::instance().addWindow(QStringLiteral("ViewTestGraph"),
                                                    [&](ui::ProcedureHost&, const QString&) -> QWidget* {
                                                        started = GBL.ANIMNUMB;
                                                        return nullptr;
                                                    });
        common::AnimalFrameDefinition def = compositionFrame(true);
        def.listsAcross = true;
        common::AnimalFrameList scores;
        scores.member.table = &ADGRW03A::decl();
        scores.member.procedure = "BrwTestStats";
        scores.member.format = "45L(2)|M~Date~@d06B@22R(2)|M~Score~@n3.1@";
        scores.member.queue = {ADACS::EVALDATE, ADACS::CONDSCORE, ADACS::ANIMNUMB};
        scores.member.orders = {ui::BrowseOrder{QString(), ADACS::ANIMNUMBEVALDATEDK}};
        scores.member.form.member.table = &ADGRW03A::decl();
        scores.member.memos = {ui::remarksMemo(ADACS::Remarks, QStringLiteral("The score's remarks"))};
        scores.animal = ADACS::ANIMNUMB;
        scores.items = {{QStringLiteral("View Test Graph"), "ViewTestGraph"}};
        def.lists.push_back(std::move(scores));

        AnimalFrame frame(*host_, std::move(def), 1);
        frame.show();
        QCOMPARE(frame.list(0).browse().y(), frame.list(1).browse().y());
        QVERIFY(frame.list(0).browse().x() < frame.list(1).browse().x());
        QCOMPARE(frame.memoBox(0, ADACS::Remarks), nullptr);
        QCOMPARE(frame.memoBox(1, ADACS::Remarks)->toPlainText(), QStringLiteral("Thin after lambing"));

        GBL.CURRENTLEVEL = 3;
        QTableView* table = frame.list(1).browse().table();
        QTest::mouseRelease(table->viewport(), Qt::RightButton, {}, table->visualRect(frame.list(1).model().index(0, 0)).center());
        const auto menus = table->findChildren<QMenu*>();
        QCOMPARE(menus.size(), 1);
        const auto actions = menus.front()->actions();
        QCOMPARE(actions.size(), 12);
        QCOMPARE(actions[0]->text(), QStringLiteral("View Test Graph"));
        QVERIFY(actions[1]->isSeparator());
        GBL.ANIMNUMB = 99;
        actions[0]->trigger();
        QCoreApplication::processEvents();   // a menu's choice runs once its click has returned
        QCOMPARE(started, 1u);
        menus.front()->close();
        ui::ProcedureRegistry::instance().clear();
    }
};

VLK_QTEST_MAIN(AnimalFrameTest)
#include "animalframe_test.moc"
