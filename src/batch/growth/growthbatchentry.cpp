/*
 * Turns a typed identity or a tag reader's answer into a row of the growth work table. tagOutcome
 * yields an identity for the row's cell, and findRowAnimal settles an identity on one live animal
 * that is not yet in the batch. fillGrowthRow then copies the animal's particulars,
 * showGrowthAnimal does the same for a row still being typed, and addGrowthRow numbers the
 * finished row and stores it. Of these functions only addGrowthRow opens a write scope.
 */
#include "batch/growth/growthbatchentry.h"

#include <functional>

#include "batch/growth/growthbatch.h"
#include "common/animal/grouphistory.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::batch {

using namespace vlk::dict;

namespace {

constexpr std::string_view kNotFound = "Unable to Read Master Animal record for this Animal";

// The code of a group or user code by its number through the table's alias,
// so no caller's buffer moves; blank when there is none.
template <class Alias, class Number, class Code>
std::string codeOf(DataContext& ctx, KeyId key, Number Alias::Record::*number, Code Alias::Record::*code,
                   std::uint32_t value)
{
    // Number 0 means no group, so the table is not read. A number that is not found gives the same
    // blank, which fillGrowthRow relies on to drop the number as well.
    if (value == 0) return {};
    auto t = ctx.access<Alias>();
    t->clear();
    t.rec().*number = static_cast<Number>(value);
    if (t->fetch(key) != 0) return {};
    return std::string(clip(t.rec().*code));
}

std::optional<std::uint32_t> animalWithTag(DataContext& ctx, std::string_view tag)
{
    // A blank tag is turned away before the read, as it identifies no animal and could match a
    // record stored without a tag.
    if (clip(tag).empty()) return std::nullopt;
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ELTNUMB = std::string(tag);
    if (a->fetch(ADAMDZ::ELTNUMBK) != 0) return std::nullopt;
    return a.rec().ANIMNUMB;
}

// The number of the record of `Alias` whose code is `code` along `key`.
template <class Alias, class Number>
std::optional<std::uint32_t> numberOf(DataContext& ctx, KeyId key, Number Alias::Record::*number,
                                      const std::function<void(typename Alias::Record&)>& code)
{
    auto t = ctx.access<Alias>();
    t->clear();
    // The caller's function fills the key fields after the clear, which lets a key have more than
    // one: the where-is-animal codes need CATEGORY as well as USERCODE.
    code(t.rec());
    if (t->fetch(key) != 0) return std::nullopt;
    return static_cast<std::uint32_t>(t.rec().*number);
}

}  // namespace

std::optional<std::uint32_t> growthGroupNumber(DataContext& ctx, GrowthKind kind, std::string_view code)
{
    const std::string c(clip(code));
    // A blank cell is a valid answer, 0 for no group. nullopt is kept for a code that is not found
    // and for the measurement kinds, which fall to the default below.
    if (c.empty()) return 0;
    switch (kind) {
    case GrowthKind::ProductionGroup:
        return numberOf<HDGRTP99>(ctx, HDPGTZ::GROUPCODEK, &HDPGT::Record::GROUPNUMB,
                                  [&](HDPGT::Record& r) { r.GROUPCODE = c; });
    case GrowthKind::FeedingGroup:
        return numberOf<HDGRTF99>(ctx, HDFGTZ::GROUPCODEK, &HDFGT::Record::GROUPNUMB,
                                  [&](HDFGT::Record& r) { r.GROUPCODE = c; });
    case GrowthKind::WhereIsAnimal:
        return numberOf<GUSCDE99>(ctx, GUUCDZ::CATEGORYUSERCODEK, &GUUCD::Record::UCNUMBER, [&](GUUCD::Record& r) {
            r.CATEGORY = "WIA";
            r.USERCODE = c;
        });
    default: return std::nullopt;
    }
}

// The match is exact: a small "h" or a blank gives None, and tagOutcome then returns an empty
// outcome whatever the answer was.
GrowthTagReader growthTagReader(std::string_view tagType)
{
    if (tagType == "H") return GrowthTagReader::HighFrequency;
    if (tagType == "L") return GrowthTagReader::LowFrequency;
    return GrowthTagReader::None;
}

