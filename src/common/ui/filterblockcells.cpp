/*
 * Connects the cells of a filter window to the rules that govern the filter block. An event in a
 * cell goes to the editor, which changes the block and answers with an outcome; `follow` then
 * carries that out as a lookup, a warning, a redraw and a move of the focus. `display` copies the
 * block into the cells, and `take` copies the lactation limits back. The code row cells do the
 * same for a single system code, with a choice of their own in place of the editor.
 */
#include "common/ui/filterblockcells.h"

#include <algorithm>

#include "common/codes/codes.h"
#include "common/ui/breedinggroupwindow.h"
#include "common/ui/codelookups.h"
#include "common/ui/flocklookups.h"
#include "common/ui/ticklistwindows.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/HDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/globals.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/userport.h"
#include "ui/lookupdefinition.h"

namespace vlk::common {

using namespace vlk::dict;
using ui::FilterCell;
using ui::FilterWindow;

namespace {

// Trims a stored text and converts it from UTF-8 for a cell.
QString shown(std::string_view text)
{
    const std::string_view t = trimmed(text);
    return QString::fromUtf8(t.data(), static_cast<int>(t.size()));
}

// An empty cell counts as 0, and a number too large for 16 bits is held at 65535 and does not
// wrap: 70000 gives 65535, where a bare cast would give 4464.
std::uint16_t numberIn(const FilterWindow& w, int id)
{
    return static_cast<std::uint16_t>(std::min<std::int64_t>(w.number(id).value_or(0), 0xFFFF));
}

// The tick ids follow kBlockFlockTick in the order of the BlockRow values, so both have to keep
// the same order when a row is added.
int tickOf(BlockRow row)
{
    return kBlockFlockTick + static_cast<int>(row);
}

}  // namespace

// Translates the editor's name for a control into the window's cell id. None gives -1, which is no
// cell; `follow` tests for None before it asks.
int blockCellOf(BlockControl control)
{
    switch (control) {
    case BlockControl::FlockTick: return kBlockFlockTick;
    case BlockControl::FlockNumber: return kBlockFlockNumber;
    case BlockControl::BreedCode: return kBlockBreedCode;
    case BlockControl::MinLactation: return kBlockMinLactation;
    case BlockControl::MaxLactation: return kBlockMaxLactation;
    case BlockControl::GenderCode: return kBlockGenderCode;
    case BlockControl::BreedTick: return kBlockBreedTick;
    case BlockControl::GenderTick: return kBlockGenderTick;
    case BlockControl::None: break;
    }
    return -1;
}

ui::FilterLine FilterBlockCells::tick(BlockRow row, QString caption, QString tip)
{
    // The handlers here and below capture `this`, so this object has to stay in place for as long
    // as the window can call them.
    return {FilterCell::tick(tickOf(row), std::move(caption)).tipped(std::move(tip)).onClick(
        [this, row](FilterWindow& w, bool on) { ticked(w, row, on); })};
}

ui::FilterLine FilterBlockCells::entries(BlockRow row, QString prompt, QString tip)
{
    // Makes a leave handler from one of the editor's rules that take a text. The cell is read when
    // the handler runs, not when it is made. The flock row has a handler of its own because its
    // rule takes a number.
    const auto follows = [this](BlockOutcome (FilterBlockEditor::*rule)(std::string_view), int id, BlockRow lookup) {
        return [this, rule, id, lookup](FilterWindow& w) {
            follow(w, (editor_.*rule)(w.text(id).toStdString()), lookup);
        };
    };
    switch (row) {
    case BlockRow::Flock:
        return {FilterCell::label(std::move(prompt)),
                FilterCell::entry(kBlockFlockNumber, 5)
                    .through("@n_5B")
                    .holding(0, 65535)
                    .tipped(std::move(tip))
                    .onLeave([this](FilterWindow& w) { follow(w, editor_.leaveFlock(numberIn(w, kBlockFlockNumber)), BlockRow::Flock); })
                    .onLookup([this](FilterWindow& w) { openLookup(w, BlockRow::Flock); }),
                FilterCell::display(kBlockFlockName).roomFor(QString(40, QLatin1Char('W')))};
    case BlockRow::Breed:
        // The breed lookup asks the editor first, and the outcome decides whether a list opens.
        // The flock and gender rows open theirs directly.
        return {FilterCell::label(std::move(prompt)),
                FilterCell::entry(kBlockBreedCode, 3)
                    .inCapitals()
                    .tipped(std::move(tip))
                    .onLeave(follows(&FilterBlockEditor::leaveBreed, kBlockBreedCode, BlockRow::Breed))
                    .onLookup([this](FilterWindow& w) { follow(w, editor_.lookupBreed(), BlockRow::Breed); }),
                FilterCell::display(kBlockBreedName).roomFor(QString(50, QLatin1Char('W')))
                    .tipped(QStringLiteral("Breed name/description"))};
    case BlockRow::Gender:
        return {FilterCell::label(std::move(prompt)),
                FilterCell::entry(kBlockGenderCode, 3)
                    .inCapitals()
                    .tipped(std::move(tip))
                    .onLeave(follows(&FilterBlockEditor::leaveGender, kBlockGenderCode, BlockRow::Gender))
                    .onLookup([this](FilterWindow& w) { openLookup(w, BlockRow::Gender); }),
                FilterCell::display(kBlockGenderName).roomFor(QString(40, QLatin1Char('W')))};
    // The lactation row gets its entries from lactationLines and the group rows have only a tick,
    // so there is nothing to build for them here.
    default: break;
    }
    return {};
}

std::vector<ui::FilterLine> FilterBlockCells::lactationLines()
{
    ui::FilterLine minimum = {FilterCell::label(QStringLiteral("Minimum .:")),
                              FilterCell::entry(kBlockMinLactation, 5)
                                  .through("@n5")
                                  .tipped(QStringLiteral("Minimum Lactation Number"))
                                  .onLeave([this](FilterWindow& w) {
                                      // Both limits are stored before the check, so the editor
                                      // judges the pair now on the screen and not an older one.
                                      editor_.setLactation(numberIn(w, kBlockMinLactation),
                                                           numberIn(w, kBlockMaxLactation));
                                      const BlockOutcome checked =
                                          editor_.leaveMinLactation(numberIn(w, kBlockMinLactation));
                                      // Without a warning nothing is redrawn and the focus goes on
                                      // to where the user sent it.
                                      if (!checked.warning.empty()) follow(w, checked, BlockRow::Lactation);
                                  })};
    ui::FilterLine maximum = {FilterCell::label(QStringLiteral("Maximum .:")),
                              FilterCell::entry(kBlockMaxLactation, 5)
                                  .through("@n5")
                                  .tipped(QStringLiteral("Maximum Lactation Number"))
                                  .onEnter([this](FilterWindow& w) {
                                      // The limits are stored first because entering the maximum
                                      // may change it, depending on them. The result is then
                                      // written back to the cell.
                                      editor_.setLactation(numberIn(w, kBlockMinLactation),
                                                           numberIn(w, kBlockMaxLactation));
                                      editor_.enterMaxLactation();
                                      w.setNumber(kBlockMaxLactation, editor_.block().maxLactation);
                                  })
                                  .onLeave([this](FilterWindow& w) {
                                      follow(w, editor_.leaveMaxLactation(numberIn(w, kBlockMaxLactation)),
                                             BlockRow::Lactation);
                                  })};
    return {std::move(minimum), std::move(maximum)};
}

// Redraws the cells from the block. A window may use only some of the rows, so each group of cells
// is tested for its first control before it is touched.
void FilterBlockCells::display(FilterWindow& w)
{
    const FilterBlock& b = editor_.block();
    const std::pair<BlockRow, bool> ticks[] = {
        {BlockRow::Flock, b.flock},
        {BlockRow::Breed, b.breed},
        {BlockRow::Lactation, b.lactation},
        {BlockRow::Gender, b.gender},
        {BlockRow::BreedingGroups, b.groups.breedingGroups},
        {BlockRow::ProductionGroups, b.groups.productionGroups},
        {BlockRow::FeedingGroups, b.groups.feedingGroups},
        {BlockRow::WhereIsAnimal, b.groups.whereIsAnimal}};
    for (const auto& [row, on] : ticks)
        if (w.control(tickOf(row))) w.setTicked(tickOf(row), on);
    if (w.control(kBlockFlockNumber)) {
        // An unticked flock row shows 0 and no name, although the block may still hold a flock.
        w.setNumber(kBlockFlockNumber, b.flock ? b.flockNumber : 0);
        w.setText(kBlockFlockName, b.flock ? shown(b.flockName) : QString());
        w.setActive(kBlockFlockNumber, b.flock, editor_.required(BlockControl::FlockNumber));
    }
    if (w.control(kBlockBreedCode)) {
        // The breed is drawn from the block whether or not the row is ticked, so it is the editor
        // that has to clear it.
        w.setText(kBlockBreedCode, shown(b.breedCode));
        w.setText(kBlockBreedName, shown(b.breedName));
        w.setActive(kBlockBreedCode, b.breed, b.breed);
    }
    if (w.control(kBlockMinLactation)) {
        // Written as text so that an unticked row is blank, while a ticked one with the limit 0
        // shows "0".
        w.setText(kBlockMinLactation, b.lactation ? QString::number(b.minLactation) : QString());
        w.setText(kBlockMaxLactation, b.lactation ? QString::number(b.maxLactation) : QString());
        w.setActive(kBlockMinLactation, b.lactation);
        w.setActive(kBlockMaxLactation, b.lactation);
    }
    if (w.control(kBlockGenderCode)) {
        w.setText(kBlockGenderCode, shown(b.genderCode.code));
        w.setText(kBlockGenderName, shown(b.genderCode.description));
        w.setActive(kBlockGenderCode, b.gender, b.gender);
    }
}

void FilterBlockCells::take(const FilterWindow& w)
{
    // Skipped while the row is unticked: its cells are blank then and would be read as 0, which
    // would overwrite the limits in the block.
    if (w.control(kBlockMinLactation) && editor_.block().lactation)
        editor_.setLactation(numberIn(w, kBlockMinLactation), numberIn(w, kBlockMaxLactation));
}

bool FilterBlockCells::compileAllowed(FilterWindow& w)
{
    // Stores what the lactation cells hold now before asking for a refusal, so limits that were
    // typed but not yet stored are judged too.
    take(w);
    const auto refused = editor_.compileRefusal();
    if (!refused) return true;
    // The refusal is carried out like any other outcome, so its warning is shown and the focus
    // goes to the control it names.
    follow(w, *refused, BlockRow::Lactation);
    return false;
}

void FilterBlockCells::follow(FilterWindow& w, const BlockOutcome& outcome, BlockRow lookup)
{
    // Opening a lookup ends this call at once. openLookup calls `follow` again with the result,
    // and that second call does the redraw.
    if (outcome.then == BlockOutcome::Then::OpenLookup) {
        openLookup(w, lookup);
        return;
    }
    if (!outcome.warning.empty())
        ctx_.errors().port().message(outcome.warning, "Warning", Icon::Exclamation, Button::Ok);
    // The window's callback, if one is set, runs after the block has changed and before the
    // redraw.
    if (changed) changed(w);
    w.redisplay();
    // The focus moves last, once the redraw has made the controls active or inactive to suit the
    // block.
    if (outcome.focus != BlockControl::None) w.focus(blockCellOf(outcome.focus));
}

// Runs the list of one row and passes the answer to the editor, which has a rule for a choice and
// another for a cancel. An empty outcome passed to `follow` means no warning and no move of the
// focus, just a redraw.
void FilterBlockCells::openLookup(FilterWindow& w, BlockRow row)
{
    switch (row) {
    case BlockRow::Flock:
        if (const auto chosen = ui::choose<HDATA01A>(ui::callFrom(ctx_, &w), SelFlock(), &w)) {
            editor_.chooseFlock(chosen->HRDNUMB, chosen->HERDNAME);
            follow(w, {}, row);
        } else {
            follow(w, editor_.flockLookupCancelled(), row);
        }
        return;
    case BlockRow::Breed:
        // The editor decides where breeds come from: the whole breed table, or only the breeds of
        // the block's flock. Choice and cancel are handled alike for both.
        if (editor_.breedFromAllBreeds()) {
            if (const auto chosen = ui::choose<GDATA01A>(ui::callFrom(ctx_, &w), SelBreedCode(), &w)) {
                editor_.chooseBreed(chosen->BRDCODE);
                follow(w, {}, row);
            } else {
                follow(w, editor_.breedLookupCancelled(), row);
            }
            return;
        }
        if (const auto chosen = chooseFlockBreed(ctx_, editor_.block().flockNumber, &w)) {
            editor_.chooseBreed(chosen->BRDCODE);
            follow(w, {}, row);
        } else {
            follow(w, editor_.breedLookupCancelled(), row);
        }
        return;
    case BlockRow::Gender:
        // Gender codes are the system codes of category GENC stored with breed "000". The texts
        // are clipped before they reach the editor, so the choice holds no padding.
        if (const auto chosen =
                ui::choose<GDATA02A>(ui::callFrom(ctx_, &w, systemCodesOf("GENC", "000")), SelSystemCode(), &w))
            follow(w,
                   editor_.chooseGender({std::string(clip(chosen->SYSCODE)), chosen->SCNUMBER,
                                         std::string(clip(chosen->SCDESCRIP))}),
                   row);
        else
            follow(w, editor_.genderLookupCancelled(), row);
        return;
    // The other rows have no lookup here, so an outcome passed on with one of them opens nothing.
    default: return;
    }
}

// The first four rows are decided by the editor's rules. The group rows set their flag in the
// block directly, and open their selection window only when they are ticked on.
void FilterBlockCells::ticked(FilterWindow& w, BlockRow row, bool on)
{
    FilterBlock& b = editor_.block();
    // Marks just the row that was ticked, so that only this group's choice is taken over below and
    // the choices of the other groups stay as they are.
    GroupCriteria which;
    switch (row) {
    case BlockRow::Flock: follow(w, editor_.tickFlock(on), row); return;
    case BlockRow::Breed: follow(w, editor_.tickBreed(on), row); return;
    case BlockRow::Lactation: follow(w, editor_.tickLactation(on), row); return;
    case BlockRow::Gender: follow(w, editor_.tickGender(on), row); return;
    case BlockRow::BreedingGroups:
        // Sets the flag in the block and in `which` together; the other group rows do likewise.
        b.groups.breedingGroups = which.breedingGroups = on;
        if (on) SelMultipleBreedingGroups(ctx_, {}, &w);
        break;
    case BlockRow::ProductionGroups:
        b.groups.productionGroups = which.productionGroups = on;
        if (on) SelMultipleProductionGroups(ctx_, std::nullopt, {}, {}, &w);
        break;
    case BlockRow::FeedingGroups:
        b.groups.feedingGroups = which.feedingGroups = on;
        if (on) SelMultipleFeedingGroups(ctx_, {}, {}, &w);
        break;
    case BlockRow::WhereIsAnimal:
        b.groups.whereIsAnimal = which.whereIsAnimal = on;
        if (on) SelMultipleWhereIsAnimal(ctx_, &w);
        break;
    }
    // The window keeps what was chosen: the queues only hand it over.
    if (on) b.chosen.take(which);
    w.redisplay();
}

// Unticking forgets the choice, so ticking again starts with an empty entry. The focus is set
// after the redraw, which is what makes the entry active.
ui::FilterLine CodeRowCells::tick(QString caption, QString tip)
{
    return {FilterCell::tick(tick_, std::move(caption)).tipped(std::move(tip)).onClick([this](FilterWindow& w, bool ticked) {
        on = ticked;
        if (!ticked) choice = {};
        w.redisplay();
        if (ticked) w.focus(entry_);
    })};
}

ui::FilterLine CodeRowCells::entries(QString prompt, QString tip)
{
    return {FilterCell::label(std::move(prompt)),
            FilterCell::entry(entry_, 3)
                .inCapitals()
                .tipped(std::move(tip))
                .onLeave([this](FilterWindow& w) {
                    // The typed code is stored before the search, so it stays in the choice when
                    // nothing is found and the list has to be opened.
                    choice.code = codeAsLookedUp(w.text(entry_).toStdString());
                    // Sets the global category and breed to the codes being searched. They are not
                    // put back afterwards.
                    GBL.CATEGORY = category_;
                    GBL.BRDCODE = "000";
                    if (const auto found = findCodeChoice(ctx_, category_, choice.code)) {
                        choice = *found;
                        w.redisplay();
                        return;
                    }
                    lookup(w);
                })
                .onLookup([this](FilterWindow& w) { lookup(w); }),
            FilterCell::display(description_).roomFor(QString(40, QLatin1Char('W')))};
}

// Draws the row from `on` and `choice`; a ticked entry is active and required at once.
void CodeRowCells::display(FilterWindow& w) const
{
    w.setTicked(tick_, on);
    w.setText(entry_, shown(choice.code));
    w.setText(description_, shown(choice.description));
    w.setActive(entry_, on, on);
}

// Asks whether the ticked row still lacks a known code. If so, it shows the reason, puts the focus
// in the entry and returns false, so the caller can stop.
bool CodeRowCells::compileAllowed(FilterWindow& w, std::string_view entryName)
{
    const auto refused = unknownCodeRefusal(on, choice, entryName);
    if (!refused) return true;
    ctx_.errors().port().message(*refused, "Warning", Icon::Exclamation, Button::Ok);
    w.focus(entry_);
    return false;
}

// Opens the list of this row's category for breed "000". A choice replaces code, number and
// description together, so the three belong to the same record.
void CodeRowCells::lookup(FilterWindow& w)
{
    if (const auto chosen =
            ui::choose<GDATA02A>(ui::callFrom(ctx_, &w, systemCodesOf(category_, "000")), SelSystemCode(), &w)) {
        choice = {std::string(clip(chosen->SYSCODE)), chosen->SCNUMBER, std::string(clip(chosen->SCDESCRIP))};
        w.redisplay();
        return;
    }
    // After a cancel the code stays for the user to correct, but number and description are
    // cleared, since they may belong to an earlier choice.
    choice.number = 0;
    choice.description.clear();
    w.redisplay();
    w.focus(entry_);
}

}  // namespace vlk::common
