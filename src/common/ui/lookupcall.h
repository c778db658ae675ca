// The kit's lookups called as the selection windows call them: on the
// context globals as they stand, keeping their place in the window-settings
// file of the window that opens them.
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
// A call on `ctx` with the current globals and the settings file of `parent`'s window.
ui::LookupCall lookupCall(DataContext& ctx, const QWidget* parent);

// runLookup of the kit on lookupCall(ctx). True when the call completed.
bool runLookup(DataContext& ctx, const LookupDefinition& def, QWidget* parent = nullptr);

}  // namespace vlk::common
