#include "maintenance/storemigration.h"

#include <iomanip>
#include <ostream>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "dictionary/catalogue.h"
#include "maintenance/serverdataset.h"
#include "maintenance/structureupgrade.h"
#include "session/programrun.h"
#include "session/startupsettings.h"
#include "runtime/accesscontrol.h"
#include "runtime/database.h"
#include "runtime/folders.h"
#include "runtime/inifile.h"
#include "runtime/recordio.h"
#include "runtime/serverconnection.h"
#include "runtime/servertable.h"
#include "runtime/storechoice.h"
#include "runtime/storecopy.h"
#include "runtime/tablesql.h"

namespace vlk::maintenance {

namespace fs = std::filesystem;

namespace {

// The folder's name of a move to a server under way, and the table of the
// data set's schema holding the same token once the server took the copy.
constexpr std::string_view kMovingKey = "Moving";
constexpr std::string_view kMoveMark = "vlk_move";

std::string newMoveToken()
{
    std::random_device random;
    std::ostringstream token;
    token << std::hex << std::setfill('0');
    for (int i = 0; i < 4; ++i) token << std::setw(8) << random();
    return token.str();
}

constexpr const char* kUsage =
    "usage: vlkstore /SERVER HOST PORT DATABASE SCHEMA [USER] [/B]   moves the data set to the server\n"
    "       vlkstore /FILE [/B]                                      moves it back into the data folder's file";

class Migration {
public:
    Migration(const fs::path& programFolder, const StoreMigrationPorts& ports, std::ostream& out, std::ostream& err)
        : programFolder_(programFolder), ports_(ports), out_(out), err_(err)
    {
    }

    int run(std::vector<std::string> args)
    {
        std::erase_if(args, [this](const std::string& a) {
            if (a != "/B" && a != "/b") return false;
            userTables_ = true;
            return true;
        });
        if (args.empty()) return fail(kUsage);
        const std::string verb = args.front();
        args.erase(args.begin());
        dataFolder_ = currentDataFolder(programFolder_);
        std::error_code ec;
        if (!fs::is_directory(dataFolder_, ec)) return fail("the data folder " + dataFolder_.string() + " does not exist");
        dataFile_ = Folders::joinFolderFile(dataFolder_, session::DataSetDatabaseName);
        settings_ = std::make_unique<IniFile>(session::dataSettingsPath(dataFolder_));
        if (settings_->loadFailed()) return fail("unable to read " + settings_->path().string());
        std::string why;
        const auto now = readStoreChoice(*settings_, &why);
        if (!now) return fail(why);
        if (verb == "/SERVER" || verb == "/server") {
            if (args.size() != 4 && args.size() != 5) return fail(kUsage);
            if (now->kind == StoreKind::Server)
                return fail("the data set is on the server already (" + settings_->path().string() + ")");
            if (const std::string others = othersLoggedOn(); !others.empty()) return fail(others);
            return toServer(args);
        }
        if (verb == "/FILE" || verb == "/file") {
            if (!args.empty()) return fail(kUsage);
            if (now->kind != StoreKind::Server)
                return fail("the data set is in its database file already (" + settings_->path().string() + ")");
            if (fs::exists(dataFile_, ec))
                return fail(dataFile_.string() + " exists already: move it out of the data folder first (it is not "
                                                 "overwritten)");
            // Reached once, as the program reaches it: its stations log in
            // there, and the copy reads it.
            serverDataSet_ = openServerDataSet({dataFile_, {}, {}, userTables_}, *now, ports_.askPassword, &why);
            if (!serverDataSet_) return fail(why);
            if (const std::string others = othersLoggedOn(); !others.empty()) return fail(others);
            return toFile(now->server, *serverDataSet_->server());
        }
        return fail(kUsage);
    }

private:
    int fail(const std::string& message)
    {
        err_ << "vlkstore: " << message << '\n';
        return 1;
    }

