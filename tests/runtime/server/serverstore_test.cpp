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
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/keysetcursor.h"
#include "runtime/scripteduserport.h"
#include "runtime/serverconnection.h"
#include "runtime/servertable.h"
#include "runtime/storechoice.h"
#include "runtime/storecopy.h"
#include "runtime/storetable.h"
#include "runtime/syncwatch.h"
#include "runtime/tablescan.h"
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

// Every value of the record read back as `want` holds it.
void expectSameSheep(const Sheep& back, const Sheep& want)
{
    EXPECT_EQ(back.numb, want.numb);
    EXPECT_EQ(back.code, want.code);
    EXPECT_EQ(back.name, want.name);
    EXPECT_EQ(back.stamp, want.stamp);
    EXPECT_EQ(back.mass.units(), want.mass.units());
    EXPECT_EQ(back.weight, want.weight);
    EXPECT_EQ(back.remarks, want.remarks);
}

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

// A cursor's columns: every column of the table, so a row's values are
// indexed as the columns are.
enum Column { NUMBC, CODEC, NAMEC, STAMPC, MASSC, WEIGHTC, REMARKSC, kColumns };

std::vector<int> everyColumn()
{
    std::vector<int> columns;
    for (int c = 0; c < kColumns; ++c) columns.push_back(c);
    return columns;
}

// Where a cursor's walk stands after `row`: its values of the order's terms, then its rowid.
std::vector<SqlValue> placeOf(const std::vector<CursorTerm>& terms, const CursorRow& row)
{
    std::vector<SqlValue> at;
    for (const CursorTerm& t : terms) at.push_back(row.values[static_cast<std::size_t>(t.column)]);
    at.emplace_back(row.rowid);
    return at;
}

// Every row along the cursor's order in pages of `size`, from the start
// and then after each page's last row; each page's rows follow a "|".
std::vector<CursorRow> pagesOf(KeysetCursor& cursor, const std::vector<CursorTerm>& terms, bool forward, int size)
{
    std::vector<CursorRow> rows;
    auto page = cursor.page(forward, KeysetCursor::Position::Start, {}, size);
    while (!page.empty()) {
        EXPECT_LE(page.size(), static_cast<std::size_t>(size));
        rows.insert(rows.end(), page.begin(), page.end());
        page = cursor.page(forward, KeysetCursor::Position::After, placeOf(terms, rows.back()), size);
    }
    return rows;
}

