// The reports' catalogue of tables and fields imported from a dictionary
// text file into an emptied catalogue, and the same rows written by a
// program written by hand for the job: the file read a line at a time with
// getline, its table and field lines taken apart where they stand, each row
// inserted with every column bound, all in one transaction.
//
// The file: TopSpeed tables of 40 fields each (a marker, a declaration and an
// attribute line a field), as many as make VLK_BENCH_FILE_MIB MiB (10 unless
// given: 100 gives some 21,500 tables and 860,000 fields). Each run starts on
// the data set opened anew, and reports the whole process's rise over its
// resident memory just before (rise_MiB): taken at two sizes, the rises show
// whether the memory grows with the file. The same file is imported again
// over the catalogue it made, every stored row matched (its twin looking
// each table up by label and reading its stored fields). And the data set
// opened as at log-in over its own catalogue and over one the file's tables
// enlarged, the process's rise and what it still holds once open at each
// (its twin reading the declared tables and their fields with plain SQLite).
// The ratio of the times is printed after the table. --write-file=PATH writes
// the file alone.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "benchdataset.h"
#include "benchsize.h"
#include "codes/catalogueimport.h"
#include "dictionary/reporttables.h"
#include "dictionary/reportcatalogue.h"
#include "dictionary/seed.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "plaincolumns.h"
#include "plainconnection.h"
#include "ratioreporter.h"
#include "residentmemory.h"
#include "runtime/tablesql.h"

namespace {

using namespace vlk;
using namespace vlk::dict;

constexpr int kFieldsPerTable = 40;

std::uint64_t fileBytes()
{
    return std::uint64_t{bench::sizeAsked("VLK_BENCH_FILE_MIB", 10)} << 20;
}

// Writes a dictionary file of TopSpeed tables of kFieldsPerTable fields
// each, table after table until it holds `bytes`; the tables written.
int writeDictionaryFile(const std::filesystem::path& file, std::uint64_t bytes)
{
    static const char* const types[] = {"LONG", "STRING(20)", "DATE", "BYTE", "DECIMAL(7,1)"};
    static const char* const pictures[] = {"@n_10", "@s20", "@d6", "@n3", "@n-9.1"};
    std::ofstream out(file, std::ios::binary);
    std::uint64_t written = 0;
    int tables = 0;
    char prefix[16];
    while (written < bytes) {
        ++tables;
        std::snprintf(prefix, sizeof prefix, "P%05d", tables);
        std::string block = "T" + std::string(prefix + 1) + "A FILE,DRIVER('TOPSPEED'),PRE(" + prefix
                            + "),CREATE,THREAD !Bench table " + std::to_string(tables) + "\r\n";
        block += "ByNumber KEY(" + std::string(prefix) + ":F01),NOCASE,OPT,PRIMARY\r\n";
        block += "Record RECORD,PRE()\r\n";
        for (int f = 1; f <= kFieldsPerTable; ++f) {
            const std::string name = "F" + std::to_string(100 + f).substr(1);
            const int kind = f % 5;
            block += "  !USE(" + std::string(prefix) + ":" + name + ")\r\n";
            block += name + " " + types[kind] + "\r\n";
            block += " !!> IDENT(" + std::to_string(f) + "),HEADER('Field " + name + "'),PICTURE("
                     + pictures[kind] + "),MESSAGE('Field " + name + " of table " + std::to_string(tables)
                     + "')\r\n";
        }
        out << block;
        written += block.size();
    }
    return tables;
}

struct Catalogue : bench::BenchDataSet<ScriptedUserPort> {
    std::filesystem::path file = folder.dir / "BENCH.TXD";
    int tables = 0;

    Catalogue() : BenchDataSet("catalogueimport") { tables = writeDictionaryFile(file, fileBytes()); }

