// What the operator tests set up and read back: responsibility codes of
// their own (a new installation has none) and the rows an operator holds.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER06B.h"
#include "runtime/datacontext.h"
#include "runtime/tablemanager.h"

namespace vlk::test {

// 0 when the code could not be added.
inline std::uint16_t addResponsibilityCode(DataContext& ctx, std::uint16_t number, const std::string& code,
                                           const std::string& description, const std::string& breed = "000")
{
    auto c = ctx.access<dict::GDATA02A>();
    c->clear();
    c.rec().SCNUMBER = number;
    c.rec().CATEGORY = "RSPC";
    c.rec().BRDCODE = breed;
    c.rec().SYSCODE = code;
    c.rec().SCDESCRIP = description;
    return c->insert() == 0 ? number : 0;
}

inline std::set<std::uint16_t> heldResponsibilities(DataContext& ctx, std::uint16_t flockOperator)
{
    auto r = ctx.access<dict::GUSER06B>();
    r->clear();
    r.rec().HOPRNUMB = flockOperator;
    r->setRange(dict::GUHOR::HOPRNUMBK, 1);
    std::set<std::uint16_t> codes;
    while (r->next() == 0) codes.insert(r.rec().RESPCODE);
    return codes;
}

}  // namespace vlk::test
