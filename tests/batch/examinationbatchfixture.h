// The PD results and post-partum batches on a real data set: the health
// forms' flock (1, Dorpers: a ewe that lambed, a maiden, a ram, their
// operators, a vet) with the batch's rows written into the context's own
// work tables, as the windows would leave them.
#pragma once

#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/GUSER11A.h"
#include "dictionary/generated/HDATA06A.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB08.h"
#include "health/healthfixture.h"
#include "runtime/bulkinsert.h"
#include "runtime/writescope.h"

namespace vlk::test {

// Writes attention entries, batch rows, treatment lines, vet visits and production groups straight
// into the context's tables and reads them back, so that a test can run a batch without its
// windows. A test adds its records first, runs the batch on the same ctx(), then reads the rows
// and visits to see what changed. The adders start from a cleared record, so fields they do not
// set keep their cleared values.
class ExaminationBatchTest : public HealthTest {
protected:
    void addEntry(std::uint32_t animal, const std::string& code, Date due, std::uint32_t mating = 0)
    {
        auto e = ctx().access<dict::ADATT01A>();
        e->clear();
        e.rec().ANIMNUMB = animal;
        e.rec().SATTCODE = codeNumber("ATTC", code);
        e.rec().STRDUEDATE = due;
        e.rec().OESNUMB = mating;
        ASSERT_EQ(e->insert(), 0);
    }
    // Gives the new row's rowid, with which batchRow() finds it again after the batch. EXPECT_EQ
    // is used because ASSERT_EQ cannot stand in a function that returns a value.
    std::int64_t addBatchRow(const std::function<void(dict::WRK2::Record&)>& fill)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        fill(w.rec());
        EXPECT_EQ(w->insert(), 0);
        return w->currentRowid();
    }
    // `count` rows alike, in one write as a compile of a large flock leaves them.
    void addBatchRows(std::uint32_t count, const std::function<void(dict::WRK2::Record&)>& fill)
    {
        WriteScope scope(ctx(), Writes::WorkOnly);
        ASSERT_TRUE(scope.started());
        auto w = ctx().access<dict::WRKTAB02>();
        BulkInsert rows(w.manager());
        w->clear();
        // Filled once, before the loop, so the rows share the same values, identity included.
        fill(w.rec());
        for (std::uint32_t i = 0; i < count; ++i) ASSERT_EQ(rows.add(), 0);
        // The bulk insert is finished inside the write scope, before the commit.
        ASSERT_EQ(rows.finish(), 0);
        ASSERT_EQ(scope.commit(), 0);
    }
    void addLine(std::uint32_t ewe, std::uint32_t item, const std::string& code, Decimal dose)
    {
        auto l = ctx().access<dict::WRKTAB08>();
        l->clear();
        l.rec().ANIMNUMB = ewe;
        l.rec().DPENNUMB = item;
        l.rec().DPENCODE = code;
        l.rec().DOSAGE = dose.rounded(1);
        // 150 units at two decimals, that is 1.50 for every line, whatever the dose.
        l.rec().TRTCOST = Decimal::fromUnits(150, 2);
        l.rec().Remarks = "  given  ";
        ASSERT_EQ(l->insert(), 0);
    }
    std::vector<dict::WRK2::Record> batchRows()
    {
        std::vector<dict::WRK2::Record> rows;
        auto w = ctx().access<dict::WRKTAB02>();
        w->clear();
        // Rows come back in identity order, not in the order they were added.
        w->setOrder(dict::WRK2::IDENNUMBK);
        while (w->next() == 0) rows.push_back(w.rec());
        return rows;
    }
    dict::WRK2::Record batchRow(std::int64_t rowid)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        EXPECT_EQ(w->fetchRowid(rowid), 0);
        return w.rec();
    }
    // Sets the scheduled date alone; visits() returns the actual date beside it, which shows
    // whether a batch has filled it in.
    void addVisit(Date scheduled)
    {
        auto v = ctx().access<dict::GUSER11A>();
        v->clear();
        v.rec().SCHVETDATE = scheduled;
        ASSERT_EQ(v->insert(), 0);
    }
    std::vector<std::pair<Date, Date>> visits()
    {
        std::vector<std::pair<Date, Date>> out;
        auto v = ctx().access<dict::GUSER11A>();
        v->clear();
        v->setOrder(dict::GUVET::SCHVETDATEK);
        while (v->next() == 0) out.emplace_back(v.rec().SCHVETDATE, v.rec().ACTVETDATE);
        return out;
    }
    template <class Table>
    std::int64_t count()
    {
        return ctx().access<Table>()->recordCount();
    }
    void addProductionGroup(std::uint32_t number, const std::string& code)
    {
        auto g = ctx().access<dict::HDATA06A>();
        g->clear();
        g.rec().GROUPNUMB = number;
        g.rec().GROUPCODE = code;
        ASSERT_EQ(g->insert(), 0);
    }
};

}  // namespace vlk::test