    // The catalogue emptied through `through`, the engine's or the twin's.
    void empty(const bench::Through& through)
    {
        through.exec("DELETE FROM " + db->tableSql(GDATA00D::decl()).qualifiedName());
        through.exec("DELETE FROM " + db->tableSql(GDATA00C::decl()).qualifiedName());
    }
    std::int64_t count(const TableDecl& decl)
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(twin(), ("SELECT count(*) FROM " + db->tableSql(decl).qualifiedName()).c_str(), -1, &st,
                           nullptr);
        sqlite3_step(st);
        const std::int64_t n = sqlite3_column_int64(st, 0);
        sqlite3_finalize(st);
        return n;
    }
};

Catalogue& catalogue()
{
    static Catalogue c;
    return c;
}

void report(benchmark::State& state, Catalogue& c, double rise, double held = 0)
{
    state.counters["held_MiB"] = held;
    if (!c.db) c.reopen();
    state.counters["tables"] = static_cast<double>(c.count(GDATA00C::decl()));
    state.counters["fields"] = static_cast<double>(c.count(GDATA00D::decl()));
    state.counters["file_MiB"] = static_cast<double>(std::filesystem::file_size(c.file)) / (1 << 20);
    state.counters["rise_MiB"] = rise;
}


// The text between `open` and the next `close` after it; empty without them.
std::string_view between(std::string_view line, std::string_view open, char close, std::size_t skip = 0)
{
    const auto at = line.find(open);
    if (at == std::string_view::npos) return {};
    const auto from = at + open.size() + skip;
    const auto to = line.find(close, from);
    if (to == std::string_view::npos || to < from) return {};
    return line.substr(from, to - from - skip);
}

// A statement prepared once, its rows read or its write run for each
// binding.
struct Plain {
    sqlite3_stmt* st = nullptr;
    Plain(sqlite3* db, const std::string& sql) { sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr); }
    ~Plain() { sqlite3_finalize(st); }
    Plain(const Plain&) = delete;
    Plain& operator=(const Plain&) = delete;
};

