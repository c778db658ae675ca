/*
 * Two modal windows work together to choose a set of animals. In the criteria window the handlers
 * change c_, redisplay() paints the controls from it, and compile() hands it to the compile
 * function on a worker. The tick-list shows work table 9 and opens the criteria window from its
 * Compile button. When it is accepted it marks the ticked animals, gathers them and then answers
 * through the port. Both windows depend on the context's table buffers and on global records, so a
 * lookup's result has to be read from the buffer after the call and before the buffer is used
 * again.
 */
#include "common/ui/multianimalwindows.h"
#include "ui/icons.h"

#include <algorithm>
#include <climits>
#include <vector>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "common/selection/tickwrites.h"
#include "common/ui/selectionhooks.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB09.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/inifile.h"
#include "runtime/workerprogress.h"
#include "runtime/writescope.h"
#include "ui/browseview.h"
#include "ui/listdefinition.h"
#include "ui/focushighlight.h"
#include "ui/windowthreadport.h"

namespace vlk::common {

using namespace vlk::dict;

namespace {

constexpr std::string_view kCriteria = "CmpMultiAnimalSelectionList";
constexpr std::string_view kTickList = "SelMultipleAnimalRecords";

// The length is passed because a string_view need not end in a null character.
QString q(std::string_view s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }

void installHighlight(ui::ProcedureDialog& window)
{
    window.procedure().highlightFocus().SetTouchKeyboard(false, false);
}

// The list over work table 9; the status marks and the tick are drawn in the
// columns of FERTSTATUS, PREGSTATUS and SELECTED from the values carried.
ui::TickListSetup tickSetup(std::string_view gender, QWidget* parent)
{
    ui::TickListSetup setup;
    setup.table = &WRKTAB09::decl();
    setup.procedure = std::string(kTickList);
    setup.caption = q(selMultipleAnimalCaption(gender));
    setup.listTip = QStringLiteral("Browsing Animal Records");
    // The tick first: the columns after it are wider together than a
    // 1366-wide screen, and what the user ticks stays in sight however far
    // the list is scrolled sideways.
    setup.format =
        "14C|FM~Sel~[60L(2)|M~Animal~@s14@60L(2)|M~Sire~@s14@60L(2)|M~Dam~@s14@]|M~Identity Numbers~"
        "[14R(2)|M~No~@n_6@]|M~Flk~[14R(2)|M~No~@n2@]|M~Lac~[12C|M~S~]|M~F~[12C|M~S~]|M~P~"
        "[16L(2)|M~Cde~@s3@]|M~Brd~24L(2)|M~Age~@s5@[14R(2)|M~Sibl~@n1b@]|M~Brt~"
        "[56L(2)|M~Group~@s14@]|M~Breeding~[36L(2)|M~Group~@s8@]|M~Production~[36L(2)|M~Group~@s8@]|M~Feeding~"
        "18L(2)|M~WisA~@s3@[26R(2)|M~Mass~@n5.1b@28R(2)|M~ADA~@n-7@28R(2)|M~ADG~@n-7@]|M~Latest Weight~"
        "[18R(2)|M~Score~@n3.1b@]|M~Cond~";
    using F = ui::ListField;
    // The first nineteen entries match the columns of the format from left to right, so a column
    // moved or added there needs the same change here. FERTSTATUS and PREGSTATUS come twice: the
    // drawnFor entry holds the column, and the plain one near the end carries the value the cell
    // provider reads.
    setup.queue = {F::drawnFor(WRK9::SELECTED), WRK9::IDENNUMB, WRK9::SIREIDENNUMB, WRK9::BDAMIDENNUMB, WRK9::FLKNUMB,
                   WRK9::LACTNUMB,  F::drawnFor(WRK9::FERTSTATUS), F::drawnFor(WRK9::PREGSTATUS), WRK9::BRDCODE,
                   WRK9::AGE,       WRK9::NUMBSIBL,     WRK9::BGRP_CODE,    WRK9::PGRP_CODE,
                   WRK9::FGRP_CODE, WRK9::WISA_CODE,    WRK9::WEIGHT,       WRK9::ADA,
                   WRK9::ADG,       WRK9::CONDSCORE,    WRK9::FERTSTATUS,
                   WRK9::PREGSTATUS, WRK9::ANIMNUMB};
    setup.orders = {ui::BrowseOrder{QStringLiteral("Iden Number"), WRK9::IDENNUMBK, ui::LocatorKind::Incremental,
                                    WRK9::IDENNUMB.index}};
    setup.tickField = WRK9::SELECTED;
    setup.buttons.selectOneSecond = true;
    setup.widthDlu = 520;
    setup.heightDlu = 260;
    setup.settingsFile = ui::windowSettingsOf(parent);
    return setup;
}

// A value that is not an integer reads as 0, which the FERTSTATUS column draws as barren and the
// PREGSTATUS column leaves empty.
std::int64_t intValue(const ui::BrowseModel& m, int row, FieldId field)
{
    const SqlValue v = m.value(row, field);
    if (const auto* i = std::get_if<std::int64_t>(&v)) return *i;
    return 0;
}
}  // namespace

// ---- the criteria window

// A tick for each filter the compile may apply.
bool MultiAnimalCriteriaDialog::offers(const CriteriaUse& use, MultiAnimalFilter f)
{
    return std::find(use.filters.begin(), use.filters.end(), f) != use.filters.end();
}

// The use behind the constructor that takes a gender. It offers all nine filters; a use with fewer
// gets fewer controls from the same dialog, and its own compile function is run in place of this
// one.
CriteriaUse MultiAnimalCriteriaDialog::multiAnimalUse()
{
    return CriteriaUse{std::string(kCriteria),
                       QStringLiteral("Compile a Multi-Animal Selection List..."),
                       {FilterFlock, FilterBreed, FilterLactation, FilterGender, FilterFertileActive,
                        FilterBreedingGroups, FilterProductionGroups, FilterFeedingGroups, FilterWhereIsAnimal},
                       [](DataContext& ctx, UserPort& port, const MultiAnimalCriteria& c,
                          const std::function<void(int)>& progress) {
                           return CmpMultiAnimalSelectionList(ctx, port, c, progress);
                       }};
}

ui::FilterBox MultiAnimalCriteriaDialog::optionsBox(MultiAnimalCriteriaDialog* self, const CriteriaUse& use)
{
    using ui::FilterCell;
    ui::FilterBox options;
    options.caption = QStringLiteral(" Filter Options ");
    static constexpr const char* kCaptions[] = {" Flock Number",        " Breed Code",          " Lactation Number",
                                                " Gender",              " Fertile/Active",      " Breeding Group(s)",
                                                " Production Group(s)", " Feeding Group(s)",    " Where-is-Animal"};
    // The index is cast to the filter, so the captions must stay in the order of
    // MultiAnimalFilter: entry 3, Gender, becomes the tick of the filter whose value is 3.
    for (std::size_t i = 0; i < std::size(kCaptions); ++i) {
        const auto f = static_cast<MultiAnimalFilter>(i);
        if (!offers(use, f)) continue;
        options.lines.push_back({FilterCell::tick(tickId(f), QString::fromLatin1(kCaptions[i]))
                                     .onClick([self, f](ui::FilterWindow&, bool on) { self->tickClicked(f, on); })});
    }
    return options;
}

// What the ticked filters take: flock, breed, lactations, gender, and the fertile or active flag.
ui::FilterBox MultiAnimalCriteriaDialog::parametersBox(MultiAnimalCriteriaDialog* self, const CriteriaUse& use)
{
    using ui::FilterCell;
    ui::FilterBox parameters;
    parameters.caption = QStringLiteral(" Filter Parameters ");
    parameters.column = 1;
    parameters.widens = true;
    parameters.stretchColumn = 4;
    // Each handler keeps self and the control's id by value, because it is called long after this
    // function has returned.
    const auto lookup = [self](int id) { return [self, id](ui::FilterWindow& w) { self->lookupKey(w.entry(id)); }; };
    // Builds a line of label, entry and description. Leaving the entry runs the member function
    // passed as `accept`, and the lookup key goes to lookupKey(), which tells the entries apart by
    // their widget.
    const auto code = [&](const char* prompt, int id, int description, void (MultiAnimalCriteriaDialog::*accept)(),
                          int length = 3) {
        return ui::FilterLine{FilterCell::label(QString::fromLatin1(prompt)),
                              FilterCell::entry(id, length)
                                  .onLeave([self, accept](ui::FilterWindow&) { (self->*accept)(); })
                                  .onLookup(lookup(id)),
                              FilterCell::display(description).spanning(3)};
    };
    // A flock number takes every number a flock may have.
    ui::FilterLine flock = code("Flock Number .:", kFlock, kFlockName, &MultiAnimalCriteriaDialog::acceptFlock, 5);
    // Index 1 is the entry, after the label at 0.
    flock[1] = flock[1].inFigures();
    parameters.lines.push_back(std::move(flock));
    parameters.lines.push_back(code("Breed Code .:", kBreed, kBreedName, &MultiAnimalCriteriaDialog::acceptBreed));
    ui::FilterLine lactations = ui::rangeField(QStringLiteral("Minimum .:"), kMinimum, QStringLiteral("Maximum .:"),
                                               kMaximum, 2);
    // The range line alternates label and entry, so 1 is the minimum and 3 the maximum.
    lactations[1] = lactations[1].inFigures();
    lactations[3] = lactations[3]
                        .inFigures()
                        .onLeave([self](ui::FilterWindow&) { self->acceptMaximum(); })
                        .onEnter([](ui::FilterWindow& w) {
                            // An empty maximum takes the minimum.
                            if (w.text(kMaximum).trimmed().toUInt() == 0 && w.text(kMinimum).trimmed().toUInt() != 0)
                                w.setText(kMaximum, w.text(kMinimum));
                        });
    parameters.lines.push_back(std::move(lactations));
    // Without the gender filter the box ends here and has no gender or fertile/active controls;
    // display() stops at the same test so that it does not address them.
    if (!offers(use, FilterGender)) return parameters;
    parameters.lines.push_back(
        code("Gender Code .:", kGender, kGenderDescription, &MultiAnimalCriteriaDialog::acceptGender));
    // Room for the longest of the label's texts, which change with the gender.
    parameters.lines.push_back({FilterCell::label({}, kFertileActiveLabel).roomFor(q(common::fertileActiveLabel("002"))),
                                FilterCell::checkBox(kFertileActive)});
    return parameters;
}

// Called while the base class is being constructed, before the dialog's own members exist. `self`
// may be stored in the callbacks here but must not be read; whatever is needed at this point comes
// from `use`.
ui::FilterDefinition MultiAnimalCriteriaDialog::definition(MultiAnimalCriteriaDialog* self, const CriteriaUse& use)
{
    ui::FilterDefinition def;
    def.procedure = use.procedure;
    def.caption = use.caption;
    def.boxes.push_back(optionsBox(self, use));
    def.boxes.push_back(parametersBox(self, use));
    def.progress = true;
    def.runButton = ui::FilterButton{QStringLiteral("C&ompile"), {}, {}, {}, QStyle::SP_BrowserReload};
    def.firstFocus = tickId(FilterFlock);
    def.display = [self](ui::FilterWindow&) { self->display(); };
    def.run = [self](ui::FilterWindow&) { return self->compile(); };
    // The response follows the dialog's result: Accepted gives Completed, and any other result
    // gives Cancelled.
    def.closing = [self](ui::FilterWindow&, int result) {
        closeMultiAnimalCriteria();
        self->ctx_.GLOBALRESPONSE = result == QDialog::Accepted ? Response::Completed : Response::Cancelled;
    };
    return def;
}

MultiAnimalCriteriaDialog::MultiAnimalCriteriaDialog(DataContext& ctx, UserPort& port, CriteriaUse use,
                                                     QWidget* parent)
    : ui::FilterWindow(definition(this, use), parent), use_(std::move(use)), ctx_(ctx), port_(port)
{
    // Both are reset at the start; the closing callback sets the response again.
    ctx_.GLOBALREQUEST = Request::None;
    ctx_.GLOBALRESPONSE = Response::None;
    // c_ has to be filled before open(), because the display callback paints the controls from it.
    // The base class has already read `use` by the time it is moved into use_.
    c_ = openMultiAnimalCriteria(ctx_, {});
    open();
}

MultiAnimalCriteriaDialog::MultiAnimalCriteriaDialog(DataContext& ctx, UserPort& port, std::string_view gender,
                                                     QWidget* parent)
    : ui::FilterWindow(definition(this, multiAnimalUse()), parent), use_(multiAnimalUse()), ctx_(ctx), port_(port)
{
    ctx_.GLOBALREQUEST = Request::None;
    ctx_.GLOBALRESPONSE = Response::None;
    c_ = openMultiAnimalCriteria(ctx_, gender);
    // A gender fixed by the caller also locks the fertile/active box at first. Unticking that
    // filter lifts this second lock, while the gender itself stays fixed. labelCode_ is the code
    // from which display() words the box's label.
    fertActFixed_ = c_.genderFixed;
    labelCode_ = c_.GENCODE;
    open();
}

void MultiAnimalCriteriaDialog::display()
{
    // A filter the use does not offer has no tick control, so it is skipped.
    for (std::size_t i = 0; i < c_.FILTERS.size(); ++i)
        if (offers(static_cast<MultiAnimalFilter>(i))) setTicked(tickId(static_cast<MultiAnimalFilter>(i)), c_.FILTERS[i] == 1);
    // Flock 0 stands for no flock and shows blank, whereas the lactation limits show a zero as a
    // figure.
    setText(kFlock, c_.FLKNUMB == 0 ? QString() : QString::number(c_.FLKNUMB));
    setText(kFlockName, q(c_.FLKNAME));
    setText(kBreed, q(c_.BRDCODE));
    setText(kBreedName, q(c_.BRDNAME));
    setText(kMinimum, QString::number(c_.MINLACTNUMB));
    setText(kMaximum, QString::number(c_.MAXLACTNUMB));
    setActive(kFlock, c_.ticked(FilterFlock), true);
    setActive(kBreed, c_.ticked(FilterBreed), true);
    setActive(kMinimum, c_.ticked(FilterLactation));
    setActive(kMaximum, c_.ticked(FilterLactation));
    for (const int d : {kFlockName, kBreedName}) setShaded(d, false);
    if (!offers(FilterGender)) return;
    tickBox(FilterGender)->setEnabled(!c_.genderFixed);
    setShaded(tickId(FilterGender), c_.genderFixed);
    setText(kGender, q(c_.GENCODE));
    setText(kGenderDescription, q(c_.GENDESC));
    setTicked(kFertileActive, c_.FERT_ACT == 1);
    setText(kFertileActiveLabel, q(common::fertileActiveLabel(labelCode_)));
    // A gender given by the caller stays fixed.
    setActive(kGender, c_.ticked(FilterGender) && !c_.genderFixed, true);
    setActive(kFertileActive, c_.ticked(FilterFertileActive) && !fertActFixed_);
    setShaded(kGenderDescription, false);
}

// Carries the typed limits and the fertile/active box into c_. Without this a redisplay would
// overwrite them with the older values. Text that is no number gives 0. The flock, breed and
// gender entries are not taken here, as their own leave handlers do that.
void MultiAnimalCriteriaDialog::takeValues()
{
    c_.MINLACTNUMB = static_cast<std::uint16_t>(text(kMinimum).trimmed().toUInt());
    c_.MAXLACTNUMB = static_cast<std::uint16_t>(text(kMaximum).trimmed().toUInt());
    if (offers(FilterFertileActive) && c_.ticked(FilterFertileActive)) c_.FERT_ACT = ticked(kFertileActive) ? 1 : 0;
}

// Saves what was typed, changes c_ for the filter, repaints, and only then moves the focus: the
// entry of a newly ticked filter becomes active in the redisplay, and a disabled widget would not
// take the focus. A focus of -1 leaves it where it is.
void MultiAnimalCriteriaDialog::tickClicked(MultiAnimalFilter f, bool on)
{
    takeValues();
    SelectionLookups& l = selectionLookups();
    int focus = -1;
    if (!on) {
        untickCriterion(c_, f);
        if (f == FilterFertileActive) fertActFixed_ = false;
    } else {
        switch (f) {
        case FilterFlock:
            tickFlock(ctx_, c_);
            focus = kFlock;
            break;
        case FilterBreed:
            // When tickBreed refuses, the focus goes to the flock tick instead, since a breed is
            // chosen among those of a flock.
            if (!tickBreed(ctx_, c_)) {
                focus = tickId(FilterFlock);
                break;
            }
            focus = kBreed;
            break;
        case FilterLactation:
            tickLactation(c_);
            focus = kMinimum;
            break;
        case FilterGender:
            c_.FILTERS[f] = 1;
            focus = kGender;
            break;
        case FilterFertileActive:
            c_.FILTERS[f] = 1;
            focus = kFertileActive;
            break;
        case FilterBreedingGroups:
            // In the four group and place filters the lookup's answer is not looked at: the filter
            // is set beforehand and stays ticked even when the user cancels the lookup.
            c_.FILTERS[f] = 1;
            callLookup(l.SelMultipleBreedingGroups, ctx_, this);
            break;
        case FilterProductionGroups:
            c_.FILTERS[f] = 1;
            callLookup(l.SelMultipleProductionGroups, ctx_, this);
            break;
        case FilterFeedingGroups:
            c_.FILTERS[f] = 1;
            callLookup(l.SelMultipleFeedingGroups, ctx_, this);
            break;
        case FilterWhereIsAnimal:
            c_.FILTERS[f] = 1;
            callLookup(l.SelMultipleWhereIsAnimal, ctx_, this);
            break;
        }
    }
    redisplay();
    if (focus >= 0) control(focus)->setFocus();
}

// Checks the typed flock against the file and falls back on the lookup. A blank or zero entry
// clears the flock without asking. If the lookup is cancelled, the number stays with an empty name
// and the focus returns to the entry.
void MultiAnimalCriteriaDialog::acceptFlock()
{
    if (!c_.ticked(FilterFlock)) return;
    const unsigned typed = text(kFlock).trimmed().toUInt();
    // The cast alone would wrap 65537 round to 1, another flock's number. Anything above 65535 is
    // therefore stored as 0, and the test on `typed` below sends it to the lookup without a fetch.
    c_.FLKNUMB = static_cast<std::uint16_t>(typed <= 0xFFFF ? typed : 0);
    c_.FLKNAME.clear();
    if (typed != 0) {
        auto f = ctx_.access<HDATA01A>();
        f->clear();
        f.rec().HRDNUMB = c_.FLKNUMB;
        // A number no flock can have is a flock not on file.
        if (typed > 0xFFFF || f->fetch(HDHBS::FLKNUMBK) != 0) {
            if (!callLookup(selectionLookups().SelFlock, ctx_, this)) {
                redisplay();
                focus(kFlock);
                return;
            }
        }
        // A successful fetch and a completed lookup both leave the flock in this buffer, so the
        // two paths meet here.
        c_.FLKNUMB = f.rec().HRDNUMB;
        c_.FLKNAME = clip(f.rec().HERDNAME);
    }
    redisplay();
}

// True means the focus has been moved to the flock entry and the caller must stop. On false,
// GBL.FLKNUMB holds the flock, which SelFlockBreed needs to list the right breeds.
bool MultiAnimalCriteriaDialog::sentToFlock()
{
    // A breed is one of the flock's: without a flock the user is sent there first.
    if (c_.FLKNUMB == 0) {
        tickFlock(ctx_, c_);
        redisplay();
        focus(kFlock);
        return true;
    }
    GBL.FLKNUMB = c_.FLKNUMB;
    return false;
}

void MultiAnimalCriteriaDialog::acceptBreed()
{
    if (!c_.ticked(FilterBreed)) return;
    // Cut to three bytes before the blanks are trimmed.
    c_.BRDCODE = std::string(trimmed(text(kBreed).toStdString().substr(0, 3)));
    c_.BRDNAME.clear();
    if (sentToFlock()) return;
    auto b = ctx_.access<HDATA01B>();
    // Cleared first, so that nothing of an earlier record stays beside the two key fields set
    // next.
    b->clear();
    b.rec().HRDNUMB = c_.FLKNUMB;
    b.rec().BRDCODE = c_.BRDCODE;
    // The key is flock and breed together: a code that only another flock has is not found and
    // opens the lookup.
    if (b->fetch(HDHBT::FLKNUMBBRDCODEK) != 0) {
        if (!callLookup(selectionLookups().SelFlockBreed, ctx_, this)) {
            redisplay();
            focus(kBreed);
            return;
        }
        // The breed chosen is in the same buffer, and its code replaces the one typed.
        c_.BRDCODE = clip(b.rec().BRDCODE);
    }
    c_.BRDNAME = GETEXTBREEDNAME(ctx_, c_.BRDCODE);
    redisplay();
}

// A code that is refused opens the system code lookup, and the code chosen there goes through
// acceptGenderCode again, so a typed and a chosen gender are taken over in the same way. Does
// nothing when the caller fixed the gender.
void MultiAnimalCriteriaDialog::acceptGender()
{
    if (!c_.ticked(FilterGender) || c_.genderFixed) return;
    if (!acceptGenderCode(ctx_, c_, text(kGender).toStdString())) {
        if (callLookup(selectionLookups().SelSystemCode, ctx_, this)) {
            acceptGenderCode(ctx_, c_, clip(ctx_.access<GDATA02A>().rec().SYSCODE));
        } else {
            // After a cancel the number and description are dropped, so that they do not describe
            // an earlier code beside the refused one.
            c_.GENNUMB = 0;
            c_.GENDESC.clear();
            redisplay();
            focus(kGender);
            return;
        }
    }
    labelCode_ = c_.GENCODE;
    redisplay();
}

// Starts the lookup that belongs to the entry, provided its filter is ticked; otherwise it does
// nothing. A cancelled lookup returns before c_ is changed and without a redisplay, so the text
// being typed is left standing.
void MultiAnimalCriteriaDialog::lookupKey(QLineEdit* entry)
{
    SelectionLookups& l = selectionLookups();
    if (entry == flockEntry() && c_.ticked(FilterFlock)) {
        if (!callLookup(l.SelFlock, ctx_, this)) return;
        const auto& f = ctx_.access<HDATA01A>().rec();
        c_.FLKNUMB = f.HRDNUMB;
        c_.FLKNAME = clip(f.HERDNAME);
    } else if (entry == breedEntry() && c_.ticked(FilterBreed)) {
        if (sentToFlock()) return;
        if (!callLookup(l.SelFlockBreed, ctx_, this)) return;
        c_.BRDCODE = clip(ctx_.access<HDATA01B>().rec().BRDCODE);
        c_.BRDNAME = GETEXTBREEDNAME(ctx_, c_.BRDCODE);
    } else if (entry == genderEntry() && c_.ticked(FilterGender) && !c_.genderFixed) {
        // Set before the call, because a lookup copies the category and breed from the globals
        // when it opens.
        GBL.CATEGORY = "GENC";
        GBL.BRDCODE = "000";
        if (!callLookup(l.SelSystemCode, ctx_, this)) return;
        const auto& s = ctx_.access<GDATA02A>().rec();
        c_.GENCODE = clip(s.SYSCODE);
        c_.GENNUMB = s.SCNUMBER;
        c_.GENDESC = clip(s.SCDESCRIP);
    } else {
        return;
    }
    redisplay();
}

// Checks the pair on leaving the maximum, the second of the two entries. compile() repeats the
// check, as the minimum can still be changed afterwards.
void MultiAnimalCriteriaDialog::acceptMaximum()
{
    takeValues();
    if (!checkLactationRange(port_, c_, use_.rangeIcon)) focus(kMaximum);
}

// Both refusals come before any work starts: each puts the focus on the entry to correct and
// returns false.
bool MultiAnimalCriteriaDialog::compile()
{
    takeValues();
    if (!checkLactationRange(port_, c_, use_.rangeIcon)) {
        focus(kMinimum);
        return false;
    }
    if (const auto unchosen = unchosenGenderRefusal(c_)) {
        port_.message(*unchosen, "Warning", Icon::Exclamation, Button::Ok);
        focus(kGender);
        return false;
    }
    // The animals are walked on the window's worker, its bar following them
    // and Cancel stopping the walk at the next animal, the compile's rows
    // then rolled back; what the compile tells or asks the user is put to
    // them on the window's thread. A cancel closes the window once the walk
    // has stopped.
    const ui::WaitCursor wait;
    ui::WindowThreadPort onWindow(port_, this);
    bool compiled = false;
    // The lambda refers to locals, and `compiled` is read right after the call, so this relies on
    // runOnWorker returning only once the work has ended. `compiled` starts as false, the answer
    // that stands if the compile never gets to return one.
    runOnWorker(ctx_, [&](DataContext& worker, WorkerProgress& progress) {
        // The work uses the worker's context, not ctx_. A progress call with 0 resets the bar and
        // any other number moves it one step, whatever its size.
        compiled = use_.compile(worker, onWindow, c_, [&progress](int n) { n == 0 ? progress.reset() : progress.step(); });
    });
    return compiled;
}

bool runCmpMultiAnimalSelectionList(DataContext& ctx, UserPort& port, std::string_view gender, QWidget* parent)
{
    MultiAnimalCriteriaDialog dialog(ctx, port, gender, parent);
    return dialog.runModal() == QDialog::Accepted;
}

// ---- the tick-list

MultiAnimalTickList::MultiAnimalTickList(DataContext& ctx, UserPort& port, std::string_view gender, QWidget* parent)
    : ui::TickList(ctx, tickSetup(gender, parent), parent), ctx_(ctx), port_(port), gender_(clip(gender))
{
    // Found by field and not by number, so the marks follow their columns when the format is
    // rearranged.
    const int fertColumn = definition().columnOf(WRK9::FERTSTATUS);
    const int pregColumn = definition().columnOf(WRK9::PREGSTATUS);
    // Matched by closeSelMultipleAnimalRecords in done() when the list is left without a choice.
    openSelMultipleAnimalRecords();

    const QIcon tick = ui::letterMark(QChar('S'), QColor(0, 160, 0));
    const QIcon fertile = ui::letterMark(QChar('F'), QColor(0, 128, 0));
    const QIcon barren = ui::letterMark(QChar('B'), QColor(200, 0, 0));
    // Indexed directly by PREGSTATUS, hence the empty icon in slot 0: a status of 3 draws the M.
    const std::array<QIcon, 6> repro{QIcon(),
                                     ui::letterMark(QChar('P'), QColor(0, 170, 0)),
                                     ui::letterMark(QChar('O'), QColor(0, 80, 220)),
                                     ui::letterMark(QChar('M'), QColor(60, 60, 60)),
                                     ui::letterMark(QChar('R'), QColor(200, 0, 0)),
                                     ui::letterMark(QChar('C'), QColor(240, 220, 0))};
    // The kit's own cells are replaced: the tick column is drawn here as well.
    model().setCellProvider([this, tick, fertile, barren, repro, fertColumn, pregColumn](
                                int row, int column, int role) -> std::optional<QVariant> {
        // Other columns are left to the model. The three drawn ones give an empty display text, so
        // that no raw value appears beside the mark.
        if (column != tickColumn() && column != fertColumn && column != pregColumn) return std::nullopt;
        if (role == Qt::DisplayRole) return QVariant(QString());
        if (role != Qt::DecorationRole) return std::nullopt;
        // Asked by rowid, so a tick stays with its animal when the row moves in the list.
        if (column == tickColumn()) return ticks().isTicked(model().rowid(row)) ? QVariant(tick) : QVariant();
        if (column == fertColumn) {
            const std::int64_t f = intValue(model(), row, WRK9::FERTSTATUS);
            return f == 1 ? QVariant(fertile) : f == 0 ? QVariant(barren) : QVariant();
        }
        const std::int64_t p = intValue(model(), row, WRK9::PREGSTATUS);
        return p >= 1 && p <= 5 ? QVariant(repro[static_cast<std::size_t>(p)]) : QVariant();
    });

    compile_ = new QPushButton(ui::standardIcon(QStyle::SP_BrowserReload), QStringLiteral("Compile"), this);
    // A push button in a dialog is auto-default unless told otherwise, and Enter could then press
    // Compile and replace the list.
    compile_->setAutoDefault(false);
    // The kit's tick buttons are the second item of the window's layout.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout()); box && box->count() > 1) {
        // Index 0 puts Compile before the kit's buttons; the casts skip the insertion if the
        // layout has another shape.
        if (auto* row = qobject_cast<QHBoxLayout*>(box->itemAt(1)->layout())) row->insertWidget(0, compile_);
    }
    connect(compile_, &QPushButton::clicked, this, &MultiAnimalTickList::compile);
    installHighlight(*this);
}

