/*
 * Runs the window in which the user picks animal filter conditions, and wraps it as a filter for
 * lists that can be saved per user. A condition's number, counted from 1, ties together its
 * caption, its control ids and its array slot. Control events go to AnimalFilterEditor, which
 * holds the filter being edited and answers with an outcome; the window then opens a lookup, moves
 * the focus or redraws itself from the editor. The dialog works on a copy, which SelAnimalFilters
 * hands back only once the window is accepted.
 */
#include "common/ui/selanimalfilters.h"

#include <QCheckBox>
#include <QLineEdit>

#include "common/ui/selectionhooks.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/inifile.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

constexpr std::string_view kSelAnimalFiltersProcedure = "SelAnimalFilters";

// Indexed by condition number less 17, so condition 17 reads the pregnancy text and 21 the active
// sire text. The Status conditions must therefore stay at 17 to 21, in this order; any other
// number would read outside the array.
constexpr const char* kStatusTexts[] = {
    "Animal's pregnancy status {Marked = Pregnant}",
    "Animal's lactation status {Marked = Lactating}",
    "Animal's fertility status {Marked = Fertile}",
    "Animal's veterinary status {Marked = Must be seen by Vet}",
    "Active Breeding Sire Status {Marked = Active Sire}",
};

// The length is passed along because a string_view need not end in a null character.
QString selectionText(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
std::string s(const QString& text) { return text.toStdString(); }

}  // namespace

// Builds the row of condition n: its tick box, then the controls its kind needs, then a
// description for conditions 1 to 16. The handlers outlive this call, so they capture self and n
// by value.
ui::FilterLine AnimalFilterDialog::conditionLine(AnimalFilterDialog* self, int n)
{
    using ui::FilterCell;
    const FilterCondition& c = filterCondition(n);
    // Gives each typed entry the same pair of handlers: leaving it runs check(), its lookup key
    // runs lookup(). The control tag tells them which entry of the condition was meant, as a breed
    // and code condition has two.
    const auto entry = [self, n](int id, FilterControl control, int maxLength, int column, int span = 1) {
        return FilterCell::entry(id, maxLength)
            .at(column, span)
            .onLeave([self, n, control](ui::FilterWindow&) { self->check(n, control); })
            .onLookup([self, n, control](ui::FilterWindow&) { self->lookup(n, control); });
    };
    const auto breed = [&](int span) {
        FilterCell cell = entry(breedId(n), FilterControl::Breed, 3, 1, span);
        // A blank breed of 7 to 10 takes the breed chosen elsewhere.
        if (n >= 7 && n <= 10)
            cell = cell.onEnter([self, n](ui::FilterWindow& w) {
                // Only an active condition with a blank entry is filled, so a breed already typed
                // is never replaced.
                if (self->editor_->active(n) && w.text(breedId(n)).trimmed().isEmpty())
                    w.setText(breedId(n), selectionText(self->editor_->defaultBreed()));
            });
        return cell;
    };
    // The tick box uses the bare condition number as its id; display() and focusOn() rely on that
    // when they address it by n.
    ui::FilterLine line{FilterCell::tick(n, selectionText(c.caption)).onClick([self, n](ui::FilterWindow&, bool on) {
        self->ticked(n, on);
    })};
    const int value = valueId(n);
    // A lone breed entry spans columns 1 and 2. When a code goes with it, the breed shrinks to
    // column 1 and the code takes column 2, so the descriptions still line up in column 3.
    switch (c.kind) {
    case ConditionKind::Flock: line.push_back(entry(value, FilterControl::Value, 6, 1, 2).inFigures()); break;
    case ConditionKind::Breed: line.push_back(breed(2)); break;
    case ConditionKind::BreedSystemCode:
        line.push_back(breed(1));
        line.push_back(entry(value, FilterControl::Code, 3, 2));
        break;
    case ConditionKind::SystemCode:
    case ConditionKind::UserCode: line.push_back(entry(value, FilterControl::Code, 3, 1, 2)); break;
    case ConditionKind::BreedingGroup: line.push_back(entry(value, FilterControl::Code, 14, 1, 2)); break;
    case ConditionKind::ProductionGroup:
    case ConditionKind::FeedingGroup: line.push_back(entry(value, FilterControl::Code, 8, 1, 2)); break;
    case ConditionKind::Status:
        line.push_back(FilterCell::checkBox(statusId(n), QString::fromLatin1(kStatusTexts[n - 17]))
                           .at(1, 3)
                           .onToggle([self, n](ui::FilterWindow&, bool on) { self->editor_->setStatus(n, on ? 1 : 0); }));
        break;
    case ConditionKind::LactationNumber:
        line.push_back(entry(value, FilterControl::Value, 6, 1, 2)
                           .inFigures()
                           .onEdit([self](ui::FilterWindow&, const QString& t) {
                               // The outcome of this check on each edit is dropped, so the focus
                               // stays put while the user types. The check that acts on its
                               // outcome runs when the entry is left.
                               self->editor_->checkNumberTyped(22, s(t), true);
                           }));
        break;
    case ConditionKind::EweFamily: line.push_back(entry(value, FilterControl::Value, 25, 1, 3)); break;
    }
    // Room for a description of a few words (a flock's name, "Bought and
    // moved on (trading animal)"); a longer one reads from its start.
    if (n <= 16) line.push_back(FilterCell::display(descriptionId(n)).at(3).roomFor(QString(36, QLatin1Char('n'))));
    return line;
}

