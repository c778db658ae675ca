// What the compile window and the category windows share: the 29 options
// in their six group boxes, the texts of the group buttons, and the flock
// number checked as it is left.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "ui/filterwindow.h"

namespace vlk {
class DataContext;
}

namespace vlk::attention {

inline QString qtext(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// How the options are labelled: the compile window shows the catalogue's
// captions with one leading blank in the catalogue's boxes (the last one
// "General"); the marking and clearing windows the same captions in the boxes
// "Reproduction Related" ... "General Related"; the print window the code and
// the caption ("1PD - 1st PD Examination") in those boxes.
enum class OptionLabels { Compile, Category, Print };

// Ticks 1 to 29 in their six boxes, three columns from grid row `firstRow`;
// a click tells `clicked`.
void addOptionBoxes(ui::FilterDefinition& def, int firstRow, OptionLabels labels,
                    std::function<void(int option, bool on)> clicked);

// "Select all Reproduction Related Options", "Clear All Medical Related Options"...
QString groupButtonText(std::string_view verb, std::size_t group);

// The flock number typed in `entry`, once `accept` took it; a number not on
// file (or not a number) opens the flock lookup. Nullopt when the lookup was
// cancelled: the focus is back on the entry.
std::optional<std::uint16_t> checkedFlock(DataContext& ctx, ui::FilterWindow& window, int entry,
                                          const std::function<bool(std::uint16_t)>& accept);
// F4 in the flock entry: the flock chosen into it.
void lookUpFlock(DataContext& ctx, ui::FilterWindow& window, int entry);

}  // namespace vlk::attention
