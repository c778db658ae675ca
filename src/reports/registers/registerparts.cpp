/*
 * Supplies the printing steps and bands that hand-driven registers have in common. RegisterLines
 * prints and counts the rows, and its close() ends the page so that the code summaries start on a
 * new one. Bands are printed by name and filled through the report's variables, so a value has to
 * be set before its band is printed, and the caller's layout must hold bands named "separator" and
 * "records". The text functions build the heading lines from the caller's filter.
 */
#include "reports/registers/registerparts.h"

#include "common/errorhandler.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "reportengine/handdrivenreport.h"
#include "reportengine/reportvalues.h"
#include "reports/common/bandfields.h"
#include "reports/registers/codecounts.h"
#include "reports/common/flockname.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::reports {

void RegisterLines::add(const void* record)
{
    // `record` is untyped and must point to a record of the table `decl_` describes, as its fields
    // are read through that declaration.
    if (shown_) {
        setBandFields(vars_, line_, decl_, record);
        run_.print(line_.name);
        // The count is raised after this test, hence the + 1: with four rows behind it, the fifth
        // gives (4 + 1) % 5 == 0 and is followed by the line.
        if ((records_ + 1) % 5 == 0) run_.print("separator");
    }
    ++records_;
}

void RegisterLines::close()
{
    // A summary-only register has printed nothing yet, so there is no page to end here.
    if (!shown_) return;
    run_.print("separator");
    vars_.set("LOC:RECORDS", std::int64_t{records_});
    run_.print("records");
    // The summaries start on a page of their own.
    run_.endPage();
}

void printCodeSummary(HandDrivenRun& run, ReportVariables& vars, std::string_view heading, std::string_view headingBand,
                      std::string_view lineBand, const CodeCounts& counts, std::optional<std::uint32_t> base)
{
    if (counts.empty()) return;
    vars.set("LOC:SUMHEAD", std::string(heading));
    run.print(headingBand);
    for (const CodeCounts::Entry& e : counts.sorted()) {
        vars.set("LOC:CODE", e.code);
        vars.set("LOC:DESCRIPTION", e.description);
        vars.set("LOC:ANIMALS", std::int64_t{e.count});
        if (base) vars.set("LOC:PERCENT", percentageOf(e.count, *base));
        run.print(lineBand);
    }
    run.print("separator");
}

std::string flockAndBreedText(DataContext& ctx, std::string_view procedure, std::uint16_t flock,
                              std::string_view breed, std::string_view flockWord, std::string_view breedWord)
{
    std::string text = flock > 0 ? std::string(flockWord) + flockNameText(ctx, procedure, flock)
                                 : flockNameText(ctx, procedure, flock);
    if (!trimmed(breed).empty()) {
        auto b = ctx.access<dict::GDATA01A>();
        // The record is cleared before the key is filled in; the other way round the code would be
        // lost.
        b->clear();
        b.rec().BRDCODE = std::string(breed);
        common::fetchOrHalt(b.manager(), dict::GDBRD::BRDCODEK, procedure, 2, "Unable to Read Breed record");
        text += std::string(breedWord) + std::string(clip(b.rec().BREEDNAME));
    } else {
        text += "; All the Breeds";
    }
    return text;
}

std::string periodText(Date first, Date last)
{
    auto shown = [](Date d) { return std::string(trimmed(formatValue(std::int64_t{d.count()}, "d06B"))); };
    return "Report Period: " + shown(first) + " to " + shown(last);
}

Band summaryHeading(std::string name, double width, double codeX, double descriptionX, std::string countTitle,
                    double countX, double percentX)
{
    FontSpec underlined;
    underlined.pointSize = 10;
    underlined.underline = true;
    Band b(BandKind::Detail, 10, {}, -1, std::move(name));
    b.controls.push_back(field(0, 0, "LOC:SUMHEAD", "s60", width).withFont(underlined).centred());
    // A negative x leaves the caption out, so 0 is still a usable position.
    if (codeX >= 0) b.controls.push_back(text(codeX, 5, "Code"));
    b.controls.push_back(text(descriptionX, 5, "Description"));
    b.controls.push_back(text(countX, 5, std::move(countTitle)));
    if (percentX >= 0) b.controls.push_back(text(percentX, 5, "%"));
    b.controls.push_back(line(0, 9, width, 9));
    return b;
}

Band separatorBand(double width)
{
    return Band(BandKind::Detail, 2, {line(0, 1, width, 1)}, -1, "separator");
}

Band registerPageFooter(double width, double pageX)
{
    // The page number's box takes what is left of the width: with a width of 185 and `pageX` 166
    // it is 19 wide.
    return Band(BandKind::PageFooter, 10,
                {line(0, 0, width, 0), dateStamp(2, 1), pageNumber(pageX, 1, "pPage: <<<#p", width - pageX)});
}

}  // namespace vlk::reports
