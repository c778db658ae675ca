// What the lambing form's rules share among themselves: the reads of the
// dam's and the lamb's flock/breed rows, flocks, animals, breeds and
// matings, the form's coded fields, and the steps that take a mating's
// parents and service into the lambing.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "dictionary/generated/ADREP02A.h"
#include "lambing/lambingform.h"

namespace vlk::lambing {

// A flock's name without trailing blanks; `found` false when not on file.
std::string flockName(DataContext& ctx, std::uint16_t flock, bool* found = nullptr);
std::optional<dict::HDHBT::Record> flockBreedParams(DataContext& ctx, std::uint16_t flock, std::string_view breed);
std::optional<dict::ADAMD::Record> animalOf(DataContext& ctx, std::uint32_t animal);
// The dam a form opens on; one not on file is told ("Unable to read Dam record:").
std::optional<dict::ADAMD::Record> damOrTell(DataContext& ctx, std::uint32_t dam, UserPort& port);
// The first 30 characters of the name, as the form shows a parent's.
std::string nameOf(const dict::ADAMD::Record& animal);
std::optional<std::string> breedName(DataContext& ctx, std::string_view breed);
// The breed's name; a breed not on file ends the procedure at `step`.
std::string breedNameOrHalt(DataContext& ctx, std::string_view breed, std::uint16_t step);
// The dam's flock/breed parameters read again; missing ends the procedure.
void damParamsOrHalt(DataContext& ctx, LambingForm& form, std::uint16_t step);
std::optional<dict::ADOES::Record> matingOf(DataContext& ctx, std::uint32_t number);
// The service codes that name a sire.
bool sireRequired(std::string_view serviceCode);

// A coded field of the lambing: its text on the form, its number in the
// record, the category it is looked up in and how.
struct CodeMember {
    LambField field;
    CodeText LambingLocals::*text;
    std::uint16_t dict::ADREP::Record::*number;
    std::string_view category;
    bool lambBreed = false;   // looked up under the lamb's breed, else "000"
    bool blankIsZero = false;
    bool asTyped = false;
};
std::span<const CodeMember> codeMembers();
const CodeMember* codeMember(LambField field);
// The field's code looked up; false when its window was cancelled.
bool lookUpCode(DataContext& ctx, LambingWindows& windows, LambingForm& form, LambField field);

// The mating's numbers into the lambing (the dam is the genetic dam when the
// mating names none).
void takeMating(LambingForm& form, const dict::ADOES::Record& mating);
// The service code of the lambing's number (0 when not on file).
void readService(DataContext& ctx, LambingForm& form);
// The sire's identity, name and breed (0 when not on file).
void readSire(DataContext& ctx, LambingForm& form);
// The genetic dam's identity, name, breed and flock: the donor of an embryo
// transfer, else the dam that lambs.
void readGeneticDam(DataContext& ctx, LambingForm& form);
// The mating, its parents, service, breed and the lamb's flock cleared.
void clearMating(LambingForm& form);

// A change's display values and control states.
void loadLambingForChange(DataContext& ctx, LambingForm& form);

}  // namespace vlk::lambing
