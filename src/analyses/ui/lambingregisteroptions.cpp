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

enum : int { StatusTick = 1, StatusCode, StatusName, Sections, Period, StartDate, EndDate, DaysLactating };

struct LambingWindow {
    explicit LambingWindow(DataContext& ctx) : cells(ctx, options.block), status(ctx, "REQC", StatusTick, StatusCode, StatusName) {}
    LambingRegisterOptions options;
    common::FilterBlockCells cells;
    common::CodeRowCells status;
};
using State = std::shared_ptr<LambingWindow>;

constexpr reports::RegisterSections kSections[] = {reports::RegisterSections::Both, reports::RegisterSections::Details,
                                                   reports::RegisterSections::Summaries};

ui::FilterBox filterOptions(const State& s)
{
    return filterOptionsBox({s->cells.tick(BlockRow::Flock, QStringLiteral(" Dam's Flock Number")),
                             s->cells.tick(BlockRow::Breed, QStringLiteral(" Dam's Breed Code")),
                             s->cells.tick(BlockRow::Gender, QStringLiteral(" Progeny's Gender")),
                             s->status.tick(QStringLiteral(" Progeny's Req. Reg. Sts.")),
                             s->cells.tick(BlockRow::BreedingGroups, QStringLiteral(" Breeding Group(s)"))});
}

ui::FilterBox filterParameters(const State& s)
{
    return filterParametersBox(
        {s->cells.entries(BlockRow::Flock, QStringLiteral("Flock Number .:"), QStringLiteral("Dam's Flock Number")),
         s->cells.entries(BlockRow::Breed, QStringLiteral("Breed Code .:"), QStringLiteral("Dam's Breed Code")),
         s->cells.entries(BlockRow::Gender, QStringLiteral("Gender Code .:"), QStringLiteral("Progen's Gender Code")),
         s->status.entries(QStringLiteral("Reg. Status .:"), QStringLiteral("Progeny's Required Registration Status"))});
}

ui::FilterBox periodBox(const State& s)
{
    ui::FilterBox box;
    box.caption = QStringLiteral(" Lambing Period Parameters ");
    box.row = 1;
    box.column = 1;
    const PeriodTaken taken = [s](Date start, Date end) {
        s->options.first = start;
        s->options.last = end;
    };
    box.lines = {periodDateLine(QStringLiteral("Lambing Period Start Date .:"), StartDate, StartDate, EndDate, taken),
                 periodDateLine(QStringLiteral("Lambing Period End Date .:"), EndDate, StartDate, EndDate, taken),
                 {FilterCell::label(QStringLiteral("Days Lactating .:")),
                  FilterCell::entry(DaysLactating, 5).through("@n5B").onLeave([s](FilterWindow& w) {
                      acceptDaysLactating(s->options, static_cast<std::uint16_t>(w.number(DaysLactating).value_or(0)),
                                          Date::today());
                      w.redisplay();
                  })}};
    return box;
}

std::vector<ui::FilterBox> optionBoxes(const State& s)
{
    ui::FilterCell sections =
        FilterCell::options(Sections, {}, {QStringLiteral(" Detail && Summary"), QStringLiteral(" Only Detail "),
                                           QStringLiteral(" Only Summary")})
            .onChoose([s](FilterWindow&, int choice) {
                if (choice >= 0) s->options.sections = kSections[choice];
            });
    ui::FilterCell period =
        FilterCell::options(Period, {}, {QStringLiteral(" Specified Dates"), QStringLiteral(" Days Lactating")})
            .onChoose([s](FilterWindow& w, int choice) {
                choosePeriod(s->options, choice == 1 ? 'D' : 'S');
                w.redisplay();
                w.focus(choice == 1 ? DaysLactating : StartDate);
            });
    return {optionGroupBox(QStringLiteral(" Report Options "), 1, 0, std::move(sections)),
            optionGroupBox(QStringLiteral(" Filter Period Options "), 2, 0, std::move(period))};
}

void display(FilterWindow& w, const State& s)
{
    s->cells.display(w);
    s->status.display(w);
    const LambingRegisterOptions& o = s->options;
    for (int i = 0; i < 3; ++i)
        if (kSections[i] == o.sections) w.setChoice(Sections, i);
    w.setChoice(Period, o.period == 'D' ? 1 : 0);
    w.setDate(StartDate, o.first);
    w.setDate(EndDate, o.last);
    w.setNumber(DaysLactating, o.daysLactating);
    w.setActive(StartDate, o.period == 'S');
    w.setActive(EndDate, o.period == 'S');
    w.setActive(DaysLactating, o.period == 'D', o.period == 'D');
}

bool compileAndPrint(FilterWindow& w, const State& s)
{
    OptionWindow& window = optionWindow(w);
    LambingRegisterOptions& o = s->options;
    if (o.period == 'S') {
        o.first = dateIn(w, StartDate);
        o.last = dateIn(w, EndDate);
    }
    if (!s->cells.compileAllowed(w)) return false;
    if (!periodAllowed(window, o.first, o.last, StartDate)) return false;
    const LambingRegisterOptions asked = o;
    const auto compile = [&](DataContext& ctx, WorkerProgress& progress) {
        return compileLambingRegister(ctx, asked, progress);
    };
    if (window.compileRows(compile, NoBirthsText) != OptionWindow::Compiled::Rows) return false;
    window.print([&](reports::ReportHost& host) {
        reports::PrintLambingRegister(window.context(), host, lambingRegisterRequest(asked));
    });
    return true;
}

ui::FilterDefinition lambingRegisterWindow(DataContext& ctx, std::filesystem::path settings)
{
    auto s = std::make_shared<LambingWindow>(ctx);
    ui::FilterDefinition def = optionDefinition(kLambingRegister, QStringLiteral("Print Lambing Register..."), ctx,
                                                std::move(settings), QStringLiteral("Compile and Print Lambing Register"));
    def.boxes = {filterOptions(s), filterParameters(s), periodBox(s)};
    for (ui::FilterBox& box : optionBoxes(s)) def.boxes.push_back(std::move(box));
    hookOptionWindow(def, s, display, compileAndPrint);
    return def;
}

}  // namespace

QWidget* openLambingRegister(ui::ProcedureHost& host)
{
    return openOptionWindow(host, std::nullopt, lambingRegisterWindow);
}

}  // namespace vlk::analyses
