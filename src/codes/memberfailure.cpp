/*
 * Builds the callback that reports a failed number read under the member's own procedure, table
 * label and message, with halt.
 */
#include "codes/memberfailure.h"

#include "common/errorhandler.h"

namespace vlk::codes {

NumberingFailure numberingThroughErrorHandler()
{
    return [](DataContext& ctx, const FormMember& member, int code) {
        common::GLOBALERRORHANDLER(ctx, member.procedure, 1, 1, code, member.table->label,
                                   common::readErrorText(ctx, code), member.numberReadMessage);
    };
}

}  // namespace vlk::codes
