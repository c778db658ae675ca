// The lookups over the RFID reader tables, through their aliases so that the
// caller's own GDATA09A and GDATA09B buffers stay as they are. Each is a
// definition run as the kit's lookupdefinition.h says: on completion the chosen
// entry is in the alias's buffer (ZGDATA09A, ZGDATA09B).
#pragma once

#include "ui/lookupdefinition.h"

namespace vlk::devices {

// The reader locations, by location.
ui::LookupDefinition SelRFIDReaderLocation();
// The registered readers, by location, then reader number.
ui::LookupDefinition SelRFIDReaderNumber();

}  // namespace vlk::devices
