/*
 * Ties each code field of the form to its place in the record and to the table that explains it.
 * One static table describes the fields: category, breed filter, treatment of a blank, the form
 * member and a pair of functions that read and write the record's number. Codes are found by
 * number or by text, and both ways lead through the same small readers, which turn a row of a
 * system, user or group table into a CodeFound. An empty optional stands for no code and for a
 * failed read alike. Nothing here writes to the database or keeps state between calls.
 */
#include "animals/masterrecordcodes.h"

#include <algorithm>
#include <cctype>
#include <type_traits>

#include "common/codes/codes.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA07A.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::animals {

using namespace vlk::dict;

namespace {

using Rec = ADAMD::Record;

// The record field that keeps a code's number, read and written as a ULONG.
template <auto Field>
std::uint32_t numberIn(const Rec& r)
{
    // Widens the field to 32 bits, so fields of different integer types share one function type
    // and fit in the same table column.
    return r.*Field;
}
template <auto Field>
void setNumberIn(Rec& r, std::uint32_t n)
{
    // The cast narrows to the field's own type, and a number too large for it would lose its high
    // bits without notice. The reference has to be removed first because decltype of r.*Field is
    // an lvalue reference.
    r.*Field = static_cast<std::remove_reference_t<decltype(r.*Field)>>(n);
}

// In the order of the form's General and Numbers tabs.
const CodeMember kMembers[] = {
    {Control::Gender, CodeTable::System, "GENC", BreedFilter::AllBreeds, BlankCode::LookedUpIfRequired, true,
     &MasterLocals::GENDER, numberIn<&Rec::GENDER>, setNumberIn<&Rec::GENDER>},
    {Control::RegStatus, CodeTable::System, "REGC", BreedFilter::AllBreeds, BlankCode::LookedUpIfRequired, true,
     &MasterLocals::REGSTATUS, numberIn<&Rec::REGSTATUS>, setNumberIn<&Rec::REGSTATUS>},
    {Control::IdnMethod, CodeTable::System, "IDMC", BreedFilter::Parameters, BlankCode::LookedUpIfRequired, true,
     &MasterLocals::IDNMETHOD, numberIn<&Rec::IDNMETHOD>, setNumberIn<&Rec::IDNMETHOD>},
    {Control::Section, CodeTable::System, "SECC", BreedFilter::Parameters, BlankCode::LookedUpIfRequired, true,
     &MasterLocals::SECCODE, numberIn<&Rec::HBSECTION>, setNumberIn<&Rec::HBSECTION>},
    {Control::Colour, CodeTable::System, "COLC", BreedFilter::Parameters, BlankCode::Becomes000, true,
     &MasterLocals::COLOUR, numberIn<&Rec::COLOUR>, setNumberIn<&Rec::COLOUR>},
    {Control::Country, CodeTable::System, "CTYC", BreedFilter::AllBreeds, BlankCode::LookedUpIfRequired, false,
     &MasterLocals::COUNTRY, numberIn<&Rec::COUNTRY>, setNumberIn<&Rec::COUNTRY>},
    {Control::ActiveStatus, CodeTable::System, "CANC", BreedFilter::AllBreeds, BlankCode::Becomes000, true,
     &MasterLocals::ACTIVESTATUS, numberIn<&Rec::INHRDSTATUS>, setNumberIn<&Rec::INHRDSTATUS>},
    {Control::HornPoll, CodeTable::System, "HORC", BreedFilter::AllBreeds, BlankCode::Becomes999, true,
     &MasterLocals::HORNPOLL, numberIn<&Rec::HORNPOLL>, setNumberIn<&Rec::HORNPOLL>},
    {Control::EyeCode, CodeTable::System, "EYEC", BreedFilter::Parameters, BlankCode::ClearedUnlessNumber, true,
     &MasterLocals::EYECODE, numberIn<&Rec::EYEPIGMENT>, setNumberIn<&Rec::EYEPIGMENT>},
    {Control::Temperament, CodeTable::System, "TEMC", BreedFilter::AllBreeds, BlankCode::ClearedUnlessNumber, true,
     &MasterLocals::TEMPERAMENT, numberIn<&Rec::TEMPERAMENT>, setNumberIn<&Rec::TEMPERAMENT>},
    {Control::Wisa, CodeTable::User, "WIA", BreedFilter::AllBreeds, BlankCode::Cleared, true, &MasterLocals::WISA,
     numberIn<&Rec::WISA>, setNumberIn<&Rec::WISA>},
    {Control::ProdGroup, CodeTable::ProductionGroup, "", BreedFilter::AllBreeds, BlankCode::Cleared, false,
     &MasterLocals::PRODGRP, numberIn<&Rec::PRODNUMB>, setNumberIn<&Rec::PRODNUMB>},
    {Control::FeedGroup, CodeTable::FeedingGroup, "", BreedFilter::AllBreeds, BlankCode::Cleared, false,
     &MasterLocals::FEEDGRP, numberIn<&Rec::FEEDNUMB>, setNumberIn<&Rec::FEEDNUMB>},
    {Control::BlackMark1, CodeTable::User, "BLK", BreedFilter::AllBreeds, BlankCode::Cleared, true,
     &MasterLocals::BLACKMARK1, numberIn<&Rec::BLACKMARK1>, setNumberIn<&Rec::BLACKMARK1>},
    {Control::BlackMark2, CodeTable::User, "BLK", BreedFilter::AllBreeds, BlankCode::Cleared, true,
     &MasterLocals::BLACKMARK2, numberIn<&Rec::BLACKMARK2>, setNumberIn<&Rec::BLACKMARK2>},
    {Control::BlackMark3, CodeTable::User, "BLK", BreedFilter::AllBreeds, BlankCode::Cleared, true,
     &MasterLocals::BLACKMARK3, numberIn<&Rec::BLACKMARK3>, setNumberIn<&Rec::BLACKMARK3>},
};

// One reader for the group tables, which share their field names. The caller names the key and
// fills the part it searches by, passing 0 or an empty text for the other. The result holds its
// own strings, so it outlives the table access opened here.
template <class Alias>
std::optional<CodeFound> groupRead(DataContext& ctx, KeyId key, std::uint32_t number, std::string_view code)
{
    auto g = ctx.access<Alias>();
    g->clear();
    g.rec().GROUPNUMB = number;
    g.rec().GROUPCODE = std::string(clip(code));
    if (g->fetch(key) != 0) return std::nullopt;
    return CodeFound{g.rec().GROUPNUMB, std::string(clip(g.rec().GROUPCODE)), std::string(clip(g.rec().GROUPDESC))};
}

// Works like groupRead, by number or by category and code together, as the key decides. The number
// is cut to 16 bits, so callers must have checked its range.
std::optional<CodeFound> userRead(DataContext& ctx, KeyId key, std::uint32_t number, std::string_view category,
                                  std::string_view code)
{
    auto u = ctx.access<GUSCDE99>();
    u->clear();
    u.rec().UCNUMBER = static_cast<std::uint16_t>(number);
    u.rec().CATEGORY = assignString(category, 3);
    u.rec().USERCODE = assignString(clip(code), 3);
    if (u->fetch(key) != 0) return std::nullopt;
    return CodeFound{u.rec().UCNUMBER, std::string(clip(u.rec().USERCODE)), std::string(clip(u.rec().UCDESCRIP))};
}

// Brings the result of the shared system code routines into the same form as the other tables, so
// callers need not know which table answered.
std::optional<CodeFound> systemFound(const common::SystemCodeRead& read)
{
    if (!read.found()) return std::nullopt;
    return CodeFound{read.number, std::string(clip(read.code)), std::string(clip(read.description))};
}

}  // namespace

