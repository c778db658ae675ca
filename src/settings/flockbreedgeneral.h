// The flock/breed row's general settings without its window: the member of
// the form kit that creates, changes and deletes a row of HDATA01B, its
// checks at OK, the examples of its identity and name structures, and the
// delete guard ChkFlockBreedRefInt.
//
// A new row is numbered inside the inserting write scope, and the growth
// standards of its species are added in that same scope, so the row is
// stored with them or not at all. Its other defaults are applied to the
// buffer while it is typed (newflockbreed.h).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/animal/identitystructure.h"
#include "runtime/formmember.h"

namespace vlk::dict::HDHBT {
struct Record;
}

namespace vlk::settings {

inline constexpr std::string_view FlockBreedGeneralProcedure = "UpdFlockBreedGeneral";

// The form's own control list: access, and the member number.
inline constexpr std::string_view MemNumberEntry = "MemNumber";
RightsList flockBreedGeneralRights();

// Numbered through HDHBRB99; guarded by the browse's BrdInsert,
// BrdEditGeneral and BrdDelete; checked at OK by checkFlockBreedGeneral and
// the registered flock's requirements; deleted after ChkFlockBreedRefInt.
FormMember flockBreedMember();

// A new row needs a flock (a flock number of 0 opens no form).
bool mayInsertFlockBreed(std::uint16_t flock);
// The new row of `flock` before the user types: grade notification "N",
// rectal examination, speculum post-partum examination, free-format
// identity and name, commercial rams for registration.
void primeFlockBreed(dict::HDHBT::Record& row, std::uint16_t flock);

// A breed of the breed table.
struct Breed {
    std::string code;
    std::string name;
    std::string species;
};
std::optional<Breed> findBreed(DataContext& ctx, std::string_view code);

inline constexpr std::string_view BreedNotAllowedText = "The Selected Breed Code is not Allowed";
inline constexpr std::string_view BreedInFlockText = "There is already a Record for this Breed in the Selected Flock";
inline constexpr std::string_view StatusFirstText = "Please Select the Flock's Registration Status";

// The breed codes no row may have.
bool breedAllowed(std::string_view code);

// On an insert, the breed just accepted (the row's BRDCODE): "000" and
// "UNK" are refused; a breed the flock keeps already is refused and blanked;
// otherwise its defaults are applied. The warning, or nullopt.
std::optional<std::string> acceptNewBreed(DataContext& ctx, dict::HDHBT::Record& row, std::string_view species);

// The parts of a structured name: the flock prefix or suffix P, the family
// F, the family's sequence number n, the sire's identity code b and the
// animal's own identity code s, at positions 1 to 5.
inline constexpr std::uint8_t NamePositions = 5;
inline constexpr std::size_t NameWidth = 65;
std::array<common::StructurePart, 5> nameParts(const dict::HDHBT::Record& row);

inline constexpr std::string_view NameWidthText = "The maximum accumalated length of the Name Number elements are > 65";

// An example rebuilt after a structure field was accepted. A structure that
// cannot be shown is refused: its message and the field the form goes to,
// with the parts that made it too long cleared in the row, and no example.
struct ExampleRebuild {
    std::string example;
    std::optional<RecordRefusal> refusal;
};
ExampleRebuild rebuildIdentityExample(dict::HDHBT::Record& row);
ExampleRebuild rebuildNameExample(dict::HDHBT::Record& row);

// The checks at OK, in order: the breed, the status, the identity
// structure, the name structure; the first that fails, or nullopt.
std::optional<RecordRefusal> checkFlockBreedGeneral(const dict::HDHBT::Record& row);
// Once they pass: a part without a position has no length.
void clearUnusedLengths(dict::HDHBT::Record& row);
// A registered flock must give its member number, the society's name,
// e-mail address, server and postal address: the first left blank, refused
// without a word (the postal address is a memo: the refusal names the memo).
bool requiredWhileRegistered(FieldId field);
std::optional<RecordRefusal> registeredFlockRefusal(const dict::HDHBT::Record& row);

// The delete guard: the first of the animals, lambings (by flock and by the
// lamb's flock), fertility analyses and composition snapshots of the flock
// and breed found is told under "Warning" and answers Referenced.
ReferenceResult ChkFlockBreedRefInt(DataContext& ctx, std::uint16_t flock, std::string_view breed);

}  // namespace vlk::settings
