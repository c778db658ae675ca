/*
 * Wraps common::haltOnFailedRead in a lambda without captures that passes all five arguments
 * through unchanged.
 */
#include "reports/common/haltingreads.h"

#include "common/errorhandler.h"

namespace vlk::reports {

ReadFailure haltingReads()
{
    return [](TableManager& table, std::string_view procedure, std::uint16_t step, int code, std::string_view message) {
        common::haltOnFailedRead(table, procedure, step, code, message);
    };
}

}  // namespace vlk::reports
