// The animal health activities as a member of the form kit, and the rules of
// their form without a window: which criteria controls are locked as the
// category, the repeat units and the age unit change (the attention-list
// related categories carry criteria, every other category neutral ones), and
// the checks that OK runs before the record is written.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/GUSER02A.h"
#include "runtime/datacontext.h"
#include "runtime/formmember.h"

namespace vlk::masterdata {

// "FER", "INO", "MNG", "EDC": their criteria select animals for the attention list.
bool attentionListCategory(std::string_view category);
// "MAS", "OVA", "UDD", "PPE".
bool femaleCategory(std::string_view category);

// Treatment groups (three-digit codes of category TRGC) as the checks know them.
bool lactatingGroup(std::string_view group);
bool dryOrLactatingGroup(std::string_view group);
bool pregnantGroup(std::string_view group);
bool openOrPregnantGroup(std::string_view group);

// What is locked (read-only, skipped by Tab, coloured) in the form now.
struct CriteriaLocks {
    bool repeatUnits = false;
    bool repeatCategory = false;
    bool ageUnit = false;
    bool repeatNumbers = false;   // the interval and the number of repeats
    bool ages = false;            // the minimum and maximum age
    bool limits = false;          // the twelve from the minimum lactation length to the maximum month (excluding)
    friend bool operator==(const CriteriaLocks&, const CriteriaLocks&) = default;
};

// The neutral criteria, which exclude no animal.
void neutralCriteria(dict::GUAHA::Record& r);

// A fresh record for an insert, and what is locked on it.
CriteriaLocks primeActivity(dict::GUAHA::Record& r);
// An activity of `category` opened for a change.
CriteriaLocks openedLocks(const dict::GUAHA::Record& r, std::string_view category);
// Leaving the category code: a blank code changes nothing; an attention-list
// category opens its criteria; any other resets them to neutral and locks them.
void categoryLeft(dict::GUAHA::Record& r, std::string_view category, CriteriaLocks& locks);
void repeatUnitsLeft(dict::GUAHA::Record& r, CriteriaLocks& locks);
void ageUnitLeft(dict::GUAHA::Record& r, CriteriaLocks& locks);

// The status-bar text of the repeat interval for the repeat units.
std::string repeatIntervalText(std::string_view repeatUnits);
// The status-bar texts of the minimum and maximum age for the age unit, and
// their tooltips (the text, a line break and what 0 or 999 means).
std::string minimumAgeText(std::string_view ageUnit);
std::string maximumAgeText(std::string_view ageUnit);
std::string minimumAgeTip(std::string_view ageUnit);
std::string maximumAgeTip(std::string_view ageUnit);

// The tooltip of one of the twelve limits from the minimum lactation length
// to the maximum month (excluding): what it limits, a line break, and what
// its neutral value means (or, for a month, the period over the year end).
// Empty for any other field.
std::string limitTip(FieldId field);

// The maximum lactation number, both condition scores and the four months
// run the table's own check of their field when they are left.
bool checkedWhenLeft(FieldId field);
// That check on the value the form's record (`ctx`'s buffer of the table)
// holds; false after the check's message.
bool activityFieldPasses(DataContext& ctx, FieldId field);

// Why OK stops: the field that gets the focus and the warning (empty: none).
struct ActivityRefusal {
    FieldId field;
    std::string message;
};

// The checks of OK, in their order; the first that fails stops. The repeat
// units' rule may zero the interval, the number and the category first.
// `category` and `group` are the three-letter category and three-digit group.
std::optional<ActivityRefusal> checkActivity(dict::GUAHA::Record& r, std::string_view category,
                                             std::string_view group);

inline constexpr std::string_view ActivitySeveralDataSetsQuestion =
    "Did you make sure that the Animal Health Activity is NOT\rReferenced in one of the other Data Sets...?"
    "\r\rAre you sure you want to delete the highlighted record?";

// Numbered through GUAHAC99 when OK is accepted, guarded by the attention
// list, the health records and the flock/breed parameters.
FormMember healthActivityMember();

}  // namespace vlk::masterdata
