// The flock/breed defaults form's rules on a real data set: the default
// codes' categories, the responsibility each default operator must hold, the
// health categories and dictionary read when the form opens, and the write
// of the row as read.
#include "settings/flockbreeddefaults.h"

#include "common/codes/codes.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA06A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "runtime/errormanager.h"
#include "runtime/procedurehalted.h"
#include "settings/flockbreedparameters.h"
#include "settingsfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::settings;

// Flock 1 has one breed row, number 11 for MER, so opening the parameters with 11 succeeds and
// with 12 finds no row.
class FlockBreedDefaults : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        addFlock(1, "Karoo Flock");
        addFlockBreed(11, 1, "MER");
    }
    // Deletes one code row stored under breed 000. Category, breed and code form the key, so they
    // are set before the fetch. A failed ASSERT leaves only this helper, and the calling test runs
    // on.
    void removeCode(const std::string& category, const std::string& code)
    {
        auto c = ctx().access<GDATA02A>();
        c->clear();
        c.rec().CATEGORY = category;
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = code;
        ASSERT_EQ(c->fetch(GDSCD::CATEGORYBREEDSYSCODEK), 0);
        ASSERT_EQ(c->remove(), 0);
    }
    // The halt text carries more than the message itself, so this returns what follows the label,
    // whose length is the 9 added. It reads the port's last message and so belongs directly after
    // the halt being tested.
    std::string haltMessage()
    {
        const std::string text = port_.lastMessage().text;
        return text.substr(text.find("Message: ") + 9);
    }
};

// A category without codes would leave a default that can never be filled in. Only the breed code
// is set in the row, which the breed of each lookup is worked out from.
TEST_F(FlockBreedDefaults, EveryDefaultCodeIsLookedUpInACategoryThatHasCodes)
{
    HDHBT::Record row;
    row.BRDCODE = "MER";
    for (const DefaultCode& d : defaultCodes()) {
        auto codes = ctx().access<GDATA02A>();
        codes->clear();
        codes.rec().CATEGORY = std::string(d.category);
        codes.rec().BRDCODE = defaultCodeBreed(d, row);
        // The range fixes the first two key parts, category and breed, and leaves the code open,
        // so one successful next() proves there is at least one code.
        codes->setRange(GDSCD::CATEGORYBREEDSYSCODEK, 2);
        EXPECT_EQ(codes->next(), 0) << d.category << "/" << defaultCodeBreed(d, row);
    }
    // The code list and the two group lists are counted separately, so a change to just one side
    // fails here.
    EXPECT_EQ(defaultCodes().size(), 14u);
    EXPECT_EQ(defaultProductionGroups().size() + defaultFeedingGroups().size(), 14u);
}

TEST_F(FlockBreedDefaults, AnOperatorWithoutTheResponsibilityIsWarnedAbout)
{
    auto op = ctx().access<GUSER06A>();
    op->clear();
    op.rec().HOPRNUMB = 3;
    op.rec().HOPRIDEN = "JV";
    ASSERT_EQ(op->insert(), 0);
    // The row stores the number of the RSPC code, not the code's text, hence the lookup through
    // codeNumber.
    const auto hold = [&](const std::string& code) {
        auto r = ctx().access<GUSER06B>();
        r->clear();
        r.rec().HOPRNUMB = 3;
        r.rec().RESPCODE = codeNumber("RSPC", code);
        ASSERT_EQ(r->insert(), 0);
    };
    // Operator 3 gets 002 and 005 but not 004, the inseminator's, so of the four fields tested
    // only MATHOPRNUMB warns.
    hold("002");
    hold("005");
    EXPECT_EQ(operatorResponsibilityWarning(ctx(), HDHBT::HEATHOPRNUMB, 3), std::nullopt);
    EXPECT_EQ(operatorResponsibilityWarning(ctx(), HDHBT::MATHOPRNUMB, 3),
              "This Operator does not have the Artificial Inseminator Responsibility");
    // Flushing and transfer share one responsibility.
    EXPECT_EQ(operatorResponsibilityWarning(ctx(), HDHBT::FLSHHOPRNUMB, 3), std::nullopt);
    EXPECT_EQ(operatorResponsibilityWarning(ctx(), HDHBT::EMBHOPRNUMB, 3), std::nullopt);
    // Operator 0 stands for none chosen: the same field that warns for operator 3 stays quiet.
    EXPECT_EQ(operatorResponsibilityWarning(ctx(), HDHBT::MATHOPRNUMB, 0), std::nullopt);
    // The warning comes back as a return value and nothing is shown, so displaying it is left to
    // the caller.
    EXPECT_TRUE(port_.messages().empty());

    // The responsibility's own code missing ends the form.
    removeCode("RSPC", "004");
    EXPECT_THROW(operatorResponsibilityWarning(ctx(), HDHBT::MATHOPRNUMB, 3), ProcedureHalted);
    EXPECT_EQ(haltMessage(), "Unable the read Artificial Inseminator System Code record");
}

