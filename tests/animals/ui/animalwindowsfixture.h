// What the window tests of one animal's records stand on: a new data set
// with the animals area's windows registered, its flock and breed, and
// animals, pedigrees, breed shares, buyers and sellers as an earlier session
// stored them.
#pragma once

#include <QtTest>

#include <cstdint>
#include <memory>
#include <string>

#include "animals/ui/animalwindows.h"
#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01D.h"
#include "dictionary/generated/GDATA02A.h"
#include "dictionary/generated/GUSER04A.h"
#include "dictionary/generated/GUSER05A.h"
#include "dictionary/globals.h"
#include "runtime/tablemanager.h"
#include "support/flockbreedrow.h"
#include "support/qtdataset.h"
#include "support/qtprocedurehost.h"
#include "ui/procedureregistry.h"

namespace vlk::test {

// Builds and owns a fresh data set with its procedure host, and offers short helpers that each
// write one row through the same data context. An animal takes two steps: animal() only fills a
// record, which the caller may alter, and store() inserts it. start() then passes the animal's
// number through the global GBL and makes the window from the registry. The windows work on this
// object's host, so they must be gone before it is destroyed. A failed QCOMPARE in a helper marks
// the test failed but returns from the helper only.
class AnimalWindows {
public:
    // The flock and breed row comes first because animal() refers to flock 1 and breed "DOP". A
    // constructor cannot stop a test through QVERIFY, so a failed insert ends the program.
    explicit AnimalWindows(const char* tag)
        : set_(std::make_unique<QtDataSet>(tag)), host_(std::make_unique<QtProcedureHost>(*set_))
    {
        animals::registerAnimalProcedures(ui::ProcedureRegistry::instance());
        if (addFlockBreedRow(ctx(), 1, 1, "DOP") != 0) qFatal("flock/breed row");
    }

    DataContext& ctx() { return *set_->ctx; }
    QtDataSet& set() { return *set_; }
    QtProcedureHost& host() { return *host_; }

    // Turns a code such as "GENC" "001" into the number that records store. The fetch needs all
    // three key fields set. A code that is not found gives 0 without failing the test.
    std::uint16_t code(const char* category, const char* value, const char* breed = "000")
    {
        auto c = ctx().access<dict::GDATA02A>();
        c->clear();
        c.rec().CATEGORY = category;
        c.rec().BRDCODE = breed;
        c.rec().SYSCODE = value;
        return c->fetch(dict::GDSCD::CATEGORYBREEDSYSCODEK) == 0 ? c.rec().SCNUMBER : 0;
    }

    // An animal of flock 1 in the flock; gender "001" a ewe, "002" a ram.
    dict::ADAMD::Record animal(std::uint32_t number, const std::string& identity, const char* gender)
    {
        // Value-initialised, so a field not set below starts from its default. Nothing is written
        // here.
        dict::ADAMD::Record r{};
        r.ANIMNUMB = number;
        r.HRDNUMB = 1;
        r.IDENNUMB = identity;
        // The third character decides: "001" gives "Ewe DP-000001", any other ending gives "Ram ".
        // The gender must therefore have at least three characters. Window titles in the tests
        // expect these names.
        r.NAME = (gender[2] == '1' ? "Ewe " : "Ram ") + identity;
        r.BRDCODE = "DOP";
        r.STRUCTIDNO = "F";
        r.GENDER = code("GENC", gender);
        r.INHRDSTATUS = code("CANC", "000");
        r.REGSTATUS = code("REGC", "003");
        r.BRTDATE = Date::fromYmd(2019, 8, 14);
        r.FERTSTATUS = 1;
        r.RFQSTATUS = "N";
        r.LFQSTATUS = "N";
        return r;
    }
    void store(const dict::ADAMD::Record& r)
    {
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        a.rec() = r;
        QCOMPARE(a->insert(), 0);
    }
    // Takes the sire before the dam. Neither is looked up, so a caller has to store matching
    // animals itself.
    void parents(std::uint32_t animal, std::uint32_t sire, std::uint32_t dam)
    {
        auto p = ctx().access<dict::ADATA01B>();
        p->clear();
        p.rec().ANIMNUMB = animal;
        p.rec().SIRENUMB = sire;
        p.rec().GDAMNUMB = dam;
        QCOMPARE(p->insert(), 0);
    }
    // The share is given in units of the fourth decimal: 750'000 becomes 75.0000 per cent and
    // 1'000'000 becomes 100.0000.
    void share(std::uint32_t animal, const char* breed, std::int64_t tenThousandths)
    {
        auto c = ctx().access<dict::ADATA01D>();
        c->clear();
        c.rec().ANIMNUMB = animal;
        c.rec().BRDCODE = breed;
        c.rec().PERCENTAGE = Decimal::fromUnits(tenThousandths, 4);
        QCOMPARE(c->insert(), 0);
    }
    void buyer(std::uint32_t number, const char* code, const char* name)
    {
        auto b = ctx().access<dict::GUSER04A>();
        b->clear();
        b.rec().BUYNUMB = number;
        b.rec().BUYERCODE = code;
        b.rec().BUYERNAME = name;
        QCOMPARE(b->insert(), 0);
    }

    // The window the registry makes for `procedure` on `animal`, as a list
    // of animals starts it.
    template <class Window>
    std::unique_ptr<Window> start(const char* procedure, std::uint32_t animal)
    {
        // Set before the factory runs, so that the window finds its animal while it is being made.
        // With 0 it starts with no animal.
        dict::GBL.ANIMNUMB = animal;
        const auto* factory = ui::ProcedureRegistry::instance().window(QString::fromLatin1(procedure));
        // An unregistered name gives null, which callers catch with QVERIFY.
        if (!factory) return nullptr;
        QWidget* made = (*factory)(*host_, QString());
        auto* window = dynamic_cast<Window*>(made);
        // When the widget is of another type the cast gives null and the returned pointer would
        // own nothing, so the widget is deleted here. Otherwise the caller owns the window.
        if (!window) delete made;
        return std::unique_ptr<Window>(window);
    }

private:
    // Declared before `host_`, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the host goes first.
    std::unique_ptr<QtDataSet> set_;
    std::unique_ptr<QtProcedureHost> host_;
};

}  // namespace vlk::test
