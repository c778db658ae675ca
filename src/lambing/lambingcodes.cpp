/*
 * Turns typed codes and stored numbers into matching number and text pairs, and words the refusals
 * when a value will not do. The accept functions share one path: tidy the typed code where its
 * kind needs it, look it up, fall back on a selection window, and on a cancel zero the number and
 * blank the description. The text readers go the other way, from a stored number to its code and
 * description. Nothing is remembered between calls: rows come through the DataContext, choices
 * through LambingWindows, and results leave by reference or return value. The status tests compare
 * three-digit strings, and the numbering helpers at the end read the last row of a key and add 1.
 */
#include "lambing/lambingcodes.h"

#include <algorithm>
#include <cctype>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01E.h"
#include "dictionary/generated/ADATA01F.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP01B.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/picture.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::lambing {

using namespace vlk::dict;

namespace {

// True for digits with blanks around them, so " 12 " passes; an empty text, a sign, a decimal
// point or an inner blank ("1 2") fails.
bool numeric(std::string_view text)
{
    const std::string_view t = trimmed(text);
    return !t.empty() && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Serves both group tables, so the record behind Alias must have GROUPNUMB, GROUPCODE and
// GROUPDESC, and the key passed must be that table's key on the number.
template <class Alias, class Number>
CodeText groupRow(DataContext& ctx, KeyId key, Number number, bool* found)
{
    auto g = ctx.access<Alias>();
    g->clear();
    g.rec().GROUPNUMB = number;
    // Number 0 means no group, so the test comes first and spares the read.
    const bool ok = number != 0 && g->fetch(key) == 0;
    if (found) *found = ok;
    if (!ok) return {};
    return {std::string(clip(g.rec().GROUPCODE)), std::string(clip(g.rec().GROUPDESC))};
}

// The reverse of groupRow: the key must be the table's key on the code. The code returned is the
// one on the row, not the one typed.
template <class Alias>
std::optional<Chosen> groupByCode(DataContext& ctx, KeyId key, std::string_view code)
{
    auto g = ctx.access<Alias>();
    g->clear();
    g.rec().GROUPCODE = std::string(code);
    if (g->fetch(key) != 0) return std::nullopt;
    return Chosen{g.rec().GROUPNUMB, std::string(clip(g.rec().GROUPCODE)), std::string(clip(g.rec().GROUPDESC))};
}

// Where-is-animal codes sit among other user codes, so both key parts are needed. The category
// "WIA" must stay the same as in groupFilter, or the window would offer codes this look-up cannot
// find.
std::optional<Chosen> whereIsByCode(DataContext& ctx, std::string_view code)
{
    auto u = ctx.access<GUSCDE99>();
    u->clear();
    u.rec().CATEGORY = "WIA";
    u.rec().USERCODE = std::string(code);
    if (u->fetch(GUUCDZ::CATEGORYUSERCODEK) != 0) return std::nullopt;
    return Chosen{u.rec().UCNUMBER, std::string(clip(u.rec().USERCODE)), std::string(clip(u.rec().UCDESCRIP))};
}

}  // namespace

LookupFilter categoryFilter(std::string_view category, std::string_view breed)
{
    LookupFilter filter;
    filter.category = std::string(category);
    filter.breed = std::string(breed);
    return filter;
}

// The enum values (2, 4, 16) are not the radio values, so the text is mapped and never cast: "2"
// gives OtherLambDate, "3" gives OtherMating, and "1", a blank or anything else gives Accept.
LambDateOption lambDateOptionOf(std::string_view radio)
{
    const std::string_view r = trimmed(radio);
    if (r == "2") return LambDateOption::OtherLambDate;
    if (r == "3") return LambDateOption::OtherMating;
    return LambDateOption::Accept;
}

std::string lambDateOptionText(std::string_view text)
{
    return std::string(text.substr(0, std::min<std::size_t>(text.size(), 255)));
}

// The match is on the whole text after clipping: "001 " equals "001", but "1" does not. Pad a
// typed code with threeDigits before testing it.
bool codeIn(std::string_view code, std::initializer_list<std::string_view> codes)
{
    const std::string_view c = clip(code);
    return std::find(codes.begin(), codes.end(), c) != codes.end();
}

std::string threeDigits(std::string_view code)
{
    const std::string_view c = trimmed(code);
    if (!numeric(c)) return std::string(clip(code));
    std::string digits(c);
    // Only short codes are padded: "7" gains two zeros and becomes "007", while "1234" stays as it
    // is. The guard also keeps the unsigned subtraction from wrapping for longer codes.
    if (digits.size() < 3) digits.insert(0, 3 - digits.size(), '0');
    return digits;
}

CodeText codeTextOf(DataContext& ctx, std::uint16_t number)
{
    if (number == 0) return {};
    const common::SystemCodeRead read = common::FindSystemCodeNumber(ctx, number);
    if (!read.found()) return {};
    return {std::string(clip(read.code)), std::string(clip(read.description))};
}

std::string codeOf(DataContext& ctx, std::uint16_t number)
{
    return codeTextOf(ctx, number).code;
}

// Since 0 stands for "not found", the description is left untouched in that case; a caller that
// shows it must blank it first or test the number.
std::uint16_t codeNumberOf(DataContext& ctx, std::string_view category, std::string_view breed,
                           std::string_view code, std::string* description)
{
    const common::SystemCodeRead read = common::FindSystemCode(ctx, category, breed, code);
    if (!read.found()) return 0;
    if (description) *description = std::string(clip(read.description));
    return read.number;
}

void presetCode(DataContext& ctx, std::string_view category, std::string_view breed, std::string_view code,
                std::uint16_t& number, CodeText& text)
{
    std::string description;
    // Number and text are set together or not at all, so a default missing from the system codes
    // leaves whatever pair the caller already had.
    if (const std::uint16_t found = codeNumberOf(ctx, category, breed, code, &description); found != 0) {
        number = found;
        text = {std::string(code), description};
    }
}

void presetNumber(DataContext& ctx, std::uint16_t number, CodeText& text)
{
    // A blank code is how codeTextOf reports a miss, so the text already shown survives a number
    // that cannot be read.
    if (const CodeText found = codeTextOf(ctx, number); !found.code.empty()) text = found;
}

bool acceptCode(DataContext& ctx, LambingWindows& windows, const CodeField& field, CodeText& text,
                std::uint16_t& number)
{
    // This has to come before the blank test below: once a blank has become "000" it is looked up
    // like a typed code, even in a field that is not required.
    if (field.blankIsZero && clip(text.code).empty()) text.code = "000";
    if (!field.asTyped) text.code = threeDigits(text.code);
    // An optional blank is accepted without touching number or description; unlike
    // acceptGroupCode, nothing is reset here.
    if (clip(text.code).empty() && !field.required) return true;
    std::string description;
    // On a hit the code stays as normalised above and only the description comes from the file. A
    // miss, including a blank in a required field, goes on to the window.
    if (const std::uint16_t found = codeNumberOf(ctx, field.category, field.breed, text.code, &description)) {
        number = found;
        text.description = description;
        return true;
    }
    const auto chosen =
        windows.choose(Lookup::SelSystemCode, categoryFilter(field.category, field.breed));
    // After a cancel the typed code stays in the field so the user can correct it; only the number
    // and description are reset.
    if (!chosen) {
        number = 0;
        text.description.clear();
        return false;
    }
    number = static_cast<std::uint16_t>(chosen->number);
    // The chosen code replaces the typed one, so code, description and number all describe the
    // same record.
    text = {chosen->code, chosen->description};
    return true;
}

// Production and feeding groups share groupRow; where-is-animal codes are user codes with other
// field names, so they are read here with the same rules: 0 is not read, and `found` tells a
// missing row from a blank one.
CodeText groupTextOf(DataContext& ctx, GroupKind kind, std::uint32_t number, bool* found)
{
    switch (kind) {
        case GroupKind::Production: return groupRow<HDGRTP99>(ctx, HDPGTZ::GROUPNUMBK, number, found);
        case GroupKind::Feeding: return groupRow<HDGRTF99>(ctx, HDFGTZ::GROUPNUMBK, number, found);
        case GroupKind::WhereIs: {
            auto u = ctx.access<GUSCDE99>();
            u->clear();
            u.rec().UCNUMBER = static_cast<std::uint16_t>(number);
            const bool ok = number != 0 && u->fetch(GUUCDZ::UCNUMBERK) == 0;
            if (found) *found = ok;
            if (!ok) return {};
            return {std::string(clip(u.rec().USERCODE)), std::string(clip(u.rec().UCDESCRIP))};
        }
    }
    return {};
}

Lookup groupLookup(GroupKind kind)
{
    return kind == GroupKind::Production ? Lookup::SelProductionGroup
           : kind == GroupKind::Feeding  ? Lookup::SelFeedingGroup
                                         : Lookup::SelUserCode;
}

LookupFilter groupFilter(GroupKind kind)
{
    // Only the where-is-animal window needs narrowing, because user codes are split by category;
    // the two group windows get a blank filter.
    return categoryFilter(kind == GroupKind::WhereIs ? "WIA" : "");
}

bool acceptGroupCode(DataContext& ctx, LambingWindows& windows, GroupKind kind, CodeText& text,
                     std::uint32_t& number)
{
    if (clip(text.code).empty()) {
        text = {};
        number = 0;
        return true;
    }
    // Only where-is-animal codes are padded. Production and feeding group codes are looked up as
    // typed, so "7" and "007" are different groups there.
    if (kind == GroupKind::WhereIs) text.code = threeDigits(text.code);
    std::optional<Chosen> found;
    switch (kind) {
        case GroupKind::Production: found = groupByCode<HDGRTP99>(ctx, HDPGTZ::GROUPCODEK, text.code); break;
        case GroupKind::Feeding: found = groupByCode<HDGRTF99>(ctx, HDFGTZ::GROUPCODEK, text.code); break;
        case GroupKind::WhereIs: found = whereIsByCode(ctx, text.code); break;
    }
    if (!found) {
        found = windows.choose(groupLookup(kind), groupFilter(kind));
    }
    if (!found) {
        number = 0;
        text.description.clear();
        return false;
    }
    number = found->number;
    text = {found->code, found->description};
    return true;
}

// A blank identity is accepted only when the field is optional. When it is required, the blank
// goes through the look-up and, on a miss, opens the operators' window. The typed identity is
// never padded.
bool acceptOperator(DataContext& ctx, LambingWindows& windows, CodeText& text, std::uint16_t& number, bool required)
{
    if (clip(text.code).empty() && !required) {
        number = 0;
        text.description.clear();
        return true;
    }
    auto o = ctx.access<GUHOPR99>();
    o->clear();
    o.rec().HOPRIDEN = text.code;
    std::optional<Chosen> found;
    if (o->fetch(GUHOPZ::HOPRIDENK) == 0)
        found = Chosen{o.rec().HOPRNUMB, std::string(clip(o.rec().HOPRIDEN)), std::string(clip(o.rec().HOPRNAME))};
    else
        found = windows.choose(Lookup::SelFlockOperator, {});
    if (!found) {
        number = 0;
        text.description.clear();
        return false;
    }
    number = static_cast<std::uint16_t>(found->number);
    text = {found->code, found->description};
    return true;
}

CodeText operatorTextOf(DataContext& ctx, std::uint16_t number, bool* found)
{
    auto o = ctx.access<GUHOPR99>();
    o->clear();
    o.rec().HOPRNUMB = number;
    // As in groupRow, 0 is answered without a read and `found` reports the outcome, so a caller
    // can tell "no such operator" from an operator with a blank name.
    const bool ok = number != 0 && o->fetch(GUHOPZ::HOPRNUMBK) == 0;
    if (found) *found = ok;
    if (!ok) return {};
    return {std::string(clip(o.rec().HOPRIDEN)), std::string(clip(o.rec().HOPRNAME))};
}

// Works in two steps: the responsibility code is first turned into its system-code number
// (category RSPC, breed "000"), then a row joining that number to the operator is sought. The
// row's existence is the whole answer; nothing else on it is read.
bool holdsResponsibility(DataContext& ctx, std::uint16_t flockOperator, std::string_view code,
                         std::string_view procedure, std::uint16_t step, std::string_view missingText)
{
    const common::SystemCodeRead responsibility = common::FindSystemCode(ctx, "RSPC", "000", code);
    if (!responsibility.found()) common::haltOnFailedRead(ctx, responsibility, procedure, step, missingText);
    auto held = ctx.access<GUSER06BZ>();
    held->clear();
    held.rec().HOPRNUMB = flockOperator;
    held.rec().RESPCODE = responsibility.number;
    return held->fetch(GUHORZ::HOPRNUMBRESPCODEK) == 0;
}

std::optional<std::string> groupDateRefusal(GroupKind kind, Date date, Date lambDate)
{
    if (date.isNull()) return std::nullopt;
    const std::string what = kind == GroupKind::Production ? "The Production Group Date"
                             : kind == GroupKind::Feeding  ? "The Feeding Group Date"
                                                           : "The Where-is-Animal Date";
    // The future test comes first and so decides the wording. With a lamb date of 10 May and today
    // 12 May, 13 May is refused as future, 9 May as before and 11 May as after; only 10 May
    // passes.
    if (Date::today() < date) return what + " cannot be a date in the future";
    if (date < lambDate) return what + " cannot be before the Lamb Date";
    if (lambDate < date) return what + " cannot be after the Lamb Date";
    return std::nullopt;
}

std::optional<std::string> measureDateRefusal(bool evaluation, Date date, Date lambDate)
{
    if (date.isNull()) return std::nullopt;
    const std::string what = evaluation ? "Evaluation" : "Measuring";
    if (Date::today() < date) return "The " + what + " Date cannot be a date in the future";
    if (date < lambDate) return "The " + what + " Date cannot be before the Lamb Date";
    // Five days is still allowed: for a lamb born on 10 May, 15 May passes (difference 5) and 16
    // May is refused (6). The earlier tests have already removed dates before the lamb date, so
    // the difference is not negative here.
    if (date - lambDate > 5)
        return "The difference between the " + what + "-\rand Lamb Date must not exceed 5 days";
    return std::nullopt;
}

// The premature, normal and overmature lists share no code, which is what lets statusGroup test
// them one after another in any order. Keep them disjoint when adding a code.
bool prematureStatus(std::string_view code)
{
    return codeIn(code, {"002", "005", "022", "025", "032", "035"});
}

bool normalStatus(std::string_view code)
{
    return codeIn(code, {"001", "004", "021", "024", "031", "034"});
}

bool overmatureStatus(std::string_view code)
{
    return codeIn(code, {"003", "006", "023", "026", "033", "036"});
}

bool abortionStatus(std::string_view code)
{
    return codeIn(code, {"011", "012"});
}

// Cuts across the other families: "004" is both normal and live, yet is allowed without a gender.
// Membership here therefore says nothing about whether the lamb lived.
bool statusOfNoGender(std::string_view code)
{
    return codeIn(code, {"004", "005", "006", "011", "012", "024", "025", "026", "034", "035", "036"});
}

bool liveStatus(std::string_view code)
{
    return codeIn(code, {"001", "002", "003", "004", "005", "006"});
}

// The letter lets statuses be compared by family: "001" and "024" both give 'A'. The two abortion
// codes get separate letters, 'D' and 'E', although abortionStatus treats them alike. The fallback
// is the null character, not the digit '0'.
char statusGroup(std::string_view code)
{
    if (normalStatus(code)) return 'A';
    if (prematureStatus(code)) return 'B';
    if (overmatureStatus(code)) return 'C';
    if (codeIn(code, {"011"})) return 'D';
    if (codeIn(code, {"012"})) return 'E';
    return 0;
}

bool makesMasterRecord(std::string_view reqCode)
{
    return codeIn(reqCode, {"001", "002"});
}

// "001" gives "002"; every other code, "002" included, gives "004". It does not check that a
// master record is due, which is the job of makesMasterRecord.
std::string_view lambRegistrationCode(std::string_view reqCode)
{
    return clip(reqCode) == "001" ? "002" : "004";
}

std::string noFlockBreedText(std::uint16_t flock, std::string_view breed)
{
    return "There is not a Flock/Breed record for the Progeny...\r\rFlock: " + std::to_string(flock) +
           " - Breed: " + std::string(clip(breed));
}

std::string paramsUnreadText(std::uint16_t flock, std::string_view breed, std::string_view error)
{
    return "Unable to read Flock (" + std::to_string(flock) + ") / Breed (" + std::string(clip(breed)) +
           ") Parameters record:\r" + std::string(clip(error));
}

std::optional<std::string> tattooSequenceRefusal(std::string_view part)
{
    const std::string value(clip(part));
    if (value.empty()) return std::nullopt;
    if (!numeric(value)) return std::string("The Tattoo Sequence Number is not Numeric");
    // The blank is in the set because numeric ignores surrounding blanks while `value` may still
    // hold them. "000" has nothing else and is refused; "0012" has a 1 and passes.
    if (value.find_first_not_of("0 ") == std::string::npos)
        return "The Sequence Number (" + value + ") should be a bigger than zero";
    return std::nullopt;
}

std::string identityYear(Date lambDate, std::uint8_t length)
{
    if (lambDate.isNull()) return {};
    const std::string year = std::to_string(lambDate.year());
    // For 2024 a length of 2 gives "24"; any other length gives "2024". A null lamb date gives an
    // empty text, so there is no year to compare with.
    return length == 2 && year.size() == 4 ? year.substr(2) : year;
}

std::string messageDate(Date date)
{
    return formatPicture(date, "@d06");
}

void tellWarning(UserPort& port, std::string_view text)
{
    port.message(text, "Warning", Icon::Exclamation, Button::Ok);
}

bool askWarning(UserPort& port, std::string_view text)
{
    // Only an explicit Yes counts as consent; any other answer from the port is taken as No.
    return port.message(text, "Warning", Icon::Question, Button::Yes | Button::No, Button::No) == Button::Yes;
}

// Only reads; the number is not reserved. Two calls with no insert between them return the same
// number, so add the row before asking for another.
std::uint32_t nextLambingNumber(DataContext& ctx, std::string_view procedure, std::uint16_t step)
{
    std::uint32_t highest = 0;
    auto lambings = ctx.access<ADCALF99>();
    lambings->clear();
    lambings->setOrder(ADREPZ::BNOTNUMBK);
    // With the record cleared and the order set, stepping back from the end lands on the last row
    // of the key, the highest number. An empty table gives NoRecord, which is no error and leaves
    // `highest` at 0.
    int rc = lambings->previous();
    if (rc == 0) highest = lambings.rec().BNOTNUMB;
    else if (rc != ErrorCode::NoRecord)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, ADREP01A_decl.label, common::readErrorText(ctx, rc),
                                   "Unable to read ADCALF99 Table");
    auto rows = ctx.access<ADCALM99>();
    rows->clear();
    rows->setOrder(ADMPLZ::BNOTNUMBPROGIDENK);
    rc = rows->previous();
    // Both tables draw on one number series, so the larger wins: lambings up to 120 and lamb rows
    // up to 123 give 124. With both empty the first number is 1.
    if (rc == 0) highest = std::max(highest, rows.rec().BNOTNUMB);
    else if (rc != ErrorCode::NoRecord)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, ADREP01B_decl.label, common::readErrorText(ctx, rc),
                                   "Unable to read ADCALM99 Table");
    return highest + 1;
}

