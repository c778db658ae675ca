#include "support/storedchanges.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "runtime/serverconnection.h"
#include "runtime/tabledecl.h"
#include "runtime/tablesql.h"

namespace vlk::test {

namespace {

[[noreturn]] void cannotCount(const std::string& why)
{
    std::fprintf(stderr, "the stored changes cannot be counted: %s\n", why.c_str());
    std::abort();
}

// The count's own schema, beside the program's: a schema the program never
// looks into. Made once per database; a second counter of the same data set
// finds it there.
constexpr const char* kCountSchema = "vlk_test_stored";

}  // namespace

StoredChanges::StoredChanges(const Database& db) : paths_(db.paths())
{
    if (!db.onServer()) return;
    std::string error;
    counter_ = Database::open({}, db.storeChoice(), nullptr, OpenMode::Existing, &error);
    if (!counter_) cannotCount(error);
    const auto there = counter_->query("SELECT 1 FROM pg_namespace WHERE nspname = $1", {std::string(kCountSchema)});
    if (!there) cannotCount(counter_->errorText());
    if (!there->empty()) return;
    const auto tables = counter_->query(
        "SELECT n.nspname::text, c.relname::text FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
        "WHERE c.relkind IN ('r', 'p') AND n.nspname IN ($1, $2)",
        {db.storeSchemaName(Location::Data), std::string(ServerProgramSchema)});
    if (!tables) cannotCount(counter_->errorText());
    // A row for each row written, in the writer's transaction: what it
    // gives up goes with it, as in a file.
    const std::string schema = sqlName(kCountSchema);
    std::string made = "BEGIN;\nCREATE SCHEMA " + schema + ";\nCREATE TABLE " + schema
                       + ".stored (n integer);\nCREATE FUNCTION " + schema
                       + ".note() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN INSERT INTO " + schema
                       + ".stored VALUES (1); RETURN NULL; END$$;\n";
    for (const SqlRow& t : *tables)
        made += "CREATE TRIGGER vlk_test_stored AFTER INSERT OR UPDATE OR DELETE ON "
                + sqlName(std::get<std::string>(t[0])) + "." + sqlName(std::get<std::string>(t[1]))
                + " FOR EACH ROW EXECUTE FUNCTION " + schema + ".note();\n";
    if (counter_->exec(made + "COMMIT;") != 0) {
        const std::string why = counter_->errorText();
        counter_->exec("ROLLBACK");
        cannotCount(why);
    }
}

StoredChanges::~StoredChanges() = default;

std::uint64_t StoredChanges::operator()() const
{
    if (!counter_) {
        std::uint64_t count = storedChanges(paths_.data);
        if (!paths_.program.empty()) count += storedChanges(paths_.program);
        return count;
    }
    const auto rows = counter_->query(std::string("SELECT COUNT(*) FROM ") + sqlName(kCountSchema) + ".stored");
    if (!rows || rows->size() != 1) cannotCount(counter_->errorText());
    return static_cast<std::uint64_t>(std::get<std::int64_t>(rows->front().front()));
}

}  // namespace vlk::test
