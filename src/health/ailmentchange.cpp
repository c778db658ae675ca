/*
 * Edits the header of one stored ailment through a form structure that holds two copies of the
 * record, one to change and one as read. Opening fills both copies and looks up the category
 * through the ailment's activity. The accept functions then check one field each and return the
 * field to go back to, or None. The OK checks run them again in a fixed order, and only after that
 * is the save meant to write the changed copy against the one as read. Deleting works from the
 * ailment's number alone and needs no open form.
 */
#include "health/ailmentchange.h"

#include "common/codes/codes.h"
#include "common/errorhandler.h"
#include "health/healthactivity.h"
#include "runtime/fixedstring.h"
#include "runtime/writescope.h"

namespace vlk::health {

using namespace vlk::dict;

std::optional<AilmentChangeForm> openAilmentChange(DataContext& ctx, Request request, std::uint32_t animal,
                                                   std::uint32_t number, std::optional<std::string_view> category,
                                                   UserPort& port)
{
    if (request != Request::Change && request != Request::View) {
        refuseRequest(port, request);
        return std::nullopt;
    }
    // Number 0 ends the call before anything is read, so no message appears, whereas a failed read
    // further down is told.
    if (number == 0) return std::nullopt;
    const auto a = readAnimal(ctx, animal, port);
    if (!a) return std::nullopt;
    AilmentChangeForm form;
    form.request = request;
    form.animal = *a;
    form.male = genderOf(ctx, *a, StandardProcedure, 1) == common::GenderClass::Male;
    auto stored = ctx.access<ADMAHS99>();
    // Cleared first so that nothing left in the record buffer goes along with the key.
    stored->clear();
    stored.rec().AILNUMB = number;
    if (const int rc = stored->fetch(ADMEDZ::AILNUMBK); rc != 0) {
        tellWarning(port, "Unable to read Ailment record:\r" + common::readErrorText(ctx, rc));
        return std::nullopt;
    }
    // Edits go to `rec`; `asRead` has to stay untouched, because the save compares the stored
    // record with it.
    form.rec = form.asRead = stored.rec();
    if (category) form.categoryArgument = std::string(clip(*category));

    auto activity = ctx.access<GUAHAC99>();
    activity->clear();
    activity.rec().AHNUMBER = form.rec.AHNUMBER;
    // An ailment without an activity, or whose activity cannot be fetched, still opens. The
    // category comes from the activity, so it stays blank too.
    if (form.rec.AHNUMBER != 0 && activity->fetch(GUAHAZ::AHNUMBERK) == 0) {
        form.activityCode = std::string(clip(activity.rec().ACTCODE));
        form.activityDescription = std::string(trimmed(activity.rec().ACTDESC));
        form.category = systemCode(ctx, activity.rec().AHACODE);
    }
    return form;
}

std::string ailmentChangeCaption(const AilmentChangeForm& form)
{
    return animalCaption("Edit Health Record for: ", form.animal);
}

AilmentField acceptChangedCategory(DataContext& ctx, AilmentChangeForm& form, std::uint16_t category,
                                   UserPort& port)
{
    // Blanked first, so an unknown number leaves no category, while a code that is found but
    // refused below stays on the form.
    form.category = {};
    if (category == 0) return AilmentField::None;
    const auto code = categoryCode(ctx, category);
    if (!code) return AilmentField::Category;
    form.category = *code;
    if (!form.categoryArgument) return AilmentField::None;
    const std::string refusal = categoryRefusal(form.categoryArgument, code->code, form.male);
    if (refusal.empty()) return AilmentField::None;
    tellWarning(port, refusal);
    return AilmentField::Category;
}

AilmentField acceptChangedActivity(DataContext& ctx, AilmentChangeForm& form, std::uint32_t activity)
{
    if (form.category.number == 0) return AilmentField::Category;
    const auto chosen = activityOfCategory(ctx, activity, form.category.number);
    if (!chosen) {
        // The earlier activity is dropped from the record and not only from the display, so a
        // refused choice cannot be saved by way of the old number.
        form.rec.AHNUMBER = 0;
        form.activityCode.clear();
        form.activityDescription.clear();
        return AilmentField::Activity;
    }
    form.rec.AHNUMBER = chosen->AHNUMBER;
    form.activityCode = std::string(clip(chosen->ACTCODE));
    form.activityDescription = std::string(trimmed(chosen->ACTDESC));
    return AilmentField::None;
}

AilmentField acceptChangedFollowUpDate(const AilmentChangeForm& form, UserPort& port)
{
    // An empty date passes here; whether one is needed is decided by the OK checks. With an
    // ailment of 10 May, 10 May is refused and 11 May is taken.
    if (form.rec.FUPDATE.isNull() || form.rec.FUPDATE > form.rec.AILDATE) return AilmentField::None;
    tellWarning(port, "The Follow-up date must be a date after the Ailment date");
    return AilmentField::FollowUpDate;
}

AilmentOutcome ailmentChangeOkChecks(DataContext& ctx, AilmentChangeForm& form, UserPort& port)
{
    if (form.viewing()) return {true, AilmentField::None};
    ADMED::Record& r = form.rec;
    // Type "N" wipes a date typed earlier, so the date rule below passes; any other type needs a
    // date.
    if (clip(r.FUPTYPE) == "N")
        r.FUPDATE = Date();
    else if (r.FUPDATE.isNull()) {
        // Asked for, never just the focus put there.
        tellRequired(port, "Follow-up Date");
        return {false, AilmentField::FollowUpDate};
    }
    // The category goes first because the activity is checked against the category this call
    // reloads. The number is passed by value, so it survives the blanking of form.category inside.
    if (const auto f = acceptChangedCategory(ctx, form, form.category.number, port); f != AilmentField::None)
        return {false, f};
    if (const auto f = acceptChangedActivity(ctx, form, r.AHNUMBER); f != AilmentField::None) return {false, f};
    if (const auto f = acceptChangedFollowUpDate(form, port); f != AilmentField::None) return {false, f};
    return {true, AilmentField::None};
}

int saveAilmentChange(DataContext& ctx, AilmentChangeForm& form, std::string_view login)
{
    if (form.viewing()) return 0;
    // The stamp and the write use a copy, so a failed save leaves the form as the user had it and
    // can be tried again.
    ADMED::Record r = form.rec;
    stamp(r.USERNAME, r.USERDATE, r.USERTIME, login);
    int rc = 0;
    {
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, StandardProcedure, 2, "ADMED01A");
        rc = writeRecord(ctx, ADMED01A::decl(), &r, &form.asRead, false);
        // Committed only after a successful write. A failure code leaves the scope uncommitted and
        // is returned once the block has ended.
        if (rc == 0) common::commitOrHalt(scope, ctx, StandardProcedure, 2, "ADMED01A");
    }
    if (rc != 0) return rc;
    // Both copies take the written record, otherwise a second save from the same form would be
    // compared with values no longer stored.
    form.rec = form.asRead = r;
    return 0;
}

Response deleteAilment(DataContext& ctx, AccessControl& access, const RightsList& list, std::uint32_t number)
{
    return deleteStoredBy<ADMED01A>(ctx, access, list, ADMED::AILNUMBK, StandardProcedure,
                                    [number](ADMED::Record& r) { r.AILNUMB = number; });
}

}  // namespace vlk::health
