// The table engine on both stores: the data folder's database and a database
// server (the private one scripts/testserver.sh starts for these tests).
// Keys walk in the same order on both, every key's walk follows its index,
// two writers of one data set draw distinct numbers, and what the server
// refuses (a wrong password, a missing data set) is told plainly.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <future>
#include <limits>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/scripteduserport.h"
#include "runtime/serverconnection.h"
#include "runtime/servertable.h"
#include "runtime/storechoice.h"
#include "runtime/storecopy.h"
#include "runtime/storetable.h"
#include "runtime/tablemanager.h"
#include "runtime/tablesql.h"
#include "support/tempdir.h"
#include "support/testserver.h"

namespace vlk {
namespace {

// A small table of the kinds of key the dictionary declares.
struct Sheep {
    std::uint32_t numb = 0;
    std::string code;
    std::string name;
    std::int32_t stamp = 0;
    Decimal mass = Decimal::fromUnits(0, 2);
    double weight = 0;
    std::string remarks;
};

enum Field { NUMB, CODE, NAME, STAMP, MASS, WEIGHT };

constexpr FieldDecl kFields[] = {
    {"NUMB", FieldType::ULONG, 4, 0, 0, 1, 1, 0, "Number", ""},
    {"CODE", FieldType::STRING, 10, 0, 0, 1, 1, 4, "Code", ""},
    {"NAME", FieldType::STRING, 20, 0, 0, 1, 1, 14, "Name", ""},
    {"STAMP", FieldType::LONG, 4, 0, 0, 1, 1, 34, "Stamp", ""},
    {"MASS", FieldType::DECIMAL, 4, 7, 2, 1, 1, 38, "Mass", ""},
    {"WEIGHT", FieldType::REAL, 8, 0, 0, 1, 1, 42, "Weight", ""},
};
constexpr MemoDecl kMemos[] = {{"REMARKS", 200}};
constexpr KeyComponent kNumb[] = {{NUMB, false}};
constexpr KeyComponent kCode[] = {{CODE, false}};
constexpr KeyComponent kName[] = {{NAME, false}};
constexpr KeyComponent kNameStamp[] = {{NAME, false}, {STAMP, true}};
constexpr KeyComponent kStamp[] = {{STAMP, true}};
enum Key { NUMBK, CODEK, NAMEK, NAMESTAMPK, STAMPK };
constexpr KeyDecl kKeys[] = {
    // Numbered by the caller, so that both stores hold the same numbers.
    {"NUMBK", "Number", KeyKind::Primary, false, false, kNumb},
    {"CODEK", "Code", KeyKind::Unique, false, false, kCode},
    {"NAMEK", "Name", KeyKind::Duplicates, false, false, kName},
    {"NAMESTAMPK", "Name and stamp", KeyKind::Duplicates, true, false, kNameStamp},
    {"STAMPK", "Stamp", KeyKind::Duplicates, false, false, kStamp},
};

void* fieldOf(void* r, int field, int)
{
    auto* s = static_cast<Sheep*>(r);
    switch (field) {
    case NUMB: return &s->numb;
    case CODE: return &s->code;
    case NAME: return &s->name;
    case STAMP: return &s->stamp;
    case MASS: return &s->mass;
    default: return &s->weight;
    }
}

constexpr TableDecl kSheep{
    "TSHEEP", "TSH", Location::Data, FileArray::None, 0, 50, true, false, nullptr,
    kFields, kMemos, kKeys, {}, {},
    [] { return static_cast<void*>(new Sheep); },
    [](void* r) { delete static_cast<Sheep*>(r); },
    [](void* to, const void* from) { *static_cast<Sheep*>(to) = *static_cast<const Sheep*>(from); },
    fieldOf,
    [](void* r, int) { return static_cast<void*>(&static_cast<Sheep*>(r)->remarks); },
};

// The same table among the program's tables and among a run's work tables.
constexpr TableDecl kProgramSheep{
    "TPSHEEP", "TPS", Location::Program, FileArray::None, 0, 50, true, false, nullptr,
    kFields, kMemos, kKeys, {}, {}, kSheep.newRecord, kSheep.deleteRecord, kSheep.copyRecord, fieldOf, kSheep.memoAddress,
};
constexpr TableDecl kWorkSheep{
    "TWSHEEP", "TWS", Location::Work, FileArray::None, 0, 50, true, false, nullptr,
    kFields, kMemos, kKeys, {}, {}, kSheep.newRecord, kSheep.deleteRecord, kSheep.copyRecord, fieldOf, kSheep.memoAddress,
};

// Mixed case, accents (not folded: compared by their bytes), characters
// between the upper- and lower-case letters, blanks, and runs of equal keys.
std::vector<Sheep> flock()
{
    const char* names[] = {"abel", "Abel", "ABEL", "Zoë", "zoe", "Élan", "élan", "_under", "a_b", "aB",
                           "", "Ångström", "Z", "z", "MacBeth", "macbeth", "mac", "Mac beth", "~tilde", "abel"};
    std::vector<Sheep> out;
    int i = 0;
    for (const char* name : names) {
        Sheep s;
        s.numb = static_cast<std::uint32_t>(100 + i);
        s.code = (i % 2 ? "c" : "C") + std::to_string(i);
        s.name = name;
        s.stamp = (i * 7) % 5 - (i % 3 == 0 ? 0 : 2);
        s.mass = Decimal::fromUnits(1234 + i, 2);
        s.weight = i + 1.0 / 3;   // no short decimal: read back only if written to the last bit
        s.remarks = "remark " + std::to_string(i);
        if (s.name.empty()) s.stamp = 0;   // all blank: not in the optional key
        out.push_back(s);
        ++i;
    }
    return out;
}

using test::testServer;

class ServerStore : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        const auto server = testServer(&why);
        ASSERT_TRUE(server) << why;
        address_ = *server;
        static std::atomic<int> next{0};
        address_.schema = "t" + std::to_string(::getpid()) + "_" + std::to_string(++next);
        ServerOpenFailure failure;
        auto admin = ServerConnection::open(address_, nullptr, &failure, true);
        ASSERT_TRUE(admin) << failure.text;
        ASSERT_TRUE(admin->createSchema()) << admin->errorText();
    }
    void TearDown() override
    {
        ServerOpenFailure failure;
        if (auto admin = ServerConnection::open(address_, nullptr, &failure))
            admin->exec("DROP SCHEMA " + admin->schemaSql() + " CASCADE");
    }
    std::unique_ptr<ServerConnection> connect()
    {
        ServerOpenFailure failure;
        auto c = ServerConnection::open(address_, nullptr, &failure);
        EXPECT_TRUE(c) << failure.text;
        return c;
    }

