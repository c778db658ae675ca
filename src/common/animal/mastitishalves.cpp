/*
 * Walks the cases of one lactation, resolves each through its activity to a category code, and
 * lets the first "MAS" case decide the result from a single examination. Both halves stay false
 * when there is no such case or it has no examination.
 */
#include "common/animal/mastitishalves.h"

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/GUSER02A.h"
#include "runtime/datacontext.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"

namespace vlk::common {

using namespace vlk::dict;

MastitisHalves newestMastitisHalves(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation,
                                    std::string_view procedure, std::uint16_t activityStep,
                                    std::uint16_t categoryStep)
{
    MastitisHalves halves;
    auto cases = ctx.access<ADMAHS99>();
    cases->clear();
    cases.rec().ANIMNUMB = animal;
    cases.rec().LACTNUMB = lactation;
    cases->setRange(ADMEDZ::ANIMLACTNUMBAILDATEDK, 2);
    auto activity = ctx.access<GUAHAC99>();
    // The category hangs on the activity definition, not on the case, so each case takes two
    // lookups before it can be judged.
    while (cases->next() == 0) {
        activity->clear();
        activity.rec().AHNUMBER = cases.rec().AHNUMBER;
        fetchOrHalt(activity.manager(), GUAHAZ::AHNUMBERK, procedure, activityStep,
                    "Unable to read Animal Health Activity record");
        const SystemCodeRead category = FindSystemCodeNumber(ctx, activity.rec().AHACODE);
        if (!category.found())
            haltOnFailedRead(ctx, category, procedure, categoryStep,
                             "Unable to read Animal Health Activity Category record");
        if (clip(category.code) != "MAS") continue;
        auto exam = ctx.access<ZADMED01C>();
        exam->clear();
        exam.rec().AILNUMB = cases.rec().AILNUMB;
        exam->setRange(ADMASZ::AILNUMBMASTDATEDK, 1);
        // A mastitis case without an examination ends the search; older cases are not consulted.
        if (exam->next() != 0) return halves;
        // Each half is judged by itself: "M" on the right and another status on the left gives
        // right true, left false.
        halves.right = clip(exam.rec().RFQSTATUS) == "M";
        halves.left = clip(exam.rec().LFQSTATUS) == "M";
        return halves;
    }
    return halves;
}

}  // namespace vlk::common
