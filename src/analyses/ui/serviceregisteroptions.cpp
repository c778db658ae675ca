// PrtServiceRegister: the filter block with the window's own rows (the
// service sire of the latest service, age, mass and number of services),
// the open or the pregnant animals, the sort order and field and the
// report's type, compiled into the window's own rows and printed; the window
// stays open for another register.
#include "analyses/serviceregisteroptions.h"

#include <array>
#include <memory>

#include "analyses/ui/breedingreports.h"
#include "analyses/ui/optionwindow.h"
#include "analyses/ui/sireentry.h"
#include "common/ui/filterblockcells.h"
#include "reports/registers/serviceregisters.h"
#include "runtime/picture.h"
#include "runtime/workerprogress.h"

namespace vlk::analyses {

using common::BlockRow;
using ui::FilterCell;
using ui::FilterWindow;

namespace {

constexpr std::string_view kServiceSirePrompt = "Service Sire Iden .:";

enum : int {
    SireTick = 1, SireIdentity, SireName, AgeTick, MinAge, MaxAge, MassTick, MinMass, MaxMass,
    ServicesTick, MinServices, MaxServices, AnimalGroup, SortOrder, SortField, ReportType
};

using ServiceRegisterState = std::shared_ptr<OptionState<ServiceRegisterOptions>>;

constexpr std::array<const char*, 4> kTypes = {"D", "S", "B", "C"};

// A range row: its tick, its two entries and where the options keep them.
struct Range {
    int tick, min, max;
    bool ServiceRegisterOptions::*on;
    std::int64_t held;   // the largest count its fields hold; 0: a mass, held by its picture
};
constexpr Range kRanges[] = {{AgeTick, MinAge, MaxAge, &ServiceRegisterOptions::age, 65535},
                             {MassTick, MinMass, MaxMass, &ServiceRegisterOptions::mass, 0},
                             {ServicesTick, MinServices, MaxServices, &ServiceRegisterOptions::services, 65535}};

const Picture& massPicture()
{
    static const Picture picture = *Picture::parse("@n5.1");
    return picture;
}

Decimal massIn(const FilterWindow& w, int id)
{
    return massPicture().deformatNumber(w.text(id).toStdString()).value_or(Decimal::fromUnits(0, 1));
}

std::uint16_t numberInServiceRegister(const FilterWindow& w, int id)
{
    return static_cast<std::uint16_t>(w.number(id).value_or(0));
}

// The ranges as their entries stand.
void takeRanges(const FilterWindow& w, ServiceRegisterOptions& o)
{
    o.minAge = numberInServiceRegister(w, MinAge);
    o.maxAge = numberInServiceRegister(w, MaxAge);
    o.minMass = massIn(w, MinMass);
    o.maxMass = massIn(w, MaxMass);
    o.minServices = numberInServiceRegister(w, MinServices);
    o.maxServices = numberInServiceRegister(w, MaxServices);
}

void showRanges(FilterWindow& w, const ServiceRegisterOptions& o)
{
    w.setNumber(MinAge, o.minAge);
    w.setNumber(MaxAge, o.maxAge);
    w.setText(MinMass, QString::fromStdString(massPicture().format(o.minMass)).trimmed());
    w.setText(MaxMass, QString::fromStdString(massPicture().format(o.maxMass)).trimmed());
    w.setNumber(MinServices, o.minServices);
    w.setNumber(MaxServices, o.maxServices);
}

// What a range's maximum entry does: it takes the minimum when it is 0 as it
// gets the focus, and refuses to be left below it.
bool belowMinimum(const FilterWindow& w, const Range& r)
{
    if (r.tick == MassTick) return massIn(w, r.max) < massIn(w, r.min);
    return numberInServiceRegister(w, r.max) < numberInServiceRegister(w, r.min);
}

std::string_view rangeWarning(const Range& r)
{
    return r.tick == AgeTick ? AgeRangeWarning : r.tick == MassTick ? MassRangeWarning : ServicesRangeWarning;
}

ui::FilterLine rangeLine(const ServiceRegisterState& s, const Range& r, int width, const char* picture, QString minTip,
                         QString maxTip)
{
    // A count holds what its field holds (an age of 0 to 65535 months),
    // however many figures its picture shows.
    const auto held = [&r](FilterCell c) { return r.held > 0 ? c.holding(0, r.held) : c; };
    const FilterCell maximum = held(FilterCell::entry(r.max, width).through(picture))
                                   .tipped(std::move(maxTip))
                                   .onEnter([r](FilterWindow& w) {
                                       const bool empty = r.tick == MassTick ? massIn(w, r.max) == Decimal()
                                                                             : numberInServiceRegister(w, r.max) == 0;
                                       if (empty) w.setText(r.max, w.text(r.min));
                                   })
                                   .onLeave([s, r](FilterWindow& w) {
                                       takeRanges(w, s->options);
                                       if (!belowMinimum(w, r)) return;
                                       optionWindow(w).warn(rangeWarning(r));
                                       w.focus(r.max);
                                   });
    return {FilterCell::label(QStringLiteral("Minimum .:")),
            held(FilterCell::entry(r.min, width).through(picture)).tipped(std::move(minTip)).onLeave(
                [s](FilterWindow& w) { takeRanges(w, s->options); }),
            FilterCell::label(QStringLiteral("Maximum .:")), maximum};
}

ui::FilterLine ownTick(const ServiceRegisterState& s, int tick, const char* text, bool ServiceRegisterOptions::*on,
                       int focus)
{
    return {FilterCell::tick(tick, QString::fromLatin1(text)).onClick([s, on, tick, focus](FilterWindow& w, bool ticked) {
        ServiceRegisterOptions& o = s->options;
        o.*on = ticked;
        if (!ticked && tick == SireTick) clearSire(o);
        for (const Range& r : kRanges)
            if (!ticked && r.tick == tick) {
                w.setText(r.min, QString());
                w.setText(r.max, QString());
                takeRanges(w, o);
            }
        w.redisplay();
        if (ticked) w.focus(focus);
    })};
}

ui::FilterBox filterOptionsServiceRegister(const ServiceRegisterState& s)
{
    common::FilterBlockCells& c = s->cells;
    std::vector<ui::FilterLine> ticks = {c.tick(BlockRow::Flock, QStringLiteral(" Flock Number")),
                                         c.tick(BlockRow::Breed, QStringLiteral(" Breed Code")),
                                         c.tick(BlockRow::Lactation, QStringLiteral(" Lactation Number"))};
    for (ui::FilterLine& line : groupTicks(c)) ticks.push_back(std::move(line));
    return filterOptionsBox(std::move(ticks));
}

// The register's own rows, each tick with its entries on its line.
ui::FilterBox ownRows(const ServiceRegisterState& s)
{
    ui::FilterBox box;
    box.caption = QStringLiteral(" Service Filters ");
    box.row = 1;
    box.columnSpan = 2;
    box.keepAtTop = true;
    box.stretchColumn = 5;
    ui::FilterLine sire = ownTick(s, SireTick, " Service Sire", &ServiceRegisterOptions::sire, SireIdentity);
    sire.push_back(FilterCell::label(QString::fromLatin1(kServiceSirePrompt.data(), int(kServiceSirePrompt.size()))));
    sire.push_back(FilterCell::entry(SireIdentity, 14)
                       .inCapitals()
                       .onLeave([s](FilterWindow& w) { sireLeft(w, s->ctx, s->options, SireIdentity); })
                       .onLookup([s](FilterWindow& w) {
                           if (sireLookup(w, s->ctx, s->options)) w.redisplay();
                       }));
    sire.push_back(FilterCell::display(SireName).tipped(QStringLiteral("Animal's name")).spanning(2).roomFor(QString(30, QLatin1Char('W'))));
    const auto range = [&s](int tick, const char* text, bool ServiceRegisterOptions::*on, const Range& r, int width,
                            const char* picture, QString minTip, QString maxTip) {
        ui::FilterLine line = ownTick(s, tick, text, on, r.min);
        for (FilterCell& cell : rangeLine(s, r, width, picture, std::move(minTip), std::move(maxTip)))
            line.push_back(std::move(cell));
        return line;
    };
    box.lines = {std::move(sire),
                 range(AgeTick, " Age (Months)", &ServiceRegisterOptions::age, kRanges[0], 6, "@n6",
                       QStringLiteral("Minimum Age in Months"), QStringLiteral("Maximum Age in Months")),
                 range(MassTick, " Weight (Mass)", &ServiceRegisterOptions::mass, kRanges[1], 7, "@n5.1",
                       QStringLiteral("Minimum Mass {Kg}"), QStringLiteral("Maximum Mass {Kg}")),
                 range(ServicesTick, " Services (AI's)", &ServiceRegisterOptions::services, kRanges[2], 3, "@n3",
                       QStringLiteral("Minimum Services {AI's}"), QStringLiteral("Maximum Services {AI's}"))};
    return box;
}

std::vector<QString> sortChoices()
{
    std::vector<QString> choices;
    for (const char* c : {"Identity Number", "Production Group", "No of Services", "Service Date", "Inseminator",
                          "Lamb Date", "Embryo Donor", "Open Days", "Mass", "Days-in-Lamb", "Impregnation",
                          "Service Sire", "Days Lactating", "Expected Lamb Date", "Projected Wean Date",
                          "Projected Lambing Interval"})
        choices.push_back(QLatin1Char(' ') + QString::fromLatin1(c));
    return choices;
}

std::vector<ui::FilterBox> optionBoxesServiceRegister(const ServiceRegisterState& s)
{
    FilterCell group = FilterCell::options(AnimalGroup, QStringLiteral(" Animal Group "), {QStringLiteral(" Open Animals"), QStringLiteral(" Pregnant Animals")})
                           .onChoose([s](FilterWindow& w, int choice) {
                               if (choice < 0) return;
                               s->options.animalGroup = static_cast<std::uint8_t>(choice);
                               s->options.sortField = 1;
                               w.redisplay();
                           });
    FilterCell order = FilterCell::options(SortOrder, QStringLiteral(" Report Sort Order "), {QStringLiteral(" Ascending"), QStringLiteral(" Descending")})
                           .onChoose([s](FilterWindow&, int choice) {
                               if (choice >= 0) s->options.sortOrder = static_cast<std::uint8_t>(choice + 1);
                           });
    FilterCell sort = FilterCell::options(SortField, {}, sortChoices()).onChoose([s](FilterWindow&, int choice) {
        if (choice >= 0) s->options.sortField = static_cast<std::uint8_t>(choice + 1);
    });
    FilterCell types =
        FilterCell::options(ReportType, QStringLiteral(" Report Types "),
                            {QStringLiteral(" Female Detail"), QStringLiteral(" Sire Summary (SS)"),
                             QStringLiteral(" Detail && Summary"), QStringLiteral(" Combined SS")})
            .choiceTipped({QStringLiteral("Print only the Female Animal Detail for Open or Pregnant Animals"),
                           QStringLiteral("Print Only the Sire Summary for Open or Pregnant Animals"),
                           QStringLiteral("Print the Female Detail and the Sire Summary for Open or Pregnant Animals"),
                           QStringLiteral("Print Only a Combined Sire Summary of Open and Pregnant Animals")})
            .onChoose([s](FilterWindow&, int choice) {
                if (choice >= 0) s->options.type = kTypes[static_cast<std::size_t>(choice)];
            });
    ui::FilterBox sortBox = optionGroupBox(QStringLiteral(" Report Sort Fields "), 0, 2, std::move(sort));
    sortBox.rowSpan = 3;
    // The animal group, order and report type side by side under the filters.
    ui::FilterBox options;
    options.caption = QStringLiteral(" Report ");
    options.row = 2;
    options.columnSpan = 2;
    options.keepAtTop = true;
    options.stretchColumn = 3;
    options.lines = {{std::move(group), std::move(order), std::move(types)}};
    return {std::move(options), std::move(sortBox)};
}

void displayServiceRegister(FilterWindow& w, const ServiceRegisterState& s)
{
    const ServiceRegisterOptions& o = s->options;
    s->cells.display(w);
    w.setTicked(SireTick, o.sire);
    w.setText(SireIdentity, QString::fromStdString(o.sireIdentity));
    w.setText(SireName, QString::fromStdString(o.sireName));
    w.setActive(SireIdentity, o.sire, o.sire);
    for (const Range& r : kRanges) {
        w.setTicked(r.tick, o.*r.on);
        w.setActive(r.min, o.*r.on);
        w.setActive(r.max, o.*r.on);
    }
    showRanges(w, o);
    w.setChoice(AnimalGroup, o.animalGroup);
    w.setChoice(SortOrder, o.sortOrder - 1);
    for (std::uint8_t f = 1; f <= 16; ++f) w.setChoiceActive(SortField, f - 1, sortFieldOffered(o.animalGroup, f));
    w.setChoice(SortField, o.sortField - 1);
    for (std::size_t i = 0; i < kTypes.size(); ++i)
        if (o.type == kTypes[i]) w.setChoice(ReportType, static_cast<int>(i));
}

bool refused(OptionWindow& w, const ServiceRegisterOptions& o)
{
    const auto refusal = serviceRangeRefusal(o);
    if (!refusal) return false;
    w.warn(refusal->warning);
    using F = ServiceRangeFocus;
    w.focus(refusal->focus == F::MinLactation ? int{common::kBlockMinLactation}
            : refusal->focus == F::MaxAge     ? int{MaxAge}
            : refusal->focus == F::MaxMass    ? int{MaxMass}
                                              : int{MaxServices});
    return true;
}

bool compileAndPrintServiceRegister(FilterWindow& w, const ServiceRegisterState& s)
{
    OptionWindow& window = optionWindow(w);
    s->cells.take(w);
    takeRanges(w, s->options);
    if (refused(window, s->options)) return false;
    if (sireUnchosen(w, s->options, SireIdentity, kServiceSirePrompt)) return false;
    const ServiceRegisterOptions asked = s->options;
    const Date today = Date::today();
    const auto compile = [&](DataContext& ctx, WorkerProgress& progress) {
        return compileServiceRegister(ctx, asked, today, progress);
    };
    if (window.compileRows(compile, NoAnimalsText) != OptionWindow::Compiled::Rows) return false;
    reports::ServiceRegisterRequest request;
    request.flock = asked.block.flock ? asked.block.flockNumber : 0;
    request.sortField = asked.sortField;
    request.direction = asked.sortOrder;
    request.type = asked.type;
    window.print([&](reports::ReportHost& host) {
        if (asked.animalGroup == 1)
            reports::PrintServiceRegisterPreg(window.context(), host, request);
        else
            reports::PrintServiceRegisterOpen(window.context(), host, request);
    });
    return false;
}

ui::FilterDefinition serviceRegisterWindow(DataContext& ctx, std::filesystem::path settings)
{
    auto s = std::make_shared<OptionState<ServiceRegisterOptions>>(ctx);
    ui::FilterDefinition def = optionDefinition(kServiceRegister, QStringLiteral("Print Service Register (Open or Pregnant)..."),
                                                ctx, std::move(settings),
                                                QStringLiteral("Compile and Print Service Register Report"));
    def.boxes = {filterOptionsServiceRegister(s), eweFilterParameters(s->cells), ownRows(s)};
    for (ui::FilterBox& box : optionBoxesServiceRegister(s)) def.boxes.push_back(std::move(box));
    hookOptionWindow(def, s, displayServiceRegister, compileAndPrintServiceRegister);
    return def;
}

}  // namespace

QWidget* openServiceRegister(ui::ProcedureHost& host)
{
    return openOptionWindow(host, std::nullopt, serviceRegisterWindow);
}

}  // namespace vlk::analyses
