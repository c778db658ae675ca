// The store migration program vlkstore: it moves the current data set from
// the data folder's database file to a database server, or back.
//
//   vlkstore /SERVER HOST PORT DATABASE SCHEMA [USER] [/B]
//   vlkstore /FILE [/B]
//
// The data folder is found as vlk00 finds it; its VLK-DATA.INI [Store] says
// where the data set is now (runtime/storechoice.h). /SERVER copies the data
// set's database file into the schema SCHEMA of the server's DATABASE (made
// when missing; its tables must be empty); /FILE copies the server's data set
// into a new database file in the data folder, which must not hold one. A
// tail with /B moves the user tables with the data set (the Buro User
// arrangement). The first data set moved to a server takes the program
// folder's tables, and its users with their rights, into the server's
// program schema; a later one finds them there and leaves them, and /FILE
// leaves the program folder's own as they are. Every table is copied in one
// transaction on the target, and
// each table's row count and checksum read back from the target are compared
// with the source's before it commits; only then does VLK-DATA.INI name the
// new store. The schemas a move to a server makes are made in that
// transaction too: a move cut short (refused, cancelled, or the program
// killed) leaves nothing on the server. A move to a server killed after the
// server took it and before VLK-DATA.INI names the server is finished by the
// next run: the folder names the move under way (a mark the server's copy
// holds as well), so that run knows the copy for its own and replaces it
// with the data set as it is now, however it changed meanwhile; a schema
// holding anything else is still refused. The source is only read: the old
// database file, or the server's schema, stays as it was, for the user to
// remove once the data set works where it now is. Run it while nobody works on the data set: what is written
// to the source after the copy began is not moved.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlk::maintenance {

struct StoreMigrationPorts {
    // Asked for the server login's password when the user's own password
    // file of the server's client has none; nullopt gives up.
    std::function<std::optional<std::string>(const std::string& prompt)> askPassword;
    // True once the user asked to stop: the copy is taken back whole.
    std::function<bool()> cancelled;
    // Told the table being copied and its records copied so far, every
    // thousand records and at each table's end.
    std::function<void(std::string_view table, std::int64_t records)> progress;
    // The copy ended, whichever way: before the report or the refusal.
    std::function<void()> progressEnd;
    // The new store took the whole copy; VLK-DATA.INI is to name it next.
    std::function<void()> committed;
};

// The exit status: 0 when the data set was moved and VLK-DATA.INI names its
// new store, 1 otherwise (with nothing changed).
int runStoreMigration(const std::filesystem::path& programFolder, const std::vector<std::string>& args,
                      const StoreMigrationPorts& ports, std::ostream& out, std::ostream& err);

}  // namespace vlk::maintenance
