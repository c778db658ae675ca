// Rows spilled to a temporary file and read back: as written, and sorted
// through runs merged in one round or several, rows that compare equal
// keeping the order they were written in.
#include "batch/groups/spilledrows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vlk::test {
namespace {

using namespace vlk::batch;

// The comparison looks at key alone; written is there so that a test can see whether rows of equal
// key changed places.
struct Row {
    std::uint32_t key;
    std::uint32_t written;  // its place among the rows written
};
struct ByKey {
    bool operator()(const Row& x, const Row& y) const { return x.key < y.key; }
};
using Rows = SpilledRows<Row, ByKey>;

// Uses up the sorted rows. The loop ends when next gives false, so the caller asks failed() as
// well to be sure the end was a real one.
std::vector<Row> readAll(Rows::Sorted& sorted)
{
    std::vector<Row> out;
    for (Row r; sorted.next(r);) out.push_back(r);
    return out;
}

TEST(SpilledRowsTest, SortedRowsComeInKeyOrderThoseOfOneKeyAsWritten)
{
    struct Case {
        const char* what;
        std::uint32_t rows;
        std::size_t runRows;
        std::size_t fanIn;
        std::size_t bufferRows;
    };
    // Rows over runRows gives the number of runs: 5000 / 512 makes 10, within a fan-in of 32; 3001
    // / 7 makes 429, merged in pairs; 20000 / 100 makes 200 against a fan-in of 3.
    const Case cases[] = {
        {"none", 0, 8, 2, 1},
        {"one run, kept in memory", 50, 64, 4, 4},
        {"runs merged at once", 5000, 512, 32, 16},
        {"runs merged two at a time, in rounds", 3001, 7, 2, 1},
        {"more runs than a round merges", 20000, 100, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rows rows;
        std::vector<Row> expected;
        for (std::uint32_t i = 0; i < c.rows; ++i) {
            // Keys run from 0 to 612, and rows 613 apart share one, so 20000 rows put about 33 on
            // each key.
            const Row r{(i * 7919u) % 613u, i};  // many rows to a key
            rows.push(r);
            expected.push_back(r);
        }
        EXPECT_EQ(rows.size(), c.rows);
        // The standard stable sort gives the order to match, ties included.
        std::stable_sort(expected.begin(), expected.end(), ByKey{});
        SpillSizes sizes;
        // The sizes are in bytes, so the case's row counts are multiplied by the size of a row.
        sizes.runBytes = c.runRows * sizeof(Row);
        sizes.fanIn = c.fanIn;
        sizes.mergeBufferBytes = c.bufferRows * sizeof(Row);
        Rows::Sorted sorted(rows, sizes);
        const std::vector<Row> got = readAll(sorted);
        EXPECT_FALSE(sorted.failed());
        // Stops on a wrong count, since the loop below indexes both vectors.
        ASSERT_EQ(got.size(), expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].key, expected[i].key) << i;
            EXPECT_EQ(got[i].written, expected[i].written) << i;
        }
    }
}

TEST(SpilledRowsTest, RowsWrittenInOrderAreReadAsWrittenAndInRanges)
{
    Rows rows;
    const std::uint32_t n = 3 * Rows::kBufferRows + 5;  // past the writer's buffer, more than once
    // Three rows to a key, never a smaller key after a larger: equal neighbours still count as
    // ordered.
    for (std::uint32_t i = 0; i < n; ++i) rows.push({i / 3, i});
    EXPECT_TRUE(rows.ordered());
    Rows::Sorted sorted(rows);
    const std::vector<Row> got = readAll(sorted);
    ASSERT_EQ(got.size(), n);
    for (std::uint32_t i = 0; i < n; ++i) EXPECT_EQ(got[i].written, i);

    // The end is not included, so this gives five rows, two before the buffer's boundary and three
    // after it.
    auto middle = rows.reader(Rows::kBufferRows - 2, Rows::kBufferRows + 3, 2);
    std::vector<std::uint32_t> range;
    for (Row r; middle.next(r);) range.push_back(r.written);
    const std::uint32_t from = Rows::kBufferRows - 2;
    EXPECT_EQ(range, (std::vector<std::uint32_t>{from, from + 1, from + 2, from + 3, from + 4}));

    // Key 0 after larger keys is enough to end the order.
    rows.push({0, n});
    EXPECT_FALSE(rows.ordered());
}

}  // namespace
}  // namespace vlk::test
