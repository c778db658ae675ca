/*
 * Two lists serve both the browse and the view: an animal number selects trimmings, and a chosen
 * trimming's number selects its findings. hoofCareList states each list's table, order, range
 * field and lookup joins, and both the row readers and the cursor conditions are built on it, so
 * they range on the same field.
 */
#include "health/hoofcarebrowse.h"

#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06A.h"
#include "health/medicalbrowse.h"

namespace vlk::health {

using namespace vlk::dict;

RightsList hoofCareBrowseRights()
{
    return {std::string(HoofCareBrowseProcedure),
            paddedControlList({AccessEntry, "Insert Header", "Edit Header", "Delete Header", "Insert Detail",
                               "Edit Detail", "Delete Detail"}),
            RefusedControl::HideAndDisable};
}

HealthList hoofCareList(bool findings, bool view)
{
    if (!findings)
        return {&ADMED11A::decl(), ADHCH::ANIMNUMBTRIMDATEDK, ADHCH::ANIMNUMB,
                {{&GUSER06A::decl(), GUHOP::HOPRNUMBK, ADHCH::HOPRNUMB}}};
    // The view flag picks the sort key alone; the range field and joins stay the same, which lets
    // hoofCareConditions pass false for either window.
    return {&ADMED11B::decl(), view ? ADHCD::HHNUMBFOOTCLAWIDK : ADHCD::HHNUMBK, ADHCD::HHNUMB,
            {{&GDSCDE01::decl(), GDSCDA::SCNUMBERK, ADHCD::DIAGNOSIS1},
             {&GDSCDE02::decl(), GDSCDB::SCNUMBERK, ADHCD::DIAGNOSIS2},
             {&GDSCDE03::decl(), GDSCDC::SCNUMBERK, ADHCD::DIAGNOSIS3}}};
}

std::vector<CursorCondition> hoofCareConditions(bool findings, std::uint32_t value)
{
    // The 32-bit number is widened to a signed 64-bit bind value, which holds its whole range.
    return {CursorCondition(hoofCareList(findings, false).range, Compare::Equal, SqlValue(std::int64_t{value}))};
}

std::vector<ADHCH::Record> trimmingsOf(DataContext& ctx, std::uint32_t animal)
{
    return rowsOf<ADMED11AZ>(ctx, hoofCareList(false, false), animal);
}

std::vector<ADHCD::Record> findingsOf(DataContext& ctx, std::uint32_t header, bool view)
{
    return rowsOf<ADMED11BZ>(ctx, hoofCareList(true, view), header);
}

std::optional<HoofCareView> openHoofCareView(DataContext& ctx, std::uint32_t animal, UserPort& port)
{
    const auto a = readAnimal(ctx, animal, port, "Unable to read Animal record:");
    if (!a) return std::nullopt;
    return HoofCareView{animal, animalFamilyCaption(ctx, "View Hoof Care Statistics for: ", *a)};
}

}  // namespace vlk::health
