// What the lambing and cancellation registers share: the heading of what
// the caller filtered on, the period line, and the bands of the summaries
// (a heading, a separating line) and the page footer.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "reportengine/reportlayout.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::reports {

class CodeCounts;
class HandDrivenRun;
class ReportVariables;

// The lines section of a register: each row's line (band `line`, binding
// the row's fields of `decl`) with a separating line after every fifth,
// then a separating line, the "records" band with LOC:RECORDS and the end of
// the page. A register that prints only its summaries counts the rows all
// the same.
class RegisterLines {
public:
    RegisterLines(HandDrivenRun& run, ReportVariables& vars, const Band& line, const TableDecl& decl, bool shown)
        : run_(run), vars_(vars), line_(line), decl_(decl), shown_(shown)
    {
    }
    void add(const void* record);
    void close();
    std::uint32_t records() const { return records_; }

private:
    HandDrivenRun& run_;
    ReportVariables& vars_;
    const Band& line_;
    const TableDecl& decl_;
    bool shown_;
    std::uint32_t records_ = 0;
};

// A summary of `counts` under LOC:SUMHEAD `heading`: its heading band, a
// line band per code (LOC:CODE, LOC:DESCRIPTION, LOC:ANIMALS and, over
// `base`, LOC:PERCENT) and the separator; nothing at all when it is empty.
void printCodeSummary(HandDrivenRun& run, ReportVariables& vars, std::string_view heading, std::string_view headingBand,
                      std::string_view lineBand, const CodeCounts& counts, std::optional<std::uint32_t> base = {});

// "<flockWord>" and the flock's name, or "All the Flocks"; then
// "<breedWord>" and the breed's name, or "; All the Breeds". A flock or breed
// that cannot be read ends the procedure (steps 1 and 2).
std::string flockAndBreedText(DataContext& ctx, std::string_view procedure, std::uint16_t flock,
                              std::string_view breed, std::string_view flockWord, std::string_view breedWord);

// "Report Period: " with both dates as day/month/four-digit year, a zero date blank.
std::string periodText(Date first, Date last);

// The heading band of a summary, named `name`: LOC:SUMHEAD centred at the
// top, under it "Code" (none for `codeX` < 0), "Description" and
// `countTitle`, and "%" where `percentX` >= 0; a line across at y 9.
Band summaryHeading(std::string name, double width, double codeX, double descriptionX, std::string countTitle,
                    double countX, double percentX = -1);

// "separator": 2 high, a line across at y 1.
Band separatorBand(double width);

// A line across, today's date at (2,1) and "Page: " with the number at `pageX`.
Band registerPageFooter(double width, double pageX);

}  // namespace vlk::reports
