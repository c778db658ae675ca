// The codes, groups and health activities an in-flock build looks up for
// animal after animal: each number is read once per build and then kept, so
// a flock of thousands costs a read per distinct code, not per animal.
//
// A code the rules cannot do without (a heat or mating code, an activity and
// its category) ends the build through the error handler when it is not on
// file, at the step and with the message the caller names; the codes a row
// only shows (groups, where-is-animal, comments) are blank when missing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace vlk {
class DataContext;
}

namespace vlk::inflock {

class CodeBook {
public:
    CodeBook(DataContext& ctx, std::string_view procedure) : ctx_(ctx), procedure_(procedure) {}

    DataContext& context() const { return ctx_; }
    const std::string& procedure() const { return procedure_; }

    // GDSCD:SYSCODE of the system code `number`, without trailing blanks; a
    // number not on file ends the build at `step` with `message` + `subject`.
    const std::string& systemCode(std::uint16_t number, std::uint16_t step, std::string_view message,
                                  std::string_view subject = {});
    // The number of category + breed "000" + code; a code not on file ends
    // the build as GetIntSystemCodeData does.
    std::uint16_t numberOf(std::string_view category, std::string_view code);

    // GUUCD:USERCODE and GUUCD:UCDESCRIP of a user code; blank for 0 or a
    // number not on file.
    const std::string& userCode(std::uint16_t number);
    const std::string& userCodeDescription(std::uint16_t number);
    // The group codes; blank for 0 or a group not on file.
    const std::string& breedingGroup(std::uint32_t number);
    const std::string& productionGroup(std::uint32_t number);
    const std::string& feedingGroup(std::uint32_t number);

    // The category code ("MAS") of a health activity: the activity and its
    // category must be on file (steps and messages the caller's).
    const std::string& activityCategory(std::uint32_t activity, std::uint16_t activityStep,
                                        std::string_view activityMessage, std::uint16_t categoryStep,
                                        std::string_view categoryMessage);

private:
    struct UserCode {
        std::string code;
        std::string description;
    };
    const UserCode& user(std::uint16_t number);

    DataContext& ctx_;
    std::string procedure_;
    std::unordered_map<std::uint16_t, std::string> systemCodes_;
    std::unordered_map<std::uint16_t, UserCode> userCodes_;
    std::unordered_map<std::uint32_t, std::string> breedingGroups_;
    std::unordered_map<std::uint32_t, std::string> productionGroups_;
    std::unordered_map<std::uint32_t, std::string> feedingGroups_;
    std::unordered_map<std::uint32_t, std::string> activityCategories_;
};

}  // namespace vlk::inflock
