// What the result capture does besides its window: list the transmitted lamb,
// cancellation and transfer notifications of one flock and breed as the
// window's work rows, check the registry's answer, registration number and
// section the user types on a row, mark whole kinds accepted, and post the
// answers into the lambing and history records (and an accepted lamb's
// registration into its master record) in one pass.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "batch/frame/batchframework.h"
#include "dictionary/generated/WRKTAB02.h"

namespace vlk {
class DataContext;
}

namespace vlk::exchange {

inline constexpr std::string_view kResultCapture = "BatchUpdateNotificationTransactions";

// Empties the work table and fills it with the flock and breed's
// transmitted notifications, each answered "U"; the rows listed.
std::uint32_t compileNotificationResults(DataContext& ctx, std::uint16_t flock, std::string_view breed);
inline constexpr std::string_view kNoTransmittedNotifications =
    "There is not any Outstanding Printed/Exported\rNotification Transactions for the Flock/Breed";

// The marking buttons: rows of one kind still answered "U" become accepted.
enum class ResultMark { CommercialLambs, Lambs, Cancellations, Transfers };
std::uint32_t markResults(DataContext& ctx, ResultMark mark);

// The answer cell: "A", "R" or "U", else the warning.
std::optional<std::string> answerRefusal(std::string_view answer);
// Whether a lamb row takes a registration number and section: accepted, and
// to be registered or recorded as commercial.
bool takesRegistration(const dict::WRK2::Record& row);

// The registration number typed on `row`: a number the registry would not
// take (a flock of the registry's own country) is a question the user may
// answer by keeping it; a number another listed lamb or any animal carries
// is refused.
struct RegistrationCheck {
    std::string question;   // asked first; "No" keeps the focus in the cell
    std::string refusal;    // the warning; the focus stays
};
RegistrationCheck checkRegistrationNumber(DataContext& ctx, const dict::WRK2::Record& row, std::string_view number);

// The section typed on `row`, as three digits: `known` false when the breed
// has no such section (the window offers the section lookup); a refusal when
// the lamb's required status cannot take it.
struct SectionCheck {
    std::string code;
    bool known = false;
    std::string refusal;
};
SectionCheck checkSection(DataContext& ctx, const dict::WRK2::Record& row, std::string_view breed,
                          std::string_view typed);

// Posts every answered, unposted row in one pass; rows answered "U", and
// accepted lambs of another required status, are left as they are. The
// logged-in user must hold the capture's Post right.
batch::PassOutcome postNotificationResults(DataContext& ctx, AccessControl& access, std::string_view breed);

}  // namespace vlk::exchange