TEST_F(FlockBreedDefaults, WhatTheFormReadsWhenItOpens)
{
    const HealthCategories categories = readHealthCategories(ctx());
    EXPECT_EQ(categories.of("PPE"), codeNumber("AHAC", "PPE"));
    EXPECT_EQ(categories.of("OVA"), codeNumber("AHAC", "OVA"));

    auto send = ctx().access<GDATA06A>();
    send->clear();
    send.rec() = {5, "", "Merino Society", "2.1", 0};
    ASSERT_EQ(send->insert(), 0);
    // Number 0 means no dictionary and gives an empty result, while 6, a number without a row,
    // halts below.
    EXPECT_EQ(societyDictionary(ctx(), 0), std::nullopt);
    const auto dictionary = societyDictionary(ctx(), 5);
    ASSERT_TRUE(dictionary);
    EXPECT_EQ(std::tuple(dictionary->name, dictionary->version), std::tuple("Merino Society", "2.1"));
    EXPECT_THROW(societyDictionary(ctx(), 6), ProcedureHalted);
    EXPECT_EQ(haltMessage(), "Unable to Read Society/Intergis ISO Dictionary record");

    // Removed only after the successful read above, so the halt can come from nothing but the
    // missing OVA row.
    removeCode("AHAC", "OVA");
    EXPECT_THROW(readHealthCategories(ctx()), ProcedureHalted);
    EXPECT_EQ(haltMessage(), "Unable to read System Attention Code 'OVA' record");

    // Number 0 returns 0 without halting; a number that is given but has no row, such as 12, ends
    // the procedure.
    EXPECT_EQ(openFlockBreedParameters(ctx(), 0, FlockBreedDefaultsProcedure), 0);
    EXPECT_THROW(openFlockBreedParameters(ctx(), 12, FlockBreedDefaultsProcedure), ProcedureHalted);
    EXPECT_EQ(haltMessage(), "Unable to Read Flock/Breed Parameters record");
}

TEST_F(FlockBreedDefaults, OkWritesTheRowOnlyWhileItIsAsRead)
{
    ASSERT_NE(openFlockBreedParameters(ctx(), 11, FlockBreedDefaultsProcedure), 0);
    auto row = ctx().access<HDATA01B>();
    // This copy has to be taken before the first edit, because the write compares the stored row
    // with it to notice another user's change.
    HDHBT::Record asRead = row.rec();
    EXPECT_EQ(flockBreedHeader(ctx(), row.rec()).flockName, "Karoo Flock");

    // Another user saves the standards meanwhile.
    DataContext other(db(), errors_);
    // A second context has its own record buffer, so this update changes the stored row and leaves
    // the form's buffer as it was.
    auto theirs = other.access<HDATA01B>();
    theirs.rec().BRDNUMB = 11;
    ASSERT_EQ(theirs->fetch(HDHBT::BRDNUMBK), 0);
    theirs.rec().AVGGESTATION = 150;
    ASSERT_EQ(theirs->update(), 0);

    row.rec().BNOTTYPE = "E";
    // The refused write refreshes asRead from the stored row: it now holds the other user's 150
    // and still the blank BNOTTYPE, as the edit was not stored.
    EXPECT_EQ(writeFlockBreedDefaults(ctx(), &asRead), ErrorCode::ChangedByOther);
    EXPECT_EQ(asRead.AVGGESTATION, 150);
    EXPECT_EQ(asRead.BNOTTYPE, "");
    // Written again over what is stored now, the standard stays.
    row.rec() = asRead;
    row.rec().BNOTTYPE = "E";
    EXPECT_EQ(writeFlockBreedDefaults(ctx(), &asRead), 0);
    // Fetched through the other context, so the values come from the database and not from the
    // writer's buffer.
    ASSERT_EQ(theirs->fetch(HDHBT::BRDNUMBK), 0);
    EXPECT_EQ(std::tuple(theirs.rec().BNOTTYPE, theirs.rec().AVGGESTATION), std::tuple("E", 150));
}

}  // namespace
}  // namespace vlk::test