    ServerAddress address_;
};

// Pages of a few records, so that every page after the first seeks on a
// position inside runs of equal values.
// With `fixed`, only the records equal to `held` in the key's first `fixed`
// components.
// With `from`, from its key values on, as the table manager's setPosition.
std::vector<std::int64_t> walkServer(ServerTable& table, int key, bool forward, int page = 3, int fixed = 0,
                                     const Sheep& held = {}, const Sheep* from = nullptr)
{
    std::vector<SqlValue> values;
    for (int i = 0; i < fixed; ++i)
        values.push_back(elementSqlValue(kSheep, &held, kKeys[key].components[static_cast<std::size_t>(i)].field, 0));
    Sheep row;
    std::vector<std::int64_t> rowids;
    std::optional<std::vector<SqlValue>> after;
    for (;;) {
        std::int64_t last = 0;
        const auto take = [&](std::int64_t rowid) {
            rowids.push_back(rowid);
            last = rowid;
        };
        const int n = !after && from ? table.walkFrom(key, forward, values, from, page, &row, take)
                                     : table.walk(key, forward, values, after ? &*after : nullptr, page, &row, take);
        if (n <= 0) {
            EXPECT_EQ(n, 0) << "the walk failed";
            return rowids;
        }
        after = table.positionOf(key, &row, last, fixed);
    }
}

// The same through the store-neutral table, as the table manager pages a
// walk: from the start (or from `from`'s key values on), then after the last
// record of each page.
std::vector<std::int64_t> walkStore(StoreTable& table, int key, bool forward, int page, int fixed = 0,
                                    const Sheep& held = {}, const Sheep* from = nullptr)
{
    const auto valuesOf = [&](const Sheep& s, int first) {
        std::vector<SqlValue> values;
        if (key >= 0)
            for (std::size_t i = static_cast<std::size_t>(first); i < kKeys[key].components.size(); ++i)
                values.push_back(elementSqlValue(kSheep, &s, kKeys[key].components[i].field, 0));
        return values;
    };
    std::vector<SqlValue> heldValues = valuesOf(held, 0);
    heldValues.resize(static_cast<std::size_t>(fixed));
    std::vector<SqlValue> values;
    WalkPage walk;
    walk.key = key;
    walk.forward = forward;
    walk.fixed = &heldValues;
    walk.values = &values;
    walk.limit = page;
    if (from) {
        walk.position = KeysetPosition::From;
        values = valuesOf(*from, fixed);
        walk.rowid = forward ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max();
    }
    std::vector<Sheep> rows(static_cast<std::size_t>(page));
    std::vector<std::int64_t> rowids;
    for (;;) {
        std::size_t n = 0;
        const int got = table.walk(walk, [&](std::int64_t rowid) {
            rowids.push_back(rowid);
            return &rows[n++];
        });
        EXPECT_GE(got, 0) << "the walk failed";
        if (got <= 0) return rowids;
        walk.position = KeysetPosition::After;
        values = valuesOf(rows[n - 1], fixed);
        walk.rowid = rowids.back();
        if (got < page) return rowids;
    }
}

// One table on either store, as the tests below use it: the data folder's
// database through the table manager, or the server through its table SQL.
class Store {
public:
    virtual ~Store() = default;
    // The rowid; 0 when a unique key refuses it, -1 when it fails.
    virtual std::int64_t insert(const Sheep& s) = 0;
    // The first record in key order equal to `s` in `key`, read into `s`: its rowid, 0 when none.
    virtual std::int64_t fetch(int key, Sheep& s) = 0;
    virtual bool update(std::int64_t rowid, const Sheep& s) = 0;
    virtual bool remove(std::int64_t rowid) = 0;
    virtual std::int64_t count() = 0;
    virtual std::optional<std::vector<std::int64_t>> rowidsWhere(int key, const std::vector<SqlValue>& prefix) = 0;
    // Each record read as (its number, index of the value it equals).
    virtual std::vector<std::pair<std::int64_t, std::size_t>> allOfEach(int key, const std::vector<SqlValue>& values) = 0;
    virtual std::vector<std::pair<std::int64_t, std::size_t>> firstOfEach(int key, const std::vector<SqlValue>& values) = 0;
    virtual bool removeAll() = 0;
    // With `fixed`, the range of records equal to `held` in the key's first components.
    virtual std::vector<std::int64_t> walk(int key, bool forward, int fixed = 0, const Sheep& held = {}) = 0;
    // The table as the table manager's store-neutral calls meet it.
    virtual StoreTable& storeTable() = 0;
};

