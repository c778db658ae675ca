/*
 * Opens connections to a data set's server, trying without a typed password first and asking for
 * one only if the server's answer calls for it. Both ways of opening, a bare connection and a
 * whole Database, share that retry through withPassword(), to which each passes a callable that
 * reports whether a password was the obstacle.
 */
#include "maintenance/serverdataset.h"

#include "session/programrun.h"
#include "session/startupsettings.h"
#include "runtime/serverconnection.h"

namespace vlk::maintenance {

std::optional<StoreChoice> dataSetStore(const std::filesystem::path& dataFolder, std::string* error)
{
    return readStoreChoice(session::dataSettingsPath(dataFolder), error);
}

namespace {

// What `open` opens, first with the user's password file and, when the
// server wants a password or refused that one, once more with the one `ask`
// gives, held for that attempt only.
template <class Open>
auto withPassword(const ServerAddress& address, const ServerPasswordAsk& ask, Open open)
{
    // Set by `open` on each attempt; a failure for another reason, such as an unreachable host,
    // leaves it false and no question is asked.
    bool wanted = false;
    auto opened = open(nullptr, &wanted);
    if (!opened && wanted && ask) {
        const std::string who = address.user.empty() ? std::string("your login") : address.user;
        if (auto text = ask("Password of " + who + " on " + address.host + ": ")) {
            const ServerPassword password(std::move(*text));
            // There is no third attempt: whatever this one gives is returned, and the password is
            // destroyed at the end of the block.
            opened = open(&password, &wanted);
        }
    }
    return opened;
}

}  // namespace

std::unique_ptr<ServerConnection> connectToServer(const ServerAddress& address, const ServerPasswordAsk& ask,
                                                  std::string* error, bool schemaMayBeMissing)
{
    return withPassword(address, ask, [&](const ServerPassword* password, bool* wanted) {
        ServerOpenFailure failure;
        auto conn = ServerConnection::open(address, password, &failure, schemaMayBeMissing);
        *wanted = failure.needsPassword || failure.wrongPassword;
        // A failed first attempt leaves its text in *error even when the second succeeds, so
        // callers must judge by the pointer.
        if (!conn && error) *error = failure.text;
        return conn;
    });
}

std::unique_ptr<Database> openServerDataSet(const DatabasePaths& paths, const StoreChoice& store,
                                            const ServerPasswordAsk& ask, std::string* error)
{
    return withPassword(store.server, ask, [&](const ServerPassword* password, bool* wanted) {
        return Database::open(paths, store, password, OpenMode::Existing, error, 0, wanted);
    });
}

// True does not mean a server was opened: without a settings file, or with a store of another
// kind, `server` is null and the caller must test it.
bool openUsersServer(const std::filesystem::path& dataFolder, bool buroUser, const ServerPasswordAsk& ask,
                     std::unique_ptr<Database>& server, std::string* error)
{
    // Emptied first, so that no early return leaves an earlier connection in place.
    server.reset();
    std::error_code ec;
    if (!std::filesystem::exists(session::dataSettingsPath(dataFolder), ec)) return true;
    const std::optional<StoreChoice> store = dataSetStore(dataFolder, error);
    if (!store) return false;
    if (store->kind != StoreKind::Server) return true;
    DatabasePaths paths;
    paths.data = dataFolder / session::DataSetDatabaseName;
    paths.userTablesInData = buroUser;
    server = openServerDataSet(paths, *store, ask, error);
    return server != nullptr;
}

}  // namespace vlk::maintenance
