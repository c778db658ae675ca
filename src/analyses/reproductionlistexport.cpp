/*
 * Writes the rows of WRKTAB01 to a quoted CSV file and handles the dialogue with the user around
 * it. The work runs in three steps: reproductionExportTarget settles the path and gets the user's
 * consent, ExportReproductionList writes the file, and tellReproductionExport reports the outcome.
 * The path from the first step feeds the other two, and the optional row count with its error text
 * carries the result from the second to the third. Headings and data pass through the same line
 * writer, so they are cleaned and padded alike.
 */
#include "analyses/reproductionlistexport.h"
#include "analyses/analysisexports.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <system_error>

#include "common/folderutils.h"
#include "dictionary/generated/WRKTAB01.h"
#include "runtime/csvfile.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/textlinefile.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using namespace vlk::dict;

namespace {

constexpr std::string_view kReproductionListProcedure = "PrtReproductionList";
constexpr std::size_t kReproductionListColumns = 200;
constexpr std::size_t kReproductionListWidth = 80;

// Pairs by position with columnsOf: the 29th heading, "Recom. Sire", stands over the 29th value,
// BULLIDEN. A column added, moved or dropped must change in both places. A missing initializer
// would leave a null pointer here, which cannot be turned into a string_view.
constexpr std::array<const char*, 30> kHeadings = {
    "Flock No",      "Animal Iden",   "Sire Iden",      "Lact No",       "Lamb Date/Age", "VWP End Date",
    "Prod Group",    "Feed Group",    "Heat Date-1",    "Heat Date-2",   "Mating Date-1", "Mating Time-1",
    "Serv. Sire-1",  "Mating Date-2", "Mating Time-2",  "Serv. Sire-2",  "Mating Date-3", "Mating Time-3",
    "Serv. Sire-3",  "No Services",   "Preg. Status",   "Lact. Status",  "Exp Lamb Date", "Proj Wean Date",
    "Days Lactating", "Days in Lamb", "Weight",         "Cond Score",    "Recom. Sire",   "Remarks"};

// A value as the file holds it: a line break is a blank, blanks around it
// go, and it is cut to the column's 80 characters.
std::string cellReproductionList(std::string_view text)
{
    // The trim comes before the cut, so leading blanks do not use up any of the 80 characters.
    return std::string(trimmed(oneLine(text))).substr(0, kReproductionListWidth);
}

// Zero becomes an empty cell, so a ewe in lactation 0 shows no lactation number at all.
std::string number(std::int64_t n) { return n == 0 ? std::string() : std::to_string(n); }
std::string date(Date d) { return d.isNull() ? std::string() : formatPicture(d, "@d05"); }
std::string time(Time t) { return t.isNull() ? std::string() : formatPicture(t, "@t01"); }
// The test for zero looks at the value before rounding, so 0.04 is still written, in its rounded
// form, while an exact zero is left blank.
std::string tenthsText(const Decimal& d) { return d == Decimal() ? std::string() : d.rounded(1).toString(); }

std::array<std::string, 30> columnsOf(const WRK1::Record& r)
{
    return {number(r.FLKNUMB), r.IDENNUMB,          r.SIREIDEN,        number(r.LACTNUMB),   r.DATEAGE,
            date(r.VWPENDDATE), r.PRODGROUP,        r.FEEDGROUP,       date(r.OESDATE1),     date(r.OESDATE2),
            date(r.MATDATE1),  time(r.MATTIME1),    r.SIREIDEN1,       date(r.MATDATE2),     time(r.MATTIME2),
            r.SIREIDEN2,       date(r.MATDATE3),    time(r.MATTIME3),  r.SIREIDEN3,          number(r.NOSERVICES),
            r.PREGSTATUS,      r.LACTSTATUS,        date(r.EXPLAMBDATE), date(r.PRJWEANDATE), number(r.DAYSLACTAT),
            number(r.DAYSINLAMB), tenthsText(r.WEIGHT), tenthsText(r.CONDSCORE), r.BULLIDEN,         r.Remarks};
}

// A template because the headings are C strings and the data are std::string; both convert to the
// string_view that the cell cleaning takes.
template <class Columns>
bool writeLineReproductionList(CsvWriter& csv, const Columns& values)
{
    std::size_t n = 0;
    for (const auto& v : values) {
        csv.addText(cellReproductionList(v));
        ++n;
    }
    // Fills up to the fixed column count: 30 values are followed by 170 empty ones, so each line
    // has the same width.
    for (; n < kReproductionListColumns; ++n) csv.addText("");
    return csv.endRecord();
}

}  // namespace

