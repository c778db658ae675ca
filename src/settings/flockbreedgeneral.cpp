/*
 * Checks, primes and stores a flock's breed row, and builds the worked examples of its identity
 * number and name structures. A new row is primed with its flock, acceptNewBreed then vets the
 * breed and fills its defaults, and the rebuild functions react while the structures are being
 * entered. At OK the member's record check runs the full rules again, tidies unused lengths and
 * looks at the registration details, after which the insert also seeds the growth standards. The
 * tables of identity and name parts are indexed by position, so their order is part of the logic.
 */
#include "settings/flockbreedgeneral.h"

#include <vector>

#include "common/numberingfailure.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/GDATA01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA02A.h"
#include "dictionary/generated/HDATA03A.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "settings/flockbreederbrowse.h"
#include "settings/newflockbreed.h"

namespace vlk::settings {

using namespace vlk::dict;
using common::IdentityPart;
using common::StructurePart;

namespace {

// The fields of the identity parts, by IdentityPart.
constexpr FieldId kIdentityPositions[] = {HDHBT::IDNOHDM, HDHBT::IDNOYEAR, HDHBT::IDNOSEQNO, HDHBT::IDNOSEQNOH};
// Shares its order with kIdentityPositions and the arrays in identityPosition and identityLength.
// A part moved in one of them must move in all four, or a refusal would point at the wrong field.
constexpr FieldId kIdentityLengths[] = {HDHBT::LGTHHDM, HDHBT::LGTHYEAR, HDHBT::LGTHSEQNO, HDHBT::LGTHSEQNOH};

// The name parts in the order the checks take them: P, F, n, b, s.
struct NamePartFields {
    // The member pointers reach the values in a row, while the field ids tell the form where to
    // put the focus.
    std::uint8_t HDHBT::Record::*position;
    std::uint8_t HDHBT::Record::*length;
    FieldId positionField;
    FieldId lengthField;
    std::string_view lengthText;
};
constexpr NamePartFields kNameParts[] = {
    {&HDHBT::Record::NAMEPRESUF, &HDHBT::Record::LGTHPRESUF, HDHBT::NAMEPRESUF, HDHBT::LGTHPRESUF,
     "The Prefix/Suffix Length is Compulsory"},
    {&HDHBT::Record::NAMEFAMILY, &HDHBT::Record::LGTHFAMILY, HDHBT::NAMEFAMILY, HDHBT::LGTHFAMILY,
     "The Family Length is Compulsory"},
    {&HDHBT::Record::NAMESEQNO, &HDHBT::Record::LGTHSEQNUMB, HDHBT::NAMESEQNO, HDHBT::LGTHSEQNUMB,
     "The Sequence Number Length is Compulsory"},
    {&HDHBT::Record::NAMEBULL, &HDHBT::Record::LGTHBULL, HDHBT::NAMEBULL, HDHBT::LGTHBULL,
     "The Ram Code Length is Compulsory"},
    {&HDHBT::Record::NAMEIDNO, &HDHBT::Record::LGTHIDNO, HDHBT::NAMEIDNO, HDHBT::LGTHIDNO,
     "The Identity Number Length is Compulsory"},
};
// One text serves all five parts; the field returned with it shows which one clashed.
constexpr std::string_view kNameUniqueText = "Each Name Component must have a Unique Position";

std::uint8_t* identityPosition(HDHBT::Record& row, IdentityPart part)
{
    std::uint8_t* positions[] = {&row.IDNOHDM, &row.IDNOYEAR, &row.IDNOSEQNO, &row.IDNOSEQNOH};
    return positions[static_cast<std::size_t>(part)];
}

std::uint8_t* identityLength(HDHBT::Record& row, IdentityPart part)
{
    std::uint8_t* lengths[] = {&row.LGTHHDM, &row.LGTHYEAR, &row.LGTHSEQNO, &row.LGTHSEQNOH};
    return lengths[static_cast<std::size_t>(part)];
}

void clearPart(HDHBT::Record& row, IdentityPart part)
{
    *identityPosition(row, part) = 0;
    *identityLength(row, part) = 0;
}

// The example's separator: a code the list does not hold counts as a blank.
std::string_view exampleSeparator(std::string_view code)
{
    // Only an unknown code becomes a blank. A known code whose separator is empty stays empty,
    // which lifts the limit on the number of parts in rebuildIdentityExample.
    return common::separatorOf(code).value_or(" ");
}

// The key narrows the search to rows of the flock, and the row test then keeps those of the breed.
// This lets keys without a breed part, such as PROGFLKNUMBK, be used as well.
ReferenceSearch flockBreedSearch(const TableDecl& table, KeyId key, std::string_view name, std::string breed)
{
    // Found once here rather than for each row tested. The table needs a text field BRDCODE, since
    // std::get throws on another type.
    const int breedField = findField(table, "BRDCODE");
    return ReferenceSearch{&table, key, HDHBT::HRDNUMB,
                           "The Flock/Breed is Referenced in the " + std::string(name) + " table",
                           [&table, breedField, breed](const void* row) {
                               const auto value = getFieldValue(table, row, breedField);
                               return equalKeyText(std::get<std::string>(value), breed);
                           }};
}

// In the order they run: the first reference found is the one told.
std::vector<ReferenceSearch> flockBreedSearches(std::string_view breed)
{
    // The breed is copied into each search, so the searches do not depend on the record they were
    // made from.
    const std::string b(clip(breed));
    return {
        flockBreedSearch(ADATA01A_decl, ADAMD::FLKNUMBBRDCODEK, "Master Animal", b),
        flockBreedSearch(ADREP01A_decl, ADREP::FLKNUMBBRDCODEK, "Lambing", b),
        flockBreedSearch(ADREP01A_decl, ADREP::PROGFLKNUMBK, "Lambing", b),
        flockBreedSearch(HDATA02A_decl, HDFER::FLKNUMBBRDCODEENDDATEDK, "Fertility Analysis", b),
        flockBreedSearch(HDATA03A_decl, HDSNP::FLKNUMBBRDCODECOMPDATEK, "Composition", b),
    };
}

std::optional<RecordRefusal> identityRefusal(const HDHBT::Record& row)
{
    const auto fault = common::checkIdentityStructure(common::identityStructureOf(row));
    if (!fault) return std::nullopt;
    const auto part = static_cast<std::size_t>(fault->part);
    // The fault says whether the length or the position is wrong, and the focus goes to that field
    // of the part.
    return RecordRefusal{fault->length ? kIdentityLengths[part] : kIdentityPositions[part],
                         std::string(fault->message)};
}

// Runs three passes, so a shared position is told before a missing length, and a missing length
// before an excess width. With P and F both at position 1, the refusal names P's position because
// P comes first.
std::optional<RecordRefusal> nameRefusal(const HDHBT::Record& row)
{
    for (const NamePartFields& p : kNameParts) {
        const std::uint8_t at = row.*p.position;
        // 0 means the part is unused, and several parts may be unused at once.
        if (at == 0) continue;
        for (const NamePartFields& other : kNameParts)
            if (&other != &p && row.*other.position == at)
                return RecordRefusal{p.positionField, std::string(kNameUniqueText)};
    }
    for (const NamePartFields& p : kNameParts)
        if (row.*p.position != 0 && row.*p.length == 0) return RecordRefusal{p.lengthField, std::string(p.lengthText)};
    // Nor may a stored name structure be wider than the name.
    auto parts = nameParts(row);
    // The record check calls this before clearUnusedLengths, so a leftover length of an unused
    // part is zeroed in this copy to keep it out of the width.
    for (StructurePart& p : parts)
        if (p.position == 0) p.length = 0;
    if (common::structureWidth(parts, exampleSeparator(row.NAMESEPER)) > NameWidth)
        return RecordRefusal{HDHBT::LGTHPRESUF, std::string(NameWidthText)};
    return std::nullopt;
}

}  // namespace

RightsList flockBreedGeneralRights()
{
    return {std::string(FlockBreedGeneralProcedure), paddedControlList({AccessEntry, MemNumberEntry}),
            RefusedControl::Disable};
}

FormMember flockBreedMember()
{
    // The number comes from the last record by BRDNUMBK, read through HDHBRB99 and not through the
    // table being edited.
    FormMember m = common::numberedMember(HDATA01B_decl, std::string(FlockBreedGeneralProcedure), HDHBRB99_decl,
                                          HDHBBZ::BRDNUMBK, HDHBT::BRDNUMB, "Unable to read last Flock/Breed record");
    m.rights = flockBreederRights(BrdInsertEntry, BrdEditGeneralEntry, BrdDeleteEntry);
    m.deleteCaption = ErrorManager::title(Msg::ConfirmDelete);
    m.referencesOf = [](const void* record) {
        return flockBreedSearches(static_cast<const HDHBT::Record*>(record)->BRDCODE);
    };
    m.recordCheck = [](DataContext&, void* record) -> std::optional<RecordRefusal> {
        auto& row = *static_cast<HDHBT::Record*>(record);
        // The order matters: the structure is judged first, then unused lengths are cleared in the
        // record itself, and the registration details come last. A refusal from that last check
        // leaves the lengths already cleared.
        if (auto refused = checkFlockBreedGeneral(row)) return refused;
        clearUnusedLengths(row);
        return registeredFlockRefusal(row);
    };
    // The growth standards come with the row, in its write scope.
    m.insert = [](DataContext& ctx, void* record) {
        const auto& row = *static_cast<const HDHBT::Record*>(record);
        // The row goes in first, so a failed insert returns its code before any growth standard is
        // written for it.
        if (const int rc = ctx.manager(HDATA01B_decl).insert(); rc != 0) return rc;
        const auto breed = findBreed(ctx, row.BRDCODE);
        // An unknown breed does not stop the insert; the seeding is then given an empty species.
        SeedGrowthStandards(ctx, row.BRDNUMB, breed ? breed->species : std::string());
        return 0;
    };
    return m;
}

bool mayInsertFlockBreed(std::uint16_t flock)
{
    // 0 stands for no flock, and a breed row cannot exist without one.
    return flock != 0;
}

void primeFlockBreed(HDHBT::Record& row, std::uint16_t flock)
{
    // acceptNewBreed looks for duplicates by this number, so priming must come before the breed is
    // entered.
    row.HRDNUMB = flock;
    row.BNOTTYPE = "N";
    row.UTERUSEXAM = "R";
    row.PPEXAMTYPE = "S";
    row.STRUCTIDEN = "F";
    row.STRUCTNAME = "F";
    row.GRDBULLNFR = "N";
}

std::optional<Breed> findBreed(DataContext& ctx, std::string_view code)
{
    // A blank code is answered without a read.
    if (clip(code).empty()) return std::nullopt;
    auto breeds = ctx.access<ZGDATA01A>();
    breeds->clear();
    breeds.rec().BRDCODE = assignString(clip(code), 3);
    if (breeds->fetch(GDBRDZ::BRDCODEK) != 0) return std::nullopt;
    const auto& b = breeds.rec();
    return Breed{std::string(clip(b.BRDCODE)), std::string(clip(b.BREEDNAME)), std::string(clip(b.SPECIECODE))};
}

bool breedAllowed(std::string_view code)
{
    const std::string_view c = clip(code);
    return !c.empty() && c != "000" && c != "UNK" && c != "MCM" && c != "BCM";
}

// Runs when the breed of a new row is entered. It refuses fewer codes than breedAllowed; a blank,
// "MCM" or "BCM" is caught by checkFlockBreedGeneral at OK.
std::optional<std::string> acceptNewBreed(DataContext& ctx, HDHBT::Record& row, std::string_view species)
{
    const std::string_view code = clip(row.BRDCODE);
    if (code == "000" || code == "UNK") return std::string(BreedNotAllowedText);
    // The lookup fills the record of HDHBRB99, so the row being entered is left alone.
    auto kept = ctx.access<HDHBRB99>();
    kept->clear();
    kept.rec().HRDNUMB = row.HRDNUMB;
    kept.rec().BRDCODE = row.BRDCODE;
    if (kept->fetch(HDHBBZ::FLKNUMBBRDCODEK) == 0) {
        // A duplicate breed is wiped from the row, whereas a code refused above stays in it.
        row.BRDCODE.clear();
        return std::string(BreedInFlockText);
    }
    // Applied only once both tests have passed, so a refused breed brings no defaults into the
    // row.
    ApplyBreedDefaults(ctx, row, species);
    return std::nullopt;
}

std::array<StructurePart, 5> nameParts(const HDHBT::Record& row)
{
    // Letter i belongs to entry i of kNameParts. A new part needs an entry in both and a larger
    // array size.
    static constexpr char letters[] = {'P', 'F', 'n', 'b', 's'};
    std::array<StructurePart, 5> parts;
    for (std::size_t i = 0; i < parts.size(); ++i)
        parts[i] = {row.*kNameParts[i].position, row.*kNameParts[i].length, letters[i]};
    return parts;
}

// Returns either an example or a refusal, never both. On a refusal it also clears parts of the
// row, so the form must show the row's values afresh.
ExampleRebuild rebuildIdentityExample(HDHBT::Record& row)
{
    const std::string_view separator = exampleSeparator(row.IDNOSEPER);
    const auto parts = common::identityStructureOf(row).parts();
    // The limit on parts counts only when a separator stands between them; without one, all four
    // may be used.
    if (!separator.empty() && common::usedParts(parts) > common::IdentityPositions) {
        clearPart(row, IdentityPart::FlockSequence);
        return {{}, RecordRefusal{HDHBT::IDNOHDM, std::string(common::ThreePartsText)}};
    }
    // The later parts are given up and the first two kept, yet the focus goes to the first length
    // so the user can shorten from there.
    if (common::structureWidth(parts, separator) > common::IdentityNumberWidth) {
        clearPart(row, IdentityPart::Sequence);
        clearPart(row, IdentityPart::FlockSequence);
        return {{}, RecordRefusal{HDHBT::LGTHHDM, std::string(common::IdentityWidthText)}};
    }
    return {common::structureExample(parts, separator, common::IdentityPositions), std::nullopt};
}

ExampleRebuild rebuildNameExample(HDHBT::Record& row)
{
    const std::string_view separator = exampleSeparator(row.NAMESEPER);
    const auto parts = nameParts(row);
    // Only lengths are cleared here, not positions. A part that still has a position is then
    // refused by nameRefusal until it gets a length again.
    if (common::structureWidth(parts, separator) > NameWidth) {
        row.LGTHSEQNUMB = 0;
        row.LGTHBULL = 0;
        row.LGTHIDNO = 0;
        return {{}, RecordRefusal{HDHBT::LGTHPRESUF, std::string(NameWidthText)}};
    }
    return {common::structureExample(parts, separator, NamePositions), std::nullopt};
}

std::optional<RecordRefusal> checkFlockBreedGeneral(const HDHBT::Record& row)
{
    if (!breedAllowed(row.BRDCODE)) return RecordRefusal{HDHBT::BRDCODE, std::string(BreedNotAllowedText)};
    // This refusal carries a field but no text of its own.
    if (clip(row.REGSTATUS).empty()) return RecordRefusal{HDHBT::REGSTATUS};
    if (auto refused = identityRefusal(row)) return refused;
    return nameRefusal(row);
}

void clearUnusedLengths(HDHBT::Record& row)
{
    // The bound is the number of IdentityPart values and must grow with them.
    for (std::size_t i = 0; i < 4; ++i) {
        const auto part = static_cast<IdentityPart>(i);
        // An unused part keeps no length, so a stored row cannot hold a width for something that
        // is not in the structure.
        if (*identityPosition(row, part) == 0) *identityLength(row, part) = 0;
    }
    for (const NamePartFields& p : kNameParts)
        if (row.*p.position == 0) row.*p.length = 0;
}

bool requiredWhileRegistered(FieldId field)
{
    // The same four fields are listed in registeredFlockRefusal; change both together, or the form
    // and the check at OK will disagree.
    for (const FieldId f : {HDHBT::MEMNUMB, HDHBT::SOCNAME, HDHBT::SOCEMAIL, HDHBT::SOCSERVER})
        if (f.index == field.index) return true;
    return false;
}

std::optional<RecordRefusal> registeredFlockRefusal(const HDHBT::Record& row)
{
    // Only status "R" makes the society details compulsory.
    if (clip(row.REGSTATUS) != "R") return std::nullopt;
    const std::pair<FieldId, const std::string*> required[] = {{HDHBT::MEMNUMB, &row.MEMNUMB},
                                                                {HDHBT::SOCNAME, &row.SOCNAME},
                                                                {HDHBT::SOCEMAIL, &row.SOCEMAIL},
                                                                {HDHBT::SOCSERVER, &row.SOCSERVER}};
    for (const auto& [field, value] : required)
        if (trimmed(*value).empty()) return RecordRefusal{field};
    // The address is passed as the last member, with -1 in place of an ordinary field id.
    if (trimmed(row.SocPosAddr).empty()) return RecordRefusal{FieldId{-1}, {}, "Warning", HDHBT::SocPosAddr};
    return std::nullopt;
}

ReferenceResult ChkFlockBreedRefInt(DataContext& ctx, std::uint16_t flock, std::string_view breed)
{
    // Flock and breed are enough here: the searches select by HRDNUMB and compare the breed they
    // were built with.
    HDHBT::Record row;
    row.HRDNUMB = flock;
    row.BRDCODE = assignString(clip(breed), 3);
    return checkReferences(ctx, HDATA01B_decl, flockBreedSearches(breed), &row);
}

}  // namespace vlk::settings
