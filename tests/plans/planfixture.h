// A data set with what plans are made of: feeding materials and dispensary
// items with their prices, breeding groups with their head counts, and
// helpers that add templates, plans and their rows and read them back.
#pragma once

#include <string>
#include <vector>

#include "common/flockfixture.h"
#include "runtime/accesscontrol.h"
#include "runtime/procedurehalted.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "dictionary/generated/GUSER16A.h"
#include "dictionary/generated/GUSER16B.h"
#include "dictionary/generated/GUSER20A.h"
#include "dictionary/generated/GUSER20B.h"
#include "dictionary/generated/GUSER20C.h"
#include "dictionary/generated/GUSER20D.h"
#include "dictionary/generated/GUSER20E.h"
#include "dictionary/generated/GUSER20F.h"
#include "dictionary/generated/GUSER20G.h"
#include "dictionary/generated/GUSER20H.h"
#include "dictionary/generated/GUSER20I.h"
#include "dictionary/generated/GUSER21A.h"
#include "dictionary/generated/GUSER21B.h"
#include "dictionary/generated/GUSER21C.h"
#include "dictionary/generated/GUSER21D.h"
#include "dictionary/generated/GUSER21E.h"
#include "dictionary/generated/HDATA04A.h"

namespace vlk::test {

// Fills and reads the tables the plan tests run on. The row helpers hand a lambda to add, which
// clears the table's record, lets the lambda fill it and inserts it; rows and storedActivity copy
// stored rows back out. Accesses of one table in a context share one record buffer, so a helper
// call overwrites what a test left in the buffer of that table. The helpers do not look whether
// the plan, template or group a row names exists. Decimal values are passed as text that must
// parse, since dec takes the result unchecked.
inline Decimal dec(const char* text)
{
    return *Decimal::parse(text);
}

class PlanTest : public FlockTest {
protected:
    // Fields that fill leaves alone keep their cleared values. A refused insert is reported under
    // the table's label, but the test runs on.
    template <class Table, class Fill>
    std::int64_t add(Fill fill)
    {
        auto t = ctx().access<Table>();
        t->clear();
        fill(t.rec());
        EXPECT_EQ(t->insert(), 0) << Table::decl().label;
        return t->currentRowid();
    }

    // Every row of `Table` (through its key `key`, all rows), for reading back.
    template <class Table>
    std::vector<typename Table::Record> rows(KeyId key)
    {
        std::vector<typename Table::Record> out;
        auto t = ctx().access<Table>();
        t->clear();
        // From here next() moves the shared record from row to row, so each row is copied out as
        // it is reached.
        t->setOrder(key);
        while (t->next() == 0) out.push_back(t.rec());
        return out;
    }

    void material(std::uint32_t number, const char* code, const char* desc)
    {
        add<dict::GUSER16A>([&](auto& r) {
            r.MATNUMB = number;
            r.MATCODE = code;
            r.MATDESC = desc;
        });
    }
    void item(std::uint32_t number, const char* code, const char* desc, const char* dosage = "0")
    {
        add<dict::GUSER02B>([&](auto& r) {
            r.DPENNUMB = number;
            r.DPENCODE = code;
            r.DPENDESC = desc;
            r.DOSAGE = dec(dosage);
        });
    }
    // With progeny and further left at 0, lambs are worked from the plan's percentage: 200 ewes at
    // 150.00 give 300.
    void group(std::uint32_t number, const char* code, std::uint16_t ewes, std::uint16_t rams,
               std::uint16_t progeny = 0, std::uint16_t further = 0)
    {
        add<dict::HDATA04A>([&](auto& r) {
            r.GROUPNUMB = number;
            r.GROUPCODE = code;
            r.GROUPDESC = std::string("Group ") + code;
            r.NOEWES = ewes;
            r.NOSIRES = rams;
            r.NOPROG = progeny;
            r.NOPREX = further;
        });
    }

