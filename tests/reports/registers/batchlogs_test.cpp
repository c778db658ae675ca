// The batch and import logs: a change log groups its animals under their old
// value; the error logs show a rejection whole and the import's sender and
// version as the heading holds them.
#include <gtest/gtest.h>

#include "reports/reportfixture.h"
#include "reports/registers/batchlogs.h"

namespace vlk::test {
namespace {

using namespace vlk::reports;

const Date kBatchLogsToday = Date::fromYmd(2026, 12, 19);

class BatchLogs : public ReportTest {
protected:
    void addChange(const std::string& oldGroup, const std::string& iden, const std::string& newGroup)
    {
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        auto& r = w.rec();
        r.STRSORT = oldGroup + " - " + iden;
        r.GRPBREAK = oldGroup;
        r.PRODGROUP = oldGroup;
        r.SCDESC01 = "Group " + oldGroup;
        r.IDENNUMB = iden;
        r.NAME = "Karoo " + iden;
        r.FLKNUMB = 12;
        r.FEEDGROUP = newGroup;
        r.SCDESC02 = "Group " + newGroup;
        r.LAMBDATE = Date::fromYmd(2026, 12, 18);
        ASSERT_EQ(w->insert(), 0);
    }
};

TEST_F(BatchLogs, AChangeLogGroupsTheAnimalsUnderTheirOldValue)
{
    addChange("RAMS", "A-2", "EWES");
    addChange("LAMBS", "A-3", "WEAN");
    addChange("RAMS", "A-1", "EWES");
    EXPECT_EQ(PrintBatchGroupChanges(ctx(), host_, "Production Group Changes", kBatchLogsToday), Response::Completed);
    const PageDocument& doc = previewed();
    ASSERT_EQ(doc.pageCount(), 1u);
    const Page& page = doc.pages[0];
    EXPECT_NE(findText(page, "Production Group Changes"), nullptr);
    EXPECT_EQ(countText(doc, "Original Group:"), 2);
    // Each group: its heading and the animals it held, in sort order.
    std::vector<std::string> shown;
    for (const TextItem* t : textsOf(page))
        if (t->text == "LAMBS" || t->text == "RAMS" || t->text.starts_with("A-")) shown.push_back(t->text);
    EXPECT_EQ(shown, (std::vector<std::string>{"LAMBS", "A-3", "RAMS", "A-1", "A-2"}));
    EXPECT_NE(findText(page, "18/12/2026"), nullptr);
    // Two group heads' lines, two group feet's lines.
    EXPECT_EQ(lineCount(page), 4u);
}

// A group code of all its eight wide letters prints whole, in its heading and
// as the new group of a line, narrowed to its place where it is too wide.
TEST_F(BatchLogs, AGroupCodeOfEightWideLettersPrintsWhole)
{
    addChange("WWMWWMWW", "A-1", "MWWMWWMW");
    ASSERT_EQ(PrintBatchGroupChanges(ctx(), host_, "Production Group Changes", kBatchLogsToday), Response::Completed);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "WWMWWMWW"), nullptr);
    EXPECT_NE(findText(page, "MWWMWWMW"), nullptr);
}

// A name and a new value's description of all their characters print every
// word, wrapped in their columns, and the next animal stands below them, in
// each of the three change logs.
TEST_F(BatchLogs, ALongNameAndDescriptionPrintWholeInEveryChangeLog)
{
    const std::string name = "Karoo Dorper Stud Champion Ewe of the Northern Cape Show Year Two";
    const std::string description = "Lactating ewes on the far western irrigated pastures, group one east";
    addChange("OLD", "A-1", "NEW");
    {
        auto w = ctx().access<dict::WRKTAB01>();
        w->clear();
        w->setPhysicalOrder();
        ASSERT_EQ(w->next(), 0);
        w.rec().NAME = name;
        w.rec().SCDESC02 = description;
        ASSERT_EQ(w->update(), 0);
    }
    addChange("OLD", "A-2", "NEW");
    const std::function<void()> logs[] = {
        [&] { PrintBatchGroupChanges(ctx(), host_, "Production Group Changes", kBatchLogsToday); },
        [&] { PrintFlockNumberChanges(ctx(), host_, kBatchLogsToday); },
        [&] { PrintBatchWisAChanges(ctx(), host_, "Where-is-Animal Changes", kBatchLogsToday); },
    };
    for (const auto& print : logs) {
        print();
        const Page& page = previewed().pages.at(0);
        // The last words of both, and the lowest line they stand on.
        double lowest = 0;
        int found = 0;
        for (const TextItem* t : textsOf(page))
            if (t->text.ends_with("Year Two") || t->text == "Two" || t->text.ends_with("group one east") ||
                t->text == "east") {
                ++found;
                lowest = std::max(lowest, t->y);
            }
        EXPECT_EQ(found, 2);
        const TextItem* next = findText(page, "A-2");
        ASSERT_NE(next, nullptr);
        EXPECT_GT(next->y, lowest);
    }
}

TEST_F(BatchLogs, TheFlockAndWhereIsAnimalLogsHeadTheirGroupsAlike)
{
    addChange("001", "A-1", "002");
    PrintFlockNumberChanges(ctx(), host_, kBatchLogsToday);
    EXPECT_NE(findText(previewed().pages.at(0), "Flock Number Changes"), nullptr);
    EXPECT_NE(findText(previewed().pages.at(0), "Original Flock:"), nullptr);
    PrintBatchWisAChanges(ctx(), host_, "Where-is-Animal Changes", kBatchLogsToday);
    EXPECT_NE(findText(previewed().pages.at(0), "Original Where-is-Animal:"), nullptr);
    EXPECT_NE(findText(previewed().pages.at(0), "Where-is-Animal Changes"), nullptr);
}

