/*
 * Computes the dates and figures of a reproduction row, finds rows of one ewe and lactation, and
 * carries the checks and writes the forms share. Lookups within a lactation go through firstRow,
 * which walks a key range and stops at the first row a predicate accepts; counting and collecting
 * reuse it with a predicate that accepts none. Forms hold copies of records, and
 * comparedWithStored sets such a copy against the table before a save or delete goes on. The write
 * helpers belong inside the caller's write scope: askRechecksToClear only collects the row numbers
 * that clearRechecks later writes.
 */
#include "reproduction/reproductioncycle.h"

#include <cmath>
#include <limits>

#include "common/animal/animalages.h"
#include "common/animal/grouphistory.h"
#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/HDATA04D.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/relationmanager.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"

namespace vlk::reproduction {

using namespace vlk::dict;

Moment heatOfMating(std::string_view impregnation, Date mating, Time time)
{
    // Without both a date and a time there is nothing to shift, so an empty Moment comes back and
    // not a half-filled one.
    if (mating.isNull() || time.isNull()) return {};
    if (codeIn(impregnation, {"001", "002", "005"})) return {mating, time};
    // Twelve hours back: the same day while that stays at or after midnight.
    if (time.count() > HalfDay) return {mating, Time(time.count() - HalfDay)};
    // Reached for counts up to and including HalfDay, so the result never becomes a count of 0:
    // 4320001 gives 1 on the same day, while 4320000 gives 8640000 on the day before.
    return {mating.addDays(-1), Time(time.count() + HalfDay)};
}

Moment matingAfterHeat(Date heat, Time time)
{
    if (heat.isNull() || time.isNull()) return {};
    // The mirror of the twelve-hour step in heatOfMating, with the same boundary: a count of
    // 4320000 becomes 8640000 on the day of the heat, 4320001 becomes 1 on the next day.
    if (time.count() <= HalfDay) return {heat, Time(time.count() + HalfDay)};
    return {heat.addDays(1), Time(time.count() - HalfDay)};
}

ImpliedMating matingOfDiagnosis(std::string_view impregnation, Date diagnosis, std::uint16_t daysInLamb)
{
    if (diagnosis.isNull()) return {};
    // The time of the mating is assumed, not known. With 40 days in lamb the mating falls 40 days
    // before the diagnosis at 06:00, and twelve hours before that is 18:00 on the day before, the
    // heat returned below.
    const Moment mating{diagnosis.addDays(-daysInLamb), Time::fromHms(6, 0)};
    if (codeIn(impregnation, {"001", "002"})) return {mating, mating};
    return {mating, {mating.date.addDays(-1), Time::fromHms(18, 0)}};
}

std::string daysInMilk(Date lastLambing, Date birth, Date heat)
{
    if (heat.isNull()) return {};
    if (!lastLambing.isNull()) {
        std::string days = std::to_string(static_cast<std::uint16_t>(heat - lastLambing));
        // Pads to four places, so 85 days becomes two blanks and "85". The size test also keeps 4
        // - size from wrapping below zero for a longer number.
        if (days.size() < 4) days.insert(0, 4 - days.size(), ' ');
        return days;
    }
    // The "m" does more than label the age: it is the non-digit by which daysInMilkShade knows a
    // maiden's value and leaves it uncoloured. A blank age stays blank and gets no lone "m".
    const std::string months = std::string(trimmed(common::CALCANIMALSAGE(0, birth, heat)));
    return months.empty() ? std::string() : months + "m";
}

std::uint16_t heatInterval(Date previous, Date heat)
{
    // A heat dated before the previous one gives 0, which also keeps the negative difference from
    // wrapping in the unsigned cast. Two heats on one date give 0 as well, so 0 does not prove
    // that there was no earlier heat.
    if (previous.isNull() || heat.isNull() || heat < previous) return 0;
    return static_cast<std::uint16_t>(heat - previous);
}

Shade daysInMilkShade(std::string_view daysInMilk, const HDHBT::Record& params)
{
    // Works on the text daysInMilk produced: the padding is trimmed first, since a blank would
    // fail the digits test. With MINVWP at 50, "  49" is red and "  50" is green.
    const std::string_view shown = trimmed(daysInMilk);
    if (shown.empty() || shown.find_first_not_of("0123456789") != std::string_view::npos) return Shade::None;
    return std::stol(std::string(shown)) < params.MINVWP ? Shade::Red : Shade::Green;
}

Shade intervalShade(std::uint16_t interval, const HDHBT::Record& params)
{
    if (interval == 0) return Shade::None;
    // Both limits count as good. With 14 and 19 as limits, 14 and 19 are green, 13 and 20 are red.
    return interval < params.MINCYCLE || interval > params.MAXCYCLE ? Shade::Red : Shade::Green;
}

Shade matingsShade(std::uint16_t matings, const HDHBT::Record& params)
{
    // The higher limit is tested first, as a count above it also exceeds the lower one. With
    // limits of 2 and 1, one or two matings are green, three fuchsia and four red.
    if (matings > params.AIS1STBULL + params.AIS2NDBULL) return Shade::Red;
    if (matings > params.AIS1STBULL) return Shade::Fuchsia;
    return matings > 0 ? Shade::Green : Shade::None;
}

namespace {

// Walks the ewe's rows of the lactation along `key` until `wanted` says yes.
template <class Wanted>
std::optional<ADOES::Record> firstRow(TableManager& rows, std::uint32_t ewe, std::uint16_t lactation, KeyId key,
                                      Wanted wanted)
{
    // `r` is the manager's own buffer and changes with each next(), so `rows` must be a manager
    // whose record is an ADOES::Record. The caller receives a copy of the accepted row.
    auto& r = *static_cast<ADOES::Record*>(rows.record());
    rows.clear();
    r.ANIMNUMB = ewe;
    r.LACTNUMB = lactation;
    // The range is fixed on the first two parts of the key, ewe and lactation, so both must be in
    // the buffer before this call. The rest of the key only decides the order of the walk.
    rows.setRange(key, 2);
    // Any nonzero code ends the walk, whether the range is exhausted or a read fails; the caller
    // sees nullopt for both.
    while (rows.next() == 0)
        if (wanted(r)) return r;
    return std::nullopt;
}

template <class Wanted>
std::optional<ADOES::Record> firstRow(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation, KeyId key,
                                      Wanted wanted)
{
    // Uses the context's shared ADOEST99 manager, so a walk moves that buffer; a caller still
    // reading through it has to pass a manager of its own to the other overload.
    return firstRow(ctx.manager(ADOEST99::decl()), ewe, lactation, key, wanted);
}

bool diagnosed(const ADOES::Record& r) { return !r.PDDATE.isNull(); }

}  // namespace

std::optional<ADOES::Record> newestHeat(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation)
{
    // Accepts the first row met, so "newest" rests wholly on the order of this key. Replacing the
    // key would change the answer without any error.
    return firstRow(ctx, ewe, lactation, ADOESZ::ANIMLACTNUMBOESDATETIME2DK, [](const ADOES::Record&) { return true; });
}

std::optional<ADOES::Record> newestHeat(TableManager& rows, std::uint32_t ewe, std::uint16_t lactation)
{
    return firstRow(rows, ewe, lactation, ADOESZ::ANIMLACTNUMBOESDATETIME2DK, [](const ADOES::Record&) { return true; });
}

std::optional<ADOES::Record> newestHeatBefore(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation,
                                              Date before)
{
    // Compares dates only and strictly: a heat on the day of `before` is passed over, whatever its
    // time.
    return firstRow(ctx, ewe, lactation, ADOESZ::ANIMLACTNUMBOESDATETIME2DK,
                    [before](const ADOES::Record& r) { return r.OESDATE < before; });
}

std::optional<ADOES::Record> newestDiagnosis(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation)
{
    // The predicate passes over rows that were never diagnosed; without it a lactation holding
    // heats alone would return one of those.
    return firstRow(ctx, ewe, lactation, ADOESZ::ANIMLACTNUMBPDDATE1DK, diagnosed);
}

std::optional<ADOES::Record> newestDiagnosis(TableManager& rows, std::uint32_t ewe, std::uint16_t lactation)
{
    return firstRow(rows, ewe, lactation, ADOESZ::ANIMLACTNUMBPDDATE1DK, diagnosed);
}

std::optional<ADOES::Record> newestPositiveDiagnosis(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation)
{
    return firstRow(ctx, ewe, lactation, ADOESZ::ANIMLACTNUMBPDDATE1DK,
                    [](const ADOES::Record& r) { return !r.PDDATE.isNull() && r.PDRESULT != 0; });
}

std::optional<ADOES::Record> newestDiagnosedMating(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation)
{
    // The key orders by diagnosis date, but the test asks for a nonzero result and a mating date,
    // so a row with a negative result is skipped even when its diagnosis is the newest.
    return firstRow(ctx, ewe, lactation, ADOESZ::ANIMLACTNUMBPDDATE1DK,
                    [](const ADOES::Record& r) { return r.PDRESULT != 0 && !r.MATDATE.isNull(); });
}

std::uint16_t matingsOfLactation(DataContext& ctx, std::uint32_t ewe, std::uint16_t lactation, Date upTo)
{
    std::uint16_t count = 0;
    // firstRow serves as a plain loop here: the predicate returns false for each row, so the whole
    // lactation is visited and the result is ignored.
    firstRow(ctx, ewe, lactation, ADOESZ::ANIMLACTNUMBOESDATETIMEK, [&](const ADOES::Record& r) {
        // The limit is held against the heat's date, not the mating's, and includes the day
        // itself. A null `upTo` means no limit.
        if (!r.MATDATE.isNull() && (upTo.isNull() || r.OESDATE <= upTo)) ++count;
        return false;
    });
    return count;
}

std::optional<ADOES::Record> cycleRow(DataContext& ctx, std::uint32_t number)
{
    auto rows = ctx.access<ADOEST99>();
    rows->clear();
    rows.rec().OESNUMB = number;
    // Number 0 is refused before the table is touched. Any failed fetch gives nullopt too, so the
    // reason for the failure is lost to the caller.
    if (number == 0 || rows->fetch(ADOESZ::OESNUMBK) != 0) return std::nullopt;
    return rows.rec();
}

std::optional<ADAMD::Record> readAnimal(DataContext& ctx, std::uint32_t animal)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    // Fails silently, in contrast to readEwe, which tells the user why a read failed.
    if (animal == 0 || a->fetch(ADAMDZ::ANIMNUMBK) != 0) return std::nullopt;
    return a.rec();
}

