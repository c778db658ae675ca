// A run of the program on a data set kept on a database server: what the
// run makes and takes away on the server as it starts and ends, and the
// making of a new data set there.
//
// On the data folder's store a run's work tables are a database of its own
// named after its work-file log number, deleted at exit; on a server they
// are the schema vlk_work_<run> (runtime/serverconnection.h). A run that
// starts sets its number on the connection, makes the program's schema and
// its own work schema, and drops the work schemas of runs the work-file log
// no longer holds (runs that crashed or were killed); at its end it drops
// its own. A data set's schema is made only when the data set is created:
// opening one whose schema is missing is refused (ServerConnection::open).
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/tabledecl.h"

namespace vlk {
class DataContext;
class ServerConnection;
}  // namespace vlk

namespace vlk::session {

// The tables that make up a data set on either store: its own, and with
// `userTablesInData` the user tables kept beside them (Buro User).
std::vector<const TableDecl*> dataSetTables(bool userTablesInData);

// The runs the work-file log holds; nullopt when the log could not be read
// to its end, so that no run's work is taken for ended on a failed read.
std::optional<std::set<std::uint32_t>> loggedRuns(DataContext& ctx);

// The start of run `run` (its number in the work-file log) on the
// connection's data set: the run set on the connection, the program's schema
// and the run's work schema made, and then, when `liveRuns` is known, the
// work schemas of every other run not in it dropped. False with *error when
// the schemas cannot be made; a stale schema that cannot be dropped is left
// for the next start and fails nothing.
bool startServerRun(ServerConnection& conn, std::uint32_t run, bool userTablesInData,
                    const std::optional<std::set<std::uint32_t>>& liveRuns, std::string* error);

// The end of the run: its work schema dropped with all its tables.
bool endServerRun(ServerConnection& conn, std::string* error);

// Creates a new data set on the connection's server (opened with its schema
// allowed to be missing): its schema, which must not exist yet, the
// program's schema, and every table of the data set, with the user tables
// when they are the data set's own (Buro User). All or nothing: a schema
// made here whose tables cannot be made is dropped again.
bool createServerDataSet(ServerConnection& conn, bool userTablesInData, std::string* error);

}  // namespace vlk::session
