// The filters of the window that loads the stick reader with the flock: the
// flock and breed the system parameters propose, the rules of the filter
// boxes and of the flock, breed, gender and equipment entries, and the
// export's filter made from them and the chosen groups.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "readerfiles/flockfileexport.h"

namespace vlk {
class DataContext;
}

namespace vlk::readerfiles {

enum FlockExportFilter { ByFlock, ByBreed, ByGender, ByBreedingGroups, ByProductionGroups, ByFeedingGroups, ByWhereIsAnimal };

struct FlockExportForm {
    std::array<bool, 7> filters{};
    std::uint16_t flock = 0;
    std::string flockName;
    std::string breed;
    std::string breedName;
    std::string genderCode;
    std::string genderName;
    std::uint16_t gender = 0;   // the system code's number
    char group = 'B';
    std::string equipmentName;
    std::string equipmentVersion;
    ReaderEquipment equipment;
    std::uint16_t defaultFlock = 0;
    std::string systemBreed;
};

inline constexpr std::string_view kAllFlocks = "Include all Animals regardless of Flock Number";
inline constexpr std::string_view kAllBreeds = "Include all Animals regardless of Breed Code";

FlockExportForm openFlockExportForm(DataContext& ctx);

// A box ticked or cleared; false when the tick is refused (a breed without a
// flock), the box then left clear.
bool tickFlockExportFilter(DataContext& ctx, FlockExportForm& form, FlockExportFilter filter, bool on);

// What an entry's value came to: taken, to be chosen in its lookup, or
// refused with the warning.
struct EntryOutcome {
    enum Kind { Taken, Lookup, Refused } kind = Taken;
    std::string warning;
};
// 0 takes every flock; another number must be a flock on file, else the
// flock look-up is asked for (and the number and name stay as they were).
EntryOutcome acceptExportFlock(DataContext& ctx, FlockExportForm& form, std::uint16_t flock);
EntryOutcome acceptExportBreed(DataContext& ctx, FlockExportForm& form, std::string_view code);
EntryOutcome acceptExportGender(DataContext& ctx, FlockExportForm& form, std::string_view code);
EntryOutcome acceptExportEquipment(DataContext& ctx, FlockExportForm& form, std::string_view name);
// A record chosen in the equipment lookup.
void chooseExportEquipment(DataContext& ctx, FlockExportForm& form, std::uint32_t sendNumber);

// The lookup an entry opened was left without a choice: the entry shows
// nothing, as nothing is what the export then takes, never the text typed.
enum class ExportEntry { Breed, Gender, Equipment };
void leaveExportEntryUnchosen(FlockExportForm& form, ExportEntry entry);

// The export's filter: the ticked boxes, and each ticked group filter's
// choices as the multiple-selection windows left them.
ReaderFlockFilter flockExportFilter(const FlockExportForm& form);

}  // namespace vlk::readerfiles
