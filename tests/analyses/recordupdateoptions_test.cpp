// The record update statistics: the table of record kinds, the sort keys,
// the period's edges, the stage a reproduction record counts under, the
// records of an ailment, and the per-animal compile without an animal.
#include "analyses/recordupdateoptions.h"

#include "analyses/breedingfixture.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;
using namespace vlk::dict;

// Every kind names a key of its table that its animal (or its ailment or
// history transaction) leads, and the three fields of its stamp.
TEST(RecordKinds, EachKindNamesItsKeyAndStamp)
{
    const auto kinds = recordKinds();
    ASSERT_EQ(kinds.size(), 28u);
    for (const RecordKind& k : kinds) {
        EXPECT_EQ(k.number, &k - kinds.data() + 1);
        const int key = findKey(*k.table, k.key);
        ASSERT_GE(key, 0) << k.label;
        const std::string_view leading = k.parent == KindParent::Ailment   ? "AILNUMB"
                                         : k.parent == KindParent::History ? "HISNUMB"
                                                                           : "ANIMNUMB";
        EXPECT_EQ(k.table->fields[k.table->keys[static_cast<std::size_t>(key)].components[0].field].name, leading)
            << k.label;
        for (std::string_view f : {k.user, k.date, k.time}) EXPECT_GE(findField(*k.table, f), 0) << k.label << f;
    }
    EXPECT_EQ(updateSortKey('I', 6, "ABC123", Date::fromYmd(2024, 3, 5), Time::fromHms(14, 7, 9)),
              "06 ABC123 20240305 140709");
    EXPECT_EQ(updateSortKey('D', 6, "ABC123", Date::fromYmd(2024, 3, 5), Time::fromHms(14, 7, 9)),
              "06 20240305 ABC123 140709");
    const auto p = defaultUpdatePeriod(Date::fromYmd(2024, 3, 10));
    EXPECT_EQ(p[0], Date::fromYmd(2024, 3, 4));
    EXPECT_EQ(updatePeriodRefusal({p[1], p[0]}, p[1])->warning, "The Start Date must be before the End Date");
    EXPECT_EQ(updatePeriodRefusal({p[0], p[1].addDays(1)}, p[1])->focus, UpdatePeriodFocus::End);
    EXPECT_EQ(updatePeriodRefusal({Date(), p[1]}, p[1])->warning, "");
}

class RecordUpdateTest : public BreedingTest {
protected:
    void SetUp() override
    {
        BreedingTest::SetUp();
        addFlock(1, "Seven Hills");
        addAnimal(1, "ABC123", "001");
        addAnimal(2, "XYZ789", "001");
        o.period = {Date::fromYmd(2024, 3, 1), Date::fromYmd(2024, 3, 7)};
    }
    void weighing(std::uint32_t animal, Date stamp, Time at = Time::fromHms(14, 7, 9))
    {
        auto w = ctx().access<ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = animal;
        w.rec().MEASDATE = stamp.addDays(-static_cast<std::int32_t>(weighings_++));
        w.rec().USERNAME = "CLERK";
        w.rec().USERDATE = stamp;
        w.rec().USERTIME = at;
        ASSERT_EQ(w->insert(), 0);
    }
    std::vector<std::string> keys()
    {
        std::vector<std::string> v;
        for (const WRK1::Record& r : work1()) v.emplace_back(r.STRSORT);
        return v;
    }
    RecordUpdateOptions o;
    std::uint32_t weighings_ = 0;
};

// Stamped on the first and the last day counts, the day before and after
// not; per animal only that animal's records.
TEST_F(RecordUpdateTest, ThePeriodIncludesBothEnds)
{
    o.kinds[5] = true;
    weighing(1, Date::fromYmd(2024, 3, 1));
    weighing(1, Date::fromYmd(2024, 3, 7), Time::fromHms(8, 0));
    weighing(1, Date::fromYmd(2024, 2, 29));
    weighing(1, Date::fromYmd(2024, 3, 8));
    weighing(2, Date::fromYmd(2024, 3, 5));
    EXPECT_EQ(CompileUpdatesPerCategory(ctx(), o, progress).rows, 3u);
    EXPECT_EQ(keys(), (std::vector<std::string>{"06 ABC123 20240301 140709", "06 ABC123 20240307 080000",
                                                "06 XYZ789 20240305 140709"}));
    const WRK1::Record r = work1().at(0);
    EXPECT_EQ(r.GRPBREAK, "Weight Statistics");
    EXPECT_EQ(r.USERNAME, "CLERK");
    o.animal = 2;
    EXPECT_EQ(CompileUpdatesPerAnimal(ctx(), o, progress).rows, 1u);
    o.animal = 0;
    const CompileOutcome none = CompileUpdatesPerAnimal(ctx(), o, progress);
    EXPECT_EQ(none.rows, 0u);
    ASSERT_EQ(none.warnings.size(), 1u);
    EXPECT_EQ(none.warnings[0], std::string(NoAnimalText));
}

// A record with heat, mating and diagnosis counts only as a diagnosis, by
// its diagnosis stamp; a treatment counts with its ailment's animal whether
// or not the ailment itself was stamped in the period.
TEST_F(RecordUpdateTest, EachRecordUnderItsKind)
{
    for (int k : {12, 13, 14, 16, 17}) o.kinds[static_cast<std::size_t>(k)] = true;   // kinds 13, 14, 15, 17, 18
    addCycle(1, 0, Date::fromYmd(2024, 2, 1), Time::fromHms(6, 0), "001", [](ADOES::Record& r) {
        r.MATDATE = Date::fromYmd(2024, 2, 1);
        r.PDDATE = Date::fromYmd(2024, 3, 1);
        r.OESUSERDATE = Date::fromYmd(2024, 3, 2);
        r.MATUSERDATE = Date::fromYmd(2024, 3, 2);
        r.PDUSERDATE = Date::fromYmd(2024, 3, 3);
    });
    addCycle(2, 0, Date::fromYmd(2024, 3, 2), Time::fromHms(6, 0), "001", [](ADOES::Record& r) {
        r.OESUSERDATE = Date::fromYmd(2024, 3, 2);
    });
    auto ailment = ctx().access<ADMED01A>();
    ailment->clear();
    ailment.rec().AILNUMB = 5;
    ailment.rec().ANIMNUMB = 2;
    ailment.rec().AILDATE = Date::fromYmd(2024, 1, 1);
    ailment.rec().USERDATE = Date::fromYmd(2024, 1, 1);
    ASSERT_EQ(ailment->insert(), 0);
    auto treatment = ctx().access<ADMED01B>();
    treatment->clear();
    treatment.rec().TRTNUMB = 9;
    treatment.rec().AILNUMB = 5;
    treatment.rec().TREATDATE = Date::fromYmd(2024, 3, 4);
    treatment.rec().USERDATE = Date::fromYmd(2024, 3, 4);
    ASSERT_EQ(treatment->insert(), 0);
    CompileUpdatesPerCategory(ctx(), o, progress);
    EXPECT_EQ(keys(), (std::vector<std::string>{"13 XYZ789 20240302 000000", "15 ABC123 20240303 000000",
                                                "18 XYZ789 20240304 000000"}));
    o.kinds = {};
    EXPECT_EQ(CompileUpdatesPerCategory(ctx(), o, progress).rows, 0u);
}

}  // namespace
}  // namespace vlk::test
