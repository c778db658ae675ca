// What the potential-problem window (BrwPotentialProblemAnimals) shows and
// prints, without its window: the day's problem rows of the list that
// opened it in six lists, each by due date and then identity, their
// captions with the counts (the rows stay where they lie: the window holds
// their counts, whatever the flock), the next veterinary visit with its colour, the
// print options (ReqPrintOptions) and the prints the chosen options run.
//
// The window reads the WRKTAB09 of the list that built the rows: it opens on
// a context that shares that list's work tables.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::reports {
class ReportHost;
}

namespace vlk::inflock {

struct ProblemAnimal {
    std::string identity;       // WRK9:IDENNUMB
    Date due;                   // WRK9:DUEDATE
    std::uint32_t animal = 0;   // WRK9:INTNUMB
};

// One of the six lists, in option order: 1 "Lambing Overdue" ("A") to 6
// "Ewe Not in Lamb" ("F").
struct ProblemList {
    std::string_view caption;
    char group;
    std::string_view queue;      // the memory list's name in error messages
    std::string_view tip;
    std::int64_t count = 0;      // its rows in WRKTAB09
    // "Lambing Overdue (12)", or the caption alone while the list is empty.
    std::string shownCaption() const;
};

// The rows of `group` in WRKTAB09 in the list's order, due date and then
// identity (ties in the order they were written), read a page at a time and
// handed to `each` in turn: 0, or the code of a read that failed.
int walkProblemAnimals(DataContext& ctx, char group, const std::function<void(const ProblemAnimal&)>& each);

// The next visit's look: green with black text on the day itself, red with
// white text within seven days, the normal colours otherwise.
enum class VisitShade { Normal, Today, ThisWeek };

class PotentialProblemAnimals {
public:
    // Opening: the lists' counts from the rows of WRKTAB09 (a table that
    // cannot be read ends the window's procedure), the next scheduled visit
    // from today on.
    explicit PotentialProblemAnimals(DataContext& ctx, Date today = Date::today());

    const std::array<ProblemList, 6>& lists() const { return lists_; }
    std::array<std::int64_t, 6> counts() const;
    Date nextVetVisit() const { return nextVisit_; }
    VisitShade visitShade() const;

private:
    Date today_;
    Date nextVisit_;
    std::array<ProblemList, 6> lists_;
};

inline constexpr std::string_view kProblemCaption = "Browse Potential Problem Animals as of Today";
inline constexpr std::string_view kVisitPrompt = "Next Veterinary Surgeon Visit Date .:";
inline constexpr std::string_view kProblemPrintTip = "Print Animals with a Potential Problem";

// ReqPrintOptions without its dialog: a list's box is enabled only while it
// has animals, every box starts clear and the report type "A" (attention
// list detail; "O" only the identities) on every opening. OK writes the
// choices and the type and answers 1; Cancel answers 0 and writes nothing.
class PrintOptions {
public:
    explicit PrintOptions(const std::array<std::int64_t, 6>& counts);

    bool enabled(int option) const;             // 1 to 6
    bool ticked(int option) const;
    // A disabled box stays clear.
    void tick(int option, bool on);
    const std::string& reportType() const { return type_; }
    void setReportType(std::string_view type);  // "O" or "A"

    std::uint8_t ok(std::array<std::uint8_t, 6>& choices, std::string& type) const;
    static std::uint8_t cancel() { return 0; }

private:
    std::array<bool, 6> enabled_{};
    std::array<bool, 6> ticked_{};
    std::string type_ = "A";
};

inline constexpr std::array<std::string_view, 6> kOptionCaptions{
    " Lambing Overdue",    " Wean Overdue",      " Theave Breeding Overdue",
    " Ewe Breeding Overdue", " Theave Not in Lamb", " Ewe Not in Lamb"};

// One print the chosen options run, in option order: the identities of a
// group ("O": PrintPotentialProblemAnimals with the letter), or a list's
// attention detail ("A": its report with the kind and group it takes).
struct ProblemPrint {
    int option;                  // 1 to 6
    char group;                  // "A" to "F"
    std::string_view report;     // PrintPotentialProblemAnimals, PrintAttentionsDTL...
    std::uint8_t kind = 0;       // the detail reports' kind argument
    std::uint8_t reportGroup = 0;
};
std::vector<ProblemPrint> problemPrints(const std::array<std::uint8_t, 6>& choices, std::string_view type);

// Runs the prints the options chose, one after another on `host`: the
// identities straight from WRKTAB09, or each list's detail compiled into
// WRKTAB01 and printed when it has rows, the table emptied after every list.
void printProblems(DataContext& ctx, reports::ReportHost& host, const PotentialProblemAnimals& problems,
                   const std::array<std::uint8_t, 6>& choices, std::string_view type, Date today = Date::today());

}  // namespace vlk::inflock