std::optional<StoredCycle> openStoredCycle(DataContext& ctx, bool insertRequest, std::uint32_t ewe, std::uint32_t row,
                                           UserPort& port)
{
    if (insertRequest) {
        port.message("This form cannot be used to insert a record", "Invalid Request", Icon::Exclamation, Button::Ok);
        return std::nullopt;
    }
    // Missing numbers end the opening without a message; the failures further down are told, that
    // of the ewe by readEwe itself.
    if (ewe == 0 || row == 0) return std::nullopt;
    auto found = readEwe(ctx, ewe, port);
    if (!found) return std::nullopt;
    auto stored = cycleRow(ctx, row);
    if (!stored) {
        tellWarning(port, "Unable to read Oestrus record:\r" + common::readErrorText(ctx, ErrorCode::NoRecord));
        return std::nullopt;
    }
    return StoredCycle{std::move(*found), *stored};
}

std::optional<Ewe> readEwe(DataContext& ctx, std::uint32_t ewe, UserPort& port)
{
    auto a = ctx.access<ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = ewe;
    if (const int rc = a->fetch(ADAMD::ANIMNUMBK); rc != 0) {
        tellWarning(port, "Unable to read Animal record:\r" + common::readErrorText(ctx, rc));
        return std::nullopt;
    }
    Ewe found{a.rec(), {}};
    auto p = ctx.access<HDATA01B>();
    p->clear();
    // The parameters are found through the flock and breed on the animal just read, so the two
    // reads cannot change places.
    p.rec().HRDNUMB = found.animal.HRDNUMB;
    p.rec().BRDCODE = found.animal.BRDCODE;
    if (const int rc = p->fetch(HDHBT::FLKNUMBBRDCODEK); rc != 0) {
        tellWarning(port, "Unable to read Flock/Breed record for this animal:\r" + common::readErrorText(ctx, rc));
        return std::nullopt;
    }
    found.params = p.rec();
    return found;
}