// Answers 2 and 3 have a meaning for the high-frequency reader only. From a low-frequency reader
// they reach the test for 1 and give an empty outcome, with neither an identity nor a text to
// show.
TagOutcome tagOutcome(DataContext& ctx, GrowthTagReader reader, std::uint8_t answer, std::string_view tag)
{
    TagOutcome out;
    if (reader == GrowthTagReader::None) return out;
    if (reader == GrowthTagReader::HighFrequency && answer == 2) {
        out.information = std::string(GrowthLostTagText);
        return out;
    }
    if (reader == GrowthTagReader::HighFrequency && answer == 3) {
        out.searchRetag = true;
        return out;
    }
    if (answer != 1) return out;
    // animalWithTag hands back only the animal's number, so a second read by that number fetches
    // the identity for the cell.
    if (const auto animal = animalWithTag(ctx, tag)) {
        auto a = ctx.access<ZADATA01AZ>();
        a->clear();
        a.rec().ANIMNUMB = *animal;
        if (a->fetch(ADAMDZ::ANIMNUMBK) == 0) out.identity = std::string(clip(a.rec().IDENNUMB));
        return out;
    }
    out.warning = "Unable to Read Master Animal record with RFID Tag: " + std::string(clip(tag));
    return out;
}

// The outcome starts as Refused, so a return that only sets a warning is a refusal, and Found is
// set once every check has passed. `animal` is already filled when the duplicate and live checks
// run, so callers must go by the outcome and not by the record.
RowAnimal findRowAnimal(DataContext& ctx, std::string_view identity, std::uint16_t flock)
{
    RowAnimal out;
    auto a = ctx.access<ZADATA01AZ>();
    if (flock != 0) {
        a->clear();
        a.rec().HRDNUMB = flock;
        a.rec().IDENNUMB = std::string(identity);
        if (a->fetch(ADAMDZ::FLKIDENNUMBK) != 0) {
            out.warning = std::string(kNotFound);
            return out;
        }
    } else {
        // Without a flock only the identity is held fixed, and it may match animals in several
        // flocks.
        a->clear();
        a.rec().IDENNUMB = std::string(identity);
        a->setRange(ADAMDZ::IDENNUMBK, 1);
        std::uint32_t found = 0;
        ADAMD::Record first;
        // Counting stops at two, because a second match is enough to need the flock. One match
        // leaves `found` at 1 with its record in `first`; two matches or twenty leave it at 2.
        while (a->next() == 0 && found < 2)
            if (found++ == 0) first = a.rec();
        if (found == 0) {
            out.warning = std::string(kNotFound);
            return out;
        }
        // No warning is set here: the identity is good but ambiguous, and a second call with the
        // flock takes the exact-key branch above.
        if (found > 1) {
            out.outcome = RowAnimal::Outcome::NeedsFlock;
            return out;
        }
        // The search for a second match may have moved the buffer off the only one, so the kept
        // copy is put back before it is read below.
        a.rec() = first;
    }
    out.animal = a.rec();
    auto rows = ctx.access<WRK02TAB>();
    rows->clear();
    rows.rec().FLKNUMB = out.animal.HRDNUMB;
    rows.rec().IDENNUMB = out.animal.IDENNUMB;
    // The duplicate test goes by flock and identity together, so the same identity from another
    // flock can still be added.
    if (rows->fetch(WRK2Z::FLKIDENNUMBK) == 0) {
        out.warning = "There is already a Growth record for this Animal";
        return out;
    }
    // The in-flock status read from the identity's cell (no flock typed) or
    // the flock's; an animal without one is not live.
    std::string status;
    if (out.animal.INHRDSTATUS != 0) {
        auto code = ctx.access<GDATA02A>();
        code->clear();
        code.rec().SCNUMBER = out.animal.INHRDSTATUS;
        common::fetchOrHalt(code.manager(), GDSCD::SCNUMBERK, GrowthProcedure, flock == 0 ? 42 : 44,
                            "Unable to Read In-Flock System Code Record");
        status = std::string(clip(code.rec().SYSCODE));
    }
    if (status != "000" && status != "001") {
        out.warning = "This is not a Live Animal";
        return out;
    }
    out.outcome = RowAnimal::Outcome::Found;
    return out;
}

