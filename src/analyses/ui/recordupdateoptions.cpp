// PrtRecordUpdateStatistics: per animal or per category, the period, the
// kinds of record ticked in three columns, the animal, the flock and the
// order, compiled into the window's own rows and printed; a protected
// window whose Print asks the user's right again. It closes after a print.
#include "analyses/recordupdateoptions.h"

#include <memory>

#include "analyses/ui/breedingreports.h"
#include "analyses/ui/optionwindow.h"
#include "common/ui/flocklookups.h"
#include "common/ui/selanimals.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/globals.h"
#include "reports/analyses/recordupdatestatistics.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/workerprogress.h"
#include "ui/lookupdefinition.h"

namespace vlk::analyses {

using namespace vlk::dict;
using ui::FilterCell;
using ui::FilterWindow;

namespace {

// SelectAll and DeselectAll are each the first of three consecutive ids, one per column: SelectAll
// + 2 is 22, and DeselectAll starts at 23. A fourth column of kinds would make the two ranges
// collide. The 28 kinds take 100 to 127, clear of the other ids.
enum : int {
    Gathering = 1, UpdateStartDate, UpdateEndDate, Identity, AnimalName, Flock, UpdateFlockName, Sort, Message,
    SelectAll = 20, DeselectAll = 23, Kind = 100   // Kind + n - 1: the box of kind n
};

// Stands in the flock's name display whenever the flock number is 0, both on opening and after the
// number is emptied.
constexpr char kRecordUpdateAllFlocks[] = "Include all Animals regardless of Flock Number";

// What the window remembers between its events. The handlers share one instance through
// RecordUpdateState, so it lives as long as any handler does. The DataContext is only referred to
// and must outlive them.
struct UpdateWindow {
    explicit UpdateWindow(DataContext& c) : ctx(c) {}
    DataContext& ctx;
    RecordUpdateOptions options;
    std::string identity, name, flockName = kRecordUpdateAllFlocks;
    std::uint16_t flock = 0;
};
using RecordUpdateState = std::shared_ptr<UpdateWindow>;

// The kinds of each column: 1 to 11, 12 to 21, 22 to 28.
constexpr int kColumnFirst[] = {1, 12, 22, 29};

// Copies the animal out of the record, so the texts stay valid when the record is cleared or
// fetched again. It changes the state only; the callers redisplay the window afterwards.
void takeAnimal(UpdateWindow& s, const ADAMD::Record& a)
{
    s.options.animal = a.ANIMNUMB;
    s.identity = std::string(clip(a.IDENNUMB));
    s.name = std::string(clip(a.NAME));
}

// The identity left: the animal of that identity, else the lookup of all
// animals; an emptied identity forgets the animal chosen before.
void identityLeft(FilterWindow& w, const RecordUpdateState& s)
{
    // Set before SelAnimals can be reached further down; the entry's own lookup handler sets the
    // same value before its call.
    GBL.FILTYPE = "G";
    // The identity is normalised before it is searched: " ab12 " becomes "AB12". The normalised
    // text is also what the next display writes back into the entry.
    s->identity = upperAscii(clip(trimmed(w.text(Identity).toStdString())));
    if (s->identity.empty()) {
        s->options.animal = 0;
        s->name.clear();
        w.redisplay();
        return;
    }
    auto animals = s->ctx.access<ZADATA01AZ>();
    // The record is cleared before its key is filled, so nothing left from an earlier read takes
    // part in the fetch.
    animals->clear();
    animals.rec().IDENNUMB = s->identity;
    // A result of 0 means the identity was found. Any other result opens the lookup, and the
    // record it leaves in the same table access is then taken.
    if (animals->fetch(ADAMD::IDENNUMBK) == 0) {
        takeAnimal(*s, animals.rec());
    } else if (common::SelAnimals(s->ctx, optionWindow(w).port(), &w)) {
        takeAnimal(*s, s->ctx.access<ZADATA01AZ>().rec());
    } else {
        // Neither found nor chosen: the animal and its name are forgotten, but the typed identity
        // stays in the state, so the user returns to the entry with the text still there to
        // correct.
        s->options.animal = 0;
        s->name.clear();
        w.redisplay();
        w.focus(Identity);
        return;
    }
    w.redisplay();
}

// Reached in two ways: from the lookup of the flock entry, and from flockLeftRecordUpdate when the
// typed number is not on file.
void flockLookupRecordUpdate(FilterWindow& w, const RecordUpdateState& s)
{
    if (const auto chosen = ui::choose<HDATA01A>(ui::callFrom(s->ctx, &w), common::SelFlock(), &w)) {
        s->flock = chosen->HRDNUMB;
        s->flockName = std::string(clip(chosen->HERDNAME));
        w.redisplay();
        return;
    }
    // Nothing was chosen, so no name is shown and the focus goes back to the entry. The flock
    // number in the state is not touched here.
    s->flockName.clear();
    w.redisplay();
    w.focus(Flock);
}

void flockLeftRecordUpdate(FilterWindow& w, const RecordUpdateState& s)
{
    // An entry without a readable number counts as 0. The entry is limited to 0 to 65535, so the
    // cast to 16 bits loses nothing.
    s->flock = static_cast<std::uint16_t>(w.number(Flock).value_or(0));
    // Flock 0 stands for all flocks and is answered without a table read, so it can never end in
    // the lookup.
    if (s->flock == 0) {
        s->flockName = kRecordUpdateAllFlocks;
        w.redisplay();
        return;
    }
    auto flocks = s->ctx.access<HDATA01A>();
    flocks->clear();
    flocks.rec().HRDNUMB = s->flock;
    // When the number is not on file the lookup takes over completely, including the redisplay and
    // the focus.
    if (flocks->fetch(HDHBS::FLKNUMBK) != 0) return flockLookupRecordUpdate(w, s);
    s->flockName = std::string(clip(flocks.rec().HERDNAME));
    w.redisplay();
}

// The period as its entries stand; a date its picture cannot read keeps
// what was taken before.
void takePeriod(const FilterWindow& w, const RecordUpdateState& s)
{
    // Both dates are read whichever entry was left. displayRecordUpdate writes both entries from
    // options.period, so a typed date has to be in the state before the next display or it would
    // be replaced by the older one.
    for (const auto& [id, at] : {std::pair{UpdateStartDate, 0}, std::pair{UpdateEndDate, 1}})
        if (const auto typed = w.date(id)) s->options.period[static_cast<std::size_t>(at)] = *typed;
}

// A column of kinds with its two buttons under it.
ui::FilterBox kindColumn(const RecordUpdateState& s, int column)
{
    ui::FilterBox box;
    box.row = 1;
    box.column = column;
    // Only the first column carries the heading; the other two have a blank caption so that the
    // three boxes read as one group.
    box.caption = column == 0 ? QStringLiteral(" Record Categories ") : QStringLiteral(" ");
    box.keepAtTop = true;
    const auto kinds = recordKinds();
    // The end is the first kind of the next column, which is why kColumnFirst has a fourth value,
    // 29, past the last kind. Kinds count from 1 and the arrays from 0: column 1 runs over kinds
    // 12 to 21, and kind 12 is at index 11 with the id 111.
    for (int n = kColumnFirst[column]; n < kColumnFirst[column + 1]; ++n)
        box.lines.push_back({FilterCell::tick(Kind + n - 1, QString::fromLatin1(kinds[static_cast<std::size_t>(n - 1)].box.data(),
                                                                                static_cast<int>(kinds[static_cast<std::size_t>(n - 1)].box.size())))
                                 .onToggle([s, n](FilterWindow&, bool on) { s->options.kinds[static_cast<std::size_t>(n - 1)] = on; })});
    // Only the column's boxes change: what was typed in the entries stands.
    const auto setColumn = [s, column](bool on) {
        // setColumn(on) returns the click handler itself. It holds the state, column and value as
        // copies, because it runs long after kindColumn has returned.
        return [s, column, on](FilterWindow& w, bool) {
            for (int n = kColumnFirst[column]; n < kColumnFirst[column + 1]; ++n) {
                // The option and its box are set together, so that what is compiled agrees with
                // what is shown without a redisplay.
                s->options.kinds[static_cast<std::size_t>(n - 1)] = on;
                w.setTicked(Kind + n - 1, on);
            }
        };
    };
    box.lines.push_back({FilterCell::button(SelectAll + column, QStringLiteral("Select All the Above"))
                             .checkingNothing(QStringLiteral("ticks the record categories above it"))
                             .onClick(setColumn(true))});
    box.lines.push_back({FilterCell::button(DeselectAll + column, QStringLiteral("Deselect All the Above"))
                             .checkingNothing(QStringLiteral("unticks the record categories above it"))
                             .onClick(setColumn(false))});
    return box;
}

std::vector<ui::FilterBox> windowBoxes(const RecordUpdateState& s)
{
    FilterCell gathering = FilterCell::options(Gathering, {}, {QStringLiteral(" Per Animal"), QStringLiteral(" Per Category")})
                               .setting({Identity})
                               .onChoose([s](FilterWindow& w, int choice) {
                                   // A negative choice means no option is selected; the gathering
                                   // then stays as it was.
                                   if (choice < 0) return;
                                   s->options.gathering = choice == 0 ? 'A' : 'C';
                                   // Only the identity's entry is emptied: the animal chosen and
                                   // its name stay, and the other entries keep what was typed.
                                   s->identity.clear();
                                   w.setText(Identity, {});
                                   // The identity can be entered only when gathering per animal.
                                   // displayRecordUpdate applies the same rule, so the two must be
                                   // changed together.
                                   const bool perAnimal = s->options.gathering == 'A';
                                   w.setActive(Identity, perAnimal, perAnimal);
                               });
    ui::FilterBox period;
    period.caption = QStringLiteral(" Analysis Period ");
    period.column = 1;
    period.columnSpan = 2;
    period.keepAtTop = true;
    // One handler serves both date entries, since takePeriod reads the two together.
    const auto taken = [s](FilterWindow& w) { takePeriod(w, s); };
    period.lines = {{FilterCell::label(QStringLiteral("Analysis Period:- Start Date .:")),
                     FilterCell::entry(UpdateStartDate, 10)
                         .through("@d06B")
                         .tipped(QStringLiteral("Analysis Period Start Date"))
                         .onLeave(taken),
                     FilterCell::label(QStringLiteral("End Date .:")),
                     FilterCell::entry(UpdateEndDate, 10)
                         .through("@d06B")
                         .tipped(QStringLiteral("Analysis Period End Date"))
                         .onLeave(taken)}};
    ui::FilterBox animal;
    animal.caption = QStringLiteral(" Animal and Flock ");
    animal.row = 2;
    animal.columnSpan = 2;
    animal.keepAtTop = true;
    animal.stretchColumn = 2;
    animal.lines = {
        {FilterCell::label(QStringLiteral("Identity Number .:")),
         FilterCell::entry(Identity, 14).inCapitals().tipped(QStringLiteral("Animal's identity number"))
             .onLeave([s](FilterWindow& w) { identityLeft(w, s); })
             .onLookup([s](FilterWindow& w) {
                 GBL.FILTYPE = "G";
                 // A lookup closed without a choice leaves the state alone, and the redisplay then
                 // puts back the identity last taken in place of anything half typed.
                 if (common::SelAnimals(s->ctx, optionWindow(w).port(), &w)) takeAnimal(*s, s->ctx.access<ZADATA01AZ>().rec());
                 w.redisplay();
             }),
         FilterCell::display(AnimalName).roomFor(QString(40, QLatin1Char('W')))},
        {FilterCell::label(QStringLiteral("Flock Number .:")),
         FilterCell::entry(Flock, 6).through("@n_6B").holding(0, 65535).tipped(QStringLiteral("Flock Number '0' will Include all Animals regardless of Flock Number"))
             .onLeave([s](FilterWindow& w) { flockLeftRecordUpdate(w, s); })
             .onLookup([s](FilterWindow& w) { flockLookupRecordUpdate(w, s); }),
         FilterCell::display(UpdateFlockName).roomFor(QString(40, QLatin1Char('W')))},
        {FilterCell::display(Message).spanning(3).roomFor(QString(50, QLatin1Char('W')))}};
    FilterCell sort = FilterCell::options(Sort, {}, {QStringLiteral(" Identity"), QStringLiteral(" Date")})
                          .onChoose([s](FilterWindow&, int choice) {
                              if (choice >= 0) s->options.sort = choice == 0 ? 'I' : 'D';
                          });
    // The first row holds the gathering option with the period beside it over two columns, the
    // second the three columns of kinds, and the third the animal and flock over two columns with
    // the sort options to their right.
    std::vector<ui::FilterBox> boxes = {
        optionGroupBox(QStringLiteral(" Statistics Gathering Option "), 0, 0, std::move(gathering)), std::move(period)};
    for (int c = 0; c < 3; ++c) boxes.push_back(kindColumn(s, c));
    boxes.push_back(std::move(animal));
    boxes.push_back(optionGroupBox(QStringLiteral(" Report Sort Options "), 2, 2, std::move(sort)));
    return boxes;
}

// Rewrites the window's entries, boxes and choices from the state. Text that no handler has stored
// yet is lost here, so the leave handlers store their value before they redisplay.
void displayRecordUpdate(FilterWindow& w, const RecordUpdateState& s)
{
    const RecordUpdateOptions& o = s->options;
    w.setChoice(Gathering, o.gathering == 'A' ? 0 : 1);
    w.setDate(UpdateStartDate, o.period[0]);
    w.setDate(UpdateEndDate, o.period[1]);
    // The bound 28 has to agree with kColumnFirst, whose last column ends before 29, and with the
    // size of options.kinds.
    for (int n = 1; n <= 28; ++n) w.setTicked(Kind + n - 1, o.kinds[static_cast<std::size_t>(n - 1)]);
    const bool perAnimal = o.gathering == 'A';
    w.setText(Identity, QString::fromStdString(s->identity));
    w.setActive(Identity, perAnimal, perAnimal);
    w.setText(AnimalName, QString::fromStdString(s->name));
    w.setNumber(Flock, s->flock);
    w.setText(UpdateFlockName, QString::fromStdString(s->flockName));
    w.setChoice(Sort, o.sort == 'I' ? 0 : 1);
}

// Works in the order right, period, animal, compile, print. Each false leaves the window open for
// another try; true comes only after the print has been called.
bool printRecordUpdate(FilterWindow& w, const RecordUpdateState& s)
{
    OptionWindow& window = optionWindow(w);
    if (!window.mayUse("PrintBtn")) return false;
    RecordUpdateOptions& o = s->options;
    // The dates are read afresh from their entries and stored before they are checked, so the
    // check and the compile see the same period.
    o.period = {dateIn(w, UpdateStartDate), dateIn(w, UpdateEndDate)};
    if (const auto refusal = updatePeriodRefusal(o.period, Date::today())) {
        // A refusal can come without a text; the focus then moves to the offending date with no
        // message.
        if (!refusal->warning.empty()) window.warn(refusal->warning);
        w.focus(refusal->focus == UpdatePeriodFocus::Start ? UpdateStartDate : UpdateEndDate);
        return false;
    }
    // The compile works on a copy. The animal resolved from the identity's present text goes into
    // that copy only, so the animal remembered by the window is unchanged if printing is refused
    // or repeated.
    RecordUpdateOptions asked = o;
    asked.animal = animalToGather(o, w.text(Identity).toStdString());
    // Capturing asked by reference holds because compileRows returns its outcome before asked goes
    // out of scope. The work uses the context handed to it, not the one in the state.
    const auto compile = [&asked](DataContext& ctx, WorkerProgress& progress) {
        return asked.gathering == 'A' ? CompileUpdatesPerAnimal(ctx, asked, progress)
                                      : CompileUpdatesPerCategory(ctx, asked, progress);
    };
    // Any outcome but Rows, a cancelled compile included, prints nothing and returns the user to
    // the start date.
    if (window.compileRows(compile, NoUpdatesText, Message) != OptionWindow::Compiled::Rows) {
        w.focus(UpdateStartDate);
        return false;
    }
    window.print([&](reports::ReportHost& host) {
        reports::PrintRecordUpdateStatistics(window.context(), host, asked.period, asked.sort);
    });
    return true;
}

// Opening the window builds the state first, then the definition whose handlers all hold that
// state.
ui::FilterDefinition recordUpdateWindow(DataContext& ctx, std::filesystem::path settings)
{
    auto s = std::make_shared<UpdateWindow>(ctx);
    s->options.period = defaultUpdatePeriod(Date::today());
    const OpeningFlock flock = openingFlock(ctx, readSystemParameters(ctx, kRecordUpdateStatistics));
    // Without an opening flock the state keeps its initial 0 and the text for all flocks.
    if (flock.number != 0) {
        s->flock = flock.number;
        s->flockName = flock.name;
    }
    ui::FilterDefinition def = optionDefinition(kRecordUpdateStatistics,
                                                QStringLiteral("Print Record Update Statistics for a specified period"),
                                                ctx, std::move(settings),
                                                QStringLiteral("Print Record Update Statistics for a specified period"));
    def.runButton.text = QStringLiteral("&Print");
    // The same name is passed to mayUse when Print is pressed.
    def.runButton.objectName = QStringLiteral("PrintBtn");
    def.cancelButton.text = QStringLiteral("Cl&ose");
    def.cancelButton.tip = QStringLiteral("Close the Print Window");
    def.boxes = windowBoxes(s);
    def.display = [s](FilterWindow& w) { displayRecordUpdate(w, s); };
    def.run = [s](FilterWindow& w) { return printRecordUpdate(w, s); };
    def.firstFocus = Gathering;
    return def;
}

}  // namespace

// The print rights are handed over for the opening of the window; printRecordUpdate asks again
// when Print is pressed.
QWidget* openRecordUpdateStatistics(ui::ProcedureHost& host)
{
    return openOptionWindow(host, printRights(kRecordUpdateStatistics), recordUpdateWindow);
}

}  // namespace vlk::analyses
