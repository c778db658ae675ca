// The selection windows the master record form opens, as its Qt-free rules
// see them: a port the window implements with the kit's lookups and tick
// lists, and tests with scripted choices.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlk::animals {

// The form's numbered lookups.
enum class Lookup : std::uint8_t {
    SelFlock = 1,
    SelFlockBreed = 2,
    SelEweFamily = 3,
    SelSystemCode = 4,
    SelUserCode = 14,
    SelProductionGroup = 15,
    SelFeedingGroup = 16,
    SelAnimals = 20,
};

// What a lookup is filtered by: the category and breed of the codes ("000"
// all breeds), the flock of its breeds and ewe families, the sex of the
// animals ('M' males, 'F' females).
struct LookupFilter {
    std::string category;
    std::string breed;
    std::uint16_t flock = 0;
    char gender = 0;
};

// The record chosen: its internal number (a flock's number, a code's, a
// group's, an ewe family's, an animal's), its code (a breed code, an ewe
// family's name, an animal's identity) and description (a name).
struct Chosen {
    std::uint32_t number = 0;
    std::string code;
    std::string description;
};

class MasterRecordLookups {
public:
    MasterRecordLookups() = default;
    MasterRecordLookups(const MasterRecordLookups&) = delete;
    MasterRecordLookups& operator=(const MasterRecordLookups&) = delete;
    virtual ~MasterRecordLookups() = default;

    // The selection window; nullopt when the user cancelled (a view opens none).
    virtual std::optional<Chosen> choose(Lookup which, const LookupFilter& filter) = 0;
    // The tick list of the system codes of a category (SelMultipleSystemCodes):
    // the numbers ticked, in order; none when the user ticked nothing.
    virtual std::vector<std::uint16_t> tickSystemCodes(std::string_view category, std::string_view breed) = 0;
};

}  // namespace vlk::animals
