// The health forms' tests on a real data set: the reproduction forms' flock
// (1, Dorpers) with a ewe that lambed and a ram, their operators and a vet
// (5) who treats, examines post partum and trims hooves, health activities,
// dispensary items with their purchases, user codes for the examinations, and
// ailments written as an earlier session would have left them.
#pragma once

#include <string>

#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "health/hoofcarebrowse.h"
#include "health/medicalbrowse.h"
#include "reproduction/reproductionfixture.h"
#include "support/deletedmeanwhile.h"
#include "runtime/formmember.h"

namespace vlk::test {

inline Date day(int y, int m, int d)
{
    return Date::fromYmd(y, m, d);
}

class HealthTest : public ReproductionTest {
protected:
    // The rights of the list a delete is asked from: `list` with its delete entry.
    static RightsList deletesBy(RightsList list, const char* entry)
    {
        list.entries.remove = entry;
        return list;
    }
    static constexpr std::uint16_t kVet = 5;

    void SetUp() override
    {
        ReproductionTest::SetUp();
        params([](dict::HDHBT::Record& p) {
            p.UTERUSEXAM = "R";
            p.PPEXAMTYPE = "S";
            p.PPRDAYS1 = 14;
        });
        animal(kEwe, [](dict::ADAMD::Record& r) { r.NAME = "Bella"; });
        addOperator(kVet, "VET", {"007", "019", "020"});
    }

    // Another station deletes the animal's master record, and nothing else.
    void deleteAnimalMeanwhile(std::uint32_t animal) { test::deleteAnimalMeanwhile(ctx(), animal); }

    // An activity of the category (an "AHAC" code) treating every animal
    // (treatment group "000"), repeated as given.
    void addActivity(std::uint32_t number, const std::string& category, const std::string& code,
                     const std::string& units = "N", std::uint16_t repeats = 0, std::uint16_t interval = 0,
                     const std::string& group = "000")
    {
        auto a = ctx().access<dict::GUSER02A>();
        a->clear();
        a.rec().AHNUMBER = number;
        a.rec().AHACODE = codeNumber("AHAC", category);
        a.rec().ACTCODE = code;
        a.rec().ACTDESC = "Activity " + code;
        a.rec().TREATGROUP = codeNumber("TRGC", group);
        a.rec().REPUNITS = units;
        a.rec().NOREPEATS = repeats;
        a.rec().REPINTER = interval;
        ASSERT_EQ(a->insert(), 0) << code;
    }
    void addItem(std::uint32_t number, const std::string& code, Decimal stock, Decimal dosage = Decimal::fromInt(2),
                 const std::string& units = "N", std::uint16_t repeats = 0, std::uint16_t interval = 0,
                 std::uint16_t withdrawal = 0)
    {
        auto i = ctx().access<dict::GUSER02B>();
        i->clear();
        i.rec().DPENNUMB = number;
        i.rec().DPENCODE = code;
        i.rec().DPENDESC = "Item " + code;
        i.rec().DPENUNITS = stock.rounded(1);
        i.rec().DOSAGE = dosage.rounded(1);
        i.rec().REPUNITS = units;
        i.rec().NOREPEATS = repeats;
        i.rec().REPINTER = interval;
        i.rec().MEATWDRAW = withdrawal;
        ASSERT_EQ(i->insert(), 0) << code;
    }
    // Another station deletes a dispensary item nothing refers to yet.
    void deleteItemMeanwhile(std::uint32_t item)
    {
        auto i = ctx().access<dict::GUSER02B>();
        i->clear();
        i.rec().DPENNUMB = item;
        ASSERT_EQ(i->fetch(dict::GUDID::DPENNUMBK), 0) << item;
        ASSERT_EQ(i->remove(), 0) << item;
    }
    Decimal stock(std::uint32_t item)
    {
        auto i = ctx().access<dict::GUDITD99>();
        i->clear();
        i.rec().DPENNUMB = item;
        EXPECT_EQ(i->fetch(dict::GUDIDZ::DPENNUMBK), 0) << item;
        return i.rec().DPENUNITS;
    }
    void addPurchase(std::uint32_t item, Date date, Decimal unitPrice)
    {
        auto p = ctx().access<dict::GUSER02C>();
        p->clear();
        p.rec().DPENNUMB = item;
        p.rec().PURDATE = date;
        p.rec().UNITPRICE = unitPrice;
        ASSERT_EQ(p->insert(), 0);
    }
    void addUserCode(std::uint16_t number, const std::string& category, const std::string& code)
    {
        auto u = ctx().access<dict::GUSER01A>();
        u->clear();
        u.rec().UCNUMBER = number;
        u.rec().CATEGORY = category;
        u.rec().USERCODE = code;
        u.rec().UCDESCRIP = category + " " + code;
        ASSERT_EQ(u->insert(), 0);
    }
    // An ailment of the animal as an earlier session stored it.
    void addAilment(std::uint32_t number, std::uint32_t activity, Date date, std::uint32_t animal = kEwe,
                    std::uint16_t lactation = 2)
    {
        auto a = ctx().access<dict::ADMED01A>();
        a->clear();
        a.rec().AILNUMB = number;
        a.rec().ANIMNUMB = animal;
        a.rec().AILDATE = date;
        a.rec().LACTNUMB = lactation;
        a.rec().AHNUMBER = activity;
        a.rec().FUPTYPE = "N";
        ASSERT_EQ(a->insert(), 0) << number;
    }
    void refuseDeletesFrom(const std::string& table) { ASSERT_TRUE(refusals_.add(db(), "DELETE", table)); }
};

}  // namespace vlk::test