    // Who is using the program now, as its log-in sessions say: what they
    // wrote after the copy began would stay behind in the old store. A data
    // set on a server keeps them in the server's program schema, where every
    // station on it logs in; one in its file in the program folder's database.
    std::string othersLoggedOn() const
    {
        std::unique_ptr<Database> programDb;
        if (!serverDataSet_) {
            const fs::path file = Folders::joinFolderFile(programFolder_, session::ProgramDatabaseName);
            std::error_code ec;
            if (!fs::exists(file, ec)) return {};
            std::string why;
            programDb = Database::open({file, {}, {}, false}, OpenMode::Existing, &why);
            if (!programDb) return "the program folder's database cannot be read: " + why;
        }
        AccessControl access(serverDataSet_ ? *serverDataSet_ : *programDb, {});
        if (!access.ready()) return access.storageFailureText();
        const auto sessions = access.loggedOnUsers();
        if (!sessions) return access.storageFailureText();
        std::string users;
        for (const SessionInfo& s : *sessions)
            users += (users.empty() ? "" : ", ") + s.login + " on " + s.machine;
        if (users.empty()) return {};
        return "other users are using the program (" + users
               + "): they must first exit the program before the data set is moved";
    }

    // The connection to `address`; asks for the password when the user's
    // password file has none (or a wrong one).
    std::unique_ptr<ServerConnection> connect(const ServerAddress& address, bool schemaMayBeMissing)
    {
        std::string why;
        auto conn = connectToServer(address, ports_.askPassword, &why, schemaMayBeMissing);
        if (!conn) fail(why);
        return conn;
    }

    CopyProgress progress() const
    {
        return [this](std::string_view table, std::int64_t records) {
            if (ports_.progress) ports_.progress(table, records);
            return !(ports_.cancelled && ports_.cancelled());
        };
    }

    void report(const std::vector<CopiedTable>& copied, const std::string& where)
    {
        std::int64_t rows = 0;
        for (const CopiedTable& t : copied) {
            out_ << t.table << ": " << t.rows << " records, checksum " << t.checksum << '\n';
            rows += t.rows;
        }
        out_ << copied.size() << " tables, " << rows << " records copied and compared; the data set is now " << where
             << '\n';
    }

    // The token of the move to a server whose copy the server holds, or
    // empty; nullopt when it cannot be read.
    static std::optional<std::string> moveMark(ServerConnection& conn, const std::string& schema)
    {
        const auto present = conn.query("SELECT 1 FROM pg_tables WHERE schemaname = $1 AND tablename = $2",
                                        {schema, std::string(kMoveMark)});
        if (!present) return std::nullopt;
        if (present->empty()) return std::string();
        const auto rows = conn.query("SELECT token FROM " + conn.schemaSql() + "." + sqlName(kMoveMark));
        if (!rows) return std::nullopt;
        return rows->size() == 1 ? sqlText(rows->front().front()) : std::string();
    }
    // The move's token written where its copy goes, inside the copy's transaction.
    static bool markMove(ServerConnection& conn, const std::string& token)
    {
        const std::string table = conn.schemaSql() + "." + sqlName(kMoveMark);
        return conn.exec("CREATE TABLE IF NOT EXISTS " + table + " (token text NOT NULL)")
               && conn.exec("DELETE FROM " + table)
               && conn.query("INSERT INTO " + table + " (token) VALUES ($1)", {token}).has_value();
    }

    // Names the new store in VLK-DATA.INI, after the copy committed.
    int switchTo(const StoreChoice& choice, const std::vector<CopiedTable>& copied, const std::string& where,
                 const std::string& left)
    {
        if (ports_.committed) ports_.committed();
        settings_->remove(StoreSection, kMovingKey);
        writeStoreChoice(*settings_, choice);
        if (!settings_->save())
            return fail("the data set was copied " + where + ", but " + settings_->path().string()
                        + " could not be written: it still names the old store, which is unchanged");
        report(copied, where);
        out_ << left << '\n';
        return 0;
    }

