/*
 * Looks up, adds, walks and counts the nominated sires and ewes of a sub-group, and updates the
 * animal and group records that go with them. The side comes in as a run-time value and is turned
 * into a table type here, so callers need no template except for walkNominations. An addition
 * checks first with isNominated and enclosingGroupCode, then writes inside a scope the caller has
 * opened. The recount has to follow the insert or delete, since it takes its figures from the rows
 * as they stand.
 */
#include "settings/nominations.h"

#include "common/errorhandler.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::settings {

using namespace vlk::dict;

namespace {

// The key value goes in through `set` after clear(), which would otherwise wipe it. The record is
// returned by value, so the caller's copy does not change with later reads of the table.
template <class Alias>
std::optional<typename Alias::Record> readBy(DataContext& ctx, KeyId key,
                                             const std::function<void(typename Alias::Record&)>& set)
{
    auto t = ctx.access<Alias>();
    t->clear();
    set(t.rec());
    if (t->fetch(key) != 0) return std::nullopt;
    return t.rec();
}

// The counterpart of readBy without an empty result: the record is returned untested, which holds
// only because fetchOrHalt does not come back after a miss.
template <class Alias>
typename Alias::Record readOrHalt(DataContext& ctx, KeyId key, std::string_view procedure, std::uint16_t step,
                                  std::string_view message,
                                  const std::function<void(typename Alias::Record&)>& set)
{
    auto t = ctx.access<Alias>();
    t->clear();
    set(t.rec());
    common::fetchOrHalt(t.manager(), key, procedure, step, message);
    return t.rec();
}

// Both fields of the pair key are filled, so this is one exact read and not a walk of the
// sub-group. A non-zero code of whatever kind counts as not nominated.
template <Nominee side>
bool nominatedIn(DataContext& ctx, std::uint32_t subGroup, std::uint32_t animal)
{
    auto rows = ctx.access<typename NomineeRows<side>::Table>();
    rows->clear();
    rows.rec().SUBGRPNUM = subGroup;
    rows.rec().ANIMNUMB = animal;
    return rows->fetch(NomineeRows<side>::pairKey) == 0;
}

template <Nominee side>
int insertInto(DataContext& ctx, std::uint32_t subGroup, std::uint32_t animal)
{
    auto rows = ctx.access<typename NomineeRows<side>::Table>();
    rows->clear();
    rows.rec().SUBGRPNUM = subGroup;
    rows.rec().ANIMNUMB = animal;
    return rows->insert();
}

template <Nominee side>
std::uint16_t countOf(DataContext& ctx, std::uint32_t subGroup)
{
    std::uint16_t n = 0;
    walkNominations<side>(ctx, subGroup, [&](auto&, TableManager&) {
        ++n;
        return true;
    });
    return n;
}

}  // namespace

void tellGroupWarning(UserPort& port, std::string_view text)
{
    port.message(text, "Warning...", Icon::Exclamation, Button::Ok);
}

void haltOnFailedWrite(DataContext& ctx, std::string_view procedure, std::uint16_t step, int rc,
                       const TableDecl& table, std::string_view message)
{
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, table.label, common::readErrorText(ctx, rc), message);
}

bool isNominated(DataContext& ctx, Nominee side, std::uint32_t subGroup, std::uint32_t animal)
{
    return side == Nominee::Sire ? nominatedIn<Nominee::Sire>(ctx, subGroup, animal)
                                 : nominatedIn<Nominee::Ewe>(ctx, subGroup, animal);
}

int insertNomination(DataContext& ctx, Nominee side, std::uint32_t subGroup, std::uint32_t animal)
{
    return side == Nominee::Sire ? insertInto<Nominee::Sire>(ctx, subGroup, animal)
                                 : insertInto<Nominee::Ewe>(ctx, subGroup, animal);
}

