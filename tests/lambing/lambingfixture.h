// The lambing forms' tests on a real data set: flock 1 keeping Dorpers,
// Merinos and crossbred sheep with the parameters the forms read, a ewe that
// lambed before and is pregnant by a Dorper ram, a Merino donor ewe and ram,
// operators with their responsibilities, the flock's marks and counters, and
// scripted selection windows. A new lambing is walked through the form's
// fields as the user leaves them.
#pragma once

#include "support/animalrows.h"
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dictionary/generated/ADATA01A.h"
#include "dictionary/generated/ADATA01B.h"
#include "dictionary/generated/ADATA01C.h"
#include "dictionary/generated/ADATA01D.h"
#include "dictionary/generated/ADREP01A.h"
#include "dictionary/generated/ADREP01B.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/GDATA03A.h"
#include "dictionary/generated/GUSER06A.h"
#include "dictionary/generated/GUSER06B.h"
#include "dictionary/generated/HDATA01B.h"
#include "dictionary/generated/HDATA01D.h"
#include "dictionary/generated/HDATA01E.h"
#include "lambing/lambingcodes.h"
#include "lambing/lambingform.h"
#include "lambing/multilambform.h"
#include "runtime/fixedstring.h"
#include "runtime/tablemanager.h"
#include "settings/settingsfixture.h"
#include "support/formdifferences.h"
#include "support/refusedwrite.h"

namespace vlk::test {

// Selection windows and the lamb-date dialog answering from a script; an
// unexpected window fails the test.
class ScriptedWindows : public lambing::LambingWindows {
public:
    void answer(std::optional<lambing::Chosen> chosen) { answers_.push_back(std::move(chosen)); }
    void option(lambing::LambDateOption o) { options_.push_back(o); }

    std::optional<lambing::Chosen> choose(lambing::Lookup which, const lambing::LookupFilter&) override
    {
        opened.push_back(which);
        if (answers_.empty()) throw std::logic_error("an unexpected selection window opened");
        auto a = std::move(answers_.front());
        answers_.pop_front();
        return a;
    }
    lambing::LambDateOption lambDateOption(std::string_view text) override
    {
        dialogTexts.emplace_back(text);
        if (options_.empty()) throw std::logic_error("an unexpected lamb date option dialog opened");
        const auto o = options_.front();
        options_.pop_front();
        return o;
    }

    std::vector<lambing::Lookup> opened;
    std::vector<std::string> dialogTexts;

private:
    std::deque<std::optional<lambing::Chosen>> answers_;
    std::deque<lambing::LambDateOption> options_;
};

class LambingTest : public SettingsTest {
protected:
    static constexpr std::uint32_t kEwe = 10;
    static constexpr std::uint32_t kDonor = 11;
    static constexpr std::uint32_t kRam = 20;
    static constexpr std::uint32_t kMerinoRam = 21;
    static constexpr std::uint32_t kMating = 100;

    void SetUp() override
    {
        SettingsTest::SetUp();
        addFlock(1, "Bergvlei");
        addFlock(2, "Rietfontein");
        addBreed(1, 1, "DOP");
        addBreed(2, 1, "MER");
        addBreed(3, 1, "SXS");
        addBreed(4, 2, "DOP");
        addPregnantEwe(kEwe, "EWE-10");
        animal(kEwe, [&](dict::ADAMD::Record& r) {
            r.ELTNUMB = "DAMTAG";
            r.RFQSTATUS = "N";
            r.LFQSTATUS = "N";
        });
        addSheep(kDonor, 1, "MER", "DONOR-11", "001");
        animal(kDonor, [](dict::ADAMD::Record& r) { r.BRTDATE = Date::fromYmd(2019, 2, 1); });
        addSheep(kRam, 1, "DOP", "RAM-20", "002");
        animal(kRam, [](dict::ADAMD::Record& r) { r.BRTDATE = Date::fromYmd(2019, 6, 1); });
        addSheep(kMerinoRam, 1, "MER", "RAM-21", "002");
        animal(kMerinoRam, [](dict::ADAMD::Record& r) { r.BRTDATE = Date::fromYmd(2018, 6, 1); });
        addOperator(1, "WGT", {"012", "013", "014"});
        addOperator(2, "OTH", {"002"});
        ensureSystemParameters();
    }