std::uint32_t nextAnimalNumber(DataContext& ctx, std::string_view procedure, std::uint16_t step)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a->setOrder(ADAMDZ::ANIMNUMBK);
    const int rc = a->previous();
    // An empty table starts the numbering at 1; this is tested before the general error check
    // because NoRecord is also a non-zero result.
    if (rc == ErrorCode::NoRecord) return 1;
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, ADATA01A_decl.label, common::readErrorText(ctx, rc),
                                   "Unable to read ZADATA01AZ Table");
    return a.rec().ANIMNUMB + 1;
}

void addGroupChange(DataContext& ctx, std::string_view procedure, bool production, std::uint32_t animal,
                    std::uint16_t lactation, std::uint32_t group, Date date, Time time, std::uint16_t step)
{
    int rc = 0;
    if (production) {
        auto h = ctx.access<ADATA01E>();
        h->clear();
        // Filled by position, so the record's members must stay in the order animal, lactation,
        // group, date, time. The same holds for the feeding record below.
        h.rec() = {animal, lactation, group, date, time};
        rc = h->tryInsert();
    } else {
        auto h = ctx.access<ADATA01F>();
        h->clear();
        h.rec() = {animal, lactation, group, date, time};
        rc = h->tryInsert();
    }
    // Both branches leave their result in `rc`, so one report serves either table, with label and
    // message picked by the same flag.
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, production ? ADATA01E_decl.label : ADATA01F_decl.label,
                                   common::readErrorText(ctx, rc),
                                   production ? "Unable to Add Production Group Change History Record"
                                              : "Unable to Add Feeding Group Change History Record");
}

}  // namespace vlk::lambing
