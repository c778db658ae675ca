// The PD results plus matings batch on a real data set: the mating worked out
// from the diagnosis, the diagnosis date check before the mating checks, and
// the posting of the diagnosis with its mating, the ewe's pregnancy as the PD
// Result box says.
#include "batch/repro/pdmatingbatch.h"

#include "batch/frame/reprobatch.h"
#include "batch/matingbatchfixture.h"
#include "batch/passrunners.h"
#include "runtime/accesscontrol.h"

namespace vlk::test {
namespace {

using namespace vlk::batch;

const Date kDiagnosis = Date::fromYmd(2024, 6, 2);

class PDMatingBatchTest : public MatingBatchFixture {
protected:
    void SetUp() override
    {
        MatingBatchFixture::SetUp();
        resetPDParticulars(ctx(), p_);
        p_.pdDate = kDiagnosis;
        p_.daysInLamb = 30;
        p_.inspector = 3;
        ASSERT_FALSE(acceptPDDate(p_, kDiagnosis));
    }
    PostingResult post()
    {
        std::vector<std::string> notices;
        return postPDMatings(ctx(), p_, "VET", notices);
    }

    PDMatingParticulars p_;
};

TEST_F(PDMatingBatchTest, TheMatingFollowsTheDiagnosisAndTheImpregnation)
{
    struct Case {
        const char* impregnation;
        Date heat;
        Time heatTime;
    };
    for (const Case& c : {Case{"001", Date::fromYmd(2024, 5, 3), Time::fromHms(6, 0)},
                          Case{"003", Date::fromYmd(2024, 5, 2), Time::fromHms(18, 0)}}) {
        p_.mating.impregnationCode = c.impregnation;
        p_.mating.impregnation = codeNumber("IMPC", c.impregnation);
        ASSERT_FALSE(acceptPDImpregnation(p_)) << c.impregnation;
        EXPECT_EQ(p_.mating.matingDate, Date::fromYmd(2024, 5, 3)) << c.impregnation;
        EXPECT_EQ(p_.mating.matingTime, Time::fromHms(6, 0));
        EXPECT_EQ(p_.mating.heatDate, c.heat) << c.impregnation;
        EXPECT_EQ(p_.mating.heatTime, c.heatTime) << c.impregnation;
    }
    // The days changed derive the mating again.
    p_.daysInLamb = 40;
    deriveMating(p_);
    EXPECT_EQ(p_.mating.matingDate, Date::fromYmd(2024, 4, 23));

    p_.mating.impregnationCode = "002";
    p_.mating.impregnation = codeNumber("IMPC", "002");
    EXPECT_EQ(acceptPDImpregnation(p_), "Use Impregnation code \"001\", \"003\", \"006\" or \"008\"");
    p_.pdDate = kDiagnosis.addDays(10);
    EXPECT_EQ(acceptPDDate(p_, kDiagnosis), "The PD Date cannot be a date in the future");
    p_.pdDate = Date();
    EXPECT_EQ(acceptPDDate(p_, kDiagnosis), std::string());
    EXPECT_EQ(inspectorRefusal(ctx(), 1), "This Operator does not have the Pregnancy Determination Responsibility");
    EXPECT_FALSE(inspectorRefusal(ctx(), 3));
}

// A pregnant diagnosis: her new heat and mating carry the diagnosis, she is
// pregnant with her expected lambing, and the particulars return to their
// defaults. A ewe diagnosed on the batch's date already is refused before
// any mating check, and the batch goes on.
TEST_F(PDMatingBatchTest, PostingWritesTheDiagnosisWithItsMatingAndRefusesALaterDiagnosis)
{
    auto& earlier = addRow(1, Date::fromYmd(2024, 4, 1), Time::fromHms(8, 0), kMaiden, 0);
    earlier.PDDATE = kDiagnosis;
    store(1);
    addBatchRow(kEwe, "EWE-10");
    addBatchRow(kMaiden, "EWE-11");
    const PostingResult result = post();
    EXPECT_EQ(result.posted, 1u);
    EXPECT_EQ(result.rejected, 1u);

    const auto rows = cycleRows();
    ASSERT_EQ(rows.size(), 2u);
    const dict::ADOES::Record& r = rows[1];
    EXPECT_EQ(r.ANIMNUMB, kEwe);
    EXPECT_EQ(r.MATDATE, Date::fromYmd(2024, 5, 3));
    EXPECT_EQ(r.OESDATE, Date::fromYmd(2024, 5, 3));
    EXPECT_EQ(r.OESINTER, 0);
    EXPECT_EQ(r.OESCODE, codeNumber("OESC", "001"));
    EXPECT_EQ(r.UTERUSSTATUS, codeNumber("UTSC", "999"));
    EXPECT_EQ(r.PDDATE, kDiagnosis);
    EXPECT_EQ(r.PDRESULT, 1);
    EXPECT_EQ(r.PDHOPRNUMB, 3);
    EXPECT_EQ(r.DAYSCIC, 30);
    EXPECT_EQ(r.NOSERVICES, 1);
    EXPECT_EQ(clip(r.PDUSERNAME), "VET");
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 1);
    EXPECT_EQ(stored(kEwe).EXPCALFDATE, Date::fromYmd(2024, 5, 3).addDays(147));
    EXPECT_EQ(batchRow(kEwe).POSTED, 1);
    EXPECT_EQ(batchRow(kEwe).PREGSTATUS, 1);

