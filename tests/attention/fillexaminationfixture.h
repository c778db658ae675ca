// The examination lists' tests: post-partum and ovary examinations of a
// ewe's lactation 1 with their findings, treatments and items.
#pragma once

#include <string>

#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01B.h"
#include "dictionary/generated/ADMED01D.h"
#include "dictionary/generated/ADMED01F.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "printfixture.h"
#include "reportengine/headlesshost.h"

namespace vlk::test {

// What an examination found: user codes of the uterus and the right corpus
// luteum, the recheck mark and the remarks.
struct Findings {
    std::uint16_t uterus = 0;
    std::uint16_t rightCorpus = 0;
    bool recheck = false;
    std::string remarks;
};

// Adds to PrintTest the records an examination list looks up, and helpers that put examinations
// and treatments on file. SetUp gives fixed numbers that the tests refer to: activities 1 and 2,
// user codes 31 and 32, items 4 and 5. The helpers return void because they use ASSERT_EQ, which
// on failure leaves the helper but not the calling test.
class ExaminationPrintTest : public PrintTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the calls below use ctx() and the code numbers that
        // PrintTest provides.
        PrintTest::SetUp();
        print_ = attention::openingPrintChoices(ctx());
        addActivity(1, "PPE");
        addActivity(2, "OVA");
        addUserCode(31, "UT1", "Uterus clean");
        addUserCode(32, "CL", "Corpus luteum");
        addItem(4, "Oxytocin");
        addItem(5, "Cloprostenol");
    }
    void addActivity(std::uint32_t number, const char* category)
    {
        auto a = ctx().access<dict::GUSER02A>();
        a->clear();
        a.rec().AHNUMBER = number;
        // The category is stored twice, as its code number and as the activity's own code, so the
        // activities made here are told apart by category alone.
        a.rec().AHACODE = codeNumber("AHAC", category);
        a.rec().ACTCODE = category;
        ASSERT_EQ(a->insert(), 0);
    }
    void addUserCode(std::uint16_t number, const char* code, const char* description)
    {
        auto u = ctx().access<dict::GUSER01A>();
        u->clear();
        u.rec().UCNUMBER = number;
        u.rec().CATEGORY = "PPES";
        u.rec().USERCODE = code;
        u.rec().UCDESCRIP = description;
        ASSERT_EQ(u->insert(), 0);
    }
    void addItem(std::uint32_t number, const char* description)
    {
        auto d = ctx().access<dict::GUSER02B>();
        d->clear();
        d.rec().DPENNUMB = number;
        // The code follows the number, \"D4\" for item 4, so two items do not share one.
        d.rec().DPENCODE = "D" + std::to_string(number);
        d.rec().DPENDESC = description;
        ASSERT_EQ(d->insert(), 0);
    }
    // Ailment `record` of activity 1 (post-partum) or 2 (ovary) with its
    // examination numbered record + 1000.
    void examine(std::uint32_t record, std::uint32_t ewe, std::uint32_t activity, Date when, const Findings& f = {},
                 std::uint16_t lactation = 1)
    {
        auto m = ctx().access<dict::ADMED01A>();
        m->clear();
        m.rec().AILNUMB = record;
        m.rec().ANIMNUMB = ewe;
        // The lactation is kept on the ailment and not on the examination, so an examination's
        // lactation is found through its AILNUMB.
        m.rec().LACTNUMB = lactation;
        m.rec().AHNUMBER = activity;
        m.rec().AILDATE = when;
        ASSERT_EQ(m->insert(), 0);
        // Generic because the two examination tables have different record types with the same
        // field names. Findings left at their defaults store zero codes and empty remarks.
        const auto fill = [&](auto& r) {
            r.AILNUMB = record;
            r.EXAMDATE = when;
            r.UTERUSSTS = f.uterus;
            r.ROCLSTS = f.rightCorpus;
            r.RECHECK = f.recheck ? 1 : 0;
            r.Remarks = f.remarks;
        };
        // Activity 1 writes the post-partum table and any other number the ovary table, so a new
        // activity would need its own branch here.
        if (activity == 1) {
            auto e = ctx().access<dict::ADMED01F>();
            e->clear();
            e.rec().PPENUMB = record + 1000;
            fill(e.rec());
            ASSERT_EQ(e->insert(), 0);
        } else {
            auto e = ctx().access<dict::ADMED01D>();
            e->clear();
            e.rec().OVANUMB = record + 1000;
            fill(e.rec());
            ASSERT_EQ(e->insert(), 0);
        }
    }
    // A treatment of the ailment at `hour`; item 0 gives none.
    void treat(std::uint32_t record, std::uint32_t ailment, Date when, int hour, std::uint32_t item,
               std::int64_t tenths = 0)
    {
        auto t = ctx().access<dict::ADMED01B>();
        t->clear();
        t.rec().TRTNUMB = record;
        t.rec().AILNUMB = ailment;
        t.rec().TREATDATE = when;
        t.rec().TREATTIME = Time::fromHms(hour, 0);
        t.rec().DPENNUMB = item;
        // The dose is given in tenths to keep it exact: 25 with one decimal is 2.5.
        t.rec().DOSAGE = Decimal::fromUnits(tenths, 1);
        ASSERT_EQ(t->insert(), 0);
    }
    // The work table's rows in the order the print reads them.
    std::vector<dict::WRK1::Record> printedRows()
    {
        std::vector<dict::WRK1::Record> found;
        auto w = ctx().access<dict::WRKTAB01>();
        // The order must be set before the first next(), as the loop reads from the start of that
        // order until next() returns something other than 0. Each record is copied into the
        // vector, so the rows outlive the table handle.
        w->setOrder(dict::WRK1::STRSORTK);
        while (w->next() == 0) found.push_back(w.rec());
        return found;
    }

    attention::PrintChoices print_;
    reports::HeadlessReportHost host_;
};

}  // namespace vlk::test