// Called before the dialog's own members exist, since its result goes to the base class
// constructor. It may therefore store self in handlers but must not read any member through it.
ui::FilterDefinition AnimalFilterDialog::definition(AnimalFilterDialog* self)
{
    ui::FilterDefinition def;
    def.procedure = std::string(kSelAnimalFiltersProcedure);
    def.caption = QStringLiteral("Select Master Animal Record Filters");
    def.tabs = {QStringLiteral("General"), QStringLiteral("Status")};
    for (int t = 0; t < 2; ++t) {
        ui::FilterBox box;
        box.tab = t;
        box.lines.push_back({ui::FilterCell::label(QStringLiteral("Filter Category")),
                             ui::FilterCell::label(QStringLiteral("Filter Value")).spanning(2)});
        // The first tab takes conditions 1 to 16 and the second takes 17 up to the last, so a
        // condition's number alone decides its tab.
        for (int n = t == 0 ? 1 : 17; n <= (t == 0 ? 16 : static_cast<int>(kFilterConditions)); ++n)
            box.lines.push_back(conditionLine(self, n));
        box.stretchColumn = 3;
        box.keepAtTop = true;
        def.boxes.push_back(std::move(box));
    }
    def.eraseButton = ui::eraseFilterSettings();
    def.enterChecks = true;
    def.display = [self](ui::FilterWindow&) { self->display(); };
    def.run = [self](ui::FilterWindow&) { return self->filter(); };
    def.erase = [self](ui::FilterWindow&) { self->editor_->erase(); };
    return def;
}

AnimalFilterDialog::AnimalFilterDialog(DataContext& ctx, UserPort& port, const AnimalFilter& filter,
                                       std::string_view caller, QWidget* parent)
    : ui::FilterWindow(definition(this), parent), ctx_(ctx), port_(port), result_(filter)
{
    ctx_.GLOBALREQUEST = Request::None;
    ctx_.GLOBALRESPONSE = Response::None;
    // The handlers in the definition reach the filter through editor_, so it has to exist before
    // open() is called.
    editor_ = std::make_unique<AnimalFilterEditor>(ctx_, port_, filter, caller);
    open();
}

AnimalFilterDialog::~AnimalFilterDialog() = default;