namespace {

// The stored row `fetch` finds, compared with `asRead`: 0 while it is as
// read, ChangedByOther (`asRead` then holding it as stored), or the told
// failure of the read.
template <class Tag, class Record>
int comparedWithStored(DataContext& ctx, Record& asRead, const std::function<int(vlk::Table<Tag>&)>& fetch)
{
    auto stored = ctx.access<Tag>();
    stored->clear();
    int rc = fetch(stored);
    // Reached only after a successful fetch. A difference comes back as ChangedByOther, which is
    // an answer for the caller to deal with and is therefore not told here.
    if (rc == 0) rc = stored->unchangedSinceRead(&asRead, false);
    if (rc == 0 || rc == ErrorCode::ChangedByOther) return rc;
    // A row that is gone gets the message for deleted records; other failures get the access error
    // with their own text and code.
    if (rc == ErrorCode::NoRecord || rc == ErrorCode::RecordNotAvailable)
        return ctx.errors().recordDeleted(Tag::decl().label);
    MessageArgs args;
    args.file = Tag::decl().label;
    const std::string why = common::readErrorText(ctx, rc);
    args.errorText = why;
    args.errorCode = rc;
    ctx.errors().throwMessage(Msg::AccessError, args);
    return rc;
}

}  // namespace

EweNow eweAsStored(DataContext& ctx, ADAMD::Record& animal, HDHBT::Record* params, std::string_view* changed)
{
    // The comparison runs on a copy because it overwrites its record when the stored one differs.
    // `animal` is assigned only at the end, so an Unread result leaves both `animal` and `params`
    // as the caller had them.
    ADAMD::Record stored = animal;
    const int rc = comparedWithStored<ADATA01A>(ctx, stored, [&](vlk::Table<ADATA01A>& a) {
        a.rec().ANIMNUMB = animal.ANIMNUMB;
        return a->fetch(ADAMD::ANIMNUMBK);
    });
    if (rc != 0 && rc != ErrorCode::ChangedByOther) return EweNow::Unread;
    EweNow now = rc == 0 ? EweNow::AsRead : EweNow::Changed;
    if (changed && now == EweNow::Changed) *changed = ADATA01A_decl.label;
    if (params) {
        // Her flock and breed as stored now name the parameters she is held to.
        HDHBT::Record storedParams = *params;
        // Looks the parameters up by `stored`, not `animal`. If the ewe moved from flock 3 to
        // flock 5, those of flock 5 are compared with the ones the form holds, and a difference
        // counts as a change.
        const int p = comparedWithStored<HDATA01B>(ctx, storedParams, [&](vlk::Table<HDATA01B>& b) {
            b.rec().HRDNUMB = stored.HRDNUMB;
            b.rec().BRDCODE = stored.BRDCODE;
            return b->fetch(HDHBT::FLKNUMBBRDCODEK);
        });
        if (p != 0 && p != ErrorCode::ChangedByOther) return EweNow::Unread;
        if (p != 0) {
            *params = storedParams;
            // The ewe's own table takes precedence: her parameters' table is named only when her
            // record was still as read.
            if (changed && now == EweNow::AsRead) *changed = HDATA01B_decl.label;
            now = EweNow::Changed;
        }
    }
    animal = stored;
    return now;
}

