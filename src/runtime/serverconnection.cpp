#include "runtime/serverconnection.h"

#include <libpq-fe.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "runtime/servertable.h"
#include "runtime/syncwatch.h"
#include "runtime/tablesql.h"
#include "runtime/writerqueue.h"

namespace vlk {
namespace {

// The first of the advisory lock's two keys: the program's own, so that its
// locks never meet another program's on the same server. The second is the
// data set's schema.
constexpr int kLockClass = 0x564c4b31;

constexpr std::string_view kWorkPrefix = "vlk_work_";

// A connection that stood idle this long is looked at before it is used: the
// server may have ended its session meanwhile (a restart).
constexpr std::chrono::milliseconds kIdleLookedAt{250};

// A connection that could not be made again is not tried again for this
// long: the statements of one action fail at once rather than each wait for
// a server out of reach.
constexpr std::chrono::milliseconds kTriedAgainAfter{1000};

// How a statement that cannot reach the server again begins its text.
constexpr std::string_view kNoNewConnection = "the connection to the server was lost and no new one could be made: ";

// What a statement that gave up waiting for a lock says: the data folder's
// store's text for a lock nobody in its queue answers for.
constexpr std::string_view kLockGivenUp = "database is locked";

// The state of a statement refused because an earlier one of its
// transaction failed.
constexpr std::string_view kTransactionAborted = "25P02";

// The schemas whose locks the transactions of this thread's connections
// hold, by server, database and schema: a connection that would wait for a
// lock another connection of its own thread holds would wait for ever.
thread_local std::multiset<std::string> tHeldHere;

// What every session of the program asks of the server: a workstation that
// vanished (its network gone) is noticed within a minute or two, and one that
// hangs inside a transaction (nothing is asked of the user while one is open,
// so nothing else keeps it there) is ended after ten minutes; either way its
// transaction is taken back and the data set's lock goes to the next writer.
constexpr const char* kSessionOptions =
    "-c idle_in_transaction_session_timeout=600000 -c tcp_keepalives_idle=30 -c tcp_keepalives_interval=10 "
    "-c tcp_keepalives_count=3";

constexpr Oid kBool = 16;
constexpr Oid kInt8 = 20;
constexpr Oid kInt2 = 21;
constexpr Oid kInt4 = 23;
constexpr Oid kOid = 26;
constexpr Oid kFloat4 = 700;
constexpr Oid kFloat8 = 701;

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using ResultPtr = std::unique_ptr<PGresult, ResultDeleter>;

// Reals go both ways in the shortest text that reads back as the same
// value, with a point whatever the user's locale writes.
std::string_view textOf(const SqlValue& value, char (&buf)[40])
{
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    const auto* i = std::get_if<std::int64_t>(&value);
    const auto end = i ? std::to_chars(buf, buf + sizeof buf, *i).ptr
                       : std::to_chars(buf, buf + sizeof buf, std::get<double>(value)).ptr;
    return {buf, static_cast<std::size_t>(end - buf)};
}

double realOf(const char* text)
{
    double value = 0;
    std::from_chars(text, text + std::strlen(text), value);
    return value;
}

SqlValue valueOf(const PGresult* r, int row, int column)
{
    if (PQgetisnull(r, row, column)) return std::string();
    const char* text = PQgetvalue(r, row, column);
    switch (PQftype(r, column)) {
    case kInt2:
    case kInt4:
    case kInt8:
    case kOid: return std::int64_t{std::strtoll(text, nullptr, 10)};
    case kBool: return std::int64_t{text[0] == 't' ? 1 : 0};
    case kFloat4:
    case kFloat8: return realOf(text);
    default: return std::string(text, static_cast<std::size_t>(PQgetlength(r, row, column)));
    }
}

// A connection names itself to the server by its application name: the
// program's and, while a user is logged in, who writes there (the login and
// station the writer queue knows), so that a writer waiting for one of its
// locks can say whose work it waits for. The server keeps 63 bytes of
// printable ASCII: anything else is written as %XX, and a name cut short
// there loses only its end.
constexpr std::string_view kProgramName = "Velkora";

std::string escapedName(std::string_view text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || c == '.' || c == '-'
            || c == '_') {
            out += c;
        } else {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 0xF];
        }
    }
    return out;
}

std::string unescapedName(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        unsigned value = 0;
        // An escape the server cut short ends the name.
        if (text.size() - i < 3) break;
        const auto [end, ec] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
        if (ec != std::errc() || end != text.data() + i + 3) break;
        out += static_cast<char>(value);
        i += 2;
    }
    return out;
}

// "Velkora", or "Velkora <login> <station>" for the writer queue's station
// record "login\tstation".
std::string applicationName(const std::string& station)
{
    const std::size_t tab = station.find('\t');
    if (station.empty() || tab == std::string::npos) return std::string(kProgramName);
    return std::string(kProgramName) + ' ' + escapedName(std::string_view(station).substr(0, tab)) + ' '
           + escapedName(std::string_view(station).substr(tab + 1));
}

// The login and station an application name of the program names; both
// empty for any other.
WriterWait holderNamed(std::string_view name)
{
    WriterWait holder;
    if (!name.starts_with(kProgramName) || name.size() <= kProgramName.size() + 1 || name[kProgramName.size()] != ' ')
        return holder;
    name.remove_prefix(kProgramName.size() + 1);
    const std::size_t space = name.find(' ');
    holder.login = unescapedName(name.substr(0, space));
    if (space != std::string_view::npos) holder.machine = unescapedName(name.substr(space + 1));
    return holder;
}

