// Where a data set's tables are kept: in the data folder's own database file
// (the default), or on a database server that several workstations reach
// over the network, the data set a schema of its own in the server's
// database.
//
// The choice stands in the data folder's settings file, in a section of its
// own:
//
//   [Store]
//   Store=Server          SQLite (the default, also without the section) or Server
//   Host=flockserver      a host name or address, or the folder of the server's socket
//   Port=5432             1 to 65535; 5432 when not given
//   Database=velkora      the server's database: the program folder's tables
//   Schema=flock_1001     the data set's schema in it
//   User=clerk            the server's login; the workstation's login name when not given
//
// A password is never kept there: it comes from the user's own password file
// of the server's client library, or is asked at log-in and kept in memory
// only (ServerPassword). A settings file that holds one is refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vlk {

class IniFile;

inline constexpr std::string_view StoreSection = "Store";

enum class StoreKind : std::uint8_t { SQLite, Server };

struct ServerAddress {
    std::string host;            // a name or address, or an absolute socket folder
    std::uint16_t port = 5432;
    std::string database;
    std::string schema;
    std::string user;            // empty: the workstation's login name

    // The host is the folder of a socket on this machine.
    bool viaSocket() const { return !host.empty() && host.front() == '/'; }
    // A host on this machine reached by address (localhost, 127.x, ::1).
    bool loopback() const;
    // How the connection is secured: no TLS through a socket; to this
    // machine's own address TLS where the server offers it; to any other
    // host TLS always, with the server's certificate and name checked against
    // the user's trusted roots (the client library's root.crt in the user's
    // own folder, ~/.postgresql).
    std::string_view tlsMode() const;
};

struct StoreChoice {
    StoreKind kind = StoreKind::SQLite;
    ServerAddress server;   // for StoreKind::Server
};

// The choice in `ini`: nullopt with `error` saying what is wrong and how to
// mend it (an unknown store, a password kept in the file, a host, database
// or schema missing or not as the server names them, a port outside 1 to
// 65535).
std::optional<StoreChoice> readStoreChoice(const IniFile& ini, std::string* error);
// The same from the settings file at `path`; a missing file is SQLite.
std::optional<StoreChoice> readStoreChoice(const std::filesystem::path& path, std::string* error);
// Writes the choice into `ini` (not saved): for SQLite only Store=SQLite,
// the server's keys removed.
void writeStoreChoice(IniFile& ini, const StoreChoice& choice);

// Whether `name` may name a schema: lower-case ASCII letters, digits and
// '_', beginning with a letter, at most 63 bytes, so that it reads the same
// quoted or not.
bool isStoreSchemaName(std::string_view name);

// A password asked at log-in, held in memory only: it cannot be copied,
// is never written out or shown, and is wiped when it goes.
class ServerPassword {
public:
    explicit ServerPassword(std::string text);
    ~ServerPassword();
    ServerPassword(const ServerPassword&) = delete;
    ServerPassword& operator=(const ServerPassword&) = delete;

    // For the connection's parameters only.
    const char* text() const { return text_.c_str(); }
    bool empty() const { return text_.empty(); }

private:
    std::string text_;
};

}  // namespace vlk
