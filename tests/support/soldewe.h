// A ewe of flock 1 as the tests that open windows on her need one, written
// in a write scope of its own: false when she could not be stored. The sold
// one, born in 1997, is as the identity archive finds one.
#pragma once

#include <cstdint>
#include <string>

#include "common/codes/codes.h"
#include "dictionary/generated/ADATA01A.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::test {

// Her in-flock status is the CANC code `status` ("000" in the flock, "012" sold).
inline bool addEwe(DataContext& ctx, std::uint32_t number, const std::string& identity, const char* status,
                   Date born, const char* breed = "")
{
    WriteScope scope(ctx);
    auto a = ctx.access<dict::ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = number;
    a.rec().HRDNUMB = 1;
    a.rec().IDENNUMB = identity;
    a.rec().BRDCODE = breed;
    a.rec().STRUCTIDNO = "F";
    a.rec().GENDER = common::GetIntSystemCodeData(ctx, "GENC", "000", "001");
    a.rec().INHRDSTATUS = common::GetIntSystemCodeData(ctx, "CANC", "000", status);
    a.rec().BRTDATE = born;
    return a->insert() == 0 && scope.commit() == 0;
}

inline bool addSoldEwe(DataContext& ctx, std::uint32_t number, const std::string& identity)
{
    return addEwe(ctx, number, identity, "012", Date::fromYmd(1997, 8, 20));
}

}  // namespace vlk::test
