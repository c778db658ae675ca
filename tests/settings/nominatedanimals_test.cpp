// One nominated sire or ewe at a time, and many from a multiple selection:
// the gender and the already-nominated checks, the breeding period another
// nomination's group encloses, the animal's breeding group written with its
// nomination in one write scope, the rules checked again inside it against
// another station's nomination meanwhile, and a delete that refuses a posted
// sub-group and leaves an animal's other group alone.
#include <gtest/gtest.h>

#include "groupsfixture.h"
#include "runtime/procedurehalted.h"
#include "settings/breedinggroupforms.h"
#include "settings/breedinggroups.h"
#include "settings/nominatedanimals.h"
#include "support/otherstation.h"
#include "support/ownerandclerk.h"
#include "support/refusedwrite.h"
#include "support/runninghere.h"
#include "support/savebetween.h"
#include "support/secondstation.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kAlreadyNominatedText = "This Animal was already Nominated for the Sub-Breeding Group!";
const std::string kNoSiresToPostText = "There is not any Nominated Sire(s) that could be used in the Mating Records?";
const std::string kNominationPostedText = "Mating Records for the Nominated Ewe(s) were Posted!\r"
    "\r"
    "Un-Post the Mating Records before a Nominated Animal can be Deleted";

using namespace vlk::settings;
using namespace vlk::dict;

const Date kToday = Date::fromYmd(2024, 2, 20);

class Nominations : public GroupsTest {
protected:
    void SetUp() override
    {
        GroupsTest::SetUp();
        // Group 1 runs 1 March to 30 April; sub-group 10 is the one the forms open on.
        addGroup(1, "MARAPR", Date::fromYmd(2024, 3, 1), Date::fromYmd(2024, 4, 30));
        addSubGroup(10, 1, "SUB-A");
        addSubGroup(11, 1, "SUB-B");
        addRam(100, "RAM-100");
        addEwe(200, "EWE-200");
    }
    NominationForm open(Nominee side, std::uint32_t sub = 10)
    {
        auto form = openNomination(ctx(), side, sub, Request::Insert);
        EXPECT_TRUE(form.has_value());
        return form ? *form : NominationForm{};
    }
    bool accept(NominationForm& form, const std::string& identity, std::optional<std::uint32_t> chosen = {})
    {
        form.identity = identity;
        return acceptNominatedIdentity(ctx(), form, [&](char type) {
            filterAsked_ = type;
            return chosen;
        });
    }
    // The ram's nominations, in every sub-group.
    int sireNominations(std::uint32_t ram)
    {
        auto rows = ctx().access<HDATA04C>();
        rows->clear();
        rows.rec().ANIMNUMB = ram;
        rows->setRange(HDBGS::ANIMNUMBK, 1);
        int count = 0;
        while (rows->next() == 0) ++count;
        return count;
    }
    char filterAsked_ = 0;
};

