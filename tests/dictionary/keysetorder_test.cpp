// Keyset paging keeps the exact key order across long runs of equal values,
// descending components, blank texts and case: the engine's walks and the
// browse's cursor, checked against the order worked out here.
#include <algorithm>
#include <functional>

#include "enginetest.h"
#include "runtime/fixedstring.h"
#include "runtime/keysetcursor.h"
#include "runtime/writescope.h"
#include "testdict/generated/tables.h"

namespace vlk::test {
namespace {

using namespace vlk::testdict;

struct Parent {
    std::uint32_t numb;
    std::string code;
    std::string kind;
    int stamp;
    std::string group;
    std::int64_t rowid = 0;
};

// Compares two rows on one key component: negative, 0 or positive.
using ComponentOrder = std::function<int(const Parent&, const Parent&)>;

int text(std::string_view a, std::string_view b)
{
    return compareKeyText(a, b);
}

struct OrderCase {
    const char* name;
    KeyId key;
    std::vector<ComponentOrder> components;
    std::function<bool(const Parent&)> inKey;   // an optional key leaves out all-blank rows
};

std::vector<OrderCase> orderCases()
{
    const auto all = [](const Parent&) { return true; };
    return {
        {"number", TSTA::NUMBK, {[](const Parent& a, const Parent& b) { return a.numb < b.numb ? -1 : a.numb > b.numb; }},
         all},
        {"unique code, case ignored", TSTA::CODEK, {[](const Parent& a, const Parent& b) { return text(a.code, b.code); }},
         all},
        {"group code: long runs of equal values and blanks", TSTA::GRPCODEK,
         {[](const Parent& a, const Parent& b) { return text(a.group, b.group); }}, all},
        {"kind ascending, stamp descending, optional", TSTA::KINDSTAMPK,
         {[](const Parent& a, const Parent& b) { return text(a.kind, b.kind); },
          [](const Parent& a, const Parent& b) { return b.stamp < a.stamp ? -1 : b.stamp > a.stamp; }},
         [](const Parent& p) { return !p.kind.empty() || p.stamp != 0; }},
    };
}

class KeysetOrderTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        // Inserted out of number order, so rowids break ties differently
        // from any field.
        const char* kinds[] = {"a", "A", "b", "", "B"};
        const char* groups[] = {"x", "X", "", "y", "x", "x"};
        auto p = ctx().access<TST01A>();
        WriteScope tx(db());
        for (int i = 0; i < 60; ++i) {
            const std::uint32_t numb = static_cast<std::uint32_t>((i * 37) % 60 + 1);
            Parent row{numb, (i % 3 ? "c" : "C") + std::to_string(numb), kinds[i % 5], (i % 4 < 2) ? 100 : 200,
                       groups[i % 6]};
            if (row.kind.empty() && i % 2) row.stamp = 0;   // out of the optional key
            p->clear();
            p.rec().NUMB = row.numb;
            p.rec().CODE = row.code;
            p.rec().KIND = row.kind;
            p.rec().STAMP = Date(row.stamp);
            p.rec().GRPCODE = row.group;
            ASSERT_EQ(p->insert(), 0);
            row.rowid = p->currentRowid();
            rows_.push_back(row);
        }
        ASSERT_EQ(tx.commit(), 0);
    }

    std::vector<std::uint32_t> expected(const OrderCase& c) const
    {
        std::vector<Parent> sorted;
        std::copy_if(rows_.begin(), rows_.end(), std::back_inserter(sorted), c.inKey);
        std::sort(sorted.begin(), sorted.end(), [&](const Parent& a, const Parent& b) {
            for (const ComponentOrder& order : c.components)
                if (const int d = order(a, b)) return d < 0;
            return a.rowid < b.rowid;
        });
        std::vector<std::uint32_t> out;
        for (const Parent& p : sorted) out.push_back(p.numb);
        return out;
    }

    std::vector<Parent> rows_;
};

