// Flock > Breeding Groups on a flock of Dorpers: a sire nominated through its
// form and ewes from the multiple selection, the sub-group's matings posted
// through the window and taken back, several sires represented by a
// generated sire, the inbreeding check with its warnings under the lists,
// and the window's fourteen rights.
#include "settings/ui/settingsprocedures.h"

#include "common/ui/multianimalwindows.h"
#include "common/ui/selanimals.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/HDATA04C.h"
#include "dictionary/generated/HDATA04D.h"
#include "dictionary/globals.h"
#include "runtime/accesscontrol.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"
#include "settings/breedinggroups.h"
#include "settings/nominatedanimals.h"
#include "support/cancelonworker.h"
#include "support/formfocus.h"
#include "support/otherstation.h"
#include "support/ownerandclerk.h"
#include "support/qtransactionguard.h"
#include "support/savebetween.h"
#include "support/screenshot.h"
#include "ui/browsemodel.h"
#include "ui/browseview.h"
#include "ui/listpane.h"

#include "groupwindows.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>
#include <QtTest>

#include <tuple>

using namespace vlk;
using namespace vlk::dict;
using namespace vlk::ui;
using test::GroupWindows;

namespace {

// The texts the program shows, word for word.
const std::string kNominationPostedText = "Mating Records for the Nominated Ewe(s) were Posted!\r"
    "\r"
    "Un-Post the Mating Records before a Nominated Animal can be Deleted";

enum { SubGroups = 0, Sires = 1, Ewes = 2 };

// What a list shows in a cell, joined columns included.
QString shown(ListPane& list, int row, int column)
{
    return list.model().data(list.model().index(row, column), Qt::DisplayRole).toString().trimmed();
}

}  // namespace

class BreedingGroupsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<GroupWindows> w_;
    DataContext& ctx() { return w_->ctx(); }

    void nominate(bool sire, std::uint32_t sub, std::uint32_t animal)
    {
        if (sire) {
            auto n = ctx().access<HDATA04C>();
            n->clear();
            n.rec().SUBGRPNUM = sub;
            n.rec().ANIMNUMB = animal;
            QCOMPARE(n->insert(), 0);
        } else {
            auto n = ctx().access<HDATA04D>();
            n->clear();
            n.rec().SUBGRPNUM = sub;
            n.rec().ANIMNUMB = animal;
            QCOMPARE(n->insert(), 0);
        }
        settings::RecountNominatedSires(ctx(), 1);
        settings::RecountNominatedEwes(ctx(), 1);
    }
    std::vector<ADOES::Record> matings()
    {
        std::vector<ADOES::Record> rows;
        auto m = ctx().access<ADREP02A>();
        m->clear();
        m->setOrder(ADOES::OESNUMBK);
        while (m->next() == 0) rows.push_back(m.rec());
        return rows;
    }
    HDSBG::Record subGroup()
    {
        auto s = ctx().access<HDATA04B>();
        s->clear();
        s.rec().SUBGRPNUM = 10;
        s->fetch(HDSBG::SUBGRPNUMK);
        return s.rec();
    }
    // The multiple selection a Batch opens: its criteria compiled as they
    // stand and every row ticked, then `chosen` once its OK was pressed.
    static void tickEveryAnimal(std::function<void()> chosen = {})
    {
        setModalDriver([chosen = std::move(chosen)](QDialog& dialog) {
            if (auto* criteria = dynamic_cast<common::MultiAnimalCriteriaDialog*>(&dialog)) {
                criteria->compileButton()->click();
            } else if (auto* ticks = dynamic_cast<common::MultiAnimalTickList*>(&dialog)) {
                ticks->compileButton()->click();
                ticks->selectAllButton()->click();
                ticks->okButton()->click();
                if (chosen) chosen();
            }
        });
    }
    static void click(MaintenanceBrowse& browse, const char* text)
    {
        QPushButton* b = GroupWindows::button(browse, QString::fromUtf8(text));
        QVERIFY2(b, text);
        b->click();
    }

