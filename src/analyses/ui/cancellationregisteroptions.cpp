// PrtCancellationRegister: the flock, breed and buyer filters, all the
// cancellation codes or those ticked, the register's sections and its
// period, compiled into the window's own rows with the reasons counted and
// printed; the window stays open for another compile.
#include "analyses/cancellationregisteroptions.h"

#include <memory>

#include "analyses/ui/breedingreports.h"
#include "analyses/ui/optionwindow.h"
#include "common/ui/filterblockcells.h"
#include "common/ui/servicelookups.h"
#include "common/ui/ticklistwindows.h"
#include "dictionary/generated/GUSER04A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/workerprogress.h"
#include "ui/lookupdefinition.h"

namespace vlk::analyses {

using namespace vlk::dict;
using common::BlockRow;
using ui::FilterCell;
using ui::FilterWindow;

namespace {

// The numbers by which this window's cells are read, set and focused, running from 1 for BuyerTick
// to 7 for EndDate.
enum : int { BuyerTick = 1, BuyerCode, BuyerName, Codes, Sections, StartDate, EndDate };

using CancellationWindow = OptionState<CancellationRegisterOptions>;
using CancellationState = std::shared_ptr<CancellationWindow>;

// The order must match the captions in optionBoxes, because the chosen position is used directly
// as the index: choice 1, " Only Detail ", gives Details. display() searches the same array to
// turn the option back into a position.
constexpr reports::RegisterSections kSections[] = {reports::RegisterSections::Both, reports::RegisterSections::Details,
                                                   reports::RegisterSections::Summaries};

// Sets number, code and name together so they describe the same buyer. Given an empty record it
// clears the filter, which is how unticking the buyer uses it.
void takeBuyer(CancellationRegisterOptions& o, const GUBUY::Record& buyer)
{
    o.buyerNumber = buyer.BUYNUMB;
    o.buyerCode = std::string(clip(buyer.BUYERCODE));
    o.buyerName = std::string(clip(buyer.BUYERNAME));
}

void buyerLookup(FilterWindow& w, const CancellationState& s)
{
    if (const auto chosen = ui::choose<GUSER04A>(ui::callFrom(s->ctx, &w), common::SelBuyer(), &w)) {
        takeBuyer(s->options, *chosen);
        w.redisplay();
        return;
    }
    // Closing the lookup without a choice drops the number and name but keeps the typed code, and
    // puts the focus back on it so it can be corrected.
    s->options.buyerNumber = 0;
    s->options.buyerName.clear();
    w.redisplay();
    w.focus(BuyerCode);
}

// Runs when the code entry is left. The text is trimmed and put in capitals, so " ab1 " is looked
// up as "AB1". An exact match is taken at once, while a blank or unknown code opens the lookup.
void buyerLeft(FilterWindow& w, const CancellationState& s)
{
    CancellationRegisterOptions& o = s->options;
    o.buyerCode = upperAscii(clip(trimmed(w.text(BuyerCode).toStdString())));
    auto buyers = s->ctx.access<GUSER04A>();
    // The record is cleared before the code is set, so the keyed fetch starts from this code and
    // not from values left by an earlier read.
    buyers->clear();
    buyers.rec().BUYERCODE = o.buyerCode;
    if (!o.buyerCode.empty() && buyers->fetch(GUBUY::BUYERCODEK) == 0) {
        takeBuyer(o, buyers.rec());
        w.redisplay();
        return;
    }
    buyerLookup(w, s);
}

ui::FilterBox filterParameters(const CancellationState& s)
{
    return filterParametersBox(
        {s->cells.entries(BlockRow::Flock, QStringLiteral("Flock Number .:")),
         s->cells.entries(BlockRow::Breed, QStringLiteral("Breed Code .:"), QStringLiteral("Breed Code")),
         {FilterCell::label(QStringLiteral("Buyer Code .:")),
          FilterCell::entry(BuyerCode, 6)
              .inCapitals()
              .onLeave([s](FilterWindow& w) { buyerLeft(w, s); })
              .onLookup([s](FilterWindow& w) { buyerLookup(w, s); }),
          FilterCell::display(BuyerName).roomFor(QString(40, QLatin1Char('W')))}});
}

std::vector<ui::FilterBox> optionBoxes(const CancellationState& s)
{
    ui::FilterCell codes =
        FilterCell::options(Codes, {}, {QStringLiteral(" All Cancellation"), QStringLiteral(" Selected Cancellation")})
            .onChoose([s](FilterWindow& w, int choice) {
                // The options hold only whether codes are selected. The ticking itself happens in
                // the separate list, opened each time the second choice is made.
                s->options.selectedCodes = choice == 1;
                if (choice == 1) common::SelMultipleCancellationReasons(s->ctx, "CANC", &w);
            });
    ui::FilterCell sections =
        FilterCell::options(Sections, {}, {QStringLiteral(" Detail && Summary"), QStringLiteral(" Only Detail "),
                                           QStringLiteral(" Only Summary")})
            .onChoose([s](FilterWindow&, int choice) {
                // A negative choice means no button is chosen and would index before the start of
                // kSections.
                if (choice >= 0) s->options.sections = kSections[choice];
            });
    return {optionGroupBox(QStringLiteral(" Cancellation Filter"), 1, 0, std::move(codes)),
            optionGroupBox(QStringLiteral(" Report Options "), 2, 0, std::move(sections))};
}

ui::FilterBox periodBox(const CancellationState& s)
{
    ui::FilterBox box;
    box.caption = QStringLiteral(" Cancellation Period Parameters ");
    box.row = 1;
    box.column = 1;
    box.keepAtTop = true;
    // Shared by both date lines and given both dates, so a change to either one stores the whole
    // period.
    const PeriodTaken taken = [s](Date start, Date end) {
        s->options.first = start;
        s->options.last = end;
    };
    box.lines = {periodDateLine(QStringLiteral("Period Start Date .:"), StartDate, StartDate, EndDate, taken),
                 periodDateLine(QStringLiteral("Period End Date .:"), EndDate, StartDate, EndDate, taken)};
    return box;
}

// Copies the options into the cells, never the other way, so an option changed in code shows only
// after a redisplay.
void display(FilterWindow& w, const CancellationState& s)
{
    const CancellationRegisterOptions& o = s->options;
    s->cells.display(w);
    w.setTicked(BuyerTick, o.buyer);
    w.setText(BuyerCode, QString::fromStdString(o.buyerCode));
    w.setText(BuyerName, QString::fromStdString(o.buyerName));
    // The code entry is active only while the buyer filter is ticked.
    w.setActive(BuyerCode, o.buyer, o.buyer);
    w.setChoice(Codes, o.selectedCodes ? 1 : 0);
    for (int i = 0; i < 3; ++i)
        if (kSections[i] == o.sections) w.setChoice(Sections, i);
    w.setDate(StartDate, o.first);
    w.setDate(EndDate, o.last);
}

// Checks the period, then the buyer, then asks any question, and only then compiles and prints.
// Every path returns false, success included, and that is what keeps the window open.
bool compileAndPrint(FilterWindow& w, const CancellationState& s)
{
    OptionWindow& window = optionWindow(w);
    CancellationRegisterOptions& o = s->options;
    // The dates are read from the cells again, so the check below and the compile use what the
    // window shows at this moment.
    o.first = dateIn(w, StartDate);
    o.last = dateIn(w, EndDate);
    if (!periodAllowed(window, o.first, o.last, StartDate)) return false;
    if (const auto unchosen = unchosenBuyerRefusal(o, w.text(BuyerCode).toStdString())) {
        window.warn(*unchosen);
        w.focus(BuyerCode);
        return false;
    }
    if (const auto question = buyerQuestion(s->ctx, o)) {
        if (window.port().message(*question, "Question...", Icon::Question, Button::Yes | Button::No, Button::No)
            != Button::Yes) {
            // Answering No stops the compile. With selected codes the tick list opens again so the
            // selection can be changed before the next try.
            if (o.selectedCodes) common::SelMultipleCancellationReasons(s->ctx, "CANC", &w);
            return false;
        }
    }
    // One copy of the options feeds both the compile and the print, so the printed request
    // describes the same filters the rows were compiled with.
    const CancellationRegisterOptions asked = o;
    const auto compile = [&](DataContext& ctx, WorkerProgress& progress) {
        return compileCancellationRegister(ctx, asked, progress);
    };
    // Anything other than compiled rows ends here, so nothing is printed from a compile without
    // rows.
    if (window.compileRows(compile, NoMortalitiesText) != OptionWindow::Compiled::Rows) return false;
    window.print([&](reports::ReportHost& host) {
        reports::PrintCancellationRegister(window.context(), host, cancellationRegisterRequest(asked));
    });
    return false;
}

ui::FilterDefinition cancellationRegisterWindow(DataContext& ctx, std::filesystem::path settings)
{
    // The state is shared: the callbacks in the definition each hold a pointer to it, which keeps
    // it alive after this function returns.
    auto s = std::make_shared<CancellationWindow>(ctx);
    ui::FilterDefinition def =
        optionDefinition(kCancellationRegister, QStringLiteral("Print Cancellation Register..."), ctx,
                         std::move(settings), QStringLiteral("Compile and Print Cancellation Register"));
    ui::FilterLine buyer = {FilterCell::tick(BuyerTick, QStringLiteral(" Buyer Code")).onClick([s](FilterWindow& w, bool on) {
        s->options.buyer = on;
        if (!on) takeBuyer(s->options, GUBUY::Record{});
        // Redisplaying comes before the focus because display() is what makes the code entry
        // active once the filter is ticked.
        w.redisplay();
        if (on) w.focus(BuyerCode);
    })};
    def.boxes = {filterOptionsBox({s->cells.tick(BlockRow::Flock, QStringLiteral(" Flock Number")),
                                   s->cells.tick(BlockRow::Breed, QStringLiteral(" Breed Code")), std::move(buyer)}),
                 filterParameters(s), periodBox(s)};
    for (ui::FilterBox& box : optionBoxes(s)) def.boxes.push_back(std::move(box));
    hookOptionWindow(def, s, display, compileAndPrint);
    return def;
}

}  // namespace

QWidget* openCancellationRegister(ui::ProcedureHost& host)
{
    return openOptionWindow(host, std::nullopt, cancellationRegisterWindow);
}

}  // namespace vlk::analyses
