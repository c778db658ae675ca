// A data set as a user comes to have one on a server, with the user tables
// in the program's schema (Single User) or its own (Buro User): made there
// as the program makes one, filled through the master record, mass, heat and
// mating forms as a user types, then moved by vlkstore into the data
// folder's file and from there into a new schema. Both schemas and the file
// between them hold the same tables, row by row and value by value
// (accented and mixed-case text, decimals, dates, the engine's empty values
// rather than NULLs); the move waits for another station to log off; and no
// file or record the run leaves holds the server login's password, though it
// was typed for one of the moves.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "animals/masterrecord.h"
#include "common/ui/animalframe.h"
#include "animals/ui/animalwindows.h"
#include "dictionary/catalogue.h"
#include "dictionary/datasetdb.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/globals.h"
#include "growth/ui/growthwindows.h"
#include "health/ui/healthwindows.h"
#include "reproduction/ui/reproductionwindows.h"
#include "maintenance/serverdataset.h"
#include "maintenance/storemigration.h"
#include "runtime/accesscontrol.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/inifile.h"
#include "runtime/scripteduserport.h"
#include "runtime/serverconnection.h"
#include "runtime/servertable.h"
#include "runtime/storechoice.h"
#include "runtime/tablemanager.h"
#include "runtime/tablesql.h"
#include "session/programrun.h"
#include "session/serverrun.h"
#include "session/startupsettings.h"
#include "support/flockbreedrow.h"
#include "support/flockoperator.h"
#include "support/formfocus.h"
#include "support/formtyping.h"
#include "support/modaldriver.h"
#include "support/newanimaltyping.h"
#include "support/ownerandclerk.h"
#include "support/qtprocedurehost.h"
#include "support/qtransactionguard.h"
#include "support/tempdir.h"
#include "support/testserver.h"
#include "ui/updateform.h"

using namespace vlk;
using namespace vlk::dict;
using ui::UpdateForm;

namespace fs = std::filesystem;

namespace {

// Every table of a data set, each row its rowid and then its declared
// columns as the store gives them back.
using Dump = std::map<std::string, std::vector<SqlRow>>;

std::string columnsOf(const TableDecl& decl, const std::string& rowid)
{
    std::string cols = rowid;
    for (const Column& c : declaredColumns(decl)) cols += ", " + sqlName(c.name);
    return cols;
}

Dump serverDump(ServerConnection& conn, bool buro)
{
    Dump dump;
    conn.setRun(0, buro);
    const std::string rowid = sqlName("rowid");
    for (const TableDecl* d : session::dataSetTables(buro)) {
        const auto rows = conn.query("SELECT " + columnsOf(*d, rowid) + " FROM " + conn.table(*d).qualifiedName()
                                     + " ORDER BY " + rowid);
        if (!rows) qFatal("%s: %s", d->label.data(), conn.errorText().c_str());
        dump[std::string(d->label)] = *rows;
    }
    return dump;
}

Dump fileDump(Database& db, bool buro)
{
    Dump dump;
    for (const TableDecl* d : session::dataSetTables(buro)) {
        const std::string table = "main." + sqlName(d->label);
        const auto rows = db.query("SELECT " + columnsOf(*d, "rowid") + " FROM " + table + " ORDER BY rowid");
        if (!rows) qFatal("%s: %s", d->label.data(), db.errorText().c_str());
        dump[std::string(d->label)] = *rows;
        // The engine gives every column a value: none is stored as NULL.
        std::string anyNull;
        for (const Column& c : declaredColumns(*d)) anyNull += (anyNull.empty() ? "" : " OR ") + sqlName(c.name) + " IS NULL";
        const auto nulls = db.query("SELECT COUNT(*) FROM " + table + " WHERE " + anyNull);
        if (!nulls || nulls->front().front() != SqlValue(std::int64_t{0})) qFatal("NULL in %s", d->label.data());
    }
    return dump;
}

// The first difference between two dumps, or nothing.
std::string difference(const Dump& a, const Dump& b)
{
    if (a.size() != b.size()) return "the tables differ in number";
    for (const auto& [table, rows] : a) {
        const auto other = b.find(table);
        if (other == b.end()) return table + " is missing";
        if (rows.size() != other->second.size())
            return table + ": " + std::to_string(rows.size()) + " rows against " + std::to_string(other->second.size());
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < rows[r].size(); ++c)
                if (rows[r][c] != other->second[r][c])
                    return table + " row " + sqlText(rows[r].front()) + " column " + std::to_string(c) + ": \""
                           + sqlText(rows[r][c]) + "\" against \"" + sqlText(other->second[r][c]) + "\"";
    }
    return {};
}