std::optional<HDBGT::Record> readBreedingGroup(DataContext& ctx, std::uint32_t group)
{
    return readBy<XHDATA04A>(ctx, HDBGTX::GROUPNUMBK, [&](HDBGT::Record& r) { r.GROUPNUMB = group; });
}

std::optional<HDSBG::Record> readSubGroup(DataContext& ctx, std::uint32_t subGroup)
{
    return readBy<XHDATA04B>(ctx, HDSBGX::SUBGRPNUMK, [&](HDSBG::Record& r) { r.SUBGRPNUM = subGroup; });
}

HDBGT::Record breedingGroupOrHalt(DataContext& ctx, std::uint32_t group, std::string_view procedure,
                                  std::uint16_t step)
{
    return readOrHalt<XHDATA04A>(ctx, HDBGTX::GROUPNUMBK, procedure, step,
                                 "Unable to Read Breeding Group Header Record",
                                 [&](HDBGT::Record& r) { r.GROUPNUMB = group; });
}

HDSBG::Record subGroupOrHalt(DataContext& ctx, std::uint32_t subGroup, std::string_view procedure,
                             std::uint16_t step)
{
    return readOrHalt<XHDATA04B>(ctx, HDSBGX::SUBGRPNUMK, procedure, step, "Unable to Read Sub-Breeding Group Record",
                                 [&](HDSBG::Record& r) { r.SUBGRPNUM = subGroup; });
}

// Both ends are inclusive and the argument order matters. A group from 1 March to 30 April
// encloses one from 1 March to 15 April, and also one with the same dates; it does not enclose one
// from 20 April to 10 May, as 10 May is after 30 April.
bool periodEncloses(const HDBGT::Record& other, const HDBGT::Record& period)
{
    return other.STRDATE <= period.STRDATE && period.ENDDATE <= other.ENDDATE;
}

std::optional<std::string> enclosingGroupCode(DataContext& ctx, Nominee side, std::uint32_t animal,
                                              const HDBGT::Record& group, std::uint32_t exceptSubGroup,
                                              std::string_view procedure, std::uint16_t step)
{
    std::vector<std::uint32_t> subGroups;
    // A generic lambda, because the sire and ewe tables are different types with the same field
    // names. The animal number must be set before setRange, which takes the value to hold from the
    // record.
    const auto collect = [&](auto rows, KeyId key) {
        rows->clear();
        rows.rec().ANIMNUMB = animal;
        rows->setRange(key, 1);
        while (rows->next() == 0)
            if (rows.rec().SUBGRPNUM != exceptSubGroup) subGroups.push_back(rows.rec().SUBGRPNUM);
    };
    if (side == Nominee::Sire)
        collect(ctx.access<XHDATA04C>(), HDBGSX::ANIMNUMBK);
    else
        collect(ctx.access<XHDATA04D>(), HDBGEX::ANIMNUMBK);
    // The walk has finished before the first group is read. With step 40, a missing sub-group ends
    // the procedure at 40 and a missing group at 41.
    for (const std::uint32_t sub : subGroups) {
        const HDSBG::Record other = subGroupOrHalt(ctx, sub, procedure, step);
        const HDBGT::Record otherGroup = breedingGroupOrHalt(ctx, other.GROUPNUMB, procedure, step + 1);
        // A group with a blank code still gives a value, an empty string, so callers must test the
        // optional and not the text.
        if (periodEncloses(otherGroup, group)) return std::string(clip(otherGroup.GROUPCODE));
    }
    return std::nullopt;
}

std::string allocatedElsewhereText(std::string_view identity, std::string_view groupCode)
{
    return "The Nominated Animal (" + std::string(clip(identity)) + ") was Allocated to Breeding Group: " +
           std::string(clip(groupCode)) +
           ".\rThe Breeding Period of the New Group Overlaps with the Period of the Previous Group.";
}