// The twin's job: the file read with getline, its rows inserted. Over a
// full catalogue (`overStored`) each table the file declares is looked up by
// its label, its stored fields read by its number into a map for the
// numbers they keep, its rows deleted and written again, as a program
// written for the job would.
void plainImport(Catalogue& c, bool overStored)
{
    sqlite3* plain = c.twin();
    bench::PlainInsert tables(plain, *c.db, GDATA00C::decl());
    bench::PlainInsert fields(plain, *c.db, GDATA00D::decl());
    sqlite3_stmt* t = tables.statement();
    sqlite3_stmt* f = fields.statement();
    const std::string tableName = c.db->tableSql(GDATA00C::decl()).qualifiedName();
    const std::string fieldName = c.db->tableSql(GDATA00D::decl()).qualifiedName();
    Plain byLabel(plain, "SELECT TABNUMB FROM " + tableName + " WHERE TABNAME = ?");
    Plain storedFields(plain, "SELECT FLDNAME, FLDNUMB FROM " + fieldName + " WHERE TABNUMB = ?");
    Plain dropFields(plain, "DELETE FROM " + fieldName + " WHERE TABNUMB = ?");
    Plain dropTable(plain, "DELETE FROM " + tableName + " WHERE TABNUMB = ?");
    const auto highest = [&](const std::string& sql) {
        Plain max(plain, sql);
        return sqlite3_step(max.st) == SQLITE_ROW ? sqlite3_column_int(max.st, 0) : 0;
    };
    const int tNumber = tables.at("TABNUMB"), tName = tables.at("TABNAME"), tPrefix = tables.at("TABPREFIX"),
              tDesc = tables.at("TABDESC");
    const int fTable = fields.at("TABNUMB"), fNumber = fields.at("FLDNUMB"), fName = fields.at("FLDNAME"),
              fClass = fields.at("FLDTYPE"), fType = fields.at("FIELDTYPE"), fDesc = fields.at("DESCRIPTION"),
              fHead1 = fields.at("HEADLINE1"), fHead2 = fields.at("HEADLINE2"), fWidth = fields.at("PRTWIDTH"),
              fPicture = fields.at("PICTURE"), fSum = fields.at("SUMAVGFLD"), fPrefixField = fields.at("PREFIXFIELD");
    sqlite3_bind_text(f, fields.at("FLDSTATUS"), "I", 1, SQLITE_STATIC);
    bench::PlainTransaction tx(plain);
    int lastTable = overStored ? highest("SELECT max(TABNUMB) FROM " + tableName) : 0;
    int lastField = overStored ? highest("SELECT max(FLDNUMB) FROM " + fieldName) : 0;
    std::unordered_map<std::string, int> kept;   // the stored fields of the table at hand
    std::ifstream in(c.file, std::ios::binary);
    std::string line, declaration, marker, prefixField;
    int table = 0, lineInTable = 0;
    bool recordSeen = false, open = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string_view l = line;
        if (l.find("FILE,DRIVER(") != std::string_view::npos) {
            marker.clear();
            if (l.find("TOPSPEED") == std::string_view::npos) continue;
            const std::string_view prefix = between(l, "PRE(", ')');
            const std::string_view label = l.substr(0, l.find(' '));
            table = 0;
            kept.clear();
            if (overStored) {
                bench::bindText(byLabel.st, 1, label);
                if (sqlite3_step(byLabel.st) == SQLITE_ROW) table = sqlite3_column_int(byLabel.st, 0);
                sqlite3_reset(byLabel.st);
            }
            if (table != 0) {
                sqlite3_bind_int(storedFields.st, 1, table);
                while (sqlite3_step(storedFields.st) == SQLITE_ROW)
                    kept.emplace(reinterpret_cast<const char*>(sqlite3_column_text(storedFields.st, 0)),
                                 sqlite3_column_int(storedFields.st, 1));
                sqlite3_reset(storedFields.st);
                for (sqlite3_stmt* drop : {dropFields.st, dropTable.st}) {
                    sqlite3_bind_int(drop, 1, table);
                    bench::stepWrite(drop);
                }
            } else {
                table = ++lastTable;
            }
            sqlite3_bind_int(t, tNumber, table);
            bench::bindText(t, tName, label);
            bench::bindText(t, tPrefix, prefix);
            bench::bindText(t, tDesc, l.substr(l.find('!') + 1));
            bench::stepWrite(t);
            marker = "USE(" + std::string(prefix) + ":";
            lineInTable = 0;
            recordSeen = open = false;
            continue;
        }
        if (marker.empty() || ++lineInTable == 1) continue;
        if (!recordSeen) {
            recordSeen = l.starts_with("Record") || l.starts_with("RECORD");
            continue;
        }
        if (const auto at = l.find(marker); at != std::string_view::npos) {
            prefixField = std::string(between(l, "USE(", ')'));
            declaration = line;
            open = true;
            continue;
        }
        if (!open) continue;
        if (l.find("!!> IDENT") == std::string_view::npos) {
            declaration = line;
            continue;
        }
        open = false;
        const std::string_view d = declaration;
        const std::string_view name = d.substr(0, d.find(' '));
        const auto typeAt = d.find_first_not_of(' ', name.size());
        const std::string_view type = d.substr(typeAt, d.find_first_of("( ", typeAt) - typeAt);
        const std::string_view picture = between(l, "PICTURE(", ')');
        const std::string_view heading = between(l, "HEADER(", ')', 1);
        const auto space = heading.find(' ');
        const char cls = type == "DATE" ? 'D' : type == "STRING" ? 'S' : 'N';
        const std::size_t digits = picture.find_first_of("0123456789");
        const int width = cls == 'D' ? 10 : std::atoi(std::string(picture.substr(digits)).c_str());
        const auto was = kept.find(std::string(name));
        sqlite3_bind_int(f, fTable, table);
        sqlite3_bind_int(f, fNumber, was != kept.end() ? was->second : ++lastField);
        bench::bindText(f, fName, name);
        bench::bindText(f, fClass, std::string_view(&cls, 1));
        bench::bindText(f, fType, type);
        bench::bindText(f, fDesc, between(l, "MESSAGE(", ')', 1));
        bench::bindText(f, fHead1, heading.substr(0, space));
        bench::bindText(f, fHead2, heading.substr(space + 1));
        sqlite3_bind_int(f, fWidth, width);
        bench::bindText(f, fPicture, picture);
        bench::bindText(f, fSum, cls == 'N' ? "S" : "N");
        bench::bindText(f, fPrefixField, prefixField);
        bench::stepWrite(f);
    }
    tx.commit();
}

