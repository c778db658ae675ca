// Rows the logic tests of several areas arrange and read back: an animal
// changed or read as stored, a flock designation mark and a sequence
// counter, and breeding-group nominations counted in their sub-group and
// group as the breeding group browse counts them. GoogleTest fixtures call
// them; a failed write fails the test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/HDATA01D.h"
#include "dictionary/generated/HDATA01E.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/HDATA04C.h"
#include "dictionary/generated/HDATA04D.h"
#include "runtime/bulkinsert.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::test {

inline void changeAnimal(DataContext& ctx, std::uint32_t number, const std::function<void(dict::ADAMD::Record&)>& change)
{
    auto a = ctx.access<dict::ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = number;
    ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0) << number;
    change(a.rec());
    ASSERT_EQ(a->update(), 0) << number;
}

inline dict::ADAMD::Record storedAnimal(DataContext& ctx, std::uint32_t number)
{
    auto a = ctx.access<dict::ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = number;
    EXPECT_EQ(a->fetch(dict::ADAMDZ::ANIMNUMBK), 0) << number;
    return a.rec();
}

// Copies of `animal` numbered `from` to `to`, identified "<prefix><number>",
// each changed by `vary` as its number is set, added in one write: a flock
// of tens of thousands in a second.
inline void addCopiesOfAnimal(DataContext& ctx, const dict::ADAMD::Record& animal, std::uint32_t from, std::uint32_t to,
                              const std::string& prefix,
                              const std::function<void(dict::ADAMD::Record&)>& vary = {})
{
    WriteScope scope(ctx);
    ASSERT_TRUE(scope.started());
    auto a = ctx.access<dict::ADATA01A>();
    BulkInsert copies(a.manager());
    a->clear();
    a.rec() = animal;
    for (std::uint32_t n = from; n <= to; ++n) {
        a.rec().ANIMNUMB = n;
        a.rec().IDENNUMB = prefix + std::to_string(n);
        if (vary) vary(a.rec());
        ASSERT_EQ(copies.add(), 0) << n;
    }
    ASSERT_EQ(copies.finish(), 0);
    ASSERT_EQ(scope.commit(), 0);
}

inline void addFlockMark(DataContext& ctx, std::uint32_t number, std::uint32_t row, const std::string& mark, Date from,
                         Date to = Date())
{
    auto m = ctx.access<dict::HDATA01D>();
    m->clear();
    m.rec().INTNUMB = number;
    m.rec().BRDNUMB = row;
    m.rec().HDM = mark;
    m.rec().ACTDATE = from;
    m.rec().ENDDATE = to;
    ASSERT_EQ(m->insert(), 0);
}

// The counter's last number; nullopt when its row is missing.
inline std::optional<std::uint32_t> sequenceCounter(DataContext& ctx, std::uint16_t flock, std::uint16_t year)
{
    auto c = ctx.access<dict::HDATA01E>();
    c->clear();
    c.rec().HRDNUMB = flock;
    c.rec().YEAR = year;
    if (c->fetch(dict::HDSEQ::FLKNUMBYEARK) != 0) return std::nullopt;
    return c.rec().SEQNUMB;
}

inline dict::HDSBG::Record storedSubGroup(DataContext& ctx, std::uint32_t sub)
{
    auto s = ctx.access<dict::HDATA04B>();
    s->clear();
    s.rec().SUBGRPNUM = sub;
    EXPECT_EQ(s->fetch(dict::HDSBG::SUBGRPNUMK), 0) << sub;
    return s.rec();
}

inline dict::HDBGT::Record storedBreedingGroup(DataContext& ctx, std::uint32_t group)
{
    auto g = ctx.access<dict::HDATA04A>();
    g->clear();
    g.rec().GROUPNUMB = group;
    EXPECT_EQ(g->fetch(dict::HDBGT::GROUPNUMBK), 0) << group;
    return g.rec();
}

// The same change to the sub-group's counts and its group's.
template <class Change>
void countNomination(DataContext& ctx, std::uint32_t sub, Change change)
{
    auto s = ctx.access<dict::HDATA04B>();
    s->clear();
    s.rec().SUBGRPNUM = sub;
    ASSERT_EQ(s->fetch(dict::HDSBG::SUBGRPNUMK), 0);
    change(s.rec());
    ASSERT_EQ(s->update(), 0);
    auto g = ctx.access<dict::HDATA04A>();
    g->clear();
    g.rec().GROUPNUMB = s.rec().GROUPNUMB;
    ASSERT_EQ(g->fetch(dict::HDBGT::GROUPNUMBK), 0);
    change(g.rec());
    ASSERT_EQ(g->update(), 0);
}

inline void nominateSireRow(DataContext& ctx, std::uint32_t sub, std::uint32_t ram)
{
    auto n = ctx.access<dict::HDATA04C>();
    n->clear();
    n.rec().SUBGRPNUM = sub;
    n.rec().ANIMNUMB = ram;
    ASSERT_EQ(n->insert(), 0);
    countNomination(ctx, sub, [](auto& r) { ++r.NOSIRES; });
}

inline void nominateEweRow(DataContext& ctx, std::uint32_t sub, std::uint32_t ewe, std::uint8_t pregnant = 0,
                           std::uint8_t lambs = 0)
{
    auto n = ctx.access<dict::HDATA04D>();
    n->clear();
    n.rec().SUBGRPNUM = sub;
    n.rec().ANIMNUMB = ewe;
    n.rec().PREGSTATUS = pregnant;
    n.rec().MULTPROG = lambs;
    ASSERT_EQ(n->insert(), 0);
    countNomination(ctx, sub, [](auto& r) { ++r.NOEWES; });
}

}  // namespace vlk::test
