#include "common/numberingfailure.h"

#include "common/errorhandler.h"

namespace vlk::common {

NumberingFailure numberingThroughErrorHandler()
{
    return [](DataContext& ctx, const FormMember& member, int code) {
        const TableDecl& read = member.numberAlias ? *member.numberAlias : *member.table;
        GLOBALERRORHANDLER(ctx, member.procedure, 1, 1, code, read.main().label, readErrorText(ctx, code),
                           member.numberReadMessage);
    };
}

}  // namespace vlk::common
