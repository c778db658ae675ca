// The kit's lookups called as the selection windows call them: on the
// context globals as they stand and the run's window-settings file.
#pragma once

#include "ui/lookupdefinition.h"

namespace vlk::common {

using ui::LookupDefinition;
using ui::LookupDetail;
using ui::ListField;
using ui::ListJoin;
using ui::storedText;

// The context globals as they stand now: what a lookup copies when it opens.
ui::LookupContext currentLookupContext();
// A call on `ctx` with the current globals and the run's window-settings file.
ui::LookupCall lookupCall(DataContext& ctx);

// runLookup of the kit on lookupCall(ctx). True when the call completed.
bool runLookup(DataContext& ctx, const LookupDefinition& def, QWidget* parent = nullptr);

}  // namespace vlk::common