// The tables of `dump` one of whose text values holds `secret`.
std::string holding(const Dump& dump, const std::string& secret)
{
    std::string found;
    for (const auto& [table, rows] : dump)
        for (const SqlRow& row : rows)
            for (const SqlValue& v : row)
                if (const auto* s = std::get_if<std::string>(&v); s && s->find(secret) != std::string::npos)
                    found += table + " ";
    return found;
}

// The password of the test server's login, the last field of its password file.
std::string serverPassword()
{
    const char* file = ::getenv("PGPASSFILE");
    if (!file) qFatal("PGPASSFILE names no password file");
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    const auto colon = line.rfind(':');
    if (colon == std::string::npos || colon + 1 == line.size()) qFatal("no password in %s", file);
    return line.substr(colon + 1);
}

std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

class StoreRoundTripTest : public QObject {
    Q_OBJECT

    test::TempDir dir_{"storeroundtrip"};
    ServerAddress first_;
    ServerAddress second_;
    std::unique_ptr<ServerConnection> admin_;

    // Buro User: the user tables are the data set's own, and move with it.
    bool buro_ = false;

    fs::path prog() const { return dir_.path() / (buro_ ? "buro" : "single") / "prog"; }
    fs::path data() const { return dir_.path() / (buro_ ? "buro" : "single") / "farm" / "DATA001"; }
    fs::path dataFile() const { return data() / session::DataSetDatabaseName; }

    void dropSchemas()
    {
        for (const std::string& schema : {first_.schema, second_.schema, std::string(ServerProgramSchema)})
            admin_->exec("DROP SCHEMA IF EXISTS " + sqlName(schema) + " CASCADE");
        admin_->exec("DROP SCHEMA IF EXISTS " + sqlName(serverWorkSchema(run())) + " CASCADE");
    }
    static std::uint32_t run() { return static_cast<std::uint32_t>(::getpid()) % 100000 * 1000 + 7; }
    std::unique_ptr<ServerConnection> connect(const ServerAddress& address)
    {
        ServerOpenFailure failure;
        auto conn = ServerConnection::open(address, nullptr, &failure, false);
        if (!conn) qFatal("%s", failure.text.c_str());
        return conn;
    }
    int vlkstore(const std::vector<std::string>& args, const maintenance::StoreMigrationPorts& ports,
                 std::string* out)
    {
        std::ostringstream o, e;
        const int rc = maintenance::runStoreMigration(prog(), args, ports, o, e);
        *out = o.str() + e.str();
        return rc;
    }

    // A user's session on the data set, opened on the store its settings
    // name as the program opens it, the owner logged in.
    struct Session {
        std::unique_ptr<Database> db;
        ScriptedUserPort port;
        ErrorManager errors{port};
        std::unique_ptr<DataContext> ctx;
        std::unique_ptr<AccessControl> access;

