// PrtHoofTrimmingStatistics: the filter block, a trim-date range, the
// diagnoses ticked, the latest or all trimmings and the detail, the summary
// or both, compiled into the window's own rows and previewed; the window
// stays open for another compile.
#include "analyses/hooftrimming.h"

#include <memory>

#include "analyses/ui/optionwindow.h"
#include "analyses/ui/summaries.h"
#include "common/ui/filterblockcells.h"
#include "common/ui/ticklistwindows.h"
#include "dictionary/globals.h"
#include "reports/summaries/hooftrimming.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using ui::FilterCell;
using ui::FilterWindow;

namespace {

enum : int { kTrimTick = 1, kHoofStart, kHoofEnd, kDiagnosisTick, kRecords, kHoofReporting };

// Fields are built in the order they are declared, and cells is given options.block, so options
// has to stay first. The hooks share one instance through the pointer below, which keeps it alive
// as long as one of them holds it.
struct HoofWindow {
    explicit HoofWindow(DataContext& ctx) : cells(ctx, options.block) {}
    HoofOptions options;
    common::FilterBlockCells cells;
};
using HoofState = std::shared_ptr<HoofWindow>;

void displayHoof(FilterWindow& w, const HoofState& s)
{
    s->cells.display(w);
    const HoofOptions& o = s->options;
    displayTickedRange(w, kTrimTick, kHoofStart, kHoofEnd, o.trimDates);
    w.setTicked(kDiagnosisTick, o.diagnoses);
    // A negative choice means nothing is picked yet. The defaults, latest records and summary, are
    // set only then, so a later redisplay keeps what the user picked.
    if (w.choice(kRecords) < 0) w.setChoice(kRecords, 0);
    if (w.choice(kHoofReporting) < 0) w.setChoice(kHoofReporting, 1);
}

// The filters as the prints' headings name them, the window's choices put
// back in the shared queues that the prints read.
reports::HoofTrimmingFilter printFilter(const HoofOptions& o, std::uint32_t animals)
{
    const common::FilterBlock& b = o.block;
    reports::HoofTrimmingFilter f;
    f.flock = b.flockNumber;
    f.animals = animals;
    f.gender = b.genderCode.description;
    f.breed = b.breedCode;
    // These flags go by position: eight from the filter block, then trim dates and diagnoses.
    // Swapping two of them would still compile but would change what the print reads.
    f.flags = {b.flock, b.breed, b.lactation, b.gender, b.groups.breedingGroups, b.groups.productionGroups,
               b.groups.feedingGroups, b.groups.whereIsAnimal, o.trimDates, o.diagnoses};
    f.lactations = {b.minLactation, b.maxLactation};
    f.trimDates = {o.start, o.end};
    return f;
}

// Takes the entries into the options, compiles, then prints from one copy of them. Every path
// returns false, which is what keeps the window open.
bool compileAndPrintHoof(FilterWindow& w, const HoofState& s)
{
    OptionWindow& window = optionWindow(w);
    s->cells.take(w);
    if (!s->cells.compileAllowed(w)) return false;
    HoofOptions& o = s->options;
    o.start = dateIn(w, kHoofStart);
    o.end = dateIn(w, kHoofEnd);
    // Anything but the second choice counts as latest: 0 gives true, 1 gives false, and an unset
    // -1 also gives true.
    o.latestOnly = w.choice(kRecords) != 1;
    // The compile, the headings and the block selections all work from this copy, so the prints
    // describe the same choices the rows were compiled for.
    const HoofOptions asked = o;
    HoofCompiled compiled;
    const auto compile = [&](DataContext& ctx, WorkerProgress& progress) {
        // compileRows gets just the outcome back. The whole result is kept in the captured
        // variable because the headings need its animal count afterwards.
        compiled = compileHoofTrimming(ctx, asked, progress);
        return compiled.outcome;
    };
    if (window.compileRows(compile, NoAnimalsText) != OptionWindow::Compiled::Rows) return false;
    const reports::HoofTrimmingFilter filter = printFilter(asked, compiled.animals);
    const int reporting = w.choice(kHoofReporting);
    // Emptied before filling, so that codes left by another selection do not mix with the ones
    // chosen here.
    dict::GQU.SCDC.clear();
    for (std::uint16_t d : asked.chosen) dict::GQU.SCDC.push_back({d});
    withBlockSelections(asked.block, [&] {
        // Choice 0 is detail, 1 summary and 2 both. With 2 both tests hold, so the detail is
        // printed first and the summary after it.
        if (reporting != 1)
            window.print([&](reports::ReportHost& h) { reports::PrintHoofTrimmingDetail(window.context(), h, filter); });
        if (reporting != 0)
            window.print([&](reports::ReportHost& h) { reports::PrintHoofTrimmingSummary(window.context(), h, filter); });
    });
    // The prints have read the window's diagnoses; the shared queue is left empty.
    dict::GQU.SCDC.clear();
    return false;
}

std::vector<ui::FilterBox> ownBoxesHoof(const HoofState& s)
{
    ui::FilterBox dates;
    dates.caption = QStringLiteral(" Hoof Trim Filters ");
    dates.row = 1;
    dates.keepAtTop = true;
    dates.lines = tickedRangeLines(kTrimTick, kHoofStart, kHoofEnd, QStringLiteral(" Trim Date"), "Trim",
                                   [s](bool on) { s->options.trimDates = on; });
    dates.lines.push_back(
        {FilterCell::tick(kDiagnosisTick, QStringLiteral(" Diagnosis")).onClick([s](FilterWindow& w, bool on) {
            s->options.diagnoses = on;
            // Unticking keeps the codes chosen earlier; ticking again asks anew and replaces them.
            if (!on) return;
            // The selection answers through the shared queue, so it is emptied before the call,
            // copied into the window's own set and emptied again afterwards.
            dict::GQU.SCDC.clear();
            common::SelMultipleSystemCodes(optionWindow(w).context(), "HCDC", "000", &w);
            s->options.chosen.clear();
            for (const dict::ScdcRow& d : dict::GQU.SCDC) s->options.chosen.insert(d.SCNUMBER);
            dict::GQU.SCDC.clear();
        })});
    ui::FilterBox records = optionGroupBox(
        QStringLiteral(" Hoof Trim Record Options "), 1, 1,
        FilterCell::options(kRecords, {}, {QStringLiteral(" Latest Hoof Trim Records"),
                                           QStringLiteral(" All Recorded Hoof Trim Records")}));
    ui::FilterBox reporting = optionGroupBox(
        QStringLiteral(" Reporting Options "), 2, 1,
        FilterCell::options(kHoofReporting, {},
                            {QStringLiteral(" Animal Detail"), QStringLiteral(" Summary"), QStringLiteral(" Both")}));
    return {dates, records, reporting};
}

ui::FilterDefinition hoofWindow(DataContext& ctx, std::filesystem::path settings)
{
    auto s = std::make_shared<HoofWindow>(ctx);
    ui::FilterDefinition def = optionDefinition(
        kHoofTrimming, QStringLiteral("Compile and Print a Hoof Trimming Statistics Report..."), ctx,
        std::move(settings), QStringLiteral("Compile and Print the Hoof Trimming Statistics"));
    def.boxes = wholeFilterBlock(s->cells);
    for (ui::FilterBox& box : ownBoxesHoof(s)) def.boxes.push_back(std::move(box));
    hookOptionWindow(def, s, displayHoof, compileAndPrintHoof);
    return def;
}

}  // namespace

QWidget* openHoofTrimmingStatistics(ui::ProcedureHost& host)
{
    // The builder is handed over uncalled; openOptionWindow supplies its context and settings
    // path.
    return openOptionWindow(host, std::nullopt, hoofWindow);
}

}  // namespace vlk::analyses