TEST_F(Nominations, AnAnimalIsNominatedWithItsBreedingGroupInOneWrite)
{
    NominationForm form = open(Nominee::Sire);
    ASSERT_TRUE(accept(form, "RAM-100"));
    ASSERT_EQ(saveNomination(ctx(), users(), form, kToday), 0);
    EXPECT_EQ(sire(10, 100).ANIMNUMB, 100u);
    EXPECT_EQ(stored(100).BRDGNUMB, 1u);
    EXPECT_EQ(stored(100).BGDATE, kToday);
    EXPECT_EQ(subGroup(10).NOSIRES, 1);
    EXPECT_EQ(group(1).NOSIRES, 1);
    // Ready for the next animal.
    EXPECT_EQ(form.animal, 0u);
    EXPECT_TRUE(form.identity.empty());
    EXPECT_EQ(form.lastAdded, 100u);

    // The nomination refused by the data set leaves the animal as it was and
    // the form as typed; OK again nominates her.
    addEwe(201, "EWE-201");
    NominationForm ewes = open(Nominee::Ewe);
    ASSERT_TRUE(accept(ewes, "EWE-201"));
    refuseThenRetry<NominationForm>(
        db(), port_, "INSERT", "HDATA04D", ewes,
        [&](NominationForm& f) {
            const int rc = saveNomination(ctx(), users(), f, kToday);
            if (rc != 0) {
                EXPECT_EQ(stored(201).BRDGNUMB, 0u);
                EXPECT_EQ(subGroup(10).NOEWES, 0);
            }
            return rc;
        },
        [](const NominationForm& a, const NominationForm& b) {
            return FormDifferences()
                .record<HDATA04B>("sub", a.sub, b.sub)
                .record<HDATA04A>("group", a.group, b.group)
                .part("side", a.side, b.side)
                .part("requiredGender", a.requiredGender, b.requiredGender)
                .part("identity", a.identity, b.identity)
                .part("animal", a.animal, b.animal)
                .part("gender", a.gender, b.gender)
                .part("name", a.name, b.name)
                .part("birth", a.birth, b.birth)
                .part("breed", a.breed, b.breed)
                .part("lastAdded", a.lastAdded, b.lastAdded)
                .text();
        });
    EXPECT_EQ(stored(201).BRDGNUMB, 1u);
    EXPECT_EQ(subGroup(10).NOEWES, 1);
    EXPECT_EQ(ewes.lastAdded, 201u);
}

TEST_F(Nominations, TheIdentityIsRefusedForTheWrongGenderOrASecondNomination)
{
    NominationForm sires = open(Nominee::Sire);
    EXPECT_FALSE(accept(sires, "EWE-200"));
    EXPECT_EQ(port_.lastMessage().text, "The Nominated Animal is not a Male Animal?");
    EXPECT_EQ(sires.animal, 0u);
    EXPECT_TRUE(sires.identity.empty());

    nominateSire(10, 100);
    EXPECT_FALSE(accept(sires, "RAM-100"));
    EXPECT_EQ(port_.lastMessage().text, kAlreadyNominatedText);

    // An identity no animal has opens the selection of its gender.
    NominationForm ewes = open(Nominee::Ewe);
    EXPECT_FALSE(accept(ewes, "NOBODY"));
    EXPECT_EQ(filterAsked_, 'F');
    EXPECT_TRUE(ewes.identity.empty());
    EXPECT_TRUE(accept(ewes, "NOBODY", 200));
    EXPECT_EQ(ewes.identity, "EWE-200");

    // A change request is no request of these forms.
    EXPECT_FALSE(openNomination(ctx(), Nominee::Ewe, 10, Request::Change));
    EXPECT_EQ(port_.lastMessage().caption, "Invalid Request");
    EXPECT_FALSE(openNomination(ctx(), Nominee::Ewe, 0, Request::Insert));
}

TEST_F(Nominations, AGroupWhosePeriodEnclosesTheNewOnesRefusesTheAnimal)
{
    const struct {
        Date start, end;
        bool refused;
    } cases[] = {
        {Date::fromYmd(2024, 4, 1), Date::fromYmd(2024, 5, 31), false},   // overlaps in part
        {Date::fromYmd(2024, 3, 10), Date::fromYmd(2024, 4, 20), true},   // enclosed
        {Date::fromYmd(2024, 2, 1), Date::fromYmd(2024, 6, 30), false},   // encloses the old one
        {Date::fromYmd(2024, 3, 1), Date::fromYmd(2024, 4, 30), true},    // the same period
    };
    nominateSire(11, 100);   // in group 1, 1 March to 30 April
    std::uint32_t number = 2;
    for (const auto& c : cases) {
        addGroup(number, "G" + std::to_string(number), c.start, c.end);
        addSubGroup(number * 10, number, "S" + std::to_string(number));
        NominationForm form = open(Nominee::Sire, number * 10);
        EXPECT_EQ(!accept(form, "RAM-100"), c.refused) << number;
        if (c.refused) {
            EXPECT_EQ(port_.lastMessage().text,
                      "The Nominated Animal (RAM-100) was Allocated to Breeding Group: MARAPR.\rThe Breeding Period of "
                      "the New Group Overlaps with the Period of the Previous Group.");
        }
        ++number;
    }
    // Another sub-group of the same group always encloses it.
    NominationForm same = open(Nominee::Sire, 10);
    EXPECT_FALSE(accept(same, "RAM-100"));
}