void newHeatFigures(DataContext& ctx, const ADAMD::Record& ewe, ADOES::Record& row)
{
    // The row's heat date and lactation must be filled in before this call, since both figures are
    // computed from them.
    row.OESDIM = daysInMilk(ewe.LASTCALFDATE, ewe.BRTDATE, row.OESDATE);
    // Looks for the newest stored heat, so it has to run before the row itself is stored;
    // otherwise the row could find itself and get an interval of 0. A row dated before that newest
    // heat also gets 0, through heatInterval.
    const auto previous = newestHeat(ctx, ewe.ANIMNUMB, row.LACTNUMB);
    row.OESINTER = previous ? heatInterval(previous->OESDATE, row.OESDATE) : 0;
}

namespace {

// Message 42 for `table`, ending with `note` in place of the note kept.
void tellChanged(DataContext& ctx, std::string_view table, std::string note)
{
    ErrorManager& errors = ctx.errors();
    // Taken as a copy, because the note is replaced on the next line and put back after the
    // message. Without that, later messages would carry this one's text.
    const std::string kept = errors.changedNote();
    errors.setChangedNote(std::move(note));
    MessageArgs args;
    args.file = table;
    args.errorCode = ErrorCode::ChangedByOther;
    errors.throwMessage(Msg::RecordChanged, args);
    errors.setChangedNote(kept);
}

}  // namespace

void tellEweChanged(DataContext& ctx, const ADAMD::Record& ewe, std::string_view table)
{
    const std::string& kept = ctx.errors().changedNote();
    // The kept note is joined on while it is still in place, as tellChanged then swaps it out. A
    // kept "Weight: 60" shows as the ewe's line, an empty line and "Weight: 60".
    std::string note = "Ewe: " + std::string(clip(ewe.IDENNUMB));
    if (!kept.empty()) note += "\r\r" + kept;
    tellChanged(ctx, table, std::move(note));
}