std::span<const CodeMember> codeMembers()
{
    return kMembers;
}

// Returns null for a control that is not a code field, which callers must test. Each control
// occurs once in the table, and the pointer stays valid for the life of the program.
const CodeMember* codeMember(Control control)
{
    for (const CodeMember& m : kMembers)
        if (m.control == control) return &m;
    return nullptr;
}

Lookup lookupOf(CodeTable table)
{
    switch (table) {
        case CodeTable::System:
            return Lookup::SelSystemCode;
        case CodeTable::User:
            return Lookup::SelUserCode;
        case CodeTable::ProductionGroup:
            return Lookup::SelProductionGroup;
        case CodeTable::FeedingGroup:
            return Lookup::SelFeedingGroup;
        case CodeTable::BreedingGroup:
            break;  // shown only, never looked up
    }
    // A breeding group ends here and gets the system code lookup, so the result alone does not
    // tell the two apart.
    return Lookup::SelSystemCode;
}

// Only members marked Parameters use the form's PARMBRDCODE; the others search under "000".
std::string breedFilterOf(const CodeMember& member, const MasterRecord& form)
{
    return member.breed == BreedFilter::Parameters ? std::string(clip(form.LOC.PARMBRDCODE)) : "000";
}

std::optional<CodeFound> codeByNumber(DataContext& ctx, CodeTable table, std::uint32_t number)
{
    // Zero is how the record stores "no code", so it is answered without touching a table.
    if (number == 0) return std::nullopt;
    switch (table) {
        case CodeTable::System:
            // System and user numbers have 16 bits. Without this test 65537 would be cut to 1 and
            // find a different code. Group numbers keep their full 32 bits and need no limit.
            if (number > 0xFFFF) return std::nullopt;
            return systemFound(common::FindSystemCodeNumber(ctx, static_cast<std::uint16_t>(number)));
        case CodeTable::User:
            if (number > 0xFFFF) return std::nullopt;
            return userRead(ctx, GUUCDZ::UCNUMBERK, number, "", "");
        case CodeTable::ProductionGroup:
            return groupRead<HDGRTP99>(ctx, HDPGTZ::GROUPNUMBK, number, "");
        case CodeTable::FeedingGroup:
            return groupRead<HDGRTF99>(ctx, HDFGTZ::GROUPNUMBK, number, "");
        case CodeTable::BreedingGroup:
            return groupRead<XHDATA04A>(ctx, HDBGTX::GROUPNUMBK, number, "");
    }
    return std::nullopt;
}