// Another station nominates the ram between A's accepted identity and A's
// write scope: A's OK meets the rules again inside its scope and is refused
// with the rule's own text, the ram forgotten, and nothing is stored twice.
TEST_F(Nominations, ANominationAnotherStationSavedMeanwhileRefusesTheOkWithItsRule)
{
    addGroup(2, "MID", Date::fromYmd(2024, 3, 10), Date::fromYmd(2024, 4, 20));
    addSubGroup(20, 2, "SUB-C");
    addRam(101, "RAM-101");
    addRam(102, "RAM-102");
    OtherStation b(db().paths());
    ASSERT_TRUE(b) << b.error();
    const struct {
        const char* what;
        std::uint32_t ram, atA, atB, groupAtB;
        std::string refusal;
    } cases[] = {
        {"another sub-group of the group", 100, 10, 11, 1, allocatedElsewhereText("RAM-100", "MARAPR")},
        {"a group whose period encloses A's", 101, 20, 10, 1, allocatedElsewhereText("RAM-101", "MARAPR")},
        {"the same sub-group", 102, 20, 20, 2, kAlreadyNominatedText},
    };
    for (const auto& c : cases) {
        const std::string identity = "RAM-" + std::to_string(c.ram);
        NominationForm atA = open(Nominee::Sire, c.atA);
        ASSERT_TRUE(accept(atA, identity)) << c.what;
        SaveBetween between(ctx(), [&] {
            auto atB = openNomination(b.ctx(), Nominee::Sire, c.atB, Request::Insert);
            ASSERT_TRUE(atB);
            atB->identity = identity;
            ASSERT_TRUE(acceptNominatedIdentity(b.ctx(), *atB, {}));
            ASSERT_EQ(saveNomination(b.ctx(), users(), *atB, kToday), 0);
        });
        port_.clear();
        EXPECT_EQ(saveNomination(ctx(), users(), atA, kToday), ErrorCode::Cancelled) << c.what;
        EXPECT_TRUE(between.ran()) << c.what;
        ASSERT_FALSE(port_.messages().empty()) << c.what;
        EXPECT_EQ(port_.lastMessage().text, c.refusal) << c.what;
        EXPECT_EQ(port_.lastMessage().caption, "Warning...");
        EXPECT_EQ(atA.animal, 0u);
        EXPECT_TRUE(atA.identity.empty());
        EXPECT_EQ(sireNominations(c.ram), 1) << c.what;
        EXPECT_EQ(stored(c.ram).BRDGNUMB, c.groupAtB) << c.what;
    }
    EXPECT_EQ(subGroup(10).NOSIRES, 1);
    EXPECT_EQ(subGroup(11).NOSIRES, 1);
    EXPECT_EQ(subGroup(20).NOSIRES, 1);
    expectNothingShownInTransaction();
}

