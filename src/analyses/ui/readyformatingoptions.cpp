// PrtReadyForMatingAnimals: the heat observation period (its hours, or its
// dates and times as edited), the ewes' filters and the days before the end
// of the waiting period, compiled into the window's own rows and printed as
// the mating list; the window closes after the preview.
#include "analyses/readyformatingoptions.h"

#include <memory>

#include "analyses/ui/breedingreports.h"
#include "analyses/ui/optionwindow.h"
#include "common/ui/filterblockcells.h"
#include "reports/registers/readyformating.h"
#include "runtime/picture.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using ui::FilterCell;
using ui::FilterWindow;

namespace {

// Numbered 1 to 7; they must stay clear of the filter block's ids, such as kBlockMinLactation,
// which go through the same focus calls.
enum : int {
    PeriodHours = 1, StoppedHours, ReadyForMatingStartDate, StartTime, ReadyForMatingEndDate, EndTime, DaysBeforeEnd
};

using ReadyForMatingState = std::shared_ptr<OptionState<ReadyForMatingOptions>>;

std::uint16_t hoursIn(const FilterWindow& w, int id)
{
    // An entry without a number counts as 0. Both hour entries are three characters wide, so 999
    // at most reaches the 16-bit cast.
    return static_cast<std::uint16_t>(w.number(id).value_or(0));
}

const Picture& timePicture()
{
    // Parsed once, on first use. The two time entries use the same picture, so what showWindow
    // writes timeIn can read back; change the three places together.
    static const Picture picture = *Picture::parse("@t01B");
    return picture;
}

// A time entry through its picture; none when it does not read as a time.
Time timeIn(const FilterWindow& w, int id)
{
    return timePicture().deformatTime(w.text(id).toStdString()).value_or(Time());
}

// Index 0 is the start and 1 the end, in dates and times alike; windowIn reads them back in the
// same order.
void showWindow(FilterWindow& w, const HeatWindow& h)
{
    w.setDate(ReadyForMatingStartDate, h.dates[0]);
    w.setText(StartTime, QString::fromStdString(timePicture().format(h.times[0])).trimmed());
    w.setDate(ReadyForMatingEndDate, h.dates[1]);
    w.setText(EndTime, QString::fromStdString(timePicture().format(h.times[1])).trimmed());
}

// The hours accepted: the window worked out again from now, unless both are
// 0; the stopped hours without a period send the focus back to the period.
void hoursLeft(FilterWindow& w, const ReadyForMatingState& s, bool stopped)
{
    ReadyForMatingOptions& o = s->options;
    // Compared before the new values are stored below, or `changed` would come out false each
    // time.
    const bool changed = o.periodHours != hoursIn(w, PeriodHours) || o.stoppedHours != hoursIn(w, StoppedHours);
    o.periodHours = hoursIn(w, PeriodHours);
    o.stoppedHours = hoursIn(w, StoppedHours);
    // The hours are already stored when this returns. Say the period is 0 and 6 stopped hours are
    // entered: the focus goes back, and once 24 is entered as the period, the change from 0 to 24
    // works the window out from 24 and 6.
    if (stopped && o.periodHours == 0) {
        w.focus(PeriodHours);
        return;
    }
    // Left unchanged, the hours keep the dates and times as they were edited.
    if (!changed || (o.periodHours == 0 && o.stoppedHours == 0)) return;
    o.window = CalcHeatObservationWindow(o.periodHours, o.stoppedHours, Date::today(), Time::now());
    // Writes just the four date and time entries. A full display would also put back the stored
    // days before the end, which are not read from their entry until Compile, and lose what was
    // typed there.
    showWindow(w, o.window);
}

FilterCell hoursEntry(const ReadyForMatingState& s, int id, QString tip)
{
    FilterCell cell = FilterCell::entry(id, 3).through("@n3").tipped(std::move(tip));
    cell = cell.onLeave([s, id](FilterWindow& w) { hoursLeft(w, s, id == StoppedHours); });
    if (id == PeriodHours)
        cell = cell.onEnter([](FilterWindow& w) {
            // The 24 goes into the entry, not the options, so leaving the entry shows a change
            // from 0 to 24 and hoursLeft works out the window.
            if (w.number(PeriodHours).value_or(0) == 0) w.setNumber(PeriodHours, 24);
        });
    return cell;
}

ui::FilterBox heatPeriodBox(const ReadyForMatingState& s)
{
    ui::FilterBox box;
    box.caption = QStringLiteral(" Heat Observation Period - Dates and Times ");
    box.columnSpan = 2;
    box.keepAtTop = true;
    box.stretchColumn = 4;
    // The dates and times have no leave check: an edit stays in its entry until Compile reads it,
    // and is overwritten if the hours change first.
    box.lines = {
        {FilterCell::label(QStringLiteral("Heat Observation Period (Hours) .:")),
         hoursEntry(s, PeriodHours, QStringLiteral("Heat Observation Period")),
         FilterCell::label(QStringLiteral("Heat Observation Stopped (Hours) .:")),
         hoursEntry(s, StoppedHours, QStringLiteral("Period Prior to Printing that Heat Observation Period Ended"))},
        {FilterCell::label(QStringLiteral("Starting Date .:")),
         FilterCell::entry(ReadyForMatingStartDate, 10).through("@d06B"), FilterCell::label(QStringLiteral("Time .:")),
         FilterCell::entry(StartTime, 5).through("@t01B")},
        {FilterCell::label(QStringLiteral("End Date .:")),
         FilterCell::entry(ReadyForMatingEndDate, 10).through("@d06B"), FilterCell::label(QStringLiteral("Time .:")),
         FilterCell::entry(EndTime, 5).through("@t01B")}};
    return box;
}

ui::FilterBox parametersBox(const ReadyForMatingState& s)
{
    ui::FilterBox box = eweFilterParameters(s->cells);
    box.row = 1;
    box.lines.push_back({FilterCell::label(QStringLiteral("Days before VWP End Date .:")),
                         FilterCell::entry(DaysBeforeEnd, 3)
                             .through("@n3")
                             .tipped(QStringLiteral("Include Animals up to 'n' days before VWP End Date"))});
    return box;
}

void displayReadyForMating(FilterWindow& w, const ReadyForMatingState& s)
{
    const ReadyForMatingOptions& o = s->options;
    s->cells.display(w);
    w.setNumber(PeriodHours, o.periodHours);
    w.setNumber(StoppedHours, o.stoppedHours);
    showWindow(w, o.window);
    w.setNumber(DaysBeforeEnd, o.daysBeforeEnd);
}

// The window as its entries stand: the dates and times may have been edited.
HeatWindow windowIn(const FilterWindow& w)
{
    HeatWindow h;
    h.dates = {dateIn(w, ReadyForMatingStartDate), dateIn(w, ReadyForMatingEndDate)};
    h.times = {timeIn(w, StartTime), timeIn(w, EndTime)};
    return h;
}

bool compileAndPrintReadyForMating(FilterWindow& w, const ReadyForMatingState& s)
{
    OptionWindow& window = optionWindow(w);
    s->cells.take(w);
    ReadyForMatingOptions& o = s->options;
    // Checked before the window is read, so a refused compile leaves the stored dates, times and
    // days as they were.
    if (o.block.lactationRangeRefused()) {
        window.warn(common::LactationRangeWarning);
        w.focus(common::kBlockMinLactation);
        return false;
    }
    // The dates and times as edited replace the ones worked out from the hours. The hours are not
    // read here; hoursLeft stores them as their entries are left.
    o.window = windowIn(w);
    o.daysBeforeEnd = static_cast<std::uint16_t>(w.number(DaysBeforeEnd).value_or(0));
    // Copied once the entries are in, so that the compile and the print work from the same values
    // whatever happens to the state in between.
    const ReadyForMatingOptions asked = o;
    const Date today = Date::today();
    const auto compile = [&](DataContext& ctx, WorkerProgress& progress) {
        return compileReadyForMating(ctx, asked, today, progress);
    };
    if (window.compileRows(compile, NoMatingAnimalsText) != OptionWindow::Compiled::Rows) return false;
    window.print([&](reports::ReportHost& host) {
        reports::PrintReadyForMatingAnimals(window.context(), host, asked.window.times, asked.window.dates);
    });
    return true;
}

ui::FilterDefinition readyForMatingWindow(DataContext& ctx, std::filesystem::path settings)
{
    auto s = std::make_shared<OptionState<ReadyForMatingOptions>>(ctx);
    ReadyForMatingOptions& o = s->options;
    // Worked out here so that the first display has dates and times to show; the hours are the
    // defaults of the options.
    o.window = CalcHeatObservationWindow(o.periodHours, o.stoppedHours, Date::today(), Time::now());
    ui::FilterDefinition def = optionDefinition(kReadyForMating, QStringLiteral("Print Mating List..."), ctx,
                                                std::move(settings),
                                                QStringLiteral("Compile and Print the Reproduction Report"));
    ui::FilterBox options = eweFilterOptions(s->cells);
    options.row = 1;
    def.boxes = {heatPeriodBox(s), std::move(options), parametersBox(s)};
    hookOptionWindow(def, s, displayReadyForMating, compileAndPrintReadyForMating);
    // Has to follow hookOptionWindow, which sets the first focus to the flock tick.
    def.firstFocus = PeriodHours;
    return def;
}

}  // namespace

QWidget* openReadyForMating(ui::ProcedureHost& host)
{
    return openOptionWindow(host, std::nullopt, readyForMatingWindow);
}

}  // namespace vlk::analyses
