// The table SQL on a database server against plain libpq, on the 100,000
// animal records bench_tables walks on the data folder's database.
//
// Each server benchmark has a twin that does the same reads and writes with
// hand-prepared statements on a plain libpq connection, reading every column
// of every row by its type; the ratio printed after the table is the server
// store's overhead (records filled from rows, statements found by their SQL,
// values bound as text).
//
// It needs a server: start the tests' private one and point at it,
//   bash scripts/testserver.sh start build/dev/testserver
//   export VLK_TEST_SERVER=build/dev/testserver/server.ini PGPASSFILE=build/dev/testserver/pgpass
//   build/dev/bench/bench_serverstore
//   bash scripts/testserver.sh stop build/dev/testserver
#include <benchmark/benchmark.h>
#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "animalfill.h"
#include "benchfolder.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "ratioreporter.h"
#include "runtime/bulkinsert.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/keysetcursor.h"
#include "runtime/scripteduserport.h"
#include "runtime/serverconnection.h"
#include "runtime/servertable.h"
#include "runtime/storechoice.h"
#include "runtime/storecopy.h"
#include "runtime/tablesql.h"
#include "runtime/writescope.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

// Times walks, single fetches, inserts, work table inserts and cursor pages on the server store,
// and sets them beside plain libpq doing the same work. One shared Fixture fills a database in a
// folder, copies its animals to a schema of this process and holds the connections the benchmarks
// borrow. The plain side takes its walk and page SQL from the store itself, so that both sides put
// the same queries to the server. The checks made along the way end the process through giveUp,
// since a time taken over failed work would mislead. The main function pairs the benchmark names
// for the ratios.
const int kAnimals = bench::kAnimalRecords;
// Rows asked for by one walk query. Walking 100,000 animals therefore takes at least 1,000 pages,
// and one more empty read that ends the walk.
constexpr int kPage = 100;

std::string iden(int i)
{
    return bench::animalIden(i);
}

// std::exit unwinds no stack, so the caller's locals are not destroyed, while a finished static
// such as the fixture is. Being noreturn, it can also stand at the end of a function that must
// give a value, as in cursorQuery.
[[noreturn]] void giveUp(const std::string& why)
{
    std::fprintf(stderr, "bench_serverstore: %s\n", why.c_str());
    std::exit(1);
}

// Members are destroyed in reverse order of declaration, so each stands after what it was built
// on: the error manager after its port, a context after its database, the table after its
// connection, and the databases after the folder. Keep that order when adding one.
struct Fixture {
    bench::BenchFolder folder{"server"};
    ScriptedUserPort port;
    ErrorManager errors{port};
    std::unique_ptr<Database> db;
    std::unique_ptr<DataContext> ctx;
    std::unique_ptr<ServerConnection> conn;
    std::unique_ptr<ServerTable> table;
    // The same data set through the engine: the table manager on a
    // connection the program opens it with.
    std::unique_ptr<Database> serverDb;
    std::unique_ptr<DataContext> serverCtx;
    // A run of its own, for the work tables a compile fills.
    std::uint32_t run = 0;
    std::unique_ptr<Database> workDb;
    std::unique_ptr<DataContext> workCtx;
    // A bare libpq handle that no member frees; the destructor closes it with PQfinish.
    PGconn* plain = nullptr;

