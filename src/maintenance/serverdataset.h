// Reaching a data set kept on a database server from the maintenance
// programs: where the data folder's settings say the data set is, and a
// connection to its schema with the password the user's own password file
// gives or the user types.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "session/serverrun.h"
#include "runtime/database.h"
#include "runtime/storechoice.h"

namespace vlk {
class ServerConnection;
}

namespace vlk::maintenance {

// Asked for the server login's password (the prompt names login and host)
// when the user's own password file of the server's client has none, or one
// the server refused; nullopt gives up.
using ServerPasswordAsk = std::function<std::optional<std::string>(const std::string& prompt)>;

// The store the data folder's VLK-DATA.INI names; nullopt with *error when
// its [Store] section is not as it should be.
std::optional<StoreChoice> dataSetStore(const std::filesystem::path& dataFolder, std::string* error);

// The connection to `address`, first with the user's password file and,
// when the server wants a password or refused that one, once more with the
// one `ask` gives, which is held in a ServerPassword for that attempt only.
// nullptr with *error saying why (never the password).
std::unique_ptr<ServerConnection> connectToServer(const ServerAddress& address, const ServerPasswordAsk& ask,
                                                  std::string* error, bool schemaMayBeMissing = false);

// The data set kept on the server `store` names, opened as the program
// opens it (its schema must be there; no run's work schema), with the
// password found as connectToServer finds it. nullptr with *error saying why.
std::unique_ptr<Database> openServerDataSet(const DatabasePaths& paths, const StoreChoice& store,
                                            const ServerPasswordAsk& ask, std::string* error);

// Where the installation's users are for the data set of `dataFolder`: on
// its server when it is kept on one (where every workstation logs in and
// the users are maintained), opened into `server`; for a data set in its
// folder `server` stays empty and the program folder's database holds them.
// False with *error saying why when the settings cannot be read or the
// server cannot be reached.
bool openUsersServer(const std::filesystem::path& dataFolder, bool buroUser, const ServerPasswordAsk& ask,
                     std::unique_ptr<Database>& server, std::string* error);

using session::dataSetTables;

}  // namespace vlk::maintenance
