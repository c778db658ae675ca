// Copying a data set's tables from one store to the other: from the data
// folder's database to its schema on a server, and back.
//
// The source is only read, in one consistent snapshot (a read transaction on
// the data folder's database, a repeatable-read one on the server). The
// target's tables are made where missing (on a server inside the copy's
// transaction, so that a copy taken back leaves none) and must be empty; every table is
// copied in one transaction on the target, each record under its own rowid,
// and before that transaction commits each table's row count and checksum
// (of every stored value, in rowid order) read back from the target are
// compared with the source's. Anything that fails or differs takes the whole
// copy back, leaving no record on the target, and says which table and why. Rows are read and written a page
// at a time, in bounded memory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/recordio.h"
#include "runtime/tabledecl.h"

namespace vlk {

class Database;
class ServerConnection;

struct CopiedTable {
    std::string table;
    std::int64_t rows = 0;
    std::string checksum;   // hex
};

// Told the table and the rows copied of it so far; false cancels the copy
// (nothing is left on the target).
using CopyProgress = std::function<bool(std::string_view table, std::int64_t rows)>;

// Written on the target inside the copy's transaction, after its tables and
// before it commits, while the source's snapshot is still read; false (with
// *why) takes the whole copy back.
using CopyAlso = std::function<bool(std::string* why)>;

bool copyToServer(Database& source, ServerConnection& target, std::span<const TableDecl* const> decls,
                  std::vector<CopiedTable>* copied, std::string* error, const CopyProgress& progress = {},
                  const CopyAlso& alsoInside = {});
// The same into tables of the server that may hold records: in the one
// transaction each table is emptied and filled with the source's records
// (a restore), compared as above before it commits.
bool replaceServerTables(Database& source, ServerConnection& target, std::span<const TableDecl* const> decls,
                         std::vector<CopiedTable>* copied, std::string* error, const CopyProgress& progress = {},
                         const CopyAlso& alsoInside = {});
bool copyFromServer(ServerConnection& source, Database& target, std::span<const TableDecl* const> decls,
                    std::vector<CopiedTable>* copied, std::string* error, const CopyProgress& progress = {});

// The same through a database file as the data folder keeps one: a server
// data set written into a new file (what a backup archives; the file must
// not exist yet, and is removed again when the copy fails), and such a file
// (a restored backup, checked whole before it is read, read from a copy of
// its own so that it is never changed, its schema trusted with nothing)
// copied into the data set's schema on the server.
bool copyServerToFile(ServerConnection& source, const std::filesystem::path& file,
                      std::span<const TableDecl* const> decls, std::vector<CopiedTable>* copied, std::string* error,
                      const CopyProgress& progress = {});
bool copyFileToServer(const std::filesystem::path& file, ServerConnection& target,
                      std::span<const TableDecl* const> decls, std::vector<CopiedTable>* copied, std::string* error,
                      const CopyProgress& progress = {});

// The row count and checksum of rows read from either store, as a copy
// computes them.
CopiedTable rowsChecksum(std::string table, const std::vector<std::vector<SqlValue>>& rows);
// A table's row count and checksum as stored, computed alike on either store.
std::optional<CopiedTable> storedChecksum(Database& db, const TableDecl& decl);
std::optional<CopiedTable> storedChecksum(ServerConnection& conn, const TableDecl& decl);

}  // namespace vlk
