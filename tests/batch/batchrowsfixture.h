// A flock with the codes and groups the group batches move animals between,
// and batch rows made from the animals as the filter makes them.
#pragma once

#include <string>
#include <variant>

#include "common/selection/selectionfixture.h"
#include "dictionary/generated/WRKTAB02.h"
#include "support/storesql.h"

namespace vlk::test {

class BatchRowsTest : public SelectionTest {
protected:
    // A production group whose moves also set a where-is-animal code.
    void addProductionGroup(std::uint32_t number, const std::string& code, std::uint16_t whereIs)
    {
        SelectionTest::addProductionGroup(number, code);
        auto g = ctx().access<dict::HDATA06A>();
        g->clear();
        g.rec().GROUPNUMB = number;
        ASSERT_EQ(g->fetch(dict::HDPGT::GROUPNUMBK), 0);
        g.rec().PGWISA = whereIs;
        ASSERT_EQ(g->update(), 0);
    }
    using SelectionTest::addProductionGroup;
    // The animal's batch row, marked, with its current values as compiled.
    void addRow(std::uint32_t number, std::uint8_t selected = 1)
    {
        const dict::ADAMD::Record a = animal(number);
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        auto& r = w.rec();
        r.INTNUMB = r.ANIMNUMB = number;
        r.IDENNUMB = r.STRSORT = a.IDENNUMB;
        r.FLKNUMB = a.HRDNUMB;
        r.BRTDATE = a.BRTDATE;
        r.WISANUMB = a.WISA;
        r.WISADATE = a.WISADATE;
        r.PGNUMB = a.PRODNUMB;
        r.PRODDATE = a.PGDATE;
        r.FGNUMB = a.FEEDNUMB;
        r.FEEDDATE = a.FGDATE;
        r.SELECTED = selected;
        ASSERT_EQ(w->insert(), 0);
    }
    // The first column of the first row the query gives; -1 when none.
    std::int64_t single(const std::string& sql)
    {
        const auto rows = db().query(test::onStore(ctx(), sql));
        if (!rows || rows->empty()) return -1;
        return std::get<std::int64_t>(rows->front().front());
    }
    // The animal's row marked again, as Select One marks it.
    void mark(std::uint32_t number)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w.rec().INTNUMB = number;
        ASSERT_EQ(w->fetch(dict::WRK2::INTNUMBK), 0);
        w.rec().SELECTED = 1;
        ASSERT_EQ(w->update(), 0);
    }
    dict::WRK2::Record row(std::uint32_t number)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w.rec().INTNUMB = number;
        EXPECT_EQ(w->fetch(dict::WRK2::INTNUMBK), 0);
        return w.rec();
    }
};

}  // namespace vlk::test
