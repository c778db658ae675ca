// The lookups the attention lists' fillers share to fill a row beyond its
// start: a code with its description, an operator's code, an animal's
// identity, the matings of a lactation and the udder halves' status. They
// only read; a miss gives blanks, never a message.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
}

namespace vlk::attention {

// The system code of `number` and, in `description`, its description;
// blanks for 0 or a missing code.
std::string GetSystemCodeText(DataContext& ctx, std::uint16_t number, std::string& description);
std::string GetOperatorCode(DataContext& ctx, std::uint16_t number);
std::string GetAnimalIdentity(DataContext& ctx, std::uint32_t number);

// The latest mating of a lactation (by mating date; of two on one day the
// later read) and how many the lactation had.
struct LactationMatings {
    std::uint16_t count = 0;
    Date heat;
    Date mating;
    std::uint32_t sire = 0;
    std::uint16_t impregnation = 0;
};
LactationMatings GetLactationMatings(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation);

// The sires of the animal's latest next-service recommendation, in order;
// blanks where it names none or there is none.
std::array<std::string, 4> GetRecommendedSires(DataContext& ctx, std::uint32_t animal);
// The sire recommended for the animal's next service by the number of
// services of the lactation so far and the flock/breed's services per bull.
std::string GetNextServiceSire(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation, std::uint16_t flock,
                               std::string_view breed);

// The udder halves' letters of `animal` in `row` ("M" where the first
// mastitis record of the lactation met newest first says so) and each half's
// letter with the count of its mastitis ailments of the lactation.
void GetQuarterMastitisStatus(DataContext& ctx, const dict::ADAMD::Record& animal, std::uint16_t lactation,
                              dict::WRK1::Record& row);

// A user code and, when asked, its description; blanks for 0 or a miss.
std::string GetUserCodeText(DataContext& ctx, std::uint16_t number, std::string* description = nullptr);
// The dispensary item's description; blank for 0 or a miss.
std::string dispensaryItemText(DataContext& ctx, std::uint32_t item);
// The feeding group's code; blank for 0 or a miss.
std::string feedingGroupCode(DataContext& ctx, std::uint32_t group);

// The dystocia code and description of the animal's last lambing.
void lastLambingDystocia(DataContext& ctx, const dict::ADAMD::Record& animal, dict::WRK1::Record& row);

// What a row shows of the animal's lambing at the entry's due date: with a
// lactation the days in milk (while lactating) and the last lambing's
// dystocia code, without one her age in months.
void fillLambingDetails(DataContext& ctx, Date due, const dict::ADAMD::Record& animal, dict::WRK1::Record& row);

// The animal's latest condition score into `row`, when it was taken on or
// after `since`.
void GetConditionScoreSince(DataContext& ctx, std::uint32_t animal, Date since, dict::WRK1::Record& row);

// Age in whole months at `day`, halves upward.
std::uint16_t ageInMonths(Date born, Date day);

}  // namespace vlk::attention
