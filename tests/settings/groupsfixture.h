// The breeding groups' tests on a real data set: flock 1 of Dorpers with its
// parameters, breeding groups and sub-groups written as an earlier session
// would have left them, ewes and rams nominated to them, and the readers of
// what the procedures wrote.
#pragma once

#include "support/animalrows.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/HDATA04C.h"
#include "dictionary/generated/HDATA04D.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "settings/settingsfixture.h"
#include "support/refusedwrite.h"

namespace vlk::test {

// Sets up the stored state that breeding group tests start from and reads back what the code under
// test wrote. SetUp leaves flock 1 with one flock/breed row, and a test then adds groups,
// sub-groups, sheep and nominations by the numbers it chooses, which link the rows to each other.
// The changing helpers fetch a row by key, hand it to the caller and store it, so the row has to
// exist already. Refused writes stay in force in refusals_ until TearDown lifts them.
class GroupsTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        addFlock(1, "Bergvlei");
        // The first argument is the number of the flock/breed row and the second its flock; both
        // are 1 here, and the fetch below finds the row by the first.
        addFlockBreed(1, 1, "DOP");
        auto b = ctx().access<dict::HDATA01B>();
        b->clear();
        b.rec().BRDNUMB = 1;
        ASSERT_EQ(b->fetch(dict::HDHBT::BRDNUMBK), 0);
        // Set on the fetched row, so the other fields addFlockBreed stored are written back as
        // they were.
        b.rec().PUBERTYMALE = 6;
        ASSERT_EQ(b->update(), 0);
    }

    void addGroup(std::uint32_t number, const std::string& code, Date start, Date end)
    {
        auto g = ctx().access<dict::HDATA04A>();
        g->clear();
        g.rec().GROUPNUMB = number;
        g.rec().GROUPCODE = code;
        g.rec().GROUPDESC = "Group " + code;
        g.rec().STRDATE = start;
        g.rec().ENDDATE = end;
        // A failed ASSERT leaves only this helper, not the calling test, which runs on with the
        // failure recorded; the code in the output tells which group it was.
        ASSERT_EQ(g->insert(), 0) << code;
    }
    void addSubGroup(std::uint32_t number, std::uint32_t group, const std::string& code)
    {
        auto s = ctx().access<dict::HDATA04B>();
        s->clear();
        s.rec().SUBGRPNUM = number;
        s.rec().GROUPNUMB = group;
        s.rec().SUBGRPCDE = code;
        s.rec().SUBGRPDESC = "Sub-group " + code;
        ASSERT_EQ(s->insert(), 0) << code;
    }
    // An animal of flock 1 as a ewe or ram is recorded.
    void addEwe(std::uint32_t number, const std::string& iden, Date born = Date::fromYmd(2021, 1, 10),
                Date lambed = Date(), std::uint16_t lactation = 1, const std::string& status = "001")
    {
        addSheep(number, 1, "DOP", iden, "001", status);
        // A second pass writes the dates and lactation after addSheep has stored the row. With the
        // defaults a ewe has lactation 1 but an empty LASTCALFDATE, so a test that depends on the
        // lambing date must pass one.
        animal(number, [&](dict::ADAMD::Record& r) {
            r.BRTDATE = born;
            r.LASTCALFDATE = lambed;
            r.LACTNUMB = lactation;
        });
    }
    void addRam(std::uint32_t number, const std::string& iden, const std::string& breed = "DOP")
    {
        addSheep(number, 1, breed, iden, "002");
        // A fixed birth date, earlier than the 10 January 2021 a ewe gets by default.
        animal(number, [](dict::ADAMD::Record& r) { r.BRTDATE = Date::fromYmd(2019, 6, 1); });
    }
    void animal(std::uint32_t number, const std::function<void(dict::ADAMD::Record&)>& change)
    {
        changeAnimal(ctx(), number, change);
    }
    dict::ADAMD::Record stored(std::uint32_t number)
    {
        return storedAnimal(ctx(), number);
    }
    // Nominations as an earlier session left them, the counts kept.
    void nominateSire(std::uint32_t sub, std::uint32_t ram)
    {
        nominateSireRow(ctx(), sub, ram);
    }
    void nominateEwe(std::uint32_t sub, std::uint32_t ewe)
    {
        nominateEweRow(ctx(), sub, ewe);
    }
    // The change must take the record by reference; a copy would be altered and the row stored
    // unchanged. Nothing is recounted here, so a test can put counts out of step with the
    // nominations, such as NOEWES = 0 while a ewe is nominated.
    template <class Change>
    void changeSubGroup(std::uint32_t sub, Change change)
    {
        auto s = ctx().access<dict::HDATA04B>();
        s->clear();
        s.rec().SUBGRPNUM = sub;
        ASSERT_EQ(s->fetch(dict::HDSBG::SUBGRPNUMK), 0);
        change(s.rec());
        ASSERT_EQ(s->update(), 0);
    }
    template <class Change>
    void changeGroup(std::uint32_t group, Change change)
    {
        auto g = ctx().access<dict::HDATA04A>();
        g->clear();
        g.rec().GROUPNUMB = group;
        ASSERT_EQ(g->fetch(dict::HDBGT::GROUPNUMBK), 0);
        change(g.rec());
        ASSERT_EQ(g->update(), 0);
    }
    dict::HDSBG::Record subGroup(std::uint32_t sub)
    {
        return storedSubGroup(ctx(), sub);
    }
    dict::HDBGT::Record group(std::uint32_t number)
    {
        return storedBreedingGroup(ctx(), number);
    }
    // Finds the nomination by sub-group and animal together, as the animal number alone does not
    // name one row.
    dict::HDBGE::Record ewe(std::uint32_t sub, std::uint32_t animal)
    {
        auto n = ctx().access<dict::HDATA04D>();
        n->clear();
        n.rec().SUBGRPNUM = sub;
        n.rec().ANIMNUMB = animal;
        // EXPECT, because ASSERT cannot be used in a function that returns a value. After a failed
        // fetch the caller still gets a record, so its own comparisons may fail as well; the first
        // failure is the one to look at.
        EXPECT_EQ(n->fetch(dict::HDBGE::SUBGRPANIMNUMBK), 0) << animal;
        return n.rec();
    }
    dict::HDBGS::Record sire(std::uint32_t sub, std::uint32_t animal)
    {
        auto n = ctx().access<dict::HDATA04C>();
        n->clear();
        n.rec().SUBGRPNUM = sub;
        n.rec().ANIMNUMB = animal;
        EXPECT_EQ(n->fetch(dict::HDBGS::SUBGRPANIMNUMBK), 0) << animal;
        return n.rec();
    }
    // Alters a nomination that nominateEwe has already stored, for instance to set OESNUMB to the
    // mating posted for the ewe.
    template <class Change>
    void changeEwe(std::uint32_t sub, std::uint32_t animal, Change change)
    {
        auto n = ctx().access<dict::HDATA04D>();
        n->clear();
        n.rec().SUBGRPNUM = sub;
        n.rec().ANIMNUMB = animal;
        ASSERT_EQ(n->fetch(dict::HDBGE::SUBGRPANIMNUMBK), 0);
        change(n.rec());
        ASSERT_EQ(n->update(), 0);
    }
    // The mating rows of a ewe, oldest heat first.
    std::vector<dict::ADOES::Record> matingsOf(std::uint32_t animal)
    {
        std::vector<dict::ADOES::Record> out;
        auto m = ctx().access<dict::ADREP02A>();
        m->clear();
        m.rec().ANIMNUMB = animal;
        // Holds the first part of the key, ANIMNUMB, which must be filled in before this call; the
        // remaining parts put the rows in order. A ewe without matings gives an empty list.
        m->setRange(dict::ADOES::ANIMLACTNUMBOESDATETIMEK, 1);
        while (m->next() == 0) out.push_back(m.rec());
        return out;
    }
    void addMating(std::uint32_t number, std::uint32_t animal, std::uint16_t lactation, Date heat, Date mating)
    {
        auto m = ctx().access<dict::ADREP02A>();
        m->clear();
        m.rec().OESNUMB = number;
        m.rec().ANIMNUMB = animal;
        m.rec().LACTNUMB = lactation;
        m.rec().OESDATE = heat;
        // The time is the same for every row added here, so the heat date alone orders the matings
        // within one lactation.
        m.rec().OESTIME = Time::fromHms(8, 0);
        m.rec().MATDATE = mating;
        ASSERT_EQ(m->insert(), 0);
    }
    // The write refused (where `when` holds) for the rest of the test, on either store.
    void refuse(const std::string& what, const std::string& table, const std::string& when = "1")
    {
        // Kept in the fixture so that the refusal outlasts this call. The condition "1" holds for
        // every row; a narrower one can name columns of the row being written, as in "NEW.AGE =
        // 39".
        refusals_.push_back(std::make_unique<RefusedWrite>(db(), what, table, when));
        // Without this check a refusal that was never put in place would let the write through,
        // and the test would fail somewhere misleading.
        ASSERT_TRUE(refusals_.back()->made());
    }
    // The refusals go before the data set closes.
    void TearDown() override
    {
        // Cleared by hand because members are destroyed only with the fixture object, which is
        // after the base TearDown has run.
        refusals_.clear();
        SettingsTest::TearDown();
    }
    std::vector<std::unique_ptr<RefusedWrite>> refusals_;
    // Every message shown so far came after its transaction ended.
    void expectNothingShownInTransaction()
    {
        // Passes when no message was shown at all, so a test that expects one has to check for it
        // separately.
        for (const auto& m : port_.messages()) EXPECT_EQ(m.openTransactions, 0) << m.text;
    }
};

}  // namespace vlk::test
