// A registered Merino flock for the exchange's tests: flock 1 with its
// flock/breed record (member 12345, last export 11), a registered dam and sire,
// and helpers for lambings and the work rows compiled from them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/flockfixture.h"
#include "exchange/twinlambing.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/decimal.h"
#include "runtime/procedurehalted.h"
#include "runtime/writescope.h"
#include "support/boundedmemory.h"
#include "support/newdataset.h"
#include "support/noscratchfolder.h"
#include "support/storesql.h"

namespace vlk::test {

class ExchangeTest : public FlockTest {
protected:
    // `work` in a child allowed `bytes` more address space (test::runsWithin)
    // on a connection of the child's own to the test's data set: a forked
    // child may not speak on its parent's connection.
    bool runsWithin(std::uint64_t bytes, const std::function<bool(DataContext&)>& work)
    {
        return test::runsWithin(bytes, [&] {
            std::string error;
            auto own = openDataSetAgain(db().paths(), &error);
            if (!own) return false;
            ScriptedUserPort port;
            ErrorManager errors(port);
            DataContext ctx(*own, errors);
            return work(ctx);
        });
    }
    // `import` run on a station whose error log can have no file beside its
    // work database (support/noscratchfolder.h), where a row it rejects goes:
    // it halts at `procedure`'s step 11 as a failed add to the error log
    // queue does, with the system's reason, and keeps no row in memory.
    void expectErrorLogRefused(std::string_view procedure, const std::function<void(DataContext&)>& import)
    {
        WithoutScratchFolder station(db().paths(), dir_.path());
        ASSERT_TRUE(station.opened()) << station.error();
        EXPECT_THROW(import(station.ctx()), ProcedureHalted);
        station.expectHalted(procedure, 11, "Que:ErrLog", "Unable to Add Memory Queue record");
    }
    void SetUp() override
    {
        FlockTest::SetUp();
        auto m = ctx().access<dict::HDATA01B>();
        m->clear();
        m.rec().BRDNUMB = 3;
        m.rec().HRDNUMB = 1;
        m.rec().BRDCODE = "MER";
        m.rec().MEMNUMB = "12345";
        m.rec().SOCEXTCNT = 11;
        ASSERT_EQ(m->insert(), 0);
        registered(addAnimal(10, "DAM-1", "001", Date::fromYmd(2019, 1, 1), "MER"), "1230");
        registered(addAnimal(11, "SIRE-1", "002", Date::fromYmd(2018, 1, 1), "MER"), "987654");
    }
    // Flock 1's animals, flock/breed row and lambings given the number `to`.
    void renumberFlock(std::uint16_t to)
    {
        const std::string n = std::to_string(to);
        for (const std::string& sql : {"UPDATE ADATA01A SET HRDNUMB = " + n, "UPDATE HDATA01B SET HRDNUMB = " + n,
                                       "UPDATE ADREP01A SET HRDNUMB = " + n + ", PROGHRDNUMB = " + n})
            ASSERT_EQ(db().exec(test::onStore(ctx(), sql)), 0) << sql;
    }
    void registered(std::uint32_t animal, const std::string& number)
    {
        auto a = ctx().access<dict::ADATA01A>();
        a.rec().ANIMNUMB = animal;
        ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0);
        a.rec().REGNUMB = number;
        a.rec().REGSTATUS = codeNumber("REGC", "001");
        ASSERT_EQ(a->update(), 0);
    }
    // A twin ewe lamb of dam 10 by sire 11 born 20 February 2024, 4.5 kg.
    void addLambing(std::uint32_t number, const std::string& iden, const std::string& service,
                    const char* state = "U", const char* medium = "E", const std::string& damBreed = "MER")
    {
        auto l = ctx().access<dict::ADREP01A>();
        l->clear();
        primeTwinLambing(l.rec(), number, iden, service,
                         [this](const std::string& category, const std::string& code) { return codeNumber(category, code); });
        l.rec().DAMBRDCODE = damBreed;
        l.rec().PROGBORN = 4;
        l.rec().BNOTFLAG = state;
        l.rec().BNOTTYPE = medium;
        ASSERT_EQ(l->insert(), 0);
    }
    // A history transaction of `animal` on 1 March 2024 with the cancellation code `code`.
    void addHistory(std::uint32_t number, std::uint32_t animal, const std::string& code, const std::string& state = "T")
    {
        auto h = ctx().access<dict::ADHIS01A>();
        h->clear();
        h.rec().HISNUMB = number;
        h.rec().ANIMNUMB = animal;
        h.rec().CANCODE = codeNumber("CANC", code);
        h.rec().TRNDATE = Date::fromYmd(2024, 3, 1);
        h.rec().CNOTTYPE = "E";
        h.rec().CNOTFLAG = state;
        ASSERT_EQ(h->insert(), 0);
    }
    // The state another window's export, import or posting left on a
    // lambing or a history record meanwhile (a lambing's state date too,
    // when given).
    void setLambState(std::uint32_t number, const std::string& state, Date date = {})
    {
        WriteScope scope(ctx());
        auto l = ctx().access<dict::ADREP01A>();
        l.rec().BNOTNUMB = number;
        ASSERT_EQ(l->fetch(dict::ADREP::BNOTNUMBK), 0);
        l.rec().BNOTFLAG = state;
        if (!date.isNull()) l.rec().BNOTDATE = date;
        ASSERT_EQ(l->update(), 0);
        ASSERT_EQ(scope.commit(), 0);
    }
    void setHistoryState(std::uint32_t number, const std::string& state)
    {
        WriteScope scope(ctx());
        auto h = ctx().access<dict::ADHIS01A>();
        h.rec().HISNUMB = number;
        ASSERT_EQ(h->fetch(dict::ADHIS::HISNUMBK), 0);
        h.rec().CNOTFLAG = state;
        ASSERT_EQ(h->update(), 0);
        ASSERT_EQ(scope.commit(), 0);
    }
    std::string historyState(std::uint32_t number)
    {
        auto h = ctx().access<dict::ADHIS01A>();
        h.rec().HISNUMB = number;
        EXPECT_EQ(h->fetch(dict::ADHIS::HISNUMBK), 0);
        return h.rec().CNOTFLAG;
    }
    dict::ADREP::Record lambing(std::uint32_t number)
    {
        auto l = ctx().access<dict::ADREP01A>();
        l.rec().BNOTNUMB = number;
        EXPECT_EQ(l->fetch(dict::ADREP::BNOTNUMBK), 0);
        return l.rec();
    }
    dict::WRK2::Record row(const std::string& iden)
    {
        auto w = ctx().access<dict::WRKTAB02>();
        w.rec().IDENNUMB = iden;
        EXPECT_EQ(w->fetch(dict::WRK2::IDENNUMBK), 0) << iden;
        return w.rec();
    }
};

}  // namespace vlk::test
