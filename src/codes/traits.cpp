/*
 * Builds the form member for each of three kinds of trait and looks for animal values that still
 * carry a trait before it is deleted. RSA and MACE traits are checked by code that walks a value
 * table and reads the animal of each value for its breed, while linear traits use a plain
 * reference search by number. RSA and linear records are also written through a step that brings
 * the trait number to eight digits. deleteTrait tests the user's right first and then hands the
 * same member to the kit's delete.
 */
#include "codes/traits.h"

#include <algorithm>
#include <limits>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGEN01B.h"
#include "dictionary/generated/ADGEN02B.h"
#include "dictionary/generated/ADGEN03B.h"
#include "dictionary/generated/ADGEN04B.h"
#include "dictionary/generated/GDATA00A.h"
#include "dictionary/generated/GDATA04A.h"
#include "dictionary/generated/GDATA04B.h"
#include "dictionary/generated/GDATA04C.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::codes {

using namespace vlk::dict;

namespace {

constexpr std::size_t kTraitDigits = 8;

// Shared by the linear member and ChkLinearClassTraitRefInt, so that both ask the same question.
// It compares the trait number alone, without the breed.
std::vector<ReferenceSearch> linearTraitSearches()
{
    return {{&ADGEN01B::decl(), ADLCD::TRAITNUMBK, GDLCT::TRAITNUMB,
             "The Trait is Referenced in the Linear Classification table"}};
}

std::string severalDataSets(std::string_view thing)
{
    return "Did you make sure that the " + std::string(thing) +
           " is NOT\rReferenced in one of the other Data Sets...?\r\rAre you sure you want to delete the "
           "highlighted record?";
}

// The test for empty text is needed because all_of is true for an empty range, and the conversions
// that follow such a check would throw on an empty string.
bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The trait number the values carry (a USHORT); nullopt when no value row can
// carry it, rather than a wrapped number that names another trait.
std::optional<std::uint16_t> carriedNumber(std::int64_t trait)
{
    // 65535 still passes. 65537 gives nullopt, where the cast alone would turn it into 1 and find
    // the values of trait 1.
    if (trait < 0 || trait > std::numeric_limits<std::uint16_t>::max()) return std::nullopt;
    return static_cast<std::uint16_t>(trait);
}

// Reads a trait number kept as text, so "00000042" gives 42.
std::optional<std::int64_t> numberOf(std::string_view text)
{
    const std::string_view digits = trimmed(text);
    // Eighteen digits always fit in 64 signed bits, so stoll cannot go out of range. Leading zeros
    // count towards the eighteen.
    if (!allDigits(digits) || digits.size() > 18) return std::nullopt;
    return std::stoll(std::string(digits));
}

// Rows of a value table (ANIMNUMB, TRAITNUMB) with the trait whose animal has
// the breed.
template <class Values>
bool carriedByBreed(DataContext& ctx, KeyId traitKey, std::string_view breed, std::uint16_t trait)
{
    auto values = ctx.access<Values>();
    auto animals = ctx.access<ADATA01A>();
    values->clear();
    // The trait must be in the record before the range is set, as the loop is meant to see the
    // rows of this trait only.
    values.rec().TRAITNUMB = trait;
    values->setRange(traitKey, 1);
    while (values->next() == 0) {
        animals->clear();
        animals.rec().ANIMNUMB = values.rec().ANIMNUMB;
        // A value whose animal cannot be fetched is passed over and the walk goes on, so it does
        // not hold the trait back from being deleted.
        if (animals->fetch(ADAMD::ANIMNUMBK) != 0) continue;
        // One match settles the answer. Without a match, every value row of the trait and its
        // animal are read.
        if (equalKeyText(animals.rec().BRDCODE, breed)) return true;
    }
    return false;
}

// Shows the warning itself and returns the result for it, so a caller just returns what it gets
// and must not show the message again.
ReferenceResult refused(DataContext& ctx, std::string_view message)
{
    ctx.errors().port().message(std::string(message) + std::string(ReferenceTail), "Warning", Icon::Exclamation,
                                Button::Ok);
    return ReferenceResult::Referenced;
}

// The RSA and linear trait numbers are stored as eight digits, whatever was typed.
template <class Tag>
int writeWithStoredNumber(DataContext& ctx, void* record, void* asRead)
{
    auto& r = *static_cast<typename Tag::Record*>(record);
    // "42" is written as "00000042". The record of the caller is changed in place, so it holds the
    // stored form afterwards. Text that gives no stored number is left as it stands.
    if (const auto stored = storedTraitNumber(r.TRAITNUMB)) r.TRAITNUMB = *stored;
    // A null asRead marks a new record. Otherwise asRead is the record as it was first read, which
    // the update compares before it writes.
    if (!asRead) return ctx.manager(Tag::decl()).insert();
    return ctx.relation(Tag::decl()).updateIfUnchanged(asRead);
}

// The checks OK makes before the record is written: an RSA trait's gender
// first (back to it without a word), then the breed "000".
template <class Tag>
std::optional<RecordRefusal> traitRefusal(void* record, FieldId breed)
{
    const auto& r = *static_cast<const typename Tag::Record*>(record);
    // Compiled only for a record type that has TRAITGENDER, which lets one template serve all
    // three kinds. The field returned is the one of GDRBT, so this branch suits the RSA record
    // alone.
    if constexpr (requires { r.TRAITGENDER; })
        if (clip(r.TRAITGENDER).empty()) return RecordRefusal{GDRBT::TRAITGENDER};
    if (auto refusal = breedCodeRefusal(r.BRDCODE)) return RecordRefusal{breed, std::move(*refusal)};
    return std::nullopt;
}

}  // namespace

