// Posting the stick reader's work rows: each of the five kinds of value
// (pregnancy result, weight, condition, FAMACHA and DAG score) that the user
// left selected is checked against the animal's records as they stand and
// written, or refused with its reasons kept on the row. One write scope per
// kind over the window's own work rows and the records it writes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/WRKTAB02.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::readerfiles {

enum class ReaderCategory : std::uint8_t { Pregnancy = 1, Weight, Condition, Famacha, Dag };

// A category's selected, posted and error flags of a work row.
struct ReaderMarks {
    std::uint8_t dict::WRK2::Record::*selected;
    std::uint8_t dict::WRK2::Record::*posted;
    std::uint8_t dict::WRK2::Record::*error;
    FieldId selectedField;
    FieldId postedField;
    FieldId errorField;
};
ReaderMarks readerMarks(ReaderCategory category);

// Refuses `category` of the row: the message goes on a line of its own after
// the row's earlier ones (the memo cut to its 1,000 characters), the category is
// neither selected nor posted, and its error flag names it.
void recordRejection(dict::WRK2::Record& row, ReaderCategory category, const std::string& message);

struct ReaderOperators {
    std::uint16_t inspector = 0;   // pregnancy diagnoses
    std::uint16_t weigher = 0;
    std::uint16_t conditionScorer = 0;
    std::uint16_t famachaScorer = 0;
    std::uint16_t dagScorer = 0;
};

struct ReaderPosting {
    std::uint32_t posted = 0;
    std::uint32_t rejected = 0;
    // The PD date of the last row looked at (the fertility analysis starts there).
    Date lastDiagnosisDate;
    // Told once the scope has committed: a posted ewe her breeding group does
    // not list.
    std::vector<std::string> warnings;
};

struct PostingStamp {
    std::string login;
    Date today;
    Time clock;
};

// The rows selected in `category` and not yet posted. `progress` is told each
// row looked at, counting from 1.
ReaderPosting postReaderCategory(DataContext& ctx, ReaderCategory category, const ReaderOperators& operators,
                                 const PostingStamp& stamp, const std::function<void(std::uint32_t)>& progress = {});

// The rows selected in `category`.
std::uint32_t countReaderSelected(DataContext& ctx, ReaderCategory category);

}  // namespace vlk::readerfiles
