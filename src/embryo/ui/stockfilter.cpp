// FilterEmbryoStock: which embryos the stock browse lists. Filter builds the
// browse's list anew and hands back the locality and the ticks; Cancel hands
// back what the browse had. What the ticks and entries mean is the area's
// StockFilterEditor.
#include <QLineEdit>

#include <algorithm>

#include "common/ui/codelookups.h"
#include "dictionary/generated/GDATA02A.h"
#include "embryo/stockfilter.h"
#include "embryo/ui/embryoparts.h"
#include "embryo/ui/embryowindows.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "ui/filterwindow.h"
#include "ui/lookupdefinition.h"
#include "ui/qtstring.h"

namespace vlk::embryo {

using namespace vlk::dict;
using ui::FilterCell;
using ui::FilterWindow;

namespace {

// The controls of the parameters, numbered after the eleven ticks.
enum Control {
    // Starts at 20 to stay clear of the tick numbers 1 to 11. Each Name must directly follow its
    // Entry, because display writes the name or description to the entry's number plus one. Zero
    // must stay unused too: it marks a missing second entry there.
    Locality = 20,
    SurrogateEntry, SurrogateName, DamEntry, DamName, SireEntry, SireName,
    CategoryEntry,
    TypeEntry, TypeName, GradeEntry, GradeName, StatusEntry, StatusName,
    FlaskEntry, CanisterEntry,
    FlushFrom, FlushTo, TransferFrom, TransferTo,
};

// Tick n has its caption at position n - 1. The same numbering is used by the editor's ticks and
// by the table of first controls in ticked, so the sequence of the three must change together.
constexpr const char* kTicks[] = {" Embryo Locality", " Surrogate Dam", " Biological Dam", " Biological Sire",
                                  " Embryo Category Rating", " Embryo Quality Type", " Embryo Quality Grade",
                                  " Embryo Status", " Flask/Canister", " Flushing Date(s)", " Transfer Date(s)"};
// The letter for each locality option, by its position: the first option, Not Transfered, is 'N'.
// The table is read both ways, from option to letter in parameterBox and from letter to option in
// display.
constexpr char kLocalities[] = {'N', 'T', 'A'};

// The entry field that belongs to a tick with a lookup. Just the three animal and three code ticks
// may be passed: any other number falls through to the status entry.
int entryOf(int tick)
{
    switch (tick) {
        case SurrogateTick: return SurrogateEntry;
        case DamTick: return DamEntry;
        case SireTick: return SireEntry;
        case QualityTypeTick: return TypeEntry;
        case QualityGradeTick: return GradeEntry;
        default: return StatusEntry;
    }
}

// The window keeps no filter values of its own while it is open: what is typed or ticked goes to
// editor_, and display writes the controls back from there. A handler that changes the editor must
// therefore redisplay when the change shows elsewhere.
class StockFilterWindow : public FilterWindow {
public:
    // definition runs before the members exist, which works because it merely stores the window's
    // pointer in its handlers and takes the context as a parameter. open waits for the body, when
    // editor_ is ready for those handlers.
    StockFilterWindow(DataContext& ctx, const StockFilterChoice& callers, const FormPlace& place)
        : FilterWindow(definition(this, ctx, place), place.parent), ctx_(ctx), editor_(callers)
    {
        open();
    }

    bool built() const { return built_; }
    // choice_ counts only after a build; until then the answer is the choice the caller came with,
    // which is how a cancel changes nothing.
    StockFilterChoice choice() const { return built_ ? choice_ : editor_.callers(); }

private:
    static ui::FilterDefinition definition(StockFilterWindow* self, DataContext& ctx, const FormPlace& place)
    {
        ui::FilterDefinition def;
        def.procedure = std::string(StockFilterProcedure);
        def.settingsFile = place.settings;
        def.caption = QStringLiteral("Filter Embryo Stock Records...");
        def.port = &ctx.errors().port();
        def.tabs = {QStringLiteral("Filter")};
        ui::FilterBox options;
        options.caption = QStringLiteral(" Filter Options ");
        options.keepAtTop = true;
        // The loop number is at once the control's number and the editor's tick number, so ticked
        // can pass it straight on.
        for (int n = 1; n <= 11; ++n)
            options.lines.push_back({FilterCell::tick(n, QString::fromLatin1(kTicks[n - 1]))
                                         .onClick([self, n](FilterWindow& w, bool on) { self->ticked(w, n, on); })});
        def.boxes = {std::move(options), parameterBox(self)};
        def.runButton.tip = QStringLiteral("Compile an Embryo Stock List according to the supplied filter options");
        def.cancelButton.tip = QStringLiteral("Cancel the Filter Selection Process and return to the Browse window");
        def.display = [self](FilterWindow&) { self->display(); };
        def.run = [self](FilterWindow&) { return self->filter(); };
        return def;
    }

