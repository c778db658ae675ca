/*
 * Picks the tables a data set is made of and sets up or clears its schemas through a
 * ServerConnection. The set that loggedRuns reads from the work-file log decides which work
 * schemas startServerRun spares. The functions that change the server return false on failure and
 * put the reason in *error, which may be null.
 */
#include "session/serverrun.h"

#include <vector>

#include "dictionary/catalogue.h"
#include "dictionary/generated/GDATA00B.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/serverconnection.h"

namespace vlk::session {

std::vector<const TableDecl*> dataSetTables(bool userTablesInData)
{
    std::vector<const TableDecl*> tables;
    for (const TableDecl* d : dict::allTables())
        if (!d->isAlias() && (d->location == Location::Data || (userTablesInData && d->location == Location::User)))
            tables.push_back(d);
    return tables;
}

std::optional<std::set<std::uint32_t>> loggedRuns(DataContext& ctx)
{
    std::set<std::uint32_t> runs;
    auto log = ctx.access<dict::GDATA00B>();
    log->clear();
    log->setPosition(dict::GDWRK::WFNUMBK);
    int code = 0;
    while ((code = log->next()) == 0) runs.insert(log.rec().WFNUMB);
    // Any nonzero code ends the loop, but only NoRecord means the end was reached. An empty log
    // therefore gives an empty set, not nullopt, and startServerRun then keeps just its own run.
    if (code != ErrorCode::NoRecord) return std::nullopt;
    return runs;
}

bool startServerRun(ServerConnection& conn, std::uint32_t run, bool userTablesInData,
                    const std::optional<std::set<std::uint32_t>>& liveRuns, std::string* error)
{
    conn.setRun(run, userTablesInData);
    if (!conn.ensureProgramAndWorkSchemas()) {
        if (error) *error = "Unable to make the run's schemas on the server: " + conn.errorText();
        return false;
    }
    if (liveRuns) {
        std::set<std::uint32_t> keep = *liveRuns;
        // The run's own number goes in even if the log set lacks it, or the schema made above
        // would be dropped: {3, 5} with run 7 keeps {3, 5, 7}.
        keep.insert(run);
        conn.dropWorkSchemasExcept(keep);
    }
    return true;
}

bool endServerRun(ServerConnection& conn, std::string* error)
{
    if (conn.dropWorkSchema()) return true;
    if (error) *error = "Unable to remove the run's work tables from the server: " + conn.errorText();
    return false;
}

bool createServerDataSet(ServerConnection& conn, bool userTablesInData, std::string* error)
{
    const auto fail = [&](const std::string& why) {
        if (error) *error = "The data set " + conn.address().schema + " cannot be created on the server: " + why;
        return false;
    };
    // An empty optional is a failed query, a different case from a schema that is not there.
    // Stopping at an existing schema also matters for the cleanup below, whose CASCADE would
    // delete its contents.
    const auto there = conn.schemaExists();
    if (!there) return fail(conn.errorText());
    if (*there) return fail("a schema of that name exists already, and may hold another data set");
    if (!conn.createSchema()) return fail(conn.errorText());
    conn.setRun(0, userTablesInData);
    if (conn.ensureProgramAndWorkSchemas() && conn.createTables(dataSetTables(userTablesInData))) return true;
    // Copied before the DROP, which runs on the same connection and could replace the error text.
    const std::string why = conn.errorText();
    conn.exec("DROP SCHEMA " + conn.schemaSql() + " CASCADE");
    return fail(why);
}

}  // namespace vlk::session
