// FilterEmbryoFlushing: the flushing report narrowed to a dam, a sire, a
// category and a range of flushing dates, compiled into the browse's own rows
// and printed; the window closes after printing. What the ticks and entries
// mean is the area's FlushingFilterEditor.
#include <QLineEdit>

#include "common/selection/worktables.h"
#include "embryo/flushingfilter.h"
#include "embryo/ui/embryoparts.h"
#include "embryo/ui/embryowindows.h"
#include "reports/plans/embryoprints.h"
#include "reproduction/reproductioncycle.h"
#include "runtime/userport.h"
#include "ui/filterwindow.h"
#include "ui/qtreporthost.h"
#include "ui/qtstring.h"

namespace vlk::embryo {

using namespace vlk::dict;
using ui::FilterCell;
using ui::FilterWindow;

namespace {

// The entries share one range of control numbers with the ticks of optionBox, which take 1 to 4.
// Starting at 11 keeps them apart: DamEntry is 11, SireEntry 13 and ToEntry 17.
enum Control { DamEntry = 11, DamName, SireEntry, SireName, CategoryEntry, FromEntry, ToEntry };

// The window holds no filter values of its own. Its handlers pass what the user did to editor_,
// and display() writes the editor's state back to the controls, so the two agree after a
// redisplay.
class FlushingFilterWindow : public FilterWindow {
public:
    // definition() runs before the base class and the members are constructed. It may store the
    // this pointer in callbacks but must not use it; open() stands in the body because by then
    // ctx_, order_ and editor_ exist for those callbacks.
    FlushingFilterWindow(DataContext& ctx, std::uint8_t order, const FormPlace& place)
        : FilterWindow(definition(this, ctx, place), place.parent), ctx_(ctx), order_(order)
    {
        open();
    }

private:
    static ui::FilterDefinition definition(FlushingFilterWindow* self, DataContext& ctx, const FormPlace& place)
    {
        ui::FilterDefinition def;
        def.procedure = FlushingFilterProcedure;
        def.settingsFile = place.settings;
        def.caption = QStringLiteral("Filter Embryo Flushing Records...");
        // Taken from the parameter and not through port(), because that function reads ctx_, which
        // is not yet set at this moment.
        def.port = &ctx.errors().port();
        def.progress = true;
        def.tabs = {QStringLiteral("Filter")};
        def.boxes = {optionBox(self), parameterBox(self)};
        def.runButton = ui::FilterButton{QStringLiteral("Filter && &Print"),
                                         QStringLiteral("Compile an Embryo Stock List according to the supplied filter options")};
        def.cancelButton.tip = QStringLiteral("Cancel the Print Process");
        def.display = [self](FilterWindow&) { self->display(); };
        // print() answers false after a refusal, with the focus on the entry to correct, and true
        // once the run is over.
        def.run = [self](FilterWindow&) { return self->print(); };
        return def;
    }

    // The tick number joins three places: the caption here, the editor's own numbering and the
    // table in ticked(). Tick 3 takes texts[2], the category rating, and sends the focus to
    // first[2], CategoryEntry. A new option must get the same place in each.
    static ui::FilterBox optionBox(FlushingFilterWindow* self)
    {
        ui::FilterBox box;
        box.caption = QStringLiteral(" Filter Options ");
        box.keepAtTop = true;
        const char* texts[] = {" Biological Dam", " Biological Sire", " Embryo Category Rating", " Flushing Date(s)"};
        for (int n = 1; n <= 4; ++n)
            box.lines.push_back({FilterCell::tick(n, QString::fromLatin1(texts[n - 1]))
                                     .onClick([self, n](FilterWindow& w, bool on) { self->ticked(w, n, on); })});
        return box;
    }

    static ui::FilterBox parameterBox(FlushingFilterWindow* self)
    {
        ui::FilterBox box;
        box.caption = QStringLiteral(" Filter Parameters ");
        box.column = 1;
        box.widens = true;
        box.keepAtTop = true;
        box.stretchColumn = 3;
        // Makes the dam line and the sire line alike. The flag dam is captured by value in the
        // handlers, since they are called long after this function has returned.
        const auto animal = [self](const char* prompt, int entry, int name, bool dam) {
            return ui::FilterLine{
                FilterCell::label(QString::fromLatin1(prompt)),
                FilterCell::entry(entry, 14).inCapitals().onLeave([self, dam](FilterWindow&) { self->animalLeft(dam); })
                    .onLookup([self, dam](FilterWindow&) { self->lookup(dam); }),
                FilterCell::display(name).at(2, 2).roomFor(QString(30, QLatin1Char('W')))};
        };
        box.lines.push_back(animal("Biological Dam Identity .:", DamEntry, DamName, true));
        box.lines.push_back(animal("Biological Sire Identity .:", SireEntry, SireName, false));
        // The category goes to the editor as typed, with no outcome to act on here, so neither a
        // redisplay nor a move of the focus follows.
        box.lines.push_back({FilterCell::label(QStringLiteral("Embryo Category Rating .:")),
                             FilterCell::entry(CategoryEntry, 2).inCapitals().onLeave([self](FilterWindow& w) {
                                 self->editor_.setCategory(w.text(CategoryEntry).toStdString());
                             })});
        box.lines.push_back({FilterCell::label(QStringLiteral("Flush Dates (Start && End) .:")),
                             FilterCell::entry(FromEntry, 10).through("@d06B").onLeave([self](FilterWindow& w) {
                                 self->dateLeft(w, true);
                             }),
                             FilterCell::entry(ToEntry, 10).through("@d06B").onLeave([self](FilterWindow& w) {
                                 self->dateLeft(w, false);
                             })});
        return box;
    }

