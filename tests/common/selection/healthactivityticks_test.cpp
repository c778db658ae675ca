#include "common/selection/healthactivityticks.h"

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/WRKTAB09.h"
#include "runtime/fixedstring.h"
#include "common/selection/selectionfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::common;
using dict::GQU;

class HealthActivityTicksTest : public SelectionTest {
protected:
    void SetUp() override
    {
        SelectionTest::SetUp();
        ino_ = codeNumber("AHAC", "INO");
        fer_ = codeNumber("AHAC", "FER");
        ASSERT_NE(ino_, 0);
        ASSERT_NE(fer_, 0);
        addCode(60010, "TRGC", "VAC", "Vaccines");
        // Inoculations and fertility, codes out of order.
        addActivity(1, ino_, "PULPY", "S", 60010);
        addActivity(2, ino_, "BLUE", "N", 0);
        addActivity(3, ino_, "ANTH", "", 0);        // no repeat unit: never offered
        addActivity(4, fer_, "CIDR", "D", 60999);   // treatment group without a code
        addActivity(5, ino_, "ABOR", "Y", 0);
    }
    void addCode(std::uint16_t number, const std::string& category, const std::string& code, const std::string& desc)
    {
        auto c = ctx().access<dict::GDATA02A>();
        c->clear();
        c.rec().SCNUMBER = number;
        c.rec().CATEGORY = category;
        c.rec().BRDCODE = "000";
        c.rec().SYSCODE = code;
        c.rec().SCDESCRIP = desc;
        ASSERT_EQ(c->insert(), 0) << category << " " << code;
    }
    void addActivity(std::uint32_t number, std::uint16_t category, const std::string& code, const std::string& unit,
                     std::uint16_t treatment)
    {
        auto a = ctx().access<dict::GUSER02A>();
        a->clear();
        a.rec().AHNUMBER = number;
        a.rec().AHACODE = category;
        a.rec().ACTCODE = code;
        a.rec().ACTDESC = code + " activity";
        a.rec().REPUNITS = unit;
        a.rec().REPINTER = 7;
        a.rec().NOREPEATS = 3;
        a.rec().TREATGROUP = treatment;
        a.rec().SPECIES = 4;
        ASSERT_EQ(a->insert(), 0);
    }
    std::uint16_t ino_ = 0;
    std::uint16_t fer_ = 0;
    struct Row {
        std::uint32_t number;
        std::string code, groupCode, groupDesc, treatment;
    };
    std::vector<Row> rows()
    {
        std::vector<Row> out;
        auto w = ctx().access<dict::WRKTAB09>();
        w->setPhysicalOrder();
        while (w->next() == 0) {
            const auto& r = w.rec();
            EXPECT_EQ(r.REPINTER, 7);
            EXPECT_EQ(r.NOREPEATS, 3);
            EXPECT_EQ(r.SPECIES, 4);
            out.push_back({r.INTNUMB, std::string(clip(r.ACTCODE)), std::string(clip(r.GROUPCODE)),
                           std::string(clip(r.GROUPDESC)), std::string(clip(r.SCDESCRIP))});
        }
        return out;
    }
    void tick(std::uint32_t number)
    {
        auto w = ctx().access<dict::WRKTAB09>();
        w->clear();
        w.rec().INTNUMB = number;
        ASSERT_EQ(w->fetch(dict::WRK9::INTNUMBK), 0);
        w.rec().SELECTED = 1;
        ASSERT_EQ(w->update(), 0);
    }
};

TEST_F(HealthActivityTicksTest, OneCategoryListsItsOfferedActivitiesInCodeOrder)
{
    GQU.AHACT = {{77, 0, "X"}};
    fillHealthActivityRows(ctx(), "INO", "|S|D|W|M|Y|");
    EXPECT_TRUE(GQU.AHACT.empty());
    auto r = rows();
    ASSERT_EQ(r.size(), 2u);   // BLUE (N) and ANTH (blank) left out
    EXPECT_EQ(r[0].code, "ABOR");
    EXPECT_EQ(r[1].code, "PULPY");
    EXPECT_EQ(r[1].groupCode, "INO");
    EXPECT_EQ(r[1].groupDesc, "");
    EXPECT_EQ(r[1].treatment, "Vaccines");

    fillHealthActivityRows(ctx(), "INO", "|N|S|D|W|M|Y|");
    r = rows();
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[1].code, "BLUE");

    tick(1);
    tick(5);
    queueHealthActivities(ctx());
    ASSERT_EQ(GQU.AHACT.size(), 2u);
    EXPECT_EQ(GQU.AHACT[0].AHNUMBER, 5u);   // code order, whatever the ticking order
    EXPECT_EQ(GQU.AHACT[1].AHNUMBER, 1u);
    EXPECT_EQ(GQU.AHACT[0].SEQNUMB, 0);
    EXPECT_EQ(GQU.AHACT[0].ACTCODE, std::string(6, ' '));
}

TEST_F(HealthActivityTicksTest, EveryCategoryCarriesEachActivitysOwnCategory)
{
    fillHealthActivityRows(ctx(), "FUP", "|N|S|D|W|M|Y|");
    const auto r = rows();
    ASSERT_EQ(r.size(), 4u);
    // By category number, then code.
    const std::size_t fertility = fer_ < ino_ ? 0 : 3;
    const std::size_t first = fer_ < ino_ ? 1 : 0;
    EXPECT_EQ(r[first].code, "ABOR");
    EXPECT_EQ(r[first + 2].code, "PULPY");
    EXPECT_EQ(r[first + 2].groupCode, "INO");
    EXPECT_EQ(r[fertility].code, "CIDR");
    EXPECT_EQ(r[fertility].groupCode, "FER");
    EXPECT_EQ(r[fertility].groupDesc, "FER - CIDR");
    EXPECT_EQ(r[fertility].treatment, "");
}

TEST_F(HealthActivityTicksTest, CategoriesWithoutACodeEndTheProcedure)
{
    EXPECT_THROW(fillHealthActivityRows(ctx(), "XYZ", "|S|"), ProcedureHalted);
    addActivity(6, 60998, "LOST", "S", 0);   // its category has no system code
    EXPECT_THROW(fillHealthActivityRows(ctx(), "FUP", "|S|"), ProcedureHalted);
    EXPECT_EQ(healthActivityCaption("FER"), "Select Multiple Fertility Health Activity records");
    EXPECT_EQ(healthActivityCaption("FUP"), "Select Multiple Animal Health Activity records");
}

}  // namespace
}  // namespace vlk::test