// Redraws every control from the editor's state, never from what the controls show. A value typed
// but not passed to the editor is therefore overwritten.
void AnimalFilterDialog::display()
{
    const AnimalFilter& f = editor_->filter();
    for (int n = 1; n <= static_cast<int>(kFilterConditions); ++n) {
        // Conditions count from 1 and the filter's arrays from 0, so condition 22 is held in slot
        // 21.
        const std::size_t i = static_cast<std::size_t>(n - 1);
        const ConditionKind kind = filterCondition(n).kind;
        const bool active = editor_->active(n);
        setTicked(n, editor_->selected(n));
        tick(n)->setEnabled(editor_->checkBoxEnabled(n));
        setShaded(n, !editor_->checkBoxEnabled(n));
        if (breedEntry(n)) {
            setText(breedId(n), selectionText(f.BRDFILVAL[i]));
            setActive(breedId(n), active, n == 2);
        }
        if (valueEntry(n)) {
            QString text;
            // A flock number of 0 means none and shows as blank. For the lactation number 0 is a
            // real value: it shows as 0 while the condition is active and as blank when it is not.
            if (kind == ConditionKind::Flock)
                text = f.SYSFILNUM[i] == 0 ? QString() : QString::number(f.SYSFILNUM[i]);
            else if (kind == ConditionKind::LactationNumber)
                text = active ? QString::number(f.SYSFILNUM[i]) : QString();
            else
                text = selectionText(editor_->code(n));
            // A number the editor refused is shown as it was typed, in place of the stored value,
            // so that the user can correct it.
            if (!editor_->refusedNumber(n).empty()) text = selectionText(editor_->refusedNumber(n));
            setText(valueId(n), text);
            setActive(valueId(n), active, n == 1);
        }
        if (statusBox(n)) {
            setTicked(statusId(n), f.SELFILSTS[i] == 1);
            setActive(statusId(n), active);
        }
        if (descriptionField(n)) setText(descriptionId(n), selectionText(editor_->description(n)));
    }
}

// Turns the editor's focus request into a control id. It falls back to the tick box when the
// condition lacks the control asked for, and a condition number below 1 leaves the focus where it
// is.
void AnimalFilterDialog::focusOn(FilterFocus focus)
{
    if (focus.condition < 1) return;
    const int n = focus.condition;
    int target = n;
    if (focus.control == FilterControl::Breed && breedEntry(n)) target = breedId(n);
    if ((focus.control == FilterControl::Code || focus.control == FilterControl::Value) && valueEntry(n))
        target = valueId(n);
    // A status condition has neither a breed nor a value entry, so a request for anything but its
    // tick box lands on the status box.
    if (focus.control != FilterControl::CheckBox && statusBox(n)) target = statusId(n);
    ui::FilterWindow::focus(target);
}

void AnimalFilterDialog::ticked(int n, bool on)
{
    if (on) {
        FilterFocus focus = editor_->tick(n);
        // Makes focusOn() choose the status box: for condition 17 the target becomes statusId(17)
        // instead of tick box 17.
        if (filterCondition(n).kind == ConditionKind::Status) focus.control = FilterControl::Value;
        // The redraw comes first because display() sets which controls are active, and the entry
        // about to get the focus may have been inactive until now.
        redisplay();
        focusOn(focus);
    } else {
        editor_->untick(n);
        redisplay();
    }
}

