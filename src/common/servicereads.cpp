#include "common/servicereads.h"

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"

namespace vlk::common::servicereads {

std::string errorText(DataContext& ctx, int code)
{
    if (code == ErrorCode::NoRecord) return ErrorManager::lastError().text;
    return ctx.db().errorText();
}

}  // namespace vlk::common::servicereads