    UserPort& port() { return ctx_.errors().port(); }

    // Copies in one direction, from the editor to the controls. Text that the editor has not taken
    // over is overwritten, so a handler must hand its entry over before it asks for a redisplay.
    void display()
    {
        for (int n = 1; n <= 4; ++n) setTicked(n, editor_.ticked(n));
        setText(DamEntry, ui::fromUtf8(editor_.dam().identity));
        setText(DamName, ui::fromUtf8(editor_.dam().name));
        setText(SireEntry, ui::fromUtf8(editor_.sire().identity));
        setText(SireName, ui::fromUtf8(editor_.sire().name));
        setText(CategoryEntry, ui::fromUtf8(editor_.category()));
        setDate(FromEntry, editor_.filter().from);
        setDate(ToEntry, editor_.filter().to);
        setActive(DamEntry, editor_.ticked(1), true);
        setActive(SireEntry, editor_.ticked(2), true);
        setActive(CategoryEntry, editor_.ticked(3), true);
        // Tick 4 governs both ends of the date range, so the two entries are switched together.
        setActive(FromEntry, editor_.ticked(4), true);
        setActive(ToEntry, editor_.ticked(4));
        for (int display : {DamName, SireName}) setActive(display, false);
    }

    // The sequence counts: the editor learns of the tick, the redisplay then makes the entry
    // active, and only after that can it receive the focus, since Qt gives none to a disabled
    // widget. Tick 4 leads to the start date.
    void ticked(FilterWindow& w, int n, bool on)
    {
        editor_.tick(n, on);
        w.redisplay();
        const int first[] = {DamEntry, SireEntry, CategoryEntry, FromEntry};
        if (on) w.focus(first[n - 1]);
    }

    // Three ways out. Lookup hands over to lookup(), which does its own redisplay and focus.
    // Otherwise the editor's state is shown, and after a refusal the focus returns to the entry;
    // this comes last so that the redisplay cannot disturb it.
    void animalLeft(bool dam)
    {
        const std::string typed = text(dam ? DamEntry : SireEntry).toStdString();
        const EntryOutcome out = dam ? editor_.acceptDam(ctx_, typed, port()) : editor_.acceptSire(ctx_, typed, port());
        if (out == EntryOutcome::Lookup) return lookup(dam);
        redisplay();
        if (out == EntryOutcome::Refused) focus(dam ? DamEntry : SireEntry);
    }

    void lookup(bool dam)
    {
        // A lookup for an option that is not ticked is ignored, because its entry takes no part in
        // the filter. Ticks 1 and 2 are the dam and the sire.
        if (!editor_.ticked(dam ? 1 : 2)) return;
        // The editor hears of both endings, a chosen animal or a cancelled lookup, and the
        // redisplay shows what it made of them. When nothing was taken the user is put back in the
        // entry.
        const bool taken = lookUpAnimal(
            ctx_, dam ? 'F' : 'M', this,
            [&](std::uint32_t chosen) {
                return dam ? editor_.chooseDam(ctx_, chosen, port()) : editor_.chooseSire(ctx_, chosen, port());
            },
            [&] { dam ? editor_.damLookupCancelled() : editor_.sireLookupCancelled(); });
        redisplay();
        if (!taken) focus(dam ? DamEntry : SireEntry);
    }

    void dateLeft(FilterWindow& w, bool from)
    {
        // A date that cannot be had from the entry is passed on as a null Date, leaving it to the
        // editor to judge. The field it names may be the other end of the range, hence the two
        // tests below.
        const Date typed = w.date(from ? FromEntry : ToEntry).value_or(Date());
        const FlushingFilterField refused = from ? editor_.acceptFrom(typed, port()) : editor_.acceptTo(typed, port());
        if (refused == FlushingFilterField::From) w.focus(FromEntry);
        if (refused == FlushingFilterField::To) w.focus(ToEntry);
    }

    bool print()
    {
        // Indexed by the value of FlushingFilterField, so its sequence must match that
        // enumeration. Slot 0 belongs to None and is not reached, because the lookup happens only
        // after a refusal.
        const int fields[] = {0, DamEntry, SireEntry, CategoryEntry, FromEntry, ToEntry};
        if (const FlushingFilterField refused = editor_.runRefusal(port()); refused != FlushingFilterField::None) {
            focus(fields[static_cast<int>(refused)]);
            return false;
        }
        // The rows are compiled with the same order_ that is later given to the print. A count of
        // 0 leads to the warning, and no report host is built.
        const std::int64_t rows = compileFlushingReport(ctx_, order_, editor_.filter());
        if (rows == 0) {
            reproduction::tellWarning(port(), "There is not any Embryo Flushing records that Qualify for printing");
        } else {
            ui::QtReportHost host(port(), procedure().settingsFile(), this);
            reports::PrintEmbryoFlushing(ctx_, host, order_, editor_.filter().flags);
        }
        // Emptied after the report has run, and also when no rows qualified, so the next run does
        // not start with rows of this one.
        common::EMPTYWORKTABLE02(ctx_, FlushingFilterProcedure);
        return true;
    }

    DataContext& ctx_;
    // Set by the caller and fixed for the life of the window; the user can change the filter here
    // but not the order.
    std::uint8_t order_;
    FlushingFilterEditor editor_;
};

}  // namespace

// The window lives on the stack and runModal() returns when it is closed, so the references to ctx
// and place stay valid for as long as it needs them.
void FilterEmbryoFlushing(DataContext& ctx, std::uint8_t order, const FormPlace& place)
{
    FlushingFilterWindow window(ctx, order, place);
    window.runModal();
}

}  // namespace vlk::embryo