private slots:
    void init()
    {
        w_ = std::make_unique<GroupWindows>("breedinggroups");
        w_->addFlockOfDorpers();
        w_->addSheep(1, "RAM-1", "002", Date::fromYmd(2020, 4, 1));
        w_->addSheep(2, "RAM-2", "002", Date::fromYmd(2020, 5, 1));
        w_->addSheep(11, "EWE-11", "001", Date::fromYmd(2022, 9, 1));
        w_->addSheep(12, "EWE-12", "001", Date::fromYmd(2022, 9, 3), 1);
        w_->addSheep(13, "EWE-13", "001", Date::fromYmd(2022, 9, 5));
        w_->addBreedingGroup(1, "BG2025", Date::fromYmd(2025, 3, 1), Date::fromYmd(2025, 4, 30));
        w_->addSubGroup(10, 1, "SG-A");
        GBL.FLKNUMB = 1;
    }
    void cleanup()
    {
        setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        GQU.SELANIM.clear();
        w_.reset();
    }

    // Two stations: B nominates RAM-1 into the group's other sub-group after
    // A's form took him and before A's write. A's OK is refused with the
    // rule's own text, the form shows him gone with the focus on the
    // identity, and he is nominated once.
    void aNominationAnotherStationSavedMeanwhileRefusesTheOk()
    {
        w_->addSubGroup(11, 1, "SG-B");
        test::OtherStation b(ctx().db().paths());
        QVERIFY2(b, b.error().c_str());
        auto browse = w_->open("BrwBreedingGroups");
        QVERIFY(browse);
        bool ran = false;
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            form.activateWindow();
            QLineEdit* identity = form.editor(QStringLiteral("Identity Number .:"));
            GroupWindows::type(identity, QStringLiteral("RAM-1"));
            GroupWindows::leave(identity, form.okButton());
            test::SaveBetween between(ctx(), [&] {
                auto atB = settings::openNomination(b.ctx(), settings::Nominee::Sire, 11, Request::Insert);
                QVERIFY(atB);
                atB->identity = "RAM-1";
                QVERIFY(settings::acceptNominatedIdentity(b.ctx(), *atB, {}));
                QCOMPARE(settings::saveNomination(b.ctx(), w_->set.owner(), *atB), 0);
            });
            form.okButton()->click();
            ran = between.ran();
            QCOMPARE(w_->lastText(), QStringLiteral("The Nominated Animal (RAM-1) was Allocated to Breeding Group: "
                                                    "BG2025.\rThe Breeding Period of the New Group Overlaps with the "
                                                    "Period of the Previous Group."));
            QCOMPARE(form.added(), 0);
            QCOMPARE(identity->text(), QString());
            QCOMPARE(form.editor(QStringLiteral("Name .:"))->text().trimmed(), QString());
            QCOMPARE(form.focusWidget(), identity);
            form.cancelButton()->click();
        });
        QCOMPARE(browse->following(Sires).run(Request::Insert), Response::Cancelled);
        QVERIFY(ran);
        QCOMPARE(browse->following(Sires).model().rowCount(), 0);
        auto sires = ctx().access<HDATA04C>();
        QCOMPARE(sires->recordCount(), 1);
        sires->clear();
        sires->setOrder(HDBGS::SUBGRPANIMNUMBK);
        QCOMPARE(sires->next(), 0);
        QCOMPARE(sires.rec().SUBGRPNUM, std::uint32_t{11});
    }

    // The four lists follow each other; a sire comes in through his form and
    // the ewes through the multiple selection, each counted as they come.
    void nominationsThroughTheWindow()
    {
        auto browse = w_->open("BrwBreedingGroups");
        QVERIFY(browse);
        QCOMPARE(browse->windowTitle(), QStringLiteral("Browse Breeding Group Statistics..."));
        QCOMPARE(browse->followingCount(), std::size_t{3});
        QCOMPARE(browse->model().rowCount(), 1);
        QCOMPARE(browse->following(SubGroups).model().rowCount(), 1);
        QCOMPARE(browse->following(Sires).model().rowCount(), 0);
        // A nomination is only added or deleted.
        QVERIFY(browse->following(Sires).editButton()->isHidden());

        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Nominated Sire"));
            QCOMPARE(form.editor(QStringLiteral("Group .:"))->text().trimmed(), QStringLiteral("BG2025"));
            QCOMPARE(form.editor(QStringLiteral("Sub-Grp .:"))->text().trimmed(), QStringLiteral("SG-A"));
            QCOMPARE(form.editor(QStringLiteral("Breeding Period Start Date .:"))->text().trimmed(),
                     QStringLiteral("01/03/2025"));
            // A ewe is no sire: told, and the animal forgotten.
            QLineEdit* identity = form.editor(QStringLiteral("Identity Number .:"));
            GroupWindows::type(identity, QStringLiteral("EWE-11"));
            form.okButton()->click();
            QCOMPARE(w_->lastText(), QStringLiteral("The Nominated Animal is not a Male Animal?"));
            QCOMPARE(form.added(), 0);
            QCOMPARE(identity->text(), QString());
            GroupWindows::type(identity, QStringLiteral("RAM-1"));
            GroupWindows::leave(identity, form.okButton());
            QCOMPARE(form.editor(QStringLiteral("Name .:"))->text().trimmed(), QStringLiteral("Sheep RAM-1"));
            QVERIFY(test::screenshot(form, "nominated-sire-form.png"));
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            // Ready for the next sire.
            QCOMPARE(identity->text(), QString());
            QCOMPARE(form.editor(QStringLiteral("Name .:"))->text().trimmed(), QString());
            form.cancelButton()->click();
        });
        QCOMPARE(browse->following(Sires).run(Request::Insert), Response::Completed);
        QCOMPARE(browse->following(Sires).model().rowCount(), 1);
        QCOMPARE(shown(browse->following(Sires), 0, 0), QStringLiteral("RAM-1"));
        QCOMPARE(subGroup().NOSIRES, std::uint16_t{1});
        // The group and its sub-group both count him as they show.
        QCOMPARE(shown(browse->mainList(), 0, 4), QStringLiteral("1"));
        QCOMPARE(shown(browse->following(SubGroups), 0, 2), QStringLiteral("1"));

        // The ewes of the selection: the criteria compiled as they stand, every row ticked.
        tickEveryAnimal();
        ListPane& ewes = browse->following(Ewes);
        QPushButton* batch = nullptr;
        for (QPushButton* b : browse->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Batch") && b->toolTip().contains(QStringLiteral("Female"))) batch = b;
        QVERIFY(batch);
        batch->click();
        QCOMPARE(w_->lastText(), QStringLiteral("3 Female Record(s) were Saved"));
        QCOMPARE(ewes.model().rowCount(), 3);
        QCOMPARE(subGroup().NOEWES, std::uint16_t{3});
        QCOMPARE(shown(browse->mainList(), 0, 5), QStringLiteral("3"));
        QCOMPARE(shown(browse->following(SubGroups), 0, 3), QStringLiteral("3"));
        auto ewe = ctx().access<ADATA01A>();
        ewe->clear();
        ewe.rec().ANIMNUMB = 12;
        QCOMPARE(ewe->fetch(ADAMD::ANIMNUMBK), 0);
        QCOMPARE(ewe.rec().BRDGNUMB, std::uint32_t{1});
    }

    // A batch over the flock's ewes: the selection and the question on the
    // window's thread, the writes on its worker under its bar. Close as the
    // work starts stops it and the window closes: the sub-group keeps the
    // ewe it had, every animal its group, and nothing is told after the
    // question. (A cancel at a later ewe: the nominations' own tests.)
    void aBatchStoppedOnTheWorkerKeepsEveryNomination()
    {
        {
            WriteScope scope(ctx());
            for (std::uint32_t n = 100; n < 400; ++n)
                w_->addSheep(n, "EWE-" + std::to_string(n), "001", Date::fromYmd(2022, 9, 1));
            QCOMPARE(scope.commit(), 0);
        }
        nominate(false, 10, 11);
        auto browse = w_->open("BrwBreedingGroups");
        QVERIFY(browse);
        browse->show();
        QVERIFY(QTest::qWaitForWindowExposed(browse.get()));
        std::optional<test::CancelAsWorkStarts> stop;
        // The stop set once the selection's own work is done.
        tickEveryAnimal([&] { stop.emplace().press = [&] { browse->closeButton()->click(); }; });
        w_->set.port.clear();
        w_->set.port.answer(Button::Yes);   // the ewe there replaced
        QPushButton* batch = nullptr;
        for (QPushButton* b : browse->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("Batch") && b->toolTip().contains(QStringLiteral("Female"))) batch = b;
        QVERIFY(batch);
        batch->click();
        QVERIFY(stop);
        QTRY_VERIFY(!browse->isVisible());
        QCOMPARE(w_->set.port.messages().size(), std::size_t{1});
        QCOMPARE(w_->lastText(), QStringLiteral("There is 1 Ewe(s) Allocated to the Sub-Breeding Group\rCan "
                                                "they be removed and be Replaced with the Newly Selected Animals?"));
        auto ewes = ctx().access<HDATA04D>();
        QCOMPARE(ewes->recordCount(), std::int64_t{1});
        ewes->clear();
        ewes->setOrder(HDBGE::SUBGRPANIMNUMBK);
        QCOMPARE(ewes->next(), 0);
        QCOMPARE(ewes.rec().ANIMNUMB, std::uint32_t{11});
        QCOMPARE(subGroup().NOEWES, std::uint16_t{1});
        auto a = ctx().access<ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 300;
        QCOMPARE(a->fetch(ADAMD::ANIMNUMBK), 0);
        QCOMPARE(a.rec().BRDGNUMB, std::uint32_t{0});
    }

    // F4 in a nomination's identity offers the animals of the gender it takes:
    // the rams for a sire, the ewes for a ewe.
    void theNominationLookupsOfferTheSexTheyTake()
    {
        auto browse = w_->open("BrwBreedingGroups");
        QVERIFY(browse);
        for (const auto& [list, offered, chosen] :
             {std::tuple{Sires, QStringList{"RAM-1", "RAM-2"}, "RAM-2"},
              std::tuple{Ewes, QStringList{"EWE-11", "EWE-12", "EWE-13"}, "EWE-13"}}) {
            // What each lookup opened offers.
            std::vector<QStringList> listed;
            setModalDriver([&, chosen = chosen](QDialog& dialog) {
                if (auto* lookup = dynamic_cast<common::AnimalLookupWindow*>(&dialog)) {
                    listed.emplace_back();
                    for (int row = 0; row < lookup->model().rowCount(); ++row)
                        listed.back() << QString::fromStdString(
                            std::get<std::string>(lookup->model().value(row, ADAMDZ::IDENNUMB))).trimmed();
                    QVERIFY(lookup->browse().locate(QString::fromUtf8(chosen)));
                    lookup->selectHighlighted();
                } else if (auto* form = dynamic_cast<UpdateForm*>(&dialog)) {
                    form->activateWindow();
                    QLineEdit* identity = form->editor(QStringLiteral("Identity Number .:"));
                    identity->setFocus();
                    QTest::keyClick(identity, Qt::Key_F4);
                    QCOMPARE(identity->text(), QString::fromUtf8(chosen));
                    form->okButton()->click();
                    QCOMPARE(form->added(), 1);
                    form->cancelButton()->click();
                }
            });
            QCOMPARE(browse->following(list).run(Request::Insert), Response::Completed);
            QVERIFY(!listed.empty());
            for (const QStringList& animals : listed) QCOMPARE(animals, offered);
            QCOMPARE(shown(browse->following(list), 0, 0), QString::fromUtf8(chosen));
        }
    }

    // An identity that is no animal, half typed in either form: Cancel,
    // Escape and the title bar's close leave at the first press, without the
    // animal selection opening and with nothing nominated.
    void cancelLeavesTheNominationForms_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("way");
        for (const int list : {int(Sires), int(Ewes)})
            for (const QString& way : test::kWaysOut)
                QTest::addRow("%s, %s", list == Sires ? "sire" : "ewe", qPrintable(way)) << list << way;
    }
    void cancelLeavesTheNominationForms()
    {
        QFETCH(int, list);
        QFETCH(QString, way);
        auto browse = w_->open("BrwBreedingGroups");
        QVERIFY(browse);
        int selections = 0;
        bool left = false;
        setModalDriver([&](QDialog& dialog) {
            auto* form = dynamic_cast<UpdateForm*>(&dialog);
            if (!form) {
                ++selections;
                return;
            }
            form->activateWindow();
            QLineEdit* identity = form->editor(QStringLiteral("Identity Number .:"));
            test::typeKeys(identity, QStringLiteral("NOBODY"));
            test::leaveBy(*form, identity, form->cancelButton(), way);
            left = !form->isVisible();
        });
        QCOMPARE(browse->following(list).run(Request::Insert), Response::Cancelled);
        QVERIFY(left);
        QCOMPARE(selections, 0);
        QCOMPARE(ctx().access<HDATA04C>()->recordCount() + ctx().access<HDATA04D>()->recordCount(), std::int64_t{0});
    }

    // Post and Un-Post of the highlighted sub-group: a mating for every
    // ewe in the middle of the period, the sub-group marked posted, and
    // everything taken back again.
    void aPostingThroughTheWindow()
    {
        nominate(true, 10, 1);
        for (std::uint32_t e : {11u, 12u, 13u}) nominate(false, 10, e);
        auto browse = w_->open("BrwBreedingGroups");
        QVERIFY(browse);
        click(*browse, "Post Mating Records");
        QCOMPARE(matings().size(), std::size_t{3});
        for (const ADOES::Record& m : matings()) {
            QCOMPARE(m.SIRENUMB, std::uint32_t{1});
            QCOMPARE(m.MATDATE, Date::fromYmd(2025, 3, 31));
        }
        QCOMPARE(subGroup().MATPOST, std::uint8_t{1});
        // The list shows it posted, the progress offered no Cancel inside the sub-group.
        const QVariant posted = browse->following(SubGroups).model().data(
            browse->following(SubGroups).model().index(0, browse->following(SubGroups).member().columnOf(HDSBG::MATPOST)),
            Qt::DecorationRole);
        QVERIFY(!posted.value<QIcon>().isNull());
        bool withoutCancel = false;
        for (const auto& e : w_->set.port.entries())
            if (e.kind == ScriptedUserPort::Kind::ProgressStart) withoutCancel = !e.cancelOffered;
        QVERIFY(withoutCancel);

        click(*browse, "Post Mating Records");
        QCOMPARE(w_->lastText(),
                 QStringLiteral("Mating Records for the Highlighted Sub-Breeding Group was already Posted"));
        // A posted sub-group keeps its nominations.
        QCOMPARE(browse->following(Ewes).run(Request::Delete), Response::Cancelled);
        QCOMPARE(w_->lastText(), QString::fromStdString(kNominationPostedText));
        QCOMPARE(browse->following(Ewes).model().rowCount(), 3);
        click(*browse, "Un-Post Mating Records");
        QVERIFY(matings().empty());
        QCOMPARE(subGroup().MATPOST, std::uint8_t{0});
        click(*browse, "Un-Post Mating Records");
        QCOMPARE(w_->lastText(), QStringLiteral("Mating Records for the Highlighted Sub-Breeding Group was Not Posted"));
    }

    // A group and a sub-group through their forms: a code another has is
    // refused as it is left; the sub-group's form shows its group; deleting
    // a sub-group takes its nominations and recounts the group.
    void theGroupAndSubGroupForms()
    {
        nominate(false, 10, 11);
        auto browse = w_->open("BrwBreedingGroups");
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Breeding Group"));
            QLineEdit* code = form.editor(HDBGT::GROUPCODE);
            GroupWindows::type(code, QStringLiteral("BG2025"));
            GroupWindows::leave(code, form.editor(HDBGT::GROUPDESC));
            QCOMPARE(w_->lastText(), QStringLiteral("There is Already a Breeding Group with this Code (BG2025)"));
            QCOMPARE(code->text(), QString());
            GroupWindows::type(code, QStringLiteral("BG2026"));
            GroupWindows::type(form.editor(HDBGT::STRDATE), QStringLiteral("01/03/2026"));
            GroupWindows::type(form.editor(HDBGT::ENDDATE), QStringLiteral("30/04/2026"));
            QVERIFY(form.editor(HDBGT::NOSIRES)->isReadOnly());
            QVERIFY(test::screenshot(form, "breeding-group-form.png"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        QCOMPARE(browse->run(Request::Insert), Response::Completed);
        QCOMPARE(browse->model().rowCount(), 2);
        browse->browse().setCurrentRow(0);
        QCoreApplication::processEvents();
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            QCOMPARE(form.windowTitle(), QStringLiteral("Add a new Sub-Breeding Group Record"));
            QCOMPARE(form.editor(QStringLiteral("Group .:"))->text().trimmed(), QStringLiteral("BG2025"));
            GroupWindows::type(form.editor(HDSBG::SUBGRPCDE), QStringLiteral("SG-B"));
            QVERIFY(test::screenshot(form, "sub-breeding-group-form.png"));
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        QCOMPARE(browse->following(SubGroups).run(Request::Insert), Response::Completed);
        QCOMPARE(browse->following(SubGroups).model().rowCount(), 2);
        browse->following(SubGroups).browse().setCurrentRow(0);
        QCoreApplication::processEvents();
        QCOMPARE(shown(browse->following(SubGroups), 0, 0), QStringLiteral("SG-A"));
        w_->set.port.answer(Button::Yes);
        QCOMPARE(browse->following(SubGroups).run(Request::Delete), Response::Completed);
        QCOMPARE(browse->following(SubGroups).model().rowCount(), 1);
        auto group = ctx().access<HDATA04A>();
        group->clear();
        group.rec().GROUPNUMB = 1;
        QCOMPARE(group->fetch(HDBGT::GROUPNUMBK), 0);
        QCOMPARE(group.rec().NOEWES, std::uint16_t{0});
        QCOMPARE(ctx().access<HDATA04D>()->recordCount(), std::int64_t{0});
    }

    // Two sires and no animal with the sub-group's code: the question of
    // named buttons; Generate Sire adds the representing sire the matings name.
    void severalSiresAreRepresentedByAGeneratedSire()
    {
        nominate(true, 10, 1);
        nominate(true, 10, 2);
        nominate(false, 10, 11);
        auto browse = w_->open("BrwBreedingGroups");
        QString asked;
        setModalDriver([&](QDialog& dialog) {
            auto* box = dynamic_cast<QMessageBox*>(&dialog);
            if (!box) return;
            asked = box->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QStringLiteral("&Generate Sire")) b->click();
        });
        click(*browse, "Post Mating Records");
        QVERIFY2(asked.startsWith(QStringLiteral("There is not a Sire (SG-A) Record to Represent the 2 Nominated Sires")),
                 qPrintable(asked));
        QCOMPARE(matings().size(), std::size_t{1});
        auto sire = ctx().access<ADATA01A>();
        sire->clear();
        sire.rec().ANIMNUMB = matings().front().SIRENUMB;
        QCOMPARE(sire->fetch(ADAMD::ANIMNUMBK), 0);
        QCOMPARE(clip(sire.rec().IDENNUMB), std::string_view("SG-A"));
    }

    // A sire and his daughter in one sub-group: both carry the warning, shown
    // under their lists; the count is told after the check.
    void theInbreedingCheckMarksBothAndShowsWhy()
    {
        nominate(true, 10, 1);
        nominate(false, 10, 11);
        nominate(false, 10, 12);
        auto browse = w_->open("BrwBreedingGroups");
        click(*browse, "Update Inbreeding");
        QCOMPARE(w_->lastText(),
                 QStringLiteral("1 Male Animal(s) and\r1 Female Animal(s) has\rPotential Inbreeding Warning(s)"));
        QPlainTextEdit* sireWarning = browse->followingMemoBox(Sires, HDBGS::WarnMsg);
        QVERIFY(sireWarning);
        QVERIFY2(sireWarning->toPlainText().startsWith(QStringLiteral("Potentail In-Breeding Problem with: RAM-1")),
                 qPrintable(sireWarning->toPlainText()));
        ListPane& ewes = browse->following(Ewes);
        ewes.browse().setCurrentRow(1);
        QCoreApplication::processEvents();
        QCOMPARE(shown(ewes, 1, 0), QStringLiteral("EWE-12"));
        QVERIFY(!browse->followingMemoBox(Ewes, HDBGE::WarnMsg)->toPlainText().isEmpty());
        QCOMPARE(browse->followingMemoBox(Ewes, HDBGE::WarnMsg)->toolTip(),
                 QStringLiteral("Warning Messages with regard to the nomination"));

        // As the user sees it, with its sub-group posted.
        click(*browse, "Post Mating Records");
        QVERIFY(test::screenshot(*browse, "breeding-groups.png"));
    }

    // Each of the fourteen characters guards its own control: refused, that
    // control alone is hidden and disabled; the first keeps the window shut.
    // The window's own buttons wait for what they work on: the group's for a
    // breeding group, the posting's and the batch nominations' for a sub-group.
    void theOwnButtonsAreGreyedWithoutTheirGroup()
    {
        const auto own = [](MaintenanceBrowse& b) {
            std::vector<QPushButton*> buttons{GroupWindows::button(b, QStringLiteral("Post Mating Records")),
                                              GroupWindows::button(b, QStringLiteral("Un-Post Mating Records")),
                                              GroupWindows::button(b, QStringLiteral("Update Inbreeding")),
                                              GroupWindows::button(b, QStringLiteral("Update Lambing Statistics"))};
            for (QPushButton* p : b.findChildren<QPushButton*>())
                if (p->text() == QStringLiteral("Batch")) buttons.push_back(p);
            return buttons;
        };
        {
            auto browse = w_->open("BrwBreedingGroups");
            QVERIFY(browse);
            const auto buttons = own(*browse);
            QCOMPARE(buttons.size(), std::size_t{6});
            for (QPushButton* b : buttons) QVERIFY2(b && b->isEnabled(), qPrintable(b ? b->text() : QString()));
        }
        for (const TableDecl* table : {&HDATA04B::decl(), &HDATA04A::decl()}) {
            TableManager& m = ctx().manager(*table);
            for (;;) {
                m.clear();
                m.setPhysicalOrder();
                if (m.next() != 0) break;
                QCOMPARE(m.remove(), 0);
            }
        }
        auto browse = w_->open("BrwBreedingGroups");
        QVERIFY(browse);
        QCOMPARE(browse->model().rowCount(), 0);
        for (QPushButton* b : own(*browse)) QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
    }

    // On a 1366x768 screen each of the four lists shows rows enough to choose among.
    void eachListShowsSeveralRows()
    {
        auto browse = w_->open("BrwBreedingGroups");
        QVERIFY(browse);
        browse->show();
        QVERIFY(QTest::qWaitForWindowExposed(browse.get()));
        std::vector<BrowseView*> lists{&browse->browse()};
        for (std::size_t i = 0; i < browse->followingCount(); ++i) lists.push_back(&browse->following(i).browse());
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const QTableView* table = lists[i]->table();
            QVERIFY2(table->viewport()->height() >= 4 * lists[i]->rowHeight(),
                     qPrintable(QStringLiteral("list %1: %2 of %3 pixels")
                                    .arg(i)
                                    .arg(table->viewport()->height())
                                    .arg(4 * lists[i]->rowHeight())));
        }
    }

    void theFourteenRights()
    {
        auto users = test::ownerAndClerk(ctx().db());
        w_->host.access = users.get();
        const auto tipped = [](QWidget& window, const char* tip) -> QWidget* {
            for (QPushButton* b : window.findChildren<QPushButton*>())
                if (b->toolTip() == QString::fromUtf8(tip)) return b;
            return nullptr;
        };
        // The control of each position after Access, in the list's order.
        const auto controls = [&](MaintenanceBrowse& b) {
            return std::vector<QWidget*>{
                GroupWindows::button(b, QStringLiteral("Post Mating Records")),
                GroupWindows::button(b, QStringLiteral("Un-Post Mating Records")),
                b.insertButton(),
                b.editButton(),
                b.deleteButton(),
                tipped(b, "Nominate the Selected Male Animals for the Sub-Breeding Group"),
                b.following(Sires).insertButton(),
                b.following(Sires).deleteButton(),
                tipped(b, "Nominate the Selected Female Animals for the Sub-Breeding Group"),
                b.following(Ewes).insertButton(),
                b.following(Ewes).deleteButton(),
                GroupWindows::button(b, QStringLiteral("Update Inbreeding")),
                GroupWindows::button(b, QStringLiteral("Update Lambing Statistics"))};
        };
        const QStringList names = QString::fromStdString(settings::breedingGroupRights().controlList).split('|');
        for (std::size_t refused = 0; refused < 14; ++refused) {
            std::string rights(14, '1');
            rights[refused] = '0';
            QCOMPARE(users->logIn("BOSS", test::OwnerPassword), AccessResult::Ok);
            QCOMPARE(users->setRights("BrwBreedingGroups", "CLERK", rights), AccessResult::Ok);
            QCOMPARE(users->logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
            auto browse = w_->open("BrwBreedingGroups");
            QCOMPARE(browse != nullptr, refused != 0);
            if (!browse) continue;
            const std::vector<QWidget*> shown = controls(*browse);
            for (std::size_t i = 0; i < shown.size(); ++i) {
                const QByteArray what = (names[int(i) + 1] + " with " + names[int(refused)] + " refused").toUtf8();
                QVERIFY2(shown[i], what.constData());
                QVERIFY2(shown[i]->isHidden() == (i + 1 == refused), what.constData());
                if (i + 1 == refused) QVERIFY2(!shown[i]->isEnabled(), what.constData());
            }
        }
        w_->host.access = nullptr;
    }
};

VLK_QTEST_MAIN(BreedingGroupsTest)
#include "breedinggroups_test.moc"