std::filesystem::path reproductionListFile(const std::filesystem::path& folder, Date today)
{
    char day[16];
    // Ten characters and the terminator fit the buffer for a four-digit year. Year first and zero
    // padding make the file names sort by date.
    std::snprintf(day, sizeof day, "%04d-%02d-%02d", today.year(), today.month(), today.day());
    return folder / ("Reproduction List - " + std::string(day) + ".CSV");
}

std::optional<std::uint32_t> ExportReproductionList(DataContext& ctx, const std::filesystem::path& file,
                                                    WorkerProgress& progress, std::string* error)
{
    CsvWriteOptions options;
    options.quoteAll = true;
    CsvWriter csv(options);
    // Reads the writer's error at the moment of the call, so it has to be called right after the
    // step that failed.
    const auto failed = [&]() -> std::optional<std::uint32_t> {
        if (error) *error = csv.error();
        return std::nullopt;
    };
    if (!csv.open(file) || !writeLineReproductionList(csv, kHeadings)) return failed();
    progress.setText("Export the Compiled Reproduction Information...");
    std::uint32_t written = 0;
    auto rows = ctx.access<WRKTAB01>();
    rows->clear();
    rows->setOrder(WRK1::STRSORTK);
    while (rows->next() == 0) {
        progress.step();   // a Cancel ends the work here and leaves no file behind
        if (!writeLineReproductionList(csv, columnsOf(rows.rec()))) return failed();
        ++written;
    }
    // The heading line is already written by now, so the row count, not the file's content, tells
    // an empty list. An empty list gives 0 and not nullopt, which keeps it apart from a failed
    // write.
    if (written == 0) return csv.dropEmpty() ? std::optional(0u) : failed();   // nothing to put in place
    // The sole place where the new file takes its final name; each earlier return leaves without a
    // commit.
    if (!csv.commit()) return failed();
    return written;
}

std::optional<std::filesystem::path> reproductionExportTarget(DataContext& ctx, UserPort& port,
                                                              const std::filesystem::path& dataFolder, Date today,
                                                              bool& close)
{
    // Set before the folder check, because a return from there means that the window closes.
    close = true;
    const std::filesystem::path folder = common::GeneralExportFolder(ctx, dataFolder, kReproductionListProcedure);
    if (!exportFolderReady(port, folder)) return std::nullopt;
    const std::filesystem::path file = reproductionListFile(folder, today);
    // With an error_code, exists does not throw; a failed check counts as no file. When the file
    // is there, close turns false, so a refusal to replace it leaves the window open.
    std::error_code ec;
    // The old file is replaced only by a complete new one, never removed beforehand.
    close = !std::filesystem::exists(file, ec);
    if (!replaceAgreed(port, file)) return std::nullopt;
    return file;
}

void tellReproductionExport(UserPort& port, const std::filesystem::path& file, std::optional<std::uint32_t> rows,
                            const std::string& error)
{
    // A failed export and an empty one share this warning; the reason is added when there is an
    // error text.
    if (!rows || *rows == 0) {
        std::string text = "Unable to Export any Information";
        if (!error.empty()) text += "\r\r" + error;
        port.message(text, "Warning", Icon::Exclamation, Button::Ok);
        return;
    }
    std::error_code ec;
    if (std::filesystem::exists(file, ec))
        port.message("The Reproduction Information was Exported to the File:\r\r" + file.string(), "Information",
                     Icon::Exclamation, Button::Ok);
    else
        port.message("The Reproduction Information was Exported,\rbut the Export file Disappeared?", "Warning",
                     Icon::Exclamation, Button::Ok);
}

}  // namespace vlk::analyses
