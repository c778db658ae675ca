/*
 * Turns the store section of a settings file into a StoreChoice and back. readStoreChoice() starts
 * from the SQLite defaults, checks the entries in a fixed order and stops at the first bad one, so
 * the error names one problem and no half-read choice is returned. The security of a connection
 * follows from the host alone, through viaSocket() and loopback(). writeStoreChoice() checks
 * nothing itself: the values it is given must meet the reader's rules to be read back.
 */
#include "runtime/storechoice.h"

#include <sodium.h>

#include <algorithm>
#include <charconv>

#include "runtime/inifile.h"

namespace vlk {
namespace {

bool equalsNoCase(std::string_view a, std::string_view b)
{
    // The sizes are compared first because std::equal reads as many characters of b as a has. Only
    // ASCII letters are folded, whatever the locale.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
               return lower(x) == lower(y);
           });
}

bool hostNameChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'
           || c == ':' || c == '_';
}

// A host as the client library takes one host: a name or address, or an
// absolute socket folder; never a list (a comma) or anything that is no
// part of a name.
std::string hostProblem(std::string_view host)
{
    if (host.empty()) return "names no Host (the server's name or address, or the folder of its socket)";
    if (host.front() == '/') {
        const bool plain = std::none_of(host.begin(), host.end(), [](char c) {
            // Without the cast, bytes from 0x80 up, as in UTF-8 folder names, would be negative
            // where char is signed and count as control characters.
            return static_cast<unsigned char>(c) < 0x20 || c == ',' || c == 0x7f;
        });
        return plain ? std::string() : "has a Host socket folder that holds a comma or a control character";
    }
    if (host.size() > 253 || !std::all_of(host.begin(), host.end(), hostNameChar))
        return "has a Host that is not a host name or address: \"" + std::string(host) + "\"";
    return {};
}

bool plainText(std::string_view text)
{
    return std::none_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
}

}  // namespace

bool ServerAddress::loopback() const
{
    return host == "localhost" || host == "::1" || host.starts_with("127.");
}

std::string_view ServerAddress::tlsMode() const
{
    // The socket is asked about first: a host such as "/run/db" is not loopback() and would
    // otherwise get "verify-full".
    if (viaSocket()) return "disable";
    return loopback() ? "prefer" : "verify-full";
}

bool isStoreSchemaName(std::string_view name)
{
    if (name.empty() || name.size() > 63 || !(name.front() >= 'a' && name.front() <= 'z')) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
}

std::optional<StoreChoice> readStoreChoice(const IniFile& ini, std::string* error)
{
    const std::string where = "The [" + std::string(StoreSection) + "] section of " + ini.path().filename().string();
    const auto fail = [&](const std::string& why) -> std::optional<StoreChoice> {
        if (error) *error = where + " " + why + ".";
        return std::nullopt;
    };
    StoreChoice choice;
    const std::string kind = ini.read(StoreSection, "Store", "SQLite");
    // Checked before the kind of store, so a password is refused even where the store is SQLite
    // and the server's keys go unread.
    if (ini.find(StoreSection, "Password") || ini.find(StoreSection, "Passwd"))
        return fail("holds a password: remove it; the password is read from your own password file of the server's "
                    "client or asked when you log in, and is never kept in a settings file");
    if (equalsNoCase(kind, "SQLite")) return choice;
    if (!equalsNoCase(kind, "Server")) return fail("names the store \"" + kind + "\": it is either SQLite or Server");
    choice.kind = StoreKind::Server;
    ServerAddress& s = choice.server;
    s.host = ini.read(StoreSection, "Host");
    if (const std::string problem = hostProblem(s.host); !problem.empty()) return fail(problem);
    const std::string port = ini.read(StoreSection, "Port", "5432");
    // Wider than the port's 16 bits, so that 65536 is seen as out of range instead of wrapping to
    // 0.
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    // from_chars() takes no leading space or plus sign and stops at the first character that is no
    // digit, so "5432x" leaves end short of the text and is refused. A number too large for value
    // sets ec.
    if (ec != std::errc() || end != port.data() + port.size() || value < 1 || value > 65535)
        return fail("has the Port \"" + port + "\": a port is a number from 1 to 65535");
    s.port = static_cast<std::uint16_t>(value);
    s.database = ini.read(StoreSection, "Database");
    if (s.database.empty() || s.database.size() > 63 || !plainText(s.database))
        return fail("names no Database on the server (at most 63 characters)");
    s.schema = ini.read(StoreSection, "Schema");
    if (!isStoreSchemaName(s.schema))
        return fail("has the Schema \"" + s.schema
                    + "\": a data set's schema is 1 to 63 lower-case letters, digits and '_', beginning with a letter");
    s.user = ini.read(StoreSection, "User");
    // An empty user passes: it stands for the workstation's login name.
    if (s.user.size() > 63 || !plainText(s.user)) return fail("has a User that is no server login");
    return choice;
}

std::optional<StoreChoice> readStoreChoice(const std::filesystem::path& path, std::string* error)
{
    const IniFile ini(path);
    if (ini.loadFailed()) {
        if (error) *error = "Unable to read " + path.string() + ".";
        return std::nullopt;
    }
    return readStoreChoice(ini, error);
}

void writeStoreChoice(IniFile& ini, const StoreChoice& choice)
{
    if (choice.kind == StoreKind::SQLite) {
        ini.set(StoreSection, "Store", "SQLite");
        for (const char* key : {"Host", "Port", "Database", "Schema", "User"}) ini.remove(StoreSection, key);
        return;
    }
    const ServerAddress& s = choice.server;
    ini.set(StoreSection, "Store", "Server");
    ini.set(StoreSection, "Host", s.host);
    ini.set(StoreSection, "Port", std::to_string(s.port));
    ini.set(StoreSection, "Database", s.database);
    ini.set(StoreSection, "Schema", s.schema);
    // Removed rather than written empty, so that a login set earlier does not stay behind in the
    // section.
    if (s.user.empty())
        ini.remove(StoreSection, "User");
    else
        ini.set(StoreSection, "User", s.user);
}

ServerPassword::ServerPassword(std::string text) : text_(std::move(text)) {}

ServerPassword::~ServerPassword()
{
    // sodium_memzero() is not optimized away, as a plain memset() just before the string is freed
    // could be.
    if (!text_.empty()) sodium_memzero(text_.data(), text_.size());
}

}  // namespace vlk