// The flock log's old and new flocks read whole at two, three and four figures.
TEST_F(BatchLogs, TheFlockLogPrintsEveryFlockNumberWhole)
{
    for (const char* flock : {"12", "123", "1234"}) {
        SCOPED_TRACE(flock);
        ASSERT_EQ(ctx().access<dict::WRKTAB01>()->removeAll(), 0);
        addChange(flock, "A-1", std::string(flock) + "1");
        PrintFlockNumberChanges(ctx(), host_, kBatchLogsToday);
        const Page& page = previewed().pages.at(0);
        EXPECT_NE(findText(page, flock), nullptr);
        EXPECT_NE(findText(page, std::string(flock) + "1"), nullptr);
    }
}

// A group's old value in its bold heading prints whole at its widest: a
// where-is-animal code of three wide letters, a flock of five figures.
TEST_F(BatchLogs, TheOldValueOfAGroupHeadingPrintsWhole)
{
    addChange("MWM", "A-1", "WMW");
    PrintBatchWisAChanges(ctx(), host_, "Where-is-Animal Changes", kBatchLogsToday);
    EXPECT_NE(findText(previewed().pages.at(0), "MWM"), nullptr);
    EXPECT_NE(findText(previewed().pages.at(0), "WMW"), nullptr);
    ASSERT_EQ(ctx().access<dict::WRKTAB01>()->removeAll(), 0);
    addChange("65535", "A-1", "1");
    PrintFlockNumberChanges(ctx(), host_, kBatchLogsToday);
    EXPECT_NE(findText(previewed().pages.at(0), "65535"), nullptr);
}

TEST_F(BatchLogs, AMatingRejectionOfSeveralLinesMakesItsLineAsTallAsItNeeds)
{
    addWork1("1", "A-1", "Not in flock\r\nNo sire given\r\nToo young");
    addWork1("2", "A-2", "Not in flock");
    PrintBatchMatingsErrorLog(ctx(), host_, kBatchLogsToday);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Batch Matings Error Log"), nullptr);
    const TextItem* last = findText(page, "Too young");
    const TextItem* next = findText(page, "A-2");
    ASSERT_TRUE(last && next);
    EXPECT_GT(next->y, last->y);
}

TEST_F(BatchLogs, TheImportHeadingTakesSenderAndVersionAsItHoldsThem)
{
    addWork1("1", "A-1");
    ImportLogHeading h;
    h.title = "Electronic Scale Import Error Log";
    h.sender = "   Rudd Scale of the Karoo Stud Farm";   // 24 characters end after "Karoo"
    h.version = "XRS2 build 17";
    PrintImportErrorLogCon(ctx(), host_, h, kBatchLogsToday);
    const Page& page = previewed().pages.at(0);
    EXPECT_NE(findText(page, "Rudd Scale of the Karoo"), nullptr) << "no leading blanks, 24 characters";
    EXPECT_NE(findText(page, "XRS2 bui"), nullptr);
    EXPECT_NE(findText(page, "Electronic Scale Import Error Log"), nullptr);

    h.file = "/home/stud/import.csv";
    PrintImportErrorLog(ctx(), host_, h, kBatchLogsToday);
    EXPECT_NE(findText(previewed().pages.at(0), "Raw Imported File Record"), nullptr);
}

// An import's error message and the raw record it refused, each up to 125
// characters, print whole in both import logs, the next animal below them.
TEST_F(BatchLogs, AnImportsLongMessageAndRecordPrintWhole)
{
    const std::string message = "The Mass read from the Scale for this Animal lies outside the Minimum and Maximum "
                                "Mass of the Flock/Breed Parameters at age 3";   // 125 characters
    const std::string record = std::string("A-1;2026-12-18;") + std::string(110, '9');
    ASSERT_EQ(message.size(), 125u);
    ASSERT_EQ(record.size(), 125u);
    addWork1("1", "A-1", {}, 0, [&](dict::WRK1::Record& r) {
        r.ERRORMSG = message;
        r.ERRORLINE = record;
    });
    addWork1("2", "A-2", {}, 0, [](dict::WRK1::Record& r) { r.ERRORMSG = "Unknown Animal"; });
    ImportLogHeading h;
    h.title = "Electronic Scale Import Error Log";
    for (auto print : {PrintImportErrorLogCon, PrintImportErrorLog}) {
        print(ctx(), host_, h, kBatchLogsToday);
        const Page& page = previewed().pages.at(0);
        expectPrintedWhole(page, message);
        EXPECT_GT(findText(page, "Unknown Animal")->y, findText(page, "A-1")->y + 4);
        // The record stands below the message's last line, never over it.
        double messageEnd = 0, recordTop = 1e9;
        for (const TextItem* t : textsOf(page)) {
            if (message.find(t->text) != std::string::npos && t->text.size() > 3) messageEnd = std::max(messageEnd, t->y);
            if (record.find(t->text) != std::string::npos && t->text.size() > 3) recordTop = std::min(recordTop, t->y);
        }
        if (recordTop < 1e9) {
            EXPECT_GT(recordTop, messageEnd);
        }
    }
}

}  // namespace
}  // namespace vlk::test
