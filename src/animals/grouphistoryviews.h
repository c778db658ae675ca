// The production and feeding group change histories of one animal
// (ViewProductionGroupHistory, ViewFeedingGroupHistory) and the form that
// deletes one change (UpdHistoricalPGChangeRecord,
// UpdHistoricalFGChangeRecord), without their windows: twins that differ
// only in their table, group table and texts.
//
// A view keeps the animal it was opened for; its list is read for that
// animal alone, whatever another window hands over later. A change row has
// no key of its own, so it is deleted by the row id the list gave it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/date.h"
#include "runtime/formmember.h"

namespace vlk {
class UserPort;
}

namespace vlk::animals {

enum class GroupKind : std::uint8_t { Production, Feeding };

// The texts of one twin.
struct GroupHistoryTexts {
    std::string_view viewProcedure;     // the rights' and settings' name
    std::string_view formProcedure;
    std::string_view windowTitle;
    std::string_view captionPrefix;
    std::string_view enterHeader;       // "PG Enter"
    std::string_view groupHeader;       // "Production Group"
    int descriptionWidth;
    std::string_view editTip;
    std::string_view deleteTip;
    std::string_view formTitle;
    std::string_view formText;
};
const GroupHistoryTexts& groupHistoryTexts(GroupKind kind);

// "Access|DeleteBtn": the second entry shows the Delete button and lets a
// delete run.
RightsList groupHistoryRights(GroupKind kind);

struct GroupChangeRow {
    std::int64_t rowid = 0;
    std::uint16_t LACTNUMB = 0;
    Date date;
    Time time;
    std::uint32_t group = 0;
    std::string code, description;   // blank for a group no longer on file
};

// The animal's changes, newest first. A read that fails ends the procedure
// (the view's), told, never taken for no changes or a group not on file.
std::vector<GroupChangeRow> groupChangeRows(DataContext& ctx, GroupKind kind, std::uint32_t animal);

// The view's caption for the animal: its prefix, identity, name and ewe
// family; nullopt, told, when the animal cannot be read (the view does not
// open), and silently for animal 0.
std::optional<std::string> groupHistoryCaption(DataContext& ctx, GroupKind kind, std::uint32_t animal,
                                               UserPort& port);

inline constexpr std::string_view InvalidRequestCaption = "Invalid Request";
inline constexpr std::string_view NoUpdateText = "This form cannot be used to update a record";
inline constexpr std::string_view NoInsertText = "This form cannot be used to insert a record";

// The delete form on the change `rowid`: a delete, with the logged-in
// user's right of the view's delete entry and the question, removes that row
// alone (nothing else changes: the animal keeps its current group); a change
// or an insert is refused, told.
Response updateGroupChange(DataContext& ctx, AccessControl& access, GroupKind kind, Request request,
                           std::int64_t rowid);

}  // namespace vlk::animals
