/*
 * Turns the rows of a report build into a comma-separated text file, one line per row under a
 * heading line. exportStandardReport settles the plan and the target file and hands over to
 * ExportUserDefRep, which makes the build and passes it to exportBuild. There ExportColumns fills
 * a row's cells with finished fields, the sink joins them into a line, and the commit at the end
 * completes the file. The field helpers are shared by ExportColumns and the stand-alone Ext
 * functions, so both write a value alike. GLOBALRESPONSE stays Cancelled until the commit has
 * succeeded.
 */
#include "udr/exportreport.h"

#include "common/folderutils.h"
#include "dictionary/generated/ADATA01A.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/textencoding.h"
#include "runtime/textlinefile.h"
#include "runtime/userport.h"
#include "udr/buildreport.h"
#include "udr/printreport.h"
#include "udr/selection.h"
#include "udr/standardreports.h"

namespace vlk::udr {

using namespace vlk::dict;

namespace {

// An empty type reads as a blank, which matches no case of the switches below and so takes their
// default.
char typeOf(const ReportColumn& c) { return c.row.FLDTYPE.empty() ? ' ' : c.row.FLDTYPE[0]; }

// Column numbers count from 1; zero and negative ones come back as 0, which the callers take as
// "no cell".
std::size_t numberOf(const ReportColumn& c) { return c.row.SEQNUMB > 0 ? std::size_t(c.row.SEQNUMB) : 0; }

std::string_view leftJustified(std::string_view text)
{
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// The picture's first 10 characters, trimmed.
std::string cutPicture(std::string_view picture) { return std::string(trimmed(picture).substr(0, 10)); }

// A number too wide for its picture is written whole: a file keeps the
// value where a page shows the picture's fill.
std::string formatted(const std::optional<Picture>& picture, const FieldValue& value)
{
    if (!picture) return textOf(value);
    return std::visit([&](const auto& v) { return picture->formatWhole(v); }, value);
}

// The field of a value of the record's own, a look-up's or a related record's.
std::string valueField(const ReportColumn& c, const FieldValue& value, const std::optional<Picture>& number)
{
    switch (typeOf(c)) {
    case 'D':
    case 'L':
    case 'T': return quotedField(trimmed(formatted(c.picture, value)));
    case 'N': return std::string(trimmed(formatted(number, value)));
    // Leading blanks go before the cut, so they do not use up the print width: "  AB12" at width 4
    // gives "AB12", not "AB".
    case 'S': return quotedField(trimmed(utf8Prefix(leftJustified(textOf(value)), c.row.PRTWIDTH)));
    default: return {};
    }
}

std::string computedText(const ReportColumn& c, const ComputedValue& v, const std::optional<Picture>& number,
                         const std::optional<Picture>& date)
{
    switch (v.kind) {
    case ComputedKind::Whole: return std::string(trimmed(formatted(number, FieldValue{v.whole})));
    case ComputedKind::Decimal: return std::string(trimmed(formatted(number, FieldValue{v.decimal})));
    case ComputedKind::Date:
        return std::string(trimmed(formatted(date, FieldValue{std::int64_t{v.date.count()}})));
    case ComputedKind::Text: {
        // Bounded by kCellWidth as well, so a large print width does not pad the field beyond a
        // cell.
        const std::size_t width = std::min<std::size_t>(c.row.PRTWIDTH, kCellWidth);
        return padded(leftJustified(oneLine(v.text)), width);
    }
    case ComputedKind::None: break;
    }
    return {};
}

// A computed value bare, but in quotes where it holds a comma or a quote
// (a date picture of commas), which would shift the line's fields.
std::string bareField(std::string value)
{
    if (value.find_first_of(",\"") == std::string::npos) return value;
    return quotedField(value);
}

std::string computedField(const ReportColumn& c, const ComputedValue& v, const std::optional<Picture>& number,
                          const std::optional<Picture>& date)
{
    // A missing value is settled by the column's type letter alone, before a picture is looked at,
    // so a text column still gets its pair of quotes.
    if (v.kind == ComputedKind::None) return emptyExportValue(c);
    return bareField(computedText(c, v, number, date));
}

std::optional<Picture> numberPictureOf(const ReportColumn& c)
{
    return Picture::parse(exportNumberPicture(c.row.PICTURE));
}

std::optional<Picture> datePictureOf(const ReportColumn& c) { return Picture::parse(cutPicture(c.row.PICTURE)); }

// The pictures come in ready parsed, so that ExportColumns can reuse its own for each row while
// ExtCalculatedFieldExport parses them for a single call.
std::string calculated(DataContext& ctx, const ReportColumn& c, std::uint32_t animal, Date today,
                       const std::optional<Picture>& number, const std::optional<Picture>& date,
                       const ADAMD::Record* walked)
{
    if (c.reachFault || !c.computed) raise(ctx, *c.reachFault);
    const ComputedValue v = computeField(ctx, *c.computed, animal, today, walked);
    // Raised only after the value is computed, so an error that computing itself raises comes
    // first.
    if (c.storeFault) raise(ctx, *c.storeFault);
    return computedField(c, v, number, date);
}

bool related(DataContext& ctx, const ReportColumn& c, const ADAMD::Record& animal, const std::optional<Picture>& number,
             std::string& field)
{
    if (!c.statistic) raise(ctx, *c.reachFault);
    // Set before the first read, so both ways of missing leave the empty value: no statistic
    // record (false), and a statistic record whose look-up fails (still true).
    field = emptyExportValue(c);
    if (!primeStatistic(ctx, *c.statistic, animal.ANIMNUMB, animal.LACTNUMB, c.row.CFFPARAM)) return false;
    if (!c.looksUp())
        field = valueField(c, valueOf(c.own), number);
    else if (PrimeLookUpRecordExport(ctx, c))
        field = valueField(c, valueOf(c.shown), number);
    return true;
}

void warn(DataContext& ctx, const std::string& text)
{
    ctx.errors().port().message(text, "Warning", Icon::Exclamation, Button::Ok);
}

}  // namespace

std::string exportNumberPicture(std::string_view picture)
{
    const std::string p = cutPicture(picture);
    // A picture that already holds a fill mark is returned unchanged; a second one is not added.
    if (p.find('_') != std::string::npos) return p;
    // The fill mark goes behind the picture's letter (of either case, its
    // "@" written or not) and its sign.
    std::size_t mark = p.rfind('@', 0) == 0 ? 1 : 0;
    // The size test covers an empty picture and a lone "@", where there is no letter to read.
    if (mark >= p.size() || (p[mark] != 'n' && p[mark] != 'N')) return p;
    ++mark;
    if (mark < p.size() && p[mark] == '-') ++mark;
    // The tail is cut to 9 - mark characters, so the result with its added "_" stays within 10.
    // For "@n10.2" mark is 2 and the result "@n_10.2"; for "@N-7.1" mark is 3 and the result
    // "@N-_7.1".
    return p.substr(0, mark) + "_" + p.substr(mark, 9 - mark);
}

std::string quotedField(std::string_view text)
{
    std::string out;
    out.reserve(text.size() + 2);
    out.push_back('"');
    for (const char ch : oneLine(text)) {
        // The extra quote goes in front of the one from the text, so 5" wide becomes "5"" wide".
        if (ch == '"') out.push_back('"');
        out.push_back(ch);
    }
    out.push_back('"');
    return out;
}

std::string emptyExportValue(const ReportColumn& c)
{
    switch (typeOf(c)) {
    case 'D':
    case 'L':
    case 'T':
    case 'S': return "\"\"";
    default: return {};
    }
}

std::vector<std::string> exportHeadings(const std::vector<ReportColumn>& columns)
{
    // The joined headings are trimmed once more, because an empty first or second heading would
    // otherwise leave the joining blank at one end.
    std::vector<std::string> fields;
    for (const ReportColumn& c : columns)
        fields.push_back(quotedField(
            trimmed(std::string(trimmed(c.row.HEADLINE1)) + " " + std::string(trimmed(c.row.HEADLINE2)))));
    return fields;
}

std::string exportLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line.push_back(',');
        line += fields[i];
    }
    // Only the end of the whole line is cut. Blanks padding a field further left stay, and so do
    // the commas of empty last fields, which keeps the field count.
    line.resize(clip(line).size());
    return line;
}

