#include "maintenance/serverdataset.h"

#include "session/startupsettings.h"
#include "runtime/serverconnection.h"

namespace vlk::maintenance {

std::optional<StoreChoice> dataSetStore(const std::filesystem::path& dataFolder, std::string* error)
{
    return readStoreChoice(session::dataSettingsPath(dataFolder), error);
}

std::unique_ptr<ServerConnection> connectToServer(const ServerAddress& address, const ServerPasswordAsk& ask,
                                                  std::string* error, bool schemaMayBeMissing)
{
    ServerOpenFailure failure;
    auto conn = ServerConnection::open(address, nullptr, &failure, schemaMayBeMissing);
    if (!conn && (failure.needsPassword || failure.wrongPassword) && ask) {
        const std::string who = address.user.empty() ? std::string("your login") : address.user;
        if (auto text = ask("Password of " + who + " on " + address.host + ": ")) {
            const ServerPassword password(std::move(*text));
            failure = {};
            conn = ServerConnection::open(address, &password, &failure, schemaMayBeMissing);
        }
    }
    if (!conn && error) *error = failure.text;
    return conn;
}

}  // namespace vlk::maintenance