// One run of `job`, after `prepare` outside the time, and the whole
// process's rise over its resident memory just before.
void measured(benchmark::State& state, const std::function<void(Catalogue&)>& prepare,
              const std::function<void(Catalogue&)>& job)
{
    Catalogue& c = catalogue();
    double rise = 0, held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepare(c);
        bench::handBackFreed();
        state.ResumeTiming();
        bench::ResidentWatch watch;
        job(c);
        rise = watch.riseMiB();
        held = watch.heldMiB();
    }
    report(state, c, rise, held);
}

// The engine's import, every table and field matched when `matched`.
std::function<void(Catalogue&)> engineImport(benchmark::State& state, bool matched)
{
    return [&state, matched](Catalogue& c) {
        const codes::CatalogueImport outcome = codes::importCatalogueTables(*c.ctx, c.file);
        if (!outcome.written) state.SkipWithError(outcome.refusal.c_str());
        if (matched && (outcome.tablesAdded != 0 || outcome.fieldsAdded != 0))
            state.SkipWithError("a stored row was not matched");
    };
}

// The data set opened anew, its catalogue emptied or (`full`) holding the
// file's tables and fields.
std::function<void(Catalogue&)> ready(benchmark::State& state, bool full, bool engine)
{
    return [&state, full, engine](Catalogue& c) {
        if (!c.db) c.reopen();
        if (!full) {
            if (engine)
                c.empty(bench::Through(*c.db));
            else
                c.empty(bench::Through(c.twin()));
        } else if (c.count(GDATA00C::decl()) != c.tables) {
            c.empty(bench::Through(c.twin()));
            plainImport(c, false);
            if (c.count(GDATA00C::decl()) != c.tables) state.SkipWithError("the catalogue did not take the file");
        }
        if (engine) c.reopen();
    };
}

