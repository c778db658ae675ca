// What a new flock/breed row starts with, on a real data set with the seeded
// codes: the breed's and the status's defaults by species, and the growth
// standards stored with the row in its own write scope.
#include "settings/newflockbreed.h"

#include "common/codes/codes.h"
#include "dictionary/generated/HDATA01F.h"
#include "runtime/procedurehalted.h"
#include "settings/flockbreedgeneral.h"
#include "settingsfixture.h"
#include "support/refusedwrite.h"

namespace vlk::test {
namespace {

using namespace vlk::dict;
using namespace vlk::settings;

class NewFlockBreed : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        addFlock(1, "Karoo Flock");
    }
    HDHBT::Record row(const std::string& breed)
    {
        HDHBT::Record r;
        primeFlockBreed(r, 1);
        r.BRDCODE = breed;
        return r;
    }
    // The code a default field holds, as "category/breed/code".
    std::string codeOf(std::uint16_t number)
    {
        if (number == 0) return "none";
        std::string description, breed;
        const std::string code = common::GetExtSystemCodeData(ctx(), number, &description, &breed);
        return breed + "/" + code;
    }
    // The row typed as the form has it once breed and status were accepted.
    int insertNew(const std::string& breed, const std::string& species, const std::string& status)
    {
        auto table = ctx().access<HDATA01B>();
        table.rec() = row(breed);
        ApplyBreedDefaults(ctx(), table.rec(), species);
        table.rec().REGSTATUS = status;
        ApplyStatusDefaults(ctx(), table.rec(), species);
        const FormMember member = flockBreedMember();
        return insertRecord(ctx(), member, allowed(member));
    }
    std::vector<int> seededAges(std::uint16_t gender)
    {
        std::vector<int> ages;
        auto g = ctx().access<HDATA01F>();
        g->clear();
        g.rec().BRDNUMB = 1;
        g.rec().GENDER = gender;
        g->setRange(HDGRC::BRDGENDERNUMBAGEK, 2);
        while (g->next() == 0) {
            EXPECT_EQ(g.rec().MAXMASS, Decimal::fromUnits(0, 1));
            ages.push_back(g.rec().AGE);
        }
        return ages;
    }
};

TEST_F(NewFlockBreed, ABreedOfTheSpeciesGetsItsCodesStandardsAndStructures)
{
    HDHBT::Record r = row("MER");
    ApplyBreedDefaults(ctx(), r, "021");
    EXPECT_EQ(std::tuple(r.STRUCTIDEN, r.STRUCTNAME), std::tuple("F", "F"));
    // Codes of every breed, then the species' own codes of the row's breed.
    EXPECT_EQ(codeOf(r.BRTSTATUS), "000/001");
    EXPECT_EQ(codeOf(r.COUNTRY), "000/ZA");
    EXPECT_EQ(codeOf(r.DYSTOKIA), "000/010");
    EXPECT_EQ(codeOf(r.HEATOBS), "000/001");
    EXPECT_EQ(codeOf(r.IMPREGNATION), "000/003");
    EXPECT_EQ(codeOf(r.UTERUSSTATUS), "000/000");
    EXPECT_EQ(codeOf(r.SIRERECOMM), "000/001");
    EXPECT_EQ(codeOf(r.HORNPOLL), "000/002");
    EXPECT_EQ(codeOf(r.COLOUR), "MER/000");
    EXPECT_EQ(codeOf(r.CALFIDM), "MER/003");
    EXPECT_EQ(codeOf(r.MATIDM), "MER/001");
    EXPECT_EQ(codeOf(r.EYEPIGMENT), "MER/999");
    // A sample of the standards, whole and decimal.
    EXPECT_EQ(std::tuple(r.LACTLEN_1ST, r.MINGESTATION, r.AVGGESTATION, r.MAXGESTATION, r.DHNOTINCALF, r.MAXFLUSH),
              std::tuple(65, 138, 146, 149, 300, 17));
    EXPECT_EQ(r.MINBREDWGHT.toString(), "29.0");
    EXPECT_EQ(r.PBPERCENTAGE.toString(), "87.5");
    EXPECT_EQ(r.MORTPERC.toString(), "10.00");
    EXPECT_EQ(r.SALEPERC.toString(), "0.00");
    EXPECT_EQ(r.UTERUSEXAM, "R");
    // HHHH-yyyy-nnnn and a 61-character name.
    EXPECT_EQ(rebuildIdentityExample(r).example, "HHHH-yyyy-nnnn");
    EXPECT_EQ(rebuildNameExample(r).example.size(), 61u);
    EXPECT_EQ(std::tuple(r.IDNOSEQNOH, r.NAMEIDNO, r.STRIPIDNO), std::tuple(0, 0, 0));
}

TEST_F(NewFlockBreed, SpeciesTwentyNineGetsTheOfficialMethodNotApplicable)
{
    HDHBT::Record r = row("SXS");
    ApplyBreedDefaults(ctx(), r, "029");
    EXPECT_EQ(codeOf(r.MATIDM), "SXS/999");
    EXPECT_EQ(r.AVGGESTATION, 146);
}