bool cycleRowAsAsked(DataContext& ctx, const ADOES::Record& asRead, std::string_view what)
{
    // The copy takes the stored values if they differ, so the caller's `asRead` stays the row the
    // user was asked about.
    ADOES::Record stored = asRead;
    const int rc = comparedWithStored<ADREP02A>(ctx, stored, [&](vlk::Table<ADREP02A>& t) {
        t.rec().OESNUMB = asRead.OESNUMB;
        return t->fetch(ADOES::OESNUMBK);
    });
    // Other failures have already been told by comparedWithStored; only a changed row still needs
    // its message here.
    if (rc != ErrorCode::ChangedByOther) return rc == 0;
    std::string note;
    // If the ewe cannot be read, the message goes out without her name; the delete is refused all
    // the same.
    if (const auto ewe = readAnimal(ctx, asRead.ANIMNUMB)) note = "Ewe: " + std::string(clip(ewe->IDENNUMB)) + "\r";
    note += "Not deleted: " + std::string(what) + ". The list shows the record as stored now.";
    tellChanged(ctx, ADREP02A_decl.label, std::move(note));
    return false;
}

std::string codeOf(DataContext& ctx, std::uint16_t number)
{
    if (number == 0) return {};
    const auto found = common::FindSystemCodeNumber(ctx, number);
    return found.found() ? std::string(clip(found.code)) : std::string();
}

std::uint16_t codeNumberOf(DataContext& ctx, std::string_view category, std::string_view code)
{
    const auto found = common::FindSystemCode(ctx, category, "000", code);
    return found.found() ? found.number : 0;
}

bool operatorOnFile(DataContext& ctx, std::uint16_t flockOperator)
{
    auto op = ctx.access<GUHOPR99>();
    op->clear();
    op.rec().HOPRNUMB = flockOperator;
    // The zero test comes first, so no fetch is made for an operator that was not given.
    return flockOperator != 0 && op->fetch(GUHOPZ::HOPRNUMBK) == 0;
}

bool codeIn(std::string_view code, std::initializer_list<std::string_view> codes)
{
    // Only the code under test is clipped. The listed codes are compared as written, so they must
    // carry no padding.
    const std::string_view c = clip(code);
    for (std::string_view each : codes)
        if (c == each) return true;
    return false;
}

bool isFemale(DataContext& ctx, const ADAMD::Record& animal)
{
    // A gender number that is 0 or not on file resolves to a blank code, for which isFemale and
    // isMale are both false. One is therefore not the negation of the other.
    return codeIn(codeOf(ctx, animal.GENDER), {"001"});
}

bool isMale(DataContext& ctx, const ADAMD::Record& animal)
{
    return codeIn(codeOf(ctx, animal.GENDER), {"002"});
}

bool youngerThanMonths(Date birth, Date on, std::uint16_t months)
{
    // An unknown birth date is never judged too young.
    if (birth.isNull() || on.isNull()) return false;
    // Kept in fractions so that the limit is not rounded: 8 months are 243.5 days, so 243 days
    // count as younger and 244 do not.
    return static_cast<double>(on - birth) < months * 30.4375;
}

std::string messageDate(Date date)
{
    return formatPicture(date, "@d06");
}

std::string messageTime(Time time)
{
    return formatPicture(time, "@t01");
}