// Two stations take the ram on their forms, into two sub-groups of one
// breeding group, and press OK at the same moment: one is stored, the other
// refused with the rule's own text.
TEST_F(Nominations, TwoStationsPressingOkAtOnceNominateTheRamOnce)
{
    users();
    const std::string refusal = allocatedElsewhereText("RAM-100", "MARAPR");
    // The form taken to OK after the other station has taken it there too: 0
    // stored, 1 refused with the rule's text, 2 anything else.
    const auto nominate = [&](DataContext& station, AccessControl& access, ScriptedUserPort& port,
                              std::uint32_t sub, const std::function<bool()>& meet) {
        auto form = openNomination(station, Nominee::Sire, sub, Request::Insert);
        if (!form) return 2;
        form->identity = "RAM-100";
        if (!acceptNominatedIdentity(station, *form, {}) || !meet()) return 2;
        const int rc = saveNomination(station, access, *form, kToday);
        if (rc == 0) return 0;
        const auto told = port.messages();
        return rc == ErrorCode::Cancelled && !told.empty() && told.back().text == refusal ? 1 : 2;
    };
    Meeting meeting;
    ASSERT_TRUE(meeting.made());
    SecondStation<ScriptedUserPort> other(db().paths(), [&](DataContext& station, UserPort& port) {
        const auto access = ownerAndClerk(station.db());
        return nominate(station, *access, static_cast<ScriptedUserPort&>(port), 11,
                        [&] { return meeting.meetThere(); });
    });
    ASSERT_TRUE(other.started());
    const int here = nominate(ctx(), users(), port_, 10, [&] { return meeting.meetHere(); });
    const int there = other.wait();
    EXPECT_EQ(std::min(here, there), 0) << here << " " << there;
    EXPECT_EQ(std::max(here, there), 1) << here << " " << there;
    EXPECT_EQ(sireNominations(100), 1);
    EXPECT_EQ(group(1).NOSIRES, 1);
}

TEST_F(Nominations, ADeleteRefusesAPostedSubGroupAndKeepsTheAnimalsOtherGroup)
{
    nominateEwe(10, 200);
    animal(200, [](ADAMD::Record& r) { r.BRDGNUMB = 1; });
    changeSubGroup(10, [](HDSBG::Record& s) { s.MATPOST = 1; });
    EXPECT_FALSE(deleteNomination(ctx(), users(), Nominee::Ewe, 10, 200));
    EXPECT_EQ(port_.lastMessage().text, kNominationPostedText);
    EXPECT_FALSE(deleteNomination(ctx(), users(), Nominee::Ewe, 10, 0));

    changeSubGroup(10, [](HDSBG::Record& s) { s.MATPOST = 0; });
    port_.answer(Button::No);
    EXPECT_FALSE(deleteNomination(ctx(), users(), Nominee::Ewe, 10, 200));
    EXPECT_EQ(rowsOf<HDATA04D>(), 1);

    port_.answer(Button::Yes);
    ASSERT_TRUE(deleteNomination(ctx(), users(), Nominee::Ewe, 10, 200));
    EXPECT_EQ(rowsOf<HDATA04D>(), 0);
    EXPECT_EQ(stored(200).BRDGNUMB, 0u);
    EXPECT_EQ(subGroup(10).NOEWES, 0);
    EXPECT_EQ(group(1).NOEWES, 0);

    // Nominated to another group since: the animal keeps that one.
    nominateEwe(10, 200);
    animal(200, [](ADAMD::Record& r) { r.BRDGNUMB = 7; });
    port_.answer(Button::Yes);
    ASSERT_TRUE(deleteNomination(ctx(), users(), Nominee::Ewe, 10, 200));
    EXPECT_EQ(stored(200).BRDGNUMB, 7u);
    expectNothingShownInTransaction();
}

TEST_F(Nominations, ABatchReplacesTheSubGroupsSiresWhenTheUserSaysYes)
{
    nominateSire(10, 100);
    addRam(101, "RAM-101");
    nominateSire(10, 101);
    nominateEwe(10, 200);
    changeEwe(10, 200, [](HDBGE::Record& e) {
        e.WARNFLAG = 1;
        e.WarnMsg = "Potentail In-Breeding Problem with: RAM-100";
    });
    std::vector<SelAnimRow> selected;
    for (std::uint32_t r = 110; r < 115; ++r) {
        addRam(r, "RAM-" + std::to_string(r));
        selected.push_back({r});
    }
    selected.push_back({110});   // ticked twice

    port_.answer(Button::No);
    EXPECT_EQ(batchNominate(ctx(), users(), Nominee::Sire, 10, selected), 2);
    EXPECT_EQ(rowsOf<HDATA04C>(), 2);
    EXPECT_TRUE(selected.empty());

    for (std::uint32_t r = 110; r < 115; ++r) selected.push_back({r});
    port_.answer(Button::Yes);
    EXPECT_EQ(batchNominate(ctx(), users(), Nominee::Sire, 10, selected), 5);
    EXPECT_EQ(port_.lastMessage().text, "5 Male Record(s) were Saved");
    EXPECT_EQ(rowsOf<HDATA04C>(), 5);
    EXPECT_EQ(subGroup(10).NOSIRES, 5);
    EXPECT_EQ(group(1).NOSIRES, 5);
    EXPECT_EQ(stored(110).BRDGNUMB, 1u);
    EXPECT_EQ(ewe(10, 200).WARNFLAG, 0);
    EXPECT_TRUE(ewe(10, 200).WarnMsg.empty());

    // A ram already nominated here is passed over without a word.
    selected = {{110}};
    port_.answer(Button::Yes);
    EXPECT_EQ(batchNominate(ctx(), users(), Nominee::Sire, 10, selected), 1);
    EXPECT_EQ(port_.lastMessage().text, "1 Male Record(s) were Saved");
    expectNothingShownInTransaction();
}

