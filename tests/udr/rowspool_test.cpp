// A print's rows come back from the spool in the order the print sorted them
// in memory (the key, then the order built; descending wholly reversed),
// whether they stayed in memory or went through many runs of a scratch
// file, read in turn and again from the start; a folder the file cannot be
// made in is told, not taken for an empty report.
#include "udr/rowspool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/tempdir.h"

namespace vlk::udr {
namespace {

std::vector<ReportRow> madeRows(int count)
{
    std::vector<ReportRow> rows;
    for (int i = 0; i < count; ++i) {
        ReportRow row;
        row.number = static_cast<std::uint32_t>(i + 1);
        // Few keys, so that many rows share one.
        row.key = "K" + std::to_string((i * 7) % 13);
        row.cells = {"row " + std::to_string(i + 1), std::string(static_cast<std::size_t>(i % 5), 'x'), ""};
        rows.push_back(row);
    }
    return rows;
}

// The order the print gave them in memory.
std::vector<std::uint32_t> sortedInMemory(std::vector<ReportRow> rows, bool descending)
{
    std::stable_sort(rows.begin(), rows.end(), [](const ReportRow& a, const ReportRow& b) { return a.key < b.key; });
    if (descending) std::reverse(rows.begin(), rows.end());
    std::vector<std::uint32_t> numbers;
    for (const ReportRow& r : rows) numbers.push_back(r.number);
    return numbers;
}

TEST(RowSpool, GivesThePrintsOrderFromMemoryOrFromRunsOfAFile)
{
    test::TempDir dir("rowspool");
    struct Case {
        const char* name;
        int rows;
        std::size_t runBytes;
        bool descending;
    };
    const Case cases[] = {
        {"in memory, ascending", 200, std::size_t{4} << 20, false},
        {"in memory, descending", 200, std::size_t{4} << 20, true},
        {"many runs, ascending", 2000, 2000, false},
        {"many runs, descending", 2000, 2000, true},
        {"a run of one row each", 50, 1, true},
    };
    for (const Case& c : cases) {
        const std::vector<ReportRow> rows = madeRows(c.rows);
        RowSpool spool(dir.path(), c.descending, c.runBytes);
        for (const ReportRow& r : rows) ASSERT_TRUE(spool.add(r)) << c.name << ": " << spool.why();
        ASSERT_TRUE(spool.finish()) << c.name;
        ASSERT_EQ(spool.size(), rows.size()) << c.name;
        const std::vector<std::uint32_t> expected = sortedInMemory(rows, c.descending);
        std::vector<std::uint32_t> read;
        for (std::uint64_t i = 0; i < spool.size(); ++i) {
            const ReportRow* row = spool.at(i);
            ASSERT_TRUE(row) << c.name << " at " << i << ": " << spool.why();
            EXPECT_EQ(row->cells, rows[row->number - 1].cells) << c.name;
            read.push_back(row->number);
        }
        EXPECT_EQ(read, expected) << c.name;
        EXPECT_EQ(spool.at(spool.size()), nullptr) << c.name;
        // Asked again from the start, as a second print of the preview would.
        ASSERT_TRUE(spool.at(0)) << c.name;
        EXPECT_EQ(spool.at(0)->number, expected.front()) << c.name;
        EXPECT_EQ(spool.at(5)->number, expected[5]) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "the runs' file has a name";
}

TEST(RowSpool, AFolderTheRunsCannotGoInIsTold)
{
    test::TempDir dir("rowspoolgone");
    RowSpool spool(dir.path() / "gone", false, 100);
    bool added = true;
    for (const ReportRow& r : madeRows(20)) added = added && spool.add(r);
    EXPECT_FALSE(added);
    EXPECT_FALSE(spool.finish());
    EXPECT_NE(spool.why().find("gone"), std::string::npos) << spool.why();
}

}  // namespace
}  // namespace vlk::udr
