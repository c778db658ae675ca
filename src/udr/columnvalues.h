// A report row's column texts and the running totals of its numeric
// columns. A build-and-print member fills one row per record (or record
// combination) it keeps: for each column of the layout, in its order, one
// of the four routines stores the column's text in the row's cell of its
// number (1 to 50) and, for a numeric column marked for a sum or an
// average, adds the value (not its text) to the column's total.
//
// - ExtPrimaryTableFieldReport: a field of a record the member holds in its
//   buffer (the animal, its pedigree, the member's own records);
// - ExtLookUpTableFieldReport: the field a look-up column shows, of the
//   record PrimeLookUpRecordExport has just read; it adds to no total;
// - ExtCalculatedFieldReport: a computed field of the row's animal;
// - ExtRelatedAnimalFieldReport: a field of the related record a
//   statistic chooses for the row's animal; whether there was one.
//
// Dates, times, logicals and numbers print through the column's picture;
// a text prints without its leading blanks, cut to the print width. A cell
// holds at most 80 characters. A column number outside 1 to 50 stores and
// adds nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "runtime/date.h"
#include "runtime/decimal.h"
#include "udr/definitions.h"

namespace vlk {
class DataContext;
}
namespace vlk::dict::ADAMD {
struct Record;
}

namespace vlk::udr {

constexpr std::size_t kMostColumns = 50;
constexpr std::size_t kCellWidth = 80;

// The totals of one run, one per column slot, exact to 4 places in 64 bits.
struct ColumnTotals {
    std::array<Decimal, kMostColumns> sums;
    ColumnTotals() { sums.fill(Decimal::fromUnits(0, 4)); }
    // Adds to column `column` (1 to 50); nothing for any other number.
    void add(std::size_t column, const Decimal& value);
};

// One row of a report as it is built: its running number, its sort key and
// the text of each column (cells[0] is column 1).
struct ReportRow {
    std::uint32_t number = 0;
    std::string key;
    std::vector<std::string> cells;
    void store(std::size_t column, std::string text);   // cut to 80 letters, trailing blanks off
};

// The column's value stored by its type (D, L, T, N through the picture, S
// without leading blanks cut to the print width; any other type nothing).
std::string columnText(const ReportColumn& column, const FieldValue& value);
bool totalled(const ReportColumn& column);   // type N marked "S" or "A"

void ExtPrimaryTableFieldReport(const ReportColumn& column, ReportRow& row, ColumnTotals& totals);
void ExtLookUpTableFieldReport(const ReportColumn& column, ReportRow& row);
// An unknown function, and a column whose type is not what the function
// gives, end the run with their fault; nothing of the row is kept. `walked`:
// the animal's master record where the walk holds it (computeField).
void ExtCalculatedFieldReport(DataContext& ctx, const ReportColumn& column, std::uint32_t animal, Date today,
                              ReportRow& row, ColumnTotals& totals, const dict::ADAMD::Record* walked = nullptr);
bool ExtRelatedAnimalFieldReport(DataContext& ctx, const ReportColumn& column, const dict::ADAMD::Record& animal,
                                 ReportRow& row, ColumnTotals& totals);

// What a build writes in a row's cells: the print's texts (these routines,
// the default) or, through the export's writer, each column's field of a
// comma-separated line. A row starts with a cell per column; a cell the
// build finds no value for keeps what start() put there.
class ColumnWriter {
public:
    virtual ~ColumnWriter() = default;
    virtual void start(ReportRow& row, std::size_t columns) const { row.cells.resize(columns); }
    virtual void primary(const ReportColumn& column, ReportRow& row, ColumnTotals& totals) const
    {
        ExtPrimaryTableFieldReport(column, row, totals);
    }
    virtual void lookUp(const ReportColumn& column, ReportRow& row) const { ExtLookUpTableFieldReport(column, row); }
    virtual void calculated(DataContext& ctx, const ReportColumn& column, std::uint32_t animal, Date today,
                            ReportRow& row, ColumnTotals& totals, const dict::ADAMD::Record* walked) const
    {
        ExtCalculatedFieldReport(ctx, column, animal, today, row, totals, walked);
    }
    virtual bool related(DataContext& ctx, const ReportColumn& column, const dict::ADAMD::Record& animal,
                         ReportRow& row, ColumnTotals& totals) const
    {
        return ExtRelatedAnimalFieldReport(ctx, column, animal, row, totals);
    }
};

}  // namespace vlk::udr