// The server's own words, on one line.
// The client library's text on one line: its lines (a hint follows the
// error on a line of its own, indented by a tab) joined by one blank, so
// that a message box shows it as a sentence that wraps, not as columns.
std::string messageOf(const char* text)
{
    const std::string_view in = text ? text : "";
    std::string out;
    out.reserve(in.size());
    bool breaking = false;
    for (const char c : in) {
        if (c == '\n' || c == '\r' || c == '\t') {
            breaking = true;
            continue;
        }
        if (breaking) {
            while (!out.empty() && out.back() == ' ') out.pop_back();
            if (!out.empty() && c != ' ') out += ' ';
            breaking = false;
        }
        out += c;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

}  // namespace

std::unique_ptr<ServerConnection> ServerConnection::open(const ServerAddress& address, const ServerPassword* password,
                                                         ServerOpenFailure* failure, bool schemaMayBeMissing)
{
    const auto fail = [&](std::string text) -> std::unique_ptr<ServerConnection> {
        if (failure) failure->text = std::move(text);
        return nullptr;
    };
    if (!isStoreSchemaName(address.schema)) return fail("\"" + address.schema + "\" names no data set's schema.");
    const std::string port = std::to_string(address.port);
    // Keywords and values apart, never one connection string: no value can
    // become a keyword of its own.
    const std::string tls(address.tlsMode());
    std::vector<const char*> keys{"host", "port", "dbname", "sslmode", "application_name", "client_encoding",
                                  "connect_timeout", "keepalives", "keepalives_idle", "keepalives_interval",
                                  "keepalives_count", "options"};
    const std::string station = WriterQueue::station();
    const std::string named = applicationName(station);
    std::vector<const char*> values{address.host.c_str(), port.c_str(), address.database.c_str(), tls.c_str(),
                                    named.c_str(), "UTF8", "10", "1", "30", "10", "3", kSessionOptions};
    if (!address.user.empty()) {
        keys.push_back("user");
        values.push_back(address.user.c_str());
    }
    if (password && !password->empty()) {
        keys.push_back("password");
        values.push_back(password->text());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    std::unique_ptr<ServerConnection> c(new ServerConnection());
    c->address_ = address;
    c->schemaSql_ = sqlName(address.schema);
    c->owner_ = ::getpid();
    c->announced_ = station;
    c->openedAs_ = station;
    c->schemaMayBeMissing_ = schemaMayBeMissing;
    c->lastSent_ = std::chrono::steady_clock::now();
    c->conn_ = PQconnectdbParams(keys.data(), values.data(), 0);
    const std::string where = "the server " + address.host + " (port " + port + ", database " + address.database + ")";
    if (!c->conn_) return fail("Unable to reach " + where + ": out of memory.");
    if (PQstatus(c->conn_) != CONNECTION_OK) {
        const std::string said = messageOf(PQerrorMessage(c->conn_));
        if (failure) {
            failure->needsPassword = PQconnectionNeedsPassword(c->conn_) != 0;
            failure->wrongPassword = !failure->needsPassword && PQconnectionUsedPassword(c->conn_) != 0
                                     && said.find("password authentication failed") != std::string::npos;
        }
        if (failure && failure->needsPassword) return fail(where + " asks for a password.");
        if (failure && failure->wrongPassword) return fail(where + " refused the password for this login.");
        return fail("Unable to reach " + where + ": " + said);
    }
    // What the server says beside its answers (a cascade's notice) is not the user's to read.
    PQsetNoticeProcessor(c->conn_, [](void*, const char*) {}, nullptr);
    const char* encoding = PQparameterStatus(c->conn_, "server_encoding");
    if (!encoding || std::strcmp(encoding, "UTF8") != 0)
        return fail("The database " + address.database + " on " + address.host + " keeps its text as "
                    + (encoding ? encoding : "unknown") + ", not UTF8: the program's text needs UTF8.");
    if (!schemaMayBeMissing) {
        const auto there = c->schemaExists();
        if (!there) return fail("Unable to read the schemas of " + where + ": " + c->errorText());
        if (!*there)
            return fail("The data set's schema " + address.schema + " does not exist on " + where
                        + ": a data set is made there only when it is created.");
    }
    return c;
}

ServerConnection::~ServerConnection()
{
    // Closing ends an open transaction with its locks.
    letGoOfLocks();
    tables_.clear();
    // A forked child's copy would end the parent's session on the server
    // (and its open transaction with it): the child only closes its own
    // descriptor of the socket, and leaves libpq's state of it alone.
    if (conn_ && owner_ != ::getpid()) {
        ::close(PQsocket(conn_));
        return;
    }
    if (conn_) PQfinish(conn_);
}

bool ServerConnection::foreign()
{
    if (owner_ == ::getpid()) return false;
    error_ = "the connection to the server was lost: it belongs to the process that opened it";
    sqlState_.clear();
    return true;
}

std::unique_ptr<ServerPassword> ServerConnection::password() const
{
    // libpq keeps what it connected with for as long as the connection stands, lost or not.
    const char* text = conn_ ? PQpass(conn_) : nullptr;
    if (!text || !*text) return nullptr;
    return std::make_unique<ServerPassword>(std::string(text));
}

bool ServerConnection::failed(const char* what)
{
    error_ = messageOf(PQerrorMessage(conn_));
    if (error_.empty()) error_ = what;
    if (lost()) error_ = "the connection to the server was lost: " + error_;
    return false;
}

bool ServerConnection::lost() const
{
    return owner_ != ::getpid() || broken();
}

bool ServerConnection::broken() const
{
    return !conn_ || PQstatus(conn_) == CONNECTION_BAD || dataSetGone_;
}

bool ServerConnection::ready()
{
    if (foreign()) return false;
    const auto now = std::chrono::steady_clock::now();
    const bool idle = now - lastSent_ >= kIdleLookedAt;
    lastSent_ = now;
    // What was open on a lost session went with it: it fails to its end.
    if (depth_ > 0 || reading_ || reconnecting_) return !broken() || failed("query");
    if (!broken() && !(idle && endedByServer())) return limitSet();
    if (now - notMadeAgainAt_ < kTriedAgainAfter) {
        error_ = notMadeAgain_;
        sqlState_.clear();
        return false;
    }
    return reconnect() && limitSet();
}

bool ServerConnection::endedByServer()
{
    // Nothing was asked: what the socket has to read is the server's word
    // that it ends the session, then the session's end (or a notice, read
    // and dropped).
    for (int looks = 0; looks < 4; ++looks) {
        pollfd readable{PQsocket(conn_), POLLIN, 0};
        if (::poll(&readable, 1, 0) <= 0) break;
        if (!PQconsumeInput(conn_)) return true;
        PQisBusy(conn_);
        if (PQstatus(conn_) == CONNECTION_BAD) return true;
    }
    return PQstatus(conn_) == CONNECTION_BAD;
}

bool ServerConnection::reconnect()
{
    // The same server, database, login and options, the password among them.
    dataSetGone_ = false;
    reconnecting_ = true;
    PQreset(conn_);
    lastSent_ = std::chrono::steady_clock::now();
    sqlState_.clear();
    const auto fail = [&](std::string why) {
        reconnecting_ = false;
        error_ = std::move(why);
        notMadeAgain_ = error_;
        notMadeAgainAt_ = std::chrono::steady_clock::now();
        return false;
    };
    if (PQstatus(conn_) != CONNECTION_OK) {
        const std::string said = messageOf(PQerrorMessage(conn_));
        if (PQconnectionUsedPassword(conn_) && said.find("password authentication failed") != std::string::npos)
            return fail("the connection to the server was lost, and the server refuses the password the program "
                        "was started with: the program must be started again");
        return fail(std::string(kNoNewConnection) + said);
    }
    // A new session: no statement is prepared on it, nothing read before
    // may be as stored, and it is named as the old one was.
    ++session_;
    announced_ = openedAs_;
    tookBack();
    if (!schemaMayBeMissing_) {
        const auto there = schemaExists();
        if (!there) return fail(std::string(kNoNewConnection) + error_);
        if (!*there) {
            dataSetGone_ = true;
            return fail(std::string(kNoNewConnection) + "The data set's schema " + address_.schema
                        + " does not exist on the server.");
        }
    }
    // The run's work tables are as the server kept them (a restart keeps
    // them); a work schema gone meanwhile is made again empty, and its
    // tables as they are next used.
    if (workRun_ != 0 && !exec("CREATE SCHEMA IF NOT EXISTS " + schemaFor(Location::Work)))
        return fail(std::string(kNoNewConnection) + error_);
    reconnecting_ = false;
    return true;
}

template <class Send, class Run>
bool ServerConnection::answered(const Send& send, const Run& run, PGresult*& answer)
{
    const WriterWaitHook* hook = lockWaitHook();
    if (!hook) {
        answer = run();
        return true;
    }
    // A wait for a lock is told on the windows' thread as a wait for the turn is.
    if (!send()) return failed("query");
    WriterWait wait;
    wait.lock = true;
    return awaitTelling(*hook, wait, answer);
}

bool ServerConnection::preparedHere(std::size_t statement)
{
    if (preparedIn_[statement] == session_) return true;
    if (!prepareNamed(names_[statement], *sqls_[statement])) return false;
    preparedIn_[statement] = session_;
    return true;
}

bool ServerConnection::prepareNamed(const std::string& name, const std::string& sql)
{
    // Preparing a write locks its table as running it does: a wait for that
    // lock is told and limited as the statement's own would be.
    PGresult* answer = nullptr;
    if (!answered([&] { return PQsendPrepare(conn_, name.c_str(), sql.c_str(), 0, nullptr); },
                  [&] { return PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr); }, answer))
        return false;
    const ResultPtr made(answer);
    if (made && PQresultStatus(made.get()) == PGRES_COMMAND_OK) return true;
    noteFailure(made.get());
    if (lost()) failed("prepare");
    return false;
}

void ServerConnection::noteFailure(const PGresult* result)
{
    error_ = messageOf(result ? PQresultErrorMessage(result) : PQerrorMessage(conn_));
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    sqlState_ = state ? state : "";
    if (refusedForLock()) error_ = std::string(kLockGivenUp);
    keepFirstFailure();
}

void ServerConnection::keepFirstFailure()
{
    // After a statement fails the server refuses every other one of its
    // transaction alike: what the user is told is the statement that failed.
    if (sqlState_ == kTransactionAborted && !firstFailure_.empty())
        error_ = firstFailure_;
    else if ((depth_ > 0 || reading_) && firstFailure_.empty())
        firstFailure_ = error_;
}

const WriterWaitHook* ServerConnection::lockWaitHook() const
{
    const WriterWaitHook& hook = WriterQueue::waitHook();
    return hook ? &hook : nullptr;
}

bool ServerConnection::limitSet()
{
    if (limitSetIn_ == session_ && limitSet_ == lockLimitMs_) return true;
    // For the session, outside any transaction: a rollback keeps it.
    const std::string sql = "SET lock_timeout = " + std::to_string(lockLimitMs_);
    const ResultPtr r(PQexec(conn_, sql.c_str()));
    if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
        noteFailure(r.get());
        if (lost()) failed("lock limit");
        return false;
    }
    limitSetIn_ = session_;
    limitSet_ = lockLimitMs_;
    return true;
}