    // The lambing of these tests: 1 March 2025, 147 days after the mating.
    static Date lambDay() { return Date::fromYmd(2025, 3, 1); }
    static Date matingDay() { return lambDay().addDays(-147); }

public:
    // A ewe of flock 1 in her second lactation, pregnant again.
    void addPregnantEwe(std::uint32_t number, const std::string& identity)
    {
        addSheep(number, 1, "DOP", identity, "001");
        animal(number, [&](dict::ADAMD::Record& r) {
            r.BRTDATE = Date::fromYmd(2020, 4, 1);
            r.LACTNUMB = 2;
            r.LASTCALFDATE = Date::fromYmd(2024, 3, 20);
            r.PREGSTATUS = 1;
            r.FERTSTATUS = 1;
        });
    }
    // A flock/breed row with the standards and the lamb's defaults the forms read.
    void addBreed(std::uint32_t number, std::uint16_t flock, const std::string& breed)
    {
        addFlockBreed(number, flock, breed);
        params(number, [&](dict::HDHBT::Record& p) {
            p.STRUCTIDEN = "F";
            p.STRUCTNAME = "F";
            p.IDNOSEPER = "2";
            p.NAMESEPER = "1";
            p.MINGESTATION = 140;
            p.AVGGESTATION = 147;
            p.MAXGESTATION = 155;
            p.RESGESTATION = 45;
            p.ABOGESTATION = 100;
            p.MAXLAMBVAR = 10;
            p.LACTLEN_1ST = 200;
            p.LACTLEN_MAT = 180;
            p.PUBERTYFEM = 7;
            p.PUBERTYMALE = 6;
            p.MINVWP = 40;
            p.PBPERCENTAGE = Decimal::fromUnits(750, 1);
            const std::string own = breed == "SXS" || breed == "DOP" ? breed : "DOP";
            p.BRTSTATUS = codeNumber("BRSC", "001");
            p.COLOUR = codeNumber("COLC", "000", own);
            p.COUNTRY = codeNumber("CTYC", "ZA");
            p.DYSTOKIA = codeNumber("DYSC", "010");
            p.CALFIDM = codeNumber("IDMC", "003", own);
            p.MATIDM = codeNumber("IDMC", "003", own);
            p.HORNPOLL = codeNumber("HORC", "001");
            p.EYEPIGMENT = codeNumber("EYEC", "999", own);
            p.BNOTTYPE = "N";
            p.IMPREGNATION = codeNumber("IMPC", "001");
            p.HEIFREQREG = codeNumber("REQC", "002");
            p.BULLREQREG = codeNumber("REQC", "002");
        });
    }
    void params(std::uint32_t row, const std::function<void(dict::HDHBT::Record&)>& change)
    {
        auto b = ctx().access<dict::HDATA01B>();
        b->clear();
        b.rec().BRDNUMB = row;
        ASSERT_EQ(b->fetch(dict::HDHBT::BRDNUMBK), 0) << row;
        change(b.rec());
        ASSERT_EQ(b->update(), 0) << row;
    }
    // The identity structure of a row: positions and lengths of the mark,
    // year, sequence and flock sequence, and the separator code.
    void structure(std::uint32_t row, std::array<std::uint8_t, 4> positions, std::array<std::uint8_t, 4> lengths,
                   const std::string& separator = "2")
    {
        params(row, [&](dict::HDHBT::Record& r) {
            r.STRUCTIDEN = "S";
            r.IDNOHDM = positions[0];
            r.IDNOYEAR = positions[1];
            r.IDNOSEQNO = positions[2];
            r.IDNOSEQNOH = positions[3];
            r.LGTHHDM = lengths[0];
            r.LGTHYEAR = lengths[1];
            r.LGTHSEQNO = lengths[2];
            r.LGTHSEQNOH = lengths[3];
            r.IDNOSEPER = separator;
        });
    }
    void addMark(std::uint32_t number, std::uint32_t row, const std::string& mark, Date from, Date to = Date())
    {
        addFlockMark(ctx(), number, row, mark, from, to);
    }
    std::optional<std::uint32_t> counter(std::uint16_t flock, std::uint16_t year)
    {
        return sequenceCounter(ctx(), flock, year);
    }
    void animal(std::uint32_t number, const std::function<void(dict::ADAMD::Record&)>& change)
    {
        changeAnimal(ctx(), number, change);
    }
    dict::ADAMD::Record stored(std::uint32_t number)
    {
        return storedAnimal(ctx(), number);
    }
    std::optional<dict::ADAMD::Record> animalByIdentity(const std::string& identity)
    {
        auto a = ctx().access<dict::ZADATA01AZ>();
        a->clear();
        a.rec().IDENNUMB = identity;
        if (a->fetch(dict::ADAMDZ::IDENNUMBK) != 0) return std::nullopt;
        return a.rec();
    }
    // The ewe's mating of her current lactation, diagnosed pregnant.
    void addMating(std::uint32_t number, Date mated, std::uint32_t sire, const std::string& service = "001",
                   std::uint32_t donor = 0, std::uint32_t embryo = 0, std::uint32_t ewe = kEwe,
                   std::uint16_t lactation = 2)
    {
        auto m = ctx().access<dict::ADREP02A>();
        m->clear();
        auto& r = m.rec();
        r.OESNUMB = number;
        r.ANIMNUMB = ewe;
        r.LACTNUMB = lactation;
        r.OESDATE = mated;
        r.OESTIME = Time::fromHms(8, 0);
        r.MATDATE = mated;
        r.SIRENUMB = sire;
        r.GDAMNUMB = donor;
        r.EMBNUMB = embryo;
        r.IMPREGNATION = codeNumber("IMPC", service);
        r.PDRESULT = 1;
        r.PDDATE = mated.addDays(40);
        ASSERT_EQ(m->insert(), 0);
    }
    std::optional<dict::ADREP::Record> lambing(std::uint32_t number)
    {
        auto l = ctx().access<dict::ADCALF99>();
        l->clear();
        l.rec().BNOTNUMB = number;
        if (l->fetch(dict::ADREPZ::BNOTNUMBK) != 0) return std::nullopt;
        return l.rec();
    }
    // A code typed into a field of the form, as the user leaves it.
    static void type(lambing::CodeText& text, const std::string& code) { text = {code, {}}; }
    // Inserts into the table refused (where `when` holds) for the rest of the test, on either store.
    void refuseInsertsInto(const std::string& table, const std::string& when = "1")
    {
        ASSERT_TRUE(refusals_.add(db(), "INSERT", table, when));
    }
    test::Refusals refusals_;
    void TearDown() override
    {
        refusals_.lift();
        SettingsTest::TearDown();
    }
    void expectNothingShownInTransaction()
    {
        for (const auto& m : port_.messages()) EXPECT_EQ(m.openTransactions, 0) << m.text;
    }
    std::string lastText() { return port_.messages().empty() ? std::string() : port_.lastMessage().text; }