    // Leaving the field and asking for its lookup both pass on the tick, from which entryOf finds
    // the field again. The name's cell is sized for thirty of the letter W, so that a name of wide
    // letters still fits.
    static ui::FilterLine animalLine(StockFilterWindow* self, const char* prompt, int tick, int entry, int name)
    {
        return {FilterCell::label(QString::fromLatin1(prompt)),
                FilterCell::entry(entry, 14).inCapitals()
                    .onLeave([self, tick](FilterWindow&) { self->animalLeft(tick); })
                    .onLookup([self, tick](FilterWindow&) { self->animalLookup(tick); }),
                FilterCell::display(name).at(2, 2).roomFor(QString(30, QLatin1Char('W')))};
    }
    // A code entry of three characters with its description. codeField delivers several cells,
    // which are moved into the line after the prompt.
    static ui::FilterLine codeLine(StockFilterWindow* self, const char* prompt, int tick, int entry, int name)
    {
        ui::FilterLine line{FilterCell::label(QString::fromLatin1(prompt))};
        for (FilterCell& c : ui::codeField(
                 entry, name, 3, [self, tick](FilterWindow&) { self->codeLeft(tick); },
                 [self, tick](FilterWindow&) { self->codeLookup(tick); }))
            line.push_back(std::move(c));
        // The last cell gets the place that the name display has in animalLine, so that the
        // descriptions and the names line up.
        line.back() = line.back().at(2, 2);
        return line;
    }
    // Each end of the range reports its own field when left, so the editor knows which of the two
    // dates was typed.
    static ui::FilterLine dateLine(StockFilterWindow* self, const char* prompt, int from, int to,
                                   StockFilterField fromField, StockFilterField toField)
    {
        return {FilterCell::label(QString::fromLatin1(prompt)),
                FilterCell::entry(from, 10).through("@d06B").onLeave([self, fromField](FilterWindow&) {
                    self->dateLeft(fromField);
                }),
                FilterCell::entry(to, 10).through("@d06B").onLeave([self, toField](FilterWindow&) {
                    self->dateLeft(toField);
                })};
    }

    static ui::FilterBox parameterBox(StockFilterWindow* self)
    {
        ui::FilterBox box;
        box.caption = QStringLiteral(" Filter Parameters ");
        box.column = 1;
        box.widens = true;
        box.keepAtTop = true;
        box.stretchColumn = 3;
        box.lines.push_back({FilterCell::options(Locality, QString(), {QStringLiteral(" Not Transfered"),
                                                                         QStringLiteral(" Transfered"),
                                                                         QStringLiteral(" All Embryo Stock")})
                                 .spanning(3)
                                 .onChoose([self](FilterWindow&, int choice) {
                                     // A negative choice means that no option is selected, and it
                                     // must not be used as a position in kLocalities.
                                     if (choice >= 0) self->editor_.choose(kLocalities[choice]);
                                 })});
        box.lines.push_back(animalLine(self, "Surrogate Dam Identity .:", SurrogateTick, SurrogateEntry, SurrogateName));
        box.lines.push_back(animalLine(self, "Biological Dam Identity .:", DamTick, DamEntry, DamName));
        box.lines.push_back(animalLine(self, "Biological Sire Identity .:", SireTick, SireEntry, SireName));
        // Category, flask and canister have no lookup and no refusal here: the text goes to the
        // editor as typed and the window is not redrawn.
        box.lines.push_back({FilterCell::label(QStringLiteral("Embryo Category Rating .:")),
                             FilterCell::entry(CategoryEntry, 2).inCapitals().onLeave([self](FilterWindow& w) {
                                 self->editor_.setCategory(w.text(CategoryEntry).toStdString());
                             })});
        box.lines.push_back(codeLine(self, "Embryo Quality Type .:", QualityTypeTick, TypeEntry, TypeName));
        box.lines.push_back(codeLine(self, "Embryo Quality Grade .:", QualityGradeTick, GradeEntry, GradeName));
        box.lines.push_back(codeLine(self, "Embryo Status .:", StatusTick, StatusEntry, StatusName));
        // The doubled ampersand shows as a single one; alone it would mark a shortcut key in a Qt
        // label.
        box.lines.push_back({FilterCell::label(QStringLiteral("Flask && Canister .:")),
                             FilterCell::entry(FlaskEntry, 10).inCapitals().onLeave([self](FilterWindow& w) {
                                 self->editor_.setFlask(w.text(FlaskEntry).toStdString());
                             }),
                             FilterCell::entry(CanisterEntry, 3).inCapitals().onLeave([self](FilterWindow& w) {
                                 self->editor_.setCanister(w.text(CanisterEntry).toStdString());
                             })});
        box.lines.push_back(dateLine(self, "Flush Dates (Start && End) .:", FlushFrom, FlushTo,
                                     StockFilterField::FlushFrom, StockFilterField::FlushTo));
        box.lines.push_back(dateLine(self, "Transfer Dates (Start && End) .:", TransferFrom, TransferTo,
                                     StockFilterField::TransferFrom, StockFilterField::TransferTo));
        return box;
    }

