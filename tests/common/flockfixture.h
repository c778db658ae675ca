// A small flock in a real data set: a new installation (seeded codes and
// breeds) in a temporary folder, with helpers that add animals and their
// records. Tests of the common services build what they need on it.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/datasetdb.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01D.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "runtime/datacontext.h"
#include "runtime/decimal.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/scripteduserport.h"
#include "runtime/tablemanager.h"
#include "support/newdataset.h"
#include "support/ownerandclerk.h"
#include "support/tempdir.h"

namespace vlk::test {

class FlockTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const DatabasePaths paths{dir_.path() / "data" / "data.db", dir_.path() / "program.db",
                                  dir_.path() / "work.db", false};
        std::filesystem::create_directories(paths.data.parent_path());
        std::string error;
        db_ = newDataSet(dir_.path(), paths, &error);
        ASSERT_TRUE(db_) << error;
        ctx_ = std::make_unique<DataContext>(*db_, errors_);
    }
    void TearDown() override
    {
        users_.reset();
        ctx_.reset();
        db_.reset();
    }

    DataContext& ctx() { return *ctx_; }
    Database& db() { return *db_; }
    // The users an operation that a right guards checks: the owner (a
    // supervisor) logged in, and a clerk; made on first use.
    AccessControl& users()
    {
        if (!users_) users_ = ownerAndClerk(db());
        return *users_;
    }

    // The internal number of a seeded system code, 0 when there is none.
    std::uint16_t codeNumber(const std::string& category, const std::string& code, const std::string& breed = "000")
    {
        auto c = ctx().access<dict::GDSCDE99>();
        c.rec().CATEGORY = category;
        c.rec().BRDCODE = breed;
        c.rec().SYSCODE = code;
        return c->fetch(dict::GDSCDZ::CATEGORYBREEDSYSCODEK) == 0 ? c.rec().SCNUMBER : 0;
    }

    // Adds an animal of flock 1; gender is a GENC code ("001" female, "002" male...).
    std::uint32_t addAnimal(std::uint32_t number, const std::string& iden, const std::string& gender = "002",
                            Date born = Date::fromYmd(2020, 5, 10), const std::string& breed = "DOR")
    {
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        a.rec().HRDNUMB = 1;
        a.rec().IDENNUMB = iden;
        a.rec().STRUCTIDNO = "F";
        a.rec().BRDCODE = breed;
        a.rec().GENDER = codeNumber("GENC", gender);
        a.rec().INHRDSTATUS = codeNumber("CANC", "001");
        a.rec().BRTDATE = born;
        EXPECT_EQ(a->insert(), 0) << iden;
        return number;
    }

    void addPedigree(std::uint32_t animal, std::uint32_t sire, std::uint32_t dam)
    {
        auto p = ctx().access<dict::ADATA01B>();
        p->clear();
        p.rec().ANIMNUMB = animal;
        p.rec().SIRENUMB = sire;
        p.rec().GDAMNUMB = dam;
        EXPECT_EQ(p->insert(), 0);
    }

    // An operator with the responsibilities of the RSPC codes given.
    void addOperator(std::uint16_t number, const std::string& iden, std::initializer_list<std::string> responsibilities)
    {
        auto o = ctx().access<dict::GUSER06A>();
        o->clear();
        o.rec().HOPRNUMB = number;
        o.rec().HOPRIDEN = iden;
        o.rec().HOPRNAME = "Operator " + iden;
        ASSERT_EQ(o->insert(), 0);
        auto r = ctx().access<dict::GUSER06B>();
        for (const std::string& code : responsibilities) {
            r->clear();
            r.rec().HOPRNUMB = number;
            r.rec().RESPCODE = codeNumber("RSPC", code);
            ASSERT_EQ(r->insert(), 0);
        }
    }
    // A breed of the animal's composition, in ten-thousandths.
    void addComposition(std::uint32_t animal, const std::string& breed, std::int64_t tenThousandths)
    {
        auto c = ctx().access<dict::ADATA01D>();
        c->clear();
        c.rec().ANIMNUMB = animal;
        c.rec().BRDCODE = breed;
        c.rec().PERCENTAGE = Decimal::fromUnits(tenThousandths, 4);
        ASSERT_EQ(c->insert(), 0);
    }
    // The animal's composition as stored: each breed and its percentage.
    std::vector<std::pair<std::string, std::string>> composition(std::uint32_t animal)
    {
        std::vector<std::pair<std::string, std::string>> rows;
        auto c = ctx().access<dict::ADBCMP99>();
        c->clear();
        c.rec().ANIMNUMB = animal;
        c->setRange(dict::ADBCPZ::ANIMNUMBBRDCODEK, 1);
        while (c->next() == 0) rows.emplace_back(clip(c.rec().BRDCODE), c.rec().PERCENTAGE.toString());
        return rows;
    }
    // The animal's sire, dam and surrogate dam as stored; 99 for each when it has no pedigree.
    std::array<std::uint32_t, 3> pedigree(std::uint32_t animal)
    {
        auto p = ctx().access<dict::ZADATA01BZ>();
        p->clear();
        p.rec().ANIMNUMB = animal;
        if (p->fetch(dict::ADPEDZ::ANIMNUMBK) != 0) return {99, 99, 99};
        return {p.rec().SIRENUMB, p.rec().GDAMNUMB, p.rec().SDAMNUMB};
    }

    TempDir dir_{"flock"};
    ScriptedUserPort port_;
    ErrorManager errors_{port_};
    std::unique_ptr<Database> db_;
    std::unique_ptr<DataContext> ctx_;
    std::unique_ptr<AccessControl> users_;
};

// The flock with the owner (logged in) and a clerk, for what checks rights.
class FlockUsersTest : public FlockTest {
protected:
    void SetUp() override
    {
        FlockTest::SetUp();
        access_ = ownerAndClerk(db());
    }
    void TearDown() override
    {
        access_.reset();
        FlockTest::TearDown();
    }

    std::unique_ptr<AccessControl> access_;
};

}  // namespace vlk::test
