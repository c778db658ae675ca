// The dictionaries list that the link browse and the browse of other
// parties' code tables start from, and the buttons that work on its
// highlighted dictionary.
#pragma once

#include <QString>

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "ui/maintenancebrowse.h"
#include "ui/updateform.h"

class QPushButton;

namespace vlk::codes {

// The dictionary a form's record belongs to, by its number; 0 with none.
using DictionaryOf = std::function<std::uint32_t(DataContext&, const void* record)>;
// The record (of `table`) holds the number in `field`.
DictionaryOf dictionaryIn(const TableDecl& table, FieldId field);

// A field shown above a form's own: the code, version or description of the
// record's dictionary, blank when there is none (`through` names the record's
// field it is read through).
enum class DictionaryText { Code, Version, Description };
ui::FormField shownDictionary(FieldId through, DictionaryText text, const char* label, const char* tip,
                              const char* picture, DictionaryOf dictionary);
// "Dictionary Code .:" (its first eight characters) and "Dictionary Description .:".
std::vector<ui::FormField> dictionaryCodeAndDescription(FieldId through, const char* codeTip, DictionaryOf dictionary);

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

// The number of the dictionary a dictionary browse's print or button was
// told of; 0 with none.
std::uint32_t dictionaryOf(const ui::Highlighted& at);

// A button after the browse's own that does `work` on the highlighted
// dictionary, then reads the lists again; with none only the focus moves.
QPushButton* addDictionaryButton(ui::MaintenanceBrowse& browse, const QString& text, const QString& tip,
                                 std::function<void(std::uint32_t)> work);

// Copy: the copy registered as `procedure` for the highlighted dictionary.
void addCopyButton(ui::MaintenanceBrowse& browse, const QString& procedure, const QString& tip);

}  // namespace vlk::codes