bool ServerConnection::awaitTelling(const WriterWaitHook& hook, WriterWait wait, PGresult*& result)
{
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    using std::chrono::steady_clock;
    const auto start = steady_clock::now();
    bool told = false;
    bool cancelled = false;
    while (PQisBusy(conn_)) {
        const auto waited = duration_cast<milliseconds>(steady_clock::now() - start);
        const auto next = waited < WriterQueue::kFirstTold ? WriterQueue::kFirstTold - waited : WriterQueue::kToldEvery;
        pollfd ready{PQsocket(conn_), POLLIN, 0};
        const int n = ::poll(&ready, 1, static_cast<int>(next.count()));
        if (n < 0 && errno != EINTR) break;
        if (n > 0 && !PQconsumeInput(conn_)) break;
        if (!PQisBusy(conn_)) break;
        if (cancelled || steady_clock::now() - start < WriterQueue::kFirstTold) continue;
        // As it stood when the wait began: the connection is busy waiting.
        wait.waited = duration_cast<milliseconds>(steady_clock::now() - start);
        if (wait.lock && wait.waited > milliseconds(lockLimitMs_) + WriterQueue::kFirstTold) {
            wait.lock = false;
            wait.unanswered = true;
        }
        told = true;
        if (WriterQueue::tell(hook, wait) != WaitAnswer::Cancel) continue;
        // The server ends the statement, and with it the transaction.
        cancelled = true;
        if (PGcancel* cancel = PQgetCancel(conn_)) {
            char why[256];
            PQcancel(cancel, why, sizeof why);
            PQfreeCancel(cancel);
        }
    }
    // Every result read, so that the connection takes statements again.
    result = nullptr;
    while (PGresult* r = PQgetResult(conn_)) {
        if (result) PQclear(result);
        result = r;
    }
    if (told) {
        wait.over = true;
        WriterQueue::tell(hook, wait);
    }
    // Cancelled, even as the answer came: nothing may be written.
    if (!cancelled) return true;
    PQclear(result);
    result = nullptr;
    error_ = std::string(WaitCancelledText);
    sqlState_.clear();
    return false;
}

