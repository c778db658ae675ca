// The compile's tests on a real data set: flock 1 (Dorpers, with the
// parameters the rules read) and flock 2, ewes and rams added as an earlier
// session left them, their heats, matings and health records, and the
// attention entries of an earlier compile.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "attention/compile.h"
#include "dictionary/generated/ADATT01A.h"
#include "dictionary/generated/ADREP02A.h"
#include "dictionary/generated/HDATA01B.h"
#include "runtime/tablemanager.h"
#include "settings/settingsfixture.h"
#include "support/animalrows.h"

namespace vlk::test {

// Builds the data the attention tests start from and gives them short ways to change it, run a
// compile and read the result. SetUp stores two flocks with the same Dorper parameters and fills
// the shared choices_, which a test may alter before it calls compile. The add helpers write
// straight to the tables through the context, and entries and animalsOf read the attention list
// back by code. Helpers that take a change function apply it to the record before it is saved.
class AttentionTest : public SettingsTest {
protected:
    void SetUp() override
    {
        SettingsTest::SetUp();
        addFlock(1, "Bergvlei");
        addFlock(2, "Rivierplaas");
        addFlockBreed(1, 1, "DOP");
        addFlockBreed(2, 2, "DOP");
        // The breed rows have to exist by now, as params fetches a row and updates it but never
        // inserts one.
        for (std::uint16_t flock : {1, 2}) {
            params(flock, [](dict::HDHBT::Record& p) {
                p.DAYSPD1 = 30;
                p.MINCYCLE = 17;
                p.MAXCYCLE = 24;
                p.DNOOESDAM = 40;
                p.DNOOESHEIF = 300;
                p.MINVWP = 40;
            });
        }
        // The window is 30 days long and ends before today, so the irregular cycle rule has no
        // question to ask unless a test shortens it or moves its end past today.
        choices_.start = Date::fromYmd(2024, 3, 1);
        choices_.end = Date::fromYmd(2024, 3, 31);
        choices_.today = Date::fromYmd(2024, 4, 10);
    }