    int toServer(const std::vector<std::string>& args)
    {
        // The address checked as the settings file will hold it, before
        // anything is opened.
        IniFile proposed(settings_->path());
        proposed.set(StoreSection, "Store", "Server");
        proposed.set(StoreSection, "Host", args[0]);
        proposed.set(StoreSection, "Port", args[1]);
        proposed.set(StoreSection, "Database", args[2]);
        proposed.set(StoreSection, "Schema", args[3]);
        if (args.size() == 5)
            proposed.set(StoreSection, "User", args[4]);
        else
            proposed.remove(StoreSection, "User");
        std::string why;
        const auto target = readStoreChoice(proposed, &why);
        if (!target) return fail(why);

        std::error_code ec;
        if (!fs::exists(dataFile_, ec)) return fail("no data set: " + dataFile_.string() + " does not exist");
        auto conn = connect(target->server, true);
        if (!conn) return 1;
        conn->setRun(0, userTables_);
        // The program's tables (and Single User's user tables) live in the
        // server's program schema: the first data set moved to a server
        // takes this program folder's along, so its parameters and its list
        // of data sets are there as they were; later ones find them there.
        std::vector<const TableDecl*> tables = dataSetTables(userTables_);
        const fs::path programDb = Folders::joinFolderFile(programFolder_, session::ProgramDatabaseName);
        const std::vector<const TableDecl*> program = programTables();
        const bool withProgram = fs::exists(programDb, ec) && nothingIn(*conn, program);
        if (withProgram) tables.insert(tables.end(), program.begin(), program.end());
        // The users and their rights go with the first data set too (the
        // program folder's database is only read).
        const bool withUsers = fs::exists(programDb, ec);
        auto source = Database::open({dataFile_, withProgram || withUsers ? programDb : fs::path(), {}, userTables_},
                                     OpenMode::Existing, &why);
        if (!source) return fail(why);
        const auto there = conn->schemaExists();
        if (!there) return fail(conn->errorText());
        // A move this folder began whose copy the server took before the
        // folder could name it: that copy is this run's to replace.
        const std::string begun = settings_->read(StoreSection, kMovingKey);
        bool resuming = false;
        if (*there && !begun.empty()) {
            const auto mark = moveMark(*conn, target->server.schema);
            if (!mark) return fail("Unable to read the data set's schema on the server: " + conn->errorText());
            resuming = *mark == begun;
        }
        const std::string token = resuming ? begun : newMoveToken();
        // The schemas the move needs are made in the move's own transaction,
        // the copy's inside it, and the data set's lock taken as its schema
        // stands: a move cut short, however (refused, cancelled, killed),
        // leaves none of them behind.
        const auto takeBack = [&](const std::string& why) {
            conn->rollback();
            return fail(why + "\nNothing of the move is left on the server: it is taken back whole.");
        };
        if (!conn->begin(Writes::WorkOnly)) return fail(conn->errorText());
        if ((!*there && !conn->createSchema()) || ((withProgram || withUsers) && !conn->ensureProgramAndWorkSchemas())
            || !conn->lockForWriting(target->server.schema) || !markMove(*conn, token))
            return takeBack("Unable to make the data set's schemas on the server: " + conn->errorText());
        std::vector<CopiedTable> copied;
        std::vector<CopiedTable> users;
        const CopyAlso withTheUsers = [&](std::string* error) {
            return copyUsersToServer(*source, *conn, &users, error);
        };
        const CopyAlso also = withUsers ? withTheUsers : CopyAlso{};
        const bool done = resuming ? replaceServerTables(*source, *conn, tables, &copied, &why, progress(), also)
                                   : copyToServer(*source, *conn, tables, &copied, &why, progress(), also);
        copied.insert(copied.end(), users.begin(), users.end());
        if (ports_.progressEnd) ports_.progressEnd();
        if (!done) return takeBack(why);
        // The folder names the move under way before the server takes it, so
        // that a run after a kill from here on knows the server's copy for
        // its own.
        if (!resuming) {
            IniFile underWay(settings_->path());
            underWay.set(StoreSection, kMovingKey, token);
            if (underWay.loadFailed() || !underWay.save())
                return takeBack("unable to write " + settings_->path().string());
        }
        if (!conn->commit()) {
            if (!resuming) settings_->save();
            return fail("the server did not take the move: " + conn->errorText());
        }
        const ServerAddress& a = target->server;
        const int switched = switchTo(*target, copied,
                                      "on the server " + a.host + ":" + std::to_string(a.port) + ", database "
                                          + a.database + ", schema " + a.schema,
                                      dataFile_.string() + " is left as it was");
        if (switched == 0) {
            if (resuming) out_ << "The move an earlier run began and could not finish is finished.\n";
            // The mark has done its work; one left behind names nothing.
            conn->exec("DROP TABLE IF EXISTS " + conn->schemaSql() + "." + sqlName(kMoveMark));
        }
        return switched;
    }