std::string plainNumber(const Decimal& value)
{
    std::string text = value.toString();
    // Zeros are stripped only behind a decimal point, which keeps "10" from becoming "1". "4.00"
    // loses its zeros and then the point; "0.50" ends as "0.5".
    if (text.find('.') != std::string::npos) {
        while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

void tellWarning(UserPort& port, std::string_view text)
{
    port.message(text, "Warning", Icon::Exclamation, Button::Ok);
}

bool askWarning(UserPort& port, std::string_view text, Icon icon)
{
    // Only an explicit Yes counts; any other answer is a refusal.
    return port.message(text, "Warning", icon, Button::Yes | Button::No, Button::No) == Button::Yes;
}

bool askQuestion(UserPort& port, std::string_view text)
{
    return port.message(text, "Question", Icon::Question, Button::Yes | Button::No, Button::Yes) == Button::Yes;
}

std::uint32_t takeCycleNumber(DataContext& ctx, std::string_view procedure, std::uint16_t step)
{
    auto rows = ctx.access<ADOEST99>();
    rows->clear();
    // Ordered by row number, a step backwards from the cleared buffer reads the highest one: 1207
    // gives 1208. The insert must follow in the same write scope, or two stations could take the
    // same number.
    rows->setOrder(ADOESZ::OESNUMBK);
    const int rc = rows->previous();
    if (rc == ErrorCode::NoRecord) return 1;
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, ADREP02A_decl.label, common::readErrorText(ctx, rc),
                                   "Unable to read ADOEST99 Table");
    return rows.rec().OESNUMB + 1;
}

int writeCycleRow(DataContext& ctx, const ADOES::Record& rec, ADOES::Record& asRead, bool inserting)
{
    auto row = ctx.access<ADREP02A>();
    row->clear();
    if (inserting) {
        // The record is stored with the OESNUMB it arrives with; nothing here assigns one, so the
        // caller takes the number first.
        row.rec() = rec;
        const int rc = row->validateRecord(true);
        return rc != 0 ? rc : row->insert();
    }
    // The stored row is fetched before `rec` is laid over it, so the update has a current record
    // to work on and a row that is gone is noticed before anything is written.
    row.rec().OESNUMB = rec.OESNUMB;
    if (const int rc = row->fetch(ADOES::OESNUMBK); rc != 0) {
        MessageArgs args;
        args.file = ADREP02A_decl.label;
        args.message = "The record has been deleted by another user";
        ctx.errors().throwMessage(Msg::PutError, args);
        return ErrorCode::RecordNotAvailable;
    }
    row.rec() = rec;
    if (const int rc = row->validateRecord(true); rc != 0) return rc;
    // `asRead` is the state the user edited from; comparing against it keeps a change made by
    // another station from being overwritten.
    return ctx.relate<ADREP02A>().updateIfUnchanged(&asRead);
}

void updateEwe(DataContext& ctx, std::uint32_t ewe, std::string_view procedure, std::uint16_t step,
               const std::function<void(ADAMD::Record&)>& change)
{
    // A rowid of 0 forces a fresh read of the ewe.
    updateEwe(ctx, ewe, 0, procedure, step, change);
}

void updateEwe(DataContext& ctx, std::uint32_t ewe, std::int64_t rowid, std::string_view procedure,
               std::uint16_t step, const std::function<void(ADAMD::Record&)>& change)
{
    updateEwe(ctx.manager(ADATA01A::decl()), ewe, rowid, procedure, step, change);
}

void updateEwe(TableManager& animals, std::uint32_t ewe, std::int64_t rowid, std::string_view procedure,
               std::uint16_t step, const std::function<void(ADAMD::Record&)>& change)
{
    auto& a = *static_cast<ADAMD::Record*>(animals.record());
    int rc = 0;
    // The buffer is used again only if it still stands on this rowid and this ewe. Whatever it
    // holds is then what gets written, so values altered in it earlier in the scope go along with
    // the change.
    if (rowid == 0 || animals.currentRowid() != rowid || a.ANIMNUMB != ewe) {
        animals.clear();
        a.ANIMNUMB = ewe;
        rc = animals.fetch(ADAMD::ANIMNUMBK);
    }
    if (rc == 0) {
        // Works directly on the buffer, and only after a good read; a failed fetch goes straight
        // to the error handler without `change` being called.
        change(a);
        rc = animals.tryUpdate();
    }
    if (rc != 0)
        common::GLOBALERRORHANDLER(animals.context(), procedure, step, 1, rc, ADATA01A_decl.label,
                                   common::readErrorText(animals.context(), rc), "Unable to Update Master Animal record");
}

void clearPregnancy(ADAMD::Record& ewe)
{
    // Alters the record in memory only, so it suits the `change` passed to updateEwe, which does
    // the writing.
    ewe.PREGSTATUS = 0;
    ewe.PROJDRYDATE = Date();
    ewe.EXPCALFDATE = Date();
}

void clearDiagnosis(ADOES::Record& r)
{
    r.PDDATE = Date();
    r.PDRESULT = 0;
    r.PDHOPRNUMB = 0;
    // The service count and days recorded with the diagnosis go with it, as do the user, date and
    // time of its capture.
    r.NOSERVICES = 0;
    r.DAYSCIC = 0;
    r.PDRemarks.clear();
    r.PDUSERNAME.clear();
    r.PDUSERDATE = Date();
    r.PDUSERTIME = Time();
}

void clearMating(ADOES::Record& r)
{
    r.MATDATE = Date();
    r.MATTIME = Time();
    r.IMPREGNATION = 0;
    r.UTERUSSTATUS = 0;
    r.SIRENUMB = 0;
    r.GDAMNUMB = 0;
    r.MATHOPRNUMB = 0;
    r.NOSTRAWS = Decimal::fromUnits(0, 2);
    r.BATNUMB.clear();
    r.RECOCODE = 0;
    r.EMBNUMB = 0;
    r.EMBRYOAGE = 0;
    r.MatRemarks.clear();
    r.MATUSERNAME.clear();
    r.MATUSERDATE = Date();
    r.MATUSERTIME = Time();
    // A diagnosis belongs to its mating and must not outlast it. The heat's own date, days in milk
    // and interval are not touched, nor is the re-check flag.
    clearDiagnosis(r);
    // The lambs expected went with the diagnosis of this mating; a heat
    // alone shows none.
    r.MULTPROG = 0;
}

void clearRechecks(DataContext& ctx, const std::vector<std::uint32_t>& rows, std::string_view procedure,
                   std::uint16_t step)
{
    auto row = ctx.access<ADOEST99>();
    for (const std::uint32_t number : rows) {
        // Each row is read afresh, so the update writes its current values with only the flag
        // changed, not those seen when the question was asked.
        row->clear();
        row.rec().OESNUMB = number;
        int rc = row->fetch(ADOESZ::OESNUMBK);
        if (rc == ErrorCode::NoRecord || rc == ErrorCode::RecordNotAvailable) continue;  // deleted meanwhile
        if (rc == 0) {
            row.rec().RECHECK = 0;
            rc = row->tryUpdate();
        }
        // A row deleted in the meantime was skipped above, as it has no flag left to clear; any
        // other failure goes to the error handler.
        if (rc != 0)
            common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, ADREP02A_decl.label,
                                       common::readErrorText(ctx, rc), "Unable to Update Mating table record");
    }
}

