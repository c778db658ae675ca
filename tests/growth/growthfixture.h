// The growth area's tests on the reproduction forms' flock: the ewe, named
// and lactating, with her lamb of her second lambing, the parameters the
// growth forms read, operators with the growth responsibilities, and rows
// written to the tables as an earlier session would have left them.
#pragma once

#include <string>

#include "dictionary/generated/ADGRW01A.h"
#include "dictionary/generated/ADGRW02A.h"
#include "dictionary/generated/ADGRW03A.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/HDATA01F.h"
#include "growth/evaluationrecord.h"
#include "reproduction/reproductionfixture.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "support/formdifferences.h"

namespace vlk::test {

class GrowthTest : public ReproductionTest {
protected:
    static constexpr std::uint32_t kLamb = 30;
    static constexpr std::uint16_t kWeigher = 4;   // masses ("012")
    static constexpr std::uint16_t kScorer = 5;    // condition scores ("014")
    static constexpr std::uint16_t kMeasurer = 6;  // heights ("013")
    static constexpr std::uint16_t kHelper = 7;    // no responsibility

    // The ewe's second lambing, which bore the lamb.
    Date lambed() const { return lambed_; }

    void SetUp() override
    {
        ReproductionTest::SetUp();
        params([](dict::HDHBT::Record& p) {
            p.LACTLEN_1ST = 90;
            p.LACTLEN_MAT = 100;
            p.MAXWEANVAR = 7;
            p.CONHOPRNUMB = kScorer;
            p.GRWHOPRNUMB = kWeigher;
            p.HGTHOPRNUMB = kMeasurer;
            p.AVGBMASSMALES = Decimal::fromUnits(45, 1);
            p.AVGBMASSFEMALES = Decimal::fromUnits(40, 1);
        });
        animal(kEwe, [](dict::ADAMD::Record& r) {
            r.NAME = "Bella";
            r.LACTSTATUS = 1;
            r.PROJDRYDATE = Date::fromYmd(2024, 5, 1);
        });
        addRam(kLamb, "LAMB-30", lambed_);
        addPedigree(kLamb, kRam, kEwe);
        addLambing(1, kEwe, Date::fromYmd(2022, 9, 1), 1);
        addLambing(2, kEwe, lambed_, 2, kLamb);
        addOperator(kScorer, "BCS", {"014"});
        addOperator(kMeasurer, "HGT", {"013"});
        addOperator(kHelper, "HLP", {});
    }

    // A lambing record of `dam` (one per lamb born).
    void addLambing(std::uint32_t number, std::uint32_t dam, Date date, std::uint16_t lactation,
                    std::uint32_t lamb = 0)
    {
        auto l = ctx().access<dict::ADREP01A>();
        l->clear();
        l.rec().BNOTNUMB = number;
        l.rec().ANIMNUMB = dam;
        l.rec().CALFDATE = date;
        l.rec().LACTNUMB = lactation;
        l.rec().PROGNUMB = lamb;
        l.rec().STRUCTIDNO = "F";
        ASSERT_EQ(l->insert(), 0) << number;
    }
    // A heat with its mating on `date`, as the reproduction forms store it.
    void addMating(std::uint32_t number, std::uint32_t ewe, std::uint16_t lactation, Date date)
    {
        addRow(number, date, Time::fromHms(8, 0), ewe, lactation).MATDATE = date;
        store(number);
    }
    void addWeighing(std::uint32_t animal, Date date, const char* mass, std::uint8_t type = 0)
    {
        auto w = ctx().access<dict::ADGRW01A>();
        w->clear();
        w.rec().ANIMNUMB = animal;
        w.rec().MEASDATE = date;
        w.rec().WEIGHT = kg(mass);
        w.rec().WGHTYPE = type;
        ASSERT_EQ(w->insert(), 0);
    }
    void addHeight(std::uint32_t animal, Date date, std::uint16_t height)
    {
        auto h = ctx().access<dict::ADGRW02A>();
        h->clear();
        h.rec().ANIMNUMB = animal;
        h.rec().MEASDATE = date;
        h.rec().HEIGHT = height;
        ASSERT_EQ(h->insert(), 0);
    }
    void addScore(std::uint32_t animal, Date date, const char* score)
    {
        auto s = ctx().access<dict::ADGRW03A>();
        s->clear();
        s.rec().ANIMNUMB = animal;
        s.rec().EVALDATE = date;
        s.rec().CONDSCORE = *Decimal::parse(score);
        ASSERT_EQ(s->insert(), 0);
    }
    // A growth standard of flock/breed 1 for the gender code at `weeks`.
    void addStandard(const std::string& gender, std::uint8_t weeks, const char* minMass, const char* maxMass,
                     std::uint16_t minHeight = 0, std::uint16_t maxHeight = 0)
    {
        auto g = ctx().access<dict::HDATA01F>();
        g->clear();
        g.rec().BRDNUMB = 1;
        g.rec().GENDER = codeNumber("GENC", gender);
        g.rec().AGE = weeks;
        g.rec().MINMASS = kg(minMass);
        g.rec().MAXMASS = kg(maxMass);
        g.rec().MINHEIGHT = minHeight;
        g.rec().MAXHEIGHT = maxHeight;
        ASSERT_EQ(g->insert(), 0);
    }
    std::optional<dict::ADAWS::Record> weighing(std::uint32_t animal, Date date)
    {
        auto w = ctx().access<dict::ADWGHT99>();
        w->clear();
        w.rec().ANIMNUMB = animal;
        w.rec().MEASDATE = date;
        if (w->fetch(dict::ADAWSZ::ANIMNUMBMEASDATEK) != 0) return std::nullopt;
        return w.rec();
    }
    static Decimal kg(const char* text) { return Decimal::parse(text)->rounded(1); }

    std::string lastCaption() { return port_.messages().empty() ? std::string() : port_.lastMessage().caption; }

};

// What a refused OK changed of an evaluation form: empty when it stands as
// the user typed it. A change refused by another user's change takes the
// stored row as its new base, which the caller puts in typed.asRead.
inline std::string changedOf(const growth::EvaluationForm& typed, const growth::EvaluationForm& form)
{
    const TableDecl& table = *typed.member->table;
    FormDifferences d;
    d.record("rec", table, typed.rec.data(), form.rec.data())
        .record("asRead", table, typed.asRead.data(), form.asRead.data())
        .record<dict::ADATA01A>("animal", typed.animal, form.animal)
        .part("params", typed.params.has_value(), form.params.has_value())
        .part("member", typed.member, form.member)
        .part("request", typed.request, form.request)
        .part("operatorIden", typed.operatorIden, form.operatorIden)
        .part("operatorName", typed.operatorName, form.operatorName)
        .part("caption", typed.caption, form.caption);
    if (typed.params && form.params) d.record<dict::HDATA01B>("params", *typed.params, *form.params);
    return d.text();
}

}  // namespace vlk::test
