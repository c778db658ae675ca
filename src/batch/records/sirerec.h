// The sire recommendation batch without its window: up to four sires (first
// to fourth choice) recommended for many ewes under one code and date for
// the batch. A row is marked as soon as its sires differ from the ewe's
// latest saved recommendation of the batch's kind; the gaps between a row's
// sires are closed before every pass, which stores each marked row's
// recommendation for the batch's date, updating one already stored that day.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "batch/frame/batchframework.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/date.h"
#include "runtime/tablemanager.h"

namespace vlk {
class DataContext;
class UserPort;
}

namespace vlk::batch {

inline constexpr std::string_view SireRecProcedure = "BatchUpdateSireRecommendations";
inline constexpr std::string_view SireRecCaption = "Batch Update the Sire Recommendations...";
inline constexpr std::string_view SireRecTables = "WRKTAB02,ADREP03A";
inline constexpr std::string_view NoSireRecCodeText = "Please select the Recommendation Code of the Sire Recommendations";
inline constexpr std::string_view UnpostedRecommendationsText =
    "There is Sire Recommendations that was not Posted......\r\r     To Post the Recommendations Answer \"Yes\"...\r"
    "            Otherwise it would be lost!";
inline constexpr std::string_view UnprintedRecommendationsText =
    "There is Sire Recommendations that was Posted but not Printed...\r\r          To Print the Recommendations "
    "Answer \"Yes\"...\r          Otherwise the Report would not be available!";
inline constexpr std::string_view SurePostText = "Are you Sure the Entered Sire Recommendations can be posted?\r";
inline constexpr std::string_view SatisfiedPostText = "Are you Satisfied with the Entered Sire Recommendations?\r";
inline constexpr std::string_view NothingToPostText = "You did not Enter any new Sire Recommendation information";
inline constexpr std::string_view CodeOrDateMissingText =
    "Either the Recommendation Code or Date is NOT Available......\r\rBecause the Window was Closed, it is "
    "impossible to obtain the\rrelevant information and Post the Sire Recommendation(s)...!\r\rTherefore, There "
    "was Sire Recommendations that was NOT Posted....!";

// The batch's code (a "SIRC" system code; number 0 is none) and date.
struct SireRecHeader {
    char type = 'N';
    std::uint16_t code = 0;
    std::string codeText;
    std::string description;
    Date date;
};
// The header a window opens with: code "001" when on file, today.
SireRecHeader openingSireRecHeader(DataContext& ctx, char type, Date today);
// A code typed and left: blank keeps the number, a code on file is taken;
// false when the code is not on file (the lookup is to open).
bool takeRecommendationCode(DataContext& ctx, SireRecHeader& h, std::string_view typed);
std::optional<std::string> acceptRecommendationDate(const SireRecHeader& h, Date today);

// A row's four sire slots, numbered 1 to 4: their sires' numbers and identities.
inline constexpr ReadField SlotFields[] = {dict::WRK2::SIRENUMB1, dict::WRK2::SIREIDEN1, dict::WRK2::SIRENUMB2,
                                           dict::WRK2::SIREIDEN2, dict::WRK2::SIRENUMB3, dict::WRK2::SIREIDEN3,
                                           dict::WRK2::SIRENUMB4, dict::WRK2::SIREIDEN4};
std::uint32_t slotSire(const dict::WRK2::Record& row, int slot);
std::string slotIdentity(const dict::WRK2::Record& row, int slot);
void setSlot(dict::WRK2::Record& row, int slot, std::uint32_t sire, std::string_view identity);
// The row's sires moved up into slots 1 upward without gaps, in their order;
// true when one moved.
bool closeGaps(dict::WRK2::Record& row);
// Every marked row's gaps closed in one write scope over the work table; the
// marked rows counted.
std::uint32_t closeGapsOfMarkedRows(DataContext& ctx, std::string_view procedure);
// Marked rows not yet posted: work that closing would lose.
bool hasUnpostedRecommendations(DataContext& ctx);

// The relatives a user accepted as recommended sires of a ewe, kept while
// they stand in her row: the question about one is asked once for the value
// typed, not again as the cell is checked anew, the row left or posted. A
// relative taken out of her row and typed in again is asked about again.
class AcceptedRelatives {
public:
    bool accepted(std::uint32_t ewe, std::uint32_t sire) const { return pairs_.count({ewe, sire}) != 0; }
    void accept(std::uint32_t ewe, std::uint32_t sire) { pairs_.insert({ewe, sire}); }
    // Those of the row's ewe that no longer stand in one of its slots forgotten.
    void keepStanding(const dict::WRK2::Record& row);
    void clear() { pairs_.clear(); }

private:
    std::set<std::pair<std::uint32_t, std::uint32_t>> pairs_;
};

// A sire cell left: blank removes the slot's sire; a sire found by his
// identity must be male, of a species the ewe's crosses with, in no earlier
// slot, and (asked through `port` when he is her relative and not in
// `accepted` yet) accepted. The refusal told in a warning (empty when the
// question said it), or nullopt with the slot taken.
std::optional<std::string> acceptSireCell(DataContext& ctx, dict::WRK2::Record& row, int slot,
                                          std::string_view identity, UserPort& port, AcceptedRelatives& accepted);
// The row left: every slot tested again, each failure told and its slot
// cleared or given back the ewe's saved sire, then the row's mark settled
// against her latest saved recommendation of the kind. A relative already
// in `accepted` is not asked about again.
void settleSireRow(DataContext& ctx, dict::WRK2::Record& row, char type, UserPort& port,
                   AcceptedRelatives& accepted);

// Post's guard: the code must be chosen first.
std::optional<std::string> sireRecPostRefusal(const SireRecHeader& h);
// The pass over the marked rows after their gaps were closed; `progress`
// gets the rows done and the rows marked, and 0 of them at the end.
PassOutcome postSireRecommendations(DataContext& ctx, AccessControl& access, const SireRecHeader& h,
                                    std::string_view login,
                                    const std::function<void(std::uint32_t, std::uint32_t)>& progress = {});
// The same pass (its gaps closed first), its right asked by the caller
// beforehand; `step` as the group batches' pass takes it (postGroupPass).
PassOutcome postSireRecommendationPass(DataContext& ctx, const SireRecHeader& h, std::string_view login,
                                       const std::function<void()>& step = {});

// A ewe typed into the list (her identity taken by acceptBatchIdentity): the
// ewe of that flock made a row, or the refusal. `flockCell`: the flock was typed (its wording of a second row).
std::optional<std::string> sireRecEweRefusal(DataContext& ctx, std::uint16_t flock, std::string_view identity,
                                             bool flockCell);
std::optional<dict::ADAMD::Record> sireRecEwe(DataContext& ctx, std::uint16_t flock, std::string_view identity);
std::optional<std::string> addSireRecEwe(DataContext& ctx, std::uint16_t flock, std::string_view identity, char type,
                                         bool flockCell);

// The report rows: every posted ewe's recommendation as the window stands,
// and every refused row of the work table numbered from 1. The rows made.
std::uint32_t fillPostedRecommendations(DataContext& ctx, const SireRecHeader& h);
std::uint32_t fillRecommendationErrorLog(DataContext& ctx);
// What closing tells before the error log of `refused` rows prints.
std::string closingErrorLogText(std::uint32_t refused);

}  // namespace vlk::batch
