// The medical examination and follow-up treatment lists.
#include "attention/fillexamination.h"

#include <gtest/gtest.h>

#include "dictionary/generated/GUSER02B.h"
#include "printfixture.h"
#include "reportengine/headlesshost.h"

namespace vlk::test {
namespace {

using attention::LactationClass;

class FillExaminationTest : public PrintTest {
protected:
    attention::PrintChoices print_;
    reports::HeadlessReportHost host_;
};

TEST_F(FillExaminationTest, AgeAtTheDueDateOrFirstLambingAndTheItemToGive)
{
    {
        auto d = ctx().access<dict::GUSER02B>();
        d->clear();
        d.rec().DPENNUMB = 4;
        d.rec().DPENDESC = "Oxytetracycline";
        ASSERT_EQ(d->insert(), 0);
    }
    addEwe(10, Date::fromYmd(2022, 11, 1));   // first lambing at 18 months
    addEwe(11, Date());                       // a maiden, 34 months on 10 March 2024
    addEntry(10, "FUM", 0, [](dict::ADATT::Record& e) { e.DPENNUMB = 4; });
    addEntry(11, "FUM");
    attention::FillRun run{ctx(), print_, host_};
    EXPECT_EQ(attention::FillAttentionsFUM(run, codeNumber("ATTC", "FUM"), LactationClass::All), 2u);
    const auto rows = workRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].AGEATLAMB, 18);
    EXPECT_EQ(rows[0].DAYSLACTAT, Date::fromYmd(2024, 3, 10).count() - Date::fromYmd(2022, 11, 1).count());
    EXPECT_EQ(rows[0].SCDESC03, "Oxytetracycline");
    EXPECT_EQ(rows[1].AGEATLAMB, 34);
    EXPECT_EQ(rows[1].SCDESC03, "");
    EXPECT_TRUE(host_.previewed());
}

TEST_F(FillExaminationTest, MedicalExaminationCardsTakeOnlyTheMarkedEntries)
{
    addEwe(10);
    addEwe(11);
    addEntry(10, "MED", 0, [](dict::ADATT::Record& e) { e.FULLPRNT = 1; });
    addEntry(11, "MED");
    print_.reportType = 'F';
    attention::FillRun run{ctx(), print_, host_};
    EXPECT_EQ(attention::FillAttentionsMED(run, codeNumber("ATTC", "MED"), LactationClass::All), 1u);
    print_.reportType = 'C';
    EXPECT_EQ(attention::FillAttentionsMED(run, codeNumber("ATTC", "MED"), LactationClass::All), 2u);
}

}  // namespace
}  // namespace vlk::test