TEST_F(KeysetOrderTest, EngineWalksKeepTheKeyOrderInBothDirectionsAndFromEveryRow)
{
    for (const OrderCase& c : orderCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint32_t> want = expected(c);
        auto p = ctx().access<TST01A>();

        std::vector<std::uint32_t> forward;
        p->setOrder(c.key);
        while (p->next() == 0) forward.push_back(p.rec().NUMB);
        EXPECT_EQ(forward, want);

        std::vector<std::uint32_t> backward;
        p->setOrder(c.key);
        while (p->previous() == 0) backward.push_back(p.rec().NUMB);
        std::reverse(backward.begin(), backward.end());
        EXPECT_EQ(backward, want);

        // Turning round at every row reads a fresh page after that row's place.
        p->setOrder(c.key);
        ASSERT_EQ(p->next(), 0);
        for (std::size_t i = 1; i < want.size(); ++i) {
            ASSERT_EQ(p->next(), 0);
            ASSERT_EQ(p->previous(), 0);
            EXPECT_EQ(p.rec().NUMB, want[i - 1]) << "before row " << i;
            ASSERT_EQ(p->next(), 0);
            EXPECT_EQ(p.rec().NUMB, want[i]) << "after row " << i - 1;
        }

        // Set on a row's key values: the first row holding them.
        for (std::size_t i = 0; i < want.size(); i += 7) {
            const auto keyOf = [&](std::uint32_t numb) {
                return *std::find_if(rows_.begin(), rows_.end(), [&](const Parent& r) { return r.numb == numb; });
            };
            const Parent& at = keyOf(want[i]);
            p.rec().NUMB = at.numb;
            p.rec().CODE = at.code;
            p.rec().KIND = at.kind;
            p.rec().STAMP = Date(at.stamp);
            p.rec().GRPCODE = at.group;
            p->setPosition(c.key);
            ASSERT_EQ(p->next(), 0);
            std::size_t first = i;
            while (first > 0 && std::all_of(c.components.begin(), c.components.end(), [&](const ComponentOrder& o) {
                       return o(keyOf(want[first - 1]), keyOf(want[i])) == 0;
                   }))
                --first;
            EXPECT_EQ(p.rec().NUMB, want[first]) << "set on row " << i;
        }
    }
}

TEST_F(KeysetOrderTest, CursorPagesMeetWithoutGapOrOverlapOnAKeyAndOffIt)
{
    TableSql& sql = db().tableSql(TST01A_decl);
    const std::vector<int> columns{sql.firstColumn(TSTA::NUMB.index), sql.firstColumn(TSTA::CODE.index),
                                   sql.firstColumn(TSTA::KIND.index), sql.firstColumn(TSTA::STAMP.index),
                                   sql.firstColumn(TSTA::GRPCODE.index)};
    for (const OrderCase& c : orderCases()) {
        const KeyDecl& key = TST01A_decl.keys[static_cast<std::size_t>(c.key.index)];
        std::vector<CursorTerm> terms;
        for (const KeyComponent& kc : key.components) terms.push_back({sql.firstColumn(kc.field), kc.descending});
        // On the key SQLite seeks; off it (as a header sort orders) the
        // same terms are compared row by row, and an optional key's
        // condition no longer applies.
        for (const bool onKey : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (onKey ? " on the key" : " off the key"));
            const OrderCase all{c.name, c.key, c.components, [](const Parent&) { return true; }};
            const std::vector<std::uint32_t> want = expected(onKey ? c : all);
            KeysetCursor cursor(db(), sql);
            cursor.setColumns(columns);
            cursor.setOrder(terms, onKey ? c.key.index : -1);
            const auto place = [&](const KeysetCursor::Row& row) {
                std::vector<SqlValue> at;
                for (const CursorTerm& t : terms)
                    at.push_back(row.values[static_cast<std::size_t>(
                        std::find(columns.begin(), columns.end(), t.column) - columns.begin())]);
                at.emplace_back(row.rowid);
                return at;
            };
            const auto numb = [](const KeysetCursor::Row& row) {
                return static_cast<std::uint32_t>(std::get<std::int64_t>(row.values.front()));
            };

            for (const bool forward : {true, false}) {
                std::vector<std::uint32_t> seen;
                auto page = cursor.page(forward, KeysetCursor::Position::Start, {}, 4);
                while (!page.empty()) {
                    for (const auto& row : page) seen.push_back(numb(row));
                    page = cursor.page(forward, KeysetCursor::Position::After, place(page.back()), 4);
                }
                if (!forward) std::reverse(seen.begin(), seen.end());
                EXPECT_EQ(seen, want) << (forward ? "forward" : "backward");
            }

            // From a row's place inclusively: that row first.
            const auto everything = cursor.page(true, KeysetCursor::Position::Start, {}, 1000);
            for (std::size_t i = 0; i < everything.size(); i += 5) {
                const auto from = cursor.page(true, KeysetCursor::Position::From, place(everything[i]), 1);
                ASSERT_EQ(from.size(), 1u);
                EXPECT_EQ(numb(from.front()), want[i]);
            }
        }
    }
}

