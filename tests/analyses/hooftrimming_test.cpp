// The hoof trimming statistics: zone lists and diagnosis texts, the latest
// or all trimmings within a range, the diagnoses chosen, and the summary's
// counts by claw and severity with the distinct animals.
#include <gtest/gtest.h>

#include "analyses/hooftrimming.h"
#include "breedingfixture.h"
#include "dictionary/generated/ADMED11A.h"
#include "dictionary/generated/ADMED11B.h"
#include "dictionary/generated/WRKTAB08.h"
#include "runtime/bulkinsert.h"
#include "runtime/writescope.h"

namespace vlk::test {
namespace {

using namespace vlk::analyses;

TEST(HoofTexts, ZonesAndDiagnoses)
{
    // Index 0 to 11 stand for zones 1 to 12, and the last index, 12, for zone 0, which is listed
    // first: indexes 1, 4 and 12 give 0,2,5.
    std::array<std::uint8_t, 13> zones{};
    zones[1] = zones[4] = zones[12] = 1;
    EXPECT_EQ(hoofZoneList(zones), "0,2,5");
    zones.fill(1);
    // With all thirteen set the text stops at 20 characters, just after the comma that follows 9,
    // so zones 10 to 12 do not show.
    EXPECT_EQ(hoofZoneList(zones), "0,1,2,3,4,5,6,7,8,9,");
    EXPECT_EQ(hoofDiagnosisText("XYZ", "2"), "XYZ-2");
    // Severity N leaves out the dash as well, while a blank severity keeps the dash with nothing
    // after it.
    EXPECT_EQ(hoofDiagnosisText("XYZ", "N"), "XYZ");
    EXPECT_EQ(hoofDiagnosisText("XYZ", "O"), "XYZ-O");
    EXPECT_EQ(hoofDiagnosisText("XYZ", " "), "XYZ-");
}

class HoofCompile : public BreedingTest {
protected:
    void trim(std::uint32_t number, std::uint32_t animal, Date date)
    {
        add<dict::ADMED11A>([&](auto& r) {
            r.HHNUMB = number;
            r.ANIMNUMB = animal;
            r.TRIMDATE = date;
        });
    }
    // The trimming number ties a finding to a row added by trim(). The second diagnosis is not
    // set, so its slot should come out as 0, and CLAWZONE[1] marks zone 2.
    void finding(std::uint32_t trimming, const char* foot, const char* claw, std::uint16_t d1, const char* s1,
                 std::uint16_t d3 = 0, const char* s3 = "N")
    {
        add<dict::ADMED11B>([&](auto& r) {
            r.HHNUMB = trimming;
            r.FOOTID = foot;
            r.CLAWID = claw;
            r.DIAGNOSIS1 = d1;
            r.SEVERITY1 = s1;
            r.DIAGNOSIS3 = d3;
            r.SEVERITY3 = s3;
            r.SEVERITY2 = "N";
            r.CLAWZONE[1] = 1;
        });
    }
    std::vector<dict::WRK8::Record> summary() { return rowsOf<dict::WRKTAB08>(dict::WRK8::STRSORTK); }
};

TEST_F(HoofCompile, LatestOrAllTrimmingsAndTheSummary)
{
    const std::uint16_t rot = codeNumber("HCDC", "002");
    const std::uint16_t scald = codeNumber("HCDC", "003");
    // A diagnosis number of 0 means none, so a code missing from the file would turn these
    // findings into empty ones and make the counts below meaningless.
    ASSERT_NE(rot, 0);
    addAnimal(1, "EWE-1", "001");
    trim(10, 1, Date::fromYmd(2026, 3, 1));
    finding(10, "LF", "I", rot, "2", scald, "N");
    finding(10, "RR", "O", rot, "O");
    trim(11, 1, Date::fromYmd(2026, 9, 1));
    finding(11, "LR", "I", 0, "N");   // no diagnosis: the latest trimming lists nothing

    HoofOptions o;
    // The options as constructed take only the latest trimming. That is number 11 of September,
    // whose one finding has no diagnosis, so March is not used in its place and no row results.
    HoofCompiled c = compileHoofTrimming(ctx(), o, progress);
    EXPECT_EQ(c.outcome.rows, 0u);

    o.latestOnly = false;
    c = compileHoofTrimming(ctx(), o, progress);
    // With all trimmings taken, number 11 still gives no row; the two findings of number 10 share
    // one row, each claw in its own fields.
    EXPECT_EQ(c.outcome.rows, 1u);
    EXPECT_EQ(c.animals, 1);
    auto detail = work2();
    ASSERT_EQ(detail.size(), 1u);
    EXPECT_EQ(detail[0].LFIDNUM[0], rot);
    // Each diagnosis keeps the slot it was recorded in: the empty second one stays 0 and the third
    // is not moved up.
    EXPECT_EQ(detail[0].LFIDNUM[1], 0);
    EXPECT_EQ(detail[0].LFIDNUM[2], scald);
    EXPECT_EQ(std::string(clip(detail[0].LFIDIAG[0])), "002-2");
    EXPECT_EQ(std::string(clip(detail[0].LFIDIAG[2])), "003");
    EXPECT_EQ(std::string(clip(detail[0].RRODIAG[0])), "002-O");
    EXPECT_EQ(std::string(clip(detail[0].LFIZONE)), "2");
    auto s = summary();
    ASSERT_EQ(s.size(), 2u);
    EXPECT_EQ(std::string(clip(s[0].DIAGCODE)), "002");
    // Rot is counted once per claw: left front inner with severity 2 and right rear outer with
    // severity O make 2.
    EXPECT_EQ(s[0].DIAGCNTR, 2);
    EXPECT_EQ(s[0].LFINNER, 1);
    EXPECT_EQ(s[0].RROUTER, 1);
    EXPECT_EQ(s[0].SEVERITY2, 1);
    EXPECT_EQ(s[0].SEVERITYO, 1);
    EXPECT_EQ(s[1].DIAGCNTR, 1);
    // Scald was recorded with severity N, which adds to the diagnosis count but to none of the
    // severity counts.
    EXPECT_EQ(s[1].SEVERITY1 + s[1].SEVERITY2 + s[1].SEVERITY3 + s[1].SEVERITYO, 0);

    // The latest trimming within the range counts; only the diagnoses chosen.
    o.latestOnly = true;
    o.trimDates = true;
    o.start = Date::fromYmd(2026, 1, 1);
    // The range must be applied before the latest trimming is picked: September falls outside it,
    // so number 10 becomes the latest. Picked the other way round, number 11 would win and nothing
    // would be listed.
    o.end = Date::fromYmd(2026, 6, 30);
    o.diagnoses = true;
    o.chosen = {scald};
    c = compileHoofTrimming(ctx(), o, progress);
    EXPECT_EQ(c.outcome.rows, 1u);
    detail = work2();
    // A diagnosis that was not chosen is blanked in its slot, while the row stays because scald is
    // in it; the right rear claw had only rot and ends up empty.
    EXPECT_EQ(detail[0].LFIDNUM[0], 0);
    EXPECT_EQ(detail[0].LFIDNUM[2], scald);
    EXPECT_TRUE(std::string(clip(detail[0].RRODIAG[0])).empty());
    EXPECT_EQ(summary().size(), 1u);

    o.end = Date();   // ticked without an end: nothing passes
    EXPECT_EQ(compileHoofTrimming(ctx(), o, progress).outcome.rows, 0u);
}

// A large flock trimmed: the distinct animals the print heads its summary
// with are counted whole past what 16 bits hold (they were held at 65,535).
// The ewes, their trimmings and findings are added in one write.
TEST_F(HoofCompile, TheAnimalsAreCountedPastWhat16BitsHold)
{
    // Two more than 65,535, so both ways of going wrong show: a count held at the limit gives
    // 65,535 and one that wraps gives 1.
    constexpr std::uint32_t kEwes = 65537;
    const std::uint16_t rot = codeNumber("HCDC", "002");
    addAnimal(1, "EWE-1", "001");
    dict::ADAMD::Record ewe;
    {
        // The fixture's complete animal record is copied out to serve as the pattern for the other
        // ewes, which differ from it only in number and identity.
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = 1;
        ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        ewe = a.rec();
    }
    {
        WriteScope scope(ctx());
        ASSERT_TRUE(scope.started());
        auto a = ctx().access<dict::ADATA01A>();
        auto t = ctx().access<dict::ADMED11A>();
        auto f = ctx().access<dict::ADMED11B>();
        // Each add() inserts what its table's record buffer holds at that moment, so the fields
        // common to all rows are set once before the loop and only the numbers change inside it.
        BulkInsert animals(a.manager()), trimmings(t.manager()), findings(f.manager());
        a->clear();
        a.rec() = ewe;
        t->clear();
        t.rec().TRIMDATE = Date::fromYmd(2026, 3, 1);
        f->clear();
        f.rec().FOOTID = "LF";
        f.rec().CLAWID = "I";
        f.rec().DIAGNOSIS1 = rot;
        f.rec().SEVERITY1 = "2";
        f.rec().SEVERITY2 = f.rec().SEVERITY3 = "N";
        for (std::uint32_t n = 1; n <= kEwes; ++n) {
            // Ewe 1 is already on file from addAnimal, so she is not inserted again, but she still
            // gets a trimming and a finding like the rest.
            if (n > 1) {
                a.rec().ANIMNUMB = n;
                a.rec().IDENNUMB = "EWE-" + std::to_string(n);
                ASSERT_EQ(animals.add(), 0);
            }
            t.rec().HHNUMB = f.rec().HHNUMB = n;
            t.rec().ANIMNUMB = n;
            ASSERT_EQ(trimmings.add(), 0);
            ASSERT_EQ(findings.add(), 0);
        }
        // The three inserts are finished, and their results checked, before the commit, so that
        // the scope commits complete tables.
        ASSERT_EQ(animals.finish(), 0);
        ASSERT_EQ(trimmings.finish(), 0);
        ASSERT_EQ(findings.finish(), 0);
        ASSERT_EQ(scope.commit(), 0);
    }
    const HoofCompiled c = compileHoofTrimming(ctx(), HoofOptions{}, progress);
    // One trimming with one diagnosis per ewe makes the row count and the count of distinct
    // animals equal.
    EXPECT_EQ(c.outcome.rows, kEwes);
    EXPECT_EQ(c.animals, kEwes);
}

}  // namespace
}  // namespace vlk::test
