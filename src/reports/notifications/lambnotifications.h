// The breed society's paper lamb notifications: the registry's form, one
// portrait page per lamb with its numbered fields and a line to sign, and
// the one-line-per-lamb landscape list, which cannot show embryo-transfer
// lambs and refuses them. Both read the lamb rows ("LNT") of the caller's
// WRKTAB02, print in Afrikaans for the breeder's language "002" and in
// English otherwise, mark each printed row, and answer 1 only when the user
// printed from the preview.
#pragma once

#include <cstdint>
#include <string>

#include "reportengine/reporthost.h"
#include "reportengine/reportlayout.h"
#include "reports/notifications/notificationforms.h"
#include "runtime/datacontext.h"
#include "runtime/date.h"

namespace vlk::reports {

enum class LambNotificationOrder : std::uint8_t { LambDate = 1, LambIdentity = 2, DamIdentity = 3, SireIdentity = 4 };

struct LambNotificationRequest : NotificationRequest {
    LambNotificationOrder order = LambNotificationOrder::LambDate;
};

std::uint8_t PrintVozeLambNotificationsPortrait(DataContext& ctx, ReportHost& host,
                                                const LambNotificationRequest& request, Date today = Date::today());
std::uint8_t PrintVozeLambNotificationsLandscape(DataContext& ctx, ReportHost& host,
                                                 const LambNotificationRequest& request, Date today = Date::today());

inline constexpr const char* kEmbryoLambsRefused =
    "The One Line per Animal Lamb Notification function cannot Print the Embryo Lambs";

const ReportLayout& lambNotificationPortraitLayout();
const ReportLayout& lambNotificationLandscapeLayout();

}  // namespace vlk::reports