    // A lambing of the ewe opened and walked through its General tab to a
    // registered lamb of `gender`; the form ready for OK.
    lambing::LambingForm newLambing(DataContext& context, ScriptedWindows& windows, UserPort& port,
                                    const std::string& identity, const std::string& gender = "001",
                                    std::uint16_t born = 1, const std::string& registration = "002")
    {
        auto form = lambing::openLambing(context, {Request::Insert, kEwe, 0, "L"}, port);
        EXPECT_TRUE(form.has_value());
        if (!form) throw std::logic_error("the lambing form did not open");
        walkGeneralTab(context, windows, *form, port, identity, gender, born, registration);
        return std::move(*form);
    }
    static void walkGeneralTab(DataContext& context, ScriptedWindows& windows, lambing::LambingForm& form,
                               UserPort& port, const std::string& identity, const std::string& gender,
                               std::uint16_t born, const std::string& registration)
    {
        using namespace lambing;
        form.rec.CALFDATE = lambDay();
        EXPECT_TRUE(acceptLambDate(context, windows, form, port).passed);
        form.rec.PROGBORN = born;
        EXPECT_TRUE(acceptProgenyBorn(context, form).passed);
        EXPECT_TRUE(acceptProgenyFlock(context, windows, form, port).passed);
        type(form.LOC.GEN, gender);
        EXPECT_TRUE(acceptGender(context, windows, form, port).passed);
        type(form.LOC.REQ, registration);
        acceptRequiredRegistration(context, windows, form, port);
        form.rec.PROGIDEN = identity;
        EXPECT_TRUE(acceptHornPoll(context, windows, form, port).passed);
    }

private:
    void ensureSystemParameters()
    {
        auto p = ctx().access<dict::GDATA03A>();
        p->clear();
        p->setPhysicalOrder();
        if (p->next() == 0) return;
        p->clear();
        ASSERT_EQ(p->insert(), 0);
    }
};

// What a refused OK changed of a form besides its checks, which run again:
// empty when the form stands as the user typed it. `typed` is the form as OK
// found it (a change refused by another user's change takes the stored row
// as its new base, which the caller puts in typed.asRead).
inline std::string changedOf(lambing::LambingForm typed, const lambing::LambingForm& form)
{
    typed.LOC.OKCHECKED = false;
    return FormDifferences()
        .record<dict::ADREP01A>("rec", typed.rec, form.rec)
        .record<dict::ADREP01A>("asRead", typed.asRead, form.asRead)
        .record<dict::ADATA01A>("dam", typed.dam, form.dam)
        .record<dict::HDATA01B>("damParams", typed.damParams, form.damParams)
        .record<dict::HDATA01B>("lambParams", typed.lambParams, form.lambParams)
        .part("LOC", typed.LOC, form.LOC)
        .part("progeny", typed.progeny, form.progeny)
        .part("states", typed.states, form.states)
        .part("notification", typed.notification, form.notification)
        .part("ownRows", typed.ownRows, form.ownRows)
        .part("request", typed.request, form.request)
        .part("tagType", typed.tagType, form.tagType)
        .text();
}
inline std::string changedOf(lambing::MultiLambForm typed, const lambing::MultiLambForm& form)
{
    typed.LOC.OKCHECKED = false;
    return FormDifferences()
        .record<dict::ADREP01B>("rec", typed.rec, form.rec)
        .record<dict::ADREP01B>("asRead", typed.asRead, form.asRead)
        .record<dict::ADATA01A>("dam", typed.dam, form.dam)
        .record<dict::HDATA01B>("params", typed.params, form.params)
        .part("LOC", typed.LOC, form.LOC)
        .part("main", typed.main, form.main)
        .part("progeny", typed.progeny, form.progeny)
        .part("states", typed.states, form.states)
        .part("request", typed.request, form.request)
        .part("tagType", typed.tagType, form.tagType)
        .text();
}

}  // namespace vlk::test