void nominatedEweDiagnosed(DataContext& ctx, const ADAMD::Record& ewe, std::uint32_t cycleRow,
                           std::uint8_t pregnant, std::uint8_t progeny, std::string_view procedure, std::uint16_t step)
{
    if (ewe.BRDGNUMB == 0) return;
    auto nominated = ctx.access<HDATA04D>();
    nominated->clear();
    nominated.rec().OESNUMB = cycleRow;
    nominated->setRange(HDBGE::OESNUMBK, 1);
    bool written = false;
    while (nominated->next() == 0) {
        // The range covers the cycle row only, so rows naming other animals are passed over.
        if (nominated.rec().ANIMNUMB != ewe.ANIMNUMB) continue;
        nominated.rec().PREGSTATUS = pregnant;
        nominated.rec().MULTPROG = progeny;
        if (const int rc = nominated->tryUpdate(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, HDATA04D_decl.label,
                                       common::readErrorText(ctx, rc),
                                       "Unable to Update Breeding Group - Nominated Female Record");
        written = true;
        break;
    }
    // The recount comes after the update so that it can take in the new result, and is left out
    // when no row matched.
    if (written) common::UpdBreedingGroupRecords(ctx, ewe.BRDGNUMB);
}

std::vector<std::uint32_t> askRechecksToClear(DataContext& ctx, UserPort& port, std::uint32_t ewe,
                                              std::uint16_t lactation)
{
    std::vector<ADOES::Record> flagged;
    // The rows are copied out first and the questions asked afterwards, so no dialog stands open
    // between two reads of the shared buffer.
    firstRow(ctx, ewe, lactation, ADOESZ::ANIMLACTNUMBPDDATE1DK, [&](const ADOES::Record& r) {
        if (!r.PDDATE.isNull() && r.RECHECK != 0) flagged.push_back(r);
        return false;
    });
    std::vector<std::uint32_t> cleared;
    for (const ADOES::Record& r : flagged)
        if (askQuestion(port, "The Re-Check flag was set on PD Date: " + messageDate(r.PDDATE) +
                                  "\r\r       Must the Re-Check Flag be Cleared"))
            cleared.push_back(r.OESNUMB);
    // Nothing is written here. The numbers keep the order of the walk and are meant for
    // clearRechecks; an empty list means no flag was set or each question was declined.
    return cleared;
}

}  // namespace vlk::reproduction
