// What the post-partum lists show of a lactation's examinations: the
// findings and treatments of one examination, the rechecks asked so far and
// a history row for every earlier examination. Missing activities, codes,
// examinations and items are silent: the fields stay blank.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "attention/fillrun.h"
#include "dictionary/generated/ADMED01A.h"

namespace vlk::attention {

enum class ExaminationKind : std::uint8_t { None, PostPartum, Ovary };

// The kind of examination the ailment's health activity records: its
// category code "PPE" or "OVA"; None for any other or a missing one.
ExaminationKind examinationKind(DataContext& ctx, const dict::ADMED::Record& ailment);

// An examination's findings as user-code numbers, in the order uterus, left
// ovary, right ovary, left follicle, right follicle, left corpus luteum,
// right corpus luteum, with its remarks.
struct ExaminationFindings {
    bool found = false;
    bool recheck = false;
    std::array<std::uint16_t, 7> statuses{};
    std::string remarks;
};
// The examination of `kind` numbered `number` (an entry's link).
ExaminationFindings examinationByNumber(DataContext& ctx, ExaminationKind kind, std::uint32_t number);

// The examination whose ailment and record the entry names; nullopt when
// the entry names no ailment on file.
struct EntryExamination {
    dict::ADMED::Record ailment;
    ExaminationKind kind = ExaminationKind::None;
    ExaminationFindings findings;
};
std::optional<EntryExamination> entryExamination(DataContext& ctx, const dict::ADATT::Record& entry);

// Each finding that names a user code on file into the code and description
// fields given in the findings' order.
void putFindings(DataContext& ctx, const ExaminationFindings& findings, const std::array<std::string*, 7>& codes,
                 const std::array<std::string*, 7>& descriptions);

// `remarks` become the ailment's treatments, followed by "Remarks: " and
// the remarks as they were; unchanged without treatments.
void putTreatments(DataContext& ctx, const dict::ADMED::Record& ailment, std::string& remarks);

// "<heading><date>:-" and the ailment's treatments that give an existing
// item, each "item (dosage)": the first behind a line break when it is the
// first treatment, the others behind " ;   ". Empty without treatments.
std::string treatmentText(DataContext& ctx, const dict::ADMED::Record& ailment, std::string_view heading);

// The post-partum and ovary examinations of the lactation dated on or
// before `day` that are marked for a recheck.
std::uint16_t CountExaminationRechecks(DataContext& ctx, std::uint32_t animal, std::uint16_t lactation, Date day);

// Adds, inside the caller's scope, a "PPH" row for each post-partum or ovary
// examination of the lactation on or before `latest`, newest first, with its
// findings, treatments and remarks in one text; the row takes the entry's
// window and due period and sorts on `sortDate` with the animal's group.
void AddExaminationHistoryRows(FillRun& run, const dict::ADATT::Record& entry, const dict::ADAMD::Record& animal,
                               std::uint16_t lactation, Date latest, bool feedingGroup, Date sortDate);

}  // namespace vlk::attention
