/*
 * Builds the opening of a work-table row from an animal's record and the caller's list settings,
 * leaving the sort text to attentionSortText.
 */
#include "reports/attention/attentionrow.h"

namespace vlk::reports {

void startAttentionRow(dict::WRK1::Record& row, const dict::ADAMD::Record& a, const AttentionRowStart& start)
{
    // Resetting the whole record keeps the previous animal's values out of a reused row.
    row = dict::WRK1::Record{};
    row.INTNUMB = start.number;
    row.ANIMNUMB = a.ANIMNUMB;
    row.IDENNUMB = a.IDENNUMB;
    row.BRTDATE = a.BRTDATE;
    row.ICARBRDCODE = a.BRDCODE;
    row.LACTNUMB = a.LACTNUMB;
    row.LAMBDATE = a.LASTCALFDATE;
    row.STRDATE = start.windowStart;
    row.ENDDATE = start.windowEnd;
    row.STRSORT = attentionSortText(start.sort, start.sortDate, a.IDENNUMB, start.group);
}

}  // namespace vlk::reports
