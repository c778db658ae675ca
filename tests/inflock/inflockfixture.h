// The in-flock tests' flock on a real data set: flock 1 (Dorpers) with the
// flock/breed parameters the potential-problem checks read, and helpers that
// add ewes and rams with their heats, matings, diagnoses, weighings, scores
// and ailments as earlier sessions would have left them. Today is fixed.
#pragma once

#include "support/animalrows.h"
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADMED01A.h"
#include "dictionary/generated/ADMED01C.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GUSER02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/WRKTAB09.h"
#include "inflock/animalhistory.h"
#include "inflock/femalestatus.h"
#include "inflock/inflockcodes.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "settings/settingsfixture.h"

namespace vlk::test {

class InFlockTest : public SettingsTest {
protected:
    // Not bred: a ewe 60 days after lambing, a theave at 400 days; not in
    // lamb: a ewe 120 days after lambing, a theave at 500 days; puberty at 8
    // months, 40 kg to be bred.
    static constexpr std::uint16_t kEweNotBred = 60;
    static constexpr std::uint16_t kTheaveNotBred = 400;
    static constexpr std::uint16_t kEweNotInLamb = 120;
    static constexpr std::uint16_t kTheaveNotInLamb = 500;

    const Date today = Date::fromYmd(2024, 6, 1);

    void SetUp() override
    {
        SettingsTest::SetUp();
        addFlock(1, "Bergvlei");
        addFlockBreed(1, 1, "DOP");
        auto b = ctx().access<dict::HDATA01B>();
        b->clear();
        b.rec().BRDNUMB = 1;
        ASSERT_EQ(b->fetch(dict::HDHBT::BRDNUMBK), 0);
        b.rec().DNOTBREDDAM = kEweNotBred;
        b.rec().DNOTBREDHEIF = kTheaveNotBred;
        b.rec().DDNOTINCALF = kEweNotInLamb;
        b.rec().DHNOTINCALF = kTheaveNotInLamb;
        b.rec().PUBERTYFEM = 8;
        b.rec().MINBREDWGHT = Decimal::fromUnits(400, 1);
        ASSERT_EQ(b->update(), 0);
    }

    dict::HDHBT::Record params()
    {
        auto b = ctx().access<dict::HDATA01B>();
        b->clear();
        b.rec().BRDNUMB = 1;
        EXPECT_EQ(b->fetch(dict::HDHBT::BRDNUMBK), 0);
        return b.rec();
    }

    Date daysAgo(int days) const { return today.addDays(-days); }

    // A fertile female in the flock; `lambed` null makes her a theave.
    void addEwe(std::uint32_t number, const std::string& iden, Date born, Date lambed = Date(),
                const std::function<void(dict::ADAMD::Record&)>& change = {}, const std::string& gender = "001",
                std::uint16_t flock = 1, const std::string& breed = "DOP")
    {
        addSheep(number, flock, breed, iden, gender);
        animal(number, [&](dict::ADAMD::Record& r) {
            r.BRTDATE = born;
            r.LASTCALFDATE = lambed;
            r.LACTNUMB = lambed.isNull() ? 0 : 1;
            r.FERTSTATUS = 1;
            if (change) change(r);
        });
    }
    void addRam(std::uint32_t number, const std::string& iden, Date born, const std::string& gender = "002")
    {
        addSheep(number, 1, "DOP", iden, gender);
        animal(number, [&](dict::ADAMD::Record& r) {
            r.BRTDATE = born;
            r.FERTSTATUS = 1;
            r.ACTSTATUS = 1;
        });
    }
    void animal(std::uint32_t number, const std::function<void(dict::ADAMD::Record&)>& change)
    {
        changeAnimal(ctx(), number, change);
    }
    dict::ADAMD::Record stored(std::uint32_t number)
    {
        return storedAnimal(ctx(), number);
    }

    // A heat of the ewe's lactation; a mating, a diagnosis and the codes as
    // the caller sets them on the row before it is stored.
    void addCycle(std::uint32_t ewe, std::uint16_t lactation, Date heat, const std::string& heatCode = "001",
                  const std::function<void(dict::ADOES::Record&)>& change = {})
    {
        auto m = ctx().access<dict::ADREP02A>();
        m->clear();
        auto& r = m.rec();
        r.OESNUMB = ++cycles_;
        r.ANIMNUMB = ewe;
        r.LACTNUMB = lactation;
        r.OESDATE = heat;
        r.OESTIME = Time::fromHms(8, 0);
        r.OESCODE = codeNumber("OESC", heatCode);
        if (change) change(r);
        ASSERT_EQ(m->insert(), 0) << ewe;
    }
    // A mating the day of the heat, with its impregnation code.
    static std::function<void(dict::ADOES::Record&)> mated(Date on, std::uint16_t impregnation)
    {
        return [=](dict::ADOES::Record& r) {
            r.MATDATE = on;
            r.MATTIME = Time::fromHms(10, 0);
            r.IMPREGNATION = impregnation;
            r.NOSERVICES = 1;
        };
    }

