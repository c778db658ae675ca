// Exporting a user-defined report: a comma-separated file of a heading line
// and one line per row its member builds, walked as the member's print
// walks (the engine's build with the export's column writer and a line
// sink), in walk order.
//
// A line holds one field per column, so every line has as many fields as
// the heading:
// - a date, logical, time or text of the record (its own field, a look-up's
//   or a related record's) in double quotes: a date, logical or time through
//   the column's picture, a text cut to the print width; each without its
//   leading and trailing blanks;
// - a number through the column's picture made free of group separators and
//   leading blanks (the "number picture"), unquoted, and as wide as it needs
//   where the picture is too narrow for it;
// - a computed field unquoted: a number through the number picture, a date
//   through the picture's first 10 characters, a text cut to the print width
//   and padded with blanks to it (at most 80), blanks the line drops when
//   the field is its last; one that holds a comma or a double quote (a date
//   picture that separates with commas) is quoted as a text is;
// - a missing value (a parent, a look-up or a related record that is not
//   there, a column the member does not fill, a type letter outside D, L,
//   N, S and T): "" for D, L, T and S, nothing for N and any other letter.
// Inside quotes a double quote is doubled and a line break (CR LF, CR or
// LF) becomes a blank; nothing else in a value changes. A line is written
// whole, however long, without its trailing blanks, and ends with CR LF; the
// file is Windows-1252.
//
// The file is written beside its target and renamed into place when the
// export is complete, so an existing file is replaced only by a whole new one.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/GUSER09A.h"
#include "reportengine/reporthost.h"
#include "runtime/date.h"
#include "udr/buildmembers.h"
#include "udr/columnvalues.h"
#include "udr/definitions.h"

namespace vlk {
class DataContext;
}

namespace vlk::udr {

// A number picture that groups its digits ("@n10.2", "@N-7.1") gains a "_"
// after its letter and sign, so that its numbers come without group
// separators; the picture is first trimmed and cut to 10 characters. Any
// other picture stays as it is.
std::string exportNumberPicture(std::string_view picture);

// The heading line's fields: each column's two headings, trimmed and joined
// by a blank, in quotes.
std::vector<std::string> exportHeadings(const std::vector<ReportColumn>& columns);
// The fields joined by commas, without the line's trailing blanks.
std::string exportLine(const std::vector<std::string>& fields);
// A value in double quotes, its quotes doubled and each line break one blank.
std::string quotedField(std::string_view text);
// What a column writes when it has no value.
std::string emptyExportValue(const ReportColumn& column);

// The four export twins of the column routines, each giving the column's field.
std::string ExtPrimaryTableFieldExport(const ReportColumn& column);
std::string ExtLookUpTableFieldExport(const ReportColumn& column);
std::string ExtCalculatedFieldExport(DataContext& ctx, const ReportColumn& column, std::uint32_t animal, Date today,
                                     const dict::ADAMD::Record* walked = nullptr);
// The empty value when the statistic finds no record; whether it found one.
bool ExtRelatedAnimalFieldExport(DataContext& ctx, const ReportColumn& column, const dict::ADAMD::Record& animal,
                                 std::string& field);

// The column writer of an export: each cell is the column's field.
class ExportColumns : public ColumnWriter {
public:
    explicit ExportColumns(const std::vector<ReportColumn>& columns);
    void start(ReportRow& row, std::size_t columns) const override;
    void primary(const ReportColumn& column, ReportRow& row, ColumnTotals& totals) const override;
    void lookUp(const ReportColumn& column, ReportRow& row) const override;
    void calculated(DataContext& ctx, const ReportColumn& column, std::uint32_t animal, Date today, ReportRow& row,
                    ColumnTotals& totals, const dict::ADAMD::Record* walked) const override;
    bool related(DataContext& ctx, const ReportColumn& column, const dict::ADAMD::Record& animal, ReportRow& row,
                 ColumnTotals& totals) const override;

private:
    std::vector<std::string> empty_;           // by column number
    std::vector<std::optional<Picture>> numbers_;
    std::vector<std::optional<Picture>> dates_;
};

// The export member of a category: its procedure, its window's caption and
// message, and how its "nothing qualified" text ends.
struct ExportMember {
    std::uint8_t category = 0;
    std::string_view procedure;     // "ExportUserDefRep001"
    std::string_view caption;       // "Export User Defined Report"
    std::string_view message;       // "Export Master Animal Information"
    std::string_view nothingEnd;    // "Exported"
    // The error of a failed read of the member's own records where it is
    // not the print's; empty: the print's.
    std::string_view unreadable = {};
};
// The export member of the category, or null when it has none or no print
// member walks for it yet.
const ExportMember* exportMember(std::uint8_t category);

inline constexpr std::string_view NothingToExport = "There is not any qualifying records that can be ";

// The export of standard report `report` with its loaded columns and
// criteria into `file`: the lines written (the heading not counted), the
// member's "nothing qualified" text told when there is none (the file then
// holds the heading alone). Nullopt, the old file untouched, when the
// standard report cannot be read, the user cancels or the file cannot be
// written (which is told).
std::optional<std::uint64_t> ExportUserDefRep(DataContext& ctx, reports::ReportHost& host, const BuildMember& member,
                                              std::uint32_t report, std::vector<ReportColumn> columns,
                                              std::vector<Criterion> criteria, const std::filesystem::path& file,
                                              Date today = Date::today());

class ReportBuild;
struct AnimalList;
// The build's rows written into `file` as the member's export: the frame
// of ExportUserDefRep and of the lists' exports (walking `list` when given).
std::optional<std::uint64_t> exportBuild(DataContext& ctx, reports::ReportHost& host, ReportBuild& build,
                                         const ExportMember& exporter, const AnimalList* list,
                                         const std::filesystem::path& file);

// Export of the dispatcher: the checks of Print, the export folder (asked
// to be created when missing), the file of the report's identity (asked
// before an old one is replaced), the member's export, and the count told:
// "N Records was Exported to the File:" and the path. Category 030 exports
// nothing and tells 0. Nullopt when it stopped before the member ran.
std::optional<std::uint64_t> exportStandardReport(DataContext& ctx, reports::ReportHost& host,
                                                  const dict::GUSRP::Record& report,
                                                  const std::filesystem::path& dataFolder, Date today = Date::today());

}  // namespace vlk::udr