// Returns a warning only for one to three digits with the value zero: "0" and "000" are refused,
// while "012", "ABC" and an empty text give nullopt. The limit on the length also keeps stoi
// within range.
std::optional<std::string> breedCodeRefusal(std::string_view typed)
{
    const std::string_view code = clip(typed);
    if (!allDigits(code) || code.size() > 3) return std::nullopt;
    if (std::stoi(std::string(code)) != 0) return std::nullopt;
    return std::string(BreedZeroRefused);
}

// Drops leading zeros before it measures the number, so "000000000042" still becomes "00000042",
// while "123456789" has nine significant digits and gives nullopt.
std::optional<std::string> storedTraitNumber(std::string_view typed)
{
    const std::string_view digits = trimmed(typed);
    if (!allDigits(digits)) return std::nullopt;
    // For text made of zeros alone the search finds nothing and returns npos; min brings that back
    // to the length, so substr gives an empty text instead of throwing, and the result is eight
    // zeros.
    const std::size_t first = std::min(digits.find_first_not_of('0'), digits.size());
    const std::string_view significant = digits.substr(first);
    // Must come before the padding, whose unsigned subtraction would wrap for a longer number.
    if (significant.size() > kTraitDigits) return std::nullopt;
    return std::string(kTraitDigits - significant.size(), '0') + std::string(significant);
}

