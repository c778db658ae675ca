/*
 * Answers each lookup from a map and goes to the tables only for a number not met before; numberOf
 * is the exception and asks on each call. Lookups that may come up empty put a blank entry in the
 * map before reading, while those that must succeed add theirs only after a good read. An
 * activity's category is resolved in two stages, the activity record first and then systemCode.
 * Entries are not erased, so a returned reference stays good while the CodeBook lives, even as
 * later lookups grow the map.
 */
#include "inflock/inflockcodes.h"

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/HDATA04A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/HDATA07A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"

namespace vlk::inflock {

using namespace vlk::dict;

namespace {

// The code of group `number` read through `Tag`, blank when it is missing.
template <class Tag>
const std::string& groupCode(DataContext& ctx, std::unordered_map<std::uint32_t, std::string>& cache,
                             std::uint32_t number, KeyId key)
{
    // Returned by reference for group 0, so it must outlive the call.
    static const std::string blank;
    if (number == 0) return blank;
    auto [it, fresh] = cache.try_emplace(number);
    // The blank entry is already in the map, so a group that is not on file is read once and
    // answered blank from then on.
    if (fresh) {
        auto t = ctx.access<Tag>();
        t->clear();
        t.rec().GROUPNUMB = number;
        if (t->fetch(key) == 0) it->second = std::string(clip(t.rec().GROUPCODE));
    }
    return it->second;
}

}  // namespace

const std::string& CodeBook::systemCode(std::uint16_t number, std::uint16_t step, std::string_view message,
                                        std::string_view subject)
{
    auto it = systemCodes_.find(number);
    if (it != systemCodes_.end()) return it->second;
    const common::SystemCodeRead read = common::FindSystemCodeNumber(ctx_, number);
    if (!read.found())
        common::haltOnFailedRead(ctx_, read, procedure_, step, std::string(message) + std::string(subject));
    return systemCodes_.emplace(number, std::string(clip(read.code))).first->second;
}

std::uint16_t CodeBook::numberOf(std::string_view category, std::string_view code)
{
    return common::GetIntSystemCodeData(ctx_, category, "000", code);
}

const CodeBook::UserCode& CodeBook::user(std::uint16_t number)
{
    auto [it, fresh] = userCodes_.try_emplace(number);
    // Number 0 gets a blank entry and no read. One read fills code and description together, so a
    // row that shows both pays once.
    if (fresh && number != 0) {
        auto u = ctx_.access<GUSCDE99>();
        u->clear();
        u.rec().UCNUMBER = number;
        if (u->fetch(GUUCDZ::UCNUMBERK) == 0)
            it->second = {std::string(clip(u.rec().USERCODE)), std::string(clip(u.rec().UCDESCRIP))};
    }
    return it->second;
}

const std::string& CodeBook::userCode(std::uint16_t number)
{
    return user(number).code;
}

const std::string& CodeBook::userCodeDescription(std::uint16_t number)
{
    return user(number).description;
}

const std::string& CodeBook::breedingGroup(std::uint32_t number)
{
    return groupCode<ZHDATA04A>(ctx_, breedingGroups_, number, HDBGTZ::GROUPNUMBK);
}

const std::string& CodeBook::productionGroup(std::uint32_t number)
{
    return groupCode<HDGRTP99>(ctx_, productionGroups_, number, HDPGTZ::GROUPNUMBK);
}

const std::string& CodeBook::feedingGroup(std::uint32_t number)
{
    return groupCode<HDGRTF99>(ctx_, feedingGroups_, number, HDFGTZ::GROUPNUMBK);
}

const std::string& CodeBook::activityCategory(std::uint32_t activity, std::uint16_t activityStep,
                                              std::string_view activityMessage, std::uint16_t categoryStep,
                                              std::string_view categoryMessage)
{
    auto it = activityCategories_.find(activity);
    if (it != activityCategories_.end()) return it->second;
    auto a = ctx_.access<GUAHAC99>();
    a->clear();
    a.rec().AHNUMBER = activity;
    common::fetchOrHalt(a.manager(), GUAHAZ::AHNUMBERK, procedure_, activityStep, activityMessage);
    // Going through systemCode lets two activities of one category share a single read of it;
    // categoryStep and categoryMessage matter only when that category is not yet known.
    const std::string& category = systemCode(a.rec().AHACODE, categoryStep, categoryMessage);
    return activityCategories_.emplace(activity, category).first->second;
}

}  // namespace vlk::inflock
