// The pick lists of the RFID reader tables, without their widgets: the reader
// locations and the registered readers, listed through the aliases so the
// caller's own buffers stay as they are. Under the select request
// the chosen entry lands in the caller's alias buffer (ZGDATA09A, ZGDATA09B)
// completed; Close reports cancelled.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/generated/GDATA09A.h"
#include "dictionary/generated/GDATA09B.h"

namespace vlk {
class DataContext;
}

namespace vlk::devices {

// "Select a RFID Tag Reader Location", in location order.
class SelRFIDReaderLocation {
public:
    explicit SelRFIDReaderLocation(DataContext& ctx);

    const std::vector<dict::GDTRLZ::Record>& rows() const { return rows_; }
    // The incremental locator: the first row whose location is at or after
    // `typed`; rows().size() when there is none.
    std::size_t locate(std::string_view typed) const;
    void select(std::size_t row);
    void close();

private:
    DataContext& ctx_;
    std::vector<dict::GDTRLZ::Record> rows_;
};

// "Select a RFID Tag Reader Number....", by location, then reader number.
class SelRFIDReaderNumber {
public:
    explicit SelRFIDReaderNumber(DataContext& ctx);

    const std::vector<dict::GDTRNZ::Record>& rows() const { return rows_; }
    std::size_t locate(std::string_view typed) const;
    void select(std::size_t row);
    void close();

private:
    DataContext& ctx_;
    std::vector<dict::GDTRNZ::Record> rows_;
};

}  // namespace vlk::devices
