/*
 * Loads a whole reader table into memory when a pick list is built, then works on that copy until
 * a row is chosen. Choosing fetches the record again by its key, so the caller's alias buffer
 * receives current data, not the listed copy.
 */
#include "devices/rfidreaderlookups.h"

#include <algorithm>
#include <stdexcept>

#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::devices {


using namespace vlk::dict;

namespace {

// Every record along `key`; the alias buffer and position are given back.
template <class Alias>
std::vector<typename Alias::Record> listed(DataContext& ctx, KeyId key)
{
    auto table = ctx.access<Alias>();
    const TableState kept = table->saveState();
    std::vector<typename Alias::Record> rows;
    // The order and position change from here on, so the state is saved before and restored after
    // the loop.
    table->setOrder(key);
    while (table->next() == 0) rows.push_back(table.rec());
    table->restoreState(kept);
    return rows;
}

template <class Row>
std::size_t locateLocation(const std::vector<Row>& rows, std::string_view typed)
{
    // Relies on the rows being in location order: with BARN and GATE listed, "C" gives 1 and "Z"
    // gives 2, the row count.
    const auto at = std::find_if(rows.begin(), rows.end(),
                                 [&](const Row& r) { return compareKeyText(r.READLOC, typed) >= 0; });
    return static_cast<std::size_t>(at - rows.begin());
}

void respond(DataContext& ctx, Response response)
{
    // Outside a select request the global response is left as it was.
    if (ctx.GLOBALREQUEST == Request::Select) ctx.GLOBALRESPONSE = response;
}

}  // namespace

SelRFIDReaderLocation::SelRFIDReaderLocation(DataContext& ctx)
    : ctx_(ctx), rows_(listed<ZGDATA09A>(ctx, GDTRLZ::READLOCK))
{
}

std::size_t SelRFIDReaderLocation::locate(std::string_view typed) const { return locateLocation(rows_, typed); }

void SelRFIDReaderLocation::select(std::size_t row)
{
    auto chosen = ctx_.access<ZGDATA09A>();
    // at() throws for a row past the end, including the value locate returns when nothing matches.
    chosen.rec().READLOC = rows_.at(row).READLOC;
    if (chosen->fetch(GDTRLZ::READLOCK) != 0) return;   // gone since it was listed
    respond(ctx_, Response::Completed);
}

void SelRFIDReaderLocation::close() { respond(ctx_, Response::Cancelled); }

SelRFIDReaderNumber::SelRFIDReaderNumber(DataContext& ctx)
    : ctx_(ctx), rows_(listed<ZGDATA09B>(ctx, GDTRNZ::READLOCNUMK))
{
}

std::size_t SelRFIDReaderNumber::locate(std::string_view typed) const { return locateLocation(rows_, typed); }

void SelRFIDReaderNumber::select(std::size_t row)
{
    auto chosen = ctx_.access<ZGDATA09B>();
    chosen.rec().READLOC = rows_.at(row).READLOC;
    chosen.rec().READNUM = rows_.at(row).READNUM;
    // A failed fetch sets no response, neither completed nor cancelled.
    if (chosen->fetch(GDTRNZ::READLOCNUMK) != 0) return;
    respond(ctx_, Response::Completed);
}

void SelRFIDReaderNumber::close() { respond(ctx_, Response::Cancelled); }

}  // namespace vlk::devices
