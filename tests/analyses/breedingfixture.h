// A flock for the breeding reports' tests: the selection fixture's flocks,
// codes and groups, with helpers for lambings and history transactions, the
// rows the compiles leave in the test's own work tables, and a progress that
// is never cancelled.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "common/selection/selectionfixture.h"
#include "dictionary/generated/ADHIS01A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB01.h"
#include "dictionary/generated/WRKTAB02.h"
#include "runtime/workerprogress.h"

namespace vlk::test {

class BreedingTest : public SelectionTest {
protected:
    // A lambing of `dam` on `date`: its lamb `lamb` (0: none on file) of the
    // gender given, by `sire`, in the dam's lactation `lactation`.
    void addLambing(std::uint32_t number, std::uint32_t dam, Date date, std::uint32_t lamb = 0,
                    const std::string& gender = "001", std::uint32_t sire = 0, std::uint16_t lactation = 1)
    {
        auto l = ctx().access<dict::ADREP01A>();
        l->clear();
        dict::ADREP::Record& r = l.rec();
        r.BNOTNUMB = number;
        r.ANIMNUMB = dam;
        r.GDAMNUMB = dam;
        r.CALFDATE = date;
        r.LACTNUMB = lactation;
        r.PROGNUMB = lamb;
        r.PROGIDEN = "L-" + std::to_string(number);
        r.PROGHRDNUMB = 1;
        r.SIRENUMB = sire;
        r.GENDER = codeNumber("GENC", gender);
        r.BRDCODE = "DOR";
        r.DAMBRDCODE = "DOR";
        r.BNOTFLAG = "U";
        r.BNOTTYPE = "P";
        ASSERT_EQ(l->insert(), 0);
    }
    // Changes stored fields of a lambing.
    template <class Change>
    void changeLambing(std::uint32_t number, Change change)
    {
        auto l = ctx().access<dict::ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = number;
        ASSERT_EQ(l->fetch(dict::ADREP::BNOTNUMBK), 0);
        change(l.rec());
        ASSERT_EQ(l->update(), 0);
    }
    void addHistory(std::uint32_t number, std::uint32_t animal, const std::string& code, Date date,
                    const std::string& state = "U")
    {
        auto h = ctx().access<dict::ADHIS01A>();
        h->clear();
        h.rec().HISNUMB = number;
        h.rec().ANIMNUMB = animal;
        h.rec().CANCODE = codeNumber("CANC", code);
        h.rec().TRNDATE = date;
        h.rec().CNOTTYPE = "P";
        h.rec().CNOTFLAG = state;
        ASSERT_EQ(h->insert(), 0);
    }

    // Adds one row of `Table`, cleared and then filled by `fill`.
    template <class Table, class Fill>
    void add(Fill fill)
    {
        auto t = ctx().access<Table>();
        t->clear();
        fill(t.rec());
        ASSERT_EQ(t->insert(), 0) << Table::decl().label;
    }

    // A heat of the ewe's lactation with its code, `more` adding its mating,
    // diagnosis or remarks.
    void addCycle(std::uint32_t ewe, std::uint16_t lactation, Date heat, Time time, const std::string& heatCode,
                  const std::function<void(dict::ADOES::Record&)>& more = {})
    {
        auto r = ctx().access<dict::ADREP02A>();
        r->clear();
        r.rec().OESNUMB = ++cycles_;
        r.rec().ANIMNUMB = ewe;
        r.rec().LACTNUMB = lactation;
        r.rec().OESDATE = heat;
        r.rec().OESTIME = time;
        r.rec().OESCODE = codeNumber("OESC", heatCode);
        if (more) more(r.rec());
        ASSERT_EQ(r->insert(), 0);
    }

    // Flock 1's DOR parameters as the mating lists' tests use them: a waiting
    // period of 30 days, a breeding age of 8 months or a mass of 45 kg, and
    // two services for each of the first three recommended sires.
    void setMatingParameters()
    {
        auto p = ctx().access<dict::HDATA01B>();
        p->clear();
        p.rec().HRDNUMB = 1;
        p.rec().BRDCODE = "DOR";
        ASSERT_EQ(p->fetch(dict::HDHBT::FLKNUMBBRDCODEK), 0);
        p.rec().MINVWP = 30;
        p.rec().MINBREDAGE = 8;
        p.rec().MINBREDWGHT = Decimal::fromUnits(450, 1);
        p.rec().AIS1STBULL = 2;
        p.rec().AIS2NDBULL = 2;
        p.rec().AIS3RDBULL = 2;
        ASSERT_EQ(p->update(), 0);
    }
    dict::HDHBT::Record matingParameters()
    {
        auto p = ctx().access<dict::HDATA01B>();
        p->clear();
        p.rec().HRDNUMB = 1;
        p.rec().BRDCODE = "DOR";
        EXPECT_EQ(p->fetch(dict::HDHBT::FLKNUMBBRDCODEK), 0);
        return p.rec();
    }

    // The rows of a work table in the order of `key`.
    template <class Tag>
    std::vector<typename Tag::Record> rowsOf(KeyId key)
    {
        std::vector<typename Tag::Record> rows;
        auto w = ctx().access<Tag>();
        w->clear();
        w->setOrder(key);
        while (w->next() == 0) rows.push_back(w.rec());
        return rows;
    }
    std::vector<dict::WRK1::Record> work1() { return rowsOf<dict::WRKTAB01>(dict::WRK1::STRSORTK); }
    std::vector<dict::WRK2::Record> work2() { return rowsOf<dict::WRKTAB02>(dict::WRK2::STRSORTK); }

    WorkerProgress progress;

private:
    std::uint32_t cycles_ = 0;
};

}  // namespace vlk::test