// Parses the picture anew on each call; ExportColumns::primary gives the same field from a picture
// parsed once.
std::string ExtPrimaryTableFieldExport(const ReportColumn& c)
{
    return valueField(c, valueOf(c.own), numberPictureOf(c));
}

std::string ExtLookUpTableFieldExport(const ReportColumn& c)
{
    return valueField(c, valueOf(c.shown), numberPictureOf(c));
}

std::string ExtCalculatedFieldExport(DataContext& ctx, const ReportColumn& c, std::uint32_t animal, Date today,
                                     const ADAMD::Record* walked)
{
    return calculated(ctx, c, animal, today, numberPictureOf(c), datePictureOf(c), walked);
}

bool ExtRelatedAnimalFieldExport(DataContext& ctx, const ReportColumn& c, const ADAMD::Record& animal,
                                 std::string& field)
{
    return related(ctx, c, animal, numberPictureOf(c), field);
}

ExportColumns::ExportColumns(const std::vector<ReportColumn>& columns)
{
    // Fills the three lists by column number, so the order of `columns` does not matter. With
    // columns 1 and 3 alone the lists hold three entries, the middle one an empty text and no
    // pictures. Where two columns share a number, the later one's entries stand.
    for (const ReportColumn& c : columns) {
        if (numberOf(c) == 0 || numberOf(c) > kMostColumns) continue;
        if (empty_.size() < numberOf(c)) empty_.resize(numberOf(c));
        empty_[numberOf(c) - 1] = emptyExportValue(c);
        // The lists are kept at one length, so the writers' single test against numbers_.size()
        // also covers dates_.
        numbers_.resize(empty_.size());
        dates_.resize(empty_.size());
        numbers_[numberOf(c) - 1] = numberPictureOf(c);
        dates_[numberOf(c) - 1] = datePictureOf(c);
    }
}

