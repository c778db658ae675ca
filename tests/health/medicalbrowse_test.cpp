// The medical browse's and veterinary view's rules on a real data set: the
// linked lists in their orders, the activity filter as bound conditions, the
// cost total, the check before a new ailment, the tab each category shows,
// and the view that keeps its animal.
#include "health/medicalbrowse.h"

#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/globals.h"
#include "healthfixture.h"

namespace vlk::test {
namespace {

// The texts the program shows, word for word.
const std::string kOneActivityOnlyText = "Please select ONLY ONE Animal Health\rActivity record for Filtering Purposes.";

using namespace vlk::health;

// Checks the medical browse's functions against rows stored through the data context, with no
// window involved. SetUp gives three activities and four ailments, and the tests read them back
// through the list, condition, filter and tab functions. Messages go to port_, so a test proves
// silence by finding it empty and a refusal by its last text. Because messages add up within a
// test, the checks for silence come before the calls that speak.
class MedicalBrowseTest : public HealthTest {
protected:
    // The base SetUp runs first, since the rows added here go into the data set it prepares.
    void SetUp() override
    {
        HealthTest::SetUp();
        addActivity(1, "MAS", "MAST01");
        addActivity(2, "GEN", "VAC01");
        addActivity(4, "PPE", "PPE01");
        // Ailments 1 to 3 belong to the ewe and 4 to the ram. Their activities are 2, 1, 2 and 2,
        // so filtering the ewe's list by activity 2 drops ailment 2 alone.
        addAilment(1, 2, day(2023, 6, 1), kEwe, 1);
        addAilment(2, 1, day(2024, 2, 1));
        addAilment(3, 2, day(2024, 3, 1));
        addAilment(4, 2, day(2024, 3, 2), kRam, 0);
    }
    // Stores one treatment row. The cost must be a text Decimal::parse accepts, because its result
    // is dereferenced at once. A failed ASSERT here leaves this helper only, and the calling test
    // runs on.
    void addTreatment(std::uint32_t number, std::uint32_t ailment, Date date, Time time, const char* cost)
    {
        auto t = ctx().access<dict::ADMED01B>();
        t->clear();
        t.rec().TRTNUMB = number;
        t.rec().AILNUMB = ailment;
        t.rec().TREATDATE = date;
        t.rec().TREATTIME = time;
        t.rec().TRTCOST = *Decimal::parse(cost);
        ASSERT_EQ(t->insert(), 0);
    }
};

TEST_F(MedicalBrowseTest, TheListsReadTheAnimalsAilmentsAndTheChosenOnesRecords)
{
    const auto ailments = ailmentsOf(ctx(), kEwe);
    ASSERT_EQ(ailments.size(), 3u);  // the newest lactation and date first
    EXPECT_EQ(ailments[0].AILNUMB, 3u);
    EXPECT_EQ(ailments[1].AILNUMB, 2u);
    EXPECT_EQ(ailments[2].AILNUMB, 1u);
    const auto filtered = ailmentsOf(ctx(), kEwe, 2);
    ASSERT_EQ(filtered.size(), 2u);
    const auto conditions = medicalConditions(MedicalList::Ailments, kEwe, 2);
    // The size is asserted before the indexing below: one condition for the animal and, with a
    // filter, a second for the activity.
    ASSERT_EQ(conditions.size(), 2u);
    EXPECT_EQ(conditions[0].field, dict::ADMED::ANIMNUMB.index);
    EXPECT_EQ(conditions[1].field, dict::ADMED::AHNUMBER.index);
    EXPECT_EQ(std::get<std::int64_t>(conditions[1].value), 2);
    EXPECT_EQ(medicalConditions(MedicalList::Ailments, kEwe).size(), 1u);
    // For the treatments list the number passed is an ailment's, not an animal's, so the condition
    // falls on AILNUMB.
    EXPECT_EQ(medicalConditions(MedicalList::Treatments, 3)[0].field, dict::ADMTS::AILNUMB.index);

    // Treatments 1 and 2 share a day, so only the time can put 2 (18:00) ahead of 1 (08:00). The
    // third belongs to ailment 2 and must stay out of the list and the total: 12.50 + 7.25 =
    // 19.75.
    addTreatment(1, 3, day(2024, 3, 1), Time::fromHms(8, 0), "12.50");
    addTreatment(2, 3, day(2024, 3, 1), Time::fromHms(18, 0), "7.25");
    addTreatment(3, 2, day(2024, 2, 1), Time::fromHms(8, 0), "1.00");
    const auto treatments = treatmentsOf(ctx(), 3);
    ASSERT_EQ(treatments.size(), 2u);
    EXPECT_EQ(treatments[0].TRTNUMB, 2u);  // newest first
    EXPECT_EQ(treatmentCostTotal(ctx(), 3), Decimal::fromUnits(1975, 2));
    // An ailment without treatments totals zero at two decimals.
    EXPECT_EQ(treatmentCostTotal(ctx(), 1), Decimal::fromUnits(0, 2));

    // The post-partum examinations: newest first in the browse, oldest in the view.
    auto pp = ctx().access<dict::ADMED01F>();
    // Number and date rise together, so the front row alone tells which way the list runs.
    for (std::uint32_t n = 1; n <= 2; ++n) {
        pp->clear();
        pp.rec().PPENUMB = n;
        pp.rec().AILNUMB = 3;
        pp.rec().EXAMDATE = day(2024, 3, static_cast<int>(n));
        ASSERT_EQ(pp->insert(), 0);
    }
    EXPECT_EQ(postPartumExamsOf(ctx(), 3, false).front().PPENUMB, 2u);
    EXPECT_EQ(postPartumExamsOf(ctx(), 3, true).front().PPENUMB, 1u);
    EXPECT_EQ(medicalList(MedicalList::Ovary, false).joins.size(), 8u);
    EXPECT_EQ(medicalList(MedicalList::Ovary, true).joins.size(), 7u);  // no operator in the view
}

TEST_F(MedicalBrowseTest, TheFilterTakesOneActivityOnly)
{
    EXPECT_EQ(chooseActivityFilter({2}, port_).activity, 2u);
    EXPECT_EQ(filterButtonText(2), "Filtered");
    // Marking nothing is a valid choice: it yields activity 0, which means no filter, and says
    // nothing. Two marks set `again` and bring the message.
    const ActivityFilterChoice none = chooseActivityFilter({}, port_);
    EXPECT_FALSE(none.again);
    EXPECT_EQ(none.activity, 0u);
    EXPECT_EQ(filterButtonText(0), "Set Filter");
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_TRUE(chooseActivityFilter({1, 2}, port_).again);
    EXPECT_EQ(lastText(), kOneActivityOnlyText);
}

TEST_F(MedicalBrowseTest, OnlyAnActiveAnimalGetsANewAilment)
{
    EXPECT_EQ(newAilmentCheck(ctx(), 0, port_), NewAilment::FocusIdentity);
    EXPECT_EQ(newAilmentCheck(ctx(), kEwe, port_), NewAilment::Allowed);  // "001"
    animal(kEwe, [&](dict::ADAMD::Record& r) { r.INHRDSTATUS = codeNumber("CANC", "000"); });
    EXPECT_EQ(newAilmentCheck(ctx(), kEwe, port_), NewAilment::Allowed);
    // Codes "001" and "000" passed above; each of these is refused. The status streamed after the
    // check names the code that failed.
    for (const char* status : {"002", "011", "020"}) {
        animal(kEwe, [&](dict::ADAMD::Record& r) { r.INHRDSTATUS = codeNumber("CANC", status); });
        EXPECT_EQ(newAilmentCheck(ctx(), kEwe, port_), NewAilment::Refused) << status;
        EXPECT_EQ(lastText(), "Only Animal's in the Active can be Sick");
    }
}

TEST_F(MedicalBrowseTest, TheCategoryOfTheChosenAilmentShowsItsTab)
{
    // The second argument is an activity's number, not an ailment's: 1 is the MAS activity,
    // although ailment 1 itself has activity 2. The GEN activity and number 0 give no tab.
    EXPECT_EQ(detailTabOf(ctx(), 1, MedicalBrowseProcedure, 13, 14), DetailTab::Mastitis);
    EXPECT_EQ(detailTabOf(ctx(), 4, MedicalBrowseProcedure, 13, 14), DetailTab::PostPartum);
    EXPECT_EQ(detailTabOf(ctx(), 2, MedicalBrowseProcedure, 13, 14), DetailTab::None);
    EXPECT_EQ(detailTabOf(ctx(), 0, MedicalBrowseProcedure, 13, 14), DetailTab::None);
}

TEST_F(MedicalBrowseTest, TheViewKeepsTheAnimalItWasOpenedFor)
{
    // Animal 0 yields no view and no message, while an unknown number is reported. Only the first
    // 29 characters are compared, which is the fixed part of that text.
    EXPECT_FALSE(openVeterinaryView(ctx(), 0, port_));
    EXPECT_TRUE(port_.messages().empty());
    EXPECT_FALSE(openVeterinaryView(ctx(), 99, port_));
    EXPECT_EQ(lastText().substr(0, 29), "Unable to read Animal record:");
    dict::GBL.ANIMNUMB = kRam;
    auto view = openVeterinaryView(ctx(), dict::GBL.ANIMNUMB, port_);
    ASSERT_TRUE(view);
    // Another window hands the ewe over meanwhile: the view still reads the ram's.
    dict::GBL.ANIMNUMB = kEwe;
    EXPECT_EQ(view->caption, "View Veterinary Statistics for: RAM-20");
    const auto ailments = ailmentsOf(ctx(), view->animal);
    ASSERT_EQ(ailments.size(), 1u);
    EXPECT_EQ(ailments[0].AILNUMB, 4u);
    EXPECT_EQ(std::get<std::int64_t>(medicalConditions(MedicalList::Ailments, view->animal)[0].value), kRam);
    // GBL is shared beyond this test, so the animal is put back to zero.
    dict::GBL.ANIMNUMB = 0;
}

}  // namespace
}  // namespace vlk::test
