// The ewes of the reproduction fixture in a batch's work table, and what a
// posting leaves: the rows as posted, the heat/mating rows, the error log.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "reproduction/reproductionfixture.h"

namespace vlk::test {

// Gives batch posting tests their input and a view of the result. A test adds ewes to the work
// table, runs its posting, then reads back the rows, the heat/mating records and the number of
// logged errors. All helpers work on the fixture's one data context, so they see what the posting
// wrote there.
class MatingBatchFixture : public ReproductionTest {
protected:
    void addBatchRow(std::uint32_t animal, const std::string& iden, std::uint8_t selected = 1)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        // Both numbers hold the animal's number, which lets batchRow find the row by INTNUMB.
        w.rec().INTNUMB = w.rec().ANIMNUMB = animal;
        w.rec().IDENNUMB = iden;
        w.rec().STRSORT = iden;
        w.rec().FLKNUMB = 1;
        w.rec().SELECTED = selected;
        ASSERT_EQ(w->insert(), 0);
    }
    dict::WRK2::Record batchRow(std::uint32_t animal)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        w.rec().INTNUMB = animal;
        EXPECT_EQ(w->fetch(dict::WRK2::INTNUMBK), 0);
        return w.rec();
    }
    std::vector<dict::ADOES::Record> cycleRows()
    {
        std::vector<dict::ADOES::Record> out;
        auto r = ctx().access<dict::ADREP02A>();
        r->setOrder(dict::ADOES::OESNUMBK);
        while (r->next() == 0) out.push_back(r.rec());
        return out;
    }
    // Counts the whole log, so rows left by an earlier posting in the same test are included.
    std::uint32_t errorLogRows()
    {
        auto log = ctx().access<dict::WRKTAB01>();
        log->setPhysicalOrder();
        std::uint32_t n = 0;
        while (log->next() == 0) ++n;
        return n;
    }
};

}  // namespace vlk::test
