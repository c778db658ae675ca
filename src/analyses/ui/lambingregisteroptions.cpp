// PrtLambingRegister: the dam's flock, breed and breeding groups, the lamb's
// gender and required registration status, the register's sections and its
// period (dates, or the days lactating up to today), compiled into the
// window's own rows and printed; the window closes after the preview.
#include "analyses/lambingregisteroptions.h"

#include <memory>

#include "analyses/ui/breedingreports.h"
#include "analyses/ui/optionwindow.h"
#include "common/ui/filterblockcells.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using common::BlockRow;
using ui::FilterCell;
using ui::FilterWindow;

namespace {

// The numbers identify the cells in the window. The status row, both dates and the days are
// addressed by them from several functions, so each must stay unique.
enum : int {
    StatusTick = 1, StatusCode, StatusName, LambingSections, Period, LambingStartDate, LambingEndDate, DaysLactating
};

// The options come before the cells, which are constructed with options.block. The status row is
// given no field of the options, which is why the compile copies its tick and code across itself.
struct LambingWindow {
    explicit LambingWindow(DataContext& ctx) : cells(ctx, options.block), status(ctx, "REQC", StatusTick, StatusCode, StatusName) {}
    LambingRegisterOptions options;
    common::FilterBlockCells cells;
    common::CodeRowCells status;
};
using LambingState = std::shared_ptr<LambingWindow>;

// The order must match the texts of the report options below: 0 is detail and summary, 1 only
// detail, 2 only summary. The chosen index is used directly to look up the section here.
constexpr reports::RegisterSections kLambingSections[] = {
    reports::RegisterSections::Both, reports::RegisterSections::Details, reports::RegisterSections::Summaries};

// Five ticks stand here but only four rows of entries in the parameters box: the breeding groups
// have a tick and no entry beside it.
ui::FilterBox filterOptions(const LambingState& s)
{
    return filterOptionsBox({s->cells.tick(BlockRow::Flock, QStringLiteral(" Dam's Flock Number")),
                             s->cells.tick(BlockRow::Breed, QStringLiteral(" Dam's Breed Code")),
                             s->cells.tick(BlockRow::Gender, QStringLiteral(" Progeny's Gender")),
                             s->status.tick(QStringLiteral(" Progeny's Req. Reg. Sts.")),
                             s->cells.tick(BlockRow::BreedingGroups, QStringLiteral(" Breeding Group(s)"))});
}

ui::FilterBox filterParametersLambing(const LambingState& s)
{
    return filterParametersBox(
        {s->cells.entries(BlockRow::Flock, QStringLiteral("Flock Number .:"), QStringLiteral("Dam's Flock Number")),
         s->cells.entries(BlockRow::Breed, QStringLiteral("Breed Code .:"), QStringLiteral("Dam's Breed Code")),
         s->cells.entries(BlockRow::Gender, QStringLiteral("Gender Code .:"), QStringLiteral("Progen's Gender Code")),
         s->status.entries(QStringLiteral("Reg. Status .:"), QStringLiteral("Progeny's Required Registration Status"))});
}

ui::FilterBox periodBoxLambing(const LambingState& s)
{
    ui::FilterBox box;
    box.caption = QStringLiteral(" Lambing Period Parameters ");
    box.row = 1;
    box.column = 1;
    // Both date lines share this callback and the same pair of cells, so leaving either one stores
    // start and end together.
    const PeriodTaken taken = [s](Date start, Date end) {
        s->options.first = start;
        s->options.last = end;
    };
    box.lines = {periodDateLine(QStringLiteral("Lambing Period Start Date .:"), LambingStartDate, LambingStartDate,
                                LambingEndDate, taken),
                 periodDateLine(QStringLiteral("Lambing Period End Date .:"), LambingEndDate, LambingStartDate,
                                LambingEndDate, taken),
                 {FilterCell::label(QStringLiteral("Days Lactating .:")),
                  FilterCell::entry(DaysLactating, 5).through("@n5B").onLeave([s](FilterWindow& w) {
                      // An empty entry counts as 0 days. Today's date goes in with the number
                      // because the days are reckoned up to today; the redisplay then shows the
                      // options as they stand after it.
                      acceptDaysLactating(s->options, static_cast<std::uint16_t>(w.number(DaysLactating).value_or(0)),
                                          Date::today());
                      w.redisplay();
                  })}};
    return box;
}

std::vector<ui::FilterBox> optionBoxesLambing(const LambingState& s)
{
    ui::FilterCell sections = FilterCell::options(LambingSections, {},
                                                  {QStringLiteral(" Detail && Summary"),
                                                   QStringLiteral(" Only Detail "), QStringLiteral(" Only Summary")})
                                  .onChoose([s](FilterWindow&, int choice) {
                                      // The test keeps an unset choice of -1 from being used as an
                                      // index into the table.
                                      if (choice >= 0) s->options.sections = kLambingSections[choice];
                                  });
    ui::FilterCell period =
        FilterCell::options(Period, {}, {QStringLiteral(" Specified Dates"), QStringLiteral(" Days Lactating")})
            .onChoose([s](FilterWindow& w, int choice) {
                // Choice 1 gives 'D', anything else 'S'. The redisplay comes before the focus
                // because the display is what makes the entries of the chosen period active; the
                // cursor would otherwise be sent to an entry still inactive.
                choosePeriod(s->options, choice == 1 ? 'D' : 'S');
                w.redisplay();
                w.focus(choice == 1 ? DaysLactating : LambingStartDate);
            });
    return {optionGroupBox(QStringLiteral(" Report Options "), 1, 0, std::move(sections)),
            optionGroupBox(QStringLiteral(" Filter Period Options "), 2, 0, std::move(period))};
}

void displayLambing(FilterWindow& w, const LambingState& s)
{
    s->cells.display(w);
    s->status.display(w);
    const LambingRegisterOptions& o = s->options;
    // The reverse of the lookup made on choosing: Summaries is found at index 2 and ticks the
    // third option. The bound is the table's length, so a further section needs both changed.
    for (int i = 0; i < 3; ++i)
        if (kLambingSections[i] == o.sections) w.setChoice(LambingSections, i);
    w.setChoice(Period, o.period == 'D' ? 1 : 0);
    w.setDate(LambingStartDate, o.first);
    w.setDate(LambingEndDate, o.last);
    w.setNumber(DaysLactating, o.daysLactating);
    // The two dates are open under 'S' and the days under 'D', so one way of giving the period is
    // open at a time.
    w.setActive(LambingStartDate, o.period == 'S');
    w.setActive(LambingEndDate, o.period == 'S');
    w.setActive(DaysLactating, o.period == 'D', o.period == 'D');
}

bool compileAndPrintLambing(FilterWindow& w, const LambingState& s)
{
    OptionWindow& window = optionWindow(w);
    LambingRegisterOptions& o = s->options;
    // Under 'S' the dates are read from the window again, so an entry not yet left still counts.
    // Under 'D' the dates already held in the options are kept.
    if (o.period == 'S') {
        o.first = dateIn(w, LambingStartDate);
        o.last = dateIn(w, LambingEndDate);
    }
    // The checks stop at the first refusal, so the status is not asked about when the block has
    // already been refused. The period is checked last, on the dates settled above.
    if (!s->cells.compileAllowed(w) || !s->status.compileAllowed(w, "Reg. Status")) return false;
    if (!periodAllowed(window, o.first, o.last, LambingStartDate)) return false;
    // The status row keeps its choice in its cells: the compile and the
    // heading take it from there.
    o.status = s->status.on;
    o.statusCode = s->status.choice;
    // Copied after the dates and the status are in place; the compile and the print request both
    // use this copy and so agree on the filters.
    const LambingRegisterOptions asked = o;
    const auto compile = [&](DataContext& ctx, WorkerProgress& progress) {
        return compileLambingRegister(ctx, asked, progress);
    };
    if (window.compileRows(compile, NoBirthsText) != OptionWindow::Compiled::Rows) return false;
    window.print([&](reports::ReportHost& host) {
        reports::PrintLambingRegister(window.context(), host, lambingRegisterRequest(asked));
    });
    // Refusals and a compile without rows return false and leave the window open; only this end
    // lets it close.
    return true;
}

ui::FilterDefinition lambingRegisterWindow(DataContext& ctx, std::filesystem::path settings)
{
    auto s = std::make_shared<LambingWindow>(ctx);
    ui::FilterDefinition def = optionDefinition(kLambingRegister, QStringLiteral("Print Lambing Register..."), ctx,
                                                std::move(settings), QStringLiteral("Compile and Print Lambing Register"));
    def.boxes = {filterOptions(s), filterParametersLambing(s), periodBoxLambing(s)};
    // The boxes are moved out of the returned vector, which lives until the loop ends.
    for (ui::FilterBox& box : optionBoxesLambing(s)) def.boxes.push_back(std::move(box));
    hookOptionWindow(def, s, displayLambing, compileAndPrintLambing);
    return def;
}

}  // namespace

QWidget* openLambingRegister(ui::ProcedureHost& host)
{
    return openOptionWindow(host, std::nullopt, lambingRegisterWindow);
}

}  // namespace vlk::analyses
