// A report row's sort key and the text picture of a column's cells.
//
// The key is 255 characters of fixed-width slices, one per column marked
// for sorting, side by side in column order, each the column's value through
// its sort picture in its sort width: a date through "@d012" and a number,
// offset by 999999999.9999 so that every value from -999999999.9999 up is
// zero or more, through "@n017.4" compare position by position. A row whose
// key stays blank is keyed by its running number in 13 digits, so that rows
// without sort values keep the order they were built in.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/date.h"
#include "udr/definitions.h"

namespace vlk {
class DataContext;
}

namespace vlk::udr {

constexpr std::size_t kKeyWidth = 255;

// A key of blanks and its next position (1). The text is made as the first
// slice is written, and `blank` says whether any slice held more than
// blanks: a row without sort values costs no key.
struct SortKey {
    std::string text;
    std::uint16_t next = 1;
    std::uint16_t last = 0;
    bool blank = true;
    // Whether another slice may start: the next position is below 255.
    bool open() const { return next < kKeyWidth; }
    // Passes over a slice of `width`, leaving it blank.
    void skip(std::uint16_t width);
};

// Writes the column's slice at the key's next position and moves it on by the
// slice's width, never beyond 255. `found` is whether a related-animal
// column's record was found (a missing one leaves its slice blank); a
// computed column's function is called again for `animal` (`walked`: its
// master record where the walk holds it, as computeField takes it).
void BUILDSORTFIELDSTRING(DataContext& ctx, const ReportColumn& column, bool found, std::uint32_t animal, Date today,
                          SortKey& key, const dict::ADAMD::Record* walked = nullptr);

// The key a row keeps: the slices, or its number in 13 digits when they are blank.
std::string rowKey(SortKey key, std::uint32_t rowNumber);

// "@s" and the width for 1 to 80, "@s80" for any other width.
std::string GetStringFieldPicture(std::uint16_t width);

}  // namespace vlk::udr
