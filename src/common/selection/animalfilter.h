// The animal filter: up to 23 conditions over the master animal records, each
// an equality between one animal field and one value, held in four parallel
// arrays (SELFILCAT, SELFILSTS, SYSFILNUM, BRDFILVAL) and kept per login and
// filter type in SDATA01A.
//
// AnimalFilterEditor is what the filter dialog SelAnimalFilters does without
// its window: the working copy, the checks of each value as the user leaves
// an entry, the lookups those checks ask for, and the checks on Filter. The
// lookup lists (SelFlock, SelSystemCode...) are windows; the editor says when
// one must open and takes the chosen record's number afterwards.
//
// The saved filter and the test an animal must pass (SelAnimals) are below
// it: the filter is applied as a predicate in C++ or as equalities with bound
// values; no SQL text is ever built from a filter's values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/recordio.h"
#include "runtime/tabledecl.h"

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::dict::ADAMD {
struct Record;
}

namespace vlk::common {

inline constexpr std::size_t kFilterConditions = 23;

struct AnimalFilter {
    std::array<std::uint8_t, kFilterConditions> SELFILCAT{};
    std::array<std::uint8_t, kFilterConditions> SELFILSTS{};
    std::array<std::uint32_t, kFilterConditions> SYSFILNUM{};
    std::array<std::string, kFilterConditions> BRDFILVAL{};   // STRING(3) each

    bool anySelected() const;
    bool operator==(const AnimalFilter&) const = default;
};

// How a condition's value is chosen and checked.
enum class ConditionKind {
    Flock,             // 1
    Breed,             // 2
    SystemCode,        // 3, 5, 6, 11 to 13: category with breed "000"
    BreedSystemCode,   // 7 to 10: category with the condition's own breed
    UserCode,          // 4
    BreedingGroup,     // 14
    ProductionGroup,   // 15
    FeedingGroup,      // 16
    Status,            // 17 to 21: the flag in SELFILSTS
    LactationNumber,   // 22
    EweFamily,         // 23
};

struct FilterCondition {
    int number;                   // 1 to 23
    std::string_view caption;     // the check box's, with its leading space
    ConditionKind kind;
    std::string_view category;    // the code category ("CANC"...), "WIA" for 4
    std::string_view component;   // the name of SelAnimals' filter component
    FieldId field;                // the animal field compared (ADAMD)
};

// Condition n, numbered from 1.
const FilterCondition& filterCondition(int n);

// The control of a condition the window puts the focus on.
enum class FilterControl { CheckBox, Breed, Code, Value };
struct FilterFocus {
    int condition = 0;
    FilterControl control = FilterControl::Value;
};

enum class CheckResult {
    Accepted,     // the value stands; the window redisplays
    OpenLookup,   // the value was not found: open the condition's lookup (globals set)
    MoveFocus,    // something else must be entered first, or the value was refused
};
struct CheckOutcome {
    CheckResult result = CheckResult::Accepted;
    FilterFocus focus{};
};

class AnimalFilterEditor {
public:
    // Opening: the caller's filter copied, the codes and descriptions of its
    // selected conditions looked up. `caller` is the calling procedure's name
    // ("BrwInFlockFemaleRecords" and "BrwInFlockMaleRecords" restrict it).
    AnimalFilterEditor(DataContext& ctx, UserPort& port, const AnimalFilter& filter, std::string_view caller = {});

    const AnimalFilter& filter() const { return work_; }
    bool selected(int n) const { return work_.SELFILCAT.at(index(n)) == 1; }
    // Value controls editable (status check box enabled).
    bool active(int n) const { return active_.at(index(n)); }
    // False for the check boxes the caller's restrictions disable.
    bool checkBoxEnabled(int n) const;
    // The code shown (3 to 16), or the family name (23).
    const std::string& code(int n) const { return code_.at(index(n)); }
    // The description shown beside conditions 1 to 16.
    const std::string& description(int n) const { return description_.at(index(n)); }

    // The check box: ticking activates the value controls and gives the focus
    // to the first; unticking empties and deactivates them.
    FilterFocus tick(int n);
    void untick(int n);

