// The health records' windows and their registration with the frame: the
// medical and hoof-care browses (members of the animal frame), their views,
// and the forms their lists run. Each form takes its request from
// GLOBALREQUEST of `ctx` (cleared here), leaves its response in
// GLOBALRESPONSE, and for a change, delete or view works on the stored
// record `rowid` of its table; `written`, when given, gets the record written.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "health/uterusexam.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"
#include "ui/maintenancebrowse.h"

class QWidget;

namespace vlk {
class AccessControl;
}
namespace vlk::ui {
class ProcedureRegistry;
}

namespace vlk::health {

// BrwMedicalStats, BrwHoofCareStats, ViewVeterinaryStatistics and ViewHoofCareStats.
void registerHealthProcedures(ui::ProcedureRegistry& registry);
// The medical browse and the veterinary view; the hoof-care browse and view.
void registerMedicalProcedures(ui::ProcedureRegistry& registry);
void registerHoofCareProcedures(ui::ProcedureRegistry& registry);

// A new ailment of `animal`, dated `eventDate` when given, of `category`
// only when given.
Response UpdAnimalHealthStatisticsAdvanced(DataContext& ctx, AccessControl* access, std::uint32_t animal,
                                           Date eventDate, std::optional<std::string_view> category,
                                           QWidget* parent, std::int64_t* written = nullptr);
// A stored ailment changed, viewed or deleted.
Response UpdAnimalHealthStatisticsStandard(DataContext& ctx, AccessControl* access, std::uint32_t animal,
                                           std::int64_t rowid, QWidget* parent, std::int64_t* written = nullptr);
// A treatment of `ailment`, a new one dated `date` when given.
Response UpdTreatmentStatistics(DataContext& ctx, AccessControl* access, std::uint32_t animal,
                                std::uint32_t ailment, std::optional<Date> date, std::int64_t rowid, QWidget* parent,
                                std::int64_t* written = nullptr);
// An udder examination of `ailment`.
Response UpdMastitisStatistics(DataContext& ctx, AccessControl* access, std::uint32_t animal, std::uint32_t ailment,
                               std::int64_t rowid, QWidget* parent, std::int64_t* written = nullptr);
// A uterus and ovary examination (UpdOvaryStatistics) or a post-partum one
// (UpdPostPartumStatistics) of `ailment`; a new one is stored as the form
// opens and removed again when the form does not complete.
Response UpdUterusExam(DataContext& ctx, AccessControl* access, ExamKind kind, std::uint32_t animal,
                       std::uint32_t ailment, std::int64_t rowid, QWidget* parent, std::int64_t* written = nullptr);
// A substance of the ovary examination `exam`; an insert stays open for the next.
Response UpdSubstanceStatistics(DataContext& ctx, AccessControl* access, std::uint32_t exam, std::int64_t rowid,
                                QWidget* parent, std::int64_t* written = nullptr);
// A hoof trimming of `animal` with its eight claws.
Response UpdHoofCareStats(DataContext& ctx, AccessControl* access, std::uint32_t animal, std::int64_t rowid,
                          QWidget* parent, std::int64_t* written = nullptr);
// A claw finding of the trimming `header`; an insert stays open for the next.
Response UpdHoofCareDetail(DataContext& ctx, AccessControl* access, std::uint32_t animal, std::uint32_t header,
                           std::int64_t rowid, QWidget* parent, std::int64_t* written = nullptr);

// The treatments of an ailment as the browse, the view and the examination
// forms list them (the udder half where `half`); Insert, Edit and Delete
// run the treatment form on the ailment and date `target` names as pressed.
struct TreatmentTarget {
    std::uint32_t animal = 0;
    std::uint32_t ailment = 0;
    std::optional<Date> date;
};
ui::BrowseMember treatmentList(std::string procedure, RightsList rights, bool half, AccessControl* access,
                               std::function<TreatmentTarget(DataContext&, QWidget* parent)> target);

}  // namespace vlk::health
