// The print window's choices and the run every list's filler makes: the
// window's own WRKTAB01 emptied, a row added for each entry of the list's
// code that its animal and the filters let through, in work-only write
// scopes, then the warnings raised for single animals shown and the list
// printed once the rows are committed.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "attention/printfilter.h"
#include "attention/printrowdetails.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "runtime/date.h"
#include "runtime/userport.h"

namespace vlk {
class DataContext;
}

namespace vlk::reports {
class ReportHost;
}

namespace vlk::attention {

inline constexpr std::string_view kPrintProcedure = "PrtAttentionList";
// The print's categories: the 29 system codes in their order, then the user
// attention codes ("UAR"), whose entries carry no system code.
inline constexpr std::size_t kPrintCategories = 30;

// The Medical categories whose lists print the health activities chosen
// for them, in the window's order.
enum class HealthFamily : std::uint8_t { Fertility, Inoculation, Management, Endocrine, FollowUp };
inline constexpr std::size_t kHealthFamilies = 5;

struct PrintChoices {
    char reportType = 'C';   // "H" Stockman, "S" Shortened, "C" Condensed, "V" Combined Vet, "F" Full Detail
    char sort = 'G';         // "D" date + identity, "G" group + identity, "I" identity
    PrintFilters filters;
    std::array<bool, kPrintCategories> selected{};
    // The record number of each category's code; 0 for "UAR".
    std::array<std::uint16_t, kPrintCategories> codes{};
    std::array<std::uint8_t, 6> fullDetail{};
    char reproOptions = ' ';
    char prodOptions = ' ';
    char ppPdOptions = ' ';
    // Each family's chosen health activities (their numbers) and, but for
    // the follow-ups, its report type: 1 a list per activity, 2 one combined
    // list, 3 (endocrine) combined with the lactating animals not listed.
    std::array<std::vector<std::uint32_t>, kHealthFamilies> activities{};
    std::array<std::uint8_t, kHealthFamilies> activityReportTypes{};

    const std::vector<std::uint32_t>& chosen(HealthFamily f) const { return activities[static_cast<std::size_t>(f)]; }
    std::uint8_t reportTypeOf(HealthFamily f) const { return activityReportTypes[static_cast<std::size_t>(f)]; }
};

// The print window's choices as it opens: each category's code number read.
PrintChoices openingPrintChoices(DataContext& ctx);

// One list being filled: the choices, the running row number and the
// list's attention window.
struct FillRun {
    DataContext& ctx;
    const PrintChoices& choices;
    reports::ReportHost& host;
    RowCounter counter{choices.sort};
    // The day the lists count their days to.
    Date today = Date::today();
    AttentionWindow window{};
    std::vector<std::string> warnings{};
    // Rows a list adds behind each of its own, in the same scope.
    std::function<void(FillRun&, const dict::ADATT::Record&, const dict::ADAMD::Record&)> afterRow{};

    void warn(std::string text) { warnings.push_back(std::move(text)); }
};

// Starts `row` (BuildAttentionRow) and fills it for the entry; false leaves
// the entry out.
using RowFiller = std::function<bool(FillRun&, const dict::ADATT::Record&, const dict::ADAMD::Record&,
                                     dict::WRK1::Record& row)>;

struct FillSteps {
    std::uint16_t begin = 0;   // the scope's step in the error log
    std::uint16_t add = 0;     // the add's
};

// Empties the run's WRKTAB01, takes the list's window (unless `takeWindow`
// is false) and adds a row per entry of `code` that `skip` keeps, whose
// animal exists and passes the filters for `lactations`: a block of rows at
// a time, each block's reads under one read lock and its rows added in a
// work-only scope of its own (a list halted halfway keeps none of its
// rows); with rows added behind each row (FillRun::afterRow), all in one
// work-only scope. The warnings are shown after the commit; returns the
// rows added.
std::uint32_t fillEntries(FillRun& run, std::uint16_t code, LactationClass lactations, FillSteps steps,
                          const std::function<bool(const dict::ADATT::Record&)>& skip, const RowFiller& fill,
                          bool takeWindow = true, bool filtered = true);

// Takes a list's row with the step its add is logged at.
using RowSink = std::function<void(dict::WRK1::Record& row, std::uint16_t addStep)>;
// Adds the rows `make` hands its sink a block at a time: the block's rows
// made, and all that they read, under one read lock, then added in a
// work-only scope of their own (a scope that writes only work tables reads
// the data set apart, each read taking and leaving the data set's lock). A
// list halted halfway keeps none of its rows. Returns the rows added.
std::uint32_t addRowsInBlocks(FillRun& run, FillSteps steps, const std::function<void(const RowSink&)>& make);

// The walk inside the caller's scope: a row added for each entry of `code`
// that `skip` keeps, whose animal exists and passes the filters.
std::uint32_t walkEntries(FillRun& run, std::uint16_t code, LactationClass lactations, std::uint16_t addStep,
                          const std::function<bool(const dict::ADATT::Record&)>& skip, const RowFiller& fill,
                          bool filtered = true);
// Shows the warnings the run gathered, once no scope is open, each with
// `icon`.
void showWarnings(FillRun& run, Icon icon = Icon::Exclamation);

// The ewe card of the run's rows for the list `kind`, with the window's
// sections and lactation options.
void printFullDetail(FillRun& run, std::uint8_t kind);

// The lactation's services and the animal's pregnancy as of `asOf` into
// `row`: the number of matings and the latest one's date, the status letter,
// the days since service and the last heat. Returns the latest mating.
LactationMatings serviceState(DataContext& ctx, const dict::ADAMD::Record& animal, Date asOf, dict::WRK1::Record& row);

// The animal's newest weighing (date, mass, daily gain) and condition score
// (date, score) into `row`; fields without a record stay as they were.
void latestMeasures(DataContext& ctx, std::uint32_t animal, dict::WRK1::Record& row);

// Text without its padding, as the lists put it together.
std::string clipped(std::string_view text);
// A number or date in `picture` ("d05B", "n_4"), clipped.
std::string pictured(std::string_view picture, std::int64_t value);
inline std::string pictured(std::string_view picture, Date day) { return pictured(picture, day.count()); }

// The number of rows the run's WRKTAB01 holds.
std::int64_t workRows(DataContext& ctx);

}  // namespace vlk::attention
