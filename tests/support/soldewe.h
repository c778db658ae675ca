// A ewe sold from flock 1, born in 1997, as the identity archive finds one:
// written in a write scope of its own; false when it could not be stored.
#pragma once

#include <cstdint>
#include <string>

#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::test {

inline bool addSoldEwe(DataContext& ctx, std::uint32_t number, const std::string& identity)
{
    WriteScope scope(ctx);
    auto a = ctx.access<dict::ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = number;
    a.rec().HRDNUMB = 1;
    a.rec().IDENNUMB = identity;
    a.rec().STRUCTIDNO = "F";
    a.rec().GENDER = common::GetIntSystemCodeData(ctx, "GENC", "000", "001");
    a.rec().INHRDSTATUS = common::GetIntSystemCodeData(ctx, "CANC", "000", "012");
    a.rec().BRTDATE = Date::fromYmd(1997, 8, 20);
    return a->insert() == 0 && scope.commit() == 0;
}

}  // namespace vlk::test