TEST_F(Nominations, ABatchTellsTheAnimalsOfAnEnclosingGroupAfterItsWrite)
{
    addGroup(2, "INSIDE", Date::fromYmd(2024, 3, 10), Date::fromYmd(2024, 4, 10));
    addSubGroup(20, 2, "SUB-IN");
    nominateEwe(10, 200);
    addEwe(201, "EWE-201");
    std::vector<SelAnimRow> selected{{200}, {201}};
    EXPECT_EQ(batchNominate(ctx(), users(), Nominee::Ewe, 20, selected), 1);
    const auto messages = port_.messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text,
              "The Nominated Animal (EWE-200) was Allocated to Breeding Group: MARAPR.\rThe Breeding Period of the "
              "New Group Overlaps with the Period of the Previous Group.\r\r\t\tThe Animal is Not Added as a "
              "Nominated Ewe!");
    EXPECT_EQ(messages[1].text, "1 Female Record(s) were Saved");
    EXPECT_EQ(ewe(20, 201).ANIMNUMB, 201u);

    std::vector<SelAnimRow> none;
    batchNominate(ctx(), users(), Nominee::Ewe, 20, none);
    EXPECT_EQ(port_.lastMessage().text, "No Female Record(s) were Selected for Allocation to the Sub-Breeding Group");
    expectNothingShownInTransaction();
}

// A batch's writes run where the window's runner puts them (its worker),
// the question asked before and the count told after: a cancel there, met
// at the second ewe once the replaced one was taken out and the first
// nominated, leaves every nomination, count and animal as it was and tells
// nothing; run whole, the bar spans the animals.
TEST_F(Nominations, ABatchCancelledOnItsWorkerLeavesEveryRecordAsItWas)
{
    nominateEwe(10, 200);
    animal(200, [](ADAMD::Record& a) { a.BRDGNUMB = 1; });
    for (std::uint32_t e = 201; e <= 203; ++e) addEwe(e, "EWE-" + std::to_string(e));
    const auto selection = [] { return std::vector<SelAnimRow>{{201}, {202}, {203}}; };
    std::vector<SelAnimRow> selected = selection();
    port_.answer(Button::Yes);   // the ewe there replaced
    EXPECT_EQ(batchNominate(ctx(), users(), Nominee::Ewe, 10, selected, runningHereUntil(ctx(), 2)), 1);
    EXPECT_TRUE(selected.empty());
    EXPECT_EQ(rowsOf<HDATA04D>(), 1);
    EXPECT_EQ(ewe(10, 200).ANIMNUMB, 200u);
    EXPECT_EQ(subGroup(10).NOEWES, 1);
    EXPECT_EQ(group(1).NOEWES, 1);
    EXPECT_EQ(stored(200).BRDGNUMB, 1u);
    EXPECT_EQ(stored(201).BRDGNUMB, 0u);
    ASSERT_EQ(port_.messages().size(), 1u);
    EXPECT_EQ(port_.messages()[0].text, "There is 1 Ewe(s) Allocated to the Sub-Breeding Group\rCan they be "
                                        "removed and be Replaced with the Newly Selected Animals?");

    selected = selection();
    port_.answer(Button::Yes);
    int span = 0;
    EXPECT_EQ(batchNominate(ctx(), users(), Nominee::Ewe, 10, selected, runningHereUntil(ctx(), 0, &span)), 3);
    EXPECT_EQ(span, 4);
    EXPECT_EQ(rowsOf<HDATA04D>(), 3);
    EXPECT_EQ(stored(201).BRDGNUMB, 1u);
    EXPECT_EQ(port_.lastMessage().text, "3 Female Record(s) were Saved");
    expectNothingShownInTransaction();
}