int ServerRow::columns() const
{
    return PQnfields(result_);
}

std::int64_t ServerRow::integer(int column) const
{
    return std::strtoll(PQgetvalue(result_, row_, column), nullptr, 10);
}

double ServerRow::real(int column) const
{
    return realOf(PQgetvalue(result_, row_, column));
}

std::string_view ServerRow::text(int column) const
{
    return {PQgetvalue(result_, row_, column), static_cast<std::size_t>(PQgetlength(result_, row_, column))};
}

SqlValue ServerRow::value(int column) const
{
    return valueOf(result_, row_, column);
}

std::optional<std::size_t> ServerConnection::statement(std::string_view sql)
{
    if (foreign()) return std::nullopt;
    std::string key(sql);
    if (const auto it = prepared_.find(key); it != prepared_.end()) return it->second;
    if (!ready()) return std::nullopt;
    const std::string name = "vlk" + std::to_string(names_.size() + 1);
    if (!prepareNamed(name, key)) return std::nullopt;
    names_.push_back(name);
    const auto entry = prepared_.emplace(std::move(key), names_.size() - 1).first;
    sqls_.push_back(&entry->first);
    preparedIn_.push_back(session_);
    return names_.size() - 1;
}

bool ServerConnection::run(std::size_t statement, const std::vector<SqlValue>& binds,
                           const std::function<void(const ServerRow&)>& row)
{
    if (!ready() || !preparedHere(statement)) return false;
    // A text is sent from where the caller holds it; a number is written
    // into a text kept from call to call. (Nothing of them is needed once
    // the statement has run, so a statement run from a row's callback may
    // use them again.)
    if (numberTexts_.size() < binds.size()) numberTexts_.resize(binds.size());
    params_.clear();
    std::size_t numbers = 0;
    for (const SqlValue& v : binds) {
        if (const auto* text = std::get_if<std::string>(&v)) {
            params_.push_back(text->c_str());
            continue;
        }
        char buf[40];
        std::string& number = numberTexts_[numbers++];
        number.assign(textOf(v, buf));
        params_.push_back(number.c_str());
    }
    return runParams(statement, params_, row);
}

bool ServerConnection::runTexts(std::size_t statement, std::span<const char* const> texts,
                                const std::function<void(const ServerRow&)>& row)
{
    if (!ready() || !preparedHere(statement)) return false;
    return runParams(statement, texts, row);
}