    EXPECT_EQ(batchRow(kMaiden).POSTED, 2);
    EXPECT_EQ(batchRow(kMaiden).Rejections,
              "The new PD Date cannot be before a Previously Recorded PD Date (02/06/2024)");

    EXPECT_TRUE(p_.pregnant);
    EXPECT_TRUE(p_.pdDate.isNull());
    EXPECT_EQ(p_.mating.impregnation, codeNumber("IMPC", "001"));
    EXPECT_EQ(p_.mating.uterus, codeNumber("UTSC", "999"));
}

// Post hands its pass to the window's runner once the question was
// answered: a step that throws part way (the user's cancel of the pass on a
// worker) leaves no diagnosis or mating, no ewe changed, every row marked
// and unposted and the particulars as typed; a whole pass takes its step
// once a row and returns the particulars to their defaults.
TEST_F(PDMatingBatchTest, AStepThatThrowsLeavesNothingOfThePass)
{
    addBatchRow(kEwe, "EWE-10");
    addBatchRow(kMaiden, "EWE-11");
    StepCountingRunner run{ctx(), 2};
    port_.answer(Button::Yes);
    EXPECT_FALSE(postPDMatingBatch(ctx(), users(), p_, "VET", run.runner()).posted);
    EXPECT_EQ(run.steps, 2);
    EXPECT_TRUE(cycleRows().empty());
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 0);
    EXPECT_EQ(countSelected(ctx(), PDMatingProcedure), 2u);
    EXPECT_EQ(countPosted(ctx(), PDMatingProcedure), 0u);
    EXPECT_EQ(p_.pdDate, kDiagnosis);

    run.stopAt = 0;
    port_.answer(Button::Yes);
    const BatchPost posted = postPDMatingBatch(ctx(), users(), p_, "VET", run.runner());
    EXPECT_TRUE(posted.posted);
    EXPECT_EQ(posted.result.posted + posted.result.rejected, 2u);
    EXPECT_EQ(run.steps, 2);
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 1);
    EXPECT_TRUE(p_.pdDate.isNull());
}

// The PD Result box cleared: the ewe is not pregnant and has no expected
// lambing date, whatever she had before; an unmated heat within 18 hours is
// completed with the mating and the diagnosis.
TEST_F(PDMatingBatchTest, ANotPregnantDiagnosisLeavesTheEweOpenAndCompletesHerHeat)
{
    animal(kEwe, [](dict::ADAMD::Record& a) {
        a.PREGSTATUS = 1;
        a.EXPCALFDATE = Date::fromYmd(2024, 9, 1);
    });
    addRow(1, Date::fromYmd(2024, 5, 2), Time::fromHms(20, 0));  // 10 hours before the mating
    store(1);
    p_.pregnant = false;
    addBatchRow(kEwe, "EWE-10");
    EXPECT_EQ(post().posted, 1u);
    const auto rows = cycleRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].MATDATE, Date::fromYmd(2024, 5, 3));
    EXPECT_EQ(rows[0].OESTIME, Time::fromHms(20, 0));
    EXPECT_EQ(rows[0].PDRESULT, 0);
    EXPECT_EQ(rows[0].PDDATE, kDiagnosis);
    EXPECT_EQ(stored(kEwe).PREGSTATUS, 0);
    EXPECT_TRUE(stored(kEwe).EXPCALFDATE.isNull());
    EXPECT_EQ(batchRow(kEwe).PREGSTATUS, 0);
    EXPECT_EQ(batchRow(kEwe).DAYSINLAMB, 0);
}

}  // namespace
}  // namespace vlk::test