    void addWeighing(std::uint32_t animal, Date on, int tenthsKg)
    {
        auto w = ctx().access<dict::ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = animal;
        w.rec().MEASDATE = on;
        w.rec().WEIGHT = Decimal::fromUnits(tenthsKg, 1);
        ASSERT_EQ(w->insert(), 0);
    }
    void addConditionScore(std::uint32_t animal, Date on, int tenths)
    {
        auto c = ctx().access<dict::ADGRW03A>();
        c->clear();
        c.rec().ANIMNUMB = animal;
        c.rec().EVALDATE = on;
        c.rec().CONDSCORE = Decimal::fromUnits(tenths, 1);
        ASSERT_EQ(c->insert(), 0);
    }
    // An ailment of the animal's lactation under an activity of category
    // `category` ("MAS"), with one udder examination when halves are given.
    void addAilment(std::uint32_t animal, std::uint16_t lactation, Date on, const std::string& category,
                    const std::string& right = {}, const std::string& left = {})
    {
        const std::uint32_t activity = activityOf(category);
        auto a = ctx().access<dict::ADMED01A>();
        a->clear();
        a.rec().AILNUMB = ++ailments_;
        a.rec().ANIMNUMB = animal;
        a.rec().LACTNUMB = lactation;
        a.rec().AILDATE = on;
        a.rec().AHNUMBER = activity;
        a.rec().FUPTYPE = "N";
        ASSERT_EQ(a->insert(), 0);
        if (right.empty() && left.empty()) return;
        auto e = ctx().access<dict::ADMED01C>();
        e->clear();
        e.rec().AILNUMB = ailments_;
        e.rec().MASTDATE = on;
        e.rec().RFQSTATUS = right;
        e.rec().LFQSTATUS = left;
        ASSERT_EQ(e->insert(), 0);
    }
    std::uint32_t activityOf(const std::string& category)
    {
        for (const auto& [cat, number] : activities_)
            if (cat == category) return number;
        auto g = ctx().access<dict::GUSER02A>();
        g->clear();
        g.rec().AHNUMBER = static_cast<std::uint32_t>(activities_.size() + 1);
        g.rec().AHACODE = codeNumber("AHAC", category);
        g.rec().ACTCODE = category + "1";
        g.rec().ACTDESC = "Activity " + category;
        EXPECT_EQ(g->insert(), 0);
        activities_.emplace_back(category, g.rec().AHNUMBER);
        return g.rec().AHNUMBER;
    }

    void setProblemDate(Date date)
    {
        auto p = ctx().access<dict::GDATA03A>();
        p->setPhysicalOrder();
        ASSERT_EQ(p->next(), 0);
        p.rec().PROBDATE = date;
        ASSERT_EQ(p->update(), 0);
    }
    Date problemDate()
    {
        auto p = ctx().access<dict::GDATA03A>();
        p->setPhysicalOrder();
        EXPECT_EQ(p->next(), 0);
        return p.rec().PROBDATE;
    }

    // The potential-problem rows of a context's table, as "D:EWE-1" each.
    std::vector<std::string> problemRows(DataContext& in)
    {
        std::vector<std::string> rows;
        auto t = in.access<dict::WRKTAB09>();
        t->clear();
        t->setOrder(dict::WRK9::STRSORTK);
        while (t->next() == 0)
            rows.push_back(std::string(clip(t.rec().GROUPCODE)) + ":" + std::string(clip(t.rec().IDENNUMB)));
        return rows;
    }

    // The heats the builders read, through the same walk.
    std::vector<inflock::Cycle> heatsOf(std::uint32_t ewe, std::uint16_t lactation)
    {
        inflock::HistoryReader reader(ctx(), {true, false}, "Test", 1);
        inflock::AnimalHistory h;
        reader.read(ewe, lactation, h);
        return h.heats;
    }

    // Code reads for the rules, as the builders make them.
    inflock::CodeBook& codes()
    {
        if (!codes_) codes_ = std::make_unique<inflock::CodeBook>(ctx(), "Test");
        return *codes_;
    }
    inflock::CodeOf code()
    {
        return [this](std::uint16_t number, std::uint16_t step) -> const std::string& {
            return codes().systemCode(number, step, "Unable to Read Code record for: ");
        };
    }

    std::unique_ptr<inflock::CodeBook> codes_;
    std::uint32_t cycles_ = 0;
    std::uint32_t ailments_ = 0;
    std::vector<std::pair<std::string, std::uint32_t>> activities_;
};

}  // namespace vlk::test