    // The order matters: the schema must exist before the copy, the local database must be filled
    // before it is copied, and the engine's databases are opened as existing ones, after the copy
    // has put the animals there.
    Fixture()
    {
        const char* file = std::getenv("VLK_TEST_SERVER");
        if (!file) giveUp("VLK_TEST_SERVER names no server (see the head of bench_serverstore.cpp)");
        std::string error;
        const auto choice = readStoreChoice(std::filesystem::path(file), &error);
        // A file that reads well but chooses another kind of store is turned down too; the error
        // text is then whatever the read left in it.
        if (!choice || choice->kind != StoreKind::Server) giveUp(file + std::string(" names no server: ") + error);
        ServerAddress address = choice->server;
        // The process number keeps two runs at the same time on one machine out of each other's
        // schema.
        address.schema = "bench_" + std::to_string(::getpid());
        ServerOpenFailure failure;
        conn = ServerConnection::open(address, nullptr, &failure, true);
        // Without a connection the reason stands in the failure record; with one, a refused schema
        // is explained by the connection itself.
        if (!conn || !conn->createSchema()) giveUp(conn ? conn->errorText() : failure.text);
        table = std::make_unique<ServerTable>(*conn, ADATA01A_decl);

        db = Database::open({folder.dir / "data.db", {}, {}, false}, OpenMode::CreateData, &error);
        if (!db) giveUp(error);
        ctx = std::make_unique<DataContext>(*db, errors);
        bench::fillAnimalRecords(*db, *ctx);
        // Only the animal table is copied; a benchmark that reads another table needs it added
        // here.
        const TableDecl* tables[] = {&ADATA01A_decl};
        if (!copyToServer(*db, *conn, tables, nullptr, &error)) giveUp(error);
        // Gives the planner statistics on the rows just copied. Without them it could choose its
        // plans from rough estimates, and the times would change once the server gathered
        // statistics by itself.
        conn->exec("ANALYZE " + table->qualifiedName());
        serverDb = Database::open({}, StoreChoice{StoreKind::Server, address}, nullptr, OpenMode::Existing, &error);
        if (!serverDb) giveUp(error);
        serverCtx = std::make_unique<DataContext>(*serverDb, errors);
        // Gives a run number from 900000 to 999999: process 1234567 leaves 34567 and becomes run
        // 934567. The destructor works out the work schema's name from the same number, so it must
        // not change afterwards.
        run = 900000 + static_cast<std::uint32_t>(::getpid() % 100000);
        workDb = Database::open({}, StoreChoice{StoreKind::Server, address}, nullptr, OpenMode::Existing, &error, run);
        if (!workDb) giveUp(error);
        workCtx = std::make_unique<DataContext>(*workDb, errors);

        // Kept in a named local because the array below holds only a pointer to its text, which
        // must last until the connection call. It hides the user port member of the same name.
        const std::string port = std::to_string(address.port);
        // Two parallel arrays, each ended by a null pointer. No password is passed, so libpq looks
        // for one in its usual places, such as the file PGPASSFILE names.
        const char* keys[] = {"host", "port", "dbname", "user", nullptr};
        const char* values[] = {address.host.c_str(), port.c_str(), address.database.c_str(), address.user.c_str(), nullptr};
        plain = PQconnectdbParams(keys, values, 0);
        // libpq gives back a connection object even when connecting fails, so the status has to be
        // tested, and the message is read from that same object.
        if (PQstatus(plain) != CONNECTION_OK) giveUp(PQerrorMessage(plain));
    }
    ~Fixture()
    {
        // Each context goes before the database it was built on, and both databases before the
        // schemas are dropped: a session still holding a lock on a table there would keep DROP
        // waiting.
        serverCtx.reset();
        serverDb.reset();
        workCtx.reset();
        workDb.reset();
        conn->exec("DROP SCHEMA IF EXISTS " + sqlName(serverWorkSchema(run)) + " CASCADE");
        // The plain session ends before the animals' schema goes, for the same reason. The
        // connection that issues both drops is closed last, as a member.
        PQfinish(plain);
        conn->exec("DROP SCHEMA " + conn->schemaSql() + " CASCADE");
    }
};

Fixture& fixture()
{
    // Built at the first call and kept until the process ends. The library may call a benchmark
    // function several times to settle its iteration count, and the fill and copy must not be
    // repeated for each. Benchmarks ask for it ahead of their timed loop, so the building is not
    // counted.
    static Fixture f;
    return f;
}

// Every column of a plain row read by its type, texts copied out, as a
// record is filled.
struct TypedRow {
    // All three vectors are as long as the row is wide and are indexed by column. A column writes
    // only the vector of its own type; its places in the other two mean nothing.
    std::vector<std::int64_t> numbers;
    std::vector<double> reals;
    std::vector<std::string> texts;
    void read(const PGresult* r, int row)
    {
        // Sizing to the same width again allocates nothing, so a TypedRow kept across rows pays
        // for its vectors once, and its strings reuse their room.
        const int n = PQnfields(r);
        numbers.resize(static_cast<std::size_t>(n));
        reals.resize(static_cast<std::size_t>(n));
        texts.resize(static_cast<std::size_t>(n));
        for (int c = 0; c < n; ++c) {
            // The pointer belongs to the result and ends with PQclear, which is why texts are
            // copied out. For a NULL libpq gives an empty string of length 0, so it is read as 0
            // or as an empty text.
            const char* v = PQgetvalue(r, row, c);
            // The type number comes from the result itself, so the reader needs no table
            // declaration. Types not listed fall to the default and are kept as text.
            switch (PQftype(r, c)) {
            case 20: numbers[static_cast<std::size_t>(c)] = std::strtoll(v, nullptr, 10); break;
            case 701: reals[static_cast<std::size_t>(c)] = std::strtod(v, nullptr); break;
            default: texts[static_cast<std::size_t>(c)].assign(v, static_cast<std::size_t>(PQgetlength(r, row, c)));
            }
        }
    }
};

// The caller owns the result and must clear it, even when the statement failed. The statement must
// have been prepared on this same connection, as prepared names belong to a session.
PGresult* runPlain(PGconn* c, const char* name, const std::vector<std::string>& params)
{
    std::vector<const char*> values;
    for (const std::string& p : params) values.push_back(p.c_str());
    // No lengths or formats are given, so every value is a null-terminated text. The closing 0
    // asks for text results, which TypedRow::read depends on when it parses digits.
    return PQexecPrepared(c, name, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0);
}

// Queues a prepared statement on a connection in pipeline mode.
void sendPlain(PGconn* c, const char* name, const std::vector<std::string>& params)
{
    std::vector<const char*> values;
    for (const std::string& p : params) values.push_back(p.c_str());
    // Success here means only that the statement was queued. An error from the server shows later,
    // when PQgetResult is read.
    if (!PQsendQueryPrepared(c, name, static_cast<int>(values.size()), values.data(), nullptr, nullptr, 0))
        giveUp(std::string("a plain insert was not sent: ") + PQerrorMessage(c));
}

// A benchmark function can run more than once on the one plain connection, and preparing a name
// already taken is an error, so the old statement is dropped first. The first time there is none
// and DEALLOCATE fails; its result is ignored. Call this outside a transaction, which that failure
// would abort.
void preparePlain(PGconn* c, const char* name, const std::string& sql)
{
    PQclear(PQexec(c, ("DEALLOCATE " + std::string(name)).c_str()));
    // No parameter types are given, so the server infers them from where each placeholder stands.
    PQclear(PQprepare(c, name, sql.c_str(), 0, nullptr));
}