std::vector<std::int64_t> rowidsOf(const std::vector<CursorRow>& rows)
{
    std::vector<std::int64_t> rowids;
    for (const CursorRow& r : rows) rowids.push_back(r.rowid);
    return rowids;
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
    virtual bool removeWhere(int key, const std::vector<SqlValue>& prefix) = 0;
    // With `fixed`, the range of records equal to `held` in the key's first components.
    virtual std::vector<std::int64_t> walk(int key, bool forward, int fixed = 0, const Sheep& held = {}) = 0;
    // The table as the table manager's store-neutral calls meet it.
    virtual StoreTable& storeTable() = 0;
    // A transaction of the data set on the store's connection.
    virtual bool begin() = 0;
    virtual bool commit() = 0;
    virtual void rollback() = 0;
    // A browse's cursor over the table.
    virtual std::unique_ptr<KeysetCursor> cursor() = 0;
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
    bool removeWhere(int key, const std::vector<SqlValue>& prefix) override
    {
        return table().removeWhere(key, prefix) == 0;
    }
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
    bool begin() override { return db_->begin() == 0; }
    bool commit() override { return db_->commit() == 0; }
    void rollback() override { db_->rollback(); }
    std::unique_ptr<KeysetCursor> cursor() override
    {
        TableSql& sql = db_->tableSql(kSheep);
        EXPECT_TRUE(sql.ensureCreated());
        return std::make_unique<KeysetCursor>(*db_, sql);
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
    bool removeWhere(int key, const std::vector<SqlValue>& prefix) override
    {
        return table_.removeWhere(key, prefix) == StoreOutcome::Done;
    }
    std::vector<std::int64_t> walk(int key, bool forward, int fixed = 0, const Sheep& held = {}) override
    {
        return walkServer(table_, key, forward, 3, fixed, held);
    }
    StoreTable& storeTable() override { return table_; }
    bool begin() override { return conn_->begin(); }
    bool commit() override { return conn_->commit(); }
    void rollback() override { conn_->rollback(); }
    std::unique_ptr<KeysetCursor> cursor() override { return std::make_unique<KeysetCursor>(table_); }

private:
    std::unique_ptr<ServerConnection> conn_;
    ServerTable table_;
};

// The flock on both stores, under the same rowids.
void fillBoth(LocalStore& local, ServerTable& table, ServerConnection& conn)
{
    for (const Sheep& s : flock()) {
        const auto rowid = table.insert(&s);
        ASSERT_TRUE(rowid) << conn.errorText();
        ASSERT_EQ(*rowid, local.insert(s)) << "both stores number records as they come";
    }
}

TEST_F(ServerStore, AKeyWalkedOnBothStoresReturnsTheSameOrder)
{
    LocalStore local;
    auto conn = connect();
    ASSERT_TRUE(conn);
    ServerTable table(*conn, kSheep);
    ASSERT_TRUE(table.create()) << conn->errorText();
    ASSERT_NO_FATAL_FAILURE(fillBoth(local, table, *conn));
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
    expectSameSheep(back, flock()[3]);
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

// The write path as the table manager meets it: a twin of a unique key is
// refused and writes nothing, a change writes the columns it names and
// leaves the others as stored, and a refusal inside a transaction leaves the
// transaction's other writes to commit (the server would otherwise refuse
// everything after a failed statement).
TEST_P(BothStores, TheStoreNeutralTableWritesWhatItIsToldAndARefusalLeavesTheTransactionUsable)
{
    const auto s = store();
    StoreTable& table = s->storeTable();
    const std::uint64_t stamp = table.writeStamp();
    std::int64_t rowid = 0;
    for (const Sheep& sheep : flock()) ASSERT_EQ(table.insert(&sheep, &rowid), StoreOutcome::Done);
    EXPECT_EQ(rowid, static_cast<std::int64_t>(flock().size()));
    EXPECT_NE(table.writeStamp(), stamp);
    Sheep twin = flock()[6];
    twin.numb = 999;
    twin.code = "c6";
    EXPECT_EQ(table.insert(&twin, &rowid), StoreOutcome::Duplicate);

    const std::size_t nameColumn = 2;
    const std::size_t stampColumn = 3;
    ASSERT_EQ(table.columns()[nameColumn].name, "NAME");
    ASSERT_EQ(table.columns()[stampColumn].name, "STAMP");
    Sheep changed = flock()[2];
    changed.name = "Zed";
    changed.stamp = 4242;   // not named: stays as stored
    std::vector<int> columns{static_cast<int>(nameColumn)};
    ASSERT_EQ(table.update(3, &changed, columns), StoreOutcome::Done);
    Sheep back;
    ASSERT_EQ(table.readForWriting(3, &back), StoreOutcome::Done);
    EXPECT_EQ(back.name, "Zed");
    EXPECT_EQ(back.stamp, flock()[2].stamp);
    EXPECT_EQ(table.update(999, &changed, columns), StoreOutcome::NoRecord);

    ASSERT_TRUE(s->begin());
    ASSERT_EQ(table.lockForWriting(), StoreOutcome::Done);
    changed.name = "Yves";
    ASSERT_EQ(table.update(3, &changed, columns), StoreOutcome::Done);
    Sheep clash = flock()[4];
    clash.code = "c6";
    std::vector<int> codeOnly{1};
    ASSERT_EQ(table.columns()[1].name, "CODE");
    EXPECT_EQ(table.update(5, &clash, codeOnly), StoreOutcome::Duplicate);
    EXPECT_EQ(table.insert(&twin, &rowid), StoreOutcome::Duplicate);
    twin.code = "NEW";
    EXPECT_EQ(table.insert(&twin, &rowid), StoreOutcome::Done);
    ASSERT_TRUE(s->commit());
    ASSERT_EQ(table.read(3, &back), StoreOutcome::Done);
    EXPECT_EQ(back.name, "Yves");
    ASSERT_EQ(table.read(5, &back), StoreOutcome::Done);
    EXPECT_EQ(back.code, flock()[4].code);
    EXPECT_EQ(table.count(), static_cast<std::int64_t>(flock().size()) + 1);

    // A rollback takes the writes back and tells every reader so.
    ASSERT_TRUE(s->begin());
    changed.name = "Xavier";
    ASSERT_EQ(table.update(3, &changed, columns), StoreOutcome::Done);
    const std::uint64_t written = table.writeStamp();
    s->rollback();
    EXPECT_NE(table.writeStamp(), written);
    ASSERT_EQ(table.read(3, &back), StoreOutcome::Done);
    EXPECT_EQ(back.name, "Yves");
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

// Removing the records of a key's values takes what rowidsWhere finds of
// them: every case of a name, and on an optional key only the records it holds.
TEST_P(BothStores, TheRecordsOfAKeysValuesAreRemovedTogether)
{
    const auto s = store();
    for (const Sheep& sheep : flock()) ASSERT_GT(s->insert(sheep), 0);
    ASSERT_TRUE(s->removeWhere(NAMEK, {std::string("ABEL")}));
    EXPECT_EQ(s->count(), static_cast<std::int64_t>(flock().size()) - 4);
    EXPECT_EQ(s->rowidsWhere(NAMEK, {std::string("abel")}), std::vector<std::int64_t>{});
    EXPECT_EQ(s->rowidsWhere(NAMEK, {std::string("macbeth")}), (std::vector<std::int64_t>{15, 16}));
    ASSERT_TRUE(s->removeWhere(NAMEK, {std::string("nobody")}));
    EXPECT_EQ(s->count(), static_cast<std::int64_t>(flock().size()) - 4);
    // No values on the optional key: all but the blank name's record.
    ASSERT_TRUE(s->removeWhere(NAMESTAMPK, {}));
    EXPECT_EQ(s->count(), 1);
    EXPECT_EQ(s->rowidsWhere(NUMBK, {}), (std::vector<std::int64_t>{11}));
}

// The browse's order by name: ASCII letters folded, then bytes, so "_"
// comes before every letter and "a_b" before "aB", accented letters after
// "~" and unfolded, equal names by rowid; located and filtered without
// regard to case.
TEST_P(BothStores, ABrowsesCursorPagesLocatesAndFiltersWithoutRegardToCase)
{
    const auto s = store();
    for (const Sheep& sheep : flock()) ASSERT_GT(s->insert(sheep), 0);
    const auto cursor = s->cursor();
    cursor->setColumns(everyColumn());
    const std::vector<CursorTerm> byName{{NAMEC, false}};
    cursor->setOrder(byName, NAMEK);
    const std::vector<std::int64_t> nameOrder{11, 8, 9, 10, 1, 2, 3, 20, 17, 18, 15, 16, 13, 14, 5, 4, 19, 12, 6, 7};
    for (const int size : {1, 3, 20}) {
        EXPECT_EQ(rowidsOf(pagesOf(*cursor, byName, true, size)), nameOrder);
        EXPECT_EQ(rowidsOf(pagesOf(*cursor, byName, false, size)),
                  std::vector<std::int64_t>(nameOrder.rbegin(), nameOrder.rend()));
    }
    const auto all = pagesOf(*cursor, byName, true, 20);
    ASSERT_EQ(all.size(), 20u);
    // From a row's place on, the row included; after it, not.
    EXPECT_EQ(rowidsOf(cursor->page(true, KeysetCursor::Position::From, placeOf(byName, all[5]), 3)),
              (std::vector<std::int64_t>{2, 3, 20}));
    EXPECT_EQ(rowidsOf(cursor->page(true, KeysetCursor::Position::After, placeOf(byName, all[5]), 3)),
              (std::vector<std::int64_t>{3, 20, 17}));
    EXPECT_EQ(rowidsOf(cursor->page(false, KeysetCursor::Position::From, placeOf(byName, all[5]), 3)),
              (std::vector<std::int64_t>{2, 1, 10}));
    // A place in another case than any name is held in.
    EXPECT_EQ(rowidsOf(cursor->page(true, KeysetCursor::Position::From, {std::string("MACBETH"), std::int64_t{0}}, 2)),
              (std::vector<std::int64_t>{15, 16}));

    const auto located = cursor->locate(NAMEC, true, std::string("MACB"));
    ASSERT_TRUE(located);
    EXPECT_EQ(located->rowid, 15);
    EXPECT_EQ(std::get<std::string>(located->values[NAMEC]), "MacBeth");
    EXPECT_EQ(std::get<std::string>(located->values[REMARKSC]), "remark 14");
    EXPECT_EQ(std::get<std::int64_t>(located->values[MASSC]), 1248);
    EXPECT_EQ(std::get<double>(located->values[WEIGHTC]), 14 + 1.0 / 3);
    EXPECT_EQ(cursor->locate(NAMEC, true, std::string("É"))->rowid, 6);
    EXPECT_FALSE(cursor->locate(NAMEC, true, std::string("\xc3\xbf")));
    // Against a descending order: the first at or before the value along it.
    const std::vector<CursorTerm> byNameDown{{NAMEC, true}};
    cursor->setOrder(byNameDown, -1);
    EXPECT_EQ(cursor->locate(NAMEC, false, std::string("ABEL"))->rowid, 1);
    EXPECT_EQ(rowidsOf(pagesOf(*cursor, byNameDown, true, 4)),
              (std::vector<std::int64_t>{7, 6, 12, 19, 4, 5, 13, 14, 15, 16, 18, 17, 1, 2, 3, 20, 10, 9, 8, 11}));

    cursor->setOrder(byName, NAMEK);
    cursor->setConditions({CursorCondition(FieldId{NAME}, Compare::Equal, std::string("ABEL"))});
    EXPECT_EQ(rowidsOf(pagesOf(*cursor, byName, true, 3)), (std::vector<std::int64_t>{1, 2, 3, 20}));
    EXPECT_EQ(rowidsOf(pagesOf(*cursor, byName, false, 3)), (std::vector<std::int64_t>{20, 3, 2, 1}));
    EXPECT_EQ(cursor->allRowids(), (std::vector<std::int64_t>{1, 2, 3, 20}));
    EXPECT_TRUE(cursor->row(20));
    EXPECT_FALSE(cursor->row(6));
    EXPECT_FALSE(cursor->locate(NAMEC, true, std::string("b")));
    cursor->setConditions({CursorCondition(FieldId{NAME}, Compare::Less, std::string("b"))});
    EXPECT_EQ(rowidsOf(pagesOf(*cursor, byName, true, 3)), (std::vector<std::int64_t>{11, 8, 9, 10, 1, 2, 3, 20}));
    cursor->setConditions({CursorCondition(FieldId{NAME}, Compare::GreaterOrEqual, std::string("Z"))});
    EXPECT_EQ(rowidsOf(pagesOf(*cursor, byName, true, 3)), (std::vector<std::int64_t>{13, 14, 5, 4, 19, 12, 6, 7}));
    EXPECT_GT(cursor->queriesRun(), 0);
    EXPECT_GT(cursor->rowsRead(), 0);
}

TEST_P(BothStores, AScanHandsEveryRecordsFieldsAsStoredInTheOrderAdded)
{
    const auto s = store();
    for (const Sheep& sheep : flock()) ASSERT_GT(s->insert(sheep), 0);
    ASSERT_TRUE(s->remove(4));
    const FieldId fields[] = {FieldId{NAME}, FieldId{MASS}, FieldId{STAMP}};
    using Row = std::tuple<std::int64_t, std::string, std::int64_t, std::int64_t>;
    std::vector<Row> rows;
    EXPECT_EQ(scanTable(s->storeTable(), kSheep, fields,
                        [&](const ScanRow& r) {
                            rows.emplace_back(r.rowid(), std::string(r.text(0)), r.decimal(1).units(), r.integer(2));
                        }),
              0);
    std::vector<Row> expected;
    const auto sheep = flock();
    for (std::size_t i = 0; i < sheep.size(); ++i)
        if (i != 3) expected.emplace_back(i + 1, sheep[i].name, sheep[i].mass.units(), sheep[i].stamp);
    EXPECT_EQ(rows, expected);
}

// A scan over many pages of the server's answers hands each record once, in
// the order added, as one over a few does.
// `n` sheep numbered from 1, coded C0 on and named Ewe 0 on.
std::vector<Sheep> manySheep(std::size_t n)
{
    std::vector<Sheep> sheep(n);
    for (std::size_t i = 0; i < n; ++i) {
        sheep[i].numb = static_cast<std::uint32_t>(i + 1);
        sheep[i].code = "C" + std::to_string(i);
        sheep[i].name = "Ewe " + std::to_string(i);
    }
    return sheep;
}

// Every one of `sheep` added in one block of one transaction.
template <class Store>
void addAll(Store& s, const std::vector<Sheep>& sheep)
{
    std::vector<const void*> records;
    for (const Sheep& one : sheep) records.push_back(&one);
    ASSERT_TRUE(s.begin());
    ASSERT_EQ(s.storeTable().insertRecords(records), StoreOutcome::Done);
    ASSERT_TRUE(s.commit());
}

TEST_P(BothStores, AScanOfATableOfManyPagesHandsEachRecordOnceInOrder)
{
    const auto s = store();
    constexpr std::size_t kMany = 5000;
    const std::vector<Sheep> sheep = manySheep(kMany);
    addAll(*s, sheep);
    const FieldId fields[] = {FieldId{NAME}};
    std::size_t rows = 0;
    bool inOrder = true;
    EXPECT_EQ(scanTable(s->storeTable(), kSheep, fields,
                        [&](const ScanRow& r) {
                            inOrder = inOrder && r.rowid() == static_cast<std::int64_t>(rows + 1) &&
                                      r.text(0) == sheep[rows].name;
                            ++rows;
                        }),
              0);
    EXPECT_EQ(rows, kMany);
    EXPECT_TRUE(inOrder);
}

// The records of a list of key values, read a few dozen values a
// statement: each record once (a last statement's places left over must not
// hand its last value's again), a text key without regard to case, nothing
// for a value no record holds.
TEST_P(BothStores, TheRecordsOfAListOfValuesComeOnceEachWithTheirFields)
{
    const auto s = store();
    const std::vector<Sheep> sheep = manySheep(300);
    addAll(*s, sheep);
    const FieldId fields[] = {FieldId{NUMB}, FieldId{NAME}};
    // 100 values, past one statement's 64: every third number, and one no
    // record holds.
    std::vector<SqlValue> numbers;
    std::set<std::int64_t> asked;
    for (std::int64_t n = 1; numbers.size() < 99; n += 3) {
        numbers.emplace_back(n);
        asked.insert(n);
    }
    numbers.emplace_back(std::int64_t{9999});
    std::map<std::int64_t, std::string> found;
    int twice = 0;
    EXPECT_EQ(scanEach(s->storeTable(), kSheep, KeyId{NUMBK}, fields, numbers,
                       [&](const ScanRow& r) {
                           twice += found.count(r.integer(0)) ? 1 : 0;
                           found[r.integer(0)] = std::string(r.text(1));
                           EXPECT_EQ(r.rowid(), r.integer(0));
                       }),
              0);
    EXPECT_EQ(twice, 0);
    ASSERT_EQ(found.size(), asked.size());
    for (const auto& [n, name] : found) {
        EXPECT_TRUE(asked.count(n)) << n;
        EXPECT_EQ(name, sheep[static_cast<std::size_t>(n - 1)].name);
    }
    const std::vector<SqlValue> codes{std::string("c7"), std::string("C250"), std::string("none")};
    std::set<std::string> names;
    EXPECT_EQ(scanEach(s->storeTable(), kSheep, KeyId{CODEK}, fields, codes,
                       [&](const ScanRow& r) { names.insert(std::string(r.text(1))); }),
              0);
    EXPECT_EQ(names, (std::set<std::string>{"Ewe 7", "Ewe 250"}));
}

// A bulk insert's block: added whole, or, when a unique key refuses one of
// its records, not at all, the transaction going on; also a block of several
// statements refused in its last, which the server is sent together.
TEST_P(BothStores, ABlockOfRecordsIsAddedWholeOrNotAtAllAndTheTransactionGoesOn)
{
    const auto s = store();
    const auto sheep = flock();
    ASSERT_GT(s->insert(sheep[0]), 0);
    StoreTable& table = s->storeTable();
    const auto block = [&](std::size_t from, std::size_t to) {
        std::vector<const void*> records;
        for (std::size_t i = from; i < to; ++i) records.push_back(&sheep[i]);
        return records;
    };
    ASSERT_TRUE(s->begin());
    EXPECT_EQ(table.insertRecords(block(1, 12)), StoreOutcome::Done);
    // The last of these holds the code of the first record stored, in another case.
    Sheep twin = sheep[12];
    twin.numb = 999;
    twin.code = "c0";
    std::vector<const void*> refused = block(12, 19);
    refused.push_back(&twin);
    EXPECT_EQ(table.insertRecords(refused), StoreOutcome::Duplicate);
    EXPECT_EQ(table.count(), 12);
    std::vector<Sheep> many(250);
    std::vector<const void*> longBlock;
    for (std::size_t i = 0; i < many.size(); ++i) {
        many[i].numb = static_cast<std::uint32_t>(1000 + i);
        many[i].code = "m" + std::to_string(i);
        longBlock.push_back(&many[i]);
    }
    longBlock.push_back(&twin);
    EXPECT_EQ(table.insertRecords(longBlock), StoreOutcome::Duplicate);
    EXPECT_EQ(table.count(), 12);
    EXPECT_EQ(table.insertRecords(block(12, 20)), StoreOutcome::Done);
    ASSERT_TRUE(s->commit());
    EXPECT_EQ(s->count(), 20);
    Sheep probe;
    probe.code = "C19";
    EXPECT_GT(s->fetch(CODEK, probe), 0);
    EXPECT_EQ(probe.name, sheep[19].name);
    EXPECT_EQ(probe.remarks, sheep[19].remarks);
}

INSTANTIATE_TEST_SUITE_P(Stores, BothStores, ::testing::Values(StoreKind::SQLite, StoreKind::Server),
                         [](const auto& info) { return info.param == StoreKind::SQLite ? "SQLite" : "Server"; });

// The browse's orders a cursor meets, and its filters of every comparison.
struct CursorOrder {
    const char* what;
    std::vector<CursorTerm> terms;
    int key;
};

std::vector<CursorOrder> cursorOrders()
{
    return {
        {"added", {}, -1},
        {"number", {{NUMBC, false}}, NUMBK},
        {"unique code", {{CODEC, false}}, CODEK},
        {"unique code, then name", {{CODEC, false}, {NAMEC, false}}, CODEK},
        {"name", {{NAMEC, false}}, NAMEK},
        {"name, stamp descending, optional", {{NAMEC, false}, {STAMPC, true}}, NAMESTAMPK},
        {"stamp descending", {{STAMPC, true}}, STAMPK},
        {"header sort: name", {{NAMEC, false}}, -1},
        {"header sort: weight descending, then name", {{WEIGHTC, true}, {NAMEC, false}}, -1},
        {"header sort: name descending, then code", {{NAMEC, true}, {CODEC, false}}, -1},
    };
}

struct CursorFilter {
    const char* what;
    std::vector<CursorCondition> conditions;
};

std::vector<CursorFilter> cursorFilters()
{
    const auto on = [](Field f, Compare op, SqlValue v) { return CursorCondition(FieldId{f}, op, std::move(v)); };
    using C = Compare;
    return {
        {"none", {}},
        {"name = ABEL", {on(NAME, C::Equal, std::string("ABEL"))}},
        {"name <> abel", {on(NAME, C::NotEqual, std::string("abel"))}},
        {"name < MAC", {on(NAME, C::Less, std::string("MAC"))}},
        {"name <= mac", {on(NAME, C::LessOrEqual, std::string("mac"))}},
        {"name > Z", {on(NAME, C::Greater, std::string("Z"))}},
        {"name >= accented", {on(NAME, C::GreaterOrEqual, std::string("\xc3\x89"))}},
        {"code = c4", {on(CODE, C::Equal, std::string("c4"))}},
        {"stamp = 0", {on(STAMP, C::Equal, std::int64_t{0})}},
        {"stamp < 0", {on(STAMP, C::Less, std::int64_t{0})}},
        {"weight > 5.5", {on(WEIGHT, C::Greater, 5.5)}},
        {"mass <= 12.40", {on(MASS, C::LessOrEqual, std::int64_t{1240})}},
        {"name >= a and stamp <> 0", {on(NAME, C::GreaterOrEqual, std::string("a")), on(STAMP, C::NotEqual, std::int64_t{0})}},
    };
}

// The same cursor reads on both stores, compared row for row: every order
// and filter paged both ways, from every row's place and from places no row
// holds, located, and read by rowid.
TEST_F(ServerStore, ACursorReadsTheSamePagesOnBothStores)
{
    LocalStore local;
    auto conn = connect();
    ASSERT_TRUE(conn);
    ServerTable table(*conn, kSheep);
    ASSERT_TRUE(table.create()) << conn->errorText();
    ASSERT_NO_FATAL_FAILURE(fillBoth(local, table, *conn));
    const auto mine = local.cursor();
    KeysetCursor theirs(table);
    for (KeysetCursor* c : {mine.get(), &theirs}) c->setColumns(everyColumn());
    const std::vector<std::string> locatedNames{"", "MAC", "mac b", "zo", "ZOË", "\xc3\xa9", "~", "_", "A_"};
    for (const CursorOrder& order : cursorOrders()) {
        for (KeysetCursor* c : {mine.get(), &theirs}) c->setOrder(order.terms, order.key);
        for (const CursorFilter& filter : cursorFilters()) {
            SCOPED_TRACE(std::string(order.what) + ", filter " + filter.what);
            for (KeysetCursor* c : {mine.get(), &theirs}) c->setConditions(filter.conditions);
            for (const bool forward : {true, false}) {
                SCOPED_TRACE(forward ? "forward" : "back");
                const auto expected = pagesOf(*mine, order.terms, forward, 20);
                if (filter.conditions.empty()) {
                    EXPECT_EQ(expected.size(), order.key == NAMESTAMPK ? 19u : 20u);
                }
                for (const int size : {1, 4}) {
                    const auto rows = pagesOf(theirs, order.terms, forward, size);
                    EXPECT_EQ(rowidsOf(rows), rowidsOf(expected)) << "pages of " << size;
                    EXPECT_TRUE(std::equal(rows.begin(), rows.end(), expected.begin(), expected.end(),
                                           [](const CursorRow& a, const CursorRow& b) { return a.values == b.values; }));
                }
                // Places, within no filter and within one that leaves out a run.
                if (filter.conditions.size() != 0 && std::string(filter.what) != "name <> abel") continue;
                // From each row's place on, and from just past it (before it
                // along the walk back).
                for (const CursorRow& row : expected) {
                    for (const std::int64_t shift : {0, 1}) {
                        std::vector<SqlValue> at = placeOf(order.terms, row);
                        at.back() = row.rowid + shift;
                        for (const auto position : {KeysetCursor::Position::From, KeysetCursor::Position::After})
                            EXPECT_EQ(rowidsOf(theirs.page(forward, position, at, 3)),
                                      rowidsOf(mine->page(forward, position, at, 3)))
                                << "from the place of " << row.rowid << " shifted " << shift;
                    }
                }
            }
            for (const std::string& name : locatedNames)
                for (const bool ascending : {true, false}) {
                    const auto a = mine->locate(NAMEC, ascending, name);
                    const auto b = theirs.locate(NAMEC, ascending, name);
                    EXPECT_EQ(a ? a->rowid : 0, b ? b->rowid : 0) << "located " << name << (ascending ? " up" : " down");
                }
            for (const std::int64_t stamp : {-2, 0, 3}) {
                const auto a = mine->locate(STAMPC, true, stamp);
                const auto b = theirs.locate(STAMPC, true, stamp);
                EXPECT_EQ(a ? a->rowid : 0, b ? b->rowid : 0) << "located stamp " << stamp;
            }
            EXPECT_EQ(theirs.allRowids(), mine->allRowids());
            for (const std::int64_t rowid : {0, 1, 4, 6, 11, 20, 21})
                EXPECT_EQ(theirs.row(rowid).has_value(), mine->row(rowid).has_value()) << "row " << rowid;
        }
    }
}

// Every page along a key is an index scan without a sort (a unique key's
// too when more terms follow it), also within an equality filter on the
// key's first component, and the cursor's queries are prepared once.
TEST_F(ServerStore, EveryCursorPageAlongAKeySeeksOnItsIndex)
{
    auto conn = connect();
    ASSERT_TRUE(conn);
    ServerTable table(*conn, kSheep);
    ASSERT_TRUE(table.create()) << conn->errorText();
    for (const Sheep& s : flock()) ASSERT_TRUE(table.insert(&s));
    ASSERT_TRUE(conn->exec("SET enable_seqscan = off; SET enable_bitmapscan = off; SET enable_sort = off"));
    const Sheep probe = flock()[14];
    const std::vector<SqlValue> values{std::int64_t{probe.numb}, probe.code, probe.name, std::int64_t{probe.stamp}};
    for (const CursorOrder& order : cursorOrders()) {
        if (order.key < 0) continue;
        const KeyComponent& lead = kKeys[order.key].components[0];
        for (const bool held : {false, true}) {
            CursorQuery query;
            query.columns = everyColumn();
            query.terms = order.terms;
            query.key = order.key;
            if (held) query.conditions.emplace_back(FieldId{lead.field}, Compare::Equal, values[static_cast<std::size_t>(lead.field)]);
            std::vector<SqlValue> at;
            for (const CursorTerm& t : order.terms) at.push_back(values[static_cast<std::size_t>(t.column)]);
            at.emplace_back(std::int64_t{15});
            for (const bool forward : {true, false})
                for (const auto position : {KeysetPosition::Start, KeysetPosition::After, KeysetPosition::From})
                    for (const auto& q : table.cursorPageSql(query, forward, position)) {
                        SCOPED_TRACE(q.sql);
                        std::vector<SqlValue> binds;
                        for (const CursorCondition& c : query.conditions) binds.push_back(c.value);
                        binds.insert(binds.end(), at.begin(), at.begin() + static_cast<std::ptrdiff_t>(q.positionValues));
                        binds.emplace_back(std::int64_t{3});
                        const auto plan = conn->query("EXPLAIN (COSTS OFF) " + q.sql, binds);
                        ASSERT_TRUE(plan) << conn->errorText();
                        std::string text;
                        for (const SqlRow& row : *plan) text += std::get<std::string>(row.front()) + "\n";
                        EXPECT_NE(text.find("Index Scan"), std::string::npos) << text;
                        EXPECT_EQ(text.find("Sort"), std::string::npos) << text;
                    }
        }
    }
    KeysetCursor cursor(table);
    cursor.setColumns(everyColumn());
    const std::vector<CursorTerm> terms{{NAMEC, false}, {STAMPC, true}};
    cursor.setOrder(terms, NAMESTAMPK);
    pagesOf(cursor, terms, true, 3);
    const std::size_t prepared = conn->preparedCount();
    const std::int64_t queries = cursor.queriesRun();
    pagesOf(cursor, terms, true, 3);
    EXPECT_EQ(conn->preparedCount(), prepared);
    EXPECT_EQ(cursor.queriesRun(), 2 * queries);
}

TEST_F(ServerStore, AScanOfATableTheServerCannotReadFailsAndSaysWhy)
{
    auto conn = connect();
    ASSERT_TRUE(conn);
    ServerTable missing(*conn, kSheep);
    const FieldId fields[] = {FieldId{NAME}};
    int rows = 0;
    EXPECT_EQ(scanTable(missing, kSheep, fields, [&](const ScanRow&) { ++rows; }), ErrorCode::DataError);
    EXPECT_EQ(rows, 0);
    EXPECT_NE(ErrorManager::lastError().text.find("does not exist"), std::string::npos) << ErrorManager::lastError().text;
}

// A commit waits for the server's log once, whatever schemas its
// transaction wrote, and not at all when it wrote nothing; no commit needs a
// super-journal.
TEST_F(ServerStore, ACommitThatWroteWaitsForTheServersLogOnceAndOneThatOnlyReadNotAtAll)
{
    SyncWatch watch;
    auto conn = connect();
    ASSERT_TRUE(conn);
    conn->setRun(4000000000u - static_cast<std::uint32_t>(::getpid()), false);
    ASSERT_TRUE(conn->ensureProgramAndWorkSchemas()) << conn->errorText();
    const TableDecl* tables[] = {&kSheep, &kWorkSheep};
    ASSERT_TRUE(conn->createTables(tables)) << conn->errorText();
    const Sheep one = flock()[0];
    std::uint32_t next = 1;
    struct Step {
        const char* what;
        Writes writes;
        std::vector<const TableDecl*> written;
        bool committed;
        int syncs;
    };
    watch.reset();
    for (const Step& step : {Step{"the data set and the run's work table", Writes::DataSet, {&kSheep, &kWorkSheep}, true, 1},
                             Step{"nothing, only reads", Writes::DataSet, {}, true, 0},
                             Step{"a work table alone", Writes::WorkOnly, {&kWorkSheep}, true, 1},
                             Step{"the data set, then taken back", Writes::DataSet, {&kSheep}, false, 0}}) {
        SCOPED_TRACE(step.what);
        const int before = watch.syncs();
        ASSERT_TRUE(conn->begin(step.writes)) << conn->errorText();
        EXPECT_TRUE(conn->table(kSheep).count());
        for (const TableDecl* d : step.written) {
            // In a savepoint of its own, as a nested scope writes.
            ASSERT_TRUE(conn->begin());
            Sheep s = one;
            s.numb = next++;
            s.code = "S" + std::to_string(s.numb);
            ASSERT_GT(conn->table(*d).insert(&s).value_or(0), 0) << conn->errorText();
            ASSERT_TRUE(conn->commit()) << conn->errorText();
        }
        if (step.committed) {
            ASSERT_TRUE(conn->commit()) << conn->errorText();
        } else {
            conn->rollback();
        }
        EXPECT_EQ(watch.syncs() - before, step.syncs);
    }
    EXPECT_EQ(watch.superJournals(), 0);
    EXPECT_TRUE(conn->dropWorkSchema()) << conn->errorText();
}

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

// Whether a record is inserted alone, in a block binding every column or in
// one binding a few, each value is stored as the store keeps it: a text
// without its trailing blanks and cut to its field (a memo whole), numbers
// to their last bit, a decimal rounded to its places, a column left out empty.
TEST_F(ServerStore, EveryWayOfInsertingStoresAValueAsTheStoreKeepsIt)
{
    auto conn = connect();
    ASSERT_TRUE(conn);
    ServerTable table(*conn, kSheep);
    ASSERT_TRUE(table.create()) << conn->errorText();
    const auto given = [](std::uint32_t numb) {
        std::vector<Sheep> out(3);
        out[0].name = "a name longer than twenty letters";
        out[0].stamp = std::numeric_limits<std::int32_t>::min();
        out[0].mass = Decimal::fromUnits(12345, 3);
        out[0].weight = -0.1;
        out[0].remarks = std::string(300, 'r') + "  ";
        // Every other value of the second empty.
        out[1].weight = -0.0;
        out[2].name = "  ";
        out[2].stamp = -1;
        out[2].mass = Decimal::fromUnits(-5, 3);
        out[2].weight = 1e300;
        out[2].remarks = "x";
        const std::string n = std::to_string(numb);
        out[0].code = "A" + n + "   ";
        out[1].code = "B" + n;
        out[2].code = "C\u00e9" + n + " ";
        for (std::size_t i = 0; i < out.size(); ++i) out[i].numb = numb + static_cast<std::uint32_t>(i);
        out[2].numb = std::numeric_limits<std::uint32_t>::max() - numb;
        return out;
    };
    const auto expected = [](Sheep s, bool all) {
        s.code = std::string(clip(s.code));
        s.name = std::string(clip(s.name.substr(0, std::min<std::size_t>(s.name.size(), 20))));
        s.mass = s.mass.rounded(2);
        s.remarks = std::string(clip(s.remarks));
        if (!all) {
            s.stamp = 0;
            s.mass = Decimal::fromUnits(0, 2);
            s.weight = 0;
        }
        return s;
    };
    ASSERT_TRUE(conn->begin());
    std::vector<std::pair<Sheep, bool>> written;
    for (const Sheep& s : given(1)) {
        ASSERT_GT(table.insert(&s).value_or(0), 0) << conn->errorText();
        written.emplace_back(s, true);
    }
    // The number, code, name and remarks only.
    const std::vector<int> few = {0, 1, 2, 6};
    for (const bool all : {true, false}) {
        const std::vector<Sheep> block = given(all ? 10 : 20);
        std::vector<const void*> records;
        for (const Sheep& s : block) {
            records.push_back(&s);
            written.emplace_back(s, all);
        }
        ASSERT_TRUE(table.insertBlock(records, all ? nullptr : &few)) << conn->errorText();
    }
    ASSERT_TRUE(conn->commit()) << conn->errorText();
    std::int64_t rowid = 0;
    for (const auto& [s, all] : written) {
        SCOPED_TRACE(s.code);
        Sheep back;
        ASSERT_EQ(table.read(++rowid, &back), StoreOutcome::Done);
        expectSameSheep(back, expected(s, all));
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

// A child forked while a connection is open shares its session on the
// server: the child's use of it is refused without a word sent there, and its
// end leaves the parent's session, with its open transaction, as it was.
TEST_F(ServerStore, AForkedChildCannotUseItsParentsConnectionNorEndIt)
{
    auto conn = connect();
    ASSERT_TRUE(conn);
    ServerTable sheep(*conn, kSheep);
    ASSERT_TRUE(sheep.create()) << conn->errorText();
    ASSERT_TRUE(conn->begin()) << conn->errorText();
    ASSERT_GT(sheep.insert(&flock()[0]).value_or(0), 0) << conn->errorText();
    const pid_t child = ::fork();
    if (child == 0) {
        const bool refused = !conn->query("SELECT 42") && conn->lost()
                             && conn->errorText().find("process that opened it") != std::string::npos
                             && !sheep.count() && !conn->exec("ROLLBACK") && !conn->commit();
        conn.reset();
        ::_exit(refused ? 0 : 1);
    }
    ASSERT_GT(child, 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the child's use was not refused";
    EXPECT_FALSE(conn->lost());
    const Sheep second = flock()[1];
    EXPECT_GT(sheep.insert(&second).value_or(0), 0) << conn->errorText();
    EXPECT_EQ(conn->query("SELECT 42").value_or(std::vector<SqlRow>{}).size(), 1u) << conn->errorText();
    ASSERT_TRUE(conn->commit()) << conn->errorText();
    auto other = connect();
    ASSERT_TRUE(other);
    EXPECT_EQ(other->table(kSheep).count(), 2);
}

// A table of the data set or of the program gone from the server (dropped
// behind the program's back) fails the reads and writes of it, on the
// connection that used it and on a new one alike, and is never made again
// empty; only the run's work tables are made as they are first used.
TEST_F(ServerStore, ADataSetTableGoneFailsItsReadsAndIsNeverMadeAgainEmpty)
{
    const StoreChoice choice{StoreKind::Server, address_};
    std::string error;
    auto db = Database::open({}, choice, nullptr, OpenMode::Existing, &error, 9);
    ASSERT_TRUE(db) << error;
    const TableDecl* kept[] = {&kSheep, &kProgramSheep};
    ASSERT_TRUE(db->createTables(kept)) << db->errorText();
    ScriptedUserPort port;
    ErrorManager errors(port);
    const auto insertInto = [](DataContext& ctx, const TableDecl& decl) {
        TableManager& t = ctx.manager(decl);
        *static_cast<Sheep*>(t.record()) = flock()[0];
        return t.tryInsert();
    };
    DataContext used(*db, errors);
    for (const TableDecl* d : kept) ASSERT_EQ(insertInto(used, *d), 0) << db->errorText();

    auto other = connect();
    ASSERT_TRUE(other);
    for (const TableDecl* d : kept) ASSERT_TRUE(other->exec("DROP TABLE " + other->table(*d).qualifiedName()));
    auto fresh = Database::open({}, choice, nullptr, OpenMode::Existing, &error, 9);
    ASSERT_TRUE(fresh) << error;
    DataContext unused(*fresh, errors);
    for (DataContext* ctx : {&used, &unused}) {
        for (const TableDecl* d : kept) {
            EXPECT_EQ(ctx->manager(*d).recordCount(), -1) << d->label;
            EXPECT_NE(insertInto(*ctx, *d), 0) << d->label;
        }
    }
    for (const TableDecl* d : kept) {
        const auto there = other->query("SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                                        "WHERE n.nspname = $1 AND c.relname = $2",
                                        {other->table(*d).schema(), std::string(d->label)});
        ASSERT_TRUE(there) << other->errorText();
        EXPECT_TRUE(there->empty()) << d->label << " was made again";
    }

    EXPECT_EQ(insertInto(unused, kWorkSheep), 0) << fresh->errorText();
    EXPECT_EQ(unused.manager(kWorkSheep).recordCount(), 1);
    EXPECT_TRUE(other->exec("DROP SCHEMA IF EXISTS vlk_work_9 CASCADE"));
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

    // The same through the data set's front, which the program opens: a
    // refused password says the user is to be asked, a missing data set
    // does not, and only a data set being created makes its schema.
    StoreChoice choice{StoreKind::Server, address_};
    bool wanted = false;
    std::string error;
    EXPECT_FALSE(Database::open({}, choice, &wrong, OpenMode::Existing, &error, 0, &wanted));
    EXPECT_TRUE(wanted);
    EXPECT_NE(error.find("refused the password"), std::string::npos) << error;
    EXPECT_EQ(error.find("not-the-password"), std::string::npos) << error;
    choice.server = missing;
    EXPECT_FALSE(Database::open({}, choice, nullptr, OpenMode::Existing, &error, 0, &wanted));
    EXPECT_FALSE(wanted);
    EXPECT_NE(error.find("schema no_such_flock does not exist"), std::string::npos) << error;
    auto made = Database::open({}, choice, nullptr, OpenMode::CreateData, &error);
    ASSERT_TRUE(made) << error;
    EXPECT_TRUE(made->onServer());
    const TableDecl* sheepTable[] = {&kSheep};
    ASSERT_TRUE(made->createTables(sheepTable)) << made->errorText();
    // Its records are the table manager's there, the rowid of an insert told as on the data folder's store.
    ScriptedUserPort port;
    ErrorManager errors(port);
    {
        DataContext ctx(*made, errors);
        TableManager& sheep = ctx.manager(kSheep);
        *static_cast<Sheep*>(sheep.record()) = flock()[3];
        ASSERT_EQ(sheep.tryInsert(), 0) << made->errorText();
        EXPECT_GT(sheep.currentRowid(), 0);
        EXPECT_EQ(made->lastInsertRowid(), sheep.currentRowid());
        EXPECT_EQ(sheep.recordCount(), 1);
    }
    EXPECT_TRUE(Database::open({}, choice, nullptr, OpenMode::Existing, &error)) << error;
    EXPECT_EQ(made->exec("DROP SCHEMA no_such_flock CASCADE"), 0);
}

}  // namespace
}  // namespace vlk
