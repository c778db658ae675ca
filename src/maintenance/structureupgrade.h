// The table-structure upgrade program vlk00: it brings the tables of the
// current data set's database and of the program folder's database to the
// shape this version declares.
//
//   vlk00 [/N | /S | /B]
//
// The program folder's VLK_PRG.INI names the data folder in [DATASET]
// DataPath (the program folder when missing; a relative path is taken from
// the program folder). A missing data folder is created only on the user's
// word; the databases themselves must exist, nothing is created here but
// missing tables. A tail of exactly "/B" keeps the user tables in the data
// set's database; any other tail, in the program folder's. A data set kept
// on a database server is upgraded in its schema there (the password from
// the user's password file, else asked through `askPassword`), the program
// folder's tables in the program folder's database.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string_view>

#include "maintenance/serverdataset.h"

namespace vlk {
class UserPort;
}  // namespace vlk

namespace vlk::maintenance {

// The current data set's folder as the program folder's VLK_PRG.INI names
// it (whether or not it exists).
std::filesystem::path currentDataFolder(const std::filesystem::path& programFolder);

// Questions and refusals go through `port`; the upgrade's report goes to
// `out`, failures to `err`. The exit status: 0 when both databases are in
// the declared shape, 1 otherwise (also when the user declined to create the
// data folder).
int runStructureUpgrade(UserPort& port, const std::filesystem::path& programFolder, std::string_view tail,
                        std::ostream& out, std::ostream& err, const ServerPasswordAsk& askPassword = {});

}  // namespace vlk::maintenance
