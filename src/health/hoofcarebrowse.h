// The rules of the hoof-care browse (BrwHoofCareStats) and the hoof-care
// view (ViewHoofCareStats) without their windows: what their two lists read
// (an animal's trimmings, latest first, and the findings of the trimming
// chosen), where each claw zone's column finds its flag, the browse's rights,
// and the view's caption. The view keeps the animal it was opened for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "health/hoofcare.h"
#include "runtime/formmember.h"
#include "runtime/keysetcursor.h"

namespace vlk::health {

inline constexpr std::string_view HoofCareBrowseProcedure = "BrwHoofCareStats";
inline constexpr std::string_view HoofCareViewProcedure = "ViewHoofCareStats";

// Access, then the header and detail lists' Insert, Edit and Delete; a
// refused button is hidden and disabled.
RightsList hoofCareBrowseRights();

// The trimmings of an animal (joined to their technician), and the findings
// of one (joined to their three diagnoses): the browse keeps the findings in
// the order they were added, the view by foot and claw.
HealthList hoofCareList(bool findings, bool view);
std::vector<CursorCondition> hoofCareConditions(bool findings, std::uint32_t value);
std::vector<dict::ADHCH::Record> trimmingsOf(DataContext& ctx, std::uint32_t animal);
std::vector<dict::ADHCD::Record> findingsOf(DataContext& ctx, std::uint32_t header, bool view);

// The flag a zone column ("0" to "12") shows.
inline std::uint8_t zoneFlag(const dict::ADHCD::Record& finding, int zone)
{
    return finding.CLAWZONE[zoneIndex(zone)];
}

// The view of one animal's trimmings: nothing for animal 0, or one that
// cannot be read (told).
struct HoofCareView {
    std::uint32_t animal = 0;
    std::string caption;
};
std::optional<HoofCareView> openHoofCareView(DataContext& ctx, std::uint32_t animal, UserPort& port);

}  // namespace vlk::health