// A sub-group and its group count their animals in 16 bits: a batch that
// would take either count past 65,535 is refused before its question, with
// nothing written, where the count had wrapped.
TEST_F(Nominations, ABatchPastWhatTheCountsHoldIsRefusedWithNothingWritten)
{
    struct Case {
        const char* name;
        std::uint16_t inOtherSubGroups;
        std::uint32_t ticked;
    };
    for (const Case c : {Case{"one sub-group past 65,535", 0, 65536}, Case{"the group past 65,535", 65000, 600}}) {
        SCOPED_TRACE(c.name);
        {
            auto g = ctx().access<dict::HDATA04A>();
            g->clear();
            g.rec().GROUPNUMB = 1;
            ASSERT_EQ(g->fetch(dict::HDBGT::GROUPNUMBK), 0);
            g.rec().NOEWES = c.inOtherSubGroups;
            ASSERT_EQ(g->update(), 0);
        }
        std::vector<SelAnimRow> selected;
        for (std::uint32_t n = 1; n <= c.ticked; ++n) selected.push_back({1000 + n});
        const std::size_t told = port_.messages().size();
        EXPECT_EQ(batchNominate(ctx(), users(), Nominee::Ewe, 10, selected), 0);
        ASSERT_EQ(port_.messages().size(), told + 1) << "no question asked";
        EXPECT_EQ(port_.lastMessage().text,
                  "A Breeding Group can hold at most 65,535 Ewes: " + std::to_string(c.ticked) + " were Selected");
        EXPECT_TRUE(selected.empty());
        EXPECT_EQ(rowsOf<HDATA04D>(), 0);
        EXPECT_EQ(subGroup(10).NOEWES, 0);
        EXPECT_EQ(group(1).NOEWES, c.inOtherSubGroups);
    }
    expectNothingShownInTransaction();
}

TEST_F(Nominations, RemovingASubGroupsNominationsTakesOnlyThisGroupOffTheAnimals)
{
    nominateEwe(10, 200);
    addEwe(201, "EWE-201");
    nominateEwe(10, 201);
    animal(200, [](ADAMD::Record& r) { r.BRDGNUMB = 1; });
    animal(201, [](ADAMD::Record& r) { r.BRDGNUMB = 7; });
    RemoveNominatedEwes(ctx(), users(), 10);
    EXPECT_EQ(rowsOf<HDATA04D>(), 0);
    EXPECT_EQ(stored(200).BRDGNUMB, 0u);
    EXPECT_EQ(stored(201).BRDGNUMB, 7u);
    EXPECT_EQ(subGroup(10).NOEWES, 0);
    EXPECT_EQ(group(1).NOEWES, 0);
}

TEST_F(Nominations, TheBrowseRefusesToPostOrUnPostASubGroupInTheWrongState)
{
    const PostingChoices choices{};
    const Poster poster{"CLERK"};
    EXPECT_EQ(postMatingRecords(ctx(), users(), 10, choices, poster), BreedingList::Sires);
    EXPECT_EQ(port_.lastMessage().text, kNoSiresToPostText);
    nominateSire(10, 100);
    EXPECT_EQ(postMatingRecords(ctx(), users(), 10, choices, poster), BreedingList::Ewes);
    EXPECT_EQ(port_.lastMessage().text, "There is not any Nominated Ewe(s) that could be Mated?");
    EXPECT_EQ(unPostMatingRecords(ctx(), users(), 10), BreedingList::Groups);
    EXPECT_EQ(port_.lastMessage().text, "Mating Records for the Highlighted Sub-Breeding Group was Not Posted");
    changeSubGroup(10, [](HDSBG::Record& s) { s.MATPOST = 1; });
    EXPECT_EQ(postMatingRecords(ctx(), users(), 10, choices, poster), BreedingList::SubGroups);
    EXPECT_EQ(port_.lastMessage().text, "Mating Records for the Highlighted Sub-Breeding Group was already Posted");
    EXPECT_EQ(rowsOf<ADREP02A>(), 0);
}

