// The udder (mastitis) examination of an ailment (UpdMastitisStatistics,
// ADMED01C) without its window, and what the health-activity form shares
// with it: the halves a new examination starts with, and a half found dead
// carried to the animal's master record.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dictionary/generated/ADMED01C.h"
#include "health/healthrecords.h"
#include "runtime/formmember.h"

namespace vlk::health {

inline constexpr std::string_view MastitisProcedure = "UpdMastitisStatistics";
// Access, then the treatment list's buttons.
RightsList mastitisRights();

// A half of a new udder record: dead when the animal's half is (and then it
// cannot be changed), otherwise as the latest examination found it, healthy
// without one. `mastitisOnly` takes only a mastitis from the latest.
struct UdderHalf {
    std::string status{"H"};
    bool locked = false;
};
UdderHalf startingHalf(std::string_view animalHalf, std::string_view latestHalf, bool mastitisOnly);

// Inside the caller's write scope: the animal re-read and each half recorded
// dead ("D") made dead on it; only its halves change, and it is written only
// when one did. A failure ends the procedure at `step`.
void markDeadHalves(DataContext& ctx, std::uint32_t animal, std::string_view right, std::string_view left,
                    std::string_view procedure, std::uint16_t step);

inline constexpr std::string_view DeadOnEditText =
    "Changing the Quarter Status to 'D'ead during\rediting does not change the Master Animal record...\r\rOnly the "
    "'Insert' function will change the Master\rAnimal record... It must be changed Manually if the\rnew Status is "
    "Applicable with regard to the Editing";

enum class MastitisField { None, ExamDate, Examiner };

struct MastitisForm {
    Request request = Request::Insert;
    dict::ADAMD::Record animal;
    dict::HDHBT::Record params;
    Ailment ailment;
    dict::ADMAS::Record rec;
    dict::ADMAS::Record asRead;  // the row as a change read it
    Operator examiner;
    bool rightLocked = false;
    bool leftLocked = false;
    bool inserting() const { return request == Request::Insert; }
    bool viewing() const { return request == Request::View; }
};

// The form on a new examination of the ailment (the day after its latest
// examination, or the ailment date; the flock's medical operator; the halves
// as they start), or on the stored examination of `date` for a change or a
// view. Nothing when the rights refuse it, the animal or ailment is 0 or
// unreadable, or the ailment is no mastitis (each told).
std::optional<MastitisForm> openMastitis(DataContext& ctx, const WindowRights& rights, Request request,
                                         std::uint32_t animal, std::uint32_t ailment, Date date, UserPort& port);
std::string mastitisCaption(const MastitisForm& form);

// Leaving the date: one after today or before the ailment is refused (told).
MastitisField acceptMastitisDate(const MastitisForm& form, UserPort& port);
// Leaving the examiner: the operator the entry found (0 for none); one
// without the medical-treatment responsibility is told and refused.
MastitisField acceptMastitisExaminer(DataContext& ctx, MastitisForm& form, std::uint16_t examiner, UserPort& port);

struct MastitisOutcome {
    bool passed = false;
    MastitisField focus = MastitisField::None;
};
// OK's checks; a change that records a dead half the animal does not have is
// told that the master record stays as it is.
MastitisOutcome mastitisOkChecks(DataContext& ctx, MastitisForm& form, UserPort& port);
// OK's writes in one scope: a new examination with the animal's halves it
// found dead; a change alone (written while the stored row is as read). 0
// when written; otherwise the failure's code with the form open.
int saveMastitis(DataContext& ctx, MastitisForm& form, std::string_view login);

// The delete request from a list whose rights are `list` (deleteStored):
// the standard question; the animal's halves stay.
Response deleteMastitis(DataContext& ctx, AccessControl& access, const RightsList& list, std::uint32_t ailment,
                        Date date);

}  // namespace vlk::health
