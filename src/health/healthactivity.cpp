/*
 * Fills in and saves a new health record: the ailment, its treatments and the examination that
 * goes with its category. Opening builds the form from the animal and its flock and breed
 * parameters, and the accept functions then check one entry each, fill in what depends on it and
 * return the field to go back to. Choosing a category sets up the detail tab, choosing an activity
 * proposes the follow-up, and picked items become treatment rows. The OK checks repeat the field
 * rules with okPassed set, which holds back resets and questions. The save then writes everything
 * in one scope.
 */
#include "health/healthactivity.h"

#include <algorithm>

#include "common/animal/animalchecks.h"
#include "common/animalparent.h"
#include "common/codes/codes.h"
#include "common/dispensarystock.h"
#include "common/errorhandler.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "health/followup.h"
#include "health/mastitis.h"
#include "runtime/fixedstring.h"
#include "runtime/formmember.h"
#include "runtime/writescope.h"

namespace vlk::health {

using namespace vlk::dict;

namespace {

// Named to the start and commit checks of the save, which covers these tables in a single scope.
constexpr std::string_view kTables = "ADATA01A,ADMED01A,ADMED01B,ADMED01C,ADMED01D,ADMED01F,GUSER02B";

// Only `code` is clipped, so the listed codes have to be given without trailing blanks.
bool codeIn(std::string_view code, std::initializer_list<std::string_view> codes)
{
    return std::find(codes.begin(), codes.end(), clip(code)) != codes.end();
}

ActivityField refused(UserPort& port, std::string_view text, ActivityField focus)
{
    // An empty text moves the focus without showing a message.
    if (!text.empty()) tellWarning(port, text);
    return focus;
}

ActivityField wanting(UserPort& port, std::string_view name, ActivityField focus)
{
    tellRequired(port, name);
    return focus;
}

void clearActivity(HealthActivityForm& form)
{
    form.rec.AHNUMBER = 0;
    form.activityCode.clear();
    form.activityDescription.clear();
    // The group belongs to the activity, so it goes with it. The follow-up fields are left alone.
    form.treatmentGroup = 0;
}

// The halves a mastitis starts with: the animal's dead halves, and the
// mastitis the latest udder record of the lactation's latest mastitis found.
void startHalves(DataContext& ctx, HealthActivityForm& form)
{
    // Both stay empty when no mastitis or no udder record is found, and the starting state then
    // rests on the animal's own status.
    std::string latestRight;
    std::string latestLeft;
    auto ailments = ctx.access<ADMAHS99>();
    ailments->clear();
    ailments.rec().ANIMNUMB = form.animal.ANIMNUMB;
    ailments.rec().LACTNUMB = form.animal.LACTNUMB;
    // Two key fields are set, so the range covers this animal in this lactation only.
    ailments->setRange(ADMEDZ::ANIMLACTNUMBAILDATEDK, 2);
    while (ailments->next() == 0) {
        // Ailments without an activity or of another category are passed over; the category is
        // known only through the activity.
        if (ailments.rec().AHNUMBER == 0 ||
            activityCategory(ctx, ailments.rec().AHNUMBER, AdvancedProcedure, 21, 22) != MastitisCategory)
            continue;
        auto udder = ctx.access<ZADMED01C>();
        udder->clear();
        udder.rec().AILNUMB = ailments.rec().AILNUMB;
        udder->setRange(ADMASZ::AILNUMBMASTDATEDK, 1);
        if (udder->next() == 0) {
            latestRight = udder.rec().RFQSTATUS;
            latestLeft = udder.rec().LFQSTATUS;
        }
        // Leaves the loop even when this mastitis has no udder record: an older mastitis is not
        // consulted in its place.
        break;
    }
    const UdderHalf right = startingHalf(form.animal.RFQSTATUS, latestRight, true);
    const UdderHalf left = startingHalf(form.animal.LFQSTATUS, latestLeft, true);
    // The starting states are kept beside the current ones, so the OK checks can tell whether the
    // user changed a half and therefore needs an examiner.
    form.udder.right = form.udder.startRight = right.status;
    form.udder.left = form.udder.startLeft = left.status;
    form.udder.rightLocked = right.locked;
    form.udder.leftLocked = left.locked;
}

void showTab(DataContext& ctx, HealthActivityForm& form)
{
    const std::string_view code = form.category.code;
    // All three details are emptied before the tab is chosen, so whatever was typed under an
    // earlier category is lost. That is why acceptCategory does not call this while the OK checks
    // repeat the rules.
    form.udder = {};
    form.ovary = {};
    form.postPartum = {};
    form.tab = DetailTab::None;
    if (code == MastitisCategory) {
        form.tab = DetailTab::Mastitis;
        // Set after the reset above, which would otherwise wipe it. acceptAilmentDate moves it
        // again when the date changes later.
        form.udder.date = form.rec.AILDATE;
        startHalves(ctx, form);
    } else if (code == OvaryCategory) {
        form.tab = DetailTab::Ovary;
        form.ovary.date = form.rec.AILDATE;
        form.ovary.type = std::string(clip(form.params.UTERUSEXAM));
    } else if (code == PostPartumCategory) {
        form.tab = DetailTab::PostPartum;
        form.postPartum.date = form.rec.AILDATE;
        form.postPartum.type = std::string(clip(form.params.PPEXAMTYPE));
    }
}

// How many ailments of the animal, of any lactation, applied the activity.
std::uint32_t applications(DataContext& ctx, std::uint32_t animal, std::uint32_t activity)
{
    auto a = ctx.access<ADMAHS99>();
    a->clear();
    a.rec().ANIMNUMB = animal;
    a.rec().AHNUMBER = activity;
    a->setRange(ADMEDZ::ANIMAHNUMBAILDATEDK, 2);
    // Counts stored ailments only, so the one being entered is not included.
    std::uint32_t n = 0;
    while (a->next() == 0) ++n;
    return n;
}

ActivityField proposeFollowUp(DataContext& ctx, HealthActivityForm& form, const GUAHA::Record& activity,
                              UserPort& port)
{
    ADMED::Record& r = form.rec;
    // Starts from no follow-up, and only a course that continues changes that. With 3 repeats, 1
    // received proposes "R" and a date, 3 tells of the last application, and 4 asks whether to go
    // on.
    r.FUPTYPE = "N";
    r.FUPDATE = Date();
    if (clip(activity.REPUNITS) == "N") return ActivityField::None;
    switch (courseOf(applications(ctx, form.animal.ANIMNUMB, activity.AHNUMBER), activity.NOREPEATS)) {
    case Course::Continues:
        r.FUPTYPE = "R";
        // Counted from the ailment date. If the units or the date yield nothing, the type is still
        // "R" and the OK checks ask for the date.
        r.FUPDATE = activityFollowUp(r.AILDATE, activity.REPUNITS, activity.REPINTER);
        return ActivityField::None;
    case Course::LastApplication:
        tellWarning(port, "This is the Last Application of the\rSelected Activity for this Animal...");
        return ActivityField::None;
    case Course::Completed: break;
    }
    // Answering no returns Cancel, which acceptActivity hands on to its caller; answering yes goes
    // on without a follow-up.
    if (!askWarning(port, "This Animal has already recieved all the\rApplications for the Selected Activity "
                          "!\r\rDo you want to continue with the transaction"))
        return ActivityField::Cancel;
    return ActivityField::None;
}

// Builds a row from the stored item and the form's treatment date and time, so both have to be
// filled in first; pickTreatments checks that. An item that cannot be read goes to fetchOrHalt and
// is not skipped.
TreatmentRow rowOf(DataContext& ctx, const HealthActivityForm& form, std::uint32_t number)
{
    auto items = ctx.access<GUDITD99>();
    items->clear();
    items.rec().DPENNUMB = number;
    common::fetchOrHalt(items.manager(), GUDIDZ::DPENNUMBK, AdvancedProcedure, 9,
                        "Unable to Read Dispensary Item (" + std::to_string(number) + ")");
    const GUDID::Record& item = items.rec();
    TreatmentRow row;
    row.item = item.DPENNUMB;
    row.code = std::string(clip(item.DPENCODE));
    row.description = std::string(trimmed(item.DPENDESC));
    // One decimal, as in editTreatmentDosage, and rounded before the cost is worked out so that
    // cost and dose agree.
    row.dosage = item.DOSAGE.rounded(1);
    row.units = std::string(clip(item.REPUNITS));
    row.repeats = item.NOREPEATS;
    row.interval = item.REPINTER;
    row.withdrawal = item.MEATWDRAW;
    const FollowUp due = treatmentFollowUp(form.treatmentDate, form.treatmentTime, row.units, row.interval);
    row.followUpDate = due.date;
    row.followUpTime = due.time;
    row.cost = treatmentCost(ctx, row.item, form.treatmentDate, row.dosage);
    const std::string_view half = defaultUdderHalf(form.category.code, form.udder.right, form.udder.left);
    // Without a default, or when the code is not found, the half stays blank. The OK checks refuse
    // such a row until the user picks one.
    if (!half.empty())
        if (const auto code = findSystemCode(ctx, "UQTC", half)) row.half = *code;
    return row;
}

// Does nothing for code 0. Any other code goes to the global error handler with the step, the
// table and the reason, so callers do not test the result themselves.
void haltOnWrite(DataContext& ctx, int rc, std::uint16_t step, const TableDecl& table, std::string_view message)
{
    if (rc != 0)
        common::GLOBALERRORHANDLER(ctx, AdvancedProcedure, step, 1, rc, table.label, common::readErrorText(ctx, rc),
                                   message);
}

void writeTreatments(DataContext& ctx, const HealthActivityForm& form, std::uint32_t ailment, std::string_view login)
{
    auto t = ctx.access<ADMED01B>();
    for (const TreatmentRow& row : form.treatments) {
        t->clear();
        ADMTS::Record& r = t.rec();
        // The number is taken inside the loop, after the previous row has been inserted, so each
        // row asks for its own.
        r.TRTNUMB = takeNumber<ADMTRT99>(ctx, ADMTSZ::TRTNUMBK, &ADMTS::Record::TRTNUMB, AdvancedProcedure, 13,
                                         "Unable to Read Last Treatment Record");
        r.AILNUMB = ailment;
        r.TREATDATE = form.treatmentDate;
        r.TREATTIME = form.treatmentTime;
        r.TREATLOC = row.half.number;
        r.DPENNUMB = row.item;
        r.DOSAGE = row.dosage;
        r.TRTCOST = row.cost;
        r.HOPRNUMB = form.treatmentOperator.number;
        r.FUPDATE = row.followUpDate;
        r.FUPTIME = row.followUpTime;
        r.MEATWDRAW = row.withdrawal;
        r.Remarks = std::string(trimmed(row.remarks));
        stamp(r.USERNAME, r.USERDATE, r.USERTIME, login);
        haltOnWrite(ctx, t->tryInsert(), 13, ADMED01B::decl(), "Unable to Add Treatment Record");
        // A row without an item or with a dose of zero or less is still recorded as a treatment
        // but leaves the stock alone. Otherwise the dose is added as a negative amount: 2.5 given
        // adds -2.5.
        if (row.item == 0 || row.dosage <= Decimal()) continue;
        // The items were found stored in this scope before anything was written.
        haltOnWrite(ctx, common::addDispensaryUnits(ctx, row.item, -row.dosage), 14, GUSER02B::decl(),
                    "Unable to Update Dispensary Item Record (" + row.code + ")");
    }
}

// Runs for each new mastitis, even when no half was changed, whereas the ovary and post-partum
// examinations are written only if they hold a status. startHalves reads these records back for
// later mastitis cases.
void writeUdder(DataContext& ctx, const HealthActivityForm& form, std::uint32_t ailment, std::string_view login)
{
    auto t = ctx.access<ADMED01C>();
    t->clear();
    ADMAS::Record& r = t.rec();
    r.AILNUMB = ailment;
    r.MASTDATE = form.udder.date;
    r.UDDSCC = form.udder.cellCount;
    r.UDDCOND = form.udder.conductivity;
    r.HOPRNUMB = form.udder.examiner.number;
    r.RFQSTATUS = form.udder.right;
    r.LFQSTATUS = form.udder.left;
    stamp(r.USERNAME, r.USERDATE, r.USERTIME, login);
    r.Remarks = std::string(trimmed(form.udder.remarks));
    haltOnWrite(ctx, t->tryInsert(), 15, ADMED01C::decl(), "Unable to Add Mastitis Record");
    // The animal's own record is updated after the udder record, within the same scope, so the two
    // are committed together.
    markDeadHalves(ctx, form.animal.ANIMNUMB, form.udder.right, form.udder.left, AdvancedProcedure, 16);
}

// The examination is taken by value: the ailment number, trimmed remarks and stamp go into the
// copy and the form's own entry stays as typed.
UterusExam examToWrite(UterusExam exam, std::uint32_t ailment, std::string_view login)
{
    exam.ailment = ailment;
    exam.remarks = std::string(trimmed(exam.remarks));
    stamp(exam.user, exam.userDate, exam.userTime, login);
    return exam;
}

}  // namespace

std::optional<HealthActivityForm> openHealthActivity(DataContext& ctx, Request request, std::uint32_t animal,
                                                     Date eventDate, std::optional<std::string_view> category,
                                                     UserPort& port)
{
    // Only a new record or a view can be opened; a change or delete request is refused with a
    // message before anything is read.
    if (request != Request::Insert && request != Request::View) {
        refuseRequest(port, request);
        return std::nullopt;
    }
    const auto a = readAnimal(ctx, animal, port);
    if (!a) return std::nullopt;
    HealthActivityForm form;
    form.request = request;
    form.animal = *a;
    const common::GenderClass gender = genderOf(ctx, *a, AdvancedProcedure, 1);
    form.male = gender == common::GenderClass::Male;
    form.female = gender == common::GenderClass::Female;
    auto p = ctx.access<HDATA01B>();
    p->clear();
    // The parameters are found by the animal's flock and breed together. They supply the
    // examination types showTab starts with, so a failed read is passed to fetchOrHalt and the
    // form does not open without them.
    p.rec().HRDNUMB = a->HRDNUMB;
    p.rec().BRDCODE = a->BRDCODE;
    common::fetchOrHalt(p.manager(), HDHBT::FLKNUMBBRDCODEK, AdvancedProcedure, 2,
                        "Unable to Read Flock/Breed Parameter record");
    form.params = p.rec();

    // Ailment and treatments start on the same day, and acceptAilmentDate keeps them together
    // afterwards.
    form.rec.AILDATE = form.treatmentDate = eventDate;
    // The ailment is filed under the lactation for females only; for other animals it is 0.
    form.rec.LACTNUMB = form.female ? a->LACTNUMB : 0;
    form.rec.FUPTYPE = "N";
    if (category) {
        form.categoryArgument = std::string(clip(*category));
        // An unknown code leaves the category blank, but the argument still limits what can be
        // chosen. No tab is set up here; that happens when acceptCategory runs.
        if (const auto code = findSystemCode(ctx, "AHAC", *form.categoryArgument)) form.category = *code;
    }
    return form;
}

std::string healthActivityCaption(const HealthActivityForm& form)
{
    return animalCaption("Add a Health Record for: ", form.animal);
}

ActivityField acceptAilmentDate(HealthActivityForm& form, UserPort& port)
{
    const Date date = form.rec.AILDATE;
    const ADAMD::Record& a = form.animal;
    // An empty date passes and also empties the treatment date, so treatmentsWanting then asks for
    // it.
    if (!date.isNull()) {
        if (date > Date::today())
            return refused(port, "The Ailment Date cannot be a Date in the future", ActivityField::AilmentDate);
        if (date < a.BRTDATE)
            return refused(port, "The animal cannot be sick before it was born?", ActivityField::AilmentDate);
        // Applies only when such a date is on the animal. With a last date of 1 March, 28 February
        // is refused and 1 March itself is taken.
        if (!a.LASTCALFDATE.isNull() && date < a.LASTCALFDATE)
            return refused(port, "The Ailment Date cannot be before the Last Lamb Date", ActivityField::AilmentDate);
    }
    form.treatmentDate = date;
    // The examination the category's tab records is of the ailment's day, as
    // its treatments are: a date typed after the category was chosen moves it too.
    switch (form.tab) {
    case DetailTab::Mastitis: form.udder.date = date; break;
    case DetailTab::Ovary: form.ovary.date = date; break;
    case DetailTab::PostPartum: form.postPartum.date = date; break;
    case DetailTab::None: break;
    }
    return ActivityField::None;
}

std::optional<CodeValue> categoryCode(DataContext& ctx, std::uint16_t number)
{
    return systemCodeOf(ctx, "AHAC", number);
}

// An empty result means the category is allowed. The caller's default is tested first, so a code
// that breaks both rules gives the message about the default; without an argument only the rule
// for males applies. The default is compared exactly, which relies on it having been clipped when
// the form was opened.
std::string categoryRefusal(const std::optional<std::string>& argument, std::string_view code, bool male)
{
    if (argument && code != *argument)
        return "Only the Default Animal Health Category: " + *argument +
               "\ris allowed when animal health transactions are\rto be linked to the Mating or PD transactions";
    if (male && codeIn(code, {MastitisCategory, OvaryCategory, PostPartumCategory, UdderCategory}))
        return "The Selected Animal Health Activity Category (" + std::string(code) +
               ")\rcannot be used for Male Animal Veterinary records.";
    return {};
}

std::optional<GUAHA::Record> activityOfCategory(DataContext& ctx, std::uint32_t number, std::uint16_t category)
{
    auto a = ctx.access<GUAHAC99>();
    a->clear();
    a.rec().AHNUMBER = number;
    // The category is compared as well as the number, so an activity that exists under another
    // category counts as not found.
    if (number == 0 || a->fetch(GUAHAZ::AHNUMBERK) != 0 || a.rec().AHACODE != category) return std::nullopt;
    return a.rec();
}

ActivityField acceptCategory(DataContext& ctx, HealthActivityForm& form, std::uint16_t category, UserPort& port)
{
    // Blanked before the lookup, so an unknown number leaves no category. A code that is found but
    // refused stays in the form, with the tab still as it was.
    form.category = {};
    if (category == 0) return ActivityField::None;
    const auto code = categoryCode(ctx, category);
    if (!code) return ActivityField::Category;
    form.category = *code;
    if (const std::string refusal = categoryRefusal(form.categoryArgument, code->code, form.male); !refusal.empty())
        return refused(port, refusal, ActivityField::Category);
    // Setting up the tab empties the examination details, so during the OK checks it is left out
    // and what the user entered reaches the save.
    if (!form.okPassed) showTab(ctx, form);
    return ActivityField::None;
}

ActivityField acceptActivity(DataContext& ctx, HealthActivityForm& form, std::uint32_t activity, UserPort& port)
{
    // An activity is looked up within a category, so the focus goes back there first, without a
    // message.
    if (form.category.number == 0) return ActivityField::Category;
    const auto chosen = activityOfCategory(ctx, activity, form.category.number);
    if (!chosen) {
        clearActivity(form);
        return ActivityField::Activity;
    }
    const GUAHA::Record& found = *chosen;
    form.rec.AHNUMBER = found.AHNUMBER;
    form.activityCode = std::string(clip(found.ACTCODE));
    form.activityDescription = std::string(trimmed(found.ACTDESC));
    form.treatmentGroup = found.TREATGROUP;
    // The OK checks stop here: the activity is read again, but the group question and the
    // follow-up proposal are not repeated, and the user's own follow-up stays.
    if (form.okPassed) return ActivityField::None;

    const std::string group = common::GetExtSystemCodeData(ctx, form.treatmentGroup);
    std::string reason;
    // A negative result means the group does not suit the animal. The reason is shown and the user
    // may still go on; declining clears the activity.
    if (common::CheckTreatmentGroup(ctx, form.animal.ANIMNUMB, group, reason) < 0 &&
        !askWarning(port,
                    "The Treatment Group for the Animal Health Activity\ris not Compatible with the Status of the "
                    "Animal...\r\r******  (" +
                        group + ") - " + std::string(clip(reason)) + " ******",
                    Icon::Information)) {
        clearActivity(form);
        return ActivityField::Activity;
    }
    // A follow-up date already present is kept, so choosing another activity does not overwrite
    // it. Proposals are made for new records only.
    if (form.request != Request::Insert || !form.rec.FUPDATE.isNull()) return ActivityField::None;
    return proposeFollowUp(ctx, form, found, port);
}

ActivityField acceptFollowUpDate(const HealthActivityForm& form, UserPort& port)
{
    // No date passes, since the follow-up may be absent. The same day as the ailment is refused:
    // the follow-up has to be at least one day later.
    if (!form.rec.FUPDATE.isNull() && form.rec.FUPDATE <= form.rec.AILDATE)
        return refused(port, "The Follow-up date must be a date after the Ailment date", ActivityField::FollowUpDate);
    return ActivityField::None;
}

ActivityField acceptOperator(DataContext& ctx, HealthActivityForm& form, OperatorEntry entry,
                             std::uint16_t flockOperator, UserPort& port)
{
    // Mastitis and treatment operators share one responsibility check and differ only in the field
    // they fill and the step number, 4 or 6. The two examinations below have refusal rules of
    // their own.
    if (entry == OperatorEntry::Mastitis || entry == OperatorEntry::Treatment) {
        const bool mastitis = entry == OperatorEntry::Mastitis;
        const Responsibility medical{"007", AdvancedProcedure, static_cast<std::uint16_t>(mastitis ? 4 : 6),
                                     MedicalTreatmentCodeMessage, NoMedicalTreatmentText};
        if (takeOperator(ctx, mastitis ? form.udder.examiner : form.treatmentOperator, flockOperator, medical, port))
            return ActivityField::None;
        return mastitis ? ActivityField::MastitisOperator : ActivityField::TreatmentOperator;
    }
    const bool ovary = entry == OperatorEntry::Ovary;
    UterusExam& exam = ovary ? form.ovary : form.postPartum;
    // The namespace is needed because the parameter hides the function of the same name. The
    // examiner is stored before being checked, so a refused one remains on the form while the
    // focus goes back to it.
    exam.examiner = health::flockOperator(ctx, flockOperator);
    const std::string refusal = ovary
        ? examinerRefusal(ctx, ExamKind::Ovary, exam.examiner.number, AdvancedProcedure, 0)
        : examinerRefusal(ctx, ExamKind::PostPartum, exam.examiner.number, AdvancedProcedure, 5);
    if (refusal.empty()) return ActivityField::None;
    return refused(port, refusal, ovary ? ActivityField::OvaryOperator : ActivityField::PostPartumOperator);
}

namespace {

// Tests without telling, so treatmentsWant can add the message and pickTreatments can return the
// field alone. The date comes before the time, so with both empty the date is asked for.
ActivityField treatmentsWanting(const HealthActivityForm& form)
{
    if (form.treatmentDate.isNull()) return ActivityField::AilmentDate;
    if (form.treatmentTime.isNull()) return ActivityField::TreatmentTime;
    return ActivityField::None;
}

}  // namespace

ActivityField treatmentsWant(const HealthActivityForm& form, UserPort& port)
{
    const ActivityField wanted = treatmentsWanting(form);
    if (wanted == ActivityField::None) return wanted;
    tellRequired(port, wanted == ActivityField::AilmentDate ? "Ailment Date" : "Treatment Time");
    return wanted;
}

ActivityField pickTreatments(DataContext& ctx, HealthActivityForm& form, const std::vector<std::uint32_t>& items)
{
    // Due dates and costs are worked out from the treatment date and time as the rows are built,
    // so without them no row is made.
    if (const ActivityField wanted = treatmentsWanting(form); wanted != ActivityField::None) return wanted;
    // An empty selection keeps the rows already listed; clearTreatments is the way to empty them.
    if (items.empty()) return ActivityField::None;
    std::vector<TreatmentRow> rows;
    rows.reserve(items.size());
    for (const std::uint32_t item : items) rows.push_back(rowOf(ctx, form, item));
    // Ordered by item code. The stable sort keeps items with equal codes in the order they were
    // picked.
    std::stable_sort(rows.begin(), rows.end(), [](const TreatmentRow& a, const TreatmentRow& b) {
        return compareKeyText(a.code, b.code) < 0;
    });
    // The new rows replace the whole list, so doses, halves and remarks edited on the former rows
    // go with it.
    form.treatments = std::move(rows);
    return ActivityField::None;
}

std::optional<std::string> editTreatmentDosage(DataContext& ctx, HealthActivityForm& form, std::size_t row,
                                               const Decimal& dosage)
{
    // A row number past the end throws instead of touching another row; the other row edits use
    // the same access.
    TreatmentRow& r = form.treatments.at(row);
    const Decimal given = dosage.rounded(1);
    const Decimal cost = treatmentCost(ctx, r.item, form.treatmentDate, given);
    // Checked before either value is stored, so a refusal leaves the old dose and cost together.
    // The text is returned and not shown here. A dose of 2.34 is priced and kept as 2.3.
    if (auto why = treatmentCostRefusal(cost)) return why;
    r.dosage = given;
    r.cost = cost;
    return std::nullopt;
}

// Has three results: true when the half was taken, false when the code was blank and the user has
// been told, and nothing when the code is unknown. The row changes only in the first case.
std::optional<bool> editTreatmentHalf(DataContext& ctx, HealthActivityForm& form, std::size_t row,
                                      std::string_view code, UserPort& port)
{
    TreatmentRow& r = form.treatments.at(row);
    if (trimmed(code).empty()) {
        tellWarning(port, udderHalfWanted(form.category.code));
        return false;
    }
    const auto found = findSystemCode(ctx, "UQTC", code);
    if (!found) return std::nullopt;
    r.half = *found;
    return true;
}

void editTreatmentRemarks(HealthActivityForm& form, std::size_t row, std::string_view remarks)
{
    form.treatments.at(row).remarks = assignString(remarks, 1024);
}

void clearTreatments(HealthActivityForm& form, UserPort& port)
{
    if (form.treatments.empty()) return;
    // No is the default button, so confirming without choosing keeps the rows.
    if (port.message("Are you sure you want to delete all the listed dispensary item record(s)?", "Confirm Delete...",
                     Icon::Exclamation, Button::Yes | Button::No, Button::No) == Button::Yes)
        form.treatments.clear();
}

// Stops at the first rule that fails and returns its field. Missing entries, stock and costs are
// looked at first, then the field rules run again. A view passes without checks.
ActivityOutcome healthActivityOkChecks(DataContext& ctx, HealthActivityForm& form, UserPort& port)
{
    if (form.viewing()) return {true, ActivityField::None};
    ADMED::Record& r = form.rec;
    // What OK cannot do without is asked for, never just the focus put there.
    if (clip(r.FUPTYPE) == "N")
        r.FUPDATE = Date();
    else if (r.FUPDATE.isNull())
        return {false, wanting(port, "Follow-up Date", ActivityField::FollowUpDate)};
    for (const TreatmentRow& row : form.treatments)
        if (row.half.number == 0)
            return {false, refused(port,
                                   "There is not a Udder Half Code for the Treatment Record\rof Dispensary Item: " +
                                       row.code + " - " + row.description,
                                   ActivityField::Treatments)};
    // A dose the item's stock as stored cannot give is refused, never left
    // to end the program at the write.
    for (const TreatmentRow& row : form.treatments)
        if (const auto why = common::stockUnitsRefusal(ctx, row.item, -row.dosage))
            return {false, refused(port, *why, ActivityField::Treatments)};
    // A cost the treatment cannot hold would end the form at its write.
    for (const TreatmentRow& row : form.treatments)
        if (const auto why = treatmentCostRefusal(row.cost))
            return {false, refused(port, row.code + ": " + *why, ActivityField::Treatments)};
    // The examiner is needed only when a half differs from its starting state: a right half that
    // began blank and is now "M" asks for one, while two unchanged halves do not.
    if (form.category.code == MastitisCategory &&
        (form.udder.right != form.udder.startRight || form.udder.left != form.udder.startLeft) &&
        form.udder.examiner.number == 0)
        return {false, wanting(port, "Herd Operator Identity", ActivityField::MastitisOperator)};

    // Every field once more; a rule that refuses gives the fields their own
    // rules back, so a category changed then still shows its tab.
    form.okPassed = true;
    // The date goes first because the follow-up is compared with it, and the category goes before
    // the activity, which is looked up within it. Numbers are passed by value because the accept
    // functions blank or overwrite the fields they came from.
    const auto again = [&]() -> ActivityField {
        if (const auto f = acceptAilmentDate(form, port); f != ActivityField::None) return f;
        if (const auto f = acceptCategory(ctx, form, form.category.number, port); f != ActivityField::None) return f;
        if (const auto f = acceptActivity(ctx, form, r.AHNUMBER, port); f != ActivityField::None) return f;
        if (const auto f = acceptFollowUpDate(form, port); f != ActivityField::None) return f;
        // The numbers are copied before the loop starts, since acceptOperator writes to the very
        // fields they are read from.
        const std::pair<OperatorEntry, std::uint16_t> operators[] = {
            {OperatorEntry::Mastitis, form.udder.examiner.number},
            {OperatorEntry::Ovary, form.ovary.examiner.number},
            {OperatorEntry::PostPartum, form.postPartum.examiner.number},
            {OperatorEntry::Treatment, form.treatmentOperator.number}};
        for (const auto& [entry, number] : operators)
            if (const auto f = acceptOperator(ctx, form, entry, number, port); f != ActivityField::None) return f;
        // The time matters only when there are treatments to record; an ailment without any passes
        // with it empty.
        if (!form.treatments.empty() && form.treatmentTime.isNull())
            return wanting(port, "Treatment Time", ActivityField::TreatmentTime);
        return ActivityField::None;
    };
    if (const ActivityField f = again(); f != ActivityField::None) {
        form.okPassed = false;
        return {false, f};
    }
    // okPassed stays set after success, so later calls to the accept functions leave out the tab
    // reset and the proposals.
    return {true, ActivityField::None};
}

int saveHealthActivity(DataContext& ctx, HealthActivityForm& form, std::string_view login)
{
    if (form.viewing()) return 0;
    // Stamp and numbers go into a copy, so an early return leaves the form unchanged and ready for
    // another attempt.
    ADMED::Record r = form.rec;
    r.ANIMNUMB = form.animal.ANIMNUMB;
    stamp(r.USERNAME, r.USERDATE, r.USERTIME, login);
    auto header = ctx.access<ADMED01A>();
    int rc = 0;
    {
        WriteScope scope(ctx);
        common::haltUnlessStarted(scope, ctx, AdvancedProcedure, 12, kTables);
        // An ewe another station deleted while the form was open takes no ailment.
        if (const int gone = common::animalStillStored(ctx, r.ANIMNUMB); gone != 0) return gone;
        // Each item is looked up before the first write, so one that has gone gives a returned
        // code here instead of reaching the halt in writeTreatments after records were already
        // inserted.
        for (const TreatmentRow& row : form.treatments)
            if (const int gone = itemStillStored(ctx, row.item); gone != 0) return gone;
        // The table's checks refuse the ailment as typed against the codes as
        // stored, told once the scope has ended.
        header->clear();
        header.rec() = r;
        if (const int valid = header->validateRecord(true); valid != 0) return valid;
        // Taken only after the ailment has passed validation, and inside the scope, so a refused
        // record uses no number.
        r.AILNUMB = takeNumber<ADMAHS99>(ctx, ADMEDZ::AILNUMBK, &ADMED::Record::AILNUMB, AdvancedProcedure, 11,
                                         "Unable to read ADMAHS99 Table");
        header->clear();
        // The buffer still holds the record validated without its number, so it is cleared and
        // filled again from the copy that now has it.
        header.rec() = r;
        rc = header->insert();
        if (rc == 0) {
            // Treatments and examination carry the ailment's number, so they follow the header and
            // are written only if its insert succeeded.
            writeTreatments(ctx, form, r.AILNUMB, login);
            const std::string_view category = form.category.code;
            if (category == MastitisCategory) writeUdder(ctx, form, r.AILNUMB, login);
            // An ovary examination without a status is left out, and the ailment is saved without
            // it.
            if (category == OvaryCategory && form.ovary.anyStatus()) {
                UterusExam exam = examToWrite(form.ovary, r.AILNUMB, login);
                insertExam(ctx, ExamKind::Ovary, exam,
                           {AdvancedProcedure, 17, "Unable to read ADMOVA99 Table", 18, "Unable to Add Ovary Status Record"});
            }
            if (category == PostPartumCategory && form.postPartum.anyStatus()) {
                UterusExam exam = examToWrite(form.postPartum, r.AILNUMB, login);
                insertExam(ctx, ExamKind::PostPartum, exam,
                           {AdvancedProcedure, 19, "Unable to read ADMED01FZ Table", 20, "Unable to Add Post Partum Record"});
            }
            // Reached only when the header went in, and after its dependent records, so they are
            // committed together. A failed header insert leaves the scope without a commit.
            common::commitOrHalt(scope, ctx, AdvancedProcedure, 12, kTables);
        }
    }
    if (rc != 0) return rc;
    // The form learns the new ailment number only now, after the commit.
    form.rec = r;
    return 0;
}

}  // namespace vlk::health