void BM_CatalogueImport(benchmark::State& state)
{
    measured(state, ready(state, false, true), engineImport(state, false));
}
BENCHMARK(BM_CatalogueImport)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CatalogueImportPlain(benchmark::State& state)
{
    measured(state, ready(state, false, false), [](Catalogue& c) { plainImport(c, false); });
}
BENCHMARK(BM_CatalogueImportPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same file imported again over the catalogue it made: every stored
// table and field is matched and keeps its number.
void BM_CatalogueReimport(benchmark::State& state)
{
    measured(state, ready(state, true, true), engineImport(state, true));
}
BENCHMARK(BM_CatalogueReimport)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_CatalogueReimportPlain(benchmark::State& state)
{
    measured(state, ready(state, true, false), [](Catalogue& c) { plainImport(c, true); });
}
BENCHMARK(BM_CatalogueReimportPlain)->Unit(benchmark::kMillisecond)->Iterations(1);

// The data set opened as a program opens it at log-in, over a catalogue of
// the program's own tables alone (0) or with the file's tables beside them
// (1): rise_MiB is the whole process's rise while it opens, held_MiB what it
// still holds above where it stood once open; the two sizes show whether
// either grows with the catalogue.
sqlite3* plainOpened = nullptr;

std::function<void(Catalogue&)> catalogueOf(benchmark::State& state, bool large)
{
    return [&state, large](Catalogue& c) {
        sqlite3_close_v2(plainOpened);
        plainOpened = nullptr;
        c.empty(bench::Through(c.twin()));
        // Given anew the program's own tables, as a new installation has them.
        std::filesystem::remove(c.folder.dir / std::string(ReportCatalogueRecord));
        c.reopen();
        if (large) plainImport(c, true);
        if (large != (c.count(GDATA00C::decl()) > c.tables))
            state.SkipWithError("the catalogue is not of the size asked");
        c.ctx.reset();
        c.db.reset();
    };
}

// What the opening reads of the catalogue, as a program written for it would:
// each table the program declares looked up by its label, its fields read by
// its number, and the highest numbers; the connection kept open as the
// engine's is.
void plainOpen(Catalogue& c)
{
    plainOpened = bench::openPlain(c.paths);
    Plain byLabel(plainOpened, "SELECT TABNUMB FROM prg.GDATA00C WHERE TABNAME = ?");
    Plain fieldsOf(plainOpened, "SELECT FLDNUMB, FLDNAME, DESCRIPTION, HEADLINE1, HEADLINE2, PICTURE FROM "
                                "prg.GDATA00D WHERE TABNUMB = ?");
    std::unordered_map<std::string, int> kept;
    for (const CatalogueTableRow& row : offeredReportCatalogue()) {
        bench::bindText(byLabel.st, 1, row.label);
        const int table = sqlite3_step(byLabel.st) == SQLITE_ROW ? sqlite3_column_int(byLabel.st, 0) : 0;
        sqlite3_reset(byLabel.st);
        if (table == 0) continue;
        sqlite3_bind_int(fieldsOf.st, 1, table);
        while (sqlite3_step(fieldsOf.st) == SQLITE_ROW)
            kept.emplace(reinterpret_cast<const char*>(sqlite3_column_text(fieldsOf.st, 1)),
                         sqlite3_column_int(fieldsOf.st, 0));
        sqlite3_reset(fieldsOf.st);
    }
    for (const char* sql : {"SELECT max(TABNUMB) FROM prg.GDATA00C", "SELECT max(FLDNUMB) FROM prg.GDATA00D"}) {
        Plain max(plainOpened, sql);
        sqlite3_step(max.st);
    }
    benchmark::DoNotOptimize(kept.size());
}

void BM_CatalogueOpen(benchmark::State& state)
{
    measured(state, catalogueOf(state, state.range(0) == 1), [](Catalogue& c) { c.reopen(); });
}
BENCHMARK(BM_CatalogueOpen)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);

void BM_CatalogueOpenPlain(benchmark::State& state)
{
    measured(state, catalogueOf(state, state.range(0) == 1), plainOpen);
}
BENCHMARK(BM_CatalogueOpenPlain)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);

}  // namespace

int main(int argc, char** argv)
{
    // --write-file=PATH writes the dictionary file the runs import (of
    // VLK_BENCH_FILE_MIB MiB) to PATH and ends: a file to try the program's
    // own import with.
    for (int i = 1; i < argc; ++i)
        if (const std::string_view arg = argv[i]; arg.starts_with("--write-file=")) {
            const int tables = writeDictionaryFile(std::string(arg.substr(13)), fileBytes());
            std::printf("%d tables, %d fields\n", tables, tables * kFieldsPerTable);
            return 0;
        }
    benchmark::Initialize(&argc, argv);
    const std::string size = std::to_string(fileBytes() >> 20) + " MiB file";
    vlk::bench::RatioReporter reporter("import / plain SQLite reading its lines and writing its rows",
                                       [&](const std::string& name) {
                                           using Twin = std::pair<std::string, std::string>;
                                           if (name == "BM_CatalogueImport")
                                               return Twin{"BM_CatalogueImportPlain", "catalogue import, " + size};
                                           if (name == "BM_CatalogueReimport")
                                               return Twin{"BM_CatalogueReimportPlain",
                                                           "catalogue import over its own rows, " + size};
                                           for (const char* arg : {"/0", "/1"})
                                               if (name == std::string("BM_CatalogueOpen") + arg)
                                                   return Twin{std::string("BM_CatalogueOpenPlain") + arg,
                                                               std::string("opening the data set over ")
                                                                   + (arg[1] == '0' ? "its own catalogue"
                                                                                    : "its own and the " + size
                                                                                          + "'s")};
                                           return Twin{};
                                       });
    return reporter.runRounds();
}
