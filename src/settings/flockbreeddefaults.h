// The flock/breed defaults form without its window: which code, group,
// operator, health activity and dictionary each default field holds and how
// it is looked up, the responsibility each default operator must hold, and
// the write of the row as read. The form edits one existing row, given by
// its number; the stored values are internal numbers of other tables.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "runtime/datacontext.h"
#include "runtime/tabledecl.h"

namespace vlk::dict::HDHBT {
struct Record;
}

namespace vlk::settings {

inline constexpr std::string_view FlockBreedDefaultsProcedure = "UpdFlockBreedDefaults";

// A default system code: looked up by category and by breed "000", or by the
// row's own breed. A numeric code is written with three digits, except the
// country's letters; left blank, the field keeps what it holds, except the
// uterus status, whose blank is the code "000".
struct DefaultCode {
    FieldId field;
    std::string_view category;
    bool ofBreed = false;
    bool threeDigits = true;
    std::string_view blankCode = {};
};
std::span<const DefaultCode> defaultCodes();
// The breed a default code is looked up under for `row`.
std::string defaultCodeBreed(const DefaultCode& code, const dict::HDHBT::Record& row);

// The default production and feeding groups (HDATA06A, HDATA07A numbers);
// left blank, a group field holds 0, as do the operators, activities and the
// dictionary below.
std::span<const FieldId> defaultProductionGroups();
std::span<const FieldId> defaultFeedingGroups();

// A default flock operator and the responsibility (category "RSPC", breed
// "000") he must hold: without it the form warns and keeps him.
struct DefaultOperator {
    FieldId field;
    std::string_view responsibility;
    std::uint16_t step;                // the step and message when the code itself is missing
    std::string_view missingCode;
    std::string_view warning;
};
std::span<const DefaultOperator> defaultOperators();
// The warning when operator `flockOperator` of `field` lacks its
// responsibility; nullopt when he holds it or none is chosen. A
// responsibility code that is not there ends the procedure.
std::optional<std::string> operatorResponsibilityWarning(DataContext& ctx, FieldId field, std::uint16_t flockOperator);

// The default animal health activities of the PD and PP examinations, each
// looked up within its health category (category "AHAC", breed "000").
struct DefaultActivity {
    FieldId field;
    std::string_view healthCategory;
};
std::span<const DefaultActivity> defaultActivities();
// The system-code numbers of the health categories "PPE" and "OVA", read
// when the form opens; a missing one ends the procedure (steps 3 and 4).
struct HealthCategories {
    std::uint16_t ppe = 0;
    std::uint16_t ova = 0;
    std::uint16_t of(std::string_view category) const { return category == "PPE" ? ppe : ova; }
};
HealthCategories readHealthCategories(DataContext& ctx);

// The society's communication dictionary: a send-group row with a blank
// group. A stored number whose row is gone ends the procedure (step 2).
struct SocietyDictionary {
    std::uint32_t number = 0;
    std::string name;
    std::string version;
};
std::optional<SocietyDictionary> societyDictionary(DataContext& ctx, std::uint32_t number);

// OK: the row written back as read (step 15 when that fails).
int writeFlockBreedDefaults(DataContext& ctx, void* asRead);

}  // namespace vlk::settings
