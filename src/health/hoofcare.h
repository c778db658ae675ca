// The hoof-care record form (UpdHoofCareStats) without its window: one
// trimming of an animal (ADMED11A) with a finding (ADMED11B) for each of its
// eight claws that was examined: up to three diagnoses ("HCDC" codes) with
// their severities and the thirteen claw zones. A claw's block is locked
// until its box is ticked; OK writes the header and rewrites all its findings
// in one write scope.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/ADMED11A.h"
#include "dictionary/generated/ADMED11B.h"
#include "health/healthrecords.h"

namespace vlk::health {

inline constexpr std::string_view HoofCareProcedure = "UpdHoofCareStats";

// A foot ("LF", "LR", "RF", "RR") and a claw ("I" inner, "O" outer).
struct ClawId {
    std::string_view foot;
    std::string_view claw;
    friend bool operator==(const ClawId&, const ClawId&) = default;
};
// The claws in the order of the screen: the inner claws face the middle.
inline constexpr std::array<ClawId, 8> ScreenClaws{{{"LF", "O"}, {"LF", "I"}, {"RF", "I"}, {"RF", "O"},
                                                     {"LR", "O"}, {"LR", "I"}, {"RR", "I"}, {"RR", "O"}}};
// Where a claw stands on the screen; nullopt for codes that name no claw.
std::optional<std::size_t> screenIndex(std::string_view foot, std::string_view claw);

// The zone flags as stored: elements 1 to 12 are zones 1 to 12, element 13
// zone 0. The array index of zone 0..12.
constexpr std::size_t zoneIndex(int zone)
{
    return zone == 0 ? 12 : static_cast<std::size_t>(zone - 1);
}

inline constexpr std::string_view NoSeverity = "N";

// A hoof-care diagnosis: the "HCDC" code numbered `number`, nullopt for 0 or
// a code of another category. A stored one shows its code and description;
// one whose code has gone ends the procedure (GetExtSystemCodeData).
std::optional<CodeValue> diagnosisCode(DataContext& ctx, std::uint16_t number);
CodeValue storedDiagnosis(DataContext& ctx, std::uint16_t number);

// The diagnoses and their severities into a finding.
void putDiagnoses(dict::ADHCD::Record& finding, const std::array<CodeValue, 3>& diagnoses,
                  const std::array<std::string, 3>& severities);

// A claw's block on the form.
struct ClawBlock {
    bool examined = false;  // the box ticked: the block unlocked
    std::array<CodeValue, 3> diagnoses{};
    std::array<std::string, 3> severities{std::string(NoSeverity), std::string(NoSeverity), std::string(NoSeverity)};
    std::array<std::uint8_t, 13> zones{};
    friend bool operator==(const ClawBlock&, const ClawBlock&) = default;
};

struct HoofCareForm {
    Request request = Request::Insert;
    dict::ADAMD::Record animal;
    dict::ADHCH::Record rec;
    dict::ADHCH::Record asRead;  // the header as a change read it
    Operator technician;
    std::array<ClawBlock, 8> claws{};  // in ScreenClaws order
    bool inserting() const { return request == Request::Insert; }
    bool viewing() const { return request == Request::View; }
};

// The form on a new trimming of the animal, or on the stored header `number`
// with its findings (a view loads none). Nothing for a change or view of
// header 0, or when the animal or its flock's parameters cannot be read (told).
std::optional<HoofCareForm> openHoofCare(DataContext& ctx, Request request, std::uint32_t animal,
                                         std::uint32_t number, UserPort& port);
std::string hoofCareCaption(const HoofCareForm& form);

// Ticking a claw's box unlocks its block; clearing it locks the block again,
// blanking its diagnoses, severities and zones.
void setClawExamined(HoofCareForm& form, std::size_t claw, bool examined);

// The controls the checks put the focus on.
enum class HoofField { None, TrimDate, Technician, Diagnosis };
struct HoofFocus {
    HoofField field = HoofField::None;
    std::size_t claw = 0;
    std::size_t row = 0;
    friend bool operator==(const HoofFocus&, const HoofFocus&) = default;
};

// Leaving the trim date: one after today or not after the animal's birth is
// refused (told), on a change only when it moved; a new trimming on the date
// of another trimming of the animal is refused as well.
HoofField acceptTrimDate(DataContext& ctx, const HoofCareForm& form, UserPort& port);
// Leaving the technician: the operator the entry found (0: none, which
// passes); one without the hoof-trim responsibility is told and refused.
HoofField acceptTechnician(DataContext& ctx, HoofCareForm& form, std::uint16_t technician, UserPort& port);
// Leaving a diagnosis entry: the "HCDC" code the entry found (0: none, its
// severity back to "N"). False for a number that is no such code.
bool acceptDiagnosis(DataContext& ctx, HoofCareForm& form, std::size_t claw, std::size_t row,
                     std::uint16_t diagnosis);

struct HoofOutcome {
    bool passed = false;
    HoofFocus focus{};
};
// OK's checks: a trim date (a change that leaves an undated trimming
// undated passes), then every field again.
HoofOutcome hoofCareOkChecks(DataContext& ctx, HoofCareForm& form, UserPort& port);
// OK's writes in one scope: the header (numbered on an insert, written while
// the stored one is as read on a change) and its findings rewritten, one for
// each examined claw. A technician of 0 is none, not a missing operator. 0
// when written; otherwise the failure's code with both tables as they were.
int saveHoofCare(DataContext& ctx, HoofCareForm& form, std::string_view login);

// The delete request from a list whose rights are `list` (deleteStored):
// the standard question; the findings go with the header.
Response deleteHoofCare(DataContext& ctx, AccessControl& access, const RightsList& list, std::uint32_t number);

}  // namespace vlk::health
