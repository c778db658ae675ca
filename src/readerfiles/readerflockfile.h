// The load file that carries the flock's tagged, in-flock animals to the stick
// reader: a heading line and one line of ten fields per animal, filtered by
// flock, breed, gender and groups. Written as files for other parties are
// (a field quoted only when it must be, CRLF, Windows-1252) through a
// temporary file, so a refused or failed export leaves the old file whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "runtime/date.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}

namespace vlk::readerfiles {

inline constexpr std::string_view kReaderFlockFileName = "Life Flock Statistics for Import by XRS2 Stick Reader.CSV";
inline constexpr std::string_view kReaderFlockHeading =
    "VID,EID,BREED,DOB,GENDER,GROUP,LST LAM DATE,PREG STATUS,EXP LAM DATE,Alert";

enum class ReaderGroup : char { Breeding = 'B', Production = 'P', Feeding = 'F', WhereIsAnimal = 'W' };

struct ReaderFlockFilter {
    std::optional<std::uint16_t> flock;
    std::optional<std::string> breed;
    std::optional<std::uint16_t> gender;   // a GENC system-code number
    std::optional<std::set<std::uint32_t>> breedingGroups;
    std::optional<std::set<std::uint32_t>> productionGroups;
    std::optional<std::set<std::uint32_t>> feedingGroups;
    std::optional<std::set<std::uint16_t>> whereIsAnimal;
    ReaderGroup group = ReaderGroup::Breeding;
};

// The refusal of equipment whose dictionary this export does not write,
// checked before anything is written; empty when it is the stick reader's.
std::string readerDictionaryRefusal(std::string_view code, std::string_view version);

struct ReaderFlockExport {
    std::uint32_t lines = 0;   // animal lines, the heading not counted
    std::string error;         // the file could not be written; the old one stands
};

// Writes the file; ages and pregnancy status as of `today`. With `progress`
// every animal read is a step of it, and a Cancel ends the work there
// (WorkCancelled) with the old file as it was.
ReaderFlockExport exportReaderFlockFile(DataContext& ctx, const std::filesystem::path& file,
                                        const ReaderFlockFilter& filter, Date today,
                                        WorkerProgress* progress = nullptr);

inline constexpr std::string_view kReaderFlockProgressText =
    "Export the Life Animal Statistics for Import by the XRS2 Stick Reader";

// The figures of the reader's EID column.
inline constexpr std::size_t ReaderEidFigures = 15;

// The EID column: the tag's number padded with zeros to 15 figures; empty
// unless it is a number above 0 of at most 15 figures.
std::string readerEid(std::string_view tag);

}  // namespace vlk::readerfiles
