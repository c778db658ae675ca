// The reference lists print the maintained code and master-data tables of an
// installation as they stand: a new installation (seeded system codes and
// breeds) with a helper that adds any table's row, and the page read by rows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "reportfixture.h"
#include "runtime/decimal.h"

namespace vlk::test {

class ReferenceListTest : public ReportTest {
protected:
    // Adds one row of `Table`, cleared and then filled by `fill`.
    template <class Table, class Fill>
    void add(Fill fill)
    {
        auto t = ctx().access<Table>();
        t->clear();
        fill(t.rec());
        ASSERT_EQ(t->insert(), 0) << Table::decl().label;
    }

    // Empties a seeded table so that a test sees only its own rows.
    template <class Table>
    void empty()
    {
        ASSERT_EQ(ctx().access<Table>()->removeAll(), 0);
    }

    // The list ended with the "No Records" notice and no preview.
    void expectNoRecords(Response response)
    {
        EXPECT_EQ(response, Response::Cancelled);
        EXPECT_FALSE(host_.previewed().has_value());
        ASSERT_EQ(port_.messages().size(), 1u);
        EXPECT_EQ(port_.messages()[0].caption, "No Records");
    }
};

// A decimal of `places` places from its text ("1.2350").
inline Decimal dec(const char* text, int places)
{
    return Decimal::parse(text)->rounded(places);
}

// The text of a page by rows: the texts placed at one height, left to right,
// joined by " | ", top to bottom. A blank column has no text, so it shows as
// a missing cell.
inline std::vector<std::string> rows(const reports::Page& page)
{
    std::map<long, std::vector<const reports::TextItem*>> byY;
    for (const auto* t : textsOf(page)) byY[std::lround(t->y * 100)].push_back(t);
    std::vector<std::string> out;
    for (auto& [y, items] : byY) {
        std::stable_sort(items.begin(), items.end(), [](auto* a, auto* b) { return a->x < b->x; });
        std::string row;
        for (const auto* t : items) row += (row.empty() ? "" : " | ") + t->text;
        out.push_back(row);
    }
    return out;
}

// The rows of a page between its page header and footer (paper mm).
inline std::vector<std::string> bodyRows(const reports::Page& page, double top, double bottom = 270)
{
    reports::Page body;
    for (const auto& item : page.items)
        if (const auto* t = std::get_if<reports::TextItem>(&item); t && t->y >= top - 0.01 && t->y < bottom)
            body.items.push_back(item);
    return rows(body);
}

// The heights of a page's horizontal lines (paper mm), top to bottom.
inline std::vector<double> ruleHeights(const reports::Page& page)
{
    std::vector<double> out;
    for (const auto& item : page.items)
        if (const auto* l = std::get_if<reports::LineItem>(&item); l && l->y1 == l->y2) out.push_back(l->y1);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace vlk::test