// Opens the lookup that fits the condition and passes the chosen record's key to the editor,
// reading it from the table's buffer after the lookup returns. False means that nothing was chosen
// and the editor is unchanged. True means a choice was made, even if the editor then refused it.
bool AnimalFilterDialog::runLookup(int n, FilterControl control)
{
    SelectionLookups& l = selectionLookups();
    const ConditionKind kind = filterCondition(n).kind;
    // Breed is decided by the control, not the kind, because a breed and code condition needs a
    // different lookup for each of its two entries.
    if (control == FilterControl::Breed) {
        if (!callLookup(l.SelFlockBreed, ctx_, this)) return false;
        editor_->chooseBreed(n, ctx_.access<HDATA01B>().rec().BRDCODE);
        return true;
    }
    CheckOutcome o;
    switch (kind) {
    case ConditionKind::Flock:
        if (!callLookup(l.SelFlock, ctx_, this)) return false;
        o = editor_->chooseFlock(ctx_.access<HDATA01A>().rec().HRDNUMB);
        break;
    case ConditionKind::SystemCode:
    case ConditionKind::BreedSystemCode:
        if (!callLookup(l.SelSystemCode, ctx_, this)) return false;
        o = editor_->chooseCode(n, ctx_.access<GDATA02A>().rec().SCNUMBER);
        break;
    case ConditionKind::UserCode:
        if (!callLookup(l.SelUserCode, ctx_, this)) return false;
        o = editor_->chooseCode(n, ctx_.access<GUSER01A>().rec().UCNUMBER);
        break;
    case ConditionKind::BreedingGroup:
        if (!callLookup(l.SelBreedingGroup, ctx_, this)) return false;
        o = editor_->chooseCode(n, ctx_.access<HDATA04A>().rec().GROUPNUMB);
        break;
    case ConditionKind::ProductionGroup:
        if (!callLookup(l.SelProductionGroup, ctx_, this)) return false;
        o = editor_->chooseCode(n, ctx_.access<HDATA06A>().rec().GROUPNUMB);
        break;
    case ConditionKind::FeedingGroup:
        if (!callLookup(l.SelFeedingGroup, ctx_, this)) return false;
        o = editor_->chooseCode(n, ctx_.access<HDATA07A>().rec().GROUPNUMB);
        break;
    case ConditionKind::EweFamily: {
        auto fam = ctx_.access<ADATA01C>();
        // Puts the flock of condition 1 in the buffer before the lookup is called. The chosen
        // family is read back from the same buffer afterwards.
        fam.rec().HRDNUMB = static_cast<std::uint16_t>(editor_->filter().SYSFILNUM[0]);
        if (!callLookup(l.SelEweFamily, ctx_, this)) return false;
        editor_->chooseFamily(fam.rec().CFAMNUMB);
        break;
    }
    // Status conditions and the lactation number have no lookup, so they count as nothing chosen.
    default: return false;
    }
    // A refused choice (an alive status the list does not take) keeps the focus there.
    if (o.result == CheckResult::MoveFocus) focusOn(o.focus);
    return true;
}

// Carries out what the editor decided about an entry. With fromCheck set, a cancelled lookup lets
// the editor say where the focus goes next.
void AnimalFilterDialog::handle(CheckOutcome outcome, bool fromCheck)
{
    switch (outcome.result) {
    case CheckResult::Accepted: redisplay(); break;
    case CheckResult::MoveFocus:
        redisplay();
        focusOn(outcome.focus);
        break;
    case CheckResult::OpenLookup: {
        // The condition and control come from the outcome, so the lookup opened is the one the
        // editor names, not necessarily that of the entry just left.
        const int n = outcome.focus.condition;
        const FilterControl control = outcome.focus.control;
        if (!runLookup(n, control)) {
            if (fromCheck) focusOn(editor_->lookupCancelled(n, control));
        }
        redisplay();
        break;
    }
    }
}

void AnimalFilterDialog::checkEntry(int n, FilterControl control)
{
    if (!editor_->active(n)) return;
    quietly([&] { check(n, control); });
}

// Hands the typed text to the editor's check for this kind of entry and acts on the answer. An
// inactive condition is skipped, so passing through its entries neither validates anything nor
// opens a lookup.
void AnimalFilterDialog::check(int n, FilterControl control)
{
    if (!editor_->active(n)) return;
    CheckOutcome o;
    if (control == FilterControl::Breed && breedEntry(n)) {
        o = editor_->checkBreed(n, s(text(breedId(n))));
    } else if (valueEntry(n)) {
        const QString typed = text(valueId(n));
        // Flock and lactation number are checked under the fixed numbers 1 and 22, so these two
        // kinds must keep those places in the condition table.
        switch (filterCondition(n).kind) {
        case ConditionKind::Flock: o = editor_->checkNumberTyped(1, s(typed)); break;
        case ConditionKind::EweFamily: o = editor_->checkFamily(s(typed)); break;
        case ConditionKind::LactationNumber: o = editor_->checkNumberTyped(22, s(typed)); break;
        default: o = editor_->checkCode(n, s(typed)); break;
        }
    }
    handle(o, true);
}

