/*
 * Checks and stores the rows that tie another party's codes to system codes, and copies such rows
 * between dictionaries. Both the insert and the change of the form member pass through prepare(),
 * which normalises the codes and looks up the system code's number before anything is written. The
 * lookup needs a category, a breed translated from its ICAR code, and the code itself. The copy
 * takes rows as they are stored, without checking them again, and either all of its inserts stand
 * or none.
 */
#include "codes/partycodes.h"

#include "codes/isodictionary.h"

#include <algorithm>
#include <cctype>

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/GDATA07F.h"
#include "dictionary/generated/GDATA08C.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"
#include "runtime/writescope.h"

namespace vlk::codes {

using namespace vlk::dict;

namespace {

// False for empty text, so blanks never count as a number. The unsigned char parameter matters:
// std::isdigit is undefined for negative values, which a plain char above 127 can be.
bool digitsOnly(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// Puts the record's codes in the form they are stored in and finds its
// system code; false, after the warning, when the code matches none.
bool prepare(DataContext& ctx, GDUSL::Record& r)
{
    // This is changed even when the system code is then refused, so the record may come back with
    // its user code already rewritten. The two system code fields are set only after a match.
    r.USERCODE = userTableCodeText(r.USERCODE);
    const auto matched = matchSystemCode(ctx, r.PRXCATEG, r.PRXBRDCODE, r.PRXCODE);
    if (!matched) {
        ctx.errors().port().message("The System Code: " + std::string(clip(r.PRXCODE)) + " of the Category: " +
                                        std::string(clip(r.PRXCATEG)) + " is not valid",
                                    "Warning", Icon::Exclamation, Button::Ok);
        return false;
    }
    r.PRXCODE = matched->code;
    r.PRXSCNUMB = matched->number;
    return true;
}

}  // namespace

// Built on the first call and kept for the life of the program, so references to it stay valid.
// The free category is put after the system ones.
const std::vector<SystemCodeCategory>& partyCodeCategories()
{
    static const std::vector<SystemCodeCategory> categories = [] {
        std::vector<SystemCodeCategory> all = systemCodeCategories();
        all.push_back({std::string(FreeCategory), "Not a System Code Category"});
        return all;
    }();
    return categories;
}

// The three results must be told apart: nullopt accepts, an empty string refuses silently, and any
// other text is the message to show. Testing the text alone would take an empty category for a
// good one.
std::optional<std::string> checkPartyCodeCategory(std::string_view category)
{
    const std::string_view typed = clip(category);
    if (typed.empty()) return std::string();
    for (const SystemCodeCategory& c : partyCodeCategories())
        if (c.code == typed) return std::nullopt;
    return "The System Code Category: " + std::string(typed) + " is not valid";
}

// The order of the checks decides the result. A blank code matches with number 0 in any category,
// even an unknown one; the free category then takes the code as typed; only what is left is looked
// up in the system codes.
std::optional<MatchedCode> matchSystemCode(DataContext& ctx, std::string_view category, std::string_view icarBreed,
                                           std::string_view code)
{
    const std::string_view typed = trimmed(code);
    if (typed.empty()) return MatchedCode{};
    if (clip(category) == FreeCategory) return MatchedCode{0, std::string(typed), {}};
    // Short numeric codes are filled up with zeros to three digits: "7" becomes "007" and "12"
    // becomes "012", while "A1" stays as it is. Under the free category "7" stays "7", since that
    // case has returned above.
    const std::string stored = digitsOnly(typed) && typed.size() < 3
                                   ? std::string(3 - typed.size(), '0') + std::string(typed)
                                   : std::string(typed);
    // The read cuts to the code's three characters; a longer code is none.
    if (stored.size() > 3) return std::nullopt;
    // An ICAR code that no breed has does not fail here: the search goes on with a breed of three
    // blanks.
    const common::SystemCodeRead read =
        common::FindSystemCode(ctx, clip(category), systemBreedOfIcarCode(ctx, trimmed(icarBreed)), stored);
    if (!read.found()) return std::nullopt;
    return MatchedCode{read.number, std::string(clip(read.code)), std::string(clip(read.description))};
}

std::string systemBreedOfIcarCode(DataContext& ctx, std::string_view icarCode)
{
    auto breeds = ctx.access<ZGDATA01A>();
    breeds->clear();
    breeds.rec().ICARBRDCODE = std::string(icarCode);
    // The breed code is returned unclipped, and the fallback has three blanks, so the result can
    // go straight into the search as a breed key.
    return breeds->fetch(GDBRDZ::ICARBRDCODEK) == 0 ? breeds.rec().BRDCODE : std::string("   ");
}

// Uses the same key as systemBreedOfIcarCode(), but a missing breed is nullopt here, so the caller
// can tell it from a breed whose name is blank.
std::optional<std::string> breedOfIcarCode(DataContext& ctx, std::string_view icarCode)
{
    auto breeds = ctx.access<ZGDATA01A>();
    breeds->clear();
    breeds.rec().ICARBRDCODE = std::string(icarCode);
    if (breeds->fetch(GDBRDZ::ICARBRDCODEK) != 0) return std::nullopt;
    return std::string(clip(breeds.rec().BREEDNAME));
}

FormMember partyCodeMember(std::uint32_t userTable)
{
    FormMember m;
    m.table = &GDATA08C::decl();
    m.procedure = std::string(PartyCodeForm);
    m.insert = [userTable](DataContext& ctx, void* record) {
        auto& r = *static_cast<GDUSL::Record*>(record);
        if (userTable) r.DDUTNUMB = userTable;
        // A refused code ends with InvalidValue before the table is touched; prepare() has already
        // shown the warning.
        if (!prepare(ctx, r)) return static_cast<int>(ErrorCode::InvalidValue);
        return ctx.manager(GDATA08C::decl()).insert();
    };
    // A change goes through the same preparation, so the stored number follows the code when
    // category, breed or code is edited. The user table's number is left alone here.
    m.change = [](DataContext& ctx, void* record, void* asRead) {
        if (!prepare(ctx, *static_cast<GDUSL::Record*>(record))) return static_cast<int>(ErrorCode::InvalidValue);
        return ctx.manager(GDATA08C::decl()).updateIfUnchanged(asRead);
    };
    return m;
}

CopyOutcome copyPartyCodes(DataContext& ctx, std::uint32_t source, std::uint32_t destination)
{
    constexpr std::string_view Procedure = PartyCodeCopyProcedure;
    CopyOutcome outcome;
    // With the same dictionary on both sides each row would meet itself as a duplicate, so nothing
    // is started.
    if (destination == 0 || destination == source) return outcome;
    WriteScope scope(ctx);
    common::haltUnlessStarted(scope, ctx, Procedure, 4, "GDATA08C");
    const ReadFailure readTables{Procedure, 5, "Unable to Read User Table records"};
    const ReadFailure readCodes{Procedure, 7, "Unable to Read 3rd Party User Code records"};
    auto destinationTables = ctx.access<GDATA07F>();
    auto rows = ctx.access<GDATA08C>();
    for (const GDUSR::Record& table : recordsWith<GDUSER99>(ctx, GDUSRZ::DICTNUMBUTCODEK, source, readTables)) {
        destinationTables->clear();
        destinationTables.rec().DICTNUMB = destination;
        destinationTables.rec().UTCODE = table.UTCODE;
        if (destinationTables->fetch(GDUSR::DICTNUMBUTCODEK) != 0) continue;
        // Kept apart from the buffer, as every row of this source table is to carry the
        // destination table's number.
        const std::uint32_t into = destinationTables.rec().DDUTNUMB;
        // Each row is taken by value, because its table number is replaced before the insert while
        // the rest is kept.
        for (GDUSL::Record row :
             recordsWith<GDUSTL99>(ctx, GDUSLZ::DDUTNUMBCATEGBREEDCODEK, table.DDUTNUMB, readCodes)) {
            row.DDUTNUMB = into;
            rows->clear();
            rows.rec() = row;
            if (rows->tryInsert() != 0) {
                scope.rollback();
                outcome.refusal = "The User Code " + std::string(clip(row.USERCODE)) + " (" +
                                  std::string(clip(row.PRXCATEG)) + " " + std::string(clip(row.PRXCODE)) +
                                  ") of the User Table " + std::string(clip(table.UTCODE)) +
                                  "\ris in the Destination Dictionary already.\r\rNothing was copied.";
                return outcome;
            }
        }
    }
    // Reached also when no user table matched: the copy then counts as done with no row added.
    common::commitOrHalt(scope, ctx, Procedure, 7, "GDATA08C");
    outcome.copied = true;
    return outcome;
}

}  // namespace vlk::codes
