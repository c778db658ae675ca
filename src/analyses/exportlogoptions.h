// PrtNotificationExportLog without its window: the notifications of one
// flock and breed that were printed or exported and still wait for the
// registry's result (state "T"), a row of the window's WRKTAB02 each, for
// the export log of reports/notifications. Nothing but the work table is
// written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "analyses/reportoptionwindow.h"
#include "reports/notifications/notificationlogs.h"

namespace vlk {
class DataContext;
class WorkerProgress;
}  // namespace vlk

namespace vlk::analyses {

inline constexpr std::string_view kNotificationExportLog = "PrtNotificationExportLog";
inline constexpr std::string_view NothingOutstandingText =
    "There is not any Outstanding Printed/Exported\rNotification Transactions for the Flock/Breed";
inline constexpr std::string_view LambPassText = "Identify the Lamb Notification Transactions";
inline constexpr std::string_view HistoryPassText = "Identify the Transfer/Cancellation Transactions";

// The breed society's member number of a membership record's text, as the
// log prints it: seven figures with leading zeros ("1234" is "0001234"),
// blank when it is not a number.
std::string memberNumberText(std::string_view memnumb);

// What the window opens on: the system parameters' flock when it is on file
// (else the only flock), their breed when the breed table holds it, and the
// member number of that flock and breed; a flock without a breed takes the
// only membership there is when it is the flock's.
struct ExportLogOpening {
    std::uint16_t flock = 0;
    std::string flockName;
    std::string breed;
    std::string breedName;
    std::string member;
};
ExportLogOpening exportLogOpening(DataContext& ctx);
// The member number of a flock and breed, blank when they have no membership.
std::string memberOf(DataContext& ctx, std::uint16_t flock, std::string_view breed);

// What the log prints for the flock and breed chosen: the member number is
// always that of their own membership, read as Print is pressed, so a flock
// chosen after the breed never prints the member number of the flock before.
reports::NotificationLogRequest exportLogRequest(DataContext& ctx, const ExportLogOpening& chosen);

// Empties the window's WRKTAB02 and fills it in two passes, each naming
// itself in the progress's text; the flock and breed must equal the ewe's or
// the animal's, neither standing for all.
CompileOutcome CompileNotificationExportLog(DataContext& ctx, std::uint16_t flock, std::string_view breed,
                                            WorkerProgress& progress);

}  // namespace vlk::analyses
