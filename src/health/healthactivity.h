// The health-activity insert form (UpdAnimalHealthStatisticsAdvanced)
// without its window: a new ailment of an animal with what its category calls
// for (an udder examination for mastitis, a uterus and ovary or a post-partum
// examination), and the dispensary items given as treatments.
//
// The treatment list is the form's own, kept in memory: two forms open at
// once never see each other's rows. OK numbers the ailment and writes it with
// its treatments, their stock debits, the examination and the animal's dead
// udder halves in one write scope; the animal is read again inside it and
// only its halves change.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/GUSER02A.h"
#include "health/healthrecords.h"
#include "health/uterusexam.h"
#include "runtime/decimal.h"

namespace vlk::health {

inline constexpr std::string_view AdvancedProcedure = "UpdAnimalHealthStatisticsAdvanced";

// The controls the rules put the focus on. Cancel: the user chose to give
// up the whole form.
enum class ActivityField {
    None,
    AilmentDate,
    Category,
    Activity,
    FollowUpDate,
    MastitisOperator,
    OvaryOperator,
    PostPartumOperator,
    TreatmentOperator,
    TreatmentTime,
    Treatments,
    Cancel,
};

// The tab the category shows besides the first and the treatments.
enum class DetailTab { None, Mastitis, Ovary, PostPartum };

// One dispensary item given, as the treatment list holds it.
struct TreatmentRow {
    std::uint32_t item = 0;
    std::string code;
    std::string description;
    Decimal dosage = Decimal::fromUnits(0, 1);
    Decimal cost = Decimal::fromUnits(0, 2);
    std::uint16_t interval = 0;
    std::string units;
    std::uint16_t repeats = 0;
    Date followUpDate;
    Time followUpTime;
    std::uint16_t withdrawal = 0;
    CodeValue half;  // "UQTC" code
    std::string remarks;
    friend bool operator==(const TreatmentRow&, const TreatmentRow&) = default;
};

// The Mastitis tab.
struct UdderTab {
    Date date;
    Operator examiner;
    std::string right;
    std::string left;
    std::string startRight;  // as the category's acceptance found them
    std::string startLeft;
    bool rightLocked = false;
    bool leftLocked = false;
    std::uint16_t cellCount = 0;
    std::uint16_t conductivity = 0;
    std::string remarks;
    friend bool operator==(const UdderTab&, const UdderTab&) = default;
};

struct HealthActivityForm {
    Request request = Request::Insert;
    dict::ADAMD::Record animal;
    dict::HDHBT::Record params;
    bool male = false;
    bool female = false;  // the lactation is shown and stored
    dict::ADMED::Record rec;
    std::optional<std::string> categoryArgument;  // the only category a caller allows
    CodeValue category;                           // "AHAC" code
    std::string activityCode;
    std::string activityDescription;
    std::uint16_t treatmentGroup = 0;
    DetailTab tab = DetailTab::None;
    UdderTab udder;
    UterusExam ovary;
    UterusExam postPartum;
    Date treatmentDate;
    Time treatmentTime;
    Operator treatmentOperator;
    std::vector<TreatmentRow> treatments;  // in item-code order
    bool okPassed = false;
    bool viewing() const { return request == Request::View; }
};

// The form on a new ailment of the animal, with the event date and the
// category the caller gives (each may be left out). A change or delete
// request is refused (told); an animal that is 0 gives nothing, one that
// cannot be read is told.
std::optional<HealthActivityForm> openHealthActivity(DataContext& ctx, Request request, std::uint32_t animal,
                                                     Date eventDate, std::optional<std::string_view> category,
                                                     UserPort& port);
// "Add a Health Record for: " and the animal.
std::string healthActivityCaption(const HealthActivityForm& form);

// Leaving the ailment date: one after today, before the birth or before the
// last lambing is refused (told); the treatments and the shown tab's
// examination follow the date.
ActivityField acceptAilmentDate(HealthActivityForm& form, UserPort& port);
// Leaving the category: the "AHAC" code the entry found (0 when the entry is
// empty). Before OK the category shows its tab and clears the others; a
// mastitis starts its halves from the animal and the latest mastitis of the
// lactation.
ActivityField acceptCategory(DataContext& ctx, HealthActivityForm& form, std::uint16_t category, UserPort& port);
// Leaving the activity: the activity of the category the entry found (0:
// none). Before OK a treatment group that does not fit the animal is asked
// about, and the follow-up is proposed from the animal's course of it.
ActivityField acceptActivity(DataContext& ctx, HealthActivityForm& form, std::uint32_t activity, UserPort& port);
// Leaving the follow-up date: one that is not after the ailment is refused.
ActivityField acceptFollowUpDate(const HealthActivityForm& form, UserPort& port);

// What both ailment forms check of a category and an activity: the "AHAC"
// code of a number (nullopt for 0 or a code of another category); the warning
// that refuses a category (only the caller's, when it gave one; none of the
// udder, ovary and post-partum ones for a male), empty when it passes; the
// activity `number` of the category, nullopt when it is none of its.
std::optional<CodeValue> categoryCode(DataContext& ctx, std::uint16_t number);
std::string categoryRefusal(const std::optional<std::string>& argument, std::string_view code, bool male);
std::optional<dict::GUAHA::Record> activityOfCategory(DataContext& ctx, std::uint32_t number, std::uint16_t category);

// The four operator entries.
enum class OperatorEntry { Mastitis, Ovary, PostPartum, Treatment };
// Leaving an operator entry: the operator it found (0: none); one without
// the responsibility its entry needs is told and refused, staying entered.
ActivityField acceptOperator(DataContext& ctx, HealthActivityForm& form, OperatorEntry entry,
                             std::uint16_t flockOperator, UserPort& port);

// The treatment list's Insert button with the items ticked: the rows are
// replaced by one per item with its defaults (dosage, follow-up, cost,
// udder half); none ticked keeps them. Without a treatment date or time the
// focus goes there and nothing else happens.
ActivityField pickTreatments(DataContext& ctx, HealthActivityForm& form, const std::vector<std::uint32_t>& items);
// Before the items are offered: the treatments' date (the ailment's) and time
// they still want, told under "Warning"; None when both are given.
ActivityField treatmentsWant(const HealthActivityForm& form, UserPort& port);
// Editing a row in place: the dosage reprices it; the udder half is the
// "UQTC" code typed (nullopt when that code is not on file, the lookup's
// turn; an empty code is refused with the category's warning); remarks as
// typed. False keeps the editing in the cell. A dosage whose cost its
// treatment cannot hold leaves the row as it was and says why.
std::optional<std::string> editTreatmentDosage(DataContext& ctx, HealthActivityForm& form, std::size_t row,
                                               const Decimal& dosage);
std::optional<bool> editTreatmentHalf(DataContext& ctx, HealthActivityForm& form, std::size_t row,
                                      std::string_view code, UserPort& port);
void editTreatmentRemarks(HealthActivityForm& form, std::size_t row, std::string_view remarks);
// The Delete button: every row, after the question.
void clearTreatments(HealthActivityForm& form, UserPort& port);

struct ActivityOutcome {
    bool passed = false;
    ActivityField focus = ActivityField::None;
};
// OK's checks in order, the field rules run again after the form's own.
ActivityOutcome healthActivityOkChecks(DataContext& ctx, HealthActivityForm& form, UserPort& port);
// OK's writes once the checks passed, in one write scope: the numbered
// ailment, its treatments with their stock debits, the examination of its
// category and the animal's dead halves. 0 when written (rec.AILNUMB is the
// new number); otherwise the failure's code with nothing stored.
int saveHealthActivity(DataContext& ctx, HealthActivityForm& form, std::string_view login);

}  // namespace vlk::health