void AnimalFilterDialog::lookupKey(int n, FilterControl control)
{
    if (!editor_->active(n)) return;
    quietly([&] { lookup(n, control); });
}

// The editor may refuse the lookup and send the focus elsewhere instead. Unlike in handle(),
// cancelling here does not call lookupCancelled(), so the entry stays as the editor has it.
void AnimalFilterDialog::lookup(int n, FilterControl control)
{
    if (!editor_->active(n)) return;
    const CheckOutcome o = editor_->prepareLookup(n, control);
    if (o.result == CheckResult::OpenLookup)
        runLookup(n, control);
    else if (o.result == CheckResult::MoveFocus)
        focusOn(o.focus);
    redisplay();
    // The focus is set once more because the redraw in between sets again which controls are
    // active.
    if (o.result == CheckResult::MoveFocus) focusOn(o.focus);
}

bool AnimalFilterDialog::filter()
{
    // accept() returns the place to mend when the filter cannot be taken as it stands. In that
    // case result_ keeps its earlier value, which at first is the filter passed to the
    // constructor.
    if (const std::optional<FilterFocus> mend = editor_->accept()) {
        focusOn(*mend);
        return false;
    }
    result_ = editor_->filter();
    return true;
}

namespace {

// The user whose filters are read and written: the one logged in at that
// moment, so that a list opened before logging on again keeps the filter of
// the user who confirms it.
std::string filterUser()
{
    return std::string(clip(dict::GBL.CURRENTLOGIN));
}

}  // namespace

// Makes the three callbacks a list needs: edit the filter, tell whether anything is selected, and
// give the browse conditions. They share one AnimalFilter with the caller, so an edit shows in all
// of them at once. The context and port are held by reference and must outlive the returned
// object.
ui::ListFilter keptAnimalFilter(DataContext& ctx, UserPort& port, std::string filterType,
                                std::shared_ptr<AnimalFilter> filter, std::string procedure)
{
    const bool kept = keepsSavedFilter(filterType);
    // A saved filter is loaded once, here, and replaces what the caller passed in. If none is
    // found, the caller's values stand.
    if (kept)
        if (std::optional<AnimalFilter> saved = loadSavedFilter(ctx, filterUser(), filterType)) *filter = *saved;
    return ui::ListFilter{
        [&ctx, &port, filterType, filter, procedure, kept](QWidget* parent) {
            // Editing a copy leaves the shared filter as it was when the user cancels.
            AnimalFilter edited = *filter;
            if (SelAnimalFilters(ctx, port, edited, procedure, parent) != 1) return false;
            if (kept) saveFilter(ctx, filterUser(), filterType, edited, procedure);
            *filter = edited;
            return true;
        },
        [filter] { return filter->anySelected(); },
        [filter] {
            std::vector<ui::BrowseCondition> conditions;
            // Each term becomes one equality test, so a filter without terms gives an empty list
            // of conditions.
            for (const FilterTerm& t : filterTerms(*filter)) conditions.emplace_back(t.field, ui::Compare::Equal, t.value);
            return conditions;
        }};
}

// Runs the dialog modally and returns 1 when it was accepted, 0 otherwise. On 0 the caller's
// filter is left untouched.
std::uint8_t SelAnimalFilters(DataContext& ctx, UserPort& port, AnimalFilter& filter, std::string_view caller,
                              QWidget* parent)
{
    AnimalFilterDialog dialog(ctx, port, filter, caller, parent);
    if (dialog.runModal() != QDialog::Accepted) return 0;
    filter = dialog.chosenFilter();
    return 1;
}

}  // namespace vlk::common
