// The health forms' tests on a real data set: a flock (1, Dorpers) with its
// parameters, a ewe that lambed and a ram, operators with their
// responsibilities, health activities, dispensary items with their purchases,
// user codes for the examinations, and ailments written as an earlier session
// would have left them.
#pragma once

#include <functional>
#include <string>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/GUSER01A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/GUSER02B.h"
#include "dictionary/generated/GUSER02C.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "settings/settingsfixture.h"

namespace vlk::test {

class HealthTest : public SettingsTest {
protected:
    static constexpr std::uint32_t kEwe = 10;
    static constexpr std::uint32_t kRam = 20;

    void SetUp() override
    {
        SettingsTest::SetUp();
        addFlock(1, "Bergvlei");
        addFlockBreed(1, 1, "DOP");
        params([](dict::HDHBT::Record& p) {
            p.UTERUSEXAM = "R";
            p.PPEXAMTYPE = "S";
            p.PPRDAYS1 = 14;
        });
        addSheep(kEwe, 1, "DOP", "EWE-10");
        animal(kEwe, [](dict::ADAMD::Record& r) {
            r.NAME = "Bella";
            r.BRTDATE = Date::fromYmd(2020, 4, 1);
            r.LASTCALFDATE = Date::fromYmd(2024, 1, 10);
            r.LACTNUMB = 2;
        });
        addSheep(kRam, 1, "DOP", "RAM-20", "002");
        animal(kRam, [](dict::ADAMD::Record& r) { r.BRTDATE = Date::fromYmd(2019, 6, 1); });
        addOperator(1, "VET", {"007", "019", "020"});
        addOperator(2, "PD", {"006"});
        addOperator(3, "HAND", {"012"});
    }

    void params(const std::function<void(dict::HDHBT::Record&)>& change)
    {
        auto b = ctx().access<dict::HDATA01B>();
        b->clear();
        b.rec().BRDNUMB = 1;
        ASSERT_EQ(b->fetch(dict::HDHBT::BRDNUMBK), 0);
        change(b.rec());
        ASSERT_EQ(b->update(), 0);
    }
    void animal(std::uint32_t number, const std::function<void(dict::ADAMD::Record&)>& change)
    {
        auto a = ctx().access<dict::ADATA01A>();
        a->clear();
        a.rec().ANIMNUMB = number;
        ASSERT_EQ(a->fetch(dict::ADAMD::ANIMNUMBK), 0) << number;
        change(a.rec());
        ASSERT_EQ(a->update(), 0) << number;
    }
    dict::ADAMD::Record stored(std::uint32_t number)
    {
        auto a = ctx().access<dict::ZADATA01AZ>();
        a->clear();
        a.rec().ANIMNUMB = number;
        EXPECT_EQ(a->fetch(dict::ADAMDZ::ANIMNUMBK), 0) << number;
        return a.rec();
    }
    void addOperator(std::uint16_t number, const std::string& iden, std::initializer_list<std::string> responsibilities)
    {
        auto o = ctx().access<dict::GUSER06A>();
        o->clear();
        o.rec().HOPRNUMB = number;
        o.rec().HOPRIDEN = iden;
        o.rec().HOPRNAME = "Operator " + iden;
        ASSERT_EQ(o->insert(), 0);
        auto r = ctx().access<dict::GUSER06B>();
        for (const std::string& code : responsibilities) {
            r->clear();
            r.rec().HOPRNUMB = number;
            r.rec().RESPCODE = codeNumber("RSPC", code);
            ASSERT_EQ(r->insert(), 0);
        }
    }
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
    void refuseInsertsInto(const std::string& table)
    {
        ASSERT_EQ(db().exec("CREATE TEMP TRIGGER refuse" + table + " BEFORE INSERT ON " + table +
                            " BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                  0);
    }
    void refuseUpdatesOf(const std::string& table)
    {
        ASSERT_EQ(db().exec("CREATE TEMP TRIGGER refuseUpd" + table + " BEFORE UPDATE ON " + table +
                            " BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                  0);
    }
    void refuseDeletesFrom(const std::string& table)
    {
        ASSERT_EQ(db().exec("CREATE TEMP TRIGGER refuseDel" + table + " BEFORE DELETE ON " + table +
                            " BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                  0);
    }
    // Every message shown so far came after its transaction ended.
    void expectNothingShownInTransaction()
    {
        for (const auto& m : port_.messages()) EXPECT_EQ(m.openTransactions, 0) << m.text;
    }
    std::string lastText() { return port_.messages().empty() ? std::string() : port_.lastMessage().text; }
};

}  // namespace vlk::test
