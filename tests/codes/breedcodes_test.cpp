// Breeds and species codes without windows: the breed reference check and the
// breed's delete path on a real data set, the species entry and the pairing
// of application species codes with GS1 codes.
#include "codes/breedcodes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/flockfixture.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP04B.h"
#include "dictionary/generated/GDATA00A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/SDATA03A.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "support/otherstation.h"
#include "support/savebetween.h"

namespace vlk::codes {
namespace {

using namespace vlk::dict;

class BreedCodesTest : public test::FlockTest {
protected:
    // A breed of its own for each case, so that no seeded row refers to it.
    std::int64_t addBreed(const std::string& code, const std::string& icar)
    {
        auto b = ctx().access<GDATA01A>();
        b->clear();
        b.rec().BRDCODE = code;
        b.rec().ICARBRDCODE = icar;
        b.rec().BREEDNAME = "Breed " + code;
        b.rec().SPECIECODE = "021";
        EXPECT_EQ(b->insert(), 0) << code;
        return b->currentRowid();
    }
    bool breedStored(const std::string& code)
    {
        auto b = ctx().access<GDATA01A>();
        b->clear();
        b.rec().BRDCODE = code;
        return b->fetch(GDBRD::BRDCODEK) == 0;
    }
    void addLambing(std::uint32_t dam, const std::string& breed, const std::string& sire)
    {
        auto l = ctx().access<ADREP01A>();
        l->clear();
        l.rec().ANIMNUMB = dam;
        l.rec().BRDCODE = breed;
        l.rec().SIREBRDCODE = sire;
        l.rec().DAMBRDCODE = breed;
        ASSERT_EQ(l->insert(), 0);
    }
    void setParameterBreed(const std::string& breed)
    {
        auto p = ctx().access<GDATA03A>();
        p->clear();
        p->setPhysicalOrder();
        if (p->next() == 0) {
            p.rec().BRDCODE = breed;
            ASSERT_EQ(p->update(), 0);
        } else {
            p->clear();
            p.rec().BRDCODE = breed;
            ASSERT_EQ(p->insert(), 0);
        }
    }
    std::string lastText() { return port_.lastMessage().text; }
};

std::string refused(const std::string& use)
{
    return "The Breed Code" + use + "...\rThe record cannot be deleted while this reference exist.";
}

// Each use of a breed refuses its delete with its own message; the first in
// the check's order wins, and an embryo names the breed by its ICAR code.
TEST_F(BreedCodesTest, aBreedInUseIsFoundWithTheFirstUsesMessage)
{
    struct Case {
        std::string code, icar;
        std::function<void(const std::string& code, const std::string& icar)> use;
        std::string message;
    };
    const Case cases[] = {
        {"ZA1", "ZA1",
         [&](const std::string& code, const std::string&) {
             auto c = ctx().access<GDATA02A>();
             c->clear();
             c.rec().SCNUMBER = 60000;
             c.rec().CATEGORY = "COLC";
             c.rec().BRDCODE = code;
             c.rec().SYSCODE = "001";
             ASSERT_EQ(c->insert(), 0);
         },
         refused(" is Referenced in the System Code table")},
        {"ZA2", "ZA2", [&](const std::string& code, const std::string&) { addAnimal(11, "ZA11", "002", Date::fromYmd(2020, 1, 1), code); },
         refused(" is Referenced in the Master Animal table")},
        // Sire breed of a lambing (order 6) before the system parameters (order 9).
        {"ZA3", "ZA3",
         [&](const std::string& code, const std::string&) {
             addLambing(12, "DOR", code);
             setParameterBreed(code);
         },
         refused(" (Sire) is Referenced in the Lambing table")},
        {"ZA4", "ZA4", [&](const std::string& code, const std::string&) { setParameterBreed(code); },
         refused(" is Referenced in the System Parameter table")},
        {"ZA5", "IC5",
         [&](const std::string&, const std::string& icar) {
             auto e = ctx().access<ADREP04B>();
             e->clear();
             e.rec().EMBBRDCODE = icar;
             ASSERT_EQ(e->insert(), 0);
         },
         refused(" is Referenced in the Embryo table")},
        {"ZA6", "ZA6",
         [&](const std::string& code, const std::string&) {
             auto x = ctx().access<SDATA03A>();
             x->clear();
             x.rec().SENDGROUP = "GRP";
             x.rec().HRDNUMB = 1;
             x.rec().BRDCODE = code;
             ASSERT_EQ(x->insert(), 0);
         },
         refused(" is Referenced in the 3rd Party Equipment table")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        addBreed(c.code, c.icar);
        c.use(c.code, c.icar);
        const auto before = port_.messages().size();
        EXPECT_EQ(ChkBreedCodeRefInt(ctx(), c.icar, c.code), ReferenceResult::Referenced);
        ASSERT_EQ(port_.messages().size(), before + 1);
        EXPECT_EQ(lastText(), c.message);
        EXPECT_EQ(port_.lastMessage().caption, "Warning");
        setParameterBreed("DOR");
    }
    // A breed nobody names is free, silently; so is one whose code is only
    // another breed's ICAR code in an embryo.
    addBreed("ZB1", "ZB1");
    addBreed("IC5", "ZB2");
    const auto before = port_.messages().size();
    EXPECT_EQ(ChkBreedCodeRefInt(ctx(), "ZB1", "ZB1"), ReferenceResult::Free);
    EXPECT_EQ(ChkBreedCodeRefInt(ctx(), "ZB2", "IC5"), ReferenceResult::Free);
    EXPECT_EQ(port_.messages().size(), before);
}

// A referenced breed is refused before any question; a free one is asked
// about (the short question with one data set, the warning about the others
// with two) and deleted on Yes only.
TEST_F(BreedCodesTest, deletingABreedChecksItsUsesThenAsks)
{
    const std::int64_t used = addBreed("ZC1", "ZC1");
    addAnimal(21, "ZC21", "002", Date::fromYmd(2021, 3, 3), "ZC1");
    EXPECT_EQ(deleteBreedCode(ctx(), used), Response::Cancelled);
    EXPECT_EQ(lastText(), refused(" is Referenced in the Master Animal table"));
    EXPECT_TRUE(breedStored("ZC1"));

    const std::int64_t free = addBreed("ZC2", "ZC2");
    port_.answer(Button::No);
    EXPECT_EQ(deleteBreedCode(ctx(), free), Response::Cancelled);
    EXPECT_EQ(lastText(), "Are you sure you want to delete the highlighted record?");
    EXPECT_EQ(port_.lastMessage().caption, "Confirm Delete...");
    EXPECT_TRUE(breedStored("ZC2"));

    // A second data set: the animal that uses the breed may be there, unseen.
    auto sets = ctx().access<GDATA00A>();
    for (std::int64_t i = sets->recordCount(); i < 2; ++i) {
        sets->clear();
        sets.rec().DSNAME = "Set " + std::to_string(i);
        sets.rec().DSDIRECTORY = "C:\\SET" + std::to_string(i);
        ASSERT_EQ(sets->insert(), 0);
    }
    port_.answer(Button::Yes);
    EXPECT_EQ(deleteBreedCode(ctx(), free), Response::Completed);
    EXPECT_EQ(lastText(), "Did you make sure that the Breed Code is NOT\rReferenced in one of the other Data "
                          "Sets...?\r\rAre you sure you want to delete the highlighted record?");
    EXPECT_FALSE(breedStored("ZC2"));
}

// Another station registers an animal of the breed between the delete's
// question and its scope: the delete's uses are searched again there, as
// stored, and it is refused with the search's warning, told once the scope
// has ended; the breed stays.
TEST_F(BreedCodesTest, aUseAddedAfterTheQuestionRefusesTheDelete)
{
    const std::int64_t free = addBreed("ZC3", "ZC3");
    test::OtherStation other(db().paths());
    ASSERT_TRUE(other) << other.error();
    port_.answer(Button::Yes);
    {
        test::SaveBetween between(ctx(), [&] {
            auto a = other.ctx().access<ADATA01A>();
            a->clear();
            a.rec().ANIMNUMB = 23;
            a.rec().HRDNUMB = 1;
            a.rec().IDENNUMB = "ZC23";
            a.rec().STRUCTIDNO = "F";
            a.rec().BRDCODE = "ZC3";
            ASSERT_EQ(a->insert(), 0);
        });
        EXPECT_EQ(deleteBreedCode(ctx(), free), Response::Cancelled);
        EXPECT_TRUE(between.ran());
    }
    EXPECT_EQ(lastText(), refused(" is Referenced in the Master Animal table"));
    EXPECT_EQ(port_.lastMessage().openTransactions, 0);
    EXPECT_TRUE(breedStored("ZC3"));
}

TEST(SpecieEntry, digitsGetThreeAndAnythingElseIsRefused)
{
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"", "000"}, {"  ", "000"}, {"2", "002"}, {"21", "021"}, {"021", "021"}, {"2B", std::nullopt},
        {"A", std::nullopt}};
    for (const auto& [text, expected] : cases) EXPECT_EQ(specieEntryCode(text), expected) << '"' << text << '"';
    EXPECT_EQ(notNumericSpecieWarning("2B "), "The Specie Code: 2B is not numeric");
}

TEST(SpecieLink, allSpeciesAndGs1CodeZeroOnlyGoTogether)
{
    EXPECT_EQ(specieLinkRefusal("000", 0), std::nullopt);
    EXPECT_EQ(specieLinkRefusal("021", 2), std::nullopt);
    EXPECT_EQ(specieLinkRefusal("021", 0),
              "The GS1 Specie Code \"0\" can only be used in conjuction with the Application \"000 - All the "
              "Species\" Code");
    EXPECT_EQ(specieLinkRefusal("000", 2),
              "When the Application Specie Code \"000\" is used the GS1 Specie Code must be \"0 - All the Species\"");
}

TEST_F(BreedCodesTest, speciesAreReadByCodeAndByNumberAmongTheSpecieCodesOnly)
{
    const auto sheep = findSpecieCode(ctx(), "021");
    ASSERT_TRUE(sheep);
    EXPECT_EQ(sheep->description, "Sheep");
    const auto again = findSpecieNumber(ctx(), sheep->number);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->code, "021");
    EXPECT_FALSE(findSpecieCode(ctx(), "002"));
    // A number that is another category's code is no species.
    EXPECT_FALSE(findSpecieNumber(ctx(), codeNumber("GENC", "001")));
    EXPECT_EQ(findGs1SpecieCode(ctx(), 2), "Sheep");
    EXPECT_FALSE(findGs1SpecieCode(ctx(), 7));
}

}  // namespace
}  // namespace vlk::codes
