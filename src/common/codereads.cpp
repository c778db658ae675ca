/*
 * Gives the calculations two forms of the system-code read, one ending the procedure on a missing
 * number and one returning nullopt, along with the gender test and the texts for failed reads.
 */
#include "common/codereads.h"

#include "common/codesearch.h"
#include "common/lookups.h"
#include "dictionary/generated/GDATA02A.h"
#include "runtime/database.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"
#include "runtime/fixedstring.h"

namespace vlk::common {

using namespace vlk::dict;

std::string systemCodeOf(DataContext& ctx, std::uint16_t number)
{
    return GetExtSystemCodeData(ctx, number);
}

std::optional<std::string> findSystemCode(DataContext& ctx, std::uint16_t number)
{
    // Number 0 is not answered up front here; it goes to the table like other numbers. Any
    // non-zero fetch result gives nullopt, a failed read as well as a missing record.
    const SystemCodeRead read = FindSystemCodeNumber(ctx, number);
    if (!read.found()) return std::nullopt;
    return read.code;
}

GenderClass genderClass(std::string_view code)
{
    code = clip(code);
    if (code == "001" || code == "003") return GenderClass::Female;
    if (code == "002" || code == "004") return GenderClass::Male;
    return GenderClass::Neither;
}

std::string readErrorText(DataContext& ctx, int code)
{
    switch (code) {
    case ErrorCode::NoRecord: return "Record Not Found";
    case ErrorCode::IsLocked: return "Record Is Already Locked";
    // Here the text comes from the database; the code itself plays no part in it.
    default: return ctx.db().errorText();
    }
}

}  // namespace vlk::common