class LocalStore : public Store {
public:
    LocalStore()
    {
        std::string error;
        db_ = Database::open({dir_.path() / "data.db", {}, {}, false}, OpenMode::CreateData, &error);
        EXPECT_TRUE(db_) << error;
        if (db_) context_ = std::make_unique<DataContext>(*db_, errors_);
    }
    std::int64_t insert(const Sheep& s) override
    {
        rec() = s;
        const int rc = table().tryInsert();
        return rc == ErrorCode::DuplicateKey ? 0 : rc ? -1 : table().currentRowid();
    }
    std::int64_t fetch(int key, Sheep& s) override
    {
        rec() = s;
        if (table().fetch(KeyId{key}) != 0) return 0;
        s = rec();
        return table().currentRowid();
    }
    bool update(std::int64_t rowid, const Sheep& s) override
    {
        if (table().fetchRowid(rowid) != 0) return false;
        rec() = s;
        return table().tryUpdate() == 0;
    }
    bool remove(std::int64_t rowid) override { return table().fetchRowid(rowid) == 0 && table().remove() == 0; }
    std::int64_t count() override { return table().recordCount(); }
    std::optional<std::vector<std::int64_t>> rowidsWhere(int key, const std::vector<SqlValue>& prefix) override
    {
        return table().rowidsWhere(key, prefix);
    }
    std::vector<std::pair<std::int64_t, std::size_t>> allOfEach(int key, const std::vector<SqlValue>& values) override
    {
        std::vector<std::pair<std::int64_t, std::size_t>> out;
        Sheep into;
        EXPECT_EQ(table().readAllOfEach(key, values, &into, [&](std::size_t i) { out.emplace_back(into.numb, i); }), 0);
        return out;
    }
    std::vector<std::pair<std::int64_t, std::size_t>> firstOfEach(int key, const std::vector<SqlValue>& values) override
    {
        std::vector<std::pair<std::int64_t, std::size_t>> out;
        Sheep into;
        EXPECT_EQ(table().readFirstOfEach(key, values, &into, [&](std::size_t i) { out.emplace_back(into.numb, i); }), 0);
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        return out;
    }
    bool removeAll() override { return table().removeAll() == 0; }
    Database& db() { return *db_; }
    TableManager& manager(const TableDecl& decl) { return context_->manager(decl); }
    std::vector<std::int64_t> walk(int key, bool forward, int fixed = 0, const Sheep& held = {}) override
    {
        rec() = held;
        if (fixed > 0)
            table().setRange(KeyId{key}, fixed);
        else
            table().setOrder(KeyId{key});
        std::vector<std::int64_t> rowids;
        while ((forward ? table().next() : table().previous()) == 0) rowids.push_back(table().currentRowid());
        return rowids;
    }
    // From `from`'s key values on, within the range of `fixed` components
    // of `from` where `fixed` is above 0.
    std::vector<std::int64_t> walkFrom(int key, bool forward, int fixed, const Sheep& from)
    {
        rec() = from;
        if (fixed > 0)
            table().setRange(KeyId{key}, fixed);
        else
            table().setOrder(KeyId{key});
        table().setPosition(KeyId{key});
        std::vector<std::int64_t> rowids;
        while ((forward ? table().next() : table().previous()) == 0) rowids.push_back(table().currentRowid());
        return rowids;
    }

    StoreTable& storeTable() override
    {
        if (!local_) {
            TableSql& sql = db_->tableSql(kSheep);
            EXPECT_TRUE(sql.ensureCreated());
            local_ = std::make_unique<LocalTable>(*db_, sql);
        }
        return *local_;
    }

private:
    TableManager& table() { return context_->manager(kSheep); }
    Sheep& rec() { return *static_cast<Sheep*>(table().record()); }

    test::TempDir dir_{"store"};
    ScriptedUserPort port_;
    ErrorManager errors_{port_};
    std::unique_ptr<Database> db_;
    std::unique_ptr<DataContext> context_;
    std::unique_ptr<LocalTable> local_;
};

class RemoteStore : public Store {
public:
    explicit RemoteStore(std::unique_ptr<ServerConnection> conn) : conn_(std::move(conn)), table_(*conn_, kSheep)
    {
        EXPECT_TRUE(table_.create()) << conn_->errorText();
    }
    std::int64_t insert(const Sheep& s) override { return table_.insert(&s).value_or(-1); }
    std::int64_t fetch(int key, Sheep& s) override { return table_.fetch(key, &s).value_or(0); }
    bool update(std::int64_t rowid, const Sheep& s) override { return table_.update(rowid, &s); }
    bool remove(std::int64_t rowid) override { return table_.remove(rowid) == StoreOutcome::Done; }
    std::int64_t count() override { return table_.count().value_or(-1); }
    std::optional<std::vector<std::int64_t>> rowidsWhere(int key, const std::vector<SqlValue>& prefix) override
    {
        return table_.rowidsWhere(key, prefix);
    }
    std::vector<std::pair<std::int64_t, std::size_t>> allOfEach(int key, const std::vector<SqlValue>& values) override
    {
        std::vector<std::pair<std::int64_t, std::size_t>> out;
        Sheep into;
        EXPECT_TRUE(table_.readAllOfEach(key, values, &into, [&](std::size_t i) { out.emplace_back(into.numb, i); }));
        return out;
    }
    std::vector<std::pair<std::int64_t, std::size_t>> firstOfEach(int key, const std::vector<SqlValue>& values) override
    {
        std::vector<std::pair<std::int64_t, std::size_t>> out;
        Sheep into;
        EXPECT_TRUE(table_.readFirstOfEach(key, values, &into, [&](std::size_t i) { out.emplace_back(into.numb, i); }));
        std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        return out;
    }
    bool removeAll() override { return table_.removeAll() == StoreOutcome::Done; }
    std::vector<std::int64_t> walk(int key, bool forward, int fixed = 0, const Sheep& held = {}) override
    {
        return walkServer(table_, key, forward, 3, fixed, held);
    }
    StoreTable& storeTable() override { return table_; }

private:
    std::unique_ptr<ServerConnection> conn_;
    ServerTable table_;
};