bool ServerConnection::runParams(std::size_t statement, std::span<const char* const> values,
                                 const std::function<void(const ServerRow&)>& row)
{
    const char* name = names_.at(statement).c_str();
    const int count = static_cast<int>(values.size());
    PGresult* answer = nullptr;
    if (!answered([&] { return PQsendQueryPrepared(conn_, name, count, values.data(), nullptr, nullptr, 0); },
                  [&] { return PQexecPrepared(conn_, name, count, values.data(), nullptr, nullptr, 0); }, answer))
        return false;
    const ResultPtr r(answer);
    const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        noteFailure(r.get());
        if (lost()) failed("query");
        return false;
    }
    sqlState_.clear();
    changes_ = std::strtoll(PQcmdTuples(r.get()), nullptr, 10);
    if (row)
        for (int i = 0, n = PQntuples(r.get()); i < n; ++i) row(ServerRow(r.get(), i));
    return true;
}

std::size_t ServerConnection::runTogether(std::span<const Together> runs)
{
    if (!ready()) return 0;
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (!preparedHere(runs[i].statement)) return 0;
    const auto oneByOne = [&](std::size_t from) {
        for (std::size_t i = from; i < runs.size(); ++i)
            if (!run(runs[i].statement, runs[i].binds, runs[i].row)) return i;
        return runs.size();
    };
    if (runs.size() < 2 || PQpipelineStatus(conn_) != PQ_PIPELINE_OFF || !PQenterPipelineMode(conn_)) return oneByOne(0);
    std::size_t sent = 0;
    std::vector<std::string> numbers;
    for (; sent < runs.size(); ++sent) {
        // libpq copies the values out as it queues the statement.
        params_.clear();
        numbers.clear();
        numbers.reserve(runs[sent].binds.size());
        for (const SqlValue& v : runs[sent].binds) {
            if (const auto* text = std::get_if<std::string>(&v)) {
                params_.push_back(text->c_str());
                continue;
            }
            char buf[40];
            numbers.emplace_back(textOf(v, buf));
            params_.push_back(numbers.back().c_str());
        }
        if (!PQsendQueryPrepared(conn_, names_.at(runs[sent].statement).c_str(), static_cast<int>(params_.size()),
                                 params_.data(), nullptr, nullptr, 0))
            break;
    }
    std::size_t ran = runs.size();
    if (sent < runs.size()) {
        failed("pipeline");
        ran = sent;
    }
    if (!PQpipelineSync(conn_)) {
        failed("pipeline");
        ran = 0;
    }
    // Each statement's result, then the end of its results; last the sync's.
    for (std::size_t i = 0; i < sent; ++i) {
        bool answered = false;
        while (PGresult* got = PQgetResult(conn_)) {
            answered = true;
            const ResultPtr r(got);
            const ExecStatusType status = PQresultStatus(r.get());
            if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
                if (i >= ran) continue;
                sqlState_.clear();
                changes_ = std::strtoll(PQcmdTuples(r.get()), nullptr, 10);
                if (runs[i].row)
                    for (int j = 0, n = PQntuples(r.get()); j < n; ++j) runs[i].row(ServerRow(r.get(), j));
                continue;
            }
            if (i < ran) {
                // The first that failed; the server skips the rest up to the sync.
                error_ = messageOf(status == PGRES_PIPELINE_ABORTED ? "" : PQresultErrorMessage(r.get()));
                const char* state = PQresultErrorField(r.get(), PG_DIAG_SQLSTATE);
                sqlState_ = state ? state : "";
                if (error_.empty()) error_ = "a statement sent with others was not run";
                keepFirstFailure();
                ran = i;
            }
        }
        if (!answered || lost()) {
            // The connection went: what was not answered did not run.
            if (!answered && i < ran) ran = i;
            failed("pipeline");
            return ran;
        }
    }
    if (!leftPipeline()) {
        failed("pipeline");
        ran = std::min(ran, runs.size() - 1);
    }
    return ran;
}

bool ServerConnection::leftPipeline()
{
    while (PGresult* got = PQgetResult(conn_)) {
        const ExecStatusType status = PQresultStatus(got);
        PQclear(got);
        if (status == PGRES_PIPELINE_SYNC) break;
    }
    return PQexitPipelineMode(conn_) == 1;
}

std::optional<std::vector<SqlRow>> ServerConnection::query(std::string_view sql, const std::vector<SqlValue>& binds)
{
    const auto st = statement(sql);
    if (!st) return std::nullopt;
    std::vector<SqlRow> rows;
    const bool ran = run(*st, binds, [&](const ServerRow& r) {
        SqlRow out;
        const int columns = r.columns();
        out.reserve(static_cast<std::size_t>(columns));
        for (int j = 0; j < columns; ++j) out.push_back(r.value(j));
        rows.push_back(std::move(out));
    });
    if (!ran) return std::nullopt;
    return rows;
}

bool ServerConnection::exec(std::string_view sql)
{
    if (!ready()) return false;
    const std::string text(sql);
    PGresult* answer = nullptr;
    if (!answered([&] { return PQsendQuery(conn_, text.c_str()); }, [&] { return PQexec(conn_, text.c_str()); }, answer))
        return false;
    const ResultPtr r(answer);
    const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return true;
    noteFailure(r.get());
    if (lost()) failed("exec");
    return false;
}

std::optional<bool> ServerConnection::schemaExists()
{
    const auto rows = query("SELECT 1 FROM pg_namespace WHERE nspname = $1", {address_.schema});
    if (!rows) return std::nullopt;
    return !rows->empty();
}

bool ServerConnection::createSchema()
{
    return exec("CREATE SCHEMA " + schemaSql_);
}

std::string serverWorkSchema(std::uint32_t run)
{
    return std::string(kWorkPrefix) + std::to_string(run);
}

void ServerConnection::setRun(std::uint32_t workRun, bool userTablesInData)
{
    workRun_ = workRun;
    userTablesInData_ = userTablesInData;
}

