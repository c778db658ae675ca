// The lambing batch's tests on the lambing fixture's flock: a dry ewe due on
// the lamb day, pregnant by the Dorper ram, and rows of the batch's work
// table filled by the dam check and completed as the list's cells would.
#pragma once

#include <string>

#include "batch/repro/lambingbatch.h"
#include "dictionary/generated/ADATA01D.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "dictionary/generated/WRKTAB09.h"
#include "lambing/lambingfixture.h"

namespace vlk::test {

class LambingBatchTest : public LambingTest {
protected:
    void SetUp() override
    {
        LambingTest::SetUp();
        animal(kEwe, [](dict::ADAMD::Record& r) { r.EXPCALFDATE = lambDay(); });
        addMating(kMating, matingDay(), kRam);
        defaults_.lambDate = lambDay();
        defaults_.flock = 1;
    }

    // A pregnant dry ewe of `breed` in flock 1 by `sire`, mated 147 days
    // before the lamb day; her composition as given.
    void addDam(std::uint32_t number, const std::string& identity, const std::string& breed, std::uint32_t sire,
                std::uint16_t lactation = 1)
    {
        addSheep(number, 1, breed, identity, "001");
        animal(number, [&](dict::ADAMD::Record& r) {
            r.BRTDATE = Date::fromYmd(2021, 5, 1);
            r.LACTNUMB = lactation;
            r.LASTCALFDATE = lactation > 0 ? Date::fromYmd(2024, 2, 1) : Date();
            r.PREGSTATUS = 1;
            r.FERTSTATUS = 1;
        });
        addMating(number * 10, matingDay(), sire, "001", 0, 0, number, lactation);
    }
    void composition(std::uint32_t animal, const std::string& breed, std::int64_t percent)
    {
        auto c = ctx().access<dict::ADATA01D>();
        c->clear();
        c.rec().ANIMNUMB = animal;
        c.rec().BRDCODE = breed;
        c.rec().PERCENTAGE = Decimal::fromUnits(percent * 10000, 4);
        ASSERT_EQ(c->insert(), 0);
    }

    // The dam checked; her row as the check filled it.
    dict::WRK9::Record checked(std::uint32_t dam)
    {
        dict::WRK9::Record row;
        const auto refusal = batch::CheckLambingDam(ctx(), stored(dam), defaults_, row);
        EXPECT_FALSE(refusal) << (refusal ? refusal->text : std::string());
        return row;
    }
    // The dam's row typed into the batch: checked, a registered (or, with
    // "003", discarded) lamb of `gender` with `identity`.
    dict::WRK9::Record typeRow(std::uint32_t dam, const std::string& identity, const std::string& gender = "001",
                               const std::string& req = "002")
    {
        dict::WRK9::Record row = checked(dam);
        const auto master = stored(dam);
        row.FLKNUMB = master.HRDNUMB;
        row.IDENNUMB = master.IDENNUMB;
        row.SELPRIORITY = batch::NextLambingPriority(ctx());
        row.GENCODE = gender;
        row.GENNUMB = codeNumber("GENC", gender);
        row.REQCODE = req;
        row.REQNUMB = codeNumber("REQC", req);
        row.PROGIDEN = identity;
        row.PROGNAME = identity.empty() ? std::string() : "Lamb " + identity;
        auto w = ctx().access<dict::WRKTAB09>();
        w->clear();
        w.rec() = row;
        EXPECT_EQ(w->insert(), 0);
        return row;
    }
    dict::WRK9::Record batchRow(std::uint32_t dam)
    {
        auto w = ctx().access<dict::WRKTAB09>();
        w->clear();
        w.rec().INTNUMB = dam;
        EXPECT_EQ(w->fetch(dict::WRK9::INTNUMBK), 0) << dam;
        return w.rec();
    }
    void changeRow(std::uint32_t dam, const std::function<void(dict::WRK9::Record&)>& change)
    {
        auto w = ctx().access<dict::WRKTAB09>();
        w->clear();
        w.rec().INTNUMB = dam;
        ASSERT_EQ(w->fetch(dict::WRK9::INTNUMBK), 0) << dam;
        change(w.rec());
        ASSERT_EQ(w->update(), 0);
    }
    template <class Log>
    std::string logText(std::uint32_t dam, KeyId key)
    {
        auto log = ctx().access<Log>();
        log->clear();
        log.rec().INTNUMB = dam;
        if (log->fetch(key) != 0) return {};
        return std::string(clip(log.rec().Remarks));
    }
    std::string errorLog(std::uint32_t dam) { return logText<dict::WRKTAB01>(dam, dict::WRK1::INTNUMBK); }
    std::string warningLog(std::uint32_t dam) { return logText<dict::WRKTAB02>(dam, dict::WRK2::INTNUMBK); }

    batch::LambingDefaults defaults_;
};

}  // namespace vlk::test
