/*
 * Keeps the working copy of the embryo stock filter while the user edits it. Ticks switch a filter
 * on or off, and the accept, choose and set methods supply its values. Animals and codes live in
 * entries of their own, and their record numbers are copied into filters_ after a change, because
 * the list is built from filters_ alone. The locality is kept apart until build writes it, with
 * its flag, into both filters_ and the caller's choice.
 */
#include "embryo/stockfilter.h"

#include <numeric>

#include "runtime/fixedstring.h"

namespace vlk::embryo {

// Counts flags, not their values: 1, 5 and nine zeros give 2. The locality flag counts like the
// others.
int StockFilterChoice::count() const
{
    return std::accumulate(flags.begin(), flags.end(), 0, [](int n, std::uint8_t f) { return n + (f != 0 ? 1 : 0); });
}

// The flag set below has to agree with the initial locality_ of 'N'.
StockFilterEditor::StockFilterEditor(StockFilterChoice callers) : callers_(callers)
{
    // Whatever the browse held, the window starts on the stock not transferred.
    filters_.flags[0] = 1;
}

void StockFilterEditor::tick(int n, bool on)
{
    // Tick n sits at index n - 1, so 1 to 11 are valid; at() throws for anything else, 0 included,
    // as it wraps to a huge index.
    filters_.flags.at(static_cast<std::size_t>(n - 1)) = on ? 1 : 0;
    switch (n) {
        case LocalityTick:
            // Unticked means all stock. Ticking turns 'A' into 'N' but leaves a locality already
            // picked, so 'T' survives a repeated tick.
            if (!on) locality_ = 'A';
            else if (locality_ == 'A') locality_ = 'N';
            return;
        case SurrogateTick:
        case DamTick:
        case SireTick:
            if (!on) animalOf(n) = {};
            break;
        case CategoryTick:
            if (!on) filters_.category.clear();
            break;
        case QualityTypeTick:
        case QualityGradeTick:
        case StatusTick:
            if (!on) codeOf(n) = {};
            break;
        case FlaskTick:
            if (!on) filters_.flask.clear(), filters_.canister.clear();
            break;
        case FlushDatesTick:
            if (!on) filters_.flushFrom = filters_.flushTo = Date();
            break;
        case TransferDatesTick:
            if (!on) filters_.transferFrom = filters_.transferTo = Date();
            break;
    }
    // The cases above may have emptied an entry, whose number still stands in filters_ until this
    // copy.
    keepNumbers();
}

// The locality flag is left alone here; build derives it from locality_.
void StockFilterEditor::choose(char locality)
{
    locality_ = locality;
}

// A tick other than surrogate or dam gets the sire's entry, so callers pass only the three animal
// ticks.
AnimalEntry& StockFilterEditor::animalOf(int tick)
{
    return tick == SurrogateTick ? surrogate_ : tick == DamTick ? dam_ : sire_;
}

CodeEntry& StockFilterEditor::codeOf(int tick)
{
    return tick == QualityTypeTick ? type_ : tick == QualityGradeTick ? grade_ : status_;
}

// The order must match codeOf, or an entry would be looked up in another entry's code category.
std::string_view StockFilterEditor::categoryOf(int tick)
{
    return tick == QualityTypeTick ? "EQTC" : tick == QualityGradeTick ? "EQGC" : "EMSC";
}

void StockFilterEditor::keepNumbers()
{
    filters_.surrogateDam = surrogate_.number;
    filters_.biologicalDam = dam_.number;
    filters_.sire = sire_.number;
    filters_.qualityType = type_.number;
    filters_.qualityGrade = grade_.number;
    filters_.status = status_.number;
}

namespace {

const AnimalRule& ruleOf(int tick)
{
    return tick == SurrogateTick ? SurrogateDamRule : tick == DamTick ? BiologicalDamRule : BiologicalSireRule;
}

}  // namespace

EntryOutcome StockFilterEditor::acceptAnimal(DataContext& ctx, int tick, std::string_view typed, UserPort& port)
{
    // The numbers are copied whatever the outcome, so filters_ agrees with the entry after a
    // refusal too.
    const EntryOutcome out = embryo::acceptAnimal(ctx, animalOf(tick), typed, ticked(tick), ruleOf(tick), port);
    keepNumbers();
    return out;
}

EntryOutcome StockFilterEditor::chooseAnimal(DataContext& ctx, int tick, std::uint32_t animal, UserPort& port)
{
    const EntryOutcome out = embryo::chooseAnimal(ctx, animalOf(tick), animal, ruleOf(tick), port);
    keepNumbers();
    return out;
}

void StockFilterEditor::animalLookupCancelled(int tick)
{
    embryo::animalLookupCancelled(animalOf(tick));
    keepNumbers();
}

EntryOutcome StockFilterEditor::acceptCode(DataContext& ctx, int tick, std::string_view typed)
{
    // The grade is looked up as typed; type and status take "000" for a blank.
    const EntryOutcome out = embryo::acceptCode(ctx, codeOf(tick), typed, categoryOf(tick), tick != QualityGradeTick);
    keepNumbers();
    return out;
}

void StockFilterEditor::chooseCode(int tick, std::uint16_t number, std::string_view code, std::string_view description)
{
    embryo::chooseCode(codeOf(tick), number, code, description);
    keepNumbers();
}

void StockFilterEditor::codeLookupCancelled(int tick)
{
    embryo::codeLookupCancelled(codeOf(tick));
    keepNumbers();
}

// Trimmed first, then cut to two characters: "ABC" is kept as "AB".
void StockFilterEditor::setCategory(std::string_view typed)
{
    filters_.category = std::string(trimmed(typed).substr(0, 2));
}

void StockFilterEditor::setFlask(std::string_view typed)
{
    filters_.flask = std::string(trimmed(typed).substr(0, 10));
}

void StockFilterEditor::setCanister(std::string_view typed)
{
    filters_.canister = std::string(trimmed(typed).substr(0, 3));
}

// Stores one end of a date range and returns the field to go back to, or None when accepted. The
// end is checked together with the stored start, so entering an end can send the focus back to the
// start.
StockFilterField StockFilterEditor::acceptDate(StockFilterField field, Date date, UserPort& port, Date today)
{
    const bool flushing = field == StockFilterField::FlushFrom || field == StockFilterField::FlushTo;
    Date& from = flushing ? filters_.flushFrom : filters_.transferFrom;
    Date& to = flushing ? filters_.flushTo : filters_.transferTo;
    const RangeTexts& texts = flushing ? FlushingRange : TransferRange;
    const StockFilterField start = flushing ? StockFilterField::FlushFrom : StockFilterField::TransferFrom;
    const StockFilterField end = flushing ? StockFilterField::FlushTo : StockFilterField::TransferTo;
    if (field == start) {
        from = date;
        return checkRangeStart(from, texts, port, today) == RangeEnd::None ? StockFilterField::None : start;
    }
    to = date;
    switch (checkRangeEnd(from, to, texts, port, today)) {
        case RangeEnd::None: return StockFilterField::None;
        case RangeEnd::From: return start;
        case RangeEnd::To: return end;
    }
    return StockFilterField::None;
}

// The choice is filled in before the list is built, so it is set whatever row count comes back.
// With locality 'T' the first flag becomes 1, with 'A' it becomes 0.
std::int64_t StockFilterEditor::build(DataContext& ctx, StockFilterChoice& choice)
{
    filters_.flags[0] = locality_ != 'A' ? 1 : 0;
    filters_.locality = locality_;
    keepNumbers();
    choice.locality = locality_;
    choice.flags = filters_.flags;
    return BldEmbryoStockTable(ctx, &filters_);
}

}  // namespace vlk::embryo
