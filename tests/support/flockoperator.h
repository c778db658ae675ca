// A flock operator named "Operator <identity>" who holds one responsibility
// (a system code of category "RSPC"), for the window tests that name
// operators.
#pragma once

#include <cstdint>
#include <string>

#include "common/codes/codes.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"

namespace vlk::test {

// True when the operator and the responsibility were written.
inline bool addFlockOperator(DataContext& ctx, std::uint16_t number, const char* identity, const char* responsibility)
{
    auto o = ctx.access<dict::GUSER06A>();
    o->clear();
    o.rec().HOPRNUMB = number;
    o.rec().HOPRIDEN = identity;
    o.rec().HOPRNAME = std::string("Operator ") + identity;
    if (o->insert() != 0) return false;
    auto r = ctx.access<dict::GUSER06B>();
    r->clear();
    r.rec().HOPRNUMB = number;
    r.rec().RESPCODE = common::GetIntSystemCodeData(ctx, "RSPC", "000", responsibility);
    return r->insert() == 0;
}

}  // namespace vlk::test