TEST_F(ServerStore, AKeyWalkedOnBothStoresReturnsTheSameOrder)
{
    LocalStore local;
    auto conn = connect();
    ASSERT_TRUE(conn);
    ServerTable table(*conn, kSheep);
    ASSERT_TRUE(table.create()) << conn->errorText();
    for (const Sheep& s : flock()) {
        const auto rowid = table.insert(&s);
        ASSERT_TRUE(rowid) << conn->errorText();
        ASSERT_EQ(*rowid, local.insert(s)) << "both stores number records as they come";
    }
    struct Case {
        const char* what;
        int key;
    };
    for (const Case c : {Case{"added", -1}, Case{"number", NUMBK}, Case{"code, case ignored", CODEK},
                         Case{"name: mixed case and accents", NAMEK},
                         Case{"name, then stamp descending, optional", NAMESTAMPK}, Case{"stamp descending", STAMPK}}) {
        for (const bool forward : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (forward ? ", forward" : ", back"));
            const auto expected = local.walk(c.key, forward);
            EXPECT_EQ(walkServer(table, c.key, forward), expected);
            EXPECT_EQ(walkServer(table, c.key, forward, 1), expected);
            EXPECT_EQ(walkStore(table, c.key, forward, 3), expected);
            EXPECT_EQ(walkStore(local.storeTable(), c.key, forward, 2), expected);
        }
    }
    // Ranges: the leading components held, in any case.
    struct Range {
        const char* what;
        int key;
        int fixed;
        std::string name;
        std::int32_t stamp;
        std::string code;
    };
    const Sheep first = flock()[0];
    for (const Range& r : {Range{"name", NAMEK, 1, "ABEL", 0, ""}, Range{"name of a stamp key", NAMESTAMPK, 1, "MACBETH", 0, ""},
                           Range{"name and stamp", NAMESTAMPK, 2, first.name, first.stamp, ""},
                           Range{"a whole unique key", CODEK, 1, "", 0, "c4"}}) {
        Sheep held;
        held.name = r.name;
        held.stamp = r.stamp;
        held.code = r.code;
        for (const bool forward : {true, false}) {
            SCOPED_TRACE(std::string("range of ") + r.what + (forward ? ", forward" : ", back"));
            const auto expected = local.walk(r.key, forward, r.fixed, held);
            EXPECT_FALSE(expected.empty());
            EXPECT_EQ(walkServer(table, r.key, forward, 1, r.fixed, held), expected);
            EXPECT_EQ(walkServer(table, r.key, forward, 2, r.fixed, held), expected);
            EXPECT_EQ(walkStore(table, r.key, forward, 2, r.fixed, held), expected);
        }
    }
    // From a position on, its own records included: a stored record's
    // values, a name no record holds in another case, a blank name, and
    // within a range of one name.
    std::vector<Sheep> starts{flock()[5], flock()[14], flock()[10]};
    starts.push_back(flock()[0]);
    starts.back().name = "MAC";
    starts.back().stamp = 1;
    for (int key = NUMBK; key <= STAMPK; ++key)
        for (const bool forward : {true, false})
            for (std::size_t i = 0; i < starts.size(); ++i)
                for (const int fixed : {0, 1}) {
                    if (fixed == 1 && key != NAMESTAMPK) continue;
                    SCOPED_TRACE("from start " + std::to_string(i) + " along key " + std::to_string(key)
                                 + (forward ? ", forward" : ", back") + (fixed ? ", in its name's range" : ""));
                    Sheep held = starts[i];
                    const auto expected = local.walkFrom(key, forward, fixed, held);
                    if (i == 0 && fixed == 0) {
                        EXPECT_FALSE(expected.empty());
                    }
                    EXPECT_EQ(walkServer(table, key, forward, 1, fixed, held, &held), expected);
                    EXPECT_EQ(walkServer(table, key, forward, 3, fixed, held, &held), expected);
                    EXPECT_EQ(walkStore(table, key, forward, 2, fixed, held, &held), expected);
                }

    // The optional key leaves out the record whose key values are all blank.
    EXPECT_EQ(local.walk(NAMESTAMPK, true).size(), flock().size() - 1);

    // A record reads back with the values it was written with.
    Sheep back;
    ASSERT_EQ(table.read(4, &back), StoreOutcome::Done);
    const Sheep fourth = flock()[3];
    EXPECT_EQ(back.name, fourth.name);
    EXPECT_EQ(back.numb, fourth.numb);
    EXPECT_EQ(back.stamp, fourth.stamp);
    EXPECT_EQ(back.mass.units(), fourth.mass.units());
    EXPECT_EQ(back.weight, fourth.weight);
    EXPECT_EQ(back.remarks, fourth.remarks);
}

class BothStores : public ServerStore, public ::testing::WithParamInterface<StoreKind> {
protected:
    std::unique_ptr<Store> store()
    {
        if (GetParam() == StoreKind::SQLite) return std::make_unique<LocalStore>();
        return std::make_unique<RemoteStore>(connect());
    }
};

TEST_P(BothStores, AKeyFindsItsRecordWithoutRegardToCaseAndAUniqueKeyRefusesItsTwin)
{
    const auto s = store();
    for (const Sheep& sheep : flock()) ASSERT_GT(s->insert(sheep), 0);
    Sheep probe;
    probe.code = "c4";   // stored as "C4"
    EXPECT_EQ(s->fetch(CODEK, probe), 5);
    EXPECT_EQ(probe.name, flock()[4].name);
    // Four records are called abel in some case: the first added comes first.
    probe.name = "ABEL";
    EXPECT_EQ(s->fetch(NAMEK, probe), 1);
    probe.name = "ZOË";   // the accented letter is not folded
    EXPECT_EQ(s->fetch(NAMEK, probe), 0);
    probe.name = "zoë";
    EXPECT_EQ(s->fetch(NAMEK, probe), 4);

    Sheep twin = flock()[6];
    twin.numb = 999;
    twin.code = "C6";   // "C6" is stored as "C6": a twin in the same case
    EXPECT_EQ(s->insert(twin), 0);
    twin.code = "c6";
    EXPECT_EQ(s->insert(twin), 0);
    EXPECT_EQ(s->count(), static_cast<std::int64_t>(flock().size()));
}

TEST_P(BothStores, ARecordChangedOrRemovedIsFoundWhereItNowBelongs)
{
    const auto s = store();
    for (const Sheep& sheep : flock()) ASSERT_GT(s->insert(sheep), 0);
    Sheep changed = flock()[2];
    changed.name = "Zed";
    changed.stamp = 99;
    ASSERT_TRUE(s->update(3, changed));
    Sheep probe;
    probe.name = "zED";
    EXPECT_EQ(s->fetch(NAMEK, probe), 3);
    EXPECT_EQ(probe.stamp, 99);
    EXPECT_EQ(s->walk(STAMPK, true).front(), 3);
    ASSERT_TRUE(s->remove(3));
    EXPECT_FALSE(s->remove(3));
    EXPECT_EQ(s->count(), static_cast<std::int64_t>(flock().size()) - 1);
    EXPECT_EQ(s->fetch(NAMEK, probe), 0);
    const auto byName = s->walk(NAMEK, true);
    EXPECT_EQ(std::count(byName.begin(), byName.end(), 3), 0);
    EXPECT_EQ(byName.size(), flock().size() - 1);
}

