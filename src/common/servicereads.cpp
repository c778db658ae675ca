/*
 * Passes an error code on to the common code reader and returns the text it gives.
 */
#include "common/servicereads.h"

#include "common/codereads.h"

#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"

namespace vlk::common::servicereads {

std::string errorText(DataContext& ctx, int code)
{
    return readErrorText(ctx, code);
}

}  // namespace vlk::common::servicereads