std::string ServerConnection::schemaFor(Location location) const
{
    return sqlName(schemaNameFor(location));
}

std::string ServerConnection::schemaNameFor(Location location) const
{
    switch (location) {
    case Location::Program: return std::string(ServerProgramSchema);
    case Location::User: return userTablesInData_ ? address_.schema : std::string(ServerProgramSchema);
    case Location::Work: return serverWorkSchema(workRun_);
    default: return address_.schema;
    }
}

ServerTable& ServerConnection::table(const TableDecl& decl, int workInstance)
{
    const TableDecl& main = decl.main();
    if (main.location != Location::Work) workInstance = 0;
    auto& slot = tables_[{&main, workInstance}];
    if (!slot) slot = std::make_unique<ServerTable>(*this, main, workInstance);
    return *slot;
}

void ServerConnection::dropWorkInstance(int workInstance)
{
    for (auto it = tables_.begin(); it != tables_.end();) {
        if (it->first.second != workInstance) {
            ++it;
            continue;
        }
        exec("DROP TABLE IF EXISTS " + it->second->qualifiedName());
        it = tables_.erase(it);
    }
}

bool ServerConnection::createTables(std::span<const TableDecl* const> decls)
{
    const auto rows = query("SELECT n.nspname, c.relname FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                            "WHERE c.relkind IN ('r', 'i') AND n.nspname IN ($1, $2, $3)",
                            {address_.schema, std::string(ServerProgramSchema), serverWorkSchema(workRun_)});
    if (!rows) return false;
    std::set<std::pair<std::string, std::string>> present;
    for (const SqlRow& row : *rows) present.emplace(std::get<std::string>(row[0]), std::get<std::string>(row[1]));
    std::vector<ServerTable*> missing;
    bool programMissing = false;
    bool dataSetMissing = false;
    for (const TableDecl* d : decls) {
        if (d->isAlias() || d->location == Location::Import || d->location == Location::Export) continue;
        ServerTable& t = table(*d);
        for (const std::string& name : t.objectNames()) {
            if (present.contains({t.schema(), name})) continue;
            missing.push_back(&t);
            programMissing = programMissing || t.schema() == ServerProgramSchema;
            dataSetMissing = dataSetMissing || d->location != Location::Work;
            break;
        }
    }
    if (missing.empty()) return true;
    if (!begin(dataSetMissing ? Writes::DataSet : Writes::WorkOnly)) return false;
    // The program's tables in turn with another data set's station making
    // them too: a wait for that writer's lock, as long as it takes, rather
    // than for the tables it is making, which the lock limit would end.
    if (programMissing && !lockForWriting(std::string(ServerProgramSchema))) {
        rollback();
        return false;
    }
    for (ServerTable* t : missing) {
        if (!t->create()) {
            rollback();
            return false;
        }
    }
    return commit();
}

bool ServerConnection::ensureProgramAndWorkSchemas()
{
    // Two workstations may make one at once: the one that finds it made
    // meanwhile tries again and finds it there.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (exec("CREATE SCHEMA IF NOT EXISTS " + sqlName(ServerProgramSchema))
            && (workRun_ == 0 || exec("CREATE SCHEMA IF NOT EXISTS " + schemaFor(Location::Work))))
            return true;
    }
    return false;
}

bool ServerConnection::dropWorkSchema()
{
    return workRun_ == 0 || exec("DROP SCHEMA IF EXISTS " + schemaFor(Location::Work) + " CASCADE");
}

bool ServerConnection::dropWorkSchemasExcept(const std::set<std::uint32_t>& liveRuns)
{
    const auto rows = query("SELECT nspname FROM pg_namespace WHERE nspname LIKE 'vlk\\_work\\_%'");
    if (!rows) return false;
    bool all = true;
    for (const SqlRow& row : *rows) {
        const std::string& name = std::get<std::string>(row.front());
        const std::string digits = name.substr(kWorkPrefix.size());
        char* end = nullptr;
        const unsigned long run = std::strtoul(digits.c_str(), &end, 10);
        // Only the names the program makes: anything else is not ours to drop.
        if (digits.empty() || *end != '\0' || serverWorkSchema(static_cast<std::uint32_t>(run)) != name) continue;
        if (liveRuns.contains(static_cast<std::uint32_t>(run))) continue;
        all = exec("DROP SCHEMA IF EXISTS " + sqlName(name) + " CASCADE") && all;
    }
    return all;
}

bool ServerConnection::begin(Writes writes)
{
    endRead();
    if (depth_ > 0) {
        if (!exec("SAVEPOINT vlk" + std::to_string(depth_))) return false;
        ++depth_;
        return true;
    }
    announceStation();
    firstFailure_.clear();
    if (!beginOnSession("BEGIN")) return false;
    depth_ = 1;
    // Held to the transaction's end: the next writer of this data set
    // waits here, however long this one takes.
    if (writes == Writes::DataSet && !lockForWriting(address_.schema)) {
        const std::string why = error_;
        exec("ROLLBACK");
        depth_ = 0;
        letGoOfLocks();
        error_ = why;
        return false;
    }
    return true;
}

void ServerConnection::announceStation()
{
    std::string station = WriterQueue::station();
    if (station == announced_) return;
    // Only a name for the waiters to show: one not set is tried again at the next write.
    if (query("SELECT set_config('application_name', $1, false)", {applicationName(station)}))
        announced_ = std::move(station);
}

