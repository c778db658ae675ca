// The PD results batch's lists on a real data set: from the breeding
// sub-groups chosen and from the attention list's PD entries.
#include "batch/repro/pdresultscompile.h"

#include "batch/examinationbatchfixture.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;

class PDCompileTest : public ExaminationBatchTest {
protected:
    void SetUp() override
    {
        ExaminationBatchTest::SetUp();
        p_ = openPDParticulars(ctx(), day(2024, 6, 1));
        addActivity(40, "OVA", "PD1");
        params([](dict::HDHBT::Record& r) {
            r.PDHOPRNUMB = 3;
            r.PDEAHACT = 40;
            r.PPRDAYS2 = 21;
        });
    }
    // The ewe mated on 21 April, EWE-12 mated on 1 March and EWE-13 with a
    // heat of 5 March that was never mated.
    void threeMatedEwes()
    {
        addRow(1, day(2024, 4, 20)).MATDATE = day(2024, 4, 21);
        store(1);
        addEwe(12, "EWE-12", day(2021, 1, 1), day(2023, 9, 1), 1);
        animal(12, [](dict::ADAMD::Record& r) { r.BGDATE = Date::fromYmd(2024, 1, 1); });
        addRow(2, day(2024, 3, 1), Time::fromHms(8, 0), 12, 1).MATDATE = day(2024, 3, 1);
        store(2);
        addEwe(13, "EWE-13", day(2021, 1, 1), day(2023, 9, 1), 1);
        addRow(3, day(2024, 3, 5), Time::fromHms(8, 0), 13, 1);
        store(3);
    }
    PDParticulars p_;
};

TEST_F(PDCompileTest, TheBreedingGroupListTakesTheRegistersMatingsStillToDiagnose)
{
    addRow(1, day(2024, 4, 20)).MATDATE = day(2024, 4, 21);
    store(1);
    nominate(kEwe, 1);
    addEwe(12, "EWE-12", day(2021, 1, 1), day(2023, 9, 1), 1);
    nominate(12, 0);  // no mating posted for her
    addEwe(13, "EWE-13", day(2021, 1, 1), day(2023, 9, 1), 1);
    nominate(13, 0, 1);  // already in lamb
    // A heat after the diagnosis date counts no days in lamb.
    addEwe(14, "EWE-14", day(2021, 1, 1), day(2024, 6, 5), 1);
    addRow(4, day(2024, 6, 3), Time::fromHms(8, 0), 14, 1);
    store(4);
    nominate(14, 4);
    p_.pdDate = day(2024, 6, 1);
    p_.groups = {{7}};
    p_.subGroups = {{7, 70}};

    EXPECT_EQ(CompilePDFromBreedingGroups(ctx(), p_), 2u);
    const auto rows = batchRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].IDENNUMB, "EWE-10");
    EXPECT_EQ(rows[0].ATTCODE, "1PD");
    EXPECT_EQ(rows[0].OESNUMB, 1u);
    EXPECT_EQ(rows[0].MATDATE, day(2024, 4, 20));
    EXPECT_EQ(rows[0].DAYSINLAMB, 42);
    EXPECT_EQ(rows[0].DAYSLACTAT, day(2024, 6, 1) - lambed_);
    EXPECT_EQ(rows[0].SUBGRPCDE, "S70");
    EXPECT_EQ(rows[0].BRD_GROUP, "BG7");
    EXPECT_EQ(rows[0].PPRDAYS2, 21);
    EXPECT_EQ(rows[1].IDENNUMB, "EWE-14");
    EXPECT_EQ(rows[1].DAYSINLAMB, 0);
    EXPECT_EQ(rows[1].DAYSLACTAT, 0);
    EXPECT_EQ(lastText(), "There is not an Associated Breeding Group Mating Record\rfor: EWE-12... Was the Breeding "
                          "Group Records Posted?");
    // The flock's PD operator and activity fill the particulars left empty.
    EXPECT_EQ(p_.examiner, 3);
    EXPECT_EQ(p_.examinerIdentity, "PD");
    EXPECT_EQ(p_.activity, 40u);
    EXPECT_EQ(p_.activityCode, "PD1");
    expectNothingShownInTransaction();

    // Diagnosed on this date already: not listed again.
    auto m = ctx().access<dict::ADREP02A>();
    m->clear();
    m.rec().OESNUMB = 1;
    ASSERT_EQ(m->fetch(dict::ADOES::OESNUMBK), 0);
    m.rec().PDDATE = p_.pdDate;
    ASSERT_EQ(m->update(), 0);
    EXPECT_EQ(CompilePDFromBreedingGroups(ctx(), p_), 1u);
}