// Works on an empty row for compileWeighList and on a partly typed one for showGrowthAnimal. It
// therefore overwrites or clears every column it is responsible for, and leaves the typed values
// alone.
void fillGrowthRow(DataContext& ctx, WRK2::Record& row, const ADAMD::Record& a)
{
    row.ANIMNUMB = a.ANIMNUMB;
    row.IDENNUMB = a.IDENNUMB;
    row.FLKNUMB = a.HRDNUMB;
    row.LACTNUMB = a.LACTNUMB;
    row.LACTSTATUS = a.LACTSTATUS;
    row.NUMBSIBL = a.NUMBSIBL;
    row.BGNUMB = a.BRDGNUMB;
    row.BGRPDATE = a.BGDATE;
    row.BRD_GROUP = codeOf<XHDATA04A>(ctx, HDBGTX::GROUPNUMBK, &HDBGT::Record::GROUPNUMB, &HDBGT::Record::GROUPCODE,
                                      a.BRDGNUMB);
    // Cleared first, because the row may still show the sub-group of an animal looked up earlier
    // while this one has no breeding group.
    row.SUBGRPNUM = 0;
    row.SUBGRPCDE.clear();
    if (a.BRDGNUMB != 0) {
        // Ewes and rams have separate sub-group lookups; any gender code other than "001" takes
        // the one for rams.
        const bool ewe = common::GetExtSystemCodeData(ctx, a.GENDER) == "001";
        row.SUBGRPNUM = ewe ? common::GetIntSub_BreedingGroupEwes(ctx, a.ANIMNUMB, a.BRDGNUMB)
                            : common::GetIntSub_BreedingGroupRams(ctx, a.ANIMNUMB, a.BRDGNUMB);
        row.SUBGRPCDE = codeOf<XHDATA04B>(ctx, HDSBGX::SUBGRPNUMK, &HDSBG::Record::SUBGRPNUM,
                                          &HDSBG::Record::SUBGRPCDE, row.SUBGRPNUM);
    }
    row.PRODGROUP = codeOf<HDGRTP99>(ctx, HDPGTZ::GROUPNUMBK, &HDPGT::Record::GROUPNUMB, &HDPGT::Record::GROUPCODE,
                                     a.PRODNUMB);
    // The code decides about the number too: if PRODNUMB is 12 but no group 12 is found, the row
    // gets a blank code and 0, not a number without a code. The feeding group and the
    // where-is-animal code below follow the same rule, while the breeding group above keeps its
    // number.
    row.PGNUMB = row.PRODGROUP.empty() ? 0 : a.PRODNUMB;
    row.FEEDGROUP = codeOf<HDGRTF99>(ctx, HDFGTZ::GROUPNUMBK, &HDFGT::Record::GROUPNUMB, &HDFGT::Record::GROUPCODE,
                                     a.FEEDNUMB);
    row.FGNUMB = row.FEEDGROUP.empty() ? 0 : a.FEEDNUMB;
    row.WISACODE = codeOf<GUSCDE99>(ctx, GUUCDZ::UCNUMBERK, &GUUCD::Record::UCNUMBER, &GUUCD::Record::USERCODE, a.WISA);
    row.WISANUMB = row.WISACODE.empty() ? 0 : a.WISA;
    // Reasons gathered for the row's former contents do not apply to the animal now in it.
    row.Rejections.clear();
}

void showGrowthAnimal(DataContext& ctx, WRK2::Record& row, const ADAMD::Record& animal)
{
    // The particulars are filled into a copy, and the row is replaced in one assignment at the
    // end.
    WRK2::Record shown = row;
    fillGrowthRow(ctx, shown, animal);
    // Not yet the batch's: the identity cell looks her up again while the row has no animal.
    shown.ANIMNUMB = row.ANIMNUMB;
    shown.INTNUMB = row.INTNUMB;
    row = shown;
}

// Takes the row by value: the number given here goes into the stored row only, and the caller
// reaches that row through the returned rowid.
std::int64_t addGrowthRow(DataContext& ctx, WRK2::Record values)
{
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, GrowthProcedure, 43, "WRKTAB02");
    // Taken inside the scope that inserts the row, so the number and the insert belong to one
    // commit. With 41 as the highest number in the table, the new row becomes 42.
    values.INTNUMB = nextGrowthRowNumber(ctx);
    values.POSTED = 0;
    auto w = ctx.access<WRKTAB02>();
    w->clear();
    w.rec() = values;
    if (const int rc = w->tryInsert(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, GrowthProcedure, 43, 1, rc, "WRKTAB02", ErrorManager::lastError().text,
                                   "Unable to Add Work Table Record");
    // Read straight after the insert, while the accessor still stands on the new row.
    const std::int64_t rowid = w->currentRowid();
    common::commitOrHalt(scope, ctx, GrowthProcedure, 43, "WRKTAB02");
    return rowid;
}

}  // namespace vlk::batch