FormMember traitMember(TraitKind kind)
{
    FormMember m;
    m.dataSetTable = &GDATA00A::decl();
    switch (kind) {
    case TraitKind::Rsa:
        m.table = &GDATA04B::decl();
        m.procedure = "UpdRSABlupTraits";
        m.severalDataSetsQuestion = severalDataSets("Breeding Value Trait");
        m.insert = [](DataContext& ctx, void* record) { return writeWithStoredNumber<GDATA04B>(ctx, record, nullptr); };
        m.change = [](DataContext& ctx, void* record, void* asRead) {
            return writeWithStoredNumber<GDATA04B>(ctx, record, asRead);
        };
        // The values' animals are read for their breed: a check of the
        // member's own, run again inside the delete's scope.
        m.referencedBy = [](DataContext& ctx, const void* record) {
            const auto& r = *static_cast<const GDRBT::Record*>(record);
            const auto trait = numberOf(r.TRAITNUMB);
            // Text that is no number counts as not referenced, and the value tables are not read
            // for it.
            return trait && ChkRSABlupTraitRefInt(ctx, r.BRDCODE, *trait) == ReferenceResult::Referenced;
        };
        break;
    case TraitKind::Mace:
        m.table = &GDATA04C::decl();
        m.procedure = "UpdMACEBlupTraits";
        m.severalDataSetsQuestion = severalDataSets("Breeding Value Trait");
        m.referencedBy = [](DataContext& ctx, const void* record) {
            const auto& r = *static_cast<const GDMBT::Record*>(record);
            // The MACE record holds its trait number as a number, so it goes to the check without
            // numberOf.
            return ChkMACEBlupTraitRefInt(ctx, r.BRDCODE, r.TRAITNUMB) == ReferenceResult::Referenced;
        };
        break;
    case TraitKind::Linear:
        m.table = &GDATA04A::decl();
        m.procedure = "UpdLinearClassTraits";
        m.severalDataSetsQuestion = severalDataSets("Linear Trait");
        // A plain search list is enough here, since a linear trait's scores count without regard
        // to the animal's breed.
        m.references = linearTraitSearches();
        m.insert = [](DataContext& ctx, void* record) { return writeWithStoredNumber<GDATA04A>(ctx, record, nullptr); };
        m.change = [](DataContext& ctx, void* record, void* asRead) {
            return writeWithStoredNumber<GDATA04A>(ctx, record, asRead);
        };
        break;
    }
    switch (kind) {
    case TraitKind::Rsa:
        m.recordCheck = [](DataContext&, void* r) { return traitRefusal<GDATA04B>(r, GDRBT::BRDCODE); };
        break;
    case TraitKind::Mace:
        m.recordCheck = [](DataContext&, void* r) { return traitRefusal<GDATA04C>(r, GDMBT::BRDCODE); };
        break;
    case TraitKind::Linear:
        m.recordCheck = [](DataContext&, void* r) { return traitRefusal<GDATA04A>(r, GDLCT::BRDCODE); };
        break;
    }
    return m;
}

ReferenceResult ChkRSABlupTraitRefInt(DataContext& ctx, std::string_view breed, std::int64_t trait)
{
    const auto number = carriedNumber(trait);
    // No value row can hold a number outside 16 bits, so the trait is free without a table being
    // read.
    if (!number) return ReferenceResult::Free;
    // The male values are looked at first, and a match ends the check, so at most one warning is
    // shown even when both tables carry the trait.
    if (carriedByBreed<ADGEN03B>(ctx, ADMRBD::TRAITNUMBK, breed, *number))
        return refused(ctx, "The RSA BLUP Trait is Referenced in the Male RSA Breeding Value table");
    if (carriedByBreed<ADGEN02B>(ctx, ADFRBD::TRAITNUMBK, breed, *number))
        return refused(ctx, "The RSA BLUP Trait is Referenced in the Female RSA Breeding Value table");
    return ReferenceResult::Free;
}

ReferenceResult ChkMACEBlupTraitRefInt(DataContext& ctx, std::string_view breed, std::int64_t trait)
{
    const auto number = carriedNumber(trait);
    if (!number) return ReferenceResult::Free;
    if (carriedByBreed<ADGEN04B>(ctx, ADMMBD::TRAITNUMBK, breed, *number))
        return refused(ctx, "The MACE BLUP Trait is Referenced in the Male MACE Breeding Value table");
    return ReferenceResult::Free;
}

ReferenceResult ChkLinearClassTraitRefInt(DataContext& ctx, std::string_view trait)
{
    // Only TRAITNUMB is filled in, as it is the one field linearTraitSearches compares.
    GDLCT::Record record;
    record.TRAITNUMB = std::string(trait);
    return checkReferences(ctx, GDATA04A::decl(), linearTraitSearches(), &record);
}

Response deleteTrait(DataContext& ctx, AccessControl& access, TraitKind kind, std::int64_t rowid)
{
    const FormMember member = traitMember(kind);
    const WindowRights rights(&access, member.rights);
    // Stands before deleteRecord, so a user without the right gets Cancelled before any check or
    // question about the record.
    if (!rights.require(ctx.errors().port(), member.rights.entries.remove)) return Response::Cancelled;
    return deleteRecord(ctx, member, rights, rowid);
}

}  // namespace vlk::codes