void changeAnimal(DataContext& ctx, std::uint32_t animal, std::string_view procedure, std::uint16_t step,
                  const std::function<void(ADAMD::Record&)>& change)
{
    auto a = ctx.access<ZADATA01AZ>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    common::fetchOrHalt(a.manager(), ADAMDZ::ANIMNUMBK, procedure, step, "Unable to Read Master Animal Record");
    change(a.rec());
    if (const int rc = a->tryUpdate(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, static_cast<std::uint16_t>(step + 1), 1, rc, ADATA01A_decl.label,
                                   common::readErrorText(ctx, rc), "Unable to Update Master Animal Record");
}

// Counts are rebuilt from the rows, not raised or lowered by one, so an earlier wrong figure is
// corrected too. Sub-groups with 2, 0 and 3 sires store those figures and give the group 5; the
// ewe counters stay as read.
void recountNominations(DataContext& ctx, Nominee side, std::uint32_t group, std::string_view procedure,
                        std::uint16_t step)
{
    auto groups = ctx.access<ZHDATA04A>();
    groups->clear();
    groups.rec().GROUPNUMB = group;
    if (groups->fetch(HDBGTZ::GROUPNUMBK) != 0) return;
    std::uint32_t total = 0;
    auto subs = ctx.access<ZHDATA04B>();
    subs->clear();
    subs.rec().GROUPNUMB = group;
    subs->setRange(HDSBGZ::GROUPNUMBK, 1);
    while (subs->next() == 0) {
        HDSBG::Record& s = subs.rec();
        const std::uint16_t n = side == Nominee::Sire ? countOf<Nominee::Sire>(ctx, s.SUBGRPNUM)
                                                      : countOf<Nominee::Ewe>(ctx, s.SUBGRPNUM);
        (side == Nominee::Sire ? s.NOSIRES : s.NOEWES) = n;
        total += n;
        if (const int rc = subs->tryUpdate(); rc != 0)
            common::GLOBALERRORHANDLER(ctx, procedure, step, 1, rc, HDATA04B_decl.label, common::readErrorText(ctx, rc),
                                       "Unable to Update Sub-Breeding Group Record");
    }
    (side == Nominee::Sire ? groups.rec().NOSIRES : groups.rec().NOEWES) = static_cast<std::uint16_t>(total);
    if (const int rc = groups->tryUpdate(); rc != 0)
        common::GLOBALERRORHANDLER(ctx, procedure, static_cast<std::uint16_t>(step + 1), 1, rc, HDATA04A_decl.label,
                                   common::readErrorText(ctx, rc), "Unable to Update Breeding Group Header Record");
}

// `row` gets the live record, which the next step of the walk refills, so a callback must copy
// what it wants to keep. Returning false stops the walk after that row.
template <Nominee side>
void walkNominations(DataContext& ctx, std::uint32_t subGroup,
                     const std::function<bool(typename NomineeRows<side>::Record&, TableManager&)>& row)
{
    using Rows = NomineeRows<side>;
    auto rows = ctx.access<typename Rows::Table>();
    rows->clear();
    rows.rec().SUBGRPNUM = subGroup;
    rows->setRange(Rows::subGroupKey, 1);
    while (rows->next() == 0)
        if (!row(rows.rec(), rows.manager())) break;
}

// The template's body is in this source file, so both sides are instantiated here for other
// sources to link against; a new Nominee would need its own line.
template void walkNominations<Nominee::Sire>(DataContext&, std::uint32_t,
                                             const std::function<bool(HDBGS::Record&, TableManager&)>&);
template void walkNominations<Nominee::Ewe>(DataContext&, std::uint32_t,
                                            const std::function<bool(HDBGE::Record&, TableManager&)>&);

std::string appendedLine(std::string_view memo, std::string_view line, std::size_t size)
{
    std::string out = clip(memo).empty() ? std::string(line) : std::string(clip(memo)) + "\r\n" + std::string(line);
    // The cut falls on the end, so the newest text is lost first: memo "AB" and line "CD" at size
    // 5 make six characters with the line break, of which the D goes.
    if (out.size() > size) out.resize(size);
    return out;
}

}  // namespace vlk::settings
