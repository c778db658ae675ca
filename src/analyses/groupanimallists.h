// The group animal lists: the in-flock animals of the chosen production or
// feeding groups, or the ewes and rams on the chosen breeding sub-groups'
// lists, a row each in the window's own work tables (females in WRKTAB02,
// males in WRKTAB01) for the group lists' prints, each group's rows sorted
// under its code.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "analyses/reportoptionwindow.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::analyses {

enum class ListKind { Production, Feeding, Breeding };

struct GroupListTexts {
    std::string_view procedure;      // "PrtProductionGroupAnimalList"
    std::string_view caption;        // "Print a List of Animals in Selected Production Group(s)..."
    std::string_view extracting;     // "Extract Production Group(s) Statistics..."
    std::string_view noneChosen;     // "At Least One Production Group Record must be Selected for Printing"
    std::string_view noFemales;      // "There is not any Female Production Group(s) Statistics"
    std::string_view noMales;        // "There is not any Male Production Group(s) Statistics"
};
const GroupListTexts& groupListTexts(ListKind kind);

// Which genders a list holds: "F", "M" or "B".
struct Genders {
    bool females = true;
    bool males = false;
};

// The age a list shows: years and months once a ewe has lambed (or a ram is
// past the flock breed's puberty age in days, a month being 30.4375 days),
// else months with one place and "m"; held to the `width` characters of
// the field it goes in (five in the lists), the place given up first.
std::string femaleAgeText(Date birth, std::uint16_t lactation, Date today, std::size_t width = 5);
std::string maleAgeText(Date birth, std::uint16_t pubertyMonths, Date today, std::size_t width = 5);
// The flock breeds' puberty ages (months) as a compile meets them, each read
// once; nullopt for a flock breed without its parameters.
class PubertyAges {
public:
    explicit PubertyAges(DataContext& ctx) : ctx_(ctx) {}
    std::optional<std::uint16_t> of(std::uint16_t flock, const std::string& breed);

private:
    DataContext& ctx_;
    std::map<std::pair<std::uint16_t, std::string>, std::optional<std::uint16_t>> read_;
};
// The age of an animal as a compile shows it: a female's by her lactation,
// any other by its flock breed's puberty age; a flock breed without its
// parameters gives months (noted).
std::string animalAgeText(PubertyAges& ages, const dict::ADAMD::Record& a, bool female, Date today, Misses& misses,
                          std::size_t width = 5);

// The rows of the chosen production or feeding groups (internal numbers)
// into the context's work tables, emptied first: what was written of each
// and what was found missing (a flock breed's parameters, an ailment's
// activity), each told once.
struct ListCompiled {
    std::uint32_t females = 0;
    std::uint32_t males = 0;
    Misses misses;
};
ListCompiled compileGroupAnimalList(DataContext& ctx, ListKind kind, Genders genders,
                                    std::span<const std::uint32_t> groups, Date today, WorkerProgress& progress);
// The breeding list over the chosen sub-groups (group, sub-group).
ListCompiled compileBreedingGroupAnimalList(DataContext& ctx, Genders genders,
                                            std::span<const std::pair<std::uint32_t, std::uint32_t>> subGroups,
                                            WorkerProgress& progress);

}  // namespace vlk::analyses
