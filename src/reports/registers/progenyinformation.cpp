/*
 * Applies a user-defined column layout to the animals listed in WRKTAB09, as a printed report or
 * as a CSV file. The columns are loaded first and then passed to either output. Both outputs walk
 * the animals through eachAnimal and take their cells from columnText, so they agree on order and
 * on the text of a value. Each checks for an empty work table before doing anything else and
 * answers it with a warning.
 */
#include "reports/registers/progenyinformation.h"

#include <algorithm>

#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/GDATA00C.h"
#include "dictionary/generated/GDATA00D.h"
#include "dictionary/generated/GUSER07B.h"
#include "dictionary/generated/WRKTAB09.h"
#include "reports/common/haltingreads.h"
#include "reports/userdefined/userdefinedreport.h"
#include "runtime/picture.h"
#include "reportengine/reportvalues.h"
#include "runtime/csvfile.h"
#include "runtime/fixedstring.h"
#include "runtime/recordio.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::reports {

using namespace vlk::dict;

namespace {

constexpr const char* kPrintProcedure = "BldPrtProgenyInformation";
constexpr const char* kExportProcedure = "BldExpProgenyInformation";
// Limits the printed report; the export writes all the columns it is given.
constexpr std::size_t kMostColumns = 50;

// The picture a column prints through, as the engine reads it.
std::string enginePicture(std::string_view picture)
{
    // Cuts one leading "@": "@d05" becomes "d05", while "d05" and an empty picture pass unchanged.
    const std::string_view p = trimmed(picture);
    return std::string(!p.empty() && p.front() == '@' ? p.substr(1) : p);
}

// Only fills in the count; the warning about an empty table is left to the caller, as its wording
// differs between print and export. A negative record count is raised to 0 before the cast, which
// would otherwise turn it into a large number.
void requireRows(DataContext& ctx, std::uint16_t& count)
{
    count = static_cast<std::uint16_t>(std::max<std::int64_t>(0, ctx.access<WRKTAB09>()->recordCount()));
}

// The work table's animals in key order, each with its master record.
template <class Row>
void eachAnimal(DataContext& ctx, std::string_view procedure, const Row& row)
{
    auto work = ctx.access<WRK09TAB>();
    work->clear();
    work->setOrder(WRK9Z::INTNUMBK);
    auto animal = ctx.access<ZADATA01AD>();
    while (work->next() == 0) {
        animal->clear();
        animal.rec().ANIMNUMB = work.rec().INTNUMB;
        common::fetchOrHalt(animal.manager(), ADAMDD::ANIMNUMBK, procedure, 1, "Unable to Read Master Animal Record");
        // The callback gets a reference to the table's record, which the next fetch overwrites, so
        // it has to take out what it needs before returning; both callers turn it into text at
        // once.
        row(animal.rec());
    }
}

}  // namespace

// Reads the layout's columns in their sequence, following each to its field definition and on to
// that field's table. An empty layout gives a warning and an empty list, so the caller has to
// check before printing or exporting.
std::vector<UserReportColumn> LoadUserDefReportColumns(DataContext& ctx, UserPort& port, std::uint32_t layout,
                                                       std::string_view identity)
{
    constexpr std::string_view kProcedure = "LoadUserDefReportColumns";
    std::vector<UserReportColumn> columns;
    auto c = ctx.access<GUSRDD99>();
    c->clear();
    c.rec().REPNUMB = layout;
    // One key field, the report number, bounds the range; the rest of the key sets the order of
    // the columns.
    c->setRange(GUSRDZ::REPSEQNUMBK, 1);
    auto f = ctx.access<GDFIELDS>();
    auto t = ctx.access<GDTABLES>();
    while (c->next() == 0) {
        f->clear();
        f.rec().FLDNUMB = c.rec().FLDNUMB;
        common::fetchOrHalt(f.manager(), GDFLDZ::FLDNUMBERK, kProcedure, 1, "Unable to read Field Definition record");
        t->clear();
        t.rec().TABNUMB = f.rec().TABNUMB;
        // Nothing of this record goes into the column: the read just makes sure that the field's
        // table is defined.
        common::fetchOrHalt(t.manager(), GDTABZ::TABNUMBK, kProcedure, 2, "Unable to read Table Definition record");
        columns.push_back({std::string(clip(f.rec().PREFIXFIELD)), std::string(clip(c.rec().HEADLINE1)),
                           std::string(clip(c.rec().HEADLINE2)), std::string(clip(c.rec().PICTURE)),
                           c.rec().PRTWIDTH});
    }
    if (columns.empty())
        port.message("There is not any Report Layout Definition Records for: " + std::string(clip(identity)),
                     "Warning", Icon::Exclamation, Button::Ok);
    return columns;
}

