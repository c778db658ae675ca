// The breed society's paper notifications of animals that left a
// registered flock: the cancellations ("CNT") and the transfers ("TNT", with
// the buyer under each animal) of the caller's WRKTAB02, one list each in
// identity order, closed by the breeder's block to sign. Every value comes
// from the row as the caller filled it; the frame (language, marks, copies,
// the answer) is the lamb forms'.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "reports/notifications/notificationforms.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

std::uint8_t PrintVozeCancellationNotifications(DataContext& ctx, ReportHost& host, const NotificationRequest& request,
                                                Date today = Date::today());
std::uint8_t PrintVozeTransferNotifications(DataContext& ctx, ReportHost& host, const NotificationRequest& request,
                                            Date today = Date::today());

// A registration number as the registry's ten digits, read as a 64-bit
// whole number; blank when it is not a number.
std::string registryNumber(std::string_view registration);

const ReportLayout& cancellationNotificationsLayout();
const ReportLayout& transferNotificationsLayout();

}  // namespace vlk::reports