// Category counts for system and user codes, breed for system codes alone; the group tables are
// searched by code only and ignore both. A blank code finds nothing and causes no read.
std::optional<CodeFound> codeByText(DataContext& ctx, CodeTable table, std::string_view category,
                                    std::string_view breed, std::string_view code)
{
    if (clip(code).empty()) return std::nullopt;
    switch (table) {
        case CodeTable::System:
            return systemFound(common::FindSystemCode(ctx, category, breed, clip(code)));
        case CodeTable::User:
            return userRead(ctx, GUUCDZ::CATEGORYUSERCODEK, 0, category, code);
        case CodeTable::ProductionGroup:
            return groupRead<HDGRTP99>(ctx, HDPGTZ::GROUPCODEK, 0, code);
        case CodeTable::FeedingGroup:
            return groupRead<HDGRTF99>(ctx, HDFGTZ::GROUPCODEK, 0, code);
        case CodeTable::BreedingGroup:
            return groupRead<XHDATA04A>(ctx, HDBGTX::GROUPCODEK, 0, code);
    }
    return std::nullopt;
}

// Pads a short number with zeros: "7" becomes "007" and " 12" becomes "012". Text that is blank,
// contains anything but digits, or already has three or more digits comes back exactly as given,
// surrounding blanks included.
std::string threeDigits(std::string_view code)
{
    const std::string_view t = trimmed(code);
    // The parameter is unsigned char because isdigit is undefined for negative values, which a
    // plain char above 127 can have. The empty test is needed since all_of is true for an empty
    // range, and a blank would turn into "000".
    const bool digits = !t.empty() && std::all_of(t.begin(), t.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!digits || t.size() >= 3) return std::string(code);
    return std::string(3 - t.size(), '0') + std::string(t);
}

}  // namespace vlk::animals