// Resolves a name such as "ADAMD:NAME" against the animal record and formats the value. Another
// prefix, a name without a colon or an unknown field gives empty text, not an error, so the cell
// stays and later columns don't move.
std::string columnText(const UserReportColumn& column, const ADAMD::Record& animal)
{
    const std::string_view name = column.field;
    const auto colon = name.find(':');
    if (colon == std::string_view::npos || !equalKeyText(name.substr(0, colon), "ADAMD")) return {};
    const int at = findField(ADATA01A_decl, name);
    if (at < 0) return {};
    return std::string(trimmed(formatValue(getFieldValue(ADATA01A_decl, &animal, at), enginePicture(column.picture))));
}

Response BldPrtProgenyInformation(DataContext& ctx, ReportHost& host, UserPort& port,
                                  std::span<const UserReportColumn> columns, std::string_view heading, Date today)
{
    // Set in advance so that the early return and a print that sets no response of its own both
    // count as cancelled; the value is read back after the print.
    ctx.GLOBALRESPONSE = Response::Cancelled;
    std::uint16_t count = 0;
    requireRows(ctx, count);
    if (count == 0) {
        port.message("There is not any qualifying records that can be printed", "Warning", Icon::Exclamation,
                     Button::Ok);
        return Response::Cancelled;
    }
    UserDefinedPrint print;
    print.procedure = kPrintProcedure;
    print.heading1 = std::string(heading);
    for (std::size_t i = 0; i < columns.size() && i < kMostColumns; ++i) {
        // Marks the column as numeric or not; a picture that can't be parsed counts as not
        // numeric.
        const auto picture = Picture::parse(enginePicture(columns[i].picture));
        print.columns.push_back({columns[i].heading1, columns[i].heading2, columns[i].width,
                                 picture && picture->kind() == PictureKind::Number});
    }
    // One empty total per column.
    print.totals.assign(print.columns.size(), std::string());
    std::vector<std::vector<std::string>> rows;
    eachAnimal(ctx, kPrintProcedure, [&](const ADAMD::Record& animal) {
        std::vector<std::string>& cells = rows.emplace_back();
        // Bounded by the columns taken into the print, not by those passed in: of 60 columns 50
        // are printed, and each row has 50 cells to match.
        for (std::size_t i = 0; i < print.columns.size(); ++i) cells.push_back(columnText(columns[i], animal));
    });
    print.rows = rows.size();
    // Refers to the local rows, which is sound because the print runs before this function
    // returns; the callback must not be kept beyond that.
    print.row = [&rows](std::uint64_t i) -> const std::vector<std::string>& { return rows[i]; };
    print.landscape = landscapeSettings(ctx);
    PrintUserDefReport(ctx, host, print, today);
    return ctx.GLOBALRESPONSE;
}

// Returns the number of animals written. Zero covers an empty table as well as a file that
// couldn't be opened or committed, each already reported to the user.
std::uint16_t BldExpProgenyInformation(DataContext& ctx, UserPort& port, std::span<const UserReportColumn> columns,
                                       const std::filesystem::path& file)
{
    std::uint16_t rows = 0;
    requireRows(ctx, rows);
    if (rows == 0) {
        port.message("There is not any qualifying records that can be exported", "Warning", Icon::Exclamation,
                     Button::Ok);
        return 0;
    }
    CsvWriter csv;
    if (!csv.open(file)) {
        port.message("Unable to Create the Export File: " + file.string() + "\r" + csv.error(), "Warning",
                     Icon::Exclamation, Button::Ok);
        return 0;
    }
    // The two heading lines become one cell: "Birth" and "Date" give "Birth Date", and trimming
    // drops the blank left over when one of them is empty.
    for (const UserReportColumn& c : columns)
        csv.addField(std::string(trimmed(c.heading1 + " " + c.heading2)), false);
    csv.endRecord();
    std::uint16_t written = 0;
    eachAnimal(ctx, kExportProcedure, [&](const ADAMD::Record& animal) {
        for (const UserReportColumn& c : columns) csv.addField(columnText(c, animal), false);
        csv.endRecord();
        ++written;
    });
    // The count is returned only once the commit has succeeded, so rows added to a file that
    // failed at the end are not reported as exported.
    if (!csv.commit()) {
        port.message("Unable to Create the Export File: " + file.string() + "\r" + csv.error(), "Warning",
                     Icon::Exclamation, Button::Ok);
        return 0;
    }
    return written;
}

}  // namespace vlk::reports
