// The start of a row of an attention list's work table, as every window that
// fills one builds it: the running number, the animal and what every list
// carries of her, the attention window, and the sort text the print reads
// the rows by.
#pragma once

#include <cstdint>
#include <string_view>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "reports/attention/attentionrules.h"
#include "runtime/date.h"

namespace vlk::reports {

struct AttentionRowStart {
    std::uint32_t number = 0;   // WRK1:INTNUMB, 1 for the first row of a list
    Date windowStart;           // WRK1:STRDATE
    Date windowEnd;             // WRK1:ENDDATE
    AttentionSort sort = AttentionSort::DateIdentity;
    Date sortDate;              // the list's date for its date order
    std::string_view group;     // the group code for the group order
};

// Clears `row` and fills the fields every attention row takes from the
// animal `a`: number, identity, birth date, breed, lactation and last
// lambing, the window and the sort text.
void startAttentionRow(dict::WRK1::Record& row, const dict::ADAMD::Record& a, const AttentionRowStart& start);

}  // namespace vlk::reports
