// The master record form's own routines, which its field reactions, its
// checks at OK and its save call: another animal's identity number, a code
// carried over to another breed, the culling reasons a barren ewe keeps in
// her remarks, the lookup of a classification rating, and three questions
// about an animal's offspring and matings. Every read goes through an alias,
// so the form's own buffers stay as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "animals/masterrecord.h"
#include "runtime/date.h"

namespace vlk::animals {

class MasterRecordLookups;

// Blank for 0 or an animal not on file.
std::string GetAnimalIdenNumb(DataContext& ctx, std::uint32_t animal);

// The number of the code with the same text in the category for another
// breed: 1 and `number` set when found, 0 and `number` 0 when not.
std::uint8_t GetBreedEyePigmentCode(DataContext& ctx, std::string_view code, std::string_view breed,
                                    std::uint16_t& number);
std::uint8_t GetBreedColourCode(DataContext& ctx, std::string_view code, std::string_view breed, std::uint16_t& number);
std::uint8_t GetBreedSectionCode(DataContext& ctx, std::string_view code, std::string_view breed,
                                 std::uint16_t& number);
std::uint8_t GetBreedIdMethodCode(DataContext& ctx, std::string_view code, std::string_view breed,
                                  std::uint16_t& number);

// The remarks' block of culling reasons for a barren animal starts with this
// and ends with " \"" (a blank, a backslash, a double quote).
inline constexpr std::string_view BarrenReasonsStart = "\"/ Reason(s) for marking an Animal Barren:";
inline constexpr std::string_view BarrenReasonsEnd = " \\\"";
inline constexpr std::size_t RemarksSize = 1024;
extern const std::string_view BarrenReasonsQuestion;

// The remarks after the fertility box was accepted: fertile (or a barren
// animal whose reasons are not culling reasons) loses the block; otherwise
// the culling reasons ticked replace it, unless the remarks cannot hold them.
std::string AddBarrenReasonsToRemarks(DataContext& ctx, MasterRecordLookups& lookups, std::string_view remarks,
                                      bool fertile);

// The character of classification trait `trait` (1 to 6) of ADAMD:CLSRATING
// looked up among the user codes "CR1" to "CR6": its number kept in
// ADAMD:CLSRATECDE; not found, the user chooses one, which replaces the
// character. 1 accepted, 0 when the choice was cancelled.
std::uint8_t LookupClassificationRating(DataContext& ctx, MasterRecord& form, MasterRecordLookups& lookups,
                                        std::uint8_t trait);

// Whether the animal has offspring born on or before `date`: for a female as
// mother or biological dam of a lambing, for a male as its sire.
bool HasProgenyOnOrBefore(DataContext& ctx, std::uint32_t animal, Date date, bool female);
// Named as sire of a pedigree or of a mating.
bool IsUsedAsSire(DataContext& ctx, std::uint32_t animal);
// Mother of a lambing, biological or surrogate dam of a pedigree, a heat or
// mating of her own, or biological dam of a mating.
bool HasLambsProgenyOrMatings(DataContext& ctx, std::uint32_t animal);

}  // namespace vlk::animals