TEST_P(BothStores, TheStoreNeutralTableTellsAMissingRecordFromAFailure)
{
    const auto s = store();
    for (const Sheep& sheep : flock()) ASSERT_GT(s->insert(sheep), 0);
    StoreTable& table = s->storeTable();
    Sheep back;
    ASSERT_EQ(table.read(3, &back), StoreOutcome::Done);
    EXPECT_EQ(back.name, "ABEL");
    EXPECT_EQ(table.read(999, &back), StoreOutcome::NoRecord);
    EXPECT_EQ(table.remove(3), StoreOutcome::Done);
    EXPECT_EQ(table.remove(3), StoreOutcome::NoRecord);
    EXPECT_EQ(table.read(3, &back), StoreOutcome::NoRecord);
    EXPECT_EQ(table.count(), static_cast<std::int64_t>(flock().size()) - 1);
    EXPECT_EQ(table.rowidsWhere(NAMEK, {std::string("Abel")}), (std::vector<std::int64_t>{1, 2, 20}));
    std::vector<std::pair<std::uint32_t, std::size_t>> found;
    ASSERT_EQ(table.readEach(false, NAMEK, {std::string("zoe"), std::string("ABEL")}, &back,
                             [&](std::size_t i) { found.emplace_back(back.numb, i); }),
              StoreOutcome::Done);
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(found, (std::vector<std::pair<std::uint32_t, std::size_t>>{{104, 0}, {100, 1}}));
    Sheep probe;
    probe.name = "aBeL";
    std::int64_t rowid = 0;
    ASSERT_EQ(table.fetchByKey(NAMEK, &probe, &rowid), StoreOutcome::Done);
    EXPECT_EQ(rowid, 1);
    EXPECT_EQ(probe.name, "abel");
    probe.name = "nobody";
    EXPECT_EQ(table.fetchByKey(NAMEK, &probe, &rowid), StoreOutcome::NoRecord);
    Sheep twin = flock()[6];
    twin.code = "C6";
    EXPECT_EQ(table.duplicateOf(CODEK, &twin, 0), true);
    EXPECT_EQ(table.duplicateOf(CODEK, &twin, 7), false);
    EXPECT_EQ(table.maxOfKeyLast(NUMBK, &twin), 119);

    EXPECT_EQ(table.removeAll(), StoreOutcome::Done);
    EXPECT_EQ(table.count(), 0);
    EXPECT_EQ(table.maxOfKeyLast(NUMBK, &twin), 0);
}