TEST_F(PDCompileTest, TheAttentionListTakesItsDatesFromTheFirstEntries)
{
    threeMatedEwes();
    addEntry(kEwe, "1PD", day(2024, 5, 30), 1);
    addEntry(kEwe, "2PD", day(2024, 5, 30), 1);  // listed once, as her first
    addEntry(12, "2PD", day(2024, 5, 30), 2);
    addEntry(13, "3PD", day(2024, 5, 30), 3);
    addEntry(kMaiden, "1PD", day(2024, 5, 30), 99);

    EXPECT_EQ(CompilePDFromAttentionList(ctx(), p_), 3u);
    EXPECT_EQ(p_.pdDate, day(2024, 5, 30));
    EXPECT_EQ(p_.treatDate, day(2024, 5, 30));
    const auto rows = batchRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].ATTCODE, "1PD");
    EXPECT_EQ(rows[1].ATTCODE, "2PD");
    EXPECT_EQ(rows[1].DAYSINLAMB, day(2024, 5, 30) - day(2024, 3, 1));
    EXPECT_EQ(rows[1].BGRPDATE, Date());  // a later examination carries no breeding group
    // Her entry's mating was never mated: the latest mating of her lactation
    // is wanted, and there is none.
    EXPECT_EQ(rows[2].ATTCODE, "3PD");
    EXPECT_EQ(rows[2].MATDATE, Date());
    EXPECT_EQ(port_.messages().front().text,
              "The Mating record referenced by the Attention List\rfor: EWE-11 has disappeared");

    // Only the chosen flocks' ewes.
    p_.specificFlocks = true;
    p_.flocks = {2};
    EXPECT_EQ(CompilePDFromAttentionList(ctx(), p_), 0u);
}

TEST_F(PDCompileTest, ALaterExaminationOnAnotherDayWaitsForTheFirstToBeDone)
{
    threeMatedEwes();
    addEntry(kEwe, "1PD", day(2024, 5, 30), 1);
    addEntry(12, "2PD", day(2024, 6, 2), 2);
    addEntry(13, "3PD", day(2024, 5, 30), 3);

    EXPECT_EQ(CompilePDFromAttentionList(ctx(), p_), 2u);
    const auto rows = batchRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].ATTCODE, "3PD");
    EXPECT_EQ(lastText().substr(0, 68), "The Examination Date of the 2nd PD's is not the same as the 1st PD's");
}

// A second PD takes the flock's default activity only from an entry the list
// takes: not from one whose mating is gone or was examined on this day.
TEST_F(PDCompileTest, ALaterExaminationTakesTheFlocksActivityOnlyFromAnEntryItTakes)
{
    addEwe(12, "EWE-12", day(2021, 1, 1), day(2023, 9, 1), 1);
    auto& examined = addRow(2, day(2024, 3, 1), Time::fromHms(8, 0), 12, 1);
    examined.MATDATE = day(2024, 3, 1);
    examined.PDDATE2 = day(2024, 5, 30);
    store(2);
    addEntry(12, "2PD", day(2024, 5, 30), 2);
    addEntry(kEwe, "2PD", day(2024, 5, 30), 99);
    EXPECT_EQ(CompilePDFromAttentionList(ctx(), p_), 0u);
    EXPECT_EQ(p_.activityCode, "");

    addEwe(13, "EWE-13", day(2021, 1, 1), day(2023, 9, 1), 1);
    addRow(3, day(2024, 3, 5), Time::fromHms(8, 0), 13, 1).MATDATE = day(2024, 3, 5);
    store(3);
    addEntry(13, "2PD", day(2024, 5, 30), 3);
    EXPECT_EQ(CompilePDFromAttentionList(ctx(), p_), 1u);
    EXPECT_EQ(p_.activityCode, "PD1");
}

TEST_F(PDCompileTest, TheMarksAreCountedByKind)
{
    for (const std::uint8_t mark : {0, 1, 1, 2, 3, 3, 3})
        addBatchRow([&](dict::WRK2::Record& r) { r.SELECTED = mark; });
    EXPECT_EQ(CountPDMarks(ctx()), (PDMarks{2, 1, 3}));
}

// A large flock's batch: every mark counted, past what 16 bits hold.
TEST_F(PDCompileTest, TheCountsHoldAsManyRowsAsTheList)
{
    addBatchRows(65536, [](dict::WRK2::Record& r) { r.SELECTED = Pregnant; });
    addBatchRow([](dict::WRK2::Record& r) { r.SELECTED = Recheck; });
    const PDMarks marks = CountPDMarks(ctx());
    EXPECT_EQ(marks.pregnant, 65536u);
    EXPECT_EQ(marks.notPregnant, 0u);
    EXPECT_EQ(marks.recheck, 1u);
}

}  // namespace
}  // namespace vlk::test
