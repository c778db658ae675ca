// The lambing browse (BrwLambingStats) and the lambing view
// (ViewLambingStatistics) without their windows: which animal they show and
// under what caption, the female-only and alive-only rules, the warning
// before an edit, and the list's rows (a ewe's lambings, newest first, with
// the parents' identities and the codes of the lamb), and the browse's
// rights, whose delete entry the lambing's delete checks again itself.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "runtime/formmember.h"

namespace vlk {
class DataContext;
class UserPort;
}  // namespace vlk

namespace vlk::lambing {

inline constexpr std::string_view LambingBrowseProcedure = "BrwLambingStats";
inline constexpr std::string_view LambingViewProcedure = "ViewLambingStatistics";
inline constexpr std::string_view LambingBrowseCaption = "Update Lambing Information for: xxxx-ccyy-nnnn";
inline constexpr std::string_view EditLambingWarning =
    "Editing a Lambing Record does NOT Alter\rthe Master Animal record's information...\r\rIt must be Edited Manually "
    "when Applicable !";

// "Access|InsertBtn|EditBtn|DeleteBtn", a refused button hidden.
RightsList lambingBrowseRights();

// An animal's caption: the prefix, its identity, " - " its name when it has
// one, " - " its ewe family's name when it is in one.
std::string animalCaption(DataContext& ctx, std::string_view prefix, const dict::ADAMD::Record& animal);

// An animal's identity number; blank for 0 or one not on file.
std::string identityOf(DataContext& ctx, std::uint32_t animal);

// The ewe the browse shows: nullopt (told) when she cannot be read
// ("Unable to read Animal record:") or is not a female ("Only Female
// animals can Lamb"); none shown for animal 0.
std::optional<dict::ADAMD::Record> lambingBrowseAnimal(DataContext& ctx, std::uint32_t animal, UserPort& port);
// The insert button: only a ewe alive in the flock ("000", "001") lambs.
bool lambingInsertAllowed(DataContext& ctx, const dict::ADAMD::Record& ewe, UserPort& port);
// The view's animal, of any gender; nullopt for 0 (nothing said) or one not
// on file (told).
std::optional<dict::ADAMD::Record> lambingViewAnimal(DataContext& ctx, std::uint32_t animal, UserPort& port);

// A row of the lambings list.
struct LambingRow {
    dict::ADREP::Record lambing;
    std::string sire, biologicalDam;  // identities
    std::string gender, birth, dystokia, service;  // system codes
};
std::vector<LambingRow> lambingRows(DataContext& ctx, std::uint32_t animal);

}  // namespace vlk::lambing
