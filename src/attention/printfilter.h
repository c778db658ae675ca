// What the attention-list print window's choices decide for every list it
// fills: whether an animal is printed at all, the attention window a list
// shows in its heading, and the start of a work-table row with the fields
// every attention list carries and the text the print sorts the rows by.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::attention {

// The ten filters of the print window, in the window's order.
enum class PrintFilter : std::uint8_t {
    None = 1, Flock, Breed, Lactation, Gender, ProductionGroup, FeedingGroup, WhereIsAnimal, OnlyEwes, OnlyTheaves,
};

struct PrintFilters {
    // Filter 1 ("Do not Apply any Filter") alone is ticked as the window opens.
    std::array<bool, 10> ticked{true};
    std::vector<std::uint16_t> flocks;
    std::string breed;
    std::uint16_t minLactation = 0;
    std::uint16_t maxLactation = 0;
    std::uint16_t gender = 0;   // the gender code's record number
    // An empty list of a ticked group filter passes the animals without a group.
    std::vector<std::uint32_t> productionGroups;
    std::vector<std::uint32_t> feedingGroups;
    std::vector<std::uint16_t> whereIsAnimal;

    bool isTicked(PrintFilter f) const { return ticked[static_cast<std::size_t>(f) - 1]; }
    void tick(PrintFilter f, bool on = true) { ticked[static_cast<std::size_t>(f) - 1] = on; }
};

// Which animals a list takes: every animal, only those without a lactation
// (theaves) or only those with one (ewes).
enum class LactationClass : std::uint8_t { All = 0, Theaves = 1, Ewes = 2 };

// The class first, then, unless no filter applies, each ticked filter.
bool PassesPrintFilter(const PrintFilters& filters, const dict::ADAMD::Record& animal, LactationClass lactations);

struct AttentionWindow {
    Date start;
    Date end;
};

// The window of the first entry of `code`, in key order, whose animal exists
// and passes the filters; 0 and 0 when none does.
AttentionWindow GetAttentionWindow(DataContext& ctx, const PrintFilters& filters, std::uint16_t code,
                                   LactationClass lactations);

// The print window's sort options.
enum class PrintSort : char { DateIdentity = 'D', GroupIdentity = 'G', Identity = 'I' };

// The running row number of the list being filled, and the order it sorts by.
struct RowCounter {
    char sort = 'G';
    std::uint32_t rows = 0;
};

// Takes the next row number and fills `row` afresh from the entry and its
// animal: identity, parents' identities, group code (the feeding group's when
// `feedingGroup`), status letter, dates, the entry's window, due period and
// remarks, and the sort text. A missing parent, group or gender code leaves
// its field blank. Adds nothing.
void BuildAttentionRow(DataContext& ctx, RowCounter& counter, const dict::ADATT::Record& entry,
                       const dict::ADAMD::Record& animal, Date sortDate, bool feedingGroup, dict::WRK1::Record& row);

}  // namespace vlk::attention
