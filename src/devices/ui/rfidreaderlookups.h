// The lookups over the RFID reader tables, through their aliases so that the
// caller's own GDATA09A and GDATA09B buffers stay as they are. The protocol
// is that of the kit's lookupdefinition.h: on completion the chosen entry is
// in the alias's buffer (ZGDATA09A, ZGDATA09B); true when the call completed.
#pragma once

class QWidget;

namespace vlk {
class DataContext;
}

namespace vlk::devices {

// The reader locations, by location.
bool SelRFIDReaderLocation(DataContext& ctx, QWidget* parent = nullptr);
// The registered readers, by location, then reader number.
bool SelRFIDReaderNumber(DataContext& ctx, QWidget* parent = nullptr);

}  // namespace vlk::devices
