// Another station deletes an animal's master record, and nothing else, after
// this station read it (a batch's rows compiled, a form opened).
#pragma once

#include <cstdint>

#include <gtest/gtest.h>

#include "dictionary/generated/ADATA01A.h"
#include "runtime/datacontext.h"
#include "runtime/errormanager.h"

namespace vlk::test {

inline void deleteAnimalMeanwhile(DataContext& ctx, std::uint32_t number)
{
    auto a = ctx.access<dict::ADATA01A>();
    a->clear();
    a.rec().ANIMNUMB = number;
    ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
    ASSERT_EQ(a->remove(), 0);
}

}  // namespace vlk::test
