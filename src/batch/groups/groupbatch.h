// The group batches without their windows: many animals moved to a new
// where-is-animal code, production group or feeding group on one date (or
// taken out of it), from the marked rows of the window's own WRKTAB02.
//
// The three members differ in their texts, the master fields and history
// they write and a few rules (GroupMember); the checks before a posting ask
// their questions through the port before any scope opens, and the posting is
// one pass of the batch frame over the marked rows, the animals and the
// member's history. The change log is built into WRKTAB01 from the posted rows
// for the printed list of changes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "batch/frame/batchframework.h"
#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::batch {

enum class GroupKind { WhereIs, Production, Feeding };

struct GroupMember {
    GroupKind kind;
    std::string_view procedure;
    std::string_view subject;       // "Where-is-Animal", "Production Group"...
    std::string_view tables;        // what the posting's scope writes
    std::string_view confirmation;  // "Are you satisfied..."
    std::string_view noValueQuestion;
    std::string_view printQuestion; // asked on Compile and Close after a posting
    std::string_view logTitle;
};

const GroupMember& groupMember(GroupKind kind);

// A code as it is looked up ("5" is "005").
using common::codeAsLookedUp;

// The new value typed or chosen: the code's or group's internal number (0:
// none), its code and description; a production group's default
// where-is-animal code number.
struct GroupChoice {
    std::uint32_t number = 0;
    std::string code;
    std::string description;
    std::uint16_t defaultWhereIs = 0;
};
// The member's code read as the user typed it; nullopt: not found (the
// window opens the member's lookup).
std::optional<GroupChoice> findGroupCode(DataContext& ctx, GroupKind kind, std::string_view typed);
// A where-is-animal code by its internal number.
std::optional<GroupChoice> findWhereIsNumber(DataContext& ctx, std::uint16_t number);

// The latest current date of the marked rows (where-is, production or
// feeding date as the member keeps it); 0 with none marked.
Date latestMarkedDate(DataContext& ctx, GroupKind kind);
// Why the new date is refused as the field is left, or nullopt.
std::optional<std::string> newDateRefusal(const GroupMember& member, Date date, Date latest, Date today);

struct GroupPosting {
    GroupChoice value;  // number 0: the animals leave their code or group
    Date date;
    // Production groups: set the moved animals' where-is-animal code too.
    bool updateWhereIs = false;
    GroupChoice whereIs;
};

// Where the window puts the focus after a posting that stopped.
enum class PostFocus { None, List, DateField, GroupCode, WhereIsOption };
struct PostReady {
    bool go = false;
    PostFocus focus = PostFocus::None;
};
// The checks and questions before the posting, in their order; a Yes to the
// member's no-value question clears the new date in `posting`.
PostReady checkGroupPosting(DataContext& ctx, const GroupMember& member, GroupPosting& posting, Date today);

// The marked rows posted in one write scope; a row refused keeps its reason.
PassOutcome postGroupChanges(DataContext& ctx, AccessControl& access, const GroupMember& member,
                             const GroupPosting& posting);
// The same pass, its right asked by the caller beforehand (a pass run on a
// worker asks it on the window's thread): `step` is called once a row is
// taken, inside the write scope, so that what it throws (the user's cancel)
// leaves nothing of the pass standing.
PassOutcome postGroupPass(DataContext& ctx, const GroupMember& member, const GroupPosting& posting,
                          const std::function<void()>& step = {});

// WRKTAB01 emptied and filled with one line per posted row, in the member's
// log order; the lines written.
std::uint32_t buildGroupChangeLog(DataContext& ctx, const GroupMember& member);

// The walk every batch's change log makes: WRKTAB01 emptied, then a line per
// posted row along `key`, its animal read again; `fill` writes the line's own
// fields. The lines written.
using ChangeLine = std::function<void(DataContext&, const dict::WRK2::Record&, const dict::ADAMD::Record&,
                                      dict::WRK1::Record&)>;
std::uint32_t fillChangeLog(DataContext& ctx, std::string_view procedure, KeyId key, const ChangeLine& fill);

}  // namespace vlk::batch