TEST_F(NewFlockBreed, ASpeciesWithoutDefaultsGetsTheGeneralCodesOnly)
{
    HDHBT::Record r = row("UNK");
    ApplyBreedDefaults(ctx(), r, "000");
    EXPECT_EQ(codeOf(r.COUNTRY), "000/ZA");
    EXPECT_EQ(codeOf(r.COLOUR), "none");
    EXPECT_EQ(r.AVGGESTATION, 0);
    EXPECT_EQ(std::tuple(r.IDNOHDM, r.LGTHHDM, r.NAMEPRESUF), std::tuple(0, 0, 0));
    EXPECT_EQ(r.IDNOSEPER, "");
    EXPECT_EQ(rebuildIdentityExample(r).example, "");
}

TEST_F(NewFlockBreed, TheStatusDecidesNotificationsRegistrationAndSociety)
{
    HDHBT::Record r = row("MER");
    ApplyBreedDefaults(ctx(), r, "021");
    const auto calfMethod = r.CALFIDM;

    // A surrogate flock: printed notifications, heifers registered; the
    // breed's colour and methods stand.
    r.REGSTATUS = "S";
    ApplyStatusDefaults(ctx(), r, "021");
    EXPECT_EQ(r.BNOTTYPE, "P");
    EXPECT_EQ(codeOf(r.HEIFREQREG), "000/001");
    EXPECT_EQ(codeOf(r.BULLREQREG), "000/003");
    EXPECT_EQ(codeOf(r.MATIDM), "MER/001");
    EXPECT_EQ(std::tuple(r.SOCNAME, r.SOCTELNUMB, r.SOCFAXNUMB, r.SOCEMAIL, r.SOCSERVER, r.SocPosAddr),
              std::tuple("Unknown", "Unknown", "Unknown", "Unknown", "Unknown", "Unknown"));
    EXPECT_EQ(r.SOCCONTACT, "");

    // Chosen again as grade: the grade's values overwrite the first choice.
    r.REGSTATUS = "G";
    ApplyStatusDefaults(ctx(), r, "021");
    EXPECT_EQ(r.BNOTTYPE, "N");
    EXPECT_EQ(codeOf(r.HEIFREQREG), "000/002");
    EXPECT_EQ(codeOf(r.MATIDM), "MER/010");
    EXPECT_EQ(r.CALFIDM, calfMethod);

    // A registered flock of the species takes the grade's methods too.
    r.MATIDM = 0;
    r.REGSTATUS = "R";
    ApplyStatusDefaults(ctx(), r, "021");
    EXPECT_EQ(r.BNOTTYPE, "P");
    EXPECT_EQ(codeOf(r.MATIDM), "MER/010");

    // Another species: no society texts.
    HDHBT::Record other = row("UNK");
    other.REGSTATUS = "R";
    ApplyStatusDefaults(ctx(), other, "000");
    EXPECT_EQ(other.SOCNAME, "");
    EXPECT_EQ(codeOf(other.HEIFREQREG), "000/001");
}

TEST_F(NewFlockBreed, ARowOfSpeciesThirtyOneIsStoredWithItsGrowthStandards)
{
    ASSERT_EQ(insertNew("BAG", "031", "G"), 0);
    const std::vector<int> ages{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 19, 27, 35, 39};
    EXPECT_EQ(seededAges(codeNumber("GENC", "001")), ages);
    EXPECT_EQ(seededAges(codeNumber("GENC", "002")), ages);
    EXPECT_EQ(rowsOf<HDATA01F>(), 38);
}

TEST_F(NewFlockBreed, OtherSpeciesStartWithoutGrowthStandards)
{
    ASSERT_EQ(insertNew("SXS", "029", "G"), 0);
    EXPECT_EQ(rowsOf<HDATA01B>(), 1);
    EXPECT_EQ(rowsOf<HDATA01F>(), 0);
}

TEST_F(NewFlockBreed, AFailedLastGrowthStandardLeavesNoRowAtAll)
{
    // The last row added: age 39 of the male.
    RefusedWrite refused(db(), "INSERT", "HDATA01F",
                         "NEW.AGE = 39 AND NEW.GENDER = " + std::to_string(codeNumber("GENC", "002")));
    ASSERT_TRUE(refused.made());
    EXPECT_THROW(insertNew("MER", "021", "G"), ProcedureHalted);
    EXPECT_EQ(rowsOf<HDATA01B>(), 0);
    EXPECT_EQ(rowsOf<HDATA01F>(), 0);
    EXPECT_NE(port_.lastMessage().text.find("Unable to Add Growth Curve record"), std::string::npos);

    refused.lift();
    ASSERT_EQ(insertNew("MER", "021", "G"), 0);
    EXPECT_EQ(rowsOf<HDATA01F>(), 38);
}

}  // namespace
}  // namespace vlk::test