// Indexed by the number captured with each walk benchmark: 0 is the number order, 1 the flock
// order.
const KeyId kWalks[] = {ADAMD::ANIMNUMBK, ADAMD::FLKNUMBK};

// Pages by position and not by offset: each query starts just past the last row of the page
// before, so late pages do not read the earlier rows again.
void BM_WalkServer(benchmark::State& state, int walk)
{
    Fixture& f = fixture();
    const int key = kWalks[walk].index;
    auto record = makeRecord(ADATA01A_decl);
    for (auto _ : state) {
        // Empty for the first page, which passes a null position and so starts at the beginning of
        // the order.
        std::optional<std::vector<SqlValue>> after;
        int n = 0;
        for (;;) {
            // The callback overwrites this for each row, so after the walk it holds the rowid of
            // the page's last row.
            std::int64_t last = 0;
            const int got = f.table->walk(key, true, {}, after ? &*after : nullptr, kPage, record.get(),
                                          [&](std::int64_t rowid) { last = rowid; });
            if (got <= 0) break;
            n += got;
            // Must run before the record is used again: the position is made from the record as
            // the page left it, together with the last rowid.
            after = f.table->positionOf(key, record.get(), last);
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK_CAPTURE(BM_WalkServer, number, 0)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same walk through the table manager on the server data set.
void BM_WalkEngineServer(benchmark::State& state, int walk)
{
    Fixture& f = fixture();
    auto animals = f.serverCtx->access<ADATA01A>();
    for (auto _ : state) {
        // Set again on every pass, since the pass before ended at the last record. The count check
        // below would stop the run if a pass did not start over.
        animals->setOrder(kWalks[walk]);
        int n = 0;
        while (animals->next() == 0) ++n;
        if (n != kAnimals) giveUp("the engine's walk read " + std::to_string(n) + " records");
    }
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK_CAPTURE(BM_WalkEngineServer, number, 0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_WalkEngineServer, flock, 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_WalkServer, flock, 1)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same queries, page after page, each row read by type; the position
// taken from the last row's columns.
void BM_WalkPlain(benchmark::State& state, int walk)
{
    Fixture& f = fixture();
    const int key = kWalks[walk].index;
    // The opening page has one statement without a position. Later pages may take several, because
    // going past a position in a key of more than one part can be split into ranges.
    const auto first = f.table->walkSql(key, true, 0, false);
    const auto next = f.table->walkSql(key, true, 0, true);
    preparePlain(f.plain, "w0", first.front());
    for (std::size_t i = 0; i < next.size(); ++i) preparePlain(f.plain, ("w" + std::to_string(i + 1)).c_str(), next[i]);
    // Where the key's components and the rowid stand in a row.
    const KeyDecl& k = ADATA01A_decl.keys[static_cast<std::size_t>(key)];
    // A result row holds the rowid in column 0 and the declared columns after it, so declared
    // column c stands at c + 1. For a field with several elements the first one is taken.
    const auto columns = declaredColumns(ADATA01A_decl);
    std::vector<int> at;
    for (const KeyComponent& kc : k.components)
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (columns[c].field == kc.field && columns[c].element == 0) at.push_back(static_cast<int>(c) + 1);
    // Equal keys need the rowid as the last part of the position. Without it, a page ending among
    // animals of one flock could not say which of them had been read.
    if (!k.unique()) at.push_back(0);
    TypedRow row;
    for (auto _ : state) {
        int n = 0;
        std::vector<std::string> position;
        // Goes on as long as some query of the page found rows; when all of them come back empty,
        // the walk is over.
        for (bool more = true; more;) {
            more = false;
            // The opening page has just its one query. Later pages try the statements in turn,
            // starting again from the first for each new position.
            for (std::size_t q = 0; q < (position.empty() ? 1 : next.size()); ++q) {
                // How many position values this query binds. A lone query takes them all; of
                // several, each takes one fewer than the one before. With two values and two
                // queries, the first binds both to finish the equal first values, and the second
                // binds one to go past them.
                const std::size_t bound = position.empty() ? 0 : next.size() == 1 ? position.size() : position.size() - q;
                std::vector<std::string> params(position.begin(), position.begin() + static_cast<std::ptrdiff_t>(bound));
                // The page size is always the last parameter, after the position values.
                params.push_back(std::to_string(kPage));
                // w0 is the opening query and w1 onwards are the later ones, so query q has the
                // name w followed by q + 1.
                PGresult* r = runPlain(f.plain, position.empty() ? "w0" : ("w" + std::to_string(q + 1)).c_str(), params);
                const int rows = PQntuples(r);
                for (int i = 0; i < rows; ++i) row.read(r, i);
                if (rows > 0) {
                    // Copied while the result is still there, as PQgetvalue points into it. It
                    // must be filled before the PQclear below.
                    std::vector<std::string> last;
                    for (const int c : at) last.emplace_back(PQgetvalue(r, rows - 1, c));
                    n += rows;
                    PQclear(r);
                    position = std::move(last);
                    more = true;
                    // One query's rows make the page, even when fewer than kPage. The next round
                    // carries on from the new position, so nothing is lost by stopping here.
                    break;
                }
                PQclear(r);
            }
        }
        benchmark::DoNotOptimize(n);
    }
    state.SetItemsProcessed(state.iterations() * kAnimals);
}
BENCHMARK_CAPTURE(BM_WalkPlain, number, 0)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_WalkPlain, flock, 1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FetchServer(benchmark::State& state)
{
    Fixture& f = fixture();
    auto record = makeRecord(ADATA01A_decl);
    auto& rec = *static_cast<ADATA01A::Record*>(record.get());
    // The plain twin uses the same seed and the same draw, so both look up the same animals in the
    // same order.
    std::mt19937 rng(7);
    for (auto _ : state) {
        // The draw runs from 0 to kAnimals - 1, and adding one gives the animal numbers from 1 to
        // kAnimals.
        const int i = static_cast<int>(rng() % kAnimals) + 1;
        // Flock and ident are both parts of the key being fetched. Animal 10, for example, is
        // looked for in flock 3. They are set anew on each pass because the fetch uses this same
        // record.
        rec.HRDNUMB = static_cast<std::uint16_t>(i % 7);
        rec.IDENNUMB = iden(i);
        benchmark::DoNotOptimize(f.table->fetch(ADAMD::FLKIDENNUMBK.index, record.get()));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FetchServer);

void BM_FetchEngineServer(benchmark::State& state)
{
    bench::fetchRandomAnimals(state, *fixture().serverCtx);
}
BENCHMARK(BM_FetchEngineServer);

void BM_FetchPlain(benchmark::State& state)
{
    Fixture& f = fixture();
    // Both sides are folded to lower case under the C collation, so the ident is matched whatever
    // its letter case. The cast gives the parameter a text type, which a collation needs.
    preparePlain(f.plain, "f",
                 "SELECT * FROM " + f.table->qualifiedName()
                     + " WHERE \"HRDNUMB\" = $1 AND lower(\"IDENNUMB\" COLLATE \"C\") = lower($2::text COLLATE \"C\") LIMIT 1");
    TypedRow row;
    std::mt19937 rng(7);
    for (auto _ : state) {
        const int i = static_cast<int>(rng() % kAnimals) + 1;
        PGresult* r = runPlain(f.plain, "f", {std::to_string(i % 7), iden(i)});
        // Reading the whole row belongs to the timed work, as the store fills a whole record.
        if (PQntuples(r) == 1) row.read(r, 0);
        PQclear(r);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FetchPlain);

// Held to the number of animals, so that a small data set does not spend its time on inserts.
const int kInserts = std::min(2000, kAnimals);

// New animals numbered past the others, in one transaction taken back.
void BM_InsertServer(benchmark::State& state)
{
    Fixture& f = fixture();
    auto record = makeRecord(ADATA01A_decl);
    auto& rec = *static_cast<ADATA01A::Record*>(record.get());
    for (auto _ : state) {
        // The transaction is rolled back on each pass, so every pass can insert the same numbers,
        // 100001 to 102000 at 100,000 animals, and the walks still find only the loaded ones.
        f.conn->begin();
        for (int i = 1; i <= kInserts; ++i) {
            rec.ANIMNUMB = static_cast<std::uint32_t>(kAnimals + i);
            rec.HRDNUMB = static_cast<std::uint16_t>(i % 7);
            rec.IDENNUMB = iden(kAnimals + i);
            // An insert that gives no value counts as 0 and is treated as a failure; success is a
            // number above 0.
            if (f.table->insert(record.get()).value_or(0) <= 0) giveUp("an insert failed: " + f.conn->errorText());
        }
        f.conn->rollback();
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}
BENCHMARK(BM_InsertServer)->Unit(benchmark::kMillisecond);

void BM_InsertEngineServer(benchmark::State& state)
{
    Fixture& f = fixture();
    auto animals = f.serverCtx->access<ADATA01A>();
    for (auto _ : state) {
        // The engine's counterpart of begin. Leaving it unstarted would let each insert stand
        // alone, so this is checked before the first row.
        WriteScope scope(*f.serverDb);
        if (!scope.started()) giveUp(scope.errorText());
        for (int i = 1; i <= kInserts; ++i) {
            animals->clear();
            animals.rec().ANIMNUMB = static_cast<std::uint32_t>(kAnimals + i);
            animals.rec().HRDNUMB = static_cast<std::uint16_t>(i % 7);
            animals.rec().IDENNUMB = iden(kAnimals + i);
            if (animals->tryInsert() != 0) giveUp("an engine insert failed: " + f.serverDb->errorText());
        }
        // Taken back on purpose: a commit would leave rows that the walk's count check and the
        // next pass would run into.
        scope.rollback();
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}
BENCHMARK(BM_InsertEngineServer)->Unit(benchmark::kMillisecond);

void BM_InsertPlain(benchmark::State& state)
{
    Fixture& f = fixture();
    const auto columns = declaredColumns(ADATA01A_decl);
    std::string cols;
    std::string params;
    // Builds the column list and the placeholders side by side. Placeholders count from 1, so
    // column i is bound to the value at index i in the list below.
    for (std::size_t i = 0; i < columns.size(); ++i) {
        cols += (i ? ", " : "") + sqlName(columns[i].name);
        params += (i ? ", $" : "$") + std::to_string(i + 1);
    }
    preparePlain(f.plain, "i", "INSERT INTO " + f.table->qualifiedName() + " (" + cols + ") VALUES (" + params + ")");
    // Every column is bound, with 0 for numbers and an empty text for text columns. Only the three
    // places found here change from row to row.
    std::vector<std::string> values(columns.size(), "0");
    std::size_t number = 0, flock = 0, ident = 0;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (columns[i].kind == ColumnKind::Text) values[i].clear();
        if (columns[i].name == "ANIMNUMB") number = i;
        if (columns[i].name == "HRDNUMB") flock = i;
        if (columns[i].name == "IDENNUMB") ident = i;
    }
    for (auto _ : state) {
        PQclear(PQexec(f.plain, "BEGIN"));
        for (int i = 1; i <= kInserts; ++i) {
            values[number] = std::to_string(kAnimals + i);
            values[flock] = std::to_string(i % 7);
            values[ident] = iden(kAnimals + i);
            PGresult* r = runPlain(f.plain, "i", values);
            if (PQresultStatus(r) != PGRES_COMMAND_OK) giveUp(std::string("a plain insert failed: ") + PQresultErrorMessage(r));
            PQclear(r);
        }
        PQclear(PQexec(f.plain, "ROLLBACK"));
    }
    state.SetItemsProcessed(state.iterations() * kInserts);
}
BENCHMARK(BM_InsertPlain)->Unit(benchmark::kMillisecond);

// Both sparse insert benchmarks cut their rows into blocks of this size, one transaction each. The
// plain one has statements prepared for exactly this size, so changing it means changing those
// too.
constexpr std::size_t kCompileBlock = 256;
// Whole blocks: 20,480 rows at 100,000 animals, two blocks at the fewest.
const std::size_t kCompileRows = kCompileBlock * std::clamp<std::size_t>(kAnimals / 1250, 2, 80);

// A compile's rows of the report work table, a few of its 250 columns each:
// those of the block from row `at` on, made into `block` as a compile makes
// them (CompileRows: its block's records cleared and filled again just
// before the block is written, so that they are at hand as it is written).
void makeCompileRows(std::size_t at, std::vector<WRK1::Record>& block)
{
    // The start must be below kCompileRows, as the unsigned subtraction would otherwise wrap to a
    // huge number.
    block.resize(std::min(kCompileBlock, kCompileRows - at));
    for (std::size_t n = 0; n < block.size(); ++n) {
        const std::size_t i = at + n;
        WRK1::Record& r = block[n];
        // The records are used again for each block, so what the last one left must go. Place 0
        // holds row 0, which has a name, and then row 256, which has none and would otherwise keep
        // the old one.
        r = WRK1::Record{};
        r.INTNUMB = static_cast<std::uint32_t>(i % 50 + 1);
        // Fifty groups, repeating: row 60 gets group number 11 above and a sort text that starts
        // with G10.
        r.STRSORT = "G" + std::to_string(i % 50) + " " + iden(static_cast<int>(i));
        r.ANIMNUMB = static_cast<std::uint32_t>(i + 1);
        r.IDENNUMB = iden(static_cast<int>(i));
        r.FLKNUMB = static_cast<std::uint16_t>(i % 7 + 1);
        // Days stop at 28, so every month has them: row 27 gives 28 April 2020.
        r.BRTDATE = Date::fromYmd(2020, 1 + static_cast<int>(i % 12), 1 + static_cast<int>(i % 28));
        if (i % 3 == 0) r.NAME = "Name " + std::to_string(i);
    }
}

// The next block's rows made, not timed.
void makeUntimed(benchmark::State& state, std::size_t at, std::vector<WRK1::Record>& block)
{
    // Pausing is only allowed inside the timed loop. Both twins pause equally often, so what the
    // pausing itself costs falls on both sides.
    state.PauseTiming();
    makeCompileRows(at, block);
    state.ResumeTiming();
}

// The work table made, and emptied after each pass (not timed).
TableManager& emptyWorkTable(Fixture& f)
{
    TableManager& table = f.workCtx->manager(WRKTAB01::decl());
    WriteScope scope(*f.workCtx, Writes::WorkOnly);
    // Each step runs only if the one before it succeeded, so a failed removal is never committed.
    if (!scope.started() || table.removeAll() != 0 || scope.commit() != 0) giveUp("the work table could not be emptied");
    return table;
}

// The rows written as a compile writes them (CompileRows): blocks of 256 rows,
// each in a work-only scope of its own, through SparseInsert.
void BM_SparseInsertServer(benchmark::State& state)
{
    Fixture& f = fixture();
    std::vector<WRK1::Record> rows;
    // Emptied before the first pass as well, so that the timing does not depend on what ran
    // earlier.
    TableManager& table = emptyWorkTable(f);
    std::vector<void*> block;
    for (auto _ : state) {
        for (std::size_t at = 0; at < kCompileRows; at += kCompileBlock) {
            makeUntimed(state, at, rows);
            // The block holds pointers into rows, so they are collected only after the rows are
            // made: a resize could move the records. Nothing may resize them until add returns.
            block.clear();
            for (WRK1::Record& r : rows) block.push_back(&r);
            WriteScope scope(*f.workCtx, Writes::WorkOnly);
            SparseInsert insert(table);
            std::size_t refused = 0;
            // The commit is part of the timed work, as it is for the twin, and is reached only
            // when the whole add succeeded.
            if (!scope.started() || insert.add(block, refused) != 0 || scope.commit() != 0)
                giveUp("a sparse insert failed: " + f.workDb->errorText());
        }
        state.PauseTiming();
        // The next pass writes the same rows again and should meet an empty table, not one that
        // grows with every pass.
        emptyWorkTable(f);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCompileRows));
}
BENCHMARK(BM_SparseInsertServer)->Unit(benchmark::kMillisecond);

// The same rows in the same transactions, a hundred rows to a statement
// binding the columns they write and naming every other column's empty
// value, a block's statements sent together, as the server store's block
// insert does (a work table on the server has no column defaults).
void BM_SparseInsertPlain(benchmark::State& state)
{
    Fixture& f = fixture();
    std::vector<WRK1::Record> rows;
    // The engine makes and empties the table and commits, so that the plain connection, a session
    // of its own, finds it ready.
    emptyWorkTable(f);
    const std::string name =
        f.workDb->storeTable(WRKTAB01::decl(), f.workCtx->workInstanceFor(WRKTAB01::decl())).qualifiedName();
    const std::vector<std::string> bound = {"INTNUMB", "STRSORT", "ANIMNUMB", "IDENNUMB", "FLKNUMB", "BRTDATE", "NAME"};
    const std::vector<Column>& all =
        f.workDb->storeTable(WRKTAB01::decl(), f.workCtx->workInstanceFor(WRKTAB01::decl())).columns();
    // Bound in the order the statement names them: every column in table order.
    std::vector<std::string> order;
    for (const Column& c : all)
        if (std::find(bound.begin(), bound.end(), c.name) != bound.end()) order.push_back(c.name);
    // The value list below follows this order, and its last choice takes any other column to be
    // the name. A missing column therefore has to stop the run here.
    if (order.size() != bound.size()) giveUp("the work table lacks a column the rows write");
    // Builds one INSERT of n rows that names every column. The seven bound ones get placeholders;
    // the others get their empty value written into the text.
    const auto prepare = [&](const char* statement, std::size_t n) {
        std::string sql = "INSERT INTO " + name + " (";
        for (std::size_t c = 0; c < all.size(); ++c) sql += (c ? ", " : "") + sqlName(all[c].name);
        sql += ") VALUES ";
        // The placeholder count runs on from row to row. With seven bound columns the second row
        // starts at $8, and a hundred rows end at $700.
        for (std::size_t r = 0, p = 0; r < n; ++r) {
            sql += r ? ", (" : "(";
            for (std::size_t c = 0; c < all.size(); ++c) {
                const bool binds = std::find(bound.begin(), bound.end(), all[c].name) != bound.end();
                sql += c ? ", " : "";
                sql += binds ? "$" + std::to_string(++p) : all[c].kind == ColumnKind::Text ? "''" : "0";
            }
            sql += ")";
        }
        preparePlain(f.plain, statement, sql);
    };
    prepare("s100", 100);
    // A block of 256 rows is two statements of 100 and one of 56, the remainder, so two prepared
    // sizes cover it.
    prepare("s56", kCompileBlock % 100);
    // What each bound place takes, found once.
    enum class Takes { IntNumb, StrSort, AnimNumb, IdenNumb, FlkNumb, BrtDate, Name };
    // Worked out once, so that the timed loop switches on an enum and compares no column names for
    // each value.
    std::vector<Takes> takes;
    for (const std::string& column : order)
        takes.push_back(column == "INTNUMB"    ? Takes::IntNumb
                        : column == "STRSORT"  ? Takes::StrSort
                        : column == "ANIMNUMB" ? Takes::AnimNumb
                        : column == "IDENNUMB" ? Takes::IdenNumb
                        : column == "FLKNUMB"  ? Takes::FlkNumb
                        : column == "BRTDATE"  ? Takes::BrtDate
                                               : Takes::Name);
    std::vector<std::string> values;
    for (auto _ : state) {
        for (std::size_t at = 0; at < kCompileRows; at += kCompileBlock) {
            makeUntimed(state, at, rows);
            // Sent before the pipeline is entered, because PQexec is not allowed in pipeline mode.
            PQclear(PQexec(f.plain, "BEGIN"));
            // The block's statements sent together and waited for once.
            if (!PQenterPipelineMode(f.plain)) giveUp("the plain connection takes no pipeline");
            std::size_t statements = 0;
            // Takes rows 0 to 99, 100 to 199 and 200 to 255 of a block.
            for (std::size_t from = 0; from < rows.size(); from += 100) {
                const std::size_t n = std::min<std::size_t>(100, rows.size() - from);
                values.clear();
                for (std::size_t i = from; i < from + n; ++i) {
                    const WRK1::Record& r = rows[i];
                    // Values go in row by row and, within a row, in table order, exactly as the
                    // placeholders were numbered.
                    for (const Takes t : takes) {
                        switch (t) {
                        case Takes::IntNumb: values.push_back(std::to_string(r.INTNUMB)); break;
                        case Takes::StrSort: values.push_back(r.STRSORT); break;
                        case Takes::AnimNumb: values.push_back(std::to_string(r.ANIMNUMB)); break;
                        case Takes::IdenNumb: values.push_back(r.IDENNUMB); break;
                        case Takes::FlkNumb: values.push_back(std::to_string(r.FLKNUMB)); break;
                        case Takes::BrtDate: values.push_back(std::to_string(r.BRTDATE.count())); break;
                        case Takes::Name: values.push_back(r.NAME); break;
                        }
                    }
                }
                // libpq copies the values into its send buffer, so the list can be cleared and
                // refilled for the next statement at once.
                sendPlain(f.plain, n == 100 ? "s100" : "s56", values);
                ++statements;
            }
            // Marks the end of the batch and sends it off. Results are read only after this, so
            // the block waits for the server once and not once a statement.
            if (!PQpipelineSync(f.plain)) giveUp("the plain pipeline was not sent");
            for (std::size_t i = 0; i < statements; ++i) {
                // In a pipeline each statement's results end with a null pointer, so this inner
                // loop reads one statement and the outer one counts them.
                while (PGresult* res = PQgetResult(f.plain)) {
                    if (PQresultStatus(res) != PGRES_COMMAND_OK)
                        giveUp(std::string("a plain insert failed: ") + PQresultErrorMessage(res));
                    PQclear(res);
                }
            }
            // After the last statement comes one result for the sync itself. It has to be read as
            // well, as pipeline mode cannot be left while results are waiting.
            PGresult* sync = PQgetResult(f.plain);
            if (PQresultStatus(sync) != PGRES_PIPELINE_SYNC) giveUp("the plain pipeline did not end");
            PQclear(sync);
            if (!PQexitPipelineMode(f.plain)) giveUp("the plain pipeline did not end");
            // Back in ordinary mode, where PQexec works again. The commit must come before the
            // table is emptied below, which happens on another connection.
            PQclear(PQexec(f.plain, "COMMIT"));
        }
        state.PauseTiming();
        emptyWorkTable(f);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kCompileRows));
}
BENCHMARK(BM_SparseInsertPlain)->Unit(benchmark::kMillisecond);

// A browse's page of 64 rows through its cursor, as the list reads it:
// the key's columns, the number and the name, along an order (argument 0:
// ident, whose equal values the rowid orders; 1: flock and ident, a unique
// key of two parts; 2: flock, which 14,000 animals share each), from the
// start (argument 1 = 0) or after row 51,200. The plain twin runs the same
// queries, prepared by hand, reading each row by type; the cursor on the
// data folder's database reads the same page beside them.
const KeyId kCursorKeys[] = {ADAMD::IDENNUMBK, ADAMD::FLKIDENNUMBK, ADAMD::FLKNUMBK};
// Rows a page must hold. The benchmarks give up on a shorter one, so the place a page starts from
// needs at least this many rows after it.
constexpr int kCursorPage = 64;

CursorQuery cursorQuery(int order)
{
    const int key = kCursorKeys[order].index;
    const auto columns = declaredColumns(ADATA01A_decl);
    // Turns a field's index into its place among the declared columns, which is what the query's
    // columns and terms are given as.
    const auto column = [&](int field) {
        for (std::size_t c = 0; c < columns.size(); ++c)
            if (columns[c].field == field && columns[c].element == 0) return static_cast<int>(c);
        giveUp("no column for a field");
    };
    CursorQuery q;
    // The key's parts go in first, both as columns to read and as terms to order by. cursorPlace
    // relies on this when it takes a row's leading values as the position.
    for (const KeyComponent& kc : ADATA01A_decl.keys[static_cast<std::size_t>(key)].components) {
        q.columns.push_back(column(kc.field));
        q.terms.push_back({column(kc.field), kc.descending});
    }
    q.columns.push_back(column(ADAMD::ANIMNUMB.index));
    q.columns.push_back(column(ADAMD::NAME.index));
    q.key = key;
    return q;
}

// The place of row `depth` along the order, a value per term and its rowid:
// row 51,200, or half-way along a smaller table.
std::vector<SqlValue> cursorPlace(const CursorQuery& q, std::int64_t depth)
{
    // Capped at half the table so that a full page still lies ahead: at 100,000 animals, 51,200
    // becomes 50,000.
    depth = std::min<std::int64_t>(depth, kAnimals / 2);
    Fixture& f = fixture();
    CursorCost cost;
    // Reads everything up to the place as one long page from the start. This is slow, but the
    // callers do it before their timed loop.
    const auto rows = f.table->cursorPage(q, true, KeysetPosition::Start, {}, static_cast<int>(depth), cost);
    // Also keeps the lines below from taking the last row of an empty list.
    if (static_cast<std::int64_t>(rows.size()) != depth) giveUp("the place of a deep page was not read");
    std::vector<SqlValue> at(rows.back().values.begin(),
                             rows.back().values.begin() + static_cast<std::ptrdiff_t>(q.terms.size()));
    // The rowid comes last, after one value for each term, to settle ties between equal keys.
    at.emplace_back(rows.back().rowid);
    return at;
}

// Shared by the server and data folder benchmarks, so that both cursors read the same columns in
// the same order.
void setUp(KeysetCursor& cursor, const CursorQuery& q)
{
    cursor.setColumns(q.columns);
    cursor.setOrder(q.terms, q.key);
}

void BM_CursorPageServer(benchmark::State& state)
{
    Fixture& f = fixture();
    const CursorQuery q = cursorQuery(static_cast<int>(state.range(0)));
    // The first argument picks the order and the second the depth. Depth 0 leaves the place empty,
    // which then means a page from the start.
    const std::vector<SqlValue> at = state.range(1) ? cursorPlace(q, state.range(1)) : std::vector<SqlValue>{};
    KeysetCursor cursor(*f.table);
    setUp(cursor, q);
    const auto position = at.empty() ? KeysetCursor::Position::Start : KeysetCursor::Position::After;
    for (auto _ : state) {
        const auto page = cursor.page(true, position, at, kCursorPage);
        if (page.size() != kCursorPage) giveUp("a page came short");
        benchmark::DoNotOptimize(page.data());
    }
    // The mean number of queries behind one page. The cursor is made afresh in each call, so its
    // count and the iterations cover the same loop.
    state.counters["queries_per_page"] = static_cast<double>(cursor.queriesRun()) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kCursorPage);
}
BENCHMARK(BM_CursorPageServer)->ArgsProduct({{0, 1, 2}, {0, 51200}})->Unit(benchmark::kMicrosecond);

void BM_CursorPagePlain(benchmark::State& state)
{
    Fixture& f = fixture();
    const CursorQuery q = cursorQuery(static_cast<int>(state.range(0)));
    const std::vector<SqlValue> at = state.range(1) ? cursorPlace(q, state.range(1)) : std::vector<SqlValue>{};
    // May give several queries for one page, each saying how many of the place's values it binds.
    const auto queries =
        f.table->cursorPageSql(q, true, at.empty() ? KeysetPosition::Start : KeysetPosition::After);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < queries.size(); ++i) {
        names.push_back("c" + std::to_string(i));
        preparePlain(f.plain, names.back().c_str(), queries[i].sql);
    }
    std::vector<std::string> place;
    // Parameters travel as text, so numbers are written out. A place value must be a text or a
    // 64-bit integer; std::get throws on anything else.
    for (const SqlValue& v : at)
        place.push_back(std::holds_alternative<std::string>(v) ? std::get<std::string>(v)
                                                                : std::to_string(std::get<std::int64_t>(v)));
    TypedRow row;
    for (auto _ : state) {
        int rows = 0;
        // Runs the queries in turn until the page is full, and skips those no longer needed.
        for (std::size_t i = 0; i < queries.size() && rows < kCursorPage; ++i) {
            std::vector<std::string> params(place.begin(), place.begin() + static_cast<std::ptrdiff_t>(queries[i].positionValues));
            // Asks only for what is still lacking: if the first query gave 40 rows, the second is
            // limited to 24.
            params.push_back(std::to_string(kCursorPage - rows));
            PGresult* r = runPlain(f.plain, names[i].c_str(), params);
            const int n = PQntuples(r);
            for (int j = 0; j < n; ++j) row.read(r, j);
            rows += n;
            PQclear(r);
        }
        if (rows != kCursorPage) giveUp("a plain page came short");
    }
    state.SetItemsProcessed(state.iterations() * kCursorPage);
}
BENCHMARK(BM_CursorPagePlain)->ArgsProduct({{0, 1, 2}, {0, 51200}})->Unit(benchmark::kMicrosecond);

void BM_CursorPageSQLite(benchmark::State& state)
{
    Fixture& f = fixture();
    const CursorQuery q = cursorQuery(static_cast<int>(state.range(0)));
    // The place is read from the server's table, which holds the same animals, so both cursors
    // start from the same values.
    const std::vector<SqlValue> at = state.range(1) ? cursorPlace(q, state.range(1)) : std::vector<SqlValue>{};
    // The same cursor class, here built on the data folder's database and not on the server table.
    KeysetCursor cursor(*f.db, f.db->tableSql(ADATA01A_decl));
    setUp(cursor, q);
    const auto position = at.empty() ? KeysetCursor::Position::Start : KeysetCursor::Position::After;
    for (auto _ : state) {
        const auto page = cursor.page(true, position, at, kCursorPage);
        if (page.size() != kCursorPage) giveUp("a page on the data folder's database came short");
        benchmark::DoNotOptimize(page.data());
    }
    state.SetItemsProcessed(state.iterations() * kCursorPage);
}
BENCHMARK(BM_CursorPageSQLite)->ArgsProduct({{0, 1, 2}, {0, 51200}})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    // Finds the plain twin from a benchmark's name: BM_FetchServer gives BM_FetchPlain and the
    // label FetchServer, with the leading BM_ cut off. Names without Server give an empty pair, as
    // they have no twin to be measured against.
    vlk::bench::RatioReporter reporter("time / plain libpq time (real, CPU)", [](const std::string& name) {
        const auto at = name.find("Server");
        if (at == std::string::npos) return std::pair<std::string, std::string>{};
        std::string twin = name;
        twin.replace(at, 6, "Plain");
        return std::pair{twin, name.substr(3)};
    });
    // The engine benchmarks have no plain twin under the name the rule above would make, so each
    // is set against its plain counterpart by hand. A new engine benchmark needs a line here too.
    for (const char* walk : {"number", "flock"})
        reporter.alsoAgainst(std::string("BM_WalkEngineServer/") + walk, std::string("BM_WalkPlain/") + walk,
                             std::string("WalkEngine/") + walk + " (the table manager)");
    reporter.alsoAgainst("BM_FetchEngineServer", "BM_FetchPlain", "FetchEngine (the table manager)");
    reporter.alsoAgainst("BM_InsertEngineServer", "BM_InsertPlain", "InsertEngine (the table manager)");
    return reporter.runRounds();
}
