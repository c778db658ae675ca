// The growth and lactation graphs of one animal without their windows: the
// point lists and what a line graph draws of them (titles, the x axis's
// labels, each set's points, the y scale; a title of at most 128
// characters, also the window's caption).
//
// The growth graphs put the animal's mass or height by age in whole months
// between the minimum and maximum growth standards of its flock/breed and
// gender. The standards are kept by age in weeks; each is placed at the whole
// month its age comes to, the later of two in one month standing, as the
// later of two measurements does. The lactation graphs put the mass or body
// condition score of one lactation in date order, each labelled with its days
// lactating.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "runtime/datacontext.h"
#include "runtime/graphpoints.h"
#include "runtime/date.h"
#include "runtime/userport.h"

namespace vlk::growth {

enum class GrowthGraphKind : std::uint8_t { Mass, Height };
enum class LactationGraphKind : std::uint8_t { Mass, ConditionScore };

inline constexpr std::string_view MassGrowthGraphProcedure = "ViewMassGrowthGraph";
inline constexpr std::string_view HeightGrowthGraphProcedure = "ViewHeightGrowthGraph";
inline constexpr std::string_view LactationMassGraphProcedure = "ViewLactationMassGraph";
inline constexpr std::string_view LactationBcsGraphProcedure = "ViewLactationBCSGraph";

// Days as whole months of 30.4375 days, halves up; a growth standard's weeks
// as the month they come to.
int monthsOfDays(std::int32_t days);
int monthsOfWeeks(int weeks);

// A month of the growth point list: the standards and the animal's value
// there, 0 where none is known.
struct GrowthMonth {
    int age = 0;
    double maximum = 0;
    double animal = 0;
    double minimum = 0;
    friend bool operator==(const GrowthMonth&, const GrowthMonth&) = default;
};

// The last day a measurement belongs to the growth curve: a ewe's first
// lambing when her earliest lambing record is of lactation 1, else 852 days
// after birth. A gender code that cannot be read ends the procedure.
Date growthPeriodEnd(DataContext& ctx, const dict::ADAMD::Record& animal, std::string_view procedure);

// The animal's months in age order: the standards of its flock/breed and
// gender (none when it has no flock/breed record), and its measurements of
// the growth period. A measurement before birth is told and ends the reading;
// an animal without a birth date has no measurement on the curve.
std::vector<GrowthMonth> growthPointList(DataContext& ctx, GrowthGraphKind kind, const dict::ADAMD::Record& animal,
                                         UserPort& port);
// The graph of the list: an age axis from 0 to the even month past the
// greatest age with a point, labelled at the age of every second month of
// the list (the first, the third...), and a y axis of 5 steps.
LineGraphPoints growthGraph(GrowthGraphKind kind, std::string title, const std::vector<GrowthMonth>& months);

// The lactation a graph shows, from its lambing to the next or to today.
struct LactationPeriod {
    std::uint16_t lactation = 0;
    Date start;
    Date end;
    friend bool operator==(const LactationPeriod&, const LactationPeriod&) = default;
};
// The measurements of the period in date order, as (days lactating, value).
struct LactationPoint {
    std::int32_t daysLactating = 0;
    double value = 0;
    friend bool operator==(const LactationPoint&, const LactationPoint&) = default;
};
std::vector<LactationPoint> lactationPointList(DataContext& ctx, LactationGraphKind kind, std::uint32_t animal,
                                               const LactationPeriod& period);
// One line, "Lactation Number: " and the number, a point where the value is
// above 0; the mass axis of 9 steps scaled to the masses, the score's 0 to 5.
LineGraphPoints lactationGraph(LactationGraphKind kind, std::string title, const LactationPeriod& period,
                               const std::vector<LactationPoint>& points);

// The window's title: the graph's name, the identity and, when the animal
// has one, " - " and its name.
std::string graphTitle(std::string_view name, const dict::ADAMD::Record& animal);

// The growth graph windows (ViewMassGrowthGraph, ViewHeightGrowthGraph) on
// the animal their caller shows: nullopt (no window) for no animal or one
// that cannot be read (told).
std::optional<LineGraphPoints> ViewGrowthGraph(DataContext& ctx, GrowthGraphKind kind, std::uint32_t animal,
                                               UserPort& port);

// A lactation graph window (ViewLactationMassGraph, ViewLactationBCSGraph):
// the animal, the lactation shown and its graph. It opens on the current
// lactation; nullopt for no animal, one that cannot be read or one that has
// not lambed (told).
struct LactationGraph {
    LactationGraphKind kind = LactationGraphKind::Mass;
    dict::ADAMD::Record animal;
    LactationPeriod period;
    LineGraphPoints graph;
};
std::optional<LactationGraph> ViewLactationGraph(DataContext& ctx, LactationGraphKind kind, std::uint32_t animal,
                                                 UserPort& port);
// Leaving the lactation number: a number the animal has lambing records for
// is drawn; otherwise it is refused (told, except 0) and the graph stays.
bool chooseLactation(DataContext& ctx, LactationGraph& window, std::uint16_t lactation, UserPort& port);

}  // namespace vlk::growth
