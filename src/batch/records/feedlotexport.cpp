/*
 * Builds a feedlot's export file and marks the work rows that went into it. Two outputs are kept
 * in step: the CSV, which is put in place by its own commit, and the EXPORTED marks, which are
 * held in a write scope. The file is opened before the scope starts and committed before the scope
 * is, so a file that fails takes the marks back with it. Each value passes through a picture or is
 * clipped of padding before writeRecord lays it out.
 */
#include "batch/records/feedlotexport.h"

#include <vector>

#include "batch/frame/batchframework.h"
#include "common/animal/growth.h"
#include "common/errorhandler.h"
#include "common/registry/notificationparticulars.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/csvfile.h"
#include "runtime/datacontext.h"
#include "runtime/decimal.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

// The parse result is dereferenced unchecked, so the picture has to be one that parses; the
// callers here pass literals.
std::string through(std::string_view picture, std::int64_t value)
{
    return std::string(trimmed(Picture::parse(picture)->format(value)));
}

std::string through(std::string_view picture, const Decimal& value)
{
    return std::string(trimmed(Picture::parse(picture)->format(value)));
}

// Fills up with empty fields to FeedlotColumns: the header's 9 values are followed by 141 blanks.
// Values beyond the last column would be dropped without a word.
bool writeRecord(CsvWriter& csv, const std::vector<std::string>& leading)
{
    for (int column = 0; column < FeedlotColumns; ++column)
        csv.addField(column < static_cast<int>(leading.size()) ? leading[static_cast<std::size_t>(column)] : "", false);
    return csv.endRecord();
}

}  // namespace

std::string feedlotBatchIdentity(Date sale, Time at)
{
    return through("@d11", sale.count()) + through("@t02", at.count());
}

std::filesystem::path feedlotFileName(const std::filesystem::path& folder, std::string_view buyer, Date sale, Time at)
{
    std::string code(clip(buyer));
    // Each replacement removes two dots, so the loop ends, and searching again from the start
    // catches pairs that remain. "A/..B" becomes "A/_B" here and "A__B" after the separator loop.
    for (std::size_t dots = code.find(".."); dots != std::string::npos; dots = code.find("..")) code.replace(dots, 2, "_");
    for (char& c : code)
        if (c == '/' || c == '\\' || c == ':') c = '_';
    return folder / ("PB-" + code + " _ " + through("@d06-", sale.count()) + " _ " + through("@t04-", at.count()) +
                     ".CSV");
}

std::optional<std::uint32_t> ExportSold_to_FeedlotInformation(DataContext& ctx, const std::filesystem::path& file,
                                                              std::string_view identity, Date sale,
                                                              std::uint32_t count, std::string_view login)
{
    UserPort& port = ctx.errors().port();
    CsvWriter csv;
    if (!csv.open(file)) {
        port.message("Unable to Create the Export File:\r" + file.string() + "\r" + csv.error(), "Warning",
                     Icon::Exclamation, Button::Ok);
        return std::nullopt;
    }
    const std::string batch(identity);
    const std::string date = through("@d12", sale.count());
    const std::string announced = through("@n_6", count);
    std::uint32_t written = 0;
    WriteScope scope(ctx, Writes::WorkOnly);
    common::haltUnlessStarted(scope, ctx, FeedlotProcedure, 1, "WRK02TAB");
    // The announced count is the caller's number, fixed before any row is read; it is not compared
    // with the records written.
    bool ok = writeRecord(csv, {batch, "N", date, date, announced, announced, "0", "0", std::string(clip(login))});
    auto rows = ctx.access<WRK02TAB>();
    // The row ids are collected once, before the loop, so updating a row inside it cannot disturb
    // the walk.
    for (const std::int64_t rowid :
         common::rowidsOrHalt(rows.manager(), WRK2Z::POSTEDK.index, {std::int64_t{kPosted}}, FeedlotProcedure, 1,
                              "Unable to Read Work Table record")) {
        if (!ok) break;
        // A row that can no longer be fetched is passed over, neither written nor counted.
        if (rows->fetchRowid(rowid) != 0) continue;
        auto a = ctx.access<ZADATA01AZ>();
        a->clear();
        a.rec().ANIMNUMB = rows.rec().INTNUMB;
        common::fetchOrHalt(a.manager(), ADAMDZ::ANIMNUMBK, FeedlotProcedure, 3,
                            "Unable to Read Master Animal Record (" + std::string(clip(rows.rec().IDENNUMB)) + ")");
        const ADAMD::Record& animal = a.rec();
        Decimal mass = Decimal::fromUnits(0, 1);   // the weighing's own places
        const Date weaned = common::GetMassLastType(ctx, 3, animal.ANIMNUMB, mass);
        // An animal without a weaning date gets an empty mass field, not a zero.
        ok = writeRecord(csv, {batch, "n", std::string(clip(animal.IDENNUMB)), std::string(clip(animal.ELTNUMB)),
                               weaned.isNull() ? std::string() : through("@n_6.1", mass),
                               std::string(clip(common::GetFLotGender(ctx, animal.GENDER))),
                               std::string(clip(common::GetFLotBreed(animal.BRDCODE)))});
        // The mark is set even when this record's write just failed; the loop then stops at the
        // next row and the rollback below undoes it.
        rows.rec().EXPORTED = 1;
        if (const int rc = rows->tryUpdate(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, FeedlotProcedure, 5, 1, rc, "WRK02TAB", common::readErrorText(ctx, rc),
                                       "Unable to Update Work Table Record");
        ++written;
    }
    // The rows count as exported only once the whole file stands.
    if (!ok || !csv.commit()) {
        scope.rollback();
        port.message("Unable to Write the Export File:\r" + file.string() + "\r" + csv.error(), "Warning",
                     Icon::Exclamation, Button::Ok);
        return std::nullopt;
    }
    common::commitOrHalt(scope, ctx, FeedlotProcedure, 1, "WRK02TAB");
    return written;
}

}  // namespace vlk::batch