// The sub-group's delete is one write: its nominations go, their animals
// lose the group where it is still this one (so that the group, once empty,
// can be deleted), and the group is recounted from the sub-groups left.
TEST_F(Nominations, DeletingASubGroupFreesItsAnimalsAndRecountsTheGroup)
{
    nominateSire(10, 100);
    nominateEwe(10, 200);
    addEwe(201, "EWE-201");
    nominateEwe(10, 201);
    addEwe(202, "EWE-202");
    nominateEwe(11, 202);
    for (const std::uint32_t a : {100u, 200u, 202u}) animal(a, [](ADAMD::Record& r) { r.BRDGNUMB = 1; });
    animal(201, [](ADAMD::Record& r) { r.BRDGNUMB = 7; });   // nominated to another group since
    const FormMember member = subBreedingGroupMember();
    // The sub-group numbered so deleted through its form, the delete confirmed.
    const auto deleteSubGroup = [&](std::uint32_t number) {
        auto s = ctx().access<HDATA04B>();
        s->clear();
        s.rec().SUBGRPNUM = number;
        ASSERT_EQ(s->fetch(HDSBG::SUBGRPNUMK), 0);
        port_.answer(Button::Yes);
        ASSERT_EQ(deleteRecord(ctx(), member, allowed(member), s->currentRowid()), Response::Completed);
    };
    ASSERT_NO_FATAL_FAILURE(deleteSubGroup(10));
    EXPECT_EQ(rowsOf<HDATA04C>(), 0);
    EXPECT_EQ(rowsOf<HDATA04D>(), 1);
    EXPECT_EQ(stored(100).BRDGNUMB, 0u);
    EXPECT_EQ(stored(200).BRDGNUMB, 0u);
    EXPECT_EQ(stored(201).BRDGNUMB, 7u);
    EXPECT_EQ(stored(202).BRDGNUMB, 1u);   // still nominated in the other sub-group
    EXPECT_EQ(group(1).NOSIRES, 0);
    EXPECT_EQ(group(1).NOEWES, 1);
    EXPECT_EQ(subGroup(11).NOEWES, 1);

    // With its last sub-group gone the group holds no animal and goes too.
    ASSERT_NO_FATAL_FAILURE(deleteSubGroup(11));
    EXPECT_EQ(stored(202).BRDGNUMB, 0u);
    const FormMember groups = breedingGroupMember();
    auto g = ctx().access<HDATA04A>();
    g->clear();
    g.rec().GROUPNUMB = 1;
    ASSERT_EQ(g->fetch(HDBGT::GROUPNUMBK), 0);
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteRecord(ctx(), groups, allowed(groups), g->currentRowid()), Response::Completed);
    EXPECT_EQ(rowsOf<HDATA04A>(), 0);
}

TEST(BreedingGroupRights, NameFourteenEntriesInTheirPlaces)
{
    const RightsList rights = breedingGroupRights();
    EXPECT_EQ(rights.window, "BrwBreedingGroups");
    EXPECT_EQ(rights.position("Post Button"), 1u);
    EXPECT_EQ(rights.position("Edit Header Button"), 4u);
    EXPECT_EQ(rights.position("Update Lambing Statistics Button"), 13u);
    EXPECT_EQ(rights.entries.insert, "Insert Header Button");
    EXPECT_EQ(rights.refused, RefusedControl::HideAndDisable);
}

}  // namespace
}  // namespace vlk::test
