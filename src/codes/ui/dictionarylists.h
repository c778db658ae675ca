// The dictionaries list that the link browse and the browse of other
// parties' code tables start from, and the buttons that work on its
// highlighted dictionary.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>

#include "ui/maintenancebrowse.h"

class QPushButton;

namespace vlk::codes {

// A browse over the dictionaries that keeps none of them itself.
ui::BrowseMember dictionaryBrowse(std::string_view procedure, const QString& caption, const char* format);

// A list of the browse `procedure` ranged on `link` equal to `key` of the
// list it follows, shown under `heading`.
ui::FollowingList followingList(std::string_view procedure, const TableDecl& table, int control, const QString& heading,
                                FieldId link, FieldId key, const QString& tip);

// The highlighted dictionary's number; 0 with none.
std::uint32_t highlightedDictionary(ui::MaintenanceBrowse& browse);

// The number of the dictionary in the context's buffer, which a browse with
// following lists loads on every row move; 0 with none.
std::uint32_t loadedDictionary(DataContext& ctx);

// A button after the browse's own that does `work` on the highlighted
// dictionary, then reads the lists again; with none only the focus moves.
QPushButton* addDictionaryButton(ui::MaintenanceBrowse& browse, const QString& text, const QString& tip,
                                 std::function<void(std::uint32_t)> work);

// Copy: the copy registered as `procedure` for the highlighted dictionary.
void addCopyButton(ui::MaintenanceBrowse& browse, const QString& procedure, const QString& tip);

}  // namespace vlk::codes