    // The tables of the program folder's database: the program's, and the
    // user tables where they are not the data set's own.
    std::vector<const TableDecl*> programTables() const
    {
        std::vector<const TableDecl*> tables;
        for (const TableDecl* d : dict::allTables())
            if (!d->isAlias() && (d->location == Location::Program || (!userTables_ && d->location == Location::User)))
                tables.push_back(d);
        return tables;
    }

    // None of `tables` holds a record on the server (missing ones hold none).
    static bool nothingIn(ServerConnection& conn, const std::vector<const TableDecl*>& tables)
    {
        const auto present = conn.query("SELECT tablename::text FROM pg_tables WHERE schemaname = $1",
                                        {std::string(ServerProgramSchema)});
        if (!present) return false;
        std::set<std::string> names;
        for (const SqlRow& row : *present) names.insert(std::get<std::string>(row.front()));
        for (const TableDecl* d : tables) {
            ServerTable& t = conn.table(*d);
            if (!names.contains(std::string(d->label))) continue;
            const auto rows = conn.query("SELECT 1 FROM " + t.qualifiedName() + " LIMIT 1");
            if (!rows || !rows->empty()) return false;
        }
        return true;
    }

    int toFile(const ServerAddress& address, ServerConnection& conn)
    {
        std::error_code ec;
        conn.setRun(0, userTables_);
        // Copied under a name of its own and renamed when whole, so that a
        // copy cut short never stands as the data set's file.
        fs::path partial = dataFile_;
        partial += ".copying";
        fs::remove(partial, ec);
        const std::vector<const TableDecl*> tables = dataSetTables(userTables_);
        std::vector<CopiedTable> copied;
        std::string why;
        const bool done = copyServerToFile(conn, partial, tables, &copied, &why, progress());
        if (ports_.progressEnd) ports_.progressEnd();
        if (!done) return fail(why);
        fs::rename(partial, dataFile_, ec);
        if (ec) {
            fs::remove(partial, ec);
            return fail("unable to name the copy " + dataFile_.string() + ": " + ec.message());
        }
        return switchTo(StoreChoice{}, copied, "in " + dataFile_.string(),
                        "the schema " + address.schema + " on the server is left as it was");
    }

    const fs::path programFolder_;
    const StoreMigrationPorts& ports_;
    std::ostream& out_;
    std::ostream& err_;
    bool userTables_ = false;
    fs::path dataFolder_;
    fs::path dataFile_;
    std::unique_ptr<IniFile> settings_;
    std::unique_ptr<Database> serverDataSet_;   // the data set's server, when it is on one
};

}  // namespace

int runStoreMigration(const fs::path& programFolder, const std::vector<std::string>& args,
                      const StoreMigrationPorts& ports, std::ostream& out, std::ostream& err)
{
    return Migration(programFolder, ports, out, err).run(args);
}

}  // namespace vlk::maintenance
