/*
 * Checks a growth standard's mass and height band at OK and prepares a new row: the flock/breed
 * and gender are primed, and the age is worked out from the rows already stored for that gender.
 */
#include "settings/growthstandards.h"

#include <limits>

#include "common/errorhandler.h"
#include "dictionary/generated/HDATA01F.h"
#include "runtime/errormanager.h"
#include "runtime/tablemanager.h"
#include "runtime/userport.h"

namespace vlk::settings {

using namespace vlk::dict;

FormMember growthStandardMember()
{
    FormMember m;
    m.table = &HDATA01F_decl;
    m.procedure = std::string(GrowthStandardProcedure);
    m.deleteCaption = ErrorManager::title(Msg::ConfirmDelete);
    // Mass is tested before height, so a row wrong in both is refused on its mass; either refusal
    // points at the minimum field.
    m.recordCheck = [](DataContext&, void* record) -> std::optional<RecordRefusal> {
        const auto& r = *static_cast<const HDGRC::Record*>(record);
        if (r.MAXMASS < r.MINMASS) return RecordRefusal{HDGRC::MINMASS, std::string(MassBandText)};
        if (r.MAXHEIGHT < r.MINHEIGHT) return RecordRefusal{HDGRC::MINHEIGHT, std::string(HeightBandText)};
        return std::nullopt;
    };
    return m;
}

bool mayInsertGrowthStandard(std::uint32_t flockBreed)
{
    return flockBreed != 0;
}

void primeGrowthStandard(HDGRC::Record& row, std::uint32_t flockBreed, std::uint16_t gender)
{
    row.BRDNUMB = flockBreed;
    row.GENDER = gender;
}

std::uint8_t proposeGrowthAge(DataContext& ctx, std::uint32_t flockBreed, std::uint16_t gender)
{
    if (gender == 0) return 0;
    auto oldest = ctx.access<HDGROW99>();
    oldest->clear();
    oldest.rec().BRDNUMB = flockBreed;
    oldest.rec().GENDER = gender;
    // Starting from the highest age, the first row met is the oldest: with ages 1, 2 and 39
    // stored, next() gives 39 and the proposal is 40.
    oldest.rec().AGE = std::numeric_limits<std::uint8_t>::max();
    oldest->setPosition(HDGRCZ::BRDGENDERNUMBAGEDK);
    const int rc = oldest->next();
    if (rc == ErrorCode::NoRecord) return 1;
    if (rc != 0) common::haltOnFailedRead(oldest.manager(), GrowthStandardProcedure, 4, rc, "Unable to read HDGROW99 Table");
    // The read can run on into another flock/breed or gender, which means this gender has no row
    // yet.
    if (oldest.rec().BRDNUMB != flockBreed || oldest.rec().GENDER != gender) return 1;
    if (oldest.rec().AGE == std::numeric_limits<std::uint8_t>::max()) {
        ctx.errors().port().message(NoAgeLeftText, "Warning", Icon::Exclamation, Button::Ok);
        return 0;
    }
    return static_cast<std::uint8_t>(oldest.rec().AGE + 1);
}

}  // namespace vlk::settings