void ExportColumns::start(ReportRow& row, std::size_t columns) const
{
    // The row starts out with the missing value of each column, so a column the member does not
    // fill still writes the right empty field. The list is only lengthened, never cut, to the
    // width asked for.
    row.cells = empty_;
    if (row.cells.size() < columns) row.cells.resize(columns);
}

namespace {
void put(ReportRow& row, const ReportColumn& c, std::string field)
{
    const std::size_t at = numberOf(c);
    // A number without a cell is dropped silently, so a row never grows here.
    if (at == 0 || at > row.cells.size()) return;
    row.cells[at - 1] = std::move(field);
}
}  // namespace

// The totals are left alone: an export writes no total line.
void ExportColumns::primary(const ReportColumn& c, ReportRow& row, ColumnTotals&) const
{
    if (const std::size_t at = numberOf(c); at > 0 && at <= numbers_.size())
        put(row, c, valueField(c, valueOf(c.own), numbers_[at - 1]));
}

void ExportColumns::lookUp(const ReportColumn& c, ReportRow& row) const
{
    if (const std::size_t at = numberOf(c); at > 0 && at <= numbers_.size())
        put(row, c, valueField(c, valueOf(c.shown), numbers_[at - 1]));
}

void ExportColumns::calculated(DataContext& ctx, const ReportColumn& c, std::uint32_t animal, Date today,
                               ReportRow& row, ColumnTotals&, const ADAMD::Record* walked) const
{
    // The qualified name is needed: inside the class a plain calculated would find this member and
    // not the helper of the same name.
    if (const std::size_t at = numberOf(c); at > 0 && at <= numbers_.size())
        put(row, c, udr::calculated(ctx, c, animal, today, numbers_[at - 1], dates_[at - 1], walked));
}

bool ExportColumns::related(DataContext& ctx, const ReportColumn& c, const ADAMD::Record& animal, ReportRow& row,
                            ColumnTotals&) const
{
    const std::size_t at = numberOf(c);
    if (at == 0 || at > numbers_.size()) return false;
    std::string field;
    const bool found = udr::related(ctx, c, animal, numbers_[at - 1], field);
    // Stored whether or not a record was found, as the helper has already set the field to its
    // empty value in the latter case.
    put(row, c, std::move(field));
    return found;
}

