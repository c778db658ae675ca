// The flock of flockfixture.h with what the selection windows pick from:
// flocks and their breeds, user codes, the three kinds of groups with
// breeding sub-groups and their ewes and sires. The global queues start empty.
#pragma once

#include <string>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/HDATA04C.h"
#include "dictionary/generated/HDATA04D.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/globals.h"
#include "common/flockfixture.h"
#include "common/servicelog.h"

namespace vlk::test {

// A derived fixture that overrides SetUp must call this one first, since the add helpers need the
// database that FlockTest prepares. Each helper writes one record and asserts the insert. A failed
// ASSERT leaves only the helper, and the test itself runs on.
class SelectionTest : public FlockTest {
protected:
    void SetUp() override
    {
        FlockTest::SetUp();
        dict::resetGlobals();
    }
    void TearDown() override
    {
        // The queues are global and outlive the test object. Resetting them after a test as well
        // as before it keeps ticked groups from reaching a later test, also when this one stopped
        // halfway.
        dict::resetGlobals();
        FlockTest::TearDown();
    }

    // With the default a flock gets a DOR breed record too. Pass an empty breed for a flock
    // without one.
    void addFlock(std::uint16_t flock, const std::string& name, const std::string& breed = "DOR")
    {
        auto f = ctx().access<dict::HDATA01A>();
        f->clear();
        f.rec().HRDNUMB = flock;
        f.rec().HERDNAME = name;
        ASSERT_EQ(f->insert(), 0);
        if (!breed.empty()) addFlockBreed(flock, breed);
    }
    void addFlockBreed(std::uint16_t flock, const std::string& breed)
    {
        auto b = ctx().access<dict::HDATA01B>();
        b->clear();
        // The record number is a running count over all flocks, so two breeds of one flock, or one
        // breed in two flocks, never share a number.
        b.rec().BRDNUMB = ++flockBreeds_;
        b.rec().HRDNUMB = flock;
        b.rec().BRDCODE = breed;
        ASSERT_EQ(b->insert(), 0);
    }
    void addUserCode(std::uint16_t number, const std::string& category, const std::string& code,
                     const std::string& description = "")
    {
        auto u = ctx().access<dict::GUSER01A>();
        u->clear();
        u.rec().UCNUMBER = number;
        u.rec().CATEGORY = category;
        u.rec().USERCODE = code;
        // A code without a description is described by itself, so the field is not left blank.
        u.rec().UCDESCRIP = description.empty() ? code : description;
        ASSERT_EQ(u->insert(), 0);
    }
    void addBreedingGroup(std::uint32_t group, const std::string& code)
    {
        auto g = ctx().access<dict::HDATA04A>();
        g->clear();
        g.rec().GROUPNUMB = group;
        g.rec().GROUPCODE = code;
        g.rec().GROUPDESC = "Breeding " + code;
        ASSERT_EQ(g->insert(), 0);
    }
    // Sub-group numbers are given by the caller apart from the group number; the code follows from
    // them, so sub-group 10 becomes S10.
    void addSubGroup(std::uint32_t sub, std::uint32_t group)
    {
        auto s = ctx().access<dict::HDATA04B>();
        s->clear();
        s.rec().SUBGRPNUM = sub;
        s.rec().GROUPNUMB = group;
        s.rec().SUBGRPCDE = "S" + std::to_string(sub);
        ASSERT_EQ(s->insert(), 0);
    }
    // Ewes and sires hang on the sub-group, not on the group. The animal need not exist: the
    // breeding group test lists 100 and 200 without adding either.
    void addEwe(std::uint32_t sub, std::uint32_t animal)
    {
        auto e = ctx().access<dict::HDATA04D>();
        e->clear();
        e.rec().SUBGRPNUM = sub;
        e.rec().ANIMNUMB = animal;
        ASSERT_EQ(e->insert(), 0);
    }
    // Sires go to a table of their own, and the animal's gender decides which of the two lists is
    // searched.
    void addSire(std::uint32_t sub, std::uint32_t animal)
    {
        auto s = ctx().access<dict::HDATA04C>();
        s->clear();
        s.rec().SUBGRPNUM = sub;
        s.rec().ANIMNUMB = animal;
        ASSERT_EQ(s->insert(), 0);
    }
    // Breeding, production and feeding groups are kept in separate tables, so the same group
    // number can be used in each.
    void addProductionGroup(std::uint32_t group, const std::string& code)
    {
        auto g = ctx().access<dict::HDATA06A>();
        g->clear();
        g.rec().GROUPNUMB = group;
        g.rec().GROUPCODE = code;
        g.rec().GROUPDESC = "Production " + code;
        ASSERT_EQ(g->insert(), 0);
    }
    void addFeedingGroup(std::uint32_t group, const std::string& code)
    {
        auto g = ctx().access<dict::HDATA07A>();
        g->clear();
        g.rec().GROUPNUMB = group;
        g.rec().GROUPCODE = code;
        g.rec().GROUPDESC = "Feeding " + code;
        ASSERT_EQ(g->insert(), 0);
    }
    // Changes stored fields of an animal.
    template <class Change>
    void changeAnimal(std::uint32_t number, Change change)
    {
        // The stored record is read first and the callback gets the buffer by reference, so fields
        // it does not touch are written back as they were.
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        change(a.rec());
        ASSERT_EQ(a->update(), 0);
    }
    dict::ADAMD::Record animal(std::uint32_t number)
    {
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        EXPECT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        // The record is returned by value, so a later read through the same table does not alter
        // what the caller holds.
        return a.rec();
    }

    // The test framework builds a new fixture object for each test, so the count starts again from
    // zero.
    std::uint32_t flockBreeds_ = 0;
};

}  // namespace vlk::test