    void params(std::uint16_t flock, const std::function<void(dict::HDHBT::Record&)>& change)
    {
        // A failed ASSERT leaves only this function, so the calling test carries on with the
        // parameters unchanged.
        auto b = ctx().access<dict::HDATA01B>();
        b->clear();
        b.rec().HRDNUMB = flock;
        b.rec().BRDCODE = "DOP";
        ASSERT_EQ(b->fetch(dict::HDHBT::FLKNUMBBRDCODEK), 0);
        change(b.rec());
        ASSERT_EQ(b->update(), 0);
    }
    // The last VET visit date stored for the flock's Dorpers.
    Date storedLastVisit(std::uint16_t flock)
    {
        auto b = ctx().access<dict::HDATA01B>();
        b->clear();
        b.rec().HRDNUMB = flock;
        b.rec().BRDCODE = "DOP";
        // EXPECT, since ASSERT cannot be used in a function that returns a value; after a failed
        // fetch the date returned means nothing.
        EXPECT_EQ(b->fetch(dict::HDHBT::FLKNUMBBRDCODEK), 0);
        return b.rec().LASTVETDATE;
    }
    // A fertile, open ewe of `flock`; `lambed` null makes her a maiden.
    void addEwe(std::uint32_t number, Date lambed = Date::fromYmd(2023, 9, 1), std::uint16_t flock = 1,
                Date born = Date::fromYmd(2021, 5, 1))
    {
        addSheep(number, flock, "DOP", "EWE-" + std::to_string(number), "001");
        changeAnimal(ctx(), number, [&](dict::ADAMD::Record& r) {
            r.BRTDATE = born;
            r.LASTCALFDATE = lambed;
            // The default lambing date gives lactation 1, a null date lactation 0.
            r.LACTNUMB = lambed.isNull() ? 0 : 1;
            r.FERTSTATUS = 1;
        });
    }
    void animal(std::uint32_t number, const std::function<void(dict::ADAMD::Record&)>& change)
    {
        changeAnimal(ctx(), number, change);
    }
    // A heat of the ewe's lactation 1 with heat code "001"; `change` adds a
    // mating, a diagnosis and the like.
    void addHeat(std::uint32_t row, std::uint32_t ewe, Date heat,
                 const std::function<void(dict::ADOES::Record&)>& change = {})
    {
        auto h = ctx().access<dict::ADREP02A>();
        h->clear();
        auto& r = h.rec();
        r.OESNUMB = row;
        r.ANIMNUMB = ewe;
        // Fixed at 1 whatever the ewe's own record says; for a maiden, at 0, `change` has to set
        // it if the two are to agree.
        r.LACTNUMB = 1;
        r.OESDATE = heat;
        r.OESTIME = Time::fromHms(8, 0);
        r.OESCODE = codeNumber("OESC", "001");
        // Runs last, so it can override any field above and finds the heat's date and time filled
        // in. An empty function would throw if called.
        if (change) change(r);
        ASSERT_EQ(h->insert(), 0) << row;
    }
    void mate(dict::ADOES::Record& r, const std::string& impregnation = "001")
    {
        // Copies the heat's date and time, so they must be set already, as they are inside
        // addHeat's `change`. Nothing is saved here; addHeat's insert does that.
        r.MATDATE = r.OESDATE;
        r.MATTIME = r.OESTIME;
        r.SIRENUMB = 900;
        r.IMPREGNATION = codeNumber("IMPC", impregnation);
    }
    // An entry as an earlier compile left it.
    void addOldEntry(std::uint32_t animal, const std::string& code)
    {
        auto e = ctx().access<dict::ADATT01A>();
        e->clear();
        e.rec().ANIMNUMB = animal;
        e.rec().SATTCODE = codeNumber("ATTC", code);
        // Lies before the window's start of 1 March, which lets a test tell an entry that was kept
        // from one compiled anew. The animal is not looked up, so an entry may name one that does
        // not exist.
        e.rec().STRDATE = Date::fromYmd(2024, 1, 1);
        ASSERT_EQ(e->insert(), 0);
    }
    std::vector<dict::ADATT::Record> entries(const std::string& code)
    {
        std::vector<dict::ADATT::Record> found;
        auto e = ctx().access<dict::ADATT01AZ>();
        e->clear();
        e.rec().SATTCODE = codeNumber("ATTC", code);
        // Narrows the reading to the code just put in the record, so that has to be set first.
        e->setRange(dict::ADATTZ::SATTCODEK, 1);
        while (e->next() == 0) found.push_back(e.rec());
        return found;
    }
    std::vector<std::uint32_t> animalsOf(const std::string& code)
    {
        std::vector<std::uint32_t> animals;
        for (const auto& e : entries(code)) animals.push_back(e.ANIMNUMB);
        // Sorted so that comparisons do not depend on reading order. Duplicates stay, so an animal
        // listed twice shows up as a difference.
        std::sort(animals.begin(), animals.end());
        return animals;
    }
    attention::CompileResult compile(const std::vector<std::string>& codes, attention::CompileHooks hooks = {})
    {
        // Ticks go on a copy, so one compile's codes do not carry over to the next, while a test's
        // own changes to choices_ do.
        attention::CompileChoices c = choices_;
        for (const auto& code : codes) c.tick(code);
        return attention::compileAttentionList(ctx(), c, hooks);
    }
    static attention::CompileHooks answering(bool yes, std::vector<std::string>* asked = nullptr)
    {
        attention::CompileHooks hooks;
        // The hook keeps the bare pointer, so `asked` must outlive the compile; null means the
        // questions are answered but not kept.
        hooks.ask = [yes, asked](std::string_view text, std::string_view) {
            if (asked) asked->emplace_back(text);
            return yes;
        };
        return hooks;
    }
    void expectNothingShownInTransaction()
    {
        // Passes when no message was shown at all, so a test that expects one has to check for it
        // separately.
        for (const auto& m : port_.messages()) EXPECT_EQ(m.openTransactions, 0) << m.text;
    }

    attention::CompileChoices choices_;
};

}  // namespace vlk::test
