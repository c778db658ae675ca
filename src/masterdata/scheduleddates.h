// The scheduled veterinary visit dates: a member of the form kit keyed by its
// date (no internal number, no reference check), and the one rule its form
// adds: a new visit cannot be planned in the past.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "runtime/date.h"
#include "runtime/datacontext.h"
#include "runtime/formmember.h"

namespace vlk::masterdata {

inline constexpr std::string_view PastVisitDateWarning =
    "A Scheduled or Planned Veterinary Surgeon Visit Date cannot be a Date in the Past";

FormMember scheduledDateMember();

// Why the date `date` may not be saved under `request`, or nullopt: only an
// insert is held to today or later; a blank date stands for none and passes.
std::optional<std::string> scheduledDateRefusal(Request request, Date date, Date today);

}  // namespace vlk::masterdata