    UserPort& port() { return ctx_.errors().port(); }

    void display();
    void ticked(FilterWindow& w, int n, bool on);
    void animalLeft(int tick);
    void animalLookup(int tick);
    void codeLeft(int tick);
    void codeLookup(int tick);
    void dateLeft(StockFilterField field);
    bool filter();

    DataContext& ctx_;
    // Built from the caller's choice and consulted by every handler; it also keeps that choice for
    // a cancel.
    StockFilterEditor editor_;
    // Filled by the editor's build in filter and meaningful only while built_ is true.
    StockFilterChoice choice_;
    bool built_ = false;
};

// Writes all controls from the editor, then opens or closes them by their ticks. This is where
// texts, dates and active states are set, so a new parameter needs its place in both halves.
void StockFilterWindow::display()
{
    for (int n = 1; n <= 11; ++n) setTicked(n, editor_.ticked(n));
    // Turns the letter back into an option: 'T' is found at position 1 and selects the second one.
    // A letter that is not in the table gives -1, no option selected.
    const char* at = std::find(std::begin(kLocalities), std::end(kLocalities), editor_.locality());
    setChoice(Locality, at == std::end(kLocalities) ? -1 : static_cast<int>(at - std::begin(kLocalities)));
    const std::pair<int, const AnimalEntry*> animals[] = {
        {SurrogateEntry, &editor_.surrogate()}, {DamEntry, &editor_.dam()}, {SireEntry, &editor_.sire()}};
    for (const auto& [entry, animal] : animals) {
        setText(entry, ui::fromUtf8(animal->identity));
        setText(entry + 1, ui::fromUtf8(animal->name));
    }
    const std::pair<int, const CodeEntry*> codes[] = {
        {TypeEntry, &editor_.qualityType()}, {GradeEntry, &editor_.qualityGrade()}, {StatusEntry, &editor_.status()}};
    for (const auto& [entry, code] : codes) {
        setText(entry, ui::fromUtf8(code->code));
        setText(entry + 1, ui::fromUtf8(code->description));
    }
    const EmbryoStockFilters& f = editor_.filters();
    setText(CategoryEntry, ui::fromUtf8(f.category));
    setText(FlaskEntry, ui::fromUtf8(f.flask));
    setText(CanisterEntry, ui::fromUtf8(f.canister));
    setDate(FlushFrom, f.flushFrom);
    setDate(FlushTo, f.flushTo);
    setDate(TransferFrom, f.transferFrom);
    setDate(TransferTo, f.transferTo);
    // Each tick opens its values, the first of them required.
    setActive(Locality, editor_.ticked(LocalityTick));
    // Tick, first entry and second entry, with 0 where there is no second. Locality is left out
    // because it is a set of options and not an entry that can be required.
    const std::tuple<int, int, int> governed[] = {
        {SurrogateTick, SurrogateEntry, 0}, {DamTick, DamEntry, 0},     {SireTick, SireEntry, 0},
        {CategoryTick, CategoryEntry, 0},   {QualityTypeTick, TypeEntry, 0}, {QualityGradeTick, GradeEntry, 0},
        {StatusTick, StatusEntry, 0},       {FlaskTick, FlaskEntry, CanisterEntry},
        {FlushDatesTick, FlushFrom, FlushTo}, {TransferDatesTick, TransferFrom, TransferTo}};
    for (const auto& [tick, first, second] : governed) {
        // With the Flask/Canister tick on, the flask is open and required while the canister is
        // open but may stay empty. The end dates of both ranges are optional in the same way.
        setActive(first, editor_.ticked(tick), true);
        if (second) setActive(second, editor_.ticked(tick));
    }
    // Names and descriptions come from the editor and are not for typing, whatever the ticks say.
    for (int display : {SurrogateName, DamName, SireName, TypeName, GradeName, StatusName}) setActive(display, false);
}

// The order matters: the editor learns of the tick, the redisplay opens the entries that it
// governs, and only then can the focus go to one of them.
void StockFilterWindow::ticked(FilterWindow& w, int n, bool on)
{
    editor_.tick(n, on);
    w.redisplay();
    // By tick number less one: tick 9, Flask/Canister, takes position 8, the flask entry.
    // Switching a tick off leaves the focus where it is.
    const int first[] = {Locality, SurrogateEntry, DamEntry, SireEntry, CategoryEntry, TypeEntry,
                         GradeEntry, StatusEntry, FlaskEntry, FlushFrom, TransferFrom};
    if (on) w.focus(first[n - 1]);
}

// The editor judges the typed identity. It may ask for the lookup, which then does its own
// redisplay; otherwise the window is redrawn first, and a refused entry gets the focus back last.
void StockFilterWindow::animalLeft(int tick)
{
    const EntryOutcome out = editor_.acceptAnimal(ctx_, tick, text(entryOf(tick)).toStdString(), port());
    if (out == EntryOutcome::Lookup) return animalLookup(tick);
    redisplay();
    if (out == EntryOutcome::Refused) focus(entryOf(tick));
}

// Also reached from animalLeft. The list is limited to males for the sire and to females for both
// dams.
void StockFilterWindow::animalLookup(int tick)
{
    // With its tick off the entry is closed and there is nothing to look up.
    if (!editor_.ticked(tick)) return;
    // The editor hears of either ending through the two handlers, a chosen animal or a cancelled
    // lookup. The redisplay that follows therefore shows its state in both cases.
    const bool taken = lookUpAnimal(
        ctx_, tick == SireTick ? 'M' : 'F', this,
        [&](std::uint32_t chosen) { return editor_.chooseAnimal(ctx_, tick, chosen, port()); },
        [&] { editor_.animalLookupCancelled(tick); });
    redisplay();
    if (!taken) focus(entryOf(tick));
}

// Unlike animalLeft, no outcome but the lookup is singled out here: whatever else the editor
// answers, the window just shows what it now holds.
void StockFilterWindow::codeLeft(int tick)
{
    const EntryOutcome out = editor_.acceptCode(ctx_, tick, text(entryOf(tick)).toStdString());
    if (out == EntryOutcome::Lookup) return codeLookup(tick);
    redisplay();
}

void StockFilterWindow::codeLookup(int tick)
{
    if (!editor_.ticked(tick)) return;
    // The tick decides which category of system codes is offered, so one lookup serves type, grade
    // and status.
    const std::string_view category = StockFilterEditor::categoryOf(tick);
    if (const auto chosen = ui::choose<GDATA02A>(ui::callFrom(ctx_, this, common::systemCodesOf(category, "000")),
                                                 common::SelSystemCode(), this)) {
        // The record's strings are of fixed length; clip takes off the padding before the editor
        // keeps them.
        editor_.chooseCode(tick, chosen->SCNUMBER, clip(chosen->SYSCODE), clip(chosen->SCDESCRIP));
        redisplay();
        return;
    }
    editor_.codeLookupCancelled(tick);
    redisplay();
    focus(entryOf(tick));
}

void StockFilterWindow::dateLeft(StockFilterField field)
{
    // Positions follow the values of StockFilterField. The first slot is a filler for None, which
    // is not a field to focus.
    const int entries[] = {0, FlushFrom, FlushTo, TransferFrom, TransferTo};
    // An entry that yields no date is passed on as an empty Date, so clearing the field reaches
    // the editor as well.
    const Date typed = date(entries[static_cast<int>(field)]).value_or(Date());
    const StockFilterField refused = editor_.acceptDate(field, typed, port());
    // The focus goes to the field that the editor names, which need not be the one just left.
    if (refused != StockFilterField::None) focus(entries[static_cast<int>(refused)]);
}

bool StockFilterWindow::filter()
{
    // built_ is set after the build, so a build that ends in an exception leaves the caller's
    // choice in force.
    editor_.build(ctx_, choice_);
    built_ = true;
    return true;
}

}  // namespace

// The choice goes in as the window's starting state and comes out replaced after a build or
// unchanged after a cancel. The result tells which of the two it was: true means that the list was
// built anew.
bool FilterEmbryoStock(DataContext& ctx, StockFilterChoice& choice, const FormPlace& place)
{
    StockFilterWindow window(ctx, choice, place);
    window.runModal();
    choice = window.choice();
    return window.built();
}

}  // namespace vlk::embryo
