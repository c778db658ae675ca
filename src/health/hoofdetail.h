// The hoof-care claw finding form (UpdHoofCareDetail) without its window: one
// finding of a stored trimming, added one claw after another while the form
// stays open on an insert. A saved finding stamps its trimming's header.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "health/hoofcare.h"

namespace vlk::health {

inline constexpr std::string_view HoofDetailProcedure = "UpdHoofCareDetail";

struct HoofDetailForm {
    Request request = Request::Insert;
    std::uint32_t header = 0;
    Date trimDate;
    dict::ADAMD::Record animal;
    dict::ADHCD::Record rec;
    dict::ADHCD::Record asRead;  // the finding as a change read it
    std::string foot;
    std::string claw;
    std::array<CodeValue, 3> diagnoses{};
    std::array<std::string, 3> severities{std::string(NoSeverity), std::string(NoSeverity), std::string(NoSeverity)};
    // The zone flags as ticked, elements as stored (zoneIndex): held apart
    // from `rec`, which the form's record buffer refills at each rule.
    std::array<std::uint8_t, 13> zones{};
    bool inserting() const { return request == Request::Insert; }
    bool viewing() const { return request == Request::View; }
    // A change keeps its foot and claw: only the record's own can be chosen.
    bool footAndClawFixed() const { return !inserting(); }
};

// The form on a new finding of header `header`, or on its stored finding of
// `foot` and `claw`. Nothing for header 0, when the animal or its flock's
// parameters cannot be read (told) or the finding is not on file; a header
// that cannot be read ends the procedure.
std::optional<HoofDetailForm> openHoofDetail(DataContext& ctx, Request request, std::uint32_t animal,
                                             std::uint32_t header, std::string_view foot, std::string_view claw,
                                             UserPort& port);
std::string hoofDetailCaption(const HoofDetailForm& form);

// Leaving the foot or the claw of a new finding: a claw of the trimming that
// has a finding already is told, and both are cleared. False then.
bool acceptFootAndClaw(DataContext& ctx, HoofDetailForm& form, UserPort& port);
// Leaving diagnosis `row`: the "HCDC" code the entry found (0: none, its
// severity back to "N"). False for a number that is no such code.
bool acceptDetailDiagnosis(DataContext& ctx, HoofDetailForm& form, std::size_t row, std::uint16_t diagnosis);

// Where Tab (forward) or Shift+Tab goes from diagnosis entry `row` once it
// passed: forward to its severity while it holds a diagnosis, else to the
// next entry (zone box 0 after the third); back to the row before's severity
// while that one holds a diagnosis, else to its entry (the claw before the
// first).
struct DetailStop {
    enum class Kind { Diagnosis, Severity, Claw, ZoneZero } kind = Kind::Diagnosis;
    std::size_t row = 0;
    friend bool operator==(const DetailStop&, const DetailStop&) = default;
};
DetailStop tabFromDiagnosis(const HoofDetailForm& form, std::size_t row, bool forward);

enum class DetailField { None, Foot, Claw, Diagnosis };
struct DetailOutcome {
    bool passed = false;
    DetailField focus = DetailField::None;
    std::size_t row = 0;
};
// OK's checks: a foot or claw not chosen is asked for by name; a claw
// that has its finding already, and a diagnosis not on file, refuse.
DetailOutcome hoofDetailOkChecks(DataContext& ctx, HoofDetailForm& form, UserPort& port);
// OK's writes in one scope: the finding (the table's checks and unique key
// refuse it as typed), then its header re-read and stamped, only once the
// finding was stored. An insert then readies the form for the next claw. 0
// when written; otherwise the failure's code with nothing stored.
int saveHoofDetail(DataContext& ctx, HoofDetailForm& form, std::string_view login);

// The delete request from a list whose rights are `list` (deleteStored):
// the standard question; the header's stamp stays.
Response deleteHoofDetail(DataContext& ctx, AccessControl& access, const RightsList& list, std::uint32_t header,
                          std::string_view foot, std::string_view claw);

}  // namespace vlk::health
