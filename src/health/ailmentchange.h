// The health-activity change and delete form
// (UpdAnimalHealthStatisticsStandard) without its window: an ailment's
// header (category and activity, follow-up and remarks) changed, or the
// ailment deleted while nothing refers to it. Its treatments and
// examinations are kept by their own forms and never touched here.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "health/healthrecords.h"

namespace vlk::health {

inline constexpr std::string_view StandardProcedure = "UpdAnimalHealthStatisticsStandard";

enum class AilmentField { None, Category, Activity, FollowUpDate };

struct AilmentChangeForm {
    Request request = Request::Change;
    dict::ADAMD::Record animal;
    bool male = false;
    dict::ADMED::Record rec;
    dict::ADMED::Record asRead;  // the ailment as read, for the change
    std::optional<std::string> categoryArgument;
    CodeValue category;
    std::string activityCode;
    std::string activityDescription;
    bool viewing() const { return request == Request::View; }
};

// The form on the stored ailment `number` of the animal for a change or a
// view, its activity and category shown (blank when either is gone). An
// insert request is refused (told); an animal or ailment that is 0 gives
// nothing, one that cannot be read is told.
std::optional<AilmentChangeForm> openAilmentChange(DataContext& ctx, Request request, std::uint32_t animal,
                                                   std::uint32_t number, std::optional<std::string_view> category,
                                                   UserPort& port);
std::string ailmentChangeCaption(const AilmentChangeForm& form);

// Leaving the category: the "AHAC" code the entry found (0 for none). Any
// category is taken unless the caller gave one: then only that, and for a
// male none of the udder, ovary and post-partum ones.
AilmentField acceptChangedCategory(DataContext& ctx, AilmentChangeForm& form, std::uint16_t category,
                                   UserPort& port);
// Leaving the activity: one of the category (0: none). The follow-up stays
// as the user leaves it.
AilmentField acceptChangedActivity(DataContext& ctx, AilmentChangeForm& form, std::uint32_t activity);
// Leaving the follow-up date: one that is not after the ailment is refused.
AilmentField acceptChangedFollowUpDate(const AilmentChangeForm& form, UserPort& port);

struct AilmentOutcome {
    bool passed = false;
    AilmentField focus = AilmentField::None;
};
AilmentOutcome ailmentChangeOkChecks(DataContext& ctx, AilmentChangeForm& form, UserPort& port);
// The change stamped and written in one scope while the stored ailment is as
// read (message 42 otherwise); the table's checks refuse an activity that is
// not on file. 0 when written; otherwise the failure's code.
int saveAilmentChange(DataContext& ctx, AilmentChangeForm& form, std::string_view login);

// The delete request from a list whose rights are `list` (deleteStored):
// the standard question, and the ailment deleted unless
// a treatment or examination refers to it (the restriction told, nothing
// deleted). Completed when deleted.
Response deleteAilment(DataContext& ctx, AccessControl& access, const RightsList& list, std::uint32_t number);

}  // namespace vlk::health