void MultiAnimalTickList::compile()
{
    // New rows replace the old, whose ticks then mean nothing; a cancelled
    // criteria window leaves the rows and their ticks as they were, unless a
    // compile that qualified nothing emptied the table before the cancel.
    const bool compiled = runCmpMultiAnimalSelectionList(ctx_, port_, gender_, this);
    // Setting the same conditions again makes the list read the table afresh, which the row count
    // tested next depends on.
    model().setConditions(model().conditions());
    if (compiled || model().rowCount() == 0) deselectAll();
    browse().setCurrentRow(0);
    browse().table()->setFocus();
}

// The closing work runs once, even if done() is called again. An accepted list is marked, gathered
// and answered; a rejected or cancelled one is closed with nothing chosen. Unless the outcome is
// Completed, SELANIM is emptied, so that the caller does not find an earlier choice in it.
void MultiAnimalTickList::done(int result)
{
    if (!finished_) {
        finished_ = true;
        procedure().setClosing();
        procedure().guard([&] {
            // The ticks are marked and read back on the window's worker
            // under its bar: a list may hold the whole flock. Cancel there
            // stops it, and the window closes with nothing chosen.
            if (result == QDialog::Accepted) {
                // Copied on the window's thread before the worker starts, so the worker does not
                // reach into the list's own ticks.
                const std::vector<std::int64_t> ticked = ticks().inPriorityOrder();
                const bool whole = runOnWorker([&ticked](DataContext& worker, WorkerProgress& progress) {
                    // One step for each tick in each of the two passes, and one more: 300 ticks
                    // make 601. The minimum keeps the figure within an int.
                    progress.cycleAt(static_cast<int>(std::min<std::size_t>(2 * ticked.size() + 1, INT_MAX)));
                    markTickedAnimals(worker, ticked, &progress);
                    gatherSelMultipleAnimalRecords(worker, &progress);
                });
                if (whole) {
                    // Put to the user after the worker has finished, as port_ is used here
                    // directly. The return leaves only the guarded lambda, so the test on outcome_
                    // and the base class's done() still follow.
                    outcome_ = answerSelMultipleAnimalRecords(port_);
                    return;
                }
                // `result` is captured by reference, so the base class below is told of the
                // rejection too.
                result = QDialog::Rejected;
            }
            closeSelMultipleAnimalRecords(ctx_);
        });
        if (outcome_ != Response::Completed) GQU.SELANIM.clear();
    }
    ui::TickList::done(result);
}

Response SelMultipleAnimalRecords(DataContext& ctx, UserPort& port, std::string_view gender, QWidget* parent)
{
    MultiAnimalTickList window(ctx, port, gender, parent);
    window.runModal();
    // The answer is the outcome set in done(), not the dialog's result.
    return window.outcome();
}

}  // namespace vlk::common
