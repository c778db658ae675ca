// Bringing the tables of a data set's databases to the shape their
// declarations give them.
//
// For every main table kept in a database (aliases, work tables and the
// import and export layouts are not), the table's stored definition and
// indexes are compared with the ones TableSql derives from its declaration.
// A table that differs is rebuilt: a new table under a temporary name, every
// row copied with its rowid (columns matched by name, case ignored; new
// columns take their defaults; a column whose kind changed is cast), the old
// table dropped, the new one renamed and its indexes created. Missing tables
// and indexes are created; indexes no key declares are dropped. Tables the
// declarations do not name are left alone.
//
// Text wider than its field is never cut silently: before anything changes,
// every text column of every declared table is checked against its field's
// length. With NarrowedText::Refuse (the default) any such value makes the
// whole upgrade of that database fail, with the counts in the report; with
// NarrowedText::Cut the values are cut to the field's length (trailing blanks
// dropped, as an assignment to the field would) and still reported.
//
// Each database (schema "main", then "prg") is upgraded in one transaction
// of its own: all of it or nothing. A second run finds nothing to do.
//
// On a database server the same holds for each schema the declarations'
// locations name on the connection (the data set's first), read from the
// server's catalogue: a table is altered in place rather than rebuilt (a
// column the declaration adds is added with its default, one it no longer
// has is dropped, one of another kind is converted as a cast on the data
// folder's database converts it, one that allows NULL gets its default and
// NOT NULL), and each index is compared with the one its key makes, as the
// server itself writes both out.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/tabledecl.h"

namespace vlk {

class Database;
class ServerConnection;

enum class NarrowedText { Refuse, Cut };

// A table found under its former label takes the new one, when no table of
// the new label is there yet. Applied in order, before any comparison, in the
// database where the new label's declaration lives.
struct TableRename {
    std::string_view from;
    std::string_view to;
};

// The renames of the flock tables: the breeding-group tables each moved one
// label up (HDATA04C to HDATA04D first, then HDATA04B to HDATA04C).
std::span<const TableRename> standardTableRenames();

struct SchemaUpgradeOptions {
    NarrowedText narrowedText = NarrowedText::Refuse;
    std::span<const TableRename> renames = standardTableRenames();
};

struct TextNarrowing {
    std::string schema;
    std::string table;
    std::string column;
    std::size_t length = 0;   // what the field holds
    long long rows = 0;       // rows whose value is longer
};

struct TableChange {
    enum class Kind { Renamed, Created, Rebuilt, Altered, IndexesChanged };
    Kind kind = Kind::Created;
    std::string schema;
    std::string table;
    std::string renamedFrom;                 // Renamed
    long long rowsCopied = 0;                // Rebuilt
    std::vector<std::string> addedColumns;   // Rebuilt, Altered
    std::vector<std::string> droppedColumns; // Rebuilt, Altered: their values are gone
    std::vector<std::string> retypedColumns; // Rebuilt, Altered: values cast to the new kind
    int indexesCreated = 0;
    int indexesDropped = 0;
};

struct SchemaUpgradeReport {
    bool ok = true;
    std::string error;   // why it failed; nothing was changed in the failed database
    std::vector<TableChange> changes;
    std::vector<TextNarrowing> narrowings;
    // Schemas whose transaction was committed with changes.
    std::vector<std::string> upgradedSchemas;

    bool nothingToDo() const { return ok && changes.empty() && narrowings.empty(); }
    // One line per change, narrowing and error, for a person to read.
    std::vector<std::string> lines() const;
};

SchemaUpgradeReport upgradeSchema(Database& db, std::span<const TableDecl* const> decls,
                                  const SchemaUpgradeOptions& options = {});
SchemaUpgradeReport upgradeSchema(ServerConnection& conn, std::span<const TableDecl* const> decls,
                                  const SchemaUpgradeOptions& options = {});

}  // namespace vlk