WriterWait ServerConnection::lockHolder(const std::string& schema)
{
    // Read in a savepoint of its own: a read that fails leaves the
    // transaction as it was, and the holder unnamed.
    WriterWait holder;
    if (!exec("SAVEPOINT vlk_holder")) return holder;
    const auto named = query("SELECT a.application_name FROM pg_locks l JOIN pg_stat_activity a ON a.pid = l.pid "
                             "JOIN pg_namespace n ON n.oid = l.objid WHERE l.locktype = 'advisory' AND l.granted "
                             "AND l.classid = "
                                 + std::to_string(kLockClass)
                                 + " AND l.objsubid = 2 AND n.nspname = $1 AND l.database = "
                                   "(SELECT oid FROM pg_database WHERE datname = current_database())",
                             {schema});
    if (named && !named->empty())
        if (const auto* text = std::get_if<std::string>(&named->front().front())) holder = holderNamed(*text);
    exec(named ? "RELEASE SAVEPOINT vlk_holder" : "ROLLBACK TO SAVEPOINT vlk_holder");
    // The transaction stood whole before the savepoint, and stands so again.
    if (!named) firstFailure_.clear();
    return holder;
}

bool ServerConnection::waitTelling(const std::string& sql, const std::string& value, const WriterWaitHook& hook,
                                   const WriterWait& holder)
{
    const auto st = statement(sql);
    if (!st || !preparedHere(*st)) return false;
    const char* values[] = {value.c_str()};
    if (!PQsendQueryPrepared(conn_, names_[*st].c_str(), 1, values, nullptr, nullptr, 0)) return failed("lock");
    PGresult* answer = nullptr;
    const bool waited = awaitTelling(hook, holder, answer);
    const ResultPtr r(answer);
    if (!waited) return false;
    if (r && PQresultStatus(r.get()) == PGRES_TUPLES_OK) return true;
    noteFailure(r.get());
    if (lost()) failed("lock");
    return false;
}

std::string ServerConnection::lockName(const std::string& schema) const
{
    return address_.host + '\n' + std::to_string(address_.port) + '\n' + address_.database + '\n' + schema;
}

void ServerConnection::letGoOfLocks()
{
    for (const std::string& schema : locked_)
        if (const auto it = tHeldHere.find(lockName(schema)); it != tHeldHere.end()) tHeldHere.erase(it);
    locked_.clear();
}

bool ServerConnection::lockForWriting(const std::string& schema)
{
    if (depth_ == 0 || locked_.contains(schema)) return true;
    // As the data folder's store answers a writer whose turn its own thread
    // holds through another connection.
    if (tHeldHere.contains(lockName(schema))) {
        error_ = std::string(kLockGivenUp);
        return false;
    }
    const std::string key = "advisory_xact_lock(" + std::to_string(kLockClass) + ", n.oid::int4)";
    const std::string where = " FROM pg_namespace n WHERE n.nspname = $1";
    // A lock that is free is taken at once.
    const auto tried = query("SELECT pg_try_" + key + "::int" + where, {schema});
    if (!tried) return false;
    if (tried->size() != 1) {
        error_ = "the schema " + schema + " does not exist on the server";
        return false;
    }
    if (tried->front().front() != SqlValue(std::int64_t{1})) {
        // Another writer of the program holds it: waited for however long it
        // takes, the limit on other locks lifted meanwhile. A thread with a
        // wait hook (the windows') is told of a long wait and may end it;
        // without one the thread waits in place.
        const WriterWaitHook& hook = WriterQueue::waitHook();
        if (!exec("SET LOCAL lock_timeout = 0")) return false;
        const std::string wait = "SELECT pg_" + key + where;
        if (hook ? !waitTelling(wait, schema, hook, lockHolder(schema)) : !query(wait, {schema})) return false;
        if (!exec("SET LOCAL lock_timeout = " + std::to_string(lockLimitMs_))) return false;
    }
    locked_.insert(schema);
    tHeldHere.insert(lockName(schema));
    return true;
}

bool ServerConnection::beginOnSession(const char* sql)
{
    // A session found gone as the transaction's first word was sent ran
    // nothing of it: begun once more on the session made again.
    return exec(sql) || (broken() && exec(sql));
}

bool ServerConnection::beginRead()
{
    if (depth_ > 0 || reading_) return false;
    firstFailure_.clear();
    if (!beginOnSession("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")) return false;
    reading_ = true;
    return true;
}

void ServerConnection::endRead()
{
    if (!reading_) return;
    reading_ = false;
    firstFailure_.clear();
    // A read-only transaction has nothing to keep: one that cannot commit is
    // taken back, and one on a lost session went with it.
    if (!lost() && !exec("COMMIT") && !lost()) exec("ROLLBACK");
}

bool ServerConnection::beginSnapshot()
{
    endRead();
    if (depth_ > 0) {
        error_ = "a transaction is open already";
        return false;
    }
    firstFailure_.clear();
    if (!exec("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")) return false;
    depth_ = 1;
    return true;
}

