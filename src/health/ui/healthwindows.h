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

#include "common/ui/animalframe.h"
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
// The forms below that delete a stored record are told `list`, the rights of
// the list whose Delete asked, which the delete checks again.

// A stored ailment changed, viewed or deleted.
Response UpdAnimalHealthStatisticsStandard(DataContext& ctx, AccessControl* access, const RightsList& list,
                                           std::uint32_t animal,
                                           std::int64_t rowid, QWidget* parent, std::int64_t* written = nullptr);
// A treatment of `ailment`, a new one dated `date` when given.
Response UpdTreatmentStatistics(DataContext& ctx, AccessControl* access, const RightsList& list, std::uint32_t animal,
                                std::uint32_t ailment, std::optional<Date> date, std::int64_t rowid, QWidget* parent,
                                std::int64_t* written = nullptr);
// An udder examination of `ailment`.
Response UpdMastitisStatistics(DataContext& ctx, AccessControl* access, const RightsList& list, std::uint32_t animal,
                               std::uint32_t ailment,
                               std::int64_t rowid, QWidget* parent, std::int64_t* written = nullptr);
// A uterus and ovary examination (UpdOvaryStatistics) or a post-partum one
// (UpdPostPartumStatistics) of `ailment`; a new one is stored as the form
// opens and removed again when the form does not complete.
Response UpdUterusExam(DataContext& ctx, AccessControl* access, const RightsList& list, ExamKind kind,
                       std::uint32_t animal, std::uint32_t ailment, std::int64_t rowid, QWidget* parent,
                       std::int64_t* written = nullptr);
// A substance of the ovary examination `exam`; an insert stays open for the next.
Response UpdSubstanceStatistics(DataContext& ctx, AccessControl* access, const RightsList& list, std::uint32_t exam,
                                std::int64_t rowid,
                                QWidget* parent, std::int64_t* written = nullptr);
// A hoof trimming of `animal` with its eight claws.
Response UpdHoofCareStats(DataContext& ctx, AccessControl* access, const RightsList& list, std::uint32_t animal,
                          std::int64_t rowid,
                          QWidget* parent, std::int64_t* written = nullptr);
// A claw finding of the trimming `header`; an insert stays open for the next.
Response UpdHoofCareDetail(DataContext& ctx, AccessControl* access, const RightsList& list, std::uint32_t animal,
                           std::uint32_t header,
                           std::int64_t rowid, QWidget* parent, std::int64_t* written = nullptr);

// A browse of an animal's health records on the animal frame: its own
// procedure, caption and rights, every animal stepped through (in-flock
// females only while an in-flock list is open, the other genders while the
// male list is), its panel on the first tab, and the views of its right-click
// menu but its own.
common::AnimalFrameDefinition healthFrame(std::string_view procedure, QString caption, RightsList rights,
                                          std::string_view ownView, int heightDlu);
// The animal shown by the frame a list's form runs from (GBL.ANIMNUMB elsewhere).
std::uint32_t shownAnimal(QWidget* parent);
// A browse's rights with the entries that guard one list's buttons.
RightsList listRights(RightsList rights, const char* insert, const char* edit, const char* remove);

// The treatments of an ailment as the browse, the view, the mastitis form
// and the ovary and post-partum forms list them (their headings differ, and
// the last have no udder half); Insert, Edit and Delete run the treatment
// form on the ailment and date `target` names as pressed.
enum class TreatmentListKind { Browse, View, Mastitis, Examination };
struct TreatmentTarget {
    std::uint32_t animal = 0;
    std::uint32_t ailment = 0;
    std::optional<Date> date;
};
ui::BrowseMember treatmentList(TreatmentListKind kind, std::string procedure, RightsList rights, AccessControl* access,
                               std::function<TreatmentTarget(DataContext&, QWidget* parent)> target);

}  // namespace vlk::health
