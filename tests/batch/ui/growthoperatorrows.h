// Flock operators written to a window test's data set as an earlier session
// left them: an operator with the responsibilities ("RSPC" codes) given.
#pragma once

#include <QtTest>

#include <initializer_list>
#include <string>

#include "common/codes/codes.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"
#include "runtime/writescope.h"

namespace vlk::test {

inline bool addFlockOperator(DataContext& ctx, std::uint16_t number, const char* identity,
                             std::initializer_list<const char*> codes)
{
    WriteScope scope(ctx);
    auto o = ctx.access<dict::GUSER06A>();
    o->clear();
    o.rec().HOPRNUMB = number;
    o.rec().HOPRIDEN = identity;
    o.rec().HOPRNAME = std::string("Operator ") + identity;
    if (o->insert() != 0) return false;
    auto r = ctx.access<dict::GUSER06B>();
    for (const char* code : codes) {
        r->clear();
        r.rec().HOPRNUMB = number;
        r.rec().RESPCODE = common::FindSystemCode(ctx, "RSPC", "000", code).number;
        if (r->insert() != 0) return false;
    }
    return scope.commit() == 0;
}

}  // namespace vlk::test