    // A template header without its default activities.
    void templateHeader(std::uint32_t number, const char* code, std::uint8_t followUp = 1)
    {
        add<dict::GUSER21A>([&](auto& r) {
            r.PROJNUMB = number;
            r.PROJCODE = code;
            r.PROJNAME = std::string("Template ") + code;
            r.PLANTYPE = 2;
            r.FUP_RAMS = followUp;
            r.ANTLAMPERC = dec("150.00");
            // Feed and dispensary orders both fall 14 days ahead, so an activity needing both gets
            // one stock-control activity for the two.
            r.NUTORDDAYS = 14;
            r.HTHORDDAYS = 14;
        });
    }
    // Days count from the plan's start date and may be negative: -30 from 1 March 2024 is 31
    // January.
    void templateActivity(std::uint32_t tpl, const char* number, std::int16_t days, std::uint8_t type = 0,
                          const char* desc = "Activity")
    {
        add<dict::GUSER21B>([&](auto& r) {
            r.PROJNUMB = tpl;
            r.ACTNUMB = dec(number);
            r.ACTDESC = desc;
            r.ACTDAYS = days;
            r.ACTTYPE = type;
        });
    }
    // The gender code picks the heads to feed: 250 g for 14 days with code 5, 200 ewes and 300
    // lambs, makes 1750.000 kg.
    void templateNutrition(std::uint32_t tpl, const char* act, std::uint32_t mat, std::uint16_t grams,
                           std::uint16_t days, const char* gender)
    {
        add<dict::GUSER21C>([&](auto& r) {
            r.PROJNUMB = tpl;
            r.ACTNUMB = dec(act);
            r.MATNUMB = mat;
            r.GRANIMDAY = grams;
            r.DURATION = days;
            r.GENDER = gender;
        });
    }
    // The dosage is multiplied by the heads of the gender code: 2.5 for 6 rams orders 15.0 units.
    void templateHealth(std::uint32_t tpl, const char* act, std::uint32_t itemNumber, const char* dosage,
                        const char* gender)
    {
        add<dict::GUSER21D>([&](auto& r) {
            r.PROJNUMB = tpl;
            r.ACTNUMB = dec(act);
            r.DPENNUMB = itemNumber;
            r.DOSAGE = dec(dosage);
            r.GENDER = gender;
        });
    }
    void templateGeneral(std::uint32_t tpl, const char* act, const char* instruction, const char* gender = "0")
    {
        add<dict::GUSER21E>([&](auto& r) {
            r.PROJNUMB = tpl;
            r.ACTNUMB = dec(act);
            r.ACTDESC = instruction;
            r.GENDER = gender;
        });
    }

    // Stores the header alone; no template is copied. A completed value of 1 keeps the plan's
    // activities out of the action plan.
    void plan(std::uint32_t number, const char* code, std::uint32_t groupNumber, std::uint8_t completed = 0)
    {
        add<dict::GUSER20A>([&](auto& r) {
            r.PROJNUMB = number;
            r.PROJCODE = code;
            r.PROJNAME = std::string("Plan ") + code;
            r.PLANTYPE = 2;
            r.FUP_RAMS = 1;
            r.BGRPNUMB = groupNumber;
            r.ANTLAMPERC = dec("150.00");
            r.STRDATE = Date::fromYmd(2024, 3, 1);
            r.PROJCOMP = completed;
        });
    }
    // The date is stored as given, not worked from the plan's start. The flags of the single kinds
    // stay at 0.
    void activity(std::uint32_t planNumber, const char* number, Date date, const char* desc = "Activity",
                  std::uint8_t done = 2)
    {
        add<dict::GUSER20B>([&](auto& r) {
            r.PROJNUMB = planNumber;
            r.ACTNUMB = dec(number);
            r.ACTDESC = desc;
            r.ACTDATE = date;
            r.ACTCOMP = done;
        });
    }
    // When the fetch fails the test is marked failed and goes on, and the record returned is then
    // not a stored activity.
    dict::GUPPD::Record storedActivity(std::uint32_t planNumber, const char* number)
    {
        auto a = ctx().access<dict::GUSER20B>();
        a->clear();
        a.rec().PROJNUMB = planNumber;
        a.rec().ACTNUMB = dec(number);
        EXPECT_EQ(a->fetch(dict::GUPPD::PROJACTNUMBK), 0) << number;
        return a.rec();
    }
    std::vector<std::string> activityNumbers(std::uint32_t planNumber)
    {
        std::vector<std::string> out;
        // The key keeps a plan's activities in number order; rows of other plans are read too and
        // dropped here.
        for (const auto& a : rows<dict::GUSER20B>(dict::GUPPD::PROJACTNUMBK))
            if (a.PROJNUMB == planNumber) out.push_back(a.ACTNUMB.toString());
        return out;
    }
};

}  // namespace vlk::test
