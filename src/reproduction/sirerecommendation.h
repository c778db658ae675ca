// The sire recommendations of a ewe (UpdSireRecommendations) without their
// window: up to four ranked sires, each with its recommendation code, for a
// date and a kind of mating. The checks of a recommended sire and of the
// date as they are left, the checks at OK with their questions, and the
// writes, each in one write scope.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "reproduction/reproductioncycle.h"
#include "runtime/datacontext.h"

namespace vlk::reproduction {

inline constexpr std::string_view SireRecommendationProcedure = "UpdSireRecommendations";

struct RecommendationFocus {
    enum class Kind { None, Date, Sire, Code } kind = Kind::None;
    int choice = 0;  // 1 to 4 for a sire or a code
    friend bool operator==(const RecommendationFocus&, const RecommendationFocus&) = default;
};

struct RecommendationForm {
    Request request = Request::Insert;
    dict::ADAMD::Record ewe;
    dict::ADRES::Record rec;
    dict::ADRES::Record asRead;
    bool validated = false;
    std::uint32_t& sire(int choice);
    std::uint16_t& code(int choice);
};

// A new recommendation ("N") of the ewe, or the stored one for a change;
// nullopt when the ewe or her flock's parameters cannot be read (told).
std::optional<RecommendationForm> openRecommendation(DataContext& ctx, Request request, std::uint32_t ewe,
                                                     const dict::ADRES::Record* stored, UserPort& port);

// Leaving the date: not in the future, nor before the ewe's birth or last
// lambing. False when refused (told).
bool acceptRecommendationDate(RecommendationForm& form, UserPort& port);
// Leaving a choice's sire: a male (else the choice is emptied), of a species
// that may be crossed with the ewe, asked about in-breeding. False when
// refused.
bool acceptRecommendedSire(DataContext& ctx, RecommendationForm& form, int choice, UserPort& port);

// The highest current price of the sire's semen among his agents.
Decimal currentSemenPrice(DataContext& ctx, std::uint32_t sire);

struct RecommendationOutcome {
    bool passed = false;
    RecommendationFocus focus;
};
RecommendationOutcome recommendationOkChecks(DataContext& ctx, RecommendationForm& form, UserPort& port);

// The ewe the form judged against her as stored now; Changed: the form takes
// her as stored, and OK's checks are to pass again.
EweNow eweAsStored(DataContext& ctx, RecommendationForm& form, std::string_view* changed = nullptr);

// A 4th choice behind empty 2nd and 3rd choices: the 1st choice fills them.
void fillChoiceGaps(dict::ADRES::Record& rec);

// OK's write: 0, or the told failure's code (a second recommendation of the
// type on the date, a change another user saved meanwhile) with the form open.
int saveRecommendation(DataContext& ctx, RecommendationForm& form, std::string_view login);

// The delete request: the logged-in user's right of the browse's delete, the
// question, and the recommendation removed. True when removed.
bool deleteRecommendation(DataContext& ctx, AccessControl& access, const dict::ADRES::Record& stored, UserPort& port);

}  // namespace vlk::reproduction