TEST_P(BothStores, RecordsOfAKeysValuesComeInKeyOrderEachWithEveryValueItEquals)
{
    const auto s = store();
    for (const Sheep& sheep : flock()) ASSERT_GT(s->insert(sheep), 0);
    // The four abels in every case, the two MacBeths, and a name nobody has.
    const auto abels = s->rowidsWhere(NAMEK, {std::string("ABEL")});
    ASSERT_TRUE(abels);
    EXPECT_EQ(*abels, (std::vector<std::int64_t>{1, 2, 3, 20}));
    const auto abelStamps = s->rowidsWhere(NAMESTAMPK, {std::string("abel")});
    ASSERT_TRUE(abelStamps);
    EXPECT_EQ(abelStamps->size(), 4u);
    EXPECT_EQ(s->rowidsWhere(NAMEK, {std::string("nobody")}), std::vector<std::int64_t>{});
    // No values at all: every record along the key, the optional key's blank one left out.
    const auto everyName = s->rowidsWhere(NAMEK, {});
    ASSERT_TRUE(everyName);
    EXPECT_EQ(everyName->size(), flock().size());
    const auto everyStamp = s->rowidsWhere(NAMESTAMPK, {});
    ASSERT_TRUE(everyStamp);
    EXPECT_EQ(everyStamp->size(), flock().size() - 1);
    const std::vector<SqlValue> names{std::string("macbeth"), std::string("nobody"), std::string("Abel"),
                                      std::string("zoë"), std::string("ABEL")};
    const auto each = s->allOfEach(NAMEK, names);
    // Records by name, each with the values it equals in their order.
    const std::vector<std::pair<std::int64_t, std::size_t>> expected{
        {100, 2}, {100, 4}, {101, 2}, {101, 4}, {102, 2}, {102, 4}, {119, 2}, {119, 4},
        {114, 0}, {115, 0}, {103, 3}};
    EXPECT_EQ(each, expected);
    // The first of each along the name and descending stamp: of the abels the one of stamp 2.
    EXPECT_EQ(s->firstOfEach(NAMESTAMPK, names),
              (std::vector<std::pair<std::int64_t, std::size_t>>{{114, 0}, {102, 2}, {103, 3}, {102, 4}}));
    std::vector<SqlValue> numbers;
    for (std::int64_t n = 119; n >= 50; --n) numbers.emplace_back(n);   // two batches: 64 and 6
    const auto firsts = s->firstOfEach(NUMBK, numbers);
    ASSERT_EQ(firsts.size(), 20u);
    EXPECT_EQ(firsts.front(), (std::pair<std::int64_t, std::size_t>{119, 0}));
    EXPECT_EQ(firsts.back(), (std::pair<std::int64_t, std::size_t>{100, 19}));
    ASSERT_TRUE(s->removeAll());
    EXPECT_EQ(s->count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Stores, BothStores, ::testing::Values(StoreKind::SQLite, StoreKind::Server),
                         [](const auto& info) { return info.param == StoreKind::SQLite ? "SQLite" : "Server"; });

TEST_F(ServerStore, RecordsInsertedInBlocksComeBackAsSingleOnes)
{
    auto conn = connect();
    ASSERT_TRUE(conn);
    ServerTable table(*conn, kSheep);
    ASSERT_TRUE(table.create()) << conn->errorText();
    // Two full blocks and a rest of 64 + 8 + 4 + 1.
    const std::size_t count = 2 * table.blockRows() + 77;
    std::vector<Sheep> sheep;
    for (std::size_t i = 0; i < count; ++i) {
        Sheep s = flock()[i % flock().size()];
        s.numb = static_cast<std::uint32_t>(i + 1);
        s.code = "B" + std::to_string(i);
        sheep.push_back(s);
    }
    std::vector<const void*> records;
    for (const Sheep& s : sheep) records.push_back(&s);
    ASSERT_TRUE(conn->begin());
    ASSERT_TRUE(table.insertBlock(records)) << conn->errorText();
    ASSERT_TRUE(conn->commit()) << conn->errorText();
    EXPECT_EQ(table.count(), static_cast<std::int64_t>(count));
    const auto byNumber = walkServer(table, NUMBK, true, 50);
    ASSERT_EQ(byNumber.size(), count);
    Sheep back;
    for (const std::size_t i : {std::size_t{0}, table.blockRows(), count - 1}) {
        ASSERT_EQ(table.read(byNumber[i], &back), StoreOutcome::Done);
        EXPECT_EQ(back.code, sheep[i].code);
        EXPECT_EQ(back.name, sheep[i].name);
        EXPECT_EQ(back.weight, sheep[i].weight);
    }
}

TEST_F(ServerStore, AChangeAnotherUserSavedMeanwhileIsNeverOverwritten)
{
    auto mine = connect();
    auto theirs = connect();
    ASSERT_TRUE(mine && theirs);
    ServerTable table(*mine, kSheep);
    ServerTable other(*theirs, kSheep);
    ASSERT_TRUE(table.create()) << mine->errorText();
    for (const Sheep& sheep : flock()) ASSERT_TRUE(table.insert(&sheep));
    Sheep asRead;
    ASSERT_EQ(table.read(2, &asRead), StoreOutcome::Done);
    Sheep typed = asRead;
    typed.remarks = "mine";
    Sheep saved = asRead;
    saved.name = "ABEL";   // only the case differs: still a change
    ASSERT_TRUE(other.update(2, &saved));

    ASSERT_TRUE(mine->begin());
    EXPECT_EQ(table.updateIfUnchanged(2, &typed, &asRead), ServerTable::Unchanged::ChangedByOther);
    EXPECT_EQ(asRead.name, "ABEL");
    // A twin refused inside the scope leaves the scope usable.
    Sheep twin = flock()[0];
    EXPECT_EQ(table.insert(&twin), 0);
    typed.name = asRead.name;
    EXPECT_EQ(table.updateIfUnchanged(2, &typed, &asRead), ServerTable::Unchanged::Written);
    ASSERT_TRUE(mine->commit()) << mine->errorText();
    Sheep stored;
    ASSERT_EQ(other.read(2, &stored), StoreOutcome::Done);
    EXPECT_EQ(stored.name, "ABEL");
    EXPECT_EQ(stored.remarks, "mine");
    ASSERT_EQ(other.remove(2), StoreOutcome::Done);
    EXPECT_EQ(table.updateIfUnchanged(2, &typed, &asRead), ServerTable::Unchanged::Gone);
}

TEST_F(ServerStore, EveryWalkSeeksOnItsKeysIndexAndStatementsArePreparedOnce)
{
    auto conn = connect();
    ASSERT_TRUE(conn);
    ServerTable table(*conn, kSheep);
    ASSERT_TRUE(table.create()) << conn->errorText();
    for (const Sheep& s : flock()) ASSERT_TRUE(table.insert(&s));
    // With every other way priced out, a sort left in a plan is one that no
    // index can spare.
    ASSERT_TRUE(conn->exec("SET enable_seqscan = off; SET enable_bitmapscan = off; SET enable_sort = off"));
    const Sheep probe = flock()[5];
    for (int key = NUMBK; key <= STAMPK; ++key) {
        const int components = static_cast<int>(kKeys[key].components.size());
        for (int fixed = 0; fixed <= components; ++fixed) {
            for (const bool forward : {true, false}) {
                for (const int position : {0, 1, 2}) {   // from the start, after a position, from one on
                    for (const std::string& sql : table.walkSql(key, forward, fixed, position > 0, position == 2)) {
                        SCOPED_TRACE(sql);
                        // The held values, the position's as the query takes them, the limit.
                        std::vector<SqlValue> binds;
                        for (int i = 0; i < fixed; ++i)
                            binds.push_back(elementSqlValue(kSheep, &probe, kKeys[key].components[static_cast<std::size_t>(i)].field, 0));
                        const auto position = table.positionOf(key, &probe, 6, fixed);
                        const auto params = static_cast<std::size_t>(std::count(sql.begin(), sql.end(), '$'));
                        for (std::size_t i = 0; binds.size() + 1 < params; ++i) binds.push_back(position[i]);
                        binds.emplace_back(std::int64_t{3});
                        const auto plan = conn->query("EXPLAIN (COSTS OFF) " + sql, binds);
                        ASSERT_TRUE(plan) << conn->errorText();
                        std::string text;
                        for (const SqlRow& row : *plan) text += std::get<std::string>(row.front()) + "\n";
                        EXPECT_NE(text.find("Index Scan"), std::string::npos) << text;
                        // A unique key held whole finds one record at most: nothing to sort.
                        if (!kKeys[key].unique() || fixed < components) {
                            EXPECT_EQ(text.find("Sort"), std::string::npos) << text;
                        }
                    }
                }
            }
        }
    }
    const std::size_t prepared = conn->preparedCount();
    walkServer(table, NAMESTAMPK, true);
    const std::size_t afterOneWalk = conn->preparedCount();
    walkServer(table, NAMESTAMPK, true);
    EXPECT_EQ(conn->preparedCount(), afterOneWalk);
    EXPECT_GT(afterOneWalk, prepared);
}

TEST_F(ServerStore, TwoWritersOfOneDataSetDrawDistinctNumbers)
{
    {
        auto conn = connect();
        ASSERT_TRUE(conn);
        ASSERT_TRUE(ServerTable(*conn, kSheep).create()) << conn->errorText();
    }
    constexpr int kEach = 25;
    std::atomic<int> failures{0};
    const auto writer = [&](int which) {
        auto conn = connect();
        if (!conn) return ++failures, void();
        ServerTable table(*conn, kSheep);
        for (int i = 0; i < kEach; ++i) {
            Sheep s;
            s.code = "W" + std::to_string(which) + "_" + std::to_string(i);
            s.name = s.code;
            if (!conn->begin(Writes::DataSet)) return ++failures, void();
            const auto highest = table.maxOfKeyLast(NUMBK, &s);
            s.numb = highest ? static_cast<std::uint32_t>(*highest + 1) : 0;
            // Long enough between the read and the write for the other to
            // come in, were it not held back.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            if (!highest || !table.insert(&s) || !conn->commit()) {
                conn->rollback();
                ++failures;
            }
        }
    };
    std::thread a(writer, 1);
    std::thread b(writer, 2);
    a.join();
    b.join();
    EXPECT_EQ(failures.load(), 0);
    auto conn = connect();
    ASSERT_TRUE(conn);
    const auto rows = conn->query("SELECT COUNT(*), COUNT(DISTINCT \"NUMB\"), MAX(\"NUMB\") FROM " + conn->schemaSql()
                                  + ".\"TSHEEP\"");
    ASSERT_TRUE(rows) << conn->errorText();
    EXPECT_EQ(rows->front(), (SqlRow{std::int64_t{2 * kEach}, std::int64_t{2 * kEach}, std::int64_t{2 * kEach}}));
}

