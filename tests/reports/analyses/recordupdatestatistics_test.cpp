// The record update statistics: a group per kind of record updated, under
// the period and the order the caller chose.
#include <gtest/gtest.h>

#include "reports/reportfixture.h"
#include "reports/analyses/recordupdatestatistics.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

// Seeds the work table directly, prints from it and searches the previewed pages for the headings,
// groups and times that should result.
const Date kRecordUpdateToday = Date::fromYmd(2026, 12, 19);

class RecordUpdateStatistics : public ReportTest {
protected:
    void addUpdate(const std::string& kind, const std::string& iden)
    {
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        // The kind leads the key, so sorting on it keeps a kind's rows together and orders them by
        // identity within it: "Lambing RecordsA-1" falls before "Master Animal RecordsA-2".
        w.rec().STRSORT = kind + iden;
        w.rec().GRPBREAK = kind;
        w.rec().SCDESC01 = kind;
        w.rec().IDENNUMB = iden;
        w.rec().USERNAME = "owner";
        w.rec().USERDATE = Date::fromYmd(2026, 12, 2);
        w.rec().USERTIME = Time::fromHms(14, 5, 0);
        ASSERT_EQ(w->insert(), 0);
    }
};

TEST_F(RecordUpdateStatistics, EachKindOfRecordIsAGroupOfItsOwn)
{
    addUpdate("Lambing Records", "A-1");
    addUpdate("Master Animal Records", "A-2");
    addUpdate("Master Animal Records", "A-3");
    const std::array<Date, 2> period{Date::fromYmd(2026, 12, 1), Date::fromYmd(2026, 12, 31)};
    EXPECT_EQ(PrintRecordUpdateStatistics(ctx(), host_, period, 'I', kRecordUpdateToday), Response::Completed);
    const PageDocument& doc = previewed();
    const Page& page = doc.pages.at(0);
    EXPECT_NE(findText(page, "Record Update Transaction Statistics"), nullptr);
    EXPECT_NE(findText(page, "Analysis Period is from 01/12/2026 to 31/12/2026"), nullptr);
    EXPECT_NE(findText(page, "Sorted by Identity Number"), nullptr);
    // Three rows but two kinds: A-2 and A-3 must share one group head, where a head per row would
    // give 3.
    EXPECT_EQ(countText(doc, "Update Transaction Group .:"), 2);
    EXPECT_NE(findText(page, "Lambing Records"), nullptr);
    EXPECT_NE(findText(page, "Master Animal Records"), nullptr);
    // addUpdate stamps the same time on each row, so this counts the rows printed: one lambing,
    // two master animal.
    EXPECT_EQ(countText(doc, "14:05"), 3);

    // An order code other than 'I' that must bring up neither sort heading; the page is fetched
    // again because the one above was taken before this print.
    PrintRecordUpdateStatistics(ctx(), host_, period, 'X', kRecordUpdateToday);
    for (const char* heading : {"Sorted by Identity Number", "Sorted by Transaction Date"})
        EXPECT_EQ(findText(previewed().pages.at(0), heading), nullptr);
}

}  // namespace
}  // namespace vlk::test