bool ServerConnection::commit()
{
    if (depth_ == 0) {
        error_ = "no transaction is open";
        return false;
    }
    if (depth_ > 1) {
        if (!exec("RELEASE vlk" + std::to_string(depth_ - 1))) return false;
        --depth_;
        return true;
    }
    // A watch counts a commit that waits for the server's log: one of a
    // transaction the server numbered, which it does at its first write.
    SyncWatch* const watch = SyncWatch::standing();
    bool waits = false;
    if (watch) {
        const auto numbered = query("SELECT (pg_current_xact_id_if_assigned() IS NOT NULL)::int");
        waits = numbered && !numbered->empty() && numbered->front().front() == SqlValue(std::int64_t{1});
    }
    depth_ = 0;
    const std::string first = std::move(firstFailure_);
    firstFailure_.clear();
    if (foreign()) {
        letGoOfLocks();
        tookBack();
        return false;
    }
    const ResultPtr r(PQexec(conn_, "COMMIT"));
    letGoOfLocks();
    if (!r || PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
        error_ = messageOf(r ? PQresultErrorMessage(r.get()) : PQerrorMessage(conn_));
        if (lost()) failed("commit");
        tookBack();
        return false;
    }
    // A transaction a failed statement ended answers a commit with its rollback.
    if (std::strcmp(PQcmdStatus(r.get()), "ROLLBACK") == 0) {
        error_ = "the transaction was rolled back after a statement in it failed";
        if (!first.empty()) error_ += ": " + first;
        tookBack();
        return false;
    }
    if (waits) watch->countSync();
    return true;
}

bool ServerConnection::takenBack()
{
    const std::string why = error_;
    const std::string state = sqlState_;
    exec("ROLLBACK TO SAVEPOINT vlk_write");
    exec("RELEASE SAVEPOINT vlk_write");
    // Taken back whole: the transaction goes on as if it had not been sent.
    firstFailure_.clear();
    error_ = why;
    sqlState_ = state;
    return false;
}

bool ServerConnection::guarded(const std::function<bool()>& write)
{
    if (depth_ == 0) return write();
    if (!exec("SAVEPOINT vlk_write")) return false;
    if (write()) return exec("RELEASE SAVEPOINT vlk_write");
    return takenBack();
}

bool ServerConnection::guardedTexts(const std::function<bool(const SendTexts& send)>& write)
{
    const SendTexts oneByOne = [this](std::size_t statement, std::span<const char* const> texts) {
        return runTexts(statement, texts);
    };
    if (depth_ == 0) return write(oneByOne);
    if (!ready()) return false;
    if (PQpipelineStatus(conn_) != PQ_PIPELINE_OFF || !PQenterPipelineMode(conn_))
        return guarded([&] { return write(oneByOne); });
    // Every statement is answered in the order sent, the savepoint first; a
    // statement prepared in an earlier session is prepared again on the way.
    std::size_t sent = 0;
    std::vector<std::pair<std::size_t, std::size_t>> preparing;  // answer, statement
    const auto sendPlain = [&](const char* sql) {
        if (!PQsendQueryParams(conn_, sql, 0, nullptr, nullptr, nullptr, nullptr, 0)) return false;
        ++sent;
        return true;
    };
    bool queued = sendPlain("SAVEPOINT vlk_write");
    queued = queued && write([&](std::size_t statement, std::span<const char* const> texts) {
        const char* name = names_.at(statement).c_str();
        if (preparedIn_[statement] != session_) {
            if (!PQsendPrepare(conn_, name, sqls_[statement]->c_str(), 0, nullptr)) return false;
            preparing.emplace_back(sent++, statement);
        }
        if (!PQsendQueryPrepared(conn_, name, static_cast<int>(texts.size()), texts.data(), nullptr, nullptr, 0))
            return false;
        ++sent;
        return true;
    });
    queued = queued && sendPlain("RELEASE SAVEPOINT vlk_write");
    if (!queued) noteFailure(nullptr);
    const bool synced = PQpipelineSync(conn_) == 1;
    const WriterWaitHook* hook = lockWaitHook();
    bool refused = !queued || !synced;
    bool savepointMade = false;
    for (std::size_t i = 0; i < sent && synced && !broken(); ++i) {
        PGresult* got = nullptr;
        bool waited = true;
        if (hook) {
            WriterWait wait;
            wait.lock = true;
            waited = awaitTelling(*hook, wait, got);
        } else {
            while (PGresult* r = PQgetResult(conn_)) {
                if (got) PQclear(got);
                got = r;
            }
        }
        const ResultPtr r(got);
        const ExecStatusType status = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
        if (waited && (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK)) {
            if (i == 0) savepointMade = true;
            for (const auto& [answer, statement] : preparing)
                if (answer == i) preparedIn_[statement] = session_;
            continue;
        }
        // The first that failed is told; the server skips the rest.
        if (refused) continue;
        refused = true;
        if (!waited) continue;
        if (status == PGRES_PIPELINE_ABORTED) {
            error_ = "a statement sent with others was not run";
            sqlState_.clear();
            keepFirstFailure();
        } else {
            noteFailure(r.get());
        }
    }
    if (!synced || !leftPipeline() || lost()) {
        if (!refused) noteFailure(nullptr);
        failed("pipeline");
        return false;
    }
    if (!refused) {
        sqlState_.clear();
        return true;
    }
    if (!savepointMade) return false;
    return takenBack();
}

void ServerConnection::tookBack()
{
    ++rollbacks_;
    for (auto& entry : tables_) entry.second->forgetCreated();
}

void ServerConnection::rollback()
{
    if (depth_ == 0) return;
    tookBack();
    const std::string why = error_;
    if (depth_ == 1) {
        exec("ROLLBACK");
        letGoOfLocks();
    } else {
        const std::string name = "vlk" + std::to_string(depth_ - 1);
        exec("ROLLBACK TO " + name);
        exec("RELEASE " + name);
    }
    firstFailure_.clear();
    error_ = why;
    --depth_;
}

}  // namespace vlk