// However many rows share a key value, a page after a position costs its
// own rows: one query per place the position can be left at, each seeking
// on the key's index, none scanning or sorting.
TEST_F(KeysetOrderTest, APageAfterAPositionSeeksOnTheWholePosition)
{
    if (onServer()) GTEST_SKIP() << "the data folder's own walk SQL and query plans (the server's: ServerStore)";
    TableSql& sql = db().tableSql(TST01A_decl);
    for (const KeyId key : {TSTA::GRPCODEK, TSTA::KINDSTAMPK}) {
        for (const bool forward : {true, false}) {
            const std::size_t before = sql.preparedSql().size();
            const auto& queries = sql.walk(key.index, forward, 0, KeysetPosition::After);
            const std::size_t terms = TST01A_decl.keys[static_cast<std::size_t>(key.index)].components.size() + 1;
            ASSERT_EQ(queries.size(), terms);
            const std::vector<std::string> prepared = sql.preparedSql();
            ASSERT_EQ(prepared.size(), before + terms);
            for (std::size_t q = before; q < prepared.size(); ++q) {
                const std::string& walk = prepared[q];
                EXPECT_EQ(walk.find("UNION"), std::string::npos) << walk;
                const auto plan = db().query("EXPLAIN QUERY PLAN " + walk);
                ASSERT_TRUE(plan) << db().errorText();
                std::size_t seeks = 0;
                for (const SqlRow& row : *plan) {
                    const std::string detail = sqlText(row.back());
                    EXPECT_EQ(detail.find("SCAN"), std::string::npos) << detail << "\n" << walk;
                    EXPECT_EQ(detail.find("TEMP B-TREE"), std::string::npos) << detail << "\n" << walk;
                    if (detail.starts_with("SEARCH")) {
                        ++seeks;
                        EXPECT_NE(detail.find("USING INDEX"), std::string::npos) << detail;
                    }
                }
                EXPECT_EQ(seeks, 1u) << walk;
            }
        }
    }
}

}  // namespace
// A list reads the joined record of many link values at once: for each, the
// record a lookup of that value alone finds first, in the key's order. A
// report reads every record of each value at once: those a range of that
// value alone holds, in the key's order.
TEST_F(KeysetOrderTest, TheRecordsOfEachValueAreTheOnesALookupOfItAloneFinds)
{
    auto p = ctx().access<TST01A>();
    TableManager& m = p.manager();
    using Rec = std::remove_reference_t<decltype(p.rec())>;
    const auto allAlone = [&](int key, const SqlValue& v) {
        std::vector<std::uint32_t> out;
        RecordPtr rec = makeRecord(TST01A_decl);
        const auto rowids = m.rowidsWhere(key, {v});
        EXPECT_TRUE(rowids.has_value());
        for (const std::int64_t rowid : rowids.value_or(std::vector<std::int64_t>{})) {
            EXPECT_EQ(m.readStored(rowid, rec.get()), 0);
            out.push_back(static_cast<Rec*>(rec.get())->NUMB);
        }
        return out;
    };
    const auto firstAlone = [&](int key, const SqlValue& v) -> std::uint32_t {
        const std::vector<std::uint32_t> all = allAlone(key, v);
        return all.empty() ? 0 : all.front();
    };
    struct Case {
        const char* name;
        KeyId key;
        std::vector<SqlValue> values;
    };
    std::vector<SqlValue> numbers;   // more than one statement's worth, some of them held by no record
    for (std::int64_t n = 0; n <= 150; n += 2) numbers.emplace_back(n);
    // A statement a batch of sixteen used is used again by one of nine: its
    // places left over must not find the earlier batch's values.
    const std::vector<SqlValue> sixteen(numbers.begin(), numbers.begin() + 16);
    const std::vector<SqlValue> nine(numbers.begin() + 20, numbers.begin() + 29);
    const std::vector<Case> cases{
        {"numbers", TSTA::NUMBK, numbers},
        {"group codes: equal values, blanks, case", TSTA::GRPCODEK,
         {std::string("x"), std::string("y"), std::string(""), std::string("none"), std::string("X")}},
        {"kind then stamp descending, optional", TSTA::KINDSTAMPK,
         {std::string("a"), std::string("b"), std::string(""), std::string("q")}},
        {"sixteen numbers", TSTA::NUMBK, sixteen},
        {"nine numbers on the statement of sixteen", TSTA::NUMBK, nine},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::uint32_t> found(c.values.size(), 0);
        RecordPtr into = makeRecord(TST01A_decl);
        ASSERT_EQ(m.readFirstOfEach(c.key.index, c.values, into.get(), [&](std::size_t i) {
            if (i >= c.values.size()) {
                ADD_FAILURE() << "value " << i << " handed, of " << c.values.size();
                return;
            }
            EXPECT_EQ(found[i], 0u) << "value " << i << " handed twice";
            found[i] = static_cast<Rec*>(into.get())->NUMB;
        }), 0);
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(found[i], firstAlone(c.key.index, c.values[i])) << "value " << i;

        std::vector<std::vector<std::uint32_t>> every(c.values.size());
        ASSERT_EQ(m.readAllOfEach(c.key.index, c.values, into.get(), [&](std::size_t i) {
            ASSERT_LT(i, c.values.size());
            every[i].push_back(static_cast<Rec*>(into.get())->NUMB);
        }), 0);
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(every[i], allAlone(c.key.index, c.values[i])) << "value " << i;
    }
}

}  // namespace vlk::test
