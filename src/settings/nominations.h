// What the breeding-group procedures share about a sub-group's nominated
// sires and ewes: the two tables as one shape, the group and sub-group read
// on the side, the breeding period one nomination's group encloses, the
// animal's breeding group set or cleared inside the caller's write scope, and
// the recount of a group's nominations from their rows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA04B.h"
#include "dictionary/generated/HDATA04C.h"
#include "dictionary/generated/HDATA04D.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk {
class AccessControl;
class UserPort;
}

namespace vlk::settings {

enum class Nominee { Sire, Ewe };

// One side's table, with its keys (sub-group and animal, sub-group, animal).
template <Nominee>
struct NomineeRows;
template <>
struct NomineeRows<Nominee::Sire> {
    using Table = dict::HDATA04C;
    using Record = dict::HDBGS::Record;
    static constexpr KeyId pairKey = dict::HDBGS::SUBGRPANIMNUMBK;
    static constexpr KeyId subGroupKey = dict::HDBGS::SUBGRPNUMK;
    static constexpr KeyId animalKey = dict::HDBGS::ANIMNUMBK;
};
template <>
struct NomineeRows<Nominee::Ewe> {
    using Table = dict::HDATA04D;
    using Record = dict::HDBGE::Record;
    static constexpr KeyId pairKey = dict::HDBGE::SUBGRPANIMNUMBK;
    static constexpr KeyId subGroupKey = dict::HDBGE::SUBGRPNUMK;
    static constexpr KeyId animalKey = dict::HDBGE::ANIMNUMBK;
};

// The group and sub-group by number, read on the side; nullopt when missing.
std::optional<dict::HDBGT::Record> readBreedingGroup(DataContext& ctx, std::uint32_t group);
std::optional<dict::HDSBG::Record> readSubGroup(DataContext& ctx, std::uint32_t subGroup);
// The same for a read that may not fail: a miss ends `procedure` at `step`.
dict::HDBGT::Record breedingGroupOrHalt(DataContext& ctx, std::uint32_t group, std::string_view procedure,
                                        std::uint16_t step);
dict::HDSBG::Record subGroupOrHalt(DataContext& ctx, std::uint32_t subGroup, std::string_view procedure,
                                   std::uint16_t step);

// Whether the breeding period `other` encloses `period`: it starts on or
// before it and ends on or after it. A period that overlaps only in part,
// or lies wholly inside, is not enclosed.
bool periodEncloses(const dict::HDBGT::Record& other, const dict::HDBGT::Record& period);

// The first other nomination of the animal on `side` (in animal-key order)
// whose group's period encloses `group`'s: that group's code, or nullopt. A
// nomination in `exceptSubGroup` is passed over; one in another sub-group of
// the same group always encloses it. An unreadable sub-group or group ends
// `procedure` (steps `step` and `step + 1`).
std::optional<std::string> enclosingGroupCode(DataContext& ctx, Nominee side, std::uint32_t animal,
                                              const dict::HDBGT::Record& group, std::uint32_t exceptSubGroup,
                                              std::string_view procedure, std::uint16_t step);
// "The Nominated Animal (<identity>) was Allocated to Breeding Group: <code>.\r
// The Breeding Period of the New Group Overlaps with the Period of the Previous Group."
std::string allocatedElsewhereText(std::string_view identity, std::string_view groupCode);

// Inside the caller's write scope: the animal re-read and `change` applied
// and written; a failed read or write ends `procedure` (steps `step`, `step + 1`).
void changeAnimal(DataContext& ctx, std::uint32_t animal, std::string_view procedure, std::uint16_t step,
                  const std::function<void(dict::ADAMD::Record&)>& change);

// Inside the caller's write scope: the sub-groups' and the group's count of
// nominated sires (ewes) set from their rows; nothing for a group not on
// file. A failed write ends `procedure` (steps `step`, `step + 1`).
void recountNominations(DataContext& ctx, Nominee side, std::uint32_t group, std::string_view procedure,
                        std::uint16_t step);

// The nominated rows of a sub-group, in sub-group key order (animal number).
template <Nominee side>
void walkNominations(DataContext& ctx, std::uint32_t subGroup,
                     const std::function<bool(typename NomineeRows<side>::Record&, TableManager&)>& row);

// A warning of the breeding-group windows, under "Warning...".
void tellGroupWarning(UserPort& port, std::string_view text);

// A write of the breeding-group procedures that failed (rc not 0) ends
// `procedure` with the table's label and `message` at `step`.
void haltOnFailedWrite(DataContext& ctx, std::string_view procedure, std::uint16_t step, int rc,
                       const TableDecl& table, std::string_view message);

// Whether the animal is nominated in the sub-group on `side`.
bool isNominated(DataContext& ctx, Nominee side, std::uint32_t subGroup, std::uint32_t animal);
// Inside the caller's write scope: the nomination added with its flags 0 and
// its messages empty; 0, or the table manager's code (told to the user).
int insertNomination(DataContext& ctx, Nominee side, std::uint32_t subGroup, std::uint32_t animal);

// A message line added after what a memo holds (a line break between),
// cut to `size` characters.
std::string appendedLine(std::string_view memo, std::string_view line, std::size_t size);

}  // namespace vlk::settings