std::optional<std::uint64_t> ExportUserDefRep(DataContext& ctx, reports::ReportHost& host, const BuildMember& member,
                                              std::uint32_t report, std::vector<ReportColumn> columns,
                                              std::vector<Criterion> criteria, const std::filesystem::path& file,
                                              Date today)
{
    // Set before the checks, so a return from one of them already leaves the caller with
    // Cancelled.
    ctx.GLOBALRESPONSE = Response::Cancelled;
    const ExportMember* exporter = exportMember(member.category);
    if (!exporter || report == 0 || !readStandardReport(ctx, report)) return std::nullopt;
    Selection selection(ctx, std::move(criteria), today);
    ReportBuild build(ctx, member, std::move(columns), selection, today);
    return exportBuild(ctx, host, build, *exporter, nullptr, file);
}

std::optional<std::uint64_t> exportBuild(DataContext& ctx, reports::ReportHost& host, ReportBuild& build,
                                         const ExportMember& exporter, const AnimalList* list,
                                         const std::filesystem::path& file)
{
    // Set here too, since exportBuild can be called without ExportUserDefRep in front of it.
    ctx.GLOBALRESPONSE = Response::Cancelled;
    TextLineWriter out;
    const ExportColumns writer(build.columns());
    // The heading is written before the build starts, so a target that cannot be opened is noticed
    // before a row is read.
    bool written = out.open(file) && out.writeLine(exportLine(exportHeadings(build.columns())));
    // After one failed write `written` stays false and no further line is tried; the sink's result
    // hands the failure to the build. The sink holds `out` and `written` by reference, so the
    // build must run before this function returns.
    build.writeThrough(
        writer, [&](ReportRow& row) { return written = written && out.writeLine(exportLine(row.cells)); },
        exporter.unreadable);
    const BuiltRows built =
        written ? buildWithProgress(host, build, exporter.procedure, exporter.caption, exporter.message, list) : BuiltRows{};
    // Cancelled counts only while the writing went well; a failed write goes on to the warning
    // below instead of ending without a word. A cancel returns before the commit.
    if (written && built.cancelled) return std::nullopt;
    if (!written || !out.commit()) {
        warn(ctx, "Unable to Create the Export File: " + file.string() + "\r" + out.error());
        return std::nullopt;
    }
    // Told after the commit: a run without rows still completes, with a file of the heading alone
    // and a count of 0.
    if (built.passed == 0) warn(ctx, std::string(NothingToExport) + std::string(exporter.nothingEnd));
    ctx.GLOBALRESPONSE = Response::Completed;
    return built.passed;
}

std::optional<std::uint64_t> exportStandardReport(DataContext& ctx, reports::ReportHost& host, const GUSRP::Record& report,
                                                  const std::filesystem::path& dataFolder, Date today)
{
    std::optional<PrintPlan> plan = printPlan(ctx, report, true);
    if (!plan) return std::nullopt;
    UserPort& port = ctx.errors().port();
    const std::filesystem::path folder = common::GeneralExportFolder(ctx, dataFolder, DispatcherProcedure);
    const auto file = common::settleExportFile(port, folder, clip(report.RPTIDEN));
    if (!file) return std::nullopt;
    // Stays 0 for a plan without a member, which writes no file but still tells its count.
    std::uint64_t count = 0;
    if (plan->member) {
        // Columns and criteria are moved out of the plan, so the plan must not be used for them
        // afterwards.
        const auto exported = ExportUserDefRep(ctx, host, *plan->member, report.RPTNUMB, std::move(plan->columns),
                                               std::move(plan->criteria), *file, today);
        if (!exported) return std::nullopt;
        count = *exported;
    }
    port.message(std::to_string(count) + " Records was Exported to the File:\r" + file->string(), "Information",
                 Icon::Exclamation, Button::Ok);
    return count;
}

}  // namespace vlk::udr
