/*
 * Builds the form members through which the records of an ISO data dictionary are edited, and
 * resolves the links between its items and the records they use. The member functions share one
 * helper that pairs a main table with its alias; those for user tables and items add a check and
 * zero filling of their codes. User table lookups by code apply the same filling, so a short code
 * as typed finds the stored one. Lookups read through the aliases, except chosenLinked(), which
 * takes the main buffers as they stand and so depends on an earlier lookup having filled them.
 */
#include "codes/isodictionary.h"

#include <algorithm>

#include "common/numberingfailure.h"
#include "dictionary/generated/GDATA06A.h"
#include "dictionary/generated/GDATA07A.h"
#include "dictionary/generated/GDATA07B.h"
#include "dictionary/generated/GDATA07C.h"
#include "dictionary/generated/GDATA07D.h"
#include "dictionary/generated/GDATA07E.h"
#include "dictionary/generated/GDATA07F.h"
#include "runtime/fixedstring.h"
#include "runtime/relationmanager.h"
#include "runtime/tablemanager.h"

namespace vlk::codes {

using namespace vlk::dict;

namespace {

// `aliasLabel` serves the failure text alone: "GDDICT99" gives "Unable to read GDDICT99 Record".
FormMember member(const TableDecl& table, const char* procedure, const TableDecl& alias, KeyId key, FieldId number,
                  const char* aliasLabel)
{
    return common::numberedMember(table, procedure, alias, key, number,
                                  std::string("Unable to read ") + aliasLabel + " Record");
}

// The test for empty text is needed because all_of is true for an empty range.
bool allDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Digits with leading zeros to `width`; nullopt for other text or a number too wide.
std::optional<std::string> zeroFilled(std::string_view typed, std::size_t width)
{
    std::string_view digits = trimmed(typed);
    // Leading zeros go before the width is measured, so too many of them do no harm: "0000000123"
    // at width 8 shrinks to "123" and comes back as "00000123". The last digit is kept, so "000"
    // becomes "0" and is then filled with zeros.
    if (!allDigits(digits)) return std::nullopt;
    while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
    // Must precede the subtraction below: both sizes are unsigned, so a longer number would wrap
    // around to a huge count of zeros.
    if (digits.size() > width) return std::nullopt;
    return std::string(width - digits.size(), '0') + std::string(digits);
}

}  // namespace

FormMember isoDictionaryMember()
{
    return member(GDATA07A::decl(), "UpdISODataDictionary", GDDICT99::decl(), GDDICZ::DICTNUMBK, GDDIC::DICTNUMB,
                  "GDDICT99");
}

FormMember isoSenderMember()
{
    return member(GDATA06A::decl(), "UpdISODDSender", GDSEND99::decl(), GDSENZ::SENDNUMBK, GDSEN::SENDNUMB,
                  "GDSEND99");
}

FormMember isoTableGroupMember()
{
    return member(GDATA07C::decl(), "UpdDDTableGroups", GDTGRP99::decl(), GDTGRZ::DDTGNUMBK, GDTGR::DDTGNUMB,
                  "GDTGRP99");
}

FormMember isoUnitMember()
{
    return member(GDATA07D::decl(), "UpdDDUnitDefinitions", GDUNIT99::decl(), GDUNTZ::DDUDNUMBK, GDUNT::DDUDNUMB,
                  "GDUNIT99");
}

FormMember isoFieldTypeMember()
{
    return member(GDATA07E::decl(), "UpdDDFieldTypes", GDTYPE99::decl(), GDTYPZ::DDFTNUMBK, GDTYP::DDFTNUMB,
                  "GDTYPE99");
}

FormMember isoUserTableMember()
{
    FormMember m = member(GDATA07F::decl(), "UpdDDUserTableDescription", GDUSER99::decl(), GDUSRZ::DDUTNUMBK,
                          GDUSR::DDUTNUMB, "GDUSER99");
    // The code is digits only, kept with six of them however it was typed.
    m.recordCheck = [](DataContext&, void* record) -> std::optional<RecordRefusal> {
        // Only judges the code and leaves the record as typed; the filling happens in the insert
        // and change below. Blank text, letters and more than six significant digits are refused.
        if (zeroFilled(static_cast<const GDUSR::Record*>(record)->UTCODE, 6)) return std::nullopt;
        return RecordRefusal{GDUSR::UTCODE};
    };
    // Runs after the check has passed, so userTableCodeText() takes its digit branch here: "7" is
    // stored as "000007".
    const auto sixDigits = [](void* record) {
        auto& r = *static_cast<GDUSR::Record*>(record);
        r.UTCODE = userTableCodeText(r.UTCODE);
    };
    // The helper is captured by value because the closure outlives this function.
    m.insert = [sixDigits](DataContext& ctx, void* record) {
        sixDigits(record);
        return ctx.manager(GDATA07F::decl()).insert();
    };
    // Only the new record is filled; `asRead` is handed on untouched, as it stands for the record
    // before the edit.
    m.change = [sixDigits](DataContext& ctx, void* record, void* asRead) {
        sixDigits(record);
        return ctx.relation(GDATA07F::decl()).updateIfUnchanged(asRead);
    };
    return m;
}

FormMember isoItemMember()
{
    FormMember m = member(GDATA07B::decl(), "UpdDDItemsElements", GDITEM99::decl(), GDITMZ::DDINUMBERK,
                          GDITM::DDINUMBER, "GDITEM99");
    // The item number is digits only, kept with eight of them.
    m.recordCheck = [](DataContext&, void* record) -> std::optional<RecordRefusal> {
        // Unlike the user table check, this one writes the filled number back into the record, so
        // the member needs no insert or change of its own. "123" leaves here as "00000123"; a
        // refused number stays as typed.
        auto& r = *static_cast<GDITM::Record*>(record);
        const auto number = itemNumberText(r.DDINUMB);
        if (!number) return RecordRefusal{GDITM::DDINUMB, std::string(ItemNumberNotNumeric)};
        r.DDINUMB = *number;
        return std::nullopt;
    };
    return m;
}

std::optional<DictionaryHeading> dictionaryHeading(DataContext& ctx, std::uint32_t dictionary)
{
    auto d = ctx.access<GDDICT99>();
    d->clear();
    d.rec().DICTNUMB = dictionary;
    // Number 0 is turned away before any read.
    if (dictionary == 0 || d->fetch(GDDICZ::DICTNUMBK) != 0) return std::nullopt;
    // The values follow the order of the struct's fields: code, description, version. All three
    // are strings, so a swap would compile unnoticed.
    return DictionaryHeading{std::string(clip(d.rec().DICTCODE)), std::string(clip(d.rec().DICTDESC)),
                             std::string(clip(d.rec().DICTVER))};
}

std::optional<std::string> itemNumberText(std::string_view typed)
{
    return zeroFilled(typed, 8);
}

std::string userTableCodeText(std::string_view typed)
{
    // Text that cannot be filled is returned trimmed instead of refused, so a lookup with it
    // simply finds nothing unless such a code is stored.
    if (auto code = zeroFilled(typed, 6)) return *code;
    return std::string(trimmed(typed));
}

bool noUserTable(std::string_view typed)
{
    const std::string_view t = trimmed(typed);
    // "0" and "000000" both count as none, whatever the number of zeros; "10" does not.
    return t.empty() || (allDigits(t) && std::all_of(t.begin(), t.end(), [](char c) { return c == '0'; }));
}

namespace {

// These overloads let byCode() and byNumber() serve every table with one body. Groups and field
// types have no detail, so theirs stays empty.
LinkedRecord linkedOf(const GDTGR::Record& r) { return {r.DDTGNUMB, std::string(clip(r.TABLEGROUP)), {}}; }
LinkedRecord linkedOf(const GDUNT::Record& r)
{
    return {r.DDUDNUMB, std::string(clip(r.UNITCODE)), std::string(clip(r.UNITFORM))};
}
LinkedRecord linkedOf(const GDTYP::Record& r) { return {r.DDFTNUMB, std::string(clip(r.TYPECODE)), {}}; }
LinkedRecord linkedOf(const GDUSR::Record& r)
{
    return {r.DDUTNUMB, std::string(clip(r.UTCODE)), std::string(clip(r.UTDESC))};
}

template <typename Table, typename Member>
std::optional<LinkedRecord> byCode(DataContext& ctx, KeyId key, std::uint32_t dictionary, Member code,
                                   const std::string& value)
{
    // The codes are looked up within one dictionary, so both the dictionary number and the code
    // must be set before the fetch. Clearing first keeps values of an earlier read out of the key.
    auto t = ctx.access<Table>();
    t->clear();
    t.rec().DICTNUMB = dictionary;
    t.rec().*code = value;
    if (t->fetch(key) != 0) return std::nullopt;
    return linkedOf(t.rec());
}

template <typename Table, typename Member>
std::optional<LinkedRecord> byNumber(DataContext& ctx, KeyId key, Member number, std::uint32_t value)
{
    auto t = ctx.access<Table>();
    t->clear();
    // The cast takes the type from the field itself, so one template fits whatever integer type
    // each table declares.
    t.rec().*number = static_cast<std::remove_reference_t<decltype(t.rec().*number)>>(value);
    if (t->fetch(key) != 0) return std::nullopt;
    return linkedOf(t.rec());
}

}  // namespace

std::optional<LinkedRecord> findLinked(DataContext& ctx, ItemLink link, std::uint32_t dictionary, std::string_view code)
{
    // A dictionary number of 0 finds nothing, without a read.
    if (dictionary == 0) return std::nullopt;
    const std::string typed(trimmed(code));
    switch (link) {
    case ItemLink::TableGroup:
        return byCode<GDTGRP99>(ctx, GDTGRZ::DICTNUMBTABGROUPK, dictionary, &GDTGR::Record::TABLEGROUP, typed);
    case ItemLink::Unit:
        return byCode<GDUNIT99>(ctx, GDUNTZ::DICTNUMBUNITCODEK, dictionary, &GDUNT::Record::UNITCODE, typed);
    case ItemLink::FieldType:
        return byCode<GDTYPE99>(ctx, GDTYPZ::DICTNUMBTYPECODEK, dictionary, &GDTYP::Record::TYPECODE, typed);
    case ItemLink::UserTable:
        // User table codes are stored filled, so "7" has to be searched as "000007"; the other
        // kinds are searched as typed, without surrounding blanks.
        return byCode<GDUSER99>(ctx, GDUSRZ::DICTNUMBUTCODEK, dictionary, &GDUSR::Record::UTCODE,
                                userTableCodeText(typed));
    }
    return std::nullopt;
}

std::optional<LinkedRecord> linkedByNumber(DataContext& ctx, ItemLink link, std::uint32_t number)
{
    // An item stores 0 for a link it does not have, so 0 gives no record instead of a failed
    // fetch.
    if (number == 0) return std::nullopt;
    switch (link) {
    case ItemLink::TableGroup: return byNumber<GDTGRP99>(ctx, GDTGRZ::DDTGNUMBK, &GDTGR::Record::DDTGNUMB, number);
    case ItemLink::Unit: return byNumber<GDUNIT99>(ctx, GDUNTZ::DDUDNUMBK, &GDUNT::Record::DDUDNUMB, number);
    case ItemLink::FieldType: return byNumber<GDTYPE99>(ctx, GDTYPZ::DDFTNUMBK, &GDTYP::Record::DDFTNUMB, number);
    case ItemLink::UserTable: return byNumber<GDUSER99>(ctx, GDUSRZ::DDUTNUMBK, &GDUSR::Record::DDUTNUMB, number);
    }
    return std::nullopt;
}

// Does no read: it converts whatever the main table's buffer holds. Call it straight after a
// completed lookup, before anything else moves that buffer.
LinkedRecord chosenLinked(DataContext& ctx, ItemLink link)
{
    switch (link) {
    case ItemLink::TableGroup: return linkedOf(ctx.access<GDATA07C>().rec());
    case ItemLink::Unit: return linkedOf(ctx.access<GDATA07D>().rec());
    case ItemLink::FieldType: return linkedOf(ctx.access<GDATA07E>().rec());
    case ItemLink::UserTable: return linkedOf(ctx.access<GDATA07F>().rec());
    }
    return {};
}

}  // namespace vlk::codes
