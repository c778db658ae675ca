// The allocated tag list: the sort line by kind, the rows in the caller's
// order, zero figures blank and long values kept inside their columns.
#include <gtest/gtest.h>

#include "reports/reportfixture.h"
#include "reports/registers/tagnumberlist.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

const Date kTagNumberListToday = Date::fromYmd(2026, 12, 19);

class TagNumberList : public ReportTest {
protected:
    void add(const std::string& sort, const std::string& iden, std::uint16_t lactation = 0)
    {
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        w.rec().STRSORT = sort;
        w.rec().IDENNUMB = iden;
        w.rec().ELTNUMB = "982 000" + iden;
        w.rec().BRD_GROUP = "SPRINGJOIN2026";
        w.rec().LACTNUMB = lactation;
        w.rec().EXPLAMBDATE = lactation ? Date::fromYmd(2027, 2, 3) : Date();
        ASSERT_EQ(w->insert(), 0);
    }
};

TEST_F(TagNumberList, TheKindNamesTheSortAndTheRowsKeepTheCallersOrder)
{
    add("2", "EWE-A", 2);
    add("1", "EWE-B");
    const std::pair<std::uint8_t, const char*> cases[] = {
        {1, "Sorted by PRX Identity Number"}, {2, "Sorted by RFID Tag Number"}, {3, nullptr}};
    for (const auto& [kind, line] : cases) {
        HeadlessReportHost host;
        EXPECT_EQ(PrintVID_EID_RFIDTagNumbers(ctx(), host, kind, kTagNumberListToday), Response::Completed);
        ASSERT_TRUE(host.previewed());
        const Page& page = host.previewed()->pages.at(0);
        EXPECT_NE(findText(page, "Allocated Tru-Test RFID Tag Identity Number List"), nullptr);
        if (line) {
            EXPECT_NE(findText(page, line), nullptr) << int(kind);
        } else {
            EXPECT_EQ(findText(page, "Sorted by PRX Identity Number"), nullptr);
            EXPECT_EQ(findText(page, "Sorted by RFID Tag Number"), nullptr);
        }
        EXPECT_LT(findText(page, "EWE-B")->y, findText(page, "EWE-A")->y) << int(kind);
    }
}

// The breeding group prints its fourteen characters, inside its column.
TEST_F(TagNumberList, ZeroFiguresAreBlankAndTheGroupShowsWhole)
{
    add("1", "EWE-A", 2);
    add("2", "EWE-B");
    PrintVID_EID_RFIDTagNumbers(ctx(), host_, 1, kTagNumberListToday);
    const Page& page = previewed().pages.at(0);
    EXPECT_EQ(countText(previewed(), "SPRINGJOIN2026"), 2);
    const TextItem* group = findText(page, "SPRINGJOIN2026");
    EXPECT_LE(group->x + host_.measure().width(group->text, group->font), findText(page, "Animals Name")->x);
    EXPECT_NE(findText(page, "03/02/27"), nullptr);
    EXPECT_EQ(countText(previewed(), "2"), 1);   // the one lactation number, no zero beside the other
    EXPECT_EQ(countText(previewed(), "0"), 2);   // the flock number alone shows its 0
}

// An animal's name of 65 characters prints whole: it wraps in its column.
TEST_F(TagNumberList, ALongNamePrintsWhole)
{
    const std::string name = "WOLWEKRAAL HOOGLAND STOETERY KAMPIOEN RAMLAM VAN DIE OOSTELIKE VR";
    ASSERT_EQ(name.size(), 65u);
    add("1", "EWE-A", 2);
    {
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        w.rec().STRSORT = "1";
        ASSERT_EQ(w->fetch(dict::WRK1::STRSORTK), 0);
        w.rec().NAME = name;
        ASSERT_EQ(w->update(), 0);
    }
    add("2", "EWE-B");
    EXPECT_EQ(PrintVID_EID_RFIDTagNumbers(ctx(), host_, 1, kTagNumberListToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    expectPrintedWhole(page, name);
    EXPECT_GT(findText(page, "EWE-B")->y, findText(page, "EWE-A")->y + 4);
}

}  // namespace
}  // namespace vlk::test
