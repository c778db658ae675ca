// The compiles of the notification registers without their window: the lamb,
// cancellation and transfer notifications of a flock and breed that the
// breed society has not yet received ("U") or has rejected ("R"), a row of
// the window's WRKTAB02 each, with the checks of the particulars the
// society's form needs; a row that fails one stays listed, rejected with its
// reasons (SELECTED 0, POSTED 2, Rejections). The registered register takes
// the lambs and history transactions of registered animals, the commercial
// one the lambs to be recorded and the cancellations of commercial animals.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "analyses/reportoptionwindow.h"
#include "runtime/date.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::dict {
namespace ADAMD {
struct Record;
}
namespace ADHIS {
struct Record;
}
namespace WRK2 {
struct Record;
}
}  // namespace vlk::dict

namespace vlk::analyses {

inline constexpr std::string_view kRegisteredNotifications = "PrtNotificationTransactionsRegistered";
inline constexpr std::string_view kCommercialNotifications = "PrtNotificationTransactionsCommercial";

// An animal's identity, registration number and the code of its
// registration status; all blank for 0 and for an animal not on file (noted).
struct AnimalRegistration {
    std::string identity;
    std::string registration;
    std::string status;
};
AnimalRegistration ReadAnimalRegistration(DataContext& ctx, std::uint32_t animal, Misses* misses = nullptr);

// The registrations of an animal's sire and biological dam; blank where its
// pedigree or a parent is not on file (noted).
struct ParentRegistrations {
    AnimalRegistration sire;
    AnimalRegistration dam;
};
ParentRegistrations ReadParentRegistrations(DataContext& ctx, std::uint32_t animal, Misses& misses);

// Whether a history transaction of this cancellation code is notified to the
// registry ("001", "011" to "015", and for a registered animal "002"), and
// whether it notifies a transfer ("002", "012"): every other code notified is
// a cancellation, "015" (sold or discarded) among them. The notifications and
// their export log both go by these.
bool notifiesHistory(std::string_view code, bool commercial);
bool notifiesTransfer(std::string_view code);

// The history transactions of one notification state ("U", "R", "T") whose
// animal is of the flock and breed, each with its master record; one whose
// master record is missing is noted and passed over.
void walkFlockHistory(DataContext& ctx, std::string_view state, std::uint16_t flock, std::string_view breed,
                      CompileRows& rows, Misses& misses,
                      const std::function<void(const dict::ADHIS::Record&, const dict::ADAMD::Record&)>& each);

// The row of a cancellation ("CNT") or a transfer ("TNT") in the history:
// the animal, its parents and the transaction's date, type and state, the
// row selected when the transaction is a "P" one and not yet printed.
void historyRow(const dict::ADHIS::Record& h, const dict::ADAMD::Record& a, const ParentRegistrations& parents,
                bool transfer, dict::WRK2::Record& w);

// Whether the flock's breed membership has a flock designation mark in force
// on `date`; a flock without a membership of the breed has none.
bool CheckFlockDesignationMark(DataContext& ctx, std::uint16_t flock, std::string_view breed, Date date);

// The flock and breed compiled, with the breed's species (for the society's
// codes).
struct NotificationPair {
    std::uint16_t flock = 0;
    std::string breed;
    std::string species;
};

struct NotificationCounts {
    std::uint32_t lambs = 0;
    std::uint32_t cancellations = 0;
    std::uint32_t transfers = 0;
    Misses misses;
};

// Each adds its rows to the window's WRKTAB02 (emptied by the caller) in one
// work-only scope, and raises its counts.
void CompileLambNotifications(DataContext& ctx, const NotificationPair& pair, NotificationCounts& counts,
                              WorkerProgress& progress);
void CompileHistoryNotifications(DataContext& ctx, const NotificationPair& pair, NotificationCounts& counts,
                                 WorkerProgress& progress);
void CompileCommercialLambNotifications(DataContext& ctx, const NotificationPair& pair, NotificationCounts& counts,
                                        WorkerProgress& progress);
void CompileCommercialCancellations(DataContext& ctx, const NotificationPair& pair, NotificationCounts& counts,
                                    WorkerProgress& progress);

// The register's compile: the work table emptied, then its two routines.
NotificationCounts compileNotifications(DataContext& ctx, bool commercial, const NotificationPair& pair,
                                        WorkerProgress& progress);

// What the runtime's test for a number takes: blanks around, a sign, digits
// with at most one decimal point.
bool readsAsNumber(std::string_view text);

}  // namespace vlk::analyses