        QString lastText() const
        {
            return port.messages().empty() ? QString() : QString::fromStdString(port.lastMessage().text);
        }
        ~Session()
        {
            ui::setModalDriver({});
            if (access) access->logOut();
            access.reset();
            ctx.reset();
            if (db && db->server()) session::endServerRun(*db->server(), nullptr);
        }
    };
    std::unique_ptr<Session> logOn()
    {
        auto s = std::make_unique<Session>();
        std::string why;
        const auto store = maintenance::dataSetStore(data(), &why);
        if (!store || store->kind != StoreKind::Server) qFatal("the data set is not on a server: %s", why.c_str());
        s->db = dict::openDataSet({dataFile(), prog() / session::ProgramDatabaseName, {}, buro_}, *store,
                                  OpenMode::Existing, &why, ParameterRecords::Seeded, run());
        if (!s->db) qFatal("%s", why.c_str());
        s->ctx = std::make_unique<DataContext>(*s->db, s->errors);
        s->access = test::ownerAndClerk(*s->db);
        GBL.FLKNUMB = 1;
        GBL.CURRENTLOGIN = "BOSS";
        return s;
    }
    static std::uint32_t animalNumber(Session& s, const char* identity)
    {
        auto a = s.ctx->access<ZADATA01AZ>();
        a->clear();
        a.rec().IDENNUMB = identity;
        a->setRange(ADAMDZ::IDENNUMBK, 1);
        return a->next() == 0 ? a.rec().ANIMNUMB : 0;
    }
    // A weighing typed into the mass form and saved.
    static void weigh(Session& s, std::uint32_t animal, Date date, const char* mass)
    {
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            form.activateWindow();
            QLineEdit* day = form.editor(ADAWS::MEASDATE);
            test::typeInto(day, test::dateText(date));
            test::leaveFor(day, form.okButton());
            QLineEdit* weight = form.editor(ADAWS::WEIGHT);
            test::typeInto(weight, QString::fromLatin1(mass));
            test::leaveFor(weight, form.okButton());
            form.okButton()->click();
        });
        QCOMPARE(growth::runEvaluationForm(*s.ctx, s.access.get(), growth::Evaluation::Mass, Request::Insert, animal,
                                           0, {}, nullptr),
                 Response::Completed);
        QCOMPARE(s.lastText(), QString());
    }

    // The ewe's reproduction browse as the animal lists' popup opens it; a
    // heat and its natural mating added through its buttons.
    static void heatAndMating(Session& s, std::uint32_t ewe)
    {
        test::QtProcedureHost host(*s.ctx);
        host.access = s.access.get();
        GBL.ANIMNUMB = ewe;
        QVERIFY(host.startProcedure(QStringLiteral("BrwReproductionStats")));
        common::AnimalFrame* frame = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<common::AnimalFrame*>(w); f && f->isVisible()) frame = f;
        QVERIFY(frame);
        frame->activateWindow();
        const auto press = [&](const char* button, std::function<void(UpdateForm&)> drive) {
            bool opened = false;
            test::driveModal<UpdateForm>([&](UpdateForm& form) {
                opened = true;
                form.activateWindow();
                drive(form);
            });
            QPushButton* b = frame->groupButton(QString::fromUtf8(button));
            QVERIFY2(b && b->isEnabled(), button);
            b->click();
            ui::setModalDriver({});
            QVERIFY2(opened, button);
        };
        const Date heat = Date::fromYmd(2024, 3, 1);
        press("Heats/Insert", [&](UpdateForm& form) {
            test::type(form, "Heat/Oestrus Date .:", test::dateText(heat));
            test::type(form, "Heat/Oestrus Time .:", "20:00");
            test::type(form, "Observation Code .:", "1");
            test::type(form, "Observation Iden .:", "OBS");
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        press("Matings/Edit", [&](UpdateForm& form) {
            QCOMPARE(test::entry(form, "Mating Date .:")->text(), test::dateText(heat.addDays(1)));
            test::type(form, "Impregnation .:", "001");
            test::type(form, "Sire Identity No .:", "RAM-1");
            form.okButton()->click();
            QCOMPARE(form.response(), Response::Completed);
        });
        // The ram was typed without an active status: taken as the sire once asked.
        QVERIFY(s.lastText().startsWith(QStringLiteral("The Sire is not an Active Breeding Animal")));
        auto r = s.ctx->access<ADREP02A>();
        r->clear();
        r->setRange(ADOES::OESNUMBK, 0);
        QCOMPARE(r->next(), 0);
        QCOMPARE(r.rec().OESDATE, heat);
        QCOMPARE(r.rec().MATDATE, heat.addDays(1));
        QCOMPARE(r.rec().SIRENUMB, animalNumber(s, "RAM-1"));
        frame->close();
        QCoreApplication::processEvents();
    }

    // The flock's Dorpers set up, and a ewe, a ram and their lamb typed into
    // the master record form, the lamb weighed.
    void fillThroughTheWindows()
    {
        auto s = logOn();
        QCOMPARE(test::addFlockKeeping(*s->ctx, 1, "Nöördhoek", "DOP"), 0);
        test::driveModal<UpdateForm>([&](UpdateForm& form) {
            form.activateWindow();
            test::typeThenLeave(form, "Breed Code .:", "DOP");
            test::typeNewDorper(form, "Ewe-É1", "Bélla van der Mérwe", "1", "10/05/20");
            form.okButton()->click();
            QCOMPARE(form.added(), 1);
            test::typeNewDorper(form, "RAM-1", "Brutus O'Ñandú \\ 100%", "002", "01/03/19");
            form.okButton()->click();
            QCOMPARE(form.added(), 2);
            test::typeNewDorper(form, "LAMB-1", "lulu", "001", "15/08/23");
            test::typeThenLeave(form, "Sire's Identity Number .:", "RAM-1");
            test::typeThenLeave(form, "Biological Dam's Identity Number .:", "Ewe-É1");
            form.okButton()->click();
            QCOMPARE(form.added(), 3);
            form.cancelButton()->click();
        });
        s->ctx->GLOBALREQUEST = Request::Insert;
        QCOMPARE(animals::UpdMasterRecords(*s->ctx, s->access.get(), {}, nullptr), Response::Completed);
        QCOMPARE(s->lastText(), QString());
        weigh(*s, animalNumber(*s, "LAMB-1"), Date::fromYmd(2023, 11, 2), "12.5");
        QVERIFY(test::addFlockOperator(*s->ctx, 1, "OBS", "002"));
        heatAndMating(*s, animalNumber(*s, "Ewe-É1"));
    }

private slots:
    void initTestCase()
    {
        std::string why;
        const auto server = test::testServer("wt", &why);
        QVERIFY2(server, why.c_str());
        first_ = *server;
        second_ = *server;
        second_.schema += "_back";
        ServerOpenFailure failure;
        admin_ = ServerConnection::open(first_, nullptr, &failure, true);
        QVERIFY2(admin_, failure.text.c_str());
        dropSchemas();
        reproduction::registerReproductionProcedures(ui::ProcedureRegistry::instance());
        health::registerHealthProcedures(ui::ProcedureRegistry::instance());
    }
    void cleanupTestCase()
    {
        if (admin_) dropSchemas();
    }
    void cleanup()
    {
        ui::setModalDriver({});
        VLK_CHECK_NO_MESSAGE_IN_TRANSACTION();
        GBL.CURRENTLEVEL = 0;
        GBL.CURRENTLOGIN = std::string(12, ' ');
    }

    void aDataSetMadeOnTheServerAndFilledThroughTheWindowsComesBackTheSame_data()
    {
        QTest::addColumn<bool>("buro");
        QTest::newRow("Single User") << false;
        QTest::newRow("Buro User") << true;
    }
    void aDataSetMadeOnTheServerAndFilledThroughTheWindowsComesBackTheSame()
    {
        QFETCH(bool, buro);
        buro_ = buro;
        dropSchemas();
        std::vector<std::string> toFileArgs{"/FILE"};
        if (buro) toFileArgs.push_back("/B");
        // Made on the server as the program makes a data set there, and named
        // by the data folder's settings.
        std::string why;
        fs::create_directories(prog());
        fs::create_directories(data());
        QVERIFY(session::recordCurrentDataSet(prog(), "Nöördhoek", data(), 1));
        QVERIFY(session::writeUserType(prog(), buro ? session::UserType::BuroUser : session::UserType::SingleUser));
        QVERIFY(session::createDataSettings(data(), prog(), "Nöördhoek", session::DataFolderOrigin::DataSetSwitch));
        {
            IniFile ini(session::dataSettingsPath(data()));
            writeStoreChoice(ini, StoreChoice{StoreKind::Server, first_});
            QVERIFY(ini.save());
        }
        {
            ServerOpenFailure failure;
            auto conn = ServerConnection::open(first_, nullptr, &failure, true);
            QVERIFY2(conn, failure.text.c_str());
            QVERIFY2(session::createServerDataSet(*conn, buro, &why), why.c_str());
        }
        fillThroughTheWindows();
        if (QTest::currentTestFailed()) return;

        auto source = connect(first_);
        const Dump made = serverDump(*source, buro);
        // What the forms wrote, as stored.
        const std::vector<SqlRow>& animals = made.at("ADATA01A");
        QCOMPARE(animals.size(), std::size_t{3});
        QCOMPARE(made.at("ADATA01B").size(), std::size_t{3});
        QCOMPARE(made.at("ADGRW01A").size(), std::size_t{1});
        QCOMPARE(made.at("ADREP02A").size(), std::size_t{1});
        QCOMPARE(made.count("GUSER06A"), std::size_t{buro ? 1u : 0u});   // the operator, with the data set
        if (buro) QCOMPARE(made.at("GUSER06A").size(), std::size_t{1});
        std::string names;
        for (const SqlRow& row : animals)
            for (const SqlValue& v : row)
                if (const auto* s = std::get_if<std::string>(&v); s && s->find("Bélla van der Mérwe") == 0) names = *s;
        QVERIFY2(!names.empty(), "the accented name as typed");
        for (const char* table : {"ADATA01A", "ADGRW01A"})   // who saved them
            QVERIFY2(!holding(Dump{{table, made.at(table)}}, "BOSS").empty(), table);

        // Not while another station is on the data set: what it wrote after
        // the copy began would be left behind on the server.
        {
            auto station = Database::open({dataFile(), {}, {}, buro}, StoreChoice{StoreKind::Server, first_}, nullptr,
                                          OpenMode::Existing, &why);
            QVERIFY2(station, why.c_str());
            AccessOptions fast;
            fast.opsLimit = 1;
            fast.memLimit = 8192;
            fast.machine = "station2";
            AccessControl clerk(*station, "BOSS", fast);
            QCOMPARE(clerk.logIn("CLERK", test::ClerkPassword), AccessResult::Ok);
            std::string refused;
            QCOMPARE(vlkstore(toFileArgs, {}, &refused), 1);
            QVERIFY2(refused.find("other users are using the program (CLERK on station2)") != std::string::npos,
                     refused.c_str());
            QVERIFY(!fs::exists(dataFile()));
            const auto still = maintenance::dataSetStore(data(), &why);
            QVERIFY(still && still->kind == StoreKind::Server && still->server.schema == first_.schema);
            clerk.logOut();
        }

        // To the data folder's file, the password typed as the server asks
        // for it (the user's own password file has none).
        const std::string password = serverPassword();
        const std::string passfile = ::getenv("PGPASSFILE");
        ::setenv("PGPASSFILE", (dir_.path() / "no-pgpass").c_str(), 1);
        int asked = 0;
        maintenance::StoreMigrationPorts typed;
        typed.askPassword = [&](const std::string&) {
            ++asked;
            return std::optional<std::string>(password);
        };
        std::string toFile;
        const int fileRc = vlkstore(toFileArgs, typed, &toFile);
        ::setenv("PGPASSFILE", passfile.c_str(), 1);
        QVERIFY2(fileRc == 0, toFile.c_str());
        QCOMPARE(asked, 1);
        {
            auto file = Database::open({dataFile(), {}, {}, buro}, OpenMode::Existing, &why);
            QVERIFY2(file, why.c_str());
            const Dump inFile = fileDump(*file, buro);
            QCOMPARE(QString::fromStdString(difference(made, inFile)), QString());
        }

        // And from the file into a new schema.
        std::vector<std::string> args{"/SERVER", second_.host, std::to_string(second_.port), second_.database,
                                      second_.schema};
        if (!second_.user.empty()) args.push_back(second_.user);
        if (buro) args.push_back("/B");
        std::string toServer;
        QVERIFY2(vlkstore(args, {}, &toServer) == 0, toServer.c_str());
        auto back = connect(second_);
        QCOMPARE(QString::fromStdString(difference(made, serverDump(*back, buro))), QString());
        // Both moves compared the same tables to the same checksums.
        const auto tableLines = [](const std::string& report) {
            std::istringstream in(report);
            std::string lines, line;
            while (std::getline(in, line))
                if (line.find(": ") != std::string::npos && line.find(" records, checksum ") != std::string::npos)
                    lines += line + "\n";
            return lines;
        };
        QVERIFY(!tableLines(toFile).empty());
        QCOMPARE(QString::fromStdString(tableLines(toServer)), QString::fromStdString(tableLines(toFile)));

        // The data set works where it now is: a weighing added there is
        // numbered after the records copied.
        {
            auto s = logOn();
            QCOMPARE(s->db->storeChoice().server.schema, second_.schema);
            weigh(*s, animalNumber(*s, "Ewe-É1"), Date::fromYmd(2024, 1, 9), "61.3");
        }
        const auto weighings = back->query("SELECT " + sqlName("rowid") + ", " + sqlName("WEIGHT") + " FROM "
                                           + back->table(ADGRW01A_decl).qualifiedName() + " ORDER BY 1");
        QVERIFY2(weighings, back->errorText().c_str());
        QCOMPARE(*weighings, (std::vector<SqlRow>{{std::int64_t{1}, std::int64_t{125}}, {std::int64_t{2}, std::int64_t{613}}}));

        // The password is in no file the run left, and in no record of the
        // data set or of the program's tables (the error log among them).
        for (const std::string* said : {&toFile, &toServer})
            QVERIFY(said->find(password) == std::string::npos);
        for (const auto& entry : fs::recursive_directory_iterator(dir_.path()))
            if (entry.is_regular_file())
                QVERIFY2(readAll(entry.path()).find(password) == std::string::npos, entry.path().c_str());
        QCOMPARE(QString::fromStdString(holding(made, password)), QString());
        std::vector<SqlRow> programRows;
        for (const TableDecl* d : dict::allTables()) {
            if (d->isAlias() || (d->location != Location::Program && (buro || d->location != Location::User))) continue;
            const auto rows = admin_->query("SELECT * FROM " + sqlName(std::string(ServerProgramSchema)) + "."
                                            + sqlName(d->label));
            QVERIFY2(rows, d->label.data());
            programRows.insert(programRows.end(), rows->begin(), rows->end());
        }
        QVERIFY(!programRows.empty());
        QCOMPARE(QString::fromStdString(holding(Dump{{"program", programRows}}, password)), QString());
    }
};

VLK_QTEST_MAIN(StoreRoundTripTest)
#include "storeroundtrip_test.moc"