    // Leaving an entry.
    CheckOutcome checkFlock(std::uint32_t typed);
    CheckOutcome checkBreed(int n, std::string_view typed);          // 2, 7 to 10
    CheckOutcome checkCode(int n, std::string_view typed);           // 3 to 16
    CheckOutcome checkFamily(std::string_view typed);                // 23
    void setStatus(int n, std::uint8_t flag);                       // 17 to 21
    void setLactationNumber(std::uint32_t number);                  // 22
    // The flock number (1) or lactation number (22) as typed. A text that is
    // no number the animal's field holds (0 to 65535) is not taken: the check
    // says what the entry takes and keeps the focus there, and Filter refuses
    // it the same way until it is mended; `quiet` only notes it (while typing).
    CheckOutcome checkNumberTyped(int n, std::string_view typed, bool quiet = false);
    // What was typed and not taken (shown as typed); empty when none.
    const std::string& refusedNumber(int n) const { return refusedNumber_.at(index(n)); }

    // F4: what must be entered first, else OpenLookup with the globals the
    // lookup reads set.
    CheckOutcome prepareLookup(int n, FilterControl control);
    // A lookup completed (after a check or F4) with this record.
    CheckOutcome chooseFlock(std::uint16_t flock);
    void chooseBreed(int n, std::string_view breed);
    CheckOutcome chooseCode(int n, std::uint32_t number);   // system code, user code or group number
    void chooseFamily(std::uint32_t family);
    // A lookup opened by a check was cancelled: what that kind clears.
    FilterFocus lookupCancelled(int n, FilterControl control);

    // The breed a blank breed entry of 7 to 10 takes when it gets the focus:
    // the first not blank of 2, 7, 8, 9, 10.
    std::string defaultBreed() const;

    // Filter: nullopt when the filter stands (filter() is the result),
    // else the control to mend.
    std::optional<FilterFocus> accept();
    // Erase Filter Settings.
    void erase();

private:
    static std::size_t index(int n);
    void activate(int n);
    void clearCondition(int n);
    void fillDisplay(int n);
    bool flockHasBreed(std::uint16_t flock, std::string_view breed);
    bool showCode(int n, std::uint32_t number);
    CheckOutcome refuseDeadFemale(int n);
    std::string numberRefusal(int n) const;
    bool femaleList() const { return caller_ == "BrwInFlockFemaleRecords"; }
    bool maleList() const { return caller_ == "BrwInFlockMaleRecords"; }

    DataContext& ctx_;
    UserPort& port_;
    std::string caller_;
    AnimalFilter work_;
    std::array<bool, kFilterConditions> active_{};
    std::array<std::string, kFilterConditions> code_;
    std::array<std::string, kFilterConditions> description_;
    std::array<std::string, kFilterConditions> refusedNumber_;   // a number typed that was not taken
};

// The comparison of one selected condition, for a query with bound values:
// the animal field and the value it must equal (the number as kept, so that
// one past a 16-bit field matches nothing; the breed text for 2, the flag for
// 17 to 21).
struct FilterTerm {
    std::string_view component;
    FieldId field;
    SqlValue value;
};
std::vector<FilterTerm> filterTerms(const AnimalFilter& filter);

// True when the animal meets every selected condition.
bool animalPasses(const AnimalFilter& filter, const dict::ADAMD::Record& animal);

// SelAnimals keeps filters of the types "G", "F" and "M" only.
bool keepsSavedFilter(std::string_view filterType);
// The saved filter of the login (upper-cased) and type; nullopt when there is none.
std::optional<AnimalFilter> loadSavedFilter(DataContext& ctx, std::string_view login, std::string_view filterType);
// The steps at which a failed begin, add, update or commit of the saved
// filter ends the procedure; each list that keeps a filter numbers its own.
struct FilterSteps {
    std::uint16_t begin = 1;
    std::uint16_t add = 1;
    std::uint16_t update = 2;
    std::uint16_t commit = 3;
};
// Adds or replaces the row in one transaction; a failed write ends the
// procedure through GLOBALERRORHANDLER under `procedure`'s name.
void saveFilter(DataContext& ctx, std::string_view login, std::string_view filterType, const AnimalFilter& filter,
                std::string_view procedure = "SelAnimals", FilterSteps steps = {});

}  // namespace vlk::common