TEST_F(ServerStore, ProgramDataSetAndWorkTablesAreMadeAndWrittenInOneTransactionAndARunsWorkTablesGoWithIt)
{
    auto conn = connect();
    auto later = connect();
    ASSERT_TRUE(conn && later);
    conn->setRun(7, false);
    later->setRun(8, false);
    ASSERT_TRUE(conn->ensureProgramAndWorkSchemas()) << conn->errorText();
    ASSERT_TRUE(later->ensureProgramAndWorkSchemas()) << later->errorText();
    ASSERT_TRUE(conn->exec("CREATE SCHEMA vlk_work_x"));   // not a run's: never dropped
    const TableDecl* all[] = {&kSheep, &kProgramSheep, &kWorkSheep};
    ASSERT_TRUE(conn->createTables(all)) << conn->errorText();
    EXPECT_EQ(conn->table(kProgramSheep).qualifiedName(), "\"vlk_program\".\"TPSHEEP\"");
    EXPECT_EQ(conn->table(kWorkSheep).qualifiedName(), "\"vlk_work_7\".\"TWSHEEP\"");
    for (const TableDecl* d : all) {
        for (const std::string& name : conn->table(*d).objectNames()) {
            const auto there = conn->query("SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                           "WHERE n.nspname = $1 AND c.relname = $2",
                                           {conn->table(*d).schema(), name});
            ASSERT_TRUE(there) << conn->errorText();
            EXPECT_EQ(there->size(), 1u) << conn->table(*d).schema() << "." << name;
        }
    }
    // While another writer holds the data set, a run whose own work table is
    // all that is missing makes it at once.
    ASSERT_TRUE(conn->begin());
    auto made = std::async(std::launch::async, [&] { return later->createTables(all); });
    ASSERT_EQ(made.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_TRUE(made.get()) << later->errorText();
    EXPECT_EQ(later->table(kWorkSheep).count(), 0);
    // One transaction over all three.
    const Sheep one = flock()[0];
    for (const TableDecl* d : all) ASSERT_EQ(conn->table(*d).insert(&one), 1) << conn->errorText();
    conn->rollback();
    for (const TableDecl* d : all) EXPECT_EQ(conn->table(*d).count(), 0) << conn->table(*d).qualifiedName();

    // A window's own copy of a work table is a table of its own beside the
    // run's, with its own indexes; a data-set table has no copies.
    ServerTable& copy = conn->table(kWorkSheep, 3);
    EXPECT_EQ(copy.qualifiedName(), "\"vlk_work_7\".\"TWSHEEP_3\"");
    EXPECT_EQ(&conn->table(kWorkSheep, 3), &copy);
    EXPECT_EQ(&conn->table(kSheep, 3), &conn->table(kSheep));
    ASSERT_TRUE(copy.create()) << conn->errorText();
    ASSERT_EQ(copy.insert(&one), 1) << conn->errorText();
    EXPECT_EQ(copy.count(), 1);
    EXPECT_EQ(conn->table(kWorkSheep).count(), 0);
    Sheep twin = one;
    EXPECT_EQ(copy.insert(&twin), 0) << "its unique keys are its own";
    EXPECT_GT(conn->table(kWorkSheep).insert(&twin).value_or(0), 0);

    // Start-up drops the work tables of runs gone from the work-file log.
    ASSERT_TRUE(later->dropWorkSchemasExcept({8}));
    const auto schemas = [&] {
        std::set<std::string> names;
        if (const auto rows = later->query("SELECT nspname FROM pg_namespace WHERE nspname LIKE 'vlk\\_%'"))
            for (const SqlRow& row : *rows) names.insert(std::get<std::string>(row.front()));
        return names;
    };
    EXPECT_EQ(schemas(), (std::set<std::string>{"vlk_program", "vlk_work_8", "vlk_work_x"}));
    ASSERT_TRUE(later->dropWorkSchema());
    EXPECT_EQ(schemas(), (std::set<std::string>{"vlk_program", "vlk_work_x"}));
    later->exec("DROP SCHEMA vlk_work_x");
    later->exec("DROP SCHEMA vlk_program CASCADE");
}

TEST_F(ServerStore, ADataSetCopiedToTheServerAndBackIsTheSameToTheByte)
{
    LocalStore source;
    for (const Sheep& sheep : flock()) ASSERT_GT(source.insert(sheep), 0);
    ASSERT_TRUE(source.remove(4));   // rowids with gaps
    ASSERT_TRUE(source.remove(11));
    TableManager& program = source.manager(kProgramSheep);
    for (int i = 0; i < 3; ++i) {
        *static_cast<Sheep*>(program.record()) = flock()[static_cast<std::size_t>(i)];
        ASSERT_EQ(program.insert(), 0);
    }
    const TableDecl* tables[] = {&kSheep, &kProgramSheep};
    auto conn = connect();
    ASSERT_TRUE(conn);
    ASSERT_TRUE(conn->ensureProgramAndWorkSchemas()) << conn->errorText();
    std::vector<CopiedTable> there;
    std::string error;
    ASSERT_TRUE(copyToServer(source.db(), *conn, tables, &there, &error)) << error;
    ASSERT_EQ(there.size(), 2u);
    EXPECT_EQ(there[0].rows, 18);
    EXPECT_EQ(there[1].rows, 3);
    const auto onServer = storedChecksum(*conn, kSheep);
    ASSERT_TRUE(onServer);
    EXPECT_EQ(onServer->checksum, there[0].checksum);

    // A target that holds records is refused and left as it was.
    EXPECT_FALSE(copyToServer(source.db(), *conn, tables, nullptr, &error));
    EXPECT_NE(error.find("TSHEEP: it holds records already"), std::string::npos) << error;
    EXPECT_EQ(storedChecksum(*conn, kSheep)->rows, 18);

    // A copy cancelled half way leaves nothing; the whole copy comes back equal.
    LocalStore cancelled;
    EXPECT_FALSE(copyFromServer(*conn, cancelled.db(), tables, nullptr, &error,
                                [](std::string_view table, std::int64_t) { return table != "TPSHEEP"; }));
    EXPECT_NE(error.find("cancelled"), std::string::npos) << error;
    EXPECT_EQ(cancelled.count(), 0);
    LocalStore back;
    std::vector<CopiedTable> home;
    ASSERT_TRUE(copyFromServer(*conn, back.db(), tables, &home, &error)) << error;
    ASSERT_EQ(home.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(home[i].checksum, there[i].checksum);
        EXPECT_EQ(storedChecksum(back.db(), *tables[i])->checksum, storedChecksum(source.db(), *tables[i])->checksum);
    }
    for (const char* table : {"TSHEEP", "TPSHEEP"}) {
        const std::string dump = std::string("SELECT rowid, * FROM main.\"") + table + "\" ORDER BY rowid";
        EXPECT_EQ(back.db().query(dump), source.db().query(dump)) << table;
    }
    // Records added on either store afterwards are numbered after the copied
    // ones; the checksum tells a change of case alone.
    ServerTable table(*conn, kSheep);
    Sheep first;
    ASSERT_EQ(table.read(1, &first), StoreOutcome::Done);
    first.name = "Abel";   // was "abel"
    ASSERT_TRUE(table.update(1, &first));
    EXPECT_NE(storedChecksum(*conn, kSheep)->checksum, there[0].checksum);
    Sheep more = flock()[0];
    more.numb = 5000;
    more.code = "NEW";
    EXPECT_EQ(table.insert(&more), 21);
    EXPECT_EQ(back.insert(more), 21);
    conn->exec("DROP SCHEMA vlk_program CASCADE");
}

TEST_F(ServerStore, AWriterKilledInsideItsScopeLeavesNothingAndTheNextWriterGoesOn)
{
    {
        auto conn = connect();
        ASSERT_TRUE(conn);
        ASSERT_TRUE(ServerTable(*conn, kSheep).create()) << conn->errorText();
    }
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
        // The other workstation: holds the data set's lock with half its records written.
        ::close(ready[0]);
        ServerOpenFailure failure;
        auto conn = ServerConnection::open(address_, nullptr, &failure);
        if (!conn || !conn->begin()) ::_exit(1);
        ServerTable table(*conn, kSheep);
        for (std::size_t i = 0; i < flock().size() / 2; ++i)
            if (!table.insert(&flock()[i])) ::_exit(1);
        const char held = 'h';
        if (::write(ready[1], &held, 1) != 1) ::_exit(1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1) << "the writer did not take its lock";
    ::close(ready[0]);
    auto next = connect();
    ASSERT_TRUE(next);
    // The next writer waits its turn until the first is gone.
    auto waiting = std::async(std::launch::async, [&] { return next->begin(); });
    EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    ::kill(writer, SIGKILL);
    int status = 0;
    ::waitpid(writer, &status, 0);
    ASSERT_EQ(waiting.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    ASSERT_TRUE(waiting.get()) << next->errorText();
    ServerTable table(*next, kSheep);
    EXPECT_EQ(table.count(), 0);
    EXPECT_GT(table.insert(&flock()[0]).value_or(0), 0);
    EXPECT_TRUE(next->commit()) << next->errorText();
}

TEST_F(ServerStore, AWriterWhoseConnectionIsCutLeavesNothingHalfWritten)
{
    auto victim = connect();
    auto other = connect();
    ASSERT_TRUE(victim && other);
    ServerTable table(*victim, kSheep);
    ASSERT_TRUE(table.create()) << victim->errorText();
    const auto pid = victim->query("SELECT pg_backend_pid()");
    ASSERT_TRUE(pid);
    ASSERT_TRUE(victim->begin());
    for (const Sheep& s : flock()) ASSERT_TRUE(table.insert(&s)) << victim->errorText();
    ASSERT_TRUE(other->query("SELECT pg_terminate_backend($1)", {pid->front().front()}));
    EXPECT_FALSE(victim->query("SELECT 1"));
    EXPECT_FALSE(victim->commit());
    EXPECT_TRUE(victim->lost());
    EXPECT_NE(victim->errorText().find("connection to the server was lost"), std::string::npos) << victim->errorText();
    const auto rows = other->query("SELECT COUNT(*) FROM " + other->schemaSql() + ".\"TSHEEP\"");
    ASSERT_TRUE(rows) << other->errorText();
    EXPECT_EQ(rows->front().front(), SqlValue(std::int64_t{0}));
}

TEST_F(ServerStore, AWrongPasswordAMissingPasswordAndAMissingDataSetAreRefusedPlainly)
{
    ServerOpenFailure failure;
    const ServerPassword wrong("not-the-password");
    EXPECT_FALSE(ServerConnection::open(address_, &wrong, &failure));
    EXPECT_TRUE(failure.wrongPassword);
    EXPECT_NE(failure.text.find("refused the password"), std::string::npos) << failure.text;
    EXPECT_EQ(failure.text.find("not-the-password"), std::string::npos) << failure.text;

    // Without the user's password file the server asks for one.
    const std::string passfile = std::getenv("PGPASSFILE") ? std::getenv("PGPASSFILE") : "";
    ::setenv("PGPASSFILE", "/nonexistent/pgpass", 1);
    failure = {};
    EXPECT_FALSE(ServerConnection::open(address_, nullptr, &failure));
    ::setenv("PGPASSFILE", passfile.c_str(), 1);
    EXPECT_TRUE(failure.needsPassword) << failure.text;
    EXPECT_NE(failure.text.find("asks for a password"), std::string::npos) << failure.text;

    ServerAddress missing = address_;
    missing.schema = "no_such_flock";
    failure = {};
    EXPECT_FALSE(ServerConnection::open(missing, nullptr, &failure));
    EXPECT_NE(failure.text.find("schema no_such_flock does not exist"), std::string::npos) << failure.text;
}

}  // namespace
}  // namespace vlk
